// Command ids and private messages of the dictionary views. The numbers are those the
// string table and the toolbars use, so a command's texts and images follow its id.
#pragma once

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
  favoritesList = 40009,
  showResults = 40010,
  showSelected = 40011,
  addFavorite = 40014,
  removeFavorite = 40015,
  showFilterPanel = 40020,
  layoutMenu = 40021,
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
};
}

// Messages a view posts to itself (a queued call keeps their order).
namespace ViewMessage {
enum : unsigned {
  checkDictionary = 0x4C8,     // WM_USER+200: ask once whether the dictionary can be used
  runQuery = 0x4DF,            // WM_USER+223: run the query in the input; wParam: add to history
  focusInput = 0x4E0,          // WM_USER+224
  showMessageTooltip = 0x52D,  // WM_USER+301: the kept message as a tooltip
  relayoutAndFocus = 0x8104,   // WM_APP+260
  showHistoryWord = 0x810E,    // WM_APP+270
};
}
