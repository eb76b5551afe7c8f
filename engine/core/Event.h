// Events: an ordered list of handlers, each identified by (owner, member) so that unsubscribe
// removes exactly that one. Raising is safe against handlers that subscribe, unsubscribe or
// clear while it runs: handlers added during a raise wait for the next one, and handlers
// removed during a raise are not called any more.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  /// Subscribes owner->member. Subscribing the same pair twice adds it twice (like a delegate).
  template <class C, class M>
  void subscribe(C* owner, M member) {
    add(Key::of(owner, member), [owner, member](Args... a) { (owner->*member)(a...); });
  }
  template <class C, class M>
  void unsubscribe(C* owner, M member) {
    remove(Key::of(owner, member));
  }
  /// Free handler with an explicit identity (owner pointer plus a tag of your choice).
  void subscribe(const void* owner, int tag, std::function<void(Args...)> fn) { add(Key::tagged(owner, tag), std::move(fn)); }
  void unsubscribe(const void* owner, int tag) { remove(Key::tagged(owner, tag)); }

  /// Calls the handlers in subscription order.
  void raise(Args... args) {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (!h->removed) h->fn(args...);
  }
  void operator()(Args... args) { raise(args...); }

  void clear() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
  }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

 private:
  struct Key {
    const void* owner = nullptr;
    unsigned char member[2 * sizeof(void*)] = {};
    bool operator==(const Key& o) const { return owner == o.owner && std::memcmp(member, o.member, sizeof member) == 0; }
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
  struct Handler {
    Key key;
    std::function<void(Args...)> fn;
    bool removed = false;
  };

  void add(Key k, std::function<void(Args...)> fn) {
    auto h = std::make_shared<Handler>();
    h->key = k;
    h->fn = std::move(fn);
    handlers_.push_back(std::move(h));
  }
  /// Removes the last subscription with this identity (as a delegate does).
  void remove(const Key& k) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->key == k) {
        (*it)->removed = true;
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace engine
