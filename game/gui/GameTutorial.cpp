/*
 * Plays a looping demonstration in a box at the bottom of the stage, where a hand shows a small
 * girl how to run or slash. init builds the box and registers a per-frame observer that runs the
 * phases of GameTutorialData: 0 fades her in, 1 waits a second, 2 and 3 are the tap and the run, 4
 * is the slash. Phases 2 and 4 end through callbacks in the hand's action sequence, not through
 * update. After each round direction flips, so she goes back the other way.
 */
#include "game/gui/GameTutorial.h"
#include "engine/base/Rand48.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/ui/Layout.h"
#include "game/extensions/TextVexlo.h"
#include "game/objects/drawing/GameDrawSpline.h"
#include "game/objects/drawing/GameDrawSplineTrail.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {

constexpr const char* kIdle = "Player/Girl_Idle_Front/Girl_Idle_Front_";
constexpr const char* kRun = "Player/Girl_Run_Side/Girl_Run_Side_";
constexpr const char* kAlert = "Player/Girl_Alert_Front/Girl_Alert_Front_";
constexpr const char* kAttack = "Player/Girl_Attack_Side/Girl_Attack_Side_";

// Sets clip, foot offset and facing together, so no pose inherits the mirroring of the one before.
// Moving poses pass direction != -1, which mirrors her on the way left.
void play(GameSprite& girl, const char* name, bool loop, float delay, bool mirrored) {
  girl.setAnimation(name, loop, delay, Vec2f());
  girl.setSpriteOffset(GameSprite::BOTTOM_CENTER, Vec2f(0, -3));
  girl.setFlipX(mirrored);
}

// Takes a sprite out of its parent, if both still exist.
engine::IntervalPtr removeAction(std::weak_ptr<GameObject> object) {
  // A weak pointer, because the sprite's node holds this action and a shared one would keep the
  // sprite alive through itself. The locked copy keeps it alive while it is being removed.
  return act::call([object] {
    auto o = object.lock();
    if (!o) return;
    if (auto parent = o->getParent()) parent->removeChild(o);
  });
}

}  // namespace

std::shared_ptr<GameTutorial> GameTutorial::create() {
  std::shared_ptr<GameTutorial> object(new GameTutorial(makeWindowData("GameTutorial")));
  adopt(object);
  return object;
}

// The observer holds this window as a raw pointer, so it must be gone before the window is.
GameTutorial::~GameTutorial() {
  state->updateToken.reset();
}

engine::Layout* GameTutorial::getBox() {
  return state->box.get();
}

// Can be called again: the old box is removed and the phases start over. Sizes are cut to whole
// units; a stage of 500 by 300 gives bw 400, bh 90 and cx 250.
void GameTutorial::init() {
  GameTutorialData& d = *state;
  const engine::Size stage = gui::stageSize();
  // Back to the move lesson, so setAttackTutorial has to come after init.
  d.lesson = 0;
  d.bw = static_cast<int>(stage.width * 0.8f);
  d.bh = static_cast<int>(stage.height * 0.3f);
  d.cx = static_cast<int>(stage.width * 0.5f);
  d.baseY = 20;

  if (d.box) d.box->removeFromParent();
  d.box = engine::Layout::create(engine::Layout::Type::Absolute);
  d.box->setBackgroundImage(boxPicture, true);
  d.box->setContentSize({static_cast<float>(d.bw), static_cast<float>(d.bh)});
  // Anchored at the middle of its lower edge, so it grows upwards and sideways from there.
  d.box->setAnchorPoint({0.5f, 0.0f});
  d.box->setPosition({static_cast<float>(d.cx), static_cast<float>(d.baseY)});
  d.box->setOpacity(0);
  d.box->setScale(0.8f);
  d.box->startAction(act::easeOut(4.0f, act::scaleTo(0.3f, 1.0f)));
  d.box->startAction(act::fadeTo(0.2f, 255));
  // The box swallows touches on it: they never reach the game.
  d.box->setTouchEnabled(true);
  // Order -1 puts the box below the girl and her lines at 0, the circle at 1 and the hand at 2.
  getNode()->addChild(d.box, -1);

  d.title = TextVexlo::create("Tutorial", "Arial Black", 12, 2, {}, engine::TextHAlign::Center,
                              engine::TextVAlign::Center);
  d.title->setAnchorPoint({0.5f, 1.0f});
  d.title->setPosition({d.bw / 2.0f, d.bh - 3.0f});
  d.title->setOpacity(0);
  d.title->startAction(act::sequence(act::delay(1.2f), act::fadeTo(0.2f, 255)));
  d.box->addChild(d.title);

  d.caption =
      TextVexlo::create("", "Arial Black", 12, 2, {}, engine::TextHAlign::Center, engine::TextVAlign::Center);
  d.caption->setAnchorPoint({0.5f, 0.0f});
  d.caption->setPosition({d.bw / 2.0f, 3.0f});
  d.box->addChild(d.caption);

  // No lesson has the number -1, so the first showCaption sets the text.
  d.captionLesson = -1;
  d.direction = -1;
  d.phase = 0;
  d.counter = 0.0f;
  d.lessonStarted = false;
  GameTutorial* self_ = this;
  d.updateToken = onUpdate.registerObserver([self_](float dt) { self_->state->update(self_, dt); });
}

void GameTutorial::setMoveTutorial() {
  state->lesson = 0;
}

// Read when the one-second wait of phase 1 ends, so a round in progress is played out first.
void GameTutorial::setAttackTutorial() {
  state->lesson = 1;
}

// Stops the demonstration in mid-gesture. The hand's callbacks hold plain pointers to the tutorial
// and its data, so its actions must end before those go away.
void GameTutorial::finish() {
  GameTutorialData& d = *state;
  if (!d.hand) return;
  d.hand->getNode()->stopActions();
  // The fades run on the picture and the movement on the node, so both have to be stopped.
  if (d.hand->getSprite()) d.hand->getSprite()->stopActions();
  removeChild(d.hand);
  d.hand.reset();
}

const char* GameTutorialData::captionFor(int lesson) {
  return lesson == 0 ? "Tap to run" : "Draw from her to slash";
}

// Sets the text only when the lesson has changed, though phase 1 calls it each round.
void GameTutorialData::showCaption() {
  if (!caption || captionLesson == lesson) return;
  captionLesson = lesson;
  caption->setText(captionFor(lesson));
}

// Where this round ends. With cx 250 and bw 400, direction -1 gives 370 on the right and 1 gives
// 130 on the left.
float GameTutorialData::targetX() const {
  return cx - direction * 0.3f * bw;
}

// bh / 2 is a whole-number division: baseY 20 and bh 90 give 50, and so does bh 91.
float GameTutorialData::girlY() const {
  return baseY + bh / 2 - 15.0f;
}

// A flattened ring that spreads and fades within 0.25 seconds, then removes itself. Growth is on
// the node, fading on the picture.
void GameTutorialData::ripple(GameTutorial* tutorial, Vec2f at) {
  circle = GameSprite::create();
  circle->setSprite("GUI/circle.png", Vec2f());
  circle->setSpriteOffset(GameSprite::CENTER);
  circle->setPosition(at);
  circle->setScale(0.0f);
  tutorial->addChild(circle, 1);
  std::weak_ptr<GameObject> weak = circle;
  circle->getNode()->startAction(
      act::sequence(act::spawn(act::easeOut(3.0f, act::scaleTo(0.25f, 1.0f, 0.5f)), act::delay(0.25f)),
                    removeAction(weak)));
  if (engine::Sprite* picture = circle->getSprite()) picture->startAction(act::fadeTo(0.25f, 0));
}

// The hand comes down on the spot she will run to. With cx 250, bw 400, bh 90 and direction -1 it
// stands at x 370, the same as targetX, and sinks from y 70 to 50, her own height.
void GameTutorialData::startMoveLesson(GameTutorial* tutorial) {
  // Box coordinates are measured from its lower-left corner.
  const Vec2f corner(cx - bw / 2, baseY);
  const float x = bw / 2.0f - direction * 0.3f * bw;
  hand = GameSprite::create();
  hand->setSprite("GUI/hand.png", Vec2f());
  hand->setSpriteOffset(GameSprite::BOTTOM_CENTER);
  hand->setOpacity(0);
  hand->setPosition(corner + Vec2f(x, bh / 2.0f + 5));
  tutorial->addChild(hand, 2);
  std::weak_ptr<GameObject> weak = hand;
  // Fading in, holding and fading out take 1.9 seconds, as long as the node's sequence below, so
  // the hand is invisible when it is removed.
  if (engine::Sprite* picture = hand->getSprite())
    picture->startAction(
        act::sequence(act::fadeTo(0.2f, 255), act::delay(1.0f + 0.5f), act::fadeTo(0.2f, 0)));
  const Vec2f down = corner + Vec2f(x, bh / 2.0f - 15);
  hand->getNode()->startAction(act::sequence(act::delay(0.2f),
                                             act::easeInOut(4.0f, act::moveTo(1.0f, {down.x, down.y})),
                                             act::call([this, tutorial] { tapStep(tutorial); }),
                                             act::delay(0.5f), act::delay(0.2f), removeAction(weak)));
}

// Runs 1.2 seconds into the gesture, when the hand has landed, and hands over to phase 3.
void GameTutorialData::tapStep(GameTutorial* tutorial) {
  if (girl) play(*girl, kRun, true, 0.12f, direction != -1);
  if (hand) ripple(tutorial, hand->getPosition() - Vec2f(5, 0));
  phase = 3;
  // Gives up this reference only; the parent keeps the hand until its sequence has faded and
  // removed it.
  hand.reset();
}

// The whole slash as one sequence: press at 1.2 seconds, drag from 2.2 to 3.2, slash at 3.7 and
// finish at 4.7. The target is computed once here, before finishStroke flips direction.
void GameTutorialData::startStroke(GameTutorial* tutorial) {
  const Vec2f g = girl->getPosition();
  lastStrokePoint = g + Vec2f(0, 12);
  hand = GameSprite::create();
  hand->setSprite("GUI/hand.png", Vec2f());
  hand->setSpriteOffset(GameSprite::BOTTOM_CENTER);
  hand->setOpacity(0);
  hand->setPosition(g + Vec2f(5, 35));
  tutorial->addChild(hand, 2);
  std::weak_ptr<GameObject> weak = hand;
  const float tx = targetX();
  if (engine::Sprite* picture = hand->getSprite()) picture->startAction(act::fadeTo(0.2f, 255));
  hand->getNode()->startAction(act::sequence(
      act::delay(0.2f), act::easeInOut(2.0f, act::moveTo(1.0f, {g.x + 5, g.y + 12})),
      act::call([this, tutorial] { pressStep(tutorial); }), act::delay(1.0f),
      act::easeInOut(2.0f, act::moveTo(1.0f, {tx, g.y + 12})), act::call([this] { releaseStep(); }),
      act::delay(0.5f), act::call([this] { slashStep(); }),
      act::easeOut(2.0f, act::moveTo(0.5f, {tx, g.y + 35})), act::call([weak] {
        // The pointer came from hand, which is a GameSprite, so the static cast holds; it is null
        // if the sprite is gone.
        auto h = std::static_pointer_cast<GameSprite>(weak.lock());
        if (h && h->getSprite()) h->getSprite()->startAction(act::fadeTo(0.2f, 0));
      }),
      act::delay(0.2f), act::delay(0.3f), act::call([this] { finishStroke(); }), removeAction(weak)));
}

void GameTutorialData::pressStep(GameTutorial* tutorial) {
  if (stroke) stroke->addPoint(lastStrokePoint);
  if (girl) play(*girl, kAlert, true, 0.5f, direction != -1);
  if (hand) ripple(tutorial, hand->getPosition() + Vec2f(9, 0));
}

void GameTutorialData::releaseStep() {
  if (hand) lastStrokePoint.x = hand->getPositionX() - 3;
  if (stroke) stroke->addPoint(lastStrokePoint);
}

// Moves her to the far side at once and lays the trail behind her. From 130 to 370 the ten points
// are 24 apart, starting at 154, each raised by a random 0 to 3 units.
void GameTutorialData::slashStep() {
  if (!girl) return;
  const float from = cx + direction * 0.3f * bw;
  const float to = targetX();
  const float y = girl->getPositionY();
  girl->setPositionX(to);
  play(*girl, kAttack, false, 0.1f, direction != -1);
  if (trail) {
    const float stepX = (to - from) / 10.0f;
    for (int i = 1; i <= 10; ++i)
      trail->addPoint(Vec2f(from + stepX * i, y + 10 + static_cast<float>(engine::lrand48() & 3)));
  }
  if (stroke) stroke->clear();
}

// Returns to the wait of phase 1. Clearing lessonStarted is what lets the next round begin.
void GameTutorialData::finishStroke() {
  if (girl) play(*girl, kIdle, true, 0.2f, false);
  phase = 1;
  counter = 0.0f;
  direction = -direction;
  lessonStarted = false;
  hand.reset();
}

void GameTutorialData::update(GameTutorial* tutorial, float dt) {
  switch (phase) {
    case 0:
      // Created on the first frame rather than in init, and kept for all later rounds.
      if (!girl) {
        girl = GameSprite::create();
        play(*girl, kIdle, true, 0.2f, false);
        girl->setPosition(Vec2f(cx - 0.3f * bw, girlY()));
        girl->setOpacity(0);
        stroke = GameDrawSpline::create();
        stroke->setColor(1, 1, 1, 1);
        stroke->setPosition(Vec2f());
        trail = GameDrawSplineTrail::create();
        trail->setColor(1, 1, 1, 1);
        trail->setHeadThickness(15);
        trail->setTailThickness(0);
        trail->setPosition(Vec2f());
        tutorial->addChild(girl, 0);
        tutorial->addChild(stroke, 0);
        tutorial->addChild(trail, 0);
      }
      // Opacity rises by 510 a second, so she is fully visible after half a second.
      counter += 2 * 255 * dt;
      if (counter >= 255) {
        girl->setOpacity(255);
        counter = 0.0f;
        phase = 1;
      } else {
        girl->setOpacity(static_cast<int>(counter));
      }
      break;
    case 1:
      counter += dt;
      if (counter >= 1.0f) {
        // The one place where lesson selects the path.
        phase = lesson == 0 ? 2 : 4;
        lessonStarted = false;
        showCaption();
      }
      break;
    case 2:
      // This case runs every frame until tapStep sets phase 3, so the flag keeps it from starting
      // a second hand.
      if (!lessonStarted) {
        lessonStarted = true;
        startMoveLesson(tutorial);
      }
      break;
    case 3: {
      const float target = targetX();
      float x = girl->getPositionX() - direction * 100 * dt;
      // She runs at 100 units a second and the side to test depends on direction. A step from 368
      // to 373 is pulled back to the target of 370, so overshoot does not add up over rounds.
      const bool arrived = direction < 0 ? x >= target : x <= target;
      if (arrived) {
        x = target;
        play(*girl, kIdle, true, 0.2f, false);
        counter = 0.0f;
        phase = 1;
        direction = -direction;
        lessonStarted = false;
      }
      girl->setPositionX(x);
      break;
    }
    case 4:
      if (!lessonStarted) {
        lessonStarted = true;
        startStroke(tutorial);
      }
      // The pressed hand starts 5 units from lastStrokePoint, under the limit of 10, so points
      // appear only once it drags. Going right from 130, a hand at 141 adds a point at 138, and
      // the next needs more than 148.
      if (hand && std::fabs(hand->getPositionX() - lastStrokePoint.x) > 10) {
        lastStrokePoint = Vec2f(hand->getPositionX() - 3, lastStrokePoint.y);
        const float r = (engine::lrand48() & 1) ? -1.0f : 0.0f;
        if (stroke) stroke->addPoint(Vec2f(lastStrokePoint.x, lastStrokePoint.y + r));
      }
      // Called once per frame, not by time, so the trail left by slashStep shrinks during the
      // second before finishStroke.
      if (trail) trail->popPoint();
      break;
    default:
      break;
  }
}

}  // namespace vexlo::plugin_Morvalen
