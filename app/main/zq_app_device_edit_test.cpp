// The device edits' neighbours as the app installs them: a LAN edit's
// streams reach the stored favourites of live view and playback, the talk
// closing never holds the save up, and the fisheye view's switch makes the
// LAN edit screen, which stops the fisheye owner's streams first.
#include "app/main/zq_app_device_edit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/kit_screens.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/zq_fish_eye_test_support.h"
#include "app/shell/zq_app_delegate.h"

namespace {

using Device = ZQModifyLocalDeviceSaver::Device;
using Row = ZQModifyLocalDeviceSaver::Row;
using FavouriteRow = ZQFavoritesChannelDao::Channel;

// The stores and the device manager of the save do nothing; the queues run
// inline. The favourites go to the app's database in the test's home.
ZQModifyLocalDeviceServices quietEditServices() {
  ZQModifyLocalDeviceServices s;
  s.isExistDevice = [](const Device &) { return false; };
  s.logout = [](const Device &, ZQError &) {};
  s.login = [](const Device &, ZQError &) {};
  s.updateDeviceList = [](const Device &) {};
  s.saveRow = [](const Row &) { return true; };
  s.updateChannels = [](const Device &) {};
  s.updateFavoritesNames = [](const Device &) {};
  s.dropAddressSettings = [](const Device &) {};
  s.background = [](std::function<void()> w) { w(); };
  s.main = [](std::function<void()> w) { w(); };
  return s;
}

FavouriteRow favouriteRowOf(const std::string &deviceId, int32_t cell) {
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = deviceId;
  row->cellIndex = cell;
  row->channelIndex = cell;
  row->liveStreamType = 2;
  row->recordingStreamType = 3;
  return row;
}

// Each stored row's device id with its live and recording stream types.
std::map<std::string, std::pair<int32_t, int32_t>> streamsOf(const ZQFavoritesDao::Group &group) {
  std::map<std::string, std::pair<int32_t, int32_t>> out;
  for (const auto &row :
       ZQFavoritesChannelDao::sharedInstance().queryFavoritesChannelByFavoritesId(group->rowid))
    out[row->deviceId] = {row->liveStreamType, row->recordingStreamType};
  return out;
}

class AppDeviceEdit : public testing::Test {
 protected:
  void TearDown() override {
    ZQModifyLocalDeviceNeighbours::install({});
    zq_live::ZQFishEyeView::setDeviceEditorFactory(nullptr);
  }
};

TEST_F(AppDeviceEdit, ALanEditsStreamsReachTheLiveAndPlaybackFavourites) {
  auto &groups = ZQFavoritesDao::sharedInstance();
  auto &channels = ZQFavoritesChannelDao::sharedInstance();
  auto autoGroup = std::make_shared<ZQFavoritesBean>();
  ASSERT_TRUE(groups.insertAutoFavorites(autoGroup));
  autoGroup = groups.queryAutoFavorites();
  auto recordGroup = std::make_shared<ZQFavoritesBean>();
  ASSERT_TRUE(groups.insertRecordTempFavorites(recordGroup));
  recordGroup = groups.queryRecordTempFavorites();
  ASSERT_TRUE(autoGroup && recordGroup);

  auto device = fish_eye_test::lanDevice(7);
  device->localDeviceInfo()->deviceName = "Porch";
  const std::string id = device->deviceId();
  ASSERT_FALSE(id.empty());
  for (const auto &group : {autoGroup, recordGroup})
    ASSERT_TRUE(channels.insertFavoritesChannelList(
        {favouriteRowOf(id, 0), favouriteRowOf("another device", 1)}, *group));

  zqInstallDeviceEditNeighbours();
  auto fresh = std::make_shared<ZQLocalDeviceInfoBean>(*device->localDeviceInfo());
  fresh->deviceName = "Front door";
  bool closed = false;
  ZQModifyLocalDeviceSaver(quietEditServices()).updateDevice(device, fresh, 1, 1, [&closed] {
    closed = true;
  });
  EXPECT_TRUE(closed);

  // Live view's automatic favourites take the live stream, the playback's
  // saved panes the recording stream; another device's rows stay.
  using Streams = std::map<std::string, std::pair<int32_t, int32_t>>;
  EXPECT_EQ(streamsOf(autoGroup), (Streams{{id, {1, 3}}, {"another device", {2, 3}}}));
  EXPECT_EQ(streamsOf(recordGroup), (Streams{{id, {2, 1}}, {"another device", {2, 3}}}));
  channels.deleteFavoritesChannelWithFavoritesId(autoGroup->rowid);
  channels.deleteFavoritesChannelWithFavoritesId(recordGroup->rowid);
}

// A live screen that closes a talk when asked.
class TalkClosingScreen : public ZQCloseVoiceDelegate {
 public:
  void closeCollectionCellVoiceIntercomState(std::function<void()> completion) override {
    ++asked;
    completion();
  }
  void closeVoiceIntercomStateByDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) override {}
  int asked = 0;
};

TEST_F(AppDeviceEdit, ClosingATalkThatIsNotOpenGoesOnAtOnce) {
  zqInstallDeviceEditNeighbours();
  const ZQModifyLocalDeviceNeighbours n = ZQModifyLocalDeviceNeighbours::current();
  ASSERT_TRUE(n.updateLiveAutoFavorites && n.updateRecordTempFavorites && n.renameTalkBar &&
              n.closeVoiceIntercom);
  int done = 0;
  // No live screen.
  ZQAppDelegate::sharedAppDelegate().setCellWithDelegate(nullptr);
  n.closeVoiceIntercom([&done] { ++done; });
  EXPECT_EQ(done, 1);
  // A live screen with no talk open would never answer.
  auto screen = std::make_shared<TalkClosingScreen>();
  ZQAppDelegate::sharedAppDelegate().setCellWithDelegate(screen);
  n.closeVoiceIntercom([&done] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(screen->asked, 0);
  ZQAppDelegate::sharedAppDelegate().setCellWithDelegate(nullptr);
}

// The screen that shows the fisheye view: it records the stop it is asked
// for and holds the completion, so no login follows.
class FishEyeOwner : public zq_live::ZQFishEyeViewDelegate {
 public:
  bool selectBtnOnClicked(QPushButton *) override { return true; }
  void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                 std::function<void()> complete) override {
    stopped.push_back(device);
    held = std::move(complete);
  }
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> stopped;
  std::function<void()> held;
};

TEST_F(AppDeviceEdit, TheFishEyeSwitchStopsTheOwnersStreamsThroughTheLanEditScreen) {
  registerKitScreens();
  registerDevicesScreens();
  zqInstallFishEyeDeviceEditor();
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  FishEyeOwner owner;
  zq_live::ZQFishEyeView view(nullptr, store);
  view.setDelegate(&owner);

  const auto lan = fish_eye_test::lanDevice(8, 0, "SDK2");
  view.setDeviceInfo(lan);
  view.alertViewClickedButtonAtIndex(1);
  ASSERT_TRUE(view.modifyCloudDeviceViewController());
  ASSERT_EQ(owner.stopped.size(), 1u);
  EXPECT_EQ(owner.stopped[0], lan);
  EXPECT_TRUE(owner.held);

  // The cloud device's edit screen is not built: no editor, nothing stopped.
  view.setDeviceInfo(std::make_shared<ZQDeviceInfoBean>());
  view.alertViewClickedButtonAtIndex(1);
  EXPECT_FALSE(view.modifyCloudDeviceViewController());
  EXPECT_EQ(owner.stopped.size(), 1u);
}

}  // namespace
