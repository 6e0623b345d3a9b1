// The maker's extension service object against tools/onvif_sim.py: what
// each operation sends (as the journal holds it) and what it makes of the
// replies, as tables where the cases differ only in data.
#include "sdk/onvif/plus_onvif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/onvif/search_onvif.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

std::vector<std::pair<float, float>> points(const std::string &body, const std::string &element) {
  std::vector<std::pair<float, float>> out;
  const std::regex re("<" + element + " x=\"([^\"]+)\" y=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator();
       ++it) {
    out.emplace_back(std::stof((*it)[1]), std::stof((*it)[2]));
  }
  return out;
}

std::string textOf(const std::string &body, const std::string &element) {
  std::smatch m;
  if (!std::regex_search(body, m, std::regex("<" + element + ">([^<]*)</" + element + ">"))) {
    return "(none)";
  }
  return m[1];
}

std::vector<unsigned char> base64(const std::string &in) {
  static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> out;
  int bits = 0;
  unsigned value = 0;
  for (char c : in) {
    const size_t pos = abc.find(c);
    if (pos == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(pos);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((value >> bits) & 0xFF));
    }
  }
  return out;
}

class PlusOnvif : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    onvifSearchLimits().pauseMs = 0;
    plus_.setLoginInfo(sim_->loginInfo());
    plus_.setPlusUrl(sim_->url("/onvif/plus"));
  }
  // The request as sent, without the indentation between elements.
  std::string lastBody(const std::string &op) {
    return std::regex_replace(sim_->lastBody(op), std::regex(">\\s+<"), "><");
  }
  size_t sent(const std::string &op) {
    size_t n = 0;
    for (const auto &e : sim_->journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  static OnvifSim *sim_;
  CPlusOnvif plus_;
};
OnvifSim *PlusOnvif::sim_ = nullptr;

TEST_F(PlusOnvif, EmptyUrlSendsNothing) {
  plus_.setPlusUrl("");
  int32_t count = 7;
  std::list<COnvifDisksInfo> disks;
  std::string token = "old";
  tagTALVEXRecordFindCond cond = {};
  cond.recordType = 1;
  COnvifPlusEncodeCfg cfg;
  tagstTALVEXAlarmOutputList outputs = {};
  EXPECT_EQ(plus_.getPrivacyMaskCap("VSC_1", count), -1);
  EXPECT_EQ(plus_.getDisksInfo(disks), -1);
  EXPECT_EQ(plus_.createTrack("Profile_1", token), -1);
  EXPECT_EQ(plus_.startRecordingSearch("VideoSource_1", cond, token), -1);
  EXPECT_EQ(plus_.endRecordingSearch("PlusSearch_1"), -1);
  EXPECT_EQ(plus_.setVideoEncoderCfg("VideoEncoder_1", cfg), -1);
  EXPECT_EQ(plus_.getChlAlarmOutputCfgs("VideoSource_1", outputs), -1);
  EXPECT_EQ(token, "old");
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(sim_->journal().empty());
}

TEST_F(PlusOnvif, ActionsAndSecurity) {
  std::list<COnvifDisksInfo> disks;
  ASSERT_EQ(plus_.getDisksInfo(disks), 0);
  tagstTALVEXAlarmOutputList outputs = {};
  sim_->config(R"({"plus_relays": [{"token": "R1", "idle": "open", "delay_ms": 1500}]})");
  ASSERT_EQ(plus_.getChlAlarmOutputCfgs("VideoSource_1", outputs), 0);
  const auto journal = sim_->journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_TRUE(journal[0].secured);
  EXPECT_EQ(journal[1].op, "PlusGetRelayOutputsRequest");
}

TEST_F(PlusOnvif, MaskCapability) {
  struct Case {
    const char *options;
    int rc;
    int32_t count;
  } cases[] = {
      {R"({"max": 12, "types": ["Triangle", "Rectangle"]})", 0, 8},
      {R"({"max": 3, "types": ["Rectangle"]})", 0, 3},
      {R"({"max": 0, "types": ["Rectangle"]})", 0, 0},
      {R"({"max": 4, "types": ["Triangle"]})", -1, -5},
      {R"({"max": 4, "types": []})", -1, -5},
      {"null", -1, -5},
  };
  for (const Case &c : cases) {
    sim_->config(std::string(R"({"plus_mask_options": )") + c.options + "}");
    int32_t count = -5;
    EXPECT_EQ(plus_.getPrivacyMaskCap("VSC_1", count), c.rc) << c.options;
    EXPECT_EQ(count, c.count) << c.options;
  }
}

TEST_F(PlusOnvif, MaskReadingConvertsAndSkips) {
  sim_->config(R"({"plus_masks": [
    {"token": "M1", "points": [[1, -1], [1, 1], [-1, 1], [-1, -1]]},
    {"token": "M2", "points": [[0.1, 0.1], [0.3333333, 0.1], [0.1, -0.5], [0, 0]]},
    {"token": "M3", "points": [[0, 0], [0, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": null, "points": [[0, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": "M5", "points": [[null, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": "M6", "points": [[0, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": "M7", "points": [[0, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": "M8", "points": [[0, 0], [0, 0], [0, 0], [0, 0]]},
    {"token": "M9", "points": [[0, 0], [0, 0], [0, 0], [0, 0]]}]})");
  COnvifPrivacyMaskList masks;
  masks.tokens.push_back("kept");
  masks.areas.emplace_back();
  ASSERT_EQ(plus_.getPrivacyMasksInfo("VSC_1", masks), 0);
  const std::vector<std::string> tokens(masks.tokens.begin(), masks.tokens.end());
  EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "M1", "M2", "M6", "M7", "M8"}));
  auto it = std::next(masks.areas.begin());
  COnvifPrivacyMaskAreaInfo whole;
  whole.enabled = 1;
  whole.bottomRightX = 10000;
  whole.bottomRightY = 10000;
  EXPECT_TRUE(it->maskInfoCmp(whole));
  ++it;
  EXPECT_EQ(it->topLeftX, 5500);
  EXPECT_EQ(it->bottomRightX, 6666);
  EXPECT_EQ(it->topLeftY, 4500);
  EXPECT_EQ(it->bottomRightY, 7500);
}

TEST_F(PlusOnvif, MaskWritesSendTheirCornerOrders) {
  COnvifPrivacyMaskAreaInfo area;
  area.enabled = 1;
  area.bottomRightX = 10000;
  area.bottomRightY = 10000;
  ASSERT_EQ(plus_.setPrivacyMasksInfo("VSC_1", area, "Mask_3"), 0);
  ASSERT_EQ(plus_.createPrivacyMasksInfo("VSC_1", area), 0);
  using P = std::vector<std::pair<float, float>>;
  const std::string set = lastBody("PlusSetPrivacyMask");
  EXPECT_EQ(points(set, "tt:Point"), (P{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}));
  EXPECT_NE(set.find("token=\"Mask_3\""), std::string::npos);
  EXPECT_EQ(textOf(set, "tplt:Type"), "Rectangle");
  const std::string create = lastBody("PlusCreatePrivacyMask");
  EXPECT_EQ(points(create, "tt:Point"), (P{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}));
  EXPECT_NE(create.find("token=\"VSC_1\""), std::string::npos);
  EXPECT_EQ(textOf(create, "tplt:VideoSourceConfigurationToken"), "VSC_1");

  COnvifPrivacyMaskAreaInfo quarter;
  quarter.topLeftX = 2500;
  quarter.topLeftY = 5000;
  quarter.bottomRightX = 2500;
  quarter.bottomRightY = 2500;
  ASSERT_EQ(plus_.setPrivacyMasksInfo("VSC_1", quarter, "Mask_3"), 0);
  const P sent = points(lastBody("PlusSetPrivacyMask"), "tt:Point");
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], std::make_pair(-0.5f, 0.5f));
  EXPECT_TRUE(std::signbit(sent[1].second)) << "a grid Y of 5000 is negative zero";
  ASSERT_EQ(plus_.deletePrivacyMasksInfo("VSC_1", "Mask_3"), 0);
  EXPECT_EQ(textOf(lastBody("PlusDeletePrivacyMask"), "tpl:PrivacyMaskToken"), "Mask_3");
}

TEST_F(PlusOnvif, PtzAreaDirections) {
  const int32_t area[4] = {1000, 2000, 3000, 4000};
  using P = std::vector<std::pair<float, float>>;
  struct Case {
    int32_t command;
    const char *operation;
    P leftUp, rightDown;
  } cases[] = {
      {4353, "PtzAreaIn", {{0.2f, 0.4f}}, {{0.6f, 0.8f}}},
      {4354, "PtzAreaOut", {{0.6f, 0.8f}}, {{0.2f, 0.4f}}},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(plus_.operatePTZArea("Profile_1", area, c.command), 0);
    const std::string body = lastBody("PlusOperatePtzArea");
    EXPECT_EQ(textOf(body, "tpl:Operation"), c.operation);
    EXPECT_EQ(points(body, "tplt:LeftupPoint"), c.leftUp);
    EXPECT_EQ(points(body, "tplt:RightDownPoint"), c.rightDown);
    EXPECT_NE(body.find("<tpl:Verctors>"), std::string::npos);
    EXPECT_EQ(body.find("Center"), std::string::npos);
  }
}

TEST_F(PlusOnvif, TrackOptionsAndNames) {
  for (auto [max, want] : std::vector<std::pair<int, int>>{{4, 1}, {1, 1}, {0, 0}, {-3, 0}}) {
    sim_->config("{\"plus_track_max\": " + std::to_string(max) + "}");
    int32_t count = 9;
    EXPECT_EQ(plus_.getTrackOptions("Profile_1", count), 0);
    EXPECT_EQ(count, want) << max;
  }
  sim_->config(R"({"replies": {"PlusGetTrackOptions": ""}})");
  int32_t count = 9;
  EXPECT_EQ(plus_.getTrackOptions("Profile_1", count), 202);
  EXPECT_EQ(count, 0);

  const std::string t64(64, 'a');
  struct Case {
    std::string tracks;
    int rc;
    int32_t count;
    std::string name;
  } cases[] = {
      {R"(["T1", "T2"])", 0, 1, "T1"},
      {R"([null, "T2"])", 0, 1, "T2"},
      {R"([])", 0, 0, "old"},
      {"[\"" + t64 + "\"]", 0, 1, t64.substr(0, 63)},
      {"[\"" + std::string(65, 'b') + "\"]", -2, 5, "old"},
  };
  for (const Case &c : cases) {
    sim_->config("{\"plus_tracks\": " + c.tracks + "}");
    COnvifTrackNameList names = {};
    names.count = 5;
    strcpy(names.names[0], "old");
    const int rc = plus_.getTracks("Profile_1", names);
    if (c.rc == -2) {
      EXPECT_NE(rc, 0) << "a token over 64 characters cannot be read";
    } else {
      EXPECT_EQ(rc, c.rc) << c.tracks;
    }
    EXPECT_EQ(names.count, c.count) << c.tracks;
    EXPECT_EQ(std::string(names.names[0]), c.name) << c.tracks;
  }
}

TEST_F(PlusOnvif, TrackCommands) {
  std::string token = "old";
  ASSERT_EQ(plus_.createTrack("Profile_1", token), 0);
  EXPECT_EQ(token, "Track_1");
  sim_->config(R"({"plus_track_created": null})");
  token = "old";
  EXPECT_EQ(plus_.createTrack("Profile_1", token), -1);
  EXPECT_EQ(token, "old");
  for (auto [op, text] :
       std::vector<std::pair<int, std::string>>{{1, "Start"}, {0, "Stop"}, {2, "Stop"}}) {
    ASSERT_EQ(plus_.recordTrack("Profile_1", "Track_1", op), 0);
    EXPECT_EQ(textOf(lastBody("PlusOperateTrackRecord"), "tpl:Operation"), text);
    ASSERT_EQ(plus_.operateTrack("Profile_1", "Track_1", op), 0);
    EXPECT_EQ(textOf(lastBody("PlusOperateTrack"), "tpl:Operation"), text);
  }
  ASSERT_EQ(plus_.deleteTrack("Profile_1", "Track_1"), 0);
  EXPECT_EQ(textOf(lastBody("PlusDeleteTrack"), "tpl:TrackToken"), "Track_1");
  sim_->config(R"({"faults": {"PlusDeleteTrack": "NotAuthorized"}})");
  EXPECT_EQ(plus_.deleteTrack("Profile_1", "Track_1"), 11201);
}

TEST_F(PlusOnvif, RecordingSearchRequest) {
  tagTALVEXRecordFindCond cond = {};
  cond.recordType = 2;
  cond.beginTime = 1700000000;
  cond.endTime = 1700000000 + 86400;
  const std::string source40(40, 's');
  std::string token;
  ASSERT_EQ(plus_.startRecordingSearch(source40, cond, token), 0);
  EXPECT_EQ(token, "PlusSearch_1");
  std::string body = lastBody("PlusStartRecordingSearch");
  EXPECT_EQ(textOf(body, "tpl:StartPoint"), "2023-11-14T22:13:20.000000Z");
  EXPECT_EQ(textOf(body, "tpl:EndPoint"), "2023-11-15T22:13:20.000000Z");
  EXPECT_EQ(textOf(body, "tplt:IncludedSources"), source40);
  EXPECT_EQ(textOf(body, "tplt:RecordingType"), "Motion");
  EXPECT_EQ(textOf(body, "tplt:RelationType"), "And");
  EXPECT_EQ(textOf(body, "tpl:KeepAliveTime"), "PT0S");
  EXPECT_EQ(body.find("MaxMatches"), std::string::npos);
  EXPECT_EQ(body.find("tplt:Extension"), std::string::npos);

  cond.streamType = 2;
  ASSERT_EQ(plus_.startRecordingSearch(std::string(70, 'x'), cond, token), 0);
  body = lastBody("PlusStartRecordingSearch");
  EXPECT_NE(body.find("<tplt:Extension><tplt:StreamType>Third</tplt:StreamType></tplt:Extension>"),
            std::string::npos);
  EXPECT_EQ(textOf(body, "tplt:IncludedSources"), std::string(64, 'x'));

  for (int32_t bad : {0, 15, -1}) {
    cond.recordType = bad;
    EXPECT_EQ(plus_.startRecordingSearch("VideoSource_1", cond, token), kOnvifInvalidArg);
  }
  EXPECT_EQ(sent("PlusStartRecordingSearch"), 2u);
  sim_->config(R"({"plus_search_token": null})");
  cond.recordType = 1;
  token = "old";
  EXPECT_EQ(plus_.startRecordingSearch("VideoSource_1", cond, token), -1);
  EXPECT_EQ(token, "old");
}

TEST_F(PlusOnvif, SmartSearchGridAndFilter) {
  uint8_t map[kSmartSearchCells];
  memset(map, 1, sizeof(map));
  COnvifSmartSearchCond cond;
  cond.relationType = "And";
  cond.recordTypes.push_back({"Smart"});
  cond.columns = 22;
  cond.rows = 18;
  cond.sensitivity = 4;
  cond.cellMap = map;
  std::string token;
  ASSERT_EQ(plus_.startSmartSearch("VideoSource_1", cond, token), 0);
  std::string body = lastBody("PlusStartRecordingSearch");
  const std::vector<unsigned char> cells = base64(textOf(body, "tplt:Cells"));
  ASSERT_EQ(cells.size(), 256u);
  std::vector<unsigned char> want(256, 0);
  std::fill(want.begin(), want.begin() + 49, 0xFF);
  want[49] = 0xF0;
  EXPECT_EQ(cells, want);
  EXPECT_EQ(textOf(body, "tplt:Columns"), "22");
  EXPECT_EQ(textOf(body, "tplt:Sensitivity"), "4");
  EXPECT_NE(body.find("TypeExtension"), std::string::npos);

  // Grid only: an empty relation and no record type.
  cond.recordTypes.clear();
  map[0] = 2;
  ASSERT_EQ(plus_.startSmartSearch("VideoSource_1", cond, token), 0);
  body = lastBody("PlusStartRecordingSearch");
  EXPECT_EQ(body.find("tplt:RecordingType"), std::string::npos);
  EXPECT_TRUE(body.find("<tplt:RelationType></tplt:RelationType>") != std::string::npos ||
              body.find("<tplt:RelationType/>") != std::string::npos);
  EXPECT_EQ(base64(textOf(body, "tplt:Cells"))[0], 0x7F);

  // Names only: both names and the relation, no rule.
  COnvifSmartSearchCond names;
  names.relationType = "Or";
  names.recordTypes.push_back({"Motion"});
  names.recordTypes.push_back({"FaceDetect"});
  ASSERT_EQ(plus_.startSmartSearch("VideoSource_1", names, token), 0);
  body = lastBody("PlusStartRecordingSearch");
  EXPECT_NE(body.find("<tplt:RecordingType>Motion</tplt:RecordingType><tplt:RecordingType>"
                      "FaceDetect</tplt:RecordingType><tplt:RelationType>Or"),
            std::string::npos);
  EXPECT_EQ(body.find("SmartRule"), std::string::npos);

  // The third stream alone has no filter to ride in: none is sent.
  COnvifSmartSearchCond third;
  third.streamType = 2;
  ASSERT_EQ(plus_.startSmartSearch("VideoSource_1", third, token), 0);
  body = lastBody("PlusStartRecordingSearch");
  EXPECT_EQ(body.find("Filter"), std::string::npos);
  EXPECT_EQ(body.find("Third"), std::string::npos);

  // Refused before sending: no map, a grid beyond the map, a negative one.
  const size_t before = sent("PlusStartRecordingSearch");
  struct Bad {
    int32_t columns, rows;
    const uint8_t *map;
    int rc;
  } bad[] = {{22, 18, nullptr, -1},
             {23, 18, map, kOnvifInvalidArg},
             {-22, -18, map, kOnvifInvalidArg},
             {-1, 4, map, kOnvifInvalidArg}};
  for (const Bad &b : bad) {
    cond.columns = b.columns;
    cond.rows = b.rows;
    cond.cellMap = b.map;
    EXPECT_EQ(plus_.startSmartSearch("VideoSource_1", cond, token), b.rc) << b.columns;
  }
  EXPECT_EQ(sent("PlusStartRecordingSearch"), before);
}

TEST_F(PlusOnvif, ResultCollection) {
  const char *result =
      R"({"token": "Rec_1", "start": 1700000000, "end": 1700000600, "types": ["Motion", "Custom"], "size": 77})";
  const char *bare = R"({"token": "Rec_2"})";
  std::string polls = "[";
  for (int i = 0; i < 5; ++i)
    polls += std::string(R"({"state": "Queued", "results": [)") + bare + "]},";
  polls += std::string(R"({"state": "Completed", "results": [)") + result + "]}]";
  sim_->config("{\"plus_search_polls\": " + polls + "}");
  CRecordQryList find;
  ASSERT_EQ(plus_.GetRecordingSearchResults("PlusSearch_1", find), 0);
  ASSERT_EQ(find.m_lstRecord.size(), 6u);
  const CRecordParam &last = find.m_lstRecord.back();
  EXPECT_EQ(last.strFileName, "Rec_1");
  EXPECT_EQ(last.tBeginTime, 1700000000);
  EXPECT_EQ(last.tEndTime, 1700000600);
  EXPECT_EQ(last.dwFileSize, 77);
  EXPECT_EQ(std::vector<int32_t>(last.lstEventType.begin(), last.lstEventType.end()),
            std::vector<int32_t>{2});
  EXPECT_EQ(find.m_lstRecord.front().tBeginTime, 0);
  EXPECT_EQ(find.m_lstRecord.front().dwFileSize, 0);
  const std::string poll = lastBody("PlusGetRecordingSearchResults");
  EXPECT_EQ(textOf(poll, "tpl:MinResults"), "0");
  EXPECT_EQ(textOf(poll, "tpl:MaxResults"), "256");
  EXPECT_EQ(poll.find("WaitTime"), std::string::npos);

  // A sixth Queued reply, not consecutive, ends it; earlier records stay.
  sim_->reset();
  polls = "[";
  for (int i = 0; i < 6; ++i) {
    polls += std::string(R"({"state": "Queued", "results": [)") + bare + "]},";
    if (i == 2) polls += std::string(R"({"state": "Searching", "results": []},)");
  }
  polls += R"({"state": "Completed", "results": []}])";
  sim_->config("{\"plus_search_polls\": " + polls + "}");
  CRecordQryList queued;
  EXPECT_EQ(plus_.GetRecordingSearchResults("PlusSearch_1", queued), -1);
  EXPECT_EQ(queued.m_lstRecord.size(), 5u);

  sim_->config(R"({"replies": {"PlusGetRecordingSearchResults": ""}})");
  EXPECT_EQ(plus_.GetRecordingSearchResults("PlusSearch_1", queued), kOnvifSearchNoList);
  sim_->config(R"({"faults": {"PlusEndRecordingSearch": "InvalidArgVal"}})");
  EXPECT_EQ(plus_.endRecordingSearch("PlusSearch_1"), 0);
  EXPECT_EQ(sent("PlusEndRecordingSearch"), 1u);
}

TEST_F(PlusOnvif, EncoderOptionsAndConfiguration) {
  struct Case {
    const char *encodings;
    int32_t count;
    std::vector<int32_t> codes;
  } cases[] = {
      {R"(["SVAC", "H265"])", 2, {1, 3}},
      {R"(["H265"])", 1, {3}},
      {"null", -7, {}},
      {"[]", -7, {}},
  };
  for (const Case &c : cases) {
    sim_->config(std::string(R"({"plus_encoder_options": )") + c.encodings + "}");
    COnvifPlusEncodeOptions options;
    options.callerWord = 99;
    options.count = -7;
    ASSERT_EQ(plus_.getVideoEncoderCfgOptions(options), 0) << c.encodings;
    EXPECT_EQ(options.count, c.count) << c.encodings;
    EXPECT_EQ(options.callerWord, 99);
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(options.encodings[i], c.codes[i]);
  }
  const std::string options = lastBody("PlusGetVideoEncoderConfigurationOptions");
  EXPECT_NE(options.find("<tpl:GetVideoEncoderConfigurationOptions></tpl:"), std::string::npos);

  for (auto [encoding, want] : std::vector<std::pair<std::string, int32_t>>{
           {"\"H265\"", 3}, {"\"SVAC\"", -1}, {"null", -1}}) {
    sim_->config(R"({"plus_encoder": {"token": "VideoEncoder_1", "name": "enc1", "use": 2,
                     "encoding": )" +
                 encoding + "}}");
    COnvifPlusEncodeCfg cfg;
    ASSERT_EQ(plus_.getVideoEncoderCfg("VideoEncoder_1", cfg), 0);
    EXPECT_EQ(cfg.encoding, want) << encoding;
  }
}

TEST_F(PlusOnvif, EncoderWriteBack) {
  COnvifPlusEncodeCfg h265;
  h265.encoding = 3;
  ASSERT_EQ(plus_.setVideoEncoderCfg("VideoEncoder_1", h265), 0);
  std::string body = lastBody("PlusSetVideoEncoderConfiguration");
  EXPECT_NE(body.find("token=\"VideoEncoder_1\""), std::string::npos);
  EXPECT_EQ(textOf(body, "tt:Name"), "enc1");
  EXPECT_EQ(textOf(body, "tt:UseCount"), "1");
  EXPECT_EQ(textOf(body, "tplt:Encoding"), "H265");
  // What the device read is carried over, not dropped.
  EXPECT_EQ(textOf(body, "tplt:Smoothy"), "50");
  EXPECT_EQ(textOf(body, "tplt:Bitratetype"), "CBR");

  COnvifPlusEncodeCfg none;
  ASSERT_EQ(plus_.setVideoEncoderCfg("VideoEncoder_1", none), 0);
  body = lastBody("PlusSetVideoEncoderConfiguration");
  EXPECT_EQ(body.find("tplt:Encoding"), std::string::npos);

  // A read that fails ends the operation before the write.
  sim_->reset();
  sim_->config(R"({"faults": {"PlusGetVideoEncoderConfiguration": "InvalidArgVal"}})");
  EXPECT_NE(plus_.setVideoEncoderCfg("VideoEncoder_1", h265), 0);
  EXPECT_EQ(sent("PlusSetVideoEncoderConfiguration"), 0u);
  sim_->config(
      R"({"faults": {"PlusGetVideoEncoderConfiguration": null, "PlusSetVideoEncoderConfiguration": "NotAuthorized"}})");
  EXPECT_EQ(plus_.setVideoEncoderCfg("VideoEncoder_1", h265), 11201);
}

TEST_F(PlusOnvif, Disks) {
  std::list<COnvifDisksInfo> disks(1);
  sim_->config(R"({"plus_disks": [
    {"DiskCabinetIndex": 1, "SlotIndex": 2, "TotalCapacity": 4000, "UsedCapacity": 100,
     "Status": "Normal", "Manufacturer": "Acme"},
    {"DiskCabinetIndex": 1, "SlotIndex": 3, "TotalCapacity": 2000, "UsedCapacity": 0}]})");
  ASSERT_EQ(plus_.getDisksInfo(disks), 0);
  ASSERT_EQ(disks.size(), 3u);
  auto it = std::next(disks.begin());
  EXPECT_EQ(it->slotIndex, 2);
  EXPECT_EQ(it->totalCapacity, 4000);
  EXPECT_EQ(it->status, "Normal");
  EXPECT_EQ(it->manufacturer, "Acme");
  ++it;
  EXPECT_EQ(it->slotIndex, 3);
  EXPECT_EQ(it->status, "");
  sim_->config(R"({"plus_disks": []})");
  ASSERT_EQ(plus_.getDisksInfo(disks), 0);
  EXPECT_EQ(disks.size(), 3u);
}

TEST_F(PlusOnvif, AlarmInputs) {
  const std::string t70(70, 'i');
  struct Case {
    std::string inputs;
    int32_t count;
    std::string first, last;
  } cases[] = {
      {"70", 64, "AlarmIn_1", "AlarmIn_64"},
      {"[\"" + t70 + "\"]", 1, t70.substr(0, 63), t70.substr(0, 63)},
      {R"([null, "In_2", null, "In_4"])", 2, "In_2", "In_4"},
      {"[]", 0, "", ""},
  };
  for (const Case &c : cases) {
    sim_->config("{\"plus_inputs\": " + c.inputs + "}");
    tagstTALVEXAlarmInputList inputs = {};
    inputs.dwNum = -1;
    ASSERT_EQ(plus_.getChlAlarmInputInfo("VideoSource_1", inputs), 0);
    ASSERT_EQ(inputs.dwNum, c.count) << c.inputs;
    if (c.count == 0) continue;
    EXPECT_EQ(std::string(inputs.astAlarmInputs[0].szName), c.first);
    EXPECT_EQ(std::string(inputs.astAlarmInputs[c.count - 1].szName), c.last);
  }
  EXPECT_EQ(textOf(lastBody("PlusGetDigitalInputs"), "tpl:VideoSourceToken"), "VideoSource_1");
}

TEST_F(PlusOnvif, RelayOutputs) {
  sim_->config(R"({"plus_relays": [
    {"token": "Relay_1", "idle": "open", "delay_ms": 1500},
    {"token": "Relay_2", "idle": "closed", "delay_ms": 0},
    {"token": "Relay_3"}]})");
  tagstTALVEXAlarmOutputList outputs = {};
  outputs.astAlarmOutputs[2].dwRunMode = 9;
  ASSERT_EQ(plus_.getChlAlarmOutputCfgs("VideoSource_1", outputs), 0);
  ASSERT_EQ(outputs.dwNum, 3);
  EXPECT_EQ(std::string(outputs.astAlarmOutputs[0].szName), "Relay_1");
  EXPECT_EQ(outputs.astAlarmOutputs[0].dwRunMode, 1);
  EXPECT_EQ(outputs.astAlarmOutputs[0].dwDuration, 1);
  EXPECT_EQ(outputs.astAlarmOutputs[1].dwRunMode, 2);
  EXPECT_EQ(outputs.astAlarmOutputs[1].dwDuration, 5);
  EXPECT_EQ(outputs.astAlarmOutputs[2].dwRunMode, 9);
  EXPECT_NE(lastBody("PlusGetRelayOutputsRequest").find("<tpl:GetRelayOutputsRequest>"),
            std::string::npos);
  sim_->config(R"({"plus_relays": []})");
  tagstTALVEXAlarmOutputList empty = {};
  empty.dwNum = 7;
  EXPECT_EQ(plus_.getChlAlarmOutputCfgs("VideoSource_1", empty), -1);
  EXPECT_EQ(empty.dwNum, 7);
}

TEST_F(PlusOnvif, ManualRecord) {
  COnvifManualRecordCfg cfg;
  cfg.videoSourceToken = "VideoSource_1";
  cfg.recordStoreType = "Manual";
  for (bool start : {true, false}) {
    ASSERT_EQ(plus_.ctrlManualRecord(start, cfg), 0);
    const std::string body = lastBody("PlusSetRecordingControl");
    EXPECT_EQ(textOf(body, "tplt:RecordingStoreEnable"), start ? "true" : "false");
    EXPECT_EQ(textOf(body, "tplt:RecordStoreType"), "Manual");
    EXPECT_EQ(textOf(body, "tplt:VideoSourceToken"), "VideoSource_1");
    EXPECT_EQ(body.find("ProfileToken"), std::string::npos);
  }
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

// 0 when xmllint finds the envelope valid against the hand-written schema.
int validate(const std::string &body, const std::string &name) {
  const std::string path = ::testing::TempDir() + "plus_" + name + ".xml";
  FILE *f = fopen(path.c_str(), "wb");
  if (f == nullptr) return -1;
  fwrite(body.data(), 1, body.size(), f);
  fclose(f);
  const std::string cmd = "xmllint --noout --schema " + std::string(TALVEX_SOURCE_DIR) +
                          "/tools/onvif_plus_xsd/envelope.xsd " + path + " 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  remove(path.c_str());
  return rc;
}

TEST_F(PlusOnvif, EveryRequestMatchesTheSchema) {
  sim_->config(R"({"plus_relays": [{"token": "R1", "idle": "open", "delay_ms": 1000}]})");
  int32_t n = 0;
  std::string token;
  COnvifPrivacyMaskList masks;
  COnvifPrivacyMaskAreaInfo area;
  area.bottomRightX = area.bottomRightY = 10000;
  const int32_t rect[4] = {1000, 2000, 3000, 4000};
  COnvifTrackNameList names = {};
  tagTALVEXRecordFindCond cond = {};
  cond.recordType = 3;
  cond.streamType = 2;
  uint8_t map[kSmartSearchCells] = {1};
  COnvifSmartSearchCond smart;
  smart.columns = 22;
  smart.rows = 18;
  smart.sensitivity = 2;
  smart.cellMap = map;
  smart.streamType = 2;
  CRecordQryList find;
  COnvifPlusEncodeOptions options;
  COnvifPlusEncodeCfg cfg;
  cfg.encoding = 3;
  std::list<COnvifDisksInfo> disks;
  tagstTALVEXAlarmInputList inputs = {};
  tagstTALVEXAlarmOutputList outputs = {};
  COnvifManualRecordCfg record;
  record.videoSourceToken = "VideoSource_1";
  record.recordStoreType = "Normal";
  const int rcs[] = {
      plus_.createTrack("Profile_1", token),
      plus_.recordTrack("Profile_1", "Track_1", 1),
      plus_.deleteTrack("Profile_1", "Track_1"),
      plus_.getTracks("Profile_1", names),
      plus_.getTrackOptions("Profile_1", n),
      plus_.operateTrack("Profile_1", "Track_1", 2),
      plus_.createPrivacyMasksInfo("VSC_1", area),
      plus_.getPrivacyMasksInfo("VSC_1", masks),
      plus_.getPrivacyMaskCap("VSC_1", n),
      plus_.setPrivacyMasksInfo("VSC_1", area, "Mask_1"),
      plus_.deletePrivacyMasksInfo("VSC_1", "Mask_1"),
      plus_.operatePTZArea("Profile_1", rect, kPtzAreaZoomIn),
      plus_.startRecordingSearch("VideoSource_1", cond, token),
      plus_.startSmartSearch("VideoSource_1", smart, token),
      plus_.GetRecordingSearchResults("PlusSearch_1", find),
      plus_.endRecordingSearch("PlusSearch_1"),
      plus_.getVideoEncoderCfgOptions(options),
      plus_.setVideoEncoderCfg("VideoEncoder_1", cfg),
      plus_.getDisksInfo(disks),
      plus_.getChlAlarmInputInfo("VideoSource_1", inputs),
      plus_.getChlAlarmOutputCfgs("VideoSource_1", outputs),
      plus_.ctrlManualRecord(true, record),
  };
  for (size_t i = 0; i < sizeof(rcs) / sizeof(rcs[0]); ++i) EXPECT_EQ(rcs[i], 0) << i;
  std::set<std::string> ops;
  for (const auto &e : sim_->journal()) {
    ops.insert(e.op);
    EXPECT_EQ(validate(e.body, e.op), 0) << e.op << "\n" << e.body;
  }
  EXPECT_EQ(ops.size(), 22u);
  // The schema is strict: a misnamed child does not pass.
  std::string wrong = sim_->lastBody("PlusOperatePtzArea");
  for (size_t at; (at = wrong.find("Verctors")) != std::string::npos;) {
    wrong.replace(at, 8, "Vectors");
  }
  EXPECT_NE(validate(wrong, "wrong"), 0);
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

TEST_F(PlusOnvif, RefusedCallsLogTheirLinesAndCodes) {
  int32_t n = 0;
  std::string token;
  COnvifPrivacyMaskList masks;
  COnvifPrivacyMaskAreaInfo area;
  const int32_t rect[4] = {0, 0, 1, 1};
  COnvifTrackNameList names = {};
  tagTALVEXRecordFindCond cond = {};
  cond.recordType = 1;
  COnvifSmartSearchCond smart;
  smart.recordTypes.push_back({"Motion"});
  CRecordQryList find;
  COnvifPlusEncodeOptions options;
  COnvifPlusEncodeCfg cfg;
  std::list<COnvifDisksInfo> disks;
  tagstTALVEXAlarmInputList inputs = {};
  tagstTALVEXAlarmOutputList outputs = {};
  COnvifManualRecordCfg record;
  struct Case {
    const char *op;
    std::function<int()> call;
    int rc;
    const char *line;
  } cases[] = {
      {"PlusGetPrivacyMaskOptions", [&] { return plus_.getPrivacyMaskCap("V", n); }, 102,
       "Get Privacy Mask Options fail"},
      {"PlusSetPrivacyMask", [&] { return plus_.setPrivacyMasksInfo("V", area, "M"); }, 102,
       "Set Privacy Mask fail"},
      {"PlusDeletePrivacyMask", [&] { return plus_.deletePrivacyMasksInfo("V", "M"); }, 102,
       "Delete Privacy Mask fail"},
      {"PlusOperatePtzArea", [&] { return plus_.operatePTZArea("P", rect, 4354); }, 102,
       "Operate Ptz Area fail"},
      {"PlusGetTrackOptions", [&] { return plus_.getTrackOptions("P", n); }, 102,
       "Get Track Options fail"},
      {"PlusGetTracks", [&] { return plus_.getTracks("P", names); }, 102, "Get Tracks fail"},
      {"PlusCreateTrack", [&] { return plus_.createTrack("P", token); }, 102, "Create Track fail"},
      {"PlusOperateTrackRecord", [&] { return plus_.recordTrack("P", "T", 1); }, 102,
       "Operate Track Record fail"},
      {"PlusOperateTrack", [&] { return plus_.operateTrack("P", "T", 1); }, 102,
       "Operate Track fail"},
      {"PlusStartRecordingSearch", [&] { return plus_.startRecordingSearch("V", cond, token); },
       102, "Start Recoring Search fail"},
      {"PlusStartRecordingSearch", [&] { return plus_.startSmartSearch("V", smart, token); }, 102,
       "Start Smart Search fail"},
      {"PlusGetRecordingSearchResults", [&] { return plus_.GetRecordingSearchResults("S", find); },
       102, "Get Recoring Results fail"},
      {"PlusEndRecordingSearch", [&] { return plus_.endRecordingSearch("S"); }, 0,
       "Get record search result fail"},
      {"PlusGetVideoEncoderConfigurationOptions",
       [&] { return plus_.getVideoEncoderCfgOptions(options); }, 102,
       "Get Video Encoder Cfg Options fail"},
      {"PlusGetVideoEncoderConfiguration", [&] { return plus_.getVideoEncoderCfg("C", cfg); }, 102,
       "Get Video Encoder Cfg fail"},
      {"PlusSetVideoEncoderConfiguration", [&] { return plus_.setVideoEncoderCfg("C", cfg); }, 102,
       "Set Video Encoder Cfg fail"},
      {"PlusGetDisksInfo", [&] { return plus_.getDisksInfo(disks); }, 102, "Get disks info fail"},
      {"PlusGetDigitalInputs", [&] { return plus_.getChlAlarmInputInfo("V", inputs); }, 102,
       "Get digital inputs plus fail"},
      {"PlusGetRelayOutputsRequest", [&] { return plus_.getChlAlarmOutputCfgs("V", outputs); }, 102,
       "Get RelayOutputs plus fail"},
      {"PlusSetRecordingControl", [&] { return plus_.ctrlManualRecord(true, record); }, 102,
       "Set Manual Record Info fail"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    sim_->reset();
    sim_->config(std::string(R"({"faults": {")") + c.op + R"(": "InvalidArgVal"}})");
    testing::internal::CaptureStdout();
    const int rc = c.call();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, c.rc);
    EXPECT_NE(
        log.find(std::string(c.line) + ", errcode : 12, retcode : 102, url : http://127.0.0.1:"),
        std::string::npos)
        << log;
  }
  EXPECT_TRUE(disks.empty());
  EXPECT_EQ(inputs.dwNum, 0);
  EXPECT_TRUE(find.m_lstRecord.empty());
}

TEST_F(PlusOnvif, MissingReplyElementsLogTheirLines) {
  int32_t n = 0;
  std::string token;
  tagTALVEXRecordFindCond cond = {};
  cond.recordType = 1;
  tagstTALVEXAlarmOutputList outputs = {};
  struct Case {
    const char *config;
    std::function<int()> call;
    const char *line;
  } cases[] = {
      {R"({"plus_mask_options": null})", [&] { return plus_.getPrivacyMaskCap("V", n); },
       "Get Mask Options Response Options is null, retcode : 0, url : http://127.0.0.1:"},
      {R"({"plus_mask_options": {"max": 2, "types": ["Other"]}})",
       [&] { return plus_.getPrivacyMaskCap("V", n); },
       "Not support Rectangle privacy mask, retcode : 0, url : http://127.0.0.1:"},
      {R"({"plus_track_created": null})", [&] { return plus_.createTrack("P", token); },
       "TrackToken is NULL"},
      {R"({"plus_search_token": null})",
       [&] { return plus_.startRecordingSearch("V", cond, token); },
       "No find recording, url : http://127.0.0.1:"},
      {R"({"plus_relays": []})", [&] { return plus_.getChlAlarmOutputCfgs("V", outputs); },
       "RelayOutputs plus is null"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    sim_->config(c.config);
    testing::internal::CaptureStdout();
    const int rc = c.call();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, -1);
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace ns_RirIRE
