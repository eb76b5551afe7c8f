// The car carousel: the row's four places, the arrows locked at the ends and during a slide,
// the turning tyres, the middle car's sound, and the choice carried in selectedCar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/fx/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/road/CarData.h"
#include "game/road/CarouselButton.h"
#include "game/road/LevelSelection.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Makes a looping state that turns from 0 to `turn` over one second. With a full turn such as -360
// or 360 the end angle looks like the start, so the loop shows no jump; the sign picks the
// direction.
AnimatorState spin(const std::string& name, float turn) {
  AnimatorState s;
  s.name = name;
  s.loop = true;
  AnimTrack t;
  t.property = AnimProperty::LocalRotation;
  t.times = {0, 1};
  t.floats = {0, turn};
  s.tracks.push_back(t);
  return s;
}

/// Four cars on an overlay canvas, 2000 units apart with car 0 in the middle, the arrows on
/// their own layer, and the slide sound "Chime".
struct Carousel {
  Carousel() {
    // Written before the scene is built, so the 0 that the first test reads must come from the
    // scene's start and cannot be a value nobody touched.
    LevelSelection::selectedCar(tw.world()) = 3;  // a choice from an earlier visit
    tw.build([&](World& w) {
      Object& cam = w.createObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().setPosition({0, 0, -10});
      cam.addComponent<Camera>();
      ls = &cam.addComponent<LevelSelection>();
      w.createObject("EventSystem").addComponent<EventSystem>();
      Object& chimeObj = w.createObject("Chime");
      chime = &chimeObj.addComponent<AudioSource>();
      // Silent until told to play, as the horns are below, so isPlaying() in a test means that a
      // move started the sound.
      chime->playOnAwake = false;
      chime->clip = AudioClip::make("slide", 1.0f);
      Object& ui = w.createObject("UI");
      ui.addComponent<UiCanvas>();
      Object& row = w.createObject("Cars", &ui);
      for (int i = 0; i < 4; ++i) {
        Object& car = w.createObject("Car " + std::to_string(i), &row);
        // Car i starts at -2000 * i, and every forward move shifts the row by +2000. At place p
        // car i therefore stands at 2000 * (p - i): at place 1, car 0 is at 2000 and car 3 at
        // -4000.
        car.transform().setLocalPosition({-CarData::kPlace * static_cast<float>(i), -40, 0});
        car.addComponent<UiRect>().size = {700, 350};
        car.addComponent<Image>();
        CarData& d = car.addComponent<CarData>();
        d.carID = i;
        AudioSource& horn = car.addComponent<AudioSource>();
        horn.playOnAwake = false;
        horn.clip = AudioClip::make("horn", 1.0f);
        // The button must be made before the tyres: carButton() takes child 0 and tyre() takes
        // children 1 and 2.
        Object& b = w.createObject("Button", &car);
        b.addComponent<UiRect>().size = {700, 350};
        b.addComponent<Image>().raycastTarget = true;
        b.addComponent<Button>();
        for (int k = 0; k < 2; ++k) {
          Object& tyre = w.createObject("Tyre " + std::to_string(k + 1), &car);
          tyre.transform().setLocalPosition({k == 0 ? -180.0f : 180.0f, -110, 0});
          tyre.addComponent<UiRect>().size = {140, 140};
          tyre.addComponent<Image>();
          Animator& a = tyre.addComponent<Animator>();
          a.states = {spin("TireForward", -360), spin("TireBackward", 360)};
        }
        // Both lists are filled in the same order, so one index serves as the car's number, its
        // carID and the place at which it stands in the middle.
        cars.push_back(&car);
        ls->cars.push_back(&car);
      }
      Object& arrows = w.createObject("Arrows", &ui);
      ls->buttonsCanvas = &arrows;
      for (int k = 0; k < 2; ++k) {
        Object& b = w.createObject(k == 0 ? "btnLeft" : "btnRight", &arrows);
        b.transform().setLocalPosition({k == 0 ? -560.0f : 560.0f, 0, 0});
        b.addComponent<UiRect>().size = {120, 120};
        b.addComponent<Image>().raycastTarget = true;
        (k == 0 ? ls->btnLeft : ls->btnRight) = &b.addComponent<Button>();
      }
    });
    // Runs the first frame, so the tests begin with a scene that has started: the choice reset and
    // the arrows set for place 0.
    tw.step();
  }

  // Declared first, so the world exists before the constructor's body uses it. The raw pointers
  // below own nothing; they point into this world and are good only while it lives.
  testkit::TestWorld tw;
  LevelSelection* ls = nullptr;
  AudioSource* chime = nullptr;
  std::vector<Object*> cars;

  CarData* data(int i) const { return cars[static_cast<size_t>(i)]->getComponent<CarData>(); }
  AudioSource* horn(int i) const { return cars[static_cast<size_t>(i)]->getComponent<AudioSource>(); }
  Button* carButton(int i) const { return cars[static_cast<size_t>(i)]->child(0)->getComponent<Button>(); }
  // Here k is the child index, 1 or 2. Child 0 is the button, which has no Animator.
  Animator* tyre(int car, int k) const { return cars[static_cast<size_t>(car)]->child(k)->getComponent<Animator>(); }
  float x(int i) const { return cars[static_cast<size_t>(i)]->transform().localPosition().x; }
  bool arrowsShown() const { return ls->buttonsCanvas->activeSelf(); }
  // Asks for both arrows locked and a slide under way, which sets it apart from the lock at an end
  // of the row, where just one arrow is off.
  bool arrowsInert() const { return !ls->btnLeft->interactable && !ls->btnRight->interactable && ls->sliding(); }
  // Counts the tweens of the whole world, so 0 after a refused move shows that nothing at all
  // began to slide.
  int tweens() { return tw.world().service<Tweens>().count(); }
  /// A whole slide: its delay and its 3 s.
  void slide() { tw.run(CarData::kSlideDelay + CarData::kSlideTime + 0.05f); }
  // Stops the chime and the four horns, so that a later isPlaying() can only be the result of the
  // next move.
  void quiet() {
    chime->stop();
    for (int i = 0; i < 4; ++i) horn(i)->stop();
  }
};

TEST(Carousel, StartsAtPlaceZeroAndForgetsTheLastChoice) {
  Carousel c;
  EXPECT_EQ(LevelSelection::selectedCar(c.tw.world()), 0);
  EXPECT_EQ(c.ls->position(), 0);
  EXPECT_FALSE(c.ls->btnLeft->interactable);
  EXPECT_TRUE(c.ls->btnRight->interactable);
}

TEST(Carousel, ArrowsFollowThePlaceOfTheRow) {
  Carousel c;
  // place -> (left, right) interactable
  const bool expected[4][2] = {{false, true}, {true, true}, {true, true}, {true, false}};
  // One carousel is walked through all the places, one slide per round; place 0 is checked as the
  // scene started, without a move.
  for (int place = 0; place < 4; ++place) {
    SCOPED_TRACE(place);
    if (place > 0) {
      c.ls->MoveForward();
      c.slide();
    }
    ASSERT_EQ(c.ls->position(), place);
    EXPECT_EQ(c.ls->btnLeft->interactable, expected[place][0]);
    EXPECT_EQ(c.ls->btnRight->interactable, expected[place][1]);
    EXPECT_FLOAT_EQ(c.x(place), 0) << "car " << place << " stands in the middle";
  }
}

TEST(Carousel, AMovePastEitherEndDoesNothing) {
  Carousel c;
  // The row is already at its first place, so the call must leave no trace: no chime, no tween,
  // the same position.
  c.ls->MoveBackward();
  EXPECT_FALSE(c.chime->isPlaying());
  EXPECT_EQ(c.tweens(), 0);
  EXPECT_EQ(c.ls->position(), 0);
  EXPECT_TRUE(c.arrowsShown());
  for (int i = 0; i < 3; ++i) {
    c.ls->MoveForward();
    c.slide();
  }
  // The last slide has just ended and its sounds may still be running; without this the check for
  // silence below could fail on them.
  c.quiet();
  ASSERT_EQ(c.ls->position(), 3);
  c.ls->MoveForward();
  EXPECT_FALSE(c.chime->isPlaying());
  EXPECT_EQ(c.tweens(), 0);
  EXPECT_EQ(c.ls->position(), 3);
  // Car 0 began at 0 and made three moves of 2000; a fourth would have put it at 8000.
  EXPECT_FLOAT_EQ(c.x(0), 6000);
}

// While the row slides the arrows stay in view, greyed and taking no press (a child sees where
// they are and that they will come back); they come back at the slide's end.
TEST(Carousel, ASlideLocksTheRowTurnsTheTyresAndOnlyTheMiddleCarSpeaks) {
  Carousel c;
  c.ls->MoveForward();
  EXPECT_TRUE(c.chime->isPlaying());
  EXPECT_TRUE(c.arrowsShown());
  EXPECT_TRUE(c.arrowsInert());
  // The position changes as the slide begins, not when the row arrives.
  EXPECT_EQ(c.ls->position(), 1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(c.carButton(i)->interactable);
    EXPECT_EQ(c.tyre(i, 1)->currentState(), "TireForward");
    EXPECT_EQ(c.tyre(i, 2)->currentState(), "TireForward");
  }
  // The slide itself takes 3 s but starts after its delay, so at 3.0 s car 1, coming from -2000,
  // is still short of 0. The 0.15 s run below covers the rest.
  c.tw.run(3.0f);  // the delay keeps it short of its end
  EXPECT_TRUE(c.arrowsShown());
  EXPECT_TRUE(c.arrowsInert());
  EXPECT_LT(c.x(1), 0);
  c.tw.run(0.15f);
  EXPECT_TRUE(c.ls->btnLeft->interactable && c.ls->btnRight->interactable) << "the arrows are back";
  const float at[4] = {2000, 0, -2000, -4000};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(c.x(i), at[i]);
    EXPECT_TRUE(c.carButton(i)->interactable);
    EXPECT_EQ(c.horn(i)->isPlaying(), i == 1) << "only the car that stops at x 0 plays its sound";
    EXPECT_TRUE(c.tyre(i, 1)->isActiveAndEnabled()) << "the tyres go on turning";
  }

  c.quiet();
  // The way back from place 1 to 0: the tyres must switch to the other state and the horn must be
  // car 0's this time.
  c.ls->MoveBackward();
  EXPECT_EQ(c.tyre(2, 1)->currentState(), "TireBackward");
  EXPECT_TRUE(c.arrowsInert());
  c.slide();
  EXPECT_EQ(c.ls->position(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.horn(i)->isPlaying(), i == 0);
  EXPECT_TRUE(c.arrowsShown());
  EXPECT_TRUE(c.ls->btnRight->interactable);
  EXPECT_FALSE(c.ls->btnLeft->interactable) << "at the first place";
}

TEST(Carousel, TappingACarChoosesItAndALaterTapReplacesIt) {
  Carousel c;
  c.data(2)->CarSelection();
  EXPECT_EQ(LevelSelection::selectedCar(c.tw.world()), 2);
  // The same car again keeps the value but is logged once more, so the choices 2, 2, 1 leave two
  // entries and one.
  c.data(2)->CarSelection();
  EXPECT_EQ(LevelSelection::selectedCar(c.tw.world()), 2);
  c.data(1)->CarSelection();
  EXPECT_EQ(LevelSelection::selectedCar(c.tw.world()), 1);
  EXPECT_EQ(c.tw.log().count("2"), 2) << "each choice logs the new value";
  EXPECT_EQ(c.tw.log().count("1"), 1);
}

TEST(Carousel, ThePlayButtonChoosesTheMiddleCarAndAChoiceLocksTheRow) {
  Carousel c;
  c.ls->MoveForward();
  c.slide();
  // Added after the scene was built, under the arrows' parent, and clicked directly instead of
  // through a press on the screen.
  Object& play = c.tw.world().createObject("btnPlay", c.ls->buttonsCanvas.get());
  play.addComponent<UiRect>();
  Button& b = play.addComponent<Button>();
  play.addComponent<CarouselButton>().action = CarouselButton::Play;
  b.click();
  EXPECT_EQ(LevelSelection::selectedCar(c.tw.world()), 1) << "the car shown is the car that drives";
  // Until the scene changes nothing may slide the row away or choose again.
  EXPECT_FALSE(c.ls->btnLeft->enabled());
  // The lock after a choice shows in enabled(), not in the interactable flag that the slides
  // switch off and on, so the end of a slide does not stand for its release.
  EXPECT_FALSE(c.ls->btnRight->enabled());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(c.carButton(i)->enabled());

  // A fresh row at place 0. Car 3 is far from the middle, so the expected 3 proves that Choose
  // takes the car its button belongs to, while Play takes the middle one.
  Carousel d;
  CarouselButton& choose = d.cars[3]->child(0)->addComponent<CarouselButton>();
  choose.action = CarouselButton::Choose;
  d.carButton(3)->click();
  EXPECT_EQ(LevelSelection::selectedCar(d.tw.world()), 3);
  EXPECT_FALSE(d.carButton(0)->enabled());
}

}  // namespace
