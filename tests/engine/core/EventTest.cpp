// Events keep (owner, member) identity and survive handlers that change the list while raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

// The tests subscribe handlers that leave a trace, raise the event, and then compare the trace or
// the call count with what is expected. Listener appends its name and the value to a vector owned
// by the test, and it can drop its own subscription while being called. Lambdas are used where a
// handler has to change the event or only count.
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
  e.subscribe(0, 1, [&](float) {
    out.push_back("adder");
    e.subscribe(&c, &Listener::onValue);  // joins from the next raise
    e.unsubscribe(&b, &Listener::onValue);  // removed before its turn: not called
  });
  e.subscribe(&b, &Listener::onValue);
  e.raise(5);
  // a logs 5 and drops itself, and the adder still gets its turn. b was removed before its turn
  // and c joined during this raise, so neither logs.
  EXPECT_EQ(out, (std::vector<std::string>{"a:5", "adder"}));
  out.clear();
  e.raise(6);
  // The adder subscribes c again during this raise, yet c:6 appears once.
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
  // The list is empty by now, so this raise adds no second entry.
  e.raise();
  EXPECT_EQ(out, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(e.empty());
}

}  // namespace

namespace {

TEST(EventTest, ConnectionEndsItsSubscriptionAndSurvivesTheEvent) {
  int calls = 0;
  engine::Connection kept;
  {
    engine::Event<> e;
    engine::Connection c = e.subscribeScoped([&] { ++calls; });
    // Steps of 1, 10 and 100 show in the sum which handler ran: 1 + 10 = 11, then 21 once c is
    // disconnected, and 31 once scoped has gone.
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
  // Called with the event already destroyed, so the connection must not reach back into it.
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
