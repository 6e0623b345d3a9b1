// The system family's organisation tree, alarm history and video
// capability operations against the simulated device: what each sends
// (method, path, body in member order), every field it fills, its codes and
// how the capability pages end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class SystemOrg : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sys_.init(&cache_);
    sys_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"org":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  // Offsets of the capability pages asked for, in order.
  std::vector<std::string> pageQueries() {
    std::vector<std::string> out;
    for (const auto &r : sim_.requests()) {
      const auto q = r.first.find("?Limit=");
      if (q != std::string::npos) out.push_back(r.first.substr(q + 1));
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSystemZEZE sys_;
  zeze_test::FamilyProbe probe_{sim_};
};

TEST_F(SystemOrg, RequestsBodiesAndCodes) {
  tagstTALVEXOrgFindCond byRoot{0, 1, 0};
  tagstTALVEXOrgFindCond byType{1, 0, 1};
  COrgQryList orgs;
  tagstTALVEXQueryInfo conds[1] = {{1, 2, "North"}};
  tagstTALVEXOrgQueryCond qc{10, 0, 1, conds, 1};
  tagstTALVEXQueryResultInfo page{};
  uint32_t ids[8] = {};
  tagstTALVEXOrgChnShortInfo chn{2, 8, ids};
  uint32_t newIds[2] = {21, 22};
  tagstTALVEXOrgChnShortInfo setChn{3, 2, newIds};
  tagstTALVEXOrgDetailInfo node{};
  node.dwPID = 1;
  node.dwType = 2;
  std::strcpy(node.szName, "East");
  std::strcpy(node.szDesc, "east site");
  uint32_t created = 0;
  tagstTALVEXOrgDetailInfo one{};
  one.dwID = 2;
  uint32_t delIds[1] = {4};
  tagstTALVEXOrgDeleteInfo del{1, delIds, 7};
  tagstTALVEXBatchResultInfo results[1] = {};
  tagstTALVEXBatchResultList delResult{0, 0, results};
  tagTALVEXAlarmFindCond alarmCond{1, 1600000000, 1750000000};
  CAlarmQryList alarms;
  tagTALVEXVideoDetailCapabilityInfo cap{};
  std::list<tagTALVEXVideoDetailCapabilityInfo> caps;
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"getOrgList by root", [&] { return sys_.getOrgList(&byRoot, &orgs); }, "GET",
       "/ZEZE/V1.0/System/Org/OrgList?RootID=1", ""},
      {"getOrgList by type", [&] { return sys_.getOrgList(&byType, &orgs); }, "GET",
       "/ZEZE/V1.0/System/Org/OrgList?Type=1", ""},
      {"getOrgListByCondition", [&] { return sys_.getOrgListByCondition(&qc, &orgs, &page); },
       "POST", "/ZEZE/V1.0/System/Org/QueryByCondition?Limit=10&Offset=0",
       R"({"Num":1,"QueryInfoList":[{"QryType":1,"QryCondition":2,"QryData":"North"}],)"
       R"("Recursion":1})"},
      {"getOrgChnInfo", [&] { return sys_.getOrgChnInfo(2, &chn); }, "GET",
       "/ZEZE/V1.0/System/Org/2/Channels", ""},
      {"modifyOrgChnInfo", [&] { return sys_.modifyOrgChnInfo(&setChn); }, "PUT",
       "/ZEZE/V1.0/System/Org/3/Channels", R"({"OrgID":3,"Num":2,"ChannelIDs":[21,22]})"},
      {"addOrgInfo", [&] { return sys_.addOrgInfo(&node, &created); }, "POST",
       "/ZEZE/V1.0/System/Org", R"({"ID":0,"PID":1,"Name":"East","Desc":"east site","Type":2})"},
      {"modifyOrgInfo", [&] { return sys_.modifyOrgInfo(&one); }, "PUT", "/ZEZE/V1.0/System/Org/2",
       R"({"ID":2,"PID":0,"Name":"","Desc":"","Type":0})"},
      {"getOrgInfo", [&] { return sys_.getOrgInfo(&one); }, "GET", "/ZEZE/V1.0/System/Org/2", ""},
      {"batchDeleteOrgInfo", [&] { return sys_.batchDeleteOrgInfo(&del, &delResult); }, "DELETE",
       "/ZEZE/V1.0/System/Org", R"({"Num":1,"IDs":[4],"Type":7})"},
      {"getAlarmInfoList", [&] { return sys_.getAlarmInfoList(1, &alarmCond, &alarms); }, "GET",
       "/ZEZE/V1.0/Channel/1/Alarm/Query?Begin=1600000000&End=1750000000", ""},
      {"getVideoDetailCap", [&] { return sys_.getVideoDetailCap(2, &cap); }, "GET",
       "/ZEZE/V1.0/Channels/2/System/VideoDetailCapabilityInfo", ""},
      {"getVideoDetailCapList", [&] { return sys_.getVideoDetailCapList(caps); }, "GET",
       "/ZEZE/V1.0/Channels/System/VideoDetailCapabilityInfo?Limit=500&Offset=0", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    if (*op.body) {
      EXPECT_EQ(s.compact(), op.body);
    } else {
      EXPECT_EQ(s.body, "");
    }
  }
  EXPECT_EQ(created, 5u);
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
  // A query mode other than 0 and 1 sends nothing.
  const size_t before = sim_.requestCount();
  tagstTALVEXOrgFindCond bad{0, 0, 2};
  EXPECT_EQ(sys_.getOrgList(&bad, &orgs), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(SystemOrg, OrgListsReadEveryFieldAndTheirCodes) {
  tagstTALVEXOrgFindCond all{0, 0, 0};
  COrgQryList orgs;
  ASSERT_EQ(sys_.getOrgList(&all, &orgs), 0);
  ASSERT_EQ(orgs.m_lstOrgInfo.size(), 4u);
  auto it = std::next(orgs.m_lstOrgInfo.begin(), 2);
  EXPECT_EQ(it->dwID, 3);
  EXPECT_EQ(it->dwPID, 2);
  EXPECT_EQ(it->dwType, 1);
  EXPECT_STREQ(it->szName, "North gate");
  EXPECT_STREQ(it->szDesc, "");  // no "Desc" in the reply
  EXPECT_EQ(it->udwTime, 102u);
  EXPECT_STREQ(it->szUserName, "ops");
  struct Case {
    const char *knobs;
    int rc;
  } cases[] = {
      {R"("missing":["Num"])", 205},
      {R"("missing":["Orgs"])", 204},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    knobs(c.knobs);
    COrgQryList l;
    EXPECT_EQ(sys_.getOrgList(&all, &l), c.rc);
    EXPECT_TRUE(l.m_lstOrgInfo.empty());
  }
  knobs(R"("missing":[])");

  // A page that claims more than it holds reports what it appended.
  tagstTALVEXOrgQueryCond qc{500, 0, 0, nullptr, 0};
  tagstTALVEXQueryResultInfo page{};
  knobs(R"("num_off":2)");
  COrgQryList q;
  ASSERT_EQ(sys_.getOrgListByCondition(&qc, &q, &page), 0);
  EXPECT_EQ(page.dwNum, 4);
  EXPECT_EQ(page.udwTotal, 4u);
  EXPECT_EQ(page.udwOffset, 0u);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(s.compact(), R"({"Num":0,"Recursion":0})");
  knobs(R"("missing":["OrgInfoList"])");
  COrgQryList none;
  ASSERT_EQ(sys_.getOrgListByCondition(&qc, &none, &page), 0);
  EXPECT_EQ(page.dwNum, 0);
  EXPECT_TRUE(none.m_lstOrgInfo.empty());
}

TEST_F(SystemOrg, OrgChannelsAnswer130WithTheCountThenFill) {
  tagstTALVEXOrgChnShortInfo info{0, 0, nullptr};
  ASSERT_EQ(sys_.getOrgChnInfo(2, &info), 130);
  EXPECT_EQ(info.dwOrgID, 2);
  ASSERT_EQ(info.dwNum, 4);
  std::vector<uint32_t> ids(info.dwNum, 0);
  info.pudwChannelIDs = ids.data();
  ASSERT_EQ(sys_.getOrgChnInfo(2, &info), 0);
  EXPECT_EQ(ids, (std::vector<uint32_t>{11, 12, 13, 14}));
  tagstTALVEXOrgChnShortInfo empty{0, 4, ids.data()};
  EXPECT_EQ(sys_.getOrgChnInfo(9, &empty), 205);
  knobs(R"("missing":["ChannelIDs"])");
  EXPECT_EQ(sys_.getOrgChnInfo(2, &info), 204);
}

TEST_F(SystemOrg, NodesAddChangeReadAndDelete) {
  tagstTALVEXOrgDetailInfo node{};
  node.dwPID = 2;
  std::strcpy(node.szName, "Dock");
  uint32_t id = 77;
  ASSERT_EQ(sys_.addOrgInfo(&node, &id), 0);
  EXPECT_EQ(id, 5u);
  knobs(R"("missing":["CreatedID"])");
  uint32_t kept = 77;
  ASSERT_EQ(sys_.addOrgInfo(&node, &kept), 0);
  EXPECT_EQ(kept, 77u);
  knobs(R"("missing":[])");
  tagstTALVEXOrgDetailInfo back{};
  back.dwID = 5;
  std::strcpy(back.szDesc, "kept when missing");
  ASSERT_EQ(sys_.getOrgInfo(&back), 0);
  EXPECT_EQ(back.dwPID, 2);
  EXPECT_STREQ(back.szName, "Dock");
  EXPECT_STREQ(back.szUserName, "admin");
  EXPECT_EQ(back.udwTime, 200u);

  uint32_t ids[3] = {5, 6, 99};
  tagstTALVEXOrgDeleteInfo del{3, ids, 0};
  tagstTALVEXBatchResultInfo results[3] = {};
  tagstTALVEXBatchResultList list{0, 0, results};
  ASSERT_EQ(sys_.batchDeleteOrgInfo(&del, &list), 0);
  EXPECT_EQ(list.dwStatus, 0);
  EXPECT_EQ(list.dwNum, 3);
  EXPECT_EQ(results[0].dwID, 5);
  EXPECT_EQ(results[0].dwResultCode, 0);
  EXPECT_EQ(results[2].dwID, 99);
  EXPECT_EQ(results[2].dwResultCode, 1);
  knobs(R"("missing":["Result"])");
  EXPECT_EQ(sys_.batchDeleteOrgInfo(&del, &list), 204);
  // A reply with more results than IDs sent fills no more entries.
  knobs(R"("num_off":5)");
  tagstTALVEXBatchResultInfo one[1] = {};
  tagstTALVEXOrgDeleteInfo single{1, ids, 0};
  tagstTALVEXBatchResultList l1{0, 0, one};
  ASSERT_EQ(sys_.batchDeleteOrgInfo(&single, &l1), 0);
  EXPECT_EQ(one[0].dwID, 5);
}

TEST_F(SystemOrg, AlarmHistoryCountsAndTypes) {
  tagTALVEXAlarmFindCond cond{1, 0, 1900000000};
  CAlarmQryList list;
  ASSERT_EQ(sys_.getAlarmInfoList(1, &cond, &list), 0);
  ASSERT_EQ(list.m_lstAlarmInfo.size(), 3u);
  EXPECT_EQ(list.m_lstAlarmInfo.front().ddwTime, 1700000000);
  EXPECT_EQ(list.m_lstAlarmInfo.front().dwAlarmType, 1);
  EXPECT_EQ(std::next(list.m_lstAlarmInfo.begin())->dwAlarmType, 11);
  struct Case {
    const char *name, *alarms, *knobs;
    int rc;
    size_t size;
  } cases[] = {
      {"Nums 3, 2 items",
       R"("alarms":{"1":[{"Time":1,"Type":"StorageIsFull"},{"Time":2,"Type":"StorageIsFull"}]})",
       R"("num_off":1)", 0, 2},
      {"Num instead of Nums", R"("alarms":{"1":[{"Time":1,"Type":"StorageIsFull"}]})",
       R"("missing":["Nums"])", 11, 0},
      {"unknown second type",
       R"("alarms":{"1":[{"Time":1,"Type":"StorageIsFull"},{"Time":2,"Type":"Nope"}]})", "", 11, 1},
      {"no list", R"("alarms":{"1":[{"Time":1,"Type":"StorageIsFull"}]})",
       R"("missing":["AlarmInfoList"])", 204, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(c.alarms);
    knobs(c.knobs);
    CAlarmQryList l;
    EXPECT_EQ(sys_.getAlarmInfoList(1, &cond, &l), c.rc);
    EXPECT_EQ(l.m_lstAlarmInfo.size(), c.size);
  }
}

TEST_F(SystemOrg, CapabilitiesOfOneChannelAndAllInPages) {
  tagTALVEXVideoDetailCapabilityInfo one{};
  one.dwID = 42;
  one.stSmartCapability.udwIsAttributeOverlaySupported = 9;
  ASSERT_EQ(sys_.getVideoDetailCap(3, &one), 0);
  EXPECT_EQ(one.dwID, 42);
  EXPECT_EQ(one.stSmartCapability.udwIsAttributeOverlaySupported, 9u);
  EXPECT_EQ(one.stPTZCapability.bIsPTZSupported, 1);
  EXPECT_EQ(one.stPTZCapability.bIsTrackSupported, 0);
  EXPECT_EQ(one.stVideoCapability.bIsImageSettingsSupported, 1);
  EXPECT_EQ(one.stVideoCapability.bSupportCorrectCfg, 1);
  EXPECT_EQ(one.stPlayBackCapability.bIsStepSupported, 1);
  EXPECT_EQ(one.stSmartCapability.bIsVehicleRecognitionSupported, 1);
  EXPECT_EQ(one.stSmartCapability.bIsFaceDetectionSupported, 1);
  EXPECT_EQ(one.stSmartCapability.udwIsBoxDomeLinkageSupported, 2u);

  state(R"("capabilities":1200)");
  std::list<tagTALVEXVideoDetailCapabilityInfo> caps;
  ASSERT_EQ(sys_.getVideoDetailCapList(caps), 0);
  EXPECT_EQ(caps.size(), 1200u);
  EXPECT_EQ(caps.back().dwID, 1200);
  EXPECT_EQ(caps.back().stSmartCapability.udwIsAttributeOverlaySupported, 1u);
  EXPECT_EQ(pageQueries(), (std::vector<std::string>{"Limit=500&Offset=0", "Limit=500&Offset=500",
                                                     "Limit=500&Offset=1000"}));
  struct Case {
    const char *name, *state, *knobs;
    int rc;
    size_t size;
    size_t pages;
  } cases[] = {
      {"Num 0 below Total ends", R"("capabilities":1200,"caps_empty_from":500)", "", 0, 500, 2},
      {"no Total", R"("capabilities":3)", R"("missing":["Total"])", 205, 0, 1},
      {"no list", R"("capabilities":3)", R"("missing":["VideoDetailCapabilityInfoList"])", 204, 0,
       1},
      {"Num above the items", R"("capabilities":3)", R"("num_off":1)", 204, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    state(c.state);
    knobs(c.knobs);
    std::list<tagTALVEXVideoDetailCapabilityInfo> l;
    EXPECT_EQ(sys_.getVideoDetailCapList(l), c.rc);
    EXPECT_EQ(l.size(), c.size);
    EXPECT_EQ(pageQueries().size(), c.pages);
  }
}

}  // namespace
}  // namespace ns_RirIRE
