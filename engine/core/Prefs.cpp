/*
 * Keeps named integers in a map in memory and mirrors the whole map to one text document. Opening
 * picks a store and loads from it: the store hands over raw text, the parser turns it into the
 * map, and from then on each set or effective delete formats the entire map and hands it back to
 * the store. Two flags link these steps: one, set while loading, turns saves into no-ops until the
 * next open; the other remembers a failed write, so that the log speaks only when writing starts
 * to fail or works again.
 */
#include "engine/core/Prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/core/TextSplit.h"

namespace engine {
namespace {
constexpr const char* kHeader = "prefs 1";

// Leaves out spaces, control bytes, everything from 0x7f up and the two characters the format
// itself uses. An escaped key therefore holds no line break and no '=', and the first '=' of a
// line is the separator.
bool isPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '='; }

}  // namespace

std::string Prefs::escape(const std::string& raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // No clash with a key that really is "%": that one is written as "%25".
  if (raw.empty()) return "%";  // an empty key still needs a token
  for (unsigned char c : raw) {
    if (isPlain(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The loop variable is unsigned, so this index stays within 0 to 15 for high bytes too: 0xE9
      // becomes "%E9".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool Prefs::unescape(const std::string& s, std::string& out) {
  out.clear();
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
    // Both digits must be there: "%4" has size 2, and 0 + 2 >= 2 refuses it, while "%41" has size
    // 3 and gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= s.size()) return false;
    int hi = val(s[i + 1]), lo = val(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

bool Prefs::parse(const std::string& text, std::map<std::string, int>& out) {
  std::map<std::string, int> parsed;
  TextLines lines(text);
  std::string line;
  if (!lines.next(line) || line != kHeader) return false;
  while (lines.next(line)) {
    if (line.empty()) continue;
    size_t eq = line.find('=');
    std::string key;
    if (eq == std::string::npos || !unescape(line.substr(0, eq), key)) return false;
    std::string num = line.substr(eq + 1);
    char* end = nullptr;
    // strtol sets errno only on failure, so an ERANGE left by an earlier call would make a good
    // number look out of range.
    errno = 0;
    long v = std::strtol(num.c_str(), &end, 10);
    // The whole value: a NUL inside the line (zero-filled blocks of a torn file) is damage.
    if (num.empty() || end != num.c_str() + num.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    // When a key occurs twice, the later line wins.
    parsed[key] = static_cast<int>(v);
  }
  out = std::move(parsed);
  return true;
}

// The map is ordered by key, so equal values give identical text. A key "a b" with value 5 becomes
// the line "a%20b=5" after the header.
std::string Prefs::format(const std::map<std::string, int>& values) {
  std::string data = std::string(kHeader) + "\n";
  for (auto& [k, v] : values) data += escape(k) + "=" + std::to_string(v) + "\n";
  return data;
}

FilePrefsStore::ReadResult FilePrefsStore::read(std::string& text, std::size_t limit, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    why = "cannot be kept: the folder " + folder_ + " cannot be made (" + ec.message() + ")";
    return ReadResult::Unreadable;
  }
  // Non-blocking, so that a pipe in its place cannot hold the game before its first frame; the
  // kind of file is then asked of what was opened.
  const int fd = ::open(where().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;  // nothing stored yet
    why = std::string("cannot be read: ") + std::strerror(errno) + "; it is left as it is";
    return ReadResult::Unreadable;
  }
  struct stat st {};
  ReadResult r = ReadResult::Read;
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    r = ReadResult::Unreadable;
  } else if (S_ISDIR(st.st_mode)) {
    why = "is a folder";
    r = ReadResult::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
    r = ReadResult::Unreadable;
  } else {
    // Read one byte past the limit to tell a full-sized file from an oversized one.
    text.assign(limit + 1, '\0');
    size_t got = 0;
    // read() may deliver less than asked, so it is repeated until the buffer is full or 0 marks
    // the end of the file; a call interrupted by a signal is tried again.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        r = ReadResult::Unreadable;
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
    // With a limit of 1048576 the buffer has 1048577 bytes: a file of exactly the limit passes,
    // and one more byte makes it Failed. No reason is set in that case; load() reports it as
    // damage.
    if (r == ReadResult::Read && got > limit) r = ReadResult::Failed;
  }
  ::close(fd);
  if (r == ReadResult::Unreadable) why += "; it is left as it is";
  return r;
}

bool FilePrefsStore::write(const std::string& text, std::string& why) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    why = "its folder cannot be made: " + ec.message();
    return false;
  }
  return writeWholeFile(where(), text, why);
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
  // Everything learned from a previous store is dropped first, so opening again cannot carry over
  // old values or a stale flag.
  values_.clear();
  writeFailing_ = false;
  memoryOnly_ = false;
  if (!store_) return;
  std::string text, why;
  const PrefsStore::ReadResult r = store_->read(text, kMaxFileBytes, why);
  if (r == PrefsStore::ReadResult::Missing) return;
  if (r == PrefsStore::ReadResult::Unreadable) {
    Log::error("Preferences in " + store_->where() + " " + why + "; this run's answers are kept in memory only");
    memoryOnly_ = true;
    return;
  }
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
  // Changed before saving, so a failed write still leaves the new value readable through getInt().
  values_[key] = value;
  return save();
}

bool Prefs::deleteKey(const std::string& key) {
  // Nothing changed for an absent key, so no write is attempted.
  if (!values_.erase(key)) return true;
  return save();
}

bool Prefs::deleteAll() {
  values_.clear();
  return save();
}

bool Prefs::save() {
  // Without a store, or with an unreadable document, true means that no write failed, not that
  // something was stored.
  if (!store_ || memoryOnly_) return true;
  std::string why;
  if (!store_->write(format(values_), why)) {
    // Once per run of failures (a full disk fails every write until space returns); the
    // values stay in memory and the next write that succeeds stores them all.
    if (!writeFailing_) Log::error("Could not write preferences to " + store_->where() + ": " + why);
    writeFailing_ = true;
    return false;
  }
  // Tested before the flag is cleared below, or the recovery would never be logged.
  if (writeFailing_) Log::info("Preferences written to " + store_->where() + " again");
  writeFailing_ = false;
  return true;
}

}  // namespace engine
