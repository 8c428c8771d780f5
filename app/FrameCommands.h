// The main frame's commands: their ids and the table whose rows give each its text and
// keys (see controls/CommandTable.h). The frame offers every command to the active view
// first; help and about are the views' too, and the frame answers them when no view does.
#pragma once

#include "controls/CommandTable.h"
#include "views/ViewCommands.h"

namespace FrameCommand {
enum : int {
  help = ViewCommand::help,
  update = ViewCommand::update,
  pin = ViewCommand::pin,
  // The stay-on-top item of the window menu, and the key that opens that menu.
  pinWindowMenu = 57845,
  windowMenu = 61696,
  nextDictionary = 40004,
  prevDictionaryCarry = 42200,
  nextDictionaryCarry = 42201,
  switchFirst = ViewCommand::switchDictionary,
  searchFirst = ViewCommand::searchInDictionary,
  toggleTray = 41029,
  toggleMaximize = 43021,
  about = ViewCommand::about,
  exit = 57665,
  toggleToolBar = 59392,
};
}

// Texts of the frame's commands that change with the state they show.
namespace FrameText {
enum : unsigned {
  showFromTray = 57672,
  hideToTray = 57671,
  updateProgram = 57673,
};
}

// The frame's commands, with one switch and one search command for each dictionary of the
// view list (their texts are the dictionaries' names, given when they are made).
const CCommandTable& FrameCommandTable();
