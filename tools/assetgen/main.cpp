// morvalen-assetgen: draws, packs and synthesises the whole asset pack.
//
//   morvalen-assetgen --out <dir> [--contact-sheet <png>] [--preview <png>] [--icons <dir>]
//
// --icons writes the desktop icon as <dir>/<N>x<N>/apps/morvalen.png, the
// hicolor theme's layout, and the same pictures as <dir>/morvalen.ico for
// the Windows program.
//
// Everything is derived from fixed seeds, so two runs write the same bytes.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BackgroundPainter.h"
#include "CharacterPainter.h"
#include "ColorTables.h"
#include "ContactSheet.h"
#include "EffectPainter.h"
#include "FurniturePainter.h"
#include "GuiPainter.h"
#include "IconPainter.h"
#include "MusicTracks.h"
#include "OggWriter.h"
#include "PngFile.h"
#include "RoomPreview.h"
#include "SheetPacker.h"
#include "SoundReview.h"
#include "SoundEffects.h"
#include "engine/base/SheetContainer.h"
#include "game/assets/AssetCatalog.h"
#include "morvalen/BuildSettings.h"

namespace fs = std::filesystem;
using vexlo::assets::AssetCatalog;

namespace {

// The result of creating the directory is not looked at: if it failed, the open fails too and the
// stream check reports it. Closing comes before that check because buffered bytes may only reach
// the disk then, and a full disk would otherwise go unnoticed.
bool writeBytes(const fs::path& file, const void* data, std::size_t size, std::string* error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Every name of the catalogue must be drawn, and nothing else: the list in
// game/assets is the one place that says what the pack holds.
bool checkAgainstCatalogue(const assetgen::SpriteSet& set) {
  // Collected instead of returning at the first mismatch, so that one run lists every difference
  // in both directions.
  bool ok = true;
  std::set<std::string> wanted;
  for (const auto& name : AssetCatalog::allFrameNames()) {
    wanted.insert(name);
    if (!set.has(name)) {
      std::fprintf(stderr, "assetgen: no picture drawn for %s\n", name.c_str());
      ok = false;
    }
  }
  for (const auto& [name, image] : set.all())
    if (!wanted.count(name)) {
      std::fprintf(stderr, "assetgen: %s is drawn but not in the asset catalogue\n", name.c_str());
      ok = false;
    }
  return ok;
}

// An .ico of PNG pictures (Windows Vista on): the directory, then each PNG.
std::string icoFile(const std::vector<std::pair<int, std::string>>& pngs) {
  std::string out;
  // Both writers put the low byte first, as the format wants: u16(0x0102) appends 02, then 01. u32
  // builds on u16 and writes its low half first.
  auto u16 = [&out](unsigned v) { out += static_cast<char>(v & 0xff); out += static_cast<char>((v >> 8) & 0xff); };
  auto u32 = [&u16](std::size_t v) { u16(static_cast<unsigned>(v & 0xffff)); u16(static_cast<unsigned>(v >> 16)); };
  u16(0);  // reserved
  u16(1);  // an icon
  u16(static_cast<unsigned>(pngs.size()));
  // Picture data starts after the 6-byte header and one 16-byte entry per picture: with two PNGs
  // the first lies at 6 + 32 = 38.
  std::size_t offset = 6 + 16 * pngs.size();
  for (const auto& [size, png] : pngs) {
    // One byte can't tell 256 from anything larger, so the caller has to leave bigger pictures
    // out.
    out += static_cast<char>(size >= 256 ? 0 : size);  // width, 0 for 256
    out += static_cast<char>(size >= 256 ? 0 : size);  // height
    out += '\0';                                        // no palette
    out += '\0';                                        // reserved
    u16(1);                                             // planes
    u16(32);                                            // bits per pixel
    u32(png.size());
    u32(offset);
    // The next PNG follows directly, without padding.
    offset += png.size();
  }
  // Must run in the same order as the directory loop, since the offsets written there assume it.
  for (const auto& entry : pngs) out += entry.second;
  return out;
}

int usage() {
  std::fprintf(stderr, "usage: morvalen-assetgen --out <dir> [--contact-sheet <png>] [--preview <png>] [--sound-review <png>] [--icons <dir>]\n");
  return 2;
}

}  // namespace

// Returns 0 on success, 2 for a bad command line and 1 when any step throws. Pictures, icons,
// sheet and tables are made on this thread, while sounds are encoded in the background and
// collected at the end. Outputs written before a failure stay on disk.
int main(int argc, char** argv) {
  fs::path out, contact, preview, dump, soundReview, icons;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so an argument in last place is an error whatever it says. This
    // also keeps the ++i below inside argv.
    if (i + 1 >= argc) return usage();
    if (arg == "--out") out = argv[++i];
    else if (arg == "--contact-sheet") contact = argv[++i];
    else if (arg == "--preview") preview = argv[++i];
    else if (arg == "--sound-review") soundReview = argv[++i];
    else if (arg == "--icons") icons = argv[++i];
    else if (arg == "--dump-frames") dump = argv[++i];  // every picture as its own file, for review
    else return usage();
  }
  // --out is the one option that is required.
  if (out.empty()) return usage();

  std::string error;
  try {
    // Sounds take the longest; synthesise and encode them while the pictures are drawn.
    std::vector<std::future<std::string>> sounds;
    // Each task has its own copies of name and out, and returns an error text that is empty on
    // success. If something below throws, destroying these futures waits for the running tasks, so
    // the error message may appear only after they are done.
    for (const auto& name : AssetCatalog::soundEffects())
      sounds.push_back(std::async(std::launch::async, [name, out] {
        std::string err;
        const auto samples = assetgen::SoundEffects::make(name);
        if (!assetgen::OggWriter::write(out / AssetCatalog::soundFile(name), samples, 1, assetgen::SoundEffects::kRate,
                                        0.4f, &err))
          return err;
        return std::string();
      }));
    // Music goes the same way, but is written with two channels instead of one.
    for (const auto& name : AssetCatalog::musicTracks())
      sounds.push_back(std::async(std::launch::async, [name, out] {
        std::string err;
        const auto samples = assetgen::MusicTracks::make(name);
        if (!assetgen::OggWriter::write(out / AssetCatalog::soundFile(name), samples, 2, assetgen::MusicTracks::kRate,
                                        0.3f, &err))
          return err;
        return std::string();
      }));

    assetgen::SpriteSet set;
    assetgen::BackgroundPainter::paintAll(set);
    assetgen::FurniturePainter::paintAll(set);
    assetgen::CharacterPainter::paintAll(set);
    assetgen::EffectPainter::paintAll(set);
    assetgen::GuiPainter::paintAll(set);
    // The contact sheet and the dumped frames are written before the catalogue check, so they are
    // there to look at when that check fails.
    if (!contact.empty() && !assetgen::PngFile::write(contact, assetgen::ContactSheet::render(set), &error)) throw std::runtime_error(error);
    if (!dump.empty())
      for (const auto& [name, image] : set.all())
        if (!assetgen::PngFile::write(dump / name, image.scaled(4), &error)) throw std::runtime_error(error);
    if (!checkAgainstCatalogue(set)) throw std::runtime_error("the drawn pictures and the asset catalogue differ");
    // Comes after the check, so the preview is rendered from a set known to hold every catalogued
    // picture.
    if (!preview.empty() && !assetgen::PngFile::write(preview, assetgen::RoomPreview::render(set).scaled(2), &error)) throw std::runtime_error(error);

    if (!icons.empty()) {
      std::vector<std::pair<int, std::string>> pngs;  // for the .ico: up to 256 pixels
      for (const int size : assetgen::IconPainter::sizes()) {
        const std::string grid = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = icons / grid / "apps" / "morvalen.png";
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!assetgen::PngFile::write(file, assetgen::IconPainter::icon(size), &error)) throw std::runtime_error(error);
        // Larger icons still get their PNG above, but have no place in the .ico.
        if (size > 256) continue;
        // Read back from disk so that the .ico embeds exactly the bytes of the PNG file.
        std::ifstream in(file, std::ios::binary);
        pngs.emplace_back(size, std::string(std::istreambuf_iterator<char>(in), {}));
      }
      const std::string ico = icoFile(pngs);
      if (!writeBytes(icons / "morvalen.ico", ico.data(), ico.size(), &error)) throw std::runtime_error(error);
    }

    assetgen::SheetPacker packer;
    // Has to come before plist() and sheet() are used, as both describe the packed result.
    packer.pack(set);
    // The description names its texture by bare file name, without the directory part of the
    // catalogue path.
    const std::string textureName = fs::path(std::string(AssetCatalog::kSheetTexture)).filename().string();
    const std::string plist = packer.plist(textureName);
    if (!writeBytes(out / std::string(AssetCatalog::kSheetDescription), plist.data(), plist.size(), &error))
      throw std::runtime_error(error);
    engine::SheetImage image;
    image.width = packer.sheet().width();
    image.height = packer.sheet().height();
    image.rgba = packer.sheet().pixels();
    const std::array<std::uint32_t, 4> key = {morvalen::settings::kTextureKey[0], morvalen::settings::kTextureKey[1],
                                              morvalen::settings::kTextureKey[2], morvalen::settings::kTextureKey[3]};
    const auto container = engine::encodeSheetContainer(image, key);
    // An empty result is how the encoder's failure is recognised here; without this check an empty
    // sheet file would be written.
    if (container.empty()) throw std::runtime_error("the sheet could not be encoded");
    if (!writeBytes(out / std::string(AssetCatalog::kSheetTexture), container.data(), container.size(), &error))
      throw std::runtime_error(error);

    for (const auto& table : AssetCatalog::colorTables())
      if (!assetgen::PngFile::write(out / table.file, assetgen::ColorTables::make(table.preset), &error))
        throw std::runtime_error(error);
    // Every particle texture in the catalogue gets the same square picture.
    for (const auto& texture : AssetCatalog::particleTextures())
      if (!assetgen::PngFile::write(out / texture, assetgen::EffectPainter::particleSquare(), &error))
        throw std::runtime_error(error);

    if (!soundReview.empty()) {
      std::vector<std::pair<std::string, std::vector<float>>> clips;
      // Effects are synthesised again here, because the background tasks hand back only an error
      // text and not their samples.
      for (const auto& name : AssetCatalog::soundEffects()) clips.emplace_back(name, assetgen::SoundEffects::make(name));
      if (!assetgen::PngFile::write(soundReview, assetgen::SoundReview::render(clips, assetgen::SoundEffects::kRate), &error))
        throw std::runtime_error(error);
    }
    // get() waits for the task and rethrows what it threw, so a failed sound ends the run here,
    // after the pictures are written. Errors surface in list order, effects before music, not in
    // the order they happened.
    for (auto& s : sounds) {
      const std::string err = s.get();
      if (!err.empty()) throw std::runtime_error(err);
    }
    // The futures are spent by now but still in the vector, so its size counts effects and music
    // tracks together.
    std::printf("assetgen: %zu frames on a %d x %d sheet, %zu colour tables, %zu sounds -> %s\n", set.all().size(),
                packer.sheet().width(), packer.sheet().height(), AssetCatalog::colorTables().size(), sounds.size(),
                out.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
