/*
 * Builds a small workshop scene in code and drives it with simulated pointer input. The
 * constructor selects a car, builds the scene inside one build callback, then runs one frame.
 * Helpers make the canvases, cars and tools, and the callback wires them into WorkShop while
 * keeping raw pointers to the objects tests need. Those pointers refer to objects held by the
 * fixture's own test world, so they must not outlive it. Child order is part of the contract,
 * because lookups go by index. The pointer methods turn world or canvas positions into window
 * pixels and pass them to that world.
 */
#include "WorkshopFixture.h"

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/road/LevelSelection.h"
#include "game/workshop/LockedWobble.h"
#include "game/workshop/WorkshopButton.h"
#include "support/GameLogs.h"

using namespace engine;

namespace wstest {

namespace {

constexpr float kPixelsPerUnit = 72;  // 720 px / (2 x camera size 5)

/// A small canvas: a quad of w x h world units whose clearing image is opaque over its left
/// half (so a full canvas reads 0 %).
Object& makeCanvas(World& w, const std::string& name, Object* parent, float wu, float hu, int layer, bool active) {
  Object& o = w.createObject(name, parent);
  o.setActive(active);
  o.layer = layer;
  auto tex = Texture::create(20, 10);
  std::vector<Color32> px(200, Color32{200, 200, 200, 0});
  // Pixels are stored row by row, 20 to a row, so x 0 to 9 sets 100 of the 200 pixels opaque. In
  // row 1 those are indices 20 to 29.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) px[static_cast<size_t>(y * 20 + x)].a = 255;
  tex->setPixels32(px);
  tex->apply();
  // Each canvas gets its own texture and material, so a change to one image does not show on
  // another canvas or on the other car.
  auto mat = Material::create(name);
  mat->setTexture("_MainTex", tex);
  o.addComponent<MeshFilter>().mesh = Mesh::quad(wu, hu);
  o.addComponent<MeshRenderer>().material = mat;
  o.addComponent<MeshCollider>();
  auto& canvas = o.addComponent<VelmorMasking>();
  // The mask holds just this canvas's own layer. Within a car the layers are 8 for the body, 9 and
  // 10 for the tyres and 11 for the polish, so overlapping canvases stay separate.
  canvas.paintLayerMask = 1u << layer;
  canvas.brushSize = 4;
  // These tests report percentages by hand; the pointer must not paint behind their back.
  canvas.stopTouch = true;
  o.addComponent<terynaam>();
  return o;
}

Object& makeSpriteObject(World& w, const std::string& name, Object* parent, Vec3 pos, float wu, float hu) {
  Object& o = w.createObject(name, parent);
  o.transform().setLocalPosition(pos);
  o.addComponent<SpriteRenderer>().sprite = boxSprite(wu, hu);
  return o;
}

Object& makeCar(World& w, Object* parent, int id) {
  Object& car = w.createObject("Car " + std::to_string(id), parent);
  car.setActive(false);
  car.transform().setLocalPosition({-1.5f, -1.3f, 0});
  car.addComponent<SpriteRenderer>().sprite = boxSprite(6, 3);  // body box x -4.5..1.5, y -2.8..0.2

  // Creation order sets the child indices given in the trailing numbers. The header's accessors
  // and the constructor look up children 0, 2, 3 and 9 by them, so a new child belongs after the
  // polish. Dust and the tyre surfaces hang under other parents and take no index here.
  Object& body = makeCanvas(w, "Foam", &car, 6, 3, 8, true);  // 0
  auto* bodyWatcher = body.getComponent<terynaam>();
  bodyWatcher->fill = true;
  bodyWatcher->value = -50;
  bodyWatcher->removeValue = 60;
  Object& mud = makeSpriteObject(w, "mud", &car, {}, 6, 3);  // 1
  makeSpriteObject(w, "Dust", &mud, {}, 6, 3);
  for (int k = 0; k < 2; ++k) {  // 2, 3: tyre covers over their surfaces
    // Each cover has the same local position as its tyre below. The first lands at (-1.5 - 2, -1.3
    // - 1.2) = (-3.5, -2.5) in the world, which is window point (388, 540).
    Object& cover = makeSpriteObject(w, "Tyre Dirt " + std::to_string(k + 1), &car, {k == 0 ? -2.0f : 1.0f, -1.2f, 0}, 1, 1);
    // The surface starts inactive and must stay the cover's first child, since tyreSurface()
    // fetches it with child(0).
    Object& surface = makeCanvas(w, "Dirt Canvas " + std::to_string(k + 1), &cover, 1, 1, 9 + k, false);
    auto* watcher = surface.getComponent<terynaam>();
    watcher->remove = true;
    watcher->removeValue = 70;
  }
  Object& sticker = makeSpriteObject(w, "Sticker", &car, {}, 1, 1);  // 4
  // The sticker starts with nothing to show: no sprite and zero alpha.
  sticker.getComponent<SpriteRenderer>()->sprite = nullptr;
  sticker.getComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
  for (int k = 0; k < 2; ++k) {  // 5, 6: indicator holders
    Object& holder = w.createObject(k == 0 ? "Brush Hint" : "Dryer Hint", &car);
    makeSpriteObject(w, "Hand", &holder, {0, 2, 0}, 0.5f, 0.5f).getComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
  }
  for (int k = 0; k < 2; ++k) {  // 7, 8: the tyres
    Object& tyre = makeSpriteObject(w, "Tyre " + std::to_string(k + 1), &car, {k == 0 ? -2.0f : 1.0f, -1.2f, 0}, 1, 1);
    // Only the first tyre has check set, so the two differ in this flag.
    tyre.addComponent<Tyre>().check = (k == 0);
  }
  // 9: the polish, a fill canvas the dryer works (the scene's own addition to the arrangement).
  auto* polish = makeCanvas(w, "Shine", &car, 6, 3, 11, true).getComponent<terynaam>();
  polish->fill = true;
  polish->value = -50;
  return car;
}

Object& makeTool(World& w, Object* parent, const std::string& name, Object* bodyArrow) {
  Object& t = w.createObject(name, parent);
  t.setActive(false);
  // This rest position is off screen: the view is 1280 / 72 = 17.8 units wide, so its right edge
  // is at about 8.9.
  t.transform().setLocalPosition({15, 1.03f, 0});
  t.transform().setLocalScale({0.8f, 0.8f, 1});
  t.addComponent<SpriteRenderer>().sprite = boxSprite(1, 1);
  t.addComponent<BoxCollider2D>().size = {1, 1};
  auto& d = t.addComponent<ItemsDrag>();
  t.addComponent<ScaleUpDownIndication>();
  makeSpriteObject(w, "Head", &t, {-0.2f, 0.2f, 0}, 0.3f, 0.3f);  // 0
  // Must stay child 1, because the constructor makes each car's polish canvas follow the dryer's
  // child(1).
  w.createObject("Point", &t).transform().setLocalPosition({0, -0.2f, 0});  // 1
  Object& fx = w.createObject("Effect", &t);
  auto& ps = fx.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.looping = true;
  Object& contact = w.createObject("Contact", &t);
  auto& cps = contact.addComponent<ParticleSystem>();
  cps.playOnAwake = false;
  cps.looping = true;
  Object& sound = w.createObject("Sound", &t);
  auto& src = sound.addComponent<AudioSource>();
  src.clip = AudioClip::make(name + " loop", 2.0f);
  src.loop = true;
  src.playOnAwake = false;
  d.popUp = &src;
  d.popUpSound = true;
  d.particles = &ps;
  d.particlesOn = true;
  d.particlesOnColide = &cps;
  d.particlesCollision = true;
  d.showIndicator = true;
  d.isTranslate = true;
  // Every tool is given the same arrow object here; the constructor then clears it for the brush
  // and the dryer.
  d.ind = bodyArrow;
  return t;
}

AudioSource& namedSource(World& w, const std::string& name, float length) {
  auto& s = w.createObject(name).addComponent<AudioSource>();
  s.clip = AudioClip::make(name, length);
  s.playOnAwake = false;
  return s;
}

}  // namespace

// Uses 10 texture pixels per world unit, so 6 x 3 units become a 60 x 30 texture. The cast drops
// fractions of a pixel, so sizes should be multiples of 0.1.
AssetRef<Sprite> boxSprite(float wu, float hu) {
  auto tex = Texture::create(static_cast<int>(wu * 10), static_cast<int>(hu * 10));
  return Sprite::create(tex, 10);
}

// Holds only while the camera stays at x = y = 0 with size 5. World y points up and window y down,
// hence the minus: (-1.5, -1.3) gives (532, 453.6). The z value is ignored.
Vec2 toWindow(Vec3 p) { return {640 + p.x * kPixelsPerUnit, 360 - p.y * kPixelsPerUnit}; }

Workshop::Workshop(int selectedCar) {
  tw.allowLog(testkit::kCanvasStrokeWarning);
  // Written before the build so that the choice is in place when the scene's components start.
  LevelSelection::selectedCar(tw.world()) = selectedCar;
  tw.build([this](World& w) {
    engine::SortingLayers::of(w).add("Drag", 10);  // as the workshop scene declares it
    Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;
    cameraSource = &cam.addComponent<AudioSource>();
    cameraSource->playOnAwake = false;
    ws = &cam.addComponent<WorkShop>();

    w.createObject("EventSystem").addComponent<EventSystem>();
    buttonClick = &namedSource(w, "Button Click", 0.2f);
    dragSound = &namedSource(w, "Drag", 0.3f);
    lockedSound = &namedSource(w, "Locked", 0.2f);

    Object& gfo = w.createObject("GeneralFunctions");
    gf = &gfo.addComponent<GeneralFunctions>();
    gf->soundsAppreciation = {AudioClip::make("praise", 1.0f)};
    gf->taskSounds = {&namedSource(w, "Chime", 0.5f)};
    Object& stars = w.createObject("Stars");
    praiseParticles = &stars.addComponent<ParticleSystem>();
    praiseParticles->playOnAwake = false;
    // With a zero rate the burst is the only source, so one play emits five particles.
    praiseParticles->burstCount = 5;
    praiseParticles->rateOverTime = 0;
    praiseParticles->duration = 0.5f;
    praiseParticles->startLifetime = 0.5f;
    gf->particlesAppreciation = {praiseParticles};

    Object& cars_ = w.createObject("Cars");
    for (int i = 0; i < 2; ++i) cars.push_back(&makeCar(w, &cars_, i));
    Object& arrow = makeSpriteObject(w, "Body Arrow", nullptr, {-1.5f, 1.5f, 0}, 0.5f, 0.5f);
    arrow.getComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
    Object& toolsRoot = w.createObject("Tools");
    // The order matters: index 2 is the brush and index 3 the dryer in the lines below.
    for (const char* name : {"shower", "sponge", "brush", "dryer"}) {
      tools.push_back(&makeTool(w, &toolsRoot, name, &arrow));
      drags.push_back(tools.back()->getComponent<ItemsDrag>());
    }
    // The polish follows the dryer's point.
    for (Object* car : cars) car->child(9)->getComponent<VelmorMasking>()->objectToFollow = tools[3]->child(1);
    // The brush gets its indicator from the sequence.
    drags[2]->ind = nullptr;
    drags[3]->ind = nullptr;

    Object& ui = w.createObject("UI");
    ui.addComponent<UiCanvas>();
    for (int i = 0; i < 4; ++i) {
      Object& b = w.createObject("Button " + std::to_string(i), &ui);
      // Centres are 125 apart and buttons 110 high, leaving a gap of 15, so a click on a centre
      // meets one button.
      b.transform().setLocalPosition({-560, 250 - 125.0f * static_cast<float>(i), 0});
      b.addComponent<UiRect>().size = {110, 110};
      b.addComponent<Image>().raycastTarget = true;
      buttons.push_back(&b.addComponent<Button>());
      b.addComponent<Animator>().setEnabled(false);
      b.addComponent<WorkshopButton>();
      b.addComponent<LockedWobble>().sound = lockedSound;
    }
    btnWork = &w.createObject("btnWork", &ui);
    btnWork->addComponent<Animator>().setEnabled(false);
    btnNext = &w.createObject("btnNext", &ui);
    btnNext->setActive(false);
    for (int i = 0; i < 2; ++i) {
      Object& p = w.createObject("Panel " + std::to_string(i), &ui);
      // The panels are active but start at zero width and height.
      p.transform().setLocalScale({0, 0, 1});
      panels.push_back(&p);
    }

    ws->cars = {cars[0], cars[1]};
    // Copied in creation order, so an index means the same tool or button in the fixture and in
    // WorkShop.
    for (Object* t : tools) ws->items.push_back(t);
    for (Button* b : buttons) ws->buttons.push_back(b);
    ws->btnWork = btnWork;
    ws->activitiesBeforeDecoration = 5;  // as the scene: stickers once the car is clean
    ws->btnNext = btnNext;
    for (Object* p : panels) ws->decorations.push_back(p);
  });
  // Runs the first frame, in which onStart is called, so tests begin with a started scene.
  tw.step(1);
}


// Canvas positions are already pixels from the screen centre, so no unit scale is applied. Button
// 0 at (-560, 250) is clicked at (80, 110). The index must be 0 to 3, as it is not checked.
void Workshop::clickButton(int i) {
  Vec3 p = buttons[static_cast<size_t>(i)]->transform().localPosition();
  float x = 640 + p.x, y = 360 - p.y;
  tw.mouseDown(x, y);
  tw.mouseUp(x, y);
}

// The extra 0.05 s lets the run end after the 1 s entry and not right on its last frame.
void Workshop::bringIn(int i) {
  clickButton(i);
  tw.run(1.05f);
}

// A gesture is press, then drag, then release. Each makes one pointer call at the given point, so
// a stroke through several points needs a drag for each.
void Workshop::press(Vec3 p) {
  Vec2 s = toWindow(p);
  tw.mouseDown(s.x, s.y);
}
void Workshop::drag(Vec3 p) {
  Vec2 s = toWindow(p);
  tw.mouseMove(s.x, s.y);
}
void Workshop::release(Vec3 p) {
  Vec2 s = toWindow(p);
  tw.mouseUp(s.x, s.y);
}

}  // namespace wstest
