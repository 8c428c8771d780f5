#include "views/ViewCommands.h"

#include <QKeySequence>

namespace {

using K = QKeySequence;

// The images of a command are its place in the strip of its bar (views/ViewImages.h).
enum TopBarImage { searchImage, historyImage, favoritesImage };
enum RightBarImage {
  resultsImage,
  selectedImage,
  addFavoriteImage,
  removeFavoriteImage,
  backImage,
  forwardImage
};
enum OptionsBarImage { sortImage, layoutImage, largerImage, smallerImage, markImage, colourImage };
enum PagesBarImage { settingsImage, helpImage };

}  // namespace

namespace ViewCommands {

const CCommandTable& DictViewTable() {
  using namespace ViewCommand;
  static const CCommandTable table{{
      // The query's history, walked by the word input.
      {.id = back,
       .text = back,
       .image = backImage,
       .keys = {K(Qt::CTRL | Qt::Key_Left)},
       .owner = "CWordView"},
      {.id = forward,
       .text = forward,
       .image = forwardImage,
       .keys = {K(Qt::CTRL | Qt::Key_Right)},
       .owner = "CWordView"},
      {.id = showFilterPanel, .text = showFilterPanel, .owner = "CWordView"},
      {.id = fontLarger,
       .text = fontLarger,
       .image = largerImage,
       .keys = {K(Qt::CTRL | Qt::Key_Plus)},
       .owner = "CWordView"},
      {.id = fontSmaller,
       .text = fontSmaller,
       .image = smallerImage,
       .keys = {K(Qt::CTRL | Qt::Key_Minus)},
       .owner = "CWordView"},
      {.id = resetFontSize, .keys = {K(Qt::CTRL | Qt::Key_0)}, .owner = "CWordView"},
      {.id = accentMark, .text = accentMark, .image = markImage, .owner = "CWordView"},
      {.id = accentColor, .text = accentColor, .image = colourImage, .owner = "CWordView"},
      {.id = escape, .keys = {K(Qt::Key_Escape)}, .owner = "CWordView"},
      {.id = cancel, .owner = "CWordView"},
      // The lists and the card.
      {.id = searchList,
       .text = searchList,
       .image = searchImage,
       .keys = {K(Qt::CTRL | Qt::Key_F)},
       .owner = "CDictView"},
      {.id = historyList,
       .text = historyList,
       .image = historyImage,
       .keys = {K(Qt::CTRL | Qt::Key_H)},
       .owner = "CDictView"},
      {.id = favoritesList,
       .text = favoritesList,
       .image = favoritesImage,
       .keys = {K(Qt::CTRL | Qt::Key_J)},
       .owner = "CDictView"},
      {.id = selectAll, .keys = {K(Qt::CTRL | Qt::Key_A)}, .owner = "CDictView"},
      {.id = addFavorite, .text = addFavorite, .image = addFavoriteImage, .owner = "CDictView"},
      {.id = removeFavorite,
       .text = removeFavorite,
       .image = removeFavoriteImage,
       .owner = "CDictView"},
      {.id = resetFilters, .owner = "CDictView"},
      // The word input's edit commands; the result-list views copy their selection.
      {.id = copy, .owner = "CDictView"},
      {.id = cut, .owner = "CDictView"},
      {.id = paste, .owner = "CDictView"},
      {.id = undo, .owner = "CDictView"},
      // The information pages.
      {.id = help, .text = help, .image = helpImage, .keys = {K(Qt::Key_F1)}, .owner = "CDictView"},
      {.id = about, .text = about, .owner = "CDictView"},
      {.id = settings, .text = settings, .image = settingsImage, .owner = "CDictView"},
      // Ctrl+/ is the same key as Ctrl+? without Shift; the Russian layout puts "?" elsewhere.
      {.id = dictionaryAbout,
       .keys = {K(Qt::CTRL | Qt::Key_Question), K(Qt::CTRL | Qt::Key_Slash),
                K(Qt::CTRL | Qt::SHIFT | Qt::Key_Question),
                K(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash)},
       .owner = "CDictView"},
      // The result list's buttons stand on every view's bars; the result-list views bind
      // them. The results and the selected words take turns on one button place and one key.
      {.id = showResults,
       .text = showResults,
       .image = resultsImage,
       .keyOf = ResultCommand::toggleSelected,
       .owner = "CDictViewEx"},
      {.id = showSelected,
       .text = showSelected,
       .image = selectedImage,
       .keyOf = ResultCommand::toggleSelected,
       .owner = "CDictViewEx"},
      {.id = sortMenu, .text = sortMenu, .image = sortImage, .owner = "CDictViewEx"},
      {.id = cycleLayout, .text = cycleLayout, .image = layoutImage, .owner = "CDictViewEx"},
  }};
  return table;
}

const CCommandTable& ResultViewTable() {
  using namespace ResultCommand;
  static const CCommandTable table{
      DictViewTable(),
      {
          {.id = cycleLayout,
           .text = cycleLayout,
           .image = layoutImage,
           .keys = {K(Qt::CTRL | Qt::Key_L)},
           .owner = "CDictViewEx"},
          {.id = layoutInLine, .text = layoutInLine, .owner = "CDictViewEx"},
          {.id = layoutColumns, .text = layoutColumns, .owner = "CDictViewEx"},
          {.id = layoutTable, .text = layoutTable, .owner = "CDictViewEx"},
          {.id = toggleGrouping,
           .text = toggleGrouping,
           .keys = {K(Qt::CTRL | Qt::Key_G)},
           .owner = "CDictViewEx"},
          {.id = collapseGroups, .text = collapseGroups, .owner = "CDictViewEx"},
          {.id = expandGroups, .text = expandGroups, .owner = "CDictViewEx"},
          {.id = sortByWord, .text = sortByWord, .owner = "CDictViewEx"},
          {.id = sortByBadness, .text = sortByBadness, .owner = "CDictViewEx"},
          {.id = sortByPartOfSpeech, .text = sortByPartOfSpeech, .owner = "CDictViewEx"},
          {.id = sortByGramInfo, .text = sortByGramInfo, .owner = "CDictViewEx"},
          {.id = sortBySyllables, .text = sortBySyllables, .owner = "CDictViewEx"},
          {.id = sortByFrequency, .text = sortByFrequency, .owner = "CDictViewEx"},
          {.id = sortAscending, .text = sortAscending, .owner = "CDictViewEx"},
          {.id = sortDescending, .text = sortDescending, .owner = "CDictViewEx"},
          {.id = sortFromEnd, .text = sortFromEnd, .owner = "CDictViewEx"},
          {.id = toggleSelected, .keys = {K(Qt::CTRL | Qt::Key_R)}, .owner = "CDictViewEx"},
          {.id = addToSelected, .text = addToSelected, .owner = "CDictViewEx"},
          {.id = removeFromSelected, .text = removeFromSelected, .owner = "CDictViewEx"},
          {.id = moveSelected, .owner = "CDictViewEx"},
          // The selected rows of the results, or the input's text where none is selected.
          {.id = ViewCommand::copy, .keys = {K(K::Copy)}, .owner = "CDictViewEx"},
      }};
  return table;
}

const CCommandTable& RhymeViewTable() {
  using namespace RhymeCommand;
  // Alt with the plus or minus key; the numeric-pad signs are caught by the view as keys,
  // since shortcuts do not tell them from the main keyboard's.
  static const CCommandTable table{
      ResultViewTable(),
      {
          {.id = worseQuality,
           .text = worseQuality,
           .keys = {K(Qt::ALT | Qt::Key_Plus), K(Qt::ALT | Qt::Key_Equal)},
           .owner = "CRhymeView"},
          {.id = betterQuality,
           .text = betterQuality,
           .keys = {K(Qt::ALT | Qt::Key_Minus)},
           .owner = "CRhymeView"},
      }};
  return table;
}

const CCommandTable& CardViewTable() {
  using namespace CardCommand;
  // The view catches the numeric-pad keys wherever the focus is in it or its panel; the
  // rows carry them for the menus' key texts.
  static const CCommandTable table{
      DictViewTable(),
      {
          {.id = moreDetail,
           .keys = {K(Qt::KeypadModifier | Qt::Key_Plus)},
           .owner = "CXmlDictView"},
          {.id = lessDetail,
           .keys = {K(Qt::KeypadModifier | Qt::Key_Minus)},
           .owner = "CXmlDictView"},
          {.id = toggleExpandLinks,
           .keys = {K(Qt::KeypadModifier | Qt::Key_Asterisk), K(Qt::ALT | Qt::Key_8)},
           .owner = "CXmlDictView"},
          {.id = toggleReferences,
           .keys = {K(Qt::KeypadModifier | Qt::Key_Slash)},
           .owner = "CXmlDictView"},
      }};
  return table;
}

}  // namespace ViewCommands
