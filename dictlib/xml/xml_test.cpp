/*
 * Checks the XML reader and writer: the tree a document gives, line-numbered errors, the compact
 * and indented forms, escaping that reads back to the same text, argument checks, stripXmlTags and
 * trimLineEnds, and every truncation of one document. parseError and outline turn parse results
 * and trees into strings, so each case is a single comparison.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dictlib/xml/XmlParser.h"

using CoreLib::StrEx;
using DictLib::CXMLNode;
using DictLib::CXMLParser;
using DictLib::CXMLParserException;

namespace {

std::string str(const StrEx& s) { return std::string(s.c_str(), s.length()); }

// The error message of parsing `text`, or "" when it parses.
std::string parseError(const char* text) {
  CXMLParser parser;
  try {
    parser.parse(text);
  } catch (const CXMLParserException& e) {
    // what() and getMessage carry the same text.
    EXPECT_STREQ(e.what(), e.getMessage().c_str());
    EXPECT_NE(parser.getRoot(), nullptr);  // the partial tree stays with the parser
    return str(e.getMessage());
  }
  return "";
}

// The tree as a compact outline: names, attributes and texts, to compare trees.
std::string outline(const CXMLNode* node) {
  // Text nodes appear quoted and elements by name, followed by their attributes in stored order
  // and their own text after "text:". Children follow in parentheses, separated by commas.
  std::string s = node->isText() ? "\"" + str(node->getText()) + "\"" : str(node->getName());
  for (int i = 0; i < node->getAttributeCount(); ++i)
    s += " " + str(node->getAttributeName(i)) + "=" + str(node->getAttributeValue(i));
  if (!node->isText() && !node->getText().isEmpty()) s += " text:" + str(node->getText());
  if (node->getFirstChild()) {
    s += "(";
    for (const CXMLNode* c = node->getFirstChild(); c; c = c->getNextSibling())
      s += outline(c) + (c->getNextSibling() ? "," : "");
    s += ")";
  }
  return s;
}

}  // namespace

TEST(XmlParserTest, BuildsTheTreeAndKeepsTextsUnchanged) {
  CXMLParser parser;
  // The document covers a declaration, a comment holding a tag, '>' inside a quoted value,
  // entities, a one-space text, mixed content and spaces before a closing '>'.
  parser.parse(
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<!-- a comment <b> -->\r\n"
      "<DICT_INFO lang='ru' path=\"a/b>c\">\r\n"
      "\t<TITLE>Tom &amp; Jerry &#769;</TITLE>\n"
      "\t<EMPTY />\n"
      "\t<SPACE> </SPACE>\n"
      "\t<P>x <b a=\"&lt;\">y</b> z</P>\n"
      "</DICT_INFO  >\n");
  CXMLNode* root = parser.getRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(str(root->getName()), "XMLROOT");
  // The runs of tabs and line ends between elements leave no nodes, while SPACE keeps its single
  // space and P keeps "x " and " z" around its child.
  EXPECT_EQ(outline(root),
            "XMLROOT(DICT_INFO lang=ru path=a/b>c(TITLE(\"Tom &amp; Jerry &#769;\"),EMPTY,"
            "SPACE(\" \"),P(\"x \",b a=&lt;(\"y\"),\" z\")))");
  // Lower case finds DICT_INFO because child lookup ignores case.
  CXMLNode* info = root->findChild("dict_info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->getParent(), root);
  StrEx title;
  EXPECT_TRUE(info->readChildText("Title", title));
  EXPECT_EQ(str(title), "Tom &amp; Jerry &#769;");
  // A failed read leaves the output holding the previous title.
  EXPECT_FALSE(info->readChildText("DESC", title));
  EXPECT_EQ(str(title), "Tom &amp; Jerry &#769;");
  EXPECT_EQ(info->findAttribute("LANG"), 0);
  EXPECT_EQ(info->findAttribute("none"), -1);

  parser.parse("");
  EXPECT_EQ(parser.getRoot()->getFirstChild(), nullptr);
  parser.parse("<a x='1' x='2'/>");
  EXPECT_EQ(outline(parser.getRoot()), "XMLROOT(a x=2)");
}

TEST(XmlParserTest, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"<a>", "Line 1: Unexpected end of XML."},
      {"<a>\n<b", "Line 2: Unexpected end of XML."},
      {"<a>\n  \n<", "Line 3: Unexpected end of XML."},
      {"</a>", "Line 1: Unexpected closing tag."},
      {"<a>\n</b>", "Line 2: Opening and closing tags names do not match."},
      {"<a>\n</A>", "Line 2: Opening and closing tags names do not match."},
      {"<a></a x>", "Line 1: Missing '>'."},
      {"<a\n\nx=1/>", "Line 3: Missing '''."},
      {"<a x/>", "Line 1: Missing '='."},
      {"<a x='1/>", "Line 1: Missing '''."},
      {"<a x=\"1/>", "Line 1: Missing '\"'."},
      {"<?xml version", "Line 1: Missing '>'."},
      {"\n<!-- open", "Line 2: Missing '-->'."},
      {"<!DOCTYPE html>", "Line 1: Missing '--'."},
      {"<>", "Line 1: Empty identifier."},
      {"<a>\n\n</>", "Line 3: Empty identifier."},
      {"<a b='1' =''/>", "Line 1: Empty identifier."},
  };
  for (const auto& c : cases) EXPECT_EQ(parseError(c.text), c.message) << c.text;
  // Whitespace inside a closing tag is accepted, since reading a name skips it first.
  EXPECT_EQ(parseError("<a></ a ><b/>"), "");
  // A NUL inside a tag is no part of a name.
  for (const std::string& text : {std::string("<a \0x='1'/>", 11), std::string("<\0a/>", 5),
                                  std::string("<a\0b c='1'/>", 12)}) {
    CXMLParser parser;
    EXPECT_THROW(parser.parse(CoreLib::StrEx(text.c_str(), static_cast<int>(text.size()))),
                 CXMLParserException);
  }
}

TEST(XmlWriterTest, CompactAndIndentedForms) {
  CXMLParser parser;
  CXMLNode* root = parser.parseToRoot();
  CXMLNode* info = root->addChild("DICT_INFO");
  info->setAttribute("lang", "ru");
  info->addChild("TITLE", "Rhymes");
  info->addChild("EMPTY");
  CXMLNode* mixed = info->addChild("P");
  mixed->addChild(CXMLNode::textName, "a ");
  mixed->addChild("b", "bold");
  mixed->addChild("c")->addChild("d");

  EXPECT_EQ(str(root->writeChildren()),
            "<DICT_INFO lang=\"ru\"><TITLE>Rhymes</TITLE><EMPTY/>"
            "<P>a <b>bold</b><c><d/></c></P></DICT_INFO>");
  EXPECT_EQ(str(info->writeIndented(1)),
            "\t<DICT_INFO lang=\"ru\">\n"
            "\t\t<TITLE>Rhymes</TITLE>\n"
            "\t\t<EMPTY/>\n"
            "\t\t<P>a <b>bold</b><c><d/></c></P>\n"
            "\t</DICT_INFO>\n");
  EXPECT_EQ(str(parser.getRootText()),
            "<DICT_INFO lang=\"ru\">\n\t<TITLE>Rhymes</TITLE>\n\t<EMPTY/>\n"
            "\t<P>a <b>bold</b><c><d/></c></P>\n</DICT_INFO>");

  // Text at the top level is written as it stands, between the elements.
  parser.parse("head <b>x</b> tail");
  EXPECT_EQ(str(parser.getRootText()), "head <b>x</b>\n tail");
}

TEST(XmlWriterTest, EscapedTextRoundTrips) {
  CXMLParser built;
  CXMLNode* root = built.parseToRoot();
  CXMLNode* node = root->addChild("n");
  // Attribute values get '"', '&' and '<' escaped, texts get '&' and '<', and '>' stays as is, as
  // does a single quote inside double quotes.
  node->setAttribute("say", "\"hi\" & <bye>");
  node->addChild("t", "1 < 2 & 3 > 0");
  node->addChild("m")->setAttribute("q", "it's");
  // Well-formed references such as &amp;, &#769; and &#x301; are written unchanged, while a bare
  // '&', "&;" and "&#;" get their '&' escaped.
  node->addChild("k", "Tom &amp; Jerry &#769; &#x301; & &; &#;");
  const std::string written = str(built.getRootText());
  EXPECT_EQ(written,
            "<n say=\"&quot;hi&quot; &amp; &lt;bye>\">\n"
            "\t<t>1 &lt; 2 &amp; 3 > 0</t>\n"
            "\t<m q=\"it's\"/>\n"
            "\t<k>Tom &amp; Jerry &#769; &#x301; &amp; &amp;; &amp;#;</k>\n"
            "</n>");

  // Read back: the same tree with the special characters in their escaped form, and
  // writing it again gives the same text.
  CXMLParser reread;
  reread.parse(written.c_str());
  // Reading back keeps the escaped forms, since entities are not decoded, and writing again gives
  // the identical text.
  EXPECT_EQ(outline(reread.getRoot()),
            "XMLROOT(n say=&quot;hi&quot; &amp; &lt;bye>(t(\"1 &lt; 2 &amp; 3 > 0\"),m q=it's,"
            "k(\"Tom &amp; Jerry &#769; &#x301; &amp; &amp;; &amp;#;\")))");
  EXPECT_EQ(str(reread.getRootText()), written);

  // A parsed document whose texts carry entities is written back unchanged.
  const char* source = "<a t=\"&lt;&#769;\">x &amp;&nbsp;y</a>";
  reread.parse(source);
  EXPECT_EQ(str(reread.getRoot()->writeChildren()), source);
}

TEST(XmlNodeTest, ArgumentsAreChecked) {
  EXPECT_THROW(CXMLNode(""), std::invalid_argument);
  CXMLNode node("a");
  // Empty names are refused for lookup and setting as for construction, and index 0 is out of
  // range while there are no attributes.
  EXPECT_THROW(node.findChild(""), std::invalid_argument);
  EXPECT_THROW(node.findAttribute(""), std::invalid_argument);
  EXPECT_THROW(node.setAttribute("", "v"), std::invalid_argument);
  EXPECT_THROW(node.getAttributeName(0), std::invalid_argument);
  node.setAttribute("k", "1");
  // "K" matches "k" ignoring case, so the value is replaced and the first spelling of the name is
  // kept.
  node.setAttribute("K", "2");
  EXPECT_EQ(node.getAttributeCount(), 1);
  EXPECT_EQ(str(node.getAttributeName(0)), "k");
  EXPECT_EQ(str(node.getAttributeValue(0)), "2");
  EXPECT_THROW(node.getAttributeValue(1), std::invalid_argument);
  EXPECT_THROW(node.getAttributeValue(-1), std::invalid_argument);
  EXPECT_THROW(CXMLParser().getRootText(), std::invalid_argument);
}

TEST(XmlTextTest, StripTagsAndTrimLineEnds) {
  StrEx text("one <b>two</b> three<br/>");
  EXPECT_TRUE(DictLib::stripXmlTags(text));
  // The text inside b is dropped, leaving two spaces, and the self-closing br adds nothing.
  EXPECT_EQ(str(text), "one  three");
  EXPECT_FALSE(DictLib::stripXmlTags(text));
  StrEx bad("a <b>");
  EXPECT_THROW(DictLib::stripXmlTags(bad), CXMLParserException);
  EXPECT_EQ(str(bad), "a <b>");

  StrEx lines("a\r\nb\r\n\n");
  DictLib::trimLineEnds(lines);
  // Only the trailing run of CR and LF is removed; the CR LF inside stays.
  EXPECT_EQ(str(lines), "a\r\nb");
  StrEx only("\r\n");
  DictLib::trimLineEnds(only);
  EXPECT_EQ(str(only), "");
}

TEST(XmlParserTest, EveryCutOfADocumentParsesOrFailsCleanly) {
  const std::string doc =
      "<?xml version='1.0'?>\n<!-- c -->\n<r a=\"1\" b='2'>\n\t<e>t &amp; u</e><f/>\n"
      "<g h = 'x>y' >mixed <i>in</i> text</g>\n</r>\n";
  CXMLParser parser;
  // Every prefix, from empty to whole, must either parse or throw a CXMLParserException starting
  // "Line ". The parser is reused, so most parses follow a failed one.
  for (std::size_t n = 0; n <= doc.size(); ++n) {
    try {
      parser.parse(StrEx(doc.c_str(), static_cast<int>(n)));
    } catch (const CXMLParserException& e) {
      EXPECT_EQ(str(e.getMessage()).rfind("Line ", 0), 0u);
    }
  }
  parser.parse(doc.c_str());
  // Spaces around '=' are accepted, and single-quoted values are written with double quotes.
  EXPECT_EQ(str(parser.getRootText()),
            "<r a=\"1\" b=\"2\">\n\t<e>t &amp; u</e>\n\t<f/>\n"
            "\t<g h=\"x>y\">mixed <i>in</i> text</g>\n</r>");
}
