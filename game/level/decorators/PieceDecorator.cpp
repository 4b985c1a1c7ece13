/*
 * Turns a list of planned wall pieces into level objects, one per call, so a caller can spread the
 * work. Derived decorators refill the list through add and reset the cursor; decorateStep then
 * walks it and files each object as front or back for the visibility calls. The vectors only point
 * to the objects, which the level owns.
 */
#include "game/level/decorators/PieceDecorator.h"

#include "game/level/Level.h"
#include "game/level/decorators/RoomDecoration.h"
#include "game/objects/GameSprite.h"

PieceDecorator::~PieceDecorator() = default;

void PieceDecorator::add(int kind, const std::string& picture, vexlo::Vec2f offset, vexlo::Vec2f position) {
  prototypes.push_back({kind, picture, offset, position});
}

int PieceDecorator::decorateStep(Level* level) {
  if (cursor >= static_cast<int>(prototypes.size())) return 0;
  const DecorationPrototype& piece = prototypes[cursor];
  auto* decoration = new RoomDecoration();
  decoration->init(level, piece.position, nullptr);  // the level owns it from here
  decoration->sprite->setSprite(piece.picture, piece.offset);
  // Hidden until a setVisible call, so a half-built room does not show.
  decoration->sprite->setVisible(false);
  if (piece.kind == 0) {
    frontDecorations.push_back(decoration);
  } else {
    backDecorations.push_back(decoration);
  }
  if (piece.kind == 2 || piece.kind == 3) {
    // A strip of shade where the back wall meets a side wall.
    auto* shadow = new LevelObject();
    shadow->init(level, piece.position, nullptr);
    shadow->sprite->setSprite("Background/pixelShadow.png", {piece.kind == 2 ? -12.0f : 12.0f, -2.0f});
    shadow->sprite->setSpriteScaleX(1.0f);
    shadow->sprite->setSpriteScaleY(55.0f);
    shadow->sprite->setVisible(false);
    backDecorations.push_back(shadow);
  }
  cursor += 1;
  return 1;
}

void PieceDecorator::setVisibleFront(bool visible) {
  for (LevelObject* o : frontDecorations) o->sprite->setVisible(visible);
}

void PieceDecorator::setVisibleBack(bool visible) {
  for (LevelObject* o : backDecorations) o->sprite->setVisible(visible);
}

// Dropping the pointers matters because the level owns the objects. The list and cursor stay, so
// after a finished run decorateStep makes nothing until decoratePrepare resets them.
void PieceDecorator::clear(Level* level) {
  for (LevelObject* o : frontDecorations) level->removeObject(o);
  for (LevelObject* o : backDecorations) level->removeObject(o);
  frontDecorations.clear();
  backDecorations.clear();
}
