// Reads the duration of a sound file from its headers, without decoding it, so that audio
// sources know when a clip ends even when there is no sound device (headless runs, tests).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Largest sound file the game reads (its longest music loop is well under a megabyte).
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

/// Seconds of sound in a WAV (PCM, any chunk order) or an Ogg Vorbis file; 0 when the file
/// cannot be read, is larger than kMaxSoundFileBytes or its format is not recognised.
float probeClipLength(const std::string& path);
/// The same for the bytes of a whole file in memory.
float probeClipBytes(const unsigned char* data, std::size_t size);

}  // namespace engine
