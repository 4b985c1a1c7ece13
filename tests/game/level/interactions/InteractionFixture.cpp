/*
 * Builds the small world the interaction tests run in and drives the windows a tap queues. SetUp
 * registers plain pictures, installs a bridge that records Java calls, opens a scratch store and
 * ties level, player, state machine and message queue together; TearDown closes the store and
 * removes the bridge. Tests then place objects, tap them and read or close the front window.
 * Closing is a step of its own, because a closing window can queue the next one.
 */
#include "InteractionFixture.h"

#include <unistd.h>

#include "engine/platform/java/JavaBridge.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

using namespace vexlo::plugin_Morvalen;

namespace {

// Shares the FakeActivity with the fixture, so a test can still script answers and read calls
// after the bridge itself has been handed over to JavaBridge::install.
class ScriptedBridge : public engine::JavaBridge {
 public:
  explicit ScriptedBridge(std::shared_ptr<FakeActivity> a) : activity(std::move(a)) {}
  bool callStaticVoid(const std::string&, const std::string& name, const std::string&,
                      const std::vector<engine::JavaArgument>& args) override {
    // Records the method name followed by its string arguments, each after a space; arguments of
    // other types are left out, so a test cannot check them here.
    std::string call = name;
    for (const auto& arg : args)
      if (auto* s = std::get_if<std::string>(&arg)) call += " " + *s;
    activity->calls.push_back(call);
    return true;
  }
  std::optional<bool> callStaticBoolean(const std::string&, const std::string& name, const std::string&,
                                        const std::vector<engine::JavaArgument>&) override {
    activity->calls.push_back(name);
    auto it = activity->answers.find(name);
    // A method without a scripted answer returns false, so services refuse unless a test sets an
    // entry in answers.
    return it == activity->answers.end() ? false : it->second;
  }
  bool bindNativeMethod(const std::string&, const std::string&, const std::string&,
                        engine::JavaNativeMethod) override {
    return true;
  }
  std::shared_ptr<FakeActivity> activity;
};

void addPicture(const std::string& name, int w, int h) {
  auto frame = std::make_shared<engine::SpriteFrame>();
  frame->name = name;
  // Opaque white, four bytes a pixel: 20 by 20 needs 1600 bytes. The size_t cast comes first so
  // that the whole product is computed in that type.
  frame->texture =
      engine::Texture::fromPixels(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255), name);
  frame->rect = engine::Rect(0, 0, float(w), float(h));
  frame->originalSize = engine::Size(float(w), float(h));
  engine::SpriteFrameCache::shared().add(name, frame);
}

}  // namespace

void InteractionFixture::SetUp() {
  for (const char* name : {"GUI/Balloon/balloon.png", "GUI/Balloon/balloonHighlight.png",
                           "GUI/Balloon/ellipsis.png", "GUI/Balloon/x.png", "GUI/info.png", "GUI/guiBox.png",
                           "GUI/guiBoxHighlight.png", "Object/TVTable.png", "Object/TVTableOn_0000.png",
                           "Object/TVTableOn_0001.png", "Object/Lockers.png", "Object/Desktop.png"})
    addPicture(name, 20, 20);
  engine::JavaBridge::install(std::make_unique<ScriptedBridge>(activity));
  vexlo::GameEngine::instance()->init();

  openStore("morvalen-interaction");

  auto* gameState = new vexlo::GameState("gameState");
  auto* messageState = new vexlo::GameState("messageState");
  machine.addState(gameState);
  machine.addState(messageState);
  machine.changeState(gameState);
  player.inventory = std::make_unique<PlayerInventory>();
  manager.init(10);
  manager.stateMachine = &machine;
  manager.playerData = &player;
  level.context = &context;

  for (int col = 0; col < 6; ++col)
    for (int row = 0; row < 3; ++row) {
      auto* tile = new Tile();
      tile->init(col, row, &level);
      tile->room = col < 4 ? &roomA : &roomB;
    }
}

void InteractionFixture::TearDown() {
  closeStore();
  engine::JavaBridge::install(nullptr);
}

BlockingObject* InteractionFixture::makeBlocking(BlockingObjectPrototype* prototype, int col, int row) {
  auto* object = new BlockingObject();
  object->init(&level, level.getTile(col, row)->getTileGroundPos(), prototype);
  prototype->instance = object;
  return object;
}

WallObject* InteractionFixture::makeWall(WallObjectPrototype* prototype, int col, int row) {
  auto* object = new WallObject();
  object->init(&level, level.getTile(col, row)->getTileGroundPos(), prototype);
  prototype->instance = object;
  return object;
}

std::string InteractionFixture::frontTitle() {
  if (auto* message = dynamic_cast<GameGuiMessage*>(manager.front())) return message->getTitle()->text();
  if (auto* dialog = dynamic_cast<GameConfirmDialog*>(manager.front())) return "<dialog> " + dialog->title;
  return "<none>";
}

std::string InteractionFixture::frontText() {
  if (auto* message = dynamic_cast<GameGuiMessage*>(manager.front())) return message->getText()->text();
  return "<none>";
}

void InteractionFixture::closeFront() {
  auto* message = dynamic_cast<GameGuiMessage*>(manager.front());
  // A failed ASSERT leaves only this helper, not the calling test, but it does so before the null
  // message is used.
  ASSERT_NE(message, nullptr) << frontTitle();
  message->onClose();
}

std::vector<std::string> InteractionFixture::drainTitles() {
  std::vector<std::string> titles;
  // Each pass removes the front window, and windows queued by a closing message are collected in
  // the same loop.
  while (!manager.isEmpty()) {
    titles.push_back(frontTitle());
    if (dynamic_cast<GameGuiMessage*>(manager.front()))
      closeFront();
    else
      manager.popMessage();
  }
  return titles;
}
