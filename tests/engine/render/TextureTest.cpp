// Texture buffers, uploads and decoding through the SDL image decoder.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>

#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

using namespace engine;

// Checks the CPU side of textures: the layout of the pixel buffer, clipped uploads, refused input,
// and PNG and SVG files with their cache and late decoding, plus small checks of Material and
// Mesh. The file tests write their own pictures to a temporary folder, load them through the SDL
// decoder and compare bytes, counting rows from the bottom. Tests that expect errors create a
// TestWorld first, because it captures the log they count.
TEST(Texture, PixelsAreAlignedAndBottomRowFirst) {
  auto t = Texture::create(5, 3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t->pixels()) % 64, 0u);
  EXPECT_EQ(t->byteSize(), 5u * 3u * 4u);
  std::vector<Color32> px(15);
  // Index 14 is the last of the 15 texels, so its bytes start at 56.
  px[2 * 5 + 4] = {1, 2, 3, 4};  // (4, 2): top-right texel
  t->setPixels32(px);
  const std::uint8_t* p = t->pixels() + (2 * 5 + 4) * 4;
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[3], 4);
  EXPECT_EQ(t->getPixels32(), px);
}

TEST(Texture, UploadRectCopiesOnlyTheClippedRectangle) {
  auto t = Texture::create(8, 8);
  std::vector<std::uint8_t> src(4 * 4 * 4, 0);
  // The values run from 1 to 64 and are never 0, so a copied texel can't be mistaken for one left
  // at 0.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i + 1);
  struct Case {
    RectI rect;
    RectI expected;  // texels that must change
  };
  // In turn: fully inside, over the top right corner, over the bottom left corner, fully outside,
  // and zero width.
  for (const Case& c : {Case{{2, 3, 4, 4}, {2, 3, 4, 4}}, Case{{6, 6, 4, 4}, {6, 6, 2, 2}}, Case{{-2, -1, 4, 4}, {0, 0, 2, 3}},
                        Case{{9, 0, 4, 4}, {0, 0, 0, 0}}, Case{{0, 0, 0, 4}, {0, 0, 0, 0}}}) {
    auto tex = Texture::create(8, 8);
    // The stride is in bytes: 4 texels of 4 bytes make 16.
    tex->uploadRect(c.rect, src.data(), 16);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t* p = tex->pixels() + (y * 8 + x) * 4;
        const bool inside = x >= c.expected.x && x < c.expected.x + c.expected.w && y >= c.expected.y &&
                            y < c.expected.y + c.expected.h;
        if (inside) {
          // The source is indexed from the rectangle's unclipped corner. With the corner at (-2,
          // -1), texel (0, 0) must come from source (2, 1), byte 24, which holds 25.
          const int sx = x - c.rect.x, sy = y - c.rect.y;
          EXPECT_EQ(p[0], src[static_cast<size_t>((sy * 4 + sx) * 4)]) << x << "," << y;
        } else {
          EXPECT_EQ(p[0], 0) << "texel " << x << "," << y << " outside the rectangle changed";
        }
      }
    // Only what is left after clipping counts: 16 bytes for the 2 by 2 corner and 0 for the empty
    // cases.
    EXPECT_EQ(tex->uploadedBytes(), static_cast<std::uint64_t>(c.expected.w * c.expected.h * 4));
  }
  (void)t;
}

TEST(Texture, WrongSizedPixelsAreRefusedAndLogged) {
  testkit::TestWorld tw;  // captures the log
  tw.expectLog("Texture::setPixels32: 3 pixels given for a 4x4 texture");
  tw.expectLog("Texture::uploadRect: source stride 8 is shorter than a row");
  auto t = Texture::create(4, 4);
  t->setPixels32(std::vector<Color32>(3, Color32{9, 9, 9, 9}));
  // A refused call must leave the texture as it was, not copy the three pixels it got.
  EXPECT_EQ(t->pixels()[0], 0);
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 1u);
  // A row here takes 4 * 4 = 16 bytes, twice the stride given.
  t->uploadRect({0, 0, 4, 4}, t->pixels(), 8);  // stride shorter than a row
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 2u);
}

TEST(Material, DeclaredEmptyPropertyIsValid) {
  auto m = Material::create();
  m->addProperty("_MainTex");
  EXPECT_TRUE(m->hasProperty("_MainTex"));
  // A null texture alone doesn't tell a declared property from an unknown one; hasProperty does.
  EXPECT_EQ(m->getTexture("_MainTex"), nullptr);
  EXPECT_FALSE(m->hasProperty("_Other"));
  auto t = Texture::create(2, 2);
  m->setTexture("_MainTex", t);
  m->addProperty("_MainTex");  // keeps the texture
  EXPECT_EQ(m->getTexture("_MainTex"), t);
  EXPECT_EQ(m->mainTexture(), t);
}

TEST(Mesh, QuadIsCentredWithMatchingUvs) {
  auto q = Mesh::quad(4, 2);
  ASSERT_TRUE(q->valid());
  // Half of 4 by 2 is 2 and 1. Vertices 0 and 2 are opposite corners, so these two and their uvs
  // pin down size, centre and orientation.
  EXPECT_EQ(q->vertices[0], (Vec3{-2, -1, 0}));
  EXPECT_EQ(q->vertices[2], (Vec3{2, 1, 0}));
  EXPECT_EQ(q->uv[0], (Vec2{0, 0}));
  EXPECT_EQ(q->uv[2], (Vec2{1, 1}));
  EXPECT_EQ(q->triangles.size(), 6u);
  // A seventh index can't complete a triangle.
  q->triangles.push_back(7);
  EXPECT_FALSE(q->valid());
}

class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cache outlives a single test, so textures loaded by an earlier one are dropped here.
    Texture::clearLoadCache();
    // The process id keeps test runs at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("carwash_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  // A plain member, not held by a shared pointer, so files loaded through it are decoded at once.
  // The tests of late decoding make their own shared decoder.
  SdlImageDecoder decoder_;
};

TEST_F(TextureFiles, PngRoundTripKeepsRowsAndChannels) {
  std::vector<std::uint8_t> px(3 * 2 * 4);
  // The values wrap past 255 (i = 13 gives 263, stored as 7) but stay distinct over these 24
  // bytes, so a swapped row or channel shows. Alpha varies too.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(20 * i + 3);
  const std::string path = (dir_ / "a.png").string();
  ASSERT_TRUE(writePng(&decoder_, path, 3, 2, px.data()));
  auto t = Texture::load(&decoder_, path);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->width(), 3);
  ASSERT_EQ(t->height(), 2);
  EXPECT_EQ(std::vector<std::uint8_t>(t->pixels(), t->pixels() + px.size()), px);
  // Compares pointers: the second load must return the same object, not an equal one.
  EXPECT_EQ(Texture::load(&decoder_, path), t) << "the same path and size come from the cache";
}

// A picture without alpha (here an RGB PNG) is converted to our channels, opaque, rows kept; one
// in our channels already (above) is taken as it is.
TEST_F(TextureFiles, PngWithoutAlphaComesOutOpaqueInOurChannels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  const std::uint8_t rows[2][6] = {{10, 20, 30, 40, 50, 60}, {70, 80, 90, 100, 110, 120}};  // top row first
  // Copied row by row, because SDL may pad a row beyond its 6 bytes of pixels.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rows[y], 6);
  const std::string path = (dir_ / "rgb.png").string();
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  auto t = Texture::load(&decoder_, path);
  ASSERT_NE(t, nullptr);
  const std::vector<std::uint8_t> bottomUp = {70, 80, 90, 255, 100, 110, 120, 255, 10, 20, 30, 255, 40, 50, 60, 255};
  EXPECT_EQ(std::vector<std::uint8_t>(t->pixels(), t->pixels() + bottomUp.size()), bottomUp);
}

TEST_F(TextureFiles, SvgIsRasterisedAtTheRequestedSizeAndCachedPerSize) {
  const std::string path = (dir_ / "b.svg").string();
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                         "<rect x='0' y='0' width='10' height='5' fill='#ff0000'/>"
                         "<rect x='0' y='5' width='10' height='5' fill='#0000ff'/></svg>";
  auto big = Texture::load(&decoder_, path, 40, 40);
  auto small = Texture::load(&decoder_, path, 8, 8);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(big->width(), 40);
  EXPECT_EQ(small->width(), 8);
  // The size is part of the cache key, so one path can have several textures alive.
  EXPECT_NE(big, small);
  EXPECT_EQ(Texture::load(&decoder_, path, 40, 40), big);
  // The top of the picture (red) is the last row of our bottom-up layout.
  const std::uint8_t* top = big->pixels() + (39 * 40 + 20) * 4;
  const std::uint8_t* bottom = big->pixels() + (0 * 40 + 20) * 4;
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 50);
  EXPECT_GT(bottom[2], 200);
}

TEST_F(TextureFiles, MissingFileOrNoDecoderIsALoggedNull) {
  testkit::TestWorld tw;
  tw.expectLog("none.png': cannot open the file");
  tw.expectLog("none.png': no image decoder");
  EXPECT_EQ(Texture::load(&decoder_, (dir_ / "none.png").string()), nullptr);
  // The count grows by one with each failed load, so each failure logs exactly one error.
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(Texture::load(nullptr, (dir_ / "none.png").string()), nullptr);
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 2u);
}

// File art from a shared decoder waits for its pixels until they are needed, lives on the device
// only once drawn, and comes back (and stays) when read; art something wrote to keeps its copy.
TEST_F(TextureFiles, SvgIsDecodedWhenNeededAndItsCopyDroppedAfterUploadUnlessUsed) {
  // Lets SDL run without a display. The last argument keeps a driver already set in the
  // environment, and the call must come before the device is created.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string path = (dir_ / "c.svg").string();
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                         "<rect x='0' y='0' width='20' height='10' fill='#00ff00'/></svg>";
  auto shared = std::make_shared<SdlImageDecoder>();
  std::string err;
  std::shared_ptr<RenderDevice> dev = SdlRenderDevice::offscreen(64, 64, err);
  ASSERT_NE(dev, nullptr) << err;

  auto drawn = Texture::load(shared.get(), path, 40, 40);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->width(), 40) << "sized from the root element, aspect kept";
  // The 20 by 10 picture is fitted into 40 by 40 with the smaller scale, 2, which gives 40 by 20.
  EXPECT_EQ(drawn->height(), 20);
  EXPECT_EQ(drawn->byteSize(), 40u * 20u * 4u);
  EXPECT_FALSE(drawn->hasCpuCopy()) << "nothing decoded at load";
  // Asking for the device texture makes the pixels, uploads them and lets the CPU copy go.
  EXPECT_NE(drawn->deviceTexture(*dev), 0u);
  EXPECT_FALSE(drawn->hasCpuCopy()) << "only the device keeps it";
  // The const reference picks the read-only pixels(). The non-const one, used further down, hands
  // out memory to write to, and a written texture keeps its copy.
  const std::uint8_t* px = static_cast<const Texture&>(*drawn).pixels();
  ASSERT_TRUE(drawn->hasCpuCopy()) << "a read decodes it again";
  EXPECT_GT(px[(10 * 40 + 20) * 4 + 1], 200);
  EXPECT_LT(px[(10 * 40 + 20) * 4 + 0], 50);
  // Without this the next load of the same path and size would return this texture, already drawn
  // and read, instead of a fresh one.
  Texture::clearLoadCache();
  drawn.reset();

  auto written = Texture::load(shared.get(), path, 40, 40);
  written->pixels()[0] = 7;  // written before its first draw
  ASSERT_NE(written->deviceTexture(*dev), 0u);
  ASSERT_TRUE(written->hasCpuCopy());
  EXPECT_EQ(written->pixels()[0], 7) << "a written texture keeps its copy";
  Texture::clearLoadCache();

  // With a decoder not held by a shared pointer the file is decoded at once, as before.
  auto eager = Texture::load(&decoder_, path, 40, 40);
  ASSERT_NE(eager, nullptr);
  EXPECT_TRUE(eager->hasCpuCopy());
}

// Art whose late decode fails (here its file went away after the load): shown as the
// placeholder when it is first needed, with one error in the log.
TEST_F(TextureFiles, ArtThatFailsItsLateDecodeShowsThePlaceholder) {
  testkit::TestWorld tw;
  tw.expectLog("gone.svg': cannot open the file");
  const std::string path = (dir_ / "gone.svg").string();
  std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                         "<rect width='16' height='16' fill='#00ff00'/></svg>";
  auto shared = std::make_shared<SdlImageDecoder>();
  auto t = Texture::load(shared.get(), path, 16, 16);
  ASSERT_NE(t, nullptr);
  // Makes sure nothing is decoded yet; otherwise removing the file would have no effect on the
  // read below.
  ASSERT_FALSE(t->hasCpuCopy());
  std::filesystem::remove(path);
  const std::uint8_t* px = static_cast<const Texture&>(*t).pixels();
  // The placeholder is opaque magenta, not the green of the file.
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[3], 255);
  // The load itself logged nothing; the single error comes from the read.
  EXPECT_EQ(tw.log().lines(LogLevel::Error).size(), 1u);
}
