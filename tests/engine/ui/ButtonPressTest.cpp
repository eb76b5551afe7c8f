// Presses on the UI: clicks, states that ignore presses, blocking world presses, selection,
// and touches that also drive the simulated mouse counted once.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// 1280x720 screen = reference resolution. The button covers window pixels x 540..740,
// y 310..410 (top-left origin) around the screen centre; (100, 100) is empty.
class UiPress : public ::testing::Test {
 protected:
  void SetUp() override {
    tw_.build([this](World& w) {
      Object& canvas = w.createObject("Canvas");
      canvas.addComponent<UiCanvas>();
      Object& b = w.createObject("Button", &canvas);
      b.addComponent<UiRect>().size = {200, 100};
      b.addComponent<Image>();
      button_ = &b.addComponent<Button>();
      button_->onClick.subscribe(this, 0, [this] { ++clicks_; });
      Object& panel = w.createObject("Panel", &canvas);
      panel.transform().setLocalPosition({-500, 250, 0});
      panel.addComponent<UiRect>().size = {200, 200};
      panelImage_ = &panel.addComponent<Image>();
      w.createObject("EventSystem").addComponent<EventSystem>();
    });
    es_ = EventSystem::current(tw_.world());
    ASSERT_NE(es_, nullptr);
  }
  void click(float x, float y) {
    tw_.mouseDown(x, y);
    tw_.mouseUp(x, y);
  }
  testkit::TestWorld tw_;
  Button* button_ = nullptr;
  Image* panelImage_ = nullptr;
  EventSystem* es_ = nullptr;
  int clicks_ = 0;
};

}  // namespace

TEST_F(UiPress, ClickIsPressAndReleaseOverTheButton) {
  click(640, 360);
  EXPECT_EQ(clicks_, 1);
  tw_.mouseDown(640, 360);
  EXPECT_TRUE(button_->pressed());
  EXPECT_EQ(button_->targetGraphic->stateTint, button_->pressedColor);
  tw_.mouseMove(100, 100);
  tw_.mouseUp(100, 100);  // released elsewhere: no click
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->pressed());
  tw_.mouseDown(100, 100);  // pressed elsewhere, released on it: no click either
  tw_.mouseMove(640, 360);
  tw_.mouseUp(640, 360);
  EXPECT_EQ(clicks_, 1);
  tw_.step();
  EXPECT_EQ(button_->targetGraphic->stateTint, button_->normalColor);
}

TEST_F(UiPress, ButtonsThatIgnorePressesStillCoverTheWorld) {
  struct Case {
    const char* name;
    bool interactable, enabled;
  };
  for (const Case& c : {Case{"not interactable", false, true}, Case{"disabled", true, false}}) {
    button_->interactable = c.interactable;
    button_->setEnabled(c.enabled);
    tw_.step();
    EXPECT_EQ(button_->targetGraphic->stateTint, button_->disabledColor) << c.name;
    tw_.mouseDown(640, 360);
    EXPECT_TRUE(es_->isPointerOverUi()) << c.name;
    EXPECT_TRUE(uiConsumesPointer(tw_.world(), {640, 360})) << c.name;
    EXPECT_EQ(es_->selectedUiObject(), nullptr) << c.name;
    tw_.mouseUp(640, 360);
    EXPECT_EQ(clicks_, 0) << c.name;
    button_->interactable = true;
    button_->setEnabled(true);
  }
  // Turned back on while the pointer is down from before: that press does not click.
  button_->interactable = false;
  tw_.mouseDown(640, 360);
  button_->interactable = true;
  tw_.mouseUp(640, 360);
  EXPECT_EQ(clicks_, 0);
  click(640, 360);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiPress, OnlyPressTargetsBlockWorldPresses) {
  const Vec2 panel{140, 610};  // screen pixels, bottom-left origin
  EXPECT_FALSE(uiConsumesPointer(tw_.world(), panel)) << "a plain image is no press target";
  panelImage_->raycastTarget = true;
  EXPECT_TRUE(uiConsumesPointer(tw_.world(), panel));
  EXPECT_FALSE(uiConsumesPointer(tw_.world(), {1200, 50}));
  panelImage_->object().setActive(false);
  EXPECT_FALSE(uiConsumesPointer(tw_.world(), panel));
  tw_.mouseMove(100, 100);
  EXPECT_FALSE(es_->isPointerOverUi());
  tw_.mouseMove(640, 360);
  EXPECT_TRUE(es_->isPointerOverUi());
}

TEST_F(UiPress, PressSelectsUntilAPressElsewhereAndTheClickSeesItsButtonSelected) {
  engine::Object* selectedAtClick = nullptr;
  button_->onClick.subscribe(this, 7, [&] { selectedAtClick = es_->selectedUiObject(); });
  tw_.mouseDown(640, 360);
  EXPECT_EQ(es_->selectedUiObject(), &button_->object());
  tw_.mouseUp(640, 360);
  EXPECT_EQ(selectedAtClick, &button_->object());
  EXPECT_EQ(es_->selectedUiObject(), &button_->object()) << "kept after the release";
  tw_.mouseDown(100, 100);
  EXPECT_EQ(es_->selectedUiObject(), nullptr);
  tw_.mouseUp(100, 100);
}

TEST_F(UiPress, TouchesAndMouseEachCountOnce) {
  // A finger also drives the simulated mouse in the same frames: one tap, one click.
  tw_.touchDown(0, 640, 360);
  EXPECT_TRUE(tw_.input().mouseButtonDown());
  EXPECT_TRUE(es_->isPointerOverUi(0));
  EXPECT_FALSE(es_->isPointerOverUi(3));
  tw_.touchUp(0, 640, 360);
  EXPECT_EQ(clicks_, 1);
  click(640, 360);
  EXPECT_EQ(clicks_, 2);
  // A second finger tapping while the first holds elsewhere clicks once as well.
  tw_.touchDown(0, 100, 100);
  tw_.touchDown(1, 650, 370);
  EXPECT_FALSE(es_->isPointerOverUi(0));
  EXPECT_TRUE(es_->isPointerOverUi(1));
  tw_.touchUp(1, 650, 370);
  tw_.touchUp(0, 100, 100);
  EXPECT_EQ(clicks_, 3);
}

TEST_F(UiPress, TopmostTargetTakesThePress) {
  int overClicks = 0;
  Object* canvas = tw_.world().find("Canvas");
  Object& over = tw_.world().createObject("Over", canvas);  // later sibling: drawn on top
  over.addComponent<UiRect>().size = {50, 50};
  over.addComponent<Image>();
  over.addComponent<Button>().onClick.subscribe(this, 1, [&] { ++overClicks; });
  click(640, 360);
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks_, 0);
  click(560, 360);  // outside the small one, inside the big one
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiPress, ElementScaledToNothingCoversNothing) {
  // Panels that start scaled to 0 (and grow when opened) must not catch presses meanwhile.
  panelImage_->raycastTarget = true;
  for (Vec3 scale : {Vec3{0, 0, 1}, Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
    panelImage_->object().transform().setLocalScale(scale);
    EXPECT_FALSE(uiConsumesPointer(tw_.world(), {140, 610})) << scale.x << "," << scale.y;
    EXPECT_FALSE(uiConsumesPointer(tw_.world(), {1000, 100})) << scale.x << "," << scale.y;
  }
  panelImage_->object().transform().setLocalScale({1, 1, 1});
  EXPECT_TRUE(uiConsumesPointer(tw_.world(), {140, 610}));
}
