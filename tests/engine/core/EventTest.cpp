// Events keep (owner, member) identity and survive handlers that change the list while raised.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

// Exercises engine::Event with handlers that append to a shared list of strings, so one comparison
// shows which handlers ran and in what order. Subscriptions are keyed by owner and member, keyed
// by owner and number, or held by a Connection that ends them. Most tests change the list, or
// destroy the event itself, from inside a running raise, then raise again to see what was left
// behind.
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  engine::Event<float>* event = nullptr;
  void onValue(float v) { out->push_back(name + ":" + std::to_string(static_cast<int>(v))); }
  void other(float) { out->push_back(name + ":other"); }
  void unsubscribeSelf(float v) {
    onValue(v);
    event->unsubscribe(this, &Listener::unsubscribeSelf);
  }
};

TEST(EventTest, UnsubscribeRemovesExactlyThatOwnerAndMember) {
  std::vector<std::string> out;
  engine::Event<float> e;
  Listener a{&out, "a"}, b{&out, "b"};
  e.subscribe(&a, &Listener::onValue);
  e.subscribe(&a, &Listener::other);
  e.subscribe(&b, &Listener::onValue);
  e.unsubscribe(&a, &Listener::onValue);
  e.unsubscribe(&b, &Listener::other);  // absent: nothing happens
  e.raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a:other", "b:1"}));
}

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
  std::vector<std::string> out;
  engine::Event<float> e;
  Listener a{&out, "a", &e}, b{&out, "b", &e}, c{&out, "c", &e};
  e.subscribe(&a, &Listener::unsubscribeSelf);
  // A lambda has no member to identify it, so it is keyed by a null owner and a number.
  e.subscribe(0, 1, [&](float) {
    out.push_back("adder");
    e.subscribe(&c, &Listener::onValue);  // joins from the next raise
    e.unsubscribe(&b, &Listener::onValue);  // removed before its turn: not called
  });
  e.subscribe(&b, &Listener::onValue);
  e.raise(5);
  EXPECT_EQ(out, (std::vector<std::string>{"a:5", "adder"}));
  out.clear();
  // The adder subscribes c once more during this raise, yet c:6 appears once, because a handler
  // added during a raise waits for the next one.
  e.raise(6);
  EXPECT_EQ(out, (std::vector<std::string>{"adder", "c:6"}));
}

TEST(EventTest, ClearDuringRaiseStopsTheRest) {
  std::vector<std::string> out;
  engine::Event<> e;
  e.subscribe(0, 1, [&] {
    out.push_back("first");
    e.clear();
  });
  e.subscribe(0, 2, [&] { out.push_back("second"); });
  e.raise();
  // The second raise finds an empty list; had clear() only stopped the first raise, "first" would
  // be logged twice.
  e.raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(e.empty());
}

}  // namespace

namespace {

TEST(EventTest, ConnectionEndsItsSubscriptionAndSurvivesTheEvent) {
  int calls = 0;
  // Declared outside the block so that it outlives the event it is connected to.
  engine::Connection kept;
  {
    engine::Event<> e;
    engine::Connection c = e.subscribeScoped([&] { ++calls; });
    // The steps of 1, 10 and 100 let the total tell which handlers ran: 11 for both, 21 once c is
    // cut, 31 after that, with the 100 never added.
    kept = e.subscribeScoped([&] { calls += 10; });
    e.raise();
    EXPECT_EQ(calls, 11);
    c.disconnect();
    EXPECT_FALSE(c.connected());
    e.raise();
    EXPECT_EQ(calls, 21);
    {
      engine::Connection scoped = e.subscribeScoped([&] { calls += 100; });
    }  // gone with its scope
    e.raise();
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(e.size(), 1u);
    EXPECT_TRUE(kept.connected());
  }
  EXPECT_FALSE(kept.connected());  // its event died first
  // Disconnecting after the event has died must do nothing, without touching the event's freed
  // memory.
  kept.disconnect();
}

TEST(EventTest, CopyOfAnEventStartsEmpty) {
  int calls = 0;
  engine::Event<> e;
  e.subscribe(nullptr, 1, [&] { ++calls; });
  engine::Event<> copy(e);
  copy.raise();
  EXPECT_EQ(calls, 0);
  e.raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// A sender that owns its event, as an ad owns its "loaded".
struct Sender {
  engine::Event<int> changed;
};

// Three handlers a, b, c in that order; b does something destructive. Nothing may be touched
// after the event is gone (the sanitizer build reports any read of freed memory).
struct RaiseScene {
  // Held by pointer so that a handler can destroy or replace the sender, and its event with it, in
  // the middle of a raise.
  std::unique_ptr<Sender> sender = std::make_unique<Sender>();
  std::vector<std::string> out;
  engine::Connection a, b, c;
  int depth = 0;

  engine::Connection record(const std::string& name) {
    return sender->changed.subscribeScoped([this, name](int v) { out.push_back(name + ":" + std::to_string(v)); });
  }
  void raise(int v) {
    if (sender) sender->changed.raise(v);
  }
};

TEST(EventTest, AHandlerMayDestroyTheEventItsSenderOtherHandlersOrItself) {
  struct Case {
    const char* what;
    std::function<void(RaiseScene&, int)> b;  // b's body; gets the raised value
    std::vector<std::string> expected;        // after raising 1, then 2
  } cases[] = {
      {"the sender (and its event) goes", [](RaiseScene& s, int) { s.sender.reset(); }, {"a:1", "b"}},
      {"the sender is replaced by a new one",
       [](RaiseScene& s, int) { s.sender = std::make_unique<Sender>(); },
       {"a:1", "b"}},
      {"the sender goes inside a nested raise",
       [](RaiseScene& s, int v) {
         // Raising 1 logs a:1 and b, then raises 11, which logs a:11 and b and destroys the
         // sender. c runs at neither level, since both raises must stop once the event is gone.
         if (s.depth++ == 0)
           s.raise(v + 10);
         else
           s.sender.reset();
       },
       {"a:1", "b", "a:11", "b"}},
      {"a later handler goes", [](RaiseScene& s, int) { s.c.disconnect(); }, {"a:1", "b", "a:2", "b"}},
      {"an earlier handler goes", [](RaiseScene& s, int) { s.a.disconnect(); }, {"a:1", "b", "c:1", "b", "c:2"}},
      {"every handler goes", [](RaiseScene& s, int) { s.sender->changed.clear(); }, {"a:1", "b"}},
      {"itself goes, and its own state outlives the call",
       [](RaiseScene& s, int) {
         // Read again after the disconnect: substr(0, 6) gives "b went".
         std::string mine = "b went and still holds a string long enough to live on the heap";
         s.b.disconnect();
         s.out.push_back(mine.substr(0, 6));
       },
       {"a:1", "b", "b went", "c:1", "a:2", "c:2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RaiseScene s;
    s.a = s.record("a");
    auto body = k.b;
    s.b = s.sender->changed.subscribeScoped([&s, body](int v) {
      s.out.push_back("b");
      body(s, v);
    });
    s.c = s.record("c");
    s.raise(1);
    s.depth = 1;  // a second raise does no nesting
    // Where the sender was destroyed, raise() does nothing; where it was replaced, the new event
    // has no handlers. Those cases therefore expect nothing from the 2.
    s.raise(2);
    EXPECT_EQ(s.out, k.expected);
  }
}

TEST(EventTest, ATrackedOwnerDestroyedByAnEarlierHandlerIsNotCalled) {
  engine::Event<> e;
  std::vector<std::string> out;
  // Deriving from Tracked is what lets the event notice the owner's death without an unsubscribe.
  struct Owner : engine::Tracked {
    std::vector<std::string>* out;
    void hit() { out->push_back("owner"); }
  };
  auto owner = std::make_unique<Owner>();
  owner->out = &out;
  e.subscribe(nullptr, 1, [&] {
    out.push_back("first");
    owner.reset();
  });
  e.subscribe(owner.get(), &Owner::hit);
  e.raise();
  e.raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first", "first"}));
  // Only the lambda is left: the dead owner's entry has gone from the list.
  EXPECT_EQ(e.size(), 1u);
}

}  // namespace
