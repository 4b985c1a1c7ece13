#include "game/core/grading/GameColorManagerData.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace vexlo {

GameColorManagerData::GameColorManagerData() = default;
GameColorManagerData::~GameColorManagerData() = default;

void GameColorManagerData::setBaseTexture(engine::TexturePtr texture) {
  baseTexture = std::move(texture);
  outputTarget.reset();
  if (!baseTexture || baseTexture->pixels().empty()) {
    engine::logError("color", "the sprite sheet has no pixels to grade; sprites stay ungraded");
    grader.setSheet(0, 0, {});
    return;
  }
  const int width = baseTexture->width();
  const int height = baseTexture->height();
  grader.setSheet(width, height, baseTexture->pixels());
  // Transparent pixels stay zero; the first regrade writes all the others.
  outputTarget = engine::Texture::fromPixels(width, height, std::vector<std::uint8_t>(baseTexture->pixels().size()),
                                             baseTexture->name() + " (graded)");
  // Regraded in every frame of a transition: converted straight into the texture.
  if (outputTarget) outputTarget->setStreaming(true);
  graderPrimed = false;
  baseTexture->setFilter(engine::TextureFilter::Nearest);
  refreshTexture();
}

void GameColorManagerData::refreshTexture() {
  if (!outputTarget) return;
  const ColorPresetTable* colour = findImage(programState.table(1));
  const ColorPresetTable* transition = findImage(programState.table(2));
  const float amount = programState.getUniformFloat("t_ammount");
  if (graderPrimed) {
    // Straight into the texture on the renderer, and into its copy in memory.
    engine::Renderer* renderer = engine::Renderer::active();
    if (engine::Texture::NativeWrite w =
            renderer ? outputTarget->beginNativeWrite(*renderer) : engine::Texture::NativeWrite{}) {
      const bool done =
          grader.gradeInto(colour, transition, amount, w.rgba, w.native, w.pitch, w.swapRedBlue);
      outputTarget->endNativeWrite();
      if (done) return;
    }
    if (grader.gradeInto(colour, transition, amount, outputTarget->pixelsForWriting())) return;
  }
  // In place, with no second copy of the sheet: the first regrade into the
  // zeros the texture starts with, later ones straight into the texture.
  if (!grader.gradeInto(colour, transition, amount, outputTarget->pixelsForWriting()))
    outputTarget->updatePixels(grader.grade(colour, transition, amount));
  graderPrimed = true;
}

const ColorPresetTable* GameColorManagerData::findImage(const std::string& name) const {
  const auto it = presetImages.find(name);
  if (it == presetImages.end() || !it->second.valid()) return nullptr;
  return &it->second;
}

void GameColorManagerData::readBack(PresetReadBack& command) {
  if (command.done) return;
  command.done = true;
  if (!command.first) return;
  ColorPresetTable table;
  if (command.picture) {
    const engine::Texture& picture = *command.picture;
    std::vector<std::uint8_t> pixels;
    if (command.target && command.renderer != nullptr) pixels = command.target->readPixels(command.renderer);
    // A failed read-back falls back to the picture itself: same pixels.
    if (pixels.empty()) pixels = picture.pixels();
    if (!table.assign(picture.width(), picture.height(), pixels)) {
      engine::logError("color", "colour preset '" + command.name + "' is not a 256 x 16 table (" +
                                    std::to_string(picture.width()) + " x " +
                                    std::to_string(picture.height()) + "); it leaves colours unchanged");
    }
  }
  // A name registered twice keeps its first picture.
  presetImages.try_emplace(command.name, std::move(table));
}

void GameColorManagerData::runDetachedReadBacks() {
  if (detached.empty()) return;
  auto waiting = std::move(detached);
  detached.clear();
  for (auto& weak : waiting) {
    if (auto command = weak.lock()) readBack(*command);
  }
}

}  // namespace vexlo
