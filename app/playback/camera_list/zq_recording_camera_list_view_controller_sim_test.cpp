// The recording channel picker on a simulated "SDK3" recorder
// (tools/zeze_sim.py), whose day distribution is scripted per channel and
// storage position: a picked channel's calendar is marked from the
// device's answer, a platform's channel from its second position when the
// first marks nothing, a device without an "SDK3" login is not asked; the
// confirmed pick goes out as the recordings screen takes it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/playback/camera_list/zq_recording_camera_list_test_support.h"
#include "app/system/zq_in_vms_managers.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using namespace camlist_test;

constexpr const char *kCamlistMonthPath = "/Records/DailyDistribution";

class CameraListPickerSim : public CameraListTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    CameraListTest::SetUp();
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":8}}})");
    recorder_ = zeze_app_test::sdk3LoginOn(sim_, "sim recorder");
    ASSERT_NE(recorder_->userId1(), nullptr) << recorder_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(recorder_);
    addChannels(recorder_, {"CH 1", "CH 2", "CH 3"});
    // The calendar opens on March 2024 (now less four hours).
    clock_->setWall(*ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 12:00:00"));
  }
  void TearDown() override {
    if (platform_) {
      ZQInVmsChannelInfoManager::sharedInstance().deleteInVmsChannelInfoBeanListByVmsDeviceId(
          platform_->deviceId());
      ZQInVmsDeviceInfoManager::sharedInstance().deleteInVmsDeviceInfoBeanListByVmsDeviceId(
          platform_->deviceId());
      ZQInVmsOrganizationInfoBeanManager::sharedInstance()
          .deleteInVmsOrganizationInfoBeanListByVmsDeviceId(platform_->deviceId());
    }
    delete navigation_;
    navigation_ = nullptr;
    settle();
    if (recorder_) ZQTalvexSDK::logoutSDK3(recorder_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    CameraListTest::TearDown();
  }

  // The month queries the simulator answered: GET path?query, or PUT with
  // the body's position.
  std::vector<std::string> monthQueries() {
    std::vector<std::string> out;
    for (const auto &[target, headers] : sim_.requests())
      if (target.find(kCamlistMonthPath) != std::string::npos &&
          headers.find("response=") != std::string::npos && target.find('?') != std::string::npos)
        out.push_back(target.substr(target.find("/Channels/") + 10));
    for (const auto &asked : sim_.answeredUnder("/ZEZE/V1.0/Channels/Media"))
      if (asked.path.find(kCamlistMonthPath) != std::string::npos)
        out.push_back("platform at " +
                      std::to_string(nlohmann::json::parse(asked.body).value("Position", -1)));
    return out;
  }

  zeze_app_test::SimDevice sim_;
  Device recorder_, platform_;
};

TEST_F(CameraListPickerSim, ThePickedChannelsDaysAreMarkedNeverPastWhatTheAnswerHolds) {
  // Forty days counted and ten given; then an answer shorter than its list.
  sim_.config(R"({"daily_at": {"2:0": {"Nums": 40, "DailyStatuses": [0, 1, 0, 0, 5, 0, 0, 0, 0, 7]},
                               "3:0": {"Nums": 3, "DailyStatuses": [1, 0, 1, 1, 1]}}})");
  Picker &p = open();
  tap(recorder_, 2);
  settle();
  EXPECT_EQ(p.dateTime().calendarView->currentMonth(), 3u);
  EXPECT_EQ(markedDays(), (std::vector<int>{2, 5, 10}));
  EXPECT_EQ(monthQueries(),
            (std::vector<std::string>{"2/Media/Video/Streams/Records/DailyDistribution"
                                      "?Year=2024&Month=3&Position=0"}));
  p.dateTime().dismissCalendar();
  tap(recorder_, 3);
  settle();
  EXPECT_EQ(markedDays(), (std::vector<int>{1, 3}));
  // A month jump asks again for the new month.
  p.dateTime().jumpToNextMonth();
  settle();
  EXPECT_EQ(monthQueries().back(),
            "3/Media/Video/Streams/Records/DailyDistribution?Year=2024&Month=4&Position=0");
  EXPECT_EQ(markedDays(), (std::vector<int>{1, 3}));
}

TEST_F(CameraListPickerSim, APlatformChannelIsMarkedFromItsOtherPositionWhenTheFirstMarksNothing) {
  platform_ = addLanDevice(90);
  platform_->localDeviceInfo()->deviceName = "sim platform";
  platform_->setDVRType(2);
  platform_->setSdkType("VMSSDK");
  platform_->setUserId2(recorder_->userId1());
  addChannels(platform_, {"P 1", "P 2", "P 3", "P 4", "P 5"});
  // The platform's tree: its root organisation holding a recorder with the
  // channel, which the tree marks as a recorder's (position 2 first).
  auto org = std::make_shared<ZQInVmsOrganizationBean>();
  org->setVmsDeviceId(platform_->deviceId());
  org->setOrgId(1);
  org->setOrgName("root");
  ZQInVmsOrganizationInfoBeanManager::sharedInstance().addInVmsOrganization(org);
  auto nvr = std::make_shared<ZQInVmsDeviceInfoBean>();
  nvr->setVmsDeviceId(platform_->deviceId());
  nvr->setDevId(7);
  nvr->setOrgId(1);
  nvr->setDevType(1);
  nvr->setDevName("NVR in platform");
  nvr->setDevStat(1);
  ZQInVmsDeviceInfoManager::sharedInstance().addInVmsDevice(nvr);
  auto record = std::make_shared<ZQInVmsChannelInfoBean>();
  record->setVmsDeviceId(platform_->deviceId());
  record->setChlId(5);
  record->setDevId(7);
  record->setChlName("P 5");
  record->setPermission(-1);
  record->setChlStat(1);
  record->setDeviceType(3);
  ZQInVmsChannelInfoManager::sharedInstance().addInVmsChannel(record);
  sim_.config(R"({"daily_at": {"5:2": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "5:1": [0, 0, 3, 0, 4]}})");
  open();
  tap(platform_, 5);
  settle();
  EXPECT_EQ(markedDays(), (std::vector<int>{3, 5}));
  EXPECT_EQ(monthQueries(), (std::vector<std::string>{"platform at 2", "platform at 1"}));
}

TEST_F(CameraListPickerSim, ADeviceWithoutAnSdk3LoginIsNotAskedAndGetsNoMarks) {
  sim_.config(R"({"daily": [1, 1, 1, 1]})");
  Device vextal = device("old recorder", 1, {"V 1"}, "SDK2");
  open();
  tap(vextal, 1);
  settle();
  EXPECT_TRUE(markedDays().empty());
  EXPECT_TRUE(monthQueries().empty());
}

TEST_F(CameraListPickerSim, TheConfirmedPickGoesOutWithExactlyTheRecordingsScreensKeys) {
  Picker &p = open();
  p.recordTypes().alarmMotionTypeButtonClick();
  tap(recorder_, 1);
  settle();
  EXPECT_EQ(channelOf(recorder_, 1)->currentRecordListTpye(), 14);  // all but motion
  p.dateTime().datePickerView->trueButtonClicked();
  settle();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].keys, (std::vector<std::string>{"bean", "time", "isSingle"}));
  EXPECT_EQ(posts[0].bean, (Channels{channelOf(recorder_, 1)}));
  EXPECT_EQ(posts[0].time, "2024-03-12 08:00:00") << "the wheels' default, in UTC";
  EXPECT_EQ(posts[0].isSingle, "YES");
  EXPECT_EQ(navigation_->viewControllers().size(), 1);
}

}  // namespace
