#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// Every number in a packer string such as "{{1,2},{3,4}}", in order.
std::vector<float> numbersIn(const char* text) {
  std::vector<float> out;
  if (!text) return out;
  const char* p = text;
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      const float v = std::strtof(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

// The value element that follows <key>name</key> in a plist <dict>.
XMLElement* valueOf(XMLElement* dict, const char* name) {
  if (!dict) return nullptr;
  for (XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    const char* text = k->GetText();
    if (text && std::string_view(text) == name) return k->NextSiblingElement();
  }
  return nullptr;
}

const char* stringOf(XMLElement* dict, const char* name) {
  XMLElement* v = valueOf(dict, name);
  return v ? v->GetText() : nullptr;
}

float numberOf(XMLElement* dict, const char* name) {
  const char* t = stringOf(dict, name);
  return t ? std::strtof(t, nullptr) : 0.0f;
}

bool boolOf(XMLElement* dict, const char* name) {
  XMLElement* v = valueOf(dict, name);
  return v && std::string_view(v->Name()) == "true";
}

bool parseFrame(XMLElement* entry, int format, SpriteFrame& f) {
  if (format == 0) {
    f.rect = {numberOf(entry, "x"), numberOf(entry, "y"), numberOf(entry, "width"),
              numberOf(entry, "height")};
    f.offset = {numberOf(entry, "offsetX"), numberOf(entry, "offsetY")};
    f.originalSize = {numberOf(entry, "originalWidth"), numberOf(entry, "originalHeight")};
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
    return f.rect.size.width > 0 && f.rect.size.height > 0;
  }
  const bool v3 = format == 3;
  const auto rect = numbersIn(stringOf(entry, v3 ? "textureRect" : "frame"));
  const auto offset = numbersIn(stringOf(entry, v3 ? "spriteOffset" : "offset"));
  const auto source = numbersIn(stringOf(entry, v3 ? "spriteSourceSize" : "sourceSize"));
  if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) return false;
  f.rect = {rect[0], rect[1], rect[2], rect[3]};
  f.rotated = boolOf(entry, v3 ? "textureRotated" : "rotated");
  if (offset.size() == 2) f.offset = {offset[0], offset[1]};
  f.originalSize =
      source.size() == 2 && source[0] > 0 && source[1] > 0 ? Size{source[0], source[1]} : f.rect.size;
  return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache cache;
  return cache;
}

int SpriteFrameCache::addFramesFromFile(const std::string& plistPath, const TexturePtr& texture) {
  const std::filesystem::path p(plistPath);
  const auto file = p.is_absolute() ? p : paths::asset(plistPath);
  auto text = readFile(file);
  if (!text) {
    logError("render", "sprite frames '" + plistPath + "': cannot read " + file.string());
    return -1;
  }
  return addFramesFromXml(*text, texture, plistPath);
}

int SpriteFrameCache::addFramesFromXml(std::string_view xml, const TexturePtr& texture,
                                       const std::string& sourceName) {
  if (!texture) {
    logError("render", "sprite frames '" + sourceName + "': no texture to register them against");
    return -1;
  }
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    logError("render",
             "sprite frames '" + sourceName + "': " + (doc.ErrorStr() ? doc.ErrorStr() : "bad XML"));
    return -1;
  }
  XMLElement* plist = doc.FirstChildElement("plist");
  XMLElement* top = plist ? plist->FirstChildElement("dict") : doc.FirstChildElement("dict");
  XMLElement* frames = valueOf(top, "frames");
  if (!frames || std::string_view(frames->Name()) != "dict") {
    logError("render", "sprite frames '" + sourceName + "': no frames dictionary");
    return -1;
  }
  XMLElement* meta = valueOf(top, "metadata");
  const int format = meta ? static_cast<int>(numberOf(meta, "format")) : 0;
  if (format < 0 || format > 3) {
    logError("render", "sprite frames '" + sourceName + "': unknown format " + std::to_string(format));
    return -1;
  }
  int added = 0;
  for (XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    XMLElement* entry = k->NextSiblingElement();
    if (!k->GetText() || !entry || std::string_view(entry->Name()) != "dict") continue;
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = k->GetText();
    frame->texture = texture;
    // Format 0 without a version key is rare; a "frame" key means format 2.
    const int entryFormat = (format == 0 && valueOf(entry, "frame")) ? 2 : format;
    if (!parseFrame(entry, entryFormat, *frame)) {
      logWarning("render",
                 "sprite frames '" + sourceName + "': skipping malformed frame '" + frame->name + "'");
      continue;
    }
    const float w = frame->rotated ? frame->rect.size.height : frame->rect.size.width;
    const float h = frame->rotated ? frame->rect.size.width : frame->rect.size.height;
    if (frame->rect.origin.x < 0 || frame->rect.origin.y < 0 || frame->rect.origin.x + w > texture->width() ||
        frame->rect.origin.y + h > texture->height()) {
      logWarning("render",
                 "sprite frames '" + sourceName + "': frame '" + frame->name + "' lies outside the texture");
      continue;
    }
    frames_[frame->name] = frame;
    ++added;
  }
  return added;
}

void SpriteFrameCache::add(const std::string& name, SpriteFramePtr frame) {
  if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::find(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteFrameCache::names() const {
  std::vector<std::string> out;
  out.reserve(frames_.size());
  for (const auto& [name, frame] : frames_) out.push_back(name);
  return out;
}

void SpriteFrameCache::remove(const std::string& name) {
  frames_.erase(name);
}

void SpriteFrameCache::clear() {
  frames_.clear();
}

}  // namespace engine
