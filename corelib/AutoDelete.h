// A scoped owner of one object.
#pragma once

#include <utility>

namespace CoreLib {

template <typename T>
class AutoDelete {
 public:
  explicit AutoDelete(T* p = nullptr) : _p(p) {}
  ~AutoDelete() { delete _p; }
  AutoDelete(const AutoDelete&) = delete;
  AutoDelete& operator=(const AutoDelete&) = delete;

  // Takes p, deleting the object held before.
  AutoDelete& operator=(T* p) {
    if (p != _p) delete std::exchange(_p, p);
    return *this;
  }
  // Gives the object up when its ownership passes on.
  T* detach() { return std::exchange(_p, nullptr); }

  T* get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }

 private:
  T* _p;
};

}  // namespace CoreLib
