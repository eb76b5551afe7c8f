#include "engine/core/FileInput.h"

#include <fstream>

namespace engine {

bool readWholeFile(const std::string& path, std::string& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // In pieces to the end rather than by the size told up front: a pipe or device tells none.
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) out.append(piece, static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

}  // namespace engine
