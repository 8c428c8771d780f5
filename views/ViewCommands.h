// Command ids of the dictionary views and the frame. The numbers are those the string
// table and the toolbars use, so a command's texts and images follow its id. Each id is
// named here once; the frame's and the result list's commands name theirs from these.
#pragma once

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
  // One command of each for every dictionary of the view list, by its slot: show it
  // (switchDictionary + slot), and query the current word in it (searchInDictionary + slot).
  switchDictionary = 42000,
  searchInDictionary = 42100,
};
}
