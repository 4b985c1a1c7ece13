#include "app/StartApp.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {
// Stands in for the game until it is linked here: an empty design view.
class BlankApp : public engine::Application {
 public:
  bool onLaunch() override {
    engine::Director& director = engine::Director::instance();
    director.setDesignSize({240, 350});
    director.setAnimationInterval(1.0 / 60.0);
    director.runScene(engine::Scene::create());
    return true;
  }
};
}  // namespace

std::vector<std::string> startSceneNames() { return {"blank"}; }

std::unique_ptr<engine::Application> makeApplication(const std::string&) { return std::make_unique<BlankApp>(); }
