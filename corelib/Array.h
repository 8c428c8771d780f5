// Growable arrays of the engine: values (Array, CopyArray) and owned pointers (PtrArray).
// Element access outside the array raises std::invalid_argument; running out of memory
// raises std::bad_alloc.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace CoreLib {

namespace detail {
[[noreturn]] inline void invalidArgument(const char* where) { throw std::invalid_argument(where); }
}  // namespace detail

template <typename T>
class Array {
 public:
  Array() = default;
  Array(Array&& other) noexcept
      : _data(std::exchange(other._data, nullptr)),
        _size(std::exchange(other._size, 0)),
        _capacity(std::exchange(other._capacity, 0)),
        _growBy(other._growBy) {}
  Array& operator=(Array&& other) noexcept {
    if (this != &other) {
      destroyAll();
      _data = std::exchange(other._data, nullptr);
      _size = std::exchange(other._size, 0);
      _capacity = std::exchange(other._capacity, 0);
      _growBy = other._growBy;
    }
    return *this;
  }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  virtual ~Array() { destroyAll(); }

  int getSize() const { return _size; }
  int getCount() const { return _size; }
  int size() const { return _size; }
  bool isEmpty() const { return _size == 0; }
  int getUpperBound() const { return _size - 1; }
  int capacity() const { return _capacity; }

  // New elements are value-initialised (0 for numbers). growBy >= 0 also sets how many
  // elements later growth adds at least (0: the default policy).
  void setSize(int n, int growBy = -1) {
    if (n < 0) throw std::invalid_argument("Array::setSize: negative size");
    if (growBy >= 0) _growBy = growBy;
    if (n > _capacity) reserve(grownCapacity(n));
    if (n > _size) {
      std::uninitialized_value_construct(_data + _size, _data + n);
    } else {
      std::destroy(_data + n, _data + _size);
    }
    _size = n;
  }
  // Frees the storage beyond the size.
  void freeExtra() {
    if (_capacity > _size) reallocate(_size);
  }
  void removeAll() { destroyAll(); }

  const T& getAt(int i) const { return _data[check(i)]; }
  T& elementAt(int i) { return _data[check(i)]; }
  const T& elementAt(int i) const { return _data[check(i)]; }
  T& operator[](int i) { return _data[check(i)]; }
  const T& operator[](int i) const { return _data[check(i)]; }
  void setAt(int i, const T& value) { _data[check(i)] = value; }
  // Grows the array when i lies beyond its end.
  void setAtGrow(int i, const T& value) {
    if (i < 0) detail::invalidArgument("Array::setAtGrow: negative index");
    if (i >= _size) {
      T copy(value);
      setSize(i + 1);
      _data[i] = std::move(copy);
    } else {
      _data[i] = value;
    }
  }
  T* getData() { return _data; }
  const T* getData() const { return _data; }
  T* begin() { return _data; }
  T* end() { return _data + _size; }
  const T* begin() const { return _data; }
  const T* end() const { return _data + _size; }

  // Returns the index of the new element.
  int add(const T& value) {
    if (_size == _capacity) {
      T copy(value);  // value may live in this array
      reserve(grownCapacity(_size + 1));
      ::new (static_cast<void*>(_data + _size)) T(std::move(copy));
    } else {
      ::new (static_cast<void*>(_data + _size)) T(value);
    }
    return _size++;
  }
  int add(T&& value) {
    if (_size == _capacity) {
      T moved(std::move(value));
      reserve(grownCapacity(_size + 1));
      ::new (static_cast<void*>(_data + _size)) T(std::move(moved));
    } else {
      ::new (static_cast<void*>(_data + _size)) T(std::move(value));
    }
    return _size++;
  }
  // Appends copies of the other array's elements; returns the former size.
  int append(const Array& other) {
    if (&other == this) detail::invalidArgument("Array::append: an array appended to itself");
    int old = _size;
    reserve(grownCapacity(_size + other._size));
    for (int i = 0; i < other._size; ++i) add(other._data[i]);
    return old;
  }
  // Replaces the contents by copies of the other array's elements.
  void copy(const Array& other) {
    if (&other == this) return;
    removeAll();
    append(other);
  }
  // Appends n values from a C array one by one; the index of the first, -1 when n <= 0.
  int appendItems(const T* items, int n) {
    if (n <= 0) return -1;
    int first = _size;
    for (int i = 0; i < n; ++i) add(items[i]);
    return first;
  }
  // Resizes to n (unless n is -1) and sets every element to value.
  void fill(const T& value, int n = -1) {
    T copy(value);
    if (n != -1) setSize(n);
    for (int i = 0; i < _size; ++i) _data[i] = copy;
  }

  // Inserts count copies of value at i; an index beyond the end grows the array first.
  void insertAt(int i, const T& value, int count = 1) {
    if (i < 0 || count < 0) detail::invalidArgument("Array::insertAt: negative index or count");
    if (count == 0) return;
    T copy(value);
    if (i >= _size) {
      setSize(i + count);
    } else {
      openGap(i, count);
    }
    for (int k = i; k < i + count; ++k) _data[k] = copy;
  }
  // Removes count elements at i; the whole range must lie inside the array.
  void removeAt(int i, int count = 1) {
    if (i < 0 || count < 0 || i > _size || count > _size - i)
      detail::invalidArgument("Array::removeAt: index or count out of range");
    if (count == 0) return;
    std::move(_data + i + count, _data + _size, _data + i);
    std::destroy(_data + _size - count, _data + _size);
    _size -= count;
  }

 protected:
  int check(int i) const {
    if (i < 0 || i >= _size) detail::invalidArgument("Array: index out of range");
    return i;
  }
  // Makes room for count elements at i < size by moving the tail up.
  void openGap(int i, int count) {
    int oldSize = _size;
    if (oldSize + count > _capacity) reserve(grownCapacity(oldSize + count));
    int tail = oldSize - i;
    int fresh = std::min(count, tail);  // tail elements that land beyond the old end
    // Move-construct into the uninitialised slots past the old end.
    std::uninitialized_move(_data + oldSize - fresh, _data + oldSize,
                            _data + oldSize + count - fresh);
    if (count > tail) std::uninitialized_value_construct(_data + oldSize, _data + i + count);
    std::move_backward(_data + i, _data + oldSize - fresh, _data + oldSize - fresh + count);
    _size = oldSize + count;
  }
  int grownCapacity(int needed) const {
    if (needed <= _capacity) return _capacity;
    int step = _growBy > 0 ? _growBy : std::max(4, std::min(_size / 2, 1 << 20));
    return std::max(needed, _capacity + step);
  }
  void reserve(int capacity) {
    if (capacity > _capacity) reallocate(capacity);
  }

 private:
  void reallocate(int capacity) {
    T* fresh = capacity ? static_cast<T*>(::operator new(sizeof(T) * std::size_t(capacity),
                                                         std::align_val_t(alignof(T))))
                        : nullptr;
    try {
      std::uninitialized_move(_data, _data + _size, fresh);
    } catch (...) {
      ::operator delete(fresh, std::align_val_t(alignof(T)));
      throw;
    }
    std::destroy(_data, _data + _size);
    ::operator delete(_data, std::align_val_t(alignof(T)));
    _data = fresh;
    _capacity = capacity;
  }
  void destroyAll() {
    std::destroy(_data, _data + _size);
    ::operator delete(_data, std::align_val_t(alignof(T)));
    _data = nullptr;
    _size = 0;
    _capacity = 0;
  }

  T* _data = nullptr;
  int _size = 0;
  int _capacity = 0;
  int _growBy = 0;
};

// An Array that can be copied by value.
template <typename T>
class CopyArray : public Array<T> {
 public:
  CopyArray() = default;
  CopyArray(const CopyArray& other) : Array<T>() { this->append(other); }
  CopyArray(CopyArray&&) noexcept = default;
  CopyArray& operator=(const CopyArray& other) {
    this->copy(other);
    return *this;
  }
  CopyArray& operator=(CopyArray&&) noexcept = default;
};

// A raw owning pointer that starts as null; what owns it decides when to delete.
template <typename T>
struct init_ptr {
  T* p = nullptr;

  init_ptr() = default;
  init_ptr(T* q) : p(q) {}
  init_ptr& operator=(T* q) {
    p = q;
    return *this;
  }
  operator T*() const { return p; }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
};

// An Array of pointers that, when it owns its items, deletes them as they leave it.
template <typename T>
class PtrArray : public Array<init_ptr<T>> {
  using Base = Array<init_ptr<T>>;

 public:
  explicit PtrArray(bool ownsItems = true) : _owns(ownsItems) {}
  PtrArray(PtrArray&& other) noexcept : Base(std::move(other)), _owns(other._owns) {}
  ~PtrArray() override { removeAll(); }

  bool ownsItems() const { return _owns; }
  void setOwnsItems(bool owns) { _owns = owns; }

  T* getAt(int i) const { return Base::getAt(i); }
  T* operator[](int i) const { return Base::getAt(i); }
  int add(T* item) { return Base::add(init_ptr<T>(item)); }

  void removeAll() {
    if (_owns)
      for (auto& item : *this) deleteItem(item);
    Base::removeAll();
  }
  void removeAt(int i, int count = 1) {
    if (i < 0 || count < 0 || i > this->getSize() || count > this->getSize() - i)
      detail::invalidArgument("PtrArray::removeAt: index or count out of range");
    if (_owns)
      for (int k = i; k < i + count; ++k) deleteItem(Base::elementAt(k));
    Base::removeAt(i, count);
  }
  // Shrinking deletes the owned items that fall off the end.
  void setSize(int n, int growBy = -1) {
    if (_owns)
      for (int k = std::max(n, 0); k < this->getSize(); ++k) deleteItem(Base::elementAt(k));
    Base::setSize(n, growBy);
  }
  // Replaces item i, deleting the old one when owned.
  void setAt(int i, T* item) {
    init_ptr<T>& slot = Base::elementAt(i);
    if (_owns && slot.p != item) deleteItem(slot);
    slot = item;
  }

  // Appends the other array's items: copies when this array owns its items, the same
  // pointers otherwise. The former size, or -1 when the other array is empty.
  int append(const PtrArray& other) {
    if (&other == this) detail::invalidArgument("PtrArray::append: an array appended to itself");
    if (other.isEmpty()) return -1;
    int old = this->getSize();
    for (int i = 0; i < other.getSize(); ++i) {
      T* item = other.getAt(i);
      if (_owns && item) {
        std::unique_ptr<T> copy(new T(*item));
        add(copy.get());
        copy.release();
      } else {
        add(item);
      }
    }
    return old;
  }

 private:
  static void deleteItem(init_ptr<T>& item) {
    delete item.p;
    item.p = nullptr;
  }

  bool _owns;
};

}  // namespace CoreLib
