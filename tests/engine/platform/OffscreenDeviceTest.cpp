// The offscreen device draws textured geometry itself. Its pictures must be SDL's software
// renderer's, pixel for pixel, wherever that renderer draws correctly (triangles small enough
// for its 32-bit sums), and no input may make it read or write outside its pictures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// One call, given unchanged to both renderers. The indices are taken three at a time as triangles,
// and the texture is a position in the list of specs, not a device id.
struct Draw {
  int texture;  // index into the case's textures
  std::vector<DeviceVertex> vertices;
  std::vector<int> indices;
};

// The filter belongs to the texture, so both renderers are given it when the texture is set up and
// not with each draw.
struct TextureSpec {
  int w, h;
  FilterMode filter;
};

/// Texels with every kind of alpha: clear, opaque and in between.
std::vector<std::uint8_t> randomTexels(int w, int h, std::mt19937& rng) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  // A quarter of the texels are clear (kind 0), a quarter opaque (kind 1) and the rest get a
  // random alpha, so the blend's two end cases come up often as well as its middle.
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  for (size_t i = 0; i < px.size(); i += 4) {
    for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(byte(rng));
    const int a = kind(rng);
    px[i + 3] = static_cast<std::uint8_t>(a == 0 ? 0 : a == 1 ? 255 : byte(rng));
  }
  return px;
}

/// SDL's own software renderer on an RGBA surface, drawing each draw in one call.
std::vector<std::uint8_t> drawWithSdl(Vec2i size, const std::vector<TextureSpec>& specs,
                                      const std::vector<std::vector<std::uint8_t>>& texels, const std::vector<Draw>& draws,
                                      Color32 clear) {
  // This format puts the bytes in the order red, green, blue, alpha on either endianness, so the
  // memory can be compared directly with what the device reads back.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  // Draws straight into the surface's memory, so the surface must outlive the renderer.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Texture*> textures;
  for (size_t i = 0; i < specs.size(); ++i) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, specs[i].w, specs[i].h);
    // Without blending, translucent texels would replace what lies below them and the comparison
    // would say nothing about alpha.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, specs[i].filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, texels[i].data(), specs[i].w * 4);
    textures.push_back(t);
  }
  SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(r);
  // The cast relies on DeviceVertex having the memory layout of SDL_Vertex: two floats of
  // position, four colour bytes, two floats of texture coordinate. Reordering the fields of
  // DeviceVertex would break this reference.
  for (const Draw& d : draws)
    SDL_RenderGeometry(r, textures[static_cast<size_t>(d.texture)], reinterpret_cast<const SDL_Vertex*>(d.vertices.data()),
                       static_cast<int>(d.vertices.size()), d.indices.data(), static_cast<int>(d.indices.size()));
  // The renderer may queue its commands. The surface is read directly below, so the queue has to
  // be carried out first.
  SDL_RenderFlush(r);
  std::vector<std::uint8_t> out(static_cast<size_t>(size.x) * size.y * 4);
  // Copied row by row because the surface's pitch may be larger than the row itself. In a picture
  // 200 high, row 0 goes to row 199.
  for (int y = 0; y < size.y; ++y)  // bottom row first, as the device reads back
    std::memcpy(&out[static_cast<size_t>(size.y - 1 - y) * size.x * 4],
                static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                static_cast<size_t>(size.x) * 4);
  // Textures go before their renderer, since destroying it frees what it still owns, and the
  // surface it draws into goes last.
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return out;
}

std::vector<std::uint8_t> drawWithDevice(Vec2i size, const std::vector<TextureSpec>& specs,
                                         const std::vector<std::vector<std::uint8_t>>& texels,
                                         const std::vector<Draw>& draws, Color32 clear) {
  std::string err;
  auto dev = SdlRenderDevice::offscreen(size.x, size.y, err);
  EXPECT_NE(dev, nullptr) << err;
  // An empty picture has the wrong size, so the comparison that follows fails instead of reading
  // out of bounds.
  if (!dev) return {};
  std::vector<std::uint32_t> ids;
  for (size_t i = 0; i < specs.size(); ++i) {
    // The ids are the device's own; their position in this list matches the specs, which is how a
    // draw's texture index finds its id.
    ids.push_back(dev->createTexture(specs[i].w, specs[i].h, specs[i].filter));
    dev->updateTexture(ids.back(), {0, 0, specs[i].w, specs[i].h}, texels[i].data(), specs[i].w * 4);
  }
  dev->clear(clear);
  for (const Draw& d : draws)
    dev->drawGeometry(ids[static_cast<size_t>(d.texture)], d.vertices.data(), static_cast<int>(d.vertices.size()),
                      d.indices.data(), static_cast<int>(d.indices.size()));
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(dev->readPixels({0, 0, size.x, size.y}, out));
  return out;
}

/// Differing pixels, with the first few described.
int countDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                     std::string& firstFew) {
  // A size mismatch gives -1, which can't be taken for the 0 of equal pictures.
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    // All four bytes must be equal, alpha included; there is no tolerance for rounding.
    if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
    // Counts on to the end but describes only the first five, to keep the failure message short.
    if (++n <= 5) {
      const size_t p = i / 4;
      // Both pictures hold the bottom row first, so y counts up from the bottom. At width 320,
      // pixel 643 is reported as (3,2).
      firstFew += " (" + std::to_string(p % width) + "," + std::to_string(p / width) + "): sdl " +
                  std::to_string(a[i]) + "," + std::to_string(a[i + 1]) + "," + std::to_string(a[i + 2]) + "," +
                  std::to_string(a[i + 3]) + " device " + std::to_string(b[i]) + "," + std::to_string(b[i + 1]) + "," +
                  std::to_string(b[i + 2]) + "," + std::to_string(b[i + 3]) + ";";
    }
  }
  return n;
}

// Mirrored: a sprite's corners mirrored on the picture (a negative width or height), so that its
// shared diagonal runs either way. Narrow: sprites 1 to 17 pixels wide, often cut by the
// picture's edges, tinted clear or opaque as often as between.
enum class Shape { Sprite, Turned, Triangles, Mirrored, Narrow };

// The seed settles both the texels and the draws of a case, so a failing picture can be made again
// by running that case alone.
struct MatchCase {
  const char* name;
  Shape shape;
  FilterMode filter;
  unsigned seed;
};

/// A random draw of the given shape, as the renderer sends them (four corners, two triangles)
/// or loose triangles; corners often land off the picture, texel rectangles are whole,
/// mirrored, partial or empty, colours white, tinted or different per corner.
Draw randomDraw(Shape shape, Vec2i size, int textures, std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 7);
  auto coord = [&](float lo, float hi) {
    const float v = lo + (hi - lo) * unit(rng);
    return pick(rng) < 3 ? std::round(v) : v;  // whole pixels too, where edges meet exactly
  };
  Draw d;
  d.texture = std::uniform_int_distribution<int>(0, textures - 1)(rng);
  Color32 tint{255, 255, 255, 255};
  const int colourKind = pick(rng);
  if (colourKind >= 4)
    tint = {static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256),
            static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256)};
  else if (colourKind == 3)
    tint.a = static_cast<std::uint8_t>(rng() % 256);
  const bool perCorner = colourKind == 7;
  auto colour = [&]() {
    if (!perCorner) return tint;
    return Color32{static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256),
                   static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256)};
  };
  if (shape == Shape::Triangles) {
    for (int k = 0; k < 3; ++k)
      d.vertices.push_back({coord(-40, static_cast<float>(size.x) + 40), coord(-40, static_cast<float>(size.y) + 40),
                            colour(), unit(rng), unit(rng)});
    d.indices = {0, 1, 2};
    return d;
  }
  float w = coord(1, 220), h = coord(1, 220);
  float cx = coord(-60, static_cast<float>(size.x) + 60), cy = coord(-60, static_cast<float>(size.y) + 60);
  if (shape == Shape::Narrow) {
    w = static_cast<float>(1 + rng() % 17) + (pick(rng) < 4 ? 0.0f : unit(rng));
    if (pick(rng) < 4) cx = pick(rng) < 4 ? coord(-18, 2) : coord(static_cast<float>(size.x) - 18, static_cast<float>(size.x) + 2);
    const unsigned alpha = rng() % 3;
    if (!perCorner && alpha < 2) tint.a = alpha == 0 ? 0 : 255;
  }
  const bool mirrorX = shape == Shape::Mirrored && pick(rng) < 4, mirrorY = shape == Shape::Mirrored && pick(rng) < 4;
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  switch (pick(rng)) {
    case 0: break;
    case 1: std::swap(v0, v1); break;  // rows stored bottom first: the usual sprite
    case 2: std::swap(u0, u1); break;
    case 3: std::swap(u0, u1), std::swap(v0, v1); break;
    case 4: u0 = unit(rng), u1 = unit(rng), v0 = unit(rng), v1 = unit(rng); break;
    case 5: u1 = u0; break;  // no texels across
    default: v0 = 1, v1 = 0, u0 = 0.25f, u1 = 0.75f; break;
  }
  const float angle = shape == Shape::Turned ? unit(rng) * 6.2831853f : 0.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  auto corner = [&](float dx, float dy, float u, float v) {
    if (mirrorX) dx = w - dx;
    if (mirrorY) dy = h - dy;
    return DeviceVertex{cx + dx * c - dy * s, cy + dx * s + dy * c, colour(), u, v};
  };
  // Bottom-left, bottom-right, top-right, top-left, as the renderer lays out a sprite.
  d.vertices = {corner(0, h, u0, v0), corner(w, h, u1, v0), corner(w, 0, u1, v1), corner(0, 0, u0, v1)};
  d.indices = pick(rng) < 6 ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 1, 3, 1, 2, 3};
  return d;
}

// Lets the test framework show a case by its name instead of its raw bytes. It is found through
// the type's namespace, so it has to stay in the same one as MatchCase.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class OffscreenMatchesSdl : public ::testing::TestWithParam<MatchCase> {};

TEST_P(OffscreenMatchesSdl, PixelForPixel) {
  const MatchCase& mc = GetParam();
  std::mt19937 rng(mc.seed);
  const Vec2i size{320, 200};
  // Odd sizes, a single texel, a one-texel-wide strip (bilinear reads next to it), a square.
  const std::vector<TextureSpec> specs{{37, 23, mc.filter}, {1, 1, mc.filter}, {1, 40, mc.filter}, {64, 64, mc.filter}};
  std::vector<std::vector<std::uint8_t>> texels;
  // The texels and the draws share one generator. Adding or resizing a texture therefore changes
  // all the draws that follow for that seed.
  for (const TextureSpec& s : specs) texels.push_back(randomTexels(s.w, s.h, rng));
  std::vector<Draw> draws;
  // The draws blend over one another in one picture, so an error in an early one can show through
  // later ones, and both sides must keep the same order.
  for (int i = 0; i < 160; ++i) draws.push_back(randomDraw(mc.shape, size, static_cast<int>(specs.size()), rng));
  // The background is not opaque, so the alpha written to the picture is put to the test as well
  // as the colour.
  const Color32 clear{30, 60, 90, 200};
  const auto expected = drawWithSdl(size, specs, texels, draws, clear);
  const auto actual = drawWithDevice(size, specs, texels, draws, clear);
  std::string detail;
  // The message is put together only on failure, after the comparison has filled in the detail.
  EXPECT_EQ(countDifferences(expected, actual, size.x, detail), 0) << detail;
}

INSTANTIATE_TEST_SUITE_P(
    Draws, OffscreenMatchesSdl,
    ::testing::Values(MatchCase{"SpritesNearest", Shape::Sprite, FilterMode::Point, 1},
                      MatchCase{"SpritesBilinear", Shape::Sprite, FilterMode::Bilinear, 2},
                      MatchCase{"MoreSpritesBilinear", Shape::Sprite, FilterMode::Bilinear, 3},
                      MatchCase{"TurnedQuads", Shape::Turned, FilterMode::Bilinear, 4},
                      MatchCase{"LooseTriangles", Shape::Triangles, FilterMode::Point, 5},
                      MatchCase{"MirroredNearest", Shape::Mirrored, FilterMode::Point, 6},
                      MatchCase{"MirroredBilinear", Shape::Mirrored, FilterMode::Bilinear, 7},
                      MatchCase{"NarrowNearest", Shape::Narrow, FilterMode::Point, 8},
                      MatchCase{"NarrowBilinear", Shape::Narrow, FilterMode::Bilinear, 9}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

/// SDL copies two triangles as one rectangle only when their shared diagonal runs from the
/// top-left corner to the bottom-right one; the game's sprite (corners bottom-left first, split
/// bottom-left to top-right once rows are flipped) is filled as two triangles. Seen from outside:
/// a scaled copy follows the texture's filter, two filled triangles never do. The device takes
/// the same path for every layout, so its pictures are SDL's with either filter.
TEST(OffscreenDevice, CopiesARectangleExactlyWhereSdlDoes) {
  struct Layout {
    const char* name;
    bool mirrorX, mirrorY;
    std::vector<int> indices;
    bool copied;
  };
  const std::vector<int> game{0, 1, 2, 0, 2, 3}, other{0, 1, 3, 1, 2, 3};
  const std::vector<Layout> layouts{
      {"the game's sprite", false, false, game, false}, {"split the other way", false, false, other, true},
      {"mirrored across", true, false, game, true},      {"mirrored across, split the other way", true, false, other, false},
      {"mirrored upright", false, true, game, true},     {"mirrored upright, split the other way", false, true, other, false},
      {"turned half round", true, true, game, false},    {"turned half round, split the other way", true, true, other, true},
  };
  std::mt19937 rng(12);
  const Vec2i size{96, 64};
  const std::vector<std::vector<std::uint8_t>> texels{randomTexels(8, 6, rng)};
  const Color32 white{255, 255, 255, 255}, clear{30, 60, 90, 200};
  for (const Layout& l : layouts) {
    const float x0 = 30, y0 = 20, w = 21, h = 15;
    auto corner = [&](float dx, float dy, float u, float v) {
      return DeviceVertex{x0 + (l.mirrorX ? w - dx : dx), y0 + (l.mirrorY ? h - dy : dy), white, u, v};
    };
    const std::vector<Draw> draws{
        {0, {corner(0, h, 0, 0), corner(w, h, 1, 0), corner(w, 0, 1, 1), corner(0, 0, 0, 1)}, l.indices}};
    std::vector<std::uint8_t> sdl[2];
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
      const std::vector<TextureSpec> specs{{8, 6, filter}};
      const int k = filter == FilterMode::Point ? 0 : 1;
      sdl[k] = drawWithSdl(size, specs, texels, draws, clear);
      std::string detail;
      EXPECT_EQ(countDifferences(sdl[k], drawWithDevice(size, specs, texels, draws, clear), size.x, detail), 0)
          << l.name << detail;
    }
    EXPECT_EQ(sdl[0] != sdl[1], l.copied) << l.name;
  }
}

/// A window's software renderer (no accelerated one, or SDL_RENDER_DRIVER=software) is drawn
/// by the same code into the window's own surface, whatever its channel order.
TEST(WindowSoftwareDevice, DrawsTheOffscreenPicture) {
  // The final 0 keeps a video driver already chosen in the environment. It has to come before the
  // video subsystem starts, which is when the variable is read.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Read when a renderer is created, so it must be set before the device is made for the window.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  const Vec2i size{320, 200};
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, size.x, size.y, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string err;
  auto windowDevice = SdlRenderDevice::forWindow(window, err);
  ASSERT_NE(windowDevice, nullptr) << err;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(windowDevice->sdlRenderer(), &info);
  // With an accelerated renderer the rest would compare something other than the software drawing,
  // so the test stops here.
  ASSERT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);

  std::mt19937 rng(11);
  const std::vector<TextureSpec> specs{{37, 23, FilterMode::Bilinear}, {64, 64, FilterMode::Point}};
  std::vector<std::vector<std::uint8_t>> texels;
  for (const TextureSpec& s : specs) texels.push_back(randomTexels(s.w, s.h, rng));
  std::vector<Draw> draws;
  // One draw in three is turned: 40 of the 120, with 80 upright sprites.
  for (int i = 0; i < 120; ++i) draws.push_back(randomDraw(i % 3 ? Shape::Sprite : Shape::Turned, size, 2, rng));
  const Color32 clear{30, 60, 90, 255};
  // The reference is the offscreen device this time and not SDL, so the test shows that the two
  // targets agree with each other.
  const auto offscreen = drawWithDevice(size, specs, texels, draws, clear);

  std::vector<std::uint32_t> ids;
  for (size_t i = 0; i < specs.size(); ++i) {
    ids.push_back(windowDevice->createTexture(specs[i].w, specs[i].h, specs[i].filter));
    windowDevice->updateTexture(ids.back(), {0, 0, specs[i].w, specs[i].h}, texels[i].data(), specs[i].w * 4);
  }
  windowDevice->clear(clear);
  for (const Draw& d : draws)
    windowDevice->drawGeometry(ids[static_cast<size_t>(d.texture)], d.vertices.data(),
                               static_cast<int>(d.vertices.size()), d.indices.data(), static_cast<int>(d.indices.size()));
  std::vector<std::uint8_t> onWindow;
  ASSERT_TRUE(windowDevice->readPixels({0, 0, size.x, size.y}, onWindow));
  // Stops the test before the loop, which indexes both pictures by the size of one. An offscreen
  // device that could not be made gives an empty picture and ends here.
  ASSERT_EQ(onWindow.size(), offscreen.size());
  int differing = 0, drawn = 0;
  for (size_t i = 0; i < onWindow.size(); i += 4) {
    differing += std::memcmp(&onWindow[i], &offscreen[i], 3) != 0;  // a window keeps no alpha
    // Counts pixels that no longer have the background colour. Two blank pictures would also
    // agree, so at least a quarter, over 16000 pixels, must have been changed.
    drawn += onWindow[i] != clear.r || onWindow[i + 1] != clear.g || onWindow[i + 2] != clear.b;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, size.x * size.y / 4) << "the draws cover much of the picture";
  // The device draws into the window's surface, so it goes first, then the window, then the video
  // subsystem.
  windowDevice.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// Draws that SDL would refuse, or that would take a careless filler outside its pictures, draw
/// nothing or stay inside (the address sanitizer build checks the "inside").
TEST(OffscreenDevice, HostileGeometryStaysInsideThePictures) {
  std::string err;
  auto dev = SdlRenderDevice::offscreen(64, 48, err);
  ASSERT_NE(dev, nullptr) << err;
  std::mt19937 rng(9);
  const std::uint32_t tex = dev->createTexture(5, 3, FilterMode::Bilinear);
  // With a single texel, the neighbours that bilinear filtering looks for lie outside the texture
  // on every side.
  const std::uint32_t strip = dev->createTexture(1, 1, FilterMode::Bilinear);
  const auto texels = randomTexels(5, 3, rng);
  dev->updateTexture(tex, {0, 0, 5, 3}, texels.data(), 5 * 4);
  dev->updateTexture(strip, {0, 0, 1, 1}, texels.data(), 4);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Color32 white{255, 255, 255, 255};

  // y0 is the top edge and y1 the bottom, and v0 belongs to the bottom corners. The corners come
  // in the same order as those of a random sprite.
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    return std::vector<DeviceVertex>{
        {x0, y1, white, u0, v0}, {x1, y1, white, u1, v0}, {x1, y0, white, u1, v1}, {x0, y0, white, u0, v1}};
  };
  const std::vector<int> two{0, 1, 2, 0, 2, 3};
  struct Refused {
    const char* name;
    std::vector<DeviceVertex> vertices;
    std::vector<int> indices;
  };
  // The quad covers the whole picture and the first three indices are valid in every row. An
  // untouched picture therefore shows that the whole call is refused, not just the faulty
  // triangle.
  const std::vector<Refused> refused{
      {"u beyond 1", quad(0, 0, 64, 48, 0, 0, 1.5f, 1), two},
      {"negative v", quad(0, 0, 64, 48, 0, -0.1f, 1, 1), two},
      {"NaN texture coordinate", quad(0, 0, 64, 48, nan, 0, 1, 1), two},
      {"index past the end", quad(0, 0, 64, 48, 0, 0, 1, 1), {0, 1, 2, 0, 2, 4}},
      {"negative index", quad(0, 0, 64, 48, 0, 0, 1, 1), {0, 1, 2, 0, 2, -1}},
      {"count not a multiple of three", quad(0, 0, 64, 48, 0, 0, 1, 1), {0, 1, 2, 0}},
  };
  const Color32 clear{10, 20, 30, 255};
  for (const Refused& r : refused) {
    // Cleared for each row, so that a draw wrongly let through is reported under its own name and
    // not under the next one.
    dev->clear(clear);
    dev->drawGeometry(tex, r.vertices.data(), static_cast<int>(r.vertices.size()), r.indices.data(),
                      static_cast<int>(r.indices.size()));
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(dev->readPixels({0, 0, 64, 48}, px));
    bool untouched = true;
    for (size_t i = 0; i < px.size(); i += 4)
      untouched = untouched && px[i] == clear.r && px[i + 1] == clear.g && px[i + 2] == clear.b;
    EXPECT_TRUE(untouched) << r.name;
  }

  // Drawn (or left out) without reaching outside: NaN and infinite corners, corners a billion
  // pixels away, empty and mirrored rectangles, every texture coordinate at the far edge.
  const std::vector<std::vector<DeviceVertex>> wild{
      quad(nan, 0, 64, 48, 0, 0, 1, 1),
      quad(0, 0, inf, 48, 0, 0, 1, 1),
      quad(-inf, -inf, inf, inf, 0, 0, 1, 1),
      quad(-1e9f, -1e9f, 1e9f, 1e9f, 0, 0, 1, 1),
      quad(-1e30f, 10, 1e30f, 20, 1, 1, 0, 0),
      quad(10, 10, 10, 30, 0, 0, 1, 1),
      quad(60, 40, 80, 60, 1, 1, 1, 1),
      quad(-3, -3, 2000, 2000, 0, 1, 1, 0),
      quad(-70000, 5, 70000, 6, 0, 0, 1, 1),
      {{1e9f, 0, white, 1, 1}, {-1e9f, 1e9f, white, 1, 1}, {3, -1e9f, white, 1, 1}},
      {{5, 5, white, 0, 0}, {5, 5, white, 1, 1}, {5, 5, white, 1, 0}},
      {{0, 0, white, 1, 1}, {64, 0, white, 1, 1}, {0, 48, white, 1, 1}},
  };
  for (std::uint32_t t : {tex, strip}) {
    dev->clear(clear);
    for (const auto& v : wild) {
      // Entries with four corners are quads and use the shared two triangles; those with three are
      // a single triangle.
      const std::vector<int> idx = v.size() == 4 ? two : std::vector<int>{0, 1, 2};
      dev->drawGeometry(t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
      // For a quad this passes four vertices, which is not a multiple of three, so the path
      // without indices gets an uneven count as well.
      dev->drawGeometry(t, v.data(), static_cast<int>(v.size()), nullptr, 0);  // no indices: three at a time
    }
    std::vector<std::uint8_t> px;
    // The pixel values are left open, since some of these shapes may be drawn. What counts is that
    // the device gets through them and can still be read.
    EXPECT_TRUE(dev->readPixels({0, 0, 64, 48}, px));
  }
  // Unknown textures and empty draws are nothing.
  const auto v = quad(0, 0, 64, 48, 0, 0, 1, 1);
  // Only tex and strip were created on this device, so this id stands for no texture.
  dev->drawGeometry(9999, v.data(), 4, two.data(), 6);
  // No vertices, while the indices still point at four of them. The next call is the opposite:
  // vertices and an index pointer, but a count of zero.
  dev->drawGeometry(tex, v.data(), 0, two.data(), 6);
  dev->drawGeometry(tex, v.data(), 4, two.data(), 0);
}

}  // namespace
