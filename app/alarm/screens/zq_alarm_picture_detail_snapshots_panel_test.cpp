// The snapshots button against a host of its own: shown in the events
// modes for an event that offers snapshots, in the orientation's place and
// with the bars only; a press for a device that is not logged in says so
// and opens nothing.
#include "app/alarm/screens/zq_alarm_picture_detail_snapshots_panel.h"

#include <gtest/gtest.h>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_local_device_info_bean.h"

using namespace zqalarm;

namespace zq_alarm_picture_detail_snapshots_panel_test {

// Supplies the state the button depends on from plain fields. A null navigation() is enough, as no
// test here gets as far as opening the gallery.
struct FakeHost : ZQAlarmPictureDetailSnapshotsPanel::Host {
  std::shared_ptr<ZQAlarmEventBean> bean;
  ZQPagerMode mode = ZQPagerMode::Events;
  bool land = false, hidden = false;
  std::shared_ptr<ZQAlarmEventBean> event() override { return bean; }
  ZQPagerMode pictureModel() override { return mode; }
  bool isLandSpace() override { return land; }
  bool barsHidden() override { return hidden; }
  platform::ui::NavigationController *navigation() override { return nullptr; }
};

// A recorder in the device list, not logged in.
std::shared_ptr<ZQDeviceInfoBean> recorder() {
  // Each call adds to the shared manager's list, so a test that uses this has to remove the device
  // again at its end.
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->rowid = 90733;
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setLocalDeviceInfo(local);
  // Type 1 is neither 0 nor 2, so a cloud event from this device passes the panel's recorder
  // check.
  device->setDVRType(1);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  return device;
}

// Runs one panel through a table of states and checks both buttons and the device found after each
// update.
TEST(AlarmPictureDetailSnapshotsPanel,
     ShownForAnEventThatOffersItsSnapshotsInTheOrientationsPlace) {
  const auto device = recorder();
  QWidget screen;
  auto owned = std::make_unique<FakeHost>();
  // The panel owns the host from the next line on; the reference stays good as long as the panel
  // lives.
  FakeHost &host = *owned;
  ZQAlarmPictureDetailSnapshotsPanel panel(std::move(owned));
  panel.build(&screen);
  auto offering = std::make_shared<ZQAlarmEventBean>();
  // Makes the device count: for an event that is not a cloud event the panel would ignore it.
  offering->isCloudAlarm = true;
  offering->linkImageFlag = 1;
  offering->deviceId = device->deviceId();
  // A copy that differs only in its deviceId, so a hidden button in its row comes from the device
  // not being found.
  auto elsewhere = std::make_shared<ZQAlarmEventBean>(*offering);
  elsewhere->deviceId = "no-such-device";
  // The first two rows show one button each, upright and then landscape. The rest hide both, in
  // turn for the two other modes, the bars put away, an unknown device and no event.
  struct Case {
    std::shared_ptr<ZQAlarmEventBean> event;
    ZQPagerMode mode;
    bool land, barsHidden, portraitShown, landShown;
  } cases[] = {
      {offering, ZQPagerMode::Events, false, false, true, false},
      {offering, ZQPagerMode::TwoPictures, true, false, false, true},
      {offering, ZQPagerMode::Snapshots, false, false, false, false},
      {offering, ZQPagerMode::FacePicture, false, false, false, false},
      {offering, ZQPagerMode::Events, false, true, false, false},
      {elsewhere, ZQPagerMode::Events, false, false, false, false},
      {nullptr, ZQPagerMode::Events, false, false, false, false},
  };
  int i = 0;
  for (const Case &c : cases) {
    host.bean = c.event;
    host.mode = c.mode;
    host.land = c.land;
    host.hidden = c.barsHidden;
    // The same panel serves all rows, so an update that failed to reset a button would carry the
    // previous row's state into the next.
    panel.updateCatchImageButton();
    // isHidden() reads the button's own flag. The parent screen is never shown, so isVisible()
    // would be false in each row.
    EXPECT_EQ(!panel.catchImgButton->isHidden(), c.portraitShown) << i;
    EXPECT_EQ(!panel.landCatchImgButton->isHidden(), c.landShown) << i;
    // The device is looked up even where the button stays hidden, as in the Snapshots row; only
    // the unknown device and the missing event give null.
    EXPECT_EQ(panel.deviceInfo, c.event == offering ? device : nullptr) << i;
    ++i;
  }
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
}

TEST(AlarmPictureDetailSnapshotsPanel, APressForADeviceNotLoggedInSaysItIsOffline) {
  // After this, qmtkPresenter() is expected to be a recording presenter, which the cast below
  // relies on to read the calls.
  setQMTKPresenter(nullptr);
  const auto device = recorder();
  QWidget screen;
  auto owned = std::make_unique<FakeHost>();
  owned->bean = std::make_shared<ZQAlarmEventBean>();
  owned->bean->deviceId = device->deviceId();
  ZQAlarmPictureDetailSnapshotsPanel panel(std::move(owned));
  panel.build(&screen);
  // click() works on a button that has not been shown or updated, so the press reaches the offline
  // check directly.
  panel.landCatchImgButton->click();
  const auto calls = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())->calls();
  // The toast only: no loading indicator, nothing asked of the device.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "toast");
  EXPECT_EQ(calls[0].text, "该设备已离线，请检查设备状态");
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
}

}  // namespace zq_alarm_picture_detail_snapshots_panel_test
