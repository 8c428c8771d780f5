/*
 * Tests intrusive reference counting. CPtr and CConstPtr raise and lower a count kept in the
 * CFastObject base, the last release deletes the object, and Shared counts each deletion. Derived
 * puts the CFastObject part away from the object's start, so the count must be reached through the
 * virtual base. A copied object starts its own count at zero, and AutoDelete owns objects that
 * were never shared.
 */
#include "corelib/FastObject.h"

#include <gtest/gtest.h>

#include "corelib/AutoDelete.h"

namespace {

using CoreLib::CConstPtr;
using CoreLib::CFastObject;
using CoreLib::CPtr;

struct Shared : virtual CFastObject {
  static int deleted;
  int value = 0;
  ~Shared() override { ++deleted; }
};
int Shared::deleted = 0;

// A second virtual base moves the CFastObject part to another place in the object.
struct Other {
  virtual ~Other() = default;
  int padding[3] = {};
};
struct Derived : Other, Shared {};

TEST(CPtr, TheLastReferenceDeletesTheObject) {
  Shared::deleted = 0;
  auto* object = new Derived;
  EXPECT_EQ(object->referenceCount(), 0);
  {
    CPtr<Shared> a(object);
    CPtr<Shared> b = a;
    EXPECT_EQ(object->referenceCount(), 2);
    a = a;  // self-assignment keeps the object alive
    a.assign(a.get());
    EXPECT_EQ(object->referenceCount(), 2);
    b.release();
    EXPECT_TRUE(b.isNull());
    CConstPtr<Shared> c(a);
    a = nullptr;
    EXPECT_EQ(Shared::deleted, 0);
    EXPECT_EQ(c->referenceCount(), 1);
  }
  EXPECT_EQ(Shared::deleted, 1);
}

TEST(CPtr, AssignmentMovesTheReferenceFromTheOldObjectToTheNew) {
  Shared::deleted = 0;
  CPtr<Shared> p(new Shared);
  Shared* second = new Shared;
  CPtr<Shared> keep(second);
  // p's old object loses its only reference and is deleted, while second gains p's reference.
  p = keep;
  EXPECT_EQ(Shared::deleted, 1);
  EXPECT_EQ(second->referenceCount(), 2);
}

TEST(CPtr, AnObjectNeverSharedKeepsCountZeroAndIsDeletedByItsOwner) {
  Shared::deleted = 0;
  {
    Shared local;
    Shared copy(local);
    EXPECT_EQ(copy.referenceCount(), 0);
    CoreLib::AutoDelete<Shared> owner(new Shared);
    CoreLib::AutoDelete<Shared> passedOn(new Shared);
    delete passedOn.detach();
    EXPECT_EQ(Shared::deleted, 1);
    owner = new Shared;  // the first one goes
    EXPECT_EQ(Shared::deleted, 2);
  }
  // local, copy and the second owned object go at the scope's end, bringing the two earlier
  // deletions to five.
  EXPECT_EQ(Shared::deleted, 5);
}

}  // namespace
