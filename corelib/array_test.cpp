/*
 * Tests the library's containers. Array covers growth, insertion, removal and range checks, and
 * CopyArray is checked for value semantics. PtrArray is checked for ownership: an owning array
 * deletes the objects it drops and copies those it appends, while a non-owning one only shares the
 * pointers. The sorted arrays are checked for how their leading sorted run changes under adds,
 * writes and removals. Counted keeps a count of live objects that is shared by all tests, so a
 * zero at the end of a scope shows that each owned object was deleted.
 */
#include "corelib/Array.h"

#include <gtest/gtest.h>

#include <string>

#include "corelib/SortedArray.h"
#include "corelib/StrEx.h"

namespace {

using CoreLib::Array;
using CoreLib::PtrArray;

struct Counted {
  static int alive;
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  Counted(const Counted& other) : value(other.value) { ++alive; }
  ~Counted() { --alive; }
  // Lets the sorted pointer arrays order elements by the value they point at.
  bool operator<(const Counted& other) const { return value < other.value; }
};
int Counted::alive = 0;

TEST(Array, GrowsInsertsAndRemovesKeepingTheElements) {
  Array<std::string> a;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.add(std::to_string(i)), i);
  // Puts three copies at index 10, so the former element 10 moves to 13 and the size becomes 103.
  a.insertAt(10, "x", 3);
  EXPECT_EQ(a.getSize(), 103);
  EXPECT_EQ(a[9], "9");
  EXPECT_EQ(a[12], "x");
  EXPECT_EQ(a[13], "10");
  a.insertAt(101, "tail", 2);  // the last two shift behind the insertion
  EXPECT_EQ(a[102], "tail");
  EXPECT_EQ(a[103], "98");
  EXPECT_EQ(a[104], "99");
  // Removing the three copies brings "10" back to index 10.
  a.removeAt(10, 3);
  EXPECT_EQ(a[10], "10");
  EXPECT_EQ(a.getSize(), 102);
  a.insertAt(110, "far");  // beyond the end: the gap is filled with empty elements
  EXPECT_EQ(a.getSize(), 111);
  EXPECT_EQ(a[109], "");
  a.add(a[0]);  // an element of the array itself, while the array grows
  EXPECT_EQ(a[111], "0");
  // setAtGrow extends the array to 121 elements to reach index 120, and it reads its value from
  // the array itself.
  a.setAtGrow(120, a[0]);
  EXPECT_EQ(a[120], "0");
  a.setSize(2);
  EXPECT_EQ(a[1], "1");
}

// Indices outside 0..size-1, negative counts, a removal past the end and appending an array to
// itself all throw std::invalid_argument, and the size stays 3.
TEST(Array, OutOfRangeAccessAndRemovalAreInvalidArguments) {
  Array<int> a;
  a.fill(5, 3);
  EXPECT_EQ(a[2], 5);
  EXPECT_THROW(a[3], std::invalid_argument);
  EXPECT_THROW(a.getAt(-1), std::invalid_argument);
  EXPECT_THROW(a.setAt(3, 1), std::invalid_argument);
  EXPECT_THROW(a.removeAt(2, 2), std::invalid_argument);
  EXPECT_THROW(a.removeAt(0, -1), std::invalid_argument);
  EXPECT_THROW(a.removeAt(-1), std::invalid_argument);
  EXPECT_THROW(a.append(a), std::invalid_argument);
  EXPECT_EQ(a.getSize(), 3);
  const int more[] = {7, 8};
  // appendItems returns the index of the first appended item, which is 3 here, or -1 when nothing
  // is appended.
  EXPECT_EQ(a.appendItems(more, 2), 3);
  EXPECT_EQ(a.appendItems(more, 0), -1);
  // fill without a count overwrites the five existing elements and keeps the size.
  a.fill(1);
  EXPECT_EQ(a[4], 1);
  EXPECT_EQ(a.getSize(), 5);
}

TEST(CopyArray, CopiesByValue) {
  CoreLib::CopyArray<std::string> a;
  a.add("one");
  CoreLib::CopyArray<std::string> b(a);
  b[0] = "two";
  EXPECT_EQ(a[0], "one");
  a = b;
  EXPECT_EQ(a[0], "two");
}

TEST(PtrArray, AnOwningArrayDeletesWhatLeavesIt) {
  {
    PtrArray<Counted> owning;
    for (int i = 0; i < 10; ++i) owning.add(new Counted(i));
    // Removing indices 2..4 deletes three objects, leaving 7 alive with value 5 now at index 2.
    owning.removeAt(2, 3);
    EXPECT_EQ(Counted::alive, 7);
    EXPECT_EQ(owning[2]->value, 5);
    EXPECT_THROW(owning.removeAt(6, 2), std::invalid_argument);
    EXPECT_THROW(owning.getAt(7), std::invalid_argument);
    // setAt deletes the object it replaces, and setSize(5) deletes the two beyond the new end, so
    // 5 remain.
    owning.setAt(0, new Counted(100));
    owning.setSize(5);
    EXPECT_EQ(Counted::alive, 5);
    // A non-owning array appends pointers without copies, so removeAll deletes nothing. append
    // returns the former size, or -1 when the appended array is empty.
    PtrArray<Counted> shown(false);
    EXPECT_EQ(shown.append(owning), -1 + 1);  // former size 0
    shown.removeAll();
    EXPECT_EQ(Counted::alive, 5);
    EXPECT_EQ(shown.append(PtrArray<Counted>(false)), -1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(PtrArray, AppendingCopiesOnlyIntoAnOwningArray) {
  PtrArray<Counted> source;
  source.add(new Counted(1));
  source.add(new Counted(2));
  PtrArray<Counted> owning;
  owning.add(new Counted(0));
  // An owning array appends new copies, so the pointers differ and 2 + 1 + 2 = 5 objects live; the
  // viewing array shares the source pointers.
  EXPECT_EQ(owning.append(source), 1);
  EXPECT_NE(owning[1], source[0]);
  EXPECT_EQ(owning[2]->value, 2);
  PtrArray<Counted> viewing(false);
  viewing.append(source);
  EXPECT_EQ(viewing[0], source[0]);
  EXPECT_THROW(owning.append(owning), std::invalid_argument);
  EXPECT_EQ(Counted::alive, 5);
}

// sortedCount is the length of the leading ascending run: 1,3,3,7 gives 4. A 5 after 7 ends the
// run, and the later 9 is not counted because the run already ended.
TEST(CSortedArray, AddKeepsTheSortedPrefix) {
  CoreLib::CSortedArray<int> a;
  for (int v : {1, 3, 3, 7}) a.add(v);
  EXPECT_EQ(a.sortedCount(), 4);
  a.add(5);  // sorts before 7
  EXPECT_EQ(a.sortedCount(), 4);
  a.add(9);  // the array was no longer wholly sorted
  EXPECT_EQ(a.sortedCount(), 4);
  a.sort();
  EXPECT_TRUE(a.isSorted());
  // A writable access may change the value, so the run is cut before that index and only 2
  // elements count as sorted.
  a.elementAt(2) = 100;  // write access to a middle item
  EXPECT_EQ(a.sortedCount(), 2);
  EXPECT_THROW(a.elementAt(6), std::invalid_argument);
  // sort(true) puts the largest first, so only one element counts as sorted when measured
  // ascending.
  a.sort(true);
  EXPECT_EQ(a.getAt(0), 100);
  EXPECT_EQ(a.sortedCount(), 1);
  a.sort();
  // After sorting, the order is 1,3,5,7,9,100. find searches the sorted part and then the unsorted
  // tail, where the appended 2 sits at index 6.
  EXPECT_EQ(a.find(7), 3);
  EXPECT_EQ(a.find(4), -1);
  a.add(2);
  EXPECT_EQ(a.sortedCount(), 6);
  EXPECT_EQ(a.find(2), 6);  // found in the unsorted tail
  // Removing the first element shifts the run, leaving 3,5,7,9,100 sorted and the 2 behind it.
  a.removeAt(0);
  EXPECT_EQ(a.sortedCount(), 5);
  EXPECT_EQ(a[1], 5);  // write access through a non-constant array
  EXPECT_EQ(a.sortedCount(), 1);
}

// removeDuplicates keeps the first occurrence of each value and returns how many it removed. On an
// unsorted array it keeps the first-seen order b, a, c.
TEST(CSortedArray, RemoveDuplicatesKeepsTheFirstOfEach) {
  CoreLib::CSortedArray<std::string> a;
  for (const char* s : {"b", "a", "b", "c", "a", "b"}) a.add(s);
  EXPECT_EQ(a.sortedCount(), 1);
  EXPECT_EQ(a.removeDuplicates(), 3);
  ASSERT_EQ(a.getSize(), 3);
  EXPECT_EQ(a[0], "b");
  EXPECT_EQ(a[1], "a");
  EXPECT_EQ(a[2], "c");
  CoreLib::CSortedArray<std::string> sorted;
  for (const char* s : {"a", "a", "b", "c", "c", "c"}) sorted.add(s);
  EXPECT_TRUE(sorted.isSorted());
  EXPECT_EQ(sorted.removeDuplicates(), 3);
  EXPECT_EQ(sorted.getSize(), 3);
  EXPECT_TRUE(sorted.isSorted());
  // addSorted returns the index that keeps the order: "bb" goes between "b" and "c", at 2.
  EXPECT_EQ(sorted.addSorted("bb"), 2);
}

// Bytes compare as unsigned, so capital B comes before a and 0xE0 sorts after every ASCII string.
TEST(CSortedArray, StringsSortByUnsignedBytes) {
  CoreLib::CSortedArray<CoreLib::StrEx> a;
  for (const char* s : {"b", "\xE0", "B", "ab", "a", "b"}) a.add(s);
  a.sort();
  const char* expected[] = {"B", "a", "ab", "b", "b", "\xE0"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(a.getAt(i).c_str(), expected[i]) << i;
  EXPECT_EQ(a.removeDuplicates(), 1);
  EXPECT_EQ(a.find(CoreLib::StrEx("ab")), 2);
}

TEST(SortedPtrArray, SortsByThePointedValues) {
  {
    // The owning array sorts by the pointed values, and find takes a pointer to a key object.
    // Removing the first two of eleven sorted elements keeps the remaining nine sorted.
    CoreLib::SortedPtrArray<Counted> a(true);
    for (int v : {5, 1, 4, 2, 3, 9, 8, 7, 6, 0, 11}) a.add(new Counted(v));
    a.sort();
    for (int i = 1; i < a.getSize(); ++i) EXPECT_LE(a.getAt(i - 1)->value, a.getAt(i)->value);
    Counted key(4);
    EXPECT_EQ(a.find(&key), 4);
    a.removeAt(0, 2);
    EXPECT_EQ(a.sortedCount(), 9);
  }
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
