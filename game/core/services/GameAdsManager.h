#pragma once
// Advertisements through the app's Java activity: a load request every 10 s
// of play, and image and video ads on demand.
namespace engine {
class JavaBridge;
}

namespace vexlo {

class GameAdsManager {
 public:
  // Over appActivityBridge() (looked up at every call).
  GameAdsManager();
  // Over a given bridge, which must outlive the manager.
  explicit GameAdsManager(engine::JavaBridge& bridge);

  // Has no effect; called once by the engine's late initialisation.
  void initLate();

  // Asks the Java side to load ads in the frame in which the time since the
  // last request first exceeds 10 s; the excess is dropped.
  void update(float dt);

  // Whether an ad was shown; false when the activity has no such method.
  bool showImageAd();
  bool showVideoAd();

 private:
  engine::JavaBridge& bridge();

  engine::JavaBridge* bridge_ = nullptr;
  float timer_ = 0.0f;  // seconds since the last load request
};

}  // namespace vexlo
