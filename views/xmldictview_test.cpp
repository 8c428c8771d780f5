// The card views as windows, offscreen, with no dictionary loaded: their filter panel,
// the card keys and the opening of a word from any list the view shows.
#include "views/XmlDictView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "appdata/AppSettings.h"
#include "appdata/UserNotices.h"
#include "controls/HtmlWordListCtrl.h"
#include "controls/ListCtrlEx.h"
#include "corelib/Shell.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"
#include "semantics/SemanticDicts.h"
#include "semantics/semtest_util.h"

namespace {

CWordView::Word word(const char* utf8) {
  CWordView::Word w;
  w.assign(semtest::w(utf8).c_str());
  return w;
}

TEST(CardView, ThePanelOffersTheFourDetailLevelsAndTheKeysWalkThem) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  CListCtrlEx* details = view.GetDetailList();
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->GetItemCount(), 4);
  EXPECT_EQ(details->GetSelectedIndex(), 3) << "full detail by default";
  EXPECT_EQ(view.GetDictionaries().getSize(), 2) << "both synonym files are searched";
  EXPECT_TRUE(view.GetReferenceEntriesCheck()->isChecked());

  EXPECT_FALSE(view.StepDetailLevel(1)) << "nothing beyond full";
  details->EnableItem(2, false);
  EXPECT_TRUE(view.StepDetailLevel(-1));
  EXPECT_EQ(details->GetSelectedIndex(), 1) << "a disabled level is skipped";
  EXPECT_TRUE(view.StepDetailLevel(-1));
  EXPECT_FALSE(view.StepDetailLevel(-1)) << "nothing below minimal";
  EXPECT_EQ(view.GetDetailLevel(), 0);

  view.ResetFilters();
  EXPECT_EQ(details->GetSelectedIndex(), 3);
  EXPECT_EQ(view.GetDetailLevel(), 3);
}

TEST(CardView, TheEpithetViewNamesItsReferenceEntriesReverse) {
  CEpithetView view(nullptr, nullptr);
  view.InitialUpdate();
  ASSERT_NE(view.GetReferenceEntriesCheck(), nullptr);
  EXPECT_EQ(view.GetReferenceEntriesCheck()->text().simplified(),
            QStringLiteral("Обратные статьи"));
  EXPECT_EQ(view.GetDictType(), DictLib::DictType::epithets);
  CExplanatoryView explanatory(nullptr, nullptr);
  EXPECT_EQ(explanatory.GetDictType(), DictLib::DictType::explanatory);
}

TEST(CardView, AWordOpenedFromAnyListIsQueriedAndNeverRaises) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  for (auto mode : {CShellView::ListMode::search, CShellView::ListMode::history,
                    CShellView::ListMode::favorites}) {
    SCOPED_TRACE(int(mode));
    view.SetListMode(mode);
    // The second time the word is in the input already: the query is asked for again.
    for (int pass = 0; pass < 2; ++pass) {
      bool queried = false;
      EXPECT_NO_THROW(queried = view.QueryWordFromLink(word("кот")));
      EXPECT_TRUE(queried);
    }
  }
}

TEST(CardView, ANumberedLinkIsFollowedUntilTheNextTypedText) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  view.QueryLinkedWord(word("лук"), 1, 2, CoreLib::StrEx(semtest::w("Второй").c_str()));
  EXPECT_TRUE(view.GetFollowedLink().hasKey());
  EXPECT_EQ(view.GetFollowedLink().key.numbering.sense, 2);
  EXPECT_FALSE(view.IsQueryTyped());
  view.OnInputTextChanged();
  EXPECT_FALSE(view.GetFollowedLink().hasKey());
  EXPECT_TRUE(view.GetFollowedLink().target.isEmpty());
}

TEST(CardView, TheAboutPageStaysWhenItNamesItselfInTheInput) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  ASSERT_TRUE(view.ShowDictionaryAbout(CoreLib::StrEx()));
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::aboutPage);
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_EQ(view.GetWordEdit()->text(), QStringLiteral("О словарях")) << "two synonym files";
}

// The first row under an empty input stands for the dictionaries: Enter or a click on it
// opens their description, never a search for the row's words.
TEST(CardView, TheFirstRowUnderAnEmptyInputOpensTheDescription) {
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  view.OnInputTextChanged();
  IWordListCtrl* list = view.GetList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->GetCount() > 0; }));
  EXPECT_EQ(list->GetOutputWord(0)->getWord().c_str(), semtest::w("О словарях"));
  EXPECT_FALSE(view.QueryListItem(0));
  EXPECT_TRUE(view.IsDictionaryAboutShown());
  EXPECT_EQ(view.GetWordEdit()->text(), QStringLiteral("О словарях"));
}

// A dictionary of the view that does not load is named where the user looks: told once in
// the window, and above the cards the others still give; when none loads, a query's card
// is the message itself, never an empty card.
class DamagedCardDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    semtest::writeCp1251(dir.path("good.xml"),
                         semtest::xmlSource("Синонимы", {"<Entry><Heading>кот</Heading><Sense>"
                                                         "<w>котофей</w></Sense></Entry>"}));
    CoreLib::CPtr<SemanticsLib::SynonymDict> source(new SemanticsLib::SynonymDict);
    ASSERT_TRUE(source->loadFromText(dir.path16("good.xml")));
    ASSERT_TRUE(source->saveToFile(dir.path16("good.dic")));
    std::ifstream in(dir.path("good.dic"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(bytes.size() / 2);
    std::ofstream(dir.path("cut.dic"), std::ios::binary) << bytes;
    for (const auto& f : GetAppSettings().GetDictionaryFiles(DictLib::DictType::synonyms))
      files.add(f);
    UserNotices::Instance().Reset();
  }
  void TearDown() override {
    auto& list = GetAppSettings().GetDictionaryFiles(DictLib::DictType::synonyms);
    list.removeAll();
    for (const auto& f : files) list.add(f);
    UserNotices::Instance().Reset();
  }

  // The settings list the files, named from the program folder as the settings name them.
  void List(std::initializer_list<const char*> names) {
    const std::filesystem::path program =
        Platform::utf16ToUtf8(CoreLib::getModuleRelativePath(u""));
    auto& list = GetAppSettings().GetDictionaryFiles(DictLib::DictType::synonyms);
    list.removeAll();
    for (const char* name : names)
      list.add(CoreLib::StrEx(
          std::filesystem::relative(std::filesystem::path(dir.path(name)), program).c_str()));
  }

  static std::string Body(CXmlDictView& view) {
    return Platform::cp1251ToUtf8(view.GetCard()->BodyHtml().c_str());
  }

  Platform::Testing::TempDir dir{"lyrvane_damaged_cards_"};
  CoreLib::Array<CoreLib::StrEx> files;
};

TEST_F(DamagedCardDictionaries, TheOthersAnswerUnderTheNameOfTheOneThatFailed) {
  List({"good.dic", "cut.dic", "never_installed.dic"});
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  EXPECT_TRUE(view.CheckDictionaryAvailable());
  ASSERT_EQ(view.GetDictionaries().getSize(), 1);
  const auto notices = UserNotices::Instance().Take();
  ASSERT_EQ(notices.size(), 1u) << "a file never installed is no failure";
  EXPECT_EQ(notices[0].text,
            "Словарь «cut.dic» не прочитан: файл повреждён или это не файл. "
            "Статьи показаны из остальных словарей.");

  ASSERT_TRUE(view.SetInputWord(word("кот")));
  ASSERT_TRUE(view.RunQuery(false));
  const std::string body = Body(view);
  EXPECT_NE(body.find("Словарь «cut.dic» не прочитан"), std::string::npos) << body;
  EXPECT_NE(body.find("котофей"), std::string::npos) << body;
  EXPECT_LT(body.find("cut.dic"), body.find("котофей")) << body;
  // The card was read from the file: the view never unpacks a whole dictionary.
  EXPECT_TRUE(view.GetDictionaries()[0]->getEntries().isAttached());
}

TEST_F(DamagedCardDictionaries, WithNoneLoadedTheCardIsTheMessage) {
  List({"cut.dic"});
  CSynonymView view(nullptr, nullptr);
  view.InitialUpdate();
  EXPECT_FALSE(view.CheckDictionaryAvailable());
  EXPECT_EQ(UserNotices::Instance().Take().size(), 1u);
  // Checked by another view again: told once.
  EXPECT_FALSE(view.CheckDictionaryAvailable());
  EXPECT_TRUE(UserNotices::Instance().Take().empty());

  ASSERT_TRUE(view.SetInputWord(word("кот")));
  EXPECT_FALSE(view.RunQuery(false));
  EXPECT_TRUE(view.IsCardShown());
  EXPECT_EQ(view.GetCardKind(), CDictView::CardKind::error);
  const std::string body = Body(view);
  EXPECT_NE(body.find("Словарь «cut.dic» не прочитан: файл повреждён или это не файл. "
                      "Установите словарь заново."),
            std::string::npos)
      << body;
}

}  // namespace
