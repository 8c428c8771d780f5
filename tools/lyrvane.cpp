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
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/TypedText.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/query/WordLink.h"
#include "dictlib/results/WordListGroups.h"
#include "dictlib/settings/IniSettings.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymeSettings.h"
#include "rhymelib/RhymedWords.h"
#include "tools/CardText.h"
#include "tools/FormsCommand.h"
#include "tools/QueryInput.h"
#include "tools/SemanticCards.h"

namespace {

using CoreLib::StrEx;
using LyrvaneCli::cardToText;
using LyrvaneCli::checkTypedText;
using LyrvaneCli::engineText;
using LyrvaneCli::splitBlanks;
using LyrvaneCli::splitParameter;

constexpr char kUsage[] =
    "usage: lyrvane rhymes [--html] [NAME=VALUE...] WORD...\n"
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

// Output that cannot be written (a full disk, a closed pipe) ends the program: a cut
// answer must not pass for a whole one.
class OutputError : public std::runtime_error {
 public:
  OutputError()
      : std::runtime_error(std::string("cannot write the output: ") +
                           std::strerror(errno ? errno : EIO)) {}
};

void checkOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw OutputError();
}

class RhymeFrontEnd {
 public:
  RhymeFrontEnd(bool html, bool oneQuery)
      : _html(html),
        _controller(html),
        _rhymes(new RhymeLib::RhymeDict),
        _morph(new DictLib::MorphDict),
        _phonetic(new PhoneticsLib::PhoneticDict),
        _list(new RhymeLib::RhymedWords) {
    // One query reads a few lemma lines: they are unpacked block by block as it asks for
    // them, not all of them first. A batch unpacks them all once.
    if (oneQuery) _morph->setLoadFully(false);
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
    probe.primary[name] = engineText(value);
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

  // Whether the value lies where the search can use it; the message otherwise.
  bool checkRange(const std::string& name, const std::string& value, std::string& error) {
    CommandLineStore probe;
    probe.primary[name] = engineText(value);
    RhymeLib::RhymeQueryParameters parameters = _output.getRhymeParameters();
    parameters.exchange(&probe, DictLib::ExchangeMode::readPrimary);
    const char* allowed = parameters.outOfRange(name);
    if (!allowed) return true;
    error = "the value \"" + value + "\" of " + name + " is out of range (" + allowed + ")";
    return false;
  }

  // Runs one query and prints what it gives; false when the run failed (status 7 or 8).
  bool run(const std::string& query, const std::map<std::string, std::string>& parameters) {
    _output.resetParameters();
    if (_html) _output.getRhymeParameters().ResultsOutputAsHtml = true;
    _store.primary.clear();
    // Typed text: the query may carry its stress as combining accents.
    for (const auto& p : parameters) _store.primary[p.first] = engineText(p.second);
    if (!query.empty() || !_store.primary.count("QueryText"))
      _store.primary["QueryText"] = engineText(query);
    // A query of a batch is answered as if it were the only one: nothing of the previous
    // search (its words, a search left to be continued) carries over.
    _list->setNoQueryWord();
    _output.run(_html ? DictLib::OutputMode::fullPageChunks : DictLib::OutputMode::bodyChunks);
    if (_html)
      printHtml();
    else
      printText();
    checkOutput();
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

// Reads the items into the line; false with the message when one is refused: a name the
// output does not know, a value that does not read or lies out of range, text the
// engine cannot hold, an empty QueryText. `usage` tells a refused name or value (a
// usage error) from refused text.
bool readItems(const std::vector<std::string>& items, RhymeFrontEnd& front, QueryLine& line,
               std::string& error, bool& usage) {
  usage = false;
  for (const std::string& item : items) {
    std::string name, value;
    if (splitParameter(item, name, value)) {
      usage = true;
      if (!front.checkParameter(name, value, error) || !front.checkRange(name, value, error))
        return false;
      usage = false;
      if (name == "QueryText") {
        if (value.find_first_not_of(" \t") == std::string::npos) {
          error = "QueryText is empty";
          return false;
        }
      }
      if (const std::string why = checkTypedText(value); !why.empty()) {
        error = name + ": " + why;
        return false;
      }
      line.parameters[name] = value;
    } else {
      if (const std::string why = checkTypedText(item); !why.empty()) {
        error = why;
        return false;
      }
      line.words += (line.words.empty() ? "" : " ") + item;
    }
  }
  return true;
}

// What the settings file gave that the program could not use: the file itself, or
// values that did not read or lie out of range. The defaults stand in; the user is told.
void reportSettings() {
  const auto& refused = RhymeLib::RhymeSettings::instance().getRefused();  // loads the file
  const CoreLib::CIniFile& ini = DictLib::getIniStore();
  const std::string file = Platform::utf16ToUtf8(ini.getFullPath());
  if (const Platform::FileError* error = ini.getLoadError())
    std::fprintf(stderr,
                 "lyrvane: warning: the settings were not read (%s); the defaults are used\n",
                 error->what());
  for (const auto& r : refused)
    std::fprintf(
        stderr, "lyrvane: warning: %s: the value \"%s\" of %s %s; the default is used\n",
        file.c_str(), Platform::cp1251ToUtf8(r.text).c_str(), r.key.c_str(),
        r.allowed.empty() ? "does not read" : ("is out of range (" + r.allowed + ")").c_str());
}

// One batch line: its answer, or an error that names it, on the standard output (and
// the error on the error stream too). False when it was refused or failed.
bool runBatchLine(RhymeFrontEnd& front, const QueryLine& common, const std::string& text,
                  long number, bool& first) {
  auto header = [&first](const std::string& words) {
    std::printf("%s> %s\n", first ? "" : "\n", words.c_str());
    first = false;
  };
  auto refuse = [&](const std::string& error) {
    header(text);
    std::printf("error: line %ld: %s\n", number, error.c_str());
    std::fprintf(stderr, "lyrvane: line %ld: %s\n", number, error.c_str());
    checkOutput();
    return false;
  };
  if (text.find('\0') != std::string::npos) return refuse("the line holds a NUL byte");
  QueryLine line;
  line.parameters = common.parameters;
  std::string error;
  bool usage = false;
  const std::vector<std::string> items = splitBlanks(text);
  if (items.empty()) return true;  // a blank line asks nothing
  if (!readItems(items, front, line, error, usage)) return refuse(error);
  if (line.words.empty() && !line.parameters.count("QueryText"))
    return refuse("no query word, only parameters");
  header(line.words.empty() ? line.parameters["QueryText"] : line.words);
  return front.run(line.words, line.parameters);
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
  RhymeFrontEnd front(html, !batch);
  reportSettings();
  QueryLine common;
  std::string error;
  bool usageError = false;
  if (!readItems(items, front, common, error, usageError)) {
    std::fprintf(stderr, "lyrvane: %s\n", error.c_str());
    return usageError ? 2 : 1;
  }
  if (!batch) {
    if (common.words.empty() && !common.parameters.count("QueryText")) return usage();
    return front.run(common.words, common.parameters) ? 0 : 1;
  }
  if (!common.words.empty()) return usage();
  bool ok = true, first = true;
  long number = 0;
  for (std::string text; std::getline(std::cin, text);)
    if (!runBatchLine(front, common, text, ++number, first)) ok = false;
  if (std::cin.bad()) {
    std::fprintf(stderr, "lyrvane: cannot read the queries: %s\n",
                 std::strerror(errno ? errno : EIO));
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is an output error to report, not a signal that ends the program
  // silently.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 2) return usage();
  const std::string command = argv[1];
  const bool cards = LyrvaneCli::isSemanticCommand(command);
  if (command != "rhymes" && command != "forms" && !cards) return usage();
  CoreLib::setLanguage(CoreLib::LangRussian);
  // The front end changes no setting: the user's settings file is only read.
  DictLib::getIniStore().setReadOnly(true);
  int status = 1;
  try {
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "forms")
      status = LyrvaneCli::formsCommand(args);
    else if (cards)
      status = LyrvaneCli::semanticCards(command, args);
    else
      status = rhymes(args);
    checkOutput();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lyrvane: %s\n", e.what());
    status = 1;
  }
  if (std::fclose(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "lyrvane: %s\n", OutputError().what());
    status = 1;
  }
  return status;
}
