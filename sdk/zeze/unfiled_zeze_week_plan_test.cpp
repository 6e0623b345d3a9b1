// The unfiled family's arming schedules against the simulated device: the
// path each command and event code names, the body members in order with
// counts kept and lists capped, every field read back, the text widths and
// the missing-list codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class UnfiledWeekPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    unf_.init(&cache_);
    unf_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"io":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CUnfiledZEZE unf_;
  zeze_test::FamilyProbe probe_{sim_};
};

constexpr const char *kMotion = "/ZEZE/V1.0/Channels/3/Alarm/MotionDetection/WeekPlan";
constexpr const char *kMotionPlan = "/ZEZE/V1.0/Channel/3/Plan/WeekPlan/MotionDetect";

TEST(WeekPlanLookups, CommandsAndEventCodes) {
  struct Case {
    uint32_t code;
    int rc;
    const char *text;
  };
  const Case urls[] = {
      {280, 0, "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/WeekPlan"},
      {281, 0, "/ZEZE/V1.0/Channels/%d/Alarm/MotionDetection/WeekPlan"},
      {293, 0, "/ZEZE/V1.0/Channels/%d/Alarm/TamperDetection/WeekPlan"},
      {302, 0, "/ZEZE/V1.0/Channels/%d/Smart/FaceDetection/WeekPlans"},
      {303, 0, "/ZEZE/V1.0/Channels/%d/Smart/FaceDetection/WeekPlans"},
      {294, -1, ""},
      {297, -1, ""},
      {279, -1, ""},
      {304, -1, ""},
  };
  for (const Case &c : urls) {
    SCOPED_TRACE(c.code);
    std::string out;
    EXPECT_EQ(getWeekPlanURL(c.code, out), c.rc);
    EXPECT_EQ(out, c.text);
  }
  const Case events[] = {
      {1, 0, "MotionDetect"},
      {7, 0, "IntrosionZone"},
      {17, 0, "ScenceChange"},
      {22, 0, "SDStorage"},
      {0, -1, ""},
      {23, -1, ""},
  };
  for (const Case &c : events) {
    SCOPED_TRACE(c.code);
    std::string out;
    EXPECT_EQ(getWeekPlanEvent(c.code, out), c.rc);
    EXPECT_EQ(out, c.text);
  }
}

TEST_F(UnfiledWeekPlan, RequestsBodiesAndCodes) {
  auto plan = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(plan.get(), 0, sizeof(*plan));
  plan->bEnabled = true;
  plan->udwNum = 1;
  plan->astDayPlanInfos[0] = {2, 1, {{"08:00:00", "18:00:00", 1}}};
  tagstTALVEXChnWeekPlan chn{};
  chn.udwDayNum = 1;
  chn.astDayPlan[0].udwID = 5;
  chn.astDayPlan[0].udwSectionNum = 1;
  std::strcpy(chn.astDayPlan[0].astTimeSection[0].szBegin, "01:00:00");
  std::strcpy(chn.astDayPlan[0].astTimeSection[0].szEnd, "02:00:00");
  bool on = false;
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"setWeekPlanInfo", [&] { return unf_.setWeekPlanInfo(3, 281, plan.get()); }, "PUT", kMotion,
       R"({"Enabled":1,"Num":1,"Days":[{"ID":2,"Num":1,"TimeSectionInfos":)"
       R"([{"Begin":"08:00:00","End":"18:00:00","ArmingType":1}]}]})"},
      {"getWeekPlanInfo", [&] { return unf_.getWeekPlanInfo(3, 280, plan.get()); }, "GET", kMotion,
       ""},
      {"getWeekPlanInfo face", [&] { return unf_.getWeekPlanInfo(4, 302, plan.get()); }, "GET",
       "/ZEZE/V1.0/Channels/4/Smart/FaceDetection/WeekPlans", ""},
      {"setChnWeekPlan", [&] { return unf_.setChnWeekPlan(3, 1, &chn); }, "PUT", kMotionPlan,
       R"({"DayNum":1,"Day":[{"ID":5,"SectionNum":1,"TimeSection":)"
       R"([{"Begin":"01:00:00","End":"02:00:00"}]}]})"},
      {"getChnWeekPlan", [&] { return unf_.getChnWeekPlan(3, 7, &chn); }, "GET",
       "/ZEZE/V1.0/Channel/3/Plan/WeekPlan/IntrosionZone", ""},
      {"setChnWeekPlanStatus", [&] { return unf_.setChnWeekPlanStatus(3, 17, false); }, "PUT",
       "/ZEZE/V1.0/Channel/3/Plan/WeekPlanStatus/ScenceChange", R"({"Enable":0})"},
      {"getChnWeekPlanStatus", [&] { return unf_.getChnWeekPlanStatus(3, 17, &on); }, "GET",
       "/ZEZE/V1.0/Channel/3/Plan/WeekPlanStatus/ScenceChange", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    if (*op.body) {
      EXPECT_EQ(s.body, op.body);  // printed on one line
    } else {
      EXPECT_EQ(s.body, "");
    }
  }
  EXPECT_FALSE(on);
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
  knobs(R"("status":null)");
  // Unknown commands and event codes, and the switch plans' commands: -1,
  // nothing sent.
  const size_t before = sim_.requestCount();
  EXPECT_EQ(unf_.getWeekPlanInfo(3, 294, plan.get()), -1);
  EXPECT_EQ(unf_.setWeekPlanInfo(3, 297, plan.get()), -1);
  EXPECT_EQ(unf_.getChnWeekPlan(3, 0, &chn), -1);
  EXPECT_EQ(unf_.setChnWeekPlan(3, 23, &chn), -1);
  EXPECT_EQ(unf_.getChnWeekPlanStatus(3, 23, &on), -1);
  EXPECT_EQ(unf_.setChnWeekPlanStatus(3, 0, true), -1);
  EXPECT_EQ(unf_.getWeekPlanInfo(3, 280, nullptr), 102);
  EXPECT_EQ(unf_.getChnWeekPlan(3, 1, nullptr), 102);
  EXPECT_EQ(unf_.getChnWeekPlanStatus(3, 1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(UnfiledWeekPlan, CountsAboveTheArraysGoOutWithCappedLists) {
  auto plan = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(plan.get(), 0, sizeof(*plan));
  plan->udwNum = 10;
  for (auto &d : plan->astDayPlanInfos) d.udwSectionNum = 1;
  plan->astDayPlanInfos[0].udwSectionNum = 12;
  ASSERT_EQ(unf_.setWeekPlanInfo(3, 281, plan.get()), 0);
  {
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.members(), "Enabled,Num,Days");
    EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 10);
    const cJSON *days = cJSON_GetObjectItem(s.doc, "Days");
    EXPECT_EQ(cJSON_GetArraySize(days), 8);
    const cJSON *d0 = cJSON_GetArrayItem(days, 0);
    EXPECT_EQ(cJSON_GetObjectItem(d0, "Num")->valueint, 12);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(d0, "TimeSectionInfos")), 8);
  }
  tagstTALVEXChnWeekPlan chn{};
  chn.udwDayNum = 9;
  for (auto &d : chn.astDayPlan) d.udwSectionNum = 6;
  ASSERT_EQ(unf_.setChnWeekPlan(3, 1, &chn), 0);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(s.members(), "DayNum,Day");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "DayNum")->valueint, 9);
  const cJSON *days = cJSON_GetObjectItem(s.doc, "Day");
  EXPECT_EQ(cJSON_GetArraySize(days), 7);
  for (const cJSON *d = days->child; d; d = d->next) {
    EXPECT_EQ(cJSON_GetObjectItem(d, "SectionNum")->valueint, 6);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(d, "TimeSection")), 4);
  }
}

TEST_F(UnfiledWeekPlan, CommandPlanReadsEveryFieldAndItsCodes) {
  const std::string begin40(40, 'b');
  state(R"("plans":{")" + std::string(kMotion) +
        R"(":{"Enabled":true,"Num":9,"Days":[{"ID":6,"Num":2,"TimeSectionInfos":[)"
        R"({"Begin":")" +
        begin40 +
        R"(","End":"12:00:00","ArmingType":4294967295},)"
        R"({"Begin":"13:00:00","End":"14:00:00","ArmingType":2}]},)"
        R"({"ID":1,"Num":0}]}})");
  auto plan = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(plan.get(), 0, sizeof(*plan));
  ASSERT_EQ(unf_.getWeekPlanInfo(3, 280, plan.get()), 0);  // a day without sections is fine
  EXPECT_TRUE(plan->bEnabled);
  EXPECT_EQ(plan->udwNum, 9u);
  const tagstTALVEXDayPlanInfo &d = plan->astDayPlanInfos[0];
  EXPECT_EQ(d.udwID, 6u);
  EXPECT_EQ(d.udwSectionNum, 2u);
  EXPECT_EQ(std::string(d.astSectionInfos[0].szBegin), begin40.substr(0, 31));
  EXPECT_STREQ(d.astSectionInfos[0].szEnd, "12:00:00");
  EXPECT_EQ(d.astSectionInfos[0].udwArmingType, 4294967295u);
  EXPECT_STREQ(d.astSectionInfos[1].szBegin, "13:00:00");
  EXPECT_EQ(d.astSectionInfos[1].udwArmingType, 2u);
  EXPECT_EQ(plan->astDayPlanInfos[1].udwID, 1u);

  // Ten days of ten sections: the record takes 8 of each.
  std::string days;
  for (int i = 0; i < 10; ++i) {
    std::string secs;
    for (int j = 0; j < 10; ++j) {
      secs += std::string(j ? "," : "") + R"({"Begin":"B)" + std::to_string(j) +
              R"(","End":"E","ArmingType":)" + std::to_string(j) + "}";
    }
    days += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) +
            R"(,"Num":10,"TimeSectionInfos":[)" + secs + "]}";
  }
  state(R"("plans":{")" + std::string(kMotion) + R"(":{"Enabled":0,"Num":10,"Days":[)" + days +
        "]}}");
  std::memset(plan.get(), 0x5a, sizeof(*plan));
  const std::string reserved(plan->szReserved, sizeof(plan->szReserved));
  ASSERT_EQ(unf_.getWeekPlanInfo(3, 280, plan.get()), 0);
  EXPECT_FALSE(plan->bEnabled);
  EXPECT_EQ(plan->udwNum, 10u);
  EXPECT_EQ(plan->astDayPlanInfos[7].udwID, 7u);
  EXPECT_STREQ(plan->astDayPlanInfos[7].astSectionInfos[7].szBegin, "B7");
  EXPECT_EQ(plan->astDayPlanInfos[7].astSectionInfos[7].udwArmingType, 7u);
  EXPECT_EQ(std::string(plan->szReserved, sizeof(plan->szReserved)), reserved);

  struct Case {
    const char *name, *plan;
    int rc;
    uint32_t firstID;
  } cases[] = {
      {"no Days", R"({"Enabled":1,"Num":1})", 204, 99},
      {"second day counts sections but has none",
       R"({"Enabled":1,"Num":2,"Days":[{"ID":4,"Num":0},{"ID":5,"Num":1}]})", 204, 4},
      {"empty Days", R"({"Enabled":1,"Num":0,"Days":[]})", 0, 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("plans":{")" + std::string(kMotion) + R"(":)" + c.plan + "}");
    std::memset(plan.get(), 0, sizeof(*plan));
    plan->astDayPlanInfos[0].udwID = 99;
    EXPECT_EQ(unf_.getWeekPlanInfo(3, 280, plan.get()), c.rc);
    EXPECT_EQ(plan->astDayPlanInfos[0].udwID, c.firstID);
  }
}

TEST_F(UnfiledWeekPlan, FunctionPlanReadsEveryFieldAndItsCodes) {
  const std::string begin70(70, 'x');
  state(R"("plans":{")" + std::string(kMotionPlan) +
        R"(":{"DayNum":12,"Day":[{"ID":3,"SectionNum":5,"TimeSection":[)"
        R"({"Begin":")" +
        begin70 + R"(","End":"24:00:00"},{"Begin":"a","End":"b"},{},{},{"Begin":"fifth"}]}]}})");
  tagstTALVEXChnWeekPlan chn{};
  ASSERT_EQ(unf_.getChnWeekPlan(3, 1, &chn), 0);
  EXPECT_EQ(chn.udwDayNum, 12u);
  EXPECT_EQ(chn.astDayPlan[0].udwID, 3u);
  EXPECT_EQ(chn.astDayPlan[0].udwSectionNum, 5u);
  EXPECT_EQ(std::string(chn.astDayPlan[0].astTimeSection[0].szBegin), begin70.substr(0, 63));
  EXPECT_STREQ(chn.astDayPlan[0].astTimeSection[0].szEnd, "24:00:00");
  EXPECT_STREQ(chn.astDayPlan[0].astTimeSection[1].szBegin, "a");
  EXPECT_STREQ(chn.astDayPlan[0].astTimeSection[3].szBegin, "");  // only four sections

  // A 40-character begin is kept whole here (64 wide), cut to 31 in a command plan.
  const std::string begin40(40, 'q');
  tagstTALVEXChnWeekPlan put{};
  put.udwDayNum = 1;
  put.astDayPlan[0].udwSectionNum = 1;
  std::strcpy(put.astDayPlan[0].astTimeSection[0].szBegin, begin40.c_str());
  ASSERT_EQ(unf_.setChnWeekPlan(3, 1, &put), 0);
  tagstTALVEXChnWeekPlan back{};
  ASSERT_EQ(unf_.getChnWeekPlan(3, 1, &back), 0);
  EXPECT_EQ(std::string(back.astDayPlan[0].astTimeSection[0].szBegin), begin40);

  struct Case {
    const char *name, *plan;
    int rc;
    uint32_t firstID;
  } cases[] = {
      {"no Day", R"({"DayNum":1})", 204, 99},
      {"a day of no sections without its list", R"({"DayNum":1,"Day":[{"ID":4,"SectionNum":0}]})",
       204, 4},
      {"empty Day", R"({"DayNum":0,"Day":[]})", 0, 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("plans":{")" + std::string(kMotionPlan) + R"(":)" + c.plan + "}");
    tagstTALVEXChnWeekPlan p{};
    p.astDayPlan[0].udwID = 99;
    EXPECT_EQ(unf_.getChnWeekPlan(3, 1, &p), c.rc);
    EXPECT_EQ(p.astDayPlan[0].udwID, c.firstID);
  }
}

TEST_F(UnfiledWeekPlan, StatusAndPlanRoundTrip) {
  struct Case {
    const char *name, *knobs;
    bool set, expect;
  } cases[] = {
      {"off", "", false, false},
      {"on", "", true, true},
      {"on as true", R"("true":true)", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    knobs(R"("true":false,"strings":false)");
    ASSERT_EQ(unf_.setChnWeekPlanStatus(2, 5, c.set), 0);
    if (*c.knobs) knobs(c.knobs);
    bool got = !c.expect;
    ASSERT_EQ(unf_.getChnWeekPlanStatus(2, 5, &got), 0);
    EXPECT_EQ(got, c.expect);
  }
  knobs(R"("true":false,"strings":false)");
  // A whole armed week, then an emptied day, written and read back.
  auto plan = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(plan.get(), 0, sizeof(*plan));
  plan->bEnabled = true;
  plan->udwNum = 7;
  for (uint32_t i = 0; i < 7; ++i) {
    plan->astDayPlanInfos[i] = {i, 1, {{"00:00:00", "24:00:00", i % 2}}};
  }
  plan->astDayPlanInfos[5].udwSectionNum = 0;
  ASSERT_EQ(unf_.setWeekPlanInfo(1, 285, plan.get()), 0);
  auto back = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(back.get(), 0, sizeof(*back));
  knobs(R"("true":true)");
  ASSERT_EQ(unf_.getWeekPlanInfo(1, 284, back.get()), 0);
  plan->astDayPlanInfos[5].astSectionInfos[0] = {};  // an empty day sends no section
  EXPECT_EQ(std::memcmp(plan.get(), back.get(), sizeof(*plan)), 0);
}

}  // namespace
}  // namespace ns_RirIRE
