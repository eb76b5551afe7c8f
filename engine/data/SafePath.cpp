/*
 * Turns a slash-separated path into a real file path in two passes: the text is checked component
 * by component, then the joined path is resolved on disk and compared with the resolved root. The
 * second pass is needed because a symlink can lead out of the root with no '..' in the text. Both
 * entry points report through `error` and a false return, and `out` is written only on success.
 */
#include "engine/data/SafePath.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool hasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// True when `p` is `base` or inside it (both already canonical).
bool inside(const fs::path& base, const fs::path& p) {
  auto b = base.begin();
  auto q = p.begin();
  // Whole components are compared, not characters, so /data/assets2 is not inside /data/assets.
  for (; b != base.end(); ++b, ++q) {
    if (b->empty() && std::next(b) == base.end()) break;  // trailing separator
    if (q == p.end() || *b != *q) return false;
  }
  return true;
}

}  // namespace

bool resolveUnderRoot(const std::string& root, const std::string& relative, std::string& out, std::string& error) {
  if (relative.empty()) {
    error = "empty path";
    return false;
  }
  if (hasControl(relative) || relative.find('\\') != std::string::npos) {
    error = "path contains a backslash or a control character";
    return false;
  }
  if (relative.front() == '/') {
    error = "absolute paths are not allowed; write the path under the assets root";
    return false;
  }
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" `start` becomes 2, equal to the
  // size, and the empty last part is refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") {
      error = part == ".." ? "path leaves the assets root ('..')" : "path has an empty or '.' component";
      return false;
    }
    start = end + 1;
  }
  std::error_code ec;
  fs::path realRoot = fs::canonical(root.empty() ? fs::path(".") : fs::path(root), ec);
  if (ec) {
    error = "assets root '" + root + "' does not exist";
    return false;
  }
  fs::path joined = realRoot / fs::path(relative);
  // weakly_canonical accepts a path whose last parts do not exist, so success here does not mean
  // that the file is there.
  fs::path real = fs::weakly_canonical(joined, ec);
  if (ec) {
    error = "cannot resolve path: " + ec.message();
    return false;
  }
  if (!inside(realRoot, real)) {
    error = "path leaves the assets root (through a link)";
    return false;
  }
  out = real.string();
  return true;
}

bool validSceneName(const std::string& name, std::string& error) {
  if (name.empty()) {
    error = "empty scene name";
    return false;
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || hasControl(name)) {
    error = "scene name '" + name + "' contains '/', '\\' or a control character";
    return false;
  }
  if (name.front() == '.') {
    error = "scene name '" + name + "' starts with '.'";
    return false;
  }
  return true;
}

}  // namespace engine
