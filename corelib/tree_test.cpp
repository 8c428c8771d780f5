/*
 * Unit tests for the intrusive doubly linked list and the tree built on it. They cover unlinking
 * and re-appending nodes, and destruction that detaches a node or frees everything a list or
 * parent holds. They also cover the refusal of null nodes and of cycles. Both node types bump one
 * shared destruction counter, so each test that reads it sets it to zero first.
 */
#include "corelib/Tree.h"

#include <gtest/gtest.h>

#include <stdexcept>

using CoreLib::CListBase;
using CoreLib::CListNodeBase;

namespace {

// The first test never reads this counter; the others reset it before building their nodes.
int destroyed = 0;

struct Node : CListNodeBase {
  explicit Node(int v) : value(v) {}
  ~Node() override { ++destroyed; }
  int value;
};

struct TreeNode : CoreLib::CTree<TreeNode, TreeNode, TreeNode> {
  explicit TreeNode(int v) : value(v) {}
  ~TreeNode() override { ++destroyed; }
  int value;
};

// Valid only for nodes that really are Node, since the cast is not checked.
int valueAt(const CListNodeBase* n) { return static_cast<const Node*>(n)->value; }

}  // namespace

TEST(ListBaseTest, UnlinkMendsEndsAndNeighbours) {
  CListBase list;
  Node* a = new Node(1);
  Node* b = new Node(2);
  Node* c = new Node(3);
  list.append(a);
  list.append(b);
  list.append(c);
  b->unlink();
  // Removing the middle node joins its two neighbours directly.
  EXPECT_EQ(a->getNext(), c);
  EXPECT_EQ(c->getPrev(), a);
  EXPECT_EQ(b->getList(), nullptr);
  EXPECT_EQ(b->getNext(), nullptr);
  delete b;
  delete a;  // a destroyed node leaves the list by itself
  EXPECT_EQ(list.getFirst(), c);
  EXPECT_EQ(list.getLast(), c);
  EXPECT_EQ(c->getPrev(), nullptr);
  c->unlink();
  EXPECT_TRUE(list.isEmpty());
  delete c;
}

TEST(ListBaseTest, ListDeletesItsNodesAndAppendMovesANode) {
  destroyed = 0;
  {
    CListBase first, second;
    Node* a = new Node(1);
    first.append(a);
    first.append(new Node(2));
    second.append(a);  // leaves the first list
    // Moving a out left only the second node in the first list, so it is both first and last.
    EXPECT_EQ(valueAt(first.getFirst()), 2);
    EXPECT_EQ(first.getFirst(), first.getLast());
    EXPECT_EQ(a->getList(), &second);
    EXPECT_THROW(first.append(nullptr), std::invalid_argument);
  }
  // Each list still held one node when it went out of scope, and both were freed: two in all.
  EXPECT_EQ(destroyed, 2);
}

TEST(TreeTest, ParentsChildrenAndOwnership) {
  destroyed = 0;
  {
    TreeNode root(0);
    TreeNode* a = root.appendChild(new TreeNode(1));
    TreeNode* b = root.appendChild(new TreeNode(2));
    TreeNode* c = a->appendChild(new TreeNode(3));
    EXPECT_EQ(root.getFirstChild(), a);
    EXPECT_EQ(root.getLastChild(), b);
    EXPECT_EQ(a->getNextSibling(), b);
    EXPECT_EQ(b->getPrevSibling(), a);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(a->getParent(), &root);
    EXPECT_EQ(root.getParent(), nullptr);
    // c is a's child, so putting a under c would form a cycle.
    EXPECT_THROW(c->appendChild(a), std::invalid_argument);
    EXPECT_THROW(a->appendChild(a), std::invalid_argument);
    delete a;  // takes its child with it and leaves the root
    // a and its child c.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(root.getFirstChild(), b);
  }
  // root lives on the stack, so its destructor counts itself and frees b, giving four.
  EXPECT_EQ(destroyed, 4);
}
