/*
 * Ties an engine scene to the game's own object tree and to one context that holds the screen's
 * logic. create() must come first, since it builds the engine scene, root and gradient that the
 * other methods use without checking. GameEngine then calls update() for each frame, which passes
 * the time to listeners, the context and the root. Freezing records what it stopped, so that
 * thawing releases just that.
 */
#include "game/core/GameScene.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "game/core/GameContext.h"
#include "game/core/GameEngine.h"
#include "game/core/GameSceneData.h"
#include "game/core/grading/GameColorManager.h"
#include "game/objects/GameObject.h"

namespace vexlo {

GameScene::GameScene() : data(new GameSceneData()) {}

GameScene::~GameScene() {
  delete data;
  children.clear();
  root.reset();
  gameContext.reset();
}

std::shared_ptr<GameScene> GameScene::create() {
  // The constructor is private, so make_shared cannot be used here. Shared ownership is required:
  // setGameContext relies on weak_from_this.
  std::shared_ptr<GameScene> scene(new GameScene());
  scene->data->scene = engine::Scene::create();
  scene->root = GameObject::createRoot();
  scene->root->setName("SceneRoot");
  scene->data->scene->addChild(scene->root->getNode()->shared_from_this(), 0);
  const engine::Size stage = engine::Director::instance().visibleSize();
  scene->data->gradient = engine::GradientLayer::create(engine::Color4B{0, 0, 0, 255},
                                                        engine::Color4B{0, 0, 0, 255}, stage, {0, -1});
  // Order -10 puts the gradient behind the root, which sits at 0.
  scene->data->scene->addChild(scene->data->gradient, -10);
  return scene;
}

const std::shared_ptr<engine::Scene>& GameScene::getEngineScene() const {
  return data->scene;
}

void GameScene::init() {
  if (gameContext) gameContext->init();
}

void GameScene::update(float dt) {
  GameColorManager* colors = GameEngine::instance()->getColorManager();
  if (colors && colors->isDirty()) applyGradientColors();
  onUpdate(dt);
  // A frozen scene's context waits with it.
  if (gameContext && !frozen) gameContext->update(dt);
  // Runs even while frozen, so objects added after the freeze, such as the "Paused" label, still
  // get their updates.
  root->update(dt);
}

void GameScene::freeze() {
  frozen = true;
  for (int i = 0; i < root->childCount(); ++i) {
    std::shared_ptr<GameObject> child = root->getChild(i);
    // Skipping objects that are already frozen keeps a second freeze from listing them twice, and
    // keeps thaw from waking those that something else froze.
    if (!child || child->isFrozen()) continue;
    child->setFrozen(true);
    frozenObjects.push_back(child);
  }
  // Engine nodes put beside the root, if any; not the root, which drives the frames.
  for (const std::shared_ptr<engine::Node>& node : data->scene->children()) {
    if (node.get() == root->getNode() || node == data->gradient || node->isFrozen()) continue;
    node->setFrozen(true);
    frozenNodes.push_back(node);
  }
}

void GameScene::thaw() {
  frozen = false;
  // The lists hold weak pointers, so an object destroyed during the freeze is skipped.
  for (const std::weak_ptr<GameObject>& weak : frozenObjects)
    if (std::shared_ptr<GameObject> object = weak.lock()) object->setFrozen(false);
  for (const std::weak_ptr<engine::Node>& weak : frozenNodes)
    if (std::shared_ptr<engine::Node> node = weak.lock()) node->setFrozen(false);
  frozenObjects.clear();
  frozenNodes.clear();
}

void GameScene::setGameContext(std::shared_ptr<GameContext> context) {
  // Unlinks the outgoing context, which others may still hold, so its getGameScene() returns
  // empty.
  if (gameContext) gameContext->gameScene.reset();
  gameContext = std::move(context);
  if (gameContext) gameContext->gameScene = weak_from_this();
}

Size GameScene::getStageSize() {
  const engine::Size s = engine::Director::instance().visibleSize();
  return {s.width, s.height};
}

void GameScene::setBackgroundGradient(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2,
                                      std::uint8_t g2, std::uint8_t b2) {
  data->gradient->setDirection({0, -1});
  // The ungraded colours are kept so that each regrade starts from them; grading the displayed
  // colours again would compound the effect.
  data->baseStartColor = {r1, g1, b1};
  data->baseEndColor = {r2, g2, b2};
  applyGradientColors();
}

void GameScene::applyGradientColors() {
  Color4b start(data->baseStartColor.r, data->baseStartColor.g, data->baseStartColor.b, 255);
  Color4b end(data->baseEndColor.r, data->baseEndColor.g, data->baseEndColor.b, 255);
  if (GameColorManager* colors = GameEngine::instance()->getColorManager()) {
    start = colors->getTransformedColor(start);
    end = colors->getTransformedColor(end);
  }
  data->gradient->setStartColor({start.r, start.g, start.b});
  data->gradient->setEndColor({end.r, end.g, end.b});
}

void GameScene::addChild(std::shared_ptr<GameObject> object, int order) {
  if (!object) return;
  children.push_back(object);
  root->addChild(object, order);
}

void GameScene::removeChild(std::shared_ptr<GameObject> object) {
  if (!object) return;
  // Drops every entry for the object, even if it was added twice. The by-value parameter keeps it
  // alive for the root's removal below.
  children.erase(std::remove(children.begin(), children.end(), object), children.end());
  root->removeChild(object);
}

}  // namespace vexlo
