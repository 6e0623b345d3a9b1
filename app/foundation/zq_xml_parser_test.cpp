/*
 * Runs small documents through both forms of the parser and checks the texts collected, whether
 * the block was called, and the size cap.
 */
#include "app/foundation/zq_xml_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Dict = ZQXMLParser::ResultDictionary;

TEST(ZQXMLParser, CollectsTheFirstTextOfEachListedElement) {
  struct Case {
    const char *xml;
    std::vector<std::string> names;
    Dict want;
    bool completes;
  };
  // In the first row the second `a` is ignored and `c`, which never occurs, gets no entry. In the
  // second row `a` holds no text, but it stays current after closing, so the line break behind it
  // becomes its value.
  const Case cases[] = {
      {"<r><a>1</a><b>2</b><a>3</a></r>", {"a", "b", "c"}, {{"a", "1"}, {"b", "2"}}, true},
      {"<r><a></a>\n<b>x</b></r>", {"a", "b"}, {{"a", "\n"}, {"b", "x"}}, true},
      {"<?xml version=\"1.0\"?><up><Version>V2.1</Version><Url>http://h/f.bin</Url></up>",
       {"Version", "Url"},
       {{"Version", "V2.1"}, {"Url", "http://h/f.bin"}},
       true},
      // Broken documents keep what came before the fault and never complete.
      {"<r><a>1</a><b>2</c></r>", {"a", "b"}, {{"a", "1"}, {"b", "2"}}, false},
      {"", {"a"}, {}, false},
      // No document type, so no entity of any kind is expanded or fetched.
      {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<r><a>&x;</a></r>",
       {"a"},
       {},
       false},
      {"<!DOCTYPE r [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;\">]><r><a>&l2;</a></r>",
       {"a"},
       {},
       false},
  };
  for (const Case &c : cases) {
    // Each form gets a fresh parser, so neither sees the other's state. Despite its name, `async`
    // has called its block, if at all, by the time the call returns.
    ZQXMLParser sync;
    EXPECT_EQ(sync.getResultDictionaryWithXMLData(c.xml, c.names), c.want) << c.xml;
    ZQXMLParser async;
    std::optional<Dict> got;
    async.getResultDictionaryWithXMLData(c.xml, c.names, [&](const Dict &d) { got = d; });
    EXPECT_EQ(got.has_value(), c.completes) << c.xml;
    if (got) {
      EXPECT_EQ(*got, c.want);
    }
  }
}

TEST(ZQXMLParser, RefusesDocumentsOverTheSizeCap) {
  ZQXMLParser parser;
  // The small document has 15 bytes and passes; the big one has 11 + 64 + 4 = 79.
  parser.maxDocumentBytes = 32;
  const std::string small = "<r><a>1</a></r>";
  EXPECT_EQ(parser.getResultDictionaryWithXMLData(small, {"a"}), (Dict{{"a", "1"}}));
  const std::string big = "<r><a>1</a>" + std::string(64, ' ') + "</r>";
  bool called = false;
  parser.getResultDictionaryWithXMLData(big, {"a"}, [&](const Dict &) { called = true; });
  EXPECT_FALSE(called);
  // The earlier parse left `a` here, so this also shows that a refusal clears old results.
  EXPECT_TRUE(parser.resultDic.empty());
  EXPECT_EQ(parser.lastError(), "document too large");
  EXPECT_EQ(ZQXMLParser().maxDocumentBytes, ZQXMLParser::kDefaultMaxDocumentBytes);
}

}  // namespace
