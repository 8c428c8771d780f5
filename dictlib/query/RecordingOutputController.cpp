/*
 * Records every view callback by name in `_calls` and keeps each callback's payload (HTML chunks,
 * message cards, query words, posted message ids) in a vector of its own. It answers with the
 * public flags declared in the header. Link building goes to the real `makeWordLink` and
 * `makeLink`, so recorded pages carry real links. `callSequence` and `receivedHtml` summarize what
 * was recorded. `reset` empties all five vectors but keeps the answer flags, so a test can change
 * the answers between runs.
 */
#include "dictlib/query/RecordingOutputController.h"

#include "dictlib/query/WordLink.h"

namespace DictLib {

CoreLib::StrEx RecordingOutputController::MakeWordLink(const char* word, const char* text,
                                                       int first, int second) {
  _calls.push_back("MakeWordLink");
  return makeWordLink(word, text, first, second);
}

CoreLib::StrEx RecordingOutputController::MakeLink(const char* target, const char* text) {
  _calls.push_back("MakeLink");
  return makeLink(target, text);
}

bool RecordingOutputController::OnOutputBegin() {
  _calls.push_back("OnOutputBegin");
  return true;
}

void RecordingOutputController::OnFooterDone() { _calls.push_back("OnFooterDone"); }

void RecordingOutputController::OnHeaderDone() { _calls.push_back("OnHeaderDone"); }

bool RecordingOutputController::OnHtmlChunk(const CoreLib::StrEx& text) {
  _calls.push_back("OnHtmlChunk");
  _chunks.push_back(text);
  return true;
}

void RecordingOutputController::OnBodyDone() {
  _calls.push_back("OnBodyDone");
  // The call is recorded either way; `kBodyDoneMessage` is queued only while `running` is set.
  if (running) _posted.push_back(kBodyDoneMessage);
}

bool RecordingOutputController::ShowMessageCard(MessageType type, const CoreLib::StrEx& text,
                                                const CoreLib::StrEx& help,
                                                const CoreLib::StrEx& comment) {
  _calls.push_back("ShowMessageCard");
  // The card is stored even when `showsMessages` is false; the flag only changes the answer.
  _messages.push_back({type, text, help, comment});
  return showsMessages;
}

bool RecordingOutputController::ShowQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) {
  _calls.push_back("ShowQueryWord");
  _queryWords.push_back(word);
  return takesQueryWord;
}

std::string RecordingOutputController::callSequence() const {
  std::string s;
  for (const std::string& call : _calls) {
    // A comma goes only between names: one call gives "OnOutputBegin" with no trailing comma, and
    // no calls give an empty string.
    if (!s.empty()) s += ',';
    s += call;
  }
  return s;
}

CoreLib::StrEx RecordingOutputController::receivedHtml() const {
  CoreLib::StrEx html;
  for (const CoreLib::StrEx& chunk : _chunks) html += chunk;
  return html;
}

void RecordingOutputController::reset() {
  _calls.clear();
  _chunks.clear();
  _messages.clear();
  _queryWords.clear();
  _posted.clear();
}

}  // namespace DictLib
