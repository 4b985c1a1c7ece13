/*
 * Lays out the main menu and starts its animations. init reads gold, deathDisks, runExitFlag and
 * the picture names once, so they must be set before it runs; killRecord is read only when the
 * leaderboard button is pressed. Widgets hang under the object's node, while GameMainMenuData
 * keeps references to them and opens and closes the windows the buttons ask for. An update
 * observer then releases retired windows and makes the skyline flicker.
 */
#include "game/gui/menu/GameMainMenu.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSocialManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/menu/GameMainMenuData.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "morvalen/GuiSettings.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {

constexpr int kWidgetOrder = 100;

// Each call advances the engine's shared random engine, so adding, removing or reordering calls
// changes every later draw from it. The upper bound is exclusive.
float uniform(float a, float b) {
  std::uniform_real_distribution<float> draw(a, b);
  return draw(GameEngine::instance()->getRndEng());
}

Color4f rgb(float r, float g, float b, float a = 255.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Alpha is kept and nothing is clamped. The uses here stay below 1: the front's 60/255 times a
// shade of 1.5 is about 0.35.
Color4f times(const Color4f& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// The skyline's palette.
const Color4f kFront = rgb(53, 60, 51);
const Color4f kSide = rgb(31, 38, 30);
const Color4f kLitMean = rgb(242, 255, 85);
// Alpha has no spread. A spread of 30/255 is about 0.118, which drawWindowColor divides by 1.5 for
// a deviation of about 0.078.
const Color4f kLitSpread = rgb(30, 30, 30, 0);
const Color4f kDarkMean = rgb(31, 32, 41);
const Color4f kDarkSpread = rgb(5, 5, 5, 0);

// How the two rows of the skyline differ.
struct RowStyle {
  float sideWidth;     // x U(0.5, 1.5)
  float height;        // x U
  float colourFactor;  // colours x U x this
  float windowWidth;   // x U
  float windowHeight;  // x U
  float litThreshold;  // x U
  bool back;
};

// Only rolls sizes and colours. The caller still has to run setupWindows, setupTopObjects and
// putBuilding before the building has anything to show.
std::shared_ptr<BuildingDrawNode> skylineBuilding(const RowStyle& style) {
  auto b = BuildingDrawNode::create();
  b->left = 0.0f;
  b->width = uniform(0.5f, 1.5f) * 65.0f;
  b->sideWidth = uniform(0.5f, 1.5f) * style.sideWidth;
  b->height = uniform(0.5f, 1.5f) * style.height;
  // One shade serves both faces, so the side stays darker than the front in the same proportion.
  const float shade = uniform(0.5f, 1.5f) * style.colourFactor;
  b->frontColor = times(kFront, shade);
  b->sideColor = times(kSide, shade);
  b->windowWidth = uniform(0.5f, 1.5f) * style.windowWidth;
  b->windowHeight = uniform(0.5f, 1.5f) * style.windowHeight;
  b->windowGap = 2.0f;
  b->rowGap = 2.0f;
  b->topMargin = uniform(0.5f, 1.5f) * 7.0f;
  b->frontMargin = 3.0f;
  b->sideWindowWidth = 2.0f;
  b->sideWindowGap = 1.0f;
  b->sideMargin = 2.0f;
  b->litMean = kLitMean;
  b->litSpread = kLitSpread;
  b->darkMean = kDarkMean;
  b->darkSpread = kDarkSpread;
  b->sideLitMean = times(kLitMean, 0.75f);
  b->sideLitSpread = kLitSpread;
  b->sideDarkMean = kDarkMean;
  b->sideDarkSpread = kDarkSpread;
  // Gives 0.375 to 1.125 in the back row and 0.25 to 0.75 in the front row.
  b->litThreshold = uniform(0.5f, 1.5f) * style.litThreshold;
  b->boxWidth = b->width * 0.2f;
  b->boxHeight = b->width * 0.2f * 0.6f;
  b->boxSide = b->width * 0.2f * 0.5f;
  // boxWidth is a fifth of the width, so this is 5 x 0.5 = 2.5, cut to 2 whatever the width.
  b->rooftopCount = static_cast<int>(std::max(1.0f, b->width / b->boxWidth * 0.5f));
  b->antennaHeight = b->boxHeight * 3.0f;
  // The minimum of 1 keeps thin antennas visible: a building 65 wide has boxes of 13, an antenna
  // of 1.3 and an antenna side raised from 0.65 to 1.
  b->antennaWidth = std::max(1.0f, b->boxWidth * 0.1f);
  b->antennaSide = std::max(1.0f, b->antennaWidth * 0.5f);
  return b;
}

// Drifts left by `distance` over a minute and back, forever.
void scroll(engine::Node& node, float distance) {
  // The position must be set before this call, because it is remembered as the point to return to.
  // Returning to a fixed point also keeps small errors from adding up over the loops.
  const engine::Vec2 start = node.position();
  node.startAction(
      act::forever(act::sequence(act::moveBy(60.0f, {-distance, 0.0f}), act::moveTo(60.0f, start))));
}

// Nine-slice mode lets the callers set any content size without stretching the corners of the box
// picture.
std::shared_ptr<ButtonVexlo> menuButton(const GameMainMenu& menu, const std::string& title, float fontSize) {
  auto button = ButtonVexlo::create(menu.boxPicture, menu.highlightPicture, title, fontSize, 2);
  button->setNineSliceEnabled(true);
  return button;
}

// A plate at the left edge with an icon and a number; slides in after 0.7 s.
std::shared_ptr<ButtonVexlo> plate(const GameMainMenu& menu, const std::string& icon,
                                   const std::string& value, float y, float textX) {
  auto button = menuButton(menu, "", 10);
  button->setAnchorPoint({0.0f, 0.5f});
  button->setContentSize({75.0f, 24.0f});
  // With the anchor on its left edge, a plate 75 wide starts exactly out of sight.
  button->setPosition(-75.0f, y);
  const float half = 12.0f;
  auto image = engine::ImageView::create(icon);
  image->setAnchorPoint({0.0f, 0.5f});
  image->setPosition(10.0f, half);
  button->addChild(image, 1);
  auto text = TextVexlo::create(value, "Arial Black", 10, 2, {}, engine::TextHAlign::Left,
                                engine::TextVAlign::Center);
  text->setAnchorPoint({0.0f, 0.5f});
  text->setPosition(textX, half);
  button->addChild(text, 2);
  // The move ends at -4, so 71 of the 75 units show and the plate's left border stays past the
  // screen edge.
  button->startAction(act::sequence(act::delay(0.7f), act::easeOut(4.0f, act::moveTo(0.3f, {-4.0f, y}))));
  return button;
}

}  // namespace

GameMainMenu::GameMainMenu(GameMainMenuData* privateData) : GameObject(privateData) {}

GameMainMenu::~GameMainMenu() = default;

std::shared_ptr<GameMainMenu> GameMainMenu::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameMainMenu");
  auto* data = new GameMainMenuData(node);
  std::shared_ptr<GameMainMenu> object(new GameMainMenu(data));
  // A plain pointer, so the data does not keep the menu alive.
  data->menu = object.get();
  adopt(object);
  return object;
}

GameMainMenuData* GameMainMenu::menuData() {
  // The cast holds because the constructor accepts nothing but a GameMainMenuData.
  return static_cast<GameMainMenuData*>(getData());
}

void GameMainMenu::init() {
  GameMainMenuData* d = menuData();
  engine::Node* node = getNode();
  const engine::Size stage = gui::stageSize();
  const float w = stage.width;
  const float h = stage.height;

  d->startCallback = [this](int floors) { startEvent(floors); };

  // Back: closes the open window, or ends the application.
  d->backKeyToken = GameEngine::instance()->onBackKey.registerObserver([d] {
    // The leaderboard window closes on the same key.
    if (GameLeaderboardWindow::isOpen()) return;
    // A true result means a window used up the press, so leaving the application takes another
    // one.
    if (d->closeWindow()) return;
    engine::logInfo("menu", "back key on the main menu: leaving");
    engine::Director::instance().requestQuit();
  });

  // Play.
  d->playButton = menuButton(*this, "Play", 14);
  d->playButton->setAnchorPoint({0.5f, 0.5f});
  d->playButton->setContentSize({120.0f, 40.0f});
  d->playButton->setPosition(w / 2, h / 4 + 15);
  d->playButton->setOpacity(0);
  d->playButton->startAction(
      act::sequence(act::delay(0.7f), act::easeOut(4.0f, act::moveTo(0.3f, {w / 2, h / 4}))));
  // Runs beside the move, not after it: both wait 0.7 s, then the fade takes 0.2 s and the slide
  // 0.3 s.
  d->playButton->startAction(act::sequence(act::delay(0.7f), act::fadeTo(0.2f, 255)));
  d->playButton->setTouchEnabled(true);
  d->playButton->setClickCallback([d](engine::Widget&) {
    gui::playClick();
    d->putMissionWindow();
  });
  node->addChild(d->playButton, kWidgetOrder);

  // Gold and death disks, each only when there is any.
  if (gold > 0) {
    // Each plate has a fixed row, 24 to 48 for gold and 0 to 24 for death disks, so a missing one
    // does not move the other.
    d->goldPlate = plate(*this, coinIcon, "$" + std::to_string(gold), 36.0f, 37.0f);
    d->goldPlate->setTouchEnabled(false);
    node->addChild(d->goldPlate, kWidgetOrder);
  }
  if (deathDisks > 0) {
    d->deathDiskPlate = plate(*this, deathDiskIcon, std::to_string(deathDisks), 12.0f, 35.0f);
    d->deathDiskPlate->setTouchEnabled(true);  // swallows the touch, does nothing
    node->addChild(d->deathDiskPlate, kWidgetOrder);
  }

  // Credits and Leaderboard slide in from the right edge.
  auto rightButton = [&](const std::string& title, float y, float shift = 0.0f) {
    auto button = menuButton(*this, title, 10);
    button->setAnchorPoint({1.0f, 0.5f});
    button->setContentSize({75.0f, 24.0f});
    button->setPosition(w + 75.0f + shift, y);
    // The plate's last 4 units stay past the edge; a title wider than the rest
    // (a wide system font) is narrowed to fit rather than cut.
    if (engine::Label* label = button->titleLabel()) {
      // Of the 75 units 71 are visible, and 6 more are left as margin, which makes 65. A title 80
      // wide is scaled by 65 / 80 = 0.8125.
      const float room = 75.0f - 4.0f - 6.0f;
      const float wide = label->contentSize().width;
      if (wide > room) {
        label->setScaleX(room / wide);
        // Half of the 4 hidden units, which centres the title on the visible part.
        label->setPosition(label->position().x - 2.0f, label->position().y);
      }
    }
    // The shift is added to the start and taken off the end. With 79, Settings stops with its
    // right edge at w - 75, while Credits begins at w - 71, leaving a gap of 4.
    button->startAction(
        act::sequence(act::delay(0.7f), act::easeOut(4.0f, act::moveTo(0.3f, {w + 4.0f - shift, y}))));
    button->setTouchEnabled(true);
    node->addChild(button, kWidgetOrder);
    return button;
  };
  d->creditsButton = rightButton("Credits", 12.0f);
  d->creditsButton->setClickCallback([d](engine::Widget&) {
    d->putCreditsWindow();
    GameSocialManager* social = GameEngine::instance()->getSocialManager();
    const bool connected = social && social->isConnectedToGMS();
    engine::logInfo("menu", connected ? "Morvalen CONNECTED" : "Morvalen NOT CONNECTED");
  });
  // Settings: beside Credits, on its left.
  d->settingsButton = rightButton("Settings", 12.0f, 79.0f);
  d->settingsButton->setClickCallback([d](engine::Widget&) {
    gui::playClick();
    d->putSettingsWindow();
  });
  d->leaderboardButton = rightButton("Leaderboard", 36.0f);
  d->leaderboardButton->setClickCallback([this](engine::Widget&) {
    GameSocialManager* social = GameEngine::instance()->getSocialManager();
    if (!social) return;
    social->connectToGMS();
    // connectToGMS does not wait: a first press while signed out may only sign in.
    if (social->isConnectedToGMS()) {
      // The record is handed over before the board is opened. It is read at the press, so a value
      // set after init still counts.
      social->addScoreGMSLeaderBoard(morvalen::settings::kLeaderboardId, killRecord);
      social->showGMSLeaderBoard(morvalen::settings::kLeaderboardId);
    }
  });

  // The logo: the letters tint in from black and glow; the slash cuts in
  // with the sword sound (and the menu music, unless a run left it playing).
  d->logoZ = engine::Sprite::createWithFrameName("GUI/logo_z.png");
  d->logoR = engine::Sprite::createWithFrameName("GUI/logo_r.png");
  d->logoB = engine::Sprite::createWithFrameName("GUI/logo_b.png");
  // A logo sprite that comes back null is left out and the rest of the menu is still built.
  if (d->logoZ) {
    d->logoZ->setAnchorPoint({0.5f, 1.0f});
    d->logoZ->setPosition(w / 2, h - 30 - 10);
    d->logoZ->setColor({0, 0, 0});
    d->logoZ->startAction(act::tintTo(0.5f, {255, 255, 255}));
    // Both tints start now and reach white at 0.5 s. From then on the loop dims to 210 in 1 s and
    // brightens in 0.5 s, a cycle of 1.5 s.
    d->logoZ->startAction(
        act::forever(act::sequence(act::easeInOut(2.0f, act::tintTo(0.5f, {255, 255, 255})),
                                   act::easeInOut(2.0f, act::tintTo(1.0f, {210, 210, 210})))));
    node->addChild(d->logoZ, 201);
  }
  // Copied here because the sound callback runs half a second later and must use the flag as it
  // was at init.
  const bool keepMusic = runExitFlag;
  if (d->logoR) {
    d->logoR->setAnchorPoint({0.5f, 0.5f});
    d->logoR->setPosition(w / 2, h - 30 - 54 - 19 - 10);
    // Squashed to a hundredth of its height, the slash opens to full size in 0.1 s, at the moment
    // the sword sounds.
    d->logoR->setScale(1.0f, 0.01f);
    d->logoR->setOpacity(0);
    d->logoR->startAction(act::sequence(act::delay(0.5f), act::call([keepMusic] {
                                          GameSoundManager* sound = GameEngine::instance()->getSoundManager();
                                          // Without a sound manager only the sound is skipped; the
                                          // scaling that follows in the sequence still runs.
                                          if (!sound) return;
                                          if (!keepMusic)
                                            sound->fadeIn_BGM("bgm/menu", 0.0f, 0.0f, true, 0.5f);
                                          sound->playSfx("sfx/sword1", false, 1.0f, 0.0f, 0.5f);
                                        }),
                                        act::scaleTo(0.1f, 1.0f, 1.0f), act::delay(0.6f)));
    d->logoR->startAction(act::sequence(act::delay(0.5f), act::fadeTo(0.1f, 255)));
    node->addChild(d->logoR, 202);
  }
  if (d->logoB) {
    d->logoB->setAnchorPoint({0.5f, 1.0f});
    d->logoB->setPosition(w / 2 - 7, h - 30 - 33 - 10);
    d->logoB->setOpacity(0);
    // Appears at once at 0.55 s, halfway through the opening of the slash, which lasts from 0.5 to
    // 0.6 s.
    d->logoB->startAction(act::sequence(act::delay(0.55f), act::fadeTo(0.0f, 255)));
    node->addChild(d->logoB, 200);
  }

  // The skyline: the back row, the ground, the front row, the foreground.
  const RowStyle backStyle{15.0f, 100.0f, 0.75f, 5.0f, 4.0f, 0.75f, true};
  // Grows by 25 per building, from 150 to 250. All of them take the same 60 s, so a longer
  // distance means a faster drift.
  float distance = 150.0f;
  for (int i = 0; i < 5; ++i) {
    auto building = skylineBuilding(backStyle);
    // The first and last buildings hold the two ends of the row. The three between may start up to
    // distance further right than the last one's kind of place, because the drift carries them
    // left by that much.
    float x;
    if (i == 0)
      x = -building->sideWidth / 2;
    else if (i == 4)
      x = w - building->width / 2;
    else
      x = building->width / 2 + (w - building->width + distance) * uniform(0.0f, 1.0f);
    building->setPosition(x, h * 0.125f);
    node->addChild(building, 0);
    // The order matters: putBuilding draws the windows and rooftop objects that the two calls
    // before it prepare from the building's sizes.
    building->setupWindows();
    building->setupTopObjects();
    building->putBuilding();
    scroll(*building, distance);
    // A plain pointer: the node holds the building, so the entry is good only while the building
    // stays its child.
    d->backRow.push_back(building.get());
    distance += 25.0f;
  }

  // The rows, the ground and the mist share order 0, so the sequence in which these blocks add
  // their nodes sets the layering; moving a block changes what covers what.
  d->groundGradient = GameDrawRectangleGrad::create();
  d->groundGradient->setSize({w, h / 3});
  d->groundGradient->setColor(137, 194, 179, 0, 137, 194, 179, 255);
  d->groundGradient->setPosition(0.0f, h * 0.125f);
  addChild(d->groundGradient, 0);
  d->groundStrip = GameDrawRectangle::create();
  d->groundStrip->setSize({w, h * 0.125f});
  d->groundStrip->setColor(137, 194, 179, 255);
  d->groundStrip->setPosition(0.0f, 0.0f);
  addChild(d->groundStrip, 0);

  const RowStyle frontStyle{20.0f, 125.0f, 1.0f, 12.0f, 7.0f, 0.5f, false};
  // The back row leaves distance at 275, so the front row drifts 575 to 675 in the same minute.
  // Its first building moves about 9.6 units per second against 2.5 in the back, which gives the
  // skyline depth.
  float frontDistance = distance + 300.0f;
  for (int i = 0; i < 5; ++i) {
    auto building = skylineBuilding(frontStyle);
    // No building is pinned to an end here; each may start anywhere from the left edge to far past
    // the right one and drift in later.
    building->setPosition((w - building->width / 2 + frontDistance) * uniform(0.0f, 1.0f), h * 0.125f);
    node->addChild(building, 0);
    building->setupWindows();
    building->setupTopObjects();
    building->putBuilding();
    scroll(*building, frontDistance);
    d->frontRow.push_back(building.get());
    frontDistance += 25.0f;
  }

  for (const float height : {h * 0.8f, h * 0.5f}) {
    auto mist = GameDrawRectangleGrad::create();
    mist->setSize({w, height});
    mist->setColor(69, 177, 75, 0, 69, 177, 75, 255);
    mist->setPosition(0.0f, 0.0f);
    // Sinks 40 units and rises again in a 4 s loop. The targets are absolute, so the resting
    // position set above must stay equal to the last one.
    mist->getNode()->startAction(
        act::forever(act::sequence(act::easeInOut(2.0f, act::moveTo(2.0f, {0.0f, -40.0f})),
                                   act::easeInOut(2.0f, act::moveTo(2.0f, {0.0f, 0.0f})))));
    addChild(mist, 0);
    d->foreground.push_back(mist);
  }

  d->flickerTimer = 0.0f;
  // Retired windows are released here, on the next update, and not inside the call that retired
  // them.
  d->updateToken = onUpdate.registerObserver([d](float dt) {
    d->retiredWindow.reset();
    d->retiredField.reset();
    if (d->seedEntryDone) d->finishSeedEntry();
    d->retiredSettings.reset();
    d->flickerTimer += dt;
    // The timer restarts from 0 and drops any excess, so a long frame of 1.2 s causes one flicker,
    // not two.
    if (d->flickerTimer > 0.5f) {
      d->flickerTimer = 0.0f;
      d->flicker();
    }
  });
}

}  // namespace vexlo::plugin_Morvalen
