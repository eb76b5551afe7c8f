/*
 * Builds the demo scene object by object and registers that build under a name, so the world can
 * run it whenever the scene is loaded. The small helpers make plain-coloured textures, sprites and
 * UI objects, and buildDemoScene places them and ties them together: the painter shares its
 * texture with the mesh's material, and the button's click rewrites its caption. The font path
 * serves twice, for the labels and as the starting point for finding the chime. A missing font or
 * sound does not stop the build.
 */
#include "app/demo/DemoScene.h"

#include <cstdio>
#include <filesystem>

#include "app/demo/DemoMeshPainter.h"
#include "app/demo/DemoPhysics.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace demo {

using namespace engine;

namespace {

AssetRef<Texture> solid(int w, int h, Color32 c) {
  auto t = Texture::create(w, h);
  std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h), c);
  t->setPixels32(px);
  t->apply();
  return t;
}

Object& sprite(World& w, const char* name, Vec3 pos, const AssetRef<Sprite>& s, const char* layer, int order) {
  Object& o = w.createObject(name);
  o.transform().setPosition(pos);
  auto& sr = o.addComponent<SpriteRenderer>();
  sr.sprite = s;
  sr.sortingLayerName = layer;
  sr.sortingOrder = order;
  return o;
}

// The position is relative to the parent, so the button's caption at {0, 0} sits on the button
// wherever that is moved.
Object& uiObject(World& w, const char* name, Object& parent, Vec2 pos, Vec2 size) {
  Object& o = w.createObject(name, &parent);
  o.transform().setLocalPosition({pos.x, pos.y, 0});
  o.addComponent<UiRect>().size = size;
  return o;
}

bool readable(const std::string& p) {
  // The file is really opened, so one that exists but may not be read counts as missing. An empty
  // path is never passed to fopen.
  std::FILE* f = p.empty() ? nullptr : std::fopen(p.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

}  // namespace

std::string findDemoFont(const std::string& assetsRoot) {
  // An empty root means the assets folder under the working directory.
  const std::string bundled = (assetsRoot.empty() ? std::string("assets") : assetsRoot) + "/fonts/DejaVuSans.ttf";
  if (readable(bundled)) return bundled;
  const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return readable(system) ? system : std::string();
}

bool buildDemoScene(World& w, const DemoOptions& opt) {
  SortingLayers::of(w).add("Drag", 1);  // held things draw above the rest
  Object& cam = w.createObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().setPosition({0, 0, -10});
  auto& camera = cam.addComponent<Camera>();
  camera.orthographicSize = 5;
  camera.backgroundColor = {0.10f, 0.12f, 0.16f, 1};

  // Made first and with the lower sortingOrder, the Drag sprite still draws over the Default
  // one where they overlap: the layer decides before the order and the creation.
  auto red = Sprite::create(solid(64, 64, {220, 40, 40, 255}), 32);  // 2 x 2 units
  auto blue = Sprite::create(solid(64, 64, {40, 70, 220, 255}), 32);
  // Both squares are 2 units wide and their positions differ by 1 across and 0.5 up, so they
  // overlap in a patch 1 wide and 1.5 high, where the layer rule can be seen.
  sprite(w, "Drag Sprite", {-5, 2, 0}, red, "Drag", 0);
  sprite(w, "Default Sprite", {-4, 1.5f, 0}, blue, "Default", 10);

  if (opt.extraSprites > 0) {
    // All the extra sprites share this one sprite and its texture. Their order of -1 keeps them
    // under the Default Sprite, which has 10 in the same layer.
    auto small = Sprite::create(solid(16, 16, {120, 200, 120, 200}), 32);  // 0.5 units
    Random& rnd = w.random();
    for (int i = 0; i < opt.extraSprites; ++i) {
      // The numbers come from the world's generator, so the same seed scatters the sprites the
      // same way. Drawing x and y in separate initialisers fixes which comes first; as two
      // arguments of one call their order would be open.
      const float x = rnd.range(-8.5f, 8.5f), y = rnd.range(-4.5f, 4.5f);
      sprite(w, "Extra Sprite", {x, y, 0}, small, "Default", -1);
    }
  }

  Object& meshObj = w.createObject("Painted Mesh");
  meshObj.transform().setPosition({4, 1.5f, 0});
  meshObj.addComponent<MeshFilter>().mesh = Mesh::quad(4, 4);
  auto tex = Texture::create(64, 64);
  auto mat = Material::create("Demo Mesh");
  mat->setTexture("_MainTex", tex);
  meshObj.addComponent<MeshRenderer>().material = mat;
  // The painter must get the very texture the material shows, or its changes would not be seen on
  // the mesh. The 64 x 64 made above matches the painter's default width and height, so a change
  // of size has to be made in both.
  meshObj.addComponent<DemoMeshPainter>().texture = tex;

  Object& ui = w.createObject("Canvas");
  ui.addComponent<UiCanvas>();

  Object& fill = uiObject(w, "Fill Image", ui, {-360, -250}, {400, 60});
  auto& img = fill.addComponent<Image>();
  img.color = {0.2f, 0.8f, 0.3f, 1};
  img.fillMethod = Image::Horizontal;
  // Half of the 400 wide image is filled, so 200 of it shows.
  img.fillAmount = 0.5f;

  // An unreadable font leaves this null, and the title and caption are still made, with no font
  // set.
  AssetRef<Font> font = readable(opt.fontPath) ? Font::load(opt.fontPath) : nullptr;
  Object& title = uiObject(w, "Title", ui, {0, 290}, {800, 80});
  auto& label = title.addComponent<Text>();
  label.text = "Car Wash demo";
  label.font = font;
  label.fontSize = 48;
  label.color = {1, 1, 1, 1};

  Object& btnObj = uiObject(w, "Button", ui, {360, -250}, {260, 80});
  btnObj.addComponent<Image>().color = {0.95f, 0.55f, 0.15f, 1};
  auto& button = btnObj.addComponent<Button>();
  Object& btnText = uiObject(w, "Button Text", btnObj, {0, 0}, {260, 80});
  auto& caption = btnText.addComponent<Text>();
  caption.text = "Clicks: 0";
  caption.font = font;
  caption.fontSize = 32;
  caption.color = {0.1f, 0.1f, 0.1f, 1};
  // The click handler holds the caption through a Ref and asks for it at each click, so a click
  // after the caption is gone changes nothing, the count included.
  Ref<Text> captionRef(caption);
  // The count lives on the heap because the handler outlasts this function, and copies of the
  // handler share it. It is raised before it is shown, so the first click reads "Clicks: 1".
  auto clicks = std::make_shared<int>(0);
  button.onClick.subscribe(&button, 1, [captionRef, clicks] {
    if (Text* t = captionRef.get()) t->text = "Clicks: " + std::to_string(++*clicks);
  });

  // Drag, trigger and burst; the chime sits beside the bundled font in the assets folder.
  std::string chime;
  // Two steps up from the font file lead to the assets root: assets/fonts/DejaVuSans.ttf gives
  // assets/audio/chime.ogg. With the system's font the same steps end in the system's font
  // folders, where a chime is hardly to be expected. With no font path the chime stays empty.
  if (!opt.fontPath.empty())
    chime = (std::filesystem::path(opt.fontPath).parent_path().parent_path() / "audio" / "chime.ogg").string();
  addPhysicsDemo(w, chime);

  w.createObject("EventSystem").addComponent<EventSystem>();
  return true;
}

void registerDemoScene(World& world, const DemoOptions& options) {
  // The options are captured by value, because the builder runs at a later load, when the caller's
  // own may be gone.
  world.registerScene("Demo", [options](World& w) { return buildDemoScene(w, options); });
}

}  // namespace demo
