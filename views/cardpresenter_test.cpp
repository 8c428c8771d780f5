// The card presenter alone, over a fake card and a fake view: the kinds a card goes
// through, messages and the tooltip they become, the information pages' commands, the
// settings form and the start page.
#include "views/CardPresenter.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "appdata/AppSettings.h"
#include "platform/Encoding.h"
#include "views/InfoPages.h"
#include "views/ViewHost.h"

namespace {

using CoreLib::StrEx;
using Kind = CardPresenter::Kind;

std::string Cp(const char* utf8) { return Platform::utf8ToCp1251(utf8); }
std::string Utf8(const StrEx& text) {
  return Platform::cp1251ToUtf8({text.c_str(), std::size_t(text.length())});
}
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

class FakeCard : public CardPresenter::Card {
 public:
  std::string body;       // UTF-8
  unsigned resource = 0;  // the resource page shown, 0 when none
  std::map<QString, bool> checks, enabled, reported;
  std::map<QString, int> selects;

  void ShowBody(const StrEx& html) override { body = Utf8(html), resource = 0; }
  void ShowPage(const StrEx& html) override { ShowBody(html); }
  void ShowResourcePage(unsigned id) override { body.clear(), resource = id; }
  void SetCheckBox(const QString& id, bool checked) override { checks[id] = checked; }
  void EnableElement(const QString& id, bool enable) override { enabled[id] = enable; }
  void SetSelectIndex(const QString& id, int index) override { selects[id] = index; }
  int GetSelectIndex(const QString& id) const override {
    const auto at = selects.find(id);
    return at == selects.end() ? -1 : at->second;
  }
  std::optional<bool> ReportedCheck(const QString& id) const override {
    const auto at = reported.find(id);
    if (at == reported.end()) return std::nullopt;
    return at->second;
  }
};

class FakeHost : public IViewHost {
 public:
  bool updateSite = false;
  std::vector<int> frameCommands;
  int published = 0, fromTray = 0;
  bool HasUpdateSite() const override { return updateSite; }
  void ExecuteFrameCommand(int command) override { frameCommands.push_back(command); }
  void PublishHookSwitches() override { ++published; }
  bool ShowFromTray() override { return ++fromTray, true; }
};

// A view that shows its card, or (keepCard) keeps its dictionary card under any message, as
// the result lists do while the selected words are shown.
class FakeView : public CardPresenter::View {
 public:
  CardPresenter* presenter = nullptr;
  bool cardShown = true;
  bool keepCard = false;
  int back = 0, focused = 0, descriptions = 0;
  QString title;
  CardPresenter::Word input;
  FakeHost host;

  void ChangeKind(Kind kind) override {
    if (keepCard && kind < Kind::aboutPage) return;
    presenter->StoreKind(kind, cardShown);
  }
  StrEx MessageHtml(DictLib::MessageType, const StrEx& header, const StrEx& help,
                    const StrEx& comment) override {
    return CardPresenter::MessageHtml(header, help, comment);
  }
  StrEx DescriptionHtml(const StrEx& text) override {
    return text + StrEx("<p onclick='steal()'>Rhymes</p><script>steal()</script>");
  }
  void OpenDescription() override {
    ++descriptions;
    presenter->ShowDescription(StrEx());
  }
  QString ViewTitle() override { return QStringLiteral("Словарь рифм"); }
  void SetTitle(const QString& text) override { title = text; }
  void SetInputWord(const CardPresenter::Word& word) override { input = word; }
  CardPresenter::Word ShownWord() const override { return input; }
  void FocusCard() override { ++focused; }
  void GoBack() override {
    ++back;
    presenter->StoreKind(Kind::dictionary, cardShown);
  }
  IViewHost& Host() override { return host; }
};

class CardPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { view.presenter = &presenter; }
  std::string InputWord() const { return Utf8(view.input); }

  FakeCard card;
  FakeView view;
  CardPresenter presenter{card, view};
};

TEST_F(CardPresenterTest, AMessageIsTheCardOrATooltipWhenTheViewKeepsItsCard) {
  const StrEx header(Cp("Слово не найдено").c_str());
  const StrEx help(Cp("ко<u>ш</u>ка").c_str());
  presenter.ShowMessage(DictLib::MessageType::error, header, help, StrEx());
  EXPECT_EQ(presenter.GetKind(), Kind::error);
  EXPECT_EQ(card.body,
            "<div class='msg'><div class='header'>Слово не найдено</div>"
            "<div class='help'>ко<u>ш</u>ка</div></div>");
  EXPECT_EQ(view.focused, 1);
  EXPECT_FALSE(presenter.IsTooltipPending());
  EXPECT_FALSE(presenter.TakeTooltip());

  // The view keeps its dictionary card: the card is untouched, the message waits as a
  // tooltip, taken once.
  presenter.StoreKind(Kind::dictionary, true);
  card.body = "card";
  view.keepCard = true;
  presenter.ShowMessage(DictLib::MessageType::warning, header, help, StrEx("&#769;"));
  EXPECT_EQ(presenter.GetKind(), Kind::dictionary);
  EXPECT_EQ(card.body, "card");
  ASSERT_TRUE(presenter.IsTooltipPending());
  const std::optional<SuperTooltipInfo> tip = presenter.TakeTooltip();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->header, QStringLiteral("Слово не найдено"));
  EXPECT_TRUE(tip->body.startsWith(QStringLiteral("<style>")));
  EXPECT_TRUE(tip->body.endsWith(QStringLiteral("ко<span class=\"accent\">ш</span>ка ")));
  EXPECT_EQ(tip->footer, QStringLiteral("\u0301"));
  EXPECT_FALSE(presenter.TakeTooltip());

  // Leaving a page drops a tooltip still waiting; a type that is no message is refused.
  presenter.ShowMessage(DictLib::MessageType::info, header, {}, {});
  presenter.ShowAboutPage();
  EXPECT_TRUE(presenter.LeaveInfoPage());
  EXPECT_FALSE(presenter.IsTooltipPending());
  EXPECT_THROW(presenter.ShowMessage(DictLib::MessageType::count, header, {}, {}),
               std::invalid_argument);
}

TEST_F(CardPresenterTest, AMessageRemembersWhetherTheCardShowedBeforeIt) {
  // A list shown, then two messages: the second keeps what the first saw.
  view.cardShown = false;
  EXPECT_TRUE(presenter.StoreKind(Kind::error, false));
  EXPECT_TRUE(presenter.StoreKind(Kind::warning, true));
  EXPECT_FALSE(presenter.WasCardShownBeforeMessage());
  EXPECT_FALSE(presenter.StoreKind(Kind::warning, true));
  presenter.ForgetKind();
  EXPECT_EQ(presenter.GetKind(), Kind::dictionary);
  EXPECT_TRUE(presenter.StoreKind(Kind::information, true));
  EXPECT_TRUE(presenter.WasCardShownBeforeMessage());
  // A dictionary card is no page to leave.
  presenter.ForgetKind();
  EXPECT_FALSE(presenter.LeaveInfoPage());
  EXPECT_EQ(view.back, 0);
}

TEST_F(CardPresenterTest, TheInformationPagesCommandsOpenAndLeaveTheirPages) {
  // Help opens the about page with its version filled in; help again goes back.
  presenter.ToggleHelp();
  EXPECT_EQ(presenter.GetKind(), Kind::aboutPage);
  EXPECT_TRUE(Contains(card.body, "Сочетания клавиш"));
  EXPECT_FALSE(Contains(card.body, "%APP_VERSION%"));
  EXPECT_EQ(view.title, QStringLiteral("Справка"));
  EXPECT_EQ(InputWord(), "О программе");
  EXPECT_FALSE(presenter.IsDescriptionShown());
  presenter.ToggleHelp();
  EXPECT_EQ(view.back, 1);
  EXPECT_EQ(presenter.GetKind(), Kind::dictionary);

  // About opens the page from the notification area, and never closes it.
  presenter.OpenAbout();
  presenter.OpenAbout();
  EXPECT_EQ(presenter.GetKind(), Kind::aboutPage);
  EXPECT_EQ(view.host.fromTray, 1);
  EXPECT_EQ(view.back, 1);

  // The description shares the about page's kind: help over it opens the help instead of
  // going back; the description's command over either page goes back.
  presenter.ForgetKind();
  presenter.ToggleDescription();
  EXPECT_EQ(view.descriptions, 1);
  EXPECT_TRUE(presenter.IsDescriptionShown());
  EXPECT_EQ(InputWord(), "О словаре");
  EXPECT_EQ(view.title, QStringLiteral("Словарь рифм"));
  // The dictionary maker's HTML runs nothing.
  EXPECT_TRUE(Contains(card.body, "Rhymes"));
  EXPECT_FALSE(Contains(card.body, "steal"));
  presenter.ToggleHelp();
  EXPECT_EQ(view.back, 1);
  EXPECT_FALSE(presenter.IsDescriptionShown());
  EXPECT_TRUE(Contains(card.body, "Сочетания клавиш"));
  presenter.ToggleDescription();
  EXPECT_EQ(view.back, 2);

  presenter.ToggleSettings();
  EXPECT_EQ(presenter.GetKind(), Kind::settingsPage);
  EXPECT_EQ(card.resource, unsigned(InfoPages::settingsPage));
  EXPECT_EQ(view.title, QStringLiteral("Настройки"));
  EXPECT_EQ(InputWord(), "");
  presenter.ToggleSettings();
  EXPECT_EQ(view.back, 3);
  // Only the page shown is drawn again.
  card.resource = 0;
  presenter.RefreshSettingsPage();
  presenter.RefreshAboutPage();
  EXPECT_EQ(card.resource, 0u);
  EXPECT_EQ(presenter.GetKind(), Kind::dictionary);
}

TEST_F(CardPresenterTest, TheSettingsFormFollowsWhatThePageReports) {
  LyrvaneAppSettings& s = GetAppSettings();
  s.IsCtrlCcEnabled = false;
  s.IsClipboardEnabled = true;
  s.IsCheckUpdateEnabled = true;
  s.IsCopyToClipboardEnabled = false;
  s.IsPinnedWindow = false;
  presenter.ShowSettingsPage();
  EXPECT_TRUE(card.checks[QStringLiteral("IDC_CLIPBOARD_CHECK")]);
  EXPECT_FALSE(card.checks[QStringLiteral("IDC_CTRL_C_C_CHECK")]);
  // No update site: the update check shows as off and unavailable.
  EXPECT_FALSE(card.checks[QStringLiteral("IDC_CHECK_UPDATE_CHECK")]);
  EXPECT_FALSE(card.enabled[QStringLiteral("IDC_CHECK_UPDATE_CHECK")]);
  EXPECT_FALSE(card.enabled[QStringLiteral("IDC_COPY_FORMAT_COMBO")]);

  // A hook chord switched on is published at once.
  presenter.ApplySettingsForm(QStringLiteral("IDC_CTRL_C_C_CHECK"), 1);
  EXPECT_TRUE(s.IsCtrlCcEnabled);
  EXPECT_EQ(view.host.published, 1);
  // The page's own report wins over the click's flag: no blind toggle.
  card.reported[QStringLiteral("IDC_CLIPBOARD_CHECK")] = false;
  presenter.ApplySettingsForm(QStringLiteral("IDC_CLIPBOARD_CHECK"), 1);
  EXPECT_FALSE(s.IsClipboardEnabled);
  EXPECT_EQ(view.host.published, 1);
  // The word copy enables its format, which takes the index the page holds.
  presenter.ApplySettingsForm(QStringLiteral("IDC_COPY_TO_CLIPBOARD_CHECK"), 1);
  EXPECT_TRUE(card.enabled[QStringLiteral("IDC_COPY_FORMAT_COMBO")]);
  card.selects[QStringLiteral("IDC_COPY_FORMAT_COMBO")] = 2;
  presenter.ApplySettingsForm(QStringLiteral("IDC_COPY_FORMAT_COMBO"), 0);
  EXPECT_EQ(s.WordListFormatForClipboard, WordListClipboardFormat::variants);
  card.selects[QStringLiteral("IDC_COPY_FORMAT_COMBO")] = 99;
  presenter.ApplySettingsForm(QStringLiteral("IDC_COPY_FORMAT_COMBO"), 0);
  EXPECT_EQ(s.WordListFormatForClipboard, WordListClipboardFormat::variants);

  // The main window pins itself, asked only when the page differs from it; the page's
  // update buttons ask it for the check; other controls do nothing.
  presenter.ApplySettingsForm(QStringLiteral("ID_PINNED"), 0);
  presenter.ApplySettingsForm(QStringLiteral("ID_PINNED"), 1);
  presenter.OnPageButton(QStringLiteral("IDC_APP_UPDATE"));
  presenter.OnPageButton(QStringLiteral("IDC_CHECK_APP_UPDATE"));
  presenter.OnPageButton(QStringLiteral("IDC_SOMETHING_ELSE"));
  presenter.ApplySettingsForm(QStringLiteral("IDC_SOMETHING_ELSE"), 1);
  EXPECT_EQ(view.host.frameCommands, (std::vector<int>{40002, 118, 118}));

  // With an update site the check is offered and shows the setting.
  view.host.updateSite = true;
  presenter.RefreshSettingsPage();
  EXPECT_TRUE(card.checks[QStringLiteral("IDC_CHECK_UPDATE_CHECK")]);
  EXPECT_TRUE(card.enabled[QStringLiteral("IDC_CHECK_UPDATE_CHECK")]);
}

TEST_F(CardPresenterTest, TheStartPageTakesItsCommentAndTheChordsSwitchedOn) {
  GetAppSettings().IsCtrlCcEnabled = true;
  GetAppSettings().IsCtrlInsertInsertEnabled = false;
  presenter.ShowStartPage(InfoPages::rhymeStartPage, StrEx("<div class='extra'>x</div>"));
  EXPECT_EQ(presenter.GetKind(), CardPresenter::startPage);
  EXPECT_TRUE(Contains(card.body, "<div class='extra'>x</div>"));
  EXPECT_FALSE(Contains(card.body, "$comment"));
  EXPECT_FALSE(Contains(card.body, "<body"));
  EXPECT_TRUE(card.enabled[QStringLiteral("CtrlCC")]);
  EXPECT_FALSE(card.enabled[QStringLiteral("CtrlInsertInsert")]);
  // The start page leaves the focus where it is.
  EXPECT_EQ(view.focused, 0);
}

}  // namespace
