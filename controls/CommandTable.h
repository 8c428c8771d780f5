// The table of a window's commands: for each command id, the string-table key of its texts,
// its image on the toolbar that shows it, the keys that run it and the class that binds its
// handler. The router makes each command's action from its row, so a toolbar button, a menu
// item, a tooltip and a key all read the one row: a tooltip names the key the command
// really has.
//
// A command's texts sit at one string-table key, in parts split by "\n": the menu item, the
// tooltip's header (a "\t" and a key after it are the string table's own, shown only for a
// command with no key of its own), its body and its footer.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

struct CommandRow {
  int id = 0;
  // The string-table key of the command's texts; 0: none (the command's text is set where
  // its action is made, or it has none).
  unsigned text = 0;
  // The command's image in the strip of the toolbar that shows it; -1: on no toolbar.
  int image = -1;
  // The keys that run the command; the first is the one its tooltip and menu item name.
  QList<QKeySequence> keys = {};
  // Where the keys work: the focus inside the view (the views' commands) or anywhere in the
  // window (the frame's).
  Qt::ShortcutContext keyScope = Qt::WidgetWithChildrenShortcut;
  // A button that takes turns with another on one key names that command's key: its own
  // key would run a second command on the same key.
  int keyOf = 0;
  // The class that binds the handler, for the reader and the tests' check that each row is
  // bound.
  const char* owner = "";
};

class CCommandTable {
 public:
  // std::logic_error when two rows share an id or a key.
  explicit CCommandTable(std::vector<CommandRow> rows);
  // A table over another: a row of `rows` takes the place of the base's row of its id (a
  // derived view that gives a command a key of its own).
  CCommandTable(const CCommandTable& base, std::vector<CommandRow> rows);

  const std::vector<CommandRow>& Rows() const { return _rows; }
  // Null for an id the table has no row for.
  const CommandRow* Find(int id) const;
  bool Has(int id) const { return Find(id) != nullptr; }
  // The menu item's text (the first part of the string), without a key.
  QString MenuText(int id) const;
  // The toolbar button's name (the second part), without a key.
  QString ButtonText(int id) const;
  // The key the command's tooltip and menu item name: its own first key, or the key of the
  // command it takes turns with. Empty when it has none.
  QKeySequence ShownKey(int id) const;
  // The command a key runs; 0 when none of the table's rows has it.
  int CommandOfKey(const QKeySequence& key) const;

  // The descriptions of the rows of the tables that share an id or a key ("id 17",
  // "key Ctrl+F"), for tables that are live in one window at once. Empty when none do.
  static QStringList Clashes(const std::vector<const CCommandTable*>& tables, bool ids);

 private:
  void Add(const CommandRow& row, bool replace);
  std::vector<CommandRow> _rows;
};
