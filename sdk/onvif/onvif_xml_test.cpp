// The Mini-XML reader: size and declaration checks, local-name walks, the
// one-element check and the login-address rewrite, as tables.
#include "sdk/onvif/onvif_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/base/login_info.h"

using namespace ns_RirIRE;

namespace {

struct LoadCase {
  const char *name;
  std::string text;
  size_t max;
  OnvifXmlStatus status;
};

TEST(OnvifXmlReader, LoadTable) {
  const std::string big = "<a>" + std::string(100, 'x') + "</a>";
  const LoadCase cases[] = {
      {"plain", "<tt:A><tt:B>1</tt:B></tt:A>", 1024, OnvifXmlStatus::kOk},
      {"comment and cdata", "<A><!-- c --><![CDATA[x]]></A>", 1024, OnvifXmlStatus::kOk},
      {"exactly the limit", big, big.size(), OnvifXmlStatus::kOk},
      {"one byte over", big, big.size() - 1, OnvifXmlStatus::kTooLarge},
      {"doctype", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", 1024, OnvifXmlStatus::kDeclaration},
      {"entity alone", "<a><!ENTITY x \"y\"></a>", 1024, OnvifXmlStatus::kDeclaration},
      {"lower-case doctype", "<!doctype a><a/>", 1024, OnvifXmlStatus::kDeclaration},
      {"mismatched tags", "<a><b></a></b>", 1024, OnvifXmlStatus::kMalformed},
      {"unknown entity", "<a>&bogus;</a>", 1024, OnvifXmlStatus::kMalformed},
  };
  for (const LoadCase &c : cases) {
    SCOPED_TRACE(c.name);
    COnvifXmlReader reader;
    EXPECT_EQ(reader.load(c.text.c_str(), c.max), c.status);
    EXPECT_EQ(reader.loaded(), c.status == OnvifXmlStatus::kOk);
  }
  COnvifXmlReader reader;
  EXPECT_EQ(reader.load(nullptr), OnvifXmlStatus::kNull);
  ASSERT_EQ(reader.load("<a/>"), OnvifXmlStatus::kOk);
  // A failed second load leaves no tree behind.
  EXPECT_EQ(reader.load("<a>"), OnvifXmlStatus::kMalformed);
  EXPECT_FALSE(reader.loaded());
}

TEST(OnvifXmlReader, WalksByLocalName) {
  for (const char *text : {
           "<tt:Message><tt:Source><tt:SimpleItem Name=\"S\" Value=\"1\"/></tt:Source>"
           "<tt:Data><tt:SimpleItem Name=\"D\" Value=\"2\"/></tt:Data></tt:Message>",
           "<Message xmlns=\"u\"><Source><SimpleItem Name=\"S\" Value=\"1\"/></Source>"
           "<Data><SimpleItem Name=\"D\" Value=\"2\"/></Data></Message>",
           "<a:Message><b:Source><c:SimpleItem c:Name=\"S\" Value=\"1\"/></b:Source>"
           "<Data><d:SimpleItem Name=\"D\" Value=\"2\"/></Data></a:Message>",
       }) {
    SCOPED_TRACE(text);
    COnvifXmlReader reader;
    ASSERT_EQ(reader.load(text), OnvifXmlStatus::kOk);
    mxml_node_t *message = reader.firstAfter(reader.top(), "Message");
    ASSERT_NE(message, nullptr);
    mxml_node_t *source = reader.firstAfter(message, "Source");
    mxml_node_t *data = reader.firstAfter(message, "Data");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(COnvifXmlReader::attribute(reader.firstAfter(source, "SimpleItem"), "Name"), "S");
    EXPECT_STREQ(COnvifXmlReader::attribute(reader.firstAfter(data, "SimpleItem"), "Value"), "2");
    // Bounded by the scope: nothing after Source's own item.
    mxml_node_t *item = reader.firstAfter(source, "SimpleItem", source);
    EXPECT_EQ(reader.firstAfter(item, "SimpleItem", source), nullptr);
    EXPECT_EQ(COnvifXmlReader::nextSibling(source, "Data"), data);
    EXPECT_EQ(COnvifXmlReader::nextSibling(data, "Source"), nullptr);
  }
}

TEST(OnvifXmlReader, FirstWordAndSave) {
  COnvifXmlReader reader;
  ASSERT_EQ(reader.load("<tt:R><tt:B>  12 34 </tt:B><tt:E/></tt:R>"), OnvifXmlStatus::kOk);
  mxml_node_t *b = reader.firstAfter(reader.top(), "B");
  EXPECT_STREQ(COnvifXmlReader::firstWord(b), "12");
  EXPECT_EQ(COnvifXmlReader::firstWord(reader.firstAfter(reader.top(), "E")), nullptr);
  ASSERT_EQ(reader.load("<tt:R><tt:B>12</tt:B><tt:E>-3</tt:E></tt:R>"), OnvifXmlStatus::kOk);
  const std::string saved = onvifXmlSave(reader.topElements().at(0));
  EXPECT_EQ(saved, "<tt:R><tt:B>12</tt:B><tt:E>-3</tt:E></tt:R>\n");
}

TEST(OnvifXmlReader, OneElementTable) {
  const std::vector<std::string> known = {"tt", "tan"};
  const struct {
    const char *text;
    bool ok;
  } cases[] = {
      {"<tt:Polyline><tt:Point x=\"0.1\" y=\"0.2\"/><tt:Point x=\"1\" y=\"1\"/></tt:Polyline>",
       true},
      {"  <tt:Polyline/>\n", true},
      {"<x:P xmlns:x=\"urn:a\"><x:Q/></x:P>", true},
      {"<Plain a=\"1\"/>", true},
      {"", false},
      {"just text", false},
      {"<tt:A/><tt:B/>", false},
      {"<tt:A/>tail", false},
      {"<tt:A>", false},
      {"<tt:A></tt:B>", false},
      {"<zz:A/>", false},
      {"<tt:A zz:at=\"1\"/>", false},
      {"<tt:A><x:Q/></tt:A><!-- x -->", false},
      {"<?xml version=\"1.0\"?><tt:A/>", false},
      {"<!DOCTYPE a><tt:A/>", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(onvifXmlIsOneElement(c.text, known), c.ok);
  }
  EXPECT_FALSE(onvifXmlIsOneElement(std::string("<tt:A/>\0<b/>", 12), known));
}

TEST(OnvifXmlReader, LoginAddressTable) {
  CLoginInfo v4;
  v4.m_strServerIP = "10.0.0.5";
  v4.m_dwPort = 8080;
  CLoginInfo v6;
  v6.m_strServerIP = "fe80::1";
  v6.m_dwPort = 80;
  v6.m_dwIPType = 1;
  CLoginInfo noPort = v4;
  noPort.m_dwPort = 0;
  const struct {
    const char *url;
    const CLoginInfo *login;
    const char *out;
  } cases[] = {
      {"http://192.168.1.20:80/onvif/Subscription?Idx=3", &v4,
       "http://10.0.0.5:8080/onvif/Subscription?Idx=3"},
      {"http://evil.example/pull", &v4, "http://10.0.0.5:8080/pull"},
      {"http://user:pw@1.2.3.4:9/x?a=b&c=d", &v4, "http://10.0.0.5:8080/x?a=b&c=d"},
      {"http://192.168.1.20", &v4, "http://10.0.0.5:8080"},
      {"http://192.168.1.20/a", &v6, "http://[fe80::1]:80/a"},
      {"", &v4, ""},
      {"/onvif/pull", &v4, ""},
      {"http://192.168.1.20/a", &noPort, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(onvifLoginAddress(c.url, *c.login), c.out);
  }
}

}  // namespace
