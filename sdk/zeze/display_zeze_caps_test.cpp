// The decoder's capability, change counter, ports and decoding channels
// through the ZEZE device's slots against the simulated decoder: paths,
// format codes, the caller's capacities and the reply shapes that fail.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/zeze/display_zeze_caps.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayCaps : public zeze_test::DisplayTest {
 protected:
  void scenes(const std::string &members) {
    sim_.config(R"({"family_state":{"display_scenes":{)" + members + "}}}");
  }
  CDisplayZEZE &display() { return static_cast<CDisplayZEZE &>(*net_->m_oZezeManager.familyAt(1)); }
};

const std::string kV0 = "/ZEZE/V1.0/System/Displayer";

// A capability record with room for `paneRoom` pane types, `windowRoom`
// window types and `exRoom` output format lists.
struct Caps {
  tagTALVEXXWCapability cap{};
  uint32_t paneTypes[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  uint32_t windowTypes[8] = {};
  tagTALVEXXWExVideoFormat ex[4] = {};
  tagTALVEXXWAlarmCap alarm{};
  Caps(uint32_t paneRoom, uint32_t windowRoom, uint32_t exRoom) {
    cap.udwSupportPaneTypesNum = paneRoom;
    cap.pudwSupportPaneTypes = paneTypes;
    cap.udwSupportWindowTypesNum = windowRoom;
    cap.pudwSupportWindowTypes = windowTypes;
    cap.udwSupportExVideoFormatNum = exRoom;
    cap.pstSupportExVideoFormatList = ex;
    cap.pstAlarmCap = &alarm;
    cap.udwMaxWindowsNum = 4242;
    cap.udwMaxWindowsNumPerScreen = 4242;
    cap.udwSuggestVideoFormat = 4242;
  }
};

TEST_F(DisplayCaps, CapabilityFromTheDecoder) {
  Caps c(8, 8, 4);
  ASSERT_EQ(display().getXWCapability(&c.cap), 0);
  EXPECT_EQ(lastRequest(), "GET " + kV0 + "/Capabilities ");
  EXPECT_EQ(c.cap.udwMaxTVWallsNum, 4u);
  ASSERT_EQ(c.cap.udwSupportVideoFormatsNum, 2u);
  EXPECT_EQ(c.cap.audwSupportVideoFormats[0], 14u);
  EXPECT_EQ(c.cap.audwSupportVideoFormats[1], 2u);
  EXPECT_EQ(c.paneTypes[2], 9u);
  EXPECT_EQ(c.cap.udwSupportPaneTypesNum, 8u);  // a capacity, never changed
  EXPECT_EQ(c.cap.udwSupportWindowTypesNum, 2u);
  EXPECT_EQ(c.windowTypes[1], 1u);
  EXPECT_EQ(c.cap.udwSuggestVideoFormat, 14u);
  EXPECT_EQ(c.cap.bIsRSASupported, 1);
  ASSERT_EQ(c.cap.udwSupportExVideoFormatNum, 1u);
  EXPECT_EQ(c.ex[0].udwFormatNum, 1u);
  EXPECT_EQ(c.ex[0].audwFormatList[0], 2u);
  EXPECT_EQ(c.alarm.udwSupportOSD, 1u);
  EXPECT_EQ(c.cap.udwBatchCapabilities, 3u);

  c.cap.dwDevID = 7;
  ASSERT_EQ(display().getXWCapability(&c.cap), 0);
  EXPECT_EQ(lastRequest(), "GET " + kV0 + "/Capabilities?DevID=7 ");
}

std::string texts(int n, const char *text) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + "\"" + text + "\"";
  return out + "]";
}

TEST_F(DisplayCaps, CapabilityReplyShapes) {
  const std::string head = R"("MaxTVWallsNum":5,"MaxWindowsNum":9)";
  const std::string formats = R"(,"SupportVideoFormats":["1920x1080@60"])";
  const std::string ex3 =
      R"(,"SupportExVideoFormatNum":3,"SupportExVideoFormatList":[{"VideoOutID":1,"FormatNum":40,)"
      R"("FormatList":)" +
      texts(40, "1280x720@24") + R"(},{"VideoOutID":2},{"VideoOutID":3}])";
  struct Case {
    std::string data;
    uint32_t paneRoom, windowRoom, exRoom;
    int rc;
    uint32_t maxWindows;  // 4242: left as passed
    uint32_t firstPane;
    uint32_t windowTypesNum;
    uint32_t exNum;
    uint32_t perScreen;
    const char *line;
  };
  // Without an output format list the caller's count stays as it was.
  const Case cases[] = {
      // 40 formats keep 32; an unknown one gives 255 and still 0.
      {"{" + head + R"(,"SupportVideoFormats":)" + texts(40, "1920x1080@60") + "}", 8, 8, 4, 0, 9,
       65535, 8, 4, 0, "MaxWindowsNumPerScreen is NULL"},
      {"{" + head + R"(,"SupportVideoFormats":["9x9@1", 5])" + "}", 8, 8, 4, 0, 9, 65535, 8, 4, 0,
       "XW Get Capability fail, aszFormatName[1] : "},
      {"{" + head + "}", 8, 8, 4, -1, 4242, 7, 8, 4, 4242, "SupportVideoFormats is NULL"},
      {"{" + head + formats + R"(,"SupportWindowTypes":[1,2,3,4,5,6]})", 8, 4, 4, 105, 9, 65535, 4,
       4, 0, "Get Support Window Types fail,  Need more memory"},
      {"{" + head + formats + R"(,"SupportWindowTypes":[1,2,3,4,5,6]})", 8, 8, 4, 0, 9, 65535, 6, 4,
       0, nullptr},
      // No pane types and no room for the mark: nothing is written.
      {"{" + head + formats + "}", 0, 8, 4, 0, 9, 7, 8, 4, 0, "SupportPaneTypes is NULL, url"},
      {"{" + head + formats + R"(,"SupportPaneTypes":[3,4,5]})", 2, 8, 4, 0, 9, 7, 8, 4, 0,
       "Get pane types fail,  Need more memory"},
      {"{" + head + formats + R"(,"MaxWindowsNumPerScreen":6,"SuggestVideoFormat":"odd"})", 8, 8, 4,
       0, 9, 65535, 8, 4, 6, "XW Get SuggestVideoFormat fail, szSuggestVideoFormat : odd"},
      // Output formats: bounded by the caller's count on entry, the reply's
      // number and the list, and 32 formats per output.
      {"{" + head + formats + ex3 + "}", 8, 8, 2, 0, 9, 65535, 8, 2, 0, nullptr},
      {"{" + head + formats + ex3 + "}", 8, 8, 4, 0, 9, 65535, 8, 3, 0, nullptr},
      {"{" + head + formats + ex3 + "}", 8, 8, 0, 0, 9, 65535, 8, 0, 0, nullptr},
      {"{" + head + formats +
           R"(,"SupportExVideoFormatNum":1,"SupportExVideoFormatList":[{"FormatNum":1,"FormatList":[5]}]})",
       8, 8, 4, -1, 9, 65535, 8, 1, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.substr(0, 160));
    scenes(R"("canned":)" + c.data);
    Caps caps(c.paneRoom, c.windowRoom, c.exRoom);
    if (c.paneRoom == 0) caps.cap.pudwSupportPaneTypes = nullptr;
    EXPECT_EQ(logged([&] { return display().getXWCapability(&caps.cap); }), c.rc);
    EXPECT_EQ(caps.cap.udwMaxTVWallsNum, 5u);
    EXPECT_EQ(caps.cap.udwMaxWindowsNum, c.maxWindows);
    EXPECT_EQ(caps.paneTypes[0], c.firstPane);
    EXPECT_EQ(caps.cap.udwSupportWindowTypesNum, c.windowTypesNum);
    EXPECT_EQ(caps.cap.udwSupportExVideoFormatNum, c.exNum);
    EXPECT_EQ(caps.cap.udwMaxWindowsNumPerScreen, c.perScreen);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
    if (c.rc == 0 && caps.cap.udwSupportVideoFormatsNum == 32) {
      EXPECT_EQ(caps.cap.audwSupportVideoFormats[31], 14u);
    }
    if (c.exNum == 2 && c.rc == 0) {
      EXPECT_EQ(caps.ex[0].udwFormatNum, 32u);
      EXPECT_EQ(caps.ex[0].audwFormatList[31], 2u);
      EXPECT_EQ(caps.ex[1].udwVideoOutID, 2u);
      EXPECT_EQ(caps.ex[2].udwVideoOutID, 0u);  // beyond the caller's count
    }
  }
  scenes(R"("canned":{"SupportVideoFormats":[],"SupportExVideoFormatList":[]})");
  Caps noList(8, 8, 4);
  noList.cap.pstSupportExVideoFormatList = nullptr;
  EXPECT_EQ(display().getXWCapability(&noList.cap), 105);
}

// Every scalar member of a capability reply lands in its own field.
TEST_F(DisplayCaps, EveryCapabilityMemberIsRead) {
  using Cap = tagTALVEXXWCapability;
  const std::pair<const char *, uint32_t Cap::*> numbers[] = {
      {"MaxTVWallsNum", &Cap::udwMaxTVWallsNum},
      {"MaxScenesNum", &Cap::udwMaxScenesNum},
      {"MaxRowNum", &Cap::udwMaxRowNum},
      {"MaxColumnNum", &Cap::udwMaxColumnNum},
      {"MaxScenesPlanNumPerTVWall", &Cap::udwMaxScenesPlanNumPerTVWall},
      {"MaxPerTVWallVideoOutNum", &Cap::udwMaxPerTVWallVideoOutNum},
      {"MaxWindowsNum", &Cap::udwMaxWindowsNum},
      {"MaxPerScreenWindowAreas", &Cap::udwMaxPerScreenWindowAreas},
      {"MaxPerWindowPaneNum", &Cap::udwMaxPerWindowPaneNum},
      {"MinWindowWidth", &Cap::udwMinWindowWidth},
      {"MinWindowHeight", &Cap::udwMinWindowHeight},
      {"MaxBaseMapNum", &Cap::udwMaxBaseMapNum},
      {"MaxPerSceneBaseMapNum", &Cap::udwMaxPerSceneBaseMapNum},
      {"MaxBaseMapWidth", &Cap::udwMaxBaseMapWidth},
      {"MaxBaseMapHeight", &Cap::udwMaxBaseMapHeight},
      {"MaxPerSceneVirtualLEDNum", &Cap::udwMaxPerSceneVirtualLEDNum},
      {"MaxVirtualLEDRow", &Cap::udwMaxVirtualLEDRow},
      {"MaxVirtualLEDChars", &Cap::udwMaxVirtualLEDChars},
      {"MaxPerSceneRollingLEDNum", &Cap::udwMaxPerSceneRollingLEDNum},
      {"MaxVirtualLEDHeight", &Cap::udwMaxVirtualLEDHeight},
      {"MaxVirtualLEDGap", &Cap::udwMaxVirtualLEDGap},
      {"MaxStaticVirtualLEDChars", &Cap::udwMaxStaticVirtualLEDChars},
      {"SupportVirtualLEDDifferentColors", &Cap::udwSupportVirtualLEDDifferentColors},
      {"MaxSequenceResourceNum", &Cap::udwMaxSequenceResourceNum},
      {"MaxPaneSequenceNum", &Cap::udwMaxPaneSequenceNum},
      {"MaxWindowSequenceNum", &Cap::udwMaxWindowSequenceNum},
      {"MaxSceneSequenceNum", &Cap::udwMaxSceneSequenceNum},
      {"MaxVideoNumPerSequenceResource", &Cap::udwMaxVideoNumPerSequenceResource},
      {"MaxSequencePerScene", &Cap::udwMaxSequencePerScene},
      {"WindowCapabilities", &Cap::udwWindowCapabilities},
      {"PaneCapabilities", &Cap::udwPaneCapabilities},
      {"WindowRoamingCapabilities", &Cap::udwWindowRoamingCapabilities},
      {"MaxEncodeDevicesNum", &Cap::udwMaxEncodeDevicesNum},
      {"MaxVideoSourceNum", &Cap::udwMaxVideoSourceNum},
      {"MaxWindowsNumPerScreen", &Cap::udwMaxWindowsNumPerScreen},
      {"BatchCapabilities", &Cap::udwBatchCapabilities},
  };
  const std::pair<const char *, uint8_t Cap::*> flags[] = {
      {"IsSupportBacktoShow", &Cap::bIsSupportBacktoShow},
      {"IsSupportOverlay", &Cap::bIsSupportOverlay},
      {"IsSupportTopWindowSetTransparency", &Cap::bIsSupportTopWindowSetTransparency},
      {"IsRSASupported", &Cap::bIsRSASupported},
      {"SupportDeviceManage", &Cap::bSupportDeviceManage},
      {"SupportDecode", &Cap::bSupportDecode},
      {"SupportOrderNO", &Cap::bSupportOrderNO},
      {"SupportChromaCalibration", &Cap::bSupportChromaCalibration},
      {"SupportAutoSelectVideoSource", &Cap::bSupportAutoSelectVideoSource},
  };
  std::string data = R"({"SupportVideoFormats":["1920x1080@60"])";
  uint32_t value = 100;
  for (const auto &[name, field] : numbers)
    data += ",\"" + std::string(name) + "\":" + std::to_string(value++);
  for (const auto &[name, field] : flags) data += ",\"" + std::string(name) + "\":true";
  scenes(R"("canned":)" + data + "}");
  Caps caps(8, 8, 4);
  ASSERT_EQ(display().getXWCapability(&caps.cap), 0);
  value = 100;
  for (const auto &[name, field] : numbers) EXPECT_EQ(caps.cap.*field, value++) << name;
  for (const auto &[name, field] : flags) EXPECT_EQ(caps.cap.*field, 1) << name;
}

TEST_F(DisplayCaps, CounterDeleteAllPortsAndDecodeChannels) {
  uint32_t change = 0;
  ASSERT_EQ(dev().getXWLastChange(&change), 0);
  EXPECT_EQ(lastRequest(), "GET " + kV0 + "/GetLastChange ");
  EXPECT_EQ(change, 500u);
  ASSERT_EQ(dev().deleteXWAllCfg(), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kV0 + "/DeleteAllConfigure ");
  ASSERT_EQ(dev().getXWLastChange(&change), 0);
  EXPECT_EQ(change, 501u);

  tagTALVEXXWVideoInChannel in[2] = {};
  tagTALVEXXWVideoOutChannel out[1] = {};
  tagTALVEXXWAudioChannel audioIn[1] = {};
  audioIn[0].dwChannelID = 77;
  tagTALVEXXWAudioChannel audioOut[2] = {};
  tagTALVEXXWSerialChannel serial[2] = {};
  tagTALVEXXWChannelsInfo ports{2, in, 1, out, 5, audioIn, 2, audioOut, 2, serial};
  ASSERT_EQ(display().getXWChannelList(&ports), 0);
  EXPECT_EQ(lastRequest(), "GET " + kV0 + "/PhisicalResourceInfo ");
  EXPECT_EQ(ports.udwVideoInNum, 1u);
  EXPECT_STREQ(in[0].szChannelName, "in-1");
  EXPECT_EQ(ports.udwVideoOutNum, 1u);  // capacity 1 of 2
  EXPECT_EQ(out[0].udwVideoPortType, 3u);
  EXPECT_EQ(ports.udwAudioInNum, 5u);  // none counted: untouched
  EXPECT_EQ(audioIn[0].dwChannelID, 77);
  EXPECT_EQ(ports.udwAudioOutNum, 1u);
  EXPECT_STREQ(audioOut[0].szChannelName, "speaker");
  EXPECT_EQ(ports.udwSerialNum, 1u);
  EXPECT_EQ(serial[0].udwSerialPortType, 485u);

  struct PortCase {
    std::string data;
    int rc;
    uint32_t videoIn;
    const char *line;
  };
  const PortCase portCases[] = {
      {R"({"VideoInNum":0,"VideoInInfos":[{"ChannelID":1}]})", 0, 2, nullptr},
      {R"({"VideoInNum":3,"VideoInInfos":[{},{},{}]})", 0, 2, nullptr},
      {R"({"VideoInNum":3})", -1, 2, "getXWChannelsInfoList fail, VideoInInfos is NULL"},
      {R"({"VideoOutNum":3})", -1, 2, "getXWChannelsInfoList fail,VideoOutInfos is NULL"},
      {R"({"SerialNum":3,"AudioInNum":1})", -1, 2,
       "getXWChannelsInfoList fail, AudioInInfos is NULL"},
      {R"({"AudioOutNum":1})", -1, 2, "getXWChannelsInfoList fail, AudioOutInfos is NULL"},
  };
  for (const PortCase &c : portCases) {
    SCOPED_TRACE(c.data);
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWChannelsInfo p{2, in, 1, out, 1, audioIn, 2, audioOut, 2, serial};
    EXPECT_EQ(logged([&] { return display().getXWChannelList(&p); }), c.rc);
    EXPECT_EQ(p.udwVideoInNum, c.videoIn);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  scenes(R"("canned":null)");

  uint32_t num = 0;
  tagTALVEXXWDecodeInfoList decode;
  ASSERT_EQ(dev().getXWDecodeInfoList(&num, &decode), 0);
  EXPECT_EQ(lastRequest(), "GET " + kV0 + "/DecodeInfos ");
  ASSERT_EQ(decode.lstDecodeInfo.size(), 1u);
  const tagTALVEXXWDecodeInfo &d = decode.lstDecodeInfo.front();
  EXPECT_STREQ(d.szTVWallCode, "hall-1");
  EXPECT_EQ(d.udwHeight, 1080u);
  EXPECT_STREQ(d.szVideoEncodeType, "H.265");
  EXPECT_FLOAT_EQ(d.fPacketDropRate, 0.5f);
  EXPECT_EQ(d.udwTotalPacketNum, 600u);

  const std::string one = R"({"ChannelCode":1,"Resolution":{"Width":1}})";
  struct DecodeCase {
    std::string data;
    int rc;
    uint32_t num;
    size_t appended;
    const char *line;
  };
  const DecodeCase decodeCases[] = {
      {R"({"Num":3,"DecodeInfoList":[)" + one + "," + one + "]}", 0, 3, 2, nullptr},
      {R"({"Num":1,"DecodeInfoList":[)" + one + "," + one + "]}", 0, 1, 1, nullptr},
      {R"({"Num":0,"DecodeInfoList":[)" + one + "]}", 205, 0, 0, "Decode Info Num:0"},
      {R"({"Num":2})", 204, 2, 0, "Decode Info is NULL"},
      {R"({"Num":2,"DecodeInfoList":[)" + one + R"(,{"ChannelCode":2}]})", 204, 2, 1,
       "praseXWDecodeInfo fail, retcode : 204"},
  };
  for (const DecodeCase &c : decodeCases) {
    SCOPED_TRACE(c.data);
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWDecodeInfoList l;
    uint32_t n = 99;
    EXPECT_EQ(logged([&] { return dev().getXWDecodeInfoList(&n, &l); }), c.rc);
    EXPECT_EQ(n, c.num);
    EXPECT_EQ(l.lstDecodeInfo.size(), c.appended);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  tagTALVEXXWDecodeInfo info{};
  EXPECT_EQ(logged([&] { return praseXWDecodeInfo(nullptr, &info); }), 204);
  EXPECT_TRUE(inLog("praseXWDecodeInfo fail, pJsDecodeInfo Or pstDecodeInfo is NULL"));
}

}  // namespace
}  // namespace ns_RirIRE
