// The LAN-device edit screen against a simulated camera (tools/zeze_sim.py)
// with a device manager on the facades and the app's database in the
// test's home: an address and port change logs in at the new place, and
// what the form stores is read back from the database file with sqlite3,
// exactly as typed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/devices/screens/zq_modify_local_device_view_controller.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using Device = ZQModifyLocalDeviceViewController::Device;
using zeze_app_test::SimDevice;

constexpr const char *kLoginPath = "/ZEZE/V1.0/System/Security/Login";

class LanEditSim : public BaseScreensTest {
 protected:
  // The SDK is started once for the whole suite and cleaned up after its last test, so the tests
  // share one initialised SDK.
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  // Builds the chain from the bottom up: home directory, database, row DAO, simulated camera,
  // manager, and last the screen's services, whose lambdas reach the manager and the DAO through
  // this.
  void SetUp() override {
    BaseScreensTest::SetUp();
    ASSERT_TRUE(home_.isValid());
    // The last argument 1 overwrites an APP_HOME that is already set, so the test works in its
    // temporary directory and not in the user's.
    setenv("APP_HOME", home_.path().toUtf8().constData(), 1);
    db_ = std::make_unique<ZQDataBase>(home_.path().toStdString() + "/Documents");
    rows_ = std::make_unique<ZQLocalDeviceInfoDao>(*db_);
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    // Logouts and the manager's background tasks run inline on the calling thread, so they are
    // finished when the call that started them returns.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceManagerServices m;
    m.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
    m.postOnMain = [](const std::string &, platform::UserInfo) {};
    m.login = std::make_shared<ZQFacadeDeviceLogin>();
    m.alarms = std::make_shared<device_test::FakeAlarms>();
    m.stores = std::make_shared<ZQDeviceStoresOnDataBase>(*db_);
    manager_ = std::make_unique<ZQDeviceInfoManager>(std::move(m));

    // Starts from the app's own services and redirects those that touch the device list, the login
    // or the stored row to this fixture's objects. A service not replaced below stays the app's.
    s_ = ZQModifyLocalDeviceServices::app();
    s_.isExistDevice = [this](const Device &d) { return manager_->isExistDevice(d); };
    s_.logout = [this](const Device &d, ZQError &e) { manager_->syLogoutDevice(d, &e); };
    s_.login = [this](const Device &d, ZQError &e) { manager_->loginSyncDevice(d, &e); };
    s_.updateDeviceList = [this](const Device &d) { manager_->updateDeviceListWithDeviceInfo(d); };
    s_.saveRow = [this](const ZQModifyLocalDeviceServices::Row &r) {
      return rows_->updateLocalDeviceInfo(r);
    };
    // These three do nothing here, so a save's effect is judged by the device's row and its login
    // alone.
    s_.updateChannels = [](const Device &) {};
    s_.updateFavoritesNames = [](const Device &) {};
    s_.dropAddressSettings = [](const Device &) {};
  }
  // The order matters: queued work may still call services that use manager_ and rows_, so the
  // global queue is waited for and the main queue drained while both exist. Devices are logged out
  // before the manager is destroyed, and while the inline logout queue is still installed.
  void TearDown() override {
    // nav_ is null when a test never opened the screen; deleting null does nothing.
    delete nav_;
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    for (auto &d : manager_->getAllLocalDeviceInfo())
      manager_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    manager_.reset();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    unsetenv("APP_HOME");
    BaseScreensTest::TearDown();
  }

  // The simulated camera added through the manager: logged in, its row in
  // the database.
  Device addSimCamera() {
    // The row is filled in completely before addDevice, which logs in with it. The port is the one
    // the simulator reported, so it can differ from run to run.
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->ip = "127.0.0.1";
    row->port = sim_.port;
    row->deviceUserName = "admin";
    row->password = "admin123";
    row->sdkTypeProtocol = "SDK3";
    row->deviceName = "sim camera";
    d->setLocalDeviceInfo(row);
    d->setIsSupportZEZE(true);
    ZQError e;
    manager_->addDevice(d, &e);
    EXPECT_EQ(e.code, 0) << e.message;
    return d;
  }
  // Pushes a plain controller first, so the edit screen is second on the stack and closing it has
  // somewhere to return to. Services and device are set before the push, so they are in place when
  // the views load.
  ZQModifyLocalDeviceViewController &open(const Device &d) {
    nav_ = new ZQBaseNavigationController;
    nav_->resize(390, 844);
    nav_->pushViewController(new ZQBaseViewController, false);
    screen_ = new ZQModifyLocalDeviceViewController;
    screen_->setServices(s_);
    screen_->setDeviceInfo(d);
    nav_->pushViewController(screen_, false);
    nav_->show();
    screen_->loadViewIfNeeded();
    return *screen_;
  }
  // The stack holds two controllers while the edit screen is open and one after it has closed
  // itself.
  bool closed() const { return nav_->viewControllers().size() == 1; }
  // The row as the database file holds it, read with sqlite3 itself.
  std::vector<std::string> storedRow(int32_t rowid) const {
    // An empty result means the file could not be opened or has no such row, which fails a
    // comparison with four expected values. A NULL column comes back as an empty string, so the
    // two can't be told apart here.
    std::vector<std::string> out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(db_->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      return out;
    // The app's connection may be writing (the channels after a login): wait
    // for its lock instead of reading nothing.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT deviceName, ip, port, domain FROM ZQLocalDeviceInfo WHERE rowid = ?",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, rowid);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < 4; ++i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        out.push_back(t ? reinterpret_cast<const char *>(t) : "");
      }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  // keyClicks inserts at the cursor, hence the clear first. Typing goes through the field's key
  // handling, so its length limit applies as it does for a user; setText would skip an input
  // validator.
  static void retype(QLineEdit *field, const QString &text) {
    field->clear();
    QTest::keyClicks(field, text);
  }

  QTemporaryDir home_;
  std::unique_ptr<ZQDataBase> db_;
  std::unique_ptr<ZQLocalDeviceInfoDao> rows_;
  SimDevice sim_;
  ZQChannelInfoManger channelStore_;
  std::unique_ptr<ZQDeviceInfoManager> manager_;
  ZQModifyLocalDeviceServices s_;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQModifyLocalDeviceViewController *screen_ = nullptr;
};

TEST_F(LanEditSim, AnAddressAndPortChangeLogsInAtTheNewPlace) {
  Device d = addSimCamera();
  ASSERT_NE(d->userId1(), nullptr);
  // addSimCamera has already logged in, so the test compares against this count and not against
  // zero.
  const size_t loginsBefore = sim_.requestsTo(kLoginPath).size();
  // The device was moved: the form still has an old address.
  d->localDeviceInfo()->ip = "127.0.0.2";
  // Together with the changed ip this makes the typed address and port both differ from the
  // device's. The row is written too, so the database starts with the old place and the final
  // check proves that the save replaced it.
  d->localDeviceInfo()->port = 1;
  ASSERT_TRUE(rows_->updateLocalDeviceInfo(d->localDeviceInfo()));
  auto &sc = open(d);
  retype(sc.addressPanel().deviceAddressTextField, "127.0.0.1");
  retype(sc.addressPanel().devicePortTextField, QString::number(sim_.port));
  sc.saveButton->click();
  // The login's outcome reaches the screen through callbacks, so the event loop is pumped until
  // the screen closes instead of checking right after the click.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return closed(); }, 20));
  EXPECT_GT(sim_.requestsTo(kLoginPath).size(), loginsBefore);
  EXPECT_NE(d->userId1(), nullptr);
  bool saidSaved = false;
  for (const auto &c : presenter->calls()) saidSaved |= c.text == "保存成功！";
  EXPECT_TRUE(saidSaved);
  EXPECT_EQ(storedRow(d->localDeviceInfo()->rowid),
            (std::vector<std::string>{"sim camera", "127.0.0.1", std::to_string(sim_.port), ""}));
}

// The quotes in the name would end a string literal if the name were spliced into SQL text, so
// reading it back unchanged shows it was stored as data.
TEST_F(LanEditSim, ADdnsEntryAndAQuotedNameAreStoredExactlyAsTyped) {
  Device d = addSimCamera();
  const int32_t rowid = d->localDeviceInfo()->rowid;
  ASSERT_GT(rowid, 0);
  // A name-only save keeps the login as it is.
  auto &sc = open(d);
  // Counted after the screen is open, so a login request after this point comes from the save.
  const size_t loginsBefore = sim_.requestsTo(kLoginPath).size();
  retype(sc.addressPanel().deviceNameTextField, "a' OR '1'='1");
  sc.saveButton->click();
  // No pumping is needed: with the address unchanged, the save closes the screen within the click.
  ASSERT_TRUE(closed());
  EXPECT_EQ(sim_.requestsTo(kLoginPath).size(), loginsBefore);
  EXPECT_EQ(storedRow(rowid),
            (std::vector<std::string>{"a' OR '1'='1", "127.0.0.1", std::to_string(sim_.port), ""}));

  // Stored as a DDNS device it opens in the DDNS form and keeps the text.
  delete nav_;
  nav_ = nullptr;
  d->localDeviceInfo()->ip = "frontcam/ddns.talvex.example";
  // The slash in ip is what makes this a DDNS device: "frontcam" is the domain and
  // "ddns.talvex.example" the server. Only the domain is retyped below, so the stored address
  // should become "backcam_2/ddns.talvex.example".
  d->localDeviceInfo()->port = 0;
  auto &ddns = open(d);
  ASSERT_TRUE(ddns.ddnsPanel().jqDDNSDeviceView->isVisibleTo(&ddns));
  retype(ddns.ddnsPanel().jqDDNSDeviceDomainTextField, "backcam_2");
  presenter->clear();
  ddns.saveButton->click();
  // No DDNS server answers here: the login fails, the screen says so and
  // stays, and the row is kept.
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] { return ddns.refusalLabel && ddns.refusalLabel->isVisibleTo(&ddns); }, 20));
  EXPECT_FALSE(ddns.refusalLabel->text().isEmpty());
  EXPECT_FALSE(closed());
  // The row carries the new domain although the login failed, so a refused login does not undo the
  // edit. The name saved in the first half is still there as well.
  EXPECT_EQ(storedRow(rowid),
            (std::vector<std::string>{"a' OR '1'='1", "backcam_2/ddns.talvex.example", "0",
                                      "backcam_2"}));
}

}  // namespace
