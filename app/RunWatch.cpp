#include "app/RunWatch.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "app/Replay.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataLock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/RunSeeds.h"
#include "game/core/services/GameSocialManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/persistence/PlayerSettings.h"
#include "game/core/services/GameSettings.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"

using vexlo::GameEngine;
using vexlo::plugin_Morvalen::GameLeaderboardWindow;

namespace {

constexpr const char* kTag = "watch";
constexpr float kLeaveWidth = 56.0f;
constexpr float kLeaveHeight = 22.0f;

}  // namespace

RunWatch::RunWatch(std::string rules) : rules_(std::move(rules)) {}

RunWatch::~RunWatch() {
  if (boardSettingsBefore_) vexlo::plugin_Morvalen::SharedBoardSettings::installed() = *boardSettingsBefore_;
  // The program ends mid-watch: the engine, if it is still there, lets go
  // of the watched session's data before its store goes.
  if (storeFile_)
    if (GameEngine* game = GameEngine::existing()) game->setPlayerData(nullptr);
  storeFile_.reset();
  std::error_code ec;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

void RunWatch::attach(engine::Backend* backend) {
  if (backend_ && backend_ != backend) backend_->setOwnInputWhileScripted({});
  backend_ = backend;
}

void RunWatch::offer(std::string recording, std::string whose) {
  std::lock_guard lock(mutex_);
  offered_ = std::move(recording);
  offeredWhose_ = std::move(whose);
}

void RunWatch::offerFailure(std::string why) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(why);
}

void RunWatch::leave() {
  if (phase_ == Phase::Playing) leaveAsked_ = true;
}

void RunWatch::notice(const std::string& line) {
  engine::logWarning(kTag, line);
  if (std::shared_ptr<GameLeaderboardWindow> window = GameLeaderboardWindow::current()) window->showNotice(line);
}

void RunWatch::update() {
  std::optional<std::string> offered, failure;
  std::string whose;
  {
    std::lock_guard lock(mutex_);
    offered.swap(offered_);
    failure.swap(failure_);
    whose.swap(offeredWhose_);
  }
  ++framesInPhase_;
  switch (phase_) {
    case Phase::Idle:
      if (failure) notice(*failure);
      if (offered) {
        recording_ = std::move(*offered);
        whose_ = std::move(whose);
        begin();
      }
      break;
    case Phase::Starting:
      // The scene left behind is gone (its context saved what it keeps).
      if (backend_ && GameEngine::instance()->getCurrentScene() == placeholder_ && framesInPhase_ > 1) play();
      break;
    case Phase::Playing:
      showLeave();
      if (backend_ && (leaveAsked_ || backend_->frame() >= end_)) end();
      break;
    case Phase::Ending:
      if (backend_ && GameEngine::instance()->getCurrentScene() == placeholder_ && framesInPhase_ > 1) back();
      break;
    case Phase::Returning:
      // The player's menu is on, its first frame played: the player's
      // settings are in effect again, as they were before the watch.
      if (framesInPhase_ > 1) {
        vexlo::GameSettings* settings = GameEngine::instance()->getSettings();
        if (settings && settingsBefore_ && settings->get() != *settingsBefore_) settings->change(*settingsBefore_);
        settingsBefore_.reset();
        phase_ = Phase::Idle;
      }
      break;
  }
}

void RunWatch::begin() {
  std::string error;
  const std::optional<Replay> replay = parseReplay(recording_, &error);
  if (!replay) {
    notice("The run cannot be played: " + error);
    return;
  }
  if (replay->header.rules != rules_) {
    notice("The run was played on another version of the game.");
    return;
  }
  if (!backend_ || !GameEngine::instance()->launchCallback) {
    notice("This window cannot play a run again.");
    return;
  }
  // The watched session's stored data, in a scratch folder of its own.
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = (temp / (std::string(kScratchPrefix) + "XXXXXX")).string();
  if (ec || !mkdtemp(pattern.data())) {
    notice("The run cannot be played: no scratch folder for it.");
    return;
  }
  scratch_ = pattern;
  // Marked as a scratch folder, for the sweep at a later start when this
  // program is killed mid-watch.
  std::ofstream(scratch_ / engine::DataLock::kScratchMark).flush();
  if (replay->header.store) {
    std::ofstream out(scratch_ / "store.dat", std::ios::binary);
    out << *replay->header.store;
  }
  seed_ = replay->header.seed;
  events_.clear();
  std::optional<std::uint64_t> quitAt;
  for (const engine::InputEvent& e : replay->events) {
    if (e.kind == engine::InputEvent::Kind::Quit) {
      quitAt = std::min(quitAt.value_or(e.frame), e.frame);
      continue;  // the watch ends there, not the program
    }
    events_.push_back(e);
  }
  const std::uint64_t last = events_.empty() ? 0 : events_.back().frame;
  end_ = quitAt ? *quitAt : last + kTailFrames;
  if (std::shared_ptr<GameLeaderboardWindow> window = GameLeaderboardWindow::current()) window->close();
  if (beforeWatch) beforeWatch();
  engine::logInfo(kTag, "watching " + (whose_.empty() ? std::string("a run") : whose_ + "'s run") + ", seed " +
                            std::to_string(seed_));
  // What leaving the scene saves, saved now, in the player's store.
  GameEngine* game = GameEngine::instance();
  game->saveOnQuit();
  placeholder_ = vexlo::GameScene::create();
  game->changeScene(placeholder_);
  phase_ = Phase::Starting;
  framesInPhase_ = 0;
  leaveAsked_ = false;
}

void RunWatch::play() {
  GameEngine* game = GameEngine::instance();
  storeFile_ = std::make_unique<engine::KeyValueStore>(scratch_ / "store.dat");
  auto* data = new PlayerPersistentData_Morvalen(*storeFile_, vexlo::configuredSaveKey());
  data->deathDisks = 0;
  data->runExitFlag = false;
  game->setPlayerData(data);  // the player's (saved) data is let go; the menu reads it again after
  if (vexlo::GameSocialManager* social = game->getSocialManager()) social->setRecordsRuns(false);
  seedsBefore_ = std::make_unique<vexlo::RunSeeds>(game->getRunSeeds());
  game->fixSeed(seed_);
  if (vexlo::GameSettings* settings = game->getSettings())
    settingsBefore_ = std::make_unique<PlayerSettings>(settings->get());
  // The watched session's settings window shows the board as it is, and
  // what it saves there is not kept.
  using vexlo::plugin_Morvalen::SharedBoardSettings;
  boardSettingsBefore_ = std::make_unique<SharedBoardSettings>(SharedBoardSettings::installed());
  if (SharedBoardSettings::installed().save)
    SharedBoardSettings::installed().save = [](const SharedBoardSettings::Values&) { return std::string(); };

  fixedStepBefore_ = backend_->fixedStep();
  backend_->dropScripted();
  backend_->setFixedStep(true);
  backend_->setScriptedOnly(true);
  backend_->setOwnInputWhileScripted([this](const engine::InputEvent& e) { ownInput(e); });
  engine::EventDispatcher::shared().cancelAllTouches();
  // The launch's scene is made in this frame's update and plays from the
  // next frame on: that frame is the recording's frame 0.
  base_ = backend_->frame() + 1;
  for (engine::InputEvent e : events_) {
    e.frame += base_;
    backend_->queue(e);
  }
  end_ += base_;
  game->launchCallback();
  phase_ = Phase::Playing;
  framesInPhase_ = 0;
}

void RunWatch::showLeave() {
  std::shared_ptr<vexlo::GameScene> scene = GameEngine::instance()->getCurrentScene();
  if (!scene || overlayScene_.lock() == scene) return;
  // On every scene the watched session goes through, above everything. It
  // takes no touches of the game's (only the recording's reach the game):
  // ownInput() tests the window's own taps against it.
  if (overlay_) overlay_->removeFromParent();
  const engine::Size stage = vexlo::plugin_Morvalen::gui::stageSize();
  overlay_ = std::make_shared<engine::Node>();
  overlay_->setAnchorPoint({0.0f, 0.0f});
  auto leave = vexlo::ButtonVexlo::create("GUI/guiBox.png", "GUI/guiBoxHighlight.png", "Leave", 9, 1);
  leave->setNineSliceEnabled(true);
  leave->setAnchorPoint({0.5f, 0.5f});
  leave->setContentSize({kLeaveWidth, kLeaveHeight});
  const engine::Vec2 centre{stage.width - kLeaveWidth / 2 - 4, stage.height - kLeaveHeight / 2 - 4};
  leave->setPosition(centre);
  leave->setTouchEnabled(false);
  overlay_->addChild(leave);
  leaveBox_ = {centre.x - kLeaveWidth / 2, centre.y - kLeaveHeight / 2, kLeaveWidth, kLeaveHeight};
  auto title = vexlo::plugin_Morvalen::gui::centredText(
      whose_.empty() ? std::string("Watching a run") : "Watching " + whose_, 8);
  // Beside "Leave", clear of the HUD's portrait and life bar.
  title->setAnchorPoint({1.0f, 0.5f});
  title->setPosition({leaveBox_.x - 4.0f, centre.y});
  title->setTextColor({255, 186, 0});
  overlay_->addChild(title);
  scene->getEngineScene()->addChild(overlay_, 1000);
  overlayScene_ = scene;
}

void RunWatch::ownInput(const engine::InputEvent& e) {
  if (phase_ != Phase::Playing) return;
  if (e.kind == engine::InputEvent::Kind::KeyDown && e.code == engine::kKeyEscape) leaveAsked_ = true;
  if (e.kind == engine::InputEvent::Kind::TouchDown && e.location.x >= leaveBox_.x &&
      e.location.x <= leaveBox_.x + leaveBox_.w && e.location.y >= leaveBox_.y &&
      e.location.y <= leaveBox_.y + leaveBox_.h) {
    vexlo::plugin_Morvalen::gui::playClick();
    leaveAsked_ = true;
  }
}

void RunWatch::end() {
  engine::logInfo(kTag, leaveAsked_ ? "left the watched run" : "the watched run is over");
  backend_->dropScripted();
  backend_->setScriptedOnly(false);
  backend_->setOwnInputWhileScripted({});
  backend_->setFixedStep(fixedStepBefore_);
  engine::EventDispatcher::shared().cancelAllTouches();
  if (overlay_) overlay_->removeFromParent();
  overlay_.reset();
  overlayScene_.reset();
  // The watched session's scene goes first (saving into its own store).
  placeholder_ = vexlo::GameScene::create();
  GameEngine::instance()->changeScene(placeholder_);
  phase_ = Phase::Ending;
  framesInPhase_ = 0;
}

void RunWatch::back() {
  GameEngine* game = GameEngine::instance();
  game->setPlayerData(nullptr);  // the menu reads the player's again
  storeFile_.reset();
  std::error_code ec;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
  scratch_.clear();
  if (seedsBefore_) game->getRunSeeds() = *seedsBefore_;
  seedsBefore_.reset();
  if (boardSettingsBefore_) vexlo::plugin_Morvalen::SharedBoardSettings::installed() = *boardSettingsBefore_;
  boardSettingsBefore_.reset();
  if (vexlo::GameSocialManager* social = game->getSocialManager()) social->setRecordsRuns(true);
  // As at the start of the watch: made in this frame, played from the next.
  returnFrame_ = backend_->frame() + 1;
  if (beforeReturn) beforeReturn();
  game->launchCallback();
  placeholder_.reset();
  phase_ = Phase::Returning;
  framesInPhase_ = 0;
}
