#include "engine/core/FileInput.h"

#include <cstdio>
#include <limits>

namespace engine {
namespace {

// C's files rather than the C++ streams: the same reads, a start reads a few hundred files and a
// file stream costs several times more to open, and the web build carries none of the streams'
// code (their locales alone were tens of kilobytes of the page's download).
struct OpenFile {
  explicit OpenFile(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~OpenFile() {
    if (f) std::fclose(f);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  std::FILE* f;
};

// Reads up to `most` bytes onto `out` in large pieces; false on a read error. `over` is set when
// the file holds more than `most` (what lies beyond is then not kept).
bool readUpTo(std::FILE* f, std::string& out, std::size_t most, bool& over) {
  // In pieces to the end rather than by the size told up front: a pipe or device tells none.
  char piece[64 * 1024];
  over = false;
  for (;;) {
    // Never more than one byte past `most`: a look at a file's start reads only that.
    const std::size_t room = most - out.size();
    const std::size_t want = room < sizeof piece ? room + 1 : sizeof piece;
    const std::size_t n = std::fread(piece, 1, want, f);
    if (n > room) {
      out.append(piece, room);
      over = true;
      return true;
    }
    out.append(piece, n);
    if (n < want) return !std::ferror(f);
  }
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& out, std::size_t limit, bool& tooLarge) {
  out.clear();
  tooLarge = false;
  OpenFile in(path);
  if (!in.f) return false;
  if (!readUpTo(in.f, out, limit, tooLarge)) return false;
  if (tooLarge) out.clear();
  return !tooLarge;
}

bool readWholeFile(const std::string& path, std::string& out) {
  bool tooLarge = false;
  return readWholeFile(path, out, std::numeric_limits<std::size_t>::max(), tooLarge);
}

bool readFileStart(const std::string& path, std::string& out, std::size_t count) {
  out.clear();
  OpenFile in(path);
  if (!in.f) return false;
  bool more = false;
  return readUpTo(in.f, out, count, more);
}

}  // namespace engine
