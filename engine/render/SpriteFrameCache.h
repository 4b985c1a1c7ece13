#pragma once
// Sprite frames by name, registered from the plist frame description of a
// sprite-sheet packer against a texture given by the caller.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  // The game's frames; other caches (tools, tests) may be made freely.
  static SpriteFrameCache& shared();

  // Reads the plist file (relative names are under the asset pack) and
  // registers its frames against `texture`. Returns how many were added, or
  // -1 (with a log line) when the file is missing or not a frame description,
  // or holds a number that is not finite (nothing is registered then).
  // A name registered before is replaced.
  int addFramesFromFile(const std::string& plistPath, const TexturePtr& texture);
  int addFramesFromXml(std::string_view xml, const TexturePtr& texture,
                       const std::string& sourceName = "plist");

  // Why the last call above returned -1 (file, and line and key where known).
  const std::string& lastError() const { return lastError_; }

  void add(const std::string& name, SpriteFramePtr frame);
  // Null for an unknown name.
  SpriteFramePtr find(std::string_view name) const;
  // The frames of an animation: `prefix` + 0000.png, 0001.png, ... up to the
  // first number missing (empty when there is none). Looked up once per
  // prefix and kept until frames are added or removed, so an animation
  // started again makes no name and no list of its own.
  const std::vector<SpriteFramePtr>& sequence(const std::string& prefix) const;
  bool contains(const std::string& name) const { return frames_.count(name) != 0; }
  std::size_t size() const { return frames_.size(); }
  // Every name, in order.
  std::vector<std::string> names() const;
  void remove(const std::string& name);
  void clear();

 private:
  std::map<std::string, SpriteFramePtr, std::less<>> frames_;
  mutable std::map<std::string, std::vector<SpriteFramePtr>, std::less<>> sequences_;
  std::string lastError_;
};

}  // namespace engine
