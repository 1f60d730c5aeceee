// Weak handles to display objects: a Ref tests false once its object has been discarded, even
// while the object's memory is still held until the running handler returns.
#pragma once

#include <cassert>
#include <memory>

namespace rt {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T& object)  // NOLINT: a handle is made from the object it names
      : ptr_(std::static_pointer_cast<T>(object.shared_from_this())) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.weak()) {}  // NOLINT: upcast

  T* get() const {
    auto locked = ptr_.lock();
    return locked && !locked->discarded() ? locked.get() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* object = get();
    assert(object && "use of a discarded object");
    return object;
  }
  T& operator*() const { return *operator->(); }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace rt
