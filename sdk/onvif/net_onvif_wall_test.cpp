// Video-wall operations of a decoder logged in over ONVIF against
// tools/onvif_sim.py (its ZEZE side included): output capability texts,
// pane layouts and formats, and the receivers behind the panes.
#include <cJSON.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/onvif/net_onvif.h"
#include "sdk/zeze/passive_decode.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/records/talvex_wall_output_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

// Turns a text into a JSON string literal by escaping quotes and backslashes. Control characters
// pass through unescaped, so the texts given to it must have no line breaks; the XML built here
// has none.
std::string json(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A capability text: default 1, at most `maxPane`, the given splits and
// `standards` standards 1, 2, 3 ...
std::string capability(int maxPane, const std::vector<int> &panes, int standards) {
  // Passing more standards than a profile can hold is deliberate input for the limit check: 40
  // here must come out as 32.
  std::string text =
      "<tt:VideoOutCapabilities><tt:PaneCapabilities><tt:DefaultPane>1"
      "</tt:DefaultPane><tt:SupportMaxPane>" +
      std::to_string(maxPane) + "</tt:SupportMaxPane>";
  for (int p : panes) text += "<tt:SupportPane>" + std::to_string(p) + "</tt:SupportPane>";
  text +=
      "</tt:PaneCapabilities><tt:StandardCapabilities><tt:DefaultStandard>11"
      "</tt:DefaultStandard>";
  for (int i = 1; i <= standards; ++i) {
    text += "<tt:SupportStandard>" + std::to_string(i) + "</tt:SupportStandard>";
  }
  return text + "</tt:StandardCapabilities></tt:VideoOutCapabilities>";
}

// Gives each test a simulated decoder with four video outputs and a device object already logged
// in to it. Tests change the simulator's settings afterwards with sim_->config or sim_->zezeConfig
// and read what it received through count, state, lastBody and zezeRequests.
class NetOnvifWall : public OnvifSimSuite<NetOnvifWall> {
 protected:
  void SetUp() override {
    OnvifSimSuite::SetUp();
    const std::string a = sim_->url("/onvif/");
    // Outputs 1 and 3 have capability texts and 2 and 4 have none, so just two profiles can be
    // filled. Output 1 alone has panes, each with a receiver of a different mode. R2's URI is 300
    // characters long to go past the record's field. The GetCapabilities reply points every
    // service address back at the simulator.
    sim_->config(
        R"({"scopes": [["Fixed", "onvif://www.onvif.org/type/Network_Video_Decoder"]],
            "video_outputs": [)"
        R"({"token": "VideoOutput_1", "ext": )" +
        json(capability(16, {1, 4, 9, 16}, 40)) +
        R"(}, {"token": "VideoOutput_2", "ext": null}, )"
        R"({"token": "VideoOutput_3", "ext": )" +
        json(capability(4, {1, 4}, 2)) +
        R"(}, {"token": "VideoOutput_4", "ext": null}],
            "layouts": {"VideoOutput_1": [{"pane": "P1", "area": null}, {"pane": "P2", "area": null},
                                          {"pane": "P3", "area": null}]},
            "pane_receivers": {"VideoOutput_1/P1": "R1", "VideoOutput_1/P2": "R2",
                               "VideoOutput_1/P3": "R3"},
            "receivers": {"R1": {"mode": "NeverConnect", "uri": "rtsp://cam/1", "stream": "RTP-Unicast", "protocol": "RTSP"},
                          "R2": {"mode": "AutoConnect", "uri": ")" +
        std::string(300, 'u') + R"(", "stream": "RTP-Multicast", "protocol": "UDP"},
                          "R3": {"mode": "AlwaysConnect", "uri": "rtsp://cam/3", "stream": "RTP-Unicast", "protocol": "HTTP"}},
            "replies": {"GetCapabilities": )" +
        json("<tds:Capabilities><tt:Device><tt:XAddr>" + a +
             "device_service</tt:XAddr></tt:Device><tt:Media><tt:XAddr>" + a +
             "media_service</tt:XAddr></tt:Media><tt:Extension><tt:DeviceIO><tt:XAddr>" + a +
             "deviceio_service</tt:XAddr></tt:DeviceIO><tt:Display><tt:XAddr>" + a +
             "display_service</tt:XAddr></tt:Display><tt:Receiver><tt:XAddr>" + a +
             "receiver_service</tt:XAddr></tt:Receiver></tt:Extension></tds:Capabilities>") +
        "}}");
    // The simulator has to be configured before this, because the login itself lists the video
    // outputs; the count of four checks that it saw the configured ones.
    ASSERT_EQ(dev_.login(sim_->loginInfo(), 0, nullptr), 0);
    ASSERT_EQ(dev_.getVideoOutNum(), 4);
  }
  void TearDown() override { dev_.logout(); }
  int count(const std::string &op) { return sim_->count(op); }
  std::string state(const char *key) { return sim_->state(key); }
  // GoogleTest builds a new fixture for each test, so each starts with a new device object. The
  // checks that IDs can't be resolved before a listing depend on that.
  CNetOnvif dev_;
};

// The first text with 40 standards gives 32; a count of 4 with two texts
// writes two profiles and leaves the rest and the count alone.
TEST_F(NetOnvifWall, OutputProfiles) {
  tagTALVEXVideoOutProfile profiles[4];
  // The fill pattern marks what the call leaves alone: a field that still reads 0x5a5a5a5a was not
  // written.
  memset(profiles, 0x5a, sizeof(profiles));
  tagTALVEXVideoOutProfiles list = {4, profiles};
  ASSERT_EQ(dev_.getVideoOutProfiles(&list), 0);
  EXPECT_EQ(list.dwCount, 4);
  EXPECT_EQ(profiles[0].udwSupportMaxPane, 16u);
  EXPECT_EQ(profiles[0].audwSupportPane[3], 16u);
  // The text lists four splits, so the fifth slot must be untouched rather than zeroed.
  EXPECT_EQ(profiles[0].audwSupportPane[4], 0x5a5a5a5au);
  EXPECT_EQ(profiles[0].udwDefaultStandard, 11u);
  EXPECT_EQ(profiles[0].udwSupportStandardNum, 32u);
  EXPECT_EQ(profiles[0].audwSupportStandard[31], 32u);
  // The second profile comes from the third output, since output 2 has no text: profiles are
  // packed together and their position is not the output's number.
  EXPECT_EQ(profiles[1].udwSupportMaxPane, 4u);
  EXPECT_EQ(profiles[1].udwSupportStandardNum, 2u);
  EXPECT_EQ(profiles[2].udwSupportMaxPane, 0x5a5a5a5au);
  // With room for one profile, the second must stay zero even though a second text exists.
  list.dwCount = 1;
  memset(profiles, 0, sizeof(profiles));
  ASSERT_EQ(dev_.getVideoOutProfiles(&list), 0);
  EXPECT_EQ(profiles[1].udwSupportMaxPane, 0u);
}

// The ZEZE capability stands when it names panes; otherwise the first
// capability text fills them, pane counts as types (x 100), never past the
// splits the text lists nor past 32.
TEST_F(NetOnvifWall, CapabilityFallsBackToTheOutputText) {
  uint32_t windowTypes[8];
  tagTALVEXXWExVideoFormat exFormats[4];
  tagTALVEXXWAlarmCap alarmCap;
  // The ZEZE side's own lists get room of their own.
  auto room = [&](tagTALVEXXWCapability &c) {
    c.udwSupportWindowTypesNum = 8;
    c.pudwSupportWindowTypes = windowTypes;
    c.udwSupportExVideoFormatNum = 4;
    c.pstSupportExVideoFormatList = exFormats;
    c.pstAlarmCap = &alarmCap;
  };
  uint32_t types[40];
  memset(types, 0, sizeof(types));
  tagTALVEXXWCapability cap;
  memset(&cap, 0, sizeof(cap));
  room(cap);
  cap.udwSupportPaneTypesNum = 40;
  cap.pudwSupportPaneTypes = types;
  ASSERT_EQ(dev_.getXWCapability(&cap), 0);
  EXPECT_EQ(cap.udwMaxWindowsNumPerScreen, 16u);
  // The ZEZE reply names panes here, and its value 9 is passed on without the factor of 100. The
  // GetVideoOutputs count still at 1 shows that no further listing was made.
  EXPECT_EQ(types[2], 9u);
  EXPECT_EQ(count("GetVideoOutputs"), 1);  // the login's

  // This capability names no pane types, which is what sends the next calls to the output text.
  sim_->zezeConfig(
      R"({"family_state": {"display_scenes": {"capability": {"SupportVideoFormats": ["1920x1080@60"], "MaxWindowsNum": 4}}}})");
  // With room for two, only 100 and 400 are written and the third slot keeps its fill. With room
  // for 40, the text's four splits give 100, 400, 900 and 1600, and the fifth slot keeps its fill,
  // so both the caller's room and the text's length limit the copy.
  for (uint32_t capacity : {2u, 40u}) {
    SCOPED_TRACE(capacity);
    memset(types, 0x11, sizeof(types));
    memset(&cap, 0, sizeof(cap));
    room(cap);
    cap.udwSupportPaneTypesNum = capacity;
    cap.pudwSupportPaneTypes = types;
    ASSERT_EQ(dev_.getXWCapability(&cap), 0);
    EXPECT_EQ(cap.udwMaxWindowsNumPerScreen, 16u);
    EXPECT_EQ(types[0], 100u);
    EXPECT_EQ(types[1], 400u);
    EXPECT_EQ(types[2], capacity > 2 ? 900u : 0x11111111u);
    EXPECT_EQ(types[3], capacity > 2 ? 1600u : 0x11111111u);
    EXPECT_EQ(types[4], 0x11111111u);
  }
}

TEST_F(NetOnvifWall, PaneCountAndFormat) {
  int32_t panes = 0;
  ASSERT_EQ(dev_.getTVWallChlPaneNum(1, &panes), 0);
  // Three is the number of panes in the layout configured for output 1. Setting 9 and reading it
  // back shows that the device's layout really changed.
  EXPECT_EQ(panes, 3);
  panes = 9;
  ASSERT_EQ(dev_.setTVWallChlPaneNum(1, &panes), 0);
  panes = 0;
  ASSERT_EQ(dev_.getTVWallChlPaneNum(1, &panes), 0);
  EXPECT_EQ(panes, 9);
  // Channels count from 1 and there are four outputs, so 0, -1 and 5 are the values just outside
  // the range or below it.
  for (int32_t channel : {0, -1, 5}) {
    EXPECT_EQ(dev_.getTVWallChlPaneNum(channel, &panes), 102);
    EXPECT_EQ(dev_.setChlVideoFormat(channel, 11), 102);
  }

  int32_t format = 0;
  ASSERT_EQ(dev_.getChlVideoFormat(1, &format), 0);
  EXPECT_EQ(format, 5);
  // A negative format makes the round trip unchanged, so setChlVideoFormat doesn't limit the
  // value, and neither does the read.
  ASSERT_EQ(dev_.setChlVideoFormat(1, -5), 0);
  ASSERT_EQ(dev_.getChlVideoFormat(1, &format), 0);
  EXPECT_EQ(format, -5);
  ASSERT_EQ(dev_.setChlVideoFormat(1, 11), 0);
  ASSERT_EQ(dev_.getChlVideoFormat(1, &format), 0);
  EXPECT_EQ(format, 11);
  // The two configurations separate an empty value from a missing one: an empty SupportStandard
  // element reads as format 0 with success, while a configuration without an extension fails with
  // -1.
  sim_->config(
      R"({"video_output_cfgs": {"VideoOutput_1": {"name": "o", "use": 1, "output": "VideoOutput_1", "ext": "<tt:SupportStandard></tt:SupportStandard>"}}})");
  ASSERT_EQ(dev_.getChlVideoFormat(1, &format), 0);
  EXPECT_EQ(format, 0);
  sim_->config(
      R"({"video_output_cfgs": {"VideoOutput_1": {"name": "o", "use": 1, "output": "VideoOutput_1", "ext": null}}})");
  EXPECT_EQ(dev_.getChlVideoFormat(1, &format), -1);
}

// Live play reconfigures the pane's receiver and keeps its mode; playback
// sends the replay fragment; a stop deletes once, a second stop gives 102.
TEST_F(NetOnvifWall, PlayAndStop) {
  tagTALVEXXWRealPlayToTVWall live = {};
  live.uwChannel = 1;
  live.uwPaneIndex = 1;
  // Stream type 1 and protocol 1 must reach the receiver as RTP-Multicast and TCP. R1 started as
  // RTP-Unicast over RTSP, so both change along with the URI, while its NeverConnect mode has to
  // survive.
  live.udwStreamType = 1;
  live.udwProtocol = 1;
  strcpy(live.szMediaURI, "rtsp://10.0.0.9/live");
  ASSERT_EQ(dev_.realPlayToTVWall(&live), 0);
  const std::string receivers = state("receivers");
  EXPECT_NE(receivers.find(R"("R1":{"mode":"NeverConnect","uri":"rtsp://10.0.0.9/live",)"
                           R"("stream":"RTP-Multicast","protocol":"TCP")"),
            std::string::npos)
      << receivers;

  tagTALVEXXWPlayBackToTVWall back = {};
  // 65537 is 65536 + 1, so its low sixteen bits are channel 1, the one output with panes
  // configured.
  back.udwChannel = 65537;
  back.udwPaneIndex = 2;
  // A negative begin time has to appear in the request with its sign.
  back.llBeginTime = -100;
  back.llEndTime = 1700000000;
  strcpy(back.szMediaURI, "rtsp://10.0.0.9/replay");
  ASSERT_EQ(dev_.playBackToTVWall(&back, nullptr), 0);
  EXPECT_NE(sim_->lastBody("ConfigureReceiver")
                .find("<tt:ReplayConfig><tt:BeginTime>-100</tt:BeginTime><tt:EndTime>1700000000"
                      "</tt:EndTime></tt:ReplayConfig>"),
            std::string::npos)
      << sim_->lastBody("ConfigureReceiver");
  // The key puts the channel above sixteen bits of pane: 1 * 65536 + 2 = 65538.
  EXPECT_EQ(CNetOnvif::convertToDCServiceKey(1, 2), 65538u);

  // Output 1 has panes 1 to 3. Panes 0 and 4 must be refused before any ConfigureReceiver goes
  // out, which the unchanged count proves.
  const int configured = count("ConfigureReceiver");
  for (uint16_t pane : {0, 4}) {
    live.uwPaneIndex = pane;
    EXPECT_EQ(dev_.realPlayToTVWall(&live), 102);
  }
  EXPECT_EQ(count("ConfigureReceiver"), configured);

  live.uwPaneIndex = 1;
  ASSERT_EQ(dev_.realPlayToTVWall(&live), 0);
  ASSERT_EQ(dev_.stopPlayToTVWall(1, 1), 0);
  EXPECT_EQ(count("DeleteReceiver"), 1);
  // The first stop forgets the pane, so the second finds nothing to stop and sends no
  // DeleteReceiver. Pane 3 gives the same 102 because nothing was played on it in this test.
  EXPECT_EQ(dev_.stopPlayToTVWall(1, 1), 102);
  EXPECT_EQ(count("DeleteReceiver"), 1);
  EXPECT_EQ(dev_.stopPlayToTVWall(1, 3), 102);
}

// The count is the entries written; every listed pane can be stopped.
TEST_F(NetOnvifWall, ReceiverListAndStops) {
  auto *list = new tagTALVEXXWReceiverInfoList;
  memset(list, 0x5a, sizeof(*list));
  // Nothing has been played in this test. Listing the receivers is enough to make their panes
  // known to stopPlayToTVWall, which the three stops below rely on.
  ASSERT_EQ(dev_.getReceiverInfoList(1, list), 0);
  EXPECT_EQ(list->udwNum, 3u);
  EXPECT_EQ(list->astReceiverInfo[0].uwPaneIndex, 1);
  // The expected numbers follow from the configured receivers: NeverConnect reads as mode 2 and
  // AlwaysConnect as 1, RTSP as protocol 2 and HTTP as 3, and RTP-Multicast as stream type 1.
  EXPECT_EQ(list->astReceiverInfo[0].udwMode, 2u);
  EXPECT_EQ(list->astReceiverInfo[0].udwProtocol, 2u);
  EXPECT_STREQ(list->astReceiverInfo[0].szMediaURI, "rtsp://cam/1");
  // The 300-character URI is cut to 259 characters and still ends in a terminator, since it is
  // read here as a C string.
  EXPECT_EQ(std::string(list->astReceiverInfo[1].szMediaURI), std::string(259, 'u'));
  EXPECT_EQ(list->astReceiverInfo[1].udwStreamType, 1u);
  EXPECT_EQ(list->astReceiverInfo[2].udwMode, 1u);
  EXPECT_STREQ(list->astReceiverInfo[2].szMediaURI, "rtsp://cam/3");
  EXPECT_EQ(list->astReceiverInfo[2].udwProtocol, 3u);
  EXPECT_EQ(list->astReceiverInfo[3].uwPaneIndex, 0x5a5a);
  for (uint32_t pane = 1; pane <= 3; ++pane) EXPECT_EQ(dev_.stopPlayToTVWall(1, pane), 0);
  EXPECT_EQ(count("DeleteReceiver"), 3);
  // Output 2 has no layout, which counts as an empty list and not as an error; the count from the
  // previous call must be overwritten with 0.
  EXPECT_EQ(dev_.getReceiverInfoList(2, list), 0);
  EXPECT_EQ(list->udwNum, 0u);
  delete list;
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// Video modes are checked and named before the ZEZE request; an unknown one
// stops it with 102.
TEST_F(NetOnvifWall, WallConfigurationsNameTheirModes) {
  auto *cfg = new tagTALVEXXWTVWallCfg;
  memset(cfg, 0, sizeof(*cfg));
  cfg->udwFormat = 14;
  cfg->udwFormatSpecNum = 2;
  cfg->astFormatSpec[0].udwFormat = 11;
  cfg->astFormatSpec[1].udwFormat = 22;
  uint32_t lastChange = 0;
  size_t zeze = sim_->zezeRequests().size();
  // The return value is not checked. What counts is that the names were filled in and that the
  // number of ZEZE requests grew, so the known modes let the call through.
  dev_.createXWTVWallCfg(cfg, &lastChange);
  EXPECT_STREQ(cfg->szFormat, "1920x1080@60");
  EXPECT_STREQ(cfg->astFormatSpec[0].szFormat, "1920x1080@25");
  EXPECT_STREQ(cfg->astFormatSpec[1].szFormat, "3840x2160@60");
  EXPECT_GT(sim_->zezeRequests().size(), zeze);

  // None of these codes has a mode name. They include 0 and gaps between known codes as well as a
  // value far above them.
  for (uint32_t bad : {0u, 1u, 7u, 8u, 9u, 18u, 24u, 1000u}) {
    SCOPED_TRACE(bad);
    memset(cfg, 0, sizeof(*cfg));
    cfg->udwFormat = 14;
    cfg->udwFormatSpecNum = 4;
    // Three known modes before the unknown one show how far naming gets: the third spec has its
    // name, the fourth stays empty from the memset.
    for (int i = 0; i < 3; ++i) cfg->astFormatSpec[i].udwFormat = 11;
    cfg->astFormatSpec[3].udwFormat = bad;
    zeze = sim_->zezeRequests().size();
    EXPECT_EQ(dev_.modifyXWTVWallCfg(cfg, &lastChange), 102);
    EXPECT_STREQ(cfg->astFormatSpec[2].szFormat, "1920x1080@25");
    EXPECT_STREQ(cfg->astFormatSpec[3].szFormat, "");
    // Now the wall's own mode is unknown as well, which stops the create before its specs are
    // looked at.
    cfg->udwFormat = bad;
    EXPECT_EQ(dev_.createXWTVWallCfg(cfg, &lastChange), 102);
    tagTALVEXXWMonitorInfo monitors[2] = {{1, 11, {}}, {2, bad, {}}};
    tagTALVEXXWMonitorInfoList list = {2, monitors};
    EXPECT_EQ(dev_.modifyMonitorResource(&list, &lastChange), 102);
    EXPECT_STREQ(monitors[0].szFormat, "1920x1080@25");
    // The count was taken before all three refused calls, so this one comparison shows that none
    // of them sent a ZEZE request.
    EXPECT_EQ(sim_->zezeRequests().size(), zeze);
  }
  // A count of 3 with no array must be refused before the entries are read.
  tagTALVEXXWMonitorResInfoList missing = {3, nullptr};
  EXPECT_EQ(dev_.createMonitorResource(&missing, nullptr), 102);
  delete cfg;
}

// Twenty ports: COM IDs 0-15 and a count of the sixteen written; IDs keep
// their first token when the device's list changes.
TEST_F(NetOnvifWall, SerialPorts) {
  tagTALVEXXWSerialCfg com = {};
  com.udwID = 0;
  // No listing has been made yet, so even COM 0 is unknown.
  EXPECT_EQ(dev_.getXWSerialCfgInfo(&com), -1);
  std::string ports = "[";
  // Port 2 alone is RS232; that lets the type checks below tell whether an ID reached the right
  // port.
  for (int i = 0; i < 20; ++i) {
    ports += std::string(i ? "," : "") + R"({"token": "Serial_)" + std::to_string(i) +
             R"(", "type": ")" + (i == 2 ? "RS232" : "RS485FullDuplex") + "\"}";
  }
  sim_->config(R"({"serial_ports": )" + ports + "]}");
  tagstTALVEXXWSerialInfoList list;
  memset(&list, 0x5a, sizeof(list));
  ASSERT_EQ(dev_.getXWSerialInfoList(0, &list), 0);
  EXPECT_EQ(list.udwNum, 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(list.astSerialInfo[i].udwID, i);
  // The listing fills in IDs and leaves the type alone, so the fill pattern is still there.
  EXPECT_EQ(list.astSerialInfo[0].udwType, 0x5a5a5a5au);
  com.udwID = 2;
  ASSERT_EQ(dev_.getXWSerialCfgInfo(&com), 0);
  // COM 2 is the RS232 port and reads as type 0, while its RS485FullDuplex neighbour reads as 4.
  EXPECT_EQ(com.udwType, 0u);
  com.udwID = 3;
  ASSERT_EQ(dev_.getXWSerialCfgInfo(&com), 0);
  EXPECT_EQ(com.udwType, 4u);
  // Twenty ports were listed but positions stop at 15, so 16 has no token.
  com.udwID = 16;
  EXPECT_EQ(dev_.getXWSerialCfgInfo(&com), -1);

  sim_->config(R"({"serial_ports": [{"token": "Other", "type": "Generic"}]})");
  ASSERT_EQ(dev_.getXWSerialInfoList(0, &list), 0);
  // The device now lists one port, yet the count stays at sixteen because the record is filled
  // from the kept table.
  EXPECT_EQ(list.udwNum, 16u);
  com.udwID = 0;
  // COM 0 still names "Serial_0", which the device no longer lists.
  EXPECT_NE(dev_.getXWSerialCfgInfo(&com), 0);
  EXPECT_NE(sim_->lastBody("GetSerialPortConfiguration").find("Serial_0"), std::string::npos);
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// Audio channel indexes and ZEZE IDs translate both ways once the device's
// audio outputs were listed; nothing translates before.
TEST_F(NetOnvifWall, AudioIndexesAndZezeIds) {
  tagTALVEXXWDisplayerID pane = {};
  pane.udwTVWallID = 1;
  pane.udwWndID = 1;
  pane.udwPaneID = 1;
  tagTALVEXXWAudioOutputInfo info = {2, 50, 0};
  uint32_t lastChange = 0;
  // The table is still empty, so index 2 can't be translated and the call fails before a request.
  EXPECT_EQ(dev_.setAudioOutputInfo(&pane, &info, &lastChange), -1);
  auto *outputs = new tagTALVEXXWWindowAudioOutputList;
  memset(outputs, 0, sizeof(*outputs));
  // The two list calls fail at different checks: this one because the list has no entries, the
  // next one, with one entry, because the table is empty.
  EXPECT_EQ(dev_.setAudioOutputList(1, outputs, &lastChange), -1);
  outputs->udwNum = 1;
  EXPECT_EQ(dev_.setAudioOutputList(1, outputs, &lastChange), -1);

  std::string tokens = "[";
  // The tokens are "1" to "20" at positions 0 to 19, so an output's ZEZE number is its index plus
  // one.
  for (int i = 1; i <= 20; ++i) tokens += (i > 1 ? ",\"" : "\"") + std::to_string(i) + "\"";
  sim_->config(R"({"audio_outputs": )" + tokens + "]}");
  tagTALVEXXWAudioChlInfoList channels;
  memset(&channels, 0x5a, sizeof(channels));
  ASSERT_EQ(dev_.getXWAudioChlInfoList(&channels), 0);
  EXPECT_EQ(channels.udwNum, 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(channels.astAudioChlInfo[i].udwID, i);

  const struct { uint32_t index, zeze; } pairs[] = {{0, 1}, {2, 3}, {15, 16}};
  for (const auto &p : pairs) {
    uint32_t id = 0, index = 0;
    EXPECT_TRUE(dev_.zezeIdOfAudioIndex(p.index, id));
    EXPECT_EQ(id, p.zeze);
    EXPECT_TRUE(dev_.audioIndexOfZezeId(p.zeze, index));
    EXPECT_EQ(index, p.index);
  }
  uint32_t unused = 0;
  // The first sixteen positions are kept, which makes index 15 and token "16" the last pair. Index
  // 16 and token "17" belong together in the device's list but fall past the end.
  EXPECT_FALSE(dev_.zezeIdOfAudioIndex(16, unused));
  EXPECT_FALSE(dev_.audioIndexOfZezeId(17, unused));

  // Through the device's ZEZE side: index 2 goes out as 3 and comes back as 2.
  const int32_t set = dev_.setAudioOutputInfo(&pane, &info, &lastChange);
  // Checked before the result of the call, because the index is replaced in the caller's record
  // before the request is sent.
  EXPECT_EQ(info.udwID, 3u);
  ASSERT_EQ(set, 0);
  tagTALVEXXWAudioOutputInfo read = {};
  ASSERT_EQ(dev_.getAudioOutputInfo(&pane, &read), 0);
  EXPECT_EQ(read.udwID, 2u);
  EXPECT_EQ(read.udwVolum, 50u);
  // The record holds 3 from the earlier set call, so it gets a new index; 16 is the first one past
  // the table.
  info.udwID = 16;
  EXPECT_EQ(dev_.deleteAudioOutputInfo(&pane, &info, &lastChange), -1);
  // Seventeen entries are more than the sixteen positions in the table.
  outputs->udwNum = 17;
  EXPECT_EQ(dev_.setAudioOutputList(1, outputs, &lastChange), -1);
  delete outputs;
}

// A token with a leading zero goes out as its number but no read finds it.
TEST_F(NetOnvifWall, AudioTokenWithLeadingZero) {
  sim_->config(R"({"audio_outputs": ["01"]})");
  tagTALVEXXWAudioChlInfoList channels = {};
  ASSERT_EQ(dev_.getXWAudioChlInfoList(&channels), 0);
  uint32_t id = 0, index = 0;
  // Going out, "01" is parsed as the number 1. Coming back, 1 is printed as "1", which does not
  // equal the stored "01", so the lookup fails.
  EXPECT_TRUE(dev_.zezeIdOfAudioIndex(0, id));
  EXPECT_EQ(id, 1u);
  EXPECT_FALSE(dev_.audioIndexOfZezeId(1, index));
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// Needs no simulator, since PassiveRealplayPort works on the text alone. A scheme and a trailing
// slash don't disturb the port. An empty address, or a colon with nothing after it, is accepted
// with port 0, but a text without a colon is refused.
TEST(NetOnvifPassive, RealplayPorts) {
  const struct {
    const char *url;
    bool ok;
    int32_t port;
  } cases[] = {{"192.0.2.7:9000", true, 9000},
               {"tcp://192.0.2.7:9000/", true, 9000},
               {"192.0.2.7:", true, 0},
               {"", true, 0},
               {"nocolon", false, -5}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.url);
    // The starting value -5 shows whether port was written: it must survive the refused address
    // and be replaced in the accepted ones.
    int32_t port = -5;
    EXPECT_EQ(PassiveRealplayPort(c.url, port), c.ok);
    EXPECT_EQ(port, c.port);
  }
}

// An address without a port is refused before the decoder starts a task;
// a started task is fed and stopped once.
TEST_F(NetOnvifWall, PassiveDecode) {
  tagTALVEXXWDisplayerID pane = {};
  pane.udwTVWallID = 1;
  pane.udwWndID = 2;
  pane.udwPaneID = 3;
  tagTALVEXXWStreamInfo stream = {};
  // This is the form PassiveRealplayPort refuses in the test above. The request count taken below
  // shows that the start stops before the decoder hears of it.
  strcpy(stream.stVideoInSource.szURL, "nocolon");
  stream.stVideoInSource.udwTransMode = 1;
  stream.udwURLMode = 1;
  uint32_t task = 0;
  size_t zeze = sim_->zezeRequests().size();
  EXPECT_EQ(dev_.startPassiveDecode(&pane, &stream, &task), 102);
  EXPECT_EQ(sim_->zezeRequests().size(), zeze);

  strcpy(stream.stVideoInSource.szURL, "192.0.2.7:9000");
  ASSERT_EQ(dev_.startPassiveDecode(&pane, &stream, &task), 0);
  uint8_t bytes[4] = {1, 2, 3, 4};
  tagTALVEXXWPassiveData data = {1, sizeof(bytes), bytes};
  EXPECT_EQ(dev_.sendPassiveData(task, &data), 0);
  // An ID that no start handed out is refused, so data can't go to a task that doesn't exist.
  EXPECT_EQ(dev_.sendPassiveData(task + 1, &data), -1);
  ASSERT_EQ(dev_.stopPassiveDecode(task), 0);
  const auto requests = sim_->zezeRequests();
  ASSERT_FALSE(requests.empty());
  // Wall 1, window 2 and pane 3 come from the start call. stopPassiveDecode gets the task ID
  // alone, so the pane must have been remembered with the task.
  EXPECT_EQ(requests.back(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StopLive");
  // The stop removed the task, so its ID now fails for data and for a second stop, just like an ID
  // that was never given out.
  EXPECT_EQ(dev_.sendPassiveData(task, &data), -1);
  EXPECT_EQ(dev_.stopPassiveDecode(task), -1);
}

}  // namespace
}  // namespace ns_RirIRE
