// A small workshop built in code: a camera with the WorkShop, one car with the nine children of
// the workshop arrangement (and a tenth, the dryer's polish canvas) and small paint canvases,
// four tools, four activity buttons on a UI canvas, the decoration panel, and the named sound
// objects. Screen 1280x720, camera size 5, so
// one world unit is 72 pixels and the world origin is the screen centre.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/fx/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/canvas/VelmorMasking.h"
#include "game/workshop/GeneralFunctions.h"
#include "game/workshop/ItemsDrag.h"
#include "game/workshop/ScaleUpDownIndication.h"
#include "game/workshop/Tyre.h"
#include "game/workshop/WorkShop.h"
#include "game/workshop/terynaam.h"
#include "support/TestWorld.h"

namespace wstest {

/// A plain sprite of w x h world units.
engine::AssetRef<engine::Sprite> boxSprite(float w, float h);

/// Window pixels (top-left origin) of a world point.
engine::Vec2 toWindow(engine::Vec3 world);

struct Workshop {
  /// Tool names in activity order; the fixture's car sits at (-1.5, -1.3).
  explicit Workshop(int selectedCar = 0);

  testkit::TestWorld tw;
  engine::World& w() { return tw.world(); }

  WorkShop* ws = nullptr;
  std::vector<engine::Object*> cars;
  std::vector<engine::Object*> tools;
  std::vector<ItemsDrag*> drags;
  std::vector<engine::Button*> buttons;
  std::vector<engine::Object*> panels;
  engine::Object* btnWork = nullptr;
  engine::Object* btnNext = nullptr;
  engine::AudioSource* buttonClick = nullptr;
  engine::AudioSource* dragSound = nullptr;
  engine::AudioSource* lockedSound = nullptr;
  engine::AudioSource* cameraSource = nullptr;
  GeneralFunctions* gf = nullptr;
  engine::ParticleSystem* praiseParticles = nullptr;

  /// The active car and its canvases.
  engine::Object* car() const { return ws->car.get(); }
  engine::Object* child(int i) const { return car()->child(i); }
  VelmorMasking* canvasOf(engine::Object* o) const { return o->getComponent<VelmorMasking>(); }
  terynaam* watcherOf(engine::Object* o) const { return o->getComponent<terynaam>(); }
  VelmorMasking* bodyCanvas() const { return canvasOf(child(0)); }
  terynaam* bodyWatcher() const { return watcherOf(child(0)); }
  /// The dryer's polish canvas (car child 9).
  engine::Object* polish() const { return child(9); }
  engine::Object* tyreSurface(int k) const { return child(k == 0 ? 2 : 3)->child(0); }
  engine::Animator* animatorOf(int button) const { return buttons[static_cast<size_t>(button)]->getComponent<engine::Animator>(); }

  /// Clicks an activity button through the UI (press and release on it).
  void clickButton(int i);
  /// Clicks the button, then lets the tool's 1 s entry finish.
  void bringIn(int i);
  /// Makes the watcher on `o` see a percentage, as its canvas would.
  void report(engine::Object* o, float per) { canvasOf(o)->OnPrecentageAlphaChange.raise(per); }
  /// Lets a tool's 0.5 s exit and the step after it run.
  void settle() { tw.run(0.6f); }

  // Pointer on world points.
  void press(engine::Vec3 p);
  void drag(engine::Vec3 p);
  void release(engine::Vec3 p);
};

}  // namespace wstest
