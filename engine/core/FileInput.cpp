#include "engine/core/FileInput.h"

#include <fstream>
#include <limits>

namespace engine {

bool readWholeFile(const std::string& path, std::string& out, std::size_t limit, bool& tooLarge) {
  out.clear();
  tooLarge = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // In pieces to the end rather than by the size told up front: a pipe or device tells none.
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n > limit - out.size()) {
      tooLarge = true;
      out.clear();
      return false;
    }
    out.append(piece, n);
  }
  return !in.bad();
}

bool readWholeFile(const std::string& path, std::string& out) {
  bool tooLarge = false;
  return readWholeFile(path, out, std::numeric_limits<std::size_t>::max(), tooLarge);
}

}  // namespace engine
