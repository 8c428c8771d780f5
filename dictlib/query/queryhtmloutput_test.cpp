/*
 * Drives `QueryHtmlOutput` through `TestOutput`, whose body is a replaceable callable, with a
 * `RecordingOutputController` as the view. The tests check the callback order that each
 * `OutputMode` produces and how header, body and footer are kept across runs. They also check that
 * nested runs are refused and how statuses and exceptions map to run results and message cards.
 * Further checks cover the markup of messages written into the page and the exchange of parameters
 * with a store.
 */
#include "dictlib/query/QueryHtmlOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/query/ParameterStoreTesting.h"
#include "dictlib/query/RecordingOutputController.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/Encoding.h"

using namespace DictLib;
using CoreLib::StrEx;
using IniTesting::MapParameterStore;

namespace {

class TestOutput : public QueryHtmlOutput {
 public:
  // `produceBody` falls back to success when `body` is empty, which lets a test run a query that
  // writes nothing. `finished` counts `onRunFinished` calls so tests can see which outcomes reach
  // it.
  TestOutput() { resetParameters(); }
  QueryStatus produceBody() override {
    return body ? body(*this) : QueryStatus(QueryStatus::success);
  }
  void onRunFinished() override { ++finished; }

  std::function<QueryStatus(TestOutput&)> body;
  int finished = 0;
};

// Flushes once in the middle and leaves both divs open. The run is then expected to close "inner"
// and "card" and hand the rest over as a second chunk.
QueryStatus writeOpenDiv(TestOutput& out) {
  out.getPage().beginDiv("card");
  out.getPage().writeSpan("кот", "w");
  out.flushOutput();
  out.getPage().beginDiv("inner");
  return QueryStatus::success;
}

class QueryHtmlOutputTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so the view is attached anew before every test.
  void SetUp() override { out.setController(&view); }
  TestOutput out;
  RecordingOutputController view;
};

TEST_F(QueryHtmlOutputTest, BodyOnlyChunksMode) {
  out.body = writeOpenDiv;
  EXPECT_TRUE(out.run(OutputMode::bodyChunks));
  // In `bodyChunks` mode no chunk carries a header or footer. The two chunks are the explicit
  // flush and the closed remainder.
  EXPECT_EQ(view.callSequence(),
            "OnOutputBegin,OnHeaderDone,OnHtmlChunk,OnHtmlChunk,OnBodyDone,OnFooterDone");
  EXPECT_EQ(
      out.getBody(),
      StrEx("<div class='card'>\n<span class='w'>кот</span><div class='inner'>\n</div>\n</div>\n"));
  EXPECT_EQ(view.receivedHtml(), out.getBody());
  EXPECT_TRUE(out.getHeader().isEmpty());
  EXPECT_TRUE(out.getFooter().isEmpty());
  EXPECT_EQ(out.getStatus(), QueryStatus::success);
  EXPECT_EQ(out.getMode(), OutputMode::bodyChunks);
  // `isRunning` is static: one guard is shared by every output, and it is down again once `run`
  // returns.
  EXPECT_FALSE(QueryHtmlOutput::isRunning());
}

TEST_F(QueryHtmlOutputTest, FullPageModes) {
  out.body = writeOpenDiv;
  EXPECT_TRUE(out.run(OutputMode::fullPageChunks));
  // In `fullPageChunks` mode the header chunk comes before `OnHeaderDone` and the footer chunk
  // before `OnFooterDone`.
  EXPECT_EQ(view.callSequence(),
            "OnOutputBegin,OnHtmlChunk,OnHeaderDone,OnHtmlChunk,OnHtmlChunk,OnBodyDone,"
            "OnHtmlChunk,OnFooterDone");
  // `find` returns -1 when the text is absent, so a result of 0 or more means "<html" is present.
  EXPECT_GE(out.getHeader().find("<html"), 0);
  EXPECT_EQ(out.getHeader().right(7), StrEx("<body>\n"));
  EXPECT_EQ(out.getFooter(), StrEx("</body>\n</html>"));
  EXPECT_EQ(view.receivedHtml(), out.getHtml());

  // Mode 0 writes the same page but hands no chunk over.
  StrEx page = out.getHtml();
  view.reset();
  EXPECT_TRUE(out.run(OutputMode::fullPage));
  EXPECT_EQ(view.callSequence(), "OnOutputBegin,OnHeaderDone,OnBodyDone,OnFooterDone");
  EXPECT_EQ(out.getHtml(), page);

  // Mode 1 writes the body only; header and footer keep the last run's.
  out.body = [](TestOutput& o) {
    o.getPage().getHtml() += "x";
    return QueryStatus(QueryStatus::variants);
  };
  EXPECT_TRUE(out.run(OutputMode::bodyOnly));
  // The body is exactly what the callable appended; the footer still holds the full-page run's
  // text.
  EXPECT_EQ(out.getBody(), StrEx("x"));
  EXPECT_EQ(out.getFooter(), StrEx("</body>\n</html>"));
}

// The guard is process-wide, so a second run is refused from inside a running one whether it
// belongs to another object or the same one. The refused runs must not touch the other object's
// earlier mode, status or body.
TEST_F(QueryHtmlOutputTest, NestedRunIsRefused) {
  TestOutput other;
  other.body = [](TestOutput& o) {
    o.getPage().getHtml() += "other";
    return QueryStatus(QueryStatus::success);
  };
  ASSERT_TRUE(other.run(OutputMode::bodyOnly));
  bool nested = true, self = true;
  out.body = [&](TestOutput&) {
    EXPECT_TRUE(QueryHtmlOutput::isRunning());
    nested = other.run(OutputMode::fullPage);
    self = out.run(OutputMode::fullPage);
    return QueryStatus(QueryStatus::success);
  };
  EXPECT_TRUE(out.run(OutputMode::bodyChunks));
  EXPECT_FALSE(nested);
  EXPECT_FALSE(self);
  EXPECT_EQ(other.getMode(), OutputMode::bodyOnly);
  EXPECT_EQ(other.getStatus(), QueryStatus::success);
  EXPECT_EQ(other.getBody(), StrEx("other"));
  EXPECT_EQ(out.getMode(), OutputMode::bodyChunks);
}

TEST_F(QueryHtmlOutputTest, StatusesAndFailures) {
  struct Case {
    std::function<QueryStatus(TestOutput&)> body;
    int status;
    bool result;
    int finished;
  } cases[] = {
      {[](TestOutput&) { return QueryStatus(QueryStatus::none); }, 0, false, 1},
      {[](TestOutput&) { return QueryStatus(QueryStatus::noResults); }, 1, false, 0},
      {[](TestOutput&) { return QueryStatus(QueryStatus::badInputText); }, 6, true, 0},
      {[](TestOutput&) { return QueryStatus(QueryStatus::error); }, 7, false, 1},
      {[](TestOutput&) -> QueryStatus { throwOperationException(); }, 8, false, 1},
  };
  for (Case& c : cases) {
    out.finished = 0;
    // Because the view is reset on every pass, the call sequence checked after the loop is the
    // last case's: the thrown operation exception.
    view.reset();
    out.body = c.body;
    EXPECT_EQ(out.run(OutputMode::bodyChunks), c.result) << c.status;
    EXPECT_EQ(out.getStatus(), c.status);
    EXPECT_EQ(out.finished, c.finished) << c.status;
    EXPECT_TRUE(view.messages().empty()) << c.status;  // a cancelled run says nothing
  }
  // The cancelled run stopped after producing the body: no body callback.
  EXPECT_EQ(view.callSequence(), "OnOutputBegin,OnHeaderDone");
  // `noResults` counts as OK even though its run returned false above.
  EXPECT_FALSE(isQueryStatusOk(QueryStatus::unknown));
  EXPECT_TRUE(isQueryStatusOk(QueryStatus::noResults));
}

TEST_F(QueryHtmlOutputTest, ExceptionsBecomeCriticalErrors) {
  // The exception's text reaches the card HTML-escaped, and the status becomes `unknown`.
  out.body = [](TestOutput&) -> QueryStatus { throw std::runtime_error("no file <a&b>"); };
  EXPECT_FALSE(out.run(OutputMode::bodyChunks));
  EXPECT_EQ(out.getStatus(), QueryStatus::unknown);
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(view.messages()[0].type, MessageType::criticalError);
  EXPECT_EQ(view.messages()[0].text, StrEx("no file &lt;a&amp;b&gt;"));

  // Without a view taking the message, it goes into the page.
  view.showsMessages = false;
  // This is the second failing run without resetting `finished`, which is why the count below is
  // 2.
  out.run(OutputMode::bodyChunks);
  // The message comes in a document of its own; its end stays in the page unflushed.
  StrEx received = view.receivedHtml();
  EXPECT_GE(received.find("<html"), 0);
  // The message document ends with its div; its "</body>" and "</html>" stay behind in the page.
  EXPECT_EQ(received.right(65),
            StrEx("<body>\n<div class=\"msg cr.error\">\nno file &lt;a&amp;b&gt;\n</div>\n"));
  EXPECT_EQ(out.getPage().getHtml(), StrEx("</body>\n</html>"));
  // The next run starts on a clean page.
  out.body = writeOpenDiv;
  view.reset();
  // The leftover footer from the failed run must not leak into the next run's header.
  EXPECT_TRUE(out.run(OutputMode::fullPageChunks));
  EXPECT_EQ(out.getHeader().right(7), StrEx("<body>\n"));
  EXPECT_EQ(out.getHeader().find("</html>"), -1);
  EXPECT_EQ(out.finished, 2);  // not for the successful run
}

// A fault of the program itself never shows its own text on a card; an outside failure
// names what failed.
TEST_F(QueryHtmlOutputTest, ProgramFaultsAreToldInTheUsersWords) {
  // Russian is set so the user-facing texts below are compared in that language.
  CoreLib::setLanguage(CoreLib::LangRussian);
  struct Case {
    std::function<QueryStatus(TestOutput&)> body;
    const char* text;  // UTF-8
  } cases[] = {
      {[](TestOutput&) -> QueryStatus {
         throw std::invalid_argument("COutputWord::getGramInfo: no grammatical information");
       },
       "В программе произошла ошибка"},
      {[](TestOutput&) -> QueryStatus { throw std::out_of_range("Array::operator[]"); },
       "В программе произошла ошибка"},
      {[](TestOutput&) -> QueryStatus { throw std::bad_alloc(); }, "Не хватает памяти"},
      {[](TestOutput&) -> QueryStatus { throw std::runtime_error("rus_morph.dic: I/O error"); },
       "rus_morph.dic: I/O error"},
  };
  for (const Case& c : cases) {
    view.reset();
    out.body = c.body;
    EXPECT_FALSE(out.run(OutputMode::bodyChunks));
    ASSERT_EQ(view.messages().size(), 1u) << c.text;
    EXPECT_EQ(view.messages()[0].type, MessageType::criticalError);
    // The card text is CP1251; it is converted so it can be compared with the UTF-8 literals.
    const std::string shown = Platform::cp1251ToUtf8(view.messages()[0].text.c_str());
    // `rfind` at position 0 is a starts-with check: the card begins with the expected text.
    EXPECT_EQ(shown.rfind(c.text, 0), 0u) << shown;
    // No "::" ensures no qualified name from an exception's text reaches the user.
    EXPECT_EQ(shown.find("::"), std::string::npos) << shown;
  }
}

TEST_F(QueryHtmlOutputTest, ForeignExceptionReleasesTheGuard) {
  out.body = [](TestOutput&) -> QueryStatus { throw 42; };
  // A non-standard exception passes out of `run`, but the guard must still be released and the
  // status set to `unknown`.
  EXPECT_THROW(out.run(OutputMode::bodyChunks), int);
  EXPECT_FALSE(QueryHtmlOutput::isRunning());
  EXPECT_EQ(out.getStatus(), QueryStatus::unknown);
  out.body = nullptr;
  // A null body makes `produceBody` return success, so this run shows the guard is not stuck.
  EXPECT_TRUE(out.run(OutputMode::bodyChunks));
}

TEST_F(QueryHtmlOutputTest, MessagesInThePage) {
  view.showsMessages = false;
  out.addMessage(MessageType::unknown, "t", "", "c");  // a comment without help is dropped
  out.addMessage(MessageType::warning, "t", "h", "c");
  EXPECT_EQ(view.receivedHtml(), StrEx());  // not run: mode 4 hands nothing over
  EXPECT_EQ(out.getPage().getHtml(), StrEx());
  out.body = [](TestOutput& o) {
    o.addMessage(MessageType::unknown, "t", "", "c");
    o.addWarning("t", "h", "c");
    return QueryStatus(QueryStatus::success);
  };
  view.reset();
  out.run(OutputMode::bodyChunks);
  EXPECT_EQ(out.getBody(),
            StrEx("<div class=\"msg ?\">\nt\n</div>\n"
                  "<div class=\"msg warning\">\nt\n<div class=\"help\">h<div class=\"comment\">c"
                  "</div>\n</div>\n</div>\n"));
  EXPECT_EQ(view.callSequence(),
            "OnOutputBegin,OnHeaderDone,ShowMessageCard,OnHtmlChunk,ShowMessageCard,OnHtmlChunk,"
            "OnBodyDone,OnFooterDone");
  EXPECT_FALSE(out.flushOutput());  // nothing pending: no chunk
}

TEST_F(QueryHtmlOutputTest, EveryKindOfMessageHasItsClass) {
  view.showsMessages = false;
  // The classes are listed in type order 0 to `count - 1`, so index 4 is `question`.
  const char* classes[] = {"cr.error", "error", "warning", "info", "question", "help", "?"};
  out.body = [](TestOutput& o) {
    // Every type is added once with no help and no comment, so each card is just the class div and
    // "m".
    for (std::uint8_t t = 0; t < MessageType::count; ++t) o.addMessage(t, "m", "", "");
    return QueryStatus(QueryStatus::success);
  };
  out.run(OutputMode::bodyOnly);
  StrEx expected;
  for (const char* c : classes) expected += "<div class=\"msg " + StrEx(c) + "\">\nm\n</div>\n";
  EXPECT_EQ(out.getBody(), expected);
  // The view records all seven cards even though it declines them, and each is also written into
  // the page.
  ASSERT_EQ(view.messages().size(), 7u);
  EXPECT_EQ(view.messages()[4].type, MessageType::question);
}

TEST_F(QueryHtmlOutputTest, MissingTextFileAddsNothing) {
  out.body = [](TestOutput& o) {
    o.appendTextFile(u"no_such_file_here.htm");
    return QueryStatus(QueryStatus::success);
  };
  out.run(OutputMode::bodyChunks);
  // Appending a file that cannot be opened writes nothing and triggers no chunk.
  EXPECT_TRUE(out.getBody().isEmpty());
  EXPECT_TRUE(view.chunks().empty());
}

TEST_F(QueryHtmlOutputTest, MessagesByIdInTheCurrentLanguage) {
  CoreLib::setCurrentAlphabet(CoreLib::LangEnglish);
  // The text is chosen by the alphabet set at the call, not by the one set afterwards.
  out.addErrorById(1203);
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(view.messages()[0].type, MessageType::error);
  EXPECT_EQ(view.messages()[0].text, StrEx("The dictionary is not loaded."));
  EXPECT_TRUE(view.messages()[0].help.isEmpty());
}

TEST_F(QueryHtmlOutputTest, ParametersGoThroughTheStoreAndSetTheStressMode) {
  MapParameterStore store;
  out.setParameterStore(&store);
  store.secondary["AccentOutput"] = "'";
  out.run(OutputMode::bodyChunks);
  // 32 calls are 8 parameters times 4 exchanges. Each exchange starts with `QueryLang`, at 0, 8,
  // 16 and 24, in the order read primary, read secondary, write secondary, write primary.
  ASSERT_EQ(store.calls.size(), 32u);
  EXPECT_EQ(store.calls[0], "readPrimary:QueryLang");
  EXPECT_EQ(store.calls[8], "readSecondary:QueryLang");
  EXPECT_EQ(store.calls[16], "writeSecondary:QueryLang");
  EXPECT_EQ(store.calls[24], "writePrimary:QueryLang");
  // The accent value read from the secondary store is written back to the primary one.
  EXPECT_EQ(store.primary["AccentOutput"], "'");
  EXPECT_EQ(out.getPageSettings().accentMode, 2);
  // The run also sets the process-wide default page settings, not only this output's.
  EXPECT_EQ(CoreLib::getDefaultHtmlPageSettings().accentMode, 2);
  // A mode the page cannot draw leaves the page's mode alone.
  store.secondary["AccentOutput"] = "C";
  out.run(OutputMode::bodyChunks);
  EXPECT_EQ(out.getParameters().AccentOutput, AccentOutputMode::capital);
  EXPECT_EQ(out.getPageSettings().accentMode, 2);
  // The shared default changed above outlives this test, so it is set again before leaving.
  CoreLib::getDefaultHtmlPageSettings().accentMode = 3;

  out.setParameterStore(nullptr);
  // Without a store, both loading and saving fail.
  EXPECT_FALSE(out.loadParameters());
  EXPECT_FALSE(out.saveParameters());
}

}  // namespace
