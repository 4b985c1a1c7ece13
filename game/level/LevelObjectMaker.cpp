/*
 * Turns building data into live things: a prototype into the matching level object, and an
 * interaction setup into a target with its settings copied in. The type of the prototype or the
 * kind in the setup picks the class, and null means there was no match.
 */
#include "game/level/LevelObjectMaker.h"

#include "game/building/prototypes/InteractionSetup.h"

#include "game/level/BlockingObject.h"
#include "game/level/BlockingObjectPrototype.h"
#include "game/level/CuttableObject.h"
#include "game/level/CuttableObjectPrototype.h"
#include "game/level/FlyingObject.h"
#include "game/level/FlyingObjectPrototype.h"
#include "game/level/HazardObject.h"
#include "game/level/HazardObjectPrototype.h"
#include "game/level/InteractionFbDesktop.h"
#include "game/level/InteractionFinalDesktop.h"
#include "game/level/InteractionGetItem.h"
#include "game/level/InteractionLocker.h"
#include "game/level/InteractionNote.h"
#include "game/level/InteractionSodaMachine.h"
#include "game/level/InteractionTv.h"
#include "game/level/WallObject.h"
#include "game/level/WallObjectPrototype.h"

// Tries the prototype types in turn, and the first match wins. A null prototype fails every cast
// and gives null. The new object is not yet tied to its prototype, and the caller holds it until a
// level takes ownership.
LevelObject* LevelObjectMaker::makeFurniture(LevelObjectPrototype* prototype) {
  if (dynamic_cast<BlockingObjectPrototype*>(prototype)) return new BlockingObject();
  if (dynamic_cast<CuttableObjectPrototype*>(prototype)) return new CuttableObject();
  if (dynamic_cast<FlyingObjectPrototype*>(prototype)) return new FlyingObject();
  if (dynamic_cast<HazardObjectPrototype*>(prototype)) return new HazardObject();
  if (dynamic_cast<WallObjectPrototype*>(prototype)) return new WallObject();
  return nullptr;
}

std::unique_ptr<InteractionTarget> LevelObjectMaker::makeInteractionTarget(const InteractionSetup& setup) {
  std::unique_ptr<InteractionTarget> target;
  switch (setup.kind) {
    case InteractionSetup::Tv: {
      // Built under its own type first, because the fields set here are not reached through the
      // base pointer that is returned.
      auto tv = std::make_unique<InteractionTv>();
      tv->text = setup.text;
      tv->unlocked = setup.unlocked;
      target = std::move(tv);
      break;
    }
    case InteractionSetup::Note: {
      auto note = std::make_unique<InteractionNote>();
      note->text = setup.text;
      note->surface = setup.surface;
      note->unlocked = setup.unlocked;
      target = std::move(note);
      break;
    }
    case InteractionSetup::SodaMachine:
      target = std::make_unique<InteractionSodaMachine>();
      break;
    case InteractionSetup::Locker:
      target = std::make_unique<InteractionLocker>();
      break;
    case InteractionSetup::GetItem: {
      auto item = std::make_unique<InteractionGetItem>();
      // The cast does not check the number, so the setup must hold a valid item type.
      item->itemType = static_cast<PlayerItem::Type>(setup.itemType);
      target = std::move(item);
      break;
    }
    case InteractionSetup::FbDesktop:
      target = std::make_unique<InteractionFbDesktop>();
      break;
    case InteractionSetup::FinalDesktop:
      target = std::make_unique<InteractionFinalDesktop>();
      break;
  }
  // The switch has no default, so a kind not listed leaves the target empty and must not reach the
  // shared fields below.
  if (!target) return nullptr;
  target->rect = setup.rect;
  target->offset = setup.offset;
  target->balloonOffset = setup.balloonOffset;
  target->directions = setup.directions;
  return target;
}
