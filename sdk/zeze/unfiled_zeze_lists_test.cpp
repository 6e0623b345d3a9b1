// The platform channel lists by kind on the engine's list reader and paged
// loop: each record carries its kind, no list reads past its "Num", a page
// without "Total" keeps the previous one, and a failed request is logged
// under the operation's name.
#include <gtest/gtest.h>

#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

std::string envelope(const std::string &data) {
  return R"({"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK","Data":)" + data +
         "}}";
}

class UnfiledLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    unf_.init(&cache_);
    unf_.setLoginInfo(sim_.loginInfo());
  }
  void route(const std::string &key, const std::string &data) {
    sim_.config(R"({"routes":{")" + key + R"(":{"json":)" + envelope(data) + "}}}");
  }
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CUnfiledZEZE unf_;
};

TEST_F(UnfiledLists, SingleListsReadNoMoreThanNumAndSetTheKind) {
  const std::string items =
      R"([{"ID":1,"Name":"a","RunMode":2,"Duration":5,"RelayMode":1,"VMSCommon":{"DevID":3}},
          {"ID":2,"Name":"b"},{"ID":3,"Name":"c"}])";
  struct Case {
    const char *name, *path, *array;
    int num;
    int kind;
    size_t size;
  } cases[] = {
      {"decode", "/ZEZE/V1.0/Channels/System/DecodeDetailInfos", "DetailInfos", 1, 3, 1},
      {"alarm in", "/ZEZE/V1.0/IO/InputSwitches/BasicInfos", "BasicInfos", 2, 1, 2},
      {"alarm out", "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos", "BasicInfos", 5, 2, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    route(std::string("GET ") + c.path,
          R"({"Num":)" + std::to_string(c.num) + R"(,")" + c.array + R"(":)" + items + "}");
    CDevChnQryList list;
    int rc = -1;
    if (c.kind == 3) rc = unf_.getDecodeChnList(c.path, &list);
    if (c.kind == 1) rc = unf_.getAlarmInChnList(c.path, &list);
    if (c.kind == 2) rc = unf_.getAlarmOutChnList(c.path, &list);
    ASSERT_EQ(rc, 0);
    if (c.kind == 3) {
      ASSERT_EQ(list.m_lstDecode.size(), c.size);
      EXPECT_EQ(list.m_lstDecode.front().dwChnType, 3);
    }
    if (c.kind == 1) {
      ASSERT_EQ(list.m_lstAlarmIn.size(), c.size);
      EXPECT_EQ(list.m_lstAlarmIn.back().dwChnType, 1);
      EXPECT_STREQ(list.m_lstAlarmIn.back().szName, "b");
    }
    if (c.kind == 2) {
      ASSERT_EQ(list.m_lstAlarmOut.size(), c.size);
      const auto &out = list.m_lstAlarmOut.front();
      EXPECT_EQ(out.dwChnType, 2);
      EXPECT_EQ(out.dwDevID, 3);
      EXPECT_EQ(out.udwID, 1u);
      EXPECT_EQ(out.dwDuration, 5);
    }
  }
}

TEST_F(UnfiledLists, PagesKeepTheTotalAndFailuresNameTheOperation) {
  const std::string path = "/ZEZE/V1.0/Channels/System/VideoDetailInfos?Limit=500&Offset=";
  const std::string base = "/ZEZE/V1.0/Channels/System/VideoDetailInfos";
  route("GET " + base + "?Limit=500&Offset=0",
        R"({"Num":2,"Total":3,"VideoDetailInfos":[{"ID":1,"PtzSupport":1},{"ID":2}]})");
  // The second page leaves out "Total": the first page's still counts.
  route("GET " + base + "?Limit=500&Offset=2", R"({"Num":1,"VideoDetailInfos":[{"ID":3}]})");
  CDevChnQryList list;
  ASSERT_EQ(unf_.getEncodeChnList(path.c_str(), &list), 0);
  ASSERT_EQ(list.m_lstEncode.size(), 3u);
  EXPECT_EQ(list.m_lstEncode.back().dwChannelID, 3);
  EXPECT_EQ(list.m_lstEncode.back().dwChnType, 0);
  EXPECT_TRUE(list.m_lstEncode.front().bPtzSupport);

  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/IO/InputSwitches/BasicInfos":{"status":500,
      "body":"<html>down</html>"}}})");
  testing::internal::CaptureStdout();
  CDevChnQryList none;
  EXPECT_NE(unf_.getAlarmInChnList("/ZEZE/V1.0/IO/InputSwitches/BasicInfos", &none), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("(getAlarmInChnList) operation fail"), std::string::npos) << log;
}

TEST_F(UnfiledLists, DecodingChannelsCountWhatTheyKeep) {
  std::string screens;
  for (int i = 0; i < 70; ++i) screens += (i ? "," : "") + std::to_string(i + 1);
  route("GET /ZEZE/V1.0/Channels/System/DecodeDetailInfos",
        R"({"Num":1,"DetailInfos":[{"ID":4,"ScreenSet":[)" + screens +
            R"(],"ResulotionSet":[7,"x",9],"ResolutionDefault":2}]})");
  CDevChnQryList list;
  ASSERT_EQ(unf_.getDecodeChnList("/ZEZE/V1.0/Channels/System/DecodeDetailInfos", &list), 0);
  ASSERT_EQ(list.m_lstDecode.size(), 1u);
  const tagstTALVEXDevChnDecodeInfo &d = list.m_lstDecode.front();
  EXPECT_EQ(d.dwScreenNum, 64);
  EXPECT_EQ(d.audwScreenSet[63], 64u);
  EXPECT_EQ(d.dwResolutionNum, 3);
  EXPECT_EQ(d.audwResolutionSet[0], 7u);
  EXPECT_EQ(d.audwResolutionSet[1], 0u);  // not a number
  EXPECT_EQ(d.audwResolutionSet[2], 9u);
  EXPECT_EQ(d.dwResolutionDefault, 2);
}

}  // namespace
}  // namespace ns_RirIRE
