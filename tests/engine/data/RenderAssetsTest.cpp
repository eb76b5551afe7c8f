// The art kinds through the real loaders: SVG at a size, scene-declared meshes, materials and
// sprites, sorting layers, and art or sound files that fail to load.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace datatest {
namespace {

// Gives each test a world that can decode real images, plus a 40x20 red SVG and a file that is
// only named like a sound.
class RenderAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The decoder has to be in place before a scene is loaded, since loading the scene is what
    // decodes its art.
    fx.tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    fx.root.write("art/box.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" "
                  "fill=\"#ff0000\"/></svg>");
    fx.root.write("audio/fake.ogg", "not a sound");
  }
  DataFixture fx;
};

// Loads one scene that declares assets of each art kind and refers to them by "#name" or by path,
// then checks the resulting components.
TEST_F(RenderAssets, DeclaredMeshesMaterialsAndSprites) {
  ASSERT_TRUE(fx.load(R"({
    "sortingLayers": [{"name": "Mud", "order": 7}],
    "materials": {"mud": {"textures": {"_MainTex": "art/box.svg@80x40", "_Mask": null}, "color": [1, 1, 1, 0.5]}},
    "meshes": {"quad": {"quad": [8, 4], "uv": [0, 0, 0.5, 1]},
               "tri": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2]}},
    "sprites": {"half": {"texture": "art/box.svg", "pixelsPerUnit": 20, "pivot": [0, 0], "rect": [0, 0, 20, 20]}},
    "objects": [
      {"name": "Car", "components": [{"type": "MeshFilter", "mesh": "#quad"}, {"type": "MeshRenderer", "material": "#mud"}]},
      {"name": "Tri", "components": [{"type": "MeshFilter", "mesh": "#tri"}]},
      {"name": "Half", "components": [{"type": "SpriteRenderer", "sprite": "#half", "sortingLayerName": "Mud"}]},
      {"name": "Whole", "components": [{"type": "SpriteRenderer", "sprite": "art/box.svg@80x40"}]}
    ]})")) << fx.firstError();
  // The roots come in file order: Car is 0, Tri 1, Half 2 and Whole 3. Adding an object in between
  // shifts the indices below.
  auto& roots = fx.loader.roots();
  auto* mf = roots[0]->getComponent<engine::MeshFilter>();
  auto* mr = roots[0]->getComponent<engine::MeshRenderer>();
  // An ASSERT, because the lines below dereference these pointers and a null one would crash the
  // whole test program.
  ASSERT_TRUE(mf && mf->mesh && mr && mr->material);
  EXPECT_EQ(mf->mesh->localBounds().size(), (engine::Vec3{8, 4, 0}));
  // The four numbers [0, 0, 0.5, 1] are spread over four corners, in the order (0, 0), (0.5, 0),
  // (0.5, 1), (0, 1).
  EXPECT_EQ(mf->mesh->uv, (std::vector<engine::Vec2>{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}));
  auto tex = mr->material->getTexture("_MainTex");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 80) << "the SVG is rasterised at the asked size";
  EXPECT_EQ(tex->height(), 40);
  // The rectangle fills the whole picture with #ff0000, so the first pixel is pure opaque red.
  EXPECT_EQ(tex->getPixels32()[0], (engine::Color32{255, 0, 0, 255}));
  // A null texture in the scene still creates the property, so "_Mask" is present with no texture,
  // which differs from a name never set.
  EXPECT_TRUE(mr->material->hasProperty("_Mask"));
  EXPECT_EQ(mr->material->getTexture("_Mask"), nullptr);
  EXPECT_FLOAT_EQ(mr->material->color.a, 0.5f);
  EXPECT_EQ(roots[1]->getComponent<engine::MeshFilter>()->mesh->triangles, (std::vector<int>{0, 1, 2}));
  auto* half = roots[2]->getComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(half->sprite);
  EXPECT_EQ(half->sprite->rect, (engine::RectI{0, 0, 20, 20}));
  // The size is the rectangle over pixelsPerUnit: 20 / 20 = 1 unit each way. The full 40x20
  // texture would give 2 by 1.
  EXPECT_EQ(half->sprite->size(), (engine::Vec2{1, 1}));
  EXPECT_EQ(half->sprite->texture->width(), 40) << "no @size: the SVG's own size";
  auto* whole = roots[3]->getComponent<engine::SpriteRenderer>();
  // Compares pointers, not pixels: the material and this sprite both ask for "art/box.svg@80x40"
  // and must share one texture. The sprite "half" asks without a size and gets one of 40 wide.
  EXPECT_EQ(whole->sprite->texture, tex) << "one file at one size is rasterised once";
  // The order is asked of this world's sorting layers, which shows that the scene's own section
  // took effect once loading succeeded.
  EXPECT_EQ(engine::SortingLayers::of(fx.world()).order("Mud"), 7);
}

// Covers files that exist but cannot be used, then declarations whose numbers do not fit together.
TEST_F(RenderAssets, FilesThatFailToLoadAreErrorsNamingThem) {
  struct Case {
    std::string component;
    std::string message;
  };
  const std::string at = "scenes/Test.json: object \"A\", ";
  // Each case stops at a different stage: decoding the image, choosing by file extension,
  // recognising the sound data, and finding a loader for the asset type at all. The comparison is
  // exact, so a change of wording has to be made here too.
  const std::vector<Case> cases = {
      {R"({"type": "SpriteRenderer", "sprite": "art/broken.png"})",
       at + "component SpriteRenderer, field \"sprite\": cannot load Sprite 'art/broken.png': the image could not be decoded (not a PNG image)"},
      {R"({"type": "SpriteRenderer", "sprite": "audio/fake.ogg"})",
       at + "component SpriteRenderer, field \"sprite\": cannot load Sprite 'audio/fake.ogg': art is .svg or .png"},
      {R"({"type": "AudioSource", "clip": "audio/fake.ogg"})",
       at + "component AudioSource, field \"clip\": cannot load AudioClip 'audio/fake.ogg': not an OGG or WAV sound"},
      {R"({"type": "MeshFilter", "mesh": "art/box.svg"})",
       at + "component MeshFilter, field \"mesh\": no loader for this kind of asset ('art/box.svg')"},
  };
  // A broken PNG, not a broken SVG: SDL_image's SVG reader leaks a little on malformed input,
  // which would fail this test under the leak checker for a fault that is not ours.
  for (auto& c : cases) {
    SCOPED_TRACE(c.component);
    // A fresh world and root for each case, so neither objects nor cached assets carry over from
    // the case before.
    DataFixture local;
    local.tw.platform().setImageDecoder(std::make_shared<engine::SdlImageDecoder>());
    // The file is really there, so the error has to come from decoding it and not from a missing
    // path.
    local.root.write("art/broken.png", "not a png at all");
    local.root.write("art/box.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    local.root.write("audio/fake.ogg", "not a sound");
    // The component is spliced into a scene with the single object "A", the name that the expected
    // prefix uses.
    EXPECT_FALSE(local.load(R"({"objects": [{"name": "A", "components": [)" + c.component + "]}]}"));
    EXPECT_EQ(local.firstError(), c.message);
  }
  // Uses the 40x20 SVG from SetUp: the rectangle starts at x = 30 and is 20 wide, so it would end
  // at 50, past the edge at 40.
  EXPECT_FALSE(fx.load(R"({"sprites": {"s": {"texture": "art/box.svg", "rect": [30, 0, 20, 20]}}, "objects": []})"));
  EXPECT_EQ(fx.firstError(), "scenes/Test.json: sprites \"s\", field \"rect\": the rectangle must lie inside the 40x20 texture");
  // One vertex allows only index 0, so 1 and 2 are out of range. The loader is the same as above,
  // so its first error must now be the new one.
  EXPECT_FALSE(fx.load(R"({"meshes": {"m": {"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]}}, "objects": []})"));
  EXPECT_EQ(fx.firstError(), "scenes/Test.json: meshes \"m\": vertices are [x, y, z], uv [u, v] (one per vertex), triangles three "
                             "vertex indices each, in range");
}

}  // namespace
}  // namespace datatest
