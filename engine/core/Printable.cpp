/*
 * Copies text for display: ASCII from 0x20 to 0x7E and well-formed UTF-8 sequences pass unchanged,
 * and any other byte becomes a backslash, an x and two hex digits. The appending form does the
 * work on the caller's string; the returning form wraps it.
 */
#include "engine/core/Printable.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at s[i] (2 to 4), or 0.
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which would run past the end when a sequence is cut off.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendPrintable(out, text);
  return out;
}

void appendPrintable(std::string& out, std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // A newline, 0x0A, comes out as \x0A. Only one byte is consumed, so what follows a broken lead
    // byte is examined afresh.
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
    ++i;
  }
}

}  // namespace engine
