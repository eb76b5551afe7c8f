// The privacy notice and the consent panel in the shipped MainMenu scene: what each answer
// stores, what OK stores, a second OK, the notice opened again, a consent changed later.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "adsdk/TestNetwork.h"
#include "engine/ui/Focus.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentGate.h"

namespace {

using menutest::MenuWorld;

// Full paths from the scene root, as MenuWorld::at compares them whole; renaming or moving one of
// these objects in the scene breaks the tests that use it.
const char* kNotice = "Notice/Privacy Notice";
const char* kPanel = "Notice/Privacy Notice/Panel";
const char* kOk = "Notice/Privacy Notice/Panel/OK";
const char* kConsentPanel = "Consent UI/Consent/Consent Panel";
const char* kAccept = "Consent UI/Consent/Consent Panel/Dialog/Accept";
const char* kDecline = "Consent UI/Consent/Consent Panel/Dialog/Decline";

void solveGate(MenuWorld& m) { m.solveGate(); }

// Walks a whole first run once per answer, each in a fresh world with no preferences. The order
// matters: the notice slides in, the question is answered, and only then can OK be pressed, so the
// checks between the steps show which preference each step writes.
TEST(PrivacyNotice, FirstRunAnswersAreStoredAndOkEndsTheFirstRun) {
  struct Case {
    const char* name;
    const char* answer;  // nullptr: the panel is left unanswered (OK cannot be reached under it)
    int consent;
  };
  for (const Case& c : {Case{"declined", kDecline, 0}, Case{"accepted", kAccept, 1}}) {
    SCOPED_TRACE(c.name);
    MenuWorld m;
    m.loadMenu();
    m.run(0.6f);
    ASSERT_TRUE(m.active(kConsentPanel));
    EXPECT_NEAR(m.at(kPanel).transform().position().x, 0.0f, 1e-3f) << "the notice has slid in";
    // Under the consent question the notice's OK takes no press.
    m.tap(kOk);
    // As long as a full slide-out needs, so a notice that is still active proves the tap was not
    // taken, rather than that the slide had not finished yet.
    m.run(0.6f);
    EXPECT_TRUE(m.active(kNotice));
    EXPECT_EQ(m.pref("FirstTimeGamePlay"), -1);

    adsdk::TestNetwork& net = m.network();
    EXPECT_EQ(net.initializeCalls(), 0) << "no SDK before the answer";
    m.answer(c.answer);
    EXPECT_EQ(m.pref("ConsentSet"), c.consent);
    // Stored before the SDK started: the mediation flag was set from it.
    EXPECT_EQ(net.initializeCalls(), 1);
    EXPECT_EQ(net.consentCalls(), 1);
    EXPECT_EQ(net.consent(), c.consent == 1);
    EXPECT_FALSE(m.active(kConsentPanel));
    EXPECT_EQ(m.pref("FirstTimeGamePlay"), -1) << "the answer alone does not end the first run";

    m.answer(kOk);
    // The slide-out is sampled twice, at 0.3 s and at 0.6 s. In between, the notice must still be
    // active and the menu still locked, which ties the unlocking to the end of the slide and not
    // to the press.
    m.run(0.3f);
    EXPECT_TRUE(m.active(kNotice)) << "still sliding out";
    EXPECT_FALSE(MainMenu::instance(m.world())->blExitPopup);
    m.run(0.3f);
    EXPECT_FALSE(m.active(kNotice));
    EXPECT_NEAR(m.at(kPanel).transform().localPosition().x, -1663.0f, 1e-2f);
    EXPECT_EQ(m.pref("FirstTimeGamePlay"), 1);
    EXPECT_EQ(m.pref("ConsentSet"), c.consent) << "OK never overwrites the answer";
    EXPECT_TRUE(MainMenu::instance(m.world())->blExitPopup);
    for (const char* b : {"UI/btnPlay", "UI/btnPrivacyPolicy", "UI/btnRateUs", "UI/btnExit"})
      EXPECT_TRUE(m.buttonOn(b)) << b;
    EXPECT_TRUE(MobAdsNetwork::initialized(m.world()));
    EXPECT_EQ(net.bannersOnScreen().size(), 1u) << "the banner shows once the notice is gone";
    // The argument picks the kind of request that would contradict the answer: after a yes, those
    // with "npa"; after a no, those without. The next line counts the matching kind, so that the
    // zero cannot come from there having been no requests at all.
    EXPECT_EQ(m.npaRequests(c.consent == 1), 0) << "every request follows the answer";
    EXPECT_GT(m.npaRequests(c.consent == 0), 0);
  }
}

TEST(PrivacyNotice, OkWithNoAnswerStoredAssumesNoConsent) {
  // A scene without the consent panel over the notice: OK alone ends the first run.
  MenuWorld m;
  m.loadMenu();
  // Hidden without being answered, so nothing is stored for consent and the OK underneath can be
  // pressed.
  m.at(kConsentPanel).setActive(false);
  m.run(0.6f);
  m.answer(kOk);
  m.run(0.6f);
  EXPECT_EQ(m.pref("FirstTimeGamePlay"), 1);
  EXPECT_EQ(m.pref("ConsentSet"), -1) << "consent is the player's answer, never assumed";
  // OK still starts the SDK, without consent: every request is non-personalised.
  m.run(0.5f);
  EXPECT_TRUE(MobAdsNetwork::initialized(m.world()));
  EXPECT_FALSE(m.network().consent());
  EXPECT_GT(m.npaRequests(true), 0);
  EXPECT_EQ(m.npaRequests(false), 0);
}

TEST(PrivacyNotice, ASecondOkDuringTheSlideOutChangesNothingMore) {
  // An answer is stored but the first run has not ended, so the notice opens with no consent
  // question over it and OK can be pressed directly.
  MenuWorld m({{"ConsentSet", 0}});
  m.loadMenu();
  m.run(0.6f);
  m.answer(kOk);
  // Well inside the slide-out, which is still running at 0.3 s in the first-run test, so the
  // second press lands on a moving panel.
  m.run(0.1f);
  m.answer(kOk);  // the OK still takes presses while it slides
  m.run(1.0f);
  EXPECT_FALSE(m.active(kNotice));
  EXPECT_EQ(m.pref("FirstTimeGamePlay"), 1);
  EXPECT_EQ(m.pref("ConsentSet"), 0);
  EXPECT_TRUE(MainMenu::instance(m.world())->blExitPopup);
  EXPECT_TRUE(m.buttonOn("UI/btnPlay"));
  EXPECT_TRUE(m.tw.log().lines(engine::LogLevel::Error).empty());
}

TEST(PrivacyNotice, OpenedAgainFromItsButtonItChangesNoPreference) {
  const std::map<std::string, int> stored{{"FirstTimeGamePlay", 1}, {"ConsentSet", 0}};
  MenuWorld m(stored);
  m.loadMenu();
  m.tap("UI/btnPrivacyPolicy");
  EXPECT_TRUE(m.active(kNotice));
  EXPECT_FALSE(MainMenu::instance(m.world())->blExitPopup);
  EXPECT_FALSE(m.buttonOn("UI/btnPlay"));
  // The same key opens the exit popup on an idle menu; here blExitPopup is false, and the popup
  // must stay shut.
  m.back();
  EXPECT_FALSE(m.active("UI/Exit Popup")) << "the menu is inert while the notice is open";
  m.run(0.6f);
  EXPECT_NEAR(m.at(kPanel).transform().position().x, 0.0f, 1e-3f);
  m.answer(kOk);
  m.run(0.6f);
  EXPECT_FALSE(m.active(kNotice));
  EXPECT_TRUE(MainMenu::instance(m.world())->blExitPopup);
  EXPECT_TRUE(m.buttonOn("UI/btnPlay"));
  // Compares the whole store, so an extra key fails the test as well as a changed value.
  EXPECT_EQ(m.world().prefs().values(), stored);
}

TEST(ConsentPanel, AStoredAnswerIsNeverAskedAgainAndSurvivesEveryRun) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    for (int run = 0; run < 3; ++run) {
      MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", stored}});
      m.loadMenu();
      m.run(1.0f);
      EXPECT_FALSE(m.active(kConsentPanel));
      EXPECT_EQ(m.pref("ConsentSet"), stored);
      EXPECT_EQ(m.network().consent(), stored == 1);
      // With a stored 1 this counts requests carrying "npa", with a stored 0 those without it;
      // either would go against the stored answer.
      EXPECT_EQ(m.npaRequests(stored == 1), 0);
    }
  }
}

// Starts from a stored yes and withdraws it. The path is notice, Ads Choice, parent gate, consent
// panel; the gate has to close before the question may show.
TEST(ConsentPanel, AGrownUpCanChangeTheAnswerFromTheNoticeBehindTheGate) {
  MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}});
  m.loadMenu();
  m.tap("UI/btnPrivacyPolicy");
  m.run(0.6f);
  m.answer("Notice/Privacy Notice/Panel/Ads Choice");
  EXPECT_TRUE(m.active("Gate UI/Parent Gate/Panel"));
  EXPECT_FALSE(m.active(kConsentPanel)) << "not before the gate is passed";
  solveGate(m);
  EXPECT_FALSE(m.active("Gate UI/Parent Gate/Panel"));
  ASSERT_TRUE(m.active(kConsentPanel));
  m.run(0.5f);
  // The network's record of requests keeps growing, so those made under the earlier yes stay in
  // it. The count is taken here and must be unchanged after the decline; expecting zero would be
  // wrong.
  const int personalisedBefore = m.npaRequests(false);
  EXPECT_GT(personalisedBefore, 0);
  m.answer(kDecline);
  EXPECT_EQ(m.pref("ConsentSet"), 0) << "withdrawn as easily as given";
  EXPECT_FALSE(m.active(kConsentPanel));
  m.answer(kOk);
  m.run(0.6f);
  EXPECT_EQ(m.pref("ConsentSet"), 0);
  EXPECT_EQ(m.pref("FirstTimeGamePlay"), 1);
  // The next requests (the next banner, on the loading screen) are non-personalised.
  MobAdsNetwork::instance(m.world())->loadBanner();
  EXPECT_EQ(m.npaRequests(false), personalisedBefore);
  EXPECT_GT(m.npaRequests(true), 0);
}

TEST(ConsentPanel, QuickTapsAnswerNoQuestionForAGrownUp) {
  // A child's quick taps where the answers lie, on each question in turn as the one before it
  // is answered: the ads question as it appears, the notice's OK as the question leaves it, the
  // gate's numbers as it opens. None of them is taken; the grown-up's tap after is.
  MenuWorld m;
  m.loadMenu();
  // Plain tap() on purpose: answer() would wait until the button takes presses. Three taps about
  // 0.1 s apart all fall inside the question's opening delay.
  for (int i = 0; i < 3; ++i) {
    m.tap(kAccept);
    m.run(0.1f);
  }
  EXPECT_EQ(m.pref("ConsentSet"), -1) << "taps in the question's first moments";
  m.answer(kDecline);
  ASSERT_EQ(m.pref("ConsentSet"), 0);
  // Declining has just uncovered the notice, which starts a delay of its own: OK has been on
  // screen all along, yet these taps must not count.
  for (int i = 0; i < 3; ++i) {
    m.tap(kOk);
    m.run(0.1f);
  }
  EXPECT_TRUE(m.active(kNotice));
  EXPECT_EQ(m.pref("FirstTimeGamePlay"), -1) << "taps on the notice uncovered a moment ago";
  m.answer("Notice/Privacy Notice/Panel/Ads Choice");
  auto* gate = m.at("Gate UI/Parent Gate").getComponent<ParentGate>();
  ASSERT_TRUE(gate && gate->isOpen());
  // Tapped by position, not from the smallest number up, so a gate that was listening could take
  // one as a wrong answer and close. It must stay open with no number counted as solved.
  for (int i = 0; i < 4; ++i) m.tap("Gate UI/Parent Gate/Panel/Dialog/Number " + std::to_string(i));
  EXPECT_TRUE(gate->isOpen()) << "the gate's first moments: not even a wrong tap closes it";
  EXPECT_EQ(gate->solved(), 0);
  // The same buttons work now because solveGate waits for each one to take presses before tapping
  // it.
  solveGate(m);
  EXPECT_TRUE(m.active(kConsentPanel));
}

// The delay must hold for the keyboard as well as for taps, since Enter on the focused button is
// another way to press it.
TEST(ConsentPanel, KeyPressesThroughTheFocusWaitForTheQuestionToo) {
  MenuWorld m;
  m.loadMenu();
  auto key = [&](const char* name) {
    m.tw.queue({engine::InputEvent::KeyDown, 0, {}, name});
    m.tw.queue({engine::InputEvent::KeyUp, 0, {}, name});
    // Frames for the queued press and release to be handled before the next key is sent.
    m.step(3);
  };
  key("down");  // the ring comes, on one of the question's buttons
  engine::Focus& focus = m.world().service<engine::Focus>();
  ASSERT_TRUE(focus.visible() && focus.focused());
  const std::string on = focus.focused()->name();
  // Three presses take nine frames, about 0.15 s at 60 frames a second, so they all come early.
  for (int i = 0; i < 3; ++i) key("return");
  EXPECT_EQ(m.pref("ConsentSet"), -1) << on << ": Enter in the question's first moments";
  EXPECT_FALSE(m.active("Consent UI/Consent/Privacy Panel")) << on;
  m.run(0.6f);
  key("return");
  // The test does not fix which button the focus lands on. Accept or Decline stores an answer and
  // More opens the privacy text, so either result shows that the press was taken.
  EXPECT_TRUE(m.pref("ConsentSet") != -1 || m.active("Consent UI/Consent/Privacy Panel"))
      << on << ": Enter once the question has been seen long enough";
}

TEST(ConsentPanel, ThePrivacyTextOpensAndCloses) {
  MenuWorld m;
  m.loadMenu();
  m.answer("Consent UI/Consent/Consent Panel/Dialog/More");
  EXPECT_TRUE(m.active("Consent UI/Consent/Privacy Panel"));
  m.answer("Consent UI/Consent/Privacy Panel/Dialog/OK");
  EXPECT_FALSE(m.active("Consent UI/Consent/Privacy Panel"));
  EXPECT_TRUE(m.active(kConsentPanel));
  // Reading the text is no answer: the question stays open and nothing is stored.
  EXPECT_EQ(m.pref("ConsentSet"), -1);
}

TEST(ParentGateBack, TheBackKeyClosesTheGateWhereverItWasOpened) {
  struct Case {
    const char* name;
    std::vector<const char*> taps;  // what opens the gate
    // Checked after the back key, to show that closing the gate does not also close what lies
    // beneath it.
    const char* under;              // what stays open under it
  };
  for (const Case& c : {Case{"the star", {"UI/btnRateUs"}, "UI"},
                        Case{"the privacy notice", {"UI/btnPrivacyPolicy", "Notice/Privacy Notice/Panel/Ads Choice"},
                             kNotice}}) {
    SCOPED_TRACE(c.name);
    MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", 1}});
    m.loadMenu();
    for (const char* t : c.taps) {
      m.answer(t);
      // Gives a notice opened by this tap time to slide in before the next tap aims at a button on
      // it.
      m.run(0.6f);
    }
    ASSERT_TRUE(m.active("Gate UI/Parent Gate/Panel"));
    m.back();
    EXPECT_FALSE(m.active("Gate UI/Parent Gate/Panel"));
    EXPECT_TRUE(m.active(c.under));
    EXPECT_FALSE(m.active("UI/Exit Popup")) << "the back key closed the gate, nothing else";
    // Leaving the gate by the back key must not count as passing it, so the question does not
    // follow and the stored yes is kept.
    EXPECT_FALSE(m.active(kConsentPanel));
    EXPECT_EQ(m.pref("ConsentSet"), 1);
  }
}

TEST(ConsentPanel, OpenedAgainItMarksTheAnswerInForce) {
  const std::string accepted = std::string(kAccept) + "/Chosen", declined = std::string(kDecline) + "/Chosen";
  {
    SCOPED_TRACE("the first run: nothing to mark");
    MenuWorld m;
    m.loadMenu();
    ASSERT_TRUE(m.active(kConsentPanel));
    // "Chosen" is a child of each answer button, and active() looks at the whole hierarchy, so the
    // panel is asserted open first; under a closed panel both marks would read as off anyway.
    EXPECT_FALSE(m.active(accepted));
    EXPECT_FALSE(m.active(declined));
  }
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    MenuWorld m({{"FirstTimeGamePlay", 1}, {"ConsentSet", stored}});
    m.loadMenu();
    m.tap("UI/btnPrivacyPolicy");
    m.run(0.6f);
    m.answer("Notice/Privacy Notice/Panel/Ads Choice");
    solveGate(m);
    ASSERT_TRUE(m.active(kConsentPanel));
    EXPECT_EQ(m.active(accepted), stored == 1);
    EXPECT_EQ(m.active(declined), stored == 0);
    // Changed, and asked once more: the mark has moved.
    m.answer(stored == 1 ? kDecline : kAccept);
    // The notice stayed open beneath the question, so Ads Choice can be pressed again at once, but
    // the gate must be solved anew each time.
    m.answer("Notice/Privacy Notice/Panel/Ads Choice");
    solveGate(m);
    ASSERT_TRUE(m.active(kConsentPanel));
    // The expectations swap: with a stored 1, Accept was marked, Decline was pressed, and now only
    // Decline carries the mark.
    EXPECT_EQ(m.active(accepted), stored == 0);
    EXPECT_EQ(m.active(declined), stored == 1);
  }
}

}  // namespace
