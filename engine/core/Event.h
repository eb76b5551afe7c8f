// Events: an ordered list of handlers, each identified by (owner, member) so that unsubscribe
// removes exactly that one. Raising is safe against handlers that subscribe, unsubscribe or
// clear while it runs: handlers added during a raise wait for the next one, and handlers
// removed during a raise are not called any more. A handler may also destroy the event (or
// the sender that owns it), another handler's owner or its own subscription: the raise ends
// after that handler returns and touches nothing of the event.
//
// Lifetime: a subscription never outlives its owner.
// - An owner that is an engine object or component (anything Tracked) is held by slot and
//   generation, like a Ref: once it is destroyed its handlers are never called and are dropped,
//   whether or not it unsubscribed.
// - subscribeScoped() returns a Connection that ends the subscription when it goes away; it is
//   what Behaviour::listen() keeps for a behaviour, so game code need not pair subscribe and
//   unsubscribe by hand.
// - An owner that is not Tracked (a test fixture, a plain struct) cannot be checked: it must
//   unsubscribe before it dies, or use a Connection.
// The event itself may die first: Connections to it then do nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/KeptBlocks.h"
#include "engine/core/Tracked.h"

namespace engine {

namespace detail {
/// The part of a handler that a Connection can switch off without knowing the event's type.
struct EventHandlerBase {
  bool removed = false;
};
}  // namespace detail

/// Ends one subscription when it goes away (move-only). Empty when default-made.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::EventHandlerBase> h) : handler_(std::move(h)) {}
  Connection(Connection&& o) noexcept = default;
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      handler_ = std::move(o.handler_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  /// Ends the subscription now (nothing happens if it already ended or its event is gone).
  void disconnect() {
    if (auto h = handler_.lock()) h->removed = true;
    handler_.reset();
  }
  /// The subscription is still in its event.
  bool connected() const {
    auto h = handler_.lock();
    return h && !h->removed;
  }

 private:
  std::weak_ptr<detail::EventHandlerBase> handler_;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  /// Handlers belong to the sender they were given to: a copy of an event starts empty.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  ~Event() {
    // Tell every raise under way (innermost first, each tells the one around it) that the
    // event is gone.
    if (gone_) *gone_ = true;
    clear();
  }

  /// Subscribes owner->member. Subscribing the same pair twice adds it twice (like a delegate).
  /// A Tracked owner that is destroyed is never called again.
  template <class C, class M>
  void subscribe(C* owner, M member) {
    add(Key::of(owner, member), liveness(owner), [owner, member](Args... a) { (owner->*member)(a...); });
  }
  template <class C, class M>
  void unsubscribe(C* owner, M member) {
    remove(Key::of(owner, member));
  }
  /// Free handler with an explicit identity (owner pointer plus a tag of your choice). With a
  /// Tracked owner the handler dies with it.
  template <class O, std::enable_if_t<std::is_base_of_v<Tracked, O>, int> = 0>
  void subscribe(O* owner, int tag, std::function<void(Args...)> fn) {
    add(Key::tagged(owner, tag), liveness(owner), std::move(fn));
  }
  void subscribe(const void* owner, int tag, std::function<void(Args...)> fn) {
    add(Key::tagged(owner, tag), Liveness{}, std::move(fn));
  }
  void unsubscribe(const void* owner, int tag) { remove(Key::tagged(owner, tag)); }

  /// A handler that lasts as long as the returned Connection (and no longer than the event).
  template <class F>
  [[nodiscard]] Connection subscribeScoped(F&& fn) {
    Key k;
    k.scoped = true;
    auto h = add(k, Liveness{}, std::forward<F>(fn));
    return Connection(std::weak_ptr<detail::EventHandlerBase>(h));
  }

  /// Calls the live handlers in subscription order; handlers of destroyed owners are dropped.
  void raise(Args... args) {
    if (handlers_.empty()) return;
    // While raising, the list only grows at its end (removals just switch handlers off), so
    // the handlers present at the start keep their places; those added later wait.
    const size_t count = handlers_.size();
    RaiseScope scope(*this);
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<Handler> h = handlers_[i];  // lives through its own call, whatever it does
      if (h->removed) continue;
      if (!h->owner.alive()) {
        h->removed = true;
        continue;
      }
      h->fn(args...);
      if (scope.gone) return;  // the event is no more: nothing of it may be touched
    }
  }
  void operator()(Args... args) { raise(args...); }

  void clear() {
    for (auto& h : handlers_) h->removed = true;
    if (raising_ == 0) handlers_.clear();
  }
  /// Handlers that would still be called.
  size_t size() const {
    size_t n = 0;
    for (auto& h : handlers_)
      if (!h->removed && h->owner.alive()) ++n;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  /// Slot and generation of a Tracked owner; untracked owners always count as alive.
  struct Liveness {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool tracked = false;
    bool alive() const { return !tracked || Tracked::alive(slot, generation); }
  };
  template <class C>
  static Liveness liveness(C* owner) {
    if constexpr (std::is_base_of_v<Tracked, C>) {
      if (!owner) return Liveness{};
      const Tracked& t = *owner;
      return Liveness{t.trackSlot(), t.trackGeneration(), true};
    } else {
      return Liveness{};
    }
  }

  struct Key {
    const void* owner = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    bool scoped = false;  // identified by its Connection only
    bool operator==(const Key& o) const {
      return !scoped && !o.scoped && owner == o.owner && std::memcmp(member, o.member, sizeof member) == 0;
    }
    template <class C, class M>
    static Key of(C* owner, M m) {
      static_assert(sizeof(M) <= sizeof(Key::member), "member pointer too large");
      Key k;
      k.owner = owner;
      std::memcpy(k.member, &m, sizeof(M));
      return k;
    }
    static Key tagged(const void* owner, int tag) {
      Key k;
      k.owner = owner;
      k.member[sizeof k.member - 1] = 0xA5;  // never a real member pointer pattern of size <= 16
      std::memcpy(k.member, &tag, sizeof tag);
      return k;
    }
  };
  /// One raise under way: it links its "gone" flag in for the destructor to set, and on the
  /// way out (a return or an exception) unlinks it and compacts the list, unless the event
  /// went meanwhile: then it only passes the news to the raise around it.
  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e), outer(e.gone_) {
      e.gone_ = &gone;
      ++e.raising_;
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    ~RaiseScope() {
      if (gone) {
        if (outer) *outer = true;
        return;
      }
      event.gone_ = outer;
      if (--event.raising_ == 0) event.prune();
    }
    Event& event;
    bool* outer;
    bool gone = false;
  };
  struct Handler : detail::EventHandlerBase {
    Key key;
    Liveness owner;
    // Kept inside the handler: what subscribing captures (an owner and a member, a behaviour and
    // its handler) fits, so that subscribing takes nothing from the heap.
    InlineFunction<void(Args...), 64> fn;
  };

  template <class F>
  std::shared_ptr<Handler> add(Key k, Liveness owner, F&& fn) {
    if (raising_ == 0) prune();
    // The handler and its list in kept blocks: subscriptions come and go with behaviours.
    auto h = std::allocate_shared<Handler>(KeptAllocator<Handler>{});
    h->key = k;
    h->owner = owner;
    h->fn = InlineFunction<void(Args...), 64>(std::forward<F>(fn));
    if (!h->fn) h->removed = true;
    handlers_.push_back(h);
    return h;
  }
  /// Removes the last live subscription with this identity (as a delegate does).
  void remove(const Key& k) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (!(*it)->removed && (*it)->key == k) {
        (*it)->removed = true;
        if (raising_ == 0) handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// Drops handlers that were switched off (by a Connection or a dead owner).
  void prune() {
    size_t w = 0;
    for (size_t r = 0; r < handlers_.size(); ++r)
      if (!handlers_[r]->removed) {
        if (w != r) handlers_[w] = std::move(handlers_[r]);
        ++w;
      }
    handlers_.resize(w);
  }

  std::vector<std::shared_ptr<Handler>, KeptAllocator<std::shared_ptr<Handler>>> handlers_;
  /// Raises under way (a handler may raise the event again); the list is compacted only when
  /// none is.
  int raising_ = 0;
  /// The innermost raise's "the event is gone" flag.
  bool* gone_ = nullptr;
};

}  // namespace engine
