// Objects shared between owners by an intrusive reference count. The count is a plain
// integer: shared objects live on the user-interface thread only.
#pragma once

#include <utility>

namespace CoreLib {

// The virtual base of every shared object. A new object has count 0; an object never
// handed to a CPtr keeps count 0 and is deleted by its owner.
class CFastObject {
 public:
  virtual ~CFastObject() = default;

  int referenceCount() const { return _references; }

 protected:
  CFastObject() = default;
  // A copy is a new object: it starts unshared.
  CFastObject(const CFastObject&) : _references(0) {}
  CFastObject& operator=(const CFastObject&) { return *this; }

 private:
  template <typename T>
  friend class CPtr;
  template <typename T>
  friend class CConstPtr;

  void addReference() const { ++_references; }
  // Deletes the object when the last reference goes.
  void releaseReference() const {
    if (--_references <= 0) delete this;
  }

  mutable int _references = 0;
};

template <typename T>
class CPtr {
 public:
  CPtr() = default;
  CPtr(std::nullptr_t) {}
  CPtr(T* p) : _p(p) { addRef(_p); }
  CPtr(const CPtr& other) : _p(other._p) { addRef(_p); }
  CPtr(CPtr&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  template <typename U>
  CPtr(const CPtr<U>& other) : _p(other.get()) {
    addRef(_p);
  }
  ~CPtr() { release(); }

  CPtr& operator=(const CPtr& other) { return assign(other._p); }
  CPtr& operator=(CPtr&& other) noexcept {
    if (this != &other) {
      release();
      _p = std::exchange(other._p, nullptr);
    }
    return *this;
  }
  CPtr& operator=(T* p) { return assign(p); }

  // The new object gains its reference before the old one loses its own, so assigning an
  // object to itself never deletes it.
  CPtr& assign(T* p) {
    addRef(p);
    T* old = std::exchange(_p, p);
    if (old) static_cast<const CFastObject*>(old)->releaseReference();
    return *this;
  }
  void release() {
    if (T* old = std::exchange(_p, nullptr))
      static_cast<const CFastObject*>(old)->releaseReference();
  }

  T* get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  bool isNull() const { return _p == nullptr; }
  friend bool operator==(const CPtr& a, const CPtr& b) { return a._p == b._p; }

 private:
  static void addRef(const T* p) {
    if (p) static_cast<const CFastObject*>(p)->addReference();
  }

  T* _p = nullptr;
};

// A shared pointer to a constant object.
template <typename T>
class CConstPtr {
 public:
  CConstPtr() = default;
  CConstPtr(std::nullptr_t) {}
  CConstPtr(const T* p) : _p(p) { addRef(_p); }
  CConstPtr(const CConstPtr& other) : _p(other._p) { addRef(_p); }
  CConstPtr(CConstPtr&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  template <typename U>
  CConstPtr(const CPtr<U>& other) : _p(other.get()) {
    addRef(_p);
  }
  template <typename U>
  CConstPtr(const CConstPtr<U>& other) : _p(other.get()) {
    addRef(_p);
  }
  ~CConstPtr() { release(); }

  CConstPtr& operator=(const CConstPtr& other) { return assign(other._p); }
  CConstPtr& operator=(CConstPtr&& other) noexcept {
    if (this != &other) {
      release();
      _p = std::exchange(other._p, nullptr);
    }
    return *this;
  }
  CConstPtr& operator=(const T* p) { return assign(p); }

  CConstPtr& assign(const T* p) {
    addRef(p);
    const T* old = std::exchange(_p, p);
    if (old) static_cast<const CFastObject*>(old)->releaseReference();
    return *this;
  }
  void release() {
    if (const T* old = std::exchange(_p, nullptr))
      static_cast<const CFastObject*>(old)->releaseReference();
  }

  const T* get() const { return _p; }
  const T* operator->() const { return _p; }
  const T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  bool isNull() const { return _p == nullptr; }
  friend bool operator==(const CConstPtr& a, const CConstPtr& b) { return a._p == b._p; }

 private:
  static void addRef(const T* p) {
    if (p) static_cast<const CFastObject*>(p)->addReference();
  }

  const T* _p = nullptr;
};

}  // namespace CoreLib
