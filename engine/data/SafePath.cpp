#include "engine/data/SafePath.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include <sys/stat.h>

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

// The real path of an assets root, worked out once: every file a scene names resolves against
// it, and working it out follows each of its components. Absolute roots only (a relative one
// moves with the working folder). With `recheck`, a cached root is checked to be a folder still
// (and worked out again when it is not); without, the caller finds out when nothing is under it.
bool realRootOf(const std::string& root, fs::path& out, bool recheck) {
  // Never destroyed: the art prefetch's workers may resolve paths until the process is gone.
  static std::mutex& lock = *new std::mutex;
  static std::map<std::string, fs::path>& known = *new std::map<std::string, fs::path>;
  std::error_code ec;
  const bool absolute = fs::path(root).is_absolute();
  if (absolute) {
    std::lock_guard<std::mutex> held(lock);
    if (auto it = known.find(root); it != known.end()) {
      out = it->second;
      if (!recheck || fs::is_directory(out, ec)) return true;
      known.erase(it);
    }
  }
  out = fs::canonical(root.empty() ? fs::path(".") : fs::path(root), ec);
  if (ec) return false;
  if (absolute) {
    std::lock_guard<std::mutex> held(lock);
    known[root] = out;
  }
  return true;
}

// True when no component of `relative` below the (real) root is a link: then the real path is
// the root joined with it, as written. A missing component ends the walk (nothing below it
// exists to be a link); `firstMissing` tells when that is the first. (lstat on one buffer:
// every asset a scene names is resolved, a few components each.)
bool noLinkBelow(const fs::path& root, const std::string& relative, bool& firstMissing) {
  std::string p = root.string();
  firstMissing = false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (p.empty() || p.back() != '/') p += '/';
    p.append(relative, start, end - start);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      firstMissing = start == 0;
      return true;
    }
    if (S_ISLNK(st.st_mode)) return false;
    start = end + 1;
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
  fs::path realRoot;
  if (!realRootOf(root, realRoot, false)) {
    error = "assets root '" + root + "' does not exist";
    return false;
  }
  bool firstMissing = false;
  bool noLink = noLinkBelow(realRoot, relative, firstMissing);
  // Nothing of the path is there: the root itself may be gone, or have moved.
  if (firstMissing) {
    if (!realRootOf(root, realRoot, true)) {
      error = "assets root '" + root + "' does not exist";
      return false;
    }
    noLink = noLinkBelow(realRoot, relative, firstMissing);
  }
  fs::path joined = realRoot / fs::path(relative);
  if (noLink) {
    out = joined.string();
    return true;
  }
  std::error_code ec;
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
