#include "engine/platform/sdl/SdlSoundDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/platform/sdl/StbVorbis.h"
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Sample rates a sound file may declare: a rate far outside them is a broken header, and
// converting from it would make a huge (or empty) sound out of a few bytes.
constexpr int kMinFileRate = 4000;
constexpr int kMaxFileRate = 192000;
constexpr int kMaxFileChannels = 8;

bool wholeOggStream(const unsigned char* d, std::size_t size) {
  // The last page must be whole and close the stream: a file cut short (a broken download,
  // a full disk) is refused rather than played with its end missing. A page is at most
  // 65,307 bytes; a capture pattern inside its data is passed over.
  constexpr std::size_t kHeader = 27, kLargestPage = kHeader + 255 + 255 * 255;
  if (size < kHeader) return false;
  const std::size_t lowest = size > kLargestPage ? size - kLargestPage : 0;
  for (std::size_t i = size - kHeader;; --i) {
    if (std::memcmp(d + i, "OggS", 4) == 0 && i + kHeader + d[i + 26] <= size) {
      const std::size_t segments = d[i + 26];
      std::size_t end = i + kHeader + segments;
      for (std::size_t s = 0; s < segments; ++s) end += d[i + kHeader + s];
      if (end == size) return (d[i + 5] & 0x04) != 0;
    }
    if (i == lowest) return false;
  }
}

// The comment header (the stream's second packet) as stb_vorbis reads it: it allocates every
// length the header declares before reading that many bytes, and it crashes freeing a comment
// list whose allocation failed. Each length must fit in the packet (and the packet be of a
// sensible size) before stb_vorbis sees the file.
bool commentsFit(const unsigned char* d, std::size_t size) {
  constexpr std::size_t kHeader = 27, kMaxCommentBytes = std::size_t{1} << 20;
  // Skips page 1 (the identification header), then gathers the segments of packet 2.
  auto pageAt = [&](std::size_t at, std::size_t& segments) {
    if (at + kHeader > size || std::memcmp(d + at, "OggS", 4) != 0) return false;
    segments = d[at + 26];
    return at + kHeader + segments <= size;
  };
  std::size_t segments = 0;
  if (!pageAt(0, segments)) return false;
  std::size_t at = kHeader + segments;
  for (std::size_t s = 0; s < segments; ++s) at += d[kHeader + s];
  std::vector<unsigned char> packet;
  for (bool whole = false; !whole;) {
    if (!pageAt(at, segments)) return false;
    std::size_t body = at + kHeader + segments;
    for (std::size_t s = 0; s < segments && !whole; ++s) {
      const std::size_t len = d[at + kHeader + s];
      if (body + len > size || packet.size() + len > kMaxCommentBytes) return false;
      packet.insert(packet.end(), d + body, d + body + len);
      body += len;
      whole = len < 255;
    }
    at = body;
  }
  std::size_t pos = 7;  // the packet type and "vorbis"
  auto length = [&](std::uint32_t& v) {
    if (pos + 4 > packet.size()) return false;
    v = static_cast<std::uint32_t>(packet[pos]) | static_cast<std::uint32_t>(packet[pos + 1]) << 8 |
        static_cast<std::uint32_t>(packet[pos + 2]) << 16 | static_cast<std::uint32_t>(packet[pos + 3]) << 24;
    pos += 4;
    return true;
  };
  std::uint32_t vendor = 0, count = 0;
  if (!length(vendor) || vendor > packet.size() - pos) return false;
  pos += vendor;
  if (!length(count) || count > (packet.size() - pos) / 4) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t len = 0;
    if (!length(len) || len > packet.size() - pos) return false;
    pos += len;
  }
  return true;
}

// SDL's WAV reader allocates a chunk's declared size before reading it: a few bytes could claim
// gigabytes. Every chunk must fit in the file (its pad byte may be missing at the very end).
bool wavChunksFit(const unsigned char* d, std::size_t size) {
  std::size_t pos = 12;
  while (pos < size) {
    if (pos + 8 > size) return false;
    const std::size_t length = static_cast<std::size_t>(d[pos + 4]) | static_cast<std::size_t>(d[pos + 5]) << 8 |
                               static_cast<std::size_t>(d[pos + 6]) << 16 | static_cast<std::size_t>(d[pos + 7]) << 24;
    if (length > size - pos - 8) return false;
    pos += 8 + length + (length & 1);
  }
  return true;
}

struct VorbisClose {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

/// Converts `bytes` of frames in the file's format into float frames in the output's, all at
/// once with SDL's converter (which keeps the exact length; its streaming form holds back the
/// last frames of a resampled sound).
bool convertInto(SDL_AudioFormat fileFormat, int fileRate, int fileChannels, const Uint8* bytes, std::size_t size,
                 int rate, int channels, std::vector<float>& out, std::string& why) {
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(fileFormat) / 8) * static_cast<std::size_t>(fileChannels);
  const std::size_t frames = frameBytes ? size / frameBytes : 0;
  if (frames == 0) {
    why = "it holds no sound";
    return false;
  }
  if (static_cast<double>(frames) * rate / fileRate * channels > static_cast<double>(kMaxDecodedSamples)) {
    why = "it is too long";
    return false;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, fileFormat, static_cast<Uint8>(fileChannels), fileRate, AUDIO_F32SYS,
                                      static_cast<Uint8>(channels), rate);
  if (built < 0) {
    why = std::string("no converter for its format (") + SDL_GetError() + ")";
    return false;
  }
  const std::size_t in = frames * frameBytes;
  // The converter works in place, in a buffer len_mult times the input.
  if (in > static_cast<std::size_t>(INT32_MAX) / static_cast<std::size_t>(std::max(1, cvt.len_mult))) {
    why = "it is too long";
    return false;
  }
  std::vector<Uint8> work(in * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), bytes, in);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(in);
  if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
    why = std::string("it could not be converted (") + SDL_GetError() + ")";
    return false;
  }
  const std::size_t outBytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : in;
  const std::size_t outFrames = outBytes / (sizeof(float) * static_cast<std::size_t>(channels));
  if (outFrames == 0) {
    why = "it holds no sound";
    return false;
  }
  out.resize(outFrames * static_cast<std::size_t>(channels));
  std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
  return true;
}

bool formatUsable(int fileRate, int fileChannels, std::string& why) {
  if (fileChannels < 1 || fileChannels > kMaxFileChannels) {
    why = "it has " + std::to_string(fileChannels) + " channels";
    return false;
  }
  if (fileRate < kMinFileRate || fileRate > kMaxFileRate) {
    why = "its sample rate is " + std::to_string(fileRate) + " Hz";
    return false;
  }
  return true;
}

bool decodeOgg(const unsigned char* data, std::size_t size, int rate, int channels, std::vector<float>& out,
               std::string& why) {
  if (size > static_cast<std::size_t>(INT32_MAX) || !wholeOggStream(data, size)) {
    why = "the Ogg stream is cut short";
    return false;
  }
  if (!commentsFit(data, size)) {
    why = "its comment header is damaged";
    return false;
  }
  int error = 0;
  StbVorbisScope scope;  // outlives the decoder
  std::unique_ptr<stb_vorbis, VorbisClose> v(stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr));
  if (!v) {
    why = "not an Ogg Vorbis stream (error " + std::to_string(error) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  const int fileRate = static_cast<int>(info.sample_rate > static_cast<unsigned>(INT32_MAX) ? 0 : info.sample_rate);
  if (!formatUsable(fileRate, info.channels, why)) return false;
  constexpr int kChunkFrames = 4096;
  const std::size_t perChunk = static_cast<std::size_t>(kChunkFrames) * static_cast<std::size_t>(info.channels);
  // The file's own samples are bounded too: a quarter of the output's limit, which for the
  // game's sounds (22.05 kHz mono into 44.1 kHz stereo) is the same length.
  const std::size_t maxFileSamples = kMaxDecodedSamples / 4;
  std::vector<float> decoded;
  for (;;) {
    const std::size_t at = decoded.size();
    if (at > maxFileSamples) {
      why = "it is too long";
      return false;
    }
    decoded.resize(at + perChunk);
    const int frames = stb_vorbis_get_samples_float_interleaved(v.get(), info.channels, decoded.data() + at,
                                                                static_cast<int>(perChunk));
    decoded.resize(at + static_cast<std::size_t>(std::max(0, frames)) * static_cast<std::size_t>(info.channels));
    if (frames <= 0) break;
  }
  return convertInto(AUDIO_F32SYS, fileRate, info.channels, reinterpret_cast<const Uint8*>(decoded.data()),
                     decoded.size() * sizeof(float), rate, channels, out, why);
}

bool decodeWav(const unsigned char* data, std::size_t size, int rate, int channels, std::vector<float>& out,
               std::string& why) {
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    why = "the file is too large";
    return false;
  }
  if (!wavChunksFit(data, size)) {
    why = "the WAV file is cut short";
    return false;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &spec, &buffer, &bytes)) {
    why = SDL_GetError();
    return false;
  }
  std::unique_ptr<Uint8, void (*)(Uint8*)> held(buffer, SDL_FreeWAV);
  if (!formatUsable(spec.freq, spec.channels, why)) return false;
  return convertInto(spec.format, spec.freq, spec.channels, buffer, bytes, rate, channels, out, why);
}

}  // namespace

bool decodeSound(const unsigned char* data, std::size_t size, int rate, int channels, std::vector<float>& samples,
                 std::string& why) {
  samples.clear();
  why.clear();
  if ((!data && size > 0) || rate <= 0 || channels <= 0) {
    why = "nothing to decode";
    return false;
  }
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return decodeOgg(data, size, rate, channels, samples, why);
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return decodeWav(data, size, rate, channels, samples, why);
  why = "not an Ogg Vorbis or WAV file";
  return false;
}

}  // namespace engine
