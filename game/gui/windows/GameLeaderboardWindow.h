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

#include "engine/scene/Math.h"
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
  // A local list behind a tab of its own beside "All runs" (the day's runs).
  struct LocalTab {
    std::string title;
    std::vector<Entry> runs;
  };
  static std::shared_ptr<GameLeaderboardWindow> open(std::vector<Entry> runs, std::optional<int> best,
                                                     std::vector<LocalTab> extraTabs = {});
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
  // More local lists beside `runs` ("All runs"), each behind a tab over
  // the list: the day's runs, ...
  std::vector<LocalTab> extraTabs;
  // The local board's id for the day's runs, beside the board's own id.
  static std::string dailyBoardId(const std::string& leaderboardId) { return leaderboardId + ".daily"; }
  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";

  // The tabs, in order: "All runs" (index 0, `runs`), each local tab, then
  // with a SharedBoardSource installed "Sent" (this game's runs on the
  // board, each with its state there: queued, verified, or rejected and
  // why) beside them, and "Daily (everyone)" and "All time (everyone)" in a
  // row of their own: the day's and all-time verified runs of everyone.
  int activeTab = 0;
  void showTab(int index);
  int tabCount() const { return 1 + static_cast<int>(extraTabs.size()) + (hasSharedTabs() ? 3 : 0); }
  bool hasSharedTabs() const { return SharedBoardSource::installed() != nullptr; }
  // The same tabs by what they show: Mine is "All runs", Sent the board's
  // list of this game's own runs.
  enum class Tab { Mine, Daily, AllTime, Sent };
  void showTab(Tab tab);
  Tab getTab() const;
  // Null for a tab this window does not have.
  ButtonVexlo* getTabButton(Tab t) const;
  const std::vector<std::shared_ptr<ButtonVexlo>>& getWatchButtons() const { return watchButtons; }
  // "Zed  died  verified" under a shared row's rank line.
  static std::string sharedDetailLine(const SharedBoardRow& row);
  // Under a sent run's line: "verified  2027-01-04", "queued (not replayed
  // yet)" or "rejected: <the board's reason>".
  static std::string sentStateLine(const SharedBoardRow& row);
  // One line under the list for the player (a run that could not be
  // watched); empty clears it.
  void showNotice(const std::string& text);
  TextVexlo* getNotice() const { return notice.get(); }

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
  std::shared_ptr<TextVexlo> notice;
  std::vector<std::shared_ptr<ButtonVexlo>> tabButtons;
  std::shared_ptr<void> backKeyToken;
  bool backKeyPressed = false;
  bool closed = false;
  std::weak_ptr<GameScene> ownerScene;
  // The shared board's list for a tab index, if that tab is one of them.
  std::optional<SharedBoardSource::Board> sharedBoardOf(int index) const;
  // Lists the shared board's answer (or "Loading...") with a "Watch" per
  // listed run.
  void showShared(const std::shared_ptr<const SharedBoardList>& list);
  void addListLine(const std::string& text, float size, engine::Color3B colour, float top, float& height);
  void addWatchButton(long long id, float& height);
  // The first index of the board's tabs ("Sent").
  int firstSharedTab() const { return 1 + static_cast<int>(extraTabs.size()); }
  std::vector<std::shared_ptr<ButtonVexlo>> watchButtons;
  std::shared_ptr<const SharedBoardList> shown;
};

}  // namespace vexlo::plugin_Morvalen
