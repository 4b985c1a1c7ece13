/*
 * Draws a modal panel of ranked runs and keeps it in step with a board that answers later. open()
 * fills the run lists on a new window, then init() builds the widgets from them, so the lists must
 * be set first. showTab() chooses the source: local lists go to showEntries(), while the shared
 * board's tabs ask the installed SharedBoardSource and go to showShared(). update() then polls
 * that source and redraws when it hands out a different list. Both drawing paths empty the scroll
 * list and add up its content height again.
 */
#include "game/gui/windows/GameLeaderboardWindow.h"

#include <algorithm>
#include <utility>

#include "engine/platform/java/DesktopLeaderboard.h"
#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/hud/TopHud.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

namespace {

// The one record of which window is open. Being weak, it does not keep the window alive: the
// scene's child list does that, and the record expires by itself.
std::weak_ptr<GameLeaderboardWindow>& openWindow() {
  static std::weak_ptr<GameLeaderboardWindow> window;
  return window;
}

}  // namespace

std::shared_ptr<GameLeaderboardWindow> GameLeaderboardWindow::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameLeaderboardWindow");
  std::shared_ptr<GameLeaderboardWindow> object(new GameLeaderboardWindow(new GameObjectData(node)));
  adopt(object);
  return object;
}

GameLeaderboardWindow::~GameLeaderboardWindow() = default;

// A closed window can still be held by somebody, such as a click handler that is running, so a
// live pointer alone does not count as open.
std::shared_ptr<GameLeaderboardWindow> GameLeaderboardWindow::current() {
  std::shared_ptr<GameLeaderboardWindow> window = openWindow().lock();
  return window && !window->closed ? window : nullptr;
}

bool GameLeaderboardWindow::isOpen() {
  return current() != nullptr;
}

// Without a scene this returns null before the old window is touched, so a window already open
// stays. Otherwise the old one closes first, and current() can then only find the new one.
std::shared_ptr<GameLeaderboardWindow> GameLeaderboardWindow::open(std::vector<Entry> runs, std::optional<int> best,
                                                                   std::vector<LocalTab> extraTabs) {
  std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene();
  if (!scene) return nullptr;
  if (std::shared_ptr<GameLeaderboardWindow> old = current()) old->close();
  auto window = create();
  window->runs = std::move(runs);
  window->best = best;
  window->extraTabs = std::move(extraTabs);
  // init() reads runs, best and extraTabs to decide on the subtitle and the tabs, so it runs after
  // they are assigned.
  window->init();
  scene->addChild(window, kOrder);
  // close() needs the owner to take the window out again. A weak reference avoids a cycle with the
  // scene, which holds the window as a child.
  window->ownerScene = scene;
  openWindow() = window;
  return window;
}

// Turns the desktop board's records into entries for two tabs: the board's own id feeds "All
// runs", and the same id with ".daily" feeds "Daily".
bool GameLeaderboardWindow::presentDesktopBoard(const engine::DesktopLeaderboard& board,
                                                const std::string& leaderboardId) {
  auto entriesOf = [&board](const std::string& id) {
    std::vector<Entry> entries;
    for (const engine::DesktopLeaderboard::Run& run : board.runs(id)) {
      Entry entry{run.date, run.kills, run.floor, std::nullopt, run.won, run.seconds};
      // An empty seed text becomes no seed at all, so that showEntries() leaves the line out
      // instead of showing a bare "seed".
      if (!run.seed.empty()) entry.seed = run.seed;
      entries.push_back(std::move(entry));
    }
    return entries;
  };
  // The day's runs: one scored attempt a day, the newest first.
  std::vector<Entry> daily = entriesOf(dailyBoardId(leaderboardId));
  // Dates are compared as text, which gives time order for the year-first form: "2026-12-24 04:30"
  // sorts before "2026-12-23 22:10". Equal dates keep the board's order.
  std::stable_sort(daily.begin(), daily.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
  return open(entriesOf(leaderboardId), board.best(leaderboardId), {{"Daily", std::move(daily)}}) != nullptr;
}

// Maps a tab index to the shared board's list. With one local extra tab, first is 2, so 2 is Mine,
// 3 is Daily and 4 is AllTime. Indices 0 and 1 are local and give nullopt, as does every index
// while no source is installed. Callers rely on that and use installed() without a null check once
// they have a board.
std::optional<SharedBoardSource::Board> GameLeaderboardWindow::sharedBoardOf(int index) const {
  const int first = firstSharedTab();
  if (!hasSharedTabs() || index < first) return std::nullopt;
  if (index == first) return SharedBoardSource::Board::Mine;
  return index == first + 1 ? SharedBoardSource::Board::Daily : SharedBoardSource::Board::AllTime;
}

// An index out of range is ignored and the present tab stays. activeTab is set before drawing
// because showShared() words its lines by getTab(), which reads it.
void GameLeaderboardWindow::showTab(int index) {
  if (index < 0 || index >= tabCount()) return;
  activeTab = index;
  for (std::size_t i = 0; i < tabButtons.size(); ++i)
    if (engine::Label* label = tabButtons[i]->titleLabel())
      label->setColor(static_cast<int>(i) == index ? engine::Color3B{255, 186, 0}
                                                    : engine::Color3B{170, 170, 170});
  if (const std::optional<SharedBoardSource::Board> board = sharedBoardOf(index)) {
    SharedBoardSource* source = SharedBoardSource::installed();
    // The request is made on each showing of the tab, and whatever the source holds at that moment
    // is drawn at once. shown remembers that pointer so that update() can tell when a newer list
    // has arrived.
    source->request(*board);
    shown = source->latest(*board);
    showShared(shown);
    return;
  }
  // A local tab has nothing to poll or watch. showEntries() does not touch watchButtons, so they
  // are dropped here, or getWatchButtons() would still return the last shared tab's buttons.
  shown.reset();
  watchButtons.clear();
  showEntries(index == 0 ? runs : extraTabs[static_cast<std::size_t>(index - 1)].runs);
}

void GameLeaderboardWindow::showTab(Tab chosen) {
  if (chosen == Tab::Mine) return showTab(0);
  if (!hasSharedTabs()) return;
  const int first = firstSharedTab();
  showTab(chosen == Tab::Sent ? first : chosen == Tab::Daily ? first + 1 : first + 2);
}

// Beware of the two meanings of Mine: Tab::Mine is a local list, while Board::Mine is the shared
// board's list of this game's runs and comes back as Tab::Sent. The local extra tabs also report
// Tab::Mine.
GameLeaderboardWindow::Tab GameLeaderboardWindow::getTab() const {
  const std::optional<SharedBoardSource::Board> board = sharedBoardOf(activeTab);
  if (!board) return Tab::Mine;
  switch (*board) {
    case SharedBoardSource::Board::Daily:
      return Tab::Daily;
    case SharedBoardSource::Board::AllTime:
      return Tab::AllTime;
    case SharedBoardSource::Board::Mine:
      break;
  }
  return Tab::Sent;
}

// With a single list init() makes no tab buttons, so even Tab::Mine gives null then. The size
// check covers that case.
ButtonVexlo* GameLeaderboardWindow::getTabButton(Tab t) const {
  const int first = firstSharedTab();
  int index = 0;
  if (t != Tab::Mine) {
    if (!hasSharedTabs()) return nullptr;
    index = t == Tab::Sent ? first : t == Tab::Daily ? first + 1 : first + 2;
  }
  return index < static_cast<int>(tabButtons.size()) ? tabButtons[static_cast<std::size_t>(index)].get() : nullptr;
}

std::string GameLeaderboardWindow::sharedDetailLine(const SharedBoardRow& row) {
  return row.name + "  " + row.outcome + (row.verified ? "  verified" : "");
}

// Any status other than "verified" and "rejected" reads as queued, so a state unknown here still
// gets a sensible line.
std::string GameLeaderboardWindow::sentStateLine(const SharedBoardRow& row) {
  if (row.status == "verified") return "verified  " + row.day;
  if (row.status == "rejected") return "rejected: " + (row.reason.empty() ? std::string("no reason given") : row.reason);
  return "queued (not replayed yet)";
}

void GameLeaderboardWindow::showNotice(const std::string& text) {
  if (notice) notice->setText(text);
}

// Adds nothing, and leaves height alone, when no source is installed or it cannot play runs.
void GameLeaderboardWindow::addWatchButton(long long id, float& height) {
  const SharedBoardSource* source = SharedBoardSource::installed();
  if (!source || !source->canWatch()) return;
  auto watch = ButtonVexlo::create(boxPicture, highlightPicture, "Watch", 8, 1);
  watch->setNineSliceEnabled(true);
  watch->setAnchorPoint({0.5f, 0.5f});
  watch->setContentSize({60.0f, 20.0f});
  gui::placeInColumn(*watch, 2);
  // The button belongs to this window, so a strong pointer in its callback would keep the window
  // alive through itself.
  std::weak_ptr<GameObject> weakSelf = self;
  watch->setClickCallback([id, weakSelf](engine::Widget&) {
    gui::playClick();
    // The source is looked up again at the click, since it may have changed since the button was
    // made. The run is started even if the window is gone; only the notice needs the window.
    SharedBoardSource* s = SharedBoardSource::installed();
    const bool started = s && s->watch(id);
    if (auto window = std::static_pointer_cast<GameLeaderboardWindow>(weakSelf.lock()))
      window->showNotice(started ? "Fetching the run..." : "This game cannot play runs again.");
  });
  watch->setTouchEnabled(true);
  list->addContent(watch);
  // The button's height of 20 plus the gap of 2 above it.
  height += 22.0f;
  watchButtons.push_back(watch);
}

// height is the caller's running total: it grows by the text's own height plus the gap above, and
// in the end becomes the size of the scrolled content. A line added without it could not be
// scrolled to.
void GameLeaderboardWindow::addListLine(const std::string& text, float size, engine::Color3B colour, float top,
                                        float& height) {
  auto line = gui::centredText(text, size);
  line->setTextColor(colour);
  gui::placeInColumn(*line, top);
  list->addContent(line);
  height += line->contentSize().height + top;
  lines.push_back(line);
}

// Redraws the whole list from one answer of the board. A null answer counts as still loading.
void GameLeaderboardWindow::showShared(const std::shared_ptr<const SharedBoardList>& board) {
  if (!list) return;
  list->innerContainer().removeAllChildren();
  lines.clear();
  watchButtons.clear();
  const float width = list->contentSize().width;
  float height = 6.0f;
  const Tab tab = getTab();
  // The waiting runs come before the state is looked at, so they are shown even while the board
  // loads or cannot be reached.
  if (tab == Tab::Sent && board && board->waiting > 0)
    addListLine(board->waiting == 1 ? "1 run waits to be sent." : std::to_string(board->waiting) + " runs wait to be sent.",
                8, {255, 186, 0}, 6, height);
  if (!board || board->state == SharedBoardList::State::Loading) {
    addListLine("Loading...", 12, {255, 255, 255}, 10, height);
  } else if (board->state == SharedBoardList::State::Failed) {
    addListLine("The board cannot be reached.", 10, {255, 255, 255}, 10, height);
    if (!board->error.empty()) addListLine(board->error, 8, {170, 170, 170}, 2, height);
  } else if (board->rows.empty()) {
    // With runs waiting, the line above already says what there is, and "No runs sent" is left
    // out.
    if (tab != Tab::Sent || board->waiting == 0)
      addListLine(tab == Tab::Sent    ? "No runs sent to the board yet."
                : tab == Tab::Daily ? "No verified runs today yet."
                                    : "No verified runs yet.",
                10, {255, 255, 255}, 10, height);
  } else if (tab == Tab::Sent) {
    // The newest first, each with what the board made of it.
    for (const SharedBoardRow& row : board->rows) {
      Entry entry{row.day, row.kills, row.floor, std::nullopt, row.outcome == "target", std::nullopt};
      // Sent runs have no rank. rankLine(0, ...) starts with "0.  ", four characters, and cutting
      // them turns "0.  42 kills  3rd floor" into "42 kills  3rd floor".
      addListLine(rankLine(0, entry).substr(4), 12, {255, 255, 255}, 8.0f, height);
      const engine::Color3B colour = row.status == "verified"   ? engine::Color3B{120, 230, 120}
                                     : row.status == "rejected" ? engine::Color3B{255, 110, 90}
                                                                : engine::Color3B{170, 170, 170};
      addListLine(sentStateLine(row), row.status == "rejected" ? 7.0f : 8.0f, colour, 1, height);
      // Queued and rejected runs get no "Watch" here.
      if (row.status == "verified") addWatchButton(row.id, height);
    }
  } else {
    // The rank is the row's position in the answer; nothing is sorted here.
    int rank = 1;
    for (const SharedBoardRow& row : board->rows) {
      Entry entry{row.day, row.kills, row.floor, std::nullopt, row.outcome == "target", std::nullopt};
      addListLine(rankLine(rank, entry), 12, rank == 1 ? engine::Color3B{255, 138, 21} : engine::Color3B{255, 255, 255},
                  rank == 1 ? 6.0f : 8.0f, height);
      addListLine(sharedDetailLine(row), 8,
                  row.verified ? engine::Color3B{120, 230, 120} : engine::Color3B{170, 170, 170}, 1, height);
      addWatchButton(row.id, height);
      ++rank;
    }
  }
  // The size has to be known before the layout and the jump to the top, because the new list may
  // be shorter or longer than the one it replaces.
  list->setInnerContainerSize({width, height});
  list->doLayout();
  list->jumpToTop();
}

std::string GameLeaderboardWindow::rankLine(int rank, const Entry& entry) {
  return std::to_string(rank) + ".  " + std::to_string(entry.kills) +
         (entry.kills == 1 ? " kill  " : " kills  ") + TopHud::floorName(entry.floor);
}

std::string GameLeaderboardWindow::detailLine(const Entry& entry) {
  std::string line = entry.won ? "won" : "lost";
  if (entry.seconds) line += "  " + gui::clockText(*entry.seconds);
  return line + "  " + entry.date;
}

std::string GameLeaderboardWindow::seedLine(const Entry& entry) {
  return entry.seed ? "seed " + *entry.seed : std::string();
}

// Ranks entries by their position, so the caller's order decides what "1." means: in the "Daily"
// tab it is the newest run, not the one with the most kills.
void GameLeaderboardWindow::showEntries(const std::vector<Entry>& entries) {
  if (!list) return;
  list->innerContainer().removeAllChildren();
  lines.clear();
  const float width = list->contentSize().width;
  float contentHeight = 6.0f;
  auto addLine = [&](const std::string& text, float size, engine::Color3B colour, float top) {
    auto line = gui::centredText(text, size);
    line->setTextColor(colour);
    gui::placeInColumn(*line, top);
    list->addContent(line);
    contentHeight += line->contentSize().height + top;
    lines.push_back(line);
  };
  if (entries.empty()) {
    addLine("No runs yet.", 12, {255, 255, 255}, 10);
  } else {
    int rank = 1;
    for (const Entry& entry : entries) {
      addLine(rankLine(rank, entry), 12,
              rank == 1 ? engine::Color3B{255, 138, 21} : engine::Color3B{255, 255, 255},
              rank == 1 ? 6.0f : 8.0f);
      // A won run stands out in gold.
      addLine(detailLine(entry), 8, entry.won ? engine::Color3B{255, 186, 0} : engine::Color3B{170, 170, 170},
              1);
      if (entry.seed) addLine(seedLine(entry), 8, {170, 170, 170}, 0);
      ++rank;
    }
  }
  list->setInnerContainerSize({width, contentHeight});
  list->doLayout();
  list->jumpToTop();
}

// Builds the window from its fields. Steps depend on each other: tab buttons and the list must
// exist before showTab() colours the one and fills the other.
void GameLeaderboardWindow::init() {
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  const float h = stage.height;
  engine::Node* node = getNode();
  node->removeAllChildren();

  // The shade takes every touch that misses the panel.
  shade = engine::Layout::create();
  shade->setContentSize(stage);
  shade->setBackgroundColor({0, 0, 0}, 160);
  shade->setTouchEnabled(true);
  node->addChild(shade, 0);

  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  // Taller with the shared board's second row of tabs.
  const float panelHeight = h * (hasSharedTabs() ? 0.9f : 0.8f);
  panel->setContentSize({w * 0.85f, panelHeight});
  gui::openPanel(*panel);
  panel->setTouchEnabled(true);

  auto title = gui::centredText("Leaderboard", 16);
  gui::placeInColumn(*title, 15);
  panel->addChild(title);
  auto subtitle =
      gui::centredText(best ? "Best: " + std::to_string(*best) + " zombies slashed" : "Best runs", 10);
  subtitle->setTextColor({255, 186, 0});
  gui::placeInColumn(*subtitle, 5);
  panel->addChild(subtitle);

  // Tabs over the list, when there is more than one list: the local ones
  // in a row, the shared board's in a second.
  tabButtons.clear();
  const int tabs = tabCount();
  const bool tabbed = tabs > 1;
  float tabsHeight = 0.0f;
  if (tabbed) {
    std::weak_ptr<GameObject> weakSelf = self;
    // The first index after the local tabs, and so the index of "Sent" when there is a shared
    // board.
    const int local = 1 + static_cast<int>(extraTabs.size());
    auto addRow = [&](int from, int to, float tabWidth) {
      auto row = engine::Layout::create(engine::Layout::Type::Horizontal);
      row->setContentSize({tabWidth * static_cast<float>(to - from), 18.0f});
      gui::placeInColumn(*row, 4);
      for (int i = from; i < to; ++i) {
        // This order must match sharedBoardOf(), or a tab would show another list than its title
        // says.
        const std::string tabTitle = i == 0           ? std::string("All runs")
                                     : i < local      ? extraTabs[static_cast<std::size_t>(i - 1)].title
                                     : i == local     ? std::string("Sent")
                                     : i == local + 1 ? std::string("Daily (everyone)")
                                                      : std::string("All time (everyone)");
        auto tab = ButtonVexlo::create(boxPicture, highlightPicture, tabTitle, i <= local ? 9.0f : 8.0f, 1);
        tab->setNineSliceEnabled(true);
        tab->setContentSize({tabWidth - 2.0f, 18.0f});
        tab->setName("tab" + std::to_string(i));
        tab->setClickCallback([weakSelf, i](engine::Widget&) {
          auto window = std::static_pointer_cast<GameLeaderboardWindow>(weakSelf.lock());
          if (!window) return;
          gui::playClick();
          window->showTab(i);
        });
        tab->setTouchEnabled(true);
        row->addChild(tab);
        // Rows are added in rising index order, so a button's place in tabButtons equals its tab
        // index. showTab() and getTabButton() count on it.
        tabButtons.push_back(tab);
      }
      row->doLayout();
      panel->addChild(row);
      // A row's height of 18 plus the gap of 4 above it.
      tabsHeight += 22.0f;
    };
    // "Sent" beside the local tabs: they are all this player's runs.
    const int firstRow = tabs > local ? local + 1 : local;
    // With one extra list and the shared board there are 5 tabs and local is 2, so firstRow is 3:
    // tabs 0 to 2 stand in the first row, 60 wide each, and tabs 3 and 4 in the second, 96 wide
    // each for their longer titles.
    addRow(0, firstRow, firstRow > 2 ? 60.0f : firstRow > 1 ? 60.0f : 70.0f);
    if (tabs > firstRow) addRow(firstRow, tabs, 96.0f);
  }
  // activeTab is public and may name a tab that this set of lists does not have; it falls back to
  // "All runs".
  if (activeTab >= tabs) activeTab = 0;

  // The 130 is kept for the title, the subtitle, the notice, "Close" and the gaps. On a stage 480
  // high with two rows of tabs, the panel is 432 and the list gets 432 - 130 - 44 = 258.
  const float listHeight = panelHeight - 130.0f - tabsHeight;
  list = engine::ScrollView::create(engine::ScrollView::Direction::Vertical);
  list->setContentSize({w * 0.78f, listHeight});
  list->setBounceEnabled(true);
  list->setBackgroundColor({0, 0, 0});
  list->setLayoutType(engine::Layout::Type::Vertical);
  gui::placeInColumn(*list, tabbed ? 4.0f : 8.0f);
  panel->addChild(list);
  showTab(tabbed ? activeTab : 0);

  // A line for the player under the list (a run that cannot be watched).
  notice = gui::centredText("", 8);
  notice->setTextColor({255, 186, 0});
  gui::placeInColumn(*notice, 2);
  panel->addChild(notice);

  closeButton = ButtonVexlo::create(boxPicture, highlightPicture, "Close", 12, 2);
  closeButton->setNineSliceEnabled(true);
  closeButton->setAnchorPoint({0.5f, 0.5f});
  closeButton->setContentSize({120.0f, 40.0f});
  gui::placeInColumn(*closeButton, 4);
  std::weak_ptr<GameObject> weak = self;
  closeButton->setClickCallback([weak](engine::Widget&) {
    auto window = std::static_pointer_cast<GameLeaderboardWindow>(weak.lock());
    if (!window) return;
    gui::playClick();
    window->close();
  });
  panel->addChild(closeButton);
  panel->doLayout();
  node->addChild(panel, 1);

  backKeyPressed = false;
  closed = false;
  // The handler just raises a flag; update() does the closing.
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { backKeyPressed = true; });
}

void GameLeaderboardWindow::update(float dt) {
  GameObject::update(dt);
  if (backKeyPressed && !closed) close();
  if (closed) return;
  // A shared board's list that came in since.
  if (const std::optional<SharedBoardSource::Board> board = sharedBoardOf(activeTab)) {
    // Compares pointers, not contents: a source has to hand out a new list object for a change to
    // be seen. Until then nothing is rebuilt, and the player's scroll position stays.
    std::shared_ptr<const SharedBoardList> latest = SharedBoardSource::installed()->latest(*board);
    if (latest != shown) {
      shown = std::move(latest);
      showShared(shown);
    }
  }
}

// Safe to call twice, as "Close" and the back key may both ask for it: closed is set first and the
// second call returns. A window that was not put up by open() has no ownerScene and is merely
// hidden.
void GameLeaderboardWindow::close() {
  if (closed) return;
  closed = true;
  backKeyToken.reset();
  if (shade) shade->setTouchEnabled(false);
  if (panel) panel->setTouchEnabled(false);
  getNode()->setVisible(false);
  if (std::shared_ptr<GameScene> scene = ownerScene.lock()) scene->removeChild(getSelf());
}

}  // namespace vexlo::plugin_Morvalen
