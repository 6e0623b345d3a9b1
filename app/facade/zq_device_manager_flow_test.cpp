// The device manager over the real TALVEX_ stack: tools/zeze_sim.py plays a
// camera and a recorder on 127.0.0.1; rows are read back with the sqlite3
// command-line tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_channel_list_stores_db.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_list_stores_db.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_real_login_test_support.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

std::string sqlite(const std::string &db, const std::string &sql) {
  std::string cmd = "sqlite3 '" + db + "' \"" + sql + "\"";
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::shared_ptr<ZQDeviceInfoBean> simDevice(const SimDevice &sim, const std::string &password) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->ip = "127.0.0.1";
  l->port = sim.port;
  l->deviceUserName = "admin";
  l->password = password;
  l->sdkTypeProtocol = "SDK3";
  l->deviceName = "sim " + std::to_string(sim.port);
  d->setLocalDeviceInfo(l);
  d->setIsSupportZEZE(true);
  return d;
}

class DeviceManagerFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    ASSERT_TRUE(camera_.start());
    ASSERT_TRUE(recorder_.start());
    // Both report a newer-SDK version that takes direct ZEZE calls, so the
    // detection before each login keeps the ZEZE login.
    camera_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    recorder_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    device_test::beginRealLogins(store_);
    ZQDeviceManagerServices s = device_test::realLoginServices();
    s.stores = std::make_shared<ZQDeviceStoresOnDataBase>(db_);
    mgr_ = std::make_unique<ZQDeviceInfoManager>(std::move(s));
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventSdkDeviceLogin, [this](const platform::Notification &n) {
          loginIds_.push_back(n.userInfo.value("DeviceId").asString());
        });
  }
  void TearDown() override {
    device_test::endRealLogins(mgr_.get());
    platform::Paths::setAppHome("");
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  ZQDataBase db_{s_.folder.path()};
  SimDevice camera_, recorder_;
  // Outlives the manager, whose logouts in TearDown still reach it.
  ZQChannelInfoManger channelStore_;
  std::unique_ptr<ZQDeviceInfoManager> mgr_;
  platform::ObserverToken token_;
  std::vector<std::string> loginIds_;
};

TEST_F(DeviceManagerFlow, AddingLogsInInstallsChannelsAndWritesRows) {
  auto cam = simDevice(camera_, "admin123");
  auto nvr = simDevice(recorder_, "admin123");
  ZQError e;
  mgr_->addDevice(cam, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  mgr_->addDevice(nvr, &e);
  ASSERT_EQ(e.code, 0) << e.message;

  EXPECT_NE(cam->userId1(), nullptr);
  EXPECT_TRUE(cam->alreadyLoginFlag());
  EXPECT_EQ(cam->DVRType(), 0);
  EXPECT_EQ(nvr->DVRType(), 1);
  EXPECT_EQ(cam->sdkType(), "SDK3");
  EXPECT_EQ(cam->channelList().size(), 1u);
  ASSERT_EQ(nvr->channelList().size(), 4u);
  EXPECT_EQ(nvr->channelList()[2]->channelDetailInfo()->channelIndex(), 3);
  EXPECT_EQ(nvr->channelList()[2]->channelDetailInfo()->statusCode(), 1);
  EXPECT_EQ(nvr->channelList()[2]->deviceId(), nvr->deviceId());

  EXPECT_EQ(mgr_->deviceInfoList.count(), 2);
  EXPECT_EQ(mgr_->usingLocalDevices.count(), 2);
  // Posted during the login, before the new row gave the device its id.
  EXPECT_EQ(loginIds_.size(), 2u);
  EXPECT_EQ(sqlite(db_.path(), "SELECT port FROM ZQLocalDeviceInfo ORDER BY rowid"),
            std::to_string(camera_.port) + "\n" + std::to_string(recorder_.port));
  EXPECT_EQ(mgr_->deviceInfoByDeviceId(nvr->deviceId()), nvr);

  // The same device a second time: refused before any login.
  ZQError again;
  mgr_->addDevice(simDevice(camera_, "admin123"), &again);
  EXPECT_EQ(again.code, -1000);
  EXPECT_EQ(loginIds_.size(), 2u);

  // A reload of a device in use reads its channels again.
  int32_t reload = -1;
  mgr_->reloadDeviceAndChannelList(nvr, true, [&](int32_t r) { reload = r; });
  EXPECT_EQ(reload, 0);
  EXPECT_EQ(nvr->channelList().size(), 4u);

  // Logout marks the channels off line and drops the handle.
  mgr_->dismarkUsingAndLogOutDeviceWithDeviceInfo(nvr);
  EXPECT_EQ(nvr->userId1(), nullptr);
  EXPECT_FALSE(nvr->isUsingDevice());
  for (auto &c : nvr->channelList()) EXPECT_EQ(c->channelDetailInfo()->statusCode(), 0);

  // A reload logs it in again.
  reload = -1;
  mgr_->reloadDeviceAndChannelList(nvr, true, [&](int32_t r) { reload = r; });
  EXPECT_EQ(reload, 0);
  EXPECT_NE(nvr->userId1(), nullptr);
  EXPECT_EQ(nvr->channelList()[0]->channelDetailInfo()->statusCode(), 1);
  EXPECT_EQ(loginIds_.size(), 3u);

  // Deleting the camera removes its row.
  mgr_->deleteDevice(cam, true);
  EXPECT_EQ(sqlite(db_.path(), "SELECT count(*) FROM ZQLocalDeviceInfo"), "1");
}

TEST_F(DeviceManagerFlow, NextLaunchBuildsTheListFromTheRowsAndLogsThemIn) {
  ZQError e;
  mgr_->addDevice(simDevice(camera_, "admin123"), &e);
  ASSERT_EQ(e.code, 0) << e.message;
  mgr_->addDevice(simDevice(recorder_, "admin123"), &e);
  ASSERT_EQ(e.code, 0) << e.message;

  ZQDeviceManagerServices s;
  s.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
  s.postOnMain = [](const std::string &, platform::UserInfo) {};
  s.login = std::make_shared<ZQFacadeDeviceLogin>();
  s.alarms = std::make_shared<device_test::FakeAlarms>();
  s.stores = std::make_shared<ZQDeviceStoresOnDataBase>(db_);
  s.listStores = std::make_shared<ZQDeviceListStoresOnDataBase>(db_, [] { return std::string(); });
  ZQDeviceInfoManager next(std::move(s));
  next.initDeviceList();

  ASSERT_EQ(next.deviceInfoList.count(), 2);
  auto cam = next.deviceInfoList.objectAtIndex(0), nvr = next.deviceInfoList.objectAtIndex(1);
  EXPECT_EQ(cam->localDeviceInfo()->port, camera_.port);
  EXPECT_EQ(nvr->localDeviceInfo()->port, recorder_.port);
  EXPECT_EQ(nvr->localDeviceInfo()->password, "admin123");
  for (auto &d : {cam, nvr}) {
    EXPECT_NE(d->userId1(), nullptr) << d->getDeviceName();
    EXPECT_EQ(d->sdkType(), "SDK3");
  }
  EXPECT_EQ(nvr->channelList().size(), 4u);
  EXPECT_EQ(loginIds_.size(), 4u);
  for (auto &d : next.getAllLocalDeviceInfo()) next.dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
}

TEST_F(DeviceManagerFlow, WrongPasswordGivesTheSdkCodeAndMessage) {
  auto cam = simDevice(camera_, "not-the-password");
  ZQError e;
  mgr_->addDevice(cam, &e);
  EXPECT_NE(e.code, 0);
  // The code's text, with the tries the device says are left.
  EXPECT_EQ(e.message.rfind(app::ZQCodeManager::errorStringByCode(e.code, 1), 0), 0u) << e.message;
  EXPECT_NE(e.message.find("(" + std::to_string(e.code) + ")"), std::string::npos);
  EXPECT_NE(e.message.find("您还能输入"), std::string::npos) << e.message;
  EXPECT_EQ(mgr_->deviceInfoList.count(), 0);
  EXPECT_EQ(cam->userId1(), nullptr);
  EXPECT_EQ(sqlite(db_.path(), "SELECT count(*) FROM ZQLocalDeviceInfo"), "0");
  EXPECT_TRUE(loginIds_.empty());
}

TEST_F(DeviceManagerFlow, ChannelReaderInstallsCameraAndRecorderChannels) {
  ZQChannelInfoManger &store = channelStore_;
  // The manager outlives the test body (the fixture logs its devices out
  // and posts their state), so the count lives with the callback.
  auto updateCount = std::make_shared<int>(0);
  int &updates = *updateCount;
  ZQDeviceManagerServices s = device_test::realLoginServices();
  s.postOnMain = [updateCount](const std::string &name, platform::UserInfo) {
    *updateCount += name == zqnotice::kEventDevicChannelUpdateSucceed;
  };
  s.stores = std::make_shared<ZQDeviceStoresOnDataBase>(db_);
  s.channelServices.facade = std::make_shared<ZQFacadeChannelFacade>();
  s.channelServices.channelStore = &store;
  s.channelServices.stores =
      std::make_shared<ZQChannelListStoresOnDataBase>(db_, [] { return std::string("u1"); });
  // Thumbnails are cleaned up under the scratch folder, not the user's.
  platform::Paths::setAppHome(s_.folder.path());
  mgr_ = std::make_unique<ZQDeviceInfoManager>(std::move(s));

  auto cam = simDevice(camera_, "admin123");
  auto nvr = simDevice(recorder_, "admin123");
  ZQError e;
  mgr_->addDevice(cam, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  mgr_->addDevice(nvr, &e);
  ASSERT_EQ(e.code, 0) << e.message;
  // A favourite of the camera stored under an old name.
  ZQFavoritesDao groups(db_, [] { return std::string("u1"); });
  ZQFavoritesChannelDao favourites(db_);
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = "home";
  ASSERT_TRUE(groups.insertFavorites(group));
  auto fav = std::make_shared<ZQFavoritesChannelBean>();
  fav->deviceId = cam->deviceId();
  fav->channelIndex = 1;
  fav->deviceName = fav->channelName = "old name";
  ASSERT_TRUE(favourites.insertFavoritesChannelList({fav}, *groups.FavoritesByName("home")));
  // The refresh of logged-in devices reads their channels anew.
  mgr_->updateChannelListWithDeviceInfo(cam);
  mgr_->updateChannelListWithDeviceInfo(nvr);

  ASSERT_EQ(cam->channelList().size(), 1u);
  auto camChannel = cam->channelList()[0]->channelDetailInfo();
  EXPECT_EQ(camChannel->channelIndex(), 1);
  EXPECT_TRUE(camChannel->isSupportPTZ());
  EXPECT_EQ(camChannel->statusCode1(), 1);
  EXPECT_EQ(camChannel->channelName(), cam->getDeviceName());
  ASSERT_EQ(store.channelInfoListByDeviceId(nvr->deviceId()).size(), 4u);
  EXPECT_EQ(nvr->channelList()[3]->channelDetailInfo()->channelIndex(), 4);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(sqlite(db_.path(), "SELECT deviceName || '/' || channelName FROM ZQFavoritesChannel"),
            cam->getDeviceName() + "/" + cam->getDeviceName());
  // Both lists went to the channel cache table.
  EXPECT_EQ(sqlite(db_.path(), "SELECT count(*) FROM ZQTempChannelInfoBean"), "5");
  EXPECT_NE(nvr->channelList()[0]->channelDetailInfo()->cameraThumFile().find(
                "/CameraThumb/" + nvr->deviceId() + "/1.jpg"),
            std::string::npos);

  // The camera loses its PTZ: a reload of it, in use and logged in, reads
  // only its channel again.
  camera_.config(R"({"family_state":{"ptz":{"capability":{"IsSupportPTZ":0}}}})");
  int32_t reload = -1;
  mgr_->reloadDeviceAndChannelList(cam, false, [&](int32_t r) { reload = r; });
  EXPECT_EQ(reload, 0);
  ASSERT_EQ(cam->channelList().size(), 1u);
  EXPECT_FALSE(cam->channelList()[0]->channelDetailInfo()->isSupportPTZ());
  EXPECT_EQ(store.channelInfoListByDeviceId(cam->deviceId()).size(), 1u);
  EXPECT_EQ(updates, 3);
}

}  // namespace
