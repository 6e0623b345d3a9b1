// The playback button against a host of its own: offered only for an event
// whose device plays back, outside the snapshot and face modes; a press
// for an event whose channel is gone toasts and opens nothing.
#include "app/alarm/screens/zq_alarm_picture_detail_playback_panel.h"

#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

using namespace zqalarm;

namespace zq_alarm_picture_detail_playback_panel_test {

// The panel asks its host afresh on each call, so a test changes `bean` and `mode` between two
// questions without building a new panel. The null stack is enough here, as no test gets as far as
// opening a screen.
struct FakeHost : ZQAlarmPictureDetailPlaybackPanel::Host {
  std::shared_ptr<ZQAlarmEventBean> bean;
  ZQPagerMode mode = ZQPagerMode::Events;
  std::shared_ptr<ZQAlarmEventBean> event() override { return bean; }
  ZQPagerMode pictureModel() override { return mode; }
  platform::ui::NavigationController *navigation() override { return nullptr; }
};

// Puts the device in the shared list, where the panel looks it up by id, and leaves it there: the
// caller has to remove it.
std::shared_ptr<ZQDeviceInfoBean> listedDevice(int32_t dvrType, int64_t rowid) {
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->rowid = rowid;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(local);
  device->setDVRType(dvrType);
  device->setSdkType("SDK2");
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  return device;
}

TEST(AlarmPictureDetailPlaybackPanel, OfferedOnlyForAnEventWhoseDevicePlaysBack) {
  const auto recorder = listedDevice(1, 90741), camera = listedDevice(0, 90742);
  auto owned = std::make_unique<FakeHost>();
  // Taken before the move: the unique_ptr changes hands but the host stays where it is, so the
  // reference holds as long as the panel lives.
  FakeHost &host = *owned;
  ZQAlarmPictureDetailPlaybackPanel panel(std::move(owned));
  // Each row after the first changes one input of that first row (mode, access-control flag or
  // device), so a wrong answer points at that input.
  struct Case {
    std::string deviceId;
    ZQPagerMode mode;
    bool acs, offered;
  } cases[] = {
      {recorder->deviceId(), ZQPagerMode::Events, false, true},
      {recorder->deviceId(), ZQPagerMode::FaceMatch, false, true},
      {recorder->deviceId(), ZQPagerMode::Snapshots, false, false},
      {recorder->deviceId(), ZQPagerMode::FacePicture, false, false},
      {recorder->deviceId(), ZQPagerMode::Events, true, false},
      {camera->deviceId(), ZQPagerMode::Events, false,
       false},  // an SDK2 camera keeps no recordings
      {"no-such-device", ZQPagerMode::Events, false, false},
  };
  // The host's bean is still null here, which has to be answered before a device is looked up.
  EXPECT_FALSE(panel.isShowWatchBackButton());  // no event
  int i = 0;
  for (const Case &c : cases) {
    host.bean = std::make_shared<ZQAlarmEventBean>();
    host.bean->deviceId = c.deviceId;
    host.bean->isACSAlarm = c.acs;
    host.mode = c.mode;
    EXPECT_EQ(panel.isShowWatchBackButton(), c.offered) << i++;
  }
  // The list is shared by the whole process, so devices left in it would be seen by later tests.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(recorder);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(camera);
}

TEST(AlarmPictureDetailPlaybackPanel, AnEventWhoseChannelIsGoneToastsAndPostsNothing) {
  // The cast below needs a recording presenter to be in place after this call, and the count of
  // one needs its list to start empty.
  setQMTKPresenter(nullptr);
  QWidget bar;
  auto owned = std::make_unique<FakeHost>();
  owned->bean = std::make_shared<ZQAlarmEventBean>();
  owned->bean->deviceId = "no-such-device";
  owned->bean->channelIndex = 7;
  ZQAlarmPictureDetailPlaybackPanel panel(std::move(owned));
  panel.build(&bar);
  bool posted = false;
  // Subscribed before the click, so a post at any point of the press is caught.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kStartPlaybackList, [&](const platform::Notification &) { posted = true; });
  panel.playBackButton->click();
  auto recorded = [] {
    return std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())->calls();
  };
  // The toast goes through the global queue and then the main queue, so the main queue has to be
  // pumped, for up to five seconds.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !recorded().empty(); }, 5));
  const auto calls = recorded();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "toast");
  EXPECT_EQ(calls[0].text, "通道不存在！");
  // Checked after the toast has come: the press returns right after queuing it, so no post can
  // follow.
  EXPECT_FALSE(posted);
}

}  // namespace zq_alarm_picture_detail_playback_panel_test
