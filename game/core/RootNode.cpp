/*
 * Connects the engine's per-frame updates, keys and touches to the GameEngine singleton, which
 * each callback fetches when it fires, so no pointer to the game is kept here.
 */
#include "game/core/RootNode.h"

#include <algorithm>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "game/core/GameEngine.h"

namespace {

vexlo::GameTouch toGameTouch(const engine::Touch& touch) {
  vexlo::GameTouch t;
  t.id = touch.id;
  t.startLocation = {touch.start.x, touch.start.y};
  t.previousLocation = {touch.previous.x, touch.previous.y};
  t.location = {touch.location.x, touch.location.y};
  return t;
}

}  // namespace

// init runs after construction because it starts updates and registers listeners with this; a node
// made without create gets neither.
std::shared_ptr<RootNode> RootNode::create() {
  auto node = std::make_shared<RootNode>();
  node->init();
  return node;
}

void RootNode::init() {
  startUpdates();

  auto keys = std::make_shared<engine::KeyListener>();
  keys->onPressed = [](int code) { vexlo::GameEngine::instance()->onKeyPressed(code); };
  keys->onReleased = [](int code) {
    vexlo::GameEngine* game = vexlo::GameEngine::instance();
    // The release goes to the game first, for the back key too; backKey runs only after
    // onKeyReleased has returned.
    game->onKeyReleased(code);
    // A pause window takes the back key from the windows it covers.
    if (code == engine::kKeyBack) game->backKey();
  };
  engine::EventDispatcher::shared().addKeyListener(keys, this);

  // Not swallowing: listeners behind the root still hear the touches.
  auto touches = std::make_shared<engine::TouchListener>();
  touches->onBegan = [](const engine::Touch& touch) {
    vexlo::GameEngine::instance()->onTouchBegan(toGameTouch(touch));
    return true;  // claim it, so its moves and end follow
  };
  touches->onMoved = [](const engine::Touch& touch) {
    vexlo::GameEngine::instance()->onTouchMoved(toGameTouch(touch));
  };
  touches->onEnded = [](const engine::Touch& touch) {
    vexlo::GameEngine::instance()->onTouchEnded(toGameTouch(touch));
  };
  engine::EventDispatcher::shared().addTouchListener(touches, this);
}

void RootNode::update(float dt) {
  // Only the upper end is limited: a 0.1 s frame runs as 0.025 s, while 0.016 s passes unchanged.
  vexlo::GameEngine::instance()->update(std::min(dt, kMaxFrameTime));
}
