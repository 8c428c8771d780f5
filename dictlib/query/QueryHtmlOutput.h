// The base of every dictionary output: it holds the query's parameters, runs one query
// at a time in the whole process, writes the page in three parts (header, body, footer)
// through the page builder, hands what it writes to its view's controller as it goes,
// adds messages, and turns cancellation and failures into a status and a message.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "corelib/HtmlPage.h"
#include "corelib/StrEx.h"
#include "dictlib/query/QueryOutputController.h"
#include "dictlib/query/QueryParameters.h"

namespace DictLib {

// The result of a run; 7 and 8 are failures, 9 means not run yet.
struct QueryStatus {
  enum : std::uint8_t {
    none,
    noResults,
    success,
    variants,
    presumably,
    spellings,
    badInputText,
    error,
    unknown,
    notRun,
    count
  };
  std::uint8_t value = notRun;

  constexpr QueryStatus() = default;
  constexpr QueryStatus(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }
};

// "none", "no results", "success", ... "unknown"; empty for "not run yet".
const char* getQueryStatusName(QueryStatus status);
inline bool isQueryStatusOk(QueryStatus status) {
  return status.value != QueryStatus::error && status.value != QueryStatus::unknown;
}

// Which parts a run writes and whether chunks go to the controller.
struct OutputMode {
  enum : std::uint8_t { fullPage, bodyOnly, fullPageChunks, bodyChunks, notSet };
  std::uint8_t value = notSet;

  constexpr OutputMode() = default;
  constexpr OutputMode(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  bool writesDocument() const { return value == fullPage || value == fullPageChunks; }
  bool passesChunks() const { return value == fullPageChunks || value == bodyChunks; }
};

// The class name a message is written with: "cr.error", "error", "warning", "info",
// "question", "help"; the code "?" for an unknown type.
const char* getMessageClassName(MessageType type);

// What a failed query tells the user of an exception, in the current alphabet's language
// (8-bit, not escaped): a fault of the program itself (a logic error) and a lack of memory
// in the user's words, the program's own text going to standard error; an outside failure
// (a file, a document) with its own text, which names what failed.
CoreLib::StrEx userTextOfException(const std::exception& e);

class IQueryHtmlOutput {
 public:
  virtual IQueryOutputController* getController() const = 0;
  virtual IQueryParameterStore* getParameterStore() const = 0;
  virtual bool hasParameterStore() const = 0;
  virtual bool setController(IQueryOutputController* controller) = 0;
  virtual bool setParameterStore(IQueryParameterStore* store) = 0;
  virtual bool run(OutputMode mode) = 0;
  virtual CoreLib::StrEx getHtml() const = 0;
  virtual CoreLib::StrEx getHeader() const = 0;
  virtual CoreLib::StrEx getBody() const = 0;
  virtual CoreLib::StrEx getFooter() const = 0;
  virtual bool loadParameters() = 0;
  virtual bool saveParameters() = 0;
  virtual QueryStatus produceBody() = 0;
  virtual void addMessage(MessageType type, const CoreLib::StrEx& text, const CoreLib::StrEx& help,
                          const CoreLib::StrEx& comment) = 0;
  virtual ~IQueryHtmlOutput() = default;
  virtual bool hasController() const = 0;
  virtual OutputMode getMode() const = 0;
  virtual bool resetParameters() = 0;
  virtual void storeParameters() = 0;
  virtual void onRunFinished() = 0;
};

class QueryHtmlOutput : public IQueryHtmlOutput {
 public:
  // The style sheet of the cards, in the program folder.
  static constexpr char16_t kStyleSheetFile[] = u"main.css";

  QueryHtmlOutput();
  QueryHtmlOutput(const QueryHtmlOutput&) = delete;
  QueryHtmlOutput& operator=(const QueryHtmlOutput&) = delete;
  ~QueryHtmlOutput() override = default;

  IQueryOutputController* getController() const override { return _controller; }
  IQueryParameterStore* getParameterStore() const override { return _store; }
  bool hasParameterStore() const override { return _store != nullptr; }
  // Attach (not owned); true when not null.
  bool setController(IQueryOutputController* controller) override;
  bool setParameterStore(IQueryParameterStore* store) override;

  // Runs the query: false at once while any output of the process is running;
  // otherwise true for the statuses 2..6. The run guard is released however the run
  // ends, by a foreign exception too.
  bool run(OutputMode mode) override;

  CoreLib::StrEx getHtml() const override { return _header + _body + _footer; }
  CoreLib::StrEx getHeader() const override { return _header; }
  CoreLib::StrEx getBody() const override { return _body; }
  CoreLib::StrEx getFooter() const override { return _footer; }

  // Reads the primary and then the secondary set; true when either gave a value and the
  // parameters are then valid. False without a store.
  bool loadParameters() override;
  // Writes the secondary and then the primary set; the latter's result.
  bool saveParameters() override;
  QueryStatus produceBody() override = 0;
  // Offered to the controller first; else written into the page as a "msg" block.
  void addMessage(MessageType type, const CoreLib::StrEx& text, const CoreLib::StrEx& help,
                  const CoreLib::StrEx& comment) override;

  bool hasController() const override { return _controller != nullptr; }
  OutputMode getMode() const override { return _mode; }
  bool resetParameters() override;
  void storeParameters() override;
  void onRunFinished() override {}

  QueryStatus getStatus() const { return _status; }
  QueryParameters& getParameters() { return _parameters; }
  const QueryParameters& getParameters() const { return _parameters; }
  CoreLib::HtmlPage& getPage() { return _page; }
  CoreLib::HtmlPageSettings& getPageSettings() { return _pageSettings; }

  // Whether a run is in progress anywhere in the process.
  static bool isRunning();

  // Hands the page's text on (to the controller in the chunk modes) and collects it;
  // false when there was nothing, or no controller took it.
  bool flushOutput();
  void addError(const CoreLib::StrEx& text, const CoreLib::StrEx& help = CoreLib::StrEx(),
                const CoreLib::StrEx& comment = CoreLib::StrEx());
  void addWarning(const CoreLib::StrEx& text, const CoreLib::StrEx& help = CoreLib::StrEx(),
                  const CoreLib::StrEx& comment = CoreLib::StrEx());
  // Each id that is not 0 is loaded in the current alphabet's language.
  void addMessageById(MessageType type, unsigned textId, unsigned helpId = 0,
                      unsigned commentId = 0);
  void addErrorById(unsigned textId, unsigned helpId = 0, unsigned commentId = 0);
  void addWarningById(unsigned textId, unsigned helpId = 0, unsigned commentId = 0);
  // The text file of that name in the program's folder, appended and flushed; nothing
  // when it cannot be read.
  void appendTextFile(std::u16string_view fileName);
  // A "cr.error" message with the exception's text for the user
  // (userTextOfException), inside a document.
  void addExceptionMessage(const std::exception& e);

 protected:
  CoreLib::HtmlPageSettings _pageSettings;
  CoreLib::HtmlPage _page;
  CoreLib::StrEx _collected;
  CoreLib::StrEx _header;
  CoreLib::StrEx _body;
  CoreLib::StrEx _footer;
  OutputMode _mode;
  IQueryOutputController* _controller = nullptr;
  IQueryParameterStore* _store = nullptr;
  QueryStatus _status;
  QueryParameters _parameters;

 private:
  void _runSteps();
  void _applyAccentMode();
};

}  // namespace DictLib
