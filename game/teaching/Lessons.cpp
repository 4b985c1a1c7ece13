/*
 * Teaches the game through short notes that appear when their subject first comes up. Each update
 * compares the player's state and bag with the previous frame, looks at the room she is in, and
 * queues what is new through notice. A queued note waits until calm finds no fight near, then show
 * draws it on the overlay, and a timer ends it. Notes appear one at a time, in the order they were
 * noticed.
 */
#include "game/teaching/Lessons.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/actions/Actions.h"
#include "engine/ui/Layout.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/actors/zombies/Zombie.h"
#include "game/actors/zombies/ZombieFast.h"
#include "game/actors/zombies/ZombieStrong.h"
#include "game/building/rooms/Room_stair.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/objects/GameObject.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

// Indexed by the Lesson value, so the entries must stay in the enum's order. The name is also the
// key under which a seen lesson is stored: renaming one makes its note appear again.
const Lessons::Note& Lessons::note(Lesson lesson) {
  static const Note notes[kLessonCount] = {
      {"bite", "A bite stops a stroke.\nDraw when no zombie is about to bite."},
      {"power", "Each stroke uses the sword's power (the bar).\nIt fills again after a moment."},
      {"item", "Items wait in the buttons at the bottom:\ntap one (or press 1-5) to use it."},
      {"strong", "The big zombie slams hard.\nStrike, then step out of its reach."},
      {"fast", "The pale zombie lunges from afar.\nKeep moving and slash as it comes."},
      {"stair", "The tape means this way is shut.\nFind another stair."},
  };
  return notes[lesson];
}

Lessons::Lessons(PlayerPersistentData_Morvalen* stored, std::shared_ptr<GameObject> overlay,
                 std::function<Vec2f()> pointAt)
    : stored_(stored), overlay_(std::move(overlay)), pointAt_(std::move(pointAt)) {}

// The overlay is shared and may outlive this object, so both the current box and the one awaiting
// removal are taken off it.
Lessons::~Lessons() {
  if (!overlay_) return;
  if (box_) overlay_->removeChild(box_);
  if (retired_) overlay_->removeChild(retired_);
}

bool Lessons::seen(Lesson lesson) const {
  return stored_ && stored_->isLessonSeen(note(lesson).name);
}

// The flag is set before the stored record is consulted, so a lesson is queued at most once here,
// however many frames repeat its cause.
void Lessons::notice(Lesson lesson) {
  if (noticed_[lesson]) return;
  noticed_[lesson] = true;
  if (!seen(lesson)) waiting_.push_back(lesson);
}

bool Lessons::calm(const Level& level, const Player& player) const {
  const GameState* state = player.machine.getCurrentState();
  if (state == player.drawState || state == player.attackState || state == player.hitState ||
      state == player.deadState)
    return false;
  const Vec2f her = player.getPosition();
  // Active zombies anywhere in the level count, not just those in her room; one exactly at
  // kCalmDistance does not disturb the calm.
  for (const Zombie* z : level.zombies) {
    if (!z->active) continue;
    if (z->getPosition().distance(her) < kCalmDistance) return false;
  }
  return true;
}

void Lessons::update(float dt, const Level& level, const Player& player, const PlayerData* data) {
  const GameState* state = player.machine.getCurrentState();
  // What happened since the last frame.
  if (started_) {
    // A bite is recognised by going straight from drawing to being hit; the power note needs only
    // the end of an attack, whatever state follows.
    if (lastState_ == player.drawState && state == player.hitState) notice(kBite);
    if (lastState_ == player.attackState && state != player.attackState) notice(kPower);
  }
  const std::size_t bag = data && data->inventory ? data->inventory->bag.size() : 0;
  // started_ keeps items carried in from the start from counting as a find. A bag going from 2 to
  // 3 does count, also after an item was used.
  if (started_ && bag > lastBagSize_) notice(kItem);
  lastBagSize_ = bag;
  lastState_ = state;
  started_ = true;

  const Tile* tile = player.currentTile;
  const Room* here = tile ? tile->room : nullptr;
  for (const Zombie* z : level.zombies) {
    if (!z->active || !here || z->room != here) continue;
    if (dynamic_cast<const ZombieStrong*>(z)) notice(kStrong);
    if (dynamic_cast<const ZombieFast*>(z)) notice(kFast);
  }
  if (const auto* stair = dynamic_cast<const Room_stair*>(here); stair && stair->upBlocked) notice(kStair);

  if (retired_) {
    if (overlay_) overlay_->removeChild(retired_);
    retired_.reset();
  }
  // While a note shows, events above are still queued, but the return holds the next note back
  // until a later update, after the old box is gone.
  if (showing_ >= 0) {
    timer_ -= dt;
    if (timer_ <= 0.0f) dismiss();
    return;
  }
  if (!waiting_.empty() && calm(level, player)) {
    const Lesson next = waiting_.front();
    waiting_.pop_front();
    show(next);
  }
}

void Lessons::show(Lesson lesson) {
  showing_ = lesson;
  timer_ = kShowSeconds;
  shown_.push_back(lesson);
  engine::logInfo("lesson", std::string("shown: ") + note(lesson).name);
  // Recorded when the note appears, not when it is noticed, so one still waiting as the run ends
  // can come up in another run.
  if (stored_) stored_->setLessonSeen(note(lesson).name);
  if (!overlay_) return;

  const engine::Size stage = gui::stageSize();
  box_ = GameObject::create();
  box_->setName("LessonNote");
  auto panel = engine::Layout::create(engine::Layout::Type::Absolute);
  panel->setBackgroundImage("GUI/guiBox.png", true);
  const engine::Size size{stage.width * 0.92f, 34.0f};
  panel->setContentSize(size);
  // Anchored at its top middle, so the 34-high box spans 72 to 106 below the stage's top.
  panel->setAnchorPoint({0.5f, 1.0f});
  panel->setPosition(stage.width / 2, stage.height - 72.0f);
  // It takes no touch: a tap where it shows is a tap on the floor beneath,
  // so a note never changes the run (and replays stay exact).
  panel->setTouchEnabled(false);
  auto text = gui::centredText(note(lesson).text, 8, 1);
  text->setPosition(size.width / 2, size.height / 2);
  panel->addChild(text, 1);
  box_->getNode()->addChild(panel, 0);
  panel->setOpacity(0);
  panel->startAction(act::fadeTo(0.2f, 255));

  if (lesson == kPower && pointAt_) {
    // An arrow from the box's top edge up to the power bar.
    const Vec2f target = pointAt_();
    // Shares the target's x, which keeps the arrow upright, and the panel's top edge; the 72 here
    // and in the panel's position must change together.
    const Vec2f from{target.x, stage.height - 72.0f};
    auto arrow = engine::DrawNode::create();
    arrow->setName("lessonArrow");
    const engine::Color4F colour{0.95f, 0.9f, 0.5f, 1.0f};
    // The shaft ends inside the head, leaving no gap: for a target at y 300 it stops at 295, while
    // the head spans 293 to 299.
    arrow->drawSegment({from.x, from.y}, {target.x, target.y - 5.0f}, 1.5f, colour);
    arrow->drawTriangle({target.x, target.y - 1.0f}, {target.x - 4.0f, target.y - 7.0f},
                        {target.x + 4.0f, target.y - 7.0f}, colour);
    box_->getNode()->addChild(arrow, 1);
  }
  overlay_->addChild(box_, 0);
}

void Lessons::dismiss() {
  showing_ = -1;
  timer_ = 0.0f;
  if (!box_) return;
  // Not removed inside its own click handler: hidden now, gone next time.
  box_->setVisible(false);
  // The move leaves box_ empty for the next note. Update clears retired_ before it can show
  // another, so a retired box is not overwritten while still on the overlay.
  retired_ = std::move(box_);
}

}  // namespace vexlo::plugin_Morvalen
