/*
 * Decodes Ogg Vorbis to interleaved 16-bit samples from bytes it owns. libvorbisfile sees those
 * bytes through the read, seek and tell callbacks of Source, which act like a file with a
 * position. open checks the header and format and gives a decoder for piecewise reading; decodeAll
 * builds on open and read to collect a whole sound.
 */
#include "engine/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace engine {

// The library is given this object's address for its callbacks, so it lives on the heap and does
// not move.
struct VorbisDecoder::Source {
  std::string bytes;
  std::size_t pos = 0;
  OggVorbis_File file{};
  bool opened = false;

  static std::size_t read(void* ptr, std::size_t size, std::size_t count, void* self) {
    auto* s = static_cast<Source*>(self);
    if (size == 0) return 0;
    // Like fread, hands out whole items only and returns their number: with 10 bytes left and
    // items of 4, two are copied and 2 bytes stay.
    const std::size_t n = std::min(count, (s->bytes.size() - s->pos) / size);
    std::memcpy(ptr, s->bytes.data() + s->pos, n * size);
    s->pos += n * size;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<Source*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
    const ogg_int64_t to = base + offset;
    // The position just past the last byte is allowed, since seeking to the end is how the library
    // learns the size.
    if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->pos = static_cast<std::size_t>(to);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<Source*>(self)->pos); }
};

VorbisDecoder::VorbisDecoder() : source_(std::make_unique<Source>()) {}

VorbisDecoder::~VorbisDecoder() {
  // A file that failed to open was already cleaned up by the library, so it must not be cleared
  // again.
  if (source_ && source_->opened) ov_clear(&source_->file);
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(std::string bytes, std::string* error) {
  std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
  // The bytes have to be in place before the open call, which reads through the callbacks at once.
  d->source_->bytes = std::move(bytes);
  // No close callback: the bytes belong to Source and go with it.
  const ov_callbacks callbacks{&Source::read, &Source::seek, nullptr, &Source::tell};
  const int rc = ov_open_callbacks(d->source_.get(), &d->source_->file, nullptr, 0, callbacks);
  if (rc != 0) {
    if (error)
      *error = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file"
                                   : "damaged Ogg Vorbis data (" + std::to_string(rc) + ")";
    return nullptr;
  }
  // Set before the format check, so that a refusal below still clears the file.
  d->source_->opened = true;
  const vorbis_info* info = ov_info(&d->source_->file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    if (error) *error = "unsupported channel count or rate";
    return nullptr;
  }
  d->channels_ = info->channels;
  d->sampleRate_ = static_cast<int>(info->rate);
  return d;
}

std::optional<PcmBuffer> VorbisDecoder::decodeAll(std::string bytes, std::string* error) {
  auto d = open(std::move(bytes), error);
  if (!d) return std::nullopt;
  PcmBuffer pcm;
  pcm.channels = d->channels();
  pcm.sampleRate = d->sampleRate();
  // The total only sizes the reservation; an error value is negative and skips it.
  const ogg_int64_t total = ov_pcm_total(&d->source_->file, -1);
  if (total > 0)
    pcm.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(pcm.channels));
  std::int16_t chunk[8192];
  // The chunk holds 4096 stereo frames or 8192 mono ones.
  const std::size_t chunkFrames = std::size(chunk) / static_cast<std::size_t>(pcm.channels);
  while (std::size_t n = d->read(chunk, chunkFrames))
    pcm.samples.insert(pcm.samples.end(), chunk, chunk + n * pcm.channels);
  if (pcm.samples.empty()) {
    if (error) *error = "no samples";
    return std::nullopt;
  }
  return pcm;
}

std::size_t VorbisDecoder::read(std::int16_t* out, std::size_t frames) {
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
  char* dst = reinterpret_cast<char*>(out);
  std::size_t want = frames * frameBytes, got = 0;
  // ov_read usually gives less than asked for, so it is called until the request is full.
  while (got < want) {
    int section = 0;
    // Asks for little-endian, 2-byte, signed samples, at most 65536 bytes a call.
    const long n = ov_read(&source_->file, dst + got,
                           static_cast<int>(std::min<std::size_t>(want - got, 1 << 16)), 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: skip it, as players do
    // Zero is the end and other negatives are errors; both return what was decoded so far.
    if (n <= 0) break;
    // A chained stream that changes format mid-way is cut off there.
    const vorbis_info* info = ov_info(&source_->file, section);
    // Leaving before `got` grows drops the piece in the other format.
    if (!info || info->channels != channels_ || info->rate != sampleRate_) break;
    got += static_cast<std::size_t>(n);
  }
  return got / frameBytes;
}

bool VorbisDecoder::rewind() {
  return ov_pcm_seek(&source_->file, 0) == 0;
}

}  // namespace engine
