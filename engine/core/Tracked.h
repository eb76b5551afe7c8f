// Tracked: every Object and Component owns a slot in one table with a generation that changes
// when it dies, so that weak references (Ref<T>, event subscriptions) can tell a live target
// from a destroyed one without keeping a pointer they would have to trust.
#pragma once

#include <cstdint>

namespace engine {

class Tracked {
 public:
  Tracked();
  /// A copy is a new thing with its own slot.
  Tracked(const Tracked&);
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

  std::uint32_t trackSlot() const { return slot_; }
  std::uint32_t trackGeneration() const { return generation_; }

  /// Ends this thing's identity and gives it a new one in the same slot: every reference made
  /// before reads as empty, as if it had died (a kept object that is used again is a new one).
  void renew();

  /// True while the slot still holds this generation.
  static bool alive(std::uint32_t slot, std::uint32_t generation);

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

}  // namespace engine
