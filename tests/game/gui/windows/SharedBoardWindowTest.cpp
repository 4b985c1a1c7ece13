// The leaderboard window's "(everyone)" tabs over a board source of the
// test's own: tabs only with a source, "Loading..." until a list comes,
// the rows with their "verified" mark, a "Watch" that a tap reaches.
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/gui/windows/SharedBoardSource.h"
#include "tests/engine/ui/UiHarness.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

// Drives the leaderboard window against a fake board source held by the fixture. Choosing a tab
// makes the window call request(), which leaves a blank list in that board's slot; answer() then
// swaps in the list a test wants, and settle() lets the window redraw from it. The source must
// therefore be installed before open(), and an answer must come after the tab is chosen, or the
// request would wipe it. The tests compare the window's text lines and the calls the source
// recorded.
constexpr float kDt = 1.0f / 60;

// Answers from memory and records what it was asked. Setting refuse makes watch() fail after a
// tap, while clearing watching withdraws the offer to watch beforehand.
class FakeSource : public SharedBoardSource {
 public:
  void request(Board board) override {
    requests.push_back(board);
    // A default list replaces whatever the slot held, so asking again drops the earlier answer and
    // puts the window back to "Loading...".
    lists[slot(board)] = std::make_shared<SharedBoardList>();
  }
  std::shared_ptr<const SharedBoardList> latest(Board board) const override { return lists[slot(board)]; }
  bool watch(long long id) override {
    if (refuse) return false;
    watched.push_back(id);
    return true;
  }
  bool canWatch() const override { return watching; }
  bool refuse = false;
  bool watching = true;
  // The list is copied into a new object, so a test can alter its own list and answer again
  // without touching one handed out before.
  void answer(Board board, SharedBoardList list) { lists[slot(board)] = std::make_shared<SharedBoardList>(list); }
  static int slot(Board b) { return b == Board::Daily ? 0 : b == Board::AllTime ? 1 : 2; }

  std::vector<Board> requests;
  std::vector<long long> watched;
  std::shared_ptr<const SharedBoardList> lists[3];
};

// Makes one board row with a fixed day. The verified flag follows from the status text: "verified"
// sets it, "queued" and "rejected" leave it false, so the two cannot disagree.
SharedBoardRow row(long long id, std::string name, int kills, int floor, std::string outcome, std::string status,
                   std::string reason = {}) {
  SharedBoardRow r;
  r.id = id;
  r.name = std::move(name);
  r.kills = kills;
  r.floor = floor;
  r.outcome = std::move(outcome);
  r.day = "2027-01-04";
  r.status = std::move(status);
  r.verified = r.status == "verified";
  r.reason = std::move(reason);
  return r;
}

std::vector<std::string> texts(const GameLeaderboardWindow& w) {
  std::vector<std::string> out;
  for (const auto& line : w.getLines()) out.push_back(line->text());
  return out;
}

class SharedBoardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"GUI/guiBox.png", "GUI/guiBoxHighlight.png"}) ui_test::borderedFrame(name, 24, 24, 3);
    scene = vexlo::GameScene::create();
    GameEngine::instance()->changeScene(scene);
    // Made after the game scene is current (it resets the director).
    ui = std::make_unique<ui_test::UiHarness>();
  }
  // The installed pointer outlives the test but the source is a fixture member, so the pointer is
  // cleared before the fixture is destroyed. The window closes first, while its source is still
  // installed.
  void TearDown() override {
    if (auto w = GameLeaderboardWindow::current()) w->close();
    SharedBoardSource::installed() = nullptr;
  }
  // Opens the window and puts it on the harness's stage so that taps reach it.
  std::shared_ptr<GameLeaderboardWindow> open() {
    auto w = GameLeaderboardWindow::open({{"2026-12-24 04:00", 3, 1, std::nullopt, false, std::nullopt}}, 3);
    // Holding the node here keeps it alive between leaving its old parent and joining the
    // harness's scene.
    std::shared_ptr<engine::Node> node = w->getNode()->shared_from_this();
    node->removeFromParent();
    ui->scene->addChild(node, GameLeaderboardWindow::kOrder);
    ui->frames(1);
    return w;
  }
  void tap(vexlo::ButtonVexlo* button) {
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = button->toWorldSpace(button->anchorInPoints());
    ui->tap(at.x, at.y);
  }
  void settle(GameLeaderboardWindow& w) {
    w.update(kDt);
    ui->frames(1);
  }

  std::unique_ptr<ui_test::UiHarness> ui;
  std::shared_ptr<vexlo::GameScene> scene;
  FakeSource source;
};

}  // namespace

// installed() is still null here, so there are no tab buttons and the lines come from the one
// local record: 3 kills on floor 1, with false read as "lost".
TEST_F(SharedBoardWindow, WithoutABoardThereAreNoTabs) {
  auto w = open();
  EXPECT_EQ(w->getTabButton(GameLeaderboardWindow::Tab::Daily), nullptr);
  EXPECT_EQ(texts(*w), (std::vector<std::string>{"1.  3 kills  1st floor", "lost  2026-12-24 04:00"}));
}

TEST_F(SharedBoardWindow, TheDailyTabListsEveryonesVerifiedRunsAndWatchPlaysOne) {
  SharedBoardSource::installed() = &source;
  auto w = open();
  ASSERT_NE(w->getTabButton(GameLeaderboardWindow::Tab::Daily), nullptr);
  EXPECT_EQ(w->getTabButton(GameLeaderboardWindow::Tab::Daily)->titleText(), "Daily (everyone)");
  EXPECT_EQ(w->getTabButton(GameLeaderboardWindow::Tab::AllTime)->titleText(), "All time (everyone)");
  tap(w->getTabButton(GameLeaderboardWindow::Tab::Daily));
  settle(*w);
  // The tap and the settling together ask once; a request repeated on every update would show up
  // here as further entries.
  ASSERT_EQ(source.requests, std::vector<SharedBoardSource::Board>{SharedBoardSource::Board::Daily});
  EXPECT_EQ(w->getTab(), GameLeaderboardWindow::Tab::Daily);
  EXPECT_EQ(texts(*w), std::vector<std::string>{"Loading..."});

  SharedBoardList list;
  list.state = SharedBoardList::State::Ready;
  list.rows = {row(41, "Zed", 12, 3, "died", "verified"), row(7, "<b>Amy</b>", 5, 1, "target", "verified")};
  source.answer(SharedBoardSource::Board::Daily, list);
  settle(*w);
  EXPECT_EQ(texts(*w), (std::vector<std::string>{"1.  12 kills  3rd floor", "Zed  died  verified",
                                                 "2.  5 kills  1st floor", "<b>Amy</b>  target  verified"}));
  ASSERT_EQ(w->getWatchButtons().size(), 2u);
  // Button 1 belongs to the second row, so the source must receive that row's id, 7, and not its
  // position.
  tap(w->getWatchButtons()[1].get());
  EXPECT_EQ(source.watched, std::vector<long long>{7});

  // The local runs are one tap away; the board is not asked again for them.
  tap(w->getTabButton(GameLeaderboardWindow::Tab::Mine));
  settle(*w);
  EXPECT_EQ(texts(*w)[0], "1.  3 kills  1st floor");
  EXPECT_EQ(source.requests.size(), 1u);
}

// Failure and emptiness are separate states: a failed list shows a fixed line followed by the
// source's own error, a ready list without rows shows a single line.
TEST_F(SharedBoardWindow, ABoardThatCannotBeReachedSaysSo) {
  SharedBoardSource::installed() = &source;
  auto w = open();
  w->showTab(GameLeaderboardWindow::Tab::AllTime);
  SharedBoardList failed;
  failed.state = SharedBoardList::State::Failed;
  failed.error = "No answer from the server.";
  source.answer(SharedBoardSource::Board::AllTime, failed);
  settle(*w);
  EXPECT_EQ(texts(*w), (std::vector<std::string>{"The board cannot be reached.", "No answer from the server."}));
  SharedBoardList empty;
  empty.state = SharedBoardList::State::Ready;
  // No tab is chosen again: the window has to notice that the same board's list was replaced.
  source.answer(SharedBoardSource::Board::AllTime, empty);
  settle(*w);
  EXPECT_EQ(texts(*w), std::vector<std::string>{"No verified runs yet."});
  EXPECT_TRUE(w->getWatchButtons().empty());
}

// "Sent": this game's runs on the board, the newest first, each with its
// state there; only a verified one can be watched, and a watch that cannot
// start says so under the list.
TEST_F(SharedBoardWindow, SentListsThisGamesRunsWithTheirStateOnTheBoard) {
  SharedBoardSource::installed() = &source;
  auto w = open();
  ASSERT_NE(w->getTabButton(GameLeaderboardWindow::Tab::Sent), nullptr);
  EXPECT_EQ(w->getTabButton(GameLeaderboardWindow::Tab::Sent)->titleText(), "Sent");
  tap(w->getTabButton(GameLeaderboardWindow::Tab::Sent));
  settle(*w);
  ASSERT_EQ(source.requests, std::vector<SharedBoardSource::Board>{SharedBoardSource::Board::Mine});
  EXPECT_EQ(w->getTab(), GameLeaderboardWindow::Tab::Sent);
  EXPECT_EQ(texts(*w), std::vector<std::string>{"Loading..."});

  SharedBoardList none;
  none.state = SharedBoardList::State::Ready;
  source.answer(SharedBoardSource::Board::Mine, none);
  settle(*w);
  EXPECT_EQ(texts(*w), std::vector<std::string>{"No runs sent to the board yet."});
  // Runs finished offline wait in the game, not on the board.
  none.waiting = 2;
  // Still no rows, but a waiting count of 2 replaces the empty message with the number to send.
  source.answer(SharedBoardSource::Board::Mine, none);
  settle(*w);
  EXPECT_EQ(texts(*w), std::vector<std::string>{"2 runs wait to be sent."});

  SharedBoardList mine;
  mine.state = SharedBoardList::State::Ready;
  // One row for each wording: queued gets a fixed remark, rejected appends the reason, verified
  // shows the day. Unlike on the other board tabs, no rank stands before the kills.
  mine.rows = {row(9, "Me", 4, 2, "died", "queued"),
               row(8, "Me", 30, 5, "died", "rejected", "kills: the claim says 30, the recording 3"),
               row(5, "Me", 3, 1, "target", "verified")};
  source.answer(SharedBoardSource::Board::Mine, mine);
  settle(*w);
  EXPECT_EQ(texts(*w), (std::vector<std::string>{"4 kills  2nd floor", "queued (not replayed yet)",
                                                 "30 kills  5th floor",
                                                 "rejected: kills: the claim says 30, the recording 3",
                                                 "3 kills  1st floor", "verified  2027-01-04"}));
  // Buttons are counted over the watchable rows only: of the three rows the last alone is
  // verified, so index 0 stands for id 5.
  ASSERT_EQ(w->getWatchButtons().size(), 1u);
  tap(w->getWatchButtons()[0].get());
  EXPECT_EQ(source.watched, std::vector<long long>{5});
  EXPECT_EQ(w->getNotice()->text(), "Fetching the run...");
  // canWatch() stays true, so the button is still there; watch() now returns false, and the notice
  // changes from fetching to the refusal.
  source.refuse = true;
  tap(w->getWatchButtons()[0].get());
  EXPECT_EQ(w->getNotice()->text(), "This game cannot play runs again.");

  // A build that cannot play runs again (the web page) offers no "Watch".
  source.watching = false;
  // The flag is cleared before this tap and the row below is verified, so canWatch() alone
  // accounts for the missing button.
  tap(w->getTabButton(GameLeaderboardWindow::Tab::AllTime));
  SharedBoardList all;
  all.state = SharedBoardList::State::Ready;
  all.rows = {row(9, "Zed", 4, 2, "died", "verified")};
  source.answer(SharedBoardSource::Board::AllTime, all);
  settle(*w);
  EXPECT_EQ(texts(*w), (std::vector<std::string>{"1.  4 kills  2nd floor", "Zed  died  verified"}));
  EXPECT_TRUE(w->getWatchButtons().empty());
}
