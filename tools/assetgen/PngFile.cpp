/*
 * Writes an image to disk through libpng, creating the parent folders first. Problems come back as
 * false with an optional message, whether they arise on opening, inside libpng or on closing.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace assetgen {

bool PngFile::write(const std::filesystem::path& file, const Image& image, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    if (error) *error = "cannot open " + file.string() + " for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    if (error) *error = "libpng could not start";
    return false;
  }
  // libpng reports errors by jumping back here, so this must come before the calls that write. The
  // branch then releases both libpng's structures and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    if (error) *error = "libpng failed writing " + file.string();
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
  auto* base = const_cast<std::uint8_t*>(image.pixels().data());
  // Rows lie end to end at four bytes a pixel: in a picture 10 wide, row 3 starts at byte 120.
  for (int y = 0; y < image.height(); ++y) rows[y] = base + std::size_t(y) * image.width() * 4;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at close, so its result decides success.
  const bool ok = std::fclose(out) == 0;
  if (!ok && error) *error = "cannot finish " + file.string();
  return ok;
}

}  // namespace assetgen
