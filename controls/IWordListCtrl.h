// The word-list display behind which the views show a result list: the list-view word
// list (CWordListCtrl) and the HTML word list (CHtmlWordListCtrl) implement it, so a view
// switches between them with CopyStateFrom and never asks which one it holds.
//
// Rows are the shown words of the list, 0-based; groups are the list's categories in
// order. Setters return true when the value changed. Bad group indexes and the group
// questions 16-17 with grouping off are std::invalid_argument; row indexes out of range
// are ignored (SelectOnly answers false).
#pragma once

#include <cstdint>
#include <vector>

#include "corelib/FastObject.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/results/ResultWordsInterfaces.h"
#include "dictlib/settings/GeneralSettings.h"

class QWidget;

class IWordListCtrl {
 public:
  virtual ~IWordListCtrl() = default;

  virtual QWidget* GetWnd() = 0;                                          // 1
  virtual CoreLib::CPtr<DictLib::IResultWords> GetWords() = 0;            // 2
  virtual bool SetWords(DictLib::IResultWords* words, bool rebuild) = 0;  // 3
  virtual bool CopyStateFrom(IWordListCtrl* other) = 0;                   // 4
  virtual bool Rebuild() = 0;                                             // 5
  virtual bool IsEmpty() = 0;                                             // 6
  virtual void Clear() = 0;                                               // 7
  virtual int GetCount() = 0;                                             // 8
  virtual CoreLib::CPtr<DictLib::IOutputWord> GetOutputWord(int i) = 0;   // 9
  virtual bool SupportsGroups() = 0;                                      // 10
  virtual bool IsGroupingOn() = 0;                                        // 11
  virtual bool SetGrouping(bool on) = 0;                                  // 12
  virtual bool IsGroupExpanded(int g) = 0;                                // 13
  virtual bool ExpandGroup(int g, bool expand) = 0;                       // 14
  virtual bool ExpandAllGroups(bool expand) = 0;                          // 15
  virtual bool AreAllGroupsExpanded() = 0;                                // 16
  virtual bool AreAllGroupsCollapsed() = 0;                               // 17
  virtual DictLib::AccentOutputMode GetAccentMode() = 0;                  // 18
  virtual std::uint32_t GetColor() = 0;                                   // 19 0x00BBGGRR
  virtual std::uint8_t GetFontSize() = 0;                                 // 20
  virtual bool SetAccentMode(DictLib::AccentOutputMode mode) = 0;         // 21
  virtual bool SetColor(std::uint32_t color) = 0;                         // 22 -1: system
  virtual bool SetFontSize(std::uint8_t level) = 0;                       // 23
  virtual bool CanColorBy(DictLib::WordField field) = 0;                  // 24
  virtual DictLib::WordField GetColoringType() = 0;                       // 25
  virtual bool SetColoringType(DictLib::WordField field) = 0;             // 26
  virtual bool IsAutoColoring() = 0;                                      // 27
  virtual bool SetAutoColoring(bool on) = 0;                              // 28
  virtual bool IsBoldShown() = 0;                                         // 29
  virtual bool ShowBold(bool on) = 0;                                     // 30
  virtual bool HasWordLinks() = 0;                                        // 31
  virtual bool SetWordLinks(bool on) = 0;                                 // 32
  virtual bool IsMarkingOn() = 0;                                         // 33
  virtual bool SetMarking(bool on) = 0;                                   // 34
  virtual int GetSelectedIndex() = 0;                                     // 35
  virtual bool IsSelected(int i) = 0;                                     // 36
  virtual bool SetSelected(int i, bool on) = 0;                           // 37
  virtual bool SelectAll() = 0;                                           // 38
  virtual bool ClearSelection() = 0;                                      // 39
  virtual bool GetSelection(std::vector<int>& rows) = 0;                  // 40
  virtual bool SetSelection(const std::vector<int>& rows) = 0;            // 41
  virtual bool HasFocus() = 0;                                            // 42
  virtual void SetFocus() = 0;                                            // 43
  virtual int GetFocusedIndex() = 0;                                      // 44
  virtual bool IsFocused(int i) = 0;                                      // 45
  virtual bool SetFocused(int i, bool on) = 0;                            // 46
  virtual bool SetSelectedAndFocused(int i, bool on) = 0;                 // 47
  virtual bool SelectOnly(int i) = 0;                                     // 48
  virtual bool IsItemVisible(int i) = 0;                                  // 49
  virtual bool ScrollToTop(int i) = 0;                                    // 50
  virtual bool EnsureFocusedVisible() = 0;                                // 51
  virtual DictLib::SortOrder GetSortOrder() = 0;                          // 52
  virtual bool IsSortAscending() = 0;                                     // 53

  // The options both displays share. The effective colouring field is the colouring
  // field, unless auto colouring is on and CanColorBy refuses it (then none).
  bool groupingOn = false;
  DictLib::AccentOutputMode accentMode = DictLib::AccentOutputMode::notSet;
  std::uint8_t fontSize = 9;
  DictLib::WordField coloringType = DictLib::WordField::none;
  DictLib::WordField effectiveColoringType = DictLib::WordField::none;
  bool autoColoring = false;
  bool boldShown = false;
  bool wordLinks = false;
};

// What a word list tells its owner (the view). The Qt displays emit these as signals
// of the same names; the numbers are those of the window messages they stand for.
namespace WordListMessage {
constexpr int kLinkActivated = 300;
constexpr int kContextMenu = 303;
constexpr int kDoubleClick = 304;
constexpr int kWordLinkClick = 305;
constexpr int kCheckboxClick = 306;
constexpr int kButtonClick = 308;
constexpr int kSortOrderSet = 310;
constexpr int kDeleteKey = 311;
constexpr int kSpaceKey = 312;
constexpr int kFocusedSelected = 313;
}  // namespace WordListMessage
