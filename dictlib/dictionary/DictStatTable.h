// Small tables of counters that describe a dictionary's contents (entries by language,
// zone, topic, headword style, part of speech): named columns and rows of 32-bit
// counters, a binary form inside the dictionary's info component and an HTML
// rendering for the description card.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/StrEx.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;

class DictStatTable {
 public:
  static constexpr int maxColumns = 64;
  // The binary form counts rows in one byte.
  static constexpr int maxRows = 255;
  // Columns side by side when the caller gives no width.
  static constexpr int defaultHtmlWidth = 10;

  // Options of the binary form.
  enum : std::uint16_t {
    storeColumnNames = 0x1,
    storeRowNames = 0x2,
    storeAllColumns = 0x4,
    storeAllRows = 0x8,
  };
  // Options of the HTML forms.
  enum : int {
    htmlColumnNames = 0x001,  // names of the statistics columns
    htmlRowNames = 0x002,     // names of the statistics rows
    htmlAllColumns = 0x004,
    htmlAllRows = 0x008,
    htmlShares = 0x010,      // a share after every count
    htmlTransposed = 0x020,  // statistics columns as lines
    htmlAutoTranspose = 0x040,
    htmlTotals = 0x080,
    htmlTotalsFirst = 0x100,
    htmlCornerText = 0x200,
    htmlNoCaption = 0x400,
    htmlSharesOnly = 0x800,  // counts shown as shares
  };

  DictStatTable() = default;
  DictStatTable(const DictStatTable&) = delete;
  DictStatTable& operator=(const DictStatTable&) = delete;
  virtual ~DictStatTable() = default;

  // Refused while counters exist, and beyond 64 columns or 255 rows.
  bool addColumn(const CoreLib::StrEx& name, bool marked = false);
  bool addRow(const CoreLib::StrEx& name);
  // Column -1 is the corner text. False when the text is unchanged; an index beyond
  // the table raises std::invalid_argument.
  bool setColumnName(int column, const CoreLib::StrEx& name);
  bool setColumnNote(int column, const CoreLib::StrEx& note);
  bool setRowName(int row, const CoreLib::StrEx& name);
  void setTitle(const CoreLib::StrEx& title) { _title = title; }

  int getColumnCount() const { return _columnNames.getSize(); }
  int getRowCount() const { return _rowNames.getSize(); }
  CoreLib::StrEx getColumnName(int column) const;
  CoreLib::StrEx getColumnNote(int column) const;
  CoreLib::StrEx getRowName(int row) const;
  CoreLib::StrEx getTitle() const { return _title; }
  CoreLib::StrEx getCornerText() const { return _corner; }
  bool isColumnMarked(int column) const;
  bool hasCounters() const { return !_counters.isEmpty(); }

  // Adds to the counter of (column, row), creating the counters at the first call.
  // An index outside the table raises std::invalid_argument.
  void add(int column, int row, std::int32_t value);
  void addCounter(int column, int row, std::int32_t value) { add(column, row, value); }
  // 0 without counters; an index outside the table raises std::invalid_argument.
  std::int32_t getCounter(int column, int row) const;
  void clearCounters();

  std::int64_t getRowTotal(int row) const;
  // A column (row) is empty when there are no counters or all of its are 0 or less.
  bool isColumnEmpty(int column) const;
  bool isRowEmpty(int row) const;
  int countNonEmptyColumns() const;
  int countNonEmptyRows() const;

  bool write(COutZipFile& writer, std::uint16_t options) const;
  // Reads the binary form; false on a short read or bad data, with the counters
  // cleared. A stored shape unlike the table's replaces it.
  bool read(CInpZipFile& reader);

  // The table laid out within `maxWidth` columns (0 or less: the default width),
  // split into pieces when it is wider; empty when nothing is to be shown.
  CoreLib::StrEx getHtmlRows(int options, int maxWidth) const;
  // One piece: at most `count` lines (transposed) or columns (normal) from
  // `position` on; `position` moves past the last one produced. With totals first,
  // the totals are at position -1.
  CoreLib::StrEx renderHtml(int options, int& position, int count) const;

  // Drops names, notes, counters, marks, title and corner text.
  void reset();
  void copyFrom(const DictStatTable& other);

 private:
  int checkColumn(int column) const;
  int checkRow(int row) const;
  void reshape(int columns, int rows);

  CoreLib::Array<CoreLib::StrEx> _columnNames;
  CoreLib::Array<CoreLib::StrEx> _columnNotes;
  CoreLib::Array<CoreLib::StrEx> _rowNames;
  CoreLib::Array<std::int32_t> _counters;
  CoreLib::StrEx _title;
  CoreLib::StrEx _corner;
  std::uint64_t _marks = 0;
};

}  // namespace DictLib
