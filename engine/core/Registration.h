// Registration: the undo of something that registered itself somewhere (a hook in the frame, a
// component in a service's list), run once when the Registration ends or goes away. A
// component that keeps one is unregistered by its destructor, whatever path removed it.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class Registration {
 public:
  Registration() = default;
  explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
  Registration(Registration&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
  Registration& operator=(Registration&& o) noexcept {
    if (this != &o) {
      end();
      undo_ = std::exchange(o.undo_, nullptr);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { end(); }

  /// Unregisters now (once; later calls do nothing).
  void end() {
    if (!undo_) return;
    auto undo = std::exchange(undo_, nullptr);
    undo();
  }
  bool active() const { return static_cast<bool>(undo_); }

 private:
  std::function<void()> undo_;
};

}  // namespace engine
