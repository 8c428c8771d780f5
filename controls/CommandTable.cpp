/*
 * Holds command rows whose ids and keys are unique within one table, checked as each row is added,
 * and reads a row's texts as parts of one string-table entry. The derived-table constructor copies
 * the base rows. It then builds its own rows into a temporary table, so they are checked against
 * each other, and adds them with replace, so each may take the place of the base row of its id.
 */
#include "controls/CommandTable.h"

#include <QStringList>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "controls/WordListColumns.h"

namespace {

QString textPart(unsigned key, int part) {
  if (key == 0) return QString();
  // Takes line `part` and cuts it at its first tab: for "A\nB\tK", part 1 gives "B".
  return UiString(key).section(QLatin1Char('\n'), part, part).section(QLatin1Char('\t'), 0, 0);
}

}  // namespace

CCommandTable::CCommandTable(std::vector<CommandRow> rows) {
  for (const CommandRow& row : rows) Add(row, false);
}

CCommandTable::CCommandTable(const CCommandTable& base, std::vector<CommandRow> rows)
    : _rows(base._rows) {
  // The derived rows must not clash among themselves; each may replace one of the base.
  const CCommandTable own(std::move(rows));
  for (const CommandRow& row : own._rows) Add(row, true);
}

void CCommandTable::Add(const CommandRow& row, bool replace) {
  if (row.id == 0) throw std::logic_error("CCommandTable: a row without an id");
  for (auto it = _rows.begin(); it != _rows.end(); ++it) {
    if (it->id != row.id) continue;
    if (!replace) throw std::logic_error("CCommandTable: two rows of id " + std::to_string(row.id));
    // The old row is erased before the key check, so a replacing row may keep that row's keys; a
    // key of any other row still throws.
    _rows.erase(it);
    break;
  }
  for (const QKeySequence& key : row.keys)
    if (const int other = CommandOfKey(key))
      throw std::logic_error("CCommandTable: commands " + std::to_string(other) + " and " +
                             std::to_string(row.id) + " share the key " +
                             key.toString().toStdString());
  // A replacing row is appended, so it moves to the end of Rows().
  _rows.push_back(row);
}

const CommandRow* CCommandTable::Find(int id) const {
  for (const CommandRow& row : _rows)
    if (row.id == id) return &row;
  return nullptr;
}

QString CCommandTable::MenuText(int id) const {
  const CommandRow* row = Find(id);
  return row ? textPart(row->text, 0) : QString();
}

QString CCommandTable::ButtonText(int id) const {
  const CommandRow* row = Find(id);
  return row ? textPart(row->text, 1) : QString();
}

QKeySequence CCommandTable::ShownKey(int id) const {
  const CommandRow* row = Find(id);
  if (!row) return QKeySequence();
  // keyOf is followed one step only; a missing target gives an empty key.
  if (row->keyOf) row = Find(row->keyOf);
  return !row || row->keys.isEmpty() ? QKeySequence() : row->keys.front();
}

int CCommandTable::CommandOfKey(const QKeySequence& key) const {
  if (key.isEmpty()) return 0;
  for (const CommandRow& row : _rows)
    if (row.keys.contains(key)) return row.id;
  return 0;
}

QStringList CCommandTable::Clashes(const std::vector<const CCommandTable*>& tables, bool ids) {
  QStringList clashes;
  std::map<int, int> idCount;
  std::map<QString, int> keyCount;
  for (const CCommandTable* table : tables) {
    for (const CommandRow& row : table->_rows) {
      ++idCount[row.id];
      // Keys are compared by their portable text; the std::maps list clashes in ascending order.
      for (const QKeySequence& key : row.keys) ++keyCount[key.toString(QKeySequence::PortableText)];
    }
  }
  if (ids)
    for (const auto& [id, count] : idCount)
      if (count > 1) clashes << QStringLiteral("id %1").arg(id);
  for (const auto& [key, count] : keyCount)
    if (count > 1) clashes << QStringLiteral("key %1").arg(key);
  return clashes;
}
