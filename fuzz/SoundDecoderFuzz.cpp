// Feeds arbitrary bytes to the sound decoder (Ogg Vorbis through stb_vorbis, WAV through SDL,
// then SDL's converter). The first byte chooses the output's rate and channels; the rest is
// the file. A decode either fails with a reason or gives whole frames within the limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/platform/sdl/SdlSoundDecoder.h"

// SDL keeps its error message in storage it allocates for the thread on the first error; make
// that happen before the first input so it is not taken for a leak of one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_SetError("warm-up");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const int rates[] = {44100, 48000, 22050, 8000};
  static const int channelCounts[] = {2, 1, 6};
  const int rate = rates[data[0] % 4];
  const int channels = channelCounts[(data[0] >> 2) % 3];
  std::vector<float> samples;
  std::string why;
  if (engine::decodeSound(data + 1, size - 1, rate, channels, samples, why)) {
    if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0 ||
        samples.size() > engine::kMaxDecodedSamples || !why.empty())
      __builtin_trap();
  } else if (why.empty() || !samples.empty()) {
    __builtin_trap();
  }
  return 0;
}
