#include "app/StartApp.h"

#include "engine/render/EngineTestScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
// Stands in for the game until it is linked here: an empty design view.
class BlankApp : public engine::Application {
 public:
  explicit BlankApp(bool engineTest) : engineTest_(engineTest) {}
  bool onLaunch() override {
    engine::Director& director = engine::Director::instance();
    director.setDesignSize({240, 350});
    director.setAnimationInterval(1.0 / 60.0);
    if (engineTest_)
      director.runScene(engine::EngineTestScene::create());
    else
      director.runScene(engine::Scene::create());
    return true;
  }

 private:
  bool engineTest_;
};
}  // namespace

// "engine-test" shows the engine's drawing on its own (engine/render).
std::vector<std::string> startSceneNames() { return {"blank", "engine-test"}; }

std::unique_ptr<engine::Application> makeApplication(const std::string& scene) {
  return std::make_unique<BlankApp>(scene == "engine-test");
}
