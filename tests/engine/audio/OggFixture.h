#pragma once
// Small Ogg Vorbis files made at run time, so no binaries are committed.
#include <filesystem>

namespace audio_test {

// A sine tone of `seconds` at `frequency` Hz and peak `amplitude` (0..1);
// stereo files carry the same tone on both channels.
bool writeTone(const std::filesystem::path& file, double seconds, int channels = 1, int sampleRate = 44100,
               double frequency = 440.0, double amplitude = 0.5);

}  // namespace audio_test
