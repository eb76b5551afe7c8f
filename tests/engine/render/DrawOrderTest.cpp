// Drawing order of world items, the GUI pass and world-space canvases; bounds of renderers.
#include <gtest/gtest.h>

#include "OffscreenWorld.h"
#include "engine/render/Gui.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using rendertest::OffscreenWorld;

namespace {

AssetRef<Sprite> solidSprite(Color32 c) {
  auto t = Texture::create(4, 4);
  t->setPixels32(std::vector<Color32>(16, c));
  return Sprite::create(t, 4);  // one world unit
}

void camera(World& w) {
  Object& o = w.createObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().setPosition({0, 0, -10});
  o.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
}

struct Layered {
  const char* layer;
  int order;
  Color32 color;
};

struct OrderCase {
  const char* name;
  std::vector<Layered> sprites;  // in creation order, all at the origin
  Color32 expected;
};

}  // namespace

TEST(DrawOrder, LayerThenOrderThenCreation) {
  const Color32 R{200, 0, 0, 255}, G{0, 200, 0, 255}, B{0, 0, 200, 255};
  const std::vector<OrderCase> cases = {
      {"creation order breaks ties", {{"Default", 0, R}, {"Default", 0, G}}, G},
      {"higher order on top", {{"Default", 3, R}, {"Default", 1, G}}, R},
      {"layer before order", {{"Above", -5, R}, {"Default", 50, G}}, R},
      {"higher declared layer first", {{"Top", 0, B}, {"Above", 9, R}, {"Default", 9, G}}, B},
      {"unknown layer counts as Default", {{"Nope", 1, R}, {"Default", 0, G}}, R},
  };
  for (const OrderCase& c : cases) {
    OffscreenWorld ow({200, 100});
    for (const Layered& l : c.sprites)
      if (std::string(l.layer) == "Nope") ow.expectLog("Unknown sorting layer 'Nope' is drawn as Default");
    ow.build([&](World& w) {
      SortingLayers::of(w).add("Above", 1);
      SortingLayers::of(w).add("Top", 5);
      camera(w);
      for (const Layered& l : c.sprites) {
        auto& sr = w.createObject("S").addComponent<SpriteRenderer>();
        sr.sprite = solidSprite(l.color);
        sr.sortingLayerName = l.layer;
        sr.sortingOrder = l.order;
      }
    });
    ow.step();
    ow.snap();
    EXPECT_COLOR(ow.at(100, 50), c.expected) << c.name;
  }
}

TEST(DrawOrder, TintFlipAndBounds) {
  OffscreenWorld ow({200, 100});
  SpriteRenderer* sr = nullptr;
  ow.build([&](World& w) {
    camera(w);
    Object& o = w.createObject("S");
    o.transform().setPosition({1, 0.5f, 2});
    o.transform().setLocalScale({2, 1, 1});
    sr = &o.addComponent<SpriteRenderer>();
    auto t = Texture::create(2, 1);
    t->setPixels32({{255, 0, 0, 255}, {0, 0, 255, 255}});  // red left, blue right
    sr->sprite = Sprite::create(t, 1, {0, 0});
  });
  Bounds b = sr->bounds();
  EXPECT_EQ(b.min, (Vec3{1, 0.5f, 2}));
  EXPECT_EQ(b.max, (Vec3{5, 1.5f, 2}));
  ow.step();
  ow.snap();
  EXPECT_COLOR(ow.atWorld({1.5f, 1, 0}), (Color32{255, 0, 0, 255}));
  sr->flipX = true;
  sr->color = {1, 1, 1, 0.5f};
  ow.step();
  ow.snap();
  EXPECT_COLOR(ow.atWorld({1.5f, 1, 0}), (Color32{0, 0, 128, 255}));  // blue at half alpha over black

  sr->sprite = nullptr;
  EXPECT_EQ(sr->bounds().min, sr->bounds().max);
}

TEST(DrawOrder, GuiPassDrawsOverEverythingLowerDepthOnTop) {
  struct GuiDrawer : Behaviour {
    void onGui() override {
      Gui::drawTexture(world(), {40, 20, 100, 60}, nullptr, {0, 1, 0, 1}, 0);
      Gui::drawTexture(world(), {60, 30, 100, 60}, nullptr, {1, 0, 0, 1}, 5);  // drawn after, but deeper
    }
  };
  OffscreenWorld ow({200, 100});
  ow.build([&](World& w) {
    camera(w);
    w.createObject("S").addComponent<SpriteRenderer>().sprite = solidSprite({0, 0, 255, 255});
    Object& canvas = w.createObject("Canvas");
    canvas.addComponent<UiCanvas>().referenceResolution = {200, 100};
    Object& img = w.createObject("Img", &canvas);
    img.addComponent<UiRect>().size = {200, 100};
    img.addComponent<Image>().color = {1, 1, 0, 1};
    w.createObject("Gui").addComponent<GuiDrawer>();
  });
  ow.step();
  ow.snap();
  EXPECT_COLOR(ow.at(100, 50), (Color32{0, 255, 0, 255}));  // overlap: depth 0 wins
  EXPECT_COLOR(ow.at(150, 80), (Color32{255, 0, 0, 255}));
  EXPECT_COLOR(ow.at(10, 10), (Color32{255, 255, 0, 255}));  // the UI covers the sprite
}

TEST(DrawOrder, WorldSpaceCanvasSortsAmongSprites) {
  OffscreenWorld ow({200, 100});
  ow.build([&](World& w) {
    SortingLayers::of(w).add("Above", 1);
    camera(w);
    Object& canvas = w.createObject("World Canvas");
    canvas.transform().setLocalScale({0.01f, 0.01f, 1});
    auto& c = canvas.addComponent<UiCanvas>();
    c.renderMode = UiCanvas::WorldSpace;
    c.sortingLayerName = "Default";
    c.sortingOrder = 1;
    Object& img = w.createObject("Mud", &canvas);
    img.addComponent<UiRect>().size = {100, 100};  // one world unit
    img.addComponent<Image>().color = {0.5f, 0.3f, 0.1f, 1};
    auto& under = w.createObject("Car").addComponent<SpriteRenderer>();  // created later, order 0
    under.sprite = solidSprite({0, 0, 200, 255});
    under.transform().setLocalScale({2, 2, 1});
    auto& over = w.createObject("Tool").addComponent<SpriteRenderer>();
    over.sprite = solidSprite({200, 0, 0, 255});
    over.sortingLayerName = "Above";
    over.transform().setPosition({0.4f, 0, 0});
  });
  ow.step();
  ow.snap();
  EXPECT_COLOR(ow.atWorld({-0.3f, 0, 0}), Color32::fromColor({0.5f, 0.3f, 0.1f, 1}));
  EXPECT_COLOR(ow.atWorld({-0.8f, 0, 0}), (Color32{0, 0, 200, 255}));
  EXPECT_COLOR(ow.atWorld({0.3f, 0, 0}), (Color32{200, 0, 0, 255}));
}

TEST(DrawOrder, LineAndMeshRenderers) {
  OffscreenWorld ow({200, 100});
  MeshRenderer* mr = nullptr;
  ow.build([&](World& w) {
    camera(w);
    auto& lr = w.createObject("Line").addComponent<LineRenderer>();
    lr.setPositionCount(2);
    lr.setPosition(0, {-8, -3, 0});
    lr.setPosition(1, {8, -3, 0});
    lr.startWidth = lr.endWidth = 1;
    lr.startColor = {1, 0, 0, 1};
    lr.endColor = {0, 0, 1, 1};
    Object& m = w.createObject("Mesh");
    m.transform().setPosition({0, 2, 0});
    m.addComponent<MeshFilter>().mesh = Mesh::quad(2, 2);
    mr = &m.addComponent<MeshRenderer>();
    mr->material = Material::create();
    mr->material->addProperty("_MainTex");  // declared, empty: drawn in the material colour
    mr->material->color = {0, 1, 0, 1};
  });
  ow.step();
  ow.snap();
  const Color32 left = ow.atWorld({-7.5f, -3, 0}), right = ow.atWorld({7.5f, -3, 0});
  EXPECT_GT(left.r, 200);
  EXPECT_GT(right.b, 200);
  EXPECT_COLOR(ow.atWorld({-5, -3.8f, 0}), (Color32{0, 0, 0, 255}));
  EXPECT_COLOR(ow.atWorld({0, 2, 0}), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(mr->bounds().min, (Vec3{-1, 1, 0}));
  EXPECT_EQ(mr->bounds().max, (Vec3{1, 3, 0}));

  testkit::TestWorld plain;  // out-of-range positions are logged, not a crash
  for (testkit::TestWorld* w : {static_cast<testkit::TestWorld*>(&ow), &plain}) {  // both worlds hear them
    w->expectLog("LineRenderer::getPosition: index 3 out of range");
    w->expectLog("LineRenderer::setPosition: index -1 out of range");
  }
  LineRenderer lr;
  EXPECT_EQ(lr.getPosition(3), (Vec3{}));
  lr.setPosition(-1, {1, 1, 1});
  EXPECT_EQ(plain.log().lines(LogLevel::Error).size(), 2u);
}

TEST(DrawOrder, WithoutADeviceNothingIsDrawnAndNothingFails) {
  testkit::TestWorld tw;
  tw.build([&](World& w) {
    camera(w);
    w.createObject("S").addComponent<SpriteRenderer>().sprite = solidSprite({1, 2, 3, 255});
  });
  tw.step(2);
  auto& r = tw.world().service<Renderer>();
  EXPECT_EQ(r.drawCallsLastFrame(), 0);
  EXPECT_TRUE(r.readScreen().empty());
}
