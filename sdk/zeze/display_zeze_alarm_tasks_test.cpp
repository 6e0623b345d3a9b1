// Wall alarm tasks and monitor linkage through the ZEZE device's slots
// against the simulated decoder: the task body with its windows and sources,
// the lists read into the caller's room, deletion results and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kWalls = "/ZEZE/V1.0/System/Displayer/TVWalls";

class AlarmTasks : public zeze_test::DisplayDeviceTest {};

struct Task {
  tagstTALVEXAlarmTaskInfo info{};
  std::unique_ptr<tagstTALVEXAlarmWindowInfo[]> windows;
  std::unique_ptr<tagstTALVEXAlarmVideoInSourceInfo[]> sources;
  Task(uint32_t wall, uint32_t windowCount, uint32_t sourcesEach) {
    info.stBasicInfo.udwTVWallID = wall;
    std::strcpy(info.stBasicInfo.szName, "intrusion");
    std::strcpy(info.stBasicInfo.szDescribe, "gate 3");
    info.udwNum = windowCount;
    windows = std::make_unique<tagstTALVEXAlarmWindowInfo[]>(windowCount + 1);
    sources = std::make_unique<tagstTALVEXAlarmVideoInSourceInfo[]>(sourcesEach + 1);
    for (uint32_t j = 0; j < sourcesEach; ++j) sources[j] = {j + 1, 100 + j, 0, 1, 0};
    for (uint32_t i = 0; i < windowCount; ++i) {
      windows[i] = {};
      windows[i].udwID = i + 1;
      windows[i].udwLayer = i;
      windows[i].stArea = {{1, 2}, {3, 4}};
      windows[i].udwNum = sourcesEach;
      windows[i].pstAlarmVideoInSourceInfoList = sources.get();
    }
    info.pstAlarmWindowInfoList = windows.get();
    std::strcpy(info.stAlarmContentInfo.szContent, "ALARM");
    info.stAlarmContentInfo.udwFontSize = 32;
  }
};

TEST_F(AlarmTasks, AddReadModifyDelete) {
  Task task(3, 2, 2);
  uint32_t id = 0;
  ASSERT_EQ(dev().addAlarmTask(&task.info, &id), 0);
  EXPECT_EQ(id, 30u);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.method + " " + seen.target, "POST " + kWalls + "/3/AlarmTasks");
  EXPECT_EQ(seen.members(),
            "TaskID,TVWallID,Name,Describe,Num,AlarmWindowInfoList,AlarmContentInfo");
  const cJSON *w0 = cJSON_GetArrayItem(cJSON_GetObjectItem(seen.doc, "AlarmWindowInfoList"), 0);
  char *w0Text = cJSON_PrintUnformatted(w0);
  EXPECT_STREQ(w0Text,
               R"({"ID":1,"Status":0,"DecodeChlID":0,"SplitScreenMod":0,"Transparency":0,)"
               R"("Layer":0,"Area":{"TopLeft":{"X":1,"Y":2},"BottomRight":{"X":3,"Y":4}},"Num":2,)"
               R"("AlarmVideoInSourceInfoList":[{"PaneID":1,"VideoInChannelID":100,"StreamID":0,)"
               R"("TransMode":1,"PresetID":0},{"PaneID":2,"VideoInChannelID":101,"StreamID":0,)"
               R"("TransMode":1,"PresetID":0}]})");
  cJSON_free(w0Text);

  auto list = std::make_unique<tagstTALVEXAlarmTaskBasicInfoList>();
  ASSERT_EQ(dev().getAlarmTaskList(3, list.get()), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWalls + "/3/AlarmTasks ");
  ASSERT_EQ(list->lstAlarmTaskBasicInfo.size(), 1u);
  EXPECT_EQ(list->lstAlarmTaskBasicInfo.front().udwTaskID, 30u);
  EXPECT_STREQ(list->lstAlarmTaskBasicInfo.front().szDescribe, "gate 3");

  // Read into room for one window of one source: the device's two windows
  // of two sources are not written past it.
  tagstTALVEXAlarmVideoInSourceInfo oneSource[2] = {};
  oneSource[1].udwPaneID = 77;
  tagstTALVEXAlarmWindowInfo oneWindow[2] = {};
  oneWindow[0].udwNum = 1;
  oneWindow[0].pstAlarmVideoInSourceInfoList = oneSource;
  oneWindow[1].udwID = 88;
  tagstTALVEXAlarmTaskInfo back{};
  back.udwNum = 1;
  back.pstAlarmWindowInfoList = oneWindow;
  ASSERT_EQ(dev().getAlarmTaskDetailInfo(3, 30, &back), 0);
  EXPECT_EQ(back.stBasicInfo.udwTaskID, 30u);
  EXPECT_EQ(back.udwNum, 2u);
  EXPECT_EQ(oneWindow[0].stArea.stBottomRight.udwY, 4u);
  EXPECT_EQ(oneWindow[0].udwNum, 1u);
  EXPECT_EQ(oneSource[0].udwVideoInChannelID, 100u);
  EXPECT_EQ(oneSource[1].udwPaneID, 77u);
  EXPECT_EQ(oneWindow[1].udwID, 88u);
  EXPECT_STREQ(back.stAlarmContentInfo.szContent, "ALARM");

  task.info.stBasicInfo.udwTaskID = 30;
  std::strcpy(task.info.stBasicInfo.szName, "renamed");
  ASSERT_EQ(dev().modifyAlarmTask(&task.info), 0);
  EXPECT_EQ(lastRequest().rfind("PUT " + kWalls + "/3/AlarmTasks/30 ", 0), 0u);
  list->lstAlarmTaskBasicInfo.clear();
  ASSERT_EQ(dev().getAlarmTaskList(3, list.get()), 0);
  EXPECT_STREQ(list->lstAlarmTaskBasicInfo.front().szName, "renamed");

  tagTALVEXIDResult results[2] = {};
  results[0].dwID = 30;
  results[0].dwResultCode = -1;
  results[1].dwID = 8;
  results[1].dwResultCode = -1;
  tagTALVEXIDResultList del{2, results};
  ASSERT_EQ(dev().deleteAlarmTask(&del), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kWalls + R"(/AlarmTasks {"Num":2,"IDList":[30,8]})");
  EXPECT_EQ(results[0].dwResultCode, 0);
  EXPECT_EQ(results[1].dwResultCode, 40004);
  list->lstAlarmTaskBasicInfo.clear();
  expectLogged([&] { return dev().getAlarmTaskList(3, list.get()); }, 205,
               "GetAlarmTaskList, Get alarm tasks empty list, ");
}

TEST_F(AlarmTasks, WindowsBeyondWhatIsSentAndCodes) {
  Task many(2, 130, 0);
  uint32_t id = 0;
  ASSERT_EQ(dev().addAlarmTask(&many.info, &id), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(cJSON_GetObjectItem(seen.doc, "Num")->valueint, 130);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(seen.doc, "AlarmWindowInfoList")), 128);
  // Counts without their arrays are refused before sending.
  const size_t before = sim_.requestCount();
  Task noWindows(2, 1, 1);
  noWindows.info.pstAlarmWindowInfoList = nullptr;
  EXPECT_EQ(dev().addAlarmTask(&noWindows.info, &id), 102);
  Task noSources(2, 1, 1);
  noSources.windows[0].pstAlarmVideoInSourceInfoList = nullptr;
  EXPECT_EQ(dev().modifyAlarmTask(&noSources.info), 102);
  tagTALVEXIDResultList negative{-1, nullptr};
  EXPECT_EQ(dev().deleteAlarmTask(&negative), 102);
  EXPECT_EQ(dev().getAlarmTaskList(2, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  // Replies without the arrays read.
  knobs(R"("missing":["AlarmTaskInfoList","Result"])");
  auto list = std::make_unique<tagstTALVEXAlarmTaskBasicInfoList>();
  expectLogged([&] { return dev().getAlarmTaskList(2, list.get()); }, 204,
               "GetAlarmTaskList, Alarm Tasks Data is NULL");
  tagTALVEXIDResult results[1] = {};
  results[0].dwID = 31;
  results[0].dwResultCode = 5;
  tagTALVEXIDResultList del{1, results};
  expectLogged([&] { return dev().deleteAlarmTask(&del); }, 204,
               "deleteAlarmTask, Result Data is NULL");
  EXPECT_EQ(results[0].dwResultCode, 5);
}

TEST_F(AlarmTasks, MonitorLinkByCodeOrId) {
  tagTALVEXXWMonitorLinkCfg link{};
  link.udwTVWallID = 9;
  std::strcpy(link.szTVWallCode, "A1");
  link.udwControlType = 1;
  std::strcpy(link.szIPAddress, "192.0.2.9");
  link.udwPort = 5000;
  link.udwSerialProtocal = 3;
  ASSERT_EQ(dev().setMonitorLinkConfig(7, &link), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kWalls +
                R"(/A1/Monitor/LinkConfig {"TVWallID":9,"TVWallCode":"A1","ControlType":1,)"
                R"("AddressType":0,"IPAddress":"192.0.2.9","IPv6Address":"","DomainName":"",)"
                R"("Port":5000,"SerialID":0,"SerialProtocal":3})");
  tagTALVEXXWMonitorLinkCfg back{};
  std::strcpy(back.szTVWallCode, "A1");
  ASSERT_EQ(dev().getMonitorLinkConfig(7, &back), 0);
  EXPECT_EQ(back.udwTVWallID, 9u);
  EXPECT_EQ(back.udwPort, 5000u);
  EXPECT_EQ(back.udwSerialProtocal, 3u);
  tagTALVEXXWMonitorLinkCfg byId{};
  ASSERT_EQ(dev().getMonitorLinkConfig(7, &byId), 0);
  EXPECT_EQ(lastRequest(), "GET " + kWalls + "/7/Monitor/LinkConfig ");
  std::strcpy(byId.szTVWallCode, "x\x02");
  EXPECT_EQ(dev().setMonitorLinkConfig(7, &byId), 102);
}

}  // namespace
}  // namespace ns_RirIRE
