#include "views/XmlDictView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <stdexcept>

#include "appdata/AppSettings.h"
#include "appdata/UserNotices.h"
#include "controls/ExceptionBoundary.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/ListCtrlEx.h"
#include "controls/WordListColumns.h"
#include "corelib/ActiveHtml.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/settings/GeneralSettings.h"
#include "morphology/Lemmas.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"

using Word = CWordView::Word;

namespace {

enum : unsigned {
  // The messages of dictionaries that failed.
  kDamaged = 1760,
  kMorphNotRead = 1766,
  kNotReadOthersShown = 1768,
  kNotReadNoOthers = 1770,
  kAboutDictionary = 15,    // "О словаре"
  kAboutDictionaries = 16,  // "О словарях"
  kReverseEntries = 57844,  // "Обратные статьи"
  kNotInDictionary = 2450,  // "Слова «%s» нет в словаре."
  kSimilarWords = 2452,     // "Похожие слова"
};

// The most headwords a word the dictionaries lack is offered in its message.
constexpr int kMaxSimilarWords = 20;

constexpr COLORREF kDetailBorder = 0xABAAA9;

bool EnglishInterface() {
  return DictLib::getGeneralSettings().InterfaceLanguage == CoreLib::LangEnglish;
}

// A string of the table in the interface language (its English twin follows the id).
QString LangString(unsigned id) {
  const QString english = EnglishInterface() ? UiString(id + 1) : QString();
  return english.isEmpty() ? UiString(id) : english;
}

// The card keys: the numeric-pad signs with no Ctrl or Alt.
bool IsKeypadKey(const QKeyEvent* k) {
  if (!(k->modifiers() & Qt::KeypadModifier) ||
      (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  switch (k->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
    case Qt::Key_Slash:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- The view ---

CXmlDictView::CXmlDictView(DictLib::DictType type, CoreLib::CPtr<DictLib::MorphDict> morph,
                           IViewHost* viewHost, QWidget* parent)
    : CDictView(type, viewHost, parent), morphDict(std::move(morph)) {
  SetPanelTemplates(PanelId::cardPanel, PanelId::cardPanel);

  // The numeric-pad keys act on the card options wherever the focus is in the view or its
  // panel (see eventFilter); the table's rows also carry them for the menus' key texts.
  GetRouter().UseTable(&ViewCommands::CardViewTable());
  AddViewCommand(CardCommand::moreDetail, [this] { StepDetailLevel(1); });
  AddViewCommand(CardCommand::lessDetail, [this] { StepDetailLevel(-1); });
  AddViewCommand(CardCommand::toggleExpandLinks, [this] { ToggleExpandLinks(); });
  AddViewCommand(CardCommand::toggleReferences, [this] { ToggleReferenceEntries(); });
  // The input, the card's page and the panel's lists would each take the keys first.
  qApp->installEventFilter(this);
}

CXmlDictView::~CXmlDictView() = default;

template <class D>
void CXmlDictView::CreateDictionaries() {
  const int count = GetAppSettings().GetDictionaryFiles(GetDictType()).getSize();
  for (int i = 0; i < count; ++i) {
    CoreLib::CPtr<SemanticsLib::XmlDict> dict(new D);
    // A card reads a few entries: their blocks are unpacked as they are asked for, and
    // the rest of the dictionary stays in its file rather than unpacked for as long as
    // the program runs.
    dict->setLoadFully(false);
    dictionaries.add(dict);
  }
  GetHistory()->SetOptions(GetDictType(), 1000, 64, false, false, nullptr);
}

bool CXmlDictView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    auto* w = IsKeypadKey(k) ? qobject_cast<QWidget*>(watched) : nullptr;
    if (w && isVisible() && IsInViewOrPanel(w)) {
      // Taken here, so nothing types the sign and no shortcut fires twice.
      e->accept();
      if (e->type() == QEvent::KeyPress) {
        ExceptionBoundary::Run([&] {
          switch (k->key()) {
            case Qt::Key_Plus:
              StepDetailLevel(1);
              break;
            case Qt::Key_Minus:
              StepDetailLevel(-1);
              break;
            case Qt::Key_Asterisk:
              ToggleExpandLinks();
              break;
            default:
              ToggleReferenceEntries();
              break;
          }
        });
      }
      return true;
    }
  }
  return CDictView::eventFilter(watched, e);
}

void CXmlDictView::OnInitialUpdate() {
  CDictView::OnInitialUpdate();
  resultWords = CoreLib::CPtr<DictLib::ResultWords>(new DictLib::ResultWords());
  suggestions =
      new SemanticsLib::SuggestedWords(SemanticsLib::makeTextDictArray(dictionaries), 100);
  searchList = CoreLib::CPtr<DictLib::ResultWords>(suggestions.get());
  GetList()->SetWords(suggestions.get(), true);
  SetListMode(ListMode::search);
  SetCardShown(false);
  if (expandLinksCheck) expandLinksCheck->setVisible(AnyLinkExpansion());
}

void CXmlDictView::UpdateMenuPopup(QMenu* popup, int index, bool system) {
  // A card view has no result list: the dictionary view's sorting and layout items do
  // not apply.
  CWordView::UpdateMenuPopup(popup, index, system);
}

void CXmlDictView::OnInputTextChanged() {
  followedLink.clear();
  CDictView::OnInputTextChanged();
  EnableCardOptions(true);
}

bool CXmlDictView::ShowSearchList() {
  if (!CDictView::ShowSearchList()) return false;
  // Words that are only near the typed one are offered, not taken: Enter must not swap
  // the user's word for another, so no row stands focused for it.
  const bool offered =
      suggestions && !suggestions->answersQuery() && !IsCardShown() && !GetInputWord().isEmpty();
  if (offered && !GetList()->IsEmpty()) GetList()->SetSelectedAndFocused(0, false);
  // Nothing was found for the word itself: the count names what the rows are.
  GetList()->SetCountCaption(offered ? LangString(kSimilarWords) : QString());
  return true;
}

// --- The panel ---

std::vector<PanelBinding> CXmlDictView::PanelBindings() {
  namespace P = PanelId;
  using E = PanelEvent;
  return {
      {P::detailList, E::rowClicked, [this] { OnCardOptionChanged(); }},
      {P::expandLinksCheck, E::clicked, [this] { OnCardOptionChanged(); }},
      {P::referenceArticlesCheck, E::clicked, [this] { OnReferenceEntriesClicked(); }},
  };
}

void CXmlDictView::AttachFilterControls() {
  if (!CreateFilterPanel(PanelBindings())) return;
  CDictDialogBar* panel = GetFilterPanel();
  cardLabel = panel->GetControlAs<QLabel>(PanelId::cardLabel);
  detailList = panel->GetControlAs<CListCtrlEx>(PanelId::detailList);
  expandLinksCheck = panel->GetControlAs<QAbstractButton>(PanelId::expandLinksCheck);
  referenceCheck = panel->GetControlAs<QAbstractButton>(PanelId::referenceArticlesCheck);
  if (detailList && detailList->GetItemCount() == 0) {
    detailList->SetRoundCorners(true);
    detailList->SetBorderColor(kDetailBorder);
    detailList->setFont(panel->font());
    detailList->SetSubtextFont(&FontUtils::Instance().GetPanelFont(2, 0));
    detailList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool english = EnglishInterface();
    for (int i = 0; i < XmlDictCards::kDetailLevels; ++i) {
      CListCtrlEx::Item item;
      item.text = QString::fromStdString(XmlDictCards::DetailLevelName(i, english));
      detailList->AddItem(item);
    }
    // The list is as high as its four rows; the box under it follows.
    detailList->setFixedHeight(detailList->CalcContentHeight());
  }
  if (expandLinksCheck) expandLinksCheck->setVisible(AnyLinkExpansion());
  SetDefaultCardOptions();
  ResetFilters();
}

bool CXmlDictView::SetDefaultCardOptions() {
  detailLevel = SemanticsLib::DetailFull;
  expandLinks = true;
  referenceEntries = true;
  return false;
}

void CXmlDictView::ResetFilters() {
  SetDefaultCardOptions();
  ShowCardOptions();
}

void CXmlDictView::ShowCardOptions() {
  if (detailList && detailLevel < XmlDictCards::kDetailLevels)
    detailList->SetSelectedAndFocused(detailLevel, true);
  if (expandLinksCheck) expandLinksCheck->setChecked(expandLinks);
  if (referenceCheck) referenceCheck->setChecked(referenceEntries);
}

void CXmlDictView::EnableCardOptions(bool on) {
  if (cardLabel) cardLabel->setEnabled(on);
  if (detailList) {
    detailList->setEnabled(on);
    for (int i = 0; i < XmlDictCards::kDetailLevels; ++i) detailList->EnableItem(i, on);
  }
}

bool CXmlDictView::AnyLinkExpansion() const {
  for (const auto& d : dictionaries)
    if (d->supportsLinkExpansion()) return true;
  return false;
}

void CXmlDictView::RequeryOrFocus() {
  if (IsCardShown())
    PostQueryRequest(true);
  else
    FocusInput();
}

bool CXmlDictView::StepDetailLevel(int step) {
  if (!detailList || !detailList->isEnabled()) return false;
  bool enabled[XmlDictCards::kDetailLevels];
  for (int i = 0; i < XmlDictCards::kDetailLevels; ++i) enabled[i] = detailList->IsItemEnabled(i);
  const int next = XmlDictCards::StepDetailItem(enabled, detailList->GetSelectedIndex(), step);
  if (next < 0) return false;
  detailList->SetSelectedAndFocused(next, true);
  detailLevel = std::uint8_t(next);
  RequeryOrFocus();
  return true;
}

bool CXmlDictView::ToggleExpandLinks() {
  if (!expandLinksCheck || !expandLinksCheck->isVisible() || !expandLinksCheck->isEnabled())
    return false;
  expandLinksCheck->setChecked(!expandLinksCheck->isChecked());
  OnCardOptionChanged();
  return true;
}

bool CXmlDictView::ToggleReferenceEntries() {
  if (!referenceCheck || !referenceCheck->isEnabled()) return false;
  referenceCheck->setChecked(!referenceCheck->isChecked());
  OnReferenceEntriesClicked();
  return true;
}

void CXmlDictView::OnCardOptionChanged() {
  if (detailList && detailList->GetSelectedIndex() >= 0)
    detailLevel = std::uint8_t(detailList->GetSelectedIndex());
  if (expandLinksCheck) expandLinks = expandLinksCheck->isChecked();
  RequeryOrFocus();
}

void CXmlDictView::OnReferenceEntriesClicked() {
  referenceEntries = referenceCheck ? referenceCheck->isChecked() : referenceEntries;
  if (suggestions && suggestions->setShowReferenceEntries(referenceEntries)) {
    ShowSearchList();
    GetList()->ShowBold(referenceEntries);
  }
  if (IsCardShown() || GetStoredListMode() != ListMode::search) FocusCard();
}

void CXmlDictView::UpdateFilterCounts() { FocusCard(); }

void CXmlDictView::UpdateListVisibility() {
  CDictView::UpdateListVisibility();
  EnableCardOptions(GetCardKind() == CardKind::dictionary);
  if (expandLinksCheck && expandLinksCheck->isVisible() && IsMessageKind(GetCardKind()))
    expandLinksCheck->setEnabled(false);
  // The reference entries change the suggestions: only the search list shows them.
  if (referenceCheck)
    referenceCheck->setEnabled(!IsCardShown() && GetStoredListMode() == ListMode::search &&
                               GetCardKind() == CardKind::dictionary);
  if (expandLinksCheck && !IsCardShown() && GetCardKind() == CardKind::dictionary)
    expandLinksCheck->setEnabled(true);
}

// --- Dictionaries and their descriptions ---

bool CXmlDictView::CheckDictionaryAvailable() {
  // Failures stay known across checks: a dictionary that failed is not tried again, and a
  // view left without dictionaries is checked again on every activation.
  auto fail = [this](const std::u16string& path, unsigned message) {
    for (const XmlDictCards::Failure& f : failures)
      if (f.path == path) return;
    failures.push_back({path, message});
  };
  if (morphDict && !morphDict->isLoaded()) {
    const std::u16string path = CoreLib::getModuleRelativePath(u"rus_morph.dic");
    if (!morphDict->loadFromFile(path)) fail(path, kMorphNotRead);
  }
  const CoreLib::Array<CoreLib::StrEx>& files = GetAppSettings().GetDictionaryFiles(GetDictType());
  Dictionaries loaded;
  std::vector<std::u16string> notLoaded;
  for (int i = 0; i < dictionaries.getSize() && i < files.getSize(); ++i) {
    const CoreLib::CPtr<SemanticsLib::XmlDict>& dict = dictionaries[i];
    const std::u16string path =
        CoreLib::getModuleRelativePath(Platform::cp1251ToUtf16(files[i].c_str()));
    if (!dict->isLoaded() && !dict->loadFromFile(path)) {
      // A file the settings list that was never installed is no failure; one that is
      // there and does not load is.
      if (Platform::pathExists(Platform::utf16ToUtf8(path))) notLoaded.push_back(path);
      continue;
    }
    if (morphDict && morphDict->isLoaded()) dict->setMorphDict(morphDict.get());
    const CoreLib::StrEx& css = dict->getCss();
    if (!css.isEmpty())
      GetCard()->AddStyleText(css);
    else
      GetCard()->AddStyleSheet(dict->getCssFilePath());
    loaded.add(dict);
  }
  for (const std::u16string& path : notLoaded)
    fail(path, loaded.isEmpty() ? kNotReadNoOthers : kNotReadOthersShown);
  // Told once in the window, too: a view whose every dictionary failed leaves the list.
  for (const XmlDictCards::Failure& f : failures)
    UserNotices::Instance().Post(Platform::utf16ToUtf8(f.path),
                                 Platform::cp1251ToUtf8(XmlDictCards::FailureText(f).c_str()));
  // A dictionary that did not load answers no query: the searches see only the others.
  dictionaries.removeAll();
  for (const auto& d : loaded) dictionaries.add(d);
  suggestions =
      new SemanticsLib::SuggestedWords(SemanticsLib::makeTextDictArray(dictionaries), 100);
  suggestions->setShowReferenceEntries(referenceEntries);
  // With nothing to suggest from, a query's card is the message of what failed, which a
  // search list would replace.
  searchList = dictionaries.isEmpty() && !failures.empty()
                   ? CoreLib::CPtr<DictLib::ResultWords>()
                   : CoreLib::CPtr<DictLib::ResultWords>(suggestions.get());
  GetList()->SetWords(suggestions.get(), true);
  if (!dictionaries.isEmpty()) {
    GetHistory()->SetDictionary(dictionaries[0].get());
    GetHistory()->Load();
    GetWordInput()->ReloadHistory();
  }
  if (expandLinksCheck) expandLinksCheck->setVisible(AnyLinkExpansion());
  OnInputTextChanged();
  return !dictionaries.isEmpty();
}

bool CXmlDictView::NoteDamagedDictionaries() {
  bool added = false;
  auto note = [&](const DictLib::Dict* dict) {
    if (!dict || !dict->isDamaged()) return;
    for (const XmlDictCards::Failure& f : failures)
      if (f.path == dict->getPath()) return;
    failures.push_back({dict->getPath(), kDamaged});
    added = true;
  };
  note(morphDict.get());
  for (const auto& d : dictionaries) note(d.get());
  return added;
}

CoreLib::StrEx CXmlDictView::GetDictionaryTitle() {
  CoreLib::StrEx title;
  for (const auto& d : dictionaries) {
    if (!title.isEmpty()) title += "<br><hr>";
    title += CardPresenter::MakeDictionaryTitle(d->getTitle(), d->getComment());
  }
  return title;
}

CoreLib::StrEx CXmlDictView::GetDictionaryInfoHtml(const CoreLib::StrEx& name) {
  CoreLib::StrEx html;
  for (const auto& d : dictionaries)
    if (d->isLoaded() && (name.isEmpty() || d->getShortName().compare(name) == 0))
      html += CardPresenter::DescriptionCard(*d);
  return html;
}

bool CXmlDictView::ShowDictionaryAbout(const CoreLib::StrEx& name) {
  SetCardKind(CardKind::aboutPage);
  SetCardShown(true);
  CoreLib::StrEx html = GetDictionaryInfoHtml(name);
  // A description is the dictionary maker's HTML.
  CoreLib::removeActiveHtml(html);
  FixHtmlForLegacyBrowser(html);
  GetCard()->SetWords(nullptr, false);
  GetCard()->ClearBody();
  GetCard()->AppendHtml(html);
  const bool one = !name.isEmpty() || dictionaries.getSize() <= 1;
  // Set as a word, not typed: typed text would take the page away for the search list.
  Word title(
      CoreLib::loadLangString(one ? kAboutDictionary : kAboutDictionaries, CoreLib::LangRussian)
          .c_str());
  title.accent = std::int8_t(CoreLib::kStressUndetermined);
  title.accent2 = title.accent3 = CoreLib::kNoStress;
  SetInputWord(title);
  UpdateListVisibility();
  FocusCard();
  return true;
}

// --- Queries ---

bool CXmlDictView::QueryLinkedWord(const Word& word, int homonym, int sense,
                                   const CoreLib::StrEx& target) {
  XmlDictCards::FollowLink(followedLink, word, homonym, sense, target);
  SetQueryTyped(false);
  // A link to another sense or dictionary of the word in the input still shows its
  // target: the input stays, the query runs again.
  if (!CWordView::QueryWord(word)) PostQueryRequest(true);
  return true;
}

bool CXmlDictView::QueryWordFromLink(const Word& word) {
  followedLink.clear();
  if (IsCardShown()) followedLink.key.headword.parseMarkedText(word.toMarkedText(true).c_str());
  SetQueryTyped(false);
  if (CWordView::QueryWord(word)) return true;
  if (IsCardShown()) return false;
  // The word is in the input already: it is queried again, whichever list is shown (a
  // word opened from the history or the favourites is as good as one from the search
  // list).
  PostQueryRequest(true);
  return true;
}

bool CXmlDictView::QuerySelectedItem() {
  followedLink.clear();
  return QueryListItem(GetList()->GetFocusedIndex());
}

bool CXmlDictView::ShowCurrentHistoryWord() {
  followedLink.clear();
  return CDictView::ShowCurrentHistoryWord();
}

CoreLib::CPtr<DictLib::ResultWords> CXmlDictView::GetResultWords() { return resultWords; }

bool CXmlDictView::RestoreResults(DictLib::ResultWords*) { return false; }

bool CXmlDictView::CanQueryWord(const Word& word) {
  return XmlDictCards::CountEntries(dictionaries, word) > 0;
}

bool CXmlDictView::ExecuteQuery() {
  if (detailList && detailList->GetSelectedIndex() >= 0)
    detailLevel = std::uint8_t(detailList->GetSelectedIndex());
  if (expandLinksCheck) expandLinks = expandLinksCheck->isChecked();
  GetCard()->SetWords(nullptr, false);

  const Word query = GetInputWord();
  if (dictionaries.isEmpty()) {
    if (failures.empty()) return false;
    CoreLib::StrEx header;
    for (const XmlDictCards::Failure& f : failures) {
      if (!header.isEmpty()) header += "<br>";
      header += CoreLib::htmlEscape(XmlDictCards::FailureText(f).c_str());
    }
    ShowMessageCard(DictLib::MessageType::error, header, CoreLib::StrEx(), CoreLib::StrEx());
    return false;
  }
  const XmlDictCards::Keys keys = XmlDictCards::FindEntries(dictionaries, query, followedLink);
  NoteDamagedDictionaries();
  wordNotFound = keys.keys.empty() && !query.isEmpty() && !DictLib::isSearchPattern(query.c_str());
  if (wordNotFound) return ShowWordNotFound(query);
  if (keys.keys.empty()) return false;
  // The history keeps the query as it was asked.
  historyWord = query;
  SetCardShown(true);

  XmlDictCards::CardOptions options;
  options.detailLevel = detailLevel < XmlDictCards::kDetailLevels ? detailLevel : 3;
  options.expandLinks = expandLinks;
  options.accentMode = int(GetCard()->GetAccentMode());
  XmlDictCards::Page page = XmlDictCards::BuildCards(
      XmlDictCards::QueryDictionaries(dictionaries, followedLink.target), keys, options);
  NoteDamagedDictionaries();
  // The cards the others still give, under the names of the dictionaries that failed.
  if (!failures.empty()) page.html.insert(0, XmlDictCards::FailureHtml(failures).c_str());

  GetCard()->ClearBody();
  GetCard()->AppendHtml(page.html);
  foundLevels = page.levels;
  if (detailList)
    for (int i = 0; i < XmlDictCards::kDetailLevels; ++i)
      detailList->EnableItem(i, (foundLevels >> i) & 1);
  if (cardLabel) cardLabel->setEnabled(foundLevels != 0);
  if (detailList) detailList->setEnabled(foundLevels != 0);
  if (expandLinksCheck && expandLinksCheck->isVisible())
    expandLinksCheck->setEnabled(page.linksFound);
  if (keys.lemmaMatch) followedLink.clear();
  return page.cardCount > 0;
}

bool CXmlDictView::ShowWordNotFound(const Word& query) {
  // The headwords nearest to the word, as its live list finds them.
  CoreLib::CPtr<SemanticsLib::SuggestedWords> near(new SemanticsLib::SuggestedWords(
      SemanticsLib::makeTextDictArray(dictionaries), kMaxSimilarWords));
  near->setShowReferenceEntries(referenceEntries);
  near->setSearchOption(1);
  near->setQueryWord(query);
  near->invalidate();
  near->runPendingAction();
  CoreLib::StrEx header = CoreLib::loadLangString(kNotInDictionary, CoreLib::LangNotSet);
  CoreLib::StrEx typed;
  typed.assign(query.c_str());
  header.replace("%s", CoreLib::htmlEscape(typed.c_str()).c_str());
  CoreLib::StrEx help;
  for (int i = 0; i < near->getCount(); ++i) {
    const DictLib::ResultWord& w = near->getShownWord(i);
    help += help.isEmpty() ? CoreLib::loadLangString(kSimilarWords, CoreLib::LangNotSet) + ": "
                           : CoreLib::StrEx(", ");
    const CoreLib::StrEx text = CoreLib::StrEx("<b>") + CoreLib::formatStress(w, 3) + "</b>";
    help += MakeLink(w.c_str(), text.c_str());
  }
  historyWord = query;
  SetCardShown(true);
  ShowMessageCard(DictLib::MessageType::error, header, help, CoreLib::StrEx());
  EnableCardOptions(false);
  return true;
}

void CXmlDictView::AddToHistory() {
  // A word the dictionaries lack is no query to come back to.
  if (!wordNotFound) CDictView::AddToHistory();
}

void CXmlDictView::TouchCurrentHistoryEntry() {
  if (!wordNotFound) CDictView::TouchCurrentHistoryEntry();
}

// --- The concrete views ---

CSynonymView::CSynonymView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* viewHost,
                           QWidget* parent)
    : CXmlDictView(DictLib::DictType(DictLib::DictType::synonyms), std::move(morph), viewHost,
                   parent) {
  CreateDictionaries<SemanticsLib::SynonymDict>();
}

CEpithetView::CEpithetView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* viewHost,
                           QWidget* parent)
    : CXmlDictView(DictLib::DictType(DictLib::DictType::epithets), std::move(morph), viewHost,
                   parent) {
  CreateDictionaries<SemanticsLib::EpithetDict>();
}

void CEpithetView::OnInitialUpdate() {
  CXmlDictView::OnInitialUpdate();
  if (QAbstractButton* box = GetReferenceEntriesCheck()) {
    // The box is two lines high, as the other views' "Ссылочные статьи": the caption
    // breaks at its blank. (Its width is not laid out yet here, so it is not measured.)
    QString caption = LangString(kReverseEntries);
    const int blank = caption.indexOf(QLatin1Char(' '));
    if (blank > 0) caption[blank] = QLatin1Char('\n');
    box->setText(caption);
  }
}

CExplanatoryView::CExplanatoryView(CoreLib::CPtr<DictLib::MorphDict> morph, IViewHost* viewHost,
                                   QWidget* parent)
    : CXmlDictView(DictLib::DictType(DictLib::DictType::explanatory), std::move(morph), viewHost,
                   parent) {
  CreateDictionaries<SemanticsLib::ExplanatoryDict>();
}
