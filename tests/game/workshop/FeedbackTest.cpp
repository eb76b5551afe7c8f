// Feedback effects: the appreciation reward and its particle copies, the small operations for
// scene buttons, the showAd reset, and the button sound-and-particles decoration.
#include <gtest/gtest.h>

#include "WorkshopFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flow/ScreenFader.h"
#include "game/workshop/SoundParticlesController.h"
#include "support/GameLogs.h"

using namespace engine;
using wstest::Workshop;

namespace {

// Matches the exact name and skips objects whose destruction is already requested, so a copy on
// its way out no longer counts even while allObjects() still lists it.
int countNamed(World& w, const std::string& name) {
  int n = 0;
  for (Object* o : w.allObjects())
    if (o->name() == name && !o->destroyRequested()) ++n;
  return n;
}

TEST(Feedback, AppreciationPlaysPraiseTaskSoundAndACopyThatRemovesItself) {
  Workshop s;
  s.gf->yahoo();
  EXPECT_TRUE(s.cameraSource->isPlaying());
  EXPECT_EQ(s.cameraSource->clip, s.gf->soundsAppreciation[0]);
  EXPECT_TRUE(s.gf->taskSounds[0]->isPlaying());
  // An ASSERT, because the search below needs the copy to exist. One call gives two objects named
  // "Stars".
  ASSERT_EQ(countNamed(s.w(), "Stars"), 2) << "template and copy";
  Object* copy = nullptr;
  // The copy carries the template's name, so only its address tells the two apart.
  for (Object* o : s.w().allObjects())
    if (o->name() == "Stars" && o != &s.praiseParticles->object()) copy = o;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (Vec3{0, 0, -10})) << "at the main camera";
  EXPECT_TRUE(copy->getComponent<ParticleSystem>()->isPlaying());
  EXPECT_FALSE(s.praiseParticles->isPlaying()) << "the template itself does not play";
  // A long session must not pile them up: each copy goes once its burst is over.
  for (int i = 0; i < 5; ++i) s.gf->yahoo();
  // Six calls have been made by now, one above and five in the loop. After 1.5 seconds the count
  // must be back to the template alone.
  s.tw.run(1.5f);
  EXPECT_EQ(countNamed(s.w(), "Stars"), 1);
}

TEST(Feedback, ObjectVisibilityShowsForAnyNonZeroAndHidesForZero) {
  Workshop s;
  Object* o = s.child(4);
  for (int v : {1, 2, -1}) {
    SCOPED_TRACE(v);
    // Set again in each round: the white left by the round before would otherwise satisfy the
    // check by itself. Grey with zero alpha shows that both tint and alpha are overwritten.
    o->getComponent<SpriteRenderer>()->color = {0.5f, 0.5f, 0.5f, 0};
    s.gf->objectVisibility(o, v);
    EXPECT_EQ(o->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  }
  // Starts from the opaque white of the last round, so only the alpha changes.
  s.gf->objectVisibility(o, 0);
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 0}));
}

TEST(Feedback, BlinkRunsScaleTweensAndStoppingOnlyPausesTheSpritesTweens) {
  Workshop s;
  Object* o = s.child(1);  // "mud" with its child "Dust"
  auto& tweens = s.w().service<Tweens>();
  const Vec3 start = o->transform().localScale();
  s.gf->objectBlink(o, 1);
  s.gf->objectBlink(o, 1);
  // The second call neither replaces nor merges with the first: each adds a tween on the same
  // transform.
  EXPECT_EQ(tweens.count(TweenTarget::of(o->transform())), 2) << "two blinks run together";
  // A tint tween on a child's sprite, then the stop branch.
  auto* dust = o->child(0)->getComponent<SpriteRenderer>();
  // The fade lasts 5 seconds and only 0.8 seconds run in this test, so a colour that holds still
  // below means a paused tween, not a finished one.
  dust->color = {1, 1, 1, 0.3f};
  tweens.to(TweenTarget::of(*dust), [dust] { return dust->color; }, [dust](Color c) { dust->color = c; },
            Color{1, 1, 1, 0}, 5.0f);
  s.tw.run(0.3f);
  // Zero takes the stop branch: the object's sprite and its child's sprite go back to opaque
  // white, while the tweens on the transform are left alone.
  s.gf->objectBlink(o, 0);
  EXPECT_EQ(dust->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(o->getComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  s.tw.run(0.5f);
  EXPECT_EQ(dust->color, (Color{1, 1, 1, 1})) << "its tint tween is paused";
  EXPECT_NE(o->transform().localScale(), start) << "the scale blink goes on";
  EXPECT_EQ(tweens.count(TweenTarget::of(o->transform())), 2);
}

TEST(Feedback, ColliderAndAnimatorSwitches) {
  Workshop s;
  s.tw.expectLog("GeneralFunctions.turnAnimation: no animator");
  Object* tool = s.tools[0];
  s.gf->turnColider(tool, 0);
  EXPECT_FALSE(tool->getComponent<Collider2D>()->enabled());
  // 3 stands for any non-zero value; the switch does not depend on getting exactly 1.
  s.gf->turnColider(tool, 3);
  EXPECT_TRUE(tool->getComponent<Collider2D>()->enabled());
  Object* b = &s.buttons[2]->object();
  s.gf->turnAnimation(b, 1);
  EXPECT_TRUE(b->getComponent<Animator>()->enabled());
  s.gf->turnAnimation(b, 0);
  EXPECT_FALSE(b->getComponent<Animator>()->enabled());
  // A missing component is an error in the log, not a crash.
  s.gf->turnAnimation(s.child(4), 1);
  EXPECT_FALSE(s.tw.log().lines(LogLevel::Error).empty());
}

// The flag belongs to the world, not to a scene, so it survives a build. What clears it is the
// first frame of a scene holding GeneralFunctions, which is why each check is placed before or
// after a step.
TEST(Feedback, ShowAdIsResetByEachSceneThatHoldsGeneralFunctions) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  GeneralFunctions::showAd(tw.world()) = true;
  tw.build([](World& w) { w.createObject("Loading"); }, "Loading");
  tw.step(2);
  EXPECT_TRUE(GeneralFunctions::showAd(tw.world())) << "a scene without it leaves the flag";
  tw.build([](World& w) { w.createObject("GeneralFunctions").addComponent<GeneralFunctions>(); }, "Next");
  EXPECT_TRUE(GeneralFunctions::showAd(tw.world())) << "reset before the first frame, not at creation";
  GeneralFunctions* first = GeneralFunctions::instance(tw.world()).get();
  EXPECT_NE(first, nullptr);
  tw.step(1);
  EXPECT_FALSE(GeneralFunctions::showAd(tw.world()));
  // Raised again, so the false at the end can only come from the second scene's own reset.
  GeneralFunctions::showAd(tw.world()) = true;
  tw.build([](World& w) { w.createObject("GeneralFunctions").addComponent<GeneralFunctions>(); }, "Again");
  EXPECT_NE(GeneralFunctions::instance(tw.world()).get(), nullptr);
  tw.step(1);
  EXPECT_FALSE(GeneralFunctions::showAd(tw.world()));
}

TEST(Feedback, NextButtonWithoutBlackSoundsThePressedButtonAndLoadsAtOnce) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  AudioSource* click = nullptr;
  tw.build([&](World& w) {
    w.createObject("GeneralFunctions").addComponent<GeneralFunctions>();
    w.createObject("EventSystem").addComponent<EventSystem>();
    Object& b = w.createObject("btnNext");
    click = &b.addComponent<AudioSource>();
    click->clip = AudioClip::make("click", 0.2f);
    // Keeps the source silent until the button call, so isPlaying() below proves that the call
    // started it.
    click->playOnAwake = false;
  });
  tw.world().registerScene("Target", [](World& w) {
    w.createObject("There");
    return true;
  });
  // Must come before the flag is raised: the first frame resets showAd and would wipe the value
  // checked at the end.
  tw.step(1);
  GeneralFunctions::showAd(tw.world()) = true;
  // NextButtonWithoutBlack is given only the scene name; the button to sound is the one selected
  // in the EventSystem.
  EventSystem::current(tw.world())->setSelectedUiObject(&click->object());
  GeneralFunctions::instance(tw.world())->NextButtonWithoutBlack("Target");
  // Checked before the step, because the next frame replaces the scene that owns this source.
  EXPECT_TRUE(click->isPlaying());
  tw.step(1);
  EXPECT_EQ(tw.world().activeSceneName(), "Target");
  EXPECT_TRUE(GeneralFunctions::showAd(tw.world())) << "left as it was";
}

TEST(Feedback, RandomSoundLogsAndPlaysAPraiseClip) {
  Workshop s;
  // The next check compares the whole list of info lines, so anything logged during setup has to
  // go first.
  s.tw.log().clear();
  s.gf->randomSound();
  EXPECT_EQ(s.tw.log().lines(LogLevel::Info), (std::vector<std::string>{"sound"}));
  EXPECT_TRUE(s.cameraSource->isPlaying());
}

TEST(Feedback, StartFadingTurnsTheFaderOutAndWaitsItsSpeedInRealTime) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  GeneralFunctions* gf = nullptr;
  ScreenFader* fader = nullptr;
  tw.build([&](World& w) {
    gf = &w.createObject("GeneralFunctions").addComponent<GeneralFunctions>();
    fader = &w.createObject("Fader").addComponent<ScreenFader>();
  });
  fader->FadingSpeed = 0.5f;
  bool done = false;
  // The pointers are parameters rather than captures: a coroutine copies its parameters into its
  // own frame, while captures stay in the lambda object.
  auto wrapper = [](GeneralFunctions* g, bool* flag) -> Routine {
    co_await g->startFading();
    *flag = true;
  };
  tw.world().time().timeScale = 0;  // real time: it ends even while the game is paused
  gf->startRoutine(wrapper(gf, &done));
  // The direction changes as soon as the routine starts, before any frame has run.
  EXPECT_EQ(fader->fadingDirection(), 1);
  // 0.45 seconds is short of the 0.5 set above; the further 0.1 makes 0.55 and passes it.
  tw.run(0.45f);
  EXPECT_FALSE(done);
  tw.run(0.1f);
  EXPECT_TRUE(done);
}

TEST(Feedback, SoundParticlesButtonPlaysOverlappingSoundsAndMovesItsEffect) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  AudioSource* src = nullptr;
  ParticleSystem* ps = nullptr;
  tw.build([&](World& w) {
    w.createObject("EventSystem").addComponent<EventSystem>();
    Object& canvas = w.createObject("UI");
    canvas.addComponent<UiCanvas>();
    Object& b = w.createObject("Button", &canvas);
    b.transform().setLocalPosition({100, 50, 0});
    b.addComponent<UiRect>().size = {120, 120};
    b.addComponent<Image>().raycastTarget = true;
    b.addComponent<Button>();
    src = &b.addComponent<AudioSource>();
    // Both switches are set the wrong way on purpose, so that the checks after the first frame
    // show the controller turning them off.
    src->loop = true;
    src->playOnAwake = true;
    auto& spc = b.addComponent<SoundParticlesController>();
    spc.sound = AudioClip::make("pop", 1.0f);
    Object& fx = w.createObject("Button Particles");
    ps = &fx.addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    spc.particles = ps;
  });
  tw.step(1);
  EXPECT_FALSE(src->playOnAwake);
  EXPECT_FALSE(src->loop);
  tw.log().clear();
  for (int k = 0; k < 2; ++k) {
    // The button sits at (100, 50) from the middle of the screen, and window y grows downwards:
    // 640 + 100 = 740 and 360 - 50 = 310.
    tw.mouseDown(740, 310);
    tw.mouseUp(740, 310);
  }
  EXPECT_EQ(src->oneShotCount(), 2) << "two clicks, two overlapping copies";
  EXPECT_EQ(tw.log().count("sound"), 2);
  EXPECT_TRUE(tw.log().contains("Button Particles"));
  EXPECT_TRUE(ps->isPlaying());
  // The effect has no parent and was never placed by the test, so this position can only come from
  // the click moving it to the button.
  EXPECT_EQ(ps->transform().position(), (Vec3{100, 50, 0}));
}

TEST(Feedback, SoundParticlesButtonToleratesMissingPieces) {
  testkit::TestWorld tw;
  tw.allowLog(testkit::kCanvasStrokeWarning);
  SoundParticlesController* spc = nullptr;
  tw.build([&](World& w) { spc = &w.createObject("Bare").addComponent<SoundParticlesController>(); });
  tw.step(1);
  // Cleared after the first frame, as the comparison below allows exactly one line from
  // PlayEffect().
  tw.log().clear();
  // With no audio source, clip or particles set up here, the call still logs "sound" and adds no
  // further line.
  spc->PlayEffect();
  EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{"sound"}));
}

}  // namespace
