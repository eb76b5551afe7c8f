/*
 * Turns the text of a word list into entries kept in file order, plus an index from each key to
 * its entry's position. A file passes its type and size checks before it is read whole and handed
 * to the parser, which checks the encoding first and then works line by line. Entries and index
 * are built aside and replace the old ones together only at the end, so a failed reload leaves the
 * earlier words in use. Lookups go through the index, while the placeholder helpers work on
 * whatever text they are given.
 */
#include "engine/ui/Catalogue.h"

#include <filesystem>

#include "engine/core/FileInput.h"
#include "engine/core/TextSplit.h"

namespace engine {

namespace {

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// One pass from left to right, so an escaped backslash followed by n stays a backslash and an n.
// On failure `out` holds the part decoded so far.
bool unescape(const std::string& in, std::string& out, std::string& why) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) {
      why = "a lone backslash at the end of the text";
      return false;
    }
    const char c = in[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == '\\') {
      out += '\\';
    } else {
      why = std::string("unknown escape \\") + c + " (only \\n and \\\\)";
      return false;
    }
  }
  return true;
}

// Decodes the code point at s[i] into cp and moves i past it; false (i unchanged) when the
// bytes there are not well-formed UTF-8.
bool decodeAt(const std::string& s, size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  char32_t min = 0;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    n = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // i + n is the last byte of the sequence and must lie inside the string: a three-byte lead at 0
  // in a two-byte string gives 2 >= 2 and fails.
  if (i + n >= s.size()) return false;
  for (size_t k = 1; k <= n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (t & 0x3F);
  }
  // `min` catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte form must
  // reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += n + 1;
  return true;
}

}  // namespace

bool isUtf8(const std::string& s) {
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();)
    if (!decodeAt(s, i, cp)) return false;
  return true;
}

// After a bad byte decoding resumes at the next one, so E2 82 41 yields only 0x41.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();) {
    if (decodeAt(s, i, cp))
      out.push_back(cp);
    else
      ++i;  // not UTF-8: skipped (isUtf8 tells)
  }
  return out;
}

bool Catalogue::validKey(const std::string& key) {
  if (key.empty() || key[0] < 'a' || key[0] > 'z') return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

std::vector<std::string> Catalogue::placeholders(const std::string& text) {
  std::vector<std::string> out;
  // The search resumes just after the opening brace, not after the closing one, so "{a {b}" still
  // yields "b". A repeated name is listed each time.
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const size_t end = text.find('}', at + 1);
    if (end == std::string::npos) break;
    const std::string name = text.substr(at + 1, end - at - 1);
    if (validKey(name)) out.push_back(name);
  }
  return out;
}

std::string Catalogue::fill(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const size_t end = text.find('}', at + 1);
    if (end == std::string::npos) break;
    auto it = values.find(text.substr(at + 1, end - at - 1));
    // `from` stays put, so the unknown placeholder is copied along with the next stretch of plain
    // text.
    if (it == values.end()) continue;
    out.append(text, from, at - from);
    out += it->second;
    from = end + 1;
    // Continues behind the placeholder in the source text, so braces inside an inserted value are
    // never expanded.
    at = end;
  }
  out.append(text, from, std::string::npos);
  return out;
}

bool Catalogue::parse(const std::string& text, std::string& error) {
  std::vector<Entry> entries;
  std::map<std::string, size_t> index;
  std::string note;
  // Line by line, as std::getline splits them, without a stream: a stream hands out its
  // characters one call at a time, which the page pays for at every start.
  TextLines in(text);
  std::string raw;
  int line = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  if (!isUtf8(text)) {
    // Find the line for the message.
    TextLines again(text);
    while (again.next(raw)) {
      ++line;
      if (!isUtf8(raw)) return fail("the text is not UTF-8");
    }
    return fail("the text is not UTF-8");
  }
  while (in.next(raw)) {
    ++line;
    // Left in place, the mark would become part of the first key or hide a leading #.
    if (line == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a byte-order mark
    const std::string s = trim(raw);
    if (s.empty()) continue;
    // Must come before the plain # test, which would drop notes as comments.
    if (s.rfind("#:", 0) == 0) {
      const std::string part = trim(s.substr(2));
      if (!part.empty()) note += (note.empty() ? "" : " ") + part;
      continue;
    }
    if (s[0] == '#') continue;
    // The first = splits, so "a = b = c" gives key "a" and text "b = c".
    const size_t eq = s.find('=');
    if (eq == std::string::npos) return fail("expected \"key = text\", a comment (#) or a note (#:)");
    Entry e;
    e.key = trim(s.substr(0, eq));
    e.line = line;
    if (!validKey(e.key))
      return fail("bad key '" + e.key + "' (lower-case letters, digits and . _ -, starting with a letter)");
    if (index.count(e.key)) return fail("key '" + e.key + "' is given twice (first on line " +
                                        std::to_string(entries[index[e.key]].line) + ")");
    std::string why;
    // Trimmed before unescaping, so an escaped line break at either end of the text survives.
    if (!unescape(trim(s.substr(eq + 1)), e.text, why)) return fail(why);
    if (e.text.empty()) return fail("key '" + e.key + "' has no text");
    e.note = std::move(note);
    note.clear();
    // Taken before the push, the size is the new entry's position.
    index[e.key] = entries.size();
    entries.push_back(std::move(e));
  }
  entries_ = std::move(entries);
  index_ = std::move(index);
  return true;
}

bool Catalogue::load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": cannot read the file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // If the size cannot be had, the limit is skipped and the read below decides.
  if (!ec && size > kMaxFileBytes) {
    error = path + ": larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB";
    return false;
  }
  std::string text;
  if (!readWholeFile(path, text)) {
    error = path + ": cannot read the file";
    return false;
  }
  std::string why;
  if (!parse(text, why)) {
    error = path + ", " + why;
    return false;
  }
  return true;
}

// The pointer leads into the stored entries, so it must not be kept across a later successful
// parse or load.
const std::string* Catalogue::find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].text;
}

}  // namespace engine
