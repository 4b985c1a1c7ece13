#pragma once
// A picture the renderer can draw: either pixels kept in memory and uploaded
// on first use, or an off-screen render target that lives only on the
// drawing side. One texture may outlive the SDL_Renderer it was uploaded to
// (tests make several); it is uploaded again to whichever renderer uses it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

struct SDL_Texture;

namespace engine {

class Renderer;

enum class TextureFilter { Nearest, Linear };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // RGBA, 8 bits a channel, top row first; the buffer must hold w * h * 4
  // bytes, else null.
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name = {});
  // An off-screen target (RGBA 8 bits a channel), transparent until drawn to.
  static std::shared_ptr<Texture> makeTarget(int width, int height, std::string name = {});

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::string& name() const { return name_; }
  bool isTarget() const { return target_; }

  // Sampling when scaled: nearest keeps pixel art crisp; linear is the default.
  TextureFilter filter() const { return filter_; }
  void setFilter(TextureFilter filter);

  // The pixels in memory (RGBA, top row first); empty for render targets,
  // whose pixels are read through RenderTexture::readPixels.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels (same size); the next draw uploads them. False when
  // the size does not match or this is a render target.
  bool updatePixels(std::span<const std::uint8_t> rgba);
  // For pictures that change often (the graded sheet): their pixels are
  // converted straight into a streaming texture, with no staging copy or
  // allocation per change. Takes effect at the next (re)creation on a
  // renderer, so set it before the first draw.
  void setStreaming(bool on);
  bool isStreaming() const { return streaming_; }
  // Writing a streaming texture in place, in memory and on the renderer at
  // once, with no upload: `rgba` is the picture kept in memory, `native` the
  // texture's own pixels (`pitch` bytes a row, in `format`, the border past
  // the right and bottom edge filled by endNativeWrite). The caller writes
  // the same pixels to both. Empty (`native` null) when the texture is not
  // streaming on this renderer, has an upload pending, or its format is
  // neither RGBA32 nor ARGB8888; then use pixelsForWriting.
  struct NativeWrite {
    std::span<std::uint8_t> rgba;
    std::uint8_t* native = nullptr;
    int pitch = 0;
    bool swapRedBlue = false;  // ARGB8888: the red and blue bytes trade places
    explicit operator bool() const { return native != nullptr; }
  };
  NativeWrite beginNativeWrite(Renderer& renderer);
  void endNativeWrite();
  // The pixels to change in place (no copy); the next draw uploads them.
  // Empty for render targets.
  std::span<std::uint8_t> pixelsForWriting();

  // The SDL texture on this renderer, created or re-uploaded as needed; null
  // (with a log line) when SDL refuses.
  SDL_Texture* sdlTexture(Renderer& renderer);
  // SDL's software renderer re-plans a picture's blits, allocating, each
  // time the picture is blitted with other flags than the blit before
  // (tinted or not, faded or not, blend mode, stretched or not), and a
  // mirrored blit builds temporary surfaces. So a picture drawn several ways
  // in a frame keeps, on such a renderer, one copy of itself per way: `way`
  // names the flags (any small number; the first way asked for is the
  // picture itself), `mirrored` asks for a copy whose rows run right to
  // left. A copy holds the texels of the rectangles blitted from it (`x`,
  // `y`, `w`, `h`: in the picture, not mirrored), brought up to date on
  // their first blit after the pixels change. A copy is a picture of the
  // whole size, costly to make: with `mayMake` false a missing one is not
  // made. Null when SDL refuses or the copy is missing.
  SDL_Texture* sdlTextureFor(Renderer& renderer, unsigned way, bool mirrored, int x, int y, int w, int h,
                             bool mayMake = true);
  // What sdlTexture and sdlTextureFor (unmirrored) give when nothing is left
  // to do for the renderer of `serial`: no upload, no filter to set, and the
  // picture itself drawn this way. Null when the full call is needed.
  SDL_Texture* readySdlTexture(std::uint64_t serial) const {
    return sdl_ && ownerSerial_ == serial && !stale_ && !filterStale_ ? sdl_ : nullptr;
  }
  SDL_Texture* readySdlTextureFor(std::uint64_t serial, unsigned way) const {
    return hasWay_ && way == way_ ? readySdlTexture(serial) : nullptr;
  }
  // Copies made besides the picture itself on its renderer (for tests).
  std::size_t copyCount() const { return copies_.size(); }

  // Uploaded with a one-texel border (a copy of the last column and row;
  // transparent for targets) for the software renderer's triangles; texel
  // rectangles are unchanged.
  bool isPaddedForSoftware() const { return padded_; }

 private:
  Texture() = default;
  void release();
  void markChanged();
  // Writes the pixels (plus the border when padded) in the renderer's format.
  void convertInto(std::uint8_t* destination, int pitch, std::uint32_t format) const;
  bool uploadStatic(Renderer& renderer);
  bool uploadStreaming(Renderer& renderer);
  struct Area {
    int x0, y0, x1, y1;  // texels, the last ones excluded
  };
  struct Copy {
    unsigned way = 0;
    bool mirrored = false;
    SDL_Texture* sdl = nullptr;
    std::vector<Area> current;  // up to date since the pixels last changed
  };
  bool syncArea(Renderer& renderer, Copy& copy, Area area);
  void applyFilter(SDL_Texture* texture) const;

  int width_ = 0;
  int height_ = 0;
  std::string name_;
  bool target_ = false;
  TextureFilter filter_ = TextureFilter::Linear;
  std::vector<std::uint8_t> pixels_;

  SDL_Texture* sdl_ = nullptr;
  std::uint64_t ownerSerial_ = 0;  // the Renderer the SDL texture belongs to
  bool stale_ = true;              // pixels changed since the last upload
  bool filterStale_ = true;
  bool padded_ = false;
  bool streaming_ = false;
  bool createdStreaming_ = false;
  bool nativeLocked_ = false;
  std::uint8_t* nativePixels_ = nullptr;
  int nativePitch_ = 0;
  bool hasWay_ = false;
  unsigned way_ = 0;  // the way the picture itself is drawn
  std::vector<Copy> copies_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
