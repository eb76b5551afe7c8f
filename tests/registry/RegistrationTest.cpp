// Types are registered by one call per module list: everything a scene can name is known after
// it, and a type marked in its source but left out of its module's list is named, not lost.
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"

namespace {

class Forgotten : public engine::Behaviour {};
ENGINE_COMPONENT(Forgotten, engine::Behaviour)

// An enum whose name list was not kept in step with it (Pause added before Stop).
class OutOfStep : public engine::Behaviour {
 public:
  enum Action : unsigned { Play, Pause, Stop };
  Action action = Play;
  static void reflect(engine::Fields<OutOfStep>& f) { f.field("action", &OutOfStep::action); }
};
}  // namespace

template <>
struct engine::EnumNames<OutOfStep::Action> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Play", "Stop"};
    return n;
  }
};

namespace {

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

TEST(Registration, EveryEnumOfTheProgramIsNamedLetterForLetterByItsValues) {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<OutOfStep, engine::Behaviour>("OutOfStep");
  // Only this file's own enum, left out of step on purpose, may be reported.
  std::vector<std::string> problems = r.enumNameProblems();
  ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  for (const std::string& p : problems) EXPECT_NE(p.find("OutOfStep::Action: "), std::string::npos) << p;
  EXPECT_NE(problems[0].find("value 1 is Pause but is named \"Stop\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("value 2 (Stop) has no name"), std::string::npos) << problems[1];
}

TEST(Registration, RegisteringAgainChangesNothing) {
  const auto before = engine::TypeRegistry::get().all().size();
  engine::TypeRegistry::get().add<engine::Behaviour, engine::Component>("Behaviour");
  EXPECT_EQ(engine::TypeRegistry::get().all().size(), before);
}

}  // namespace
