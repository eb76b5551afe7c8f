// Links that leave the game: only https links open, the package name is encoded, and the
// parent gate stands before them unless the scene switches it off.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "engine/platform/LinksOut.h"
#include "game/menus/Links.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentGate.h"
#include "game/menus/PrivacyPolicyController.h"

namespace {

using menutest::MenuWorld;

const char* kGatePanel = "Gate UI/Parent Gate/Panel";

ParentGate& gateOf(MenuWorld& m) { return *m.at("Gate UI/Parent Gate").getComponent<ParentGate>(); }

/// Button indexes of the gate's numbers from the smallest up.
std::vector<int> ascending(const ParentGate& g) {
  std::vector<int> order(g.numbers().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return g.numbers()[a] < g.numbers()[b]; });
  return order;
}

void tapNumber(MenuWorld& m, int i) { m.answer(std::string(kGatePanel) + "/Dialog/Number " + std::to_string(i)); }

TEST(Links, OnlyHttpsLinksWithAHostAndTheStoreAppsLinkAreAccepted) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://carwash.example.com/privacy", true},
      {"https://store.example.com/store/apps/details?id=a%20b", true},
      {"https://host:8443/x", true},
      {"", false},
      {"http://carwash.example.com/privacy", false},
      // The store app's details link, with a percent-encoded id and nothing else.
      {"market://details?id=com.carwash.game", true},
      {"market://details?id=com.car%20wash%26x", true},
      {"market://details?id=", false},
      {"market://details?id=a b", false},
      {"market://details?id=a&launch=1", false},
      {"market://details?id=%zz", false},
      {"market://details?id=%2", false},
      {"market://search?q=x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://upper.example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@evil.example.com", false},
      {"https://a b.example.com", false},
      {"https://example.com/\nsecond line", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::linkAllowed(c.url), c.ok) << c.url;
}

TEST(Links, TheStorePageCarriesTheEncodedPackageName) {
  EXPECT_EQ(menus::storePageLink("https://store.example.com", "com.carwash.game"),
            "https://store.example.com/store/apps/details?id=com.carwash.game");
  EXPECT_EQ(menus::storePageLink("https://store.example.com/", "a b&c=d#e"),
            "https://store.example.com/store/apps/details?id=a%20b%26c%3Dd%23e");
  EXPECT_EQ(menus::storePageLink("https://store.example.com", ""), "https://store.example.com/store/apps/details?id=");
}

TEST(Links, RateUsAndTheWebsiteOpenAtOnceWithTheGateOff) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  gateOf(m).required = false;
  MainMenu::instance(m.world())->packageName = "com.car wash&x";
  m.tap("UI/btnRateUs");
  ASSERT_EQ(m.tw.platform().openedUrls.size(), 1u);
  EXPECT_EQ(m.tw.platform().openedUrls[0], "https://store.example.com/store/apps/details?id=com.car%20wash%26x");
  EXPECT_FALSE(m.active(kGatePanel));

  m.tap("UI/btnPrivacyPolicy");
  m.run(0.6f);
  m.answer("Notice/Privacy Notice/Panel/Website");
  ASSERT_EQ(m.tw.platform().openedUrls.size(), 2u);
  EXPECT_EQ(m.tw.platform().openedUrls[1], "https://carwash.example.com/privacy");
}

TEST(Links, RefusedLinksOpenNothingAndSayWhy) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.tw.expectLog("Can not play a disabled audio source");
  m.tw.expectLog("btnVisitWebsite: refusing to open the link");
  m.tw.expectLog("MainMenu.btnRateUsClicked: refusing to open the link");
  m.loadMenu();
  gateOf(m).required = false;
  auto* notice = m.at("Notice/Privacy Notice").getComponent<PrivacyPolicyController>();
  for (const char* bad : {"", "http://carwash.example.com/privacy", "market://details?id=x&y", "file:///etc/passwd"}) {
    SCOPED_TRACE(bad);
    m.tw.log().clear();
    notice->visitWebsiteLink = bad;
    notice->btnVisitWebsite();
    EXPECT_TRUE(m.tw.platform().openedUrls.empty());
    EXPECT_EQ(m.tw.log().lines(engine::LogLevel::Error),
              std::vector<std::string>{"PrivacyPolicyController.btnVisitWebsite: refusing to open the link '" +
                                       std::string(bad) +
                                       "' (only https:// links with a plain host and the store app's details link are "
                                       "opened)"});
  }
  m.tw.log().clear();
  MainMenu::instance(m.world())->storeWebHost = "market://store";
  MainMenu::instance(m.world())->btnRateUsClicked();
  EXPECT_TRUE(m.tw.platform().openedUrls.empty());
  EXPECT_EQ(m.tw.log().lines(engine::LogLevel::Error).size(), 1u);
}

// A scene whose gate has gone (a slip in a generator): its links refuse and say so, even with
// the gate switched off, and no link of it opens.
TEST(Links, WithoutAParentGateNoLinkOpens) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  gateOf(m).required = false;
  m.tw.expectLog("no parent gate in this scene, so the link");
  m.tw.allowLog("Can not play a disabled audio source");  // the notice's button, pressed while it is hidden
  m.tw.world().destroy(m.at("Gate UI/Parent Gate"));
  m.tw.step(1);
  m.tw.log().clear();
  m.tap("UI/btnRateUs");
  m.at("Notice/Privacy Notice").getComponent<PrivacyPolicyController>()->btnVisitWebsite();
  EXPECT_TRUE(m.tw.platform().openedUrls.empty());
  const std::vector<std::string> errors = m.tw.log().lines(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("MainMenu.btnRateUsClicked: no parent gate in this scene, so the link '", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("PrivacyPolicyController.btnVisitWebsite: no parent gate in this scene", 0), 0u) << errors[1];
}

TEST(ParentGate, OnlyTheAscendingOrderOpensTheLink) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  ParentGate& g = gateOf(m);
  ASSERT_TRUE(g.required) << "on in the shipped scene";

  // Wrong orders close the gate at the first wrong tap; nothing opens.
  struct Wrong {
    const char* name;
    std::vector<int> ranks;  // taps, as ranks of the numbers (0 = the smallest)
  };
  for (const Wrong& w : {Wrong{"largest first", {3}}, Wrong{"second first", {1}},
                         Wrong{"skipping one", {0, 2}}, Wrong{"the last two swapped", {0, 1, 3}}}) {
    SCOPED_TRACE(w.name);
    m.tap("UI/btnRateUs");
    ASSERT_TRUE(m.active(kGatePanel));
    const std::vector<int> order = ascending(g);
    for (int r : w.ranks) tapNumber(m, order[static_cast<size_t>(r)]);
    EXPECT_FALSE(m.active(kGatePanel));
    EXPECT_TRUE(m.tw.platform().openedUrls.empty());
  }

  // Four distinct two-digit numbers, new ones each time it opens.
  m.tap("UI/btnRateUs");
  const std::vector<int> first = g.numbers();
  ASSERT_EQ(first.size(), 4u);
  for (int v : first) EXPECT_TRUE(v >= 10 && v <= 99) << v;
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 4u);

  // A tile already tapped greys out and takes no more taps.
  const std::vector<int> order = ascending(g);
  tapNumber(m, order[0]);
  tapNumber(m, order[0]);
  EXPECT_TRUE(m.active(kGatePanel));
  EXPECT_EQ(g.solved(), 1);

  // The close button and the back key shut it without opening anything.
  m.answer("Gate UI/Parent Gate/Panel/Dialog/Close");
  EXPECT_FALSE(m.active(kGatePanel));
  m.tap("UI/btnRateUs");
  m.back();
  EXPECT_FALSE(m.active(kGatePanel));
  EXPECT_FALSE(m.active("UI/Exit Popup")) << "the back key closed the gate, nothing else";

  // The right order opens the store page once.
  m.tap("UI/btnRateUs");
  for (int i : ascending(g)) tapNumber(m, i);
  EXPECT_FALSE(m.active(kGatePanel));
  ASSERT_EQ(m.tw.platform().openedUrls.size(), 1u);
  EXPECT_EQ(m.tw.platform().openedUrls[0], "https://store.example.com/store/apps/details?id=com.carwash.game");
}

TEST(ParentGate, RandomTapsRarelyGetThrough) {
  // A child tapping tiles at random: each try picks four taps among the four tiles.
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
  m.loadMenu();
  ParentGate& g = gateOf(m);
  int passed = 0;
  const int tries = 2000;
  for (int t = 0; t < tries; ++t) {
    g.ask([&passed] { ++passed; });
    for (int k = 0; k < 4 && g.isOpen(); ++k) g.tapNumber(m.world().random().range(0, 4));
    g.close();
  }
  // Random success is 1/256 for four independent taps; well under one in twenty here.
  EXPECT_LT(passed, tries / 20);
}

TEST(ParentGate, EachPuzzleHasNewNumbersAndMovesEveryTileInTheOrder) {
  // Whatever the seed, nothing of one puzzle helps with the next: none of its numbers comes
  // back and no tile keeps its place in the tapping order (the smallest's tile, the next's...).
  struct Case {
    int buttons;
    unsigned seed;
  };
  for (const Case& c : {Case{4, 1u}, Case{4, 5489u}, Case{4, 77u}, Case{2, 3u}}) {
    SCOPED_TRACE(std::to_string(c.buttons) + " tiles, seed " + std::to_string(c.seed));
    MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}});
    m.loadMenu();
    m.world().random().seed(c.seed);
    ParentGate& g = gateOf(m);
    g.numberButtons.resize(static_cast<size_t>(c.buttons));
    std::vector<int> lastNumbers, lastOrder;
    for (int t = 0; t < 300; ++t) {
      g.ask([] {});
      ASSERT_EQ(g.numbers().size(), static_cast<size_t>(c.buttons));
      const std::vector<int> order = ascending(g);
      for (int v : g.numbers())
        EXPECT_EQ(std::count(lastNumbers.begin(), lastNumbers.end(), v), 0) << "puzzle " << t << ": " << v;
      for (size_t r = 0; r < order.size() && !lastOrder.empty(); ++r)
        EXPECT_NE(order[r], lastOrder[r]) << "puzzle " << t << ": tile of rank " << r;
      lastNumbers = g.numbers();
      lastOrder = order;
      // Every way a puzzle ends: closed, a wrong tap, solved.
      if (t % 3 == 0) g.close();
      if (t % 3 == 1) g.tapNumber(order.back());
      if (t % 3 == 2)
        for (int i : order) g.tapNumber(i);
      EXPECT_FALSE(g.isOpen());
    }
  }
}

}  // namespace
