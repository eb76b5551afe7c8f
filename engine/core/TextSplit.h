// A text taken apart line by line and word by word, as the C++ streams would take it, without
// them: the web build carries none of the streams' code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The lines of a text in turn, as std::getline gives them: split at '\n', which no line keeps;
/// a last line without its '\n' counts, and none follows a final '\n'. The text must outlive it.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  /// The next line into `line`; false when the text is used up.
  bool next(std::string& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line.assign(text_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

/// The next word of `text` from `at` on into `word`, as a stream's `>>` reads a string: white
/// space (" \t\n\v\f\r") skipped, then everything up to the next white space or the end, a NUL
/// byte included; `at` moves past it. False when only white space is left.
inline bool nextWord(std::string_view text, std::size_t& at, std::string& word) {
  constexpr std::string_view space = " \t\n\v\f\r";
  const std::size_t start = text.find_first_not_of(space, at);
  if (start == std::string_view::npos) {
    at = text.size();
    return false;
  }
  std::size_t end = text.find_first_of(space, start);
  if (end == std::string_view::npos) end = text.size();
  word.assign(text.substr(start, end - start));
  at = end;
  return true;
}

}  // namespace engine
