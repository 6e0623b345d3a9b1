// Device and channel queries: the managed-device, channel-information and
// channel lists walked to their family's end code, their sub-records and
// passwords, and the single queries' checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "sdk/api/talvex_test_support.h"
#include "sdk/api/talvex_query_internal.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

constexpr const char *kSubPin = "sub-Secret-77";

// A device object whose device and channel-information lists are the
// test's (the simulated device does not serve them).
class ListDevice : public CNetZEZE {
 public:
  int count = 0;
  int32_t failCode = 0;
  int32_t getDevList(uint32_t, CDevInfoQryList *q) override {
    if (failCode != 0) return failCode;
    for (int i = 0; i < count; ++i) {
      tagstTALVEXDeviceBasicInfo r{};
      r.dwDevID = 100 + i;
      std::snprintf(r.szIP, sizeof r.szIP, "10.0.0.%d", i);
      std::snprintf(r.szPIN, sizeof r.szPIN, "%s", kSubPin);
      r.pstSmartLockInfo = new tagTALVEXSmartLockInfo{};
      std::snprintf(r.pstSmartLockInfo->szSN, sizeof r.pstSmartLockInfo->szSN, "SN%d", i);
      r.pstPlayerInfo = new tagTALVEXPlayerInfo{};
      r.pstPlayerInfo->udwPlayerID = 500 + i;
      r.udwChannelIndexNum = 3;
      r.pudwChannelIndexList = new uint32_t[3]{1, 2, 3 + static_cast<uint32_t>(i)};
      q->m_lstDevInfo.push_back(r);
    }
    return 0;
  }
  // Four channels, as a ZEZE device object answers for them.
  int32_t queryVideoChlListEx(int32_t *pdwCount, tagTALVEXVideoChlDetailInfoEx *list) override {
    const int32_t capacity = *pdwCount;
    *pdwCount = 4;
    if (capacity < 4) return -1;
    for (int i = 0; i < 4; ++i) list[i].dwChannelID = i + 1;
    return 0;
  }
  int32_t getDevChlBasicInfoList(CDevChlInfoQryList *q) override {
    if (failCode != 0) return failCode;
    for (int i = 0; i < count; ++i) {
      tagTALVEXChlDeviceInfo r{};
      r.dwChannelID = i + 1;
      std::memset(r.szDeviceModel, 'm', sizeof r.szDeviceModel);  // not terminated
      std::snprintf(r.szSerialNumber, sizeof r.szSerialNumber, "S%d", i);
      q->m_lstChlInfo.push_back(r);
    }
    return 0;
  }
};

class DeviceQuery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CreateSingleObject(), nullptr); }
  static void TearDownTestSuite() { DestroySingleObject(); }
  void SetUp() override { dev_ = std::make_unique<Registered<ListDevice>>(new ListDevice()); }
  std::unique_ptr<Registered<ListDevice>> dev_;
};

TEST_F(DeviceQuery, DeviceListHandsOverSubRecordsAndEndsWith205) {
  dev_->get()->count = 2;
  void *h = TALVEX_FindDevList(dev_->handle(), 0);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();

  testing::internal::CaptureStdout();
  tagTALVEXSmartLockInfo lock{};
  tagTALVEXPlayerInfo player{};
  uint32_t indexes[4] = {9, 9, 9, 9};
  tagstTALVEXDeviceBasicInfo info{};
  info.pstSmartLockInfo = &lock;
  info.pstPlayerInfo = &player;
  info.pudwChannelIndexList = indexes;
  info.udwChannelIndexNum = 4;
  ASSERT_TRUE(TALVEX_FindNextDevInfo(h, &info));
  EXPECT_EQ(info.dwDevID, 100);
  EXPECT_STREQ(info.szIP, "10.0.0.0");
  EXPECT_STREQ(info.szPIN, kSubPin);
  EXPECT_EQ(info.pstSmartLockInfo, &lock);
  EXPECT_STREQ(lock.szSN, "SN0");
  EXPECT_EQ(player.udwPlayerID, 500u);
  EXPECT_EQ(info.udwChannelIndexNum, 3u);
  EXPECT_EQ(indexes[2], 3u);
  EXPECT_EQ(indexes[3], 9u);

  // No sub-record buffers, and an index array too small: only the main record.
  tagstTALVEXDeviceBasicInfo bare{};
  uint32_t small[1] = {42};
  bare.pudwChannelIndexList = small;
  bare.udwChannelIndexNum = 1;
  ASSERT_TRUE(TALVEX_FindNextDevInfo(h, &bare));
  EXPECT_EQ(bare.dwDevID, 101);
  EXPECT_EQ(bare.pstSmartLockInfo, nullptr);
  EXPECT_EQ(bare.udwChannelIndexNum, 3u);
  EXPECT_EQ(small[0], 42u);

  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(TALVEX_FindNextDevInfo(h, &bare));
    EXPECT_EQ(TALVEX_GetLastError(), 205);
  }
  EXPECT_TRUE(TALVEX_FindCloseDevInfo(h));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.find(kSubPin), std::string::npos);
  EXPECT_NE(log.find("success, find handle"), std::string::npos);
  EXPECT_NE(log.find("fail, find handle"), std::string::npos);
  EXPECT_FALSE(TALVEX_FindCloseDevInfo(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(DeviceQuery, UnwalkedListsAreFreedAndPasswordsWiped) {
  dev_->get()->count = 5;
  // Closed without a walk, and dropped by a logout: the leak checker sees
  // every sub-record freed.
  void *closed = TALVEX_FindDevList(dev_->handle(), 0);
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(TALVEX_FindCloseDevInfo(closed));
  ASSERT_NE(TALVEX_FindDevList(dev_->handle(), 0), nullptr);
  dev_->unregister();

  tagstTALVEXDeviceBasicInfo rec{};
  std::snprintf(rec.szPIN, sizeof rec.szPIN, "%s", kSubPin);
  rec.pstPlayerInfo = new tagTALVEXPlayerInfo{};
  CDevInfoQryList::releaseRecord(rec);
  const char zeros[sizeof rec.szPIN] = {};
  EXPECT_EQ(std::memcmp(rec.szPIN, zeros, sizeof zeros), 0);
  EXPECT_EQ(rec.pstPlayerInfo, nullptr);
}

TEST_F(DeviceQuery, ChannelInformationEndsWith11) {
  dev_->get()->count = 1;
  void *h = TALVEX_FindDevChlBasicInfoList(dev_->handle());
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  tagTALVEXChlDeviceInfo info{};
  ASSERT_TRUE(TALVEX_FindNextDevChlBasicInfo(h, &info));
  EXPECT_EQ(info.dwChannelID, 1);
  EXPECT_EQ(std::strlen(info.szDeviceModel), 63u);
  EXPECT_STREQ(info.szSerialNumber, "S0");
  EXPECT_FALSE(TALVEX_FindNextDevChlBasicInfo(h, &info));
  EXPECT_EQ(TALVEX_GetLastError(), 11);
  // A handle of another family is unknown to this one.
  EXPECT_FALSE(TALVEX_FindNextDevInfo(h, reinterpret_cast<tagstTALVEXDeviceBasicInfo *>(&info)));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  tagTALVEXFindData file{};
  EXPECT_FALSE(TALVEX_FindNextFile(h, &file));
  EXPECT_EQ(TALVEX_GetLastError(), 10803);
  EXPECT_TRUE(TALVEX_FindCloseDevChlBasicInfo(h));
}

TEST_F(DeviceQuery, VideoChannelCountIsReportedWhenTheArrayIsTooSmall) {
  tagTALVEXVideoChlDetailInfoEx list[4] = {};
  int32_t count = 0;
  EXPECT_FALSE(TALVEX_QueryVideoChlDetailListEx(dev_->handle(), &count, list));
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(TALVEX_QueryVideoChlDetailListEx(dev_->handle(), &count, list));
  EXPECT_EQ(list[3].dwChannelID, 4);
}

TEST_F(DeviceQuery, FailuresAndChecks) {
  dev_->get()->failCode = 203;
  void *h = dev_->handle();
  void *gone = reinterpret_cast<void *>(0x5678);
  int32_t count = 0;
  tagTALVEXVideoChlDetailInfoEx chl{};
  tagTALVEXDeviceBaseInfo base{};
  tagstTALVEXDeviceBasicInfo info{};
  tagTALVEXChlDeviceInfo chlInfo{};
  char buf[2048];
  struct Call {
    const char *name;
    std::function<bool()> call;
    int32_t code;
  };
  const Call calls[] = {
      {"dev list refused", [&] { return TALVEX_FindDevList(h, 0) != nullptr; }, 203},
      {"chl info refused", [&] { return TALVEX_FindDevChlBasicInfoList(h) != nullptr; }, 203},
      {"dev list null", [&] { return TALVEX_FindDevList(nullptr, 0) != nullptr; }, 102},
      {"dev list unknown", [&] { return TALVEX_FindDevList(gone, 0) != nullptr; }, 101200},
      {"chl info null", [&] { return TALVEX_FindDevChlBasicInfoList(nullptr) != nullptr; }, 102},
      {"chn list null", [&] { return TALVEX_FindDevChnList(nullptr, 0, 1) != nullptr; }, 102},
      {"chn list unknown", [&] { return TALVEX_FindDevChnList(gone, 0, 1) != nullptr; }, 101200},
      {"base null handle", [&] { return !!TALVEX_GetDeviceBaseInfo(nullptr, &base); }, 102},
      {"base null record", [&] { return !!TALVEX_GetDeviceBaseInfo(h, nullptr); }, 102},
      {"base unknown", [&] { return !!TALVEX_GetDeviceBaseInfo(gone, &base); }, 101200},
      {"video null count", [&] { return !!TALVEX_QueryVideoChlDetailListEx(h, nullptr, &chl); },
       102},
      {"video null list", [&] { return !!TALVEX_QueryVideoChlDetailListEx(h, &count, nullptr); },
       102},
      {"video unknown", [&] { return !!TALVEX_QueryVideoChlDetailListEx(gone, &count, &chl); },
       101200},
      {"next dev null", [&] { return !!TALVEX_FindNextDevInfo(gone, nullptr); }, 102},
      {"next dev unknown", [&] { return !!TALVEX_FindNextDevInfo(gone, &info); }, 101200},
      {"next chl null", [&] { return !!TALVEX_FindNextDevChlBasicInfo(nullptr, &chlInfo); }, 102},
      {"next chl unknown", [&] { return !!TALVEX_FindNextDevChlBasicInfo(gone, &chlInfo); },
       101200},
      {"next chn null", [&] { return !!TALVEX_FindNextDevChn(gone, nullptr, 10); }, 102},
      {"next chn unknown", [&] { return !!TALVEX_FindNextDevChn(gone, buf, sizeof buf); }, 101200},
      {"close dev null", [&] { return !!TALVEX_FindCloseDevInfo(nullptr); }, 102},
      {"close chl unknown", [&] { return !!TALVEX_FindCloseDevChlBasicInfo(gone); }, 101200},
      {"close chn unknown", [&] { return !!TALVEX_FindCloseDevChn(gone); }, 101200},
  };
  for (const Call &c : calls) {
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), c.code) << c.name;
  }
}

class ChannelQuery : public SimSuite {};

TEST_F(ChannelQuery, ChannelListsCheckTheBufferAndEndWith205) {
  route("GET", "/ZEZE/V1.0/IO/InputSwitches/BasicInfos",
        R"({"Num": 2, "BasicInfos": [{"ID": 1, "Name": "in1", "RunMode": 3, "Enabled": true},)"
        R"({"ID": 2, "Name": "in2"}]})");
  void *h = TALVEX_FindDevChnList(handle(), 0, 1);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  tagstTALVEXDevChnAlarmInInfo rec{};
  EXPECT_FALSE(TALVEX_FindNextDevChn(h, &rec, sizeof rec - 1));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  ASSERT_TRUE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
  EXPECT_EQ(rec.dwChannelID, 1);
  EXPECT_STREQ(rec.szName, "in1");
  EXPECT_EQ(rec.dwRunMode, 3);
  EXPECT_TRUE(rec.bEnabled);
  ASSERT_TRUE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
  EXPECT_EQ(rec.dwChannelID, 2);
  EXPECT_FALSE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  EXPECT_TRUE(TALVEX_FindCloseDevChn(h));
}

TEST_F(ChannelQuery, DoorsAndAlarmPointsShareTheirLayout) {
  route("GET", "/ZEZE/V1.0/PACS/Door/DetailInfos",
        R"({"Num": 1, "DetailInfos": [{"ID": 5, "DoorNo": "D-1", "DoorStatus": 2}]})");
  route("GET", "/ZEZE/V1.0/PACS/AlarmPoint/DetailInfos",
        R"({"Num": 1, "DetailInfos": [{"ID": 6, "PointCode": "P-1", "PointStatus": 4}]})");
  for (uint32_t kind : {6u, 7u}) {
    void *h = TALVEX_FindDevChnList(handle(), 0, kind);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    tagstTALVEXDevChnDaInfo rec{};
    ASSERT_TRUE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
    EXPECT_STREQ(rec.szPointCode, kind == 7 ? "D-1" : "P-1");
    EXPECT_EQ(rec.udwPointStatus, kind == 7 ? 2u : 4u);
    // Any kind of handle closes through the record search's close call too.
    EXPECT_TRUE(TALVEX_FindClose(h));
  }
  // An empty answer fails the list call with the device's code.
  route("GET", "/ZEZE/V1.0/PACS/Door/DetailInfos", R"({"Num": 0})");
  EXPECT_EQ(TALVEX_FindDevChnList(handle(), 0, 7), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
}

}  // namespace
