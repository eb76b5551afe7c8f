// Components that put themselves in a service's list take themselves out when they go,
// whichever path removed them (a Registration member ends in the destructor).
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(UnregisterOnDestroy, RemovedComponentsLeaveNoPointerBehind) {
  testkit::TestWorld tw;
  Object* o = nullptr;
  tw.build([&](World& w) {
    o = &w.createObject("Holder");
    o->addComponent<AudioSource>().playOnAwake = false;
    o->addComponent<ParticleSystem>().playOnAwake = false;
    o->addComponent<MeshCollider>();
  });
  EXPECT_EQ(tw.world().service<MeshColliders>().all.size(), 1u);

  // Removed one by one (the component's own destroy path).
  tw.world().destroy(*o->getComponent<MeshCollider>());
  tw.step();
  EXPECT_TRUE(tw.world().service<MeshColliders>().all.empty());

  // Disabled then re-enabled: listed once.
  o->addComponent<MeshCollider>();
  o->setActive(false);
  EXPECT_TRUE(tw.world().service<MeshColliders>().all.empty());
  o->setActive(true);
  EXPECT_EQ(tw.world().service<MeshColliders>().all.size(), 1u);
  tw.step();

  // The whole object destroyed at once; the next frame updates sources and draws particles
  // without touching what was freed (the sanitizer build checks that).
  tw.world().destroyImmediate(*o);
  EXPECT_TRUE(tw.world().service<MeshColliders>().all.empty());
  tw.step();
}

}  // namespace
