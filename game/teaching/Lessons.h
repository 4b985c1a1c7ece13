#pragma once
// What the game tells a player once: the first time something happens to
// her (a bite stops a stroke, the sword's power runs down, an item goes into
// the bag, a strong or a fast zombie appears, a stair is shut), a short note
// says what it means, once and never again (the stored data remembers; the
// settings' "Show the tutorial again" forgets). A note waits for a calm
// moment: no zombie close by and she is not drawing, dashing or hurt. It
// shows as a small box under the top bar for a few seconds, with an arrow
// to the part of the screen it explains; the world goes on, and touches go
// through it to the floor, so a note never changes what a run does.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/geometry/Vec2f.h"

class Level;
class Player;
class PlayerData;
class PlayerPersistentData_Morvalen;

namespace vexlo {
class GameObject;
class GameState;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class Lessons {
 public:
  enum Lesson { kBite, kPower, kItem, kStrong, kFast, kStair, kLessonCount };

  struct Note {
    const char* name;  // kept in the stored data
    const char* text;  // one or two lines
  };
  static const Note& note(Lesson lesson);

  // Notes wait until no zombie is this close to her.
  static constexpr float kCalmDistance = 150.0f;
  static constexpr float kShowSeconds = 5.0f;

  // `stored` may be null (no stored data: every note shows once a run).
  // `overlay` holds the note box; `pointAt` gives, in its coordinates, the
  // spot the sword's note points at (the power bar).
  Lessons(PlayerPersistentData_Morvalen* stored, std::shared_ptr<GameObject> overlay,
          std::function<Vec2f()> pointAt);
  ~Lessons();
  Lessons(const Lessons&) = delete;
  Lessons& operator=(const Lessons&) = delete;

  // Once a frame while the run is played.
  void update(float dt, const Level& level, const Player& player, const PlayerData* data);

  // The note on screen, if any (tests).
  bool isShowing() const { return showing_ >= 0; }
  Lesson showing() const { return static_cast<Lesson>(showing_); }
  const std::vector<Lesson>& shownThisRun() const { return shown_; }
  void dismiss();

 private:
  void notice(Lesson lesson);
  bool calm(const Level& level, const Player& player) const;
  void show(Lesson lesson);
  bool seen(Lesson lesson) const;

  PlayerPersistentData_Morvalen* stored_;
  std::shared_ptr<GameObject> overlay_;
  std::function<Vec2f()> pointAt_;
  std::deque<Lesson> waiting_;
  std::vector<Lesson> shown_;
  bool noticed_[kLessonCount] = {};
  int showing_ = -1;
  float timer_ = 0.0f;
  std::shared_ptr<GameObject> box_;
  std::shared_ptr<GameObject> retired_;
  // What last frame looked like, to see what changed.
  const GameState* lastState_ = nullptr;
  std::size_t lastBagSize_ = 0;
  bool started_ = false;
};

}  // namespace vexlo::plugin_Morvalen
