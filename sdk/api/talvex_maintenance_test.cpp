// The maintenance calls against the simulated device: the pattern every one
// shares (handle before record, unknown handle, a failure stored, a success
// leaving the last error), the upgrade flow and its task number, and the
// two-call exchange of an organisation's channel IDs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

// Every record a call may take, zeroed.
struct Records {
  tagTALVEXSystemTimeInfo time{};
  tagTALVEXUserRightList rights{};
  tagTALVEXUpgradeInfo upgradeInfo{};
  tagTALVEXUpgradeChlInfo upgrade{};
  char taskNo[TALVEX_UPGRADE_TASK_NO_LEN] = {};
  tagTALVEXUpgradeStatus status{};
  tagTALVEXInputSwitchInfo input{};
  tagTALVEXNetworkDiag diag{};
  uint32_t strategy = 0;
  tagTALVEXDSTCfgInfo dst{};
  tagTALVEXMyCloudInfo cloud{};
  tagTALVEXPicFileInfo picture{};
  tagTALVEXOrgChnShortInfo org{};
  uint32_t orgIDs[16] = {};
  tagTALVEXDevManageInfo manage{};
};

struct Call {
  const char *name;
  // Runs the call on `handle`; `nullRecord` passes null for its record.
  std::function<BOOL(void *handle, Records &r, bool nullRecord)> run;
  bool hasRecord;
};

template <class T>
T *Maybe(T *p, bool null) {
  return null ? nullptr : p;
}

const std::vector<Call> &Calls() {
  static const std::vector<Call> calls = {
      {"TALVEX_Reboot", [](void *h, Records &, bool) { return TALVEX_Reboot(h); }, false},
      {"TALVEX_GetSystemTimeCfg",
       [](void *h, Records &r, bool n) { return TALVEX_GetSystemTimeCfg(h, Maybe(&r.time, n)); },
       true},
      {"TALVEX_SetSystemTimeCfg",
       [](void *h, Records &r, bool n) { return TALVEX_SetSystemTimeCfg(h, Maybe(&r.time, n)); },
       true},
      {"TALVEX_GetCurrentUserRightList",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetCurrentUserRightList(h, Maybe(&r.rights, n));
       },
       true},
      {"TALVEX_GetUpgradeInfo",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetUpgradeInfo(h, 0, Maybe(&r.upgradeInfo, n));
       },
       true},
      {"TALVEX_UpgradeDeviceChl",
       [](void *h, Records &r, bool n) {
         return TALVEX_UpgradeDeviceChl(h, Maybe(&r.upgrade, n), r.taskNo);
       },
       true},
      {"TALVEX_GetUpgradeStatus",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetUpgradeStatus(h, 0, Maybe(&r.status, n));
       },
       true},
      {"TALVEX_GetInputSwitchInfo",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetInputSwitchInfo(h, 1, 1, Maybe(&r.input, n));
       },
       true},
      {"TALVEX_SetNetworkDiagnosis",
       [](void *h, Records &r, bool n) { return TALVEX_SetNetworkDiagnosis(h, Maybe(&r.diag, n)); },
       true},
      {"TALVEX_GetDiskFullStrategy",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetDiskFullStrategy(h, Maybe(&r.strategy, n));
       },
       true},
      {"TALVEX_SetDiskFullStrategy",
       [](void *h, Records &, bool) { return TALVEX_SetDiskFullStrategy(h, 1); }, false},
      {"TALVEX_GetDSTCfgInfo",
       [](void *h, Records &r, bool n) { return TALVEX_GetDSTCfgInfo(h, Maybe(&r.dst, n)); }, true},
      {"TALVEX_SetDSTCfgInfo",
       [](void *h, Records &r, bool n) { return TALVEX_SetDSTCfgInfo(h, Maybe(&r.dst, n)); }, true},
      {"TALVEX_GetNetWorkCloudInfo",
       [](void *h, Records &r, bool n) {
         return TALVEX_GetNetWorkCloudInfo(h, Maybe(&r.cloud, n));
       },
       true},
      {"TALVEX_SetNetWorkCloudInfo",
       [](void *h, Records &r, bool n) {
         return TALVEX_SetNetWorkCloudInfo(h, Maybe(&r.cloud, n));
       },
       true},
      {"TALVEX_SaveSnapShotFile",
       [](void *h, Records &r, bool n) { return TALVEX_SaveSnapShotFile(h, Maybe(&r.picture, n)); },
       true},
      {"TALVEX_GetOrgChnInfo",
       [](void *h, Records &r, bool n) { return TALVEX_GetOrgChnInfo(h, 2, Maybe(&r.org, n)); },
       true},
      {"TALVEX_GetDevManageInfo",
       [](void *h, Records &r, bool n) { return TALVEX_GetDevManageInfo(h, Maybe(&r.manage, n)); },
       true},
      {"TALVEX_SetDeviceType", [](void *h, Records &, bool) { return TALVEX_SetDeviceType(h, 1); },
       false},
  };
  return calls;
}

using MaintenanceTest = SimSuite;

TEST_F(MaintenanceTest, EveryCallChecksHandleThenRecord) {
  ASSERT_EQ(Calls().size(), 19u);
  int unknownObject = 0;
  for (const Call &call : Calls()) {
    SCOPED_TRACE(call.name);
    Records r;
    const size_t before = sim_.requestCount();
    testing::internal::CaptureStdout();
    EXPECT_EQ(call.run(nullptr, r, true), FALSE);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(TALVEX_GetLastError(), 102);
    EXPECT_NE(log.find("Invalid param, lpUserID : "), std::string::npos) << log;
    if (call.hasRecord) {
      SetTalvexLastError(0);
      EXPECT_EQ(call.run(handle(), r, true), FALSE);
      EXPECT_EQ(TALVEX_GetLastError(), 102);
    }
    SetTalvexLastError(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(call.run(&unknownObject, r, false), FALSE);
    const std::string unknownLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(TALVEX_GetLastError(), 101200);
    EXPECT_NE(unknownLog.find(std::string(call.name) == "TALVEX_SetDeviceType"
                                  ? "TALVEX_SetDeviceType. Invalid lpUserID : "
                                  : "Not find the device userID : "),
              std::string::npos)
        << unknownLog;
    EXPECT_EQ(sim_.requestCount(), before);
  }
}

TEST_F(MaintenanceTest, ASuccessLeavesTheLastErrorAFailureStoresItsCode) {
  sim_.config(R"({"routes": {"GET /Snapshot/alarm.jpg": {"body": "JPEG-BYTES", "noauth": true}}})");
  unsigned char picture[64] = {};
  for (const Call &call : Calls()) {
    SCOPED_TRACE(call.name);
    Records r;
    std::snprintf(r.picture.szURL, sizeof r.picture.szURL, "%s",
                  sim_.url("/Snapshot/alarm.jpg").c_str());
    r.picture.lpBuffer = picture;
    r.picture.dwBufSize = sizeof picture;
    r.upgrade.dwUpgradeType = 1;
    r.org.dwNum = 16;
    r.org.pudwChannelIDs = r.orgIDs;
    SetTalvexLastError(4242);
    EXPECT_EQ(call.run(handle(), r, false), TRUE);
    EXPECT_EQ(TALVEX_GetLastError(), 4242);
  }
  // The device goes silent: every call that reaches it stores its failure.
  sim_.stop();
  for (const Call &call : Calls()) {
    if (std::string(call.name) == "TALVEX_SetDeviceType") continue;  // never asks the device
    SCOPED_TRACE(call.name);
    Records r;
    r.org.dwNum = 16;
    r.org.pudwChannelIDs = r.orgIDs;
    SetTalvexLastError(4242);
    EXPECT_EQ(call.run(handle(), r, false), FALSE);
    EXPECT_NE(TALVEX_GetLastError(), 4242);
    EXPECT_NE(TALVEX_GetLastError(), 0);
  }
}

// The upgrade in its three calls: availability, the start with the task
// number the device assigned (cut to the documented 32 bytes), the state
// read until the end.
TEST_F(MaintenanceTest, UpgradeFlowAndItsTaskNumber) {
  const std::string longTask = "TASK-0123456789abcdefghijklmnopqrstuvwxyz";
  sim_.config(R"({"family_state": {"system_config": {"upgrade": {"task": ")" + longTask +
              R"(", "step": 50}}}})");
  tagTALVEXUpgradeInfo info{};
  ASSERT_EQ(TALVEX_GetUpgradeInfo(handle(), 0, &info), TRUE);
  SetTalvexLastError(0);
  EXPECT_EQ(TALVEX_GetUpgradeInfo(handle(), 1, &info), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 203);

  tagTALVEXUpgradeChlInfo request{};
  request.dwUpgradeType = 1;
  char taskNo[TALVEX_UPGRADE_TASK_NO_LEN + 8];
  std::memset(taskNo, '#', sizeof taskNo);
  ASSERT_EQ(TALVEX_UpgradeDeviceChl(handle(), &request, taskNo), TRUE);
  EXPECT_EQ(std::string(taskNo), longTask.substr(0, TALVEX_UPGRADE_TASK_NO_LEN - 1));
  for (size_t i = TALVEX_UPGRADE_TASK_NO_LEN; i < sizeof taskNo; ++i) {
    EXPECT_EQ(taskNo[i], '#') << i;
  }

  tagTALVEXUpgradeStatus status{};
  ASSERT_EQ(TALVEX_GetUpgradeStatus(handle(), 0, &status), TRUE);
  EXPECT_EQ(status.dwPercent, 50);
  ASSERT_EQ(TALVEX_GetUpgradeStatus(handle(), 0, &status), TRUE);
  EXPECT_EQ(status.dwPercent, 100);
  EXPECT_EQ(status.dwStatus, 3);

  // A channel the device does not list: 11, the channel in the line.
  testing::internal::CaptureStdout();
  EXPECT_EQ(TALVEX_GetUpgradeStatus(handle(), 77, &status), FALSE);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(TALVEX_GetLastError(), 11);
  EXPECT_NE(log.find("Fail, retcode : 11, userID : "), std::string::npos) << log;
  EXPECT_NE(log.find(", chl : 77"), std::string::npos) << log;

  // No task number from the device: the caller's text stays as it was.
  sim_.config(R"({"family_state": {"system_config": {"upgrade": {"task": ""}}}})");
  char empty[TALVEX_UPGRADE_TASK_NO_LEN] = {};
  ASSERT_EQ(TALVEX_UpgradeDeviceChl(handle(), &request, empty), TRUE);
  EXPECT_EQ(empty[0], '\0');
}

// The organisation's channel IDs in two calls: the first learns the count
// through 130, the second fills an array of that size.
TEST_F(MaintenanceTest, OrganisationChannelsInTwoCalls) {
  tagTALVEXOrgChnShortInfo info{};
  EXPECT_EQ(TALVEX_GetOrgChnInfo(handle(), 2, &info), FALSE);
  ASSERT_EQ(TALVEX_GetLastError(), 130);
  ASSERT_EQ(info.dwNum, 4);
  std::vector<uint32_t> ids(static_cast<size_t>(info.dwNum));
  info.pudwChannelIDs = ids.data();
  ASSERT_EQ(TALVEX_GetOrgChnInfo(handle(), 2, &info), TRUE);
  EXPECT_EQ(info.dwOrgID, 2);
  EXPECT_EQ(info.dwNum, 4);
  EXPECT_EQ(ids, (std::vector<uint32_t>{11, 12, 13, 14}));
}

}  // namespace
