// A behaviour that listens to a button and is destroyed is never called again, whether it
// unsubscribed or not, whichever way it listened. The sanitizer build turns a call into a freed
// listener into a failure, so these also guard against reading freed memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Checks which listeners a button click reaches once some of them have been disabled, deactivated
// or destroyed. Handlers append a name to this shared vector, so one comparison shows both who ran
// and in what order. The fixture empties it and builds a world with a single button; a test then
// adds listeners, activates them, clicks and compares. The vector outlives the tests, so it has to
// be cleared before a second click is judged on its own.
std::vector<std::string> heard;

class Listener : public Behaviour {
 public:
  std::string name = "listener";
  Ref<Button> button;
  void onStart() override { button->onClick.subscribe(this, &Listener::heardClick); }
  void heardClick() { heard.push_back(name); }
};

// Connects in onCreate, so button and lifetime must be set before the object is first activated.
// Unlike Listener, which waits for onStart, it hears a click without a step in between.
class ScopedListener : public Behaviour {
 public:
  std::string name = "scoped";
  Ref<Button> button;
  ListenWhile lifetime = ListenWhile::Enabled;
  void onCreate() override { listen(button->onClick, &ScopedListener::heardClick, lifetime); }
  void heardClick() { heard.push_back(name); }
};

class ClickSubscribers : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    tw_.build([this](World& w) { button_ = &w.createObject("Button").addComponent<Button>(); });
  }
  template <class L>
  L& addListener(const std::string& name) {
    Object& o = tw_.world().createObject(name);
    // Deactivated before the component is added, so that onCreate waits until the caller activates
    // the object, by which time the fields it reads are filled in.
    o.setActive(false);
    L& l = o.addComponent<L>();
    l.name = name;
    l.button = button_;
    return l;
  }
  testkit::TestWorld tw_;
  Button* button_ = nullptr;
};

TEST_F(ClickSubscribers, DestroyedSubscriberIsNeverCalled) {
  Listener& stays = addListener<Listener>("stays");
  Listener& goes = addListener<Listener>("goes");
  stays.object().setActive(true);
  goes.object().setActive(true);
  tw_.step();  // onStart subscribes both
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"stays", "goes"}));
  EXPECT_EQ(button_->onClick.size(), 2u);

  tw_.world().destroy(goes.object());  // never unsubscribes
  tw_.step();
  heard.clear();
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"stays"}));
  EXPECT_EQ(button_->onClick.size(), 1u);
}

TEST_F(ClickSubscribers, SubscriberDestroyedByAnEarlierHandlerIsSkipped) {
  Listener& second = addListener<Listener>("second");
  second.object().setActive(true);
  Ref<Object> victim(second.object());
  // Subscribed before the step, which puts it ahead of "second" in the call order. The victim is
  // therefore destroyed in the middle of the click, with its own turn still to come.
  button_->onClick.subscribe(button_, 1, [&] {
    heard.push_back("first");
    if (Object* o = victim.get()) tw_.world().destroyImmediate(*o);
  });
  tw_.step();  // second subscribes after the free handler
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(ClickSubscribers, ListenLastsWhileEnabledOrWhileAliveAsAsked) {
  ScopedListener& whileEnabled = addListener<ScopedListener>("enabled");
  ScopedListener& whileAlive = addListener<ScopedListener>("alive");
  whileAlive.lifetime = ListenWhile::Alive;
  whileEnabled.object().setActive(true);
  whileAlive.object().setActive(true);
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"enabled", "alive"}));

  heard.clear();
  whileEnabled.setEnabled(false);
  whileAlive.object().setActive(false);
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"alive"}));

  heard.clear();
  // Re-enabling gives "enabled" its old place ahead of "alive"; a fresh subscription would have
  // come last.
  whileEnabled.setEnabled(true);
  button_->click();
  EXPECT_EQ(heard, (std::vector<std::string>{"enabled", "alive"}));

  heard.clear();
  tw_.world().destroyImmediate(whileEnabled.object());
  tw_.world().destroyImmediate(whileAlive.object());
  button_->click();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(button_->onClick.empty());
}

TEST_F(ClickSubscribers, ListenerOutlivesTheButton) {
  ScopedListener& l = addListener<ScopedListener>("scoped");
  l.object().setActive(true);
  // From here button_ dangles and must not be used again in this test.
  tw_.world().destroyImmediate(button_->object());
  l.stopListening();  // its connection's event is gone: nothing to do, nothing read
  tw_.step();
  EXPECT_TRUE(heard.empty());
}

}  // namespace
