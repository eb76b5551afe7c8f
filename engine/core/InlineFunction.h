// InlineFunction: a move-only callable that keeps what it calls inside itself when that is
// small (a few pointers, an id, a member pointer: what handlers and undos of registrations
// capture), so that making one, as switching a behaviour on does, takes nothing from the heap.
// A larger callable is kept on the heap. An empty one (default-made, from nullptr or from an
// empty std::function) tests false and must not be called.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Room = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                          std::is_invocable_r_v<R, std::decay_t<F>&, Args...>,
                                      int> = 0>
  InlineFunction(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                  std::is_same_v<Fn, std::function<R(Args...)>>)
      if (!f) return;
    if constexpr (sizeof(Fn) <= Room && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      ::new (static_cast<void*>(room_)) Fn(std::forward<F>(f));
      ops_ = &kInline<Fn>;
    } else {
      ::new (static_cast<void*>(room_)) Fn*(new Fn(std::forward<F>(f)));
      ops_ = &kBoxed<Fn>;
    }
  }
  InlineFunction(InlineFunction&& o) noexcept { take(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const { return ops_->call(room_, std::forward<Args>(args)...); }

  void reset() noexcept {
    if (!ops_) return;
    std::exchange(ops_, nullptr)->destroy(room_);
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void*) noexcept;
  };
  template <class Fn>
  static constexpr Ops kInline{
      [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); },
      [](void* from, void* to) noexcept {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); }};
  template <class Fn>
  static constexpr Ops kBoxed{
      [](void* p, Args&&... a) -> R { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); },
      [](void* from, void* to) noexcept { ::new (to) Fn*(*static_cast<Fn**>(from)); },
      [](void* p) noexcept { delete *static_cast<Fn**>(p); }};

  void take(InlineFunction& o) noexcept {
    if (!o.ops_) return;
    ops_ = std::exchange(o.ops_, nullptr);
    ops_->move(o.room_, room_);
  }

  alignas(std::max_align_t) mutable unsigned char room_[Room];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
