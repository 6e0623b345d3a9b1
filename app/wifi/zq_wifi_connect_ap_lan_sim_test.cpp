// The access-point page's LAN add against tools/zeze_sim.py as the camera
// that has joined the home network: the device manager logs in to it with
// the default device account and stores it, and the row is read back from
// the database with sqlite3. An earlier entry at the camera's address under
// another port is gone afterwards. The search's answer is scripted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/facade/zq_facade_seams.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "platform/foundation/dispatch.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using namespace ap_test;
using ns_RirIRE::zeze_test::SimDevice;

class ApLanSim : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&w.storage);
    home_ = w.scratch.folder / "home";
    setenv("APP_HOME", home_.c_str(), 1);
    db_ = std::make_unique<ZQDataBase>(home_ + "/Documents");
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceManagerServices m;
    m.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
    m.postOnMain = [](const std::string &, platform::UserInfo) {};
    m.login = std::make_shared<ZQFacadeDeviceLogin>();
    m.alarms = std::make_shared<device_test::FakeAlarms>();
    m.stores = std::make_shared<ZQDeviceStoresOnDataBase>(*db_);
    manager_ = std::make_unique<ZQDeviceInfoManager>(std::move(m));
    ASSERT_TRUE(camera_.start());
    camera_.config(R"({"auth": "digest", "user": "admin", "password": "580294",
        "family_state": {"system": {"device_info": {"DeviceType": 0}, "channels": 1,
        "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  }
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    for (auto &d : manager_->getAllLocalDeviceInfo())
      manager_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    manager_.reset();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    unsetenv("APP_HOME");
    ZQPublicUtil::useStorage(nullptr);
  }

  std::unique_ptr<ZQWifiConnectApModel> model() {
    ZQWiFiSetupServices s = w.services();
    s.device.addDevice = [this](const ZQWiFiSetupServices::Device &d, ZQError &e) {
      // The simulated camera speaks ZEZE, which the app learns of a camera
      // otherwise from its discovery answer.
      d->setIsSupportZEZE(true);
      manager_->addDevice(d, &e);
    };
    s.localDevices = [this] { return manager_->getAllLocalDeviceInfo(); };
    s.deleteDevice = [this](const ZQWiFiSetupServices::Device &d, bool favorites) {
      manager_->deleteDevice(d, favorites);
    };
    auto info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = 0;
    info->deviceName = "Porch o'clock";
    info->wifiName = "Home";
    info->wifiPassword = "secret-pw";
    auto m = std::make_unique<ZQWifiConnectApModel>(s, info);
    m->setListener([this](const Update &u) { w.updates.push_back(u); });
    return m;
  }
  std::vector<std::string> storedRows() const {
    std::vector<std::string> out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(db_->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      return out;
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT deviceName, ip, port, serialNumber, deviceUserName, "
                       "sdkTypeProtocol FROM ZQLocalDeviceInfo ORDER BY rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < 6; ++i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        row += std::string(i ? "|" : "") + (t ? reinterpret_cast<const char *>(t) : "");
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }

  ApWorld w;
  std::string home_;
  std::unique_ptr<ZQDataBase> db_;
  std::unique_ptr<ZQDeviceInfoManager> manager_;
  SimDevice camera_;
};

}  // namespace

TEST_F(ApLanSim, TheFoundCameraIsLoggedInAndStoredWithTheDefaultAccount) {
  ZQDiscoveryDeviceInfoBean found;
  found.ip = "127.0.0.1";
  found.port = camera_.port;
  found.deviceSN = "SN-AP-1";
  found.cloudUserName = "cu-1";
  w.found = std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>(
      std::vector<ZQDiscoveryDeviceInfoBean>{found});
  // The camera's earlier entry, at its address under another port.
  SimDevice earlier;
  ASSERT_TRUE(earlier.start());
  earlier.config(R"({"auth": "digest", "user": "admin", "password": "580294",
      "family_state": {"system": {"device_info": {"DeviceType": 0}, "channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->deviceName = "Porch before";
    row->ip = "127.0.0.1";
    row->port = earlier.port;
    row->deviceUserName = "admin";
    row->password = "580294";
    row->sdkTypeProtocol = "Default";
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(row);
    d->setIsSupportZEZE(true);
    ZQError e;
    manager_->addDevice(d, &e);
    ASSERT_EQ(e.code, 0) << e.message;
    ASSERT_EQ(storedRows().size(), 1u);
  }
  auto m = model();
  m->checkCurrentWifi();
  w.settle();
  EXPECT_EQ(w.trail(), "W1 W3 W10 F10") << (w.updates.empty() ? "" : w.updates.back().reason);
  EXPECT_EQ(storedRows(),
            (std::vector<std::string>{"Porch o'clock|127.0.0.1|" + std::to_string(camera_.port) +
                                      "|SN-AP-1|admin|Default"}));
  ASSERT_EQ(manager_->getAllLocalDeviceInfo().size(), 1u);
}
