// No dead end after a scene that cannot be loaded: each broken scene of the game's chain, with
// the scene the player ends up in; and the error screen that ends the road when the main menu
// itself cannot be loaded, closed by the first press it did not see start.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Language.h"
#include "engine/ui/Text.h"
#include "game/flow/ErrorScreen.h"
#include "game/flow/ErrorScreenWords.h"
#include "game/flow/NextButtonEventClick.h"
#include "game/flow/SceneRecovery.h"
#include "support/TestWorld.h"
#include "tests/game/flow/FlowScene.h"

namespace {

// The game's scenes built in code: one object named after the scene; a broken one fails to
// build, as a damaged file does.
void registerChain(engine::World& w, const std::set<std::string>& broken, const std::set<std::string>& missing) {
  for (const char* name : {"MainMenu", "Loading", "CarSelection", "Road", "Workshop"}) {
    if (missing.count(name)) continue;
    const std::string n = name;
    const bool fails = broken.count(n) > 0;
    w.registerScene(n, [n, fails](engine::World& world) {
      world.createObject("In " + n);
      return !fails;
    });
  }
}

TEST(SceneRecovery, EachBrokenSceneOfTheChainLeadsSomewhereToPlay) {
  struct Case {
    const char* what;
    std::set<std::string> broken, missing;
    std::string from, request, next;  // the scene played, the one asked for, the loading screen's target
    std::string endsIn;
    std::vector<std::string> said;  // what the log says on the way
  };
  const std::string toMenu = "could not be loaded; going to the main menu";
  const std::vector<Case> cases = {
      {"a damaged workshop after the loading screen", {"Workshop"}, {}, "Loading", "Workshop", "Workshop", "MainMenu",
       {"Scene 'Workshop' failed to load", "Scene \"Workshop\" " + toMenu}},
      {"a damaged loading screen", {"Loading"}, {}, "MainMenu", "Loading", "CarSelection", "CarSelection",
       {"Scene 'Loading' failed to load", "The loading screen could not be loaded; going to \"CarSelection\" directly"}},
      {"a damaged loading screen and a damaged target", {"Loading", "Road"}, {}, "CarSelection", "Loading", "Road",
       "MainMenu",
       {"Scene 'Loading' failed to load", "going to \"Road\" directly", "Scene 'Road' failed to load",
        "Scene \"Road\" " + toMenu}},
      {"a deleted road", {}, {"Road"}, "Loading", "Road", "Road", "MainMenu",
       {"Scene 'Road' couldn't be loaded because it is not in the build", "Scene \"Road\" " + toMenu}},
      {"a damaged carousel from the menu", {"CarSelection"}, {}, "Loading", "CarSelection", "CarSelection", "MainMenu",
       {"Scene 'CarSelection' failed to load", "Scene \"CarSelection\" " + toMenu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TestWorld tw;
    for (const std::string& line : c.said) tw.expectLog(line);
    registerChain(tw.world(), c.broken, c.missing);
    std::vector<std::string> endOfRoad;
    installSceneRecovery(tw.world(), [&](const std::string& s) { endOfRoad.push_back(s); });
    ASSERT_TRUE(tw.world().loadSceneNow(c.from));
    NextButtonEventClick::nextScene(tw.world()) = c.next;
    tw.world().loadScene(c.request);
    tw.step(3);
    EXPECT_EQ(tw.world().activeSceneName(), c.endsIn);
    EXPECT_NE(tw.world().find("In " + c.endsIn), nullptr) << "its objects are there";
    EXPECT_TRUE(endOfRoad.empty());
  }
}

TEST(SceneRecovery, AMainMenuThatCannotBeLoadedIsTheEndOfTheRoad) {
  testkit::TestWorld tw;
  tw.expectLog("Scene 'Workshop' failed to load");
  tw.expectLog("Scene \"Workshop\" could not be loaded; going to the main menu");
  tw.expectLog("Scene 'MainMenu' failed to load");
  registerChain(tw.world(), {"MainMenu", "Workshop"}, {});
  std::vector<std::string> endOfRoad;
  installSceneRecovery(tw.world(), [&](const std::string& s) { endOfRoad.push_back(s); });
  ASSERT_TRUE(tw.world().loadSceneNow("Road"));
  tw.world().loadScene("Workshop");
  tw.step(3);
  EXPECT_EQ(endOfRoad, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(tw.world().activeSceneName(), "Road") << "nothing else was torn down";
}

TEST(ErrorScreen, SaysWhatIsWrongAndClosesOnTheFirstNewPress) {
  struct Case {
    const char* what;
    std::function<void(testkit::TestWorld&)> press;
  };
  const std::vector<Case> cases = {
      {"a click", [](testkit::TestWorld& tw) { tw.mouseDown(100, 100); }},
      {"a tap", [](testkit::TestWorld& tw) { tw.touchDown(0, 300, 300); }},
      {"the back key", [](testkit::TestWorld& tw) {
         tw.queue({engine::InputEvent::Back, 0, {}});
         tw.step(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TestWorld tw;
    tw.world().registerScene("Error Screen", [](engine::World& w) {
      return buildErrorScreen(w, "the scene \"MainMenu\" cannot be loaded: scenes/MainMenu.json: malformed JSON", "");
    });
    ASSERT_TRUE(tw.world().loadSceneNow("Error Screen"));
    std::vector<std::string> shown;
    for (engine::Object* o : tw.world().allObjects())
      if (auto* t = o->getComponent<engine::Text>()) shown.push_back(t->text);
    EXPECT_EQ(shown, (std::vector<std::string>{ErrorScreenWords::text("title"),
                                               "the scene \"MainMenu\" cannot be loaded: scenes/MainMenu.json: malformed",
                                               "JSON", ErrorScreenWords::text("reinstall"),
                                               ErrorScreenWords::text("close")}));
    // Folded into lines of at most 72 characters.
    // A press at once belongs to what broke the game: not taken.
    c.press(tw);
    tw.step(2);
    EXPECT_FALSE(tw.platform().quitRequested());
    tw.run(0.6f);
    c.press(tw);
    tw.step(1);
    EXPECT_TRUE(tw.platform().quitRequested());
  }
}

}  // namespace

namespace {

// The grown-up reads the error screen in the game's language; with no catalogue at all (the
// game's files are what is broken) the built-in English words stand in.
TEST(ErrorScreen, SpeaksTheGamesLanguageAndEnglishWithoutACatalogue) {
  struct Case {
    const char* language;  // "" installs no catalogue
    const char* title;
  };
  const std::vector<Case> cases = {
      {"", "Car Wash cannot go on"},
      {"en", "Car Wash cannot go on"},
      {"de", "Car Wash kann nicht weiterlaufen"},
      {"ru", "Car Wash не может продолжить работу"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    testkit::TestWorld tw;
    if (*c.language) {
      auto& language = tw.world().service<engine::Language>();
      ASSERT_TRUE(language.install(CARWASH_SOURCE_DIR "/assets/lang"));
      ASSERT_TRUE(language.choose(c.language));
    }
    tw.world().registerScene("Error Screen", [](engine::World& w) {
      return buildErrorScreen(w, "the scene \"MainMenu\" cannot be loaded", "");
    });
    ASSERT_TRUE(tw.world().loadSceneNow("Error Screen"));
    std::vector<std::string> shown;
    for (engine::Object* o : tw.world().allObjects())
      if (auto* t = o->getComponent<engine::Text>()) shown.push_back(t->text);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], c.title);
    EXPECT_EQ(shown[2], ErrorScreenWords::text(tw.world(), "reinstall"));
    if (*c.language && std::string(c.language) != "en") {
      EXPECT_NE(shown[2], ErrorScreenWords::text("reinstall")) << "translated, not the English stand-in";
    }
  }
}

}  // namespace
