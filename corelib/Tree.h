// Trees of intrusive list nodes: every tree node is a node of its parent's child list
// and a list of its own children. The parent is the node whose child list holds it.
#pragma once

#include <stdexcept>

#include "corelib/ListBase.h"

namespace CoreLib {

class CTreeBase : public CListNodeBase, public CListBase {
 public:
  // Children are deleted (by the list part) and the node leaves its parent.
  ~CTreeBase() override = default;

  CTreeBase* getParentBase() const noexcept { return dynamic_cast<CTreeBase*>(getList()); }
  CTreeBase* getFirstChildBase() const noexcept { return asTree(getFirst()); }
  CTreeBase* getLastChildBase() const noexcept { return asTree(getLast()); }
  CTreeBase* getNextSiblingBase() const noexcept { return asTree(getNext()); }
  CTreeBase* getPrevSiblingBase() const noexcept { return asTree(getPrev()); }

 private:
  static CTreeBase* asTree(CListNodeBase* node) noexcept { return dynamic_cast<CTreeBase*>(node); }
};

// The typed face: T is the node class itself, TParent the class of its parent and
// TChild the class of its children (all three the same for a uniform tree).
template <class T, class TParent, class TChild>
class CTree : public CTreeBase {
 public:
  TParent* getParent() const noexcept { return static_cast<TParent*>(getParentBase()); }
  TChild* getFirstChild() const noexcept { return static_cast<TChild*>(getFirstChildBase()); }
  TChild* getLastChild() const noexcept { return static_cast<TChild*>(getLastChildBase()); }
  T* getNextSibling() const noexcept { return static_cast<T*>(getNextSiblingBase()); }
  T* getPrevSibling() const noexcept { return static_cast<T*>(getPrevSiblingBase()); }
  // Takes ownership of the child and makes it the last child. A node cannot become
  // its own descendant: that raises std::invalid_argument.
  TChild* appendChild(TChild* child) {
    for (const CTreeBase* p = this; p; p = p->getParentBase())
      if (p == child) throw std::invalid_argument("CTree::appendChild: node is an ancestor");
    append(child);
    return child;
  }
};

}  // namespace CoreLib
