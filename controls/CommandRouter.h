// Command ids to QActions. Menus, toolbars and key chords share one QAction per command
// id, made from the command's row of the router's table (its text and keys); a triggered
// action runs its handler inside the exception boundary. Update handlers
// set the enabled, checked and radio states of a command: they run for a menu's commands
// just before it shows, and for every command after user input (once per burst of
// input, after the event that caused it).
#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

#include "controls/CommandTable.h"

class QMenu;
class QWidget;

// What an update handler sets on one command.
class CCmdUI {
 public:
  CCmdUI(int id, QAction* action) : _id(id), _action(action) {}
  int GetId() const { return _id; }
  void Enable(bool on);
  void SetCheck(bool on);
  // A checked command shown with the round radio mark of its menu.
  void SetRadio(bool on);
  void SetText(const QString& text);

 private:
  int _id;
  QAction* _action;
};

class CCommandRouter : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(CCmdUI&)>;

  explicit CCommandRouter(QObject* parent = nullptr, const CCommandTable* table = nullptr);

  // The table whose rows give the commands their texts and keys (it outlives the router).
  // The commands made before take their rows from the new table.
  void UseTable(const CCommandTable* table);
  const CCommandTable* Table() const { return _table; }
  // The widget the commands' keys work in (the scope of their rows decides how far).
  void SetKeyWidget(QWidget* widget);

  // The command's action, made on first use: with its row's text and keys, or with the text
  // given (a command whose text is known only at run time).
  QAction* AddCommand(int id, const QString& text = QString());
  QAction* GetAction(int id) const { return _actions.value(id); }
  // The command id of an action of this router; 0 for any other.
  int CommandOf(const QAction* action) const;

  // std::invalid_argument for id 0.
  void SetHandler(int id, Handler handler);
  bool HasHandler(int id) const { return _handlers.contains(id); }
  void SetUpdateHandler(int id, UpdateHandler handler);

  // The menu's commands are brought up to date before it shows.
  void AttachMenu(QMenu* menu);
  // Updates every command after user input to the application.
  void WatchInput(bool on);
  // Input that reaches the program by another way than the event loop's key and mouse
  // events (a page's report of a click, which comes after the release): every command is
  // updated once after it has been handled.
  void UpdateAfterInput();

  // Runs the update handlers of the given commands (all when empty).
  void UpdateCommands(const QList<int>& ids = {});
  // Runs the command's handler as a trigger of its action would; false without one.
  bool Execute(int id);

 signals:
  // Every triggered command, after its handler.
  void commandExecuted(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyRow(int id, QAction* action);

  const CCommandTable* _table = nullptr;
  QPointer<QWidget> _keyWidget;
  QHash<int, QAction*> _actions;
  QHash<int, Handler> _handlers;
  QHash<int, UpdateHandler> _updaters;
  bool _watching = false;
  bool _updatePending = false;
};
