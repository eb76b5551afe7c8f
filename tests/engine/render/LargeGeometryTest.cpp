// Large textured geometry on the offscreen (software) device: a screen-sized canvas texture on
// a quad as big as the view or bigger, turned or reaching far outside it, is drawn with the
// right texels and does not crash. SDL's software filler overflows on such triangles: the
// offscreen device fills them itself, whole; a window's software renderer gets them cut first
// (SoftwareGeometry), and the cutting is checked here too.
#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenWorld.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using rendertest::OffscreenWorld;

namespace {

constexpr int kBlock = 64;  // texels per colour block of the test pattern

/// The colour of texel (x, y) of the pattern: one colour per 64x64 block.
Color32 blockColor(int x, int y) {
  return {static_cast<std::uint8_t>((x / kBlock) * 8), static_cast<std::uint8_t>((y / kBlock) * 14), 200, 255};
}

AssetRef<Texture> patternTexture(int w, int h) {
  AssetRef<Texture> t = Texture::create(w, h);
  std::vector<Color32> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = blockColor(x, y);
  t->setPixels32(px);
  return t;
}

struct BigQuadCase {
  const char* name;
  Vec2i view;
  Vec2i texture;
  float quadHeight;  // world units; the camera shows 10
  float angle;       // degrees about z
};

class LargeQuad : public ::testing::TestWithParam<BigQuadCase> {};

TEST_P(LargeQuad, ShowsEveryTexelWhereItBelongs) {
  const BigQuadCase& c = GetParam();
  OffscreenWorld ow(c.view);
  const float aspect = static_cast<float>(c.view.x) / static_cast<float>(c.view.y);
  const float quadW = c.quadHeight * aspect, quadH = c.quadHeight;
  ow.build([&](World& w) {
    Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    Object& o = w.createObject("Canvas");
    o.transform().setLocalRotation(c.angle);
    o.addComponent<MeshFilter>().mesh = Mesh::quad(quadW, quadH);
    auto material = Material::create();
    material->setTexture("_MainTex", patternTexture(c.texture.x, c.texture.y));
    o.addComponent<MeshRenderer>().material = material;
  });
  ow.step();
  ow.snap();
  ASSERT_EQ(ow.pixels().size(), static_cast<size_t>(c.view.x) * c.view.y * 4);

  // Each sampled pixel shows the texel its world point maps to (away from block borders).
  const float unitsPerPixel = 10.0f / static_cast<float>(c.view.y);
  const float rad = c.angle * 3.14159265f / 180.0f;
  int checked = 0, wrong = 0;
  for (int sy = 3; sy < c.view.y - 3; sy += 17)
    for (int sx = 3; sx < c.view.x - 3; sx += 17) {
      const float wx = (sx + 0.5f - c.view.x * 0.5f) * unitsPerPixel, wy = (sy + 0.5f - c.view.y * 0.5f) * unitsPerPixel;
      // Into the quad's own frame.
      const float lx = std::cos(rad) * wx + std::sin(rad) * wy, ly = -std::sin(rad) * wx + std::cos(rad) * wy;
      const float tx = (lx / quadW + 0.5f) * c.texture.x, ty = (ly / quadH + 0.5f) * c.texture.y;
      if (tx < 0 || ty < 0 || tx >= c.texture.x || ty >= c.texture.y) continue;
      const float bx = std::fmod(tx, kBlock), by = std::fmod(ty, kBlock);
      if (bx < 4 || by < 4 || bx > kBlock - 4 || by > kBlock - 4) continue;  // too close to a block border
      ++checked;
      const Color32 want = blockColor(static_cast<int>(tx), static_cast<int>(ty)), got = ow.at(sx, sy);
      if (!rendertest::near(got, want, 2)) {
        if (++wrong <= 5) ADD_FAILURE() << "pixel " << sx << "," << sy << " got " << rendertest::str(got) << " want " << rendertest::str(want);
      }
    }
  EXPECT_GT(checked, 100);
  // A quad covering the whole view leaves no pixel of the background (no crack between pieces).
  if (c.angle == 0 && c.quadHeight >= 10) {
    int background = 0;
    for (int sy = 0; sy < c.view.y; ++sy)
      for (int sx = 0; sx < c.view.x; ++sx) background += ow.at(sx, sy) == Color32{0, 0, 255, 255};
    EXPECT_EQ(background, 0);
  }
  EXPECT_EQ(wrong, 0) << "of " << checked;
}

INSTANTIATE_TEST_SUITE_P(
    Offscreen, LargeQuad,
    ::testing::Values(BigQuadCase{"Canvas1080pLargerThanView", {1280, 720}, {1920, 1080}, 12, 0},
                      BigQuadCase{"Canvas1080pFillingAView1080p", {1920, 1080}, {1920, 1080}, 10, 0},
                      BigQuadCase{"Canvas1080pFillingAView720p", {1280, 720}, {1920, 1080}, 10, 0},
                      BigQuadCase{"Canvas1080pFarLargerThanView", {1280, 720}, {1920, 1080}, 400, 0},
                      BigQuadCase{"Canvas1080pTurned", {1280, 720}, {1920, 1080}, 11, 20},
                      BigQuadCase{"Canvas640x360FillingAView720p", {1280, 720}, {640, 360}, 10, 0},
                      BigQuadCase{"Small", {320, 180}, {320, 180}, 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The cutting itself, without a device ---------------------------------------------------

DeviceVertex vtx(float x, float y, float u, float v, Color32 c = {255, 255, 255, 255}) { return {x, y, c, u, v}; }

/// Barycentric weights of p in triangle (a, b, c); false when outside (with a margin).
bool weights(const DeviceVertex& a, const DeviceVertex& b, const DeviceVertex& c, float px, float py, float w[3]) {
  const double d = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
  if (d == 0) return false;
  w[0] = static_cast<float>(((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / d);
  w[1] = static_cast<float>(((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / d);
  w[2] = 1 - w[0] - w[1];
  return w[0] >= -1e-5f && w[1] >= -1e-5f && w[2] >= -1e-5f;
}

struct CutCase {
  const char* name;
  std::vector<DeviceVertex> vertices;
  std::vector<int> indices;
  Vec2i texture;
};

class SoftwareCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(SoftwareCut, CoversTheViewOnceWithTheSameMapping) {
  const CutCase& c = GetParam();
  const Vec2i view{1280, 720};
  std::vector<DeviceVertex> outV;
  std::vector<int> outI;
  ASSERT_TRUE(fitToSoftwareRasterizer(c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                                      static_cast<int>(c.indices.size()), view, c.texture.x, c.texture.y, outV, outI));
  ASSERT_EQ(outI.size() % 3, 0u);
  for (size_t t = 0; t < outI.size(); t += 3) {
    const DeviceVertex &a = outV[outI[t]], &b = outV[outI[t + 1]], &d = outV[outI[t + 2]];
    EXPECT_TRUE(withinSoftwareBudget(a, b, d, c.texture.x, c.texture.y)) << "piece " << t / 3;
    for (const DeviceVertex* p : {&a, &b, &d}) {
      EXPECT_GE(p->x, 0.0f);
      EXPECT_LE(p->x, static_cast<float>(view.x) + 256);
      EXPECT_GE(p->y, 0.0f);
      EXPECT_LE(p->y, static_cast<float>(view.y) + 256);
    }
  }
  // Every point of the view the input covers is covered by exactly one piece (off the pieces'
  // edges), with the texture coordinate and colour the input gives it there.
  for (float py = 0.37f; py < view.y; py += 23.1f)
    for (float px = 0.61f; px < view.x; px += 29.3f) {
      float w[3];
      int inputHits = 0;
      float wantU = 0, wantV = 0, wantR = 0;
      for (size_t t = 0; t < c.indices.size(); t += 3) {
        const DeviceVertex &a = c.vertices[c.indices[t]], &b = c.vertices[c.indices[t + 1]], &d = c.vertices[c.indices[t + 2]];
        if (!weights(a, b, d, px, py, w)) continue;
        ++inputHits;
        wantU = w[0] * a.u + w[1] * b.u + w[2] * d.u;
        wantV = w[0] * a.v + w[1] * b.v + w[2] * d.v;
        wantR = w[0] * a.color.r + w[1] * b.color.r + w[2] * d.color.r;
      }
      int hits = 0;
      for (size_t t = 0; t < outI.size(); t += 3) {
        const DeviceVertex &a = outV[outI[t]], &b = outV[outI[t + 1]], &d = outV[outI[t + 2]];
        if (!weights(a, b, d, px, py, w)) continue;
        ++hits;
        EXPECT_NEAR(w[0] * a.u + w[1] * b.u + w[2] * d.u, wantU, 1e-4f) << px << "," << py;
        EXPECT_NEAR(w[0] * a.v + w[1] * b.v + w[2] * d.v, wantV, 1e-4f) << px << "," << py;
        EXPECT_NEAR(w[0] * a.color.r + w[1] * b.color.r + w[2] * d.color.r, wantR, 1.0f) << px << "," << py;
      }
      EXPECT_EQ(hits, inputHits) << px << "," << py;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareCut,
    ::testing::Values(
        CutCase{"QuadLargerThanView",
                {vtx(-128, 792, 0, 0), vtx(1408, 792, 1, 0), vtx(1408, -72, 1, 1), vtx(-128, -72, 0, 1)},
                {0, 1, 2, 0, 2, 3},
                {1920, 1080}},
        CutCase{"FarOutsideAndWound",
                {vtx(-20000, 10000, 0, 0), vtx(20000, -10000, 1, 1), vtx(20000, 10000, 1, 0), vtx(-20000, -10000, 0, 1)},
                {0, 2, 1, 0, 1, 3},
                {1920, 1080}},
        CutCase{"ColouredTriangle",
                {vtx(10, 10, 0.2f, 0.1f, {0, 0, 0, 255}), vtx(1270, 100, 0.9f, 0.3f, {255, 0, 0, 255}),
                 vtx(600, 710, 0.5f, 0.95f, {128, 0, 0, 255})},
                {0, 1, 2},
                {4096, 4096}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareCut, LeavesDrawsWithinTheBudgetAlone) {
  // A 640x360 sprite from a 640x360 texture, and a full view of untextured-sized texels.
  const DeviceVertex quad[4] = {vtx(0, 360, 0, 0), vtx(640, 360, 1, 0), vtx(640, 0, 1, 1), vtx(0, 0, 0, 1)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  std::vector<DeviceVertex> outV{vtx(1, 2, 3, 4)};
  std::vector<int> outI{7};
  EXPECT_FALSE(fitToSoftwareRasterizer(quad, 4, idx, 6, {1280, 720}, 64, 36, outV, outI));
  EXPECT_EQ(outV.size(), 1u);
  EXPECT_EQ(outI, std::vector<int>{7});
  // The same quad from a 1920x1080 texture is over it.
  EXPECT_TRUE(fitToSoftwareRasterizer(quad, 4, idx, 6, {1280, 720}, 1920, 1080, outV, outI));
  EXPECT_GT(outI.size(), 6u);
}

}  // namespace
