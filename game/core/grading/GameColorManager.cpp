/*
 * Registers colour presets, keeps two of them active with a blend amount, and decides once a frame
 * whether the sheet must be regraded. The setters only record state, both in the manager's data
 * and in the program state, and raise changePending. update() turns any number of such changes
 * into one regrade and one dirty flag, once every registered preset has been read back. Single
 * colours take a separate path: getTransformedColor() blends the same two presets on the spot from
 * the manager's own fields.
 */
#include "game/core/grading/GameColorManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/core/grading/GameColorManagerData.h"

namespace vexlo {

GameColorManager::GameColorManager() : data(new GameColorManagerData()) {}

GameColorManager::~GameColorManager() {
  delete data;
}

void GameColorManager::addColorPreset(std::string name, std::string file) {
  engine::TexturePtr picture = engine::TextureCache::shared().load(file);
  if (!picture) {
    engine::logError("color",
                     "colour preset '" + name + "': cannot load '" + file + "'; it leaves colours unchanged");
  }
  // The table is drawn into a target of its own and read back in the
  // renderer's next pass, so it reaches the processor one rendered frame
  // from now.
  engine::Renderer* renderer = engine::Renderer::active();
  std::shared_ptr<engine::RenderTexture> target;
  if (picture) target = engine::RenderTexture::create(picture->width(), picture->height());
  // The first registration of a name stays.
  const bool first = data->presetTargets.try_emplace(name, target).second;

  auto command = std::make_shared<GameColorManagerData::PresetReadBack>();
  command->first = first;
  command->name = name;
  command->target = target;
  command->picture = picture;
  data->readBackCommands.push_back(command);

  if (renderer != nullptr && target) {
    // readBack() reads the target only when this is set; a detached command keeps null here and
    // takes the picture's own pixels.
    command->renderer = renderer;
    auto sprite = engine::Sprite::createWithTexture(picture);
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(0.0f, 0.0f);
    target->addChild(sprite);
    target->beginWithClear(engine::Color4B{0, 0, 0, 0}, renderer);
    target->drawNode(*sprite);
    target->end();
    target->removeChild(sprite.get(), true);
    std::weak_ptr<GameColorManagerData::PresetReadBack> weak = command;
    GameColorManagerData* owner = data;
    renderer->addCustomCommand([weak, owner] {
      // The command lives as long as the manager's data.
      if (auto c = weak.lock()) owner->readBack(*c);
    });
  } else {
    // Nothing is drawing (or nothing to draw): read back at the next update.
    data->detached.push_back(command);
  }
}

bool GameColorManager::isLoadReady() {
  // Both maps are keyed by name, and a picture that failed to load still gets an empty table when
  // it is read back, so a bad file delays readiness but does not block it.
  return data->presetTargets.size() == data->presetImages.size();
}

void GameColorManager::setColorPreset(std::string name) {
  data->currentPreset = name;
  data->programState.bindTable(1, name);
  data->changePending = true;
}

void GameColorManager::setTransitionPreset(std::string name) {
  data->transitionPreset = name;
  data->programState.bindTable(2, name);
  data->changePending = true;
}

void GameColorManager::setTransitionAmmount(float t) {
  data->transitionAmmount = t;
  data->programState.setUniformFloat("t_ammount", t);
  data->changePending = true;
}

void GameColorManager::enqueueTransition(std::string name, float seconds) {
  // The first entry is bound here because update() binds a name only when the entry before it
  // finishes.
  if (data->transitions.empty()) setTransitionPreset(name);
  data->transitions.push_back({std::move(name), seconds});
}

void GameColorManager::update(float dt) {
  // Runs before the readiness test below, so presets read back here can let a pending change
  // through in this same update.
  data->runDetachedReadBacks();
  if (!data->transitions.empty()) {
    const GameColorManagerData::ColorTransition& front = data->transitions.front();
    // With a duration of 1 and steps of 0.5 the amounts are 0, then 0.5, and the third update
    // finishes. A duration of 0 goes straight to the other branch, so the division never sees it.
    if (data->transitionElapsed < front.duration) {
      // The amount shown lags one frame behind the clock.
      setTransitionAmmount(data->transitionElapsed / front.duration);
      data->transitionElapsed += dt;
    } else {
      data->transitions.pop_front();
      data->transitionElapsed = 0.0f;
      // Amount 0 on the new colour preset looks the same as amount 1 on the old pair, so the swap
      // causes no jump. The name comes from transitionPreset because front refers to the entry
      // just popped.
      setTransitionAmmount(0.0f);
      setColorPreset(data->transitionPreset);
      if (!data->transitions.empty()) setTransitionPreset(data->transitions.front().name);
    }
  }
  data->dirty = false;
  // While a preset is still loading, the change stays pending and is tried again at the next
  // update.
  if (data->changePending && isLoadReady()) {
    data->changePending = false;
    data->dirty = true;
  }
  if (data->dirty) data->refreshTexture();
}

bool GameColorManager::isDirty() {
  return data->dirty;
}

Color4b GameColorManager::getTransformedColorFromPreset(Color4b color, std::string preset) {
  const ColorPresetTable* table = data->findImage(preset);
  if (table == nullptr) return color;
  const auto out = table->transform(color.r, color.g, color.b, color.a);
  return Color4b(out[0], out[1], out[2], out[3]);
}

Color4b GameColorManager::getTransformedColor(Color4b color) {
  const Color4b a = getTransformedColorFromPreset(color, data->currentPreset);
  const Color4b b = getTransformedColorFromPreset(color, data->transitionPreset);
  const float t = data->transitionAmmount;
  const auto channel = [t](std::uint8_t from, std::uint8_t to) {
    // The difference is taken as int so a falling channel goes negative: 200 towards 100 at 0.25
    // gives 175.
    const float v = from + t * static_cast<float>(static_cast<int>(to) - static_cast<int>(from));
    // An amount outside 0..1 would leave the byte range.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
  };
  return Color4b(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255);
}

}  // namespace vexlo
