// The views of the XML dictionaries: synonyms, epithets and explanations. A query gives a
// page of HTML cards, one per entry found, from every dictionary of the view's kind at
// once (two synonym dictionaries answer together). While the user types, the list shows
// the headwords the dictionaries suggest. The filter panel holds the card options: how
// much of an entry to show (the detail list), whether linked entries are expanded in
// place, and whether the suggestions include reference entries.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <vector>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "morphology/MorphDict.h"
#include "semantics/SuggestedWords.h"
#include "semantics/XmlDict.h"
#include "views/DictDialogBar.h"
#include "views/DictView.h"
#include "views/XmlDictCards.h"

class CListCtrlEx;

class CXmlDictView : public CDictView {
  Q_OBJECT
 public:
  using Dictionaries = XmlDictCards::Dictionaries;

  // `morph` is the main frame's grammatical dictionary, attached to each loaded
  // dictionary for its lemma searches; it may be null.
  CXmlDictView(DictLib::DictType type, CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* host,
               QWidget* parent = nullptr);
  ~CXmlDictView() override;

  // --- Overrides ---
  void UpdateMenuPopup(QMenu* popup, int index, bool system) override;
  void OnInputTextChanged() override;
  bool ShowSearchList() override;
  void AttachFilterControls() override;
  void UpdateFilterCounts() override;
  CoreLib::StrEx GetDictionaryTitle() override;
  CoreLib::StrEx GetDictionaryInfoHtml(const CoreLib::StrEx& name) override;
  bool ShowDictionaryAbout(const CoreLib::StrEx& name) override;
  bool CheckDictionaryAvailable() override;
  void UpdateListVisibility() override;
  bool QueryLinkedWord(const Word& word, int homonym, int sense,
                       const CoreLib::StrEx& target) override;
  bool QueryWordFromLink(const Word& word) override;
  bool QuerySelectedItem() override;
  bool ShowCurrentHistoryWord() override;
  CoreLib::CPtr<DictLib::ResultWords> GetResultWords() override;
  bool ExecuteQuery() override;
  bool RestoreResults(DictLib::ResultWords* words) override;
  bool CanQueryWord(const Word& word) override;
  void AddToHistory() override;
  void TouchCurrentHistoryEntry() override;
  void ResetFilters() override;
  bool AreFiltersAtDefaults() override { return true; }

  // --- Own operations ---
  // The card of a word no dictionary of the view has: says so, and offers the headwords
  // nearest to it as links.
  bool ShowWordNotFound(const Word& query);
  bool SetDefaultCardOptions();
  void ShowCardOptions();
  void EnableCardOptions(bool on);
  // Num + and Num -: the next or previous enabled detail level, then the query again.
  bool StepDetailLevel(int step);
  bool ToggleExpandLinks();
  bool ToggleReferenceEntries();
  // The reference-entries box was clicked: the suggestions follow its state.
  void OnReferenceEntriesClicked();
  // A card option changed: the card is made again while it is shown.
  void OnCardOptionChanged();

  // --- State, for tests ---
  const Dictionaries& GetDictionaries() const { return dictionaries; }
  std::uint8_t GetDetailLevel() const { return detailLevel; }
  bool GetExpandLinks() const { return expandLinks; }
  bool GetReferenceEntries() const { return referenceEntries; }
  const XmlDictCards::FollowedLink& GetFollowedLink() const { return followedLink; }
  CListCtrlEx* GetDetailList() const { return detailList; }
  QAbstractButton* GetExpandLinksCheck() const { return expandLinksCheck; }
  QAbstractButton* GetReferenceEntriesCheck() const { return referenceCheck; }
  // The dictionaries that failed: not loaded, or found damaged by a query.
  const std::vector<XmlDictCards::Failure>& GetFailures() const { return failures; }
  // The detail levels the last page had content for (bit n: level n).
  std::uint8_t GetFoundLevels() const { return foundLevels; }

 protected:
  // Adds a dictionary object for each file configured for the view's type.
  template <class D>
  void CreateDictionaries();
  void OnInitialUpdate() override;
  // A card answers a word spelled so with every entry of it, whatever its stress.
  bool AsksTypedHomographsTogether() const override { return true; }
  bool eventFilter(QObject* watched, QEvent* e) override;

  Dictionaries dictionaries;

 private:
  // The panel's controls and the view's handlers of them.
  std::vector<PanelBinding> PanelBindings();
  bool AnyLinkExpansion() const;
  // Reruns the query when the card is shown, else sends the focus to the input.
  void RequeryOrFocus();
  // Adds the dictionaries (and the grammatical one) whose reads met damage to the
  // failures; whether one was new.
  bool NoteDamagedDictionaries();

  CoreLib::CPtr<DictLib::MorphDict> morphDict;
  CoreLib::CPtr<DictLib::ResultWords> resultWords;
  CoreLib::CPtr<SemanticsLib::SuggestedWords> suggestions;
  // The last query found no entry of the word: its card is the message that says so.
  bool wordNotFound = false;
  std::uint8_t detailLevel = 4;
  bool expandLinks = true;
  bool referenceEntries = true;
  XmlDictCards::FollowedLink followedLink;
  std::uint8_t foundLevels = 0;
  std::vector<XmlDictCards::Failure> failures;
  QPointer<QLabel> cardLabel;
  QPointer<CListCtrlEx> detailList;
  QPointer<QAbstractButton> expandLinksCheck;
  QPointer<QAbstractButton> referenceCheck;
};

class CSynonymView : public CXmlDictView {
  Q_OBJECT
 public:
  CSynonymView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* host, QWidget* parent = nullptr);
};

class CEpithetView : public CXmlDictView {
  Q_OBJECT
 public:
  CEpithetView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* host, QWidget* parent = nullptr);

 protected:
  void OnInitialUpdate() override;
};

class CExplanatoryView : public CXmlDictView {
  Q_OBJECT
 public:
  CExplanatoryView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* host,
                   QWidget* parent = nullptr);
};
