#pragma once
// The desktop's leaderboard as a window of the game: over whatever scene is
// running (the main menu or the results of a run), it lists the local best
// runs with their kills, the floor reached, won or lost, the time, the date
// and the seed, and closes on
// "Close" or the back key. It takes every touch while it is open, so nothing
// behind it reacts; screens that also listen to the back key ask isOpen().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/objects/GameObject.h"

namespace engine {
class DesktopLeaderboard;
class Layout;
class ScrollView;
}  // namespace engine

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo {
class GameScene;
}

namespace vexlo::plugin_Morvalen {

class GameLeaderboardWindow : public GameObject {
 public:
  struct Entry {
    std::string date;
    int kills = 0;
    int floor = 0;
    // Runs recorded before seeds were kept have none.
    std::optional<std::string> seed;
    bool won = false;
    // The run's length; unknown for runs recorded before it was kept.
    std::optional<int> seconds;
  };

  // Above every other layer of a scene.
  static constexpr int kOrder = 50;

  static std::shared_ptr<GameLeaderboardWindow> create();
  ~GameLeaderboardWindow() override;

  // Opens the window over the current scene, replacing one already open.
  // `best` is the board's best score, shown above the runs when known.
  static std::shared_ptr<GameLeaderboardWindow> open(std::vector<Entry> runs, std::optional<int> best);
  static bool isOpen();
  // Opens the window over the runs and the best score the desktop board
  // keeps for `leaderboardId`; false when no scene runs to show it in.
  static bool presentDesktopBoard(const engine::DesktopLeaderboard& board, const std::string& leaderboardId);
  // The window that is open, if any.
  static std::shared_ptr<GameLeaderboardWindow> current();

  void init();
  // Closes on the update after the back key, so that the screen behind,
  // which hears the same key press, still sees the window open.
  void update(float dt) override;
  void close();

  // "1.  42 kills  3rd floor" and "won  12:34  2026-12-24 04:30" (the time
  // left out when unknown); "seed 1234" below, when the run has one.
  static std::string rankLine(int rank, const Entry& entry);
  static std::string detailLine(const Entry& entry);
  static std::string seedLine(const Entry& entry);

  // Lists `entries` in the window's list, in their order, replacing what it
  // showed ("No runs yet." for none).
  void showEntries(const std::vector<Entry>& entries);

  std::vector<Entry> runs;
  std::optional<int> best;
  // More lists beside `runs` ("All runs"), each behind a tab over the list
  // (shown when there is more than one): the daily runs, other boards.
  struct Tab {
    std::string title;
    std::vector<Entry> runs;
  };
  std::vector<Tab> extraTabs;
  // The list shown: 0 is `runs`, 1 the first extra tab, ...
  int activeTab = 0;
  void showTab(int index);
  // The local board's id for the day's runs, beside the board's own id.
  static std::string dailyBoardId(const std::string& leaderboardId) { return leaderboardId + ".daily"; }
  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";

  ButtonVexlo* getCloseButton() const { return closeButton.get(); }
  engine::ScrollView* getList() const { return list.get(); }
  const std::vector<std::shared_ptr<TextVexlo>>& getLines() const { return lines; }
  const std::vector<std::shared_ptr<ButtonVexlo>>& getTabButtons() const { return tabButtons; }

 private:
  using GameObject::GameObject;

  std::shared_ptr<engine::Layout> shade;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<engine::ScrollView> list;
  std::vector<std::shared_ptr<TextVexlo>> lines;
  std::shared_ptr<ButtonVexlo> closeButton;
  std::vector<std::shared_ptr<ButtonVexlo>> tabButtons;
  std::shared_ptr<void> backKeyToken;
  bool backKeyPressed = false;
  bool closed = false;
  std::weak_ptr<GameScene> ownerScene;
};

}  // namespace vexlo::plugin_Morvalen
