/*
 * Splits the text at newlines and fills each line greedily, word by word, asking the caller's
 * `width` before joining a further word.
 */
#include "engine/ui/TextWrap.h"

namespace engine {

std::vector<std::string> wrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t at = 0;
    while (at <= para.size()) {
      size_t sp = para.find(' ', at);
      if (sp == std::string::npos) sp = para.size();
      const std::string word = para.substr(at, sp - at);
      at = sp + 1;
      if (word.empty()) continue;  // runs of spaces count as one
      if (line.empty()) {
        line = word;
      } else if (width(line + " " + word) <= maxWidth) {
        line += " " + word;
      } else {
        // With maxWidth 5 and one unit per character, "ab cd ef" gives "ab cd", then "ef".
        lines.push_back(line);
        line = word;
      }
    }
    // An empty paragraph still adds a line, so "a\n\nb" keeps its blank middle line.
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine
