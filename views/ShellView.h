// What the main frame and the view manager need of a dictionary view; the dictionary
// views implement it.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "dictlib/container/DictType.h"

class CShellView : public QWidget {
  Q_OBJECT
 public:
  // What a view lists: the dictionary's words near the typed text, the query history, the
  // favourites, or nothing (the card is shown).
  enum class ListMode : std::uint8_t { search, history, favorites, none };

  using QWidget::QWidget;
  ~CShellView() override;

  virtual DictLib::DictType GetDictType() const = 0;
  // The query word as typed, stresses included.
  virtual QString GetQueryWord() const = 0;
  virtual void QueryWord(const QString& word) = 0;
  // The clipboard query: the copied text as a query; `force` queries it even when it is
  // the text queried from the clipboard last.
  virtual void ClipboardQuery(const QString& text, bool force) = 0;

  // The card shows an information page (about or settings), or the dictionary's own
  // description.
  virtual bool IsInfoPageShown() const { return false; }
  virtual bool IsDescriptionShown() const { return false; }
  virtual void LeaveInfoPage() {}
  virtual void ShowDescription() {}

  // What the view lists; each view keeps its own.
  virtual ListMode GetListMode() const = 0;
  // Switches what the view lists; true when what it shows changed.
  virtual bool SetListMode(ListMode mode) = 0;
  // The query word was typed by the user (not carried from a link, the clipboard or
  // another view).
  virtual bool IsQueryTyped() const = 0;
  virtual void SetQueryTyped(bool typed) = 0;
  virtual bool HasHistory() const { return false; }
  virtual bool HasFavorites() const { return false; }

  // The pixels the view lacks, at its present width, to show its title whole.
  virtual int WidthLacking() const { return 0; }

  // Stops a running query at once.
  virtual void CancelOperation() {}
  // A query runs (it pumps events while it works).
  virtual bool IsBusy() const { return false; }
  // Called once after creation, before the view is first shown.
  virtual void InitialUpdate() {}
  // Writes what the view keeps between runs (its history); false when that failed.
  virtual bool SaveState() { return true; }
  // A command offered to the active view before the frame; true when handled.
  virtual bool OnCommand(int) { return false; }
};
