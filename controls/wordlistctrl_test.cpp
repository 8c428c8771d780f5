// The list-view word list over a list of real rhymes: header, sorting, columns, keys,
// groups, mouse, tooltips and the row colours.
#include "controls/WordListCtrl.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "controls/testing/TestWordList.h"

using ControlsTesting::KoshkaRhymes;
using ControlsTesting::TestWordList;
using DictLib::SortOrder;
using DictLib::WordField;

namespace {

// Records the keys the list passes on to its parent (the view, which gives them to the
// word input).
class Parent : public QWidget {
 public:
  QList<int> keys;
  QString text;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      keys.append(static_cast<QKeyEvent*>(e)->key());
      text += static_cast<QKeyEvent*>(e)->text();
      return true;
    }
    return QWidget::event(e);
  }
};

class WordListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    words = new TestWordList(KoshkaRhymes());
    words->Sort();
    list = new CWordListCtrl(&parent);
    list->SetColumns(CWordListColumns::RhymeView());
    auto* layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    parent.resize(420, 400);
    list->SetWords(words.get(), true);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    list->setFocus();
  }
  QString word(int item) { return list->GetCellText(item, 0); }
  int itemOf(const char* utf8) {
    for (int i = 0; i < list->GetCount(); ++i)
      if (word(i) == QString::fromUtf8(utf8)) return i;
    return -1;
  }
  QPoint cellCenter(int item, int column = 0) {
    const QModelIndex index = list->model()->index(0, 0);
    (void)index;
    const QRect r =
        list->visualRect(static_cast<CWordListModel*>(list->model())->IndexOfItem(item, column));
    return r.center();
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(list, &release);
  }

  Parent parent;
  CoreLib::CPtr<TestWordList> words;
  CWordListCtrl* list = nullptr;
};

TEST_F(WordListCtrlTest, HeaderCountsTheWordsAndMarksCutAndStoredLists) {
  auto header = [&] { return list->model()->headerData(0, Qt::Horizontal).toString(); };
  EXPECT_EQ(header(), "Найдено: 12");
  EXPECT_TRUE(list->header()->isVisible());
  EXPECT_FALSE(list->SetWords(words.get(), true));  // the same list: no rebuild

  CoreLib::CPtr<TestWordList> cut(new TestWordList(KoshkaRhymes()));
  cut->SetTruncated();
  list->SetWords(cut.get(), true);
  EXPECT_EQ(header(), "Найдено: >12");

  CoreLib::CPtr<TestWordList> stored(new TestWordList({{"ко'шка"}, {"до'м"}}));
  stored->stored = true;
  list->SetWords(stored.get(), true);
  EXPECT_EQ(header(), "Отобрано: 2");
  EXPECT_EQ(list->GetColor(), ShiftColor(GetSysColor(COLOR_WINDOW), 0xDCF5FF));  // a yellow tint

  CoreLib::CPtr<TestWordList> empty(new TestWordList(std::vector<ControlsTesting::Word>{}));
  list->SetWords(empty.get(), true);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_FALSE(list->header()->isVisible());
}

TEST_F(WordListCtrlTest, CellTexts) {
  const int krysh = itemOf("крышка");
  ASSERT_GE(krysh, 0);
  EXPECT_EQ(list->GetCellText(krysh, 1), "5");
  EXPECT_EQ(list->GetCellText(krysh, 3), "5");  // frequency
  EXPECT_EQ(list->GetCellText(krysh, 4), "2");  // syllables
  // Part of speech: abbreviations in a wide column, letters in a narrow one.
  parent.resize(900, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->IsPartOfSpeechWide(); }));
  EXPECT_EQ(list->GetCellText(krysh, 2), "сущ.");
  parent.resize(240, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list->IsPartOfSpeechWide(); }));
  EXPECT_EQ(list->GetCellText(krysh, 2), "с");
  // Badness 15 (unknown) is written with "+"; stress marks in the marks mode.
  CoreLib::CPtr<TestWordList> odd(new TestWordList({{"ко'шка", 0, 15, 0}, {"око'шка", 0, 14, 0}}));
  list->SetWords(odd.get(), true);
  EXPECT_EQ(list->GetCellText(0, 1), "15+");
  EXPECT_EQ(list->GetCellText(1, 1), "14");
  list->SetAccentMode(DictLib::AccentOutputMode::apostrophe);
  EXPECT_EQ(list->GetCellText(0, 0), QString::fromUtf8("ко\u0301шка"));
}

TEST_F(WordListCtrlTest, HeaderClickSortsAndASecondClickReverses) {
  QSignalSpy sorted(list, &CWordListCtrl::sortOrderSet);
  auto click = [&](int section) {
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
  };
  click(1);  // badness
  EXPECT_EQ(words->getSortOrder().key, WordField::badness);
  EXPECT_TRUE(words->isAscending());
  EXPECT_EQ(list->GetCellText(0, 1), "0");
  EXPECT_EQ(list->GetCellText(list->GetCount() - 1, 1), "7");
  click(1);
  EXPECT_FALSE(list->IsSortAscending());
  EXPECT_EQ(list->GetCellText(0, 1), "7");
  EXPECT_EQ(sorted.count(), 3);  // each try tells the owner: the unchanged order, the reversal
  EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  // Another column keeps the direction and the from-the-end flag.
  click(0);
  EXPECT_EQ(words->getSortOrder().key, WordField::word);
  EXPECT_FALSE(words->isAscending());
}

TEST_F(WordListCtrlTest, ColumnMenuHidesAColumnAndGreysOneWithoutRoom) {
  auto entries = list->ColumnMenuEntries();
  ASSERT_EQ(entries.size(), 4u);  // never the word column
  EXPECT_EQ(entries[0].text, "Штраф");
  EXPECT_TRUE(entries[0].checked);
  list->ToggleColumn(entries[0].column);
  EXPECT_TRUE(list->isColumnHidden(1));
  EXPECT_FALSE(list->ColumnMenuEntries()[0].checked);
  EXPECT_TRUE(list->ColumnMenuEntries()[0].enabled);
  list->ToggleColumn(1);
  EXPECT_FALSE(list->isColumnHidden(1));
  // Squeezed: the first column takes the room, the later ones none (greyed in the menu).
  parent.resize(90, 300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isColumnHidden(4); }));
  EXPECT_FALSE(list->ColumnMenuEntries().back().enabled);
  EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
}

// A narrow window shows each header's short name rather than a name cut to a letter or
// two; a wide one the whole names; the words stay whole in both.
TEST_F(WordListCtrlTest, HeadersStayReadableInANarrowWindow) {
  const QStringList whole = {"Штраф", "Часть речи", "Частотность", "Слоги"};
  const QStringList shortNames = {"Штр.", "Ч.р.", "Част.", "Слог"};
  for (const int width : {300, 700}) {
    SCOPED_TRACE(width);
    parent.resize(width, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->viewport()->width() < width; }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2) +
                 list->columnWidth(3) + list->columnWidth(4) <=
             list->viewport()->width();
    }));
    for (int c = 1; c <= 4; ++c) {
      EXPECT_FALSE(list->isColumnHidden(c)) << c;
      const QString shown = list->HeaderShownText(c);
      if (width > 600)
        EXPECT_EQ(shown, whole[c - 1]);
      else
        EXPECT_TRUE(shown == whole[c - 1] || shown == shortNames[c - 1]) << shown.toStdString();
    }
    for (int i = 0; i < list->GetCount(); ++i)
      EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(word(i)))
          << word(i).toStdString();
  }
}

TEST_F(WordListCtrlTest, KeysJumpByLetterDigitAndAltPrefixAndTypingGoesToTheInput) {
  // A plain letter is typing: it goes to the parent, as does Backspace.
  key(Qt::Key_K, Qt::NoModifier, "к");
  key(Qt::Key_Backspace);
  QTest::qWait(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return parent.keys.size() == 2; }));
  EXPECT_EQ(parent.text.left(1), "к");
  EXPECT_EQ(list->GetFocusedIndex(), -1);

  // Shift+letter jumps backwards (wrapping); with Caps Lock on (a lower-case letter with
  // Shift) it jumps forwards.
  const int kasha = itemOf("кашка"), kozha = itemOf("кожа"), krysh = itemOf("крышка");
  key(Qt::Key_K, Qt::ShiftModifier, "К");
  EXPECT_EQ(list->GetFocusedIndex(), krysh);
  key(Qt::Key_K, Qt::ShiftModifier, "К");
  EXPECT_EQ(list->GetFocusedIndex(), kozha);
  key(Qt::Key_K, Qt::ShiftModifier, "к");
  EXPECT_EQ(list->GetFocusedIndex(), krysh);
  (void)kasha;

  // Digits jump to the next word of that penalty; Shift+3 ("#", "№") goes back.
  key(Qt::Key_3, Qt::NoModifier, "3");
  const int first3 = list->GetFocusedIndex();
  EXPECT_EQ(list->GetCellText(first3, 1), "3");
  key(Qt::Key_3, Qt::NoModifier, "3");
  EXPECT_EQ(list->GetCellText(list->GetFocusedIndex(), 1), "3");
  EXPECT_NE(list->GetFocusedIndex(), first3);
  key(Qt::Key_NumberSign, Qt::ShiftModifier, "№");
  EXPECT_EQ(list->GetFocusedIndex(), first3);

  // Alt+letters find a prefix from the focused word; releasing Alt selects it alone.
  list->SelectOnly(0);
  key(Qt::Key_M, Qt::AltModifier, "м");
  EXPECT_EQ(list->GetFocusedIndex(), itemOf("морошка"));
  EXPECT_FALSE(list->IsSelected(0));  // the first key clears the selection
  key(Qt::Key_O, Qt::AltModifier, "о");
  key(Qt::Key_Z, Qt::AltModifier, "ш");
  EXPECT_EQ(list->AltSearchText(), "мош");
  EXPECT_EQ(list->GetFocusedIndex(), itemOf("мошка"));
  key(Qt::Key_X, Qt::AltModifier, "щ");  // no word goes on so: the text stays
  EXPECT_EQ(list->AltSearchText(), "мош");
  QKeyEvent alt(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(list, &alt);
  EXPECT_TRUE(list->AltSearchText().isEmpty());
  std::vector<int> selection;
  list->GetSelection(selection);
  EXPECT_EQ(selection, std::vector<int>{itemOf("мошка")});
}

TEST_F(WordListCtrlTest, GroupsCollapseWithEnterAndAListWithoutGroupsForSomeRowsIsFlat) {
  words->Sort(WordField::badness);
  list->SetGrouping(true);
  auto* model = static_cast<CWordListModel*>(list->model());
  ASSERT_TRUE(model->IsGrouped());
  DictLib::Categories expected;
  ASSERT_TRUE(words->getCategories(expected));
  const int groups = model->Groups().getCount();
  ASSERT_EQ(groups, expected.getCount());
  ASSERT_GE(groups, 3);
  EXPECT_TRUE(list->AreAllGroupsExpanded());
  list->setCurrentIndex(model->IndexOfGroup(1));
  key(Qt::Key_Return);
  EXPECT_FALSE(list->IsGroupExpanded(1));
  key(Qt::Key_Return);
  EXPECT_TRUE(list->IsGroupExpanded(1));
  EXPECT_TRUE(list->ExpandAllGroups(false));
  EXPECT_TRUE(list->AreAllGroupsCollapsed());
  EXPECT_THROW(list->IsGroupExpanded(groups), std::invalid_argument);
  // Items keep their indexes across the groups.
  list->ExpandAllGroups(true);
  EXPECT_TRUE(list->SelectOnly(11));
  EXPECT_EQ(list->GetSelectedIndex(), 11);
  EXPECT_EQ(list->GetCellText(11, 1), "7");

  // Groups that leave rows out: the list shows flat instead of failing.
  class ShortGroups : public TestWordList {
   public:
    using TestWordList::TestWordList;
    bool getCategories(DictLib::Categories& c) override {
      c.removeAll();
      c.addCategory("a", 2, 0);
      return true;
    }
  };
  CoreLib::CPtr<ShortGroups> odd(new ShortGroups(KoshkaRhymes()));
  odd->Sort();
  list->SetWords(odd.get(), true);
  EXPECT_FALSE(model->IsGrouped());
  EXPECT_EQ(model->rowCount(), 12);
  list->SetGrouping(false);
  EXPECT_THROW(list->AreAllGroupsExpanded(), std::invalid_argument);
}

TEST_F(WordListCtrlTest, DoubleClickSpaceDeleteAndRightClickReachTheOwner) {
  QSignalSpy doubled(list, &CWordListCtrl::wordDoubleClicked);
  QSignalSpy menu(list, &CWordListCtrl::contextMenuRequested);
  QSignalSpy space(list, &CWordListCtrl::spacePressed);
  QSignalSpy del(list, &CWordListCtrl::deletePressed);
  QSignalSpy focused(list, &CWordListCtrl::focusedSelected);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  ASSERT_EQ(focused.count(), 1);
  EXPECT_EQ(focused[0][0].toInt(), 2);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCenter(3, 1));
  ASSERT_GE(doubled.count(), 1);
  EXPECT_EQ(doubled.last()[0].toInt(), 3);
  key(Qt::Key_Space, Qt::NoModifier, " ");
  key(Qt::Key_Delete);
  EXPECT_EQ(space.count(), 1);
  EXPECT_EQ(del.count(), 1);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cellCenter(4, 2));
  ASSERT_EQ(menu.count(), 1);
  EXPECT_EQ(menu[0][1].toInt(), 4);
  EXPECT_TRUE(menu[0][0].toRect().contains(list->viewport()->mapToGlobal(cellCenter(4, 2))));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                    QPoint(5, list->viewport()->height() - 2));
  ASSERT_EQ(menu.count(), 2);
  EXPECT_EQ(menu[1][1].toInt(), -1);  // below the rows
  EXPECT_TRUE(menu[1][0].toRect().isEmpty());
  // Operations select without telling the owner.
  const int before = int(focused.count());
  list->SetSelectedAndFocused(5, true);
  EXPECT_EQ(focused.count(), before);
}

TEST_F(WordListCtrlTest, WordLinksAndCutOffCellTooltips) {
  list->SetWordLinks(true);
  QSignalSpy link(list, &CWordListCtrl::wordLinkClicked);
  const QRect cell =
      list->visualRect(static_cast<CWordListModel*>(list->model())->IndexOfItem(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + 8, cell.center().y()));
  ASSERT_EQ(link.count(), 1);
  EXPECT_EQ(link[0][0].toInt(), 1);
  EXPECT_EQ(link[0][1].toInt(), int(WordField::word));
  // A click on the blank part of the cell selects the row and is no link.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    QPoint(cell.right() - 3, cell.center().y()));
  EXPECT_EQ(link.count(), 1);
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  list->SetWordLinks(false);

  // A word column of three letters: a longer word shows whole, stressed, as a tooltip;
  // a word that fits shows none.
  CWordListCtrl narrow;
  CWordListColumns columns;
  columns.emplace_back(WordField::word, 4, AlignLeft, ColumnWidth{3, 3, true});
  columns.emplace_back(WordField::badness, 57703, AlignCenter, ColumnWidth{1, -1, true});
  narrow.SetColumns(columns);
  CoreLib::CPtr<TestWordList> few(new TestWordList({{"карто'шка"}, {"ко'т"}}));
  narrow.SetWords(few.get(), true);
  narrow.resize(300, 200);
  narrow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
  auto center = [&](int item) {
    return narrow.visualRect(static_cast<CWordListModel*>(narrow.model())->IndexOfItem(item, 0))
        .center();
  };
  auto hover = [&](QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, narrow.viewport()->mapToGlobal(pos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(narrow.viewport(), &move);
  };
  hover(center(0));
  EXPECT_EQ(narrow.HotItem(), 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("карто\u0301шка"));
  hover(center(1));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(WordListCtrlTest, RowColoursOnAWhiteWindow) {
  list->SetColor(0xFFFFFF);
  EXPECT_EQ(list->RowColor(4), ShiftColor(0xFFFFFF, 0xAAE6FF));  // selected: light orange
  EXPECT_EQ(list->RowColor(1), 0xF5F5F5u);  // the sorted column's band of a plain row
  EXPECT_EQ(list->CellBackColor(0, false, false, true), 0xF5F5F5u);
  list->SetColouredSettings(true, false);
  // Frequency shades replace the state colours: hot rows are not highlighted.
  EXPECT_EQ(list->CellBackColor(0, false, true, false),
            list->CellBackColor(0, false, false, false));
  list->grab();  // every row paints without an exception
}

}  // namespace

namespace {

// A list whose one word "мошка" shows image 1 of the list's strip in its word cell.
class ImagedWords : public TestWordList {
 public:
  using TestWordList::TestWordList;
  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override {
    CoreLib::CPtr<DictLib::IOutputWord> plain = TestWordList::createOutputWord(i);
    auto* out = dynamic_cast<DictLib::COutputWord*>(plain.get());
    if (!out) return plain;
    const bool imaged =
        std::string(out->getResultWord()->c_str()) == Platform::utf8ToCp1251("мошка");
    return CoreLib::CPtr<DictLib::IOutputWord>(new Imaged(out->getResultWord(), imaged ? 1 : -1));
  }

 private:
  class Imaged : public DictLib::COutputWord {
   public:
    Imaged(const DictLib::ResultWord* w, int image) : COutputWord(w), _image(image) {}
    int getImageIndex(WordField field) const override {
      return field == WordField::word ? _image : -1;
    }

   private:
    int _image;
  };
};

// Pure red in a row band of the list's picture, and the leftmost column where it is.
int RedColumn(const QImage& img, const QRect& row) {
  for (int x = row.left(); x <= row.right(); ++x)
    for (int y = row.top(); y <= row.bottom(); ++y)
      if (img.pixel(x, y) == qRgb(255, 0, 0)) return x;
  return -1;
}

TEST(WordListCellImages, AWordWithAnImageShowsItAfterItsTextOthersShowNone) {
  CoreLib::CPtr<ImagedWords> words(new ImagedWords(KoshkaRhymes()));
  words->Sort();
  QWidget parent;
  auto* list = new CWordListCtrl(&parent);
  CWordListColumns columns = CWordListColumns::RhymeView();
  columns[0].showsImages = true;
  columns[0].imagePosition = 3;
  list->SetColumns(columns);
  // A strip of two 16 x 16 images: green, then red.
  QImage strip(32, 16, QImage::Format_ARGB32);
  strip.fill(Qt::green);
  for (int x = 16; x < 32; ++x)
    for (int y = 0; y < 16; ++y) strip.setPixel(x, y, qRgb(255, 0, 0));
  list->SetImageLists(CImageList::FromStrip(strip, 16), nullptr, nullptr);
  auto* layout = new QVBoxLayout(&parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  parent.resize(420, 400);
  list->SetWords(words.get(), true);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

  const QImage img = list->viewport()->grab().toImage();
  auto model = static_cast<CWordListModel*>(list->model());
  for (int i = 0; i < list->GetCount(); ++i) {
    const QRect cell = list->visualRect(model->IndexOfItem(i, 0));
    if (!cell.isValid() || cell.bottom() >= img.height()) continue;
    const QRect row(0, cell.top(), list->columnWidth(0), cell.height());
    const QString text = list->GetCellText(i, 0);
    const int red = RedColumn(img, row);
    if (text == QString::fromUtf8("мошка")) {
      ASSERT_GE(red, 0) << "the image is drawn";
      // Just after the word's last letter, not at the column's right edge.
      const int textEnd = QFontMetrics(list->font()).horizontalAdvance(text);
      EXPECT_GT(red, textEnd / 2);
      EXPECT_LT(red, list->columnWidth(0) - 16);
    } else {
      EXPECT_EQ(red, -1) << text.toStdString();
    }
  }
}

}  // namespace
