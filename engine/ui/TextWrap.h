// Breaking a text into lines that fit a width: at spaces (a no-break space U+00A0 holds two
// words together) and at every "\n". A word wider than the width stands alone on its line, wider
// than asked: the caller sees it in the measured width rather than losing letters.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// `width(line)` gives a line's width in the same unit as `maxWidth`.
std::vector<std::string> wrapText(const std::string& text, int maxWidth,
                                  const std::function<int(const std::string&)>& width);

}  // namespace engine
