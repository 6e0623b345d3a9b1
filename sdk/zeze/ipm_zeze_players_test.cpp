// The publishing family's player, capability and publishing operations
// against the simulated server: paths and methods, the bodies byte for byte
// (the program choice's on one line), every reply field, the counts that
// bound each list, and the codes and lines of refused arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

#include "sdk/zeze/ipm_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

using ipm_test::Formatted;
using ipm_test::Seen;

class IpmPlayers : public ipm_test::IpmZezeTest {
 protected:
  void expectRequest(const char *method, const std::string &target, const std::string &body) {
    Seen s;
    last(s);
    EXPECT_EQ(s.method, method);
    EXPECT_EQ(s.target, target);
    EXPECT_EQ(s.body, body);
  }
};

TEST_F(IpmPlayers, PlayerList) {
  std::list<tagTALVEXIPMPlayerBasicInfo> players(1);
  ASSERT_EQ(ipm_.getIPMPlayerBasicInfoList(players), 0);
  expectRequest("GET", "/ZEZE/V1.0/IPM/PlayerBasicInfo", "");
  ASSERT_EQ(players.size(), 3u);  // appended after the one there
  const tagTALVEXIPMPlayerBasicInfo &hall = *std::next(players.begin());
  EXPECT_EQ(hall.udwPlayerID, 1u);
  EXPECT_STREQ(hall.szPlayerName, "Hall");
  EXPECT_EQ(hall.udwOrgID, 2u);
  EXPECT_STREQ(hall.szOrgName, "Lobby");
  EXPECT_STREQ(hall.szPlayerManagementServerName, "pms-1");
  EXPECT_STREQ(hall.szPlayerManagementServerIP, "10.0.0.9");
  EXPECT_EQ(hall.udwWidth, 1920u);
  EXPECT_EQ(hall.udwHeight, 1080u);
  const tagTALVEXIPMPlayerBasicInfo &gate = players.back();
  EXPECT_EQ(gate.udwPlayerID, 2147483651u);
  EXPECT_EQ(gate.udwWidth, 0u);  // no "Resolution"
  EXPECT_EQ(gate.udwHeight, 0u);

  const std::string ip40(40, '1');
  struct Case {
    std::string data;
    size_t appended;
  } cases[] = {
      {R"({"Num":3,"PlayerBasicInfoList":[{},{},{},{}]})", 3},
      {R"({"Num":5,"PlayerBasicInfoList":[{},{}]})", 2},
      {R"({"Num":0,"PlayerBasicInfoList":[{},{}]})", 0},
      {R"({"Num":2})", 0},
      {R"({"Num":1,"PlayerBasicInfoList":[{"PlayerManagementServerIP":")" + ip40 + R"("}]})", 1},
  };
  for (const Case &c : cases) {
    canned("GET /ZEZE/V1.0/IPM/PlayerBasicInfo", c.data);
    std::list<tagTALVEXIPMPlayerBasicInfo> out;
    ASSERT_EQ(ipm_.getIPMPlayerBasicInfoList(out), 0);
    EXPECT_EQ(out.size(), c.appended) << c.data;
    if (c.data.find(ip40) != std::string::npos) {
      EXPECT_EQ(std::string(out.front().szPlayerManagementServerIP), ip40.substr(0, 31));
    }
  }
}

TEST_F(IpmPlayers, PlayerOrderAndCapability) {
  uint32_t ids[] = {1, 2147483651u};
  struct Case {
    tagTALVEXIPMPlayerOrder order;
    const char *body;
  } cases[] = {
      {{{2, ids}, 3, 80}, R"({"Num":2,"PlayerIDList":[1,-2147483645],"OperateType":3,"Value":80})"},
      {{{0, ids}, 1, 0}, R"({"Num":0,"OperateType":1,"Value":0})"},
      {{{4, nullptr}, 2, 5}, R"({"Num":0,"OperateType":2,"Value":5})"},
  };
  for (Case &c : cases) {
    ASSERT_EQ(ipm_.setIPMPlayerOrder(&c.order), 0);
    expectRequest("PUT", "/ZEZE/V1.0/IPM/Player/Order", Formatted(c.body));
  }

  tagTALVEXIPMServerCapability cap{};
  ASSERT_EQ(ipm_.getIPMCapability(&cap), 0);
  expectRequest("GET", "/ZEZE/V1.0/IPM/ServerCapability", "");
  const tagTALVEXIPMServerCapability want{64, 128, 8, 4, 2000, 32, 16, 5, 3};
  EXPECT_EQ(std::memcmp(&cap, &want, sizeof cap), 0);
  canned("GET /ZEZE/V1.0/IPM/ServerCapability", R"({"MaxPlayerNum":9})");
  cap.udwMaxGatewayNum = 77;
  ASSERT_EQ(ipm_.getIPMCapability(&cap), 0);
  EXPECT_EQ(cap.udwMaxPlayerNum, 9u);
  EXPECT_EQ(cap.udwMaxGatewayNum, 77u);  // missing: kept
}

TEST_F(IpmPlayers, DetailsAndSnapshotPath) {
  tagTALVEXIPMPlayerDetails d{};
  ASSERT_EQ(ipm_.getIPMPlayerDetails(1, &d), 0);
  expectRequest("GET", "/ZEZE/V1.0/IPM/Player/Details/1", "");
  EXPECT_EQ(d.udwStatus, 1u);
  EXPECT_STREQ(d.szModelName, "TP-55");
  EXPECT_STREQ(d.szBrocastingProgram, "Morning");
  EXPECT_STREQ(d.szRunningTime, "3d 4h");
  EXPECT_STREQ(d.szLastOnlineTime, "2026-12-17 08:00:00");
  EXPECT_STREQ(d.szSystemTime, "2026-12-17 09:00:00");
  EXPECT_STREQ(d.szTimeZone, "UTC+01:00");
  EXPECT_STREQ(d.szLanguage, "en");
  EXPECT_EQ(d.udwColorTemperature, 6500u);
  EXPECT_EQ(d.udwBrightness, 80u);
  EXPECT_EQ(d.udwVolume, 30u);
  EXPECT_STREQ(d.szSignal, "wired");
  EXPECT_STREQ(d.szTotalCapacity, "32 GB");
  EXPECT_STREQ(d.szSurplus, "20 GB");

  tagTALVEXIPMPlayerDetails kept{};
  kept.udwVolume = 5;
  const std::string log =
      logOf([&] { EXPECT_EQ(ipm_.getIPMPlayerDetails(4294967295u, &kept), 40004); });
  expectRequest("GET", "/ZEZE/V1.0/IPM/Player/Details/4294967295", "");
  EXPECT_EQ(kept.udwVolume, 5u);
  EXPECT_NE(log.find("(getIPMPlayerDetails) operation fail, retcode : 40004"), std::string::npos)
      << log;

  char path[64];
  ASSERT_EQ(ipm_.getIPMSnapshotPath(1, sizeof path, path), 0);
  expectRequest("GET", "/ZEZE/V1.0/IPM/Player/Details/Snapshot/1", "");
  EXPECT_STREQ(path, "/snapshots/player-1.jpg");
  char small[5];
  ASSERT_EQ(ipm_.getIPMSnapshotPath(1, sizeof small, small), 0);
  EXPECT_STREQ(small, "/sna");

  // No room at all, or no buffer: refused before anything is sent.
  const size_t before = sim_.requestCount();
  for (int32_t len : {0, -1}) {
    std::memset(small, 'k', sizeof small);
    const std::string line = logOf([&] { EXPECT_EQ(ipm_.getIPMSnapshotPath(1, len, small), 102); });
    EXPECT_EQ(small[0], 'k');
    EXPECT_NE(line.find("Invalid param, szSnapshotPath : "), std::string::npos) << line;
  }
  EXPECT_EQ(ipm_.getIPMSnapshotPath(1, 8, nullptr), 102);
  EXPECT_EQ(ipm_.getIPMPlayerDetails(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(IpmPlayers, ProgramsHeldByAPlayer) {
  std::list<tagTALVEXIPMPlayerProgramInfo> held;
  ASSERT_EQ(ipm_.getIPMProgramInfoList(1, held), 0);
  expectRequest("GET", "/ZEZE/V1.0/IPM/Player/1/Program", "");
  ASSERT_EQ(held.size(), 2u);
  EXPECT_STREQ(held.front().szProgramName, "Morning");
  EXPECT_EQ(held.front().udwProgramSize, 1024u);
  EXPECT_EQ(held.front().udwStatus, 1u);
  EXPECT_STREQ(held.front().szSource, "server");
  EXPECT_EQ(held.back().udwStatus, 0u);

  // The choice goes out on one line.
  ASSERT_EQ(ipm_.setIPMProgramByName(1, "Evening"), 0);
  expectRequest("PUT", "/ZEZE/V1.0/IPM/Player/1/Program", R"({"ProgramName":"Evening"})");
  held.clear();
  ASSERT_EQ(ipm_.getIPMProgramInfoList(1, held), 0);
  EXPECT_EQ(held.back().udwStatus, 1u);
  EXPECT_EQ(held.front().udwStatus, 0u);

  tagTALVEXIPMProgramName names[2]{};
  std::strcpy(names[0].szProgramName, "Morning");
  std::memset(names[1].szProgramName, 'n', sizeof names[1].szProgramName);  // no NUL
  tagTALVEXIPMProgramNameList none{2, nullptr};
  ASSERT_EQ(ipm_.deleteProgramByName(1, &none), 0);
  expectRequest("DELETE", "/ZEZE/V1.0/IPM/Player/1/Program", Formatted(R"({"Num":0})"));
  tagTALVEXIPMProgramNameList two{2, names};
  ASSERT_EQ(ipm_.deleteProgramByName(1, &two), 0);
  expectRequest(
      "DELETE", "/ZEZE/V1.0/IPM/Player/1/Program",
      Formatted(R"({"Num":2,"ProgramNameList":["Morning",")" + std::string(512, 'n') + R"("]})"));
  held.clear();
  ASSERT_EQ(ipm_.getIPMProgramInfoList(1, held), 0);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_STREQ(held.front().szProgramName, "Evening");

  struct Case {
    const char *data;
    size_t appended;
  } cases[] = {
      {R"({"PlayerProgramInfoNum":3,"PlayerProgramInfoList":[{},{},{},{},{}]})", 3},
      {R"({"PlayerProgramInfoNum":0,"PlayerProgramInfoList":[{}]})", 0},
      {R"({"PlayerProgramInfoNum":2})", 0},
  };
  for (const Case &c : cases) {
    canned("GET /ZEZE/V1.0/IPM/Player/1/Program", c.data);
    std::list<tagTALVEXIPMPlayerProgramInfo> out;
    ASSERT_EQ(ipm_.getIPMProgramInfoList(1, out), 0);
    EXPECT_EQ(out.size(), c.appended) << c.data;
  }
  EXPECT_EQ(ipm_.setIPMProgramByName(1, nullptr), 102);
  EXPECT_EQ(ipm_.deleteProgramByName(1, nullptr), 102);
}

TEST_F(IpmPlayers, ImmediatePublishing) {
  uint32_t players[] = {1, 2147483651u};
  tagTALVEXIDList to{2, players};
  ASSERT_EQ(ipm_.addImmediatePublishTask(7, 101, &to), 0);
  expectRequest(
      "POST", "/ZEZE/V1.0/IPM/Publish/ImmediatePublish",
      Formatted(R"({"PublishID":7,"ProgramID":101,"PlayerNum":2,"PlayerIDList":[1,-2147483645]})"));
  tagTALVEXIDList nobody{0, players};
  ASSERT_EQ(ipm_.addImmediatePublishTask(8, 102, &nobody), 0);
  expectRequest("POST", "/ZEZE/V1.0/IPM/Publish/ImmediatePublish",
                Formatted(R"({"PublishID":8,"ProgramID":102,"PlayerNum":0})"));

  uint32_t publishIDs[] = {7, 9};
  tagTALVEXIDList stop{2, publishIDs};
  tagTALVEXBatchOperateInfo out[2];
  for (auto &r : out) r = {5, 5, 5};
  tagTALVEXBatchOperateList results{2, 0, out};
  ASSERT_EQ(ipm_.deleteImmediatePublishTask(&stop, &results), 0);
  expectRequest("DELETE", "/ZEZE/V1.0/IPM/Publish/ImmediatePublish",
                Formatted(R"({"PublishIDNum":2,"PublishIDList":[7,9]})"));
  EXPECT_EQ(results.udwNum, 2u);
  EXPECT_EQ(out[0].udwID, 7u);
  EXPECT_EQ(out[0].udwResultCode, 0u);
  EXPECT_EQ(out[1].udwID, 9u);
  EXPECT_EQ(out[1].udwResultCode, 40004u);
  EXPECT_EQ(out[0].udwReqSeq, 5u);

  struct Case {
    const char *name;
    tagTALVEXIDList ids;
    uint32_t room;  // entries on entry
    const char *body;
    const char *data;
    uint32_t num;
    int written;
  } cases[] = {
      {"1 announced, 2 results",
       {2, publishIDs},
       2,
       R"({"PublishIDNum":2,"PublishIDList":[7,9]})",
       R"({"Num":1,"Result":[{"ID":7,"ResultCode":3},{"ID":9,"ResultCode":4}]})",
       1,
       1},
      {"no results", {0, publishIDs}, 2, R"({"PublishIDNum":0})", R"({"Num":2})", 0, 0},
      {"more results than room",
       {2, publishIDs},
       1,
       R"({"PublishIDNum":2,"PublishIDList":[7,9]})",
       R"({"Num":2,"Result":[{"ID":7,"ResultCode":3},{"ID":9,"ResultCode":4}]})",
       1,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("DELETE /ZEZE/V1.0/IPM/Publish/ImmediatePublish", c.data);
    for (auto &r : out) r = {5, 5, 5};
    tagTALVEXIDList ids = c.ids;
    tagTALVEXBatchOperateList list{c.room, 0, out};
    ASSERT_EQ(ipm_.deleteImmediatePublishTask(&ids, &list), 0);
    expectRequest("DELETE", "/ZEZE/V1.0/IPM/Publish/ImmediatePublish", Formatted(c.body));
    EXPECT_EQ(list.udwNum, c.num);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(out[i].udwResultCode != 5, i < c.written) << i;
  }
  EXPECT_EQ(ipm_.addImmediatePublishTask(1, 2, nullptr), 102);
  EXPECT_EQ(ipm_.deleteImmediatePublishTask(&stop, nullptr), 102);
}

TEST_F(IpmPlayers, PublishingRecordsPageByPage) {
  tagTALVEXQueryCond conds[1]{};
  conds[0] = {2, 1, "Hall"};
  tagTALVEXIPMPublishQuery q{3, 0, 1, conds};
  std::list<tagTALVEXIPMPublishInfo> records;
  tagTALVEXQueryResultInfo page{};
  ASSERT_EQ(ipm_.getPublishInfoList(1, &q, records, &page), 0);
  expectRequest(
      "POST", "/ZEZE/V1.0/IPM/Publish/QueryByCondition/1?Limit=3&Offset=0",
      Formatted(R"({"Num":1,"QueryInfoList":[{"QryType":2,"QryCondition":1,"QryData":"Hall"}]})"));
  EXPECT_EQ(page.udwTotal, 5u);
  EXPECT_EQ(page.udwNum, 3u);
  q.dwOffset = 3;
  ASSERT_EQ(ipm_.getPublishInfoList(1, &q, records, &page), 0);
  EXPECT_EQ(page.udwOffset, 3u);
  EXPECT_EQ(page.udwNum, 2u);
  ASSERT_EQ(records.size(), 5u);
  uint32_t i = 1;
  for (const tagTALVEXIPMPublishInfo &r : records) {
    EXPECT_EQ(r.udwPublishID, i);
    EXPECT_STREQ(r.szPlayerName, "Hall");
    EXPECT_EQ(r.udwProgramID, 100 + i);
    EXPECT_EQ(std::string(r.szProgramName), "P" + std::to_string(i));
    EXPECT_STREQ(r.szPublishUserName, "admin");
    EXPECT_EQ(r.udwStatus, i % 3);
    EXPECT_EQ(r.udwPublishTime, 1700000000 + i);
    EXPECT_EQ(r.udwPlanID, i * 10);
    EXPECT_EQ(r.udwPlanType, 1u);
    EXPECT_EQ(std::string(r.szPlayDate), "2026-12-0" + std::to_string(i));
    EXPECT_STREQ(r.szPlayTime, "08:00-09:00");
    EXPECT_STREQ(r.szPlayWeek, "1,2,3");
    EXPECT_EQ(std::string(r.szComment), "c" + std::to_string(i));
    ++i;
  }

  tagTALVEXIPMPublishQuery bare{20, 40, 2, nullptr};
  ASSERT_EQ(ipm_.getPublishInfoList(1, &bare, records, &page), 0);
  expectRequest("POST", "/ZEZE/V1.0/IPM/Publish/QueryByCondition/1?Limit=20&Offset=40",
                Formatted(R"({"Num":2,"QueryInfoList":[{},{}]})"));
  tagTALVEXIPMPublishQuery negative{20, -1, 0, nullptr};
  ASSERT_EQ(ipm_.getPublishInfoList(4294967295u, &negative, records, &page), 0);
  expectRequest("POST", "/ZEZE/V1.0/IPM/Publish/QueryByCondition/4294967295?Limit=20&Offset=-1",
                Formatted(R"({"Num":0,"QueryInfoList":[]})"));

  canned("POST /ZEZE/V1.0/IPM/Publish/QueryByCondition/1",
         R"({"Total":8,"Offset":6,"Num":0,"PublishInfoList":[{"PublishID":1}]})");
  std::list<tagTALVEXIPMPublishInfo> none;
  ASSERT_EQ(ipm_.getPublishInfoList(1, &q, none, &page), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(page.udwTotal, 8u);
  EXPECT_EQ(page.udwOffset, 6u);
  canned("POST /ZEZE/V1.0/IPM/Publish/QueryByCondition/1",
         R"({"Total":8,"Offset":6,"Num":2,"PublishInfoList":[{"PublishID":1}]})");
  ASSERT_EQ(ipm_.getPublishInfoList(1, &q, none, &page), 0);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(page.udwNum, 1u);
  EXPECT_EQ(none.front().udwPlanType, 0u);  // no "PlanTimeInfo"
  EXPECT_EQ(ipm_.getPublishInfoList(1, nullptr, none, &page), 102);
}

}  // namespace
}  // namespace ns_RirIRE
