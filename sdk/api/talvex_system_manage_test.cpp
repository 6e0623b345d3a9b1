// The flat calls over a platform's managed devices and its alarm log,
// against the simulated platform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/api/talvex_sdk_api2.h"
#include "sdk/api/talvex_test_support.h"

namespace ns_RirIRE {
namespace {

using talvex_test::SimSuite;

class FlatManage : public SimSuite {};

// The list's records come out with their blocks copied into the caller's;
// the close frees what was not taken (ASan sees every block).
TEST_F(FlatManage, DeviceListWithItsBlocks) {
  void *find = TALVEX_FindDevList(handle(), 255);
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  tagTALVEXSmartLockInfo lock{};
  tagTALVEXPlayerInfo player{};
  uint32_t indexes[4] = {};
  std::vector<std::string> names;
  for (;;) {
    tagstTALVEXDeviceBasicInfo info{};
    info.pstSmartLockInfo = &lock;
    info.pstPlayerInfo = &player;
    info.udwChannelIndexNum = 4;
    info.pudwChannelIndexList = indexes;
    if (!TALVEX_FindNextDevInfo(find, &info)) break;
    names.push_back(info.szName);
    EXPECT_EQ(info.pstSmartLockInfo, &lock);
    EXPECT_EQ(info.pstPlayerInfo, &player);
    if (info.dwDevID == 1) {
      EXPECT_EQ(info.udwChannelIndexNum, 2u);
      EXPECT_EQ(indexes[1], 2u);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Gate camera", "Door lock", "Lobby player"}));
  EXPECT_STREQ(lock.szSN, "LOCK-7");
  EXPECT_EQ(player.udwWidth, 1920u);
  EXPECT_TRUE(TALVEX_FindCloseDevInfo(find));

  // Closed before any record was taken: every block is freed by the close.
  find = TALVEX_FindDevList(handle(), 255);
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(TALVEX_FindCloseDevInfo(find));

  // Only one type.
  find = TALVEX_FindDevList(handle(), 6);
  ASSERT_NE(find, nullptr);
  tagstTALVEXDeviceBasicInfo info{};
  ASSERT_TRUE(TALVEX_FindNextDevInfo(find, &info));
  EXPECT_STREQ(info.szName, "Door lock");
  EXPECT_FALSE(TALVEX_FindNextDevInfo(find, &info));
  EXPECT_TRUE(TALVEX_FindCloseDevInfo(find));
  EXPECT_EQ(TALVEX_FindDevList(handle(), 77), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
}

// 60 conditions: 48 are sent, type codes as names; names come back as codes
// (0xFFFF for one no table knows) with the total.
TEST_F(FlatManage, AlarmLogPage) {
  tagstTALVEXAlarmLogCond cond{};
  cond.dwLimit = 50;
  cond.dwNum = 60;
  for (int i = 0; i < TALVEX_MAX_ALARM_LOG_COND; ++i) {
    cond.astQryInfo[i].dwQryType = i == 0 ? 8 : 3;
    std::strcpy(cond.astQryInfo[i].szQryData, i == 0 ? "605" : "data");
  }
  int32_t total = 0;
  void *find = TALVEX_FindAlarmLogList(handle(), &cond, &total);
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(total, 120);
  cJSON *log = sim_.log();
  const cJSON *last = cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1);
  cJSON *body = cJSON_Parse(cJSON_GetObjectItem(last, "body")->valuestring);
  // The flat call hands the device a copy bounded to the record's 48.
  EXPECT_EQ(cJSON_GetObjectItem(body, "Num")->valueint, 48);
  const cJSON *q = cJSON_GetObjectItem(body, "QueryInfos");
  EXPECT_EQ(cJSON_GetArraySize(q), 48);
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(q, 0), "QryData")->valuestring,
               "DiskOffline");
  cJSON_Delete(body);
  cJSON_Delete(log);
  std::vector<int32_t> types;
  tagstTALVEXAlarmLogInfo info{};
  while (TALVEX_FindNextAlarmLog(find, &info)) types.push_back(info.dwAlarmType);
  EXPECT_EQ(types, (std::vector<int32_t>{605, 0xFFFF}));
  EXPECT_TRUE(TALVEX_FindCloseAlarmLog(find));

  // A page without entries is a failed search.
  sim_.config(R"({"family_state":{"system_devices":{"alarm_logs":[]}}})");
  EXPECT_EQ(TALVEX_FindAlarmLogList(handle(), &cond, &total), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
}

}  // namespace
}  // namespace ns_RirIRE
