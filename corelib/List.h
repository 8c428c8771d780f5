// Doubly linked list of the engine. A Position names one node and stays valid until that
// node is removed; a null Position is "none".
#pragma once

#include <stdexcept>
#include <utility>

namespace CoreLib {

template <typename T>
class List {
  // Each node is allocated with new on insert and deleted by unlink or removeAll; prev is null at
  // the head and next is null at the tail.
  struct Node {
    T value;
    Node* prev;
    Node* next;
  };

 public:
  using Position = Node*;

  List() = default;
  virtual ~List() { removeAll(); }
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  int getCount() const { return _count; }
  bool isEmpty() const { return _count == 0; }

  // A null prev with the current head as next makes the new node the head, and also the tail when
  // the list was empty.
  Position addHead(const T& value) { return insert(nullptr, _head, value); }
  Position addTail(const T& value) { return insert(_tail, nullptr, value); }
  Position insertBefore(Position pos, const T& value) {
    if (!pos) return addHead(value);
    return insert(pos->prev, pos, value);
  }
  Position insertAfter(Position pos, const T& value) {
    if (!pos) return addTail(value);
    return insert(pos, pos->next, value);
  }

  T& getHead() { return nonEmpty()->value; }
  const T& getHead() const { return nonEmpty()->value; }
  // nonEmpty is called only for its throw on an empty list; the comma discards its result and the
  // tail is read.
  T& getTail() { return nonEmpty(), _tail->value; }
  const T& getTail() const { return nonEmpty(), _tail->value; }
  T removeHead() {
    Node* n = nonEmpty();
    // The value is moved out before unlink deletes the node, so the return reads no freed node.
    T value = std::move(n->value);
    unlink(n);
    return value;
  }
  T removeTail() {
    nonEmpty();
    Node* n = _tail;
    T value = std::move(n->value);
    unlink(n);
    return value;
  }

  Position getHeadPosition() const { return _head; }
  Position getTailPosition() const { return _tail; }
  // The value at pos; pos moves to the next (previous) node.
  T& getNext(Position& pos) const { return step(pos, true); }
  T& getPrev(Position& pos) const { return step(pos, false); }
  // Only a null position is rejected, with std::invalid_argument; pos must be a live node of this
  // list.
  T& getAt(Position pos) const { return valid(pos)->value; }
  void setAt(Position pos, const T& value) { valid(pos)->value = value; }
  void removeAt(Position pos) { unlink(valid(pos)); }
  // The first node after startAfter (or from the head) whose value equals value.
  Position find(const T& value, Position startAfter = nullptr) const {
    // The search starts one node past startAfter, so passing the previous match continues with the
    // next equal value.
    for (Node* n = startAfter ? startAfter->next : _head; n; n = n->next)
      if (n->value == value) return n;
    return nullptr;
  }
  // The node at index i, or null.
  Position findIndex(int i) const {
    // The walk follows next i times from the head: i = 2 gives the third node.
    if (i < 0 || i >= _count) return nullptr;
    Node* n = _head;
    while (i--) n = n->next;
    return n;
  }

  void removeAll() {
    // The next link is saved before the node is deleted.
    for (Node* n = _head; n;) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    _head = _tail = nullptr;
    _count = 0;
  }

 private:
  // Links the new node between prev and next; a null prev makes it the head and a null next the
  // tail. For example, insertAfter(tail) passes next = null, so the new node becomes the tail.
  Position insert(Node* prev, Node* next, const T& value) {
    Node* n = new Node{value, prev, next};
    if (prev)
      prev->next = n;
    else
      _head = n;
    if (next)
      next->prev = n;
    else
      _tail = n;
    ++_count;
    return n;
  }
  void unlink(Node* n) {
    if (n->prev)
      n->prev->next = n->next;
    else
      _head = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      _tail = n->prev;
    --_count;
    delete n;
  }
  Node* nonEmpty() const {
    // Emptiness is read from _head, which insert and unlink keep in step with _count.
    if (!_head) throw std::invalid_argument("List: the list is empty");
    return _head;
  }
  static Node* valid(Position pos) {
    if (!pos) throw std::invalid_argument("List: no position");
    return pos;
  }
  static T& step(Position& pos, bool forward) {
    Node* n = valid(pos);
    pos = forward ? n->next : n->prev;
    return n->value;
  }

  Node* _head = nullptr;
  Node* _tail = nullptr;
  int _count = 0;
};

}  // namespace CoreLib
