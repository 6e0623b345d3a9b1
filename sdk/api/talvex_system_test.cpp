// The flat calls over the system family's identity and channel lists,
// against the simulated device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sdk/api/talvex_sdk_api2.h"
#include "sdk/api/talvex_test_support.h"

namespace ns_RirIRE {
namespace {

using talvex_test::SimSuite;

class FlatSystem : public SimSuite {
 protected:
  CNetZEZE *device() const { return static_cast<CNetZEZE *>(handle()); }
  // The path of the last request the device saw.
  std::string lastPath() {
    cJSON *log = sim_.log();
    const cJSON *e = cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1);
    std::string path = e ? cJSON_GetObjectItem(e, "path")->valuestring : "";
    cJSON_Delete(log);
    return path;
  }
};

// The kind the device reports decides how later channel numbers are sent:
// a camera's (ZEZE kind 0, stored as 1) from zero, a recorder's as given.
TEST_F(FlatSystem, BaseInfoSetsTheChannelNumbering) {
  struct Case {
    int zezeType;
    int32_t stored;
    const char *channelOnePath;
  };
  const Case cases[] = {
      {0, 1, "/ZEZE/V1.0/Channels/0/System/VisibleRangeInfo"},
      {1, 101, "/ZEZE/V1.0/Channels/1/System/VisibleRangeInfo"},
      {4, 103, "/ZEZE/V1.0/Channels/1/System/VisibleRangeInfo"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.zezeType);
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":)" +
                std::to_string(c.zezeType) + R"(,"DeviceName":"Hall"}}}})");
    tagTALVEXDeviceBaseInfo info{};
    ASSERT_TRUE(TALVEX_GetDeviceBaseInfo(handle(), &info)) << TALVEX_GetLastError();
    EXPECT_EQ(info.dwDeviceType, c.stored);
    EXPECT_STREQ(info.szDeviceName, "Hall");
    tagTALVEXVisibleRangeInfo range{};
    EXPECT_EQ(device()->getVisibleRangeInfo(1, &range), 0);
    EXPECT_EQ(lastPath(), c.channelOnePath);
  }
  // setDeviceType numbers channels the same way.
  EXPECT_EQ(device()->setDeviceType(101), 0);
  tagTALVEXVisibleRangeInfo range{};
  EXPECT_EQ(device()->getVisibleRangeInfo(3, &range), 0);
  EXPECT_EQ(lastPath(), "/ZEZE/V1.0/Channels/3/System/VisibleRangeInfo");
  EXPECT_EQ(device()->setDeviceType(2), 0);
  EXPECT_EQ(device()->getVisibleRangeInfo(3, &range), 0);
  EXPECT_EQ(lastPath(), "/ZEZE/V1.0/Channels/2/System/VisibleRangeInfo");

  // A failed read changes nothing and is the call's last error.
  sim_.config(R"({"knobs":{"status":11201}})");
  tagTALVEXDeviceBaseInfo info{};
  EXPECT_FALSE(TALVEX_GetDeviceBaseInfo(handle(), &info));
  EXPECT_EQ(TALVEX_GetLastError(), 11201);
}

TEST_F(FlatSystem, VideoChannelDetailsNeedRoomForAll) {
  sim_.config(R"({"family_state":{"system":{"channels":5}}})");
  std::vector<tagTALVEXVideoChlDetailInfoEx> list(5);
  tagTALVEXVideoChlDetailExtendInfo ext{};
  list[4].pstExtendInfo = &ext;
  int32_t count = 3;
  EXPECT_FALSE(TALVEX_QueryVideoChlDetailListEx(handle(), &count, list.data()));
  EXPECT_EQ(count, 5);  // the number it needs
  EXPECT_EQ(list[0].dwChannelID, 0);
  ASSERT_TRUE(TALVEX_QueryVideoChlDetailListEx(handle(), &count, list.data()));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(list[0].dwChannelID, 1);
  EXPECT_STREQ(list[0].szChnName, "Camera 001");
  EXPECT_STREQ(list[0].szAddress, "192.0.2.2");
  EXPECT_EQ(list[4].enStatus, 2);  // offline: no address
  EXPECT_STREQ(list[4].szAddress, "");
  EXPECT_EQ(list[4].pstExtendInfo, &ext);
  EXPECT_EQ(ext.dwOffReason, 3);
  EXPECT_EQ(list[3].pstExtendInfo, nullptr);
}

TEST_F(FlatSystem, ChannelDevicesToTheEnd) {
  void *find = TALVEX_FindDevChlBasicInfoList(handle());
  ASSERT_NE(find, nullptr) << TALVEX_GetLastError();
  std::vector<int32_t> ids;
  tagTALVEXChlDeviceInfo info{};
  while (TALVEX_FindNextDevChlBasicInfo(find, &info)) {
    ids.push_back(info.dwChannelID);
    EXPECT_EQ(std::string(info.szSerialNumber), "C" + std::to_string(info.dwChannelID));
  }
  EXPECT_EQ(TALVEX_GetLastError(), 11);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(TALVEX_FindCloseDevChlBasicInfo(find));
  // An empty list is a failed find.
  sim_.config(R"({"family_state":{"system":{"channel_devices":[]}}})");
  EXPECT_EQ(TALVEX_FindDevChlBasicInfoList(handle()), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 11);
}

}  // namespace
}  // namespace ns_RirIRE
