/*
 * Runs the grammatical dictionary view. It builds the filter panel's combos, copies them into the
 * output's query and morph parameters before each run and back onto the panel afterwards, and
 * chooses between the completion list, a word's paradigm page and a choice among lemmas. The
 * output calls loadParameters and saveParameters, so ReadFilterPanel and ShowQueryParameters
 * bracket every run. lemmaLinkPending carries a lemma and form set by a link, a list pick or a
 * history entry through the next ReadFilterPanel, which otherwise clears them; ExecuteQuery drops
 * the flag after one run. lastMode keeps the last non-pattern mode so that removing a "*" brings
 * it back.
 */
#include "views/MorphView.h"

#include <cstring>

#include "appdata/AppSettings.h"
#include "controls/ExceptionBoundary.h"
#include "controls/WordListColumns.h"
#include "controls/WordText.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/settings/GeneralSettings.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphSettings.h"
#include "platform/Resources.h"
#include "views/FilterPanelControls.h"

using Word = CWordView::Word;
using PanelControls::NameTableText;
using PanelControls::ResetCounts;
using PanelControls::SelectData;
using PanelControls::SetCheck;
using PanelControls::ShowCounts;
using PanelControls::ShowEmptyItems;

namespace {

enum : unsigned {
  kAboutDictionaries = 16,  // "О словарях"
  kFormsTitle = 1267,       // "Формы"
  kAllSyllables = 1273,     // "все"
  kEnterFinds = 2454,       // "Нажмите Enter, чтобы найти слова..."
};

// The longest word the grammatical card takes.
constexpr int kMaxWordLength = 30;

}  // namespace

// --- The output ---

bool MorphHtmlOutputForApp::loadParameters() { return _view->ReadFilterPanel(); }

// After a run, the panel shows the parameters the output actually used; this never reports
// failure.
bool MorphHtmlOutputForApp::saveParameters() {
  _view->ShowQueryParameters();
  return true;
}

void MorphHtmlOutputForApp::showMessageById(unsigned textId, unsigned helpId, unsigned commentId) {
  addErrorById(textId, helpId, commentId);
}

void MorphHtmlOutputForApp::writeHeadword(DictLib::QueryStatus status) {
  // The input shows the query word; only a predicted grammar needs a line of its own.
  if (status == DictLib::QueryStatus::presumably) DictLib::MorphHtmlOutput::writeHeadword(status);
}

// --- The view ---

CMorphView::CMorphView(CoreLib::CPtr<DictLib::MorphDict> morph,
                       CoreLib::CPtr<PhoneticsLib::PhoneticDict> phonetic, IViewHost* viewHost,
                       QWidget* parent)
    : CDictViewEx(DictLib::DictType(DictLib::DictType::morphologic), viewHost, parent),
      morphDict(std::move(morph)),
      phoneticDict(std::move(phonetic)),
      output(this) {
  // The output calls back into the view as its controller; the destructor detaches it so that no
  // call reaches a destroyed view.
  output.setController(this);
  SetSortKey(DictLib::WordField::partOfSpeech);
  SetPanelTemplates(PanelId::grammarPanel, PanelId::grammarPanel);
}

CMorphView::~CMorphView() { output.setController(nullptr); }

void CMorphView::OnInitialUpdate() {
  CWordListColumns columns = CWordListColumns::GrammaticalView();
  const DictLib::WordFieldSet mask = GetAppSettings().FormsEnabledColumns;
  // A stored column mask is applied only when its lowest bit is set; otherwise the grammatical
  // view's default columns stay.
  if (mask & 1) columns.SetVisibleMask(mask);
  GetTable()->SetColumns(columns);
  CDictViewEx::OnInitialUpdate();
  output.setDictionaries(CoreLib::LangRussian, morphDict.get(), phoneticDict.get());
  // The result list is created after the base initialisation and handed to the output, and it
  // sorts itself after every search.
  resultForms = CoreLib::CPtr<DictLib::ResultForms>(new DictLib::ResultForms());
  resultForms->setSortAfterSearch(true);
  output.setResultWords(resultForms.get());
  if (morphDict) {
    // The completion list needs the dictionary. Without morphDict, searchList stays empty, and
    // QueryWord and UpdateSearchList both test for that.
    searchList =
        CoreLib::CPtr<DictLib::ResultWords>(new DictLib::MorphSuggestedWords(morphDict.get(), 100));
    GetList()->SetWords(searchList.get(), true);
  }
  GetHistory()->SetOptions(GetDictType(), 1000, 64, false, false, nullptr);
  // The view shows the body of the output's pages: the card's own style comes once, here.
  const std::string_view css = Platform::embeddedResource("morph_card.css");
  if (!css.empty()) GetCard()->AddStyleText(CoreLib::StrEx(std::string(css).c_str()));
  // A click on a found word opens its card.
  GetCard()->SetWordLinks(true);
  GetTable()->SetWordLinks(true);
  SetListMode(ListMode::search);
  SetCardShown(false);
}

// --- The panel ---

std::vector<PanelBinding> CMorphView::PanelBindings() {
  namespace P = PanelId;
  using E = PanelEvent;
  const auto changed = [this] { OnFilterChanged(); };
  // When a combo closes with nothing chosen, focus goes to the input if it is empty, else to the
  // card.
  const auto closed = [this] {
    if (GetWordEdit()->GetWord().isEmpty())
      FocusInput();
    else
      FocusCard();
  };
  std::vector<PanelBinding> table = {
      {P::wordModeCombo, E::chosen, [this] { OnModeChanged(); }},
      {P::wordModeCombo, E::closedUnchosen, closed},
      {P::lemmasCheck, E::clicked, changed},
      {P::phoneticsCheck, E::clicked, [this] { OnPhoneticsClicked(); }},
      {P::resetFilters, E::clicked, [this] { OnResetFilters(); }},
  };
  // The three filter combos share one pair of handlers: a choice re-reads the panel, and closing
  // without a choice only moves focus.
  for (int combo : {P::partOfSpeechCombo, P::lexisCombo, P::syllablesCombo}) {
    table.push_back({combo, E::chosen, changed});
    table.push_back({combo, E::closedUnchosen, closed});
  }
  return table;
}

void CMorphView::AttachFilterControls() {
  // If the panel cannot be made, no control is fetched; every later use tests each control pointer
  // first.
  if (!CreateFilterPanel(PanelBindings())) return;
  CDictDialogBar* panel = GetFilterPanel();
  modeCombo = panel->GetControlAs<QComboBox>(PanelId::wordModeCombo);
  partOfSpeechCombo = panel->GetControlAs<CNumberComboBox>(PanelId::partOfSpeechCombo);
  lexisCombo = panel->GetControlAs<CNumberComboBox>(PanelId::lexisCombo);
  syllableCombo = panel->GetControlAs<CNumberComboBox>(PanelId::syllablesCombo);
  lemmasCheck = panel->GetControlAs<QAbstractButton>(PanelId::lemmasCheck);
  phoneticsCheck = panel->GetControlAs<QAbstractButton>(PanelId::phoneticsCheck);
  if (modeCombo) {
    modeCombo->clear();
    // Item i carries data i, so the combo index equals the MorphSearchMode value that GetMode and
    // SetMode use.
    for (int i = 0; i < MorphFilters::kModeCount; ++i)
      modeCombo->addItem(NameTableText(DictLib::MorphSearchMode::names(), i, true), i);
  }
  ResetParameters();
  // The category count is read only after ResetParameters has loaded the parameters it comes from.
  const int count = output.getMorphParameters().PartOfSpeechCount;
  if (partOfSpeechCombo) {
    partOfSpeechCombo->clear();
    // The "any" name comes first, then one item per category 0..count-1. This matches the shift by
    // one in MorphFilters::PartOfSpeechCategory.
    partOfSpeechCombo->AddItem(NameTableText(DictLib::PartOfSpeechCategory::names(),
                                             DictLib::PartOfSpeechCategory::any, false),
                               -1);
    for (int i = 0; i < count; ++i)
      partOfSpeechCombo->AddItem(NameTableText(DictLib::PartOfSpeechCategory::names(), i, false),
                                 -1);
    partOfSpeechCombo->specialItem = 0;
  }
  if (lexisCombo) {
    lexisCombo->clear();
    for (int i = 0; i < MorphFilters::kLexisItems; ++i)
      lexisCombo->AddItem(NameTableText(DictLib::FrequencyType::names(), i, true), -1);
    lexisCombo->specialItem = 0;
  }
  if (syllableCombo) {
    syllableCombo->clear();
    // Nine items, "все", "1".."7" and ">7", in the order the MorphFilters syllable functions
    // assume.
    syllableCombo->AddItem(UiString(kAllSyllables), -1);
    for (int i = 1; i < MorphFilters::kLongWordsItem; ++i)
      syllableCombo->AddItem(QString::number(i), -1);
    syllableCombo->AddItem(QStringLiteral(">7"), -1);
    syllableCombo->specialItem = 0;
  }
  // The filters are reset last, so the freshly filled combos show the defaults.
  ResetFilters();
}

int CMorphView::GetMode() const {
  // Falls back to the stored MorphMode when the combo is missing or has nothing selected.
  return modeCombo && modeCombo->currentIndex() >= 0 ? modeCombo->currentIndex()
                                                     : int(output.getMorphParameters().MorphMode);
}

bool CMorphView::ReadFilterPanel() {
  // The parameter blocks are copied, changed and written back whole.
  DictLib::QueryParameters q = output.getParameters();
  q.QueryLang = CoreLib::LangRussian;
  q.DictType = DictLib::DictType(DictLib::DictType::morphologic);
  q.InterfaceLang = CoreLib::LangRussian;
  q.QueryText = GetInputWord().toMarkedText(true);
  q.AccentOutput = GetAccentOutputMode();
  output.getParameters() = q;

  DictLib::MorphQueryParameters p = output.getMorphParameters();
  // Unless a link, list pick or history entry has just set a lemma and form, both are cleared, so
  // a typed query is not narrowed to an earlier word's paradigm.
  if (!lemmaLinkPending) {
    p.FormId = DictLib::FormId();
    p.setGramFilter(DictLib::DGramInfo());
  }
  p.Sorting = GetSortOrder();
  p.AscendingOrder = GetResults().IsAscending();
  // A negative mode (no selection) is taken as 0, word mode.
  p.MorphMode = DictLib::MorphSearchMode(std::uint8_t(GetMode() < 0 ? 0 : GetMode()));
  const int count = p.PartOfSpeechCount;
  if (partOfSpeechCombo)
    p.PartOfSpeech = DictLib::PartOfSpeechCategory(std::uint8_t(
        MorphFilters::PartOfSpeechCategory(partOfSpeechCombo->GetSelectedData(), count)));
  if (syllableCombo) p.Syllables = MorphFilters::SyllableRange(syllableCombo->GetSelectedData());
  // An unselected lexis combo leaves the previous frequency type in place.
  if (lexisCombo && lexisCombo->GetSelectedData() >= 0)
    p.FrequencyType = DictLib::FrequencyType(std::uint8_t(lexisCombo->GetSelectedData()));
  if (lemmasCheck) p.LemmasSearch = lemmasCheck->isChecked();
  // ё variants are searched on every run, whatever the panel shows.
  p.YoVariantsSearch = true;
  if (phoneticsCheck) p.TranscriptionsShow = phoneticsCheck->isChecked();
  output.getMorphParameters() = p;
  return true;
}

void CMorphView::ShowQueryParameters() {
  const DictLib::MorphQueryParameters& p = output.getMorphParameters();
  // A mode outside the combo's four items leaves the combo's selection as it is.
  if (modeCombo && p.MorphMode < MorphFilters::kModeCount) modeCombo->setCurrentIndex(p.MorphMode);
  SelectData(partOfSpeechCombo,
             MorphFilters::PartOfSpeechItem(p.PartOfSpeech, p.PartOfSpeechCount));
  SelectData(lexisCombo, p.FrequencyType);
  SelectData(syllableCombo, MorphFilters::SyllableItem(p.Syllables));
  SetCheck(lemmasCheck, p.LemmasSearch);
  SetCheck(phoneticsCheck, p.TranscriptionsShow);
}

bool CMorphView::ResetParameters() {
  // When the output cannot reset, the sort order and lastMode keep their values.
  if (!output.resetParameters()) return false;
  const DictLib::MorphQueryParameters& p = output.getMorphParameters();
  Results().SetSort(p.Sorting, p.AscendingOrder);
  // Only a non-pattern mode inside the combo's range becomes lastMode, so a restored pattern keeps
  // the previous prefix, suffix or word mode.
  if (p.MorphMode != DictLib::MorphSearchMode::pattern && p.MorphMode < MorphFilters::kModeCount)
    lastMode = p.MorphMode;
  return true;
}

void CMorphView::ResetFilters() {
  // Only the four filters go back to their defaults; mode, sorting and the transcriptions check
  // stay as they are.
  DictLib::MorphQueryParameters p = output.getMorphParameters();
  p.FrequencyType = DictLib::FrequencyType(DictLib::FrequencyType::any);
  p.LemmasSearch = false;
  p.Syllables = MorphFilters::kAllSyllables;
  p.PartOfSpeech = DictLib::PartOfSpeechCategory(DictLib::PartOfSpeechCategory::any);
  output.getMorphParameters() = p;
  ShowEmptyItems(partOfSpeechCombo);
  ShowEmptyItems(lexisCombo);
  ShowEmptyItems(syllableCombo);
  ShowQueryParameters();
  UpdateResetButton();
}

bool CMorphView::AreFiltersAtDefaults() {
  const DictLib::MorphQueryParameters& p = output.getMorphParameters();
  return p.PartOfSpeech == DictLib::PartOfSpeechCategory::any &&
         p.Syllables == MorphFilters::kAllSyllables &&
         p.FrequencyType == DictLib::FrequencyType::any && !p.LemmasSearch;
}

void CMorphView::EnableFilterControls(bool on) {
  // The mode combo and the transcriptions check are not in this set; UpdateListVisibility enables
  // them by its own rules.
  for (QWidget* w :
       {static_cast<QWidget*>(partOfSpeechCombo.data()), static_cast<QWidget*>(lexisCombo.data()),
        static_cast<QWidget*>(syllableCombo.data()), static_cast<QWidget*>(lemmasCheck.data())})
    if (w) w->setEnabled(on);
  // Kept for UpdateResetButton, which offers the reset only while the filters are usable.
  filtersEnabled = on;
  UpdateResetButton();
}

void CMorphView::UpdateResetButton() {
  if (!GetFilterPanel()) return;
  // A button that would change nothing is not offered.
  if (QWidget* reset = GetFilterPanel()->GetControl(PanelId::resetFilters))
    reset->setEnabled(filtersEnabled && !AreFiltersAtDefaults());
}

void CMorphView::OnPhoneticsClicked() {
  // The card shows the transcriptions or not: its word is asked again.
  if (!IsCardShown() || IsShowingSelected() || IsChoicePending()) return;
  // The flag keeps the shown lemma and form through ReadFilterPanel, so the rerun shows the same
  // paradigm with or without transcriptions.
  lemmaLinkPending = true;
  PostQueryRequest(true);
}

void CMorphView::OnFilterChanged() {
  ReadFilterPanel();
  UpdateResetButton();
  // A shown card is rerun with the new filters; otherwise only the completion list is filtered
  // again.
  if (IsCardShown())
    PostQueryRequest(true);
  else
    ShowSearchList();
}

void CMorphView::OnModeChanged() {
  ReadFilterPanel();
  const int mode = GetMode();
  if (mode != DictLib::MorphSearchMode::pattern) lastMode = mode;
  // Mode 0 is word mode: it returns to the completion list instead of running a query.
  if (mode == 0) {
    ShowSearchList();
    return;
  }
  SetCardShown(false);
  // A pattern mode with no "*" in the input has nothing to run yet, so focus goes to the input.
  if (mode == DictLib::MorphSearchMode::pattern && !InputHasWildcard())
    FocusInput();
  else
    PostQueryRequest(true);
}

bool CMorphView::SetMode(int mode) {
  DictLib::MorphQueryParameters& p = output.getMorphParameters();
  // Returns false when nothing changes, so the combo and lastMode are touched only on a real
  // change.
  if (mode == p.MorphMode) return false;
  p.MorphMode = DictLib::MorphSearchMode(std::uint8_t(mode));
  if (modeCombo) modeCombo->setCurrentIndex(mode);
  if (mode != DictLib::MorphSearchMode::pattern) lastMode = mode;
  return true;
}

bool CMorphView::IsChoicePending() const { return output.needsLemmaChoice(); }

void CMorphView::OnInputTextChanged() {
  ShowEmptyItems(partOfSpeechCombo);
  ShowEmptyItems(lexisCombo);
  ShowEmptyItems(syllableCombo);
  const bool pattern = InputHasWildcard();
  // ModeOfInput only looks for "*", so the input is reduced to "*" or empty. A wildcard gives mode
  // 3, the pattern; without one, lastMode comes back.
  const int mode =
      MorphFilters::ModeOfInput(pattern ? CoreLib::StrEx("*") : CoreLib::StrEx(), lastMode);
  SetMode(mode);
  // While the input has a wildcard, the "*" decides the mode, so the combo is locked.
  if (modeCombo) modeCombo->setEnabled(!pattern);
  // Typing into a shown card in a non-word mode, or typing any wildcard, clears the card and shows
  // the Enter hint. Word mode without a wildcard goes on to the base handler's completion.
  if ((IsCardShown() && mode != 0) || pattern) {
    // A prefix, suffix or pattern is not listed while typed: the old results go.
    GetCard()->SetWords(nullptr, false);
    GetCard()->ClearBody();
    SetShowSelected(false);
    ForgetListBehindCard();
    if (!IsCardShown()) SetCardShown(true);
    UpdateListVisibility();
    if (GetFilterPanel()) GetFilterPanel()->RefreshDictionaryList();
    // Not an empty card: what Enter will do.
    ShowMessageCard(DictLib::MessageType::info,
                    CoreLib::loadLangString(kEnterFinds, CoreLib::LangNotSet), CoreLib::StrEx(),
                    CoreLib::StrEx());
    UpdateToolBarState();
    return;
  }
  CDictViewEx::OnInputTextChanged();
}

bool CMorphView::QueryWord(const Word& word) {
  const bool typed = IsQueryTyped();
  SetInputWord(word);
  // ShowSearchList runs inside the test itself. A typed word in word mode with more than one
  // suggestion stays in the list to be picked, and false tells the caller that no query was
  // posted.
  if (typed && GetMode() == 0 && !InputHasWildcard() && ShowSearchList() && searchList &&
      searchList->getCount() > 1)
    return false;
  // The argument is false only when the card is hidden and the stored list mode is history.
  PostQueryRequest(IsCardShown() || GetStoredListMode() != ListMode::history);
  return true;
}

void CMorphView::UpdateMenuPopup(QMenu* popup, int index, bool system) {
  CDictViewEx::UpdateMenuPopup(popup, index, system);
  // Word forms have no rhyme badness to sort by.
  if (QAction* badness = GetRouter().GetAction(ResultCommand::sortByBadness);
      popup && badness && popup->actions().contains(badness))
    popup->removeAction(badness);
}

QString CMorphView::GetViewTitle() {
  // "Формы" titles only a word's own page; info pages, selected words and the lemma choice keep
  // the base title.
  if (IsCardShown() && !IsInfoPageKind(GetCardKind()) && !IsShowingSelected() && !IsChoicePending())
    return UiString(kFormsTitle);
  return CDictViewEx::GetViewTitle();
}

bool CMorphView::ShowDictionaryAbout(const CoreLib::StrEx& text) {
  CDictViewEx::ShowDictionaryAbout(text);
  // The page describes both the grammatical and the orthoepic dictionary.
  Word title(CoreLib::loadLangString(kAboutDictionaries, CoreLib::LangRussian).c_str());
  // The heading's main stress is undetermined and its second and third stresses are cleared, so no
  // stored stress carries over into the input.
  title.accent = std::int8_t(CoreLib::kStressUndetermined);
  title.accent2 = title.accent3 = CoreLib::kNoStress;
  SetInputWord(title);
  return true;
}

bool CMorphView::CanAddQueryToFavourites() const {
  // A word's page, not a list of found words to choose from.
  return IsCardShown() && !GetCard()->GetWords().get() && !GetCard()->IsEmpty();
}

bool CMorphView::IsCardWithoutFavourites() const {
  // A card holding a list of words offers no favourites.
  return IsCardShown() && GetCard()->GetWords().get();
}

Word CMorphView::GetInputWord() const {
  // Mode 1 appends "*" and mode 2 prepends it, so "дом" in mode 1 queries "дом*". A typed wildcard
  // forces mode 3, which passes the word through unchanged.
  return MorphFilters::QueryWordOfMode(GetWordEdit()->GetWord(),
                                       InputHasWildcard() ? 3 : GetMode());
}

void CMorphView::UpdateFilterCounts() {
  // Counts are refreshed only for prefix, suffix or pattern results, for the selected words and
  // for a lemma choice. A word-mode paradigm leaves the combos as they are.
  if (GetMode() != 0 || IsShowingSelected() || IsChoicePending()) {
    DictLib::IResultWords* w = GetShownWords();
    if (w) {
      // The same truncation flag from the shown words marks all three combos' counts.
      const bool truncated = w->getShownStateFlag();
      CoreLib::Array<int> counts;
      w->countCategories(DictLib::WordField::gramInfo, counts);
      ShowCounts(
          partOfSpeechCombo,
          MorphFilters::PartOfSpeechCounts(counts, output.getMorphParameters().PartOfSpeechCount),
          truncated, false);
      w->countCategories(DictLib::WordField::frequency, counts);
      ShowCounts(lexisCombo, MorphFilters::LexisCounts(counts), truncated, false);
      w->countCategories(DictLib::WordField::syllables, counts);
      ShowCounts(syllableCombo, MorphFilters::SyllableCounts(counts), truncated, false);
    }
  }
  // Focus moves to the card whether or not the counts changed.
  FocusCard();
}

bool CMorphView::NavigateBack() {
  // A message card with nothing behind it in the history stays where it is.
  if (IsCardShown() && IsMessageKind(GetCardKind()) && !GetHistory()->GetCurrentEntry())
    return false;
  return CDictViewEx::NavigateBack();
}

CoreLib::StrEx CMorphView::GetDictionaryTitle() {
  return morphDict ? morphDict->getTitle() : CoreLib::StrEx();
}

CoreLib::StrEx CMorphView::GetDictionaryInfoHtml(const CoreLib::StrEx& text) {
  CoreLib::StrEx html = text;
  if (morphDict) html += CardPresenter::DescriptionCard(*morphDict);
  // The newline separates the two descriptions; the phonetic one is added only when that
  // dictionary is loaded.
  html += "\n";
  if (phoneticDict && phoneticDict->isLoaded())
    html += CardPresenter::DescriptionCard(*phoneticDict);
  return html;
}

bool CMorphView::CheckDictionaryAvailable() {
  // On a load failure the failed path is reported, and history, meter and input stay untouched.
  if (!output.loadDictionaryOnDemand()) {
    TellLoadFailure(output.getLoadFailedPath());
    return false;
  }
  // Without a loaded phonetic dictionary, the transcriptions check is hidden.
  if (phoneticsCheck && (!phoneticDict || !phoneticDict->isLoaded())) phoneticsCheck->hide();
  GetHistory()->SetDictionary(morphDict.get());
  GetHistory()->Load();
  GetWordInput()->ReloadHistory();
  output.setMeter(this);
  // Runs last, so the mode and card match the current input once the dictionary and history are
  // ready.
  OnInputTextChanged();
  return true;
}

void CMorphView::UpdateListVisibility() {
  CDictViewEx::UpdateListVisibility();
  // Remembered so that RefreshResultList can tell when the layout changed since the list was
  // built.
  shownResultLayout = GetResultViewMode();
  const bool dictionaryCard = GetCardKind() == CardKind::dictionary;
  // Filters are usable only on a dictionary card, in search-list mode or during a lemma choice.
  EnableFilterControls(dictionaryCard &&
                       (GetStoredListMode() == ListMode::search || IsChoicePending()));
  if (modeCombo)
    modeCombo->setEnabled(dictionaryCard && !InputHasWildcard() &&
                          !(GetStoredListMode() != ListMode::search && !IsCardShown()));
  if (phoneticsCheck) phoneticsCheck->setEnabled(GetCardKind() == CardKind::dictionary);
  // Back in the completion list without a wildcard, the mode returns to word and the counts are
  // cleared.
  if (!IsCardShown() && GetStoredListMode() == ListMode::search && !InputHasWildcard()) {
    SetMode(0);
    ResetCounts(partOfSpeechCombo);
    ResetCounts(lexisCombo);
    ResetCounts(syllableCombo);
  }
}

void CMorphView::OnQueryFinished(bool result) {
  // A successful word-mode run showing a paradigm disables the filters. A failed run, another
  // mode, the selected words or a lemma choice leave them on.
  EnableFilterControls(!(result && GetMode() == 0 && !IsShowingSelected() && !IsChoicePending()));
}

bool CMorphView::ShowCurrentHistoryWord() {
  if (!GetHistory()->GetCurrentEntry()) return false;
  AttachSelectedList();
  const MorphFilters::HistoryWord h =
      MorphFilters::FromHistoryWord(GetHistory()->GetCurrentWord(), lastMode);
  // The mode is set before the input, so the stripped word is shown under its mode. For example,
  // "дом*" stored with lastMode 1 comes back as "дом" in mode 1.
  SetMode(h.mode);
  SetInputWord(h.word);
  return true;
}

bool CMorphView::QueryLinkedWord(const Word& word, int lemmaId, int formIndex,
                                 const CoreLib::StrEx&) {
  // Without both a lemma id and a form index, the link is not handled here.
  if (lemmaId == -1 || formIndex == -1) return false;
  // The picked word's own lemma and form: the next run shows its paradigm.
  DictLib::MorphQueryParameters& p = output.getMorphParameters();
  // The filter goes first: setting it drops a chosen lemma.
  p.setGramFilter(DictLib::DGramInfo());
  p.FormId = DictLib::FormId(std::uint32_t(lemmaId), formIndex);
  // Keeps this FormId through the ReadFilterPanel of the run that QueryWord posts.
  lemmaLinkPending = true;
  SetMode(0);
  SetQueryTyped(false);
  QueryWord(word);
  return true;
}

bool CMorphView::QueryWordFromLink(const Word& word) {
  DictLib::MorphQueryParameters& p = output.getMorphParameters();
  // A plain link drops any chosen lemma and grammar filter, so the word is looked up afresh in
  // word mode.
  p.FormId = DictLib::FormId();
  p.setGramFilter(DictLib::DGramInfo());
  SetMode(0);
  SetQueryTyped(false);
  return QueryWord(word);
}

bool CMorphView::QueryPhrase(const DictLib::FormAndLemma& form) {
  // A word picked from a list carries its lemma and form: the run shows that paradigm
  // rather than asking again which of the word's lemmas is meant.
  DictLib::MorphQueryParameters& p = output.getMorphParameters();
  // A lemma id at or above kNoLemmaId names no lemma, so the form's grammar filters the run
  // instead.
  if (form.lemmaId >= DictLib::kNoLemmaId) {
    p.setGramFilter(form.gramInfo);
    p.FormId = DictLib::FormId();
  } else {
    // The filter goes first: setting it drops a chosen lemma.
    p.setGramFilter(DictLib::DGramInfo());
    p.FormId = DictLib::FormId(form.lemmaId, form.formIndex);
  }
  lemmaLinkPending = true;
  SetMode(0);
  SetQueryTyped(false);
  QueryWord(Word(form));
  return true;
}

void CMorphView::AddToHistory() {
  // The entry keeps the lemma and form the card showed, so going back to it shows the
  // same paradigm rather than the choice among the word's lemmas.
  DictLib::Phrase phrase;
  // historyWord is the output's normalised word from the last run, not the raw input text.
  phrase.fromAccentedWord(historyWord);
  DictLib::FormId form;
  const CoreLib::CPtr<DictLib::FormAndLemma>& chosen = output.getChosenLemma();
  // A form is stored only for a chosen real lemma with no choice still pending; otherwise the
  // entry keeps an empty FormId.
  if (chosen.get() && !IsChoicePending() && chosen->lemmaId < DictLib::kNoLemmaId)
    form = DictLib::FormId(chosen->lemmaId, chosen->formIndex);
  const DictLib::MorphQueryParameters& p = output.getMorphParameters();
  CoreLib::CPtr<HistoryEntry> entry(new HistoryEntry(phrase.toAccentedWord(), p.gramFilter(), form,
                                                     DictLib::ResultParameters(),
                                                     GetHistoryEntryKind()));
  GetHistory()->AddEntry(entry);
}

void CMorphView::QueryCurrentWord(bool addToHistory, bool post) {
  // Back and forward show an entry's own lemma and form. With no entry (nothing asked
  // yet) the input's word is queried as it stands.
  const CoreLib::CPtr<HistoryEntry> entry = GetHistory()->GetCurrentEntry();
  // An entry of another word (the input was typed since) lends it no lemma.
  if (entry.get() && CoreLib::StrEx(GetHistory()->GetCurrentWord().c_str())
                             .compare(GetWordEdit()->GetWord().c_str()) == 0) {
    DictLib::MorphQueryParameters& p = output.getMorphParameters();
    p.setGramFilter(DictLib::DGramInfo());
    // The entry's stored integer is unpacked into lemma and form; an entry without one clears the
    // form.
    p.FormId = entry->HasFormId() ? DictLib::FormId::unpack(std::uint32_t(entry->formId))
                                  : DictLib::FormId();
    lemmaLinkPending = true;
  }
  CDictViewEx::QueryCurrentWord(addToHistory, post);
}

bool CMorphView::ShowSearchList() {
  // Only a word typed in word mode is completed from the dictionary.
  if (GetMode() != 0 || InputHasWildcard() || IsMessageKind(GetCardKind())) return false;
  ResetCounts(partOfSpeechCombo);
  ResetCounts(lexisCombo);
  ResetCounts(syllableCombo);
  return CDictViewEx::ShowSearchList();
}

bool CMorphView::UpdateSearchList() {
  // Each setter reports whether it changed the list. Because the setter comes before the "||
  // changed", every setter runs even after an earlier one has reported a change.
  bool changed = CDictViewEx::UpdateSearchList();
  if (!searchList) return changed;
  // The panel is read first, so the list's filters match the combos.
  ReadFilterPanel();
  const DictLib::MorphQueryParameters& p = output.getMorphParameters();
  changed = searchList->setGramFilter(p.PartOfSpeech.getGramInfo()) || changed;
  changed = searchList->setSyllableRange(p.Syllables.lo, p.Syllables.hi) || changed;
  changed = searchList->setFrequencyType(p.FrequencyType) || changed;
  changed = searchList->setFilterFlag(p.LemmasSearch) || changed;
  return changed;
}

CoreLib::CPtr<DictLib::ResultWords> CMorphView::GetResultWords() {
  return CoreLib::CPtr<DictLib::ResultWords>(resultForms.get());
}

bool CMorphView::ExecuteQuery() {
  const bool result = output.run(DictLib::OutputMode::bodyChunks);
  const Word& normalised = output.getQueryWord();
  // An empty normalised word keeps the previous historyWord for AddToHistory.
  if (!normalised.isEmpty()) historyWord = normalised;
  // The lemma carry-over lasts for exactly one run.
  lemmaLinkPending = false;
  return result;
}

bool CMorphView::RestoreResults(DictLib::ResultWords* words) {
  // Null words are refused before they reach the output.
  return words && output.setResultWords(words);
}

bool CMorphView::CanQueryWord(const Word& word) {
  // Words over 30 characters, or a missing or unloaded dictionary, are refused without a lookup.
  // Otherwise a word is queryable when at least one lemma with the same stress matches.
  if (word.length() > kMaxWordLength || !morphDict || !morphDict->isLoaded()) return false;
  DictLib::Lemmas lemmas(morphDict.get());
  lemmas.searchLemmaThenForm(DictLib::Form(word),
                             DictLib::LemmaFlag::sameStress | DictLib::LemmaFlag::uniqueLemmas);
  return lemmas.count() > 0;
}

void CMorphView::RefreshResultList() {
  if (!IsDictionaryCardShown()) return;
  // The layout is rebuilt first when it changed since the list was last shown.
  if (GetResultViewMode() != shownResultLayout) UpdateListVisibility();
  // A word's page is the output's own HTML; only a list to choose from, or the selected
  // words, is drawn from the words.
  IWordListCtrl* shown = GetCardList();
  shown->SetWords(IsShowingSelected() || IsChoicePending() ? GetShownWords() : nullptr, false);
  shown->Rebuild();
}

int CMorphView::GetResultViewMode() const {
  // A word's page always uses layout 0, whatever layout is stored.
  return IsShowingSelected() || IsChoicePending() ? CDictViewEx::GetResultViewMode() : 0;
}

void CMorphView::OnBodyDone() {
  RefreshResultList();
  // A word's page goes into the card at once; found words are shown by the list.
  if (GetCard()->isVisible() && GetCardKind() == CardKind::dictionary && !IsShowingSelected() &&
      !IsChoicePending()) {
    GetCard()->ClearBody();
    GetCard()->AppendHtml(output.getBody());
  }
  // While busy, the tooltip is posted through a guarded call to run later, rather than shown
  // inside this callback.
  if (IsBusy()) ExceptionBoundary::PostGuarded(this, [this] { ShowMessageTooltip(); });
}

bool CMorphView::ShowQueryWord(const Word& word) {
  // Only word mode writes the normalised word back into the input; the other modes keep the typed
  // prefix, suffix or pattern.
  if (GetMode() == 0) SetInputWord(word);
  return true;
}

bool CMorphView::SaveState() {
  GetAppSettings().FormsEnabledColumns = GetTable()->GetColumns().GetVisibleMask();
  // The mode is stored as word mode, so the next start opens in word mode whatever was last shown.
  output.getMorphParameters().MorphMode = DictLib::MorphSearchMode(DictLib::MorphSearchMode::word);
  output.storeParameters();
  return CDictViewEx::SaveState();
}
