/*
 * Builds a small corner of draggable, chiming and bursting objects, and defines the behaviours
 * that drive them. The behaviours react to pointer and trigger callbacks and look up their sibling
 * components at that moment, so an object without a sprite, sound or particle system just skips
 * that effect. addPhysicsDemo assembles the objects in code, while registerDemoComponents gives
 * the same types the names that scene files use.
 */
#include "app/demo/DemoPhysics.h"

#include <filesystem>

#include "app/demo/DemoMeshPainter.h"
#include "app/demo/DemoScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace demo {

using namespace engine;

namespace {

Vec3 pointerWorld(World& w) {
  Camera* cam = Camera::main(w);
  Vec2 m = w.service<Input>().mousePosition();
  // Without a main camera the pointer counts as being at the world origin.
  return cam ? cam->screenToWorldPoint({m.x, m.y, 0}) : Vec3{};
}

}  // namespace

// Registered, so a scene file can use them too.

/// Follows the pointer with the offset at which it was grabbed.
struct DemoDraggable : Behaviour {
  Vec3 grab;
  void onPointerDown() override {
    // Keeping the offset stops the object from jumping its centre to the pointer. Grabbed at
    // (-1.5, -1) while standing at (-2, -1.5), it keeps (-0.5, -0.5); a pointer at (1, 0) then
    // puts it at (0.5, -0.5).
    grab = transform().position() - pointerWorld(world());
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sortingLayerName = "Drag";
  }
  void onPointerDrag() override {
    Vec3 p = pointerWorld(world()) + grab;
    transform().setPosition({p.x, p.y, 0});
  }
  void onPointerUp() override {
    // The layer held before the grab is not remembered: a released sprite ends up in "Default".
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sortingLayerName = "Default";
  }
};

/// Chimes and lights up while something is inside.
struct DemoChimeZone : Behaviour {
  // How many colliders are in the zone now. With two inside, the first to leave brings it to 1 and
  // the zone stays lit.
  int inside = 0;
  void onTriggerEnter(Collider2D& other) override {
    ++inside;
    Log::info("Zone entered by " + other.object().name());
    if (auto* a = getComponent<AudioSource>()) a->play();
    if (auto* sr = getComponent<SpriteRenderer>()) sr->color = {0.5f, 1, 0.5f, 0.9f};
  }
  void onTriggerExit(Collider2D& other) override {
    Log::info("Zone left by " + other.object().name());
    // This is the resting colour that addPhysicsDemo gives the zone; change both together.
    if (--inside <= 0 && getComponent<SpriteRenderer>()) getComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
  }
};

/// A particle burst at each click.
struct DemoBurstOnClick : Behaviour {
  void onPointerDown() override {
    if (auto* ps = getComponent<ParticleSystem>()) {
      ps->emit(24);
      Log::info("Burst");
    }
  }
};

ENGINE_COMPONENT(DemoDraggable, Behaviour)
ENGINE_COMPONENT(DemoChimeZone, Behaviour)
ENGINE_COMPONENT(DemoBurstOnClick, Behaviour)

void registerDemoComponents(TypeRegistry& r) {
  // These strings are what scene files refer to, so renaming one breaks the files that use it.
  r.add<DemoDraggable, Behaviour>("DemoDraggable");
  r.add<DemoChimeZone, Behaviour>("DemoChimeZone");
  r.add<DemoBurstOnClick, Behaviour>("DemoBurstOnClick");
  r.add<DemoMeshPainter, Behaviour>("DemoMeshPainter");
}

namespace {

// The side in world units is px / ppu: 64 pixels at 32 per unit make 2 units.
AssetRef<Sprite> solidSprite(int px, Color32 c, float ppu) {
  auto t = Texture::create(px, px);
  t->setPixels32(std::vector<Color32>(static_cast<size_t>(px) * static_cast<size_t>(px), c));
  t->apply();
  return Sprite::create(t, ppu);
}

}  // namespace

void addPhysicsDemo(World& w, const std::string& chimePath) {
  Object& drag = w.createObject("Drag Me");
  drag.transform().setPosition({-2, -1.5f, 0});
  drag.addComponent<SpriteRenderer>().sprite = solidSprite(32, {250, 210, 60, 255}, 32);  // 1 x 1 unit
  drag.addComponent<BoxCollider2D>();
  drag.addComponent<DemoDraggable>();

  Object& zone = w.createObject("Chime Zone");
  zone.transform().setPosition({1, -1.5f, 0});
  auto& zs = zone.addComponent<SpriteRenderer>();
  zs.sprite = solidSprite(64, {255, 255, 255, 255}, 32);  // 2 x 2 units
  zs.color = {1, 1, 1, 0.5f};
  // Below the default order, so the zone stays behind the other sprites of its layer.
  zs.sortingOrder = -5;
  auto& zc = zone.addComponent<BoxCollider2D>();
  // Matches the 2 x 2 unit sprite, so the chime comes when something touches the visible square.
  zc.size = {2, 2};
  zc.isTrigger = true;
  auto& chime = zone.addComponent<AudioSource>();
  chime.playOnAwake = false;
  std::error_code ec;
  // The error code overload reports a bad path as false instead of throwing, and the zone then
  // simply has no clip.
  if (!chimePath.empty() && std::filesystem::is_regular_file(chimePath, ec)) chime.clip = AudioClip::load(chimePath);
  zone.addComponent<DemoChimeZone>();

  Object& burst = w.createObject("Burst Button");
  burst.transform().setPosition({-6, -2, 0});
  burst.addComponent<SpriteRenderer>().sprite = solidSprite(32, {230, 90, 200, 255}, 32);
  burst.addComponent<CircleCollider2D>().radius = 0.5f;
  auto& ps = burst.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  // With no steady rate and no start on awake, particles come only from the emit call in
  // DemoBurstOnClick.
  ps.rateOverTime = 0;
  ps.spreadAngle = 360;
  ps.startSpeed = 3;
  ps.startLifetime = 0.8f;
  ps.startSize = 0.25f;
  ps.endSize = 0.05f;
  ps.startColor = {1, 0.9f, 0.3f, 1};
  ps.endColor = {1, 0.3f, 0.8f, 0};
  ps.gravity = 3;
  ps.sortingLayerName = "Drag";
  ps.sprite = solidSprite(8, {255, 255, 255, 255}, 32);
  burst.addComponent<DemoBurstOnClick>();
}

}  // namespace demo
