/*
 * Runs the rhyme dictionary view. The filter panel's combos and spins are bound to handlers that
 * update the reset button and post a query. The output pulls the panel into the query's parameters
 * through ReadFilterPanel and pushes the corrected parameters back through ShowQueryParameters,
 * and RhymeFilters keeps every value rule. The view switches between the quality combo and two
 * badness spins, and catches the numeric-pad signs across the application to step the quality. It
 * shows the start card whenever the input is empty and the card is shown, and labels the combos
 * with per-category counts of the shown list.
 */
#include "views/RhymeView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "appdata/AppSettings.h"
#include "controls/ExceptionBoundary.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"
#include "controls/WordListColumns.h"
#include "controls/WordText.h"
#include "corelib/HtmlText.h"
#include "corelib/ResourceString.h"
#include "dictlib/results/RhymeQuality.h"
#include "dictlib/settings/GeneralSettings.h"
#include "rhymelib/RhymeSettings.h"
#include "views/FilterPanelControls.h"

using Word = CWordView::Word;
using PanelControls::NameTableText;
using PanelControls::ResetCounts;
using PanelControls::SelectData;
using PanelControls::ShowCounts;
using PanelControls::ShowEmptyItems;
using RhymeFilters::PanelValues;

namespace {

// Resource ids for strings and HTML pages, loaded through UiString, loadLangString and
// loadHtmlResource.
enum : unsigned {
  kAllSyllables = 1273,  // "все"
  kBadnessCaption = 57703,
  kQualityCaption = 57686,
  kBadnessComment = 57849,
  kOtherQualityHelp = 1530,
  kStartPage = 1023,
  kOtherQualityPage = 1024,
};

// The longest word the rhyme dictionary holds.
constexpr int kMaxWordLength = 30;

// These helpers do nothing for a null control, so the same calls serve panel layouts that lack a
// control.
void SetVisible(QWidget* w, bool on) {
  if (w) w->setVisible(on);
}

void SetEnabled(QWidget* w, bool on) {
  if (w) w->setEnabled(on);
}

// The spin's buddy edit shares the spin's fate: shown, hidden and enabled together.
void SetSpinVisible(CSpinButtonCtrl* spin, bool on) {
  if (!spin) return;
  spin->setVisible(on);
  if (spin->GetBuddy()) spin->GetBuddy()->setVisible(on);
}

void SetSpinEnabled(CSpinButtonCtrl* spin, bool on) {
  if (!spin) return;
  spin->setEnabled(on);
  if (spin->GetBuddy()) spin->GetBuddy()->setEnabled(on);
}

void SetSpin(CSpinButtonCtrl* spin, int position) {
  // The position is written only when it differs from the spin's current one.
  if (spin && spin->GetPos() != position) spin->SetPos(position);
}

}  // namespace

// --- The output's parameters come from the panel ---

bool RhymeHtmlOutputForApp::loadParameters() { return _view->ReadFilterPanel(); }

bool RhymeHtmlOutputForApp::saveParameters() {
  _view->ShowQueryParameters();
  return true;
}

void RhymeHtmlOutputForApp::showMessageById(unsigned textId, unsigned helpId, unsigned commentId) {
  // A message becomes an error block of the output rather than a card of its own.
  addErrorById(textId, helpId, commentId);
}

// --- The view ---

CRhymeView::CRhymeView(const Dictionaries& dictionaries, IViewHost* viewHost, QWidget* parent)
    : CDictViewEx(DictLib::DictType(DictLib::DictType::rhymes), viewHost, parent, ListMode::none),
      dicts(dictionaries),
      output(this) {
  // The output holds the view as its controller until the destructor clears it again.
  output.setController(this);
  SetPanelTemplates(PanelId::rhymeSimplePanel, PanelId::rhymeFullPanel);
  // The stored setting is the inverse of badness mode, and SetBadnessMode writes it back inverted.
  badnessMode = !GetAppSettings().RhymeQualityMode;

  // Alt with the plus or minus key; the numeric-pad signs are caught as keys (below).
  GetRouter().UseTable(&ViewCommands::RhymeViewTable());
  AddViewCommand(RhymeCommand::worseQuality, [this] { OnWorseQuality(); });
  AddViewCommand(RhymeCommand::betterQuality, [this] { OnBetterQuality(); });
  // The filter is installed on the whole application so the keypad signs are seen before the
  // focused widget. eventFilter limits the effect to widgets of this view or its panel.
  qApp->installEventFilter(this);
}

CRhymeView::~CRhymeView() { output.setController(nullptr); }

bool CRhymeView::eventFilter(QObject* watched, QEvent* e) {
  // The numeric-pad signs anywhere in the view or its panel (the input, the card, the
  // table) change the quality; nothing types them or takes them as a shortcut first.
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Only keypad plus or minus without Ctrl or Alt counts, so combinations with those keys stay
    // with other handlers.
    const bool qualityKey = (k->modifiers() & Qt::KeypadModifier) &&
                            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                            (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus);
    auto* w = qualityKey ? qobject_cast<QWidget*>(watched) : nullptr;
    if (w && IsInViewOrPanel(w)) {
      // Accepting the ShortcutOverride keeps the key from firing a shortcut. Returning true for
      // both event types keeps the widget from typing the sign.
      e->accept();
      if (e->type() == QEvent::KeyPress) {
        ExceptionBoundary::Run([&] {
          // Plus means a worse rhyme, which raises the badness, and minus means a better one.
          if (k->key() == Qt::Key_Plus)
            OnWorseQuality();
          else
            OnBetterQuality();
        });
      }
      return true;
    }
  }
  return CDictViewEx::eventFilter(watched, e);
}

void CRhymeView::OnInitialUpdate() {
  CWordListColumns columns = CWordListColumns::RhymeView();
  const DictLib::WordFieldSet mask = GetAppSettings().RhymesEnabledColumns;
  // Only a stored mask with its lowest bit set replaces the default visible columns.
  if (mask & 1) columns.SetVisibleMask(mask);
  GetTable()->SetColumns(columns);
  CDictViewEx::OnInitialUpdate();
  GetToolBar()->EnableButton(ResultCommand::showSelected, false);
  GetWordInput()->Edit()->EnableAutoComplete(true);
  output.setDictionaries(CoreLib::LangRussian, dicts.morph.get(), dicts.phonetic.get());
  output.setRhymeDict(dicts.rhymes.get());
  // The view keeps its own result list, which is sorted after each search and handed to the
  // output.
  resultWords = CoreLib::CPtr<RhymeLib::RhymedWords>(new RhymeLib::RhymedWords());
  resultWords->setSortAfterSearch(true);
  output.setResultWords(resultWords.get());
  GetHistory()->SetOptions(GetDictType(), 1000, 64, false, false, nullptr);
  UpdateListVisibility();
  ShowModeControls();
}

void CRhymeView::OnActivateView(bool activate) {
  CDictViewEx::OnActivateView(activate);
  // The start card is posted rather than drawn at once, and only when the view becomes active.
  if (activate) ExceptionBoundary::PostGuarded(this, [this] { ShowStartPage(); });
}

void CRhymeView::UpdateMenuPopup(QMenu* popup, int index, bool system) {
  CDictViewEx::UpdateMenuPopup(popup, index, system);
  // Rhymes carry no grammatical categories to sort by.
  if (QAction* a = GetRouter().GetAction(ResultCommand::sortByGramInfo);
      a && popup && popup->actions().contains(a))
    popup->removeAction(a);
}

// --- The panel ---

std::vector<PanelBinding> CRhymeView::PanelBindings() {
  namespace P = PanelId;
  using E = PanelEvent;
  // Choosing a combo item updates the reset button and posts a query. Closing a combo without a
  // choice sends the focus to the input when it is empty, otherwise to the card.
  const auto chosen = [this] {
    UpdateResetButton();
    PostQuery();
  };
  const auto closed = [this] {
    if (GetWordEdit()->GetWord().isEmpty())
      FocusInput();
    else
      FocusCard();
  };
  // Each spin gets its own lambda carrying its id, so OnSpinStep knows which spin stepped.
  const auto step = [this](int id) {
    return [this, id](int position, int delta) { return OnSpinStep(id, position, delta); };
  };
  std::vector<PanelBinding> table = {
      {P::modeButton, E::clicked, [this] { OnModeButton(); }},
      {P::resetFilters, E::clicked, [this] { OnResetFilters(); }},
  };
  for (int combo : {P::qualityCombo, P::partOfSpeechCombo, P::lexisCombo, P::syllablesCombo}) {
    table.push_back({combo, E::chosen, chosen});
    table.push_back({combo, E::closedUnchosen, closed});
  }
  for (int spin :
       {P::badnessLowerSpin, P::badnessUpperSpin, P::syllablesLowerSpin, P::syllablesUpperSpin})
    table.push_back({spin, E::spinStep, step(spin)});
  return table;
}

void CRhymeView::AttachFilterControls() {
  // Without a panel no control pointer is fetched, and every later panel call meets null pointers.
  if (!CreateFilterPanel(PanelBindings())) return;
  CDictDialogBar* panel = GetFilterPanel();
  partOfSpeechCombo = panel->GetControlAs<CNumberComboBox>(PanelId::partOfSpeechCombo);
  lexisCombo = panel->GetControlAs<CNumberComboBox>(PanelId::lexisCombo);
  qualityCombo = panel->GetControlAs<CNumberComboBox>(PanelId::qualityCombo);
  syllableCombo = panel->GetControlAs<CNumberComboBox>(PanelId::syllablesCombo);
  badnessLowerSpin = panel->GetControlAs<CSpinButtonCtrl>(PanelId::badnessLowerSpin);
  badnessUpperSpin = panel->GetControlAs<CSpinButtonCtrl>(PanelId::badnessUpperSpin);
  syllableLowerSpin = panel->GetControlAs<CSpinButtonCtrl>(PanelId::syllablesLowerSpin);
  syllableUpperSpin = panel->GetControlAs<CSpinButtonCtrl>(PanelId::syllablesUpperSpin);
  // The combos get their items before ResetFilters, which selects items in them. ResetParameters
  // runs first, so the defaults are laid over freshly reset parameters and sort order.
  FillCombos();
  for (CSpinButtonCtrl* s : {badnessLowerSpin.data(), badnessUpperSpin.data()})
    if (s) s->SetRange(RhymeFilters::kFullBadness.lo, RhymeFilters::kFullBadness.hi);
  for (CSpinButtonCtrl* s : {syllableLowerSpin.data(), syllableUpperSpin.data()})
    if (s) s->SetRange(RhymeFilters::kDefaultSyllables.lo, RhymeFilters::kDefaultSyllables.hi);
  ResetParameters();
  ResetFilters();
  ShowModeControls();
}

void CRhymeView::FillCombos() {
  if (partOfSpeechCombo) {
    partOfSpeechCombo->clear();
    // Item 0 is the name of the "any" class, followed by every class before phrase. This matches
    // the one-item offset in ToParameters.
    partOfSpeechCombo->AddItem(
        NameTableText(DictLib::PartOfSpeechClass::names(), DictLib::PartOfSpeechClass::any, false),
        -1);
    for (int i = 0; i < DictLib::PartOfSpeechClass::phrase; ++i)
      partOfSpeechCombo->AddItem(NameTableText(DictLib::PartOfSpeechClass::names(), i, false), -1);
    partOfSpeechCombo->specialItem = 0;
  }
  if (lexisCombo) {
    lexisCombo->clear();
    for (int i = 0; i < RhymeFilters::kLexisItems; ++i)
      lexisCombo->AddItem(NameTableText(DictLib::FrequencyType::names(), i, true), -1);
    lexisCombo->specialItem = 0;
  }
  if (qualityCombo) {
    qualityCombo->clear();
    for (int i = 0; i < RhymeFilters::kQualityItems; ++i)
      qualityCombo->AddItem(NameTableText(PhoneticsLib::RhymeQualityLevel::names(), i, true), -1);
    qualityCombo->specialItem = RhymeFilters::kQualityItems - 1;
  }
  if (syllableCombo) {
    syllableCombo->clear();
    syllableCombo->AddItem(UiString(kAllSyllables), -1);
    for (int i = 1; i < RhymeFilters::kSyllableItems; ++i)
      syllableCombo->AddItem(QString::number(i), -1);
    syllableCombo->specialItem = 0;
  }
}

bool CRhymeView::IsSimpleLayout() const {
  // A view without a panel counts as the simple layout.
  return !GetFilterPanel() || GetFilterPanel()->GetTemplateId() != PanelId::rhymeFullPanel;
}

bool CRhymeView::IsBadnessMode() const {
  // Without a quality combo the view works with the badness spins whatever the setting says.
  return RhymeFilters::UsesBadness(badnessMode, qualityCombo != nullptr);
}

PanelValues CRhymeView::ReadPanelValues() {
  PanelValues v;
  v.simpleLayout = IsSimpleLayout();
  v.badnessMode = IsBadnessMode();
  // What no control shows keeps its value.
  RhymeFilters::FromParameters(output.getRhymeParameters(), v);
  if (badnessLowerSpin) v.badnessLo = badnessLowerSpin->GetPos();
  if (badnessUpperSpin) v.badnessHi = badnessUpperSpin->GetPos();
  if (qualityCombo) v.quality = qualityCombo->GetSelectedData();
  if (syllableCombo) v.syllableItem = syllableCombo->GetSelectedData();
  if (syllableLowerSpin) v.syllableLo = syllableLowerSpin->GetPos();
  if (syllableUpperSpin) v.syllableHi = syllableUpperSpin->GetPos();
  if (partOfSpeechCombo) v.partOfSpeech = partOfSpeechCombo->GetSelectedData();
  if (lexisCombo) v.lexis = lexisCombo->GetSelectedData();
  return v;
}

void CRhymeView::ShowPanelValues(const PanelValues& v) {
  // Only the controls of the current mode and layout are written: the quality combo or the badness
  // spins, the syllable combo or the syllable spins.
  if (v.badnessMode) {
    SetSpin(badnessLowerSpin, v.badnessLo);
    SetSpin(badnessUpperSpin, v.badnessHi);
  } else {
    SelectData(qualityCombo, v.quality);
  }
  if (v.simpleLayout) {
    SelectData(syllableCombo, v.syllableItem);
  } else {
    SetSpin(syllableLowerSpin, v.syllableLo);
    SetSpin(syllableUpperSpin, v.syllableHi);
  }
  SelectData(partOfSpeechCombo, v.partOfSpeech);
  SelectData(lexisCombo, v.lexis);
}

void CRhymeView::FilterToParameters(RhymeLib::RhymeQueryParameters& p) {
  RhymeFilters::ToParameters(ReadPanelValues(), GetSortOrder(), GetResults().IsAscending(), p);
}

bool CRhymeView::ReadFilterPanel() {
  // The common parameters are copied, given the fixed Russian language and rhyme type, and filled
  // with the typed word, then written back whole.
  DictLib::QueryParameters q = output.getParameters();
  q.QueryLang = CoreLib::LangRussian;
  q.DictType = DictLib::DictType(DictLib::DictType::rhymes);
  q.InterfaceLang = CoreLib::LangRussian;
  q.QueryText = GetWordEdit()->GetWord().toMarkedText(true);
  q.AccentOutput = GetAccentOutputMode();
  output.getParameters() = q;
  // The rhyme parameters are edited on a copy and assigned back in one step.
  RhymeLib::RhymeQueryParameters p = output.getRhymeParameters();
  FilterToParameters(p);
  output.getRhymeParameters() = p;
  return true;
}

void CRhymeView::ShowQueryParameters() {
  // The panel is read first, so fields whose parameters have no item keep what the panel shows.
  // The corrected parameters are then laid over it.
  PanelValues v = ReadPanelValues();
  RhymeFilters::FromParameters(output.getRhymeParameters(), v);
  ShowPanelValues(v);
  UpdateResetButton();
}

void CRhymeView::UpdateResetButton() {
  // The part-of-speech combo stands for the whole panel. EnableFilterControls enables and disables
  // every control together, so its enabled state tells whether the panel is on.
  if (!GetFilterPanel() || !partOfSpeechCombo) return;
  SetEnabled(GetFilterPanel()->GetControl(PanelId::resetFilters),
             partOfSpeechCombo->isEnabled() && !AreFiltersAtDefaults());
}

bool CRhymeView::ResetParameters() {
  if (!output.resetParameters()) return false;
  // After a reset the result list's sort order is taken from the fresh parameters.
  Results().SetSort(output.getRhymeParameters().Sorting,
                    output.getRhymeParameters().AscendingOrder);
  return true;
}

RhymeFilters::Defaults CRhymeView::CurrentDefaults() const {
  RhymeFilters::Defaults d;
  d.badnessMode = IsBadnessMode();
  d.simpleLayout = IsSimpleLayout();
  d.showSelected = IsShowingSelected();
  d.settingsQuality = RhymeLib::RhymeSettings::instance().Quality;
  d.initialBadness = GetAppSettings().InitialBadnessRange;
  return d;
}

// The defaults are applied to a copy of the parameters. The combos whose items the current layout
// and mode show then get ShowEmptyItems before the panel is redrawn.
void CRhymeView::ResetFilters() {
  RhymeLib::RhymeQueryParameters p = output.getRhymeParameters();
  RhymeFilters::ApplyDefaults(CurrentDefaults(), p);
  output.getRhymeParameters() = p;
  ShowEmptyItems(partOfSpeechCombo);
  ShowEmptyItems(lexisCombo);
  if (IsSimpleLayout()) ShowEmptyItems(syllableCombo);
  if (!IsBadnessMode()) ShowEmptyItems(qualityCombo);
  ShowQueryParameters();
}

// Showing the selected words saves the filters as the panel holds them and resets to the defaults
// for that state. Hiding them restores the saved filter fields and drops the saved copy.
void CRhymeView::OnSelectedWordsShown(bool shown) {
  RhymeLib::RhymeQueryParameters& p = output.getRhymeParameters();
  if (shown) {
    RhymeLib::RhymeQueryParameters results = p;
    FilterToParameters(results);
    resultFilters = results;
    ResetFilters();
    return;
  }
  // With nothing saved, as on a second hide, the parameters stay as they are.
  if (!resultFilters) return;
  p.Quality = resultFilters->Quality;
  p.Badness = resultFilters->Badness;
  p.PartOfSpeech = resultFilters->PartOfSpeech;
  p.Syllables = resultFilters->Syllables;
  p.FrequencyType = resultFilters->FrequencyType;
  p.VariantsSearch = resultFilters->VariantsSearch;
  resultFilters.reset();
  ShowQueryParameters();
}

bool CRhymeView::AreFiltersAtDefaults() {
  // The panel as it stands, which the next query takes: the last query's parameters lag
  // one change behind while that query is still to run.
  RhymeLib::RhymeQueryParameters p = output.getRhymeParameters();
  FilterToParameters(p);
  return RhymeFilters::AreAtDefaults(CurrentDefaults(), p);
}

void CRhymeView::ShowModeControls() {
  const bool badness = IsBadnessMode();
  // Card and table are colored by badness in both modes.
  GetCard()->SetColoringType(DictLib::WordField::badness);
  GetTable()->SetColoringType(DictLib::WordField::badness);
  SetVisible(qualityCombo, !badness);
  SetSpinVisible(badnessLowerSpin, badness);
  SetSpinVisible(badnessUpperSpin, badness);
  if (GetFilterPanel())
    if (auto* mode = GetFilterPanel()->GetControlAs<QAbstractButton>(PanelId::modeButton))
      mode->setText(UiString(badness ? kBadnessCaption : kQualityCaption));
}

void CRhymeView::EnableFilterControls(bool on) {
  SetEnabled(partOfSpeechCombo, on);
  SetEnabled(lexisCombo, on);
  SetEnabled(qualityCombo, on);
  SetSpinEnabled(badnessLowerSpin, on);
  SetSpinEnabled(badnessUpperSpin, on);
  SetEnabled(syllableCombo, on);
  SetSpinEnabled(syllableLowerSpin, on);
  SetSpinEnabled(syllableUpperSpin, on);
  if (!GetFilterPanel()) return;
  // The reset button needs both the panel enabled and a filter away from its default.
  SetEnabled(GetFilterPanel()->GetControl(PanelId::resetFilters), on && !AreFiltersAtDefaults());
  for (int id : {int(PanelId::modeButton), int(PanelId::partOfSpeechLabel),
                 int(PanelId::lexisLabel), int(PanelId::syllablesLabel)})
    SetEnabled(GetFilterPanel()->GetControl(id), on);
}

void CRhymeView::SetBadnessMode(bool on) {
  // The stored mode can change while the effective one stays the same when no quality combo
  // exists. Then only the mode controls are refreshed.
  if (badnessMode == on) return;
  const bool wasBadness = IsBadnessMode();
  badnessMode = on;
  GetAppSettings().RhymeQualityMode = !on;
  if (IsBadnessMode() == wasBadness) {
    ShowModeControls();
    return;
  }
  RhymeLib::RhymeQueryParameters p = output.getRhymeParameters();
  bool needsQuery = false;
  if (IsBadnessMode()) {
    // The quality comes from the combo, or from the parameters when there is no combo.
    const int q = qualityCombo ? qualityCombo->GetSelectedData() : int(p.Quality);
    const bool hasList = resultWords && !resultWords->isEmpty();
    // The adaptive range is read only when a non-empty list exists; otherwise an empty range is
    // passed and "best" keeps its own range.
    const RhymeFilters::ToBadness b = RhymeFilters::SwitchToBadness(
        q, hasList, hasList ? resultWords->getAdaptiveRange() : DictLib::ByteRange{});
    SetSpin(badnessLowerSpin, b.range.lo);
    SetSpin(badnessUpperSpin, b.range.hi);
    p.Quality = PhoneticsLib::RhymeQualityLevel::unknown;
    p.Badness = b.range;
    needsQuery = b.needsQuery;
  } else {
    const int lo = badnessLowerSpin ? badnessLowerSpin->GetPos() : p.Badness.lo;
    const int hi = badnessUpperSpin ? badnessUpperSpin->GetPos() : p.Badness.hi;
    const RhymeFilters::ToQuality q = RhymeFilters::SwitchToQuality(lo, hi);
    // When the quality's item cannot be selected and is not already selected, the combo shows its
    // empty items and the selection is tried again.
    if (qualityCombo && !qualityCombo->SelectByData(q.quality) &&
        qualityCombo->GetSelectedData() != q.quality) {
      qualityCombo->ShowEmptyItems(true);
      qualityCombo->SelectByData(q.quality);
    }
    p.Quality = std::uint8_t(q.quality);
    needsQuery = q.needsQuery;
  }
  output.getRhymeParameters() = p;
  ShowModeControls();
  FocusCard();
  // Only a switch that changes the filtered range queries again. Otherwise the quality counts are
  // refreshed from the list already shown.
  if (needsQuery)
    PostQuery();
  else
    UpdateQualityCounts();
}

void CRhymeView::OnModeButton() {
  SetBadnessMode(!badnessMode);
  // The start card's text depends on the mode, so an open start card is drawn again.
  if (IsCardShown() && GetCardKind() == kStartPageKind) ShowStartPage();
}

void CRhymeView::OnBetterQuality() {
  bool moved = false;
  if (IsBadnessMode()) {
    // Both spins are needed to move the range; with one missing the key does nothing.
    if (!badnessLowerSpin || !badnessUpperSpin) return;
    int lo = badnessLowerSpin->GetPos(), hi = badnessUpperSpin->GetPos();
    moved = RhymeFilters::BetterBadness(lo, hi);
    SetSpin(badnessLowerSpin, lo);
    SetSpin(badnessUpperSpin, hi);
  } else if (qualityCombo) {
    // In quality mode, better is the previous combo item and worse the next one.
    moved = qualityCombo->SelectPrevItem();
  }
  // At a limit nothing moves and no query is posted.
  if (moved) PostQuery();
}

void CRhymeView::OnWorseQuality() {
  bool moved = false;
  if (IsBadnessMode()) {
    if (!badnessLowerSpin || !badnessUpperSpin) return;
    int lo = badnessLowerSpin->GetPos(), hi = badnessUpperSpin->GetPos();
    moved = RhymeFilters::WorseBadness(lo, hi);
    SetSpin(badnessLowerSpin, lo);
    SetSpin(badnessUpperSpin, hi);
  } else if (qualityCombo) {
    moved = qualityCombo->SelectNextItem();
  }
  if (moved) PostQuery();
}

bool CRhymeView::OnSpinStep(int id, int position, int delta) {
  bool refused = false;
  // Only the badness spins can be refused; a syllable spin step always queries.
  if (id == PanelId::badnessLowerSpin || id == PanelId::badnessUpperSpin) {
    int lo = badnessLowerSpin ? badnessLowerSpin->GetPos() : 0;
    // A missing spin stands for its end of the full range, 0 or 5.
    int hi = badnessUpperSpin ? badnessUpperSpin->GetPos() : 5;
    const bool lower = id == PanelId::badnessLowerSpin;
    refused = !RhymeFilters::MoveBadnessSpin(lower, position, delta, lo, hi);
    // The spin that moves takes its own position; the other one follows here.
    if (!refused) SetSpin(lower ? badnessUpperSpin : badnessLowerSpin, lower ? hi : lo);
  }
  // After every step, refused or not, the focus returns to the input.
  FocusInput();
  if (!refused) PostQuery();
  // The result tells the spin whether its step was taken.
  return !refused;
}

// --- Counts ---

void CRhymeView::UpdateFilterCounts() {
  DictLib::IResultWords* w = GetShownWords();
  if (!w) return;
  // The shown list's state flag is passed to every ShowCounts call as its truncated flag.
  const bool truncated = w->getShownStateFlag();
  const RhymeLib::RhymeQueryParameters& p = output.getRhymeParameters();
  // The panel first shows the quality or badness of the last query, so the counts match what was
  // asked.
  if (IsBadnessMode()) {
    SetSpin(badnessLowerSpin, p.Badness.lo);
    SetSpin(badnessUpperSpin, p.Badness.hi);
  } else if (p.Quality < RhymeFilters::kQualityItems) {
    SelectData(qualityCombo, p.Quality);
  }
  // Every list of this view gives its counts; none of them is unknown.
  CoreLib::Array<int> counts;
  if (partOfSpeechCombo) {
    w->countCategories(DictLib::WordField::partOfSpeech, counts);
    ShowCounts(partOfSpeechCombo, RhymeFilters::PartOfSpeechCounts(counts), truncated, false);
  }
  if (lexisCombo) {
    w->countCategories(DictLib::WordField::frequency, counts);
    lexisCombo->SetCounts(RhymeFilters::LexisCounts(counts), false);
    ShowCounts(lexisCombo, {}, truncated, false);
  }
  // Syllable counts go to the combo only in the simple layout; the full layout has spins.
  if (IsSimpleLayout() && syllableCombo) {
    w->countCategories(DictLib::WordField::syllables, counts);
    ShowCounts(syllableCombo, RhymeFilters::SyllableCounts(counts), truncated, false);
  }
  UpdateQualityCounts();
  // After a "best" query whose list is not a stored one, the three combos get ShowEmptyItems after
  // their counts are shown.
  if (!IsBadnessMode() && p.Quality == PhoneticsLib::RhymeQualityLevel::best &&
      !w->isStoredList()) {
    ShowEmptyItems(partOfSpeechCombo);
    ShowEmptyItems(lexisCombo);
    ShowEmptyItems(syllableCombo);
  }
}

void CRhymeView::UpdateQualityCounts() {
  if (!IsBadnessMode() && qualityCombo) {
    // Quality counts appear only while a word is typed; an empty input resets them.
    if (!GetWordEdit()->GetWord().isEmpty()) {
      if (DictLib::IResultWords* w = GetShownWords()) {
        CoreLib::Array<int> counts;
        w->countCategories(DictLib::WordField::badness, counts);
        ShowCounts(qualityCombo, RhymeFilters::QualityCounts(counts), w->getShownStateFlag(),
                   false);
      }
    } else {
      ResetCounts(qualityCombo);
    }
  }
  // The focus moves to the card in every mode, even when no counts were shown.
  FocusCard();
}

// --- Queries ---

CoreLib::CPtr<DictLib::ResultWords> CRhymeView::GetResultWords() {
  return CoreLib::CPtr<DictLib::ResultWords>(resultWords.get());
}

bool CRhymeView::ExecuteQuery() {
  // The output runs in body-chunk mode. The word it normalised becomes the history word unless it
  // is empty.
  const bool result = output.run(DictLib::OutputMode::bodyChunks);
  const Word& normalised = output.getQueryWord();
  if (!normalised.isEmpty()) historyWord = normalised;
  return result;
}

bool CRhymeView::RestoreResults(DictLib::ResultWords* words) {
  return words && output.setResultWords(words);
}

bool CRhymeView::CanQueryWord(const Word& word) {
  // A word over 30 letters is refused, an accented word is accepted, and an unloaded dictionary
  // accepts anything. Otherwise the word must have at least one stress position in the dictionary.
  if (word.length() > kMaxWordLength) return false;
  if (word.accent >= 0) return true;
  if (!dicts.rhymes || !dicts.rhymes->isLoaded()) return true;
  CoreLib::Array<int> positions;
  RhymeLib::RhymeWord w(word.c_str());
  return dicts.rhymes->findStressPositions(w, positions) && positions.getCount() > 0;
}

bool CRhymeView::ShowQueryWord(const Word& word) {
  SetInputWord(word);
  return true;
}

bool CRhymeView::SaveState() {
  GetAppSettings().RhymesEnabledColumns = GetTable()->GetColumns().GetVisibleMask();
  return CDictViewEx::SaveState();
}

bool CRhymeView::CheckDictionaryAvailable() {
  // A dictionary that fails to load reports its path, and the history is not touched.
  if (!output.loadDictionaryOnDemand()) {
    TellLoadFailure(output.getLoadFailedPath());
    return false;
  }
  // The selected words of a query are lists of this dictionary's words.
  GetHistory()->SetDictionary(dicts.rhymes.get());
  // The history is loaded after its dictionary is set, and the input reloads its own history from
  // it afterwards.
  GetHistory()->Load();
  GetWordInput()->ReloadHistory();
  output.setMeter(this);
  return true;
}

void CRhymeView::OnQueryFinished(bool) {
  // A query with no results re-enables the filters so they can be changed.
  if (output.getStatus() == DictLib::QueryStatus::noResults) EnableFilterControls(true);
  // Enter with nothing typed asks nothing: the start card stays, never an empty one.
  if (GetWordEdit()->GetWord().isEmpty()) ShowStartPage();
}

void CRhymeView::UpdateListVisibility() {
  CDictViewEx::UpdateListVisibility();
  // The filters are enabled only while the card shows, and not over an information page.
  EnableFilterControls(IsCardShown() && !IsInfoPageKind(GetCardKind()));
}

// --- Clearing, the start card and messages ---

void CRhymeView::OnInputTextChanged() {
  // The combos get ShowEmptyItems first. When there is no card to clear, the base class handles
  // the change.
  ShowEmptyItems(partOfSpeechCombo);
  ShowEmptyItems(lexisCombo);
  if (IsSimpleLayout()) ShowEmptyItems(syllableCombo);
  if (!IsBadnessMode()) ShowEmptyItems(qualityCombo);
  if (!ClearResults()) CDictViewEx::OnInputTextChanged();
}

bool CRhymeView::ClearResults() {
  // Returns false when a list is shown, so the caller falls back to the base handling.
  if (!IsCardShown()) return false;
  GetCard()->Clear();
  GetTable()->Clear();
  const bool listForgotten = ForgetListBehindCard();
  SetShowSelected(false);
  // Forgetting the list behind the card changes what the panel holds, so its controls are laid out
  // again.
  if (listForgotten && GetFilterPanel()) GetFilterPanel()->RepositionControls();
  ResetCounts(partOfSpeechCombo);
  ResetCounts(lexisCombo);
  ResetCounts(qualityCombo);
  if (IsSimpleLayout()) ResetCounts(syllableCombo);
  // With the setting on, clearing the results also puts the filters back to their defaults.
  if (GetAppSettings().AutoSetDefaultParametersForRhymes && !AreFiltersAtDefaults()) ResetFilters();
  FocusInput();
  return true;
}

bool CRhymeView::NavigateBack() {
  // The start card has nothing behind it. Going back onto it also returns the quality combo to the
  // settings' quality.
  if (GetCardKind() == kStartPageKind) return false;
  const bool r = CDictViewEx::NavigateBack();
  if (IsCardShown() && GetCardKind() == kStartPageKind)
    SelectData(qualityCombo, RhymeLib::RhymeSettings::instance().Quality);
  return r;
}

bool CRhymeView::CancelInput() {
  const bool r = CDictViewEx::CancelInput();
  ClearResults();
  // Nothing asked any more: the card is the start card again, never an empty one.
  ShowStartPage();
  return r;
}

void CRhymeView::ShowStartPage() {
  if (!GetWordEdit()->GetWord().isEmpty() || !IsCardShown()) return;
  // The start card's comment on badness is added only in badness mode.
  const CoreLib::StrEx comment =
      IsBadnessMode() ? CoreLib::StrEx("<div class='extra'>") +
                            CoreLib::loadLangString(kBadnessComment, CoreLib::LangNotSet) +
                            CoreLib::StrEx("</div>")
                      : CoreLib::StrEx();
  Cards().ShowStartPage(kStartPage, comment);
  FocusInput();
}

CoreLib::StrEx CRhymeView::BuildMessageHtml(DictLib::MessageType type, const CoreLib::StrEx& header,
                                            const CoreLib::StrEx& help,
                                            const CoreLib::StrEx& comment) {
  CoreLib::StrEx extra = comment;
  // A message whose help is the "other quality" help gets the first div of the help page whose
  // attributes contain "msg". Its key hints are disabled at the limits: a badness upper bound of 0
  // or the perfect quality disables the minus hint, and a lower bound of 5 or the rough quality
  // disables the plus hint.
  if (help == CoreLib::loadLangString(kOtherQualityHelp, CoreLib::LangNotSet)) {
    CoreLib::StrEx page = CoreLib::wideToHtml(CoreLib::loadHtmlResource(kOtherQualityPage), false);
    int pos = 0;
    CoreLib::StrEx content, attributes;
    while (ExtractHtmlElementAt(page, pos, "div", content, attributes, false) > 0) {
      if (std::string(attributes.c_str()).find("msg") != std::string::npos) {
        const RhymeLib::RhymeQueryParameters& p = output.getRhymeParameters();
        const bool badness = IsBadnessMode();
        const bool noBetter =
            badness ? p.Badness.hi == 0 : p.Quality == PhoneticsLib::RhymeQualityLevel::perfect;
        const bool noWorse =
            badness ? p.Badness.lo >= 5 : p.Quality == PhoneticsLib::RhymeQualityLevel::rough;
        if (noBetter) content.replace("NumMinus", "disabled");
        if (noWorse) content.replace("NumPlus", "disabled");
        extra += content;
        break;
      }
      ++pos;
    }
  }
  return CDictViewEx::BuildMessageHtml(type, header, help, extra);
}

CoreLib::StrEx CRhymeView::GetDictionaryTitle() {
  // Without a rhyme dictionary the title is empty.
  return dicts.rhymes ? dicts.rhymes->getTitle() : CoreLib::StrEx();
}

CoreLib::StrEx CRhymeView::GetDictionaryInfoHtml(const CoreLib::StrEx& text) {
  if (!dicts.rhymes) return text;
  // Without a rhyme dictionary the text is returned unchanged.
  return text + CardPresenter::DescriptionCard(*dicts.rhymes);
}
