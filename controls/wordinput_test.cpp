// The word input: stress by apostrophe and by double click, typing rules, inline
// completion from the history, the combo's history and the marked text of stressed words.
#include "controls/WordInput.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "platform/Encoding.h"

namespace {

using Word = CoreLib::WordT<CoreLib::StrEx>;

class WordInputTest : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
  static void type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(w, &release);
    }
  }
  static void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  static QString text(const Word& w) { return FromCp1251(w); }
  // The middle of letter i of the edit's text, from the caret's place.
  static QPoint letterCenter(CWordEdit& e, int i) {
    const QFontMetrics fm(e.font());
    const QString t = e.text();
    const int origin = e.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                       fm.horizontalAdvance(t.left(e.cursorPosition()));
    return QPoint(origin + fm.horizontalAdvance(t.left(i)) + fm.horizontalAdvance(t.mid(i, 1)) / 2,
                  e.height() / 2);
  }
};

TEST_F(WordInputTest, ApostropheSetsTheStressWithoutChangingTheText) {
  CWordEdit edit;
  edit.show();
  QSignalSpy changed(&edit, &CWordEdit::wordChanged);
  type(&edit, "до");
  type(&edit, "'");  // after the vowel
  EXPECT_EQ(edit.text(), "до");
  EXPECT_EQ(edit.GetWord().accent, 1);
  EXPECT_EQ(changed.count(), 2);  // the text did not change
  type(&edit, "м");
  EXPECT_EQ(edit.GetWord().accent, 1);
  // A blank or a hyphen neither first nor twice.
  CWordEdit other;
  type(&other, " -ко т  -");
  EXPECT_EQ(other.text(), "ко т ");
  EXPECT_EQ(text(other.GetWord()), "ко т ");
  // Backspace and editing in the middle keep the stress on its letter.
  type(&edit, "а");
  key(&edit, Qt::Key_Home);
  type(&edit, "с");
  EXPECT_EQ(edit.text(), "сдома");
  EXPECT_EQ(edit.GetWord().accent, 2);
  key(&edit, Qt::Key_Backspace);
  EXPECT_EQ(text(edit.GetWord()), "дома");
  EXPECT_EQ(edit.GetWord().accent, 1);
}

TEST_F(WordInputTest, DoubleClickSetsRemovesAndClearsTheStress) {
  CWordEdit edit;
  edit.resize(200, 30);
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  Word dom;
  dom.setText(Platform::utf8ToCp1251("дом").c_str(), CoreLib::StressNone);
  dom.accent = std::int8_t(CoreLib::kStressUndetermined);
  edit.SetWord(dom);
  QSignalSpy committed(&edit, &CWordEdit::wordCommitted);
  QTest::mouseDClick(&edit, Qt::LeftButton, {}, letterCenter(edit, 1));
  EXPECT_EQ(edit.GetWord().accent, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return committed.count() == 1; }));
  QTest::mouseDClick(&edit, Qt::LeftButton, {}, letterCenter(edit, 1));  // removed, no commit
  EXPECT_LT(edit.GetWord().accent, 0);
  QTest::mouseDClick(&edit, Qt::LeftButton, {}, letterCenter(edit, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return committed.count() == 2; }));
  QTest::mouseDClick(&edit, Qt::LeftButton, {}, letterCenter(edit, 0));  // д: no vowel
  EXPECT_EQ(edit.GetWord().accent, CoreLib::kStressUndetermined);
  EXPECT_TRUE(QTest::qWaitFor([&] { return committed.count() == 3; }));
  edit.grab();  // paints the coloured stress without failing
}

// The stressed letter, drawn in colour over its twin, stands exactly where the edit laid the
// twin out: no gap opens beside it ("до м").
TEST_F(WordInputTest, TheColouredLetterStandsWhereItsTwinStood) {
  const auto inkColumns = [](const QImage& image, QRgb base) {
    std::vector<bool> ink(image.width(), false);
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height() && !ink[x]; ++y) {
        const QRgb c = image.pixel(x, y);
        ink[x] = std::abs(qRed(c) - qRed(base)) + std::abs(qGreen(c) - qGreen(base)) +
                     std::abs(qBlue(c) - qBlue(base)) >
                 90;
      }
    return ink;
  };
  for (const int size : {10, 13, 17}) {
    CWordEdit edit;
    QFont font = edit.font();
    font.setPointSize(size);
    edit.setFont(font);
    edit.resize(240, 40);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    Word dom;
    dom.setText(Platform::utf8ToCp1251("домовой").c_str(), CoreLib::StressNone);
    dom.accent = std::int8_t(CoreLib::kStressUndetermined);
    edit.SetWord(dom);
    edit.clearFocus();
    const QRgb base = edit.palette().color(QPalette::Base).rgb();
    // Only the text's row: the frame and the caret stay out.
    const QRect row = edit.rect().adjusted(3, 6, -3, -6);
    const std::vector<bool> plain = inkColumns(edit.grab(row).toImage(), base);
    dom.accent = 5;  // домово'й
    edit.SetWord(dom);
    const std::vector<bool> stressed = inkColumns(edit.grab(row).toImage(), base);
    int differing = 0;
    for (std::size_t x = 0; x < plain.size(); ++x) differing += plain[x] != stressed[x];
    EXPECT_LE(differing, 1) << "point size " << size;
  }
}

TEST_F(WordInputTest, CompletesFromTheHistoryAndCommitsWithEnter) {
  CWordComboBox combo;
  combo.setObjectName("211");
  combo.SetHistory(
      std::make_shared<CWordListHistory>(std::vector<std::string>{"молоко'", "ко'шка", "моло'т"}));
  combo.Edit()->EnableAutoComplete(true);
  combo.show();
  CWordEdit* edit = combo.Edit();
  type(edit, "мол");
  EXPECT_EQ(edit->text(), "молоко");
  EXPECT_EQ(edit->selectedText(), "око");
  // The stress of the completion lies in the tail: it is kept.
  EXPECT_EQ(edit->GetWord().accent, 5);
  // Backspace removes the selection and does not complete again.
  key(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "мол");
  type(edit, "о");
  EXPECT_EQ(edit->text(), "молоко");
  EXPECT_EQ(edit->selectedText(), "ко");

  QSignalSpy committed(&combo, &CWordComboBox::wordCommitted);
  key(edit, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return committed.count() == 1; }));
  EXPECT_EQ(committed[0][0].toInt(), 211);
  EXPECT_EQ(text(edit->GetWord()), "молоко");

  // A completion stressed on a typed letter comes without stress.
  CWordComboBox other;
  other.SetHistory(std::make_shared<CWordListHistory>(std::vector<std::string>{"ко'шка"}));
  other.Edit()->EnableAutoComplete(true);
  type(other.Edit(), "ко");
  EXPECT_EQ(other.Edit()->text(), "кошка");
  EXPECT_LT(other.Edit()->GetWord().accent, 0);
}

TEST_F(WordInputTest, UpAndDownGoToTheViewUnlessTheListIsOpenOrCompletionIsOn) {
  CWordComboBox combo;
  combo.SetHistory(std::make_shared<CWordListHistory>(std::vector<std::string>{"ко'шка", "до'м"}));
  combo.show();
  QSignalSpy forwarded(combo.Edit(), &CWordEdit::keyForView);
  key(combo.Edit(), Qt::Key_Down);
  key(combo.Edit(), Qt::Key_PageUp);
  EXPECT_EQ(forwarded.count(), 2);
  combo.Edit()->EnableAutoComplete(true);
  key(combo.Edit(), Qt::Key_Up);
  EXPECT_EQ(forwarded.count(), 2);
  // History moves show the entry in the edit, and the list follows.
  EXPECT_TRUE(combo.HistoryBack());
  EXPECT_EQ(combo.Edit()->text(), "кошка");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_TRUE(combo.HistoryBack());
  EXPECT_EQ(combo.Edit()->text(), "дом");
  EXPECT_FALSE(combo.HistoryBack());
  EXPECT_TRUE(combo.HistoryForward());
  EXPECT_EQ(combo.Edit()->GetWord().accent, 1);
}

// Every byte of the code page comes back as it went (0x98, unassigned, too); a character
// the code page lacks becomes "?".
TEST_F(WordInputTest, EngineTextCrossesToTheScreenAndBack) {
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes += char(c);
  const QString shown = FromCp1251(CoreLib::StrEx(bytes.c_str()));
  EXPECT_EQ(shown.size(), 255);
  EXPECT_EQ(std::string(ToCp1251Text(shown).c_str()), bytes);
  EXPECT_EQ(FromCp1251(CoreLib::StrEx(Platform::utf8ToCp1251("Ёлка").c_str())), "Ёлка");
  EXPECT_EQ(std::string(ToCp1251Text(QString::fromUtf8("кот\u2713")).c_str()),
            Platform::utf8ToCp1251("кот?"));
}

TEST_F(WordInputTest, MarkedTextOfStressedWords) {
  auto marked = [](const char* utf8, int a, int a2, int a3) {
    Word w;
    w.setText(Platform::utf8ToCp1251(utf8).c_str(), CoreLib::StressNone);
    w.accent = std::int8_t(a);
    w.accent2 = std::int8_t(a2);
    w.accent3 = std::int8_t(a3);
    return WordToMarkedText(w);
  };
  EXPECT_EQ(marked("дом", 1, -1, -1), QString::fromUtf8("до\u0301м"));
  EXPECT_EQ(marked("ёлка", 0, -1, -1), "ёлка");  // ё always bears the stress
  // A secondary stress before the primary: U+0300, then U+0301.
  EXPECT_EQ(marked("самолёт", 5, 1, -1), QString::fromUtf8("са\u0300молёт"));
  EXPECT_EQ(marked("водопровод", 8, 1, -1), QString::fromUtf8("во\u0300допрово\u0301д"));
  EXPECT_EQ(marked("кот", -2, -1, -1), "кот");  // undetermined: unmarked
}

}  // namespace
