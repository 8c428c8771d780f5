// The commands of the dictionary views: their ids, each named here once, and the tables
// whose rows give each its texts, toolbar image and keys (see controls/CommandTable.h).
// The views' toolbars, menus, tooltips and keys all read a view's table; a view binds the
// handlers of the rows it owns. The frame's own commands live in app/FrameCommands.h; it
// offers each to the active view first.
#pragma once

#include "controls/CommandTable.h"
#include "controls/Toolbars.h"

namespace ViewCommand {
enum : int {
  cancel = 2,
  help = 17,
  settings = 18,
  resetFilters = 217,
  dictionaryAbout = 216,
  back = 40005,
  forward = 40006,
  searchList = 40007,
  historyList = 40008,
  favoritesList = MenuImageCommand::favoritesList,
  showResults = 40010,
  showSelected = 40011,
  addFavorite = 40014,
  removeFavorite = 40015,
  showFilterPanel = 40020,
  // The layout button: a click turns to the next layout, its arrow opens their menu.
  cycleLayout = 40021,
  resetFontSize = 40029,
  fontLarger = 40030,
  fontSmaller = 40031,
  accentMark = 40032,
  accentColor = 40033,
  sortMenu = 40035,
  selectAll = 41025,
  escape = 43029,
  copy = 57634,
  cut = 57635,
  paste = 57637,
  undo = 57643,
  about = 57664,
  // One command of each for every dictionary of the view list, by its slot: show it
  // (switchDictionary + slot), and query the current word in it (searchInDictionary + slot).
  switchDictionary = 42000,
  searchInDictionary = 42100,
  // The frame's commands a view's pages ask it to run.
  pin = 40002,
  update = 118,
};
}

// Commands of the result list.
namespace ResultCommand {
enum : int {
  showResults = ViewCommand::showResults,
  showSelected = ViewCommand::showSelected,
  addToSelected = MenuImageCommand::addToSelected,
  removeFromSelected = MenuImageCommand::removeFromSelected,
  toggleSelected = 40016,
  cycleLayout = ViewCommand::cycleLayout,
  sortMenu = ViewCommand::sortMenu,
  // The name of the layouts' menu; no command.
  layoutMenu = 40050,
  layoutInLine = 40051,
  layoutColumns = 40052,
  layoutTable = 40053,
  sortByWord = 41010,
  sortByBadness = 41011,
  sortByPartOfSpeech = 41012,
  sortByGramInfo = 41013,
  sortBySyllables = 41014,
  sortByFrequency = 41015,
  sortAscending = MenuImageCommand::sortAscending,
  sortDescending = MenuImageCommand::sortDescending,
  sortFromEnd = 41020,
  moveSelected = 42310,
  toggleGrouping = 42400,
  collapseGroups = 57823,
  expandGroups = 57824,
};
}

// Commands of the rhyme view.
namespace RhymeCommand {
enum : int {
  worseQuality = 40036,
  betterQuality = 40037,
};
}

// Commands of the card views; the numeric-pad keys work from the word input too.
namespace CardCommand {
enum : int {
  moreDetail = 40038,
  lessDetail = 40039,
  toggleExpandLinks = 309,
  toggleReferences = 325,
};
}

namespace ViewCommands {
// The commands of every dictionary view.
const CCommandTable& DictViewTable();
// Over those, the result-list views' (rhymes, word forms).
const CCommandTable& ResultViewTable();
const CCommandTable& RhymeViewTable();
// Over the dictionary views', the card views'.
const CCommandTable& CardViewTable();
}  // namespace ViewCommands
