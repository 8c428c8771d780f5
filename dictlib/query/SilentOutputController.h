// The view side of an output run with no window: it takes the messages itself (so the
// output writes none into the card), leaves the query word to the output and counts the
// bytes of the card it drops. Links are the real ones unless `plainLinks` asks for a bare
// "<a>", which keeps link encoding out of what a benchmark times.
#pragma once

#include <cstdint>

#include "dictlib/query/QueryOutputController.h"
#include "dictlib/query/WordLink.h"

namespace DictLib {

class SilentOutputController : public IQueryOutputController {
 public:
  explicit SilentOutputController(bool plainLinks = false) : _plainLinks(plainLinks) {}

  CoreLib::StrEx MakeWordLink(const char* word, const char* text, int first, int second) override {
    return _plainLinks ? CoreLib::StrEx("<a>") : makeWordLink(word, text, first, second);
  }
  CoreLib::StrEx MakeLink(const char* target, const char* text) override {
    return _plainLinks ? CoreLib::StrEx("<a>") : makeLink(target, text);
  }
  bool OnOutputBegin() override { return true; }
  void OnFooterDone() override {}
  void OnHeaderDone() override {}
  bool OnHtmlChunk(const CoreLib::StrEx& text) override {
    bytes += text.length();
    return true;
  }
  void OnBodyDone() override {}
  bool ShowMessageCard(MessageType, const CoreLib::StrEx&, const CoreLib::StrEx&,
                       const CoreLib::StrEx&) override {
    return true;
  }
  bool ShowQueryWord(const CoreLib::WordT<CoreLib::StrEx>&) override { return false; }

  std::int64_t bytes = 0;

 private:
  bool _plainLinks;
};

}  // namespace DictLib
