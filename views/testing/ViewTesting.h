// A dictionary view over a small fake dictionary, for the views' tests: a search list of a
// few words, an output that finds "кошка" and "мышка", and a host that records what the
// view asks of the window around it. Include from tests only.
#pragma once

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/testing/TestWordList.h"
#include "platform/Encoding.h"
#include "views/DictView.h"

namespace ViewTesting {

using ControlsTesting::TestWordList;
using Word = CWordView::Word;

inline std::string Cp(const char* utf8) { return Platform::utf8ToCp1251(utf8); }
inline Word W(const char* utf8) { return Word(Cp(utf8).c_str(), CoreLib::StressFromMarks); }
inline std::string Utf8(const CoreLib::StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}

// Types Cyrillic text as the keyboard would (QTest's key clicks take Latin letters only).
inline void Type(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// The main frame's part for the end-to-end tests: one window with the filter panel at the
// left of the view, as the program lays them out.
class PanelFrame : public QWidget, public IViewHost {
 public:
  explicit PanelFrame(int height) : _layout(new QHBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    resize(1000, height);
  }
  QWidget* GetMainWindow() override { return this; }
  bool IsActiveView(const CShellView*) const override { return true; }
  void ShowControlBar(QWidget* bar, bool show) override {
    if (!bar) return;
    if (_layout->indexOf(bar) < 0) _layout->insertWidget(0, bar);
    bar->setVisible(show);
  }
  void Add(QWidget* view) { _layout->addWidget(view, 1); }

 private:
  QHBoxLayout* _layout;
};

class FakeHost : public IViewHost {
 public:
  bool answer = true;
  QStringList questions, errors, queriedInActive;
  QString clipboard;
  int activatedCommand = 0;
  std::vector<int> frameCommands;

  bool AskYesNo(const QString& text) override {
    questions << text;
    return answer;
  }
  bool AskOkCancel(const QString& text) override {
    questions << text;
    return answer;
  }
  void ReportError(const QString& text) override { errors << text; }
  QString GetClipboardText() override { return clipboard; }
  QString GetDictionaryTitle(DictLib::DictType) const override { return "Рифмы"; }
  void AppendDictionaryMenuItems(QMenu* menu) override {
    menu->addAction(QStringLiteral("Словоформы"))->setData(42003);
  }
  bool ActivateDictionaryByCommand(int command) override {
    activatedCommand = command;
    return command == 42003;
  }
  void QueryInActiveView(const QString& text) override { queriedInActive << text; }
  void ExecuteFrameCommand(int command) override { frameCommands.push_back(command); }
};

// A dictionary view whose output is a set of known words. A run can be given work to do
// while it is "in progress" (as a progress display pumping events would let requests in).
class TestView : public CDictView {
 public:
  explicit TestView(FakeHost* host, std::vector<ControlsTesting::Word> searchWords = {{"ко'шка"},
                                                                                      {"ко'шки"},
                                                                                      {"ку'шать"}})
      : CDictView(DictLib::DictType(DictLib::DictType::rhymes), host),
        results(new TestWordList(ControlsTesting::KoshkaRhymes())) {
    searchList = CoreLib::CPtr<DictLib::ResultWords>(new TestWordList(searchWords));
    resize(640, 480);
  }

  std::set<std::string> known{Cp("кошка"), Cp("мышка")};
  std::vector<std::string> runs;  // UTF-8 words, in the order they ran
  std::function<void()> duringRun;
  bool failRun = false;
  bool keepCardForWarnings = false;
  CoreLib::CPtr<DictLib::ResultWords> results;
  QAction* (*pickMenuItem)(QMenu*) = nullptr;

  bool ExecuteQuery() override {
    const Word w = GetInputWord();
    runs.push_back(Utf8(w));
    historyWord = w;
    if (duringRun) std::exchange(duringRun, nullptr)();
    if (failRun) throw std::runtime_error("диск недоступен");
    if (isStopRequested()) {
      end();
      return false;
    }
    return known.count(w.c_str()) > 0;
  }
  // Like the result-list views: a warning during a run leaves the dictionary card shown.
  void SetCardKind(CardKind kind) override {
    if (keepCardForWarnings && kind == CardKind::warning && IsCardShown()) return;
    CDictView::SetCardKind(kind);
  }
  QAction* TrackContextMenu(QMenu* menu, const QRect&) override {
    return pickMenuItem ? pickMenuItem(menu) : nullptr;
  }

  void AttachFilterControls() override {}
  CoreLib::StrEx GetDictionaryTitle() override { return CoreLib::StrEx("Rhymes"); }
  CoreLib::StrEx GetDictionaryInfoHtml(const CoreLib::StrEx&) override { return {}; }
  bool CheckDictionaryAvailable() override { return true; }
  CoreLib::CPtr<DictLib::ResultWords> GetResultWords() override { return results; }
  bool RestoreResults(DictLib::ResultWords*) override { return true; }
  bool CanQueryWord(const Word&) override { return true; }
  void ResetFilters() override {}
  bool AreFiltersAtDefaults() override { return true; }
  void UpdateFilterCounts() override {}
  bool LoadHistory() override { return false; }
};

}  // namespace ViewTesting
