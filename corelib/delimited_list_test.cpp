/*
 * Tests the list that splits text on a separator: reading items with backslash escapes, writing
 * them back so that only trailing empty items vanish, collapsing blanks on write, typed numbers
 * and booleans, splitting into arrays, and the point and rectangle helpers. Two helpers drive most
 * cases. readAll pulls items with next until it returns false, and join appends each item to a
 * list being written and returns its text. The round-trip and collapse tests feed join's output
 * back into readAll, so writing and reading must agree on escaping for every separator tried.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/DelimitedList.h"

using CoreLib::DelimitedList;
using CoreLib::StrEx;
using Items = std::vector<std::string>;

namespace {

// Builds each std::string from the item's pointer and length. An empty text yields no items at
// all, while "," yields two empty ones, as the first test shows.
Items readAll(const char* text, char separator) {
  DelimitedList list(StrEx(text), separator);
  Items items;
  StrEx item;
  while (list.next(item)) items.emplace_back(item.c_str(), item.length());
  return items;
}

// A list built from only a separator starts empty and is written to. collapse is passed to every
// append, and the text is copied into a std::string before the list goes out of scope.
std::string join(const Items& items, char separator, bool collapse = false) {
  DelimitedList list(separator);
  for (const auto& i : items) list.append(i.c_str(), collapse);
  return list.getText().c_str();
}

}  // namespace

TEST(DelimitedListTest, ReadsItems) {
  // A backslash takes the next character literally. So "\\," keeps a comma inside an item, "\\\\"
  // gives one backslash, and "\\x" is just x.
  const struct {
    const char* text;
    Items items;
  } cases[] = {
      {"", {}},
      {",", {"", ""}},
      {"a,b", {"a", "b"}},
      {"a,b,", {"a", "b", ""}},
      {",a", {"", "a"}},
      {"a\\,b,c\\\\", {"a,b", "c\\"}},
      {"a,b\\", {"a"}},  // a dangling backslash loses the last item
      {"\\x\\y", {"xy"}},
  };
  for (const auto& c : cases) EXPECT_EQ(readAll(c.text, ','), c.items) << c.text;

  // The separator may be given as a string. Once the items run out, nextItem returns an empty
  // string rather than failing.
  DelimitedList list(StrEx("x;y"), ";z");
  EXPECT_STREQ(list.nextItem(), "x");
  EXPECT_STREQ(list.nextItem(), "y");
  EXPECT_STREQ(list.nextItem(), "");
  // reset gives the list new text, and reading starts again at its first item.
  list.reset(StrEx("q"));
  EXPECT_STREQ(list.nextItem(), "q");
}

// Empty items are held back and written only when a filled item follows, each adding its
// separator. So {"", "", "c"} starts ",,c", while a trailing "" after "a" leaves just "a". The
// last case shows that writing escapes both the separator and the backslash.
TEST(DelimitedListTest, WritesEmptyItemsOnlyBeforeAFilledOne) {
  EXPECT_EQ(join({"a", "", "", "d"}, ','), "a,,,d");
  EXPECT_EQ(join({"", "b"}, ','), ",b");
  EXPECT_EQ(join({"a", ""}, ','), "a");
  EXPECT_EQ(join({"", "", "c", "", "e"}, ','), ",,c,,e");
  EXPECT_EQ(join({"a,b", "c\\"}, ','), "a\\,b,c\\\\");
}

TEST(DelimitedListTest, EveryListRoundTrips) {
  // Lists without trailing empty items (which vanish by design) come back item for item,
  // whatever separators, backslashes and blanks they hold.
  const struct {
    Items items;
    char separator;
  } cases[] = {
      {{"a", "b", "c"}, ','},
      {{"", "x", "", "y"}, ','},
      {{"a,b", ",", "\\", "\\,", "end\\"}, ','},
      {{"one two", " lead", "trail "}, ','},
      {{"a b", "c  d", "e"}, ' '},
      {{"1", "2", "3"}, '.'},
      {{"k=v", "=", "x"}, '='},
      {{"a@b", "c"}, '@'},
  };
  for (const auto& c : cases) {
    // Blank, '.', '=' and '@' separators check that escaping follows whichever separator the list
    // was built with.
    std::string text = join(c.items, c.separator);
    EXPECT_EQ(readAll(text.c_str(), c.separator), c.items) << text;
  }
}

TEST(DelimitedListTest, CollapsingKeepsItemsApart) {
  // Escaping first and collapsing afterwards would turn "a " into "a\" with the blank
  // separator, and the backslash would glue it to the next item.
  const struct {
    // read is what comes back after collapsing. Leading and trailing blanks and tabs go, and inner
    // runs become one blank. An item of blanks only becomes empty and, being last, vanishes.
    Items items;
    Items read;
    char separator;
  } cases[] = {
      {{"a ", "b"}, {"a", "b"}, ' '},
      {{" a  b ", "c"}, {"a b", "c"}, ','},
      {{"x\t", "y", "  "}, {"x", "y"}, ' '},
      {{"p  q", "r"}, {"p q", "r"}, ' '},
  };
  for (const auto& c : cases) {
    std::string text = join(c.items, c.separator, true);
    EXPECT_EQ(readAll(text.c_str(), c.separator), c.read) << text;
  }
}

// Typed appends write numbers in decimal and booleans as '+' and '-'. " 7 " keeps its blanks when
// written, yet parseInt reads it back as 7. 4000000000 needs the full unsigned range, beyond what
// a signed int holds.
TEST(DelimitedListTest, TypedItems) {
  DelimitedList list(',');
  list.appendUInt(4000000000u);
  list.appendInt(-12);
  list.appendBool(true);
  list.appendBool(false);
  list.append(" 7 ");
  list.append("x");
  EXPECT_STREQ(list.getText(), "4000000000,-12,+,-, 7 ,x");

  DelimitedList in(list.getText(), ',');
  std::uint32_t u = 0;
  std::int32_t i = 0;
  bool b = false;
  EXPECT_TRUE(in.nextUInt(u));
  EXPECT_EQ(u, 4000000000u);
  EXPECT_TRUE(in.parseInt(i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(in.nextBool(b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(in.nextBool(b));
  EXPECT_FALSE(b);
  EXPECT_TRUE(in.parseInt(i));
  EXPECT_EQ(i, 7);
  EXPECT_FALSE(in.parseInt(i));  // "x"
  EXPECT_FALSE(in.nextBool(b));  // the end

  // Only the first item is read, so a dotted version string gives its major number.
  DelimitedList version(StrEx("11.0.9600"), '.');
  std::uint32_t major = 0;
  EXPECT_TRUE(version.nextUInt(major));
  EXPECT_EQ(major, 11u);

  // split with false appends to what the array holds, so "old" stays ahead of a and b. With true
  // the array is cleared, even when the text holds no items and split returns false.
  CoreLib::Array<StrEx> items;
  items.add(StrEx("old"));
  DelimitedList split(StrEx("a,b"), ',');
  EXPECT_TRUE(split.split(items, false));
  EXPECT_EQ(items.getSize(), 3);
  DelimitedList joined(';');
  joined.appendAll(items);
  EXPECT_STREQ(joined.getText(), "old;a;b");
  DelimitedList empty(StrEx(""), ',');
  EXPECT_FALSE(empty.split(items, true));
  EXPECT_EQ(items.getSize(), 0);
}

// parsePoint needs two numbers and accepts a blank after the comma; when an item is missing or not
// a number, it returns false and leaves the point as it was. parseRect needs at least four numbers
// and accepts extra ones; the fourth lands in bottom.
TEST(DelimitedListTest, PointsAndRectangles) {
  CoreLib::Point p;
  EXPECT_TRUE(CoreLib::parsePoint(StrEx("10, 20"), p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  EXPECT_FALSE(CoreLib::parsePoint(StrEx("10"), p));
  EXPECT_FALSE(CoreLib::parsePoint(StrEx("10,y"), p));
  EXPECT_EQ(p.x, 10);  // unchanged on failure

  CoreLib::Rect r;
  EXPECT_FALSE(CoreLib::parseRect(StrEx("1,2,3"), r));
  EXPECT_TRUE(CoreLib::parseRect(StrEx("1,2,3,4,5"), r));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 4);
  EXPECT_STREQ(CoreLib::formatPoint(10, 20), "10,20");
  EXPECT_STREQ(CoreLib::formatRect(-1, 0, 300, 400), "-1,0,300,400");
}
