/*
 * Turns a packer's plist into sprite frames held by name, and answers look-ups by name or by
 * numbered animation prefix. A file goes through one path: its text is read, parsed as XML, and
 * each entry becomes a SpriteFrame checked against the texture's bounds. Good frames gather in a
 * local list first, so a failure returns -1 with the registered frames untouched. The lists built
 * by sequence depend on the name map, so whatever changes that map also drops them.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// The value element that follows <key>name</key> in a plist <dict>.
XMLElement* valueOf(XMLElement* dict, const char* name) {
  // A null dict gives null, so look-ups can be chained without a check between them: a missing top
  // dict simply ends as "no frames dictionary".
  if (!dict) return nullptr;
  for (XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    const char* text = k->GetText();
    if (text && std::string_view(text) == name) return k->NextSiblingElement();
  }
  return nullptr;
}

// Reads the numbers of one frame entry and remembers the first one that is
// not finite: NaN would pass every bounds check below, since each comparison
// with it is false.
struct NumberReader {
  // Held by reference: the source name must outlive the reader.
  const std::string& source;
  std::string error;

  // Keeps only the first error. Parsing carries on after it, so the caller must test `error`
  // before using what was read.
  void check(float v, XMLElement* value, const char* key, const char* text) {
    if (std::isfinite(v) || !error.empty()) return;
    error = "'" + source + "' line " + std::to_string(value ? value->GetLineNum() : 0) + ", key '" + key +
            "': the number in '" + (text ? text : "") + "' is not finite";
  }

  // Every number in a packer string such as "{{1,2},{3,4}}", in order.
  std::vector<float> numbersIn(XMLElement* dict, const char* key) {
    // Only digits, signs and dots start a number; braces, commas and blanks are stepped over.
    // "{{1,2},{3,4}}" gives 1, 2, 3, 4, and callers check the count to detect a malformed value.
    std::vector<float> out;
    XMLElement* value = valueOf(dict, key);
    const char* text = value ? value->GetText() : nullptr;
    if (!text) return out;
    const char* p = text;
    while (*p) {
      if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // A lone sign or dot converts to nothing and leaves `end` at `p`; without this step the
        // loop would never advance.
        if (end == p) {
          ++p;
          continue;
        }
        check(v, value, key, text);
        out.push_back(v);
        p = end;
      } else {
        ++p;
      }
    }
    return out;
  }

  // A missing or empty value reads as 0, as does text that doesn't start with a number. Words such
  // as "nan" do convert here, and check records them.
  float numberOf(XMLElement* dict, const char* key) {
    XMLElement* value = valueOf(dict, key);
    const char* text = value ? value->GetText() : nullptr;
    if (!text) return 0.0f;
    const float v = std::strtof(text, nullptr);
    check(v, value, key, text);
    return v;
  }
};

bool boolOf(XMLElement* dict, const char* name) {
  XMLElement* v = valueOf(dict, name);
  // A plist boolean is an element named true or false with no text, so the element name is
  // compared.
  return v && std::string_view(v->Name()) == "true";
}

// Fills `f` from one entry; false means no usable rectangle. Format 0 keeps each number under its
// own key, the others pack them into strings, with format 3 using different key names from 1 and
// 2.
bool parseFrame(XMLElement* entry, int format, SpriteFrame& f, NumberReader& in) {
  if (format == 0) {
    f.rect = {in.numberOf(entry, "x"), in.numberOf(entry, "y"), in.numberOf(entry, "width"),
              in.numberOf(entry, "height")};
    f.offset = {in.numberOf(entry, "offsetX"), in.numberOf(entry, "offsetY")};
    f.originalSize = {in.numberOf(entry, "originalWidth"), in.numberOf(entry, "originalHeight")};
    // Without a usable untrimmed size the frame counts as untrimmed, so the sprite's content size
    // is never zero or negative.
    if (f.originalSize.width <= 0 || f.originalSize.height <= 0) f.originalSize = f.rect.size;
    return f.rect.size.width > 0 && f.rect.size.height > 0;
  }
  const bool v3 = format == 3;
  const auto rect = in.numbersIn(entry, v3 ? "textureRect" : "frame");
  const auto offset = in.numbersIn(entry, v3 ? "spriteOffset" : "offset");
  const auto source = in.numbersIn(entry, v3 ? "spriteSourceSize" : "sourceSize");
  if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) return false;
  f.rect = {rect[0], rect[1], rect[2], rect[3]};
  f.rotated = boolOf(entry, v3 ? "textureRotated" : "rotated");
  // The offset is optional: unless exactly two numbers were read, it keeps its default.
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
  // An absolute path is used as given; a relative one is resolved in the asset pack. Messages
  // quote the path as the caller wrote it.
  const auto file = p.is_absolute() ? p : paths::asset(plistPath);
  std::string why;
  auto text = readFile(file, kDefaultReadLimit, &why);
  if (!text) {
    lastError_ = why;
    logError("render", "sprite frames '" + plistPath + "': " + why);
    return -1;
  }
  return addFramesFromXml(*text, texture, plistPath);
}

int SpriteFrameCache::addFramesFromXml(std::string_view xml, const TexturePtr& texture,
                                       const std::string& sourceName) {
  lastError_.clear();
  auto fail = [&](std::string why) {
    lastError_ = why;
    logError("render", why);
    return -1;
  };
  if (!texture) {
    return fail("sprite frames '" + sourceName + "': no texture to register them against");
  }
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    return fail("sprite frames '" + sourceName + "': " + (doc.ErrorStr() ? doc.ErrorStr() : "bad XML"));
  }
  XMLElement* plist = doc.FirstChildElement("plist");
  XMLElement* top = plist ? plist->FirstChildElement("dict") : doc.FirstChildElement("dict");
  XMLElement* frames = valueOf(top, "frames");
  if (!frames || std::string_view(frames->Name()) != "dict") {
    return fail("sprite frames '" + sourceName + "': no frames dictionary");
  }
  XMLElement* meta = valueOf(top, "metadata");
  NumberReader numbers{sourceName, {}};
  // No metadata, or no format key in it, means format 0.
  const float declared = meta ? numbers.numberOf(meta, "format") : 0.0f;
  if (!numbers.error.empty()) return fail(numbers.error);
  // The range is tested on the float because converting one that doesn't fit an int is undefined.
  // A fraction is cut off, so 2.5 counts as format 2.
  const int format = declared >= 0 && declared <= 3 ? static_cast<int>(declared) : -1;
  if (format < 0 || format > 3) {
    return fail("sprite frames '" + sourceName + "': unknown format");
  }
  // Registered only once the whole file has been read.
  std::vector<SpriteFramePtr> found;
  for (XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    XMLElement* entry = k->NextSiblingElement();
    // A key without text, or one whose value is not a dict, is passed over without a log line.
    if (!k->GetText() || !entry || std::string_view(entry->Name()) != "dict") continue;
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = k->GetText();
    frame->texture = texture;
    // Format 0 without a version key is rare; a "frame" key means format 2.
    const int entryFormat = (format == 0 && valueOf(entry, "frame")) ? 2 : format;
    const bool parsed = parseFrame(entry, entryFormat, *frame, numbers);
    // Tested before `parsed`, since a number that is not finite rejects the whole file, while a
    // malformed frame is only skipped.
    if (!numbers.error.empty()) return fail(numbers.error);
    if (!parsed) {
      logWarning("render",
                 "sprite frames '" + sourceName + "': skipping malformed frame '" + frame->name + "'");
      continue;
    }
    // A rotated frame swaps its sides in the texture: a 30 x 50 picture at x = 100 covers texels
    // 100 to 150 across and 30 rows down.
    const float w = frame->rotated ? frame->rect.size.height : frame->rect.size.width;
    const float h = frame->rotated ? frame->rect.size.width : frame->rect.size.height;
    if (frame->rect.origin.x < 0 || frame->rect.origin.y < 0 || frame->rect.origin.x + w > texture->width() ||
        frame->rect.origin.y + h > texture->height()) {
      logWarning("render",
                 "sprite frames '" + sourceName + "': frame '" + frame->name + "' lies outside the texture");
      continue;
    }
    found.push_back(std::move(frame));
  }
  // A cached list may have ended at a number that now exists, or hold a frame about to be
  // replaced.
  if (!found.empty()) sequences_.clear();
  // When a name occurs twice in the file, the later frame wins, though both are in the returned
  // count.
  for (SpriteFramePtr& frame : found) frames_[frame->name] = std::move(frame);
  return static_cast<int>(found.size());
}

// The frame is filed under `name`, which need not equal the frame's own name. A null frame is
// ignored, so find can use null to mean unknown.
void SpriteFrameCache::add(const std::string& name, SpriteFramePtr frame) {
  if (!frame) return;
  sequences_.clear();
  frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::find(std::string_view name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

// With 0000, 0001 and 0003 registered the list holds two frames. An empty result is cached too.
// The reference lasts only until frames are added, removed or cleared.
const std::vector<SpriteFramePtr>& SpriteFrameCache::sequence(const std::string& prefix) const {
  if (auto it = sequences_.find(prefix); it != sequences_.end()) return it->second;
  std::vector<SpriteFramePtr> frames;
  char number[16];
  std::string name;
  for (int i = 0;; ++i) {
    // Four digits are a minimum width: even a ten-digit number with ".png" and the terminator
    // takes 15 of the 16 bytes.
    std::snprintf(number, sizeof number, "%04d.png", i);
    name.assign(prefix).append(number);
    SpriteFramePtr frame = find(name);
    if (!frame) break;
    frames.push_back(std::move(frame));
  }
  return sequences_.emplace(prefix, std::move(frames)).first->second;
}

std::vector<std::string> SpriteFrameCache::names() const {
  std::vector<std::string> out;
  out.reserve(frames_.size());
  for (const auto& [name, frame] : frames_) out.push_back(name);
  return out;
}

// Sprites holding the frame keep it alive; only the cache lets go, including its animation lists.
void SpriteFrameCache::remove(const std::string& name) {
  frames_.erase(name);
  sequences_.clear();
}

void SpriteFrameCache::clear() {
  frames_.clear();
  sequences_.clear();
}

}  // namespace engine
