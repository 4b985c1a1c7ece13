#include "game/gui/windows/GameLeaderboardWindow.h"

#include <utility>

#include "engine/platform/java/DesktopLeaderboard.h"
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

std::shared_ptr<GameLeaderboardWindow> GameLeaderboardWindow::current() {
  std::shared_ptr<GameLeaderboardWindow> window = openWindow().lock();
  return window && !window->closed ? window : nullptr;
}

bool GameLeaderboardWindow::isOpen() {
  return current() != nullptr;
}

std::shared_ptr<GameLeaderboardWindow> GameLeaderboardWindow::open(std::vector<Entry> runs,
                                                                   std::optional<int> best) {
  std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene();
  if (!scene) return nullptr;
  if (std::shared_ptr<GameLeaderboardWindow> old = current()) old->close();
  auto window = create();
  window->runs = std::move(runs);
  window->best = best;
  window->init();
  scene->addChild(window, kOrder);
  window->ownerScene = scene;
  openWindow() = window;
  return window;
}

bool GameLeaderboardWindow::presentDesktopBoard(const engine::DesktopLeaderboard& board,
                                                const std::string& leaderboardId) {
  std::vector<Entry> entries;
  for (const engine::DesktopLeaderboard::Run& run : board.runs(leaderboardId)) {
    Entry entry{run.date, run.kills, run.floor, std::nullopt};
    if (!run.seed.empty()) entry.seed = run.seed;
    entries.push_back(std::move(entry));
  }
  return open(std::move(entries), board.best(leaderboardId)) != nullptr;
}

std::string GameLeaderboardWindow::rankLine(int rank, const Entry& entry) {
  return std::to_string(rank) + ".  " + std::to_string(entry.kills) +
         (entry.kills == 1 ? " kill  " : " kills  ") + TopHud::floorName(entry.floor);
}

std::string GameLeaderboardWindow::detailLine(const Entry& entry) {
  std::string line = entry.date;
  if (entry.seed) line += "  seed " + *entry.seed;
  return line;
}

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
  panel->setContentSize({w * 0.85f, h * 0.8f});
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

  // --- shared board: the tabs, when the program installed a board source.
  SharedBoardSource* source = SharedBoardSource::installed();
  float tabsHeight = 0.0f;
  for (auto& button : tabButtons) button.reset();
  watchButtons.clear();
  if (source) {
    auto row = engine::Layout::create(engine::Layout::Type::Horizontal);
    row->setContentSize({w * 0.8f, 24.0f});
    gui::placeInColumn(*row, 6);
    const char* titles[3] = {"Mine", "Daily (everyone)", "All time (everyone)"};
    const float widths[3] = {w * 0.17f, w * 0.3f, w * 0.33f};
    std::weak_ptr<GameObject> weakSelf = self;
    for (int i = 0; i < 3; ++i) {
      const bool chosen = static_cast<int>(tab) == i;
      auto button = ButtonVexlo::create(chosen ? highlightPicture : boxPicture, highlightPicture, titles[i], 7, 1);
      button->setNineSliceEnabled(true);
      button->setAnchorPoint({0.5f, 0.5f});
      button->setContentSize({widths[i], 22.0f});
      button->setClickCallback([weakSelf, i](engine::Widget&) {
        auto window = std::static_pointer_cast<GameLeaderboardWindow>(weakSelf.lock());
        if (!window) return;
        gui::playClick();
        window->showTab(static_cast<Tab>(i));
      });
      row->addChild(button);
      tabButtons[i] = button;
    }
    row->doLayout();
    panel->addChild(row);
    tabsHeight = 30.0f;
  }
  if (tab != Tab::Mine && !source) tab = Tab::Mine;
  // --- end shared board

  const float listHeight = h * 0.8f - 130.0f - tabsHeight;
  list = engine::ScrollView::create(engine::ScrollView::Direction::Vertical);
  list->setContentSize({w * 0.78f, listHeight});
  list->setBounceEnabled(true);
  list->setBackgroundColor({0, 0, 0});
  list->setLayoutType(engine::Layout::Type::Vertical);
  gui::placeInColumn(*list, 8);
  lines.clear();
  float contentHeight = 6.0f;
  auto addLine = [&](const std::string& text, float size, engine::Color3B colour, float top) {
    auto line = gui::centredText(text, size);
    line->setTextColor(colour);
    gui::placeInColumn(*line, top);
    list->addContent(line);
    contentHeight += line->contentSize().height + top;
    lines.push_back(line);
  };
  if (tab != Tab::Mine) {
    // --- shared board: everyone's verified runs, each with "Watch".
    if (!shown || shown->state == SharedBoardList::State::Loading) {
      addLine("Loading...", 12, {255, 255, 255}, 10);
    } else if (shown->state == SharedBoardList::State::Failed) {
      addLine("The board cannot be reached.", 10, {255, 255, 255}, 10);
      if (!shown->error.empty()) addLine(shown->error, 8, {170, 170, 170}, 2);
    } else if (shown->rows.empty()) {
      addLine(tab == Tab::Daily ? "No verified runs today yet." : "No verified runs yet.", 10, {255, 255, 255}, 10);
    } else {
      int rank = 1;
      for (const SharedBoardRow& row : shown->rows) {
        Entry entry{row.day, row.kills, row.floor, std::nullopt};
        addLine(rankLine(rank, entry), 12,
                rank == 1 ? engine::Color3B{255, 138, 21} : engine::Color3B{255, 255, 255},
                rank == 1 ? 6.0f : 8.0f);
        addLine(sharedDetailLine(row), 8, row.verified ? engine::Color3B{120, 230, 120} : engine::Color3B{170, 170, 170},
                1);
        auto watch = ButtonVexlo::create(boxPicture, highlightPicture, "Watch", 8, 1);
        watch->setNineSliceEnabled(true);
        watch->setAnchorPoint({0.5f, 0.5f});
        watch->setContentSize({60.0f, 20.0f});
        gui::placeInColumn(*watch, 2);
        const long long id = row.id;
        watch->setClickCallback([id](engine::Widget&) {
          gui::playClick();
          if (SharedBoardSource* s = SharedBoardSource::installed()) s->watch(id);
        });
        list->addContent(watch);
        contentHeight += 22.0f;
        watchButtons.push_back(watch);
        ++rank;
      }
    }
    // --- end shared board
  } else if (runs.empty()) {
    addLine("No runs yet.", 12, {255, 255, 255}, 10);
  } else {
    int rank = 1;
    for (const Entry& entry : runs) {
      addLine(rankLine(rank, entry), 12,
              rank == 1 ? engine::Color3B{255, 138, 21} : engine::Color3B{255, 255, 255},
              rank == 1 ? 6.0f : 8.0f);
      addLine(detailLine(entry), 8, {170, 170, 170}, 1);
      ++rank;
    }
  }
  list->setInnerContainerSize({w * 0.78f, contentHeight});
  list->jumpToTop();
  panel->addChild(list);

  closeButton = ButtonVexlo::create(boxPicture, highlightPicture, "Close", 12, 2);
  closeButton->setNineSliceEnabled(true);
  closeButton->setAnchorPoint({0.5f, 0.5f});
  closeButton->setContentSize({120.0f, 40.0f});
  gui::placeInColumn(*closeButton, 10);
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
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { backKeyPressed = true; });
}

void GameLeaderboardWindow::update(float dt) {
  GameObject::update(dt);
  if (backKeyPressed && !closed) close();
  // --- shared board: a chosen tab, or a list that came in, redraws the window.
  if (closed) return;
  SharedBoardSource* source = SharedBoardSource::installed();
  if (source && tab != Tab::Mine) {
    std::shared_ptr<const SharedBoardList> latest = source->latest(sharedBoard());
    if (latest != shown) {
      shown = std::move(latest);
      rebuild = true;
    }
  }
  if (rebuild) {
    rebuild = false;
    init();
  }
  // --- end shared board
}

// --- shared board
SharedBoardSource::Board GameLeaderboardWindow::sharedBoard() const {
  return tab == Tab::Daily ? SharedBoardSource::Board::Daily : SharedBoardSource::Board::AllTime;
}

void GameLeaderboardWindow::showTab(Tab chosen) {
  tab = chosen;
  shown.reset();
  if (SharedBoardSource* source = SharedBoardSource::installed(); source && tab != Tab::Mine) {
    source->request(sharedBoard());
    shown = source->latest(sharedBoard());
  }
  rebuild = true;
}

std::string GameLeaderboardWindow::sharedDetailLine(const SharedBoardRow& row) {
  return row.name + "  " + row.outcome + (row.verified ? "  verified" : "");
}
// --- end shared board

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
