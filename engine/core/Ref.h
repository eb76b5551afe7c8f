// Ref<T>: a weak reference to an Object or Component. It remembers its target's slot and
// generation (see Tracked.h), so it reads as empty once the target is destroyed instead of
// dangling.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Tracked.h"

namespace engine {

namespace detail {
void reportEmptyRef(const char* typeName);
/// Debug builds: the assertion that stops a read through an empty Ref, naming its type.
[[noreturn]] void failEmptyRef(const char* typeName);
/// Keeps a stand-in alive until the next releaseStandIns() (the end of a frame), so that a
/// reference taken through an empty Ref stays valid for the statement that took it.
void keepStandIn(std::shared_ptr<void> standIn);
/// Frees the stand-ins handed out so far (World does this at the end of each frame).
void releaseStandIns();
}  // namespace detail

/// Weak reference to a Tracked type. Reading an empty one through -> or * is a mistake in the
/// code: a debug build stops there with a message (ENGINE_ASSERT); a release build logs an error
/// and yields a stand-in object (for concrete default-constructible types), never a crash. Each
/// read gets a fresh default stand-in: what is written through an empty Ref reaches nothing
/// and is never read back, through this Ref or any other. Code that may find the target gone
/// asks get() and tests for nullptr.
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
#ifndef NDEBUG
    detail::failEmptyRef(typeid(T).name());
#endif
    detail::reportEmptyRef(typeid(T).name());
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      auto standIn = std::make_shared<T>();
      T& ref = *standIn;
      detail::keepStandIn(std::move(standIn));
      return ref;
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
