// A catalogue of words in one language: the on-screen texts for grown-ups under fixed keys, each
// with a note for its translator. One UTF-8 file per language (docs/translating.md):
//
//   # A comment: ignored.
//   #: The note for the translator, about the key below it (several #: lines join).
//   notice.title = Privacy
//
// In a text, "\n" breaks the line and "\\" is one backslash; "{name}" is a placeholder that the
// program fills in (see fill()), so a translation keeps every placeholder of the original.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class Catalogue {
 public:
  struct Entry {
    std::string key;
    std::string text;  ///< with its escapes resolved
    std::string note;  ///< the translator's note, empty when there is none
    int line = 0;      ///< where the key stands in its file
  };

  /// Reads a catalogue's text. False with "line N: why" in `error` for the first fault: a line
  /// that is neither comment, note nor "key = text", a bad key, a key given twice, a bad escape,
  /// text that is not UTF-8. Nothing is kept from a damaged text.
  bool parse(const std::string& text, std::string& error);
  /// Reads a file (at most kMaxFileBytes). False with the path and the reason in `error`.
  bool load(const std::string& path, std::string& error);

  static constexpr std::size_t kMaxFileBytes = 256 * 1024;

  /// The text under `key`, or nullptr.
  const std::string* find(const std::string& key) const;
  /// Entries in file order.
  const std::vector<Entry>& entries() const { return entries_; }

  /// Keys are lower-case letters, digits and "._-", starting with a letter.
  static bool validKey(const std::string& key);
  /// The placeholders of a text ("{reason}" gives "reason"), in order of appearance.
  static std::vector<std::string> placeholders(const std::string& text);
  /// `text` with each "{name}" of `values` replaced; unknown placeholders stay as they are.
  static std::string fill(const std::string& text, const std::map<std::string, std::string>& values);

 private:
  std::vector<Entry> entries_;
  std::map<std::string, size_t> index_;
};

/// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(const std::string& s);
/// The code points of well-formed UTF-8 `s` (what a font must be able to draw).
std::vector<char32_t> codePoints(const std::string& s);

}  // namespace engine
