// Sounds as scene assets: OGG or WAV files, checked by their headers so that a broken file is
// an error naming it at load rather than silence later.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipProbe.h"
#include "engine/data/AssetKinds.h"
#include "engine/data/EngineTypes.h"

namespace engine {
namespace {

std::shared_ptr<Asset> loadClip(const AssetRequest& r, std::string& error) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(r.file, ec);
  if (!ec && bytes > kMaxSoundFileBytes) {
    error = "larger than " + std::to_string(kMaxSoundFileBytes >> 20) + " MiB";
    return nullptr;
  }
  char head[12] = {};
  std::ifstream in(r.file, std::ios::binary);
  bool ogg = in.read(head, 4) && std::memcmp(head, "OggS", 4) == 0;
  bool wav = !ogg && in.read(head + 4, 8) && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  if (!ogg && !wav) {
    error = "not an OGG or WAV sound";
    return nullptr;
  }
  auto clip = AudioClip::load(r.file);
  if (!clip) {
    error = "the sound could not be read";
    return nullptr;
  }
  // A clip of unknown length never ends where no device plays it (and where one fails to
  // decode it), so a source waiting on it would wait for ever: headers that give no length
  // are damage.
  if (!(clip->length() > 0)) {
    error = "its headers give no length (damaged or not PCM WAV / Ogg Vorbis)";
    return nullptr;
  }
  return clip;
}

// Silence where the sound was, for as long as a click: a source playing it ends at once
// rather than waiting on a length nobody knows.
constexpr float kPlaceholderSeconds = 0.05f;

}  // namespace

void registerAudioAssetKinds() {
  AssetKinds::addLoader(typeid(AudioClip), "AudioClip", {".ogg", ".wav"}, loadClip);
  AssetKinds::setPlaceholder(typeid(AudioClip), [](const AssetRequest& r) -> std::shared_ptr<Asset> {
    return AudioClip::make(r.ref, kPlaceholderSeconds);
  });
}

}  // namespace engine
