// The device account batch end to end over loopback: the cloud device
// service of tools/cloud_sim.py registers the unbound recorder under the
// signed-in account, and a camera of tools/zeze_sim.py is added on the LAN
// on its announced port through a device manager on the real facades, its
// row stored in the app's database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/device_manager/zq_device_stores_db.h"
#include "app/devices/zq_device_account_batch.h"
#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_real_login_test_support.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using batch_test::found;
using nlohmann::json;

// The MD5 digest of the password serves both ends: the simulator's account is started with it and
// the stored user carries it. Both must come from this one constant for the sign-in to match.
const std::string kBatchDigest = ZQStringExt::md5String32("alice-password");

// Everything the batch reaches is real except the peers: the cloud requests go to one simulator
// process and the device login to another. The globals that SetUp points at this fixture's members
// are cleared again in TearDown, because those members die with the fixture.
class DeviceAccountBatchSim : public ::testing::Test {
 protected:
  // The SDK is process-wide, so it is initialised once for the suite and not once per test.
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ASSERT_TRUE(certs_.ok);
    setQMTKPresenter(presenter_);
    ZQPublicUtil::useStorage(&world_.storage);
    zqcloud::ZQHttpApi::useStorage(&world_.storage);
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    ASSERT_TRUE(cloud_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                              certs_.path("srv.pem"), certs_.path("srv.key"), "--services-user",
                              "alice:" + kBatchDigest}));
    // The rest of the simulator's line starts with its port. Reading the port from there and not
    // fixing one here keeps the tests from colliding over a port.
    auto line = cloud_.waitLine("SERVICES ");
    ASSERT_TRUE(line);
    const std::string host = "127.0.0.1:" + std::to_string(std::stoi(*line));
    // The manager is built with the test's own certificate authority, since the simulator serves
    // TLS with a certificate from the same set of files.
    manager_ = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs_.path("ca.pem")));
    ZQAfnetWorkManager::useManager(manager_.get());
    // The settings name the loopback host just read, so this must come after the simulator has
    // printed its port and before the first cloud request.
    world_.storage.writeAppModel(3);
    world_.storage.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->uid = "U1";
    user->username = "alice";
    user->password = kBatchDigest;
    world_.storage.writeUserInfo(user);

    ASSERT_TRUE(zeze_.start());
    zeze_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    db_ = std::make_unique<ZQDataBase>(std::string(world_.scratch.folder / "Documents"));
    // Work handed to this queue runs on the caller's thread before the call returns, so the
    // log-outs TearDown asks for leave nothing behind that could run after the manager is gone.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceManagerServices m = device_test::realLoginServices();
    // The stores hold on to the database created above, so the database has to exist first and
    // outlive the device manager.
    m.stores = std::make_shared<ZQDeviceStoresOnDataBase>(*db_);
    devices_ = std::make_unique<ZQDeviceInfoManager>(std::move(m));
  }
  // The order matters. Background work ends first, then the main queue runs what that work left
  // there, and only then are the devices logged out and the manager destroyed. The global pointers
  // are cleared last, while the storage and the network manager they refer to still exist.
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    for (auto &d : devices_->getAllLocalDeviceInfo())
      devices_->dismarkUsingAndLogOutDeviceWithDeviceInfo(d);
    devices_.reset();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    setQMTKPresenter(nullptr);
    cloud_.stop();
  }
  // The app's services with this test's device manager and settings.
  ZQDeviceAddBatchServices services() {
    // Starting from the app's services keeps the real binding call, which goes through the network
    // manager installed in SetUp. The storage, the add and the notification are replaced below.
    ZQDeviceAddBatchServices s = ZQDeviceAddBatchServices::app();
    s.storage = &world_.storage;
    // The simulator speaks ZEZE alone, and the found record does not say
    // which protocol its device speaks: the record the batch builds is
    // marked as a ZEZE device before the manager logs it in.
    s.addDevice = [this](const std::shared_ptr<ZQDeviceInfoBean> &d, ZQError &e) {
      d->setIsSupportZEZE(true);
      // The add goes to the fixture's manager and not to the shared instance, so its row lands in
      // the scratch database. The lambda captures the fixture, which therefore has to outlive the
      // batch.
      devices_->addDevice(d, &e);
    };
    s.post = [](const std::string &) {};
    return s;
  }
  // The Register command the service received.
  json registerRequest() {
    // Requests other than Register are skipped, up to ten lines. A wait of five seconds without a
    // line ends the search early.
    for (int i = 0; i < 10; ++i) {
      auto line = cloud_.waitLine("REQ ", std::chrono::seconds(5));
      if (!line) break;
      json r = json::parse(*line);
      // The type is checked before the lookup because value() throws on JSON that is not an
      // object.
      if (r["body"].is_object() && r["body"].value("t", "") == "Register") return r["body"];
    }
    return {};
  }

  // Members are destroyed in reverse order, so the device manager goes before the database its
  // stores use. Keep the database declared above the manager.
  account_test::Certificates certs_;
  batch_test::FakeBatchWorld world_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_ = std::make_shared<QMTKRecordingPresenter>();
  testsupport::PeerProcess cloud_;
  ns_RirIRE::zeze_test::SimDevice zeze_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  std::unique_ptr<ZQDataBase> db_;
  std::unique_ptr<ZQDeviceInfoManager> devices_;
};

TEST_F(DeviceAccountBatchSim, AnUnboundRecorderIsBoundAndACameraAddedOnItsPort) {
  // This recorder exists only as a record: its activation code is sent as the serial number, and
  // its address shows up only inside the name.
  auto nvr = found("127.0.0.9", "NVR", "NVRCODE1234567890");
  nvr->deviceMAC = "AA:BB:CC:DD:EE:FF";
  // The camera has a code too, yet it goes on the LAN because of its category.
  auto ipc = found("127.0.0.1", "IPC", "IPCCODE", "", zeze_.port);
  ZQDeviceAccountBatch batch(services());
  batch.loadData({nvr, ipc});
  ASSERT_EQ(batch.cloudDeviceInfoArray().size(), 1u);
  std::string totals;
  batch.batchLoginDevices("admin", "admin123", [&](const std::string &t) { totals = t; });
  // The replies and the final callback arrive on the main queue, so the test has to run that queue
  // itself. A non-empty text is the sign that the batch has ended.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !totals.empty(); }, 60));

  const json reg = registerRequest();
  EXPECT_EQ(reg.value("sn", ""), "NVRCODE1234567890");
  EXPECT_EQ(reg.value("n2", ""), "127.0.0.9(NVR)");
  EXPECT_EQ(totals, "2台成功，0台失败");
  std::vector<std::string> toasts;
  for (const auto &c : presenter_->calls())
    if (c.what == "toast") toasts.push_back(c.text);
  EXPECT_EQ(toasts, std::vector<std::string>{"2台成功，0台失败"});

  EXPECT_TRUE(nvr->isAdd);
  EXPECT_EQ(nvr->deviceAddStatus, "已添加");
  EXPECT_TRUE(ipc->isAdd) << ipc->deviceAddError;
  EXPECT_EQ(ipc->activeCode, "");
  const auto listed = devices_->getAllLocalDeviceInfo();
  // One row for two successes: the bound recorder is counted in the totals but does not enter the
  // local list.
  ASSERT_EQ(listed.size(), 1u);
  const auto row = listed.front()->localDeviceInfo();
  EXPECT_EQ(row->ip, "127.0.0.1");
  // The simulator's own port shows that the announced port was used and not the fallback of 80.
  EXPECT_EQ(row->port, zeze_.port);
  EXPECT_EQ(row->activeCode, "");
  EXPECT_FALSE(zeze_.requestsTo("/ZEZE/V1.0/System/Security/Login").empty());
}

// Nobody checks the password before the device does, so the refusal comes from the login itself.
// It must leave a reason on the found record and no row in the manager.
TEST_F(DeviceAccountBatchSim, ACameraThatRefusesTheAccountFailsAndStaysNotAdded) {
  auto ipc = found("127.0.0.1", "IPC", "", "", zeze_.port);
  ZQDeviceAccountBatch batch(services());
  batch.loadData({ipc});
  std::string totals;
  batch.batchLoginDevices("admin", "wrong-password", [&](const std::string &t) { totals = t; });
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !totals.empty(); }, 60));
  EXPECT_EQ(totals, "0台成功，1台失败");
  EXPECT_FALSE(ipc->isAdd);
  EXPECT_FALSE(ipc->deviceAddError.empty());
  EXPECT_TRUE(devices_->getAllLocalDeviceInfo().empty());
}

}  // namespace
