/*
 * Turns generated data into live classes. makeFurniture picks by the prototype's run-time class,
 * makeInteractionTarget by the kind stored in the setup. Neither finishes the job:
 * LevelObject::init places the object, stores the new target in the prototype, and gives it its
 * owner and balloon.
 */
#include "game/level/objects/LevelObjectMaker.h"

#include "game/building/prototypes/InteractionSetup.h"

#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/level/interactions/InteractionFbDesktop.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/FlyingObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/level/objects/WallObject.h"

// The casts are tried in order and also match derived prototypes, so a subclass gets the object of
// its base. A null prototype fails every cast and gives null. The caller holds a bare pointer
// until init hands the object to the level.
LevelObject* LevelObjectMaker::makeFurniture(LevelObjectPrototype* prototype) {
  if (dynamic_cast<BlockingObjectPrototype*>(prototype)) return new BlockingObject();
  if (dynamic_cast<CuttableObjectPrototype*>(prototype)) return new CuttableObject();
  if (dynamic_cast<FlyingObjectPrototype*>(prototype)) return new FlyingObject();
  if (dynamic_cast<HazardObjectPrototype*>(prototype)) return new HazardObject();
  if (dynamic_cast<WallObjectPrototype*>(prototype)) return new WallObject();
  return nullptr;
}

// Each case builds the concrete type first, because its own fields cannot be reached through the
// base pointer. A new kind needs a case here, or its target comes back null.
std::unique_ptr<InteractionTarget> LevelObjectMaker::makeInteractionTarget(const InteractionSetup& setup) {
  std::unique_ptr<InteractionTarget> target;
  switch (setup.kind) {
    case InteractionSetup::Tv: {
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
      // The setup holds the item type as a plain value; the cast does not check that it names a
      // real item.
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
  // Reached with null when the kind matched no case; the shared settings below need a target.
  if (!target) return nullptr;
  target->rect = setup.rect;
  target->offset = setup.offset;
  target->balloonOffset = setup.balloonOffset;
  // An empty list here makes a target that isInteractionValid refuses everywhere.
  target->directions = setup.directions;
  return target;
}
