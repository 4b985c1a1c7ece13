#pragma once
// The desktop's leaderboard as a window of the game: over whatever scene is
// running (the main menu or the results of a run), it lists the local best
// runs with their date, kills, the floor reached and the seed, and closes on
// "Close" or the back key. It takes every touch while it is open, so nothing
// behind it reacts; screens that also listen to the back key ask isOpen().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/windows/SharedBoardSource.h"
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

  // "1.  42 kills  3rd floor" and "2026-12-24 04:30  seed 1234".
  static std::string rankLine(int rank, const Entry& entry);
  static std::string detailLine(const Entry& entry);

  std::vector<Entry> runs;
  std::optional<int> best;
  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";

  // --- shared board: tabs over the local runs, the day's and all-time
  // verified runs of everyone (only with a SharedBoardSource installed).
  enum class Tab { Mine, Daily, AllTime };
  void showTab(Tab tab);
  Tab getTab() const { return tab; }
  ButtonVexlo* getTabButton(Tab t) const { return tabButtons[static_cast<int>(t)].get(); }
  const std::vector<std::shared_ptr<ButtonVexlo>>& getWatchButtons() const { return watchButtons; }
  // "Zed  verified" under a shared row's rank line.
  static std::string sharedDetailLine(const SharedBoardRow& row);
  // --- end shared board

  ButtonVexlo* getCloseButton() const { return closeButton.get(); }
  engine::ScrollView* getList() const { return list.get(); }
  const std::vector<std::shared_ptr<TextVexlo>>& getLines() const { return lines; }

 private:
  using GameObject::GameObject;

  std::shared_ptr<engine::Layout> shade;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<engine::ScrollView> list;
  std::vector<std::shared_ptr<TextVexlo>> lines;
  std::shared_ptr<ButtonVexlo> closeButton;
  std::shared_ptr<void> backKeyToken;
  bool backKeyPressed = false;
  bool closed = false;
  std::weak_ptr<GameScene> ownerScene;
  // --- shared board
  SharedBoardSource::Board sharedBoard() const;
  Tab tab = Tab::Mine;
  bool rebuild = false;  // a tab was chosen: init() again on the next update
  std::shared_ptr<ButtonVexlo> tabButtons[3];
  std::vector<std::shared_ptr<ButtonVexlo>> watchButtons;
  std::shared_ptr<const SharedBoardList> shown;
  // --- end shared board
};

}  // namespace vexlo::plugin_Morvalen
