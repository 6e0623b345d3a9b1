// The video-wall fragments: the replay-time fragment and the capability
// reader, as tables.
#include "sdk/onvif/onvif_wall_xml.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

using namespace ns_RirIRE;

namespace {

// Checks the exact text, the line feed at its end, and the cut: 18 bytes hold the 17 characters of
// the opening tag plus the NUL, and one byte holds just the NUL.
TEST(OnvifWallXml, ReplayFragmentTable) {
  const struct {
    int64_t begin;
    int64_t end;
    size_t size;
    const char *out;
  } cases[] = {
      {0, 0, 1024,
       "<tt:ReplayConfig><tt:BeginTime>0</tt:BeginTime><tt:EndTime>0</tt:EndTime>"
       "</tt:ReplayConfig>\n"},
      {1700000000, 1700086400, 1024,
       "<tt:ReplayConfig><tt:BeginTime>1700000000</tt:BeginTime><tt:EndTime>1700086400"
       "</tt:EndTime></tt:ReplayConfig>\n"},
      {-5, 9223372036854775807LL, 1024,
       "<tt:ReplayConfig><tt:BeginTime>-5</tt:BeginTime><tt:EndTime>9223372036854775807"
       "</tt:EndTime></tt:ReplayConfig>\n"},
      {0, 0, 18, "<tt:ReplayConfig>"},
      {0, 0, 1, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.out);
    char buffer[1024];
    // With no zero bytes left in the buffer, a missing terminator would show in the string
    // comparison.
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(buildReplayConfigXml(c.begin, c.end, c.size, buffer), 0);
    EXPECT_STREQ(buffer, c.out);
  }
}

// Builds a fragment with panes numbered from 1, default pane 4, maximum 64 and default standard 7.
// The prefix changes the element names alone, while the declaration stays xmlns:tt; `standards` is
// inserted as written.
std::string Capability(int panes, const std::string &standards,
                       const std::string &prefix = "tt:", bool standardInside = false) {
  auto el = [&](const std::string &name, const std::string &body) {
    return "<" + prefix + name + ">" + body + "</" + prefix + name + ">";
  };
  std::string paneBody = el("DefaultPane", "4") + el("SupportMaxPane", "64");
  for (int i = 1; i <= panes; ++i) paneBody += el("SupportPane", std::to_string(i));
  const std::string standard = el("StandardCapabilities", el("DefaultStandard", "7") + standards);
  // Puts the standards one level too deep, where a search among the siblings of PaneCapabilities
  // does not find them.
  if (standardInside) paneBody += standard;
  return "<" + prefix + "VideoOutCapabilities xmlns:tt=\"http://www.onvif.org/ver10/schema\">" +
         el("PaneCapabilities", paneBody) + (standardInside ? "" : standard) + "</" + prefix +
         "VideoOutCapabilities>";
}

TEST(OnvifWallXml, CapabilityTable) {
  // The third element is empty and is expected to read as -1 while still counting, hence {1, 2,
  // -1} and a count of 3.
  const std::string std3 =
      "<tt:SupportStandard>1</tt:SupportStandard><tt:SupportStandard>2</tt:SupportStandard>"
      "<tt:SupportStandard></tt:SupportStandard>";
  const struct {
    const char *name;
    std::string text;
    int32_t result;
    int32_t panesSeen;  // values stored at 2.. (the rest keep 99)
    int32_t standards;
    std::vector<int32_t> standardValues;
  } cases[] = {
      {"three panes, three standards", Capability(3, std3), 0, 3, 3, {1, 2, -1}},
      {"forty panes keep thirty-two", Capability(40, ""), 0, 32, 0, {}},
      {"standards inside panes", Capability(2, std3, "tt:", true), -1, 2, 0, {}},
      {"no standards", Capability(2, ""), 0, 2, 0, {}},
      {"prefix ns", Capability(2, "", "ns:"), -1, 0, 0, {}},
      {"no prefix", Capability(2, "", ""), -1, 0, 0, {}},
      {"not XML", "<tt:VideoOutCapabilities>", -1, 0, 0, {}},
      {"declaration", "<!DOCTYPE x>" + Capability(2, ""), -1, 0, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // 99 marks slots the parser did not write: with three panes, slots 2 to 4 hold 1 to 3 and
    // slots 5 to 33 stay 99.
    std::vector<int32_t> caps(kVideoOutCapWords, 99);
    EXPECT_EQ(parseVideoOutCapabilities(c.text.c_str(), caps.data()), c.result);
    // Checked for failing rows too, since panes are stored before the standards are looked up.
    for (int i = 0; i < kVideoOutMaxValues; ++i) {
      EXPECT_EQ(caps[kVideoOutSupportPane + i], i < c.panesSeen ? i + 1 : 99) << i;
    }
    if (c.result != 0) continue;
    EXPECT_EQ(caps[kVideoOutDefaultPane], 4);
    EXPECT_EQ(caps[kVideoOutSupportMaxPane], 64);
    EXPECT_EQ(caps[kVideoOutDefaultStandard], 7);
    EXPECT_EQ(caps[kVideoOutStandardCount], c.standards);
    for (size_t i = 0; i < c.standardValues.size(); ++i) {
      EXPECT_EQ(caps[kVideoOutSupportStandard + i], c.standardValues[i]);
    }
  }
  int32_t caps[kVideoOutCapWords] = {};
  EXPECT_EQ(parseVideoOutCapabilities(nullptr, caps), 101);
}

}  // namespace
