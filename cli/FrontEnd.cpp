/*
 * Implements what the commands share. runCommand reads the arguments into a QueryLine through
 * readItems, then runs one query or, with --batch, one per standard-input line through
 * runBatchLine. An OutputCommand links a query output to its TerminalController and
 * CommandLineStore: setQuery fills the store's primary map, and runQuery runs the output, which
 * reads its parameters from the store and hands its HTML chunks and messages to the controller's
 * events. runQuery then prints the whole page or calls the command's printText. checkOutput after
 * each answer turns a failed write into OutputError.
 */
#include "cli/FrontEnd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/EchoText.h"
#include "cli/QueryInput.h"
#include "corelib/Alphabet.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/query/WordLink.h"
#include "platform/Encoding.h"

namespace LyrvaneCli {

using CoreLib::StrEx;

std::string utf8(const StrEx& text) {
  return Platform::cp1251ToUtf8({text.c_str(), std::size_t(text.length())});
}

namespace {

// A name missing from the map returns false and leaves text as it was.
bool readFrom(const std::map<std::string, std::string>& set, const StrEx& name, StrEx& text) {
  const auto it = set.find(name.c_str());
  if (it == set.end()) return false;
  text = it->second.c_str();
  return true;
}

}  // namespace

bool CommandLineStore::readPrimary(StrEx name, StrEx& text) {
  return readFrom(primary, name, text);
}
// Writes go to `written`, never to `primary`, so what the output writes back cannot change the
// values the next batch query starts from; checkParameter reads `written` to learn the known
// names.
void CommandLineStore::writePrimary(StrEx name, StrEx text) {
  written[name.c_str()] = text.c_str();
}
bool CommandLineStore::readSecondary(StrEx name, StrEx& text) {
  return readFrom(secondary, name, text);
}

StrEx TerminalController::MakeWordLink(const char* word, const char* text, int first, int second) {
  return DictLib::makeWordLink(word, text, first, second);
}
StrEx TerminalController::MakeLink(const char* target, const char* text) {
  return DictLib::makeLink(target, text);
}
// Cleared at each output's start, so printText sees only the current query's chunks and messages.
bool TerminalController::OnOutputBegin() {
  events.clear();
  return true;
}
bool TerminalController::OnHtmlChunk(const StrEx& text) {
  events.push_back({false, DictLib::MessageType::unknown, text, {}, {}});
  return true;
}
// OutputCommand builds the controller with its html flag, so in HTML mode this returns false and
// the card shows the message; in text mode the message becomes an event in the order it came.
bool TerminalController::ShowMessageCard(DictLib::MessageType type, const StrEx& text,
                                         const StrEx& help, const StrEx& comment) {
  if (_messagesInCard) return false;
  events.push_back({true, type, text, help, comment});
  return true;
}

// Each part is cut at its newlines; only the first line of the first part carries "class: ", and
// every later line, including those of the help and the comment, carries two blanks.
std::string messageText(const TerminalController::Event& e, CardTextFunction toText) {
  std::string out;
  std::string prefix = std::string(DictLib::getMessageClassName(e.type)) + ": ";
  for (const StrEx* part : {&e.text, &e.help, &e.comment}) {
    const std::string text = toText({part->c_str(), std::size_t(part->length())});
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      out += prefix + text.substr(start, end - start) + "\n";
      prefix = "  ";
      start = end + 1;
    }
  }
  return out;
}

// errno can be 0 after a failed stream call; EIO stands in then, so the message still names a
// cause.
OutputError::OutputError()
    : std::runtime_error(std::string("cannot write the output: ") +
                         std::strerror(errno ? errno : EIO)) {}

// The flush makes a write failure show at this answer rather than at exit; ferror also catches an
// earlier failed write that the flush did not report.
void checkOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw OutputError();
}

OutputCommand::OutputCommand(bool html)
    : _html(html),
      _controller(html),
      _morph(new DictLib::MorphDict),
      _phonetic(new PhoneticsLib::PhoneticDict) {}

OutputCommand::~OutputCommand() = default;

// Keeps a pointer to the output; parameterSets and runQuery dereference it, so attach must come
// before either.
void OutputCommand::attach(DictLib::QueryHtmlOutputEx& output, DictLib::ResultWords* list) {
  _output = &output;
  output.setController(&_controller);
  output.setParameterStore(&_store);
  output.setDictionaries(CoreLib::LangRussian, _morph.get(), _phonetic.get());
  output.setResultWords(list);
  if (_html) output.getPageSettings().charset = 1;  // the page is printed in UTF-8
}

std::vector<DictLib::IQueryParameters*> OutputCommand::parameterSets() {
  return {&_output->getParameters(), &_output->getExtraParameters(), &ownParameters()};
}

// The value is read through a throwaway store into all three parameter sets; if any set reads it,
// only the range check is left. If none does, a second store gathers every name the sets write,
// which tells an unknown name (listed with the known ones) from a value that does not read.
bool OutputCommand::checkParameter(const std::string& name, const std::string& value,
                                   std::string& error) {
  CommandLineStore probe;
  probe.primary[name] = engineText(value);
  bool read = false;
  // `read` stands after `||` so that exchange runs on every set even once one has read the value.
  for (DictLib::IQueryParameters* set : parameterSets())
    read = set->exchange(&probe, DictLib::ExchangeMode::readPrimary) || read;
  if (read) {
    const char* allowed = outOfRange(name, probe);
    if (!allowed) return true;
    error = "the value \"" + value + "\" of " + name + " is out of range (" + allowed + ")";
    return false;
  }
  CommandLineStore names;
  for (DictLib::IQueryParameters* set : parameterSets())
    set->exchange(&names, DictLib::ExchangeMode::writePrimary);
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

void OutputCommand::setQuery(const QueryLine& line,
                             const std::map<std::string, std::string>& defaults) {
  // The reset comes first, so that nothing an earlier query set carries over into this one.
  _output->resetParameters();
  _store.primary = defaults;
  // Typed text: the query may carry its stress as combining accents.
  for (const auto& p : line.parameters) _store.primary[p.first] = engineText(p.second);
  // Words override a QueryText= item: "дом QueryText=стол" asks for дом, while "QueryText=стол"
  // alone keeps стол; with neither, QueryText is set to the empty text.
  if (!line.words.empty() || !_store.primary.count("QueryText"))
    _store.primary["QueryText"] = engineText(line.words);
}

bool OutputCommand::runQuery() {
  _output->run(_html ? DictLib::OutputMode::fullPageChunks : DictLib::OutputMode::bodyChunks);
  if (_html)
    std::fputs(utf8(_output->getHtml()).c_str(), stdout);
  else
    printText();
  // The result follows the output's status, not whether anything was printed.
  return DictLib::isQueryStatusOk(_output->getStatus());
}

std::string QueryCommand::errorLead() const {
  return _lineNumber > 0 ? "error: line " + std::to_string(_lineNumber) + ": " : "error: ";
}

std::string QueryCommand::errorStreamLead() const {
  return _lineNumber > 0 ? "lyrvane: line " + std::to_string(_lineNumber) + ": " : "lyrvane: ";
}

namespace {

// Reads the items into the line; false with the message when one is refused: a name the
// command does not know, a value it cannot use, text the dictionaries cannot hold, an
// empty QueryText. `usage` tells a refused name or value (a usage error) from refused
// text.
bool readItems(const std::vector<std::string>& items, QueryCommand& command, QueryLine& line,
               std::string& error, bool& usage) {
  usage = false;
  for (const std::string& item : items) {
    std::string name, value;
    if (splitParameter(item, name, value)) {
      // Set only around checkParameter, so that a refused name or value counts as a usage error
      // and refused text does not.
      usage = true;
      if (!command.checkParameter(name, value, error)) return false;
      usage = false;
      // A value of only blanks and tabs counts as empty.
      if (name == "QueryText" && value.find_first_not_of(" \t") == std::string::npos) {
        error = "QueryText is empty";
        return false;
      }
      if (command.isTypedText(name)) {
        if (const std::string why = checkTypedText(value); !why.empty()) {
          error = name + ": " + why;
          return false;
        }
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
  // The words together as one query text: a phrase may be too long where no word is.
  if (const std::string why = checkTypedText(line.words); !why.empty()) {
    error = why;
    return false;
  }
  return true;
}

// True only when the line has no words and no QueryText item.
bool asksNothing(const QueryLine& line) {
  return line.words.empty() && !line.parameters.count("QueryText");
}

// One batch line: its answer, or an error that names it, on the standard output (and
// the error on the error stream too). False when it was refused or failed. The line and
// the error are written back escaped for where they go (a page or a terminal).
bool runBatchLine(QueryCommand& command, const QueryLine& common, const std::string& text,
                  long number, bool html, bool& first) {
  // The answer goes to a page or a terminal; the error stream is always a terminal, so it always
  // gets echoText.
  const auto echo = [html](const std::string& t) { return html ? echoHtml(t) : echoText(t); };
  auto header = [&](const std::string& words) {
    std::printf("%s> %s\n", first ? "" : "\n", echo(words).c_str());
    first = false;
  };
  auto refuse = [&](const std::string& error) {
    header(text);
    std::printf("error: line %ld: %s\n", number, echo(error).c_str());
    std::fprintf(stderr, "lyrvane: line %ld: %s\n", number, echoText(error).c_str());
    checkOutput();
    return false;
  };
  // Values reach the engine through c_str(), where a NUL would cut them short.
  if (text.find('\0') != std::string::npos) return refuse("the line holds a NUL byte");
  const std::vector<std::string> items = splitBlanks(text);
  // A blank line prints no header and counts as a success.
  if (items.empty()) return true;  // a blank line asks nothing
  QueryLine line;
  // The arguments' parameters come first; readItems assigns the line's own items over them by
  // name.
  line.parameters = common.parameters;
  std::string error;
  bool usage = false;
  if (!readItems(items, command, line, error, usage)) return refuse(error);
  if (asksNothing(line)) return refuse("no query word, only parameters");
  // A line with no words is headed by its QueryText value.
  header(line.words.empty() ? line.parameters["QueryText"] : line.words);
  // Set before run, so that the command's own errors name this line.
  command.setLineNumber(number);
  const bool ok = command.run(line);
  checkOutput();
  return ok;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, const std::string& usage,
               const std::function<std::unique_ptr<QueryCommand>(bool html)>& make) {
  const auto usageError = [&usage] {
    std::fputs(usage.c_str(), stderr);
    return 2;
  };
  bool html = false, batch = false;
  std::vector<std::string> items;
  // --html and --batch may stand anywhere; any other "--" argument is a usage error, while a
  // single "-" argument becomes an item.
  for (const std::string& a : args) {
    if (a == "--html")
      html = true;
    else if (a == "--batch")
      batch = true;
    else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
      return usageError();
    else
      items.push_back(a);
  }
  const std::unique_ptr<QueryCommand> command = make(html);
  QueryLine common;
  std::string error;
  bool refusedName = false;
  // A refused name or value gives exit code 2, refused text gives 1.
  if (!readItems(items, *command, common, error, refusedName)) {
    std::fprintf(stderr, "lyrvane: %s\n", echoText(error).c_str());
    return refusedName ? 2 : 1;
  }
  if (!batch) {
    if (asksNothing(common)) return usageError();
    command->expectOneQuery();
    const bool ok = command->run(common);
    checkOutput();
    return ok ? 0 : 1;
  }
  // In a batch the arguments may give only parameters common to every line, not words.
  if (!common.words.empty()) return usageError();
  bool ok = true, first = true;
  long number = 0;
  // Blank lines are counted too, so the numbers match the input's lines.
  for (std::string text; std::getline(std::cin, text);)
    if (!runBatchLine(*command, common, text, ++number, html, first)) ok = false;
  // bad() tells a read error from the normal end of the input.
  if (std::cin.bad()) {
    std::fprintf(stderr, "lyrvane: cannot read the queries: %s\n",
                 std::strerror(errno ? errno : EIO));
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace LyrvaneCli
