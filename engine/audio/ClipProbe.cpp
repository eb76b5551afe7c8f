/*
 * Works out how many seconds a sound lasts from the raw bytes of its file. A path is read whole
 * into memory and then goes the same way as bytes given directly: probeVector looks at the opening
 * magic and hands over to the WAV or the Ogg reader. Unreadable, oversized or unrecognised input
 * gives 0.
 */
#include "engine/audio/ClipProbe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FileInput.h"

namespace engine {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}

float wavLength(const std::vector<unsigned char>& d) {
  // RIFF header, then chunks: "fmt " gives the byte rate, "data" the size.
  std::uint32_t byteRate = 0;
  std::uint64_t dataBytes = 0;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= d.size()) {
    const unsigned char* c = d.data() + pos;
    std::uint32_t size = le32(c + 4);
    if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= d.size()) {
      byteRate = le32(c + 8 + 8);
    } else if (std::memcmp(c, "data", 4) == 0) {
      // A truncated file counts what is really there.
      dataBytes = std::min<std::uint64_t>(size, d.size() - (pos + 8));
      haveData = true;
    }
    // Chunks are padded to an even length: a size of 5 moves on 8 + 5 + 1 = 14 bytes. The 64-bit
    // sum keeps a huge size from wrapping back into the file.
    std::uint64_t next = pos + 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    if (next > d.size()) break;
    pos = static_cast<size_t>(next);
  }
  if (!haveData || byteRate == 0) return 0;
  // A byte rate of 176400 and 352800 bytes of data give 2 s.
  return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
}

float oggLength(const std::vector<unsigned char>& d) {
  // The first page carries the Vorbis identification header (sample rate); the granule
  // position of the last page is the number of samples per channel.
  std::uint32_t rate = 0;
  for (size_t i = 0; i + 7 + 4 + 1 + 4 <= d.size() && i < 4096; ++i) {
    if (d[i] == 1 && std::memcmp(d.data() + i + 1, "vorbis", 6) == 0) {
      // The rate follows the packet type and name (7 bytes), the version (4) and the channel count
      // (1); the loop bound keeps its 4 bytes inside the file.
      rate = le32(d.data() + i + 7 + 4 + 1);
      break;
    }
  }
  if (rate == 0) return 0;
  std::int64_t granule = -1;
  // Searches backwards from the last place where a 27-byte page header fits, so the match nearest
  // the end wins.
  for (size_t i = d.size() >= 27 ? d.size() - 27 : 0;; --i) {
    if (i + 27 <= d.size() && std::memcmp(d.data() + i, "OggS", 4) == 0) {
      std::uint64_t g = le64(d.data() + i + 6);
      // All bits set means that no packet ends on this page, so the search goes on to an earlier
      // one.
      if (g != UINT64_MAX) {
        granule = static_cast<std::int64_t>(g);
        break;
      }
    }
    // i is unsigned: one more step down would wrap to a huge index.
    if (i == 0) break;
  }
  if (granule <= 0) return 0;
  return static_cast<float>(static_cast<double>(granule) / rate);
}

float probeVector(const std::vector<unsigned char>& data) {
  if (data.size() > kMaxSoundFileBytes) return 0;
  if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WAVE", 4) == 0)
    return wavLength(data);
  if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) return oggLength(data);
  return 0;
}

}  // namespace

float probeClipLength(const std::string& path) {
  std::string bytes;
  bool tooLarge = false;
  if (!readWholeFile(path, bytes, kMaxSoundFileBytes, tooLarge)) return 0;
  return probeClipBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

float probeClipBytes(const unsigned char* bytes, std::size_t size) {
  if (size > kMaxSoundFileBytes) return 0;
  return probeVector(std::vector<unsigned char>(bytes, bytes + size));
}

}  // namespace engine
