/*
 * Encodes a sine tone into an Ogg Vorbis file with libvorbisenc. Samples go into the analysis
 * state in blocks, come out as packets, are gathered into Ogg pages and written as each page
 * fills. The loop runs until the page marked as end of stream has been written.
 */
#include "OggFixture.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace audio_test {

bool writeTone(const std::filesystem::path& file, double seconds, int channels, int sampleRate,
               double frequency, double amplitude) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, 0.5f) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number only tells streams in one file apart; with a single stream a fixed one will
  // do.
  ogg_stream_init(&os, 1234);
  ogg_page og;
  ogg_packet op, comm, code;
  auto writePage = [&] {
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  // The three header packets must go in this order and before the audio. The flush below forces
  // them out, so that audio starts on a page of its own.
  vorbis_analysis_headerout(&vd, &vc, &op, &comm, &code);
  ogg_stream_packetin(&os, &op);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og)) writePage();

  const long total = std::lround(seconds * sampleRate);
  long done = 0;
  bool eos = false, flushed = false;
  while (!eos) {
    // The last block is shorter: 0.1 s at 44100 Hz is 4410 samples, four blocks of 1024 and one of
    // 314.
    const long n = std::min<long>(1024, total - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // The phase counts from the start of the file, not of the block, so the wave runs on
        // without a click between blocks.
        const float v = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * frequency * (done + i) / sampleRate));
        for (int c = 0; c < channels; ++c) buf[c][i] = v;
      }
      done += n;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    } else if (!flushed) {
      // Writing zero samples lets the encoder drain what it holds and mark the last packet.
      // Without it the end page would never come and the loop would not finish.
      vorbis_analysis_wrote(&vd, 0);  // end of stream
      flushed = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The block and the analysis state refer to the info structure, so that one is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return static_cast<bool>(out);
}

}  // namespace audio_test
