#pragma once
// Shared by the scene tests: a clean director per test, a stage to put
// nodes on, and a renderer to visit trees with.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace engine::testing {

// Records what happens to it in a shared log.
class LoggingNode : public Node {
 public:
  LoggingNode(std::string label, std::vector<std::string>* log) : label_(std::move(label)), log_(log) {}
  void draw(Renderer&, const Affine&, float) override { log_->push_back("draw " + label_); }
  void update(float) override {
    log_->push_back("update " + label_);
    if (onUpdate) onUpdate();
  }
  void onStageEnter() override {
    Node::onStageEnter();
    log_->push_back("enter " + label_);
  }
  void onStageExit() override {
    Node::onStageExit();
    log_->push_back("exit " + label_);
  }
  std::function<void()> onUpdate;

 private:
  std::string label_;
  std::vector<std::string>* log_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    stage = std::make_shared<Node>();
    stage->onStageEnter();
  }
  void TearDown() override {
    if (stage->isOnStage()) stage->onStageExit();
    stage.reset();
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (surface) SDL_FreeSurface(surface);
    Director::instance().reset();
  }
  // Frames of the scheduler, 1/60 s each unless told otherwise.
  static void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Scheduler::shared().step(dt);
  }
  Renderer& drawTarget() {
    if (!renderer) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 350, 32, SDL_PIXELFORMAT_RGBA32);
      sdlRenderer = SDL_CreateSoftwareRenderer(surface);
      renderer = std::make_unique<Renderer>(sdlRenderer);
    }
    return *renderer;
  }
  void visit(Node& root) { root.visit(drawTarget(), Affine::identity(), 1.0f); }

  std::shared_ptr<Node> stage;  // on stage for the whole test
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::testing
