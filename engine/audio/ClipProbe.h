// Reads the duration of a sound file from its headers, without decoding it, so that audio
// sources know when a clip ends even when there is no sound device (headless runs, tests).
#pragma once

#include <string>

namespace engine {

/// Seconds of sound in a WAV (PCM, any chunk order) or an Ogg Vorbis file; 0 when the file
/// cannot be read or its format is not recognised.
float probeClipLength(const std::string& path);

}  // namespace engine
