// Rays against mesh colliders: texture coordinates by barycentric interpolation, transforms,
// the layer mask, the nearest hit, and meshes that must not be trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

using namespace engine;
using namespace physicstest;
using testkit::TestWorld;

namespace {

// Used as the reach of most rays, so a miss can only come from the geometry, the mask or a
// switched-off collider.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The quad goes on the MeshFilter only. The collider's own mesh stays unset, so a hit shows that
// it falls back to the filter's. With size 2 the local corners lie at -1 and 1, and rot is in
// degrees.
Object& addQuad(World& w, const std::string& name, Vec3 pos, Vec3 scale = {1, 1, 1}, float rot = 0, int layer = 0) {
  Object& o = w.createObject(name);
  o.layer = layer;
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  o.transform().setLocalRotation(rot);
  o.addComponent<MeshFilter>().mesh = Mesh::quad(2, 2);
  o.addComponent<MeshCollider>();
  return o;
}

// Starts at z = -10 and looks along +z, so a quad at z = 0 is met at distance 10 and one at z = -1
// at distance 9.
Ray down(float x, float y) { return Ray{{x, y, -10}, {0, 0, 1}}; }

struct UvCase {
  const char* name;
  Vec2 at;   // world x, y of the ray
  Vec2 uv;   // expected texture coordinate
};

// The ASSERT leaves only this helper, not the calling test: a missed ray skips the remaining cases
// of its table, and the trace names the one that failed.
void expectUvs(TestWorld& tw, const UvCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].name);
    RaycastHit hit;
    ASSERT_TRUE(raycast(tw.world(), down(cases[i].at.x, cases[i].at.y), hit, kInf, kAllLayers));
    EXPECT_NEAR(hit.textureCoord.x, cases[i].uv.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, cases[i].uv.y, 1e-4f);
  }
}

}  // namespace

TEST(MeshRaycast, CornersAndCentreOfAQuadThroughTheCamera) {
  TestWorld tw;
  tw.build([&](World& w) {
    addCamera(w);
    addQuad(w, "Canvas", {0, 0, 0});
  });
  Camera* cam = Camera::main(tw.world());
  const struct {
    Vec2 world;
    Vec2 uv;
  } cases[] = {{{-1, -1}, {0, 0}}, {{1, -1}, {1, 0}}, {{1, 1}, {1, 1}}, {{-1, 1}, {0, 1}}, {{0, 0}, {0.5f, 0.5f}},
               {{0.5f, -0.5f}, {0.75f, 0.25f}}};
  // For a quad from -1 to 1 the coordinate is (world + 1) / 2 on each axis: (0.5, -0.5) gives
  // (0.75, 0.25). The corner cases lie exactly on the edge and must still count as hits.
  for (auto& c : cases) {
    // Screen pixels (bottom-left origin) of the world point.
    Vec2 screen = cam->worldToScreenPoint({c.world.x, c.world.y, 0}).xy();
    RaycastHit hit;
    ASSERT_TRUE(raycast(tw.world(), cam->screenPointToRay(screen), hit, kInf, kAllLayers));
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
    // The camera stands at z = -10 and is orthographic, so the distance is the same at the corners
    // as at the centre.
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    EXPECT_EQ(hit.object()->name(), "Canvas");
  }
  RaycastHit miss;
  // Just 0.01 past the edge at x = 1, which itself still hits above.
  EXPECT_FALSE(raycast(tw.world(), down(1.01f, 0), miss, kInf, kAllLayers));
  EXPECT_FALSE(raycast(tw.world(), down(0, 0), miss, 9.5f, kAllLayers));  // too short
}

TEST(MeshRaycast, RotatedAndOffsetQuads) {
  {
    TestWorld tw;
    tw.build([&](World& w) { addQuad(w, "Turned", {0, 0, 0}, {1, 1, 1}, 90); });
    // Turned a quarter counter-clockwise: local (x, y) is at world (-y, x).
    const UvCase cases[] = {{"local bottom-left", {1, -1}, {0, 0}},
                            {"local bottom-right", {1, 1}, {1, 0}},
                            {"local top-left", {-1, -1}, {0, 1}},
                            {"inside", {0.5f, 0}, {0.5f, 0.25f}}};
    // The "inside" case traced: world (0.5, 0) is local (0, -0.5), which gives u = (0 + 1) / 2 =
    // 0.5 and v = (-0.5 + 1) / 2 = 0.25.
    expectUvs(tw, cases, std::size(cases));
  }
  {
    TestWorld tw;
    tw.build([&](World& w) {
      Object& parent = w.createObject("Car");
      parent.transform().setLocalPosition({1, 1, 0});
      Object& q = addQuad(w, "Body", {2, 1, 0}, {2, 1, 1});
      // Passing false keeps the local values, so the parent's (1, 1) is added to (2, 1). Had the
      // world position been kept, the centre would stay at (2, 1) and the table below would be
      // wrong.
      q.transform().setParent(&parent.transform(), false);
    });
    // Centre at (3, 2), 4 wide and 2 high.
    const UvCase cases[] = {{"centre", {3, 2}, {0.5f, 0.5f}},
                            {"bottom-left", {1, 1}, {0, 0}},
                            {"top-right", {5, 3}, {1, 1}},
                            {"inside", {4, 2.5f}, {0.75f, 0.75f}}};
    expectUvs(tw, cases, std::size(cases));
  }
}

TEST(MeshRaycast, LayerMaskAndNearestHit) {
  TestWorld tw;
  Object *near = nullptr, *far = nullptr;
  tw.build([&](World& w) {
    // Far is made first, so finding Near shows that distance decides and not the order of
    // creation. The ray at x = 0.2 crosses both: Far spans -1 to 1, Near -0.5 to 1.5.
    far = &addQuad(w, "Far", {0, 0, 0}, {1, 1, 1}, 0, 8);
    near = &addQuad(w, "Near", {0.5f, 0, -1}, {1, 1, 1}, 0, 0);
  });
  const struct {
    const char* name;
    std::uint32_t mask;
    const char* expect;  // nullptr: no hit
  } cases[] = {{"every layer: nearest", kAllLayers, "Near"},
               {"only layer 8", 1u << 8, "Far"},
               {"only layer 0", 1u, "Near"},
               {"no layer", 0u, nullptr},
               {"other layers", ~((1u << 8) | 1u), nullptr}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got = raycast(tw.world(), down(0.2f, 0), hit, kInf, c.mask);
    // Must stop the case on a mismatch, since the name is read through the hit, which is only
    // filled when something was struck.
    ASSERT_EQ(got, c.expect != nullptr);
    if (got) {
      EXPECT_EQ(hit.object()->name(), c.expect);
    }
  }
  // Switched off or inactive colliders are not hit.
  near->getComponent<MeshCollider>()->setEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(raycast(tw.world(), down(0.2f, 0), hit, kInf, kAllLayers));
  EXPECT_EQ(hit.object(), far);
  far->setActive(false);
  EXPECT_FALSE(raycast(tw.world(), down(0.2f, 0), hit, kInf, kAllLayers));
}

TEST(MeshRaycast, OwnMeshWinsAndBrokenMeshesAreNeverHit) {
  TestWorld tw;
  Object* o = nullptr;
  tw.build([&](World& w) { o = &addQuad(w, "Q", {0, 0, 0}); });
  auto* mc = o->getComponent<MeshCollider>();
  // Spans -0.25 to 0.25, while the filter's quad reaches 1. The ray at x = 0.5 would strike the
  // filter's mesh, so its miss proves that the collider's own mesh is used.
  auto small = Mesh::quad(0.5f, 0.5f);
  mc->mesh = small;
  RaycastHit hit;
  EXPECT_FALSE(mc->raycast(down(0.5f, 0), hit, kInf));
  EXPECT_TRUE(mc->raycast(down(0.2f, 0), hit, kInf));

  // A copy, so that small keeps its valid triangles and can be copied again for the next case.
  auto broken = std::make_shared<Mesh>(*small);
  broken->triangles = {0, 1, 7};  // index beyond the vertices
  mc->mesh = broken;
  EXPECT_FALSE(mc->raycast(down(0, 0), hit, kInf));
  auto noUv = std::make_shared<Mesh>(*small);
  // Leaves one vertex without a texture coordinate. The ray still goes through the centre, so the
  // miss comes from the mesh being rejected and not from aim.
  noUv->uv.pop_back();
  mc->mesh = noUv;
  EXPECT_FALSE(mc->raycast(down(0, 0), hit, kInf));
  // No mesh at all: the filter is empty too.
  mc->mesh = nullptr;
  o->getComponent<MeshFilter>()->mesh = nullptr;
  EXPECT_FALSE(raycast(tw.world(), down(0, 0), hit, kInf, kAllLayers));
}
