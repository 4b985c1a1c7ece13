/*
 * Puts up the mission, settings and credits windows over the main menu and flickers the skyline's
 * windows. One window is open at a time: opening another goes through closeWindow first, which
 * parks the old one in the retired members instead of destroying it. For a mission the seed comes
 * first; the floors, the drawn building and the run prepared in the background follow from it, and
 * START hands the floors to startCallback. Typing a seed takes two steps: the field's events only
 * record the text and set seedEntryDone, and finishSeedEntry later parses it and rebuilds the
 * window.
 */
#include "game/gui/menu/GameMainMenuData.h"
#include "engine/base/Rand48.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <random>

#include "engine/scene/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"
#include "game/core/GameEngine.h"
#include "game/core/RandomEngine.h"
#include "game/core/DailySeed.h"
#include "game/core/RunSeeds.h"
#include "game/level/PreparedBuilding.h"
#include "game/extensions/LabelVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/menu/GameMainMenu.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/gui/windows/GameGuiSettings.h"
#include "morvalen/GuiSettings.h"
#include "morvalen/Version.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {

// Child order under the menu's node, shared by the three windows. They can share it because
// closeWindow takes the old one off before the next is added.
constexpr int kWindowOrder = 500;

// Takes channels from 0 to 255 and scales them to 0 to 1, alpha included: rgb(242, 255, 85) is
// about (0.95, 1, 0.33, 1). The colour spreads below pass an alpha of 0, so their alpha part is
// zero.
Color4f rgb(float r, float g, float b, float a = 255.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// A full-stage panel over the menu that swallows every touch.
std::shared_ptr<engine::Layout> fullStagePanel(std::uint8_t backgroundOpacity) {
  const engine::Size stage = gui::stageSize();
  auto panel = engine::Layout::create(engine::Layout::Type::Absolute);
  panel->setBackgroundColor({0, 0, 0}, backgroundOpacity);
  panel->setContentSize(stage);
  panel->setAnchorPoint({0.5f, 0.5f});
  panel->setPosition(gui::stageCentre());
  // The panel starts invisible and fades in over 0.2 s. This is the opacity of the whole panel;
  // backgroundOpacity sets only how dark its black backdrop is, so 210 covers about 82 percent
  // once the fade is over.
  panel->setOpacity(0);
  panel->startAction(act::fadeTo(0.2f, 255));
  panel->setTouchEnabled(true);
  return panel;
}

// Slides in from `dy` above its place after 0.4 s while fading in.
void arriveAfterDelay(engine::Node& node, engine::Vec2 from, engine::Vec2 to) {
  // Place and opacity are set at once, so that nothing shows at `to` during the delay. The two
  // sequences run side by side: the node is opaque after 0.6 s and at rest after 0.7 s.
  node.setPosition(from);
  node.setOpacity(0);
  node.startAction(act::sequence(act::delay(0.4f), act::easeOut(4.0f, act::moveTo(0.3f, to))));
  node.startAction(act::sequence(act::delay(0.4f), act::fadeTo(0.2f, 255)));
}

// Null when the engine has no player data or data of another type, so callers test the result
// before use.
PlayerPersistentData_Morvalen* storedData() {
  return dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
}

// The list must not be empty, since the modulo would divide by zero; flicker checks that first. A
// reference comes back, so assigning to a member of the result changes the element in the list.
template <class List>
auto& randomOf(List& list) {
  return list[static_cast<std::size_t>(engine::lrand48()) % list.size()];
}

}  // namespace

// Also gives up a seed entry in progress. The field is detached before seedEntryDone is cleared,
// because its Detached event sets that flag; in the other order an abandoned entry could still be
// taken as finished.
bool GameMainMenuData::closeWindow() {
  if (seedField) seedField->detach();
  seedEntryDone = false;
  seedField.reset();
  seedFieldBox.reset();
  seedError.reset();
  seedButtonNode.reset();
  // Leaving here keeps the retired window as it is. A second close in the same frame would
  // otherwise move a null pointer over it and destroy the window whose button is still being
  // handled.
  if (!openWindow) return false;
  openWindow->removeFromParent();
  retiredWindow = std::move(openWindow);
  openWindow.reset();
  // The settings object is kept as well as its panel, since its own close callback leads here. For
  // the other windows settingsWindow is null, and this just lets go of an older one.
  retiredSettings = std::move(settingsWindow);
  settingsWindow.reset();
  missionBuilding.reset();
  startButton.reset();
  return true;
}

// Uses a fresh engine for each call, so a seed gives the same floors whenever it is asked. The
// draw from 0 to 1 is stretched to 6 to 10 and cut to a whole number: 0.1 gives 6.4 and so 6
// floors, 0.5 gives 8, 0.99 gives 9.96 and so 9.
int GameMainMenuData::floorsForSeed(std::uint32_t seed) {
  RandomEngine missionRandom(RunSeeds::engineState(seed));
  missionRandom.discard(1);  // the first number of a small seed is always small
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int floors = static_cast<int>(unit(missionRandom) * 4.0f + 6.0f);
  return std::clamp(floors, 6, 9);  // a draw of exactly 1 would make 10
}

// `error` may be null and is written only on failure. The messages are meant for the player:
// finishSeedEntry shows them as they are.
std::optional<std::uint32_t> GameMainMenuData::parseSeed(const std::string& text, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<std::uint32_t> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) return fail("Type a seed: digits only");
  // Has to come before the loop, which takes c - '0' as a value from 0 to 9.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fail("A seed has digits only");
  // Leading zeros are harmless; the value is what counts.
  std::uint64_t value = 0;
  // The limit is tested after each digit, not at the end, so the 64-bit value cannot overflow
  // however long the text is. "2147483648" stands at 214748364 after nine digits and fails on the
  // tenth; "007" gives 7.
  for (const char c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > RunSeeds::kMaxSeed) return fail("A seed is at most 2147483647");
  }
  return static_cast<std::uint32_t>(value);
}

void GameMainMenuData::putMissionWindow() {
  putMissionWindowFor(std::nullopt);
}

// Builds the window anew instead of changing the open one. The "Daily run" button and
// finishSeedEntry call it while a mission window is showing, and the same path serves both. An
// empty dailyDate makes it an ordinary mission, even if the window before it was the day's.
void GameMainMenuData::putMissionWindowFor(std::optional<std::uint32_t> chosenSeed, std::string dailyDate) {
  closeWindow();
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  const float h = stage.height;
  auto panel = fullStagePanel(210);
  node->addChild(panel, kWindowOrder);
  openWindow = panel;

  // The seed "START" will play, drawn now so the window can show it. The
  // number of floors comes from it too, so that the seed alone names the
  // building, whenever the window is opened. A seed the player chose (typed,
  // or the day's) stays until START or another choice.
  RunSeeds& seeds = GameEngine::instance()->getRunSeeds();
  if (chosenSeed) {
    seeds.choose(*chosenSeed);
  } else {
    seeds.redrawNext();
  }
  // Read back only after choose or redrawNext has settled which seed comes next. missionFloors
  // must follow missionSeed, since the building's height, the preparation and START all use the
  // pair.
  missionSeed = seeds.peekNext();
  missionDaily = std::move(dailyDate);
  missionFloors = floorsForSeed(missionSeed);

  auto b = BuildingDrawNode::create();
  b->left = 0.0f;
  b->width = 100.0f;
  b->sideWidth = 25.0f;
  b->frontColor = rgb(53, 60, 51);
  b->sideColor = rgb(31, 38, 30);
  b->windowWidth = 10.0f;
  b->windowHeight = 25.0f;
  b->windowGap = 5.0f;
  b->rowGap = 9.0f;
  b->topMargin = 12.0f;
  b->frontMargin = 5.0f;
  b->sideWindowWidth = 3.0f;
  b->sideWindowGap = 3.0f;
  b->sideMargin = 3.0f;
  b->litMean = rgb(242, 255, 85);
  b->litSpread = rgb(30, 30, 30, 0);
  b->litThreshold = 1.0f;  // every window starts dark
  b->darkMean = rgb(31, 32, 41);
  b->darkSpread = rgb(5, 5, 5, 0);
  // The side face is lit at three quarters of the front's brightness with the same alpha: a red of
  // 0.95 becomes about 0.71. Dark windows look the same on both faces.
  b->sideLitMean = {b->litMean.r * 0.75f, b->litMean.g * 0.75f, b->litMean.b * 0.75f, b->litMean.a};
  b->sideLitSpread = b->litSpread;
  b->sideDarkMean = b->darkMean;
  b->sideDarkSpread = b->darkSpread;
  // A row takes 34, the window height of 25 plus the row gap of 9, and the 12 is the top margin.
  // Six floors make 216, nine make 318. Changing one of those fields means changing these numbers
  // too.
  b->height = static_cast<float>(missionFloors) * 34.0f + 12.0f;
  b->boxWidth = 40.0f;
  b->boxHeight = 24.0f;
  b->boxSide = 20.0f;
  b->rooftopCount = 1;
  b->antennaHeight = 72.0f;
  b->antennaWidth = 4.0f;
  b->antennaSide = 2.0f;
  b->setPosition(-10.0f, -5.0f);
  panel->addChild(b, 1);
  b->setupWindows();
  b->setupTopObjects();
  b->putBuilding();
  missionBuilding = b;
  // Must be back at 0 before the timer starts, as the count may be left over from an earlier
  // window. showWins stops the timer itself after the last row.
  rowsLit = 0;
  b->callEvery(
      0.015f, [this](float) { showWins(); }, "showWins");
  // The building "START" plays is generated while the window shows it, a
  // few frames after the window's own busy first frame.
  const std::uint32_t seedShown = missionSeed;
  // Copies, not members, go into the delayed call, so it prepares the building this window shows
  // even if missionSeed or missionFloors has changed by then.
  const int floorsShown = missionFloors;
  // The building comes at 0.1 s and the font steps after it, at 0.15, 0.17, 0.19 s and so on,
  // which spreads the work out.
  panel->callAfter(0.1f, [seedShown, floorsShown](float) { prepared_building::prepare(seedShown, floorsShown); });
  // So are the fonts the run's first frame and its windows write in, one a
  // frame: their text is laid out from SDL_ttf's cache.
  for (int i = 0; i < gui::preparationSteps(gui::TextStyles::RunStart); ++i)
    panel->callAfter(0.15f + 0.02f * static_cast<float>(i),
                     [i](float) { gui::prepareTextStyles(gui::TextStyles::RunStart, i); });

  // Centre line of the buttons on the right. In a view 240 wide it is 176, so an 80-wide button
  // runs from 136 to 216 and clears the building, whose side face ends at 115.
  const float column = w * 2.2f / 3.0f;
  auto start = ButtonVexlo::create(menu->boxPicture, menu->highlightPicture, "START", 14, 2);
  start->setNineSliceEnabled(true);
  start->setAnchorPoint({0.5f, 0.5f});
  start->setContentSize({80.0f, 50.0f});
  arriveAfterDelay(*start, {column, h / 4 + 15}, {column, h / 4});
  start->setTouchEnabled(true);
  start->setClickCallback([this](engine::Widget&) {
    gui::playClick();
    if (!missionDaily.empty()) {
      // The day's run is scored once: the first START of the day takes it.
      auto* stored = storedData();
      // Without stored data, or when the day is already marked, the run starts as practice on the
      // seed chosen when the window opened. Otherwise the seed is chosen again with its date, and
      // the day is marked and flushed before the run begins, so breaking the run off does not give
      // the try back.
      if (stored && stored->getDailyPlayed() != missionDaily) {
        GameEngine::instance()->getRunSeeds().choose(missionSeed, missionDaily);
        stored->setDailyPlayed(missionDaily);
        stored->flush();
        engine::logInfo("menu", "the daily run of " + missionDaily + " starts (seed " +
                                    std::to_string(missionSeed) + ")");
      }
    }
    // Only the floors are passed on; the seed is already held by the engine's RunSeeds. The test
    // is needed because calling an empty std::function throws.
    if (startCallback) startCallback(missionFloors);
  });
  panel->addChild(start, 2);
  startButton = start;

  auto back = ButtonVexlo::create(menu->boxPicture, menu->highlightPicture, "Back", 14, 2);
  back->setNineSliceEnabled(true);
  back->setAnchorPoint({0.5f, 0.5f});
  back->setContentSize({80.0f, 30.0f});
  // Comes up from below, while START slides down. START ends 25 under its centre and this button
  // begins 28 under it, which leaves a gap of 3.
  arriveAfterDelay(*back, {column, h / 4 - 53 - 15}, {column, h / 4 - 25 - 15 - 3});
  back->setTouchEnabled(true);
  back->setClickCallback([this](engine::Widget&) {
    gui::playClick();
    closeWindow();
  });
  panel->addChild(back, 2);

  const bool daily = !missionDaily.empty();
  auto title = LabelVexlo::createWithSystemFont(daily ? "DAILY\nRUN" : "INFESTED\nBUILDING", "Arial Black", 13,
                                                engine::Size{}, engine::TextHAlign::Center);
  title->setOutline(2);
  title->setAnchorPoint({0.0f, 0.0f});
  // The title is anchored at its lower left corner, so half its width is taken off to centre it:
  // 70 wide on a column at 176 starts at 141. It must be measured after the outline is set, in
  // case that changes the size.
  const engine::Vec2 place{column - title->contentSize().width / 2, h / 4 + 25 + 7 + 3};
  arriveAfterDelay(*title, {place.x, place.y + 10}, place);
  panel->addChild(title, 2);

  // The day's run: the same building for everyone today (UTC).
  auto dailyButton = ButtonVexlo::create(menu->boxPicture, menu->highlightPicture, "Daily run", 10, 2);
  dailyButton->setNineSliceEnabled(true);
  dailyButton->setAnchorPoint({0.5f, 0.5f});
  dailyButton->setContentSize({80.0f, 24.0f});
  dailyButton->setName("dailyRun");
  arriveAfterDelay(*dailyButton, {column, h / 4 + 95 + 10}, {column, h / 4 + 95});
  dailyButton->setTouchEnabled(true);
  dailyButton->setClickCallback([this](engine::Widget&) {
    gui::playClick();
    // The clock is read once for both calls. Two readings around midnight UTC could pair one day's
    // seed with the next day's date.
    const std::time_t now = std::time(nullptr);
    putMissionWindowFor(dailySeedAt(now), utcDateText(now));
  });
  panel->addChild(dailyButton, 2);

  // Small, under the buttons: the seed, which names the building (--seed
  // plays it again). A tap lets the player type another.
  auto seedButton = ButtonVexlo::create(menu->boxPicture, menu->highlightPicture,
                                        "Seed " + std::to_string(missionSeed), 7, 1);
  seedButton->setNineSliceEnabled(true);
  seedButton->setAnchorPoint({0.5f, 0.5f});
  seedButton->setContentSize({90.0f, 16.0f});
  seedButton->setName("missionSeed");
  const engine::Vec2 seedPlace{column, h / 4 - 25 - 15 - 3 - 28};
  // Put in place at once, without the slide of the other buttons: editSeed and showSeedError read
  // this button's current position to place the field and the message.
  seedButton->setPosition(seedPlace);
  seedButton->setTouchEnabled(true);
  seedButton->setClickCallback([this](engine::Widget&) {
    gui::playClick();
    editSeed();
  });
  panel->addChild(seedButton, 2);
  seedButtonNode = seedButton;

  if (daily) {
    auto* stored = storedData();
    // Missing stored data counts as not played.
    const bool played = stored && stored->getDailyPlayed() == missionDaily;
    auto note = LabelVexlo::createWithSystemFont(
        played ? missionDaily + ": played; again for practice" : missionDaily + ": one scored try", "Arial Black",
        7, engine::Size{}, engine::TextHAlign::Center);
    note->setOutline(1);
    note->setAnchorPoint({0.5f, 0.5f});
    note->setName("dailyNote");
    note->setPosition(column, h / 4 + 95 - 19);
    panel->addChild(note, 2);
  }
}

// Does nothing without a mission window or while a field is already open. The button is hidden,
// not removed, because finishSeedEntry shows it again and showSeedError still needs its position.
void GameMainMenuData::editSeed() {
  if (!openWindow || !seedButtonNode) return;
  if (seedField) return;
  const engine::Vec2 place = seedButtonNode->position();
  seedButtonNode->setVisible(false);
  seedButtonNode->setTouchEnabled(false);
  auto field = engine::TextField::create("type a seed", "Arial Black", 8);
  field->setAnchorPoint({0.5f, 0.5f});
  field->setContentSize({90.0f, 16.0f});
  field->setPosition(place);
  // Longer than the ten digits of the largest seed, so a few leading zeros fit and a number that
  // is too large reaches parseSeed, which explains the limit.
  field->setMaxLength(12);
  field->setName("seedField");
  // Digits only: anything else is taken out at once, with a word why.
  field->setEventCallback([this](engine::TextField& f, engine::TextField::Event event) {
    // The text is filtered after each insertion, so "12a3" turns into "123" with a message. An
    // accepted digit leaves an older message standing.
    if (event == engine::TextField::Event::Inserted) {
      std::string digits;
      for (const char c : f.text())
        if (c >= '0' && c <= '9') digits += c;
      if (digits != f.text()) {
        f.setText(digits);
        showSeedError("A seed has digits only");
      }
    } else if (event == engine::TextField::Event::Detached) {
      // Finished (Return, Escape or a tap elsewhere): after this event, so
      // that the field is not removed from inside its own handler.
      pendingSeedText = f.text();
      seedEntryDone = true;
    }
  });
  auto box = engine::Layout::create(engine::Layout::Type::Absolute);
  box->setBackgroundColor({0, 0, 0}, 255);
  box->setContentSize({94.0f, 18.0f});
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(place);
  // The black box goes above the buttons, which are at 2, and the field above the box; it shows as
  // a rim of 2 at the sides and 1 at top and bottom. Error messages go above both, at 5.
  openWindow->addChild(box, 3);
  openWindow->addChild(field, 4);
  seedField = field;
  seedFieldBox = box;
  // Comes last, when the field is in the window and stored in seedField, so that closeWindow can
  // find and detach it from the moment it takes input.
  field->attach();
}

// Shows one message at a time, just under the seed line. No timer removes it: it stays until
// another message replaces it or the window is closed or rebuilt.
void GameMainMenuData::showSeedError(const std::string& text) {
  if (!openWindow || !seedButtonNode) return;
  if (seedError) seedError->removeFromParent();
  auto label = LabelVexlo::createWithSystemFont(text, "Arial Black", 7, engine::Size{}, engine::TextHAlign::Center);
  label->setOutline(1);
  label->setColor({255, 110, 90});
  label->setAnchorPoint({0.5f, 0.5f});
  label->setName("seedError");
  const engine::Vec2 place = seedButtonNode->position();
  label->setPosition(place.x, place.y - 11);
  openWindow->addChild(label, 5);
  seedError = label;
}

// To be called once seedEntryDone is set, and from outside the field's own events, because it
// removes the field. The flag is cleared first so that one entry is handled once.
void GameMainMenuData::finishSeedEntry() {
  seedEntryDone = false;
  const std::string text = pendingSeedText;
  if (seedField) seedField->removeFromParent();
  if (seedFieldBox) seedFieldBox->removeFromParent();
  retiredField = std::move(seedField);
  seedField.reset();
  seedFieldBox.reset();
  // The button returns before the text is judged, so empty or refused input leaves the window
  // usable with its old seed.
  if (seedButtonNode) {
    seedButtonNode->setVisible(true);
    seedButtonNode->setTouchEnabled(true);
  }
  if (text.empty()) return;  // nothing typed: the seed stays
  std::string why;
  const std::optional<std::uint32_t> seed = parseSeed(text, &why);
  if (!seed) {
    showSeedError(why);
    return;
  }
  engine::logInfo("menu", "seed " + std::to_string(*seed) + " chosen");
  // No date is passed, so typing a seed leaves the daily run, even if the number typed happens to
  // be the day's seed.
  putMissionWindowFor(*seed);
}

// Lights the row numbered rowsLit on both faces, then redraws. The timer's last call is the one
// that takes rowsLit past missionFloors: with 6 floors that is the seventh, about 0.1 s after the
// start. That call adds the label.
void GameMainMenuData::showWins() {
  BuildingDrawNode* b = missionBuilding.get();
  // closeWindow drops the building, and a late timer call then ends here.
  if (!b) return;
  for (auto& window : b->windows)
    if (window.row == rowsLit) window.color = b->getColorWindowON();
  for (auto& window : b->sideWindows)
    if (window.row == rowsLit) window.color = b->getColorWindowONSW();
  rowsLit += 1;
  b->putBuilding();
  if (missionFloors < rowsLit) {
    char text[48];
    // Floors count from 0, so the top floor of n is n - 1.
    std::snprintf(text, sizeof text, "Target in %dth floor", missionFloors - 1);
    auto label = LabelVexlo::createWithSystemFont(text, "Arial Black", 10);
    label->setOutline(2);
    label->setAnchorPoint({0.0f, 0.0f});
    label->setName("targetFloor");
    // Beside the top row, level with the lower edge of its windows: with 6 floors, x is 128 and y
    // is 216 - 12 - 25 = 179. The fixed "th" in the text fits because 6 to 9 floors give the
    // numbers 5 to 8.
    label->setPosition(b->width + b->sideWidth + 3, b->height - b->topMargin - b->windowHeight);
    b->addChild(label, 1);
    // Without this the timer would go on and add another label at each call.
    b->cancelCall("showWins");
  }
}

void GameMainMenuData::putSettingsWindow() {
  closeWindow();
  // The object is kept beside its panel because openWindow holds only the panel. Its close
  // callback goes through closeWindow, like the "Back" buttons of the other windows.
  settingsWindow =
      GameGuiSettings::create(menu->boxPicture, menu->highlightPicture, [this] { closeWindow(); });
  openWindow = settingsWindow->getPanel();
  node->addChild(openWindow, kWindowOrder);
}

void GameMainMenuData::putCreditsWindow() {
  closeWindow();
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  const float h = stage.height;
  auto panel = fullStagePanel(230);
  node->addChild(panel, kWindowOrder);
  openWindow = panel;

  auto mark = engine::ImageView::create("GUI/vexlomark.png");
  mark->setAnchorPoint({0.5f, 1.0f});
  mark->setPosition(w / 2, h - 30);
  panel->addChild(mark, 1);

  auto column = engine::Layout::create(engine::Layout::Type::Vertical);
  column->setContentSize({0.8f * w, 300.0f});
  column->setAnchorPoint({0.5f, 1.0f});
  column->setPosition(w / 2, h / 2 + 50);
  // Adds role, name and address as separate texts, one under the other. An empty address adds no
  // line, so no gap is left; the pointer itself must not be null, as its first character is read.
  auto entry = [&](const char* role, const char* name, const char* address) {
    auto roleText = gui::centredText(role, 10);
    gui::placeInColumn(*roleText, 10);
    column->addChild(roleText);
    auto nameText = gui::centredText(name, 14);
    gui::placeInColumn(*nameText, 0);
    column->addChild(nameText);
    if (*address == '\0') return;
    auto addressText = gui::centredText(address, 8);
    gui::placeInColumn(*addressText, 0);
    column->addChild(addressText);
  };
  entry("Programmer-in-Chief", morvalen::settings::kCreditProgrammer,
        morvalen::settings::kCreditProgrammerUrl);
  entry("Sprites and Animations", morvalen::settings::kCreditArtist, morvalen::settings::kCreditArtistUrl);
  // Wrapped to stay clear of the edges of the 240-wide view.
  auto note = gui::centredText(
      "Big thanks to all the folks\nwho contributed to this project.\nAnd also a nod to the royalty-free\n"
      "content creators who supplied\nassets for this game.",
      8);
  gui::placeInColumn(*note, 10);
  column->addChild(note);
  // Runs after the last text is added, so that the whole column is placed in one go.
  column->doLayout();
  panel->addChild(column, 1);

  // Which build this is, as --version and the replays name it.
  auto version = gui::centredText(std::string("Morvalen ") + morvalen::settings::kVersion, 8);
  version->setAnchorPoint({0.5f, 0.5f});
  version->setPosition({w / 2, 42});
  panel->addChild(version, 1);

  auto back = ButtonVexlo::create(menu->boxPicture, menu->highlightPicture, "Back", 12, 2);
  back->setNineSliceEnabled(true);
  back->setAnchorPoint({0.5f, 0.5f});
  back->setContentSize({60.0f, 20.0f});
  back->setPosition(w / 2, 20);
  back->setTouchEnabled(true);
  back->setClickCallback([this](engine::Widget&) {
    gui::playClick();
    closeWindow();
  });
  panel->addChild(back, 2);
}

// Picks one building from each row and recolours up to two windows on each face, one lit and then
// one dark. The picks are independent: if both hit the same window it ends dark. An empty row or
// face is skipped, as randomOf requires, and putBuilding then redraws with the new colours. The
// rows hold plain pointers, so the buildings must outlive their entries.
void GameMainMenuData::flicker() {
  for (std::vector<BuildingDrawNode*>* row : {&frontRow, &backRow}) {
    if (row->empty()) continue;
    BuildingDrawNode* b = randomOf(*row);
    if (!b->windows.empty()) {
      randomOf(b->windows).color = b->getColorWindowON();
      randomOf(b->windows).color = b->getColorWindowOFF();
    }
    if (!b->sideWindows.empty()) {
      randomOf(b->sideWindows).color = b->getColorWindowONSW();
      randomOf(b->sideWindows).color = b->getColorWindowOFFSW();
    }
    b->putBuilding();
  }
}

}  // namespace vexlo::plugin_Morvalen
