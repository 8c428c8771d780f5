// The information pages: the about page's placeholders and keys table, the dictionary's
// description, and the settings form, whose every setting follows what the page reports.
#include "views/InfoPages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "appdata/AppSettings.h"
#include "controls/Toolbars.h"
#include "controls/testing/HtmlTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeSettings.h"
#include "views/DictView.h"

namespace {

using namespace ControlsTesting;
using CoreLib::StrEx;

// Passes a UTF-8 literal through Platform::utf8ToCp1251, so that every text below can be written
// as readable source and still compare with page text in that encoding.
std::string Cp(const char* utf8) { return Platform::utf8ToCp1251(utf8); }
// A byte-exact, case-sensitive substring search on the page's raw characters. The needle is
// converted first, so a UTF-8 needle matches the converted page.
bool Contains(const StrEx& text, const char* utf8) {
  return std::string(text.c_str()).find(Cp(utf8)) != std::string::npos;
}

// Each case fills a page holding one placeholder between brackets. The text must come out
// HTML-escaped for <, >, & and double quotes. This holds even for an entity such as &nbsp;, whose
// & becomes &amp;, so it shows as typed rather than as a space. The brackets show that nothing
// around the placeholder changes.
TEST(InfoPages, APlaceholderTakesItsTextLiterally) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"кот<b>", "[кот&lt;b&gt;]"},
      {"a&b", "[a&amp;b]"},
      {"&nbsp;", "[&amp;nbsp;]"},
      {"\"сад\"", "[&quot;сад&quot;]"},
  };
  for (const Case& c : cases) {
    StrEx page("[%WORD%]");
    // The page holds the placeholder once, so exactly one replacement is expected.
    EXPECT_EQ(InfoPages::FillPlaceholder(page, "%WORD%", Cp(c.text).c_str()), 1);
    EXPECT_EQ(std::string(page.c_str()), Cp(c.expected)) << c.text;
  }
}

// The five about-page placeholders are joined by '|' into one page, so one string comparison
// checks what each of them became in a case.
TEST(InfoPages, AboutPageVersionBlockFollowsTheLastCheck) {
  const DictLib::TimeStamp now = DictLib::TimeStamp::now();
  // Ten minutes before now. With this date the check button is offered again, while a check made
  // at now hides it.
  const DictLib::TimeStamp tenMinutesAgo(now.getSeconds() - 600, 0);
  struct Case {
    const char* lastVersion;
    DictLib::TimeStamp lastCheck;
    bool hasUpdateSite;
    const char* expected;  // version|last version|its row|check button|"no updates" note
  };
  const Case cases[] = {
      // A newer version is known: its row, and neither the check nor the note.
      {"3.8.0.0", now, true, "3.7.0|3.8|show|hide|hide"},
      // Checked just now and current: the note in green.
      {"3.7.0.0", now, true, "3.7.0|%LAST_APP_VERSION%|hide|hide|green"},
      // Checked long enough ago: the check is offered again.
      {"3.7.0.0", tenMinutesAgo, true, "3.7.0|%LAST_APP_VERSION%|hide|show|hide"},
      // Never checked (no plausible date).
      {"", DictLib::TimeStamp(), true, "3.7.0|%LAST_APP_VERSION%|hide|show|hide"},
      // Checked just now, the site announcing an older version: no note.
      {"3.6.1.0", now, true, "3.7.0|%LAST_APP_VERSION%|hide|hide|hide"},
      // No update site: a check button would do nothing, so none is offered.
      {"3.7.0.0", tenMinutesAgo, false, "3.7.0|%LAST_APP_VERSION%|hide|hide|hide"},
  };
  // Each case gets fresh settings, so no case inherits the previous case's version or check date.
  for (const Case& c : cases) {
    LyrvaneAppSettings settings;
    settings.LastAppVersion = StrEx(c.lastVersion);
    settings.CheckUpdateLastDate = c.lastCheck;
    // A placeholder the fill does not replace stays literal. %LAST_APP_VERSION% does so in every
    // case except the one announcing a newer version.
    StrEx page(
        "%APP_VERSION%|%LAST_APP_VERSION%|%LAST_APP_VERSION_CLASS%|%CHECK_APP_UPDATE_CLASS%|"
        "%IS_APP_VERSION_CURRENT%");
    InfoPages::FillAboutPage(page, settings, StrEx("3.7.0.0"), c.hasUpdateSite);
    EXPECT_STREQ(page.c_str(), c.expected) << c.lastVersion;
  }
  // The site's row links the update site, and is hidden when none is set: the page names
  // no placeholder address.
  StrEx about = InfoPages::LoadPage(InfoPages::aboutPage);
  EXPECT_FALSE(Contains(about, "example."));
  LyrvaneAppSettings settings;
  // The site's address comes from the settings, while whether a site exists is passed separately
  // as the last argument of FillAboutPage.
  settings.UpdateSiteURL = StrEx("https://updates.lyrvane.test/");
  StrEx withSite = about;
  InfoPages::FillAboutPage(withSite, settings, StrEx("3.7.0.0"), true);
  // With a site, the row gets class "show" and the address appears twice: as the href and as the
  // link's text.
  EXPECT_TRUE(Contains(withSite,
                       "<tr class=\"show\"><td>Сайт программы: <a "
                       "href=\"https://updates.lyrvane.test/\">https://updates.lyrvane.test/</a>"));
  // With no site and false passed, the row stays in the page but gets class "hide" and an empty
  // href, so hiding is done by the class.
  settings.UpdateSiteURL = StrEx();
  InfoPages::FillAboutPage(about, settings, StrEx("3.7.0.0"), false);
  EXPECT_TRUE(Contains(about, "<tr class=\"hide\"><td>Сайт программы: <a href=\"\">"));
}

// Each loaded resource must carry the element ids and texts the code and the other checks rely on.
TEST(InfoPages, ResourcesAreThereWithTheirControls) {
  const StrEx about = InfoPages::LoadPage(InfoPages::aboutPage);
  for (const char* part : {"about_app", "keys_table", "Сочетания клавиш", "IDC_CHECK_APP_UPDATE",
                           "IDC_APP_UPDATE", "Ctrl+L", "Ctrl+R", "Ctrl+J", "F1"})
    EXPECT_TRUE(Contains(about, part)) << part;
  const StrEx settings = InfoPages::LoadPage(InfoPages::settingsPage);
  // Every id listed in kFormChecks must occur in the settings page, so a form check added without
  // its control in the page fails here.
  for (const InfoPages::FormCheck& check : InfoPages::kFormChecks)
    EXPECT_TRUE(Contains(settings, check.id)) << check.id;
  for (const char* part : {"ID_PINNED", "IDC_COPY_FORMAT_COMBO", "IDC_DEFAULT_QUALITY_COMBO",
                           "бег (век, рек ...)", "наилучшая", "точная"})
    EXPECT_TRUE(Contains(settings, part)) << part;
  const StrEx start = InfoPages::LoadPage(InfoPages::rhymeStartPage);
  for (const char* part : {"$comment", "CtrlCC", "CtrlInsertInsert"})
    EXPECT_TRUE(Contains(start, part)) << part;
  const StrEx message = InfoPages::LoadPage(InfoPages::rhymeMessage);
  for (const char* part : {"class=\"msg\"", "NumMinus", "NumPlus"})
    EXPECT_TRUE(Contains(message, part)) << part;
}

// Records what the view asks of its host: the frame command numbers in the order sent, and how
// many times hook switches were published. The dictionary title is fixed.
class RecordingHost : public IViewHost {
 public:
  std::vector<int> frameCommands;
  int published = 0;
  void ExecuteFrameCommand(int command) override { frameCommands.push_back(command); }
  void PublishHookSwitches() override { ++published; }
  QString GetDictionaryTitle(DictLib::DictType) const override { return "Рифмы"; }
};

// A dictionary view with nothing to query: only its pages are used.
class PagesView : public CDictView {
 public:
  explicit PagesView(IViewHost* host)
      : CDictView(DictLib::DictType(DictLib::DictType::rhymes), host) {
    resize(640, 480);
  }
  // Returned as the dictionary's description. It is converted like the expected texts, so the
  // description check can find "Словарь рифм" in the card.
  StrEx description = StrEx(Cp("<p id='about'>Словарь рифм</p>").c_str());

  void AttachFilterControls() override {}
  StrEx GetDictionaryTitle() override { return StrEx("Rhymes"); }
  StrEx GetDictionaryInfoHtml(const StrEx&) override { return description; }
  bool CheckDictionaryAvailable() override { return true; }
  CoreLib::CPtr<DictLib::ResultWords> GetResultWords() override { return {}; }
  // Queries never run and results are empty, so the card only ever holds pages, messages or
  // nothing.
  bool ExecuteQuery() override { return false; }
  bool RestoreResults(DictLib::ResultWords*) override { return true; }
  bool CanQueryWord(const Word&) override { return true; }
  void ResetFilters() override {}
  bool AreFiltersAtDefaults() override { return true; }
  void UpdateFilterCounts() override {}
  bool LoadHistory() override { return false; }
};

class InfoPagesView : public ::testing::Test {
 protected:
  // The card's page must be loaded before any Eval, Click or Choose. A failed wait for exposure or
  // for the page aborts the test in SetUp.
  void SetUp() override {
    view.InitialUpdate();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(WaitForPage(*view.GetCard()));
  }
  CHtmlWordListCtrl& card() { return *view.GetCard(); }
  // Reads a checkbox's live state from the page's document, not from the settings, so the page's
  // own display is what gets checked.
  bool Checked(const char* id) {
    return Eval(card(), QString("document.getElementById('%1').checked").arg(id)).toBool();
  }
  // Scrolls the element to the middle of the view first, so its computed centre lies inside the
  // visible widget. It then sends a real mouse click there. The wait on the clicks counter lets
  // the view's handler run before settings are read. This needs CountClicks, or the wait fails.
  void Click(const char* id) {
    const int before = clicks;
    Eval(card(),
         QString("document.getElementById('%1').scrollIntoView({block: 'center'}); 0").arg(id));
    QTest::mouseClick(Inner(card()), Qt::LeftButton, {},
                      CenterOf(card(), QString("document.getElementById('%1')").arg(id)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks > before; }));
  }
  // Setting selectedIndex alone fires no event, so a bubbling change event is dispatched by hand.
  // Select changes report through the same checkboxClicked signal, which is why the clicks counter
  // is used here too.
  void Choose(const char* id, int index) {
    const int before = clicks;
    Eval(card(), QString("var s = document.getElementById('%1'); s.selectedIndex = %2;"
                         "s.dispatchEvent(new Event('change', {bubbles: true})); 0")
                     .arg(id)
                     .arg(index));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks > before; }));
  }
  // Call once per test, before any Click or Choose. Each call adds another connection, which would
  // count each click twice.
  void CountClicks() {
    QObject::connect(&card(), &CHtmlWordListCtrl::checkboxClicked, &card(),
                     [this](const QString&, int) { ++clicks; });
  }
  // The "<absent>" default tells a key that was never written from one stored empty.
  std::string Stored(const char* section, const char* key) {
    return DictLib::getIniStore().getValue(StrEx(section), StrEx(key), StrEx("<absent>")).c_str();
  }

  // The host is declared before the view, which keeps a pointer to it. Members are built in
  // declaration order and destroyed in reverse, so the view is gone before the host.
  RecordingHost host;
  PagesView view{&host};
  int clicks = 0;
};

// The help command toggles the about page. The first opens it with every version placeholder
// filled and the keys table shown; the second closes it.
TEST_F(InfoPagesView, F1OpensTheAboutPageWithItsKeysAndASecondF1LeavesIt) {
  ASSERT_TRUE(view.OnCommand(ViewCommand::help));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_TRUE(view.IsInfoPageShown());
  EXPECT_TRUE(Contains(card().BodyHtml(), "Сочетания клавиш"));
  EXPECT_FALSE(Contains(card().BodyHtml(), "%APP_VERSION%"));
  EXPECT_EQ(view.GetToolBar()->GetTitle(), "Справка");
  EXPECT_EQ(view.GetQueryWord(), "О программе");
  EXPECT_FALSE(view.IsDictionaryAboutShown());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Eval(card(), "!!document.querySelector('table.keys_table')").toBool(); }));

  ASSERT_TRUE(view.OnCommand(ViewCommand::help));
  EXPECT_NE(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_FALSE(view.IsInfoPageShown());

  // The about command opens it too, but never closes it.
  ASSERT_TRUE(view.OnCommand(ViewCommand::about));
  ASSERT_TRUE(view.OnCommand(ViewCommand::about));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  // LeaveInfoPage reports whether a page was shown to leave, so the second call returns false.
  EXPECT_TRUE(view.Cards().LeaveInfoPage());
  EXPECT_FALSE(view.IsInfoPageShown());
  EXPECT_FALSE(view.Cards().LeaveInfoPage());
}

// The dictionary description uses the same about-page card kind. It is told apart by
// IsDictionaryAboutShown and the query word, and a second dictionaryAbout closes it.
TEST_F(InfoPagesView, TheDictionaryDescriptionIsAnInformationPage) {
  ASSERT_TRUE(view.OnCommand(ViewCommand::dictionaryAbout));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_EQ(view.GetQueryWord(), "О словаре");
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_TRUE(Contains(card().BodyHtml(), "Словарь рифм"));
  EXPECT_EQ(view.GetQueryWord(), "О словаре");
  ASSERT_TRUE(view.OnCommand(ViewCommand::dictionaryAbout));
  EXPECT_FALSE(view.IsDictionaryAboutShown());
  // "?" over the description opens the help, never leaves an empty card.
  ASSERT_TRUE(view.OnCommand(ViewCommand::dictionaryAbout));
  // Help does not toggle off here, because the page shown is the description, not the about page.
  // It is replaced by the about page with its keys.
  ASSERT_TRUE(view.OnCommand(ViewCommand::help));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_FALSE(view.IsDictionaryAboutShown());
  EXPECT_TRUE(Contains(card().BodyHtml(), "Сочетания клавиш"));
}

// Settings are set in code before the page opens, so each checkbox state read below is the page
// reflecting them.
TEST_F(InfoPagesView, SettingsFollowThePageAndAreSaved) {
  LyrvaneAppSettings& s = GetAppSettings();
  s.IsCtrlCcEnabled = false;
  s.IsClipboardEnabled = true;
  s.IsCopyToClipboardEnabled = true;
  s.IsPinnedWindow = false;
  RhymeLib::RhymeSettings::instance().Quality = PhoneticsLib::RhymeQualityLevel::best;
  CountClicks();
  ASSERT_TRUE(view.OnCommand(ViewCommand::settings));
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::settingsPage);
  EXPECT_EQ(view.GetToolBar()->GetTitle(), "Настройки");
  // The wait covers the page ticking its boxes after loading; the other reads run only once this
  // one has settled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Checked("IDC_CLIPBOARD_CHECK"); }));
  EXPECT_FALSE(Checked("IDC_CTRL_C_C_CHECK"));
  // No update site is set: the update check shows as unavailable, not ticked.
  EXPECT_FALSE(Checked("IDC_CHECK_UPDATE_CHECK"));
  EXPECT_TRUE(Eval(card(), "document.getElementById('IDC_CHECK_UPDATE_CHECK').disabled").toBool());

  // Ticking Ctrl+C+C switches the chord on at once.
  Click("IDC_CTRL_C_C_CHECK");
  EXPECT_TRUE(s.IsCtrlCcEnabled);
  // Changing the chord also pushes the hook switches to the host, once.
  EXPECT_EQ(host.published, 1);

  // The page shows the clipboard card on while the program has meanwhile turned it off:
  // unticking it leaves it off, where a blind toggle would turn it on.
  s.IsClipboardEnabled = false;
  Click("IDC_CLIPBOARD_CHECK");
  EXPECT_FALSE(s.IsClipboardEnabled);

  // Unticking the word copy disables its format.
  Click("IDC_COPY_TO_CLIPBOARD_CHECK");
  EXPECT_FALSE(s.IsCopyToClipboardEnabled);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return Eval(card(), "document.getElementById('IDC_COPY_FORMAT_COMBO').disabled").toBool();
  }));

  // Item 2 maps to the variants format, which is stored below as "v".
  Choose("IDC_COPY_FORMAT_COMBO", 2);
  EXPECT_EQ(s.WordListFormatForClipboard, WordListClipboardFormat::variants);
  // Item 1 maps to perfect quality, away from the best set at the start.
  Choose("IDC_DEFAULT_QUALITY_COMBO", 1);
  EXPECT_EQ(RhymeLib::RhymeSettings::instance().Quality, PhoneticsLib::RhymeQualityLevel::perfect);

  // Pinning is the main window's: it is asked to pin only when the page differs from it.
  Click("ID_PINNED");
  // Exactly one frame command is sent and IsPinnedWindow is left unchanged, since the main window
  // owns that setting.
  EXPECT_EQ(host.frameCommands, std::vector<int>{40002});
  s.IsPinnedWindow = true;  // as the window does
  // Redraws the page from the settings, so the checkbox now follows the window's new state.
  view.Cards().RefreshSettingsPage();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Checked("ID_PINNED"); }));

  // Saving writes the settings to the ini store. Flags are stored as "+" or "-" and the clipboard
  // format as a letter.
  s.save();
  RhymeLib::RhymeSettings::instance().save();
  EXPECT_EQ(Stored("Application", "IsCtrlCcEnabled"), "+");
  EXPECT_EQ(Stored("Application", "IsClipboardEnabled"), "-");
  EXPECT_EQ(Stored("Application", "WordListFormatForClipboard"), "v");

  // Opening the settings a second time leaves the page.
  ASSERT_TRUE(view.OnCommand(ViewCommand::settings));
  EXPECT_NE(view.GetCardKind(), CDictView::CardKind::settingsPage);
}

TEST_F(InfoPagesView, PageButtonsAskTheMainWindowForTheUpdate) {
  // Only the two update buttons reach the host, each sending the same command number. An unknown
  // button and an unknown form id send nothing.
  view.Cards().OnPageButton("IDC_CHECK_APP_UPDATE");
  view.Cards().OnPageButton("IDC_APP_UPDATE");
  view.Cards().OnPageButton("IDC_SOMETHING_ELSE");
  view.Cards().ApplySettingsForm("IDC_SOMETHING_ELSE", 1);
  EXPECT_EQ(host.frameCommands, (std::vector<int>{118, 118}));
}

}  // namespace
