#pragma once
// The pictures the generator has drawn, by their frame name in the sheet.
#include <map>
#include <string>

#include "Image.h"

namespace assetgen {

class SpriteSet {
 public:
  void add(const std::string& name, Image image);
  // An animation: frames prefix0000.png, prefix0001.png, ...
  void addFrame(const std::string& prefix, int index, Image image);
  bool has(const std::string& name) const { return images_.count(name) != 0; }
  const Image& get(const std::string& name) const { return images_.at(name); }
  const std::map<std::string, Image>& all() const { return images_; }

 private:
  std::map<std::string, Image> images_;
};

}  // namespace assetgen
