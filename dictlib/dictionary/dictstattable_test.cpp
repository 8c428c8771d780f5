/*
 * Tests the statistics table, whose shape of named columns and rows can grow only until the first
 * counter is added. The tests check that its counters round-trip through a container component and
 * that it renders to HTML in normal, transposed and split layouts selected by option values. The
 * Component helper writes component 2 through a caller-supplied callback into a temporary
 * container, then reopens it for reading, so each binary test writes and reads the same file. The
 * last test covers the grammatical composition table, whose columns depend on the grammar kind and
 * the language.
 */
#include "dictlib/dictionary/DictStatTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"
#include "dictlib/dictionary/GramCompositionTable.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using CoreLib::StrEx;
using DictLib::CInpZipFile;
using DictLib::COutZipFile;
using DictLib::DictStatTable;
using DictLib::GramCompositionTable;

namespace {

// Copies exactly length() bytes of the string.
std::string str(const StrEx& s) { return std::string(s.c_str(), s.length()); }

// The writer and the reader in Component both use this signature, so the reopen succeeds only when
// the two agree.
constexpr std::uint32_t kSignature = 0x03931B62;

// Writes one component with `fill` and opens it for reading.
class Component {
 public:
  // Writes the component, closes the file, then reopens it with the reader left on component 2 for
  // the following read calls. EXPECT is used because gtest's ASSERT works only in functions that
  // return void.
  explicit Component(const std::function<void(COutZipFile&)>& fill) {
    COutZipFile out;
    EXPECT_TRUE(out.open(_dir.path16("t.dic"), kSignature));
    EXPECT_TRUE(out.beginComponent(2));
    fill(out);
    out.close();
    EXPECT_TRUE(reader.open(_dir.path16("t.dic"), kSignature));
    EXPECT_TRUE(reader.selectComponent(reader.findComponent(2)));
  }
  CInpZipFile reader;

 private:
  ziptest::TempDir _dir;
};

// Columns a, b (marked, note "bee"); rows x, y; counts x: 1 3, y: 0 2.
void buildSmall(DictStatTable& t) {
  t.setTitle("T");
  t.addColumn("a");
  t.addColumn("b", true);
  t.setColumnNote(1, "bee");
  t.addRow("x");
  t.addRow("y");
  t.add(0, 0, 1);
  t.add(1, 0, 3);
  t.add(0, 1, 0);
  t.add(1, 1, 2);
}

// position is this helper's own copy, so callers never see how far rendering got.
std::string render(const DictStatTable& t, int options, int position = 0, int count = 100) {
  return str(t.renderHtml(options, position, count));
}

}  // namespace

TEST(DictStatTableTest, ShapeIsFixedOnceCountersExist) {
  DictStatTable t;
  // 64 columns and 255 rows are the limits; a 65th column and a 256th row are refused.
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(t.addColumn("c"));
  EXPECT_FALSE(t.addColumn("65th"));
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(t.addRow("r"));
  EXPECT_FALSE(t.addRow("256th"));  // the binary form counts rows in one byte

  DictStatTable s;
  s.addColumn("a");
  s.addRow("x");
  // Once a counter exists, adding a column or row is refused, and indexes outside the shape throw
  // std::invalid_argument.
  s.add(0, 0, 5);
  EXPECT_FALSE(s.addColumn("b"));
  EXPECT_FALSE(s.addRow("y"));
  EXPECT_THROW(s.add(1, 0, 1), std::invalid_argument);
  EXPECT_THROW(s.add(0, 1, 1), std::invalid_argument);
  EXPECT_THROW(s.add(-1, 0, 1), std::invalid_argument);

  // Column -1 names the corner. Setting a name equal to the current one returns false, so the
  // result tells whether the name changed.
  EXPECT_TRUE(s.setColumnName(-1, "corner"));
  EXPECT_FALSE(s.setColumnName(-1, "corner"));
  EXPECT_EQ(str(s.getCornerText()), "corner");
  EXPECT_FALSE(s.setColumnName(0, "a"));
  EXPECT_TRUE(s.setRowName(0, "z"));
  EXPECT_THROW(s.setColumnName(1, "x"), std::invalid_argument);
  EXPECT_THROW(s.setColumnNote(-1, "x"), std::invalid_argument);
  EXPECT_THROW(s.setRowName(1, "x"), std::invalid_argument);

  // clearCounters zeroes the values but keeps the shape fixed; only reset empties the table and
  // lets columns be added again.
  s.clearCounters();
  EXPECT_EQ(s.getCounter(0, 0), 0);
  EXPECT_FALSE(s.addColumn("b"));  // cleared counters still fix the shape
  s.reset();
  EXPECT_EQ(s.getColumnCount(), 0);
  EXPECT_TRUE(s.addColumn("b"));
}

TEST(DictStatTableTest, TotalsAndEmptiness) {
  DictStatTable t;
  t.addColumn("a");
  t.addColumn("b");
  t.addColumn("c");
  t.addRow("x");
  t.addRow("y");
  EXPECT_TRUE(t.isColumnEmpty(0));
  EXPECT_EQ(t.countNonEmptyColumns(), 0);
  EXPECT_EQ(t.getRowTotal(0), 0);
  t.add(0, 0, 4);
  t.addCounter(2, 0, 6);
  // A negative count keeps column 1 and row 1 empty even though row 1's total is -2.
  t.add(1, 1, -2);  // a column of counts 0 or below is empty
  // Row 0 sums 4 from add and 6 from addCounter, giving 10.
  EXPECT_EQ(t.getRowTotal(0), 10);
  EXPECT_EQ(t.getRowTotal(1), -2);
  EXPECT_FALSE(t.isColumnEmpty(0));
  EXPECT_TRUE(t.isColumnEmpty(1));
  EXPECT_TRUE(t.isRowEmpty(1));
  EXPECT_EQ(t.countNonEmptyColumns(), 2);
  // Only row 0 holds a positive count, so one row is non-empty; columns 0 and 2 make two non-empty
  // columns.
  EXPECT_EQ(t.countNonEmptyRows(), 1);

  DictStatTable copy;
  // The copy brings both the counters and the names.
  copy.copyFrom(t);
  EXPECT_EQ(copy.getCounter(2, 0), 6);
  EXPECT_EQ(str(copy.getColumnName(2)), "c");
}

TEST(DictStatTableTest, BinaryFormRoundTrips) {
  DictStatTable t;
  buildSmall(t);
  // Refused because counters exist, so the stored table still has two columns.
  t.addColumn("never");  // refused: counters exist
  Component c([&](COutZipFile& out) { t.write(out, 0xF); });
  DictStatTable back;
  ASSERT_TRUE(back.read(c.reader));
  EXPECT_EQ(back.getColumnCount(), 2);
  EXPECT_EQ(back.getRowCount(), 2);
  EXPECT_EQ(str(back.getColumnName(1)), "b");
  EXPECT_EQ(str(back.getRowName(1)), "y");
  EXPECT_EQ(back.getCounter(0, 0), 1);
  EXPECT_EQ(back.getCounter(1, 0), 3);
  EXPECT_EQ(back.getCounter(0, 1), 0);
  EXPECT_EQ(back.getCounter(1, 1), 2);
}

TEST(DictStatTableTest, OnlyNonEmptyRowsAreStoredWithOption4) {
  DictStatTable t;
  t.addColumn("a");
  t.addColumn("b");
  t.addRow("first");
  t.addRow("second");
  t.addRow("third");
  t.add(1, 1, 7);
  Component c([&](COutZipFile& out) {
    t.write(out, 4);
    // A second table with no counters follows the first in the same component, so two reads in a
    // row consume both.
    DictStatTable().write(out, 4);  // no counters: counts 0 0
  });
  DictStatTable back;
  back.addColumn("a");
  back.addColumn("b");
  back.addRow("first");
  back.addRow("second");
  back.addRow("third");
  ASSERT_TRUE(back.read(c.reader));
  // One row stored, without names: the shape changes and keeps names by position.
  EXPECT_EQ(back.getRowCount(), 1);
  EXPECT_EQ(str(back.getRowName(0)), "first");
  EXPECT_EQ(back.getCounter(0, 0), 0);
  EXPECT_EQ(back.getCounter(1, 0), 7);
  // Stored counts of 0 set every counter to 0.
  ASSERT_TRUE(back.read(c.reader));
  EXPECT_EQ(back.getCounter(1, 0), 0);
  EXPECT_EQ(back.getRowCount(), 1);
}

TEST(DictStatTableTest, BadStoredTablesAreRefused) {
  // Writes a table header by hand: a 16-bit value 4, then one byte each for the column and row
  // counts.
  auto header = [](COutZipFile& out, int columns, int rows) {
    out.writeInt16(4);
    out.writeByte(static_cast<std::uint8_t>(columns));
    out.writeByte(static_cast<std::uint8_t>(rows));
  };
  {
    Component c([&](COutZipFile& out) {
      header(out, 2, 1);
      // Two columns need two counters; the second is stored as -1.
      out.writeInt32(5);
      out.writeInt32(static_cast<std::uint32_t>(-1));
    });
    DictStatTable t;
    EXPECT_FALSE(t.read(c.reader));  // a negative counter
    // Nothing of the refused data stays: the first counter, stored as 5, reads back as 0.
    EXPECT_EQ(t.getCounter(0, 0), 0);
  }
  {
    Component c([&](COutZipFile& out) {
      header(out, 2, 1);
      out.writeInt32(5);
    });
    DictStatTable t;
    EXPECT_FALSE(t.read(c.reader));  // the data ends early
  }
  {
    Component c([&](COutZipFile& out) { header(out, 65, 1); });
    DictStatTable t;
    EXPECT_FALSE(t.read(c.reader));  // more columns than a table can have
  }
  {
    // A header cut off after its first value is refused.
    Component c([&](COutZipFile& out) { out.writeInt16(4); });
    DictStatTable t;
    EXPECT_FALSE(t.read(c.reader));
  }
}

TEST(DictStatTableTest, HtmlNormalAndTransposedForms) {
  DictStatTable t;
  buildSmall(t);
  const std::string head = "<table>\n<caption>T</caption>\n";
  // buildSmall marks column b, so each of its cells carries class mark, and its note becomes the
  // header's title.
  EXPECT_EQ(render(t, 0x003),
            head +
                "<tr><th>&nbsp;</th><th>a</th><th class='mark' title=\"bee\">b</th></tr>\n"
                "<tr align=right><th align=center>x</th><td>1</td><td class='mark'>3</td></tr>\n"
                "<tr align=right><th align=center>y</th><td>0</td><td class='mark'>2</td></tr>\n"
                "</table>\n");
  // Totals last; without corner text the corner shows the first row's total.
  EXPECT_EQ(render(t, 0x483),
            "<table>\n"
            "<tr><td align='center' class='mark'>4</td><th>a</th>"
            "<th class='mark' title=\"bee\">b</th><th class='mark'>" +
                std::string("Всего"_w) +
                "</th></tr>\n"
                "<tr align=right><th align=center>x</th><td>1</td><td class='mark'>3</td>"
                "<td class='mark'>4</td></tr>\n"
                "<tr align=right><th align=center>y</th><td>0</td><td class='mark'>2</td>"
                "<td class='mark'>2</td></tr>\n"
                "</table>\n");
  // Shares on lines of their own, groups separated.
  const std::string shareHeader = "<th align=center><i>" + std::string("Доля, %"_w) + "</i></th>";
  EXPECT_EQ(render(t, 0x412),
            "<table>\n"
            "<tr align=right><th align=center>x</th><td>1</td><td class='mark'>3</td></tr>\n"
            "<tr align=right>" +
                shareHeader +
                "<td><i> 25%</i></td><td class='mark'><i> 75%</i></td></tr>\n"
                "<tr></tr>\n"
                "<tr align=right><th align=center>y</th><td>0</td><td class='mark'>2</td></tr>\n"
                "<tr align=right>" +
                shareHeader + "<td><i>&#8211;</i></td><td class='mark'><i>100%</i></td></tr>\n" +
                "</table>\n");
  // Here rows and columns swap: the header lists x and y, and each column becomes a line that
  // keeps its mark and note.
  EXPECT_EQ(render(t, 0x023),
            head +
                "<tr><th>&nbsp;</th><th>x</th><th>y</th></tr>\n"
                "<tr align=right><th align=center>a</th><td>1</td><td>0</td></tr>\n"
                "<tr align=right><th align=center class='mark' title=\"bee\">b</th>"
                "<td class='mark'>3</td><td class='mark'>2</td></tr>\n"
                "</table>\n");
  // Transposed with shares and the totals first, one line at a time.
  int position = -1;
  // Starting from -1, the header and the totals line come first and position moves to 0; the next
  // call with count 5 renders the rest and leaves position at 2.
  std::string first = str(t.renderHtml(0x5B3, position, 1));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(first,
            "<table>\n"
            "<tr><td align='center' class='mark'>4</td><th>x</th><th><i>%</i></th>"
            "<td class='null'></td>\n<th>y</th><th><i>%</i></th></tr>\n"
            "<tr align='right'><th align='center' class='mark'>" +
                std::string("Всего"_w) +
                "</th><td class='mark'>4</td><td class='mark'><i>100</i></td>"
                "<td class='null'></td>\n<td class='mark'>2</td><td class='mark'><i>100</i></td>"
                "</tr>\n</table>\n");
  std::string rest = str(t.renderHtml(0x5B3, position, 5));
  EXPECT_EQ(position, 2);
  // Row x's share is 1 of 4, shown as 25%; row y's count of 0 shows a dash.
  EXPECT_NE(rest.find("<tr align=right><th align=center>a</th><td>1</td><td><i> 25%</i></td>"
                      "<td class='null'></td>\n<td>0</td><td><i>&#8211;</i></td></tr>\n"),
            std::string::npos)
      << rest;
}

TEST(DictStatTableTest, SharesAreWrittenByTheirSize) {
  DictStatTable t;
  for (const char* name : {"a", "b", "c", "d", "e"}) t.addColumn(name);
  t.addRow("x");
  const int counts[] = {1, 10, 258, 0, 1731};  // of 2000: 0.05%, 0.5%, 12.9%, 0, 86.55%
  for (int c = 0; c < 5; ++c) t.add(c, 0, counts[c]);
  // Shares are whole percents padded to three characters, so 12.9% and 86.55% are cut to 12 and
  // 86, not rounded. 0.05% shows as ~0%, 0.5% keeps one decimal, and a zero count shows a dash.
  EXPECT_EQ(render(t, 0xC04),
            "<table>\n<tr align=right><td><i>~0%</i></td><td><i>0.5%</i></td><td><i> 12%</i></td>"
            "<td><i>&#8211;</i></td><td><i> 86%</i></td></tr>\n</table>\n");
}

TEST(DictStatTableTest, HtmlLayoutSplitsWideTables) {
  DictStatTable t;
  t.setTitle("T");
  for (int c = 0; c < 5; ++c) t.addColumn(StrEx("c") + StrEx(std::to_string(c).c_str()));
  t.addRow("x");
  // With no counters, the table renders nothing under 0x001 but still renders under 0x00D.
  EXPECT_EQ(str(t.getHtmlRows(0x001, 2)), "");  // no counters, only non-empty shown
  EXPECT_NE(str(t.getHtmlRows(0x00D, 2)), "");
  for (int c = 0; c < 5; ++c) t.add(c, 0, c + 1);

  // Normal form, two columns a piece: pieces one below the other in an outer table.
  std::string normal = str(t.getHtmlRows(0x001, 2));
  // Five columns at two per piece make three pieces stacked in an outer table, the last one
  // holding only c4.
  EXPECT_TRUE(normal.starts_with("<table>\n<caption>T</caption>\n<tr><td><table>\n<tr>"));
  EXPECT_NE(normal.find("<tr><td><table>\n<tr><th>c0</th><th>c1</th></tr>\n"
                        "<tr align=right><td>1</td><td>2</td></tr>\n</table>\n</td></tr>"),
            std::string::npos);
  EXPECT_NE(normal.find("<tr><th>c4</th></tr>\n"), std::string::npos);
  EXPECT_TRUE(normal.ends_with("</table>\n</td></tr></table>\n"));

  // Transposed: lines of two cells, so two pieces side by side of three lines each.
  std::string transposed = str(t.getHtmlRows(0x021, 4));
  // The transposed lines split so that c2 ends the first piece and c3 opens the second, with both
  // pieces in one outer row.
  EXPECT_TRUE(transposed.starts_with("<table>\n<caption>T</caption>\n<tr valign=top><td><table>"));
  EXPECT_NE(transposed.find("<tr align=right><th align=center>c2</th><td>3</td></tr>\n"
                            "</table>\n</td><td><table>\n"
                            "<tr align=right><th align=center>c3</th>"),
            std::string::npos);
  EXPECT_TRUE(transposed.ends_with("</table>\n</td></tr></table>\n"));

  // Chosen by width: few columns stay normal, many are transposed.
  EXPECT_EQ(str(t.getHtmlRows(0x061, 10)), str(t.getHtmlRows(0x001, 10)));
  // With limit 2 the width-chosen option matches the transposed form, just as with limit 10 it
  // matched the normal one.
  EXPECT_EQ(str(t.getHtmlRows(0x041, 2)), str(t.getHtmlRows(0x021, 2)));
  // One table when it fits.
  EXPECT_EQ(str(t.getHtmlRows(0x001, 10)), render(t, 0x001));
}

TEST(GramCompositionTableTest, BuiltPerKindAndLanguage) {
  GramCompositionTable t;
  EXPECT_EQ(str(t.getTitle()), "Грамматический состав"_w);
  EXPECT_EQ(t.getRowCount(), 1);
  EXPECT_EQ(str(t.getRowName(0)), "Кол-во"_w);
  ASSERT_EQ(t.getColumnCount(), 28);
  EXPECT_EQ(str(t.getColumnName(0)), "сущ."_w);
  EXPECT_EQ(str(t.getColumnNote(0)), "существительное"_w);
  EXPECT_EQ(str(t.getColumnName(26)), "фр.др."_w);
  EXPECT_EQ(str(t.getColumnName(27)), "другая"_w);

  // The first argument is a bit mask; each set bit adds the count to its own column, so bits 0, 2
  // and 26 each gain 3.
  t.add(0x5u | (1u << 26), 0, 0, 3);  // categories 0, 2 and 26
  EXPECT_EQ(t.getCounter(0, 0), 3);
  EXPECT_EQ(t.getCounter(1, 0), 0);
  EXPECT_EQ(t.getCounter(2, 0), 3);
  EXPECT_EQ(t.getCounter(26, 0), 3);

  // Switching language renames the columns but keeps the counters; setting the same language again
  // returns false.
  EXPECT_TRUE(t.setLanguage(CoreLib::LangEnglish));
  EXPECT_FALSE(t.setLanguage(CoreLib::LangEnglish));
  EXPECT_EQ(str(t.getColumnName(2)), "patr.");
  EXPECT_EQ(str(t.getColumnNote(2)), "patronymic");
  EXPECT_EQ(t.getCounter(2, 0), 3);  // counters stay

  // Switching kind rebuilds the columns and drops the counters; the same mask now maps to classes
  // 0, 1 and 10.
  EXPECT_FALSE(t.setGrammarKind(GramCompositionTable::categories));
  EXPECT_TRUE(t.setGrammarKind(GramCompositionTable::classes));
  ASSERT_EQ(t.getColumnCount(), 12);
  EXPECT_FALSE(t.hasCounters());
  EXPECT_EQ(str(t.getColumnName(1)), "pp.n.");
  EXPECT_EQ(str(t.getColumnName(11)), "other");
  t.add(0x5u | (1u << 26), 0, 0, 1);  // classes 0, 1 and 10
  EXPECT_EQ(t.getCounter(0, 0), 1);
  EXPECT_EQ(t.getCounter(1, 0), 1);
  EXPECT_EQ(t.getCounter(10, 0), 1);
  // A constructor argument of 3 throws std::invalid_argument.
  EXPECT_THROW(GramCompositionTable(3), std::invalid_argument);
}
