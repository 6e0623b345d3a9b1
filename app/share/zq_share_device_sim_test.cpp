// The share screen's model against the cloud device service's share store
// (tools/cloud_sim.py over HTTPS): a role share and a one-channel function
// share land in the store, then an expiry change and a withdrawal.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/share/zq_share_device_model.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

// Given to the simulator as the owner's credential and stored as the logged-in user's password.
// The two must agree for the service to accept the requests.
const std::string kOwnerDigest = ZQStringExt::md5String32("owner-password");

// Runs the model against a simulator process over local TLS. The model keeps its default cloud
// calls, so requests pass through the real client, and replies come back through the main queue.
struct ShareDeviceOnCloud : ::testing::Test {
  cloud_test::Certificates certs{"zq_share_device_sim_test"};
  testsupport::PeerProcess sim;
  std::unique_ptr<ZQAfnetWorkManager> http;
  ScratchStorage scratch;
  // Holds a reference to the defaults in scratch, so scratch must be declared first and destroyed
  // last.
  ZQAppStorage storage{*scratch.defaults};
  std::string plist;
  std::unique_ptr<ZQShareUsersStore> users;
  int closed = 0;
  std::vector<std::string> toasts;

  ShareDeviceOnCloud() {
    // Checks in the constructor have to be EXPECT, since the fatal ASSERT forms return from the
    // function and do not compile here.
    EXPECT_TRUE(certs.ok());
    EXPECT_TRUE(
        sim.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                   "--services-only", "--services-tls", certs.path("local.pem"),
                   certs.path("local.key"), "--services-user", "owner:" + kOwnerDigest}));
    // The simulator announces its port once it is listening. If the line does not come, the port
    // stays 0 and the check below fails.
    std::istringstream ports(sim.waitLine("SERVICES ").value_or(""));
    int port = 0;
    ports >> port;
    EXPECT_GT(port, 0);
    // The client is given the test's own authority, so that it accepts the simulator's
    // certificate.
    http = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs.path("ca.pem")));
    ZQAfnetWorkManager::useManager(http.get());
    zqcloud::ZQHttpApi::useStorage(&storage);
    storage.writeAppModel(3);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    // Both regional hosts point at the simulator, so requests reach it whichever one is picked.
    storage.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    storage.defaults().set(ZQPublicUtil::kChinaHostKey, host);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner";
    user->password = kOwnerDigest;
    storage.writeUserInfo(user);
    plist = (std::filesystem::temp_directory_path() /
             ("share_sim_" + std::to_string(::getpid()) + ".plist"))
                .string();
    users = std::make_unique<ZQShareUsersStore>(plist);
  }
  ~ShareDeviceOnCloud() override {
    // The client and manager hold plain pointers to members of this fixture. They are cleared
    // here, before those members are destroyed.
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    std::filesystem::remove(plist);
  }

  // Sends one command and waits for its acknowledgement, so the store is ready before the next
  // step. A failed check leaves this function, not the calling test.
  void say(const std::string &line) {
    ASSERT_TRUE(sim.writeInput(line + "\n"));
    ASSERT_EQ(sim.waitLine("OK").value_or("ERR"), "");
  }
  // Returns a null value when no dump arrives, which the size checks in the tests then report.
  nlohmann::json dump() {
    EXPECT_TRUE(sim.writeInput("share-dump\n"));
    auto line = sim.waitLine("SHARESTORE ");
    return line ? nlohmann::json::parse(*line) : nlohmann::json();
  }
  std::unique_ptr<ZQShareDeviceModel> model(ZQShareMode modle, ZQShareTarget type,
                                            std::shared_ptr<ZQChannelInfoBean> ch,
                                            ZQShareDeviceModel::RecordInfo record = {}) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceJqName = "JQ1";
    cloud->deviceName = "Front";
    cloud->serialNumber = "SN1";
    cloud->deviceUserName = "admin;guest";
    d->setCloudDeviceInfo(cloud);
    d->setDVRType(1);
    // The calls and the time source keep their defaults: the cloud client and the platform clock.
    ZQShareDeviceModel::Services s;
    s.store = users.get();
    s.uid = "u1";
    ZQShareDeviceModel::Presenter p;
    p.close = [this] { ++closed; };
    p.toastText = [this](const std::string &t) { toasts.push_back(t); };
    auto m = std::make_unique<ZQShareDeviceModel>(s, p);
    m->setShareVCModle(modle, type, d, std::move(ch));
    m->setRecord(record);
    m->load();
    return m;
  }
  // Runs the main queue until the reply has been handled. The count covers all models of a test,
  // so n is the running total and not the closes of one model.
  bool waitClosed(int n) {
    platform::mainQueue()->runUntil([&] { return closed >= n; }, 30);
    return closed >= n;
  }
};

}  // namespace

TEST_F(ShareDeviceOnCloud, SharesLandChangeAndGo) {
  say("share-account owner 1");
  say("share-account alice 1");
  say("share-account bob 1");
  say("share-device JQ1 owner Front admin;guest SN1");
  auto role = model(ZQShareMode::New, ZQShareTarget::Platform, nullptr);
  role->targets().setTextViewText("alice ; bob");
  role->targets().submitEntry();
  role->shareDevice();
  ASSERT_TRUE(waitClosed(1));
  auto ch = std::make_shared<ZQChannelInfoBean>();
  ch->channelDetailInfo()->setChannelIndex(2);
  ch->channelDetailInfo()->setChannelName("Yard");
  auto func = model(ZQShareMode::New, ZQShareTarget::Channel, ch);
  func->targets().setTextViewText("alice");
  func->targets().submitEntry();
  // A channel without PTZ offers positions 0, 2 and 4. Cell 2 is the third of these, position 4,
  // which sets the fifth flag in "1;0;0;0;1;0".
  func->grid().tapCell(2);  // playback (no PTZ, no alarm on a channel)
  func->shareDevice();
  ASSERT_TRUE(waitClosed(2));
  auto store = dump();
  // One request for two names leaves one role entry per recipient.
  ASSERT_EQ(store["role"].size(), 2u) << store.dump();
  EXPECT_EQ(store["role"][0]["du"], "admin");
  ASSERT_EQ(store["func"].size(), 1u) << store.dump();
  EXPECT_EQ(store["func"][0]["sp"], "1;0;0;0;1;0");
  EXPECT_EQ(store["func"][0]["ch"], 2);
  EXPECT_EQ(users->readAll().at("u1"), (std::vector<std::string>{"alice", "bob"}));
  for (const auto &share : store["role"])
    EXPECT_NEAR(std::stod(share["dt"].get<std::string>()), 2592000, 60);
  // An expiry change, then the withdrawal of bob's role share.
  auto change = model(ZQShareMode::Change, ZQShareTarget::RoleShare, nullptr,
                      {"bob(Bob)", "admin", "3600", "Front", 0});
  change->tureDatePickerWithTime("2099-01-01 00:00:00");
  change->onShareButtonClick();
  ASSERT_TRUE(waitClosed(3));
  store = dump();
  // Still two entries: the second share to bob replaces his first.
  ASSERT_EQ(store["role"].size(), 2u) << store.dump();
  for (const auto &share : store["role"])
    if (share["stu"] == "bob") {
      // The year 2099 lies far more than 2000000000 seconds ahead, while the first share's 2592000
      // would fail this check.
      EXPECT_GT(std::stod(share["dt"].get<std::string>()), 2000000000.0);
    }
  change->cancelShareDevice();
  ASSERT_TRUE(waitClosed(4));
  store = dump();
  ASSERT_EQ(store["role"].size(), 1u) << store.dump();
  EXPECT_EQ(store["role"][0]["stu"], "alice");
}

TEST_F(ShareDeviceOnCloud, PartlyServedShareAndFunctionWithdrawal) {
  say("share-account owner 1");
  say("share-account alice 1");
  // carol is registered with 2 where the owner has 1, and nobody is not registered at all. That
  // gives two different refusals beside one served name.
  say("share-account carol 2");
  say("share-device JQ1 owner Front admin;guest SN1");
  auto ch = std::make_shared<ZQChannelInfoBean>();
  ch->channelDetailInfo()->setChannelIndex(3);
  ch->channelDetailInfo()->setChannelName("Gate");
  auto func = model(ZQShareMode::New, ZQShareTarget::Channel, ch);
  func->targets().setTextViewText("alice;carol;nobody");
  func->targets().submitEntry();
  func->shareDevice();
  // A partly served share leaves the screen open, so the test waits for the toast and not for a
  // close.
  platform::mainQueue()->runUntil([&] { return !toasts.empty(); }, 30);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0],
            "分享至carol 失败:只能共享给同一地区的用户\n分享至nobody 失败:该用户名未注册\n");
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(users->readAll().at("u1"), std::vector<std::string>{"alice"});
  ASSERT_EQ(dump()["func"].size(), 1u);
  auto change = model(ZQShareMode::Change, ZQShareTarget::FunctionShare, ch,
                      {"alice(Alice)", "1;0;0;0;0;0", "3600", "Gate", 0});
  // Withdrawal needs no edit first: the recipient comes from the record and the channel from ch.
  change->cancelShareDevice();
  ASSERT_TRUE(waitClosed(1));
  EXPECT_TRUE(dump()["func"].empty());
}
