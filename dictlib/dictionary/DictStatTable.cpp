/*
 * Holds a named grid of 32-bit counters (columns by rows, plus a title, a corner text, per-column
 * notes and a 64-bit column-mark mask) and moves it to and from the dictionary container and HTML.
 * Names and shape are built first with addColumn and addRow; the first add allocates the zeroed
 * counters, after which the shape stays fixed until reset, copyFrom or a read of another shape.
 * Counters live row by row in memory but are stored column by column. renderHtml draws a run of
 * units (shown columns and the totals unit) from a moving position, and getHtmlRows calls it piece
 * by piece to fit a width.
 */
#include "dictlib/dictionary/DictStatTable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/HtmlPage.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// Adds through unsigned arithmetic so an overflowing sum wraps modulo 2^32 instead of overflowing
// a signed int; INT32_MAX plus 1 gives INT32_MIN.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void appendText(std::string& out, const CoreLib::StrEx& s) {
  out.append(s.c_str(), static_cast<std::size_t>(s.length()));
}

void appendNumber(std::string& out, long long n) { out += std::to_string(n); }

// A count as a share of its row's total.
void appendShare(std::string& out, std::int32_t count, std::int64_t total) {
  // A zero or negative total gives share 0, shown as a dash. Example: 3 of 7 is 42.86, shown "
  // 42%" (truncated, padded to three); 1 of 200 is 0.5, shown "0.5%"; 1 of 2000 is 0.05, shown
  // "~0%".
  double share = total > 0 ? count * 100.0 / static_cast<double>(total) : 0.0;
  char text[32];
  if (share <= 0)
    std::snprintf(text, sizeof text, "&#8211;");
  else if (share < 0.1)
    std::snprintf(text, sizeof text, "~0%%");
  else if (share < 1)
    std::snprintf(text, sizeof text, "%3.1f%%", share);
  else
    std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(share));
  out += text;
}

// Captions of the totals unit and of the share lines, used in both table forms.
const char* const kTotal = "Всего"_w;
const char* const kShare = "Доля, %"_w;

CoreLib::StrEx toStrEx(const std::string& s) {
  return CoreLib::StrEx(s.c_str(), static_cast<int>(s.size()));
}

// A table of the page builder around ready rows.
CoreLib::StrEx pageTable(const CoreLib::StrEx& caption, const std::string& rows) {
  // The rows are appended as ready HTML between the page builder's table start and end; pieces
  // built with htmlNoCaption pass an empty caption.
  CoreLib::HtmlPage page;
  page.beginTable(caption, "");
  page.getHtml() += toStrEx(rows);
  page.endTable();
  return page.getHtml();
}

}  // namespace

// --- shape and names

int DictStatTable::checkColumn(int column) const {
  // Returns the index so callers can check and subscript in one expression; a bad index throws
  // instead of reaching outside the name arrays.
  if (column < 0 || column >= getColumnCount())
    throw std::invalid_argument("DictStatTable: column out of range");
  return column;
}

int DictStatTable::checkRow(int row) const {
  if (row < 0 || row >= getRowCount())
    throw std::invalid_argument("DictStatTable: row out of range");
  return row;
}

bool DictStatTable::addColumn(const CoreLib::StrEx& name, bool marked) {
  // The shape is frozen once counters exist, since their layout depends on the column count. A
  // marked column sets the mask bit at its own index, so the third column sets bit 2.
  if (hasCounters() || getColumnCount() >= maxColumns) return false;
  if (marked) _marks |= std::uint64_t{1} << getColumnCount();
  _columnNames.add(name);
  // An empty note keeps the notes array parallel to the names.
  _columnNotes.add(CoreLib::StrEx());
  return true;
}

bool DictStatTable::addRow(const CoreLib::StrEx& name) {
  // As with columns, rows can only be added before the first counter exists.
  if (hasCounters() || getRowCount() >= maxRows) return false;
  _rowNames.add(name);
  return true;
}

namespace {
// Reports whether the text changed: equal length and bytes leave the target untouched and give
// false.
bool replaceText(CoreLib::StrEx& target, const CoreLib::StrEx& text) {
  if (target.length() == text.length() &&
      std::char_traits<char>::compare(target.c_str(), text.c_str(), text.length()) == 0)
    return false;
  target = text;
  return true;
}
}  // namespace

bool DictStatTable::setColumnName(int column, const CoreLib::StrEx& name) {
  // Column -1 addresses the corner cell above the row names.
  if (column == -1) return replaceText(_corner, name);
  return replaceText(_columnNames[checkColumn(column)], name);
}

bool DictStatTable::setColumnNote(int column, const CoreLib::StrEx& note) {
  return replaceText(_columnNotes[checkColumn(column)], note);
}

bool DictStatTable::setRowName(int row, const CoreLib::StrEx& name) {
  return replaceText(_rowNames[checkRow(row)], name);
}

CoreLib::StrEx DictStatTable::getColumnName(int column) const {
  return _columnNames[checkColumn(column)];
}

CoreLib::StrEx DictStatTable::getColumnNote(int column) const {
  return _columnNotes[checkColumn(column)];
}

CoreLib::StrEx DictStatTable::getRowName(int row) const { return _rowNames[checkRow(row)]; }

bool DictStatTable::isColumnMarked(int column) const { return (_marks >> checkColumn(column)) & 1; }

// --- counters

void DictStatTable::add(int column, int row, std::int32_t value) {
  checkColumn(column);
  checkRow(row);
  // The first counter allocates the whole zeroed grid; the row-major index puts cell (column 2,
  // row 1) of a 3-column table at 2 + 1 * 3 = 5.
  if (!hasCounters()) _counters.fill(0, getColumnCount() * getRowCount());
  std::int32_t& counter = _counters[column + row * getColumnCount()];
  counter = wrappingAdd(counter, value);
}

std::int32_t DictStatTable::getCounter(int column, int row) const {
  checkColumn(column);
  checkRow(row);
  // A table without counters reads as all zeros.
  return hasCounters() ? _counters[column + row * getColumnCount()] : 0;
}

void DictStatTable::clearCounters() {
  if (hasCounters()) _counters.fill(0);
}

std::int64_t DictStatTable::getRowTotal(int row) const {
  checkRow(row);
  // Sums every column, shown or not, in 64 bits so many large 32-bit counts cannot overflow the
  // total.
  std::int64_t total = 0;
  if (hasCounters())
    for (int c = 0; c < getColumnCount(); ++c) total += _counters[c + row * getColumnCount()];
  return total;
}

// Only a positive count makes a column non-empty; zeros, or negative values reached through add,
// count as empty.
bool DictStatTable::isColumnEmpty(int column) const {
  checkColumn(column);
  if (!hasCounters()) return true;
  for (int r = 0; r < getRowCount(); ++r)
    if (_counters[column + r * getColumnCount()] > 0) return false;
  return true;
}

bool DictStatTable::isRowEmpty(int row) const {
  checkRow(row);
  if (!hasCounters()) return true;
  for (int c = 0; c < getColumnCount(); ++c)
    if (_counters[c + row * getColumnCount()] > 0) return false;
  return true;
}

int DictStatTable::countNonEmptyColumns() const {
  int n = 0;
  for (int c = 0; c < getColumnCount(); ++c) n += !isColumnEmpty(c);
  return n;
}

int DictStatTable::countNonEmptyRows() const {
  int n = 0;
  for (int r = 0; r < getRowCount(); ++r) n += !isRowEmpty(r);
  return n;
}

// Removing the counters unfreezes the shape, so columns and rows can be added again.
void DictStatTable::reset() {
  _columnNames.removeAll();
  _columnNotes.removeAll();
  _rowNames.removeAll();
  _counters.removeAll();
  _title.empty();
  _corner.empty();
  _marks = 0;
}

void DictStatTable::copyFrom(const DictStatTable& other) {
  // Without the self check, reset would empty the source before it is copied.
  if (&other == this) return;
  reset();
  for (const CoreLib::StrEx& s : other._columnNames) _columnNames.add(s);
  for (const CoreLib::StrEx& s : other._columnNotes) _columnNotes.add(s);
  for (const CoreLib::StrEx& s : other._rowNames) _rowNames.add(s);
  for (std::int32_t v : other._counters) _counters.add(v);
  _title = other._title;
  _corner = other._corner;
  _marks = other._marks;
}

// --- binary form

bool DictStatTable::write(COutZipFile& writer, std::uint16_t options) const {
  // Picks the columns and rows to store: the storeAll options keep empty ones, otherwise those
  // without a positive count are skipped.
  std::vector<int> columns, rows;
  for (int c = 0; c < getColumnCount(); ++c)
    if ((options & storeAllColumns) || !isColumnEmpty(c)) columns.push_back(c);
  for (int r = 0; r < getRowCount(); ++r)
    if ((options & storeAllRows) || !isRowEmpty(r)) rows.push_back(r);
  // The options go first so the reader knows which name lists follow.
  writer.writeInt16(options);
  writer.writeByte(static_cast<std::uint8_t>(columns.size()));
  writer.writeByte(static_cast<std::uint8_t>(rows.size()));
  // With nothing to store only the four header bytes are written, names included in the skip.
  if (columns.empty() || rows.empty()) return true;
  if (options & storeColumnNames)
    for (int c : columns) writer.writeString(std::string_view(_columnNames[c].c_str()));
  if (options & storeRowNames)
    for (int r : rows) writer.writeString(std::string_view(_rowNames[r].c_str()));
  // Counters go out column by column, each column's rows in turn, unlike the row-major memory
  // layout; read walks the same order. Stored cells carry no original index, so read places them
  // at indexes 0 onward.
  for (int c : columns)
    for (int r : rows) writer.writeInt32(static_cast<std::uint32_t>(getCounter(c, r)));
  return true;
}

// Dropping the counters lets the next add allocate a grid of the new size.
void DictStatTable::reshape(int columns, int rows) {
  _counters.removeAll();
  _columnNames.setSize(columns);
  _columnNotes.setSize(columns);
  _rowNames.setSize(rows);
  // Mark bits of columns beyond the new count are cleared; at 64 or more columns all bits stay, as
  // a shift by 64 would be undefined.
  if (columns < 64) _marks &= (std::uint64_t{1} << columns) - 1;
}

bool DictStatTable::read(CInpZipFile& reader) {
  std::uint16_t options = 0;
  std::uint8_t columns = 0, rows = 0;
  if (!reader.readInt16(options) || !reader.readByte(columns) || !reader.readByte(rows))
    return false;
  // A stored empty table zeros the counters but keeps the current names and shape.
  if (columns == 0 || rows == 0) {
    clearCounters();
    return true;
  }
  if (columns > maxColumns) return false;
  // Names of a same-shaped table stay when the stored options hold none.
  if (columns != getColumnCount() || rows != getRowCount()) reshape(columns, rows);
  bool ok = true;
  if (options & storeColumnNames)
    for (int c = 0; ok && c < columns; ++c) ok = reader.readString(_columnNames[c]);
  if (options & storeRowNames)
    for (int r = 0; ok && r < rows; ++r) ok = reader.readString(_rowNames[r]);
  // With the same shape and counters already present, the stored values are added onto the present
  // ones rather than replacing them.
  if (ok && !hasCounters()) _counters.fill(0, columns * rows);
  for (int c = 0; ok && c < columns; ++c)
    for (int r = 0; ok && r < rows; ++r) {
      std::uint32_t value = 0;
      // A value with its top bit set reads as negative and fails the read.
      ok = reader.readInt32(value) && static_cast<std::int32_t>(value) >= 0;
      if (ok) add(c, r, static_cast<std::int32_t>(value));
    }
  // Any failure zeros the counters, though a shape or names already changed stay changed.
  if (!ok) clearCounters();
  return ok;
}

// --- HTML

CoreLib::StrEx DictStatTable::renderHtml(int options, int& position, int count) const {
  // Shown columns and rows follow the same rule as write, under the html options.
  std::vector<int> columns, rows;
  for (int c = 0; c < getColumnCount(); ++c)
    if ((options & htmlAllColumns) || !isColumnEmpty(c)) columns.push_back(c);
  for (int r = 0; r < getRowCount(); ++r)
    if ((options & htmlAllRows) || !isRowEmpty(r)) rows.push_back(r);

  // Units are the HTML columns of the normal form or the lines of the transposed one:
  // the shown statistics columns, and the totals at -1 or after the last.
  const bool totals = options & htmlTotals;
  const bool totalsFirst = totals && (options & htmlTotalsFirst);
  const int shownColumns = static_cast<int>(columns.size());
  const int lo = totalsFirst ? -1 : 0;
  const int hi = shownColumns + (totals && !totalsFirst ? 1 : 0);
  // The run from first to last is clipped to the units that exist and position moves to its end,
  // never back. Example: five shown columns with totals last give units 0 to 5; position 0 and
  // count 4 draw 0 to 3 and leave 4, the next call draws column 4 and the totals unit 5 and leaves
  // 6. With totals first the units are -1 to 4.
  const int first = std::max(position, lo);
  const int last = std::min(hi, first + std::max(count, 0));
  position = std::max(last, position);
  auto isTotals = [&](int u) { return u == -1 || u == shownColumns; };

  // Computed once per shown row for shares, the totals unit and the corner.
  std::vector<std::int64_t> rowTotals;
  for (int r : rows) rowTotals.push_back(getRowTotal(r));

  auto markClass = [&](int c) { return isColumnMarked(c) ? " class='mark'" : ""; };
  auto appendColumnHeader = [&](std::string& out, int c, const char* start) {
    out += start;
    out += markClass(c);
    const CoreLib::StrEx& note = _columnNotes[c];
    // The note becomes a tooltip only when it adds something beyond the column name.
    if (!note.isEmpty() && std::string_view(note.c_str()) != _columnNames[c].c_str()) {
      out += " title=\"";
      appendText(out, note);
      out += '"';
    }
    out += '>';
    appendText(out, _columnNames[c]);
    out += "</th>";
  };
  // The count of statistics column c in shown row i, as a count or as a share.
  auto appendCount = [&](std::string& out, int c, int i) {
    std::int32_t n = getCounter(c, rows[i]);
    out += "<td";
    out += markClass(c);
    // htmlSharesOnly replaces each count by its share of the row total, in italics.
    if (options & htmlSharesOnly) {
      out += "><i>";
      appendShare(out, n, rowTotals[i]);
      out += "</i></td>";
    } else {
      out += '>';
      appendNumber(out, n);
      out += "</td>";
    }
  };
  auto appendShareCell = [&](std::string& out, int c, int i) {
    out += "<td";
    out += markClass(c);
    out += "><i>";
    appendShare(out, getCounter(c, rows[i]), rowTotals[i]);
    out += "</i></td>";
  };
  auto appendTotal = [&](std::string& out, int i) {
    out += "<td class='mark'>";
    appendNumber(out, rowTotals[i]);
    out += "</td>";
  };
  const char* totalShare = "<td class='mark'><i>100</i></td>";
  auto appendCorner = [&](std::string& out) {
    // With totals and no corner text the corner shows the first shown row's total; otherwise the
    // corner text or a blank header.
    if (totals && !(options & htmlCornerText)) {
      out += "<td align='center' class='mark'>";
      appendNumber(out, rowTotals.empty() ? 0 : rowTotals[0]);
      out += "</td>";
    } else if (_corner.isEmpty()) {
      out += "<th>&nbsp;</th>";
    } else {
      out += "<th>";
      appendText(out, _corner);
      out += "</th>";
    }
  };
  // The corner cell is drawn only when both a header line and a header column exist.
  const bool both = (options & htmlColumnNames) && (options & htmlRowNames);
  const bool shares = options & htmlShares;
  const int rowCount = static_cast<int>(rows.size());

  std::string out;
  // Normal form: a header line of units, then one line per shown row; with shares each row gets a
  // second line of shares, and row groups after the first are set apart by an empty line.
  if (!(options & htmlTransposed)) {
    if (options & htmlColumnNames) {
      out += "<tr>";
      if (both) appendCorner(out);
      for (int u = first; u < last; ++u)
        if (isTotals(u))
          out.append("<th class='mark'>").append(kTotal).append("</th>");
        else
          appendColumnHeader(out, columns[u], "<th");
      out += "</tr>\n";
    }
    for (int i = 0; i < rowCount; ++i) {
      if (shares && i > 0) out += "<tr></tr>\n";
      out += "<tr align=right>";
      if (options & htmlRowNames) {
        out += "<th align=center>";
        appendText(out, _rowNames[rows[i]]);
        out += "</th>";
      }
      for (int u = first; u < last; ++u)
        if (isTotals(u))
          appendTotal(out, i);
        else
          appendCount(out, columns[u], i);
      if (shares) {
        out += "</tr>\n<tr align=right>";
        if (options & htmlRowNames)
          out.append("<th align=center><i>").append(kShare).append("</i></th>");
        for (int u = first; u < last; ++u)
          if (isTotals(u))
            out += totalShare;
          else
            appendShareCell(out, columns[u], i);
      }
      out += "</tr>\n";
    }
  } else {
    // Transposed form: the header line lists the shown rows (each followed by a % header under
    // shares) and every unit becomes a line; under shares a null cell separates the
    // count-and-share pairs of consecutive rows.
    const char* separator = "<td class='null'></td>\n";
    if (options & htmlRowNames) {
      out += "<tr>";
      if (both) appendCorner(out);
      for (int i = 0; i < rowCount; ++i) {
        if (shares && i > 0) out += separator;
        out += "<th>";
        appendText(out, _rowNames[rows[i]]);
        out += "</th>";
        if (shares) out += "<th><i>%</i></th>";
      }
      out += "</tr>\n";
    }
    for (int u = first; u < last; ++u) {
      const bool total = isTotals(u);
      if (total) {
        out += "<tr align='right'>";
        if (options & htmlColumnNames)
          out.append("<th align='center' class='mark'>").append(kTotal).append("</th>");
      } else {
        out += "<tr align=right>";
        if (options & htmlColumnNames) appendColumnHeader(out, columns[u], "<th align=center");
      }
      for (int i = 0; i < rowCount; ++i) {
        if (shares && i > 0) out += separator;
        if (total) {
          appendTotal(out, i);
          if (shares) out += totalShare;
        } else {
          appendCount(out, columns[u], i);
          if (shares) appendShareCell(out, columns[u], i);
        }
      }
      out += "</tr>\n";
    }
  }
  // Pieces drawn by getHtmlRows pass htmlNoCaption so the title appears once, on the outer table.
  return pageTable((options & htmlNoCaption) ? CoreLib::StrEx() : _title, out);
}

// Fits the shown units into a width (defaultHtmlWidth when maxWidth is not positive), splitting
// them into pieces that renderHtml draws from one moving position; returns an empty text when no
// column or row would show.
CoreLib::StrEx DictStatTable::getHtmlRows(int options, int maxWidth) const {
  const int width = maxWidth > 0 ? maxWidth : defaultHtmlWidth;
  int columns = (options & htmlAllColumns) ? getColumnCount() : countNonEmptyColumns();
  const int rows = (options & htmlAllRows) ? getRowCount() : countNonEmptyRows();
  if (columns == 0 || rows == 0) return CoreLib::StrEx();

  int position = 0;
  // Totals add one unit; a set corner text is forced so the corner does not show a row total, and
  // totals first start the position at -1.
  if (options & htmlTotals) {
    if (!_corner.isEmpty()) options |= htmlCornerText;
    if (options & htmlTotalsFirst) position = -1;
    ++columns;
  }
  const int end = position + columns;
  // Fewer units than the width stay normal, at least twice the width turn transposed, anything
  // between keeps the caller's choice. With width 10: 9 units normal, 20 transposed, 15 unchanged.
  if (options & htmlAutoTranspose) {
    if (columns < width)
      options &= ~htmlTransposed;
    else if (columns + 1 > 2 * width)
      options |= htmlTransposed;
  }
  // Pieces always show the corner text and no caption.
  const int pieceOptions = options | htmlCornerText | htmlNoCaption;
  if (options & htmlTransposed) {
    // A transposed line takes one or two cells per row plus one for the column name. Example:
    // width 10, 12 units, 2 rows, no shares, names on: a line is 3 cells, min(10, 24) / 3 = 3
    // pieces of (12 + 2) / 3 = 4 lines each, set side by side in one outer row. Fewer than two
    // pieces fall through to one whole table.
    const int lineWidth =
        rows * ((options & htmlShares) ? 2 : 1) + ((options & htmlColumnNames) ? 1 : 0);
    const int pieces = std::min(width, 2 * columns) / lineWidth;
    if (pieces > 1) {
      const int lines = (columns + pieces - 1) / pieces;
      std::string out = "<tr valign=top>";
      for (int k = 0; k < pieces && position < end; ++k) {
        out += "<td>";
        appendText(out, renderHtml(pieceOptions, position, lines));
        out += "</td>";
      }
      out += "</tr>";
      return pageTable(_title, out);
    }
  } else {
    // Normal pieces hold the width minus the row-name column, at least one unit, and are stacked
    // one per outer row.
    const int perPiece = std::max(1, width - ((options & htmlRowNames) ? 1 : 0));
    if (columns > perPiece) {
      std::string out;
      while (position < end) {
        const int before = position;
        out += "<tr><td>";
        appendText(out, renderHtml(pieceOptions, position, perPiece));
        out += "</td></tr>";
        // Stops should a piece advance no unit, so the loop cannot run forever.
        if (position == before) break;
      }
      return pageTable(_title, out);
    }
  }
  // With several rows the corner shows its text, since a row total there would belong to the first
  // row only.
  if (rows > 1) options |= htmlCornerText;
  return renderHtml(options, position, columns);
}

}  // namespace DictLib
