/*
 * Checks the grouping, date keys, choice lists and staged search of the alarm filter against real
 * shared stores filled by FilterWorld. Events are built from bare codes and UTC times, and results
 * are compared by pointer, so a test also proves that the same records come back in list order.
 * Some checks depend on call order: the read-only group test runs before the one that writes the
 * kind, and the channel list is built between two runs of the same device stage.
 */
#include "app/alarm/zq_alarm_filter_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/alarm/zq_alarm_filter_test_support.h"

using namespace zq_alarm_filter_test;
using Items = ZQAlarmFilterModel::Items;
using Events = ZQAlarmFilterModel::Events;

namespace {

// GoogleTest makes a new fixture for each test, so the stores, settings and system zone are set up
// and put back around every one of them.
class AlarmFilterModelTest : public ::testing::Test {
 protected:
  FilterWorld w;
};

TEST_F(AlarmFilterModelTest, GroupsOfASdk3CameraAndOfCloudEventsOnTheSdk2Table) {
  Device cam = w.addDevice(1, 0);
  struct Case {
    int32_t subType;
    bool cloud;
    int64_t index;
  } cases[] = {
      {5, false, 0},
      {9, false, 2},
      {20, false, 1},
      {18, false, 3},
      {11, false, 4},
      // A cloud event is read on the "SDK2" camera table, where these are other alarms.
      {5, true, 4},
      {9, true, 4},
      {20, true, 4},
      {18, true, 4},
      {11, true, 4},
      {262149, true, 0},
      {301, true, 1},
      {262153, true, 2},
      {131088, true, 3},
  };
  for (const Case &c : cases) {
    // Every row starts as "SDK3", so the cloud rows can reach their expected index only if the
    // kind is overridden for the lookup.
    Event e = FilterWorld::event(cam, c.subType, filterUtc(2021, 3, 9), 0, "SDK3", c.cloud);
    // Has to run before isAlarmTypeWithAlarmInfo. After that call a cloud event already reads
    // "SDK2", and the check for an unchanged kind could not hold.
    EXPECT_EQ(ZQAlarmFilterModel::alarmTypeIndex(*e), c.index) << c.subType << " " << c.cloud;
    EXPECT_EQ(e->sdkType, "SDK3") << "the read-only test writes nothing";
    EXPECT_EQ(ZQAlarmFilterModel::isAlarmTypeWithAlarmInfo(*e), c.index);
    EXPECT_EQ(e->sdkType, c.cloud ? "SDK2" : "SDK3");
  }
  // A platform's cloud event keeps its kind; its sub-type code decides.
  Event vms = FilterWorld::event(cam, 2, filterUtc(2021, 3, 9), 0, "VMSSDK", true);
  // `subType` stays 2 for both checks, so the move from index 1 to index 4 comes from `vmsSubType`
  // alone.
  vms->vmsSubType = 378;
  EXPECT_EQ(ZQAlarmFilterModel::isAlarmTypeWithAlarmInfo(*vms), 1);
  EXPECT_EQ(vms->sdkType, "VMSSDK");
  vms->vmsSubType = 377;
  EXPECT_EQ(ZQAlarmFilterModel::alarmTypeIndex(*vms), 4);
  // A device gone from the list reads as a camera.
  EXPECT_EQ(ZQAlarmFilterModel::alarmTypeIndex(*FilterWorld::event(nullptr, 9)), 2);
}

TEST_F(AlarmFilterModelTest, DateKeyAt2330DeviceTimeAcrossPhoneZones) {
  Device cam = w.addDevice(1, 0);
  FilterWorld::setZone(cam, "GMT+08:00");
  // 23:30 on 9 March 2021 at GMT+08:00.
  Event e = FilterWorld::event(cam, 5, filterUtc(2021, 3, 9, 15, 30));
  // The same UTC time in summer, when Berlin and Los Angeles have moved their clocks. At 23:30
  // device time, one stray hour would push the key to the 10th.
  Event july = FilterWorld::event(cam, 5, filterUtc(2021, 7, 9, 15, 30));
  for (const char *phone : {"Asia/Shanghai", "Europe/Berlin", "America/Los_Angeles"}) {
    ASSERT_TRUE(platform::TimeZone::setSystem(phone));
    EXPECT_EQ(ZQAlarmFilterModel::dateKey(*e), "2021/03/09") << phone;
    EXPECT_EQ(ZQAlarmFilterModel::dateKey(*july), "2021/07/09") << phone;
  }
  // Setting off: the phone's day (Berlin in July: 17:30).
  ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Tokyo"));
  w.world.storage.writeRecodTimeSynFlag(false);
  // 15:30 UTC is 00:30 on 10 July in Tokyo, while the device's own GMT+08:00 would still give the
  // 9th.
  EXPECT_EQ(ZQAlarmFilterModel::dateKey(*july), "2021/07/10");
}

TEST_F(AlarmFilterModelTest, DateListKeepsFirstAppearanceAndStoresEachKey) {
  Device cam = w.addDevice(1, 0);
  // The first and third events are an hour apart on the same day, so three events give two keys.
  // The keys come out newest first here because the events do; nothing sorts them.
  Events events = {FilterWorld::event(cam, 5, filterUtc(2021, 3, 9)),
                   FilterWorld::event(cam, 5, filterUtc(2021, 3, 8)),
                   FilterWorld::event(cam, 9, filterUtc(2021, 3, 9, 13))};
  EXPECT_EQ(ZQAlarmFilterModel::alarmInfoFilterTimeList(events),
            (std::vector<std::string>{"2021/03/09", "2021/03/08"}));
  EXPECT_EQ(events[1]->timeString, "2021/03/08");
}

TEST_F(AlarmFilterModelTest, StagesRunInOrderAndAnEmptyStageEndsTheSearch) {
  Device cam = w.addDevice(1, 0, 2);
  Device nvr = w.addDevice(2, 1, 2);
  // The first three events fall in groups 0, 2 and 4. The recorder's event is in none of these nor
  // in group 1, which the searches below show by leaving it out.
  Event motion9 = FilterWorld::event(cam, 5, filterUtc(2021, 3, 9));
  Event input9 = FilterWorld::event(cam, 9, filterUtc(2021, 3, 9));
  Event other8 = FilterWorld::event(cam, 11, filterUtc(2021, 3, 8));
  Event nvrEvent = FilterWorld::event(nvr, 352, filterUtc(2021, 3, 8), 1, "SDK2");
  const Events all = {motion9, input9, other8, nvrEvent};
  auto type = [](int64_t i) { return ZQAlarmFilterSelectInfo::alarmType(i); };
  auto date = [](const char *k) { return ZQAlarmFilterSelectInfo::date(k); };

  // Null rather than an empty list, as no stage ran.
  EXPECT_FALSE(ZQAlarmFilterModel::searchAlarmFilterResult({}, {}, {}, {}, all).has_value());
  EXPECT_EQ(*ZQAlarmFilterModel::searchAlarmFilterResult({type(4)}, {}, {}, {}, all),
            Events{other8});
  // One event matching two chosen types appears once, in list order.
  EXPECT_EQ(
      *ZQAlarmFilterModel::searchAlarmFilterResult({type(2), type(0), type(0)}, {}, {}, {}, all),
      (Events{motion9, input9}));
  // Type and date; a second date widens, a device narrows.
  EXPECT_EQ(
      *ZQAlarmFilterModel::searchAlarmFilterResult({type(0)}, {}, {date("2021/03/09")}, {}, all),
      Events{motion9});
  // The recorder's event has a chosen date but is missing from the result, because the type stage
  // has already removed it.
  EXPECT_EQ(*ZQAlarmFilterModel::searchAlarmFilterResult(
                {type(0), type(4)}, {}, {date("2021/03/09"), date("2021/03/08")}, {}, all),
            (Events{motion9, other8}));
  EXPECT_EQ(*ZQAlarmFilterModel::searchAlarmFilterResult(
                {}, {ZQAlarmFilterSelectInfo::wholeDevice(nvr)}, {date("2021/03/08")}, {}, all),
            Events{nvrEvent});
  // Only dates: the date stage runs on the whole list.
  EXPECT_EQ(*ZQAlarmFilterModel::searchAlarmFilterResult({}, {}, {date("2021/03/08")}, {}, all),
            (Events{other8, nvrEvent}));
  // A type stage that keeps nothing ends it, whatever the dates would match.
  EXPECT_TRUE(
      ZQAlarmFilterModel::searchAlarmFilterResult({type(1)}, {}, {date("2021/03/08")}, {}, all)
          ->empty());
}

TEST_F(AlarmFilterModelTest, DeviceStageMatchesByDeviceChannelPlatformCameraAndRecorder) {
  Device nvr = w.addDevice(2, 1, 2);
  Channel ch1 = w.channels.channelInfoByDeviceId(nvr->deviceId(), 1);
  Event e0 = FilterWorld::event(nvr, 350, filterUtc(2021, 3, 9), 0, "SDK2");
  Event e1 = FilterWorld::event(nvr, 350, filterUtc(2021, 3, 9), 1, "SDK2");
  // The recorder has channels 0 and 1 only, so channel 5 has no stored record. This event can
  // match by platform ids or by whole device, but never as an ordinary channel.
  Event vmsEvent = FilterWorld::event(nvr, 1, filterUtc(2021, 3, 9), 5, "VMSSDK");
  vmsEvent->vmsDevId = 77;
  const Events all = {e0, e1, vmsEvent};
  // A channel choice counts once the channel list has flagged channels with events.
  Items channelOnly = {ZQAlarmFilterSelectInfo::channel(ch1)};
  EXPECT_TRUE(ZQAlarmFilterModel::resultToFilterDeviceList(channelOnly, all).empty());
  // Called for the flags it sets; the returned list is not needed. The same choice that matched
  // nothing above now finds its event.
  ZQAlarmFilterModel::alarmInfoFilterChannelList(all);
  EXPECT_EQ(ZQAlarmFilterModel::resultToFilterDeviceList(channelOnly, all), Events{e1});

  // This camera is neither added to the channel store nor flagged, so a match can come only from
  // comparing the platform id 77 and the device id.
  auto camera = std::make_shared<ZQChannelInfoBean>();
  camera->setDeviceId(nvr->deviceId());
  camera->setIsVmsUnderIPC(true);
  camera->setVmsUnderDevid(77);
  EXPECT_EQ(ZQAlarmFilterModel::resultToFilterDeviceList(
                {ZQAlarmFilterSelectInfo::channel(camera, 2)}, all),
            Events{vmsEvent});
  auto recorder = std::make_shared<ZQInVmsDeviceInfoBean>();
  recorder->setDevId(77);
  recorder->setVmsDeviceId(nvr->deviceId());
  EXPECT_EQ(ZQAlarmFilterModel::resultToFilterDeviceList(
                {ZQAlarmFilterSelectInfo::vmsRecorder(recorder)}, all),
            Events{vmsEvent});
  // The platform event is included too, as a whole-device choice compares nothing but the device
  // id.
  EXPECT_EQ(ZQAlarmFilterModel::resultToFilterDeviceList(
                {ZQAlarmFilterSelectInfo::wholeDevice(nvr)}, all),
            all);
}

TEST_F(AlarmFilterModelTest, PushOnDevicesLeaveOutDemoOddSerialsAndForeignShares) {
  Device lan = w.addDevice(1, 0);
  Device off = w.addDevice(2, 0);
  // addDevice switches push on, so it has to be switched off again here.
  w.world.setPush(off, false);
  auto cloud = [&](const std::string &sn) {
    Device d = w.world.cloudDevice(sn);
    // With push on for every cloud device, the length of the serial number is what separates the
    // three made below.
    w.world.setPush(d, true);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  };
  Device good = cloud(std::string(30, 'A'));
  cloud(std::string(29, 'B'));
  cloud(std::string(31, 'C'));
  Device demo = w.addDevice(9, 0);
  // Push is on for this device as well, so the demo mark is what keeps it out.
  demo->localDeviceInfo()->isDemo = true;
  // Set beforehand so that the last check proves the call clears it, even on a device it returns.
  lan->setIsAlarmFilterDeviceSelected(true);
  const auto offered = ZQAlarmFilterModel::getOpenAlarmSwitchDevice();
  EXPECT_EQ(offered, (std::vector<Device>{lan, good}));
  EXPECT_TRUE(lan->isShowAlarmDevice());
  EXPECT_FALSE(off->isShowAlarmDevice());
  EXPECT_FALSE(lan->isAlarmFilterDeviceSelected());
}

}  // namespace
