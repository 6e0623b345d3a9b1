// The storage family's recording schedules against the simulated device:
// what each operation sends, the schedule as the app writes it read back,
// the caps on days and sections, the codes, and batch results kept within
// the entries sent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_batch_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class StorageSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    st_.init(&cache_);
    st_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"io":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CStorageZEZE st_;
  zeze_test::FamilyProbe probe_{sim_};
};

// The schedule the app's record plan screen writes: 10 s before, 60 s after,
// whole days continuous or on motion, Sunday without recording.
std::unique_ptr<tagTALVEXRecordPlanCfgInfo> appPlan() {
  auto p = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
  std::memset(p.get(), 0, sizeof(*p));
  p->bEnabled = true;
  p->udwPreRecordTime = 10;
  p->udwPostRecordTime = 60;
  p->stWeekPlan.bEnabled = true;
  p->stWeekPlan.udwNum = 7;
  for (uint32_t i = 0; i < 7; ++i) {
    tagTALVEXRecordDayPlan &d = p->stWeekPlan.astDays[i];
    d.udwID = i + 1;
    d.udwSectionNum = 1;
    std::strcpy(d.astSections[0].szBegin, "00:00:00");
    std::strcpy(d.astSections[0].szEnd, "24:00:00");
    d.astSections[0].udwArmingType = i % 2;
  }
  p->stWeekPlan.astDays[6].udwSectionNum = 0;
  p->stWeekPlan.astDays[6].astSections[0] = {};
  p->stWeekPlan.astDays[6].astSections[0].udwArmingType = 5;
  p->udwTimeTemplateID = 3;
  return p;
}

TEST_F(StorageSchedule, RequestsBodiesAndCodes) {
  auto plan = appPlan();
  std::list<tagTALVEXRecordPlanCfgInfo> list;
  tagTALVEXRecordPlanCfgInfo adds[2]{};
  adds[0].udwReqSeq = 1;
  adds[0].udwID = 5;
  adds[0].bEnabled = true;
  adds[0].udwTimeTemplateID = 2;
  adds[1].udwReqSeq = 2;
  adds[1].udwID = 6;
  tagstTALVEXRecordPlanList addList{2, adds};
  tagTALVEXBatchOperateResultInfo results[2]{};
  tagTALVEXBatchOperateResultList res{0, 0, results};
  uint32_t ids[2] = {5, 6};
  tagstTALVEXPlanIDList idList{2, ids};
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"setVideoPlanConfig", [&] { return st_.setVideoPlanConfig(2, plan.get()); }, "PUT",
       "/ZEZE/V1.0/Channels/2/Storage/Schedule/Record", nullptr},
      {"getVideoPlanConfig", [&] { return st_.getVideoPlanConfig(2, plan.get()); }, "GET",
       "/ZEZE/V1.0/Channels/2/Storage/Schedule/Record", ""},
      {"getRecordScheduleList", [&] { return st_.getRecordScheduleList(list); }, "GET",
       "/ZEZE/V1.0/Channels/Storage/Schedule/Record", ""},
      {"addRecordPlan", [&] { return st_.addRecordPlan(&addList, &res); }, "POST",
       "/ZEZE/V1.0/Channels/Storage/Schedule/Record",
       R"({"Num":2,"RecordScheduleInfoList":[{"ReqSeq":1,"ID":5,"Enabled":1,"TimeTemplateID":2},)"
       R"({"ReqSeq":2,"ID":6,"Enabled":0,"TimeTemplateID":0}]})"},
      {"deletePlan", [&] { return st_.deletePlan(&idList, &res); }, "DELETE",
       "/ZEZE/V1.0/Channels/Storage/Schedule/Record", R"({"Num":2,"IDList":[5,6]})"},
      {"setPlanStatus", [&] { return st_.setPlanStatus(&idList, true); }, "PUT",
       "/ZEZE/V1.0/Channels/Storage/Schedule/Record/Status",
       R"({"Num":2,"Enabled":1,"IDList":[5,6]})"},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    if (op.body == nullptr) {
      EXPECT_EQ(s.members(), "Enabled,IsRedundantStorage,RecordRule,WeekPlan,TimeTemplateID");
      EXPECT_EQ(s.body.find('\n'), std::string::npos);
      EXPECT_NE(s.body.find(R"("Enabled":1,"IsRedundantStorage":0,)"
                            R"("RecordRule":{"PreRecordTime":10,"PostRecordTime":60},)"
                            R"("WeekPlan":{"Enabled":1,"Num":7,"Days":[{"ID":1,"Num":1,)"
                            R"("TimeSectionInfos":[{"Begin":"00:00:00","End":"24:00:00",)"
                            R"("ArmingType":0}]})"),
                std::string::npos);
      EXPECT_NE(s.body.find(R"({"ID":7,"Num":0,"TimeSectionInfos":[]}]},"TimeTemplateID":3})"),
                std::string::npos);
    } else {
      EXPECT_EQ(s.body, op.body);
    }
  }
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    res.udwNum = 77;
    EXPECT_EQ(op.call(), 60005);
    EXPECT_EQ(res.udwNum, 77u);  // a failed batch leaves the results
  }
  knobs(R"("status":null)");
  // Empty batches send the count alone.
  tagstTALVEXPlanIDList none{0, ids};
  tagstTALVEXRecordPlanList noPlans{2, nullptr};
  ASSERT_EQ(st_.setPlanStatus(&none, true), 0);
  Seen a;
  probe_.last(a);
  EXPECT_EQ(a.body, R"({"Num":0})");
  ASSERT_EQ(st_.addRecordPlan(&noPlans, &res), 0);
  Seen b;
  probe_.last(b);
  EXPECT_EQ(b.body, R"({"Num":0})");
}

TEST_F(StorageSchedule, TheAppsPlanRoundTrips) {
  auto plan = appPlan();
  ASSERT_EQ(st_.setVideoPlanConfig(4, plan.get()), 0);
  for (const char *k : {R"("true":false)", R"("true":true)"}) {
    SCOPED_TRACE(k);
    knobs(k);
    auto back = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
    std::memset(back.get(), 0, sizeof(*back));
    ASSERT_EQ(st_.getVideoPlanConfig(4, back.get()), 0);
    EXPECT_STREQ(back->szTimeTemplateName, "All day");
    std::memset(back->szTimeTemplateName, 0, sizeof(back->szTimeTemplateName));
    // The empty day sent no section, so its arming type 5 does not come back.
    auto expect = appPlan();
    expect->stWeekPlan.astDays[6].astSections[0].udwArmingType = 0;
    EXPECT_EQ(std::memcmp(expect.get(), back.get(), sizeof(*back)), 0);
  }
}

TEST_F(StorageSchedule, CapsCountsAndMissingParts) {
  // Written with 12 days, one of 12 sections: the counts go out, 8 of each.
  auto plan = appPlan();
  plan->stWeekPlan.udwNum = 12;
  plan->stWeekPlan.astDays[0].udwSectionNum = 12;
  ASSERT_EQ(st_.setVideoPlanConfig(1, plan.get()), 0);
  {
    Seen s;
    probe_.last(s);
    const cJSON *week = cJSON_GetObjectItem(s.doc, "WeekPlan");
    EXPECT_EQ(cJSON_GetObjectItem(week, "Num")->valueint, 12);
    const cJSON *days = cJSON_GetObjectItem(week, "Days");
    ASSERT_EQ(cJSON_GetArraySize(days), 8);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(days->child, "TimeSectionInfos")), 8);
  }
  // Read back 9 days of 9 sections: 8 slots each, counts the device's.
  std::string days;
  for (int i = 0; i < 9; ++i) {
    std::string secs;
    for (int j = 0; j < 9; ++j) {
      secs += std::string(j ? "," : "") + R"({"Begin":"B)" + std::to_string(j) + R"(","End":")" +
              std::string(70, 'e') + R"(","ArmingType":)" + std::to_string(j) + "}";
    }
    days += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i + 1) +
            R"(,"Num":9,"TimeSectionInfos":[)" + secs + "]}";
  }
  state(R"("schedules":{"1":{"Enabled":0,"IsRedundantStorage":1,"TimeTemplateID":4,)"
        R"("RecordRule":{"PreRecordTime":5,"PostRecordTime":4294967295},)"
        R"("WeekPlan":{"Enabled":0,"Num":9,"Days":[)" +
        days + "]}}}");
  auto back = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
  std::memset(back.get(), 0x5a, sizeof(*back));
  const std::string tail(back->szReserved3, sizeof(back->szReserved3));
  ASSERT_EQ(st_.getVideoPlanConfig(1, back.get()), 0);
  EXPECT_FALSE(back->bEnabled);
  EXPECT_TRUE(back->bIsRedundantStorage);
  EXPECT_EQ(back->udwPreRecordTime, 5u);
  EXPECT_EQ(back->udwPostRecordTime, 4294967295u);
  EXPECT_EQ(back->udwTimeTemplateID, 4u);
  EXPECT_EQ(back->stWeekPlan.udwNum, 9u);
  EXPECT_EQ(back->stWeekPlan.astDays[7].udwID, 8u);
  EXPECT_EQ(back->stWeekPlan.astDays[7].udwSectionNum, 9u);
  EXPECT_STREQ(back->stWeekPlan.astDays[7].astSections[7].szBegin, "B7");
  EXPECT_EQ(std::string(back->stWeekPlan.astDays[7].astSections[7].szEnd), std::string(63, 'e'));
  EXPECT_EQ(back->stWeekPlan.astDays[7].astSections[7].udwArmingType, 7u);
  EXPECT_EQ(std::string(back->szReserved3, sizeof(back->szReserved3)), tail);

  struct Case {
    const char *name, *schedule;
    int rc;
    bool weekTouched;
  } cases[] = {
      {"no WeekPlan", R"({"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":8})", 0, false},
      {"WeekPlan without Num",
       R"({"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":8,"RecordRule":)"
       R"({"PreRecordTime":7,"PostRecordTime":8},"WeekPlan":{"Enabled":1,"Days":[]}})",
       113, true},
      {"WeekPlan without Days",
       R"({"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":8,"WeekPlan":{"Enabled":1,"Num":2}})",
       204, true},
      {"a day without sections is passed over",
       R"({"Enabled":1,"IsRedundantStorage":1,"TimeTemplateID":8,"WeekPlan":{"Enabled":1,"Num":2,)"
       R"("Days":[{"ID":3,"Num":1},{"ID":4,"Num":1,"TimeSectionInfos":[{"Begin":"x"}]}]}})",
       0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("schedules":{"1":)" + std::string(c.schedule) + "}");
    auto p = std::make_unique<tagTALVEXRecordPlanCfgInfo>();
    std::memset(p.get(), 0, sizeof(*p));
    p->stWeekPlan.udwNum = 99;
    EXPECT_EQ(st_.getVideoPlanConfig(1, p.get()), c.rc);
    EXPECT_TRUE(p->bEnabled);
    EXPECT_TRUE(p->bIsRedundantStorage);
    EXPECT_EQ(p->udwTimeTemplateID, 8u);
    EXPECT_EQ(p->stWeekPlan.bEnabled, c.weekTouched);
    if (std::string(c.name) == "a day without sections is passed over") {
      EXPECT_EQ(p->stWeekPlan.astDays[0].udwID, 3u);
      EXPECT_STREQ(p->stWeekPlan.astDays[1].astSections[0].szBegin, "x");
    }
  }
}

TEST_F(StorageSchedule, ListsAndBatchResults) {
  std::list<tagTALVEXRecordPlanCfgInfo> list;
  ASSERT_EQ(st_.getRecordScheduleList(list), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.back().udwID, 2u);
  EXPECT_EQ(list.back().udwPostRecordTime, 60u);
  EXPECT_EQ(list.back().stWeekPlan.udwNum, 7u);

  struct Case {
    const char *name, *state, *knobs;
    int rc;
    size_t size;
  } cases[] = {
      {"second lacks Days",
       R"("schedules":{"1":null,"2":{"Enabled":1,"IsRedundantStorage":0,"TimeTemplateID":1,)"
       R"("WeekPlan":{"Enabled":1,"Num":1}}})",
       "", 204, 1},
      {"Num 0", R"("schedules":{"1":null})", R"("num_off":-1)", 11, 0},
      {"no list", R"("schedules":{"1":null})", R"("missing":["RecordScheduleInfoList"])", 204, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(c.state);
    knobs(R"("num_off":0,"missing":[])");
    if (*c.knobs) knobs(c.knobs);
    std::list<tagTALVEXRecordPlanCfgInfo> l;
    EXPECT_EQ(st_.getRecordScheduleList(l), c.rc);
    EXPECT_EQ(l.size(), c.size);
  }
  knobs(R"("num_off":0,"missing":[])");
  state(R"("schedules":{"1":null})");

  // Results: at most the entries sent, whatever the device reports.
  tagTALVEXRecordPlanCfgInfo adds[2]{};
  adds[0].udwReqSeq = 11;
  adds[0].udwID = 1;  // already planned: result code 1
  adds[1].udwReqSeq = 12;
  adds[1].udwID = 6;
  tagstTALVEXRecordPlanList addList{2, adds};
  tagTALVEXBatchOperateResultInfo results[3]{};
  results[2].udwID = 4242;
  tagTALVEXBatchOperateResultList res{0, 9, results};
  state(R"("extra_results":3)");
  ASSERT_EQ(st_.addRecordPlan(&addList, &res), 0);
  EXPECT_EQ(res.udwNum, 2u);
  EXPECT_EQ(res.udwStatus, 0u);
  EXPECT_EQ(results[0].udwSeq, 11u);
  EXPECT_EQ(results[0].udwResultCode, 1u);
  EXPECT_EQ(results[1].udwSeq, 12u);
  EXPECT_EQ(results[1].udwID, 6u);
  EXPECT_EQ(results[2].udwID, 4242u);  // never written

  state(R"("extra_results":0,"schedules":{"1":null,"6":null})");
  knobs(R"("num_off":1)");  // "Num" 3 over a "Result" of 2
  uint32_t ids[2] = {6, 8};
  tagstTALVEXPlanIDList idList{2, ids};
  results[0].udwSeq = 77;
  ASSERT_EQ(st_.deletePlan(&idList, &res), 0);
  EXPECT_EQ(res.udwNum, 2u);
  EXPECT_EQ(results[0].udwSeq, 77u);  // a delete reads no sequence
  EXPECT_EQ(results[0].udwID, 6u);
  EXPECT_EQ(results[0].udwResultCode, 0u);
  EXPECT_EQ(results[1].udwID, 8u);
  EXPECT_EQ(results[1].udwResultCode, 1u);
  knobs(R"("num_off":0,"missing":["Result"])");
  ASSERT_EQ(st_.deletePlan(&idList, &res), 0);
  EXPECT_EQ(res.udwNum, 0u);
}

}  // namespace
}  // namespace ns_RirIRE
