// Sounds as scene assets: OGG or WAV files, checked by their headers so that a broken file is
// an error naming it at load rather than silence later.
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipProbe.h"
#include "engine/core/FileInput.h"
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
  std::string head;
  readFileStart(r.file, head, 12);
  const bool ogg = head.size() >= 4 && head.compare(0, 4, "OggS") == 0;
  const bool wav = !ogg && head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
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
