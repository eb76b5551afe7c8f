/*
 * Integer settings live in a map and travel to and from a store as line-based text: a header, then
 * one key=number line per entry with the key percent-escaped. Opening chooses the store and then
 * loads it through read and parse, while a change goes into the map first and is then saved by
 * formatting the whole map again. Without a store the same calls work on the map alone. One flag
 * carries the outcome of the last save, so that logging happens on a change of state and not on
 * every failure.
 */
#include "engine/core/Prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kHeader = "prefs 1";

// Excluding '=' lets parse() split at the first one, and excluding '%' keeps escapes unambiguous.
// Control bytes, space and non-ASCII bytes are escaped too, so a key can't break a line.
bool isPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '='; }

// Writes all of `data` to `path` and makes it durable before returning.
bool writeDurably(const std::string& path, const std::string& data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    // write() may accept only part of the data; the loop carries on from the first unwritten byte.
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  // close() comes first in the expression so the descriptor is released even when fsync failed.
  ok = (::close(fd) == 0) && ok;
  return ok;
}
}  // namespace

std::string Prefs::escape(const std::string& raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  if (raw.empty()) return "%";  // an empty key still needs a token
  for (unsigned char c : raw) {
    if (isPlain(c)) {
      out += static_cast<char>(c);
    } else {
      // A space (0x20) becomes "%20": the high four bits give '2', the low four '0'. The unsigned
      // loop variable keeps the index within 0 to 15 for bytes above 0x7f.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool Prefs::unescape(const std::string& s, std::string& out) {
  out.clear();
  // A lone '%' is the empty key; a literal percent sign is stored as "%25", so the two can't
  // collide.
  if (s == "%") return true;
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      if (!isPlain(static_cast<unsigned char>(s[i]))) return false;
      out += s[i];
      continue;
    }
    // Both digits must exist: "%41" has size 3 and passes at i = 0, while "%4" fails.
    if (i + 2 >= s.size()) return false;
    int hi = val(s[i + 1]), lo = val(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

bool Prefs::parse(const std::string& text, std::map<std::string, int>& out) {
  // Entries collect here so that a bad line halfway through leaves the caller's map as it was.
  std::map<std::string, int> parsed;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    size_t eq = line.find('=');
    std::string key;
    if (eq == std::string::npos || !unescape(line.substr(0, eq), key)) return false;
    std::string num = line.substr(eq + 1);
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long v = std::strtol(num.c_str(), &end, 10);
    // The whole value: a NUL inside the line (zero-filled blocks of a torn file) is damage.
    if (num.empty() || end != num.c_str() + num.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    // If a key occurs twice, the later line wins.
    parsed[key] = static_cast<int>(v);
  }
  out = std::move(parsed);
  return true;
}

std::string Prefs::format(const std::map<std::string, int>& values) {
  std::string data = std::string(kHeader) + "\n";
  for (auto& [k, v] : values) data += escape(k) + "=" + std::to_string(v) + "\n";
  return data;
}

FilePrefsStore::ReadResult FilePrefsStore::read(std::string& text, std::size_t limit) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::ifstream in(where(), std::ios::binary);
  if (!in) return ReadResult::Missing;  // nothing stored yet
  // Read one byte past the limit to tell a full-sized file from an oversized one.
  text.assign(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to what arrived. A short read sets eofbit and failbit but not badbit, so
  // reaching the end early still counts as success below.
  text.resize(static_cast<size_t>(in.gcount()));
  return text.size() > limit || in.bad() ? ReadResult::Failed : ReadResult::Read;
}

bool FilePrefsStore::write(const std::string& text, std::string& why) {
  const std::string target = where();
  const std::string tmp = target + ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // The rename runs only after the temp file is flushed; renaming earlier could leave the target
  // name on incomplete data after a power loss.
  if (!writeDurably(tmp, text) || std::rename(tmp.c_str(), target.c_str()) != 0) {
    why = std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::string FilePrefsStore::where() const { return (std::filesystem::path(folder_) / Prefs::kFileName).string(); }

void Prefs::open(const std::string& folder) {
  folder_ = folder;
  store_ = folder.empty() ? nullptr : std::make_unique<FilePrefsStore>(folder);
  load();
}

void Prefs::open(std::unique_ptr<PrefsStore> store) {
  folder_.clear();
  store_ = std::move(store);
  load();
}

void Prefs::load() {
  values_.clear();
  // A newly opened store starts with no failure recorded, so its first failed write is logged.
  writeFailing_ = false;
  if (!store_) return;
  std::string text;
  const PrefsStore::ReadResult r = store_->read(text, kMaxFileBytes);
  if (r == PrefsStore::ReadResult::Missing) return;
  if (r == PrefsStore::ReadResult::Failed || !parse(text, values_)) {
    Log::error("Preferences in " + store_->where() + " are damaged; starting with empty preferences");
    values_.clear();
  }
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Prefs::setInt(const std::string& key, int value) {
  values_[key] = value;
  return save();
}

bool Prefs::deleteKey(const std::string& key) {
  // Removing an absent key changes nothing, so it succeeds without touching the store.
  if (!values_.erase(key)) return true;
  return save();
}

bool Prefs::deleteAll() {
  values_.clear();
  return save();
}

bool Prefs::save() {
  if (!store_) return true;
  std::string why;
  if (!store_->write(format(values_), why)) {
    // Once per run of failures (a full disk fails every write until space returns); the
    // values stay in memory and the next write that succeeds stores them all.
    if (!writeFailing_) Log::error("Could not write preferences to " + store_->where() + ": " + why);
    writeFailing_ = true;
    return false;
  }
  if (writeFailing_) Log::info("Preferences written to " + store_->where() + " again");
  writeFailing_ = false;
  return true;
}

}  // namespace engine
