// Safe references. Every Object and Component is Tracked: it owns a slot in a global table
// with a generation that changes when it dies. A Ref<T> remembers slot and generation, so it
// reads as empty once its target is destroyed instead of dangling.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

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

  /// True while the slot still holds this generation (used by Ref).
  static bool alive(std::uint32_t slot, std::uint32_t generation);

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

namespace detail {
void reportEmptyRef(const char* typeName);
}

/// Weak reference to a Tracked type. Reading an empty one through -> or * logs an error and
/// yields a harmless stand-in object (for concrete default-constructible types), never a crash.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { assign(p); }
  Ref(T& p) { assign(&p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    assign(o.get());
  }

  Ref& operator=(T* p) {
    assign(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  /// The target, or nullptr once it is destroyed (or was never set).
  T* get() const {
    if (ptr_ && Tracked::alive(slot_, generation_)) return ptr_;
    return nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() {
    ptr_ = nullptr;
    slot_ = 0;
    generation_ = 0;
  }

  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }

  /// Same target (two empty refs are equal).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  void assign(T* p) {
    ptr_ = p;
    if (p) {
      const Tracked& t = *p;
      slot_ = t.trackSlot();
      generation_ = t.trackGeneration();
    } else {
      slot_ = generation_ = 0;
    }
  }
  T& deref() const {
    if (T* p = get()) return *p;
    detail::reportEmptyRef(typeid(T).name());
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      // A throwaway stand-in: writes go nowhere, reads see defaults.
      static T* standIn = new T();
      return *standIn;
    } else {
      static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                    "Ref<T>::operator-> needs a concrete T; use get() and test for nullptr");
    }
  }

  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
