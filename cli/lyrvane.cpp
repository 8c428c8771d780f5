// lyrvane: the command-line front end. Runs the rhyme output for a typed word with no
// window and prints its rhyme list and messages as text, or the whole HTML card; the
// grammatical card is in FormsCommand, the cards of the synonym, epithet and explanatory
// dictionaries in SemanticCards, and what the commands share (arguments, checks, the
// batch loop) in FrontEnd.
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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/CardText.h"
#include "cli/FormsCommand.h"
#include "cli/FrontEnd.h"
#include "cli/SemanticCards.h"
#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/results/RhymeQuality.h"
#include "dictlib/results/WordListGroups.h"
#include "dictlib/settings/IniSettings.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "platform/Shell.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymeSettings.h"
#include "rhymelib/RhymedWords.h"

namespace {

using CoreLib::StrEx;
using LyrvaneCli::cardToText;
using LyrvaneCli::CommandLineStore;
using LyrvaneCli::utf8;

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

class RhymeCommand : public LyrvaneCli::OutputCommand {
 public:
  explicit RhymeCommand(bool html)
      : OutputCommand(html), _rhymes(new RhymeLib::RhymeDict), _list(new RhymeLib::RhymedWords) {
    _output.setRhymeDict(_rhymes.get());
    attach(_output, _list.get());
  }

  // One rhyme query reads a few lemma lines: they are unpacked block by block as it asks
  // for them, not all of them first. A batch unpacks them all once.
  void expectOneQuery() override { _morph->setLoadFully(false); }

  bool run(const LyrvaneCli::QueryLine& line) override {
    setQuery(line);
    if (_html) _output.getRhymeParameters().ResultsOutputAsHtml = true;
    // A query of a batch is answered as if it were the only one: nothing of the previous
    // search (its words, a search left to be continued) carries over.
    _list->setNoQueryWord();
    return runQuery();
  }

 private:
  DictLib::IQueryParameters& ownParameters() override { return _output.getRhymeParameters(); }

  // Whether the value lies where the search can use it.
  const char* outOfRange(const std::string& name, CommandLineStore& probe) override {
    RhymeLib::RhymeQueryParameters parameters = _output.getRhymeParameters();
    parameters.exchange(&probe, DictLib::ExchangeMode::readPrimary);
    return parameters.outOfRange(name);
  }

  void printText() override {
    for (const auto& e : _controller.events) {
      const std::string text = e.isMessage
                                   ? LyrvaneCli::messageText(e, cardToText)
                                   : cardToText({e.text.c_str(), std::size_t(e.text.length())});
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
    printHiddenQualities();
  }

  // What the shown quality hides, as the window's filter panel shows it: how many rhymes
  // the other qualities hold (each spelling once, as Quality=any lists them) and how to
  // see them. Nothing when every quality is shown or a badness range is chosen instead.
  void printHiddenQualities() {
    using PhoneticsLib::RhymeQualityLevel;
    RhymeLib::RhymedWords& list = *_list;
    const RhymeQualityLevel quality = list.getQuality();
    if (quality >= RhymeQualityLevel::any) return;
    const DictLib::ByteRange shown = quality == RhymeQualityLevel::best
                                         ? list.getAdaptiveRange()
                                         : list.getShownParameters().badness;
    const int maxCount = list.getMaxCount();
    list.setMaxCount(0);
    list.setQuality(RhymeQualityLevel::any);
    list.runPendingAction();
    int hidden[RhymeQualityLevel::count] = {};
    int total = 0;
    for (int i = 0; i < list.getCount(); ++i) {
      const std::uint8_t badness = list.getShownWord(i).getBadness();
      if (shown.contains(badness)) continue;
      ++hidden[PhoneticsLib::qualityOfBadness(badness)];
      ++total;
    }
    list.setQuality(quality);
    list.setMaxCount(maxCount);
    list.runPendingAction();
    if (total == 0) return;
    std::string levels;
    for (int level = RhymeQualityLevel::perfect; level <= RhymeQualityLevel::rough; ++level) {
      if (hidden[level] == 0) continue;
      const char* name =
          RhymeQualityLevel::names().row(level, CoreLib::LangRussian).getPluralName();
      levels += (levels.empty() ? "" : ", ") + Platform::cp1251ToUtf8(name) + ": " +
                std::to_string(hidden[level]);
    }
    std::printf("Другие качества: ещё %d %s (%s); все рифмы покажет Quality=any\n", total,
                rhymeNoun(total), levels.c_str());
  }

  // "рифма" agreeing with a number, as Russian counts.
  static const char* rhymeNoun(int n) {
    const int last = n % 10, lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return "рифма";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "рифмы";
    return "рифм";
  }

  CoreLib::CPtr<RhymeLib::RhymeDict> _rhymes;
  CoreLib::CPtr<RhymeLib::RhymedWords> _list;
  RhymeLib::RhymeHtmlOutput _output;
};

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

int rhymes(const std::vector<std::string>& args) {
  return LyrvaneCli::runCommand(args, std::string(kUsage) + LyrvaneCli::kFormsUsage,
                                [](bool html) -> std::unique_ptr<LyrvaneCli::QueryCommand> {
                                  auto command = std::make_unique<RhymeCommand>(html);
                                  reportSettings();
                                  return command;
                                });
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
  // A reader that stops early (`| head`) ends the program quietly, as it ends any
  // command-line tool: the signal's own action, whatever the parent left it set to.
  std::signal(SIGPIPE, SIG_DFL);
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
    LyrvaneCli::checkOutput();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lyrvane: %s\n", e.what());
    status = 1;
  }
  if (std::fclose(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "lyrvane: %s\n", LyrvaneCli::OutputError().what());
    status = 1;
  }
  return status;
}
