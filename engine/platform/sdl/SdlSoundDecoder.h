// Turns a whole sound file (Ogg Vorbis or WAV) into interleaved float samples in the output's
// own rate and channel count, once at load, so that playing a sound is only adding numbers.
// Ogg Vorbis is decoded with stb_vorbis, WAV with SDL's reader; SDL's converter changes the
// rate and channels, as the game's sounds (22.05 kHz mono) always need.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The most samples (over all channels) one decoded sound may hold: 64 MiB of float, a few
/// minutes of stereo (the game's longest loop is under 14 s).
constexpr std::size_t kMaxDecodedSamples = std::size_t{16} << 20;

/// Decodes `size` bytes of a sound file into `samples` (frames of `channels` floats at `rate`
/// Hz). False, with the reason in `why`, for anything that is not a whole Ogg Vorbis or WAV
/// file, holds no sound, or would pass kMaxDecodedSamples.
bool decodeSound(const unsigned char* data, std::size_t size, int rate, int channels, std::vector<float>& samples,
                 std::string& why);

}  // namespace engine
