// The values the app writes and reads by command code, round trip through
// the simulated device: stream settings and video mode, alarm outputs (one
// per device type), image enhancement, the record plan, the stream and image
// capabilities, the disk lists merged into one, and a channel's smart
// capabilities, attribute monitoring and attribute collection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/records/talvex_smart_records.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

template <class Record>
BOOL Get(void *handle, uint32_t channel, uint32_t code, Record &record) {
  uint32_t returned = 0;
  return TALVEX_GetDevConfig(handle, channel, code, &record, sizeof record, &returned);
}

template <class Record>
BOOL Set(void *handle, uint32_t channel, uint32_t code, Record &record) {
  return TALVEX_SetDevConfig(handle, channel, code, &record, sizeof record);
}

using ConfigValuesTest = SimSuite;

TEST_F(ConfigValuesTest, StreamSettingsRoundTrip) {
  tagTALVEXVideoStreamInfoList streams{};
  streams.udwNum = 2;
  for (uint32_t i = 0; i < 2; ++i) {
    tagTALVEXVideoStreamInfoZeze &s = streams.astVideoStreamInfoList[i];
    s.bEnabled = true;
    s.udwStreamID = i + 1;
    s.udwMainStreamType = i;
    s.stVideoEncodeInfo.udwEncodeFormat = 2;
    s.stVideoEncodeInfo.udwWidth = i == 0 ? 2560 : 640;
    s.stVideoEncodeInfo.udwHeight = i == 0 ? 1440 : 360;
    s.stVideoEncodeInfo.udwBitrate = i == 0 ? 4096 : 512;
    s.stVideoEncodeInfo.udwFrameRate = 20 + i;
    s.stVideoEncodeInfo.udwIFrameInterval = 40;
    s.stVideoEncodeInfo.udwImageQuality = 4;
    s.stVideoEncodeInfo.udwSmartEncodeMode = 1;
  }
  ASSERT_EQ(Set(handle(), 3, 123, streams), TRUE);
  tagTALVEXVideoStreamInfoList back{};
  ASSERT_EQ(Get(handle(), 3, 122, back), TRUE);
  ASSERT_EQ(back.udwNum, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const auto &a = streams.astVideoStreamInfoList[i];
    const auto &b = back.astVideoStreamInfoList[i];
    EXPECT_EQ(b.bEnabled, a.bEnabled);
    EXPECT_EQ(b.udwStreamID, a.udwStreamID);
    EXPECT_EQ(b.udwMainStreamType, a.udwMainStreamType);
    EXPECT_EQ(0,
              std::memcmp(&b.stVideoEncodeInfo, &a.stVideoEncodeInfo, sizeof a.stVideoEncodeInfo))
        << i;
  }
  // Another channel keeps the device's own settings.
  tagTALVEXVideoStreamInfoList other{};
  ASSERT_EQ(Get(handle(), 1, 122, other), TRUE);
  EXPECT_EQ(other.udwNum, 1u);
  EXPECT_EQ(other.astVideoStreamInfoList[0].stVideoEncodeInfo.udwWidth, 1920u);

  tagTALVEXVideoModeInfo mode{2560, 1440, 20};
  ASSERT_EQ(Set(handle(), 3, 125, mode), TRUE);
  tagTALVEXVideoModeInfo modeBack{};
  ASSERT_EQ(Get(handle(), 3, 124, modeBack), TRUE);
  EXPECT_EQ(modeBack.udwWidth, 2560u);
  EXPECT_EQ(modeBack.udwHeight, 1440u);
  EXPECT_EQ(modeBack.udwFrameRate, 20u);
}

TEST_F(ConfigValuesTest, ImageEnhancementRoundTrip) {
  tagTALVEXImagingEnhance enhance{};
  enhance.udwBrightness = 55;
  enhance.udwContrast = 45;
  enhance.udwSaturation = 60;
  enhance.udwSharpness = 70;
  enhance.udwImageRotation = 2;
  enhance.udw2DNoiseReduce = 30;
  enhance.udw3DNoiseReduce = 40;
  ASSERT_EQ(Set(handle(), 1, 236, enhance), TRUE);
  tagTALVEXImagingEnhance back{};
  ASSERT_EQ(Get(handle(), 1, 237, back), TRUE);
  EXPECT_EQ(back.udwBrightness, 55u);
  EXPECT_EQ(back.udwContrast, 45u);
  EXPECT_EQ(back.udwSaturation, 60u);
  EXPECT_EQ(back.udwSharpness, 70u);
  EXPECT_EQ(back.udwImageRotation, 2u);
  EXPECT_EQ(back.udw2DNoiseReduce, 30u);
  EXPECT_EQ(back.udw3DNoiseReduce, 40u);
}

TEST_F(ConfigValuesTest, RecordPlanRoundTrip) {
  tagTALVEXRecordPlanCfgInfo plan{};
  plan.bEnabled = true;
  plan.udwPreRecordTime = 10;
  plan.udwPostRecordTime = 60;
  plan.stWeekPlan.bEnabled = true;
  plan.stWeekPlan.udwNum = 7;
  const uint32_t arming[] = {0, 1, 5};
  for (uint32_t d = 0; d < 7; ++d) {
    tagTALVEXRecordDayPlan &day = plan.stWeekPlan.astDays[d];
    day.udwID = d + 1;
    day.udwSectionNum = 1;
    std::strcpy(day.astSections[0].szBegin, "00:00:00");
    std::strcpy(day.astSections[0].szEnd, "23:59:59");
    day.astSections[0].udwArmingType = arming[d % 3];
  }
  ASSERT_EQ(Set(handle(), 1, 271, plan), TRUE);
  tagTALVEXRecordPlanCfgInfo back{};
  ASSERT_EQ(Get(handle(), 1, 270, back), TRUE);
  EXPECT_TRUE(back.bEnabled);
  EXPECT_EQ(back.udwPreRecordTime, 10u);
  EXPECT_EQ(back.udwPostRecordTime, 60u);
  ASSERT_EQ(back.stWeekPlan.udwNum, 7u);
  for (uint32_t d = 0; d < 7; ++d) {
    const tagTALVEXRecordDayPlan &day = back.stWeekPlan.astDays[d];
    EXPECT_EQ(day.udwID, d + 1);
    ASSERT_EQ(day.udwSectionNum, 1u);
    EXPECT_STREQ(day.astSections[0].szBegin, "00:00:00");
    EXPECT_STREQ(day.astSections[0].szEnd, "23:59:59");
    EXPECT_EQ(day.astSections[0].udwArmingType, arming[d % 3]) << d;
  }
}

TEST_F(ConfigValuesTest, CapabilitiesOfStreamAndImage) {
  std::vector<unsigned char> buffer(sizeof(tagTALVEXVideoCapInfo), 0);
  uint32_t returned = 9;
  ASSERT_EQ(TALVEX_GetDeviceCapability(handle(), 1, 4, buffer.data(), 12604, &returned), TRUE);
  EXPECT_EQ(returned, 9u);
  tagTALVEXVideoCapInfo video;
  std::memcpy(&video, buffer.data(), sizeof video);
  EXPECT_TRUE(video.bSupportCfg);
  EXPECT_EQ(video.udwEncodeFormatNum, 2u);
  EXPECT_EQ(video.udwMaxIFrameInterval, 400u);
  ASSERT_EQ(video.udwVideoModeNum, 2u);
  EXPECT_EQ(video.astVideoModeInfoList[0].udwWidth, 2560u);
  EXPECT_EQ(video.astVideoModeInfoList[1].udwFrameRate, 30u);
  ASSERT_EQ(video.udwStreamCapabilityNum, 1u);
  ASSERT_EQ(video.astStreamCapabilityList[0].udwResolutionNum, 2u);
  EXPECT_EQ(video.astStreamCapabilityList[0].astResolutionCapabilityList[1].udwMaxBitRate, 6144u);

  tagTALVEXImageCapabilities image{};
  ASSERT_EQ(TALVEX_GetDeviceCapability(handle(), 1, 5, &image, sizeof image, &returned), TRUE);
  EXPECT_EQ(returned, 9u);
  EXPECT_EQ(image.bSupportCfg, 1);
  EXPECT_EQ(image.udwImageRotationModeNum, 2);
  EXPECT_EQ(image.udwImageRotationModeList[1], 2);
}

TEST_F(ConfigValuesTest, SmartSettingsRoundTrip) {
  sim_.config(R"({"family_state":{"smart":{"capabilities":{"2":{"PassengerFlow":{"IsSupport":1},)"
              R"("ObjTrack":{"IsSupport":1,"Mode":[2,3]}}}}}})");
  tagTALVEXSmartCapInfo cap{};
  uint32_t returned = 0;
  // The whole record is needed and its size comes back.
  ASSERT_EQ(TALVEX_GetDeviceCapability(handle(), 2, 3, &cap, sizeof cap - 1, &returned), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  ASSERT_EQ(TALVEX_GetDeviceCapability(handle(), 2, 3, &cap, sizeof cap, &returned), TRUE);
  EXPECT_EQ(returned, sizeof cap);
  EXPECT_TRUE(cap.bPassengerFlowIsSupport);
  EXPECT_EQ(cap.audwObjTrackMode[1], 3u);

  tagTALVEXFaceAttrMonitorInfo monitor{};
  monitor.udwMaskCondition = 1;
  monitor.udwTempCondition = 2;
  std::strcpy(monitor.szTempThreshold, "37.5");
  std::strcpy(monitor.szTempRange, "30-45");
  ASSERT_EQ(Set(handle(), 2, 509, monitor), TRUE);
  tagTALVEXFaceAttrMonitorInfo monitorBack{};
  ASSERT_EQ(Get(handle(), 2, 508, monitorBack), TRUE);
  EXPECT_EQ(0, std::memcmp(&monitorBack, &monitor, sizeof monitor));

  tagTALVEXAttrCollectInfo collect{};
  collect.bAttributeAll = true;
  collect.stFace.bTemp = true;
  collect.stPedestrian.bDirection = true;
  collect.stNonMotorVehicle.bPeccancy = true;
  collect.stVehicle.bLogo = true;
  collect.stVehicle.bDangerousGoodsMark = true;
  ASSERT_EQ(Set(handle(), 2, 525, collect), TRUE);
  tagTALVEXAttrCollectInfo collectBack{};
  ASSERT_EQ(Get(handle(), 2, 524, collectBack), TRUE);
  EXPECT_EQ(0, std::memcmp(&collectBack, &collect, sizeof collect));

  // The image correction of library pictures: a device-wide read.
  route("GET", "/ZEZE/V1.0/PeopleLibraries/ImageCorrect",
        R"({"Enabled":1,"FaceWidth":120,"PupilDistance":60,"MinImageSize":10240,)"
        R"("MaxImageSize":2097152,"BlackAndWhiteThreshold":0.75})");
  TALVEX_IMAGE_CORRECT_PARAM_S correct{};
  ASSERT_EQ(Get(handle(), 0, 510, correct), TRUE);
  EXPECT_TRUE(correct.bEnabled);
  EXPECT_EQ(correct.udwFaceWidth, 120u);
  EXPECT_EQ(correct.udwPupilDistance, 60u);
  EXPECT_EQ(correct.udwMinImageSize, 10240u);
  EXPECT_EQ(correct.udwMaxImageSize, 2097152u);
  EXPECT_FLOAT_EQ(correct.fBlackAndWhiteThreshold, 0.75f);
}

// One output per device type: a recorder (101) splits the ID into channel
// and index, a camera (1) keeps the whole ID as the index.
TEST(ConfigAlarmOutputs, OnAndOffWithTheDurationInMilliseconds) {
  ASSERT_NE(CreateSingleObject(), nullptr);
  const struct {
    uint32_t deviceType;
    int32_t channel;
    int32_t index;
    bool split;
  } types[] = {{101, 2, 5, true}, {1, 0, 205, false}};
  for (const auto &type : types) {
    SCOPED_TRACE(type.deviceType);
    zeze_test::SimDevice sim;
    ASSERT_TRUE(sim.start());
    RegisteredDevice device(sim, 0, type.deviceType);
    ASSERT_EQ(device.loginResult(), 0);
    for (int32_t runMode : {2, 1}) {  // on, then off
      tagTALVEXAlarmOutputInfo out{};
      std::strcpy(out.szName, "Siren");
      out.dwChannel = 2;
      out.dwIndex = 5;
      out.dwRunMode = runMode;
      out.dwDuration = 10;
      ASSERT_EQ(Set(device.handle(), 0, 151, out), TRUE);
      const std::vector<std::string> puts =
          sim.requestsTo("/ZEZE/V1.0/IO/OutputSwitches/205/BasicInfos");
      ASSERT_FALSE(puts.empty());
      EXPECT_NE(puts.back().find(R"(\"Duration\":10000)"), std::string::npos) << puts.back();

      tagstTALVEXAlarmOutputList list{};
      list.astAlarmOutputs[0].dwChannel = -7;  // kept where the ID is not split
      ASSERT_EQ(Get(device.handle(), 0, 150, list), TRUE);
      ASSERT_EQ(list.dwNum, 1);
      const tagTALVEXAlarmOutputInfo &got = list.astAlarmOutputs[0];
      EXPECT_STREQ(got.szName, "Siren");
      EXPECT_EQ(got.dwRunMode, runMode);
      EXPECT_EQ(got.dwDuration, 10);
      EXPECT_EQ(got.dwIndex, type.index);
      EXPECT_EQ(got.dwChannel, type.split ? type.channel : -7);
    }
  }
  DestroySingleObject();
}

// The disk list of code 471: the local disks first, then the array's, at
// most 32; one list alone is an answer, none is -1.
TEST_F(ConfigValuesTest, DiskListsMerge) {
  auto disks = [](int first, int count, const char *array) {
    std::string items;
    for (int i = 0; i < count; ++i) {
      if (i) items += ",";
      items += R"({"ID": )" + std::to_string(first + i) +
               R"(, "Type": 1, "WorkMode": 0, "TotalCapacity": 100, "RAIDName": "", "Status": 0,)"
               R"( "Manufacturer": "M"})";
    }
    return R"({"Num": )" + std::to_string(count) + R"(, ")" + array + R"(": [)" + items + "]}";
  };
  auto store = [&](int local, int raid) {
    sim_.config(R"({"family_state": {"storage": {"store": {"/ZEZE/V1.0/Storage/Containers/HDD": )" +
                disks(1, local, "LocalHDDList") +
                R"(, "/ZEZE/V1.0/Storage/Containers/RAID/HDD": )" +
                disks(101, raid, "RAIDHDDList") + "}}}}");
  };
  auto fail = [&](const char *path) {
    sim_.config(std::string(R"({"knobs": {"status": 4, "knobs_path": ")") + path + R"("}})");
  };
  auto ids = [](const tagstTALVEXHDDInfoList &list) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < list.udwNum; ++i) out.push_back(list.astHDDInfo[i].udwID);
    return out;
  };

  store(2, 1);
  tagstTALVEXHDDInfoList list{};
  list.udwNum = 9;  // the caller's count starts over
  ASSERT_EQ(Get(handle(), 0, 471, list), TRUE);
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 2, 101}));

  store(20, 20);
  ASSERT_EQ(Get(handle(), 0, 471, list), TRUE);
  ASSERT_EQ(list.udwNum, 32u);
  EXPECT_EQ(list.astHDDInfo[19].udwID, 20u);
  EXPECT_EQ(list.astHDDInfo[20].udwID, 101u);
  EXPECT_EQ(list.astHDDInfo[31].udwID, 112u);

  store(2, 1);
  fail(".*/Containers/HDD$");
  ASSERT_EQ(Get(handle(), 0, 471, list), TRUE);
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{101}));

  fail(".*/Containers/(RAID/)?HDD$");
  EXPECT_EQ(Get(handle(), 0, 471, list), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(list.udwNum, 0u);
}

}  // namespace
