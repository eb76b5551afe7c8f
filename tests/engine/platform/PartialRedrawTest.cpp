// A window's device on an accelerated renderer redraws a frame only where it differs from the one
// on screen: after every kind of change the kept picture must be the picture a whole redraw makes,
// and a small change must cost a small redraw. The offscreen video driver gives an accelerated
// (software GL) renderer without a display; without one the test is skipped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/RecordedFrame.h"
#include "engine/platform/sdl/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Draws lists of textured quads through a device on a hidden window, changes one thing at a time,
// and compares the picture kept by a partial redraw with the one made after invalidate() forces a
// whole redraw. The fixture owns the window and the device; a test makes textures, calls draw(),
// then present(), then reads the result with picture(). The frame on screen is the state that
// carries over from one present to the next, so the order of these calls decides what counts as
// changed. The last test needs no window: it builds pairs of recorded frames by hand and checks
// the rectangles frameDamage() returns for them.
constexpr int kW = 320, kH = 200;

struct Quad {
  float x, y, w, h;
  std::uint32_t texture;
  Color32 color{255, 255, 255, 255};
};

class PartialRedraw : public ::testing::Test {
 protected:
  // A skip or a failed assertion returns from here at once and the test body does not run, but
  // TearDown() still does, so it can meet a null window or device.
  void SetUp() override {
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    window_ = SDL_CreateWindow("partial", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
    if (!window_) GTEST_SKIP() << "no GL window: " << SDL_GetError();
    std::string err;
    device_ = SdlRenderDevice::forWindow(window_, err);
    ASSERT_TRUE(device_) << err;
    if (!device_->redrawsChangesOnly() && device_->outputSize().x > 0) {
      // Decided at the first frame: draw one to know.
      device_->clear({0, 0, 0, 255});
      device_->present();
    }
    if (!device_->redrawsChangesOnly()) GTEST_SKIP() << "the renderer keeps no picture of its own";
  }
  void TearDown() override {
    // The device was made for this window, so it goes first, while the window still exists.
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_VideoQuit();
  }

  // Fills a w by h texture with four bytes a pixel, in a pattern that varies along it, so a
  // shifted or stale redraw shows up in the bytes. Sums wrap at 256: seed 90 gives a first green
  // byte of 270 - 256 = 14.
  std::uint32_t texture(int w, int h, std::uint8_t seed) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = static_cast<std::uint8_t>(seed + i * 7);
      px[i + 1] = static_cast<std::uint8_t>(seed * 3 + i);
      px[i + 2] = static_cast<std::uint8_t>(200 - seed);
      px[i + 3] = static_cast<std::uint8_t>((i / 4) % 3 == 0 ? 255 : 140);  // some of it see-through
    }
    const std::uint32_t id = device_->createTexture(w, h, FilterMode::Bilinear);
    device_->updateTexture(id, {0, 0, w, h}, px.data(), w * 4);
    return id;
  }

  // Issues the whole frame but leaves present() to the caller. Quads go out in list order, so a
  // later one blends over an earlier one.
  void draw(const std::vector<Quad>& quads) {
    device_->clear({30, 60, 90, 255});
    for (const Quad& q : quads) {
      const DeviceVertex v[4] = {{q.x, q.y, q.color, 0, 0}, {q.x + q.w, q.y, q.color, 1, 0},
                                 {q.x + q.w, q.y + q.h, q.color, 1, 1}, {q.x, q.y + q.h, q.color, 0, 1}};
      // Two triangles sharing the diagonal from corner 0 to corner 2.
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      device_->drawGeometry(q.texture, v, 4, idx, 6);
    }
  }
  std::vector<std::uint8_t> picture() {
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(device_->readPixels({0, 0, kW, kH}, px));
    return px;
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
};

}  // namespace

TEST_F(PartialRedraw, EveryKindOfChangeEndsInThePictureOfAWholeRedraw) {
  const std::uint32_t back = texture(16, 16, 1), a = texture(8, 8, 50), b = texture(5, 9, 90);
  // The first quad fills the picture and the others overlap it, partly see-through, so a damaged
  // area comes out right only if all layers under it are drawn again in order. The fractional
  // sizes put edges between pixels.
  std::vector<Quad> quads = {{0, 0, kW, kH, back}, {40, 30, 60, 50, a}, {70, 60, 50.5f, 40.25f, b},
                             {200, 120, 30, 30, 0, {250, 10, 10, 180}}, {150, 20, 90, 70, a, {255, 255, 255, 128}}};
  draw(quads);
  device_->present();

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps add up: each works on the list as the one before left it. The erase, for instance,
  // removes the quad that was moved far, and the last step puts a quad at x 400, wholly outside
  // the 320 wide picture, so only its old place needs redrawing.
  const Step steps[] = {
      {"a quad moved by a fraction of a pixel", [&] { quads[2].x += 0.37f; }},
      {"a quad moved far", [&] { quads[1].x = 230, quads[1].y = 140; }},
      {"a colour changed", [&] { quads[3].color = {10, 250, 10, 200}; }},
      {"a texture's pixels changed",
       [&] {
         // Four pixels of four bytes, two to a row, hence the pitch of 8. No vertex changes in
         // this step, so the difference has to be found through the texture.
         const std::uint8_t px[4 * 4] = {255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 255, 9, 9, 9, 9};
         device_->updateTexture(b, {1, 1, 2, 2}, px, 8);
       }},
      {"a draw came in between", [&] { quads.insert(quads.begin() + 2, Quad{100, 100, 40, 40, b}); }},
      {"a draw went", [&] { quads.erase(quads.begin() + 1); }},
      {"a draw went off the picture", [&] { quads.back().x = 400; }},
  };
  const long long whole = static_cast<long long>(kW) * kH;
  for (const Step& s : steps) {
    s.change();
    draw(quads);
    device_->present();
    EXPECT_GT(device_->lastRedrawnPixels(), 0) << s.what;
    EXPECT_LT(device_->lastRedrawnPixels(), whole) << s.what << ": drawn whole";
    const std::vector<std::uint8_t> kept = picture();
    // Without this the same list drawn again would count as unchanged and be skipped, and the kept
    // picture would be compared with itself.
    device_->invalidate();
    draw(quads);
    device_->present();
    EXPECT_EQ(device_->lastRedrawnPixels(), whole);
    const std::vector<std::uint8_t> redrawn = picture();
    ASSERT_EQ(kept.size(), redrawn.size());
    long differing = 0;
    // Walks whole pixels and compares the three colour bytes; the fourth is left out.
    for (size_t i = 0; i < kept.size(); i += 4)
      differing += kept[i] != redrawn[i] || kept[i + 1] != redrawn[i + 1] || kept[i + 2] != redrawn[i + 2];
    EXPECT_EQ(differing, 0) << s.what;
  }
  // An unchanged frame is not drawn at all.
  draw(quads);
  // The loop ended with a whole redraw of this same list, so nothing differs from the frame on
  // screen.
  device_->present();
  EXPECT_TRUE(device_->lastPresentSkipped());
  EXPECT_EQ(device_->lastRedrawnPixels(), 0);
}

TEST(FrameDamage, DamageCoversTheDrawsThatDifferInBothFramesAndNothingElse) {
  // Builds a frame of one triangle per pair of x position and texture id. Each spans x to x + 20
  // and 10 to 30 in height.
  auto frame = [](std::initializer_list<std::pair<float, std::uint32_t>> xs) {
    RecordedFrame f;
    f.reset({0, 0, 0, 255}, {1000, 500});
    for (auto [x, tex] : xs) {
      const DeviceVertex v[3] = {{x, 10, {}, 0, 0}, {x + 20, 10, {}, 1, 0}, {x, 30, {}, 0, 1}};
      const int idx[3] = {0, 1, 2};
      f.add(tex, v, 3, idx, 3);
    }
    return f;
  };
  struct Case {
    const char* what;
    RecordedFrame shown, now;
    // Textures whose pixels changed between the two frames; their draws are damaged even where the
    // geometry is equal.
    std::vector<std::uint32_t> changedTextures;
    std::vector<RectI> damage;
  };
  // The triangle's bounds grown by one pixel on each side: x 100 to 120 becomes 99 to 121, and 10
  // to 30 becomes 9 to 31, so 22 by 22. In the merging case, 99 to 121 and 109 to 131 join into 99
  // to 131, which is 32 wide.
  const RectI at100{99, 9, 22, 22}, at500{499, 9, 22, 22}, at800{799, 9, 22, 22};
  const Case cases[] = {
      {"nothing changed", frame({{100, 1}, {500, 2}}), frame({{100, 1}, {500, 2}}), {}, {}},
      {"one moved: where it was and where it is", frame({{100, 1}, {500, 2}}), frame({{100, 1}, {800, 2}}), {},
       {at500, at800}},
      {"a texture changed: every draw of it", frame({{100, 1}, {500, 2}, {800, 1}}),
       frame({{100, 1}, {500, 2}, {800, 1}}), {1}, {at100, at800}},
      {"one came in between", frame({{100, 1}, {800, 3}}), frame({{100, 1}, {500, 2}, {800, 3}}), {}, {at500}},
      {"one went", frame({{100, 1}, {500, 2}, {800, 3}}), frame({{100, 1}, {800, 3}}), {}, {at500}},
      {"near ones merge", frame({{100, 1}}), frame({{110, 1}}), {}, {{99, 9, 32, 22}}},
  };
  for (const Case& c : cases) {
    std::vector<RectI> out;
    frameDamage(c.shown, c.now, c.changedTextures, 8, out);
    // Sorting both lists by the same key keeps the order in which rectangles are found out of the
    // comparison.
    auto key = [](const RectI& r) { return std::tuple(r.x, r.y, r.w, r.h); };
    std::vector<RectI> got = out, want = c.damage;
    std::sort(got.begin(), got.end(), [&](auto& p, auto& q) { return key(p) < key(q); });
    std::sort(want.begin(), want.end(), [&](auto& p, auto& q) { return key(p) < key(q); });
    EXPECT_EQ(got, want) << c.what;
  }
  // Too many apart: merged down to the limit, still covering every one.
  RecordedFrame shown = frame({{0, 1}, {100, 1}, {200, 1}, {300, 1}}), now = frame({{0, 1}, {100, 1}, {200, 1}, {300, 1}});
  std::vector<RectI> out;
  // The frames are equal, so the changed texture alone damages all four draws. Two rectangles must
  // then hold four boxes of 22 by 22 and the gaps they bridge, so their area cannot be below 1936.
  frameDamage(shown, now, {1}, 2, out);
  EXPECT_LE(out.size(), 2u);
  EXPECT_GE(areaOf(out), 4 * 22 * 22);
}
