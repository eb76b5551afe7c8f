// Integer preferences under string keys, kept as one small text document in a store: a file in
// a folder natively, an item of the browser's storage on the web.
// Every write replaces the whole document in one step (a file: temp file, flush, rename; the
// browser: one item written at once), so a crash never loses or corrupts what was stored. A
// damaged document is reported once and read as empty; the next write replaces it cleanly. A
// document that is there but cannot be read (no permission, a folder or a pipe in its place,
// a folder that cannot be made) is reported once and never written over in that run: the
// run's answers live in memory only, so a parent's stored answer is not lost to a glitch.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

/// Where the preferences document lives. The document is always read and replaced whole.
class PrefsStore {
 public:
  enum class ReadResult { Missing, Read, Failed, Unreadable };
  virtual ~PrefsStore() = default;
  /// The whole stored document into `text`. Missing when nothing is stored yet; Failed when it
  /// is longer than `limit` bytes (damaged); Unreadable, with the real problem in `why` ("is a
  /// folder", "cannot be read: Permission denied"), when something is there that cannot be read.
  virtual ReadResult read(std::string& text, std::size_t limit, std::string& why) = 0;
  /// Replaces the stored document with `text` in one step: afterwards a read gives either the
  /// old document or this one, never a mix. False with the reason in `why`.
  virtual bool write(const std::string& text, std::string& why) = 0;
  /// The place, for log lines (a file's path, the name of a storage item).
  virtual std::string where() const = 0;
};

/// The native store: `prefs.txt` in a folder (created when missing), replaced by a temp file
/// that is flushed to disk and renamed over it.
class FilePrefsStore : public PrefsStore {
 public:
  explicit FilePrefsStore(std::string folder) : folder_(std::move(folder)) {}
  ReadResult read(std::string& text, std::size_t limit, std::string& why) override;
  bool write(const std::string& text, std::string& why) override;
  std::string where() const override;

 private:
  std::string folder_;
};

class Prefs {
 public:
  /// File name inside the preference folder.
  static constexpr const char* kFileName = "prefs.txt";
  /// A stored document larger than this is treated as damaged (a few integers need a few bytes).
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  /// Uses `folder` (created if missing) and reads what it holds. An empty folder name keeps the
  /// values in memory only.
  void open(const std::string& folder);
  /// Uses any store (the browser's storage) and reads what it holds; nullptr keeps the values in
  /// memory only.
  void open(std::unique_ptr<PrefsStore> store);
  /// The folder given to open(folder); empty for any other store.
  const std::string& folder() const { return folder_; }

  int getInt(const std::string& key, int defaultValue = 0) const;
  /// Stores and writes at once. Returns false if the document could not be written (logged once
  /// until a write succeeds again); the value is kept in memory either way.
  bool setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  bool deleteKey(const std::string& key);
  bool deleteAll();
  /// Writes everything now (nothing when the stored document could not be read; true then).
  bool save();
  /// A write failed since the last one that succeeded: the stored document is behind.
  bool unsaved() const { return writeFailing_; }
  /// The stored document could not be read: this run's values live in memory only.
  bool memoryOnly() const { return memoryOnly_; }

  const std::map<std::string, int>& values() const { return values_; }

  /// Document format helpers (exposed for tests).
  static std::string escape(const std::string& raw);
  static bool unescape(const std::string& escaped, std::string& out);
  /// The whole text of a stored document; false (and `out` untouched) when it is damaged.
  static bool parse(const std::string& text, std::map<std::string, int>& out);
  /// The text that parse() reads back as `values`.
  static std::string format(const std::map<std::string, int>& values);

 private:
  void load();
  std::string folder_;
  std::unique_ptr<PrefsStore> store_;
  std::map<std::string, int> values_;
  bool writeFailing_ = false;
  bool memoryOnly_ = false;  // the stored document could not be read: never written over
};

}  // namespace engine
