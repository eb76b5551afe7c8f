// Reading the files a play-through leaves behind (logs, replays) in tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

/// The whole file ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

/// The text's lines, without their line ends.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

/// The frame count a replay file states in its "# end: N" comment, or -1.
inline long replayLength(const std::string& text) {
  const auto at = text.rfind("# end: ");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + 7);
}

}  // namespace testkit
