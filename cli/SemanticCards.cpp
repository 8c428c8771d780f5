// Runs the card query of a semantic dictionary view with no window: the entries of the
// typed word in the dictionaries of its kind (redirects followed), each made into its card
// by the dictionary's entry maker, printed as text or as HTML.
#include "cli/SemanticCards.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/CardText.h"
#include "cli/EchoText.h"
#include "cli/FrontEnd.h"
#include "cli/QueryInput.h"
#include "corelib/ActiveHtml.h"
#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/textdict/DictEntries.h"
#include "dictlib/xml/XmlParser.h"
#include "morphology/LemmaEntryMorphology.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/QueryEntries.h"
#include "semantics/SemanticDicts.h"
#include "semantics/SuggestedWords.h"
#include "semantics/XmlDocument.h"
#include "semantics/XsltStylesheet.h"

namespace LyrvaneCli {

namespace {

using CoreLib::StrEx;
using namespace CoreLib::literals;

enum : unsigned {
  kEntryDamaged = 2438,  // "Статья «%s» не показана: она повреждена в файле словаря «%s»."
  kEntryTooCostly = 2440,  // "Статья «%s» не показана: оформление словаря «%s» требует..."
};

constexpr char kUsage[] =
    "usage: lyrvane synonyms|epithets|explain [--html] [NAME=VALUE...] WORD...\n"
    "       lyrvane synonyms|epithets|explain --batch [--html] [NAME=VALUE...] < QUERIES\n"
    "NAME=VALUE: DetailLevel=0..3 (or minimal, brief, normal, full), ExpandLinks=+|-,\n"
    "ReferenceEntries=+|- (in the suggestions), Dictionaries=FILE[,FILE...] (in the\n"
    "program folder unless a path is given).\n";

// The messages of dictionaries that failed (string table).
constexpr unsigned kDictionaryDamaged = 1760;
constexpr unsigned kMorphNotRead = 1766;
constexpr unsigned kDictionaryNotRead = 1768;
constexpr char16_t kMorphFile[] = u"rus_morph.dic";

struct Options {
  int detailLevel = SemanticsLib::DetailFull;
  bool expandLinks = true;
  bool referenceEntries = true;
  std::vector<std::string> dictionaries;
};

bool readFlag(const std::string& value, bool& flag) {
  if (value == "+" || value == "1" || value == "true" || value == "yes")
    flag = true;
  else if (value == "-" || value == "0" || value == "false" || value == "no")
    flag = false;
  else
    return false;
  return true;
}

// One NAME=VALUE item into the options; the error text otherwise.
bool readOption(const std::string& name, const std::string& value, Options& options,
                std::string& error) {
  if (name == "DetailLevel") {
    static const char* const english[] = {"minimal", "brief", "normal", "full"};
    for (int i = 0; i < 4; ++i)
      if (value == std::to_string(i) || value == english[i] ||
          value == Platform::cp1251ToUtf8(SemanticsLib::detailLevelName(i))) {
        options.detailLevel = i;
        return true;
      }
  } else if (name == "ExpandLinks") {
    if (readFlag(value, options.expandLinks)) return true;
  } else if (name == "ReferenceEntries") {
    if (readFlag(value, options.referenceEntries)) return true;
  } else if (name == "Dictionaries") {
    options.dictionaries.clear();
    for (std::size_t start = 0; start <= value.size();) {
      std::size_t end = value.find(',', start);
      if (end == std::string::npos) end = value.size();
      if (end > start) options.dictionaries.push_back(value.substr(start, end - start));
      start = end + 1;
    }
    if (!options.dictionaries.empty()) return true;
  } else {
    error = "unknown query parameter \"" + name +
            "\" (known: DetailLevel, Dictionaries, ExpandLinks, ReferenceEntries)";
    return false;
  }
  error = "the value \"" + value + "\" does not fit the parameter " + name;
  return false;
}

class CardFrontEnd : public QueryCommand {
 public:
  CardFrontEnd(const std::string& command, bool html) : _command(command), _html(html) {}

  bool checkParameter(const std::string& name, const std::string& value,
                      std::string& error) override {
    Options scratch;
    return readOption(name, value, scratch, error);
  }

  // File names are not text for the dictionaries: any name the system can open will do.
  bool isTypedText(const std::string& name) const override { return name != "Dictionaries"; }

  bool run(const QueryLine& line) override {
    Options options;
    std::string error;
    for (const auto& p : line.parameters) readOption(p.first, p.second, options, error);
    if (!load(options)) return false;
    const bool shown = showCards(line.words, options);
    const bool damaged = reportDamage();
    // A query whose dictionaries did not all load was not answered as asked: without the
    // grammatical dictionary a word's other forms find nothing, without one of the
    // dictionaries its cards are missing.
    return shown && !damaged && !_morphFailed && _failed.empty();
  }

 private:
  // Loads the dictionaries of the options (once per list); false with a message when none
  // loads. A file that was there and did not load is told once, naming it and what the
  // query can still do; a default dictionary that was never installed is no error.
  bool load(const Options& options) {
    std::vector<std::string> files = options.dictionaries;
    const bool defaults = files.empty();
    if (defaults) {
      if (_command == "synonyms")
        files = {"rus_synonyms_all.dic", "rus_quellmark's_synonyms.dic"};
      else if (_command == "epithets")
        files = {"rus_epithets_all.dic"};
      else
        files = {"rus_BTS_explanatory.dic"};
    }
    if (files == _files && !_dicts.isEmpty()) return true;
    _files = files;
    _dicts.removeAll();
    _failed.clear();
    if (!_morph && !_morphFailed) {
      _morph = new DictLib::MorphDict;
      if (!_morph->loadFromFile(CoreLib::getModuleRelativePath(kMorphFile))) {
        _morphFailed = true;
        failure(kMorphNotRead, kMorphFile, _morph->getLoadFailure());
        _morph = nullptr;
      }
    }
    std::vector<std::pair<std::u16string, CoreLib::StrEx>> notLoaded;
    for (const std::string& file : files) {
      CoreLib::CPtr<SemanticsLib::XmlDict> dict;
      if (_command == "synonyms")
        dict = new SemanticsLib::SynonymDict;
      else if (_command == "epithets")
        dict = new SemanticsLib::EpithetDict;
      else
        dict = new SemanticsLib::ExplanatoryDict;
      const std::u16string path = file.find('/') != std::string::npos
                                      ? Platform::utf8ToUtf16(file)
                                      : CoreLib::getModuleRelativePath(Platform::utf8ToUtf16(file));
      if (!dict->loadFromFile(path)) {
        if (!defaults || Platform::pathExists(Platform::utf16ToUtf8(path)))
          notLoaded.emplace_back(path, dict->getLoadFailure());
        continue;
      }
      if (_morph) dict->setMorphDict(_morph.get());
      _dicts.add(dict);
    }
    if (_dicts.isEmpty()) {
      // Told where the answer would be, as every error of the query is, and on the
      // error stream.
      std::string list;
      for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
      const std::string text = "no " + _command + " dictionary could be loaded (" + list + ")";
      std::printf("%s%s\n", errorLead().c_str(), echo(text).c_str());
      std::fprintf(stderr, "%s%s\n", errorStreamLead().c_str(), echoText(text).c_str());
      for (const auto& [path, reason] : notLoaded) {
        const std::string why = Platform::cp1251ToUtf8(reason.c_str());
        std::printf("  %s\n", echo(why).c_str());
        std::fprintf(stderr, "  %s\n", echoText(why).c_str());
      }
      return false;
    }
    for (const auto& [path, reason] : notLoaded) {
      failure(kDictionaryNotRead, path, reason);
      _failed.push_back(path);
    }
    return true;
  }

  // "error: " (with the batch line) and the message of `id` naming the file, then the
  // check that failed.
  void failure(unsigned id, std::u16string_view path, const CoreLib::StrEx& reason) {
    const std::string name = Platform::utf16ToCp1251(fileName(path));
    const StrEx text = CoreLib::formatString(
        CoreLib::loadLangString(id, CoreLib::LangNotSet).c_str(), name.c_str());
    std::printf("%s%s\n", errorLead().c_str(), echo(utf8(text)).c_str());
    if (!reason.isEmpty())
      std::printf("  %s\n", echo(Platform::cp1251ToUtf8(reason.c_str())).c_str());
  }

  // Text written back for where the answer goes: a page or a terminal.
  std::string echo(const std::string& text) const {
    return _html ? echoHtml(text) : echoText(text);
  }

  static std::u16string_view fileName(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  }

  // A dictionary whose lazy reads met damage during the query: told, and the query fails,
  // since the cards may lack what the damaged part held.
  bool reportDamage() {
    bool damaged = false;
    auto check = [&](DictLib::Dict* dict) {
      if (!dict || !dict->isDamaged()) return;
      failure(kDictionaryDamaged, dict->getPath(), StrEx());
      damaged = true;
    };
    check(_morph.get());
    for (const auto& d : _dicts) check(d.get());
    return damaged;
  }

  // The cards of one query; false when it found nothing or a card failed.
  bool showCards(const std::string& query, const Options& options) {
    DictLib::Phrase phrase;
    // Typed text: the query may carry its stress as combining accents.
    const StrEx text(engineText(query).c_str());
    if (!phrase.parseMarkedText(text)) {
      message("error", "Введите слово.");
      return false;
    }
    DictLib::DictEntries::Dictionaries textDicts;
    for (const auto& d : _dicts) textDicts.add(CoreLib::CPtr<DictLib::TextDict>(d.get()));
    // The keys: the alternatives written in the query, and for one word the lemmas of the
    // reading its stress chooses; the readings without an entry are named above the cards.
    DictLib::DictEntries found(textDicts);
    found.setMorphology(&DictLib::LemmaEntryMorphology::instance());
    const SemanticsLib::QueryReadings readings =
        SemanticsLib::findQueryEntries(found, phrase.getMarkedText());
    if (found.getCount() == 0) {
      notFound(textDicts, phrase, options);
      return false;
    }
    DictLib::DictEntries shown(textDicts);
    StrEx page = SemanticsLib::missingReadingsHtml(readings);
    bool ok = true, cardsBefore = false;
    for (int k = 0; k < found.getCount(); ++k) {
      const DictLib::DictEntries::Entry& key = found.getEntry(k);
      // Another word's cards, found as its form, open under a note naming that word.
      StrEx note = SemanticsLib::formOfHtml(readings.formsOf, key.key);
      for (const auto& dict : _dicts) {
        DictLib::Homonym homonym;
        homonym.headword = key.key;
        DictLib::DictEntries::Entries entries;
        const StrEx before = homonym.getText();
        if (!dict->collectEntries(homonym, entries, true)) continue;
        const bool redirected = homonym.getText().compare(before) != 0;
        bool fresh = false;
        for (const auto& e : entries) fresh = shown.mergeEntry(e) || fresh;
        if (!fresh) continue;  // the key's cards are on the page already
        SemanticsLib::HtmlEntryMaker& maker = dict->getEntryMaker();
        maker.setDetailLevel(static_cast<std::uint8_t>(options.detailLevel));
        maker.setMarkQueryWord(redirected);
        maker.setExpandLinks(options.expandLinks && !redirected);
        maker.setKeepHeading(true);
        maker.setQueryPhrase(before.isEmpty() ? key.key : DictLib::Phrase(before));
        maker.setSenseNumber(homonym.numbering.sense);
        maker.setShownEntries(&shown);
        if (cardsBefore) page += "<div class='cards_splitter'></div>\n";
        cardsBefore = true;
        page += note;
        note = StrEx();
        for (const auto& e : entries) {
          try {
            // The card is the dictionary's stylesheet's work: a page of ours runs no
            // script of a third party's.
            CoreLib::StrEx card = maker.makeCard(e->index);
            CoreLib::removeActiveHtml(card);
            page += card;
            page += "\n";
          } catch (const SemanticsLib::TransformBoundError& error) {
            page += errorCard(*dict, e->key, error.what(), true);
            ok = false;
          } catch (const SemanticsLib::XmlDocumentError& error) {
            page += errorCard(*dict, e->key, error.what());
            ok = false;
          } catch (const std::invalid_argument& error) {
            page += errorCard(*dict, e->key, error.what());
            ok = false;
          }
        }
        maker.setShownEntries(nullptr);
      }
    }
    if (_html)
      printPage(page);
    else
      std::fputs(cardToText(std::string_view(page.c_str(), std::size_t(page.length()))).c_str(),
                 stdout);
    return ok;
  }

  // An entry that did not make its card, in the card's place: the entry, the file it is
  // in, and why (damaged there, or its stylesheet went past a card's bounds); the
  // parser's own words go to the standard error.
  StrEx errorCard(const SemanticsLib::XmlDict& dict, const DictLib::Phrase& key, const char* what,
                  bool tooCostly = false) {
    const std::string file = Platform::utf16ToCp1251(fileName(dict.getPath()));
    std::fprintf(stderr, "lyrvane: %s: the entry \"%s\": %s\n",
                 Platform::cp1251ToUtf8(file).c_str(), utf8(key.getText()).c_str(), what);
    StrEx html("<div class='msg'><div class='header'>");
    html += CoreLib::htmlEscape(
        CoreLib::formatString(CoreLib::loadLangString(tooCostly ? kEntryTooCostly : kEntryDamaged,
                                                      CoreLib::LangRussian)
                                  .c_str(),
                              key.getText().c_str(), file.c_str())
            .c_str());
    html += "</div></div>\n";
    return html;
  }

  void message(const char* kind, const char* utf8Text) { std::printf("%s: %s\n", kind, utf8Text); }

  // A whole page, as the window shows the cards: the program's style sheet and each
  // dictionary's own card styles in its head (without them an antonym looks like a
  // synonym).
  void printPage(const StrEx& body) {
    CoreLib::HtmlPageSettings settings(false);
    settings.charset = 1;
    settings.addStyleSheet(DictLib::QueryHtmlOutput::kStyleSheetFile);
    StrEx css;
    for (const auto& dict : _dicts) {
      const StrEx& own = dict->getCss();
      const StrEx styles = own.isEmpty() ? SemanticsLib::XmlDict::defaultCss() : own;
      if (css.find(styles.c_str()) < 0) css += styles;
    }
    settings.addInlineCss(css.c_str());
    StrEx page = settings.writeHead();
    page += "<body>\n";
    page += body;
    page += "</body>\n</html>\n";
    std::fputs(utf8(page).c_str(), stdout);
  }

  // A query that found no entry: the message with the headwords the dictionaries suggest
  // in its place (a card of its own with --html).
  void notFound(const DictLib::DictEntries::Dictionaries& dicts, const DictLib::Phrase& phrase,
                const Options& options) {
    CoreLib::CPtr<SemanticsLib::SuggestedWords> words(new SemanticsLib::SuggestedWords(dicts, 20));
    words->setShowReferenceEntries(options.referenceEntries);
    CoreLib::WordT<StrEx> word;
    word.assign(phrase.getText());
    words->setQueryWord(word);
    words->invalidate();
    words->runPendingAction();
    std::string list;
    StrEx html;
    for (int i = 0; i < words->getCount(); ++i) {
      const DictLib::ResultWord& w = words->getShownWord(i);
      list += (list.empty() ? "" : ", ") + stressedWord(std::string_view(w.c_str()), w.accent);
      if (i > 0) html += ", ";
      html += "<b>";
      html += CoreLib::formatStress(w, 3);
      html += "</b>";
    }
    if (!_html) {
      message("error", "Слово не найдено.");
      if (!list.empty()) std::printf("Похожие слова: %s\n", list.c_str());
      return;
    }
    StrEx card("<div class=\"msg error\">\n");
    card += engineText("Слово не найдено.").c_str();
    card += "\n";
    if (!html.isEmpty()) {
      card += "<div class=\"help\">";
      card += engineText("Похожие слова: ").c_str();
      card += html;
      card += "</div>\n";
    }
    card += "</div>\n";
    printPage(card);
  }

  std::string _command;
  bool _html;
  std::vector<std::string> _files;
  // The files of the list that did not load, and whether the grammatical dictionary did not.
  std::vector<std::u16string> _failed;
  bool _morphFailed = false;
  CoreLib::Array<CoreLib::CPtr<SemanticsLib::XmlDict>> _dicts;
  CoreLib::CPtr<DictLib::MorphDict> _morph;
};

}  // namespace

bool isSemanticCommand(const std::string& command) {
  return command == "synonyms" || command == "epithets" || command == "explain";
}

int semanticCards(const std::string& command, const std::vector<std::string>& args) {
  return runCommand(args, kUsage, [&command](bool html) -> std::unique_ptr<QueryCommand> {
    return std::make_unique<CardFrontEnd>(command, html);
  });
}

}  // namespace LyrvaneCli
