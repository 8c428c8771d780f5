// What the front end's commands share: the argument loop (--html, --batch, NAME=VALUE
// items and query words), the checks of every item before a query runs, the batch loop
// that answers each line or names it in an error, the parameter store and the output
// controller of a query output, and the output-error checks. A command brings only its
// own part: which parameters it knows, its dictionaries and how it prints an answer.
//
// Exit codes: 0 when every query ran, 1 when one failed or its text was refused (or the
// output could not be written), 2 on a usage error (an unknown option or parameter, a
// value that does not read or lies out of range).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "dictlib/query/QueryOutputController.h"
#include "dictlib/query/QueryParameters.h"
#include "dictlib/results/ResultWords.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "phonetics/QueryHtmlOutputEx.h"

namespace LyrvaneCli {

// An engine text (Windows-1251) as UTF-8.
std::string utf8(const CoreLib::StrEx& text);

// The parameters of one query by name (Windows-1251 texts). The output reads the primary
// set; what it writes back is kept apart, so that every query of a batch starts from the
// same values.
class CommandLineStore : public DictLib::IQueryParameterStore {
 public:
  bool readPrimary(CoreLib::StrEx name, CoreLib::StrEx& text) override;
  void writePrimary(CoreLib::StrEx name, CoreLib::StrEx text) override;
  bool readSecondary(CoreLib::StrEx name, CoreLib::StrEx& text) override;
  void writeSecondary(CoreLib::StrEx, CoreLib::StrEx) override {}

  std::map<std::string, std::string> primary, secondary, written;
};

// The front end's side of an output: it keeps the chunks and (in text mode) the messages
// in the order they come, and leaves the query word to the card.
class TerminalController : public DictLib::IQueryOutputController {
 public:
  struct Event {
    bool isMessage;
    DictLib::MessageType type;
    CoreLib::StrEx text, help, comment;
  };

  explicit TerminalController(bool messagesInCard) : _messagesInCard(messagesInCard) {}

  CoreLib::StrEx MakeWordLink(const char* word, const char* text, int first, int second) override;
  CoreLib::StrEx MakeLink(const char* target, const char* text) override;
  bool OnOutputBegin() override;
  void OnFooterDone() override {}
  void OnHeaderDone() override {}
  bool OnHtmlChunk(const CoreLib::StrEx& text) override;
  void OnBodyDone() override {}
  bool ShowMessageCard(DictLib::MessageType type, const CoreLib::StrEx& text,
                       const CoreLib::StrEx& help, const CoreLib::StrEx& comment) override;
  bool ShowQueryWord(const CoreLib::WordT<CoreLib::StrEx>&) override { return false; }

  std::vector<Event> events;

 private:
  bool _messagesInCard;
};

// The text of a page's HTML (Windows-1251) for the terminal.
using CardTextFunction = std::string (*)(std::string_view html);

// A message as lines: its class, the text, then the help and the comment indented.
std::string messageText(const TerminalController::Event& e, CardTextFunction toText);

// Output that cannot be written (a full disk, a closed pipe) ends the program: a cut
// answer must not pass for a whole one.
class OutputError : public std::runtime_error {
 public:
  OutputError();
};

// Flushes the standard output; OutputError when it failed.
void checkOutput();

// The words and the NAME=VALUE items of one query, words joined by blanks; the values as
// typed (UTF-8).
struct QueryLine {
  std::string words;
  std::map<std::string, std::string> parameters;
};

// A command's own part.
class QueryCommand {
 public:
  virtual ~QueryCommand() = default;
  // Whether the command knows the parameter and can use the value; the message otherwise.
  virtual bool checkParameter(const std::string& name, const std::string& value,
                              std::string& error) = 0;
  // Whether the parameter's value is text for the dictionaries, checked as a query word
  // is; a file name is not.
  virtual bool isTypedText(const std::string& /*name*/) const { return true; }
  // Runs one query and prints its answer; false when it failed.
  virtual bool run(const QueryLine& line) = 0;
  // Told before the only query of a run that is not a batch.
  virtual void expectOneQuery() {}
  // The batch line about to be answered (1 for the first); never called outside a batch.
  void setLineNumber(long number) { _lineNumber = number; }

 protected:
  // How a command's own error begins, as the front end's do: "error: line N: " in a
  // batch, "error: " otherwise; and on the error stream "lyrvane: line N: " or "lyrvane: ".
  std::string errorLead() const;
  std::string errorStreamLead() const;

 private:
  long _lineNumber = 0;
};

// A command over a query output: it knows the parameters of the output's parameter sets,
// and hands a query to the output through the store, exactly as a view's filter panel
// would. The page is printed whole with --html, as the command's text otherwise.
class OutputCommand : public QueryCommand {
 public:
  bool checkParameter(const std::string& name, const std::string& value,
                      std::string& error) override;

 protected:
  explicit OutputCommand(bool html);
  ~OutputCommand() override;

  // Attaches the output (a member of the command, so attached once it exists) to the
  // front end's controller and store, the grammatical and orthoepic dictionaries and the
  // list.
  void attach(DictLib::QueryHtmlOutputEx& output, DictLib::ResultWords* list);
  // The output's parameters reset, then the store for one query: the defaults of the
  // command, the line's parameters over them, and its words as the query text
  // (QueryText= stands where there are none).
  void setQuery(const QueryLine& line, const std::map<std::string, std::string>& defaults = {});
  // Runs the query and prints its page or text; false when it failed.
  bool runQuery();

  // The output's own set of parameters, beside the general and the dictionaries' ones.
  virtual DictLib::IQueryParameters& ownParameters() = 0;
  // Where a value that reads lies out of the range the query can use: the range's text,
  // null when it lies within (or the parameter has none).
  virtual const char* outOfRange(const std::string& /*name*/, CommandLineStore& /*probe*/) {
    return nullptr;
  }
  // Prints the answer as text from the controller's events and the output.
  virtual void printText() = 0;

  const bool _html;
  TerminalController _controller;
  CommandLineStore _store;
  CoreLib::CPtr<DictLib::MorphDict> _morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> _phonetic;

 private:
  std::vector<DictLib::IQueryParameters*> parameterSets();

  DictLib::QueryHtmlOutputEx* _output = nullptr;
};

// Runs a command over its arguments (those after the command's name): one query of the
// words and NAME=VALUE items, or with --batch one per line of the standard input, each
// line's items over those of the arguments. `make` gives the command for HTML output or
// text. `usage` is printed on a usage error.
int runCommand(const std::vector<std::string>& args, const std::string& usage,
               const std::function<std::unique_ptr<QueryCommand>(bool html)>& make);

}  // namespace LyrvaneCli
