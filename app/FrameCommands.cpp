#include "app/FrameCommands.h"

#include <QKeySequence>
#include <vector>

#include "app/ViewManager.h"

namespace {

// Texts of the string table.
enum : unsigned {
  kStayOnTop = 2100,
  kNextDictionary = 2102,
  kToolBar = 2104,
  kHelp = 129,
};

std::vector<CommandRow> frameRows(int dictionaries) {
  using K = QKeySequence;
  using namespace FrameCommand;
  constexpr auto window = Qt::WindowShortcut;
  std::vector<CommandRow> rows = {
      {.id = pin,
       .text = kStayOnTop,
       .keys = {K(Qt::CTRL | Qt::Key_T)},
       .keyScope = window,
       .owner = "CMainFrame"},
      // The window menu's item does what the toolbar's does, on the toolbar's key.
      {.id = pinWindowMenu, .keyScope = window, .keyOf = pin, .owner = "CMainFrame"},
      {.id = windowMenu,
       .keys = {K(Qt::ALT | Qt::Key_Space)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = nextDictionary,
       .text = kNextDictionary,
       .keys = {K(Qt::CTRL | Qt::Key_Tab)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = nextDictionaryCarry,
       .keys = {K(Qt::Key_Tab)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = prevDictionaryCarry,
       .keys = {K(Qt::SHIFT | Qt::Key_Backtab), K(Qt::Key_Backtab)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = toggleMaximize,
       .keys = {K(Qt::CTRL | Qt::Key_Return)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = FrameCommand::exit,
       .text = FrameCommand::exit,
       .keys = {K(Qt::CTRL | Qt::Key_Q)},
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = toggleToolBar, .text = kToolBar, .keyScope = window, .owner = "CMainFrame"},
      {.id = about, .text = about, .keyScope = window, .owner = "CMainFrame"},
      // F1 belongs to the view shown, which opens its about page with the keys table; a
      // second F1 on the frame would make the key ambiguous and then neither would answer.
      {.id = help, .text = kHelp, .keyScope = window, .owner = "CMainFrame"},
      {.id = toggleTray,
       .text = FrameText::showFromTray,
       .keyScope = window,
       .owner = "CMainFrame"},
      {.id = update, .text = FrameText::updateProgram, .keyScope = window, .owner = "CMainFrame"},
  };
  for (int slot = 0; slot < dictionaries; ++slot) {
    rows.push_back({.id = switchFirst + slot, .keyScope = window, .owner = "CMainFrame"});
    rows.push_back({.id = searchFirst + slot, .keyScope = window, .owner = "CMainFrame"});
  }
  return rows;
}

}  // namespace

const CCommandTable& FrameCommandTable() {
  static const CCommandTable table(frameRows(int(CViewManager::DefaultRows().size())));
  return table;
}
