#include "app/StartApp.h"

#include "app/scenes/StartEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/EngineTestScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiTestPanel.h"

namespace {
// Stands in for the game until it is linked here: an empty design view.
class BlankApp : public engine::Application {
 public:
  explicit BlankApp(bool engineTest) : engineTest_(engineTest) {}
  bool onLaunch() override {
    engine::Director& director = engine::Director::instance();
    director.setDesignSize({240, 350});
    director.setAnimationInterval(1.0 / 60.0);
    if (engineTest_) {
      auto scene = engine::EngineTestScene::create();
      // The widgets' corner: its "UI" button opens a panel whose "Sound" plays an effect.
      scene->addChild(engine::UiTestPanel::createLauncher([] {
                        return engine::AudioEngine::shared().playEffect("sfx/coin1.ogg", false, 1, 0, 1);
                      }),
                      100);
      director.runScene(scene);
    } else
      director.runScene(engine::Scene::create());
    return true;
  }

 private:
  bool engineTest_;
};
}  // namespace

// The game's scenes first (its default start leads), then the engine's own:
// "blank", and "engine-test", which shows the engine's drawing on its own.
std::vector<std::string> startSceneNames() {
  std::vector<std::string> names = morvalenSceneNames();
  names.insert(names.end(), {"blank", "engine-test"});
  return names;
}

std::unique_ptr<engine::Application> makeApplication(const std::string& scene) {
  if (scene == "blank" || scene == "engine-test") return std::make_unique<BlankApp>(scene == "engine-test");
  return morvalenStart(scene);
}
