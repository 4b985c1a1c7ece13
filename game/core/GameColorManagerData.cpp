/*
 * Recolours the sprite sheet on the CPU and keeps the result in a second texture. setBaseTexture
 * gives the grader the source pixels and creates that output; refreshTexture then grades into
 * gradedPixels and uploads them. The tables it looks up by name are stored by readBack.
 */
#include "game/core/GameColorManagerData.h"

#include "engine/base/Log.h"

namespace vexlo {

GameColorManagerData::GameColorManagerData() = default;
GameColorManagerData::~GameColorManagerData() = default;

void GameColorManagerData::setBaseTexture(engine::TexturePtr texture) {
  baseTexture = std::move(texture);
  // Dropped before the check, so a sheet without pixels leaves no output and refreshTexture
  // returns at once.
  outputTarget.reset();
  if (!baseTexture || baseTexture->pixels().empty()) {
    engine::logError("color", "the sprite sheet has no pixels to grade; sprites stay ungraded");
    grader.setSheet(0, 0, {});
    return;
  }
  const int width = baseTexture->width();
  const int height = baseTexture->height();
  grader.setSheet(width, height, baseTexture->pixels());
  gradedPixels.assign(baseTexture->pixels().begin(), baseTexture->pixels().end());
  outputTarget = engine::Texture::fromPixels(width, height, gradedPixels, baseTexture->name() + " (graded)");
  baseTexture->setFilter(engine::TextureFilter::Nearest);
  refreshTexture();
}

void GameColorManagerData::refreshTexture() {
  if (!outputTarget) return;
  // Either table may be null here, when its name is not stored or its table is invalid.
  grader.grade(findImage(programState.table(1)), findImage(programState.table(2)),
               programState.getUniformFloat("t_ammount"), gradedPixels);
  outputTarget->updatePixels(gradedPixels);
}

const ColorPresetTable* GameColorManagerData::findImage(const std::string& name) const {
  const auto it = presetImages.find(name);
  if (it == presetImages.end() || !it->second.valid()) return nullptr;
  return &it->second;
}

void GameColorManagerData::readBack(PresetReadBack& command) {
  if (command.done) return;
  // Set before the work, so a command is read once even if its picture is missing or has the wrong
  // size.
  command.done = true;
  // Stored below even if it stays unfilled: the name is then taken, and a later picture under it
  // is ignored.
  ColorPresetTable table;
  if (command.picture) {
    const engine::Texture& picture = *command.picture;
    if (!table.assign(picture.width(), picture.height(), picture.pixels())) {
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
  // The loop walks its own list; commands that no longer exist fail to lock and are skipped.
  auto waiting = std::move(detached);
  detached.clear();
  for (auto& weak : waiting) {
    if (auto command = weak.lock()) readBack(*command);
  }
}

}  // namespace vexlo
