// What a dictionary view asks of the window that holds it: the shared rich tooltip, the
// dictionary list and switching, the clipboard, showing the filter panel and the frame's
// commands. The main frame implements it; a view without a frame (tests, a view shown
// alone) gets the defaults, which do nothing and answer "no".
#pragma once

#include <QString>
#include <functional>

#include "dictlib/container/DictType.h"

class CCommandRouter;
class CXSuperTooltip;
class IViewList;
class CShellView;
class MenuCommandImages;
class QMenu;
class QWidget;

class IViewHost {
 public:
  virtual ~IViewHost() = default;

  // The top-level window (the parent of message boxes and progress dialogs).
  virtual QWidget* GetMainWindow() { return nullptr; }
  // The frame's rich tooltip; null when there is none.
  virtual CXSuperTooltip* GetSuperTooltip() { return nullptr; }
  virtual void HideSuperTooltip() {}
  // Where a link clicked in the frame's tooltip goes (the active view's link handler).
  virtual void SetTooltipLinkHandler(std::function<void(const QString&)>) {}
  // The menu images shared by the frame's menus and the word lists; null when none.
  virtual MenuCommandImages* GetMenuImages() { return nullptr; }

  // The view manager's side: whether the view is the one shown; its dictionary's title
  // (empty when not known); availability of its dictionary, true when the flag changed.
  virtual bool IsActiveView(const CShellView*) const { return false; }
  virtual QString GetDictionaryTitle(DictLib::DictType) const { return {}; }
  // Its short name ("Рифмы"), for a narrow title bar; empty when not known.
  virtual QString GetDictionaryShortTitle(DictLib::DictType) const { return {}; }
  virtual bool SetViewAvailable(const CShellView*, bool) { return false; }
  // The dictionaries the filter panel offers, and the router of the frame's commands (the
  // panel switches dictionaries through them); null when there are none.
  virtual IViewList* GetViewList() { return nullptr; }
  virtual CCommandRouter* GetFrameRouter() { return nullptr; }

  // Shows or hides a control bar of the frame (the filter panel).
  virtual void ShowControlBar(QWidget* bar, bool show);

  virtual QString GetClipboardText() { return {}; }
  // A clipboard chord waits for the copied text and will query it itself: the view's own
  // read of the clipboard on activation would run it once more, or run the text before.
  virtual bool IsClipboardChordPending() const { return false; }
  virtual bool SetClipboardText(const QString&) { return false; }

  // An update site is set, so the program can look for a newer version.
  virtual bool HasUpdateSite() const { return false; }

  // The dictionary items of the context menu, each action's data its command id.
  virtual void AppendDictionaryMenuItems(QMenu*) {}
  // Switches to the dictionary of a command from AppendDictionaryMenuItems; false when the
  // command is not one of them.
  virtual bool ActivateDictionaryByCommand(int) { return false; }
  // Queries the text in the view now shown.
  virtual void QueryInActiveView(const QString&) {}
  // A command for the frame (pin on top, the update check, ...).
  virtual void ExecuteFrameCommand(int) {}
  // The settings of the key chords the hook library watches changed: publish them.
  virtual void PublishHookSwitches() {}
  // Brings the window back from the notification area; false when it was not there.
  virtual bool ShowFromTray() { return false; }

  // Asks the user: a warning with Yes and No (No the default) or OK and Cancel. True for
  // Yes or OK.
  virtual bool AskYesNo(const QString& text);
  virtual bool AskOkCancel(const QString& text);
  // An error of a query run, with the error's own text.
  virtual void ReportError(const QString& text);

  // The host of views that have none: the defaults above, with message boxes.
  static IViewHost& Default();
};
