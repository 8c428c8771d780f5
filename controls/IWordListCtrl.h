// The word-list display behind which the views show a result list: the list-view word
// list (CWordListCtrl) and the HTML word list (CHtmlWordListCtrl) implement it, so a view
// switches between them with CopyStateFrom and never asks which one it holds.
//
// Rows are the shown words of the list, 0-based; groups are the list's categories in
// order. Setters return true when the value changed. Bad group indexes and the group
// questions AreAllGroupsExpanded and AreAllGroupsCollapsed with grouping off are
// std::invalid_argument; row indexes out of range are ignored (SelectOnly answers false).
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

  // The words and the rows that show them.
  virtual QWidget* GetWnd() = 0;
  virtual CoreLib::CPtr<DictLib::IResultWords> GetWords() = 0;
  virtual bool SetWords(DictLib::IResultWords* words, bool rebuild) = 0;
  virtual bool CopyStateFrom(IWordListCtrl* other) = 0;
  virtual bool Rebuild() = 0;
  virtual bool IsEmpty() = 0;
  virtual void Clear() = 0;
  virtual int GetCount() = 0;
  virtual CoreLib::CPtr<DictLib::IOutputWord> GetOutputWord(int i) = 0;

  // Groups.
  virtual bool SupportsGroups() = 0;
  virtual bool IsGroupingOn() = 0;
  virtual bool SetGrouping(bool on) = 0;
  virtual bool IsGroupExpanded(int g) = 0;
  virtual bool ExpandGroup(int g, bool expand) = 0;
  virtual bool ExpandAllGroups(bool expand) = 0;
  virtual bool AreAllGroupsExpanded() = 0;
  virtual bool AreAllGroupsCollapsed() = 0;

  // How the words are drawn.
  virtual DictLib::AccentOutputMode GetAccentMode() = 0;
  virtual std::uint32_t GetColor() = 0;  // 0x00BBGGRR
  virtual std::uint8_t GetFontSize() = 0;
  virtual bool SetAccentMode(DictLib::AccentOutputMode mode) = 0;
  virtual bool SetColor(std::uint32_t color) = 0;  // -1: system
  virtual bool SetFontSize(std::uint8_t level) = 0;
  virtual bool CanColorBy(DictLib::WordField field) = 0;
  virtual DictLib::WordField GetColoringType() = 0;
  virtual bool SetColoringType(DictLib::WordField field) = 0;
  virtual bool IsAutoColoring() = 0;
  virtual bool SetAutoColoring(bool on) = 0;
  virtual bool IsBoldShown() = 0;
  virtual bool ShowBold(bool on) = 0;
  virtual bool HasWordLinks() = 0;
  virtual bool SetWordLinks(bool on) = 0;
  virtual bool IsMarkingOn() = 0;
  virtual bool SetMarking(bool on) = 0;

  // Selection, focus and scrolling.
  virtual int GetSelectedIndex() = 0;
  virtual bool IsSelected(int i) = 0;
  virtual bool SetSelected(int i, bool on) = 0;
  virtual bool SelectAll() = 0;
  virtual bool ClearSelection() = 0;
  virtual bool GetSelection(std::vector<int>& rows) = 0;
  virtual bool SetSelection(const std::vector<int>& rows) = 0;
  virtual bool HasFocus() = 0;
  virtual void SetFocus() = 0;
  virtual int GetFocusedIndex() = 0;
  virtual bool IsFocused(int i) = 0;
  virtual bool SetFocused(int i, bool on) = 0;
  virtual bool SetSelectedAndFocused(int i, bool on) = 0;
  virtual bool SelectOnly(int i) = 0;
  virtual bool IsItemVisible(int i) = 0;
  virtual bool ScrollToTop(int i) = 0;
  virtual bool EnsureFocusedVisible() = 0;

  // Sorting.
  virtual DictLib::SortOrder GetSortOrder() = 0;
  virtual bool IsSortAscending() = 0;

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
