/*
 * Maps integer command ids to QActions that the router makes on first use and owns as their Qt
 * parent, filling each one from its table row through ApplyRow. A triggered action calls Execute,
 * which runs the id's handler through ExceptionBoundary and emits commandExecuted. Update handlers
 * get a CCmdUI around the action. UpdateCommands runs them for a menu's ids before the menu shows,
 * for all ids after Execute while input is watched, and after key or mouse releases, where
 * _updatePending merges a burst into one posted call.
 */
#include "controls/CommandRouter.h"

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <stdexcept>

#include "controls/ExceptionBoundary.h"

void CCmdUI::Enable(bool on) { _action->setEnabled(on); }

void CCmdUI::SetCheck(bool on) {
  // Qt ignores setChecked on an action that is not checkable, so checking makes it checkable
  // first; unchecking leaves a plain action plain.
  if (on && !_action->isCheckable()) _action->setCheckable(true);
  _action->setChecked(on);
}

void CCmdUI::SetRadio(bool on) {
  // An action of an exclusive group is drawn with the radio mark; a group of its own
  // keeps it from unchecking any other command.
  if (!_action->actionGroup()) {
    auto* group = new QActionGroup(_action);
    // The group is a child of the action and is deleted with it; ExclusiveOptional lets its one
    // action still be unchecked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(_action);
  }
  SetCheck(on);
}

void CCmdUI::SetText(const QString& text) { _action->setText(text); }

CCommandRouter::CCommandRouter(QObject* parent, const CCommandTable* table)
    : QObject(parent), _table(table) {}

void CCommandRouter::UseTable(const CCommandTable* table) {
  _table = table;
  // ApplyRow sets text only where it is empty, so actions keep their current text while their keys
  // and scope come from the new table.
  for (auto it = _actions.cbegin(); it != _actions.cend(); ++it) ApplyRow(it.key(), it.value());
}

void CCommandRouter::SetKeyWidget(QWidget* widget) {
  _keyWidget = widget;
  for (auto it = _actions.cbegin(); it != _actions.cend(); ++it)
    if (!it.value()->shortcuts().isEmpty()) widget->addAction(it.value());
}

void CCommandRouter::ApplyRow(int id, QAction* action) {
  const CommandRow* row = _table ? _table->Find(id) : nullptr;
  if (!row) return;
  if (action->text().isEmpty()) action->setText(_table->MenuText(id));
  action->setShortcuts(row->keys);
  action->setShortcutContext(row->keyScope);
  // A shortcut only works once its action is added to a widget; _keyWidget is a QPointer, so it
  // reads null after that widget is gone.
  if (_keyWidget && !row->keys.isEmpty()) _keyWidget->addAction(action);
}

QAction* CCommandRouter::AddCommand(int id, const QString& text) {
  // A second call returns the existing action and ignores the text.
  if (QAction* a = _actions.value(id)) return a;
  auto* action = new QAction(text, this);
  action->setData(id);
  ApplyRow(id, action);
  connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
  _actions.insert(id, action);
  return action;
}

int CCommandRouter::CommandOf(const QAction* action) const {
  for (auto it = _actions.cbegin(); it != _actions.cend(); ++it)
    if (it.value() == action) return it.key();
  return 0;
}

void CCommandRouter::SetHandler(int id, Handler handler) {
  // 0 is no command: a handler bound to it is a name that stood for something else.
  if (id == 0) throw std::invalid_argument("CCommandRouter::SetHandler: no command id");
  AddCommand(id);
  _handlers.insert(id, std::move(handler));
}

void CCommandRouter::SetUpdateHandler(int id, UpdateHandler handler) {
  AddCommand(id);
  _updaters.insert(id, std::move(handler));
}

void CCommandRouter::AttachMenu(QMenu* menu) {
  // Only actions of this router count; an empty list is skipped because UpdateCommands would take
  // it as all commands.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    QList<int> ids;
    for (QAction* a : menu->actions())
      if (int id = CommandOf(a)) ids.append(id);
    if (!ids.isEmpty()) UpdateCommands(ids);
  });
}

void CCommandRouter::WatchInput(bool on) {
  if (on == _watching) return;
  _watching = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void CCommandRouter::UpdateCommands(const QList<int>& ids) {
  const QList<int> which = ids.isEmpty() ? _updaters.keys() : ids;
  for (int id : which) {
    auto it = _updaters.constFind(id);
    QAction* action = _actions.value(id);
    if (it == _updaters.cend() || !action) continue;
    CCmdUI ui(id, action);
    // Copied, like the handler in Execute, so it stays alive if the update handler replaces its
    // own entry.
    UpdateHandler handler = it.value();
    ExceptionBoundary::Run([&] { handler(ui); });
  }
}

bool CCommandRouter::Execute(int id) {
  auto it = _handlers.constFind(id);
  if (it == _handlers.cend()) return false;
  Handler handler = it.value();  // a handler may replace itself
  ExceptionBoundary::Run(handler);
  emit commandExecuted(id);
  // While input is watched, every update handler runs after a command, so the states follow what
  // the handler changed.
  if (_watching) UpdateCommands();
  return true;
}

void CCommandRouter::UpdateAfterInput() {
  // One update after the input has been handled, however many widgets saw it.
  if (_updatePending) return;
  _updatePending = true;
  ExceptionBoundary::PostGuarded(this, [this] {
    // Cleared before updating, so input that arrives during the update posts a fresh one.
    _updatePending = false;
    UpdateCommands();
  });
}

bool CCommandRouter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
      UpdateAfterInput();
      break;
    default:
      break;
  }
  // QObject::eventFilter returns false, so the event always goes on to its target.
  return QObject::eventFilter(watched, event);
}
