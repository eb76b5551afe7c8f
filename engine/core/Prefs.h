// Integer preferences under string keys, kept in a small text file in a folder.
// Every write replaces the file atomically (temp file, flush, rename), so a crash never loses
// or corrupts what was stored. A damaged or unreadable file is reported once and read as empty;
// the next write replaces it cleanly.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class Prefs {
 public:
  /// File name inside the preference folder.
  static constexpr const char* kFileName = "prefs.txt";
  /// A stored file larger than this is treated as damaged (a few integers need a few bytes).
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  /// Uses `folder` (created if missing) and reads what it holds. An empty folder name keeps the
  /// values in memory only.
  void open(const std::string& folder);
  const std::string& folder() const { return folder_; }

  int getInt(const std::string& key, int defaultValue = 0) const;
  /// Stores and writes at once. Returns false if the file could not be written (logged once
  /// until a write succeeds again); the value is kept in memory either way.
  bool setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  bool deleteKey(const std::string& key);
  bool deleteAll();
  /// Writes everything now.
  bool save();

  const std::map<std::string, int>& values() const { return values_; }

  /// File format helpers (exposed for tests).
  static std::string escape(const std::string& raw);
  static bool unescape(const std::string& escaped, std::string& out);
  /// The whole text of a stored file; false (and `out` untouched) when it is damaged.
  static bool parse(const std::string& text, std::map<std::string, int>& out);
  /// The text that parse() reads back as `values`.
  static std::string format(const std::map<std::string, int>& values);

 private:
  std::string path() const;
  std::string folder_;
  std::map<std::string, int> values_;
  bool writeFailing_ = false;
};

}  // namespace engine
