// The platform channel lists by kind on the engine's list reader and paged
// loop: each record carries its kind, no list reads past its "Num", a page
// without "Total" keeps the previous one, and a failed request is logged
// under the operation's name.
#include <gtest/gtest.h>

#include <functional>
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
    pacs_.init(&cache_);
    pacs_.setLoginInfo(sim_.loginInfo());
  }
  void route(const std::string &key, const std::string &data) {
    sim_.config(R"({"routes":{")" + key + R"(":{"json":)" + envelope(data) + "}}}");
  }
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CUnfiledZEZE unf_;
  CPACSZEZE pacs_;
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

// Each kind's own members, read as they come: texts cut to their fields,
// flags from JSON literals, no more streams than the record holds (the
// stream count is the device's own member).
TEST_F(UnfiledLists, EachKindReadsItsOwnMembers) {
  const std::string code(60, 'p');
  struct Case {
    const char *name, *route, *data;
    std::function<int(CDevChnQryList &)> call;
    std::function<void(const CDevChnQryList &)> check;
  };
  const Case cases[] = {
      {"encode", "GET /ZEZE/V1.0/Channels/System/VideoDetailInfos?Offset=0",
       R"({"Num":1,"Total":1,"VideoDetailInfos":[{"ID":1,"PtzSupport":true,"StreamNum":7,)"
       R"("StreamInfoList":[{"StreamIndex":1,"EncodeFormat":2},)"
       R"({"StreamIndex":2,"EncodeFormat":4294967295},{"StreamIndex":3},)"
       R"({"StreamIndex":4,"EncodeFormat":9}],"AudioResID":-3}]})",
       [&](CDevChnQryList &l) {
         return unf_.getEncodeChnList("/ZEZE/V1.0/Channels/System/VideoDetailInfos?Offset=", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstEncode.size(), 1u);
         const tagstTALVEXDevChnEncodeInfo &e = l.m_lstEncode.front();
         EXPECT_TRUE(e.bPtzSupport);
         EXPECT_EQ(e.dwStreamNum, 7);
         EXPECT_EQ(e.astStreamInfo[0].udwStreamIndex, 1u);
         EXPECT_EQ(e.astStreamInfo[0].udwEncodeFormat, 2u);
         EXPECT_EQ(e.astStreamInfo[1].udwEncodeFormat, 4294967295u);
         EXPECT_EQ(e.astStreamInfo[2].udwStreamIndex, 3u);
         EXPECT_EQ(e.astStreamInfo[2].udwEncodeFormat, 0u);
         EXPECT_EQ(e.dwAudioResID, -3);
       }},
      {"audio", "GET /ZEZE/V1.0/Channels/System/AudioDetailInfos?Offset=0",
       R"({"Num":1,"Total":1,"AudioDetailInfos":[{"ID":2,"AssociatedResID":9}]})",
       [&](CDevChnQryList &l) {
         return unf_.getAudioChnList("/ZEZE/V1.0/Channels/System/AudioDetailInfos?Offset=", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstAudio.size(), 1u);
         EXPECT_EQ(l.m_lstAudio.front().dwChnType, 4);
         EXPECT_EQ(l.m_lstAudio.front().dwAssociatedResID, 9);
       }},
      {"alarm in", "GET /ZEZE/V1.0/IO/InputSwitches/BasicInfos",
       R"({"Num":1,"BasicInfos":[{"ID":3,"RunMode":"4","Enabled":true}]})",
       [&](CDevChnQryList &l) {
         return unf_.getAlarmInChnList("/ZEZE/V1.0/IO/InputSwitches/BasicInfos", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstAlarmIn.size(), 1u);
         EXPECT_EQ(l.m_lstAlarmIn.front().dwRunMode, 4);
         EXPECT_TRUE(l.m_lstAlarmIn.front().bEnabled);
       }},
      {"alarm out", "GET /ZEZE/V1.0/IO/OutputSwitches/BasicInfos",
       R"({"Num":1,"BasicInfos":[{"ID":4294967295,"RunMode":1,"Duration":30,"RelayMode":2}]})",
       [&](CDevChnQryList &l) {
         return unf_.getAlarmOutChnList("/ZEZE/V1.0/IO/OutputSwitches/BasicInfos", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstAlarmOut.size(), 1u);
         const tagstTALVEXDevChnAlarmOutInfo &o = l.m_lstAlarmOut.front();
         EXPECT_EQ(o.udwID, 4294967295u);
         EXPECT_EQ(o.dwRunMode, 1);
         EXPECT_EQ(o.dwDuration, 30);
         EXPECT_EQ(o.udwRelayMode, 2u);
       }},
      {"alarm point", "GET /ZEZE/V1.0/PACS/AlarmPoint/DetailInfos",
       nullptr,  // built below: a code longer than its field
       [&](CDevChnQryList &l) {
         return pacs_.getAlarmPointChnList("/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos", &l);
       },
       [&](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstDa.size(), 1u);
         const tagstTALVEXDevChnDaInfo &d = l.m_lstDa.front();
         EXPECT_EQ(d.dwChnType, 6);
         EXPECT_EQ(std::string(d.szPointCode), code.substr(0, 47));
         EXPECT_STREQ(d.szAreaCode, "A-1");
         EXPECT_EQ(d.udwPointStatus, 4u);
       }},
      {"door", "GET /ZEZE/V1.0/PACS/Door/DetailInfos",
       R"({"Num":1,"DetailInfos":[{"ID":6,"DoorNo":"D-6","DoorStatus":2,"PointCode":"P",)"
       R"("AreaCode":"A"}]})",
       [&](CDevChnQryList &l) {
         return pacs_.getDoorChnList("/ZEZE/V1.0/PACS/Door/DetailInfos", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstDa.size(), 1u);
         const tagstTALVEXDevChnDaInfo &d = l.m_lstDa.front();
         EXPECT_EQ(d.dwChnType, 7);
         EXPECT_STREQ(d.szPointCode, "D-6");
         EXPECT_STREQ(d.szAreaCode, "");  // a door has none
         EXPECT_EQ(d.udwPointStatus, 2u);
       }},
      // A set that is no array is none: an object's members are no set.
      {"decode without sets", "GET /ZEZE/V1.0/Channels/System/DecodeDetailInfos",
       R"({"Num":1,"DetailInfos":[{"ID":8,"ScreenSet":"x","ResolutionDefault":5,)"
       R"("ResulotionSet":{"a":7}}]})",
       [&](CDevChnQryList &l) {
         return unf_.getDecodeChnList("/ZEZE/V1.0/Channels/System/DecodeDetailInfos", &l);
       },
       [](const CDevChnQryList &l) {
         ASSERT_EQ(l.m_lstDecode.size(), 1u);
         EXPECT_EQ(l.m_lstDecode.front().dwScreenNum, 0);
         EXPECT_EQ(l.m_lstDecode.front().dwResolutionNum, 0);
         EXPECT_EQ(l.m_lstDecode.front().dwResolutionDefault, 5);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = c.data != nullptr
                                 ? std::string(c.data)
                                 : R"({"Num":1,"DetailInfos":[{"ID":5,"PointCode":")" + code +
                                       R"(","AreaCode":"A-1","PointStatus":4}]})";
    route(c.route, data);
    CDevChnQryList list;
    ASSERT_EQ(c.call(list), 0);
    c.check(list);
  }
}

}  // namespace
}  // namespace ns_RirIRE
