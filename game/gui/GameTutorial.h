#pragma once
// The start room's little demonstration in a box at the bottom of the screen:
// a miniature girl, and a hand that taps to make her run (the move lesson) or
// draws a stroke to make her slash (the attack lesson). The girl walks between
// two spots; each lesson shows the gesture towards the other one.
#include <memory>

#include "game/gui/windows/GameGuiInterface.h"
#include "game/objects/geometry/Vec2f.h"

namespace engine {
class Layout;
}

namespace vexlo {
class GameSprite;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameDrawSpline;
class GameDrawSplineTrail;
class GameTutorial;

class GameTutorialData {
 public:
  void update(GameTutorial* tutorial, float dt);

  int lesson = 0;      // 0 move, 1 attack
  int phase = 0;       // 0 start, 1 pause, 2 move lesson, 3 run, 4 attack lesson
  int direction = -1;  // the girl walks towards cx - direction * 0.3 * bw
  int bw = 0, bh = 0, cx = 0, baseY = 20;
  std::shared_ptr<engine::Layout> box;
  std::shared_ptr<TextVexlo> title;
  std::shared_ptr<TextVexlo> caption;
  std::shared_ptr<GameSprite> girl;
  std::shared_ptr<GameDrawSpline> stroke;
  std::shared_ptr<GameDrawSplineTrail> trail;
  std::shared_ptr<GameSprite> hand;
  std::shared_ptr<GameSprite> circle;
  Vec2f lastStrokePoint;
  float counter = 0.0f;
  std::shared_ptr<void> updateToken;
  // Set once a lesson's hand has been started, so each lesson runs once.
  bool lessonStarted = false;
  // The lesson whose words the caption shows (-1: none yet).
  int captionLesson = -1;
  // The caption's words for a lesson: set once as the lesson begins.
  void showCaption();
  static const char* captionFor(int lesson);

 private:
  void startMoveLesson(GameTutorial* tutorial);
  void tapStep(GameTutorial* tutorial);
  void startStroke(GameTutorial* tutorial);
  void pressStep(GameTutorial* tutorial);
  void releaseStep();
  void slashStep();
  void finishStroke();
  // A circle that grows flat and fades where the finger touches.
  void ripple(GameTutorial* tutorial, Vec2f at);
  float targetX() const;
  float girlY() const;
};

class GameTutorial : public GameGuiInterface {
 public:
  static std::shared_ptr<GameTutorial> create();
  ~GameTutorial() override;

  void init() override;
  // The lesson takes effect at the next lesson start.
  void setMoveTutorial();
  void setAttackTutorial();
  // Stops the hand and removes it: the running lesson is cut off.
  void finish();

  GameTutorialData* tutorialData() { return state.get(); }
  engine::Layout* getBox();

 protected:
  using GameGuiInterface::GameGuiInterface;

 private:
  std::unique_ptr<GameTutorialData> state = std::make_unique<GameTutorialData>();
};

}  // namespace vexlo::plugin_Morvalen
