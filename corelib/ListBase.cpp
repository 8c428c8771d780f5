/*
 * Maintains the links of the intrusive lists: unlink detaches a node and repairs its list's ends
 * and neighbours, append links a node at the tail, and deleteAll frees every node.
 */
#include "corelib/ListBase.h"

#include <stdexcept>

namespace CoreLib {

void CListNodeBase::unlink() noexcept {
  if (_list) {
    if (_list->_first == this) _list->_first = _next;
    if (_list->_last == this) _list->_last = _prev;
  }
  if (_prev) _prev->_next = _next;
  if (_next) _next->_prev = _prev;
  _list = nullptr;
  _prev = nullptr;
  _next = nullptr;
}

void CListBase::append(CListNodeBase* node) {
  if (!node) throw std::invalid_argument("CListBase::append: null node");
  // Unlinking first lets a node that is already in a list, this one included, move to the end.
  node->unlink();
  node->_list = this;
  node->_prev = _last;
  if (_last)
    _last->_next = node;
  else
    _first = node;
  _last = node;
}

void CListBase::deleteAll() noexcept {
  CListNodeBase* node = _first;
  _first = nullptr;
  _last = nullptr;
  while (node) {
    CListNodeBase* next = node->_next;
    // Links are cleared before delete, so the destructor's own unlink finds no list and touches
    // nothing.
    node->_list = nullptr;
    node->_prev = nullptr;
    node->_next = nullptr;
    delete node;
    node = next;
  }
}

}  // namespace CoreLib
