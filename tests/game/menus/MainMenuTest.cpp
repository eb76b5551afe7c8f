// The main menu and its exit popup, in the shipped MainMenu scene: first run versus later runs,
// the back key against the settings menu and the exit popup, the slides.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "adsdk/TestNetwork.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "game/ads/MobAdsNetwork.h"
#include "engine/platform/Platform.h"
#include "game/flow/SettingPanel.h"
#include "game/menus/ExitPopup.h"
#include "game/menus/MainMenu.h"

namespace {

using menutest::MenuWorld;

const char* kNotice = "Notice/Privacy Notice";
const char* kExit = "UI/Exit Popup";
const char* kConsentPanel = "Consent UI/Consent/Consent Panel";

struct RunCase {
  const char* name;
  std::map<std::string, int> prefs;
  bool firstRun;
};

TEST(MainMenu, FirstRunShowsOnlyTheNoticeAndLaterRunsTheMenu) {
  const RunCase cases[] = {
      {"nothing stored", {}, true},
      {"notice never acknowledged", {{"FirstTimeGamePlay", 0}}, true},
      {"acknowledged, consent declined", {{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}}, false},
      {"acknowledged, consent given", {{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}}, false},
      {"acknowledged, never answered", {{"FirstTimeGamePlay", 1}}, false},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWorld m(c.prefs);
    m.loadMenu();
    MainMenu* menu = MainMenu::instance(m.world()).get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object().name(), "Main Camera");
    EXPECT_FALSE(m.world().service<engine::Input>().multiTouchEnabled);
    EXPECT_EQ(m.tw.platform().sleepTimeout(), -1);
    EXPECT_EQ(m.tw.log().count("1st Time Play"), c.firstRun ? 1 : 0);
    EXPECT_EQ(m.tw.log().count("2nd Time Play"), c.firstRun ? 0 : 1);
    EXPECT_EQ(m.active(kNotice), c.firstRun);
    EXPECT_EQ(menu->blExitPopup, !c.firstRun);
    for (const char* b : {"UI/btnPlay", "UI/btnPrivacyPolicy", "UI/btnRateUs", "UI/btnExit"})
      EXPECT_EQ(m.buttonOn(b), !c.firstRun) << b;
    // The consent panel asks whenever no answer is stored, first run or not.
    EXPECT_EQ(m.active(kConsentPanel), c.prefs.count("ConsentSet") == 0);
    // The menu stores nothing of its own: no consent is assumed.
    EXPECT_EQ(m.pref("ConsentSet"), c.prefs.count("ConsentSet") ? c.prefs.at("ConsentSet") : -1);
    // Later runs start the SDK at once; the first waits for the player's answer.
    adsdk::TestNetwork& net = m.network();
    m.run(0.5f);
    const bool answered = c.prefs.count("ConsentSet") != 0;
    EXPECT_EQ(MobAdsNetwork::initialized(m.world()), !c.firstRun || answered);
    EXPECT_EQ(net.consent(), c.prefs.count("ConsentSet") && c.prefs.at("ConsentSet") == 1);
    // The banner shows on later runs, never under the first run's notice.
    EXPECT_EQ(net.bannersOnScreen().size(), c.firstRun ? 0u : 1u);
    // Without a stored yes, every request asks for non-personalised ads.
    if (c.prefs.count("ConsentSet") && c.prefs.at("ConsentSet") == 1) {
      EXPECT_EQ(m.npaRequests(true), 0);
    } else {
      EXPECT_EQ(m.npaRequests(false), 0);
    }
    // The back key acts only on later runs.
    m.back();
    EXPECT_EQ(m.active(kExit), !c.firstRun);
  }
}

TEST(MainMenu, ARunThatEndsBeforeOkStaysAFirstRun) {
  const std::string folder = ::testing::TempDir() + "menus-first-run";
  std::filesystem::remove_all(folder);
  {
    MenuWorld m({}, folder);
    m.loadMenu();
    m.answer("Consent UI/Consent/Consent Panel/Dialog/Decline");
    m.run(1.0f);
    // The player leaves with the notice still up.
  }
  {
    MenuWorld m({}, folder);
    m.loadMenu();
    EXPECT_EQ(m.tw.log().count("1st Time Play"), 1);
    EXPECT_TRUE(m.active(kNotice));
    EXPECT_EQ(m.pref("ConsentSet"), 0) << "the answer given is kept";
    EXPECT_FALSE(m.active(kConsentPanel)) << "and not asked again";
  }
  std::filesystem::remove_all(folder);
}

TEST(MainMenu, BackKeyCollapsesAnOpenSettingsMenuBeforeItOpensTheExitPopup) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  SettingPanel* panel = SettingPanel::instance(m.world()).get();
  ASSERT_NE(panel, nullptr);

  // During the fan-out the close request is ignored and the exit popup stays shut.
  m.tap("Settings/Menu/Settings");
  ASSERT_TRUE(panel->openMenu);
  m.back();
  EXPECT_FALSE(m.active(kExit));
  EXPECT_TRUE(panel->openMenu);
  m.run(0.6f);
  ASSERT_TRUE(panel->canStartNowState());
  EXPECT_EQ(m.world().time().timeScale, 0.0f);

  // Open and paused: the back key collapses it, no popup.
  m.back();
  EXPECT_FALSE(panel->openMenu);
  EXPECT_FALSE(m.active(kExit));
  EXPECT_EQ(m.world().time().timeScale, 1.0f);
  m.run(0.6f);

  // A second press opens the exit popup, which slides to the middle ("Slides").
  m.back();
  EXPECT_TRUE(m.active(kExit));
  EXPECT_FALSE(m.buttonOn("UI/btnPlay"));
  EXPECT_FALSE(m.buttonOn("UI/btnPrivacyPolicy"));
  m.run(1.1f);
  EXPECT_EQ(m.tw.log().count("Slides"), 1);
  EXPECT_NEAR(m.at("UI/Exit Popup/Panel").transform().position().x, 0.0f, 1e-3f);

  // Shown: the back key changes nothing.
  m.back();
  m.run(0.5f);
  EXPECT_TRUE(m.active(kExit));
  EXPECT_EQ(m.tw.log().count("Slides"), 1);
}

TEST(MainMenu, NoOnTheExitPopupGivesTheButtonsBackOnlyAfterTheSlideOut) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}});
  m.loadMenu();
  m.tap("UI/btnExit");
  ASSERT_TRUE(m.active(kExit));
  m.run(1.1f);
  m.tap("UI/Exit Popup/Panel/No");
  // The slide-out takes 0.3 s: the buttons stay off until it completes.
  m.run(0.2f);
  EXPECT_TRUE(m.active(kExit));
  EXPECT_FALSE(m.buttonOn("UI/btnPlay"));
  EXPECT_FALSE(m.buttonOn("UI/btnPrivacyPolicy"));
  m.run(0.15f);
  EXPECT_FALSE(m.active(kExit));
  EXPECT_TRUE(m.buttonOn("UI/btnPlay"));
  EXPECT_TRUE(m.buttonOn("UI/btnPrivacyPolicy"));
  EXPECT_NEAR(m.at("UI/Exit Popup/Panel").transform().localPosition().x, 2847.0f, 1e-2f);
  EXPECT_FALSE(m.tw.platform().quitRequested());

  // Opened again it slides in from where the slide-out left it; yes ends the program.
  m.back();
  m.run(1.1f);
  EXPECT_NEAR(m.at("UI/Exit Popup/Panel").transform().position().x, 0.0f, 1e-3f);
  m.tap("UI/Exit Popup/Panel/Yes");
  EXPECT_TRUE(m.tw.platform().quitRequested());
}

// The banner's strip at the top centre is the banner's: the title (its little cars on top
// included) hangs under it on every screen shape, the strip being 9 % of the screen's height.
TEST(MainMenu, TheTitleIsClearOfTheBannerStripOnEveryShape) {
  for (const engine::Vec2i size : {engine::Vec2i{1024, 768}, engine::Vec2i{1080, 720}, engine::Vec2i{1280, 720},
                                   engine::Vec2i{2520, 1080}, engine::Vec2i{480, 360}, engine::Vec2i{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}}, "", size);
    m.loadMenu();
    const engine::Rect title = m.at("UI/Title").getComponent<engine::UiRect>()->screenRect();
    const engine::Rect strip = adsdk::TestNetwork::bannerRect(
        adsdk::BannerSize::Smart, adsdk::BannerPosition::Top, {static_cast<float>(size.x), static_cast<float>(size.y)});
    EXPECT_LE(title.y + title.h, strip.y + 0.5f) << "the title's top " << title.y + title.h << ", the strip from "
                                                 << strip.y;
    EXPECT_GT(title.y, size.y * 0.5f) << "still in the top half";
  }
}

}  // namespace
