// An output controller that answers as a dictionary view does and records every call,
// so that outputs can be run and checked without a window.
#pragma once

#include <string>
#include <vector>

#include "dictlib/query/QueryOutputController.h"

namespace DictLib {

class RecordingOutputController : public IQueryOutputController {
 public:
  struct Message {
    MessageType type;
    CoreLib::StrEx text, help, comment;
  };

  // The private message a view posts itself when a query's body is done.
  static constexpr unsigned kBodyDoneMessage = 0x52D;

  // The view's answers: the base view shows messages itself and leaves the query word to
  // the output; the rhyme and grammatical views take the word.
  bool showsMessages = true;
  bool takesQueryWord = false;
  // Whether the view is running a query (OnBodyDone posts only then).
  bool running = true;

  CoreLib::StrEx MakeWordLink(const char* word, const char* text, int first, int second) override;
  CoreLib::StrEx MakeLink(const char* target, const char* text) override;
  bool OnOutputBegin() override;
  void OnFooterDone() override;
  void OnHeaderDone() override;
  bool OnHtmlChunk(const CoreLib::StrEx& text) override;
  void OnBodyDone() override;
  bool ShowMessageCard(MessageType type, const CoreLib::StrEx& text, const CoreLib::StrEx& help,
                       const CoreLib::StrEx& comment) override;
  bool ShowQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) override;

  // The callbacks by name, in the order they came ("OnOutputBegin", "OnHtmlChunk", ...).
  const std::vector<std::string>& calls() const { return _calls; }
  // The calls joined by ",", for compact comparisons.
  std::string callSequence() const;
  const std::vector<CoreLib::StrEx>& chunks() const { return _chunks; }
  // Every chunk joined: the page as the view received it.
  CoreLib::StrEx receivedHtml() const;
  const std::vector<Message>& messages() const { return _messages; }
  const std::vector<CoreLib::WordT<CoreLib::StrEx>>& queryWords() const { return _queryWords; }
  const std::vector<unsigned>& postedMessages() const { return _posted; }
  void reset();

 private:
  std::vector<std::string> _calls;
  std::vector<CoreLib::StrEx> _chunks;
  std::vector<Message> _messages;
  std::vector<CoreLib::WordT<CoreLib::StrEx>> _queryWords;
  std::vector<unsigned> _posted;
};

}  // namespace DictLib
