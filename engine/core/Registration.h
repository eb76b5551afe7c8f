// Registration: the undo of something that registered itself somewhere (a hook in the frame, a
// component in a service's list), run once when the Registration ends or goes away. A
// component that keeps one is unregistered by its destructor, whatever path removed it.
//
// The undo is kept inside the Registration when it is small (what the services register: a
// pointer or two, an id and a weak hold on the service), so that registering, which behaviours
// do each time they are switched on, takes nothing from the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class Registration {
 public:
  Registration() = default;
  template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Registration>, int> = 0>
  explicit Registration(F&& undo) {
    using Fn = std::decay_t<F>;
    if constexpr (sizeof(Fn) <= kInline && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      ::new (static_cast<void*>(room_)) Fn(std::forward<F>(undo));
      ops_ = &kInlineOps<Fn>;
    } else {
      ::new (static_cast<void*>(room_)) Fn*(new Fn(std::forward<F>(undo)));
      ops_ = &kBoxedOps<Fn>;
    }
  }
  Registration(Registration&& o) noexcept { take(o); }
  Registration& operator=(Registration&& o) noexcept {
    if (this != &o) {
      end();
      take(o);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { end(); }

  /// Unregisters now (once; later calls do nothing).
  void end() {
    if (!ops_) return;
    // Moved out first: the undo may end or replace this registration itself.
    alignas(std::max_align_t) unsigned char undo[kInline];
    const Ops* ops = std::exchange(ops_, nullptr);
    ops->move(room_, undo);
    ops->run(undo);
    ops->destroy(undo);
  }
  bool active() const { return ops_ != nullptr; }

 private:
  static constexpr std::size_t kInline = 48;
  struct Ops {
    void (*run)(void*);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void*) noexcept;
  };
  template <class Fn>
  static constexpr Ops kInlineOps{
      [](void* p) { (*static_cast<Fn*>(p))(); },
      [](void* from, void* to) noexcept {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); }};
  template <class Fn>
  static constexpr Ops kBoxedOps{
      [](void* p) { (**static_cast<Fn**>(p))(); },
      [](void* from, void* to) noexcept { ::new (to) Fn*(*static_cast<Fn**>(from)); },
      [](void* p) noexcept { delete *static_cast<Fn**>(p); }};

  void take(Registration& o) noexcept {
    if (!o.ops_) return;
    ops_ = std::exchange(o.ops_, nullptr);
    ops_->move(o.room_, room_);
  }

  alignas(std::max_align_t) unsigned char room_[kInline];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
