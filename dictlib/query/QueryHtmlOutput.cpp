#include "dictlib/query/QueryHtmlOutput.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "corelib/BufFile.h"
#include "corelib/HtmlText.h"
#include "corelib/Shell.h"
#include "dictlib/meter/OperationMeter.h"
#include "platform/Encoding.h"

namespace DictLib {

namespace {

// One query at a time in the whole process: a run started from a message that a
// progress display pumps during another run is refused.
bool runGuard = false;

class RunGuard {
 public:
  RunGuard() { runGuard = true; }
  ~RunGuard() { runGuard = false; }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
};

const char* const kStatusNames[QueryStatus::count] = {
    "none",      "no results",     "success", "variants", "presumably",
    "spellings", "bad input text", "error",   "unknown",  ""};

// Messages of the string table for exceptions the user is not to read as they are.
constexpr unsigned kProgramFaultMessage = 1740;
constexpr unsigned kNoMemoryMessage = 1742;

const char* const kMessageClassNames[MessageType::count] = {"cr.error", "error", "warning", "info",
                                                            "question", "help",  "?"};

}  // namespace

const char* getQueryStatusName(QueryStatus status) {
  return status.value < QueryStatus::count ? kStatusNames[status.value] : "";
}

const char* getMessageClassName(MessageType type) {
  return type.value < MessageType::count ? kMessageClassNames[type.value] : "?";
}

CoreLib::StrEx userTextOfException(const std::exception& e) {
  unsigned id = 0;
  if (dynamic_cast<const std::bad_alloc*>(&e))
    id = kNoMemoryMessage;
  else if (dynamic_cast<const std::logic_error*>(&e))
    id = kProgramFaultMessage;
  if (id == 0) return CoreLib::StrEx(Platform::utf8ToCp1251(e.what()).c_str());
  std::fprintf(stderr, "lyrvane: %s\n", e.what());
  return CoreLib::loadLangString(id, CoreLib::LangNotSet);
}

// Every card links the program's style sheet, which the build puts beside the program.
QueryHtmlOutput::QueryHtmlOutput() : _page(_pageSettings) {
  _pageSettings.addStyleSheet(kStyleSheetFile);
}

bool QueryHtmlOutput::isRunning() { return runGuard; }

bool QueryHtmlOutput::setController(IQueryOutputController* controller) {
  _controller = controller;
  return controller != nullptr;
}

bool QueryHtmlOutput::setParameterStore(IQueryParameterStore* store) {
  _store = store;
  return store != nullptr;
}

bool QueryHtmlOutput::run(OutputMode mode) {
  if (runGuard) return false;
  _mode = mode;
  QueryStatus status;
  {
    RunGuard guard;
    try {
      _status = QueryStatus::notRun;
      _runSteps();
      status = _status;
    } catch (const COperationException&) {
      status = QueryStatus::unknown;
    } catch (const std::exception& e) {
      status = QueryStatus::unknown;
      addExceptionMessage(e);
    } catch (...) {
      // Not ours to handle: the run still ends failed and the guard is released.
      _status = QueryStatus::unknown;
      throw;
    }
    _status = status;
    if (status == QueryStatus::none || status == QueryStatus::error ||
        status == QueryStatus::unknown)
      onRunFinished();
  }
  _status = status;
  return status.value >= QueryStatus::success && status.value <= QueryStatus::badInputText;
}

void QueryHtmlOutput::_runSteps() {
  // What a failed run left behind (its message's document, elements it left open) must
  // not lead this run's first part.
  _page.clear();
  _collected.empty();
  if (_controller) _controller->OnOutputBegin();
  loadParameters();
  saveParameters();
  _applyAccentMode();
  if (_mode.writesDocument()) {
    _page.beginDocument();
    flushOutput();
    _header = _collected;
    _collected.empty();
  }
  if (_controller) _controller->OnHeaderDone();
  _status = produceBody();
  _page.closeToDocument();
  flushOutput();
  _body = _collected;
  _collected.empty();
  if (_controller) _controller->OnBodyDone();
  if (_mode.writesDocument()) {
    _page.endDocument();
    flushOutput();
    _footer = _collected;
    _collected.empty();
  }
  if (_controller) _controller->OnFooterDone();
}

void QueryHtmlOutput::_applyAccentMode() {
  // The page renders no stress (0), an accent after the stressed letter (2) or an
  // underlined letter (3); for the modes it cannot render (capitals, not set) the page
  // keeps its mode rather than failing on the first word it writes.
  std::uint8_t mode = _parameters.AccentOutput.value;
  if (mode != AccentOutputMode::none && mode != AccentOutputMode::apostrophe &&
      mode != AccentOutputMode::color)
    return;
  _pageSettings.accentMode = mode;
  CoreLib::getDefaultHtmlPageSettings().accentMode = mode;
}

bool QueryHtmlOutput::flushOutput() {
  CoreLib::StrEx& text = _page.getHtml();
  if (text.isEmpty()) return false;
  bool taken = false;
  if (_mode.passesChunks() && _controller) taken = _controller->OnHtmlChunk(text);
  _collected += text;
  text.empty();
  return taken;
}

bool QueryHtmlOutput::loadParameters() {
  bool primary = _parameters.exchange(_store, ExchangeMode::readPrimary);
  bool secondary = _parameters.exchange(_store, ExchangeMode::readSecondary);
  return (primary || secondary) && _parameters.isValid();
}

bool QueryHtmlOutput::saveParameters() {
  _parameters.exchange(_store, ExchangeMode::writeSecondary);
  return _parameters.exchange(_store, ExchangeMode::writePrimary);
}

bool QueryHtmlOutput::resetParameters() {
  return _parameters.loadDefaults() && _parameters.isValid();
}

void QueryHtmlOutput::storeParameters() { _parameters.storeDefaults(); }

void QueryHtmlOutput::addMessage(MessageType type, const CoreLib::StrEx& text,
                                 const CoreLib::StrEx& help, const CoreLib::StrEx& comment) {
  if (_controller && _controller->ShowMessageCard(type, text, help, comment)) return;
  CoreLib::StrEx html =
      CoreLib::formatString("<div class=\"msg %s\">\n", getMessageClassName(type));
  html += text;
  html += "\n";
  if (!help.isEmpty()) {
    html += "<div class=\"help\">";
    html += help;
    if (!comment.isEmpty()) {
      html += "<div class=\"comment\">";
      html += comment;
      html += "</div>\n";
    }
    html += "</div>\n";
  }
  html += "</div>\n";
  _page.getHtml() += html;
  flushOutput();
}

void QueryHtmlOutput::addError(const CoreLib::StrEx& text, const CoreLib::StrEx& help,
                               const CoreLib::StrEx& comment) {
  addMessage(MessageType::error, text, help, comment);
}

void QueryHtmlOutput::addWarning(const CoreLib::StrEx& text, const CoreLib::StrEx& help,
                                 const CoreLib::StrEx& comment) {
  addMessage(MessageType::warning, text, help, comment);
}

void QueryHtmlOutput::addMessageById(MessageType type, unsigned textId, unsigned helpId,
                                     unsigned commentId) {
  auto load = [](unsigned id) {
    return id ? CoreLib::loadLangString(id, CoreLib::LangNotSet) : CoreLib::StrEx();
  };
  addMessage(type, load(textId), load(helpId), load(commentId));
}

void QueryHtmlOutput::addErrorById(unsigned textId, unsigned helpId, unsigned commentId) {
  addMessageById(MessageType::error, textId, helpId, commentId);
}

void QueryHtmlOutput::addWarningById(unsigned textId, unsigned helpId, unsigned commentId) {
  addMessageById(MessageType::warning, textId, helpId, commentId);
}

void QueryHtmlOutput::appendTextFile(std::u16string_view fileName) {
  CoreLib::StrEx text;
  try {
    if (!CoreLib::readTextFile(CoreLib::getModuleRelativePath(fileName), text)) return;
  } catch (const Platform::FileError&) {
    return;
  }
  _page.getHtml() += text;
  flushOutput();
}

void QueryHtmlOutput::addExceptionMessage(const std::exception& e) {
  _page.beginDocument();
  // The message is plain text (it may name a path): escaped, at most 255 characters.
  CoreLib::StrEx message = userTextOfException(e);
  if (message.length() > 255) message = message.left(255);
  addMessage(MessageType::criticalError, CoreLib::htmlEscape(message.c_str()), CoreLib::StrEx(),
             CoreLib::StrEx());
  _page.endDocument();
}

}  // namespace DictLib
