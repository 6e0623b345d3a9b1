// The smart family's searches against the simulated device: passenger-flow
// counts of one channel and of a search over several, the cross-line and
// intrusion picture searches.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_flow_records.h"
#include "sdk/zeze/smart_zeze_flow.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::B64;
using zeze_test::Formatted;
using zeze_test::Seen;

class SmartZezeFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    smart_.init(&cache_);
    smart_.setLoginInfo(sim_.loginInfo());
  }
  void canned(const std::string &request, const std::string &data) {
    sim_.config(R"({"family_state":{"smart_flow":{"canned":{")" + request + R"(":)" + data +
                "}}}}");
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"smart_flow":{)" + members + "}}}");
  }
  std::string logOf(const std::function<void()> &fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  void last(Seen &s) {
    cJSON_Delete(s.doc);
    s.doc = nullptr;
    probe_.last(s);
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSmartZEZE smart_;
  zeze_test::FamilyProbe probe_{sim_};
};

TEST_F(SmartZezeFlow, RequestsCarryTheirPathMethodAndBody) {
  tagTALVEXTrafficStatisticsChannel chans[2] = {{3}, {4}};
  uint32_t ids[1] = {2};
  uint32_t id = 0, percent = 0;
  tagTALVEXTrafficStatisticsCond one{9, 1, 2, 100, 200};
  struct Case {
    const char *name;
    std::function<int()> call;
    const char *method, *target;
    const char *body;  // compact JSON
    bool formatted;
  } cases[] = {
      {"flow search over two channels",
       [&] {
         tagTALVEXMultiTrafficStatisticsCond c{2, chans, 1, 2, 100, 200};
         return smart_.startMultiTrafficStatistic(&c, &id);
       },
       "PUT", "/ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics/CustomTimeStart",
       R"({"Num":2,"IDs":[3,4],"StatisticsType":1,"StatisticsUnit":2,"Begin":100,"End":200})",
       false},
      {"flow search over none",
       [&] {
         tagTALVEXMultiTrafficStatisticsCond c{0, nullptr, 0, 0, 1, 2};
         return smart_.startMultiTrafficStatistic(&c, &id);
       },
       "PUT", "/ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics/CustomTimeStart",
       R"({"Num":0,"IDs":[],"StatisticsType":0,"StatisticsUnit":0,"Begin":1,"End":2})", false},
      {"flow progress", [&] { return smart_.getTrafficStatisticProgress(7, &percent); }, "GET",
       "/ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics/Progress?SearchID=7", "", false},
      {"flow stop", [&] { return smart_.stopTrafficStatistic(2147483657u); }, "PUT",
       "/ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics/Stop", R"({"SearchID":2147483657})",
       false},
      {"one channel's counts",
       [&] {
         std::vector<uint32_t> in, out;
         return smart_.getTrafficStatistic(5, &one, in, out);
       },
       "GET",
       "/ZEZE/V1.0/Channels/5/Smart/PassengerFlowStatistics?StatisticsType=1&FormType=2&"
       "Begin=100&End=200",
       "", false},
      {"cross-line start",
       [&] {
         tagTALVEXPicSearchCond c{1, ids, 10, 20};
         return smart_.startGetCrossLinePic(&c, &id);
       },
       "PUT", "/ZEZE/V1.0/Channels/Smart/CrossLineDetection/Start",
       R"({"Num":1,"IDList":[2],"Begin":10,"End":20})", true},
      {"intrusion start over none",
       [&] {
         tagTALVEXPicSearchCond c{0, nullptr, 10, 20};
         return smart_.startGetInstrusionDetecPic(&c, &id);
       },
       "PUT", "/ZEZE/V1.0/Channels/Smart/IntrusionDetection/Start",
       R"({"Num":0,"IDList":[],"Begin":10,"End":20})", true},
      {"cross-line progress", [&] { return smart_.getCrossLinePicProg(8, &percent); }, "GET",
       "/ZEZE/V1.0/Channels/Smart/CrossLineDetection/Progress?SearchID=8", "", false},
      {"intrusion progress", [&] { return smart_.getInstrusionDetecPicProg(8, &percent); }, "GET",
       "/ZEZE/V1.0/Channels/Smart/IntrusionDetection/Progress?SearchID=8", "", false},
      {"intrusion page",
       [&] {
         tagTALVEXPicPageRequest r{8, 10, 20};
         tagTALVEXPicPageCount n{};
         std::list<tagTALVEXPicDataInfo> l;
         return smart_.findInstrusionDetecPicList(&r, &n, l);
       },
       "GET", "/ZEZE/V1.0/Channels/Smart/IntrusionDetection?SearchID=8&Limit=10&Offset=20", "",
       false},
      {"cross-line stop", [&] { return smart_.stopGetCrossLinePic(8); }, "PUT",
       "/ZEZE/V1.0/Channels/Smart/CrossLineDetection/Stop", R"({"SearchID":8})", true},
      {"intrusion stop", [&] { return smart_.stopGetInstrusionDetecPic(8); }, "PUT",
       "/ZEZE/V1.0/Channels/Smart/IntrusionDetection/Stop", R"({"SearchID":8})", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    Seen s;
    last(s);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.target, c.target);
    EXPECT_EQ(s.body, c.formatted ? Formatted(c.body) : std::string(c.body));
  }
  // The cross-line start names its first channel; the intrusion start does not.
  tagTALVEXPicSearchCond c{1, ids, 10, 20};
  EXPECT_NE(
      logOf([&] { smart_.startGetCrossLinePic(&c, &id); }).find("startGetCrossLinePicurl : 2"),
      std::string::npos);
  EXPECT_EQ(
      logOf([&] { smart_.startGetInstrusionDetecPic(&c, &id); }).find("startGetCrossLinePicurl"),
      std::string::npos);
}

TEST_F(SmartZezeFlow, FlowSearchStartsRisesReadsAndStops) {
  tagTALVEXTrafficStatisticsChannel chans[1] = {{1}};
  tagTALVEXMultiTrafficStatisticsCond c{1, chans, 0, 0, 1, 2};
  uint32_t id = 0, percent = 0;
  ASSERT_EQ(smart_.startMultiTrafficStatistic(&c, &id), 0);
  EXPECT_GE(id, 2147483648u);
  ASSERT_EQ(smart_.getTrafficStatisticProgress(id, &percent), 0);
  EXPECT_EQ(percent, 50u);
  ASSERT_EQ(smart_.getTrafficStatisticProgress(id, &percent), 0);
  EXPECT_EQ(percent, 100u);
  std::list<tagTALVEXTrafficStatisticsInfo> results;
  ASSERT_EQ(smart_.getTrafficStatisticInfoList(id, results), 0);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.front().bSearchStatus, 1);
  EXPECT_EQ(results.front().audwEnterCountList[2], 3u);
  EXPECT_EQ(results.front().audwExitCountList[1], 5u);
  EXPECT_EQ(smart_.stopTrafficStatistic(id), 0);
  // An ID the device does not hold: its status comes back unchanged.
  EXPECT_NE(smart_.getTrafficStatisticProgress(12, &percent), 0);
  EXPECT_EQ(percent, 100u);
}

TEST_F(SmartZezeFlow, FlowResultListCodes) {
  std::string counts75;
  for (int i = 0; i < 75; ++i) counts75 += (i ? "," : "") + std::to_string(i + 1);
  struct Case {
    const char *name;
    std::string data;
    int rc;
    size_t kept;
    const char *line;
  } cases[] = {
      {"empty", R"({"Num":0,"PassengerFlowInfos":[]})", 11, 0,
       "getTrafficStatisticInfoList, list is empty"},
      {"three announced, two there", R"({"Num":3,"PassengerFlowInfos":[{"ID":1},{"ID":2}]})", 102,
       2, "Parse traffic statistic info fail, retcode: 102,"},
      {"no list", R"({"Num":1})", 0, 0, "Parse traffic statistic info fail, retcode: 0, "},
      {"seventy-five counts",
       R"({"Num":1,"PassengerFlowInfos":[{"ID":"7","SearchStatus":true,"EnterCountList":[)" +
           counts75 + "]}]}",
       0, 1, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/Channels/Smart/PassengerFlowStatistics", c.data);
    std::list<tagTALVEXTrafficStatisticsInfo> results;
    int rc = 0;
    const std::string log = logOf([&] { rc = smart_.getTrafficStatisticInfoList(1, results); });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(results.size(), c.kept);
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos);
    }
    if (c.kept == 1 && c.rc == 0) {
      const tagTALVEXTrafficStatisticsInfo &r = results.front();
      EXPECT_EQ(r.dwID, 7);
      EXPECT_EQ(r.audwEnterCountList[59], 60u);
      EXPECT_EQ(r.audwExitCountList[0], 0u);
    }
  }
}

TEST_F(SmartZezeFlow, OneChannelsCounts) {
  std::string counts75, strings;
  for (int i = 0; i < 75; ++i) counts75 += (i ? "," : "") + std::to_string(i + 1);
  struct Case {
    const char *name;
    std::string data;
    size_t enter, exit;
    uint32_t firstEnter;
  } cases[] = {
      {"seventy-five entering", R"({"EnterCount":[)" + counts75 + R"(],"ExitCount":[2]})", 60, 1,
       1},
      {"numbers as text", R"({"EnterCount":["4","5"]})", 2, 0, 0},
      {"no counts", "{}", 0, 0, 0},
  };
  tagTALVEXTrafficStatisticsCond cond{1, 2, 0, 1, 2};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/Channels/3/Smart/PassengerFlowStatistics", c.data);
    std::vector<uint32_t> in, out;
    ASSERT_EQ(smart_.getTrafficStatistic(3, &cond, in, out), 0);
    EXPECT_EQ(in.size(), c.enter);
    EXPECT_EQ(out.size(), c.exit);
    if (!in.empty()) {
      EXPECT_EQ(in[0], c.firstEnter);
    }
  }
}

TEST_F(SmartZezeFlow, PicturePagesDecodeTheWholeTextWithinTheirCap) {
  std::vector<unsigned char> hundred(100), nine(9);
  for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<unsigned char>(i * 7 + 1);
  for (size_t i = 0; i < nine.size(); ++i) nine[i] = static_cast<unsigned char>(0xF0 + i);
  const std::string t100 = B64(hundred), t9 = B64(nine);  // 9 bytes: no padding
  const std::string page =
      R"({"Total":7,"Num":5,"CrossLineDetectionInfoList":[)"
      R"({"ID":1,"Time":5,"Name":"a","Size":)" +
      std::to_string(t100.size()) + R"(,"PicData":")" + t100 + R"("},{"ID":2,"Size":)" +
      std::to_string(t9.size()) + R"(,"PicData":")" + t9 +
      R"("},{"ID":3,"Size":0,"Name":"none"},{"ID":4,"Size":1048577,"PicData":"AAAA"},)"
      R"({"ID":5,"Size":8,"PicData":"!!!!!!!!"}]})";
  canned("GET /ZEZE/V1.0/Channels/Smart/CrossLineDetection", page);
  tagTALVEXPicPageRequest req{1, 10, 0};
  tagTALVEXPicPageCount count{};
  std::list<tagTALVEXPicDataInfo> pics;
  std::string log;
  int rc = -9;
  log = logOf([&] { rc = smart_.findCrossLinePicList(&req, &count, pics); });
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(count.udwTotal, 7u);
  EXPECT_EQ(count.udwNum, 5u);
  ASSERT_EQ(pics.size(), 5u);
  auto it = pics.begin();
  ASSERT_EQ(it->udwSize, 100u);
  EXPECT_EQ(0, std::memcmp(it->pPicData, hundred.data(), 100));
  EXPECT_EQ(it->pPicData[100], 0);
  ++it;
  ASSERT_EQ(it->udwSize, 9u);  // the last character counts
  EXPECT_EQ(0, std::memcmp(it->pPicData, nine.data(), 9));
  ++it;
  EXPECT_EQ(it->pPicData, nullptr);
  EXPECT_STREQ(it->szName, "none");
  EXPECT_NE(log.find("Get picture data size is 0, picture size = 0"), std::string::npos);
  ++it;
  EXPECT_EQ(it->udwSize, 0u);  // over 1 MiB: no picture
  EXPECT_EQ(it->pPicData, nullptr);
  ++it;
  EXPECT_EQ(it->udwSize, 0u);  // not Base64: an empty buffer
  ASSERT_NE(it->pPicData, nullptr);
  EXPECT_EQ(it->pPicData[0], 0);
  for (tagTALVEXPicDataInfo &p : pics) releaseZezeRecord(&p);
  // Three of five; a page without "Num" keeps the caller's count; a page
  // without its array is 204.
  struct Case {
    const char *name, *data;
    int rc;
    size_t kept;
  } cases[] = {
      {"three of five", R"({"Num":5,"IntrusionDetectionInfoList":[{"ID":1},{"ID":2},{"ID":3}]})", 0,
       3},
      {"no count", R"({"IntrusionDetectionInfoList":[{"ID":1},{"ID":2},{"ID":3}]})", 0, 2},
      {"no list", R"({"Num":1})", 204, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/Channels/Smart/IntrusionDetection", c.data);
    tagTALVEXPicPageCount n{0, 2};
    std::list<tagTALVEXPicDataInfo> l;
    int r = 0;
    const std::string line = logOf([&] { r = smart_.findInstrusionDetecPicList(&req, &n, l); });
    EXPECT_EQ(r, c.rc);
    EXPECT_EQ(l.size(), c.kept);
    if (c.rc == 204) {
      EXPECT_NE(line.find("Parse pJsIntrusionDetectionInfoList fail, retcode : 0, "),
                std::string::npos);
    }
  }
}

TEST_F(SmartZezeFlow, PictureSearchAgainstTheStore) {
  uint32_t ids[1] = {1};
  tagTALVEXPicSearchCond c{1, ids, 1, 2};
  uint32_t id = 0, percent = 0;
  ASSERT_EQ(smart_.startGetCrossLinePic(&c, &id), 0);
  ASSERT_EQ(smart_.getCrossLinePicProg(id, &percent), 0);
  EXPECT_EQ(percent, 50u);
  tagTALVEXPicPageRequest req{id, 10, 0};
  tagTALVEXPicPageCount count{};
  std::list<tagTALVEXPicDataInfo> pics;
  ASSERT_EQ(smart_.findCrossLinePicList(&req, &count, pics), 0);
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics.front().udwSize, 6u);
  EXPECT_EQ(pics.front().pPicData[0], 0xFF);
  releaseZezeRecord(&pics.front());
  EXPECT_EQ(smart_.stopGetCrossLinePic(id), 0);
}

// The manager maps the caller's channel into a copy of the condition: the
// device's channel goes into the path, the caller's record stays.
TEST_F(SmartZezeFlow, ManagerMapsTheChannelOfTheCounts) {
  CZezeManager m;
  CZezeDigestCache cache;
  m.init(&cache);
  CLoginInfo info = sim_.loginInfo();
  info.m_dwDeviceType = 1;
  m.setLoginInfo(info);
  tagTALVEXTrafficStatisticsCond cond{5, 0, 1, 10, 20};
  std::vector<uint32_t> in, out;
  ASSERT_EQ(m.getTrafficStatistic(&cond, in, out), 0);
  EXPECT_EQ(cond.dwChannelID, 5);
  Seen s;
  last(s);
  EXPECT_EQ(s.target,
            "/ZEZE/V1.0/Channels/4/Smart/PassengerFlowStatistics?StatisticsType=0&FormType=1&"
            "Begin=10&End=20");
  EXPECT_EQ(in, (std::vector<uint32_t>{3, 4}));
}

}  // namespace
}  // namespace ns_RirIRE
