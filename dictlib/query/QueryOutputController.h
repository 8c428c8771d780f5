// The view's side of a query output: the callbacks through which an output hands its
// links, HTML chunks, messages and the start and end of a run to the view that shows it.
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"
#include "corelib/Word.h"

namespace DictLib {

// The kind of a message; the output writes its class name into the page.
struct MessageType {
  enum : std::uint8_t { criticalError, error, warning, info, question, help, unknown, count };
  std::uint8_t value = unknown;

  constexpr MessageType() = default;
  constexpr MessageType(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }
};

// Links in generated pages. A link's "msg" attribute is what the HTML view hands to its
// view when the link is clicked.
class IHyperlink {
 public:
  virtual ~IHyperlink() = default;
  // A link that queries `word`; with a text, the text and "</a>" close it.
  virtual CoreLib::StrEx MakeWordLink(const char* word, const char* text, int first,
                                      int second) = 0;
  // A link to `target`; with a text, the text and "</a>" close it.
  virtual CoreLib::StrEx MakeLink(const char* target, const char* text) = 0;
};

class IQueryOutputController : public IHyperlink {
 public:
  // First call of every run; its result is not used.
  virtual bool OnOutputBegin() = 0;
  virtual void OnFooterDone() = 0;
  virtual void OnHeaderDone() = 0;
  // Every flushed chunk of the modes that pass chunks on.
  virtual bool OnHtmlChunk(const CoreLib::StrEx& text) = 0;
  virtual void OnBodyDone() = 0;
  // True: the view shows the message itself and the output writes nothing.
  virtual bool ShowMessageCard(MessageType type, const CoreLib::StrEx& text,
                               const CoreLib::StrEx& help, const CoreLib::StrEx& comment) = 0;
  // True: the view shows the query word and the output writes no word block.
  virtual bool ShowQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) = 0;
};

}  // namespace DictLib
