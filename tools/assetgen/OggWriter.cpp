/*
 * Turns interleaved float samples into an Ogg Vorbis file in one call, reporting failure through
 * the return value and an optional message. The output file is opened before the encoder is set
 * up; then the stream headers go out, and the samples pass in blocks through analysis, packets and
 * pages to the file. A zero-length submission marks the end, and the page carrying the
 * end-of-stream flag stops the loop.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace assetgen {

bool OggWriter::write(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate,
                      float quality, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot open " + file.string() + " for writing";
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    if (error) *error = "vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "morvalen assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4d6f7276);

  auto writePage = [&](const ogg_page& og) {
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    // Vorbis audio has to begin on a fresh page, so the three header packets are flushed before
    // the first sample goes in.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);
  }
  const long frames = static_cast<long>(samples.size() / std::size_t(channels));
  const long chunk = 1024;
  bool eos = false;
  for (long pos = 0; !eos;) {
    // 2500 frames go in as 1024, 1024 and 452; the next pass finds n = 0 and submits the end
    // marker instead.
    const long n = std::min(chunk, frames - pos);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(samples[std::size_t(pos + i) * channels + c], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n <= 0 && !eos) {
      // Everything is submitted; flush what is left.
      ogg_page og;
      while (ogg_stream_flush(&os, &og)) writePage(og);
      eos = true;
    }
  }
  // The block and the analysis state depend on vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  out.close();
  // Closing flushes the buffer, and an earlier failed write leaves the fail state set, so this one
  // check covers them all.
  if (!out) {
    if (error) *error = "cannot finish " + file.string();
    return false;
  }
  return true;
}

}  // namespace assetgen
