// lyrvane: the command-line front end. Runs the rhyme output for a typed word with no
// window and prints its rhyme list and messages as text, or the whole HTML card; the
// cards of the synonym, epithet and explanatory dictionaries are in SemanticCards.
//
//   lyrvane rhymes [--html] [NAME=VALUE...] WORD...
//   lyrvane rhymes --batch [--html] [NAME=VALUE...] < QUERIES
//   lyrvane synonyms|epithets|explain [--batch] [--html] [NAME=VALUE...] WORD...
//
// NAME=VALUE sets a query parameter by its own name and text form (Quality=perfect,
// PartOfSpeech=noun, Syllables=2;3, MaxRhymesCount=50, Sorting=...): they reach the
// output through its parameter store, exactly as a view's filter panel would hand them
// over. In batch mode each line of the standard input is one query: its words, and
// NAME=VALUE items that hold for that line only. Text is UTF-8 on both sides.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/query/WordLink.h"
#include "dictlib/results/WordListGroups.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "platform/Shell.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymedWords.h"
#include "tools/CardText.h"
#include "tools/FormsCommand.h"
#include "tools/SemanticCards.h"

namespace {

using CoreLib::StrEx;
using LyrvaneCli::cardToText;

constexpr char kUsage[] =
    "usage: lyrvane [-start]   (the desktop program; -start: hidden in the notification area)\n"
    "       lyrvane rhymes [--html] [NAME=VALUE...] WORD...\n"
    "       lyrvane rhymes --batch [--html] [NAME=VALUE...] < QUERIES\n"
    "       lyrvane synonyms|epithets|explain [--batch] [--html] [NAME=VALUE...] WORD...\n"
    "NAME=VALUE sets a query parameter by its name and text form, for example\n"
    "Quality=perfect PartOfSpeech=noun Syllables=2;3 MaxRhymesCount=50.\n";

int usage() {
  std::fputs(kUsage, stderr);
  std::fputs(LyrvaneCli::kFormsUsage, stderr);
  return 2;
}

std::string utf8(const StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}

// The parameters of one query by name (Windows-1251 texts). The output reads the primary
// set; what it writes back is kept apart, so that every query of a batch starts from the
// same values.
class CommandLineStore : public DictLib::IQueryParameterStore {
 public:
  bool readPrimary(StrEx name, StrEx& text) override { return read(primary, name, text); }
  void writePrimary(StrEx name, StrEx text) override { written[name.c_str()] = text.c_str(); }
  bool readSecondary(StrEx name, StrEx& text) override { return read(secondary, name, text); }
  void writeSecondary(StrEx, StrEx) override {}

  std::map<std::string, std::string> primary, secondary, written;

 private:
  static bool read(const std::map<std::string, std::string>& set, const StrEx& name, StrEx& text) {
    auto it = set.find(name.c_str());
    if (it == set.end()) return false;
    text = it->second.c_str();
    return true;
  }
};

// The front end's side of the output: it keeps the chunks and (in text mode) the
// messages in the order they come, and leaves the query word to the card.
class TerminalController : public DictLib::IQueryOutputController {
 public:
  struct Event {
    bool isMessage;
    DictLib::MessageType type;
    StrEx text, help, comment;
  };

  explicit TerminalController(bool messagesInCard) : _messagesInCard(messagesInCard) {}

  StrEx MakeWordLink(const char* word, const char* text, int first, int second) override {
    return DictLib::makeWordLink(word, text, first, second);
  }
  StrEx MakeLink(const char* target, const char* text) override {
    return DictLib::makeLink(target, text);
  }
  bool OnOutputBegin() override {
    events.clear();
    return true;
  }
  void OnFooterDone() override {}
  void OnHeaderDone() override {}
  bool OnHtmlChunk(const StrEx& text) override {
    events.push_back({false, DictLib::MessageType::unknown, text, {}, {}});
    return true;
  }
  void OnBodyDone() override {}
  bool ShowMessageCard(DictLib::MessageType type, const StrEx& text, const StrEx& help,
                       const StrEx& comment) override {
    if (_messagesInCard) return false;
    events.push_back({true, type, text, help, comment});
    return true;
  }
  bool ShowQueryWord(const CoreLib::WordT<StrEx>&) override { return false; }

  std::vector<Event> events;

 private:
  bool _messagesInCard;
};

// A message as lines: its class, the text, then the help and the comment indented.
std::string messageText(const TerminalController::Event& e) {
  std::string out;
  std::string prefix = std::string(DictLib::getMessageClassName(e.type)) + ": ";
  for (const StrEx* part : {&e.text, &e.help, &e.comment}) {
    std::string text = cardToText({part->c_str(), std::size_t(part->length())});
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      out += prefix + text.substr(start, end - start) + "\n";
      prefix = "  ";
      start = end + 1;
    }
  }
  return out;
}

// A NAME=VALUE item: its name is letters only.
bool splitParameter(const std::string& item, std::string& name, std::string& value) {
  const std::size_t eq = item.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  for (std::size_t i = 0; i < eq; ++i) {
    const char c = item[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  name = item.substr(0, eq);
  value = item.substr(eq + 1);
  return true;
}

class RhymeFrontEnd {
 public:
  explicit RhymeFrontEnd(bool html)
      : _html(html),
        _controller(html),
        _rhymes(new RhymeLib::RhymeDict),
        _morph(new DictLib::MorphDict),
        _phonetic(new PhoneticsLib::PhoneticDict),
        _list(new RhymeLib::RhymedWords) {
    _output.setController(&_controller);
    _output.setParameterStore(&_store);
    _output.setRhymeDict(_rhymes.get());
    _output.setDictionaries(CoreLib::LangRussian, _morph.get(), _phonetic.get());
    _output.setResultWords(_list.get());
    if (_html) _output.getPageSettings().charset = 1;  // the page is printed in UTF-8
  }

  // Whether the output knows the parameter and reads its value; the message otherwise.
  bool checkParameter(const std::string& name, const std::string& value, std::string& error) {
    CommandLineStore probe;
    probe.primary[name] = Platform::utf8ToCp1251(value);
    const bool read =
        _output.getParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary) |
        _output.getExtraParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary) |
        _output.getRhymeParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary);
    if (read) return true;
    CommandLineStore names;
    _output.getParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    _output.getExtraParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    _output.getRhymeParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    if (names.written.count(name) == 0) {
      error = "unknown query parameter \"" + name + "\"";
      std::string known;
      for (const auto& n : names.written) known += (known.empty() ? "" : ", ") + n.first;
      error += " (known: " + known + ")";
    } else {
      error = "the value \"" + value + "\" does not fit the parameter " + name;
    }
    return false;
  }

  // Runs one query and prints what it gives; false when the run failed (status 7 or 8).
  bool run(const std::string& query, const std::map<std::string, std::string>& parameters) {
    _output.resetParameters();
    if (_html) _output.getRhymeParameters().ResultsOutputAsHtml = true;
    _store.primary.clear();
    for (const auto& p : parameters) _store.primary[p.first] = Platform::utf8ToCp1251(p.second);
    if (!query.empty() || !_store.primary.count("QueryText"))
      _store.primary["QueryText"] = Platform::utf8ToCp1251(query);
    _output.run(_html ? DictLib::OutputMode::fullPageChunks : DictLib::OutputMode::bodyChunks);
    if (_html)
      printHtml();
    else
      printText();
    std::fflush(stdout);
    return DictLib::isQueryStatusOk(_output.getStatus());
  }

 private:
  void printHtml() {
    const StrEx page = _output.getHtml();
    std::fputs(utf8(page).c_str(), stdout);
  }

  void printText() {
    for (const auto& e : _controller.events) {
      const std::string text =
          e.isMessage ? messageText(e) : cardToText({e.text.c_str(), std::size_t(e.text.length())});
      std::fputs(text.c_str(), stdout);
    }
    if (_output.getStatus() != DictLib::QueryStatus::success ||
        _output.getRhymeParameters().ResultsOutputAsHtml)
      return;
    printWords();
  }

  // The shown words, under the headers of their groups when the list shows groups.
  void printWords() {
    RhymeLib::RhymedWords& list = *_list;
    CoreLib::HtmlPage caption;
    if (list.getCaption(caption))
      std::fputs(
          cardToText({caption.getHtml().c_str(), std::size_t(caption.getHtml().length())}).c_str(),
          stdout);
    DictLib::WordListGroups groups;
    const bool grouped = _output.getParameters().HasGroupsInWordList &&
                         list.getSortOrder().key != DictLib::WordField::none &&
                         list.getCategories(groups) && groups.getCount() > 1;
    const int n = list.getCount();
    int group = -1;
    for (int i = 0; i < n; ++i) {
      if (grouped) {
        const int c = groups.findCategoryOfItem(i);
        if (c != group && c >= 0) {
          group = c;
          std::printf("%s (%d):\n", utf8(groups.getAt(c).name).c_str(), groups.getAt(c).itemCount);
        }
      }
      const DictLib::ResultWord& w = list.getShownWord(i);
      std::printf("%s%s\n", grouped ? "  " : "",
                  LyrvaneCli::stressedWord({w.c_str(), std::size_t(w.length())}, w.accent).c_str());
    }
  }

  bool _html;
  TerminalController _controller;
  CommandLineStore _store;
  CoreLib::CPtr<RhymeLib::RhymeDict> _rhymes;
  CoreLib::CPtr<DictLib::MorphDict> _morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> _phonetic;
  CoreLib::CPtr<RhymeLib::RhymedWords> _list;
  RhymeLib::RhymeHtmlOutput _output;
};

// The words and the NAME=VALUE items of one query, words joined by blanks.
struct QueryLine {
  std::string words;
  std::map<std::string, std::string> parameters;
};

bool readItems(const std::vector<std::string>& items, RhymeFrontEnd& front, QueryLine& line) {
  for (const std::string& item : items) {
    std::string name, value, error;
    if (splitParameter(item, name, value)) {
      if (!front.checkParameter(name, value, error)) {
        std::fprintf(stderr, "lyrvane: %s\n", error.c_str());
        return false;
      }
      line.parameters[name] = value;
    } else {
      line.words += (line.words.empty() ? "" : " ") + item;
    }
  }
  return true;
}

std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    if (j > i) items.push_back(text.substr(i, j - i));
    i = j;
  }
  return items;
}

int rhymes(const std::vector<std::string>& args) {
  bool html = false, batch = false;
  std::vector<std::string> items;
  for (const std::string& a : args) {
    if (a == "--html")
      html = true;
    else if (a == "--batch")
      batch = true;
    else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
      return usage();
    else
      items.push_back(a);
  }
  RhymeFrontEnd front(html);
  QueryLine common;
  if (!readItems(items, front, common)) return 2;
  if (!batch) {
    if (common.words.empty() && !common.parameters.count("QueryText")) return usage();
    return front.run(common.words, common.parameters) ? 0 : 1;
  }
  if (!common.words.empty()) return usage();
  bool ok = true, first = true;
  for (std::string text; std::getline(std::cin, text);) {
    QueryLine line;
    line.parameters = common.parameters;
    if (!readItems(splitBlanks(text), front, line)) {
      ok = false;
      continue;
    }
    if (line.words.empty() && !line.parameters.count("QueryText")) continue;
    std::printf("%s> %s\n", first ? "" : "\n", line.words.c_str());
    first = false;
    if (!front.run(line.words, line.parameters)) ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

// With no subcommand, or with the start switch alone, the desktop program runs: it is a
// separate executable beside this one, so a one-shot query never loads the windowing
// libraries. It is started by its full path with the arguments as they are (no shell).
int startDesktop(char** argv) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    std::fputs(
        "lyrvane: there is no display to open the window on; the dictionaries answer "
        "on the command line:\n",
        stderr);
    return usage();
  }
  std::string desktop;
  try {
    desktop = Platform::programFolder() + "/lyrvane-desktop";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lyrvane: %s\n", e.what());
    return 1;
  }
  std::vector<char*> args{desktop.data()};
  for (char** a = argv + 1; *a; ++a) args.push_back(*a);
  args.push_back(nullptr);
  execv(desktop.c_str(), args.data());
  std::fprintf(stderr, "lyrvane: the desktop program %s did not start: %s\n", desktop.c_str(),
               std::strerror(errno));
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2 ||
      (argc == 2 && (std::strcmp(argv[1], "-start") == 0 || std::strcmp(argv[1], "/start") == 0)))
    return startDesktop(argv);
  const std::string command = argv[1];
  const bool cards = LyrvaneCli::isSemanticCommand(command);
  if (command != "rhymes" && command != "forms" && !cards) return usage();
  CoreLib::setLanguage(CoreLib::LangRussian);
  try {
    if (command == "forms")
      return LyrvaneCli::formsCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (cards)
      return LyrvaneCli::semanticCards(command, std::vector<std::string>(argv + 2, argv + argc));
    return rhymes(std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lyrvane: %s\n", e.what());
    return 1;
  }
}
