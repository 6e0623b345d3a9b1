// The manual add screen against the peers: a LAN camera of tools/zeze_sim.py
// added through the address form (logged in, its row in the database read
// back with sqlite3, listed); a DDNS entry stored as "domain/server" with
// port 0; and the registration-code form against the device service of
// tools/cloud_sim.py: "Register", then "v2/m", then the add; code 16 signs
// out; a double tap sends one "Register".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using Device = ZQAddDeviceViewController::Device;
using json = nlohmann::json;
using zeze_app_test::SimDevice;

// The simulator is started with this digest for its user and the signed-in user stores the same
// one as password, so both sides compare equal values.
const std::string kAddDigest = ZQStringExt::md5String32("ann-password");

// The app's services on a manager of the test's making; cloud requests go
// to the simulator through the app's client.
class SimAddServices : public ZQAddDeviceServices {
 public:
  // Not owned. useManager points this and `rows` at the fixture's objects and does so again when
  // it replaces the manager.
  ZQDeviceInfoManager *manager = nullptr;
  ZQLocalDeviceInfoDao *rows = nullptr;
  // Signing out is counted instead of carried out, so the user in the store stays as it was.
  int signOuts = 0;
  void bindDevice(const std::string &sn, const std::string &name, Handler e, Handler s) override {
    zqcloud::ZQHttpApi::bindDeviceWithSerialNumber(sn, name, std::move(e), std::move(s));
  }
  void getDeviceInfoList(const std::string &name, Handler e, Handler s) override {
    zqcloud::ZQHttpApi::getDeviceInfoListWithDeviceName(name, std::move(e), std::move(s));
  }
  void probeDevice(const Device &d) override { ZQQueryDeviceLoginManager::queryDeviceInfo(d); }
  void addDevice(const Device &d, ZQError *e) override { manager->addDevice(d, e); }
  void addOrUpdateChannelList(const Device &d) override {
    manager->addOrUpdateChannelListWithDeviceInfo(d, {});
  }
  void asyAddCloudDevice(const Device &d, ZQError *e) override { manager->asyAddCloudDevice(d, e); }
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &) override {}
  int32_t getDeviceDVRType(const std::string &t, int32_t dvr) override {
    return ZQDeviceInfoManager::getDeviceDVRType(t, dvr);
  }
  bool updateLocalDeviceInfo(const Device &d) override {
    // A device without local info answers false and leaves the database alone.
    return d->localDeviceInfo() && rows->updateLocalDeviceInfo(d->localDeviceInfo());
  }
  void getDevManageInfo(const Device &) override {}
  void vmsGetDevManageInfo(const Device &) override {}
  void localLoginSDK3(const Device &) override {}
  void cloudLoginSDK3(const Device &, const std::string &, const std::string &) override {}
  void logoutSDK3(const Device &) override {}
  bool setCloudState(bool, const Device &) override { return true; }
  bool vmsSetCloudState(bool, const Device &) override { return true; }
  void logOutWithAccount() override { ++signOuts; }
  int64_t systemUpTime() override { return 5; }
  void runInBackground(std::function<void()> w) override { w(); }
  // Unlike the background work, this goes through the real main queue, so the closing steps of an
  // add run only once a test pumps or drains it. That is why the tests wait for a condition after
  // clicking.
  void runOnMain(std::function<void()> w) override { platform::mainQueue()->async(std::move(w)); }
  void postAddNewDevice() override {}
};

class AddDeviceSim : public BaseScreensTest {
 protected:
  // One simulator serves the whole suite, so its scripts and its request log outlive a single
  // test; SetUp clears the former and marks a position in the latter.
  static void SetUpTestSuite() {
    ASSERT_TRUE(TALVEX_Init());
    certs_ = new cloud_test::Certificates("zq_add_device_sim_test");
    cloud_ = new testsupport::PeerProcess;
    // Leaving early keeps `port_` empty, which SetUp turns into a failure with a message of its
    // own.
    if (!certs_->ok() ||
        !cloud_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                        "--services-only", "--services-tls", certs_->path("local.pem"),
                        certs_->path("local.key"), "--services-user", "ann:" + kAddDigest}))
      return;
    if (auto line = cloud_->waitLine("SERVICES ")) port_ = *line;
  }
  static void TearDownTestSuite() {
    // The simulator goes before the certificates it was started with.
    delete cloud_;
    delete certs_;
    cloud_ = nullptr;
    certs_ = nullptr;
    TALVEX_Cleanup();
  }

  void SetUp() override {
    BaseScreensTest::SetUp();
    ASSERT_TRUE(home_.isValid());
    ASSERT_FALSE(port_.empty()) << "simulator or certificates missing";
    setenv("APP_HOME", home_.path().toUtf8().constData(), 1);
    db_ = std::make_unique<ZQDataBase>(home_.path().toStdString() + "/Documents");
    rows_ = std::make_unique<ZQLocalDeviceInfoDao>(*db_);
    // Logouts run inline, so a device is logged out by the time the call that asked for it
    // returns.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    // Real logins are the default; the tests that have no device to talk to swap in a fake login.
    // The database and the rows object must exist before this call.
    useManager(std::make_shared<ZQFacadeDeviceLogin>());

    store.writeAppModel(3);
    // Sends the app's cloud requests to the simulator's port on loopback; the client made further
    // down trusts the test's own certificate authority.
    store.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("127.0.0.1:" + port_));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "ann";
    user->password = kAddDigest;
    store.writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(&store);
    http_ = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs_->path("ca.pem")));
    ZQAfnetWorkManager::useManager(http_.get());
    // A script left unused by an earlier test would otherwise answer the first request of this
    // one.
    command("unscript Register");
    command("unscript v2/m");
    // Marks how far the shared log reaches now, so `sent` can leave out what earlier tests asked
    // for.
    seen_ = cloudRequests().size();
  }
  void TearDown() override {
    delete nav_;
    // The screen is gone by now, but work it started may still be running. The background queue
    // empties first because it can post to the main queue, which is drained after it.
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    // Devices are logged out while the manager still exists and while logouts still run inline, so
    // both are given up only after this loop.
    for (auto &d : manager_->getAllLocalDeviceInfo())
      manager_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    manager_.reset();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    unsetenv("APP_HOME");
    BaseScreensTest::TearDown();
    // Withdrawn as the shared client above, so nothing refers to it through that pointer when it
    // is destroyed.
    http_.reset();
  }

  void useManager(std::shared_ptr<ZQDeviceLoginFacade> login) {
    ZQDeviceManagerServices m;
    m.runInBackground = [](ZQDeviceManagerServices::Task t) { t(); };
    m.postOnMain = [](const std::string &, platform::UserInfo) {};
    m.login = std::move(login);
    m.alarms = std::make_shared<device_test::FakeAlarms>();
    m.stores = std::make_shared<ZQDeviceStoresOnDataBase>(*db_);
    // The assignment destroys the previous manager and the devices it listed, so the services'
    // pointer has to follow at once. A test that wants another login therefore calls this before
    // it opens the form.
    manager_ = std::make_unique<ZQDeviceInfoManager>(std::move(m));
    services_->manager = manager_.get();
    services_->rows = rows_.get();
  }
  ZQAddDeviceViewController &open(ZQAddDeviceView viewType) {
    nav_ = new ZQBaseNavigationController;
    nav_->resize(390, 844);
    nav_->pushViewController(new ZQBaseViewController, false);
    auto *screen = new ZQAddDeviceViewController;
    // The form is chosen before the push, since the view builds on it when it loads.
    screen->viewType = viewType;
    screen->setServices(services_);
    nav_->pushViewController(screen, false);
    nav_->show();
    screen->loadViewIfNeeded();
    return *screen;
  }
  // The stack starts with the root and the form, so a size of one means the form has closed.
  bool closed() const { return nav_->viewControllers().size() == 1; }
  // Looks through all toasts so far, not just the latest, so a later message does not hide the one
  // asked for.
  bool toasted(const std::string &text) const {
    for (const auto &c : presenter->calls())
      if (c.what == "toast" && c.text == text) return true;
    return false;
  }
  std::vector<std::vector<std::string>> storedRows() const {
    std::vector<std::vector<std::string>> out;
    sqlite3 *db = nullptr;
    // A read-only connection separate from the app's, so what it returns is what was committed to
    // the file and not what the app holds in memory.
    if (sqlite3_open_v2(db_->path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      return out;
    // The app's connection may be writing (the channels after a login): wait
    // for its lock instead of reading nothing.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT deviceName, ip, port, domain, sdkTypeProtocol FROM "
                       "ZQLocalDeviceInfo ORDER BY rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      // Five matches the columns of the SELECT, in its order.
      for (int i = 0; i < 5; ++i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        // SQLite hands back a null pointer for a NULL column, which must not reach a std::string,
        // so it reads as empty text. Numbers arrive as text too: a port of 0 comes out as "0".
        row.push_back(t ? reinterpret_cast<const char *>(t) : "");
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  static void command(const std::string &line) {
    ASSERT_TRUE(cloud_->writeInput(line + "\n"));
    // Waiting for the acknowledgement makes sure the script is in force before the next request
    // can reach the simulator.
    ASSERT_TRUE(cloud_->waitLine("OK"));
  }
  // "Register" bodies and "v2/m" paths the service got in this test, in order.
  std::vector<std::string> cloudRequests() const {
    std::vector<std::string> out;
    std::istringstream lines(cloud_->output());
    for (std::string line; std::getline(lines, line);) {
      // Searching from position 0 only makes this a prefix test, so other lines the simulator
      // prints are skipped.
      if (line.rfind("REQ ", 0) != 0) continue;
      // With exceptions off, a line that does not parse, such as one caught half written, gives a
      // value that is not an object and is passed over by the next check.
      json req = json::parse(line.substr(4), nullptr, false);
      if (!req.is_object()) continue;
      const std::string path = req.value("path", "");
      // Indexing a missing "body" yields null, which is no object, so a request without one falls
      // through to the path test.
      if (req["body"].is_object() && req["body"].value("t", "") == "Register")
        out.push_back("Register " + req["body"].value("sn", "") + " " +
                      req["body"].value("n2", ""));
      else if (path.find("v2/m") != std::string::npos)
        out.push_back("GET " + path);
    }
    return out;
  }
  std::vector<std::string> sent() const {
    auto all = cloudRequests();
    // The clamp keeps the start inside the list. With three requests seen before and five now, the
    // last two are returned; with nothing new, the result is empty.
    return std::vector<std::string>(all.begin() + std::min(seen_, all.size()), all.end());
  }

  static cloud_test::Certificates *certs_;
  static testsupport::PeerProcess *cloud_;
  static std::string port_;
  QTemporaryDir home_;
  std::unique_ptr<ZQDataBase> db_;
  std::unique_ptr<ZQLocalDeviceInfoDao> rows_;
  std::unique_ptr<ZQDeviceInfoManager> manager_;
  std::shared_ptr<SimAddServices> services_ = std::make_shared<SimAddServices>();
  std::unique_ptr<ZQAfnetWorkManager> http_;
  ZQBaseNavigationController *nav_ = nullptr;
  size_t seen_ = 0;
};

cloud_test::Certificates *AddDeviceSim::certs_ = nullptr;
testsupport::PeerProcess *AddDeviceSim::cloud_ = nullptr;
std::string AddDeviceSim::port_;

// Exactly the 25 characters the code field holds, so it reaches the service uncut.
constexpr const char *kCode = "TVX8K2M4Q7R9P3W6Z1A5C0E2H";

}  // namespace

TEST_F(AddDeviceSim, ALanCameraIsLoggedInStoredAndListed) {
  SimDevice camera;
  ASSERT_TRUE(camera.start());
  // The camera describes itself as a one-channel SDK3 device, the same protocol the form is set to
  // below.
  camera.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  auto &screen = open(ZQAddDeviceView::Address);
  // The apostrophe has to survive the SQL write and come back unchanged in the stored row.
  screen.addressForm().localDeviceNameTextField->setText("Porch o'clock");
  screen.addressForm().localDeviceAddressTextField->setText("127.0.0.1");
  screen.addressForm().localDevicePortTextField->setText(QString::number(camera.port));
  screen.addressForm().localPasswordTextField->setText("admin123");
  screen.choices().localSdkType = "SDK3";
  screen.saveButton->click();
  // The stream argument is evaluated only on failure; it lists what the presenter showed, which
  // tells where the add got stuck.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return closed(); }, 20)) << [&] {
    std::string all;
    for (const auto &c : presenter->calls()) all += c.what + ":" + c.text + "\n";
    return all;
  }();
  EXPECT_TRUE(toasted("设备添加成功"));
  EXPECT_EQ(storedRows(),
            (std::vector<std::vector<std::string>>{
                {"Porch o'clock", "127.0.0.1", std::to_string(camera.port), "", "SDK3"}}));
  const auto listed = manager_->getAllLocalDeviceInfo();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->localDeviceInfo()->ip, "127.0.0.1");
  // Being listed is not enough: the device must also carry the handle of its login.
  EXPECT_NE(listed[0]->userId1(), nullptr);
}

TEST_F(AddDeviceSim, AFailedLanLoginStoresNothing) {
  auto &screen = open(ZQAddDeviceView::Address);
  screen.addressForm().localDeviceAddressTextField->setText("127.0.0.1");
  // Nothing the test starts listens on this port, so the login cannot succeed.
  screen.addressForm().localDevicePortTextField->setText("1");
  screen.saveButton->click();
  // Save is disabled while an add runs, so its return marks the end of the failed attempt.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return screen.saveButton->isEnabled(); }, 20));
  EXPECT_FALSE(closed());
  EXPECT_TRUE(storedRows().empty());
  EXPECT_TRUE(manager_->getAllLocalDeviceInfo().empty());
}

TEST_F(AddDeviceSim, ADdnsDeviceIsStoredAsDomainAndServerWithPortZero) {
  // No DDNS server answers on loopback: the login is the test's.
  useManager(std::make_shared<device_test::FakeLogin>());
  auto &screen = open(ZQAddDeviceView::Ddns);
  // Only the device's own part is typed; the server comes from the form. The row then holds both,
  // joined by a slash, in the ip column and the typed part alone in the domain column. The
  // protocol stays "Default" because no choice was made.
  screen.ddnsForm().jqDDNSDeviceDomainNameTextField->setText("garage_cam");
  screen.saveButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return closed(); }, 20));
  EXPECT_EQ(storedRows(),
            (std::vector<std::vector<std::string>>{
                {"我的设备", "garage_cam/ddns.talvex.example", "0", "garage_cam", "Default"}}));
  EXPECT_EQ(manager_->getAllLocalDeviceInfo().size(), 1u);
}

TEST_F(AddDeviceSim, ARegistrationCodeIsRegisteredFetchedAndAddedOnce) {
  useManager(std::make_shared<device_test::FakeLogin>());
  // The record differs from what the form sends, in its name as well as its identifier, so the
  // checks below can tell the service's values from the typed ones.
  command(
      R"(script v2/m once 0 [{"sn":"TVX8K2M4Q7R9P3W6Z1A5C0E2H","n":"jq-TVX8","n2":"Shed","t":"NVR"}])");
  auto &screen = open(ZQAddDeviceView::RegistrationCode);
  screen.p2pForm().QrCodeTextField->setText(kCode);
  screen.saveButton->click();
  screen.saveButton->click();  // the second tap of a double tap
  // Past the button, straight into the handler, so the single registration below does not rest on
  // the button being disabled.
  screen.onSaveButtonClick();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return closed(); }, 20));
  // One registration with the typed name, then one fetch under "jq-" and the code. The device that
  // ends up listed takes its identifier from the answer, "jq-TVX8", and the record's "NVR" becomes
  // DVRType 1.
  EXPECT_EQ(sent(), (std::vector<std::string>{std::string("Register ") + kCode + " 我的设备",
                                              "GET v2/m/jq-" + std::string(kCode)}));
  const auto listed = manager_->getAllCloudDeviceInfo();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->cloudDeviceInfo()->deviceJqName, "jq-TVX8");
  EXPECT_EQ(listed[0]->DVRType(), 1);
  EXPECT_TRUE(toasted("设备添加成功"));
}

TEST_F(AddDeviceSim, Code16SignsOutToTheCloudLogin) {
  command("script Register once 16");
  auto &screen = open(ZQAddDeviceView::RegistrationCode);
  screen.p2pForm().QrCodeTextField->setText(kCode);
  screen.saveButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return services_->signOuts == 1; }, 20));
  // The count rises inside the sign-out call itself; the drain lets whatever is still queued
  // finish before the root screen is checked.
  platform::mainQueue()->drain();
  EXPECT_EQ(store.currentIdentifier.value_or(""), "CloudLoginNavigationController");
  EXPECT_EQ(sent().size(), 1u);  // no record asked for
  EXPECT_TRUE(manager_->getAllCloudDeviceInfo().empty());
}

TEST_F(AddDeviceSim, AnEmptyRecordListAsksForARefresh) {
  // An empty array is a successful answer without a record, so this covers the step after a good
  // registration and not a failed request.
  command("script v2/m once 0 []");
  auto &screen = open(ZQAddDeviceView::RegistrationCode);
  screen.p2pForm().QrCodeTextField->setText(kCode);
  screen.saveButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return toasted("获取设备信息失败，请尝试刷新"); }, 20));
  EXPECT_FALSE(closed());
  // The form stays open and can be saved again, which is what the toast asks of the user.
  EXPECT_TRUE(screen.saveButton->isEnabled());
  EXPECT_TRUE(manager_->getAllCloudDeviceInfo().empty());
}
