#pragma once
// The application object the engine runs: sets up the design view, runs the
// launch callback and the first scene, and tells the game when the window
// loses and regains the focus (it pauses itself; the frames go on).
#include <memory>

#include "engine/platform/Application.h"

namespace engine {
class Node;
}

class GameApp : public engine::Application {
 public:
  GameApp();
  // Deletes the engine singleton when this is the application being run.
  ~GameApp() override;

  // Made by GameEngine::run; the platform layer takes it and runs it.
  static void createApplication();
  static std::unique_ptr<GameApp> takeApplication();
  // The application being run, if it is the game's.
  static GameApp* current();

  bool onLaunch() override;
  void onEnterBackground() override;
  void onQuit() override;
  void onEnterForeground() override;
  engine::SurfaceAttributes surfaceAttributes() const override;

  // The engine scene to run first (recorded by GameEngine::initLate).
  void setFirstScene(std::shared_ptr<engine::Node> scene) { firstScene = std::move(scene); }

 private:
  std::shared_ptr<engine::Node> firstScene;
};
