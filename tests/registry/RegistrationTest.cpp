// Types are registered by one call per module list: everything a scene can name is known after
// it, and a type marked in its source but left out of its module's list is named, not lost.
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"

namespace {

class Forgotten : public engine::Behaviour {};
ENGINE_COMPONENT(Forgotten, engine::Behaviour)

TEST(Registration, EveryMarkedTypeOfTheProgramIsRegisteredByItsModule) {
  std::vector<std::string> missing = engine::TypeRegistry::get().unregisteredDeclarations();
  // This file's own type is left out on purpose, to show the check names it.
  EXPECT_EQ(missing, (std::vector<std::string>{"Forgotten"}))
      << "a component type's module must register it (game/<module>/<Module>Components.cpp)";
  for (const char* name : {"Behaviour", "SpriteRenderer", "Button", "AudioSource", "BoxCollider2D", "ParticleSystem",
                           "VelmorMasking", "WorkShop", "ScreenFader", "DemoDraggable"})
    EXPECT_NE(engine::TypeRegistry::get().find(name), nullptr) << name;
  EXPECT_EQ(engine::TypeRegistry::get().find("Forgotten"), nullptr);
}

TEST(Registration, RegisteringAgainChangesNothing) {
  const auto before = engine::TypeRegistry::get().all().size();
  engine::TypeRegistry::get().add<engine::Behaviour, engine::Component>("Behaviour");
  EXPECT_EQ(engine::TypeRegistry::get().all().size(), before);
}

}  // namespace
