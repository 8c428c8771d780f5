// The view of the rhyme dictionary, the main road of the program: the user types a word,
// the view reads its filter panel into the rhyme query, runs the rhyme output over the
// shared rhyme dictionary, shows the rhymes in its result list and card, and puts into
// the panel how many rhymes each filter choice would give.
//
// The quality of the rhymes is chosen in one of two ways: in quality mode by the quality
// combo (six levels), in badness mode by two spins giving a badness range 0..5. A panel
// without a quality combo always works with the spins, so a query never runs with a
// quality the user cannot see or change.
#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "corelib/FastObject.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymedWords.h"
#include "views/DictDialogBar.h"
#include "views/DictViewEx.h"
#include "views/RhymeFilters.h"
#include "views/RhymeHtmlOutputForApp.h"

class CNumberComboBox;
class CSpinButtonCtrl;

class CRhymeView : public CDictViewEx {
  Q_OBJECT
 public:
  // The dictionaries the main frame shares between its views: empty and not loaded until
  // a view needs them.
  struct Dictionaries {
    CoreLib::CPtr<RhymeLib::RhymeDict> rhymes;
    CoreLib::CPtr<DictLib::MorphDict> morph;
    CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic;
  };

  CRhymeView(const Dictionaries& dictionaries, IViewHost* host, QWidget* parent = nullptr);
  ~CRhymeView() override;

  // --- Overrides ---
  void UpdateMenuPopup(QMenu* popup, int index, bool system) override;
  void OnInputTextChanged() override;
  void AttachFilterControls() override;
  void UpdateFilterCounts() override;
  bool NavigateBack() override;
  bool CancelInput() override;
  bool CanAddQueryToFavourites() const override { return false; }
  CoreLib::StrEx GetDictionaryTitle() override;
  CoreLib::StrEx GetDictionaryInfoHtml(const CoreLib::StrEx& text) override;
  CoreLib::StrEx BuildMessageHtml(DictLib::MessageType type, const CoreLib::StrEx& header,
                                  const CoreLib::StrEx& help,
                                  const CoreLib::StrEx& comment) override;
  bool CheckDictionaryAvailable() override;
  void UpdateListVisibility() override;
  void OnQueryFinished(bool result) override;
  CoreLib::CPtr<DictLib::ResultWords> GetResultWords() override;
  bool ExecuteQuery() override;
  bool RestoreResults(DictLib::ResultWords* words) override;
  bool CanQueryWord(const Word& word) override;
  void ResetFilters() override;
  bool AreFiltersAtDefaults() override;
  // "Сбросить фильтры" is enabled while the panel is enabled and off its defaults.
  void UpdateResetButton();
  bool ShowQueryWord(const Word& word) override;
  // The table's visible columns go into the settings, then the view's own state.
  bool SaveState() override;

  // --- Own operations ---
  bool ResetParameters();
  // The panel read into the output's parameters (the output's parameter loading).
  bool ReadFilterPanel();
  // The output's corrected parameters shown in the panel (the output's parameter saving).
  void ShowQueryParameters();
  void FilterToParameters(RhymeLib::RhymeQueryParameters& p);
  void SetBadnessMode(bool on);
  // Whether the quality is read from the badness spins.
  bool IsBadnessMode() const;
  void ShowModeControls();
  void EnableFilterControls(bool on);
  bool ClearResults();
  void ShowStartPage();
  // The start page is shown as an information message is.
  static constexpr CardKind kStartPageKind = CardPresenter::startPage;
  void UpdateQualityCounts();
  void OnBetterQuality();
  void OnWorseQuality();
  void OnModeButton();
  // A badness or syllable spin is about to step; false refuses the step.
  bool OnSpinStep(int id, int position, int delta);

  RhymeHtmlOutputForApp& GetOutput() { return output; }
  // The panel's values as the controls hold them (missing controls keep the values of
  // the output's parameters).
  RhymeFilters::PanelValues ReadPanelValues();

  // The selected words are filtered apart from the results: entering them shows all of
  // them (their own defaults); going back gives the results their filters again.
  void OnSelectedWordsShown(bool shown) override;

 protected:
  void OnInitialUpdate() override;
  void OnActivateView(bool activate) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The results' filters while the selected words are shown.
  std::optional<RhymeLib::RhymeQueryParameters> resultFilters;
  // The panel's controls and the view's handlers of them.
  std::vector<PanelBinding> PanelBindings();
  void FillCombos();
  void ShowPanelValues(const RhymeFilters::PanelValues& values);
  RhymeFilters::Defaults CurrentDefaults() const;
  bool IsSimpleLayout() const;
  void PostQuery() { PostQueryRequest(true); }

  Dictionaries dicts;
  RhymeHtmlOutputForApp output;
  CoreLib::CPtr<RhymeLib::RhymedWords> resultWords;
  QPointer<CNumberComboBox> partOfSpeechCombo;
  QPointer<CNumberComboBox> lexisCombo;
  QPointer<CSpinButtonCtrl> badnessLowerSpin;
  QPointer<CSpinButtonCtrl> badnessUpperSpin;
  QPointer<CNumberComboBox> qualityCombo;
  QPointer<CSpinButtonCtrl> syllableLowerSpin;
  QPointer<CSpinButtonCtrl> syllableUpperSpin;
  QPointer<CNumberComboBox> syllableCombo;
  bool badnessMode = false;
};
