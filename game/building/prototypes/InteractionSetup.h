#pragma once
// What a piece of furniture offers the player, as generation decides it: the
// kind of interaction target and its settings. Generation only writes this
// record; the level makes the target itself (LevelObjectMaker) when the
// object first comes alive, and from then on the target lives with the
// prototype and keeps its state while the room is unloaded and loaded again.
#include <string>
#include <vector>

#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

struct InteractionSetup {
  enum Kind {
    Tv,            // InteractionTv: a hidden broadcast (text)
    Note,          // InteractionNote: a hidden message (text, surface)
    SodaMachine,   // InteractionSodaMachine: the vending window
    Locker,        // InteractionLocker: the locker window
    GetItem,       // InteractionGetItem: one item (itemType)
    FbDesktop,     // InteractionFbDesktop: the invitation computer
    FinalDesktop,  // InteractionFinalDesktop: the target computer
  };

  Kind kind = Tv;
  // Where the player must stand, relative to the object's position.
  vexlo::Rect rect;
  vexlo::Vec2f offset;
  // The balloon's position in the object's sprite.
  vexlo::Vec2f balloonOffset;
  // 0: in front (below), 1: behind (above), 2: left, 3: right.
  std::vector<int> directions;
  // Tv and Note: what it shows.
  std::string text;
  // Note: "poster" or "posts" (the board); a note on the board reads at once.
  std::string surface;
  bool unlocked = false;
  // GetItem: the PlayerItem::Type given, as a plain number so generation need
  // not know the items.
  int itemType = 1;
};
