// The art and font files under an assets root, read to their last byte: what a check passes
// the game can draw. A cut-short file whose beginning still parses (an SVG without its end, a
// font whose tables run past the end of the file) is an error here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Platform;

/// Every .svg and .png under art/ decoded through the platform's image decoder, and every .ttf
/// and .otf under fonts/ checked whole and drawn through its text rasterizer; one error line
/// per bad file ("art/x.svg: why"). A missing decoder or rasterizer is itself an error.
std::vector<std::string> checkAssetFiles(const std::string& assetsRoot, Platform& platform);

/// Whether the bytes of a TrueType/OpenType font hold every table its directory lists; false
/// with the reason.
bool fontTablesWhole(const unsigned char* data, std::size_t size, std::string& why);

}  // namespace engine
