// Registration: the undo of something that registered itself somewhere (a hook in the frame, a
// component in a service's list), run once when the Registration ends or goes away. A
// component that keeps one is unregistered by its destructor, whatever path removed it.
//
// The undo is kept inside the Registration when it is small (what the services register: a
// pointer or two, an id and a weak hold on the service), so that registering, which behaviours
// do each time they are switched on, takes nothing from the heap.
#pragma once

#include <utility>

#include "engine/core/InlineFunction.h"

namespace engine {

class Registration {
 public:
  Registration() = default;
  template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Registration>, int> = 0>
  explicit Registration(F&& undo) : undo_(std::forward<F>(undo)) {}
  Registration(Registration&& o) noexcept : undo_(std::move(o.undo_)) {}
  Registration& operator=(Registration&& o) noexcept {
    if (this != &o) {
      end();
      undo_ = std::move(o.undo_);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { end(); }

  /// Unregisters now (once; later calls do nothing).
  void end() {
    if (!undo_) return;
    // Moved out first: the undo may end or replace this registration itself.
    InlineFunction<void()> undo = std::move(undo_);
    undo();
  }
  bool active() const { return static_cast<bool>(undo_); }

 private:
  InlineFunction<void()> undo_;
};

}  // namespace engine
