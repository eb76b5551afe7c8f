// A button with a guard (a question for a grown-up) takes only deliberate presses: none that
// began before the player could see it, none in its first guardSeconds in view, whatever hid it
// before (nothing, a panel over it, the page over the game, the edge of the screen).
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// 1280x720 screen = reference resolution. The question's button covers x 540..740, y 310..410
// (top-left origin) around the centre; the cover, drawn after it, hides the whole screen.
class GuardedButton : public ::testing::Test {
 protected:
  void SetUp() override {
    tw_.build([this](World& w) {
      Object& canvas = w.createObject("Canvas");
      canvas.addComponent<UiCanvas>();
      question_ = &w.createObject("Question", &canvas);
      question_->addComponent<UiRect>().size = {1280, 720};
      Object& yes = w.createObject("Yes", question_);
      yes.addComponent<UiRect>().size = {200, 100};
      yes.addComponent<Image>();
      button_ = &yes.addComponent<Button>();
      button_->guardSeconds = 0.6f;
      button_->onClick.subscribe(this, 0, [this] { ++clicks_; });
      button_->onRefusedPress.subscribe(this, 1, [this] { ++refusals_; });
      question_->setActive(false);
      cover_ = &w.createObject("Cover", &canvas);
      cover_->addComponent<UiRect>().size = {1280, 720};
      cover_->addComponent<Image>().raycastTarget = true;
      cover_->setActive(false);
      w.createObject("EventSystem").addComponent<EventSystem>();
    });
  }
  void tap() {
    tw_.mouseDown(640, 360);
    tw_.mouseUp(640, 360);
  }
  testkit::TestWorld tw_;
  Object* question_ = nullptr;
  Object* cover_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
  int refusals_ = 0;
};

}  // namespace

TEST_F(GuardedButton, TakesNoPressInItsFirstSecondsInViewWhateverHidItBefore) {
  struct Case {
    const char* name;
    bool hides;
    std::function<void(bool hidden)> hide;
  };
  const Case cases[] = {
      {"shown at once", false, [](bool) {}},
      {"under another panel until it closes", true, [this](bool h) { cover_->setActive(h); }},
      {"under the page's own screen", true, [this](bool h) { tw_.platform().setGameInView(!h); }},
      {"off the screen until it slides in", true,
       [this](bool h) { question_->transform().setLocalPosition({h ? 2000.0f : 0.0f, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_ = refusals_ = 0;
    question_->setActive(false);
    c.hide(true);
    question_->setActive(true);
    if (c.hides) tw_.run(2.0f);  // shown, but not seen
    c.hide(false);
    // A double tap and then some: presses at about 0.1, 0.3 and 0.5 s in view.
    tw_.run(0.1f);
    tap();
    tw_.run(0.17f);
    tap();
    tw_.run(0.17f);
    tap();
    EXPECT_EQ(clicks_, 0) << "quick taps right after it came into view";
    EXPECT_EQ(refusals_, 0) << "a question in its guard is not a locked button: no refusal";
    EXPECT_FALSE(button_->guardPassed());
    tw_.run(0.15f);
    EXPECT_TRUE(button_->guardPassed());
    tap();
    EXPECT_EQ(clicks_, 1) << "a tap once it has been seen long enough";
    if (!c.hides) continue;
    // Hidden again, it starts over.
    c.hide(true);
    tw_.step(2);
    c.hide(false);
    tap();
    EXPECT_EQ(clicks_, 1) << "hidden and seen again: the guard starts again";
  }
}

TEST_F(GuardedButton, APressAlreadyDownWhenTheQuestionAppearsDoesNotAnswerIt) {
  struct Case {
    const char* name;
    bool finger;
  };
  for (const Case& c : {Case{"mouse", false}, Case{"finger", true}}) {
    SCOPED_TRACE(c.name);
    clicks_ = 0;
    question_->setActive(false);
    tw_.step();
    if (c.finger)
      tw_.touchDown(0, 640, 360);
    else
      tw_.mouseDown(640, 360);
    question_->setActive(true);
    tw_.run(1.5f);  // well past the guard, the press still held
    EXPECT_TRUE(button_->guardPassed());
    EXPECT_FALSE(button_->pressed());
    if (c.finger)
      tw_.touchUp(0, 640, 360);
    else
      tw_.mouseUp(640, 360);
    EXPECT_EQ(clicks_, 0) << "released over the answer, but pressed before it was there";
    tap();
    EXPECT_EQ(clicks_, 1) << "the next, deliberate, tap answers";
  }
}
