// The IO family's alarm inputs and outputs against the simulated device:
// switch IDs by device type, what each operation sends (path, member order,
// printing), every field it fills and its codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_week_plan_records.h"
#include "sdk/zeze/io_zeze_switch_ids.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

TEST(SwitchIds, ByDeviceType) {
  struct Compose {
    SwitchIdUse use;
    uint32_t type;
    int32_t channel, part, id;
  } composed[] = {
      {SwitchIdUse::InputSwitch, 1, 3, 2, 3},        {SwitchIdUse::InputSwitch, 101, 3, 2, 302},
      {SwitchIdUse::InputSwitch, 102, 3, 2, 302},    {SwitchIdUse::InputSwitch, 103, 3, 2, 302},
      {SwitchIdUse::InputSwitch, 501, 3, 2, 3},      {SwitchIdUse::AlarmOutDetail, 501, 3, 2, 3},
      {SwitchIdUse::AlarmOutDetail, 1, 3, 2, 302},   {SwitchIdUse::AlarmOutDetail, 101, 3, 2, 302},
      {SwitchIdUse::SwitchWeekPlan, 103, 2, 4, 204}, {SwitchIdUse::SwitchWeekPlan, 101, 2, 4, 204},
      {SwitchIdUse::SwitchWeekPlan, 1, 2, 4, 4},     {SwitchIdUse::SwitchWeekPlan, 501, 2, 4, 4},
      {SwitchIdUse::AlarmOutputSet, 1, 3, 2, 302},   {SwitchIdUse::AlarmOutputSet, 501, 3, 2, 302},
  };
  for (const Compose &c : composed) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.use)) + " type " + std::to_string(c.type));
    EXPECT_EQ(composeSwitchId(c.use, c.type, c.channel, c.part), c.id);
  }
  struct Split {
    SwitchIdUse use;
    uint32_t type;
    int32_t id, channel, index;
  } splits[] = {
      {SwitchIdUse::InputList, 1, 302, 1, 2},
      {SwitchIdUse::InputList, 3, 302, 1, 2},
      {SwitchIdUse::InputList, 101, 302, 3, 2},
      {SwitchIdUse::InputList, 501, 302, 3, 2},
      {SwitchIdUse::AlarmOutputList, 101, 205, 2, 5},
      {SwitchIdUse::AlarmOutputList, 103, 205, 2, 5},
      {SwitchIdUse::AlarmOutputList, 102, 205, -7, 205},
      {SwitchIdUse::AlarmOutputList, 1, 205, -7, 205},
      {SwitchIdUse::ManualStatus, 1, 5, 0, -7},
      {SwitchIdUse::ManualStatus, 101, 205, 2, -7},
  };
  for (const Split &c : splits) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.use)) + " type " + std::to_string(c.type));
    int32_t channel = -7, index = -7;
    splitSwitchId(c.use, c.type, c.id, channel, index);
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(index, c.index);
  }
}

class IoZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    io_.init(&cache_);
    deviceType(101);
  }
  void deviceType(uint32_t type) {
    CLoginInfo info = sim_.loginInfo();
    info.m_dwDeviceType = type;
    io_.setLoginInfo(info);
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"io":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CIOZEZE io_;
  zeze_test::FamilyProbe probe_{sim_};
};

TEST_F(IoZeze, RequestsBodiesAndCodes) {
  auto inputs = std::make_unique<tagstTALVEXInputSwitchList>();
  tagstTALVEXInputSwitchInfo input{};
  tagstTALVEXInputSwitchInfo inputSet{3, 2, "Gate", "G1", 1, 1, 4, {}};
  tagstTALVEXDevChnAlarmInInfo in{};
  tagstTALVEXManualAlarmStatusList status{};
  std::list<tagTALVEXSwitchOutputAlarmStatus> found;
  tagstTALVEXManualAlarmCfg manual{2, {5, 205}, 1, {}};
  tagstTALVEXOutputSwitchInfo outs[2] = {{7, {}}, {8, {}}};
  tagstTALVEXOutputSwitchList outList{2, outs};
  tagstTALVEXDevChnAlarmOutInfo out{};
  out.udwID = 5;
  std::strcpy(out.szName, "Siren");
  out.dwStatus = 1;
  out.dwDevID = 2;
  out.dwOrgID = 1;
  out.dwChlIndex = 5;
  out.udwPermission = 15;
  out.dwRunMode = 2;
  out.dwDuration = 3000;
  out.udwRelayMode = 1;
  tagstTALVEXAlarmOutputList outputs{};
  tagTALVEXAlarmOutputInfo alarmOut{"Siren", 2, 2, 10, 5};
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;
  };
  const Op ops[] = {
      {"getInputSwitchInfoList", [&] { return io_.getInputSwitchInfoList(inputs.get()); }, "GET",
       "/ZEZE/V1.0/IO/InputSwitches/BasicInfos", ""},
      {"getInputSwitchInfo", [&] { return io_.getInputSwitchInfo(3, 2, &input); }, "GET",
       "/ZEZE/V1.0/IO/InputSwitches/302/BasicInfos", ""},
      {"setInputSwitchInfo", [&] { return io_.setInputSwitchInfo(3, 2, &inputSet); }, "PUT",
       "/ZEZE/V1.0/IO/InputSwitches/302/BasicInfos",
       R"({"ID":302,"Name":"Gate","GBID":"G1","RunMode":1,"Enabled":1,"VideoResID":4})"},
      {"getAlarmInChnDetail", [&] { return io_.getAlarmInChnDetail(105, &in); }, "GET",
       "/ZEZE/V1.0/IO/InputSwitches/105/BasicInfos", ""},
      {"getOutputSwitchesAlarmStatusList",
       [&] { return io_.getOutputSwitchesAlarmStatusList(&status); }, "GET",
       "/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus", ""},
      {"getOutputSwitchStatusList", [&] { return io_.getOutputSwitchStatusList(found); }, "GET",
       "/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus", ""},
      {"setOutputSwitchesAlarmStatus", [&] { return io_.setOutputSwitchesAlarmStatus(&manual); },
       "PUT", "/ZEZE/V1.0/IO/OutputSwitches/ManualAlarm",
       R"({"Num":2,"IDs":[5,205],"AlarmAction":1})"},
      {"setOutputSwitchList", [&] { return io_.setOutputSwitchList(0, &outList); }, "PUT",
       "/ZEZE/V1.0/IO/OutputSwitches/ManualAlarm",
       "{\n\t\"Num\":\t2,\n\t\"IDs\":\t[7, 8],\n\t\"AlarmAction\":\t0\n}"},
      {"setAlarmOutChnDetail", [&] { return io_.setAlarmOutChnDetail(2, &out); }, "PUT",
       "/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos",
       "{\n\t\"ID\":\t205,\n\t\"Name\":\t\"Siren\",\n\t\"Status\":\t1,\n\t\"VMSCommon\":\t{\n"
       "\t\t\"DevID\":\t2,\n\t\t\"OrgID\":\t1,\n\t\t\"ChlIndex\":\t5,\n\t\t\"Permission\":\t15\n"
       "\t},\n\t\"RunMode\":\t2,\n\t\"Duration\":\t3000,\n\t\"RelayMode\":\t1\n}"},
      {"getAlarmOutChnDetail", [&] { return io_.getAlarmOutChnDetail(2, &out); }, "GET",
       "/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos", ""},
      {"getAlarmOutputCfg", [&] { return io_.getAlarmOutputCfg(0, &outputs); }, "GET",
       "/ZEZE/V1.0/IO/OutputSwitches/BasicInfos", ""},
      {"setAlarmOutputInfo", [&] { return io_.setAlarmOutputInfo(&alarmOut); }, "PUT",
       "/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos",
       R"({"ID":205,"Name":"Siren","RunMode":2,"Duration":10000})"},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    EXPECT_EQ(s.body, op.body);
  }
  // setAlarmOutChnDetail wrote the composed ID into the record.
  EXPECT_EQ(out.dwChannelID, 205);
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
  knobs(R"("status":null)");
  // The manual-alarm ID count must fit the record's 64 IDs: refused unsent.
  const size_t before = sim_.requestCount();
  for (const int32_t num : {65, -1, 1000}) {
    SCOPED_TRACE(num);
    tagstTALVEXManualAlarmCfg bad{num, {}, 1, {}};
    EXPECT_EQ(io_.setOutputSwitchesAlarmStatus(&bad), 102);
  }
  EXPECT_EQ(io_.setOutputSwitchesAlarmStatus(nullptr), 102);
  EXPECT_EQ(io_.getInputSwitchInfoList(nullptr), 102);
  EXPECT_EQ(io_.getAlarmOutputCfg(0, nullptr), 102);
  tagstTALVEXOutputSwitchList none{-1, nullptr};
  EXPECT_EQ(io_.setOutputSwitchList(0, &none), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  tagstTALVEXManualAlarmCfg full{64, {}, 1, {}};
  ASSERT_EQ(io_.setOutputSwitchesAlarmStatus(&full), 0);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "IDs")), 64);
}

TEST_F(IoZeze, InputsReadEveryFieldBySwitchRule) {
  struct Case {
    uint32_t type;
    int32_t channel, index;
    const char *path;
  } cases[] = {{101, 3, 2, "/ZEZE/V1.0/IO/InputSwitches/302/BasicInfos"},
               {1, 3, 2, "/ZEZE/V1.0/IO/InputSwitches/3/BasicInfos"}};
  state(
      R"("inputs":[{"ID":3,"Name":"Cam in","GBID":"C3","RunMode":1,"Enabled":1,"VideoResID":9},)"
      R"({"ID":302,"Name":"Door","GBID":"34020000001340000302","RunMode":-2,"Enabled":1,"VideoResID":3}])");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    deviceType(c.type);
    tagstTALVEXInputSwitchInfo info{};
    ASSERT_EQ(io_.getInputSwitchInfo(c.channel, c.index, &info), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.target, c.path);
    EXPECT_EQ(info.dwChannel, 3);
    EXPECT_EQ(info.dwIndex, 2);
    if (c.type == 101) {
      EXPECT_STREQ(info.szName, "Door");
      EXPECT_STREQ(info.szGBID, "34020000001340000302");
      EXPECT_EQ(info.dwRunMode, -2);
      EXPECT_EQ(info.dwEnabled, 1);
      EXPECT_EQ(info.dwVideoResID, 3);
    } else {
      EXPECT_STREQ(info.szName, "Cam in");
      EXPECT_EQ(info.dwVideoResID, 9);
    }
  }
  // The list: recorder splits 302 into 3/2, camera into 1/2; VideoResID unread.
  for (const uint32_t type : {101u, 1u}) {
    SCOPED_TRACE(type);
    deviceType(type);
    auto list = std::make_unique<tagstTALVEXInputSwitchList>();
    std::memset(list.get(), 0, sizeof(*list));
    ASSERT_EQ(io_.getInputSwitchInfoList(list.get()), 0);
    ASSERT_EQ(list->dwNum, 2);
    const tagstTALVEXInputSwitchInfo &e = list->astInputSwitchInfos[1];
    EXPECT_EQ(e.dwChannel, type == 101 ? 3 : 1);
    EXPECT_EQ(e.dwIndex, 2);
    EXPECT_STREQ(e.szName, "Door");
    EXPECT_EQ(e.dwRunMode, -2);
    EXPECT_EQ(e.dwEnabled, 1);
    EXPECT_EQ(e.dwVideoResID, 0);
  }
  struct Code {
    const char *name, *knobs;
    int rc;
  } codes[] = {{"Num 0", R"("num_off":-2)", 11},
               {"no Num", R"("missing":["Num"])", 11},
               {"no list", R"("missing":["BasicInfos"])", -1},
               {"Num above the items", R"("num_off":5)", 0}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(R"("num_off":0,"missing":[])");
    knobs(c.knobs);
    auto list = std::make_unique<tagstTALVEXInputSwitchList>();
    std::memset(list.get(), 0, sizeof(*list));
    EXPECT_EQ(io_.getInputSwitchInfoList(list.get()), c.rc);
    EXPECT_EQ(list->dwNum, c.rc == 0 ? 2 : 0);
  }
}

TEST_F(IoZeze, OutputsAndManualAlarmStates) {
  std::string items;
  for (int i = 0; i < 70; ++i) {
    items += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i == 1 ? 205 : 5) +
             R"(,"AlarmStatus":)" + std::to_string(i % 2) + "}";
  }
  state(R"("alarm_status":[)" + items + "]");
  tagstTALVEXManualAlarmStatusList status{};
  ASSERT_EQ(io_.getOutputSwitchesAlarmStatusList(&status), 0);
  EXPECT_EQ(status.dwNum, 64);
  EXPECT_EQ(status.astStatus[0].dwID, 5);
  EXPECT_EQ(status.astStatus[0].dwChannel, 0);
  EXPECT_EQ(status.astStatus[0].dwStatus, 1);
  EXPECT_EQ(status.astStatus[1].dwID, 205);
  EXPECT_EQ(status.astStatus[1].dwChannel, 2);
  EXPECT_EQ(status.astStatus[1].dwStatus, 0);

  state(R"("alarm_status":[{"ID":7,"AlarmStatus":-3},{"ID":8,"AlarmStatus":1}])");
  knobs(R"("num_off":1)");  // "Num" 3 over 2 items: 2 appended
  std::list<tagTALVEXSwitchOutputAlarmStatus> found;
  ASSERT_EQ(io_.getOutputSwitchStatusList(found), 0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found.front().udwID, 7u);
  EXPECT_EQ(found.front().dwAlarmStatus, -3);
  struct Code {
    const char *name, *state, *knobs;
    int statusRc, foundRc;
  } codes[] = {
      {"empty", R"("alarm_status":[])", R"("num_off":0)", 11, 205},
      {"no list", R"("alarm_status":[{"ID":1,"AlarmStatus":0}])",
       R"("missing":["AlarmStatusList"])", -1, 11},
      {"no Num", R"("alarm_status":[{"ID":1,"AlarmStatus":0}])", R"("missing":["Num"])", 0, 205},
  };
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    state(c.state);
    knobs(R"("num_off":0,"missing":[])");
    knobs(c.knobs);
    tagstTALVEXManualAlarmStatusList l{};
    EXPECT_EQ(io_.getOutputSwitchesAlarmStatusList(&l), c.statusRc);
    std::list<tagTALVEXSwitchOutputAlarmStatus> f;
    EXPECT_EQ(io_.getOutputSwitchStatusList(f), c.foundRc);
  }
}

TEST_F(IoZeze, AlarmOutputListAndDetail) {
  struct Case {
    uint32_t type;
    int32_t channel, index;
  } cases[] = {{101, 2, 5}, {103, 2, 5}, {102, 9, 205}, {1, 9, 205}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    deviceType(c.type);
    tagstTALVEXAlarmOutputList list{};
    list.astAlarmOutputs[0].dwChannel = 9;
    ASSERT_EQ(io_.getAlarmOutputCfg(0, &list), 0);
    EXPECT_EQ(list.dwNum, 1);
    const tagTALVEXAlarmOutputInfo &e = list.astAlarmOutputs[0];
    EXPECT_EQ(e.dwChannel, c.channel);
    EXPECT_EQ(e.dwIndex, c.index);
    EXPECT_STREQ(e.szName, "Siren");
    EXPECT_EQ(e.dwRunMode, 2);
    EXPECT_EQ(e.dwDuration, 10);
  }
  // Written as the app switches an output off for 7 s, read back.
  deviceType(101);
  tagTALVEXAlarmOutputInfo off{"Siren", 2, 1, 7, 5};
  ASSERT_EQ(io_.setAlarmOutputInfo(&off), 0);
  tagstTALVEXAlarmOutputList list{};
  ASSERT_EQ(io_.getAlarmOutputCfg(0, &list), 0);
  EXPECT_EQ(list.astAlarmOutputs[0].dwRunMode, 1);
  EXPECT_EQ(list.astAlarmOutputs[0].dwDuration, 7);
  struct Code {
    const char *name, *knobs;
    int rc;
  } codes[] = {{"Num 0", R"("num_off":-1)", 11}, {"no list", R"("missing":["BasicInfos"])", 204}};
  // A "Num" above the outputs listed counts only those listed.
  knobs(R"("num_off":3)");
  tagstTALVEXAlarmOutputList more{};
  ASSERT_EQ(io_.getAlarmOutputCfg(0, &more), 0);
  EXPECT_EQ(more.dwNum, 1);
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(R"("num_off":0,"missing":[])");
    knobs(c.knobs);
    tagstTALVEXAlarmOutputList l{};
    EXPECT_EQ(io_.getAlarmOutputCfg(0, &l), c.rc);
    EXPECT_EQ(l.dwNum, 0);
  }
  knobs(R"("num_off":0,"missing":[])");

  // The detail of output 5 on channel 2, and a type-501 device naming it by channel.
  tagstTALVEXDevChnAlarmOutInfo out{};
  out.udwID = 5;
  ASSERT_EQ(io_.getAlarmOutChnDetail(2, &out), 0);
  EXPECT_EQ(out.dwChannelID, 205);
  EXPECT_EQ(out.dwChnType, 2);
  EXPECT_STREQ(out.szName, "Siren");
  EXPECT_EQ(out.dwRunMode, 1);
  EXPECT_EQ(out.dwDuration, 7000);
  EXPECT_EQ(out.udwRelayMode, 1u);
  EXPECT_EQ(out.dwDevID, 2);
  EXPECT_EQ(out.udwPermission, 15u);
  deviceType(501);
  ASSERT_EQ(io_.setAlarmOutChnDetail(7, &out), 0);
  EXPECT_EQ(out.dwChannelID, 7);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/IO/OutputSwitches/7/BasicInfos");
  EXPECT_EQ(s.members(), "ID,Name,Status,VMSCommon,RunMode,Duration,RelayMode");

  tagstTALVEXDevChnAlarmInInfo in{};
  ASSERT_EQ(io_.getAlarmInChnDetail(302, &in), 0);
  EXPECT_EQ(in.dwChannelID, 302);
  EXPECT_EQ(in.dwChnType, 1);
  EXPECT_STREQ(in.szName, "Door");
  EXPECT_EQ(in.dwRunMode, 1);
  EXPECT_TRUE(in.bEnabled);
}

TEST_F(IoZeze, EmergencyBells) {
  tagstTALVEXEmergencyBellInfo put{7, true, "Lobby bell", 4294967295u, 2, 3, {}};
  ASSERT_EQ(io_.setEmergencyBellInfo(7, 1, &put), 0);
  {
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, "PUT");
    EXPECT_EQ(s.target, "/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/7/BasicInfos?EmBellType=1");
    EXPECT_EQ(s.body,
              "{\n\t\"ID\":\t7,\n\t\"Enabled\":\ttrue,\n\t\"Name\":\t\"Lobby bell\",\n"
              "\t\"RegionCode\":\t4294967295,\n\t\"DistrictCode\":\t2,\n\t\"AddressCode\":\t3\n}");
  }
  tagstTALVEXEmergencyBellInfo one{};
  ASSERT_EQ(io_.getEmergencyBellInfo(7, &one), 0);
  {
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/7/BasicInfos");
  }
  EXPECT_EQ(one.udwID, 7u);
  EXPECT_TRUE(one.bEnabled);
  EXPECT_STREQ(one.szName, "Lobby bell");
  EXPECT_EQ(one.udwRegionCode, 4294967295u);
  EXPECT_EQ(one.udwDistrictCode, 2u);
  EXPECT_EQ(one.udwAddressCode, 3u);

  // Four bells of type 1; the count comes back as the device's total.
  struct Case {
    const char *name, *knobs;
    uint32_t capacity;
    int rc;
    uint32_t num, filled;
  } cases[] = {
      {"capacity 2 of 4", "", 2, 0, 4, 2},
      {"capacity 5 of 4", "", 5, 0, 4, 4},
      {"Num 12 over 4 items, capacity 5", R"("num_off":8)", 5, 0, 12, 4},
      {"Num 0", R"("num_off":-4)", 5, 205, 5, 0},
      {"no Num", R"("missing":["Num"])", 5, 205, 5, 0},
      {"no list", R"("missing":["BellBasicInfoList"])", 5, 204, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    knobs(R"("num_off":0,"missing":[])");
    if (*c.knobs) knobs(c.knobs);
    tagstTALVEXEmergencyBellInfo bells[6]{};
    tagstTALVEXEmergencyBellList list{c.capacity, bells};
    EXPECT_EQ(io_.getEmergencyBellList(1, &list), c.rc);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/IO/ThirdAlarm/EmergencyBells/BasicInfos?EmBellType=1");
    EXPECT_EQ(list.udwNum, c.num);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(bells[i].udwID != 0, i < c.filled) << i;
    if (c.filled > 1) {
      EXPECT_STREQ(bells[1].szName, "Bell 2");
      EXPECT_EQ(bells[1].udwRegionCode, 12u);
      EXPECT_EQ(bells[1].udwDistrictCode, 22u);
      EXPECT_EQ(bells[1].udwAddressCode, 32u);
      EXPECT_FALSE(bells[1].bEnabled);
      EXPECT_TRUE(bells[0].bEnabled);
    }
  }
  knobs(R"("num_off":0,"missing":[])");
  tagstTALVEXEmergencyBellList bad{3, nullptr};
  const size_t before = sim_.requestCount();
  EXPECT_EQ(io_.getEmergencyBellList(1, &bad), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(IoZeze, SwitchWeekPlans) {
  auto plan = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(plan.get(), 0, sizeof(*plan));
  plan->bEnabled = true;
  plan->udwNum = 9;
  for (uint32_t i = 0; i < 8; ++i) plan->astDayPlanInfos[i] = {i, 1, {{"00:00:00", "24:00:00", 1}}};
  struct Case {
    uint32_t type, command;
    const char *method, *path;
  } cases[] = {
      {103, 296, "GET", "/ZEZE/V1.0/IO/OutputSwitches/204/WeekPlan"},
      {1, 296, "GET", "/ZEZE/V1.0/IO/OutputSwitches/4/WeekPlan"},
      {101, 294, "GET", "/ZEZE/V1.0/IO/InputSwitches/204/WeekPlan"},
      {101, 295, "PUT", "/ZEZE/V1.0/IO/InputSwitches/204/WeekPlan"},
      {101, 294, "PUT", "/ZEZE/V1.0/IO/OutputSwitches/204/WeekPlan"},  // only 295 names inputs
      {1, 297, "PUT", "/ZEZE/V1.0/IO/OutputSwitches/4/WeekPlan"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    deviceType(c.type);
    auto back = std::make_unique<tagstTALVEXWeekPlanInfo>();
    std::memset(back.get(), 0, sizeof(*back));
    const bool put = std::string(c.method) == "PUT";
    EXPECT_EQ(put ? io_.setSwitchWeekPlan(2, 4, c.command, plan.get())
                  : io_.getSwitchWeekPlan(2, 4, c.command, back.get()),
              0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.target, c.path);
    if (put) {
      EXPECT_EQ(s.members(), "Enabled,Num,Days");
      EXPECT_EQ(s.body.find('\n'), std::string::npos);
      EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "Days")), 8);
    } else {
      EXPECT_EQ(back->udwNum, 7u);  // the simulator's whole armed week
      EXPECT_STREQ(back->astDayPlanInfos[6].astSectionInfos[0].szEnd, "24:00:00");
    }
  }
  // Written, read back whole: the count 9 kept, 8 days.
  deviceType(101);
  ASSERT_EQ(io_.setSwitchWeekPlan(1, 1, 295, plan.get()), 0);
  auto back = std::make_unique<tagstTALVEXWeekPlanInfo>();
  std::memset(back.get(), 0, sizeof(*back));
  knobs(R"("true":true)");
  ASSERT_EQ(io_.getSwitchWeekPlan(1, 1, 294, back.get()), 0);
  EXPECT_EQ(std::memcmp(plan.get(), back.get(), sizeof(*plan)), 0);
  knobs(R"("true":false)");
  struct Code {
    const char *name, *knobs;
    int rc;
  } codes[] = {{"no Days", R"("missing":["Days"])", 204},
               {"no sections", R"("missing":["TimeSectionInfos"])", 204}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    std::memset(back.get(), 0, sizeof(*back));
    EXPECT_EQ(io_.getSwitchWeekPlan(1, 1, 294, back.get()), c.rc);
    EXPECT_EQ(back->udwNum, 9u);
    EXPECT_TRUE(back->bEnabled);
  }
}

}  // namespace
}  // namespace ns_RirIRE
