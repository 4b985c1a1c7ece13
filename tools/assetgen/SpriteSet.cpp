/*
 * Collects pictures under unique names, refusing empty ones and repeats.
 */
#include "SpriteSet.h"

#include <stdexcept>

#include "game/assets/AssetCatalog.h"

namespace assetgen {

void SpriteSet::add(const std::string& name, Image image) {
  if (image.width() <= 0 || image.height() <= 0) throw std::runtime_error("empty picture " + name);
  // emplace keeps the existing picture and returns false when the name is taken, so nothing is
  // overwritten.
  if (!images_.emplace(name, std::move(image)).second) throw std::runtime_error("picture drawn twice: " + name);
}

void SpriteSet::addFrame(const std::string& prefix, int index, Image image) {
  add(vexlo::assets::AssetCatalog::frameName(prefix, index), std::move(image));
}

}  // namespace assetgen
