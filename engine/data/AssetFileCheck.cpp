/*
 * Tries the art and font files under an assets root and turns what it finds wrong into lines of
 * text. Art is decoded in full. A font passes two gates in turn: its table directory is compared
 * with the file's length, and only if that holds is a sample line drawn with it. A bad file never
 * stops the walk: its error joins one list, art first and then fonts, each group sorted by path.
 * An empty list means that nothing failed.
 */
#include "engine/data/AssetFileCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageDecoder.h"
#include "engine/ui/Font.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Fonts store numbers with the high byte first, so 00 01 00 00 reads as 0x00010000 on any machine.
// The caller must make sure that four bytes are there.
std::uint32_t be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

std::string lowerExtension(const fs::path& p) {
  std::string e = p.extension().string();
  // The unsigned char parameter is needed: std::tolower is undefined for a negative char.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

// Files under root/sub with one of the extensions, by their path under the root, sorted.
std::vector<std::string> filesUnder(const std::string& root, const std::string& sub, const std::vector<std::string>& exts) {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code nothing throws here: a root without this folder gives an empty list.
  for (auto it = fs::recursive_directory_iterator(fs::path(root) / sub, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && std::find(exts.begin(), exts.end(), lowerExtension(it->path())) != exts.end())
      out.push_back(fs::relative(it->path(), root, ec).generic_string());
  // A directory walk has no fixed order; sorting keeps the report the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool fontTablesWhole(const unsigned char* data, std::size_t size, std::string& why) {
  if (size < 12) {
    why = "too short for a font";
    return false;
  }
  const std::uint32_t version = be32(data);
  if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */) {
    why = "not a TrueType or OpenType font";
    return false;
  }
  const std::size_t tables = static_cast<std::size_t>(data[4]) << 8 | data[5];
  // A 12-byte header, then 16 bytes per table: 10 tables need 172 bytes. This must hold before the
  // loop reads any record.
  if (tables == 0 || 12 + tables * 16 > size) {
    why = "the font's table directory runs past the end of the file";
    return false;
  }
  for (std::size_t i = 0; i < tables; ++i) {
    const unsigned char* r = data + 12 + i * 16;
    // Offset plus length, added in 64 bits: in 32 bits 0xFFFFFFF0 + 0x20 would wrap to 0x10 and
    // pass.
    const std::uint64_t end = std::uint64_t{be32(r + 8)} + be32(r + 12);
    if (end > size) {
      why = "the font is cut short: its table '" + std::string(reinterpret_cast<const char*>(r), 4) + "' ends at byte " +
            std::to_string(end) + " of " + std::to_string(size);
      return false;
    }
  }
  return true;
}

std::vector<std::string> checkAssetFiles(const std::string& root, Platform& platform) {
  std::vector<std::string> errors;
  ImageDecoder* images = platform.imageDecoder();
  for (const std::string& rel : filesUnder(root, "art", {".svg", ".png"})) {
    if (!images) {
      errors.push_back(rel + ": no image decoder to read it");
      continue;
    }
    // Vector art at a size of its own where it has one, else in a box (as a scene's "@WxH").
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::string why;
    const bool svg = lowerExtension(rel) == ".svg";
    if (!images->decode(root + "/" + rel, svg ? 256 : 0, svg ? 256 : 0, w, h, px, why))
      errors.push_back(rel + ": " + why);
  }
  TextRasterizer* text = platform.textRasterizer();
  for (const std::string& rel : filesUnder(root, "fonts", {".ttf", ".otf"})) {
    std::string bytes, why;
    if (!readWholeFile(root + "/" + rel, bytes)) {
      errors.push_back(rel + ": cannot read the file");
      continue;
    }
    if (!fontTablesWhole(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why)) {
      errors.push_back(rel + ": " + why);
      continue;
    }
    // Asked only after the table check, so a damaged font is reported for its damage even without
    // a rasterizer.
    if (!text) {
      errors.push_back(rel + ": no text rasterizer to draw it");
      continue;
    }
    Font font;
    font.path = root + "/" + rel;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!text->render(font, 32, "Sample 0123456789 %", w, h, px, why)) errors.push_back(rel + ": " + why);
  }
  return errors;
}

}  // namespace engine
