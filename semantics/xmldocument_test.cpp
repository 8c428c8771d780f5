/*
 * Tests the XML document layer and the entry text helpers on small Russian cards. The fixture sets
 * the Russian alphabet before each test, because the stress mark that expected texts are built
 * from comes from the current alphabet. Bodies are parsed mostly through load, which adds a
 * windows-1251 declaration in front. Each test then checks one rule: what parsing refuses, which
 * blank text nodes survive, how text crosses the code page, what node text gathers, how removals
 * and inserts change neighbouring nodes, and what keys and phrases are read from nodes.
 */
#include "semantics/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "corelib/Alphabet.h"
#include "semantics/EntryText.h"
#include "semantics/semtest_util.h"

using namespace SemanticsLib;
using semtest::u;
using semtest::w;

namespace {

class XmlDocuments : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
  // Gives null whenever createXPathDocument refuses the text; the first test relies on that rather
  // than on an exception.
  static XmlDocumentPtr load(const std::string& utf8Body) {
    return createXPathDocument(
        w("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + utf8Body).c_str());
  }
  // Expected texts are built with this so they follow whichever stress mark the current alphabet
  // uses.
  static std::string mark() {
    return std::string(1, CoreLib::getCurrentAlphabet().primaryStressMark());
  }
};

// Every refused input must come back as null rather than throw. The refused inputs are malformed
// markup, an undeclared entity, and each document type declaration here, including the one whose
// internal entity is harmless, the external identifiers and the nested expansion.
TEST_F(XmlDocuments, RefusesWhatCouldReachOutsideOrIsNotWellFormed) {
  const char* refused[] = {
      "",
      "<Entry><Heading>кот</Heading>",  // not closed
      "<Entry><Heading>кот</Entry>",    // crossed tags
      "<Entry>&undefined;</Entry>",     // an entity nobody declared
      "<!DOCTYPE Entry [<!ENTITY a \"кот\">]><Entry>&a;</Entry>",
      "<!DOCTYPE Entry SYSTEM \"/etc/passwd\"><Entry/>",
      "<!DOCTYPE Entry [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Entry>&x;</Entry>",
      // Entity expansion bombs never get that far.
      "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;&c;&c;&c;</l>",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(load(text), nullptr);
  }
  // A null pointer is refused too, while a predefined entity and a numeric character reference
  // still parse.
  EXPECT_EQ(createXPathDocument(nullptr), nullptr);
  EXPECT_NE(load("<Entry><Heading>кот &amp; пёс &#769;</Heading></Entry>"), nullptr);
}

TEST_F(XmlDocuments, DropsBlankTextNodesAfterParsingOnly) {
  auto doc = load("<Entry>\n  <Heading>кот</Heading>\n  <Sense> <e>а</e> </Sense>\n</Entry>");
  ASSERT_NE(doc, nullptr);
  XmlNode entry = findEntryElement(doc->node());
  // Whitespace-only nodes from the source are gone: Entry keeps Heading and Sense, and Sense keeps
  // only its e element.
  EXPECT_EQ(childNodeCount(entry), 2);
  XmlNode sense = selectSingleNode(doc->node(), "//Sense");
  EXPECT_EQ(childNodeCount(sense), 1);
  // A blank made later is kept: it separates words in the card.
  XmlNode blank = appendTextChild(sense, " ");
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(childNodeCount(sense), 2);
  EXPECT_EQ(std::string(nodeText(sense, false)), " ");
}

TEST_F(XmlDocuments, TextLeavesAsWindows1251WithReferencesAndStressMarks) {
  // A caret in the stored text reads back as the alphabet's stress mark, and a character outside
  // the code page reads back as its numeric reference text.
  auto doc = load("<Entry><Heading>ко^т — “дом” &#10086;</Heading><i>x</i></Entry>");
  ASSERT_NE(doc, nullptr);
  XmlNode heading = selectSingleNode(doc->node(), "//Heading");
  // The em dash and the quotes are in the code page; the floral heart is not.
  EXPECT_EQ(u(nodeText(heading, true)), "ко" + u(mark().c_str()) + "т — “дом” &#10086;");
  EXPECT_EQ(u(nodeName(heading)), "Heading");
  // Text goes back in with "^" and the reference decoded.
  setNodeText(heading, (w("пё") + mark() + w("с &#10086; ▲")).c_str());
  // The stress mark is written back as a caret and the reference survives serialisation. The
  // literal triangle, which the code page lacks, comes back as a question mark in both the
  // serialised text and the node text.
  EXPECT_NE(std::string(doc->toText()).find(w("<Heading>пё^с &#10086; ?</Heading>")),
            std::string::npos);
  EXPECT_EQ(u(nodeText(heading, false)), "пё" + u(mark().c_str()) + "с &#10086; ?");
}

TEST_F(XmlDocuments, NodeTextTakesQwChildrenButNoOtherElements) {
  // Only qw's own text joins, while b inside qw and the i element are skipped, which gives ко +
  // шка + ты. With true, the trailing blank also goes.
  auto doc = load("<Entry><Heading>ко<qw>шка <b>не</b></qw>  <i>курсив</i>ты </Heading></Entry>");
  ASSERT_NE(doc, nullptr);
  XmlNode heading = selectSingleNode(doc->node(), "//Heading");
  // The blanks between the two child elements were a text node of their own.
  EXPECT_EQ(u(nodeText(heading, false)), "кошка ты ");
  EXPECT_EQ(u(nodeText(heading, true)), "кошка ты");
}

TEST_F(XmlDocuments, RemovingANodeTrimsTheBlanksItLeavesAndKeepsItAliveWithTheDocument) {
  auto doc = load("<Entry><Heading>  кот <hw>x</hw></Heading><Sense n=\"2\" a=\"b\"/></Entry>");
  ASSERT_NE(doc, nullptr);
  XmlNode hw = selectSingleNode(doc->node(), "//hw");
  XmlNodeList held = selectNodesAnywhere(doc->node(), "hw");
  EXPECT_TRUE(removeNode(hw));
  XmlNode heading = selectSingleNode(doc->node(), "//Heading");
  // Removing hw left two blanks before кот and one after it in Heading, and both ends are trimmed.
  EXPECT_EQ(u(nodeText(heading, false)), "кот");
  // The removed node can still be read: it goes only with its document.
  EXPECT_EQ(std::string(nodeText(held[0], false)), "x");
  // A second removal of the same node reports false.
  EXPECT_FALSE(removeNode(hw));
  XmlNode attribute = selectSingleNode(doc->node(), "//Sense/@a");
  ASSERT_NE(attribute, nullptr);
  // Attributes go through the same call, and the other attribute n keeps its value 2.
  EXPECT_TRUE(removeNode(attribute));
  int n = 0;
  EXPECT_TRUE(getIntAttribute(selectSingleNode(doc->node(), "//Sense"), "n", n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(selectSingleNode(doc->node(), "//Sense/@a"), nullptr);
  // The call reports whether it removed anything, so a second pass, finding no Sense, gives false.
  EXPECT_TRUE(removeAllAnywhere(doc->node(), "Sense"));
  EXPECT_FALSE(removeAllAnywhere(doc->node(), "Sense"));
}

TEST_F(XmlDocuments, EditsKeepNeighbouringTextNodesApart) {
  auto doc = load("<Entry><e>один два</e></Entry>");
  ASSERT_NE(doc, nullptr);
  XmlNode e = selectSingleNode(doc->node(), "//e");
  XmlNode text = firstChild(e);
  // The new text becomes its own node before the old one instead of merging with it, so e has two
  // children.
  XmlNode before = insertTextBefore(w("ноль ").c_str(), text);
  ASSERT_NE(before, nullptr);
  EXPECT_NE(before, text);
  EXPECT_EQ(childNodeCount(e), 2);
  XmlNode sel = insertElementBeforeChild(e, "sel", text);
  // text is a child of e, not of sel, so naming it as the reference throws.
  EXPECT_THROW(insertElementBeforeChild(sel, "x", text), std::invalid_argument);
  // Empty text inserts nothing and returns null.
  EXPECT_EQ(insertTextBefore("", text), nullptr);
  // A true boolean attribute is written as -1.
  setBoolAttribute(sel, "missing", true);
  setIntAttribute(sel, "n", 7);
  EXPECT_EQ(std::string(doc->toText()).find("<sel missing=\"-1\" n=\"7\"/>") != std::string::npos,
            true);
  XmlNode made = createElement(*doc, "new");
  replaceNode(text, made);
  appendElementWithText(made, "w", w("три").c_str());
  // With empty text no w element is appended, so the output holds only the one with text.
  EXPECT_EQ(appendElementIfText(made, "w", ""), nullptr);
  EXPECT_NE(std::string(doc->toText()).find(w("<new><w>три</w></new>")), std::string::npos);
  // A malformed XPath expression and a null node both raise XmlDocumentError.
  EXPECT_THROW(selectNodes(doc->node(), "//["), XmlDocumentError);
  EXPECT_THROW(nodeText(nullptr, true), XmlDocumentError);
}

TEST_F(XmlDocuments, KeysAndComplexPhrasesOfNodes) {
  auto doc = load(
      "<Entry><hw hom=\"2\" sense=\"x\">ко^т</hw>"
      "<w>большой <v>огромный</v> дом</w>"
      "<w>кот<Optionals><o>ик</o></Optionals></w></Entry>");
  ASSERT_NE(doc, nullptr);
  // The key reads the heading without its caret, with the stress at letter 1 and the homonym
  // number from hom. A sense value that is not a number gives 0.
  const DictLib::Homonym key = keyFromNode(selectSingleNode(doc->node(), "//hw"));
  EXPECT_EQ(u(key.getText()), "кот");
  EXPECT_EQ(key.stressPosition(), 1);
  EXPECT_EQ(key.numbering.homonym, 2);
  EXPECT_EQ(key.numbering.sense, 0);
  XmlNodeList ws = selectNodesAnywhere(doc->node(), "w");
  // The phrase contains both the text with большой and the text with огромный in its place.
  DictLib::ComplexPhrase variants = complexPhraseOfNode(ws[0]);
  EXPECT_TRUE(variants.containsText(w("огромный дом").c_str()));
  EXPECT_TRUE(variants.containsText(w("большой дом").c_str()));
  EXPECT_EQ(entryKindOfDocument(doc->node()), EntryMain);
  // findAncestor walks up to Entry and yields null when no ancestor has the name.
  EXPECT_EQ(findAncestor(ws[0], "Entry"), findEntryElement(doc->node()));
  EXPECT_EQ(findAncestor(ws[0], "Sense"), nullptr);
}

TEST(EntryTexts, DelimitedFragmentsAndHeadwords) {
  // This test has no fixture, so it sets the language itself.
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::StrEx text("a(b)c(d)e");
  // Each closed pair is rewrapped in the new delimiters. unwrapBracketed then keeps the contents
  // and drops only the brackets.
  EXPECT_TRUE(rewrapDelimited(text, "(", ")", "[", "]"));
  EXPECT_EQ(std::string(text), "a[b]c[d]e");
  EXPECT_TRUE(unwrapBracketed(text, "[", "]"));
  EXPECT_EQ(std::string(text), "abcde");
  text = "x(y)z(";
  // Each closed pair goes with its contents, and the unclosed ( stays. A second call removes
  // nothing and gives false.
  EXPECT_TRUE(removeBracketed(text, "(", ")"));
  EXPECT_EQ(std::string(text), "xz(");
  EXPECT_FALSE(removeBracketed(text, "(", ")"));

  // A Headword or Headwords tag counts, but HeadwordVariant does not.
  EXPECT_TRUE(hasHeadwordElements("<Headword hom=\"1\">"));
  EXPECT_TRUE(hasHeadwordElements("<Headwords>"));
  EXPECT_FALSE(hasHeadwordElements("<HeadwordVariant>"));
  // The match starts at offset 2 and ignores case. A text too short for the pattern fails.
  EXPECT_TRUE(startsWithNoCase(CoreLib::StrEx("ab<PARADIGM>"), 2, "<Paradigm>"));
  EXPECT_FALSE(startsWithNoCase(CoreLib::StrEx("ab<Para"), 2, "<Paradigm>"));
  // Normalising trims the ends, drops the i element together with its text and folds the newline
  // and blanks into one blank. It also decodes &amp; and turns the caret into the stress mark.
  EXPECT_EQ(u(normalizeEntryText(CoreLib::StrEx(w("  ко^т <i>и</i>\n &amp; пёс ").c_str()))),
            "ко" + u(std::string(1, CoreLib::getCurrentAlphabet().primaryStressMark()).c_str()) +
                "т & пёс");
}

}  // namespace
