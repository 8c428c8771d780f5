// The view of the grammatical dictionary: the user types a word or a pattern; a query that
// finds one word shows its paradigm card, one that finds several (a prefix, suffix or
// pattern query) lists them with their counts per part of speech, lexis and syllables,
// and a pick from that list shows the picked word's card. While the input is typed the
// list shows the dictionary's words that begin with it.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>

#include "controls/NumberComboBox.h"
#include "corelib/FastObject.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "views/DictDialogBar.h"
#include "views/DictViewEx.h"
#include "views/MorphFilters.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/MorphSuggestedWords.h"
#include "wordforms/ResultForms.h"

class CMorphView;

// The grammatical output as the view runs it: the parameters come from the view's panel
// and go back to it; the found words go to the view's list, not into the page.
class MorphHtmlOutputForApp : public DictLib::MorphHtmlOutput {
 public:
  explicit MorphHtmlOutputForApp(CMorphView* view) : _view(view) {}

  bool loadParameters() override;
  bool saveParameters() override;
  void showMessageById(unsigned textId, unsigned helpId = 0, unsigned commentId = 0) override;
  void writeFoundWordsTable() override {}
  void writeLemmaLink(DictLib::QueryStatus) override {}
  void writeHeadword(DictLib::QueryStatus status) override;

 private:
  CMorphView* _view;
};

class CMorphView : public CDictViewEx {
  Q_OBJECT
 public:
  CMorphView(CoreLib::CPtr<DictLib::MorphDict> morph,
             CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic, IViewHost* host,
             QWidget* parent = nullptr);
  ~CMorphView() override;

  // --- Overrides ---
  bool QueryWord(const Word& word) override;
  void UpdateMenuPopup(QMenu* popup, int index, bool system) override;
  QString GetViewTitle() override;
  void OnInputTextChanged() override;
  void AttachFilterControls() override;
  void UpdateFilterCounts() override;
  bool NavigateBack() override;
  bool CanAddQueryToFavourites() const override;
  bool IsCardWithoutFavourites() const override;
  CoreLib::StrEx GetDictionaryTitle() override;
  CoreLib::StrEx GetDictionaryInfoHtml(const CoreLib::StrEx& text) override;
  bool ShowDictionaryAbout(const CoreLib::StrEx& text) override;
  Word GetInputWord() const override;
  bool CheckDictionaryAvailable() override;
  void UpdateListVisibility() override;
  void OnQueryFinished(bool result) override;
  void AddToHistory() override;
  void QueryCurrentWord(bool addToHistory, bool post) override;
  bool ShowCurrentHistoryWord() override;
  bool QueryLinkedWord(const Word& word, int lemmaId, int formIndex,
                       const CoreLib::StrEx& target) override;
  bool QueryWordFromLink(const Word& word) override;
  bool QueryPhrase(const DictLib::FormAndLemma& form) override;
  bool ShowSearchList() override;
  bool UpdateSearchList() override;
  CoreLib::CPtr<DictLib::ResultWords> GetResultWords() override;
  bool ExecuteQuery() override;
  bool RestoreResults(DictLib::ResultWords* words) override;
  bool CanQueryWord(const Word& word) override;
  void ResetFilters() override;
  bool AreFiltersAtDefaults() override;
  void RefreshResultList() override;
  int GetResultViewMode() const override;
  void OnBodyDone() override;
  bool ShowQueryWord(const Word& word) override;
  bool SaveState() override;

  // --- Own operations ---
  bool ResetParameters();
  bool ReadFilterPanel();
  void ShowQueryParameters();
  void OnModeChanged();
  void OnFilterChanged();
  bool SetMode(int mode);
  void EnableFilterControls(bool on);
  // The panel's reset button is enabled while a filter is away from its default.
  void UpdateResetButton();

  MorphHtmlOutputForApp& GetOutput() { return output; }
  int GetMode() const;
  CNumberComboBox* GetSyllableCombo() const { return syllableCombo; }
  CNumberComboBox* GetPartOfSpeechCombo() const { return partOfSpeechCombo; }
  QComboBox* GetModeCombo() const { return modeCombo; }

 protected:
  void OnInitialUpdate() override;

 private:
  // The panel's controls and the view's handlers of them.
  std::vector<PanelBinding> PanelBindings();
  void OnPhoneticsClicked();
  // A choice among several found words is pending: the card lists them.
  bool IsChoicePending() const;

  CoreLib::CPtr<DictLib::MorphDict> morphDict;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> phoneticDict;
  MorphHtmlOutputForApp output;
  CoreLib::CPtr<DictLib::ResultForms> resultForms;
  QPointer<QComboBox> modeCombo;
  QPointer<CNumberComboBox> partOfSpeechCombo;
  QPointer<CNumberComboBox> lexisCombo;
  QPointer<CNumberComboBox> syllableCombo;
  QPointer<QAbstractButton> lemmasCheck;
  bool filtersEnabled = true;
  QPointer<QAbstractButton> phoneticsCheck;
  bool lemmaLinkPending = false;
  int shownResultLayout = -1;
  int lastMode = 0;
};
