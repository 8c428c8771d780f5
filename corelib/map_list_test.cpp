/*
 * Checks CoreLib's Map, List and Flags through their public calls. Map covers lookup, overwrite,
 * removal, insertion by operator[], iteration and byte-exact StrEx keys. List covers walking,
 * inserting and removing by position handles. Flags covers how enum values map to bit numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "corelib/Flags.h"
#include "corelib/List.h"
#include "corelib/Map.h"
#include "corelib/StrEx.h"

namespace {

TEST(Map, LookupSetAndRemove) {
  CoreLib::Map<int, std::string> map;
  std::string value = "unchanged";
  // A failed lookup leaves the out-parameter as it was.
  EXPECT_FALSE(map.lookup(1, value));
  EXPECT_EQ(value, "unchanged");
  for (int i = 0; i < 1000; ++i) map.setAt(i, std::to_string(i));
  // Setting an existing key replaces its value without adding an entry, so the count stays at
  // 1000.
  map.setAt(5, "five");
  EXPECT_TRUE(map.lookup(5, value));
  EXPECT_EQ(value, "five");
  EXPECT_EQ(map.getCount(), 1000);
  EXPECT_TRUE(map.removeKey(5));
  EXPECT_FALSE(map.removeKey(5));
  EXPECT_EQ(map.lookupPtr(5), nullptr);
  // Key 5 was removed, so operator[] inserts an empty string and += makes it "x".
  map[5] += "x";
  EXPECT_EQ(*map.lookupPtr(5), "x");
  int sum = 0;
  for (auto& [key, text] : map) sum += key;
  // Keys 0 to 999 each appear once after the re-insert: 0+1+...+999 = 999*1000/2 = 499500.
  EXPECT_EQ(sum, 999 * 1000 / 2);
  map.removeAll();
  EXPECT_TRUE(map.isEmpty());
}

TEST(Map, StringKeysAreCaseSensitiveBytes) {
  CoreLib::Map<CoreLib::StrEx, int> sections;
  sections.setAt("General", 1);
  sections.setAt("general", 2);
  sections[CoreLib::StrEx("Rhymes")] = 3;
  int value = 0;
  EXPECT_TRUE(sections.lookup("General", value));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(sections.getCount(), 3);
  EXPECT_FALSE(sections.lookup("GENERAL", value));
}

TEST(List, PositionsWalkInsertAndRemove) {
  CoreLib::List<int> list;
  EXPECT_THROW(list.removeHead(), std::invalid_argument);
  auto two = list.addTail(2);
  list.addHead(1);
  list.insertAfter(two, 4);
  list.insertBefore(list.find(4), 3);
  EXPECT_EQ(list.getCount(), 4);
  std::string walk;
  // getNext returns the element at pos and moves pos on; pos becomes null after the tail.
  for (auto pos = list.getHeadPosition(); pos;) walk += std::to_string(list.getNext(pos));
  EXPECT_EQ(walk, "1234");
  list.removeAt(two);
  EXPECT_EQ(list.removeTail(), 4);
  EXPECT_EQ(list.removeHead(), 1);
  EXPECT_EQ(list.getHead(), 3);
  EXPECT_EQ(list.getTail(), 3);
  // Only one element is left, so index 1 is past the end and gives null.
  EXPECT_EQ(list.findIndex(1), nullptr);
}

enum class Style { bold = 2, underline = 3, tint = 14 };

TEST(Flags, BitNStandsForValueN) {
  CoreLib::Flags<Style, unsigned short> flags;
  flags.set(Style::bold);
  flags.set(Style::tint);
  // Bit n stands for value n: bold=2 gives 0x0004, tint=14 gives 0x4000, together 0x4004.
  EXPECT_EQ(flags.bits(), 0x4004);
  EXPECT_TRUE(flags.has(Style::bold));
  EXPECT_FALSE(flags.has(Style::underline));
  flags.reset(Style::bold);
  EXPECT_EQ(flags.bits(), 0x4000);
}

}  // namespace
