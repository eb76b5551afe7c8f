// The size limits of the readers of outside data: images (file, declared size, raster size),
// sounds, input files and scenes. Beyond them a file is refused with a message, before
// anything is allocated for what it claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/ClipProbe.h"
#include "engine/data/InputFile.h"
#include "engine/data/SceneLibrary.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Builds just the start of a PNG: the signature, the IHDR header, then width and height in
// big-endian order, so 8193 becomes the bytes 00 00 20 01. There is no checksum or pixel data
// after it, so a case using it can only test what is decided from the header.
std::string png(std::uint32_t w, std::uint32_t h) {
  // The explicit length keeps the zero bytes inside the literal; without it the string would end
  // at the first one. The 16 bytes are 8 of signature, 4 of chunk length and 4 of chunk name.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s + std::string("\x08\x06\0\0\0", 5);
}

// The attributes go into the root element unchanged, so an empty string gives a drawing that
// declares no size at all.
std::string svg(const std::string& attributes) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect width=\"10\" height=\"10\"/></svg>";
}

struct Decoded {
  bool ok;
  int w, h;
  std::string error;
};

// A tw or th of 0 asks for no particular raster size on that side. The pixels are dropped, as the
// cases compare only the result, the size and the message.
Decoded decode(const std::string& bytes, bool isSvg, int tw = 0, int th = 0) {
  Decoded d{false, 0, 0, ""};
  std::vector<std::uint8_t> px;
  d.ok = engine::SdlImageDecoder::decodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), isSvg,
                                              tw, th, d.w, d.h, px, d.error);
  return d;
}

TEST(ReaderLimits, ImagesBeyondTheLimitsAreRefusedBeforeDecoding) {
  // A case with an error expects a refusal whose message starts with that text, and its w and h
  // are not looked at. A case without one expects exactly w x h.
  struct Case {
    std::string what, bytes;
    bool isSvg;
    int tw, th;
    std::string error;  // empty: decodes
    int w = 0, h = 0;
  };
  // Two limits are at work. 8193 x 1 has few pixels but too long a side, while 5000 x 5000 has
  // allowed sides but 25,000,000 pixels. The thin drawing shows the pixel limit: 8192 x 2048 is
  // 16,777,216, so its height stops at 2048 and its width of 2.048 becomes 3. Millimetres count at
  // 96 pixels an inch: 10mm is 37.8, giving 38.
  const std::vector<Case> cases = {
      {"a PNG claiming 100000 x 100000", png(100000, 100000), false, 0, 0, "the PNG's size 100000x100000 is too large"},
      {"a PNG claiming 8193 x 1", png(8193, 1), false, 0, 0, "the PNG's size 8193x1 is too large"},
      {"a PNG claiming 0 x 5", png(0, 5), false, 0, 0, "the PNG's size 0x5 is empty"},
      {"not a PNG", "GIF89a", false, 0, 0, "not a PNG image"},
      {"an SVG claiming 100000 x 10", svg("width=\"100000\" height=\"10\""), true, 0, 0, "the SVG's own size 100000x10 is too large"},
      {"an SVG claiming 5000 x 5000", svg("width=\"5000\" height=\"5000\""), true, 0, 0, "the SVG's own size 5000x5000 is too large"},
      {"an SVG of no size", svg(""), true, 0, 0, "the SVG declares no width and height"},
      {"an SVG in percent", svg("width=\"50%\" height=\"10\""), true, 0, 0, "the SVG declares no width and height"},
      {"a raster size over the limit", svg("width=\"10\" height=\"10\""), true, 9000, 10, "the raster size 9000x10 is too large"},
      {"a raster size of too many pixels", svg("width=\"10\" height=\"10\""), true, 5000, 5000, "the raster size 5000x5000 is too large"},
      {"an SVG of no size at a raster size", svg(""), true, 64, 64, "", 64, 64},
      {"an SVG sized by its viewBox", svg("viewBox=\"0 0 30 40\""), true, 0, 0, "", 30, 40},
      {"an SVG in millimetres", svg("width=\"10mm\" height=\"1in\""), true, 0, 0, "", 38, 96},
      // One side asked: the other gets what the pixel limit leaves, so a thin drawing stays bounded.
      {"a very thin SVG at a width", svg("width=\"1\" height=\"1000\""), true, 8192, 0, "", 3, 2048},
      {"a wide SVG at a width", svg("width=\"100\" height=\"50\""), true, 64, 0, "", 64, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Decoded d = decode(c.bytes, c.isSvg, c.tw, c.th);
    if (c.error.empty()) {
      ASSERT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.w, c.w);
      EXPECT_EQ(d.h, c.h);
    } else {
      EXPECT_FALSE(d.ok);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the message may go on with more detail.
      EXPECT_EQ(d.error.rfind(c.error, 0), 0u) << d.error;
    }
  }
  // One byte over the limit, and nothing but spaces: getting the size message, not a parse error,
  // shows that the length is checked first.
  std::string huge(engine::kMaxImageFileBytes + 1, ' ');
  Decoded d = decode(huge, true);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, "the file is larger than 16 MiB");
}

TEST(ReaderLimits, EverySvgOfTheGameDeclaresTheSizeItIsDrawnAt) {
  int checked = 0;
  for (auto& e : fs::recursive_directory_iterator(CARWASH_SOURCE_DIR "/assets/art")) {
    if (e.path().extension() != ".svg") continue;
    SCOPED_TRACE(e.path().string());
    std::ifstream in(e.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double w = 0, h = 0;
    // A file without a usable size ends the test here, and the trace above names it.
    ASSERT_TRUE(engine::svgDeclaredSize(text.data(), text.size(), w, h));
    // The casts drop fractions, so a declared 100.5 is checked as 100.
    EXPECT_TRUE(engine::imageSizeAllowed(static_cast<long long>(w), static_cast<long long>(h)));
    ++checked;
  }
  // Guards against a walk that finds no drawings, which would otherwise pass without checking
  // anything.
  EXPECT_GT(checked, 10);
}

class FileLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("carwash-limits-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
  }
  void TearDown() override { fs::remove_all(dir); }
  // A file of `bytes` that starts with `head` (sparse: nothing is written past the head).
  std::string make(const std::string& name, const std::string& head, std::uintmax_t bytes) {
    const fs::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the head is on disk before the
    // file is resized. The name may hold a subfolder, but that must already exist.
    std::ofstream(p, std::ios::binary) << head;
    fs::resize_file(p, bytes);
    return p.string();
  }
  fs::path dir;
};

TEST_F(FileLimits, SoundsInputFilesAndScenesOverTheirLimitsAreRefused) {
  const std::string wavHead = std::string("RIFF\0\0\0\0WAVE", 12);
  // The probe has no error text: a refused sound is reported as a length of 0.
  EXPECT_EQ(engine::probeClipLength(make("big.wav", wavHead, engine::kMaxSoundFileBytes + 1)), 0.0f);

  std::vector<engine::TimedInputEvent> events;
  std::string error;
  const std::string input = make("big.txt", "0 back\n", engine::kMaxInputFileBytes + 1);
  EXPECT_FALSE(engine::readInputFile(input, events, error));
  EXPECT_EQ(error, "input file '" + input + "' is larger than 64 MiB");

  // The head is a complete scene and the rest reads as zeros. It must lie in the scenes folder,
  // where the library looks for the name Big under the installed root.
  make("scenes/Big.json", "{\"objects\": []}", engine::SceneLibrary::kMaxSceneFileBytes + 1);
  testkit::TestWorld tw;
  auto& lib = tw.world().service<engine::SceneLibrary>();
  lib.install(dir.string());
  std::vector<std::string> errors;
  EXPECT_FALSE(lib.build("Big", errors));
  EXPECT_EQ(errors, (std::vector<std::string>{"scenes/Big.json: the file is larger than 16 MiB"}));
}

}  // namespace
