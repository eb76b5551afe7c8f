#include "engine/core/FileInput.h"

#include <cstdio>
#include <limits>

namespace engine {

bool readWholeFile(const std::string& path, std::string& out, std::size_t limit, bool& tooLarge) {
  out.clear();
  tooLarge = false;
  // C's stdio: a start reads a few hundred files, and a file stream costs several times more
  // to open.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  // In pieces to the end rather than by the size told up front: a pipe or device tells none.
  char piece[64 * 1024];
  for (;;) {
    const std::size_t n = std::fread(piece, 1, sizeof piece, in);
    if (n > limit - out.size()) {
      tooLarge = true;
      out.clear();
      std::fclose(in);
      return false;
    }
    out.append(piece, n);
    if (n < sizeof piece) break;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return !failed;
}

bool readWholeFile(const std::string& path, std::string& out) {
  bool tooLarge = false;
  return readWholeFile(path, out, std::numeric_limits<std::size_t>::max(), tooLarge);
}

}  // namespace engine
