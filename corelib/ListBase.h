// Intrusive doubly linked lists: a node carries its own links and knows its list, so
// it can leave the list by itself. A list owns its nodes and deletes them with itself.
#pragma once

namespace CoreLib {

class CListBase;

class CListNodeBase {
 public:
  CListNodeBase() = default;
  CListNodeBase(const CListNodeBase&) = delete;
  CListNodeBase& operator=(const CListNodeBase&) = delete;
  // A node that is destroyed leaves its list.
  virtual ~CListNodeBase() { unlink(); }

  // Takes the node out of its list, mending the list's ends and the neighbours' links.
  void unlink() noexcept;

  CListBase* getList() const noexcept { return _list; }
  CListNodeBase* getPrev() const noexcept { return _prev; }
  CListNodeBase* getNext() const noexcept { return _next; }

 private:
  friend class CListBase;
  CListBase* _list = nullptr;
  CListNodeBase* _prev = nullptr;
  CListNodeBase* _next = nullptr;
};

class CListBase {
 public:
  CListBase() = default;
  CListBase(const CListBase&) = delete;
  CListBase& operator=(const CListBase&) = delete;
  virtual ~CListBase() { deleteAll(); }

  // Appends a node as the last one; a node that is in a list (this one included)
  // leaves it first. A null node raises std::invalid_argument.
  void append(CListNodeBase* node);
  // Deletes every node through its virtual destructor; the list is empty afterwards.
  void deleteAll() noexcept;

  CListNodeBase* getFirst() const noexcept { return _first; }
  CListNodeBase* getLast() const noexcept { return _last; }
  bool isEmpty() const noexcept { return _first == nullptr; }

 private:
  friend class CListNodeBase;
  CListNodeBase* _first = nullptr;
  CListNodeBase* _last = nullptr;
};

}  // namespace CoreLib
