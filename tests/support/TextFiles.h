// Reading the files a play-through leaves behind (logs, replays) in tests.
#pragma once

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

}  // namespace testkit
