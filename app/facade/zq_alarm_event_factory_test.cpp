// The alarm records made from the three SDK log layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/facade/zq_facade_neighbours.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace {

class AlarmEventFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    ZQChannelInfoManger::setShareInstance(&channels_);
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = 41;
    local->deviceName = "yard";
    device_->setLocalDeviceInfo(local);
    device_->setSdkType("SDK3");
  }
  void TearDown() override { ZQChannelInfoManger::setShareInstance(nullptr); }
  void knownChannel(int32_t index, const std::string &name) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(device_->deviceId());
    c->channelDetailInfo()->setChannelIndex(index);
    c->channelDetailInfo()->setChannelName(name);
    channels_.addOrUpdateChannelInfo(c);
  }
  ZQChannelInfoManger channels_;
  std::shared_ptr<ZQDeviceInfoBean> device_ = std::make_shared<ZQDeviceInfoBean>();
};

TEST_F(AlarmEventFactory, AlarmInputIdsSplitIntoTheirChannel) {
  knownChannel(12, "gate");
  struct Case {
    int32_t mainType, subType, id;
    int32_t channel, inputId;
    const char *name;
  };
  const Case cases[] = {
      {1, 357, 1204, 12, 1204, "gate"}, {1, 356, 305, 3, 305, ""}, {2, 357, 1204, 1204, -1, ""},
      {1, 350, 12, 12, -1, "gate"},     {1, 357, 99, 0, 99, ""},
  };
  for (const Case &c : cases) {
    tagTALVEXOptLogInfo log{};
    log.tlTime = 1741050000;
    log.dwMainType = c.mainType;
    log.dwSubType = c.subType;
    log.dwID = c.id;
    std::snprintf(log.szLoginName, sizeof log.szLoginName, "admin");
    std::snprintf(log.szIP, sizeof log.szIP, "10.0.0.8");
    const ZQAlarmEventBean e = ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfo(log, device_);
    EXPECT_EQ(e.channelIndex, c.channel) << c.id;
    EXPECT_EQ(e.inputSwitchAlarmID, c.inputId) << c.id;
    EXPECT_EQ(e.channelName, c.name) << c.id;
    EXPECT_EQ(e.sdkType, "SDK3");
    EXPECT_EQ(e.timestamp, 1741050000);
    EXPECT_EQ(e.userName, "admin");
    EXPECT_EQ(e.userAddr, "10.0.0.8");
    EXPECT_EQ(e.deviceId, device_->deviceId());
    EXPECT_EQ(e.deviceName, device_->getDeviceName());
    EXPECT_TRUE(e.uid.empty());
  }
}

TEST_F(AlarmEventFactory, EveryLayoutReadsTheSameFields) {
  knownChannel(2, "porch");
  tagTALVEXLogInfoV30 v30{};
  v30.udwTime = 1741050001;
  v30.dwMainType = 1;
  v30.dwSubType = 357;
  v30.udwID = 205;
  const ZQAlarmEventBean a = ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfoV30(v30, device_);
  EXPECT_EQ(a.sdkType, "SDK3");
  EXPECT_EQ(a.timestamp, 1741050001);
  EXPECT_EQ(a.channelIndex, 2);
  EXPECT_EQ(a.inputSwitchAlarmID, 205);
  EXPECT_EQ(a.channelName, "porch");

  tagVEXTALOptLogInfo v2{};
  v2.ullSeconds = (uint64_t{1} << 32) + 1741050002;  // only the low 32 bits count
  v2.iMainType = 1;
  v2.iSubType = 356;
  v2.ulNumber = 201;
  std::snprintf(v2.szText, sizeof v2.szText, "guest");
  std::snprintf(v2.szAddr, sizeof v2.szAddr, "10.0.0.9");
  const ZQAlarmEventBean b = ZQAlarmEventBeanFactory::alarmEventWithSDK2LogInfo(v2, device_);
  EXPECT_EQ(b.sdkType, "SDK2");
  EXPECT_EQ(b.timestamp, 1741050002);
  EXPECT_EQ(b.channelIndex, 2);
  EXPECT_EQ(b.inputSwitchAlarmID, 201);
  EXPECT_EQ(b.userName, "guest");
  EXPECT_EQ(b.userAddr, "10.0.0.9");
}

TEST_F(AlarmEventFactory, TextsWithoutTerminatorStayInsideTheirArrays) {
  tagVEXTALOptLogInfo v2{};
  std::memset(v2.szText, 'u', sizeof v2.szText);
  std::memset(v2.szAddr, 'a', sizeof v2.szAddr);
  const ZQAlarmEventBean b = ZQAlarmEventBeanFactory::alarmEventWithSDK2LogInfo(v2, device_);
  EXPECT_EQ(b.userName, std::string(sizeof v2.szText, 'u'));
  EXPECT_EQ(b.userAddr, std::string(sizeof v2.szAddr, 'a'));

  tagTALVEXOptLogInfo v3{};
  std::memset(v3.szLoginName, 'n', sizeof v3.szLoginName);
  std::memset(v3.szIP, 'i', sizeof v3.szIP);
  const ZQAlarmEventBean c = ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfo(v3, device_);
  EXPECT_EQ(c.userName.size(), sizeof v3.szLoginName);
  EXPECT_EQ(c.userAddr.size(), sizeof v3.szIP);
  // Empty texts give empty strings and an unknown channel an empty name.
  const ZQAlarmEventBean d =
      ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfoV30(tagTALVEXLogInfoV30{}, device_);
  EXPECT_EQ(d.userName, "");
  EXPECT_EQ(d.channelName, "");
}

TEST(AlarmEventPredicates, VmsAndCloudCases) {
  struct Case {
    const char *sdkType;
    bool cloud;
    int32_t subType, vmsSubType;
    bool input, subtypeCode;
  };
  const Case cases[] = {
      {"VMSSDK", false, 601, 0, false, false}, {"VMSSDK", true, 601, 0, true, false},
      {"VMSSDK", false, 7, 0, true, false},    {"VMSSDK", true, 7, 0, true, false},
      {"VMSSDK", false, 2, 0, false, false},   {"VMSSDK", false, 2, 3, false, true},
      {"VMSSDK", false, 1402, 0, false, true}, {"VMSSDK", true, 1402, 0, false, true},
      {"VMSSDK", false, 700, 0, false, false}, {"VMSSDK", true, 700, 0, false, true},
      {"SDK3", false, 1402, 0, false, false},
  };
  for (const Case &c : cases) {
    ZQAlarmEventBean e;
    e.sdkType = c.sdkType;
    e.isCloudAlarm = c.cloud;
    e.subType = c.subType;
    e.vmsSubType = c.vmsSubType;
    EXPECT_EQ(e.isInputSwitchAlarm(), c.input) << c.subType << " cloud " << c.cloud;
    EXPECT_EQ(e.isVMSAlarmHasSubtypeCode(), c.subtypeCode) << c.subType << " cloud " << c.cloud;
  }
}

}  // namespace
