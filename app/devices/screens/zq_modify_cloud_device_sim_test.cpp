// The cloud-device edit screen on the wire. Against the device service of
// tools/cloud_sim.py: a rename goes out as each kind's own command with its
// fields, and a change of the streams alone sends nothing. Against a
// simulated camera (tools/zeze_sim.py): changed quick-add credentials log
// the device in again with the new account, and a refused login is
// reported with its own message, never as saved.
#include <gtest/gtest.h>

#include <QTest>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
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

using json = nlohmann::json;
using EditDevice = ZQModifyCloudDeviceViewController::Device;

// Given both to the simulator as the account's password and to the stored user, so the two sides
// agree.
const std::string kEditDigest = ZQStringExt::md5String32("ann-password");

// The services with the cloud's renames real and the rest as lines.
ZQModifyCloudDeviceServices cloudEditSimServices(std::vector<std::string> &calls) {
  // Starts from the app's services and replaces the rest one by one. The rename is not replaced,
  // so it really goes over the network.
  ZQModifyCloudDeviceServices s = ZQModifyCloudDeviceServices::app();
  s.logout = [&calls](const EditDevice &, ZQError &) { calls.push_back("logout"); };
  s.loginQuickAdd = [&calls](const EditDevice &, ZQError &) { calls.push_back("login"); };
  s.markUsing = [](const EditDevice &) {};
  // Answers at once with 0, so a save that reloads goes on without a cloud list.
  s.reload = [&calls](const EditDevice &, std::function<void(int32_t)> done) {
    calls.push_back("reload");
    done(0);
  };
  s.detect = [](const EditDevice &) {};
  s.readProtocol = [](const ZQDeviceInfoBean &) { return std::string("Default"); };
  s.writeProtocol = [&calls](const std::string &p, const ZQDeviceInfoBean &) {
    calls.push_back("store " + p);
  };
  // Both stream choices are written as one line, live first: live 2 and playback 1 become "streams
  // 2 1".
  s.writeStreams = [&calls](int32_t l, int32_t r, const ZQDeviceInfoBean &) {
    calls.push_back("streams " + std::to_string(l) + " " + std::to_string(r));
  };
  s.saveQuickAddRow = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &) { return true; };
  s.updateChannels = [](const EditDevice &) {};
  s.updateFavoritesNames = [](const EditDevice &) {};
  return s;
}

// Shared by the cloud and the camera tests: opens the edit screen on a small navigation stack,
// waits for it to close and collects the toasts shown.
class CloudEditSimBase : public BaseScreensTest {
 protected:
  // The screen goes first, then the background queue is waited for, then the main queue is
  // drained. Background work may post to the main queue, so draining in the other order could
  // leave tasks that touch members already destroyed.
  void TearDown() override {
    delete nav_;
    nav_ = nullptr;
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }
  ZQModifyCloudDeviceViewController &open(const EditDevice &d) {
    nav_ = new ZQBaseNavigationController;
    nav_->resize(390, 844);
    // A plain screen lies underneath, so that closing the edit screen pops the stack from two to
    // one, which is what closes() waits for.
    nav_->pushViewController(new ZQBaseViewController, false);
    screen_ = new ZQModifyCloudDeviceViewController;
    // Services and device are set before the view loads, so the first fill of the form already
    // uses them.
    screen_->setServices(s_);
    screen_->setDeviceInfo(d);
    nav_->pushViewController(screen_, false);
    nav_->show();
    screen_->loadViewIfNeeded();
    return *screen_;
  }
  bool closes() {
    // Waits up to 20 seconds, since a save may go through a real request or login first.
    return platform::ui::pumpUntil([&] { return nav_->viewControllers().size() == 1; }, 20);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  // A test sets `s_` before open(), which copies it into the screen. Lambdas in it write to
  // `calls_` by reference.
  ZQModifyCloudDeviceServices s_;
  std::vector<std::string> calls_;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQModifyCloudDeviceViewController *screen_ = nullptr;
};

// ------------------------------------------------------------- the cloud

class CloudEditCloudSim : public CloudEditSimBase {
 protected:
  // One simulator serves the whole suite. If the certificates or the start fail, `port_` stays
  // empty and each SetUp stops with a message instead of running into timeouts.
  static void SetUpTestSuite() {
    certs_ = new cloud_test::Certificates("zq_modify_cloud_device_sim_test");
    sim_ = new testsupport::PeerProcess;
    if (!certs_->ok() ||
        !sim_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", certs_->path("local.pem"),
                      certs_->path("local.key"), "--services-user", "ann:" + kEditDigest}))
      return;
    // The simulator prints its port after this word once it is ready, so reading the line also
    // serves as the wait for start-up.
    if (auto line = sim_->waitLine("SERVICES ")) port_ = *line;
  }
  static void TearDownTestSuite() {
    delete sim_;
    delete certs_;
    sim_ = nullptr;
    certs_ = nullptr;
  }
  void SetUp() override {
    CloudEditSimBase::SetUp();
    ASSERT_FALSE(port_.empty()) << "simulator or certificates missing";
    store.writeAppModel(3);
    // Points the app's cloud host at the local simulator, on the port read above.
    store.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("127.0.0.1:" + port_));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "ann";
    user->password = kEditDigest;
    store.writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(&store);
    // Built with the test authority's certificate, as the simulator's TLS certificate is a local
    // one.
    manager_ = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs_->path("ca.pem")));
    ZQAfnetWorkManager::useManager(manager_.get());
    s_ = cloudEditSimServices(calls_);
    // The log grows over the suite, so the count at the start marks where this test's requests
    // begin.
    seen_ = requests().size();
  }
  // The manager is unhooked first but destroyed last, after the base has waited for background
  // work that may still hold it.
  void TearDown() override {
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    CloudEditSimBase::TearDown();
    manager_.reset();
  }
  // The bodies of this test's requests, as the simulator logged them.
  std::vector<json> sent() const {
    // The minimum keeps the start inside the list if the log ever holds fewer requests than were
    // counted.
    std::vector<json> all = requests();
    return std::vector<json>(all.begin() + std::min(seen_, all.size()), all.end());
  }
  // A logged line is "REQ " followed by a JSON object, so the JSON starts at position 4. Parsing
  // without exceptions turns a bad or half-written line into a non-object, which is skipped.
  static std::vector<json> requests() {
    std::vector<json> out;
    std::istringstream lines(sim_->output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      json req = json::parse(line.substr(4), nullptr, false);
      if (req.is_object()) out.push_back(req["body"]);
    }
    return out;
  }
  EditDevice device(int kind) const {  // 0 own, 1 user share, 2 channel share, 3 quick add
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->uid = "ann";
    cloud->serialNumber = "SN0001";
    cloud->deviceJqName = "jq-SN0001";
    cloud->deviceName = "Gate";
    cloud->sdkTypeProtocol = "Default";
    // Only kind 3 sets this flag, and the share record is added only for kinds 1 and 2, so each
    // kind takes its own path through the rename.
    cloud->isFastAddDevice = kind == 3;
    cloud->serverDomain = "127.0.0.1:" + port_;
    cloud->deviceUserName = "admin";
    cloud->dynamicPassword = "Secret2026";
    d->setCloudDeviceInfo(cloud);
    if (kind == 1 || kind == 2) {
      auto share = std::make_shared<ZQShareDeviceInfoBean>();
      share->shareSourceShowName = "Gate";
      // A channel share (kind 2) gets type 1 and a user share type 0. The channel number 3 is the
      // one the channel-share case expects to find in the request.
      share->deviceShareType = kind == 2 ? 1 : 0;
      share->shareChlId = 3;
      d->setShareDeviceInfo(share);
    }
    d->setSdkType("SDK3");
    return d;
  }

  static cloud_test::Certificates *certs_;
  static testsupport::PeerProcess *sim_;
  static std::string port_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  size_t seen_ = 0;
};

cloud_test::Certificates *CloudEditCloudSim::certs_ = nullptr;
testsupport::PeerProcess *CloudEditCloudSim::sim_ = nullptr;
std::string CloudEditCloudSim::port_;

// Renames the same device as each of the four kinds and checks that exactly one request left, with
// that kind's command and fields.
TEST_F(CloudEditCloudSim, ARenameGoesOutAsItsKindsCommand) {
  struct Case {
    const char *name;
    int kind;
    json want;  // fields the body must hold
  } cases[] = {
      {"own", 0, {{"t", "Register"}, {"sn", "SN0001"}, {"n", "jq-SN0001"}, {"n2", "Yard"}}},
      {"user share", 1, {{"t", "ShareModify"}, {"on", "jq-SN0001"}, {"nn2", "Yard"}}},
      {"channel share", 2, {{"t", "ShareModifyV2"}, {"ch", 3}}},
      {"quick add", 3, {{"t", "UpdateNoAccountDevInfo"}, {"sn", "SN0001"}, {"n", "Yard"}}},
  };
  for (const Case &c : cases) {
    // Moved forward for every case, so the count of one below excludes the requests of earlier
    // cases.
    seen_ = requests().size();
    EditDevice d = device(c.kind);
    auto &sc = open(d);
    sc.deviceNameTextField->setText("Yard");
    sc.saveButton->click();
    ASSERT_TRUE(closes()) << c.name;
    const std::vector<json> bodies = sent();
    ASSERT_EQ(bodies.size(), 1u) << c.name;
    // Only the listed fields are compared, so extra ones in the body are allowed. A missing field
    // reads as null and fails the comparison instead of throwing.
    for (auto it = c.want.begin(); it != c.want.end(); ++it)
      EXPECT_EQ(bodies[0].value(it.key(), json()), it.value()) << c.name << " " << it.key();
    EXPECT_EQ(d->getDeviceName(), "Yard") << c.name;
    // open() overwrites the pointer, so the finished stack has to be deleted here before the next
    // case.
    delete nav_;
    nav_ = nullptr;
  }
}

// Picks both streams through their sheets and leaves the name alone: the choice must be stored
// locally, as live 2 and playback 1, with no request sent.
TEST_F(CloudEditCloudSim, StreamsAloneSendNothing) {
  EditDevice d = device(0);
  auto &sc = open(d);
  // The tap builds the sheet, so its actions can be searched only afterwards. Triggering one
  // stands for the user's choice.
  sc.onLiveButtonClick();
  for (QAction *a : sc.liveSheet->actions())
    if (a->text() == QString::fromUtf8("标清")) a->trigger();
  sc.onPlaybackButtonClick();
  for (QAction *a : sc.playbackSheet->actions())
    if (a->text() == QString::fromUtf8("清晰")) a->trigger();
  sc.saveButton->click();
  ASSERT_TRUE(closes());
  EXPECT_EQ(calls_, std::vector<std::string>{"streams 2 1"});
  // A request would have been logged before the screen closed.
  EXPECT_TRUE(sent().empty());
}

// ------------------------------------------------------------- the camera

class CloudEditZezeSim : public CloudEditSimBase {
 protected:
  // The SDK is started once for the suite and closed after its last test, while each test has its
  // own simulated camera.
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    CloudEditSimBase::SetUp();
    ASSERT_TRUE(sim_.start());
    // Takes the recording services first, then replaces logout and login with ones that reach the
    // simulated camera. The replacements still add their lines to `calls_`.
    s_ = cloudEditSimServices(calls_);
    // The quick-add path reaches the camera through the cloud's tunnel;
    // here straight, with the record's account as the tunnel would carry it.
    s_.logout = [this](const EditDevice &d, ZQError &) {
      calls_.push_back("logout");
      if (camera_) ZQTalvexSDK::logoutSDK3(camera_);
      // Clears the session on the edited device too, so a refused login afterwards can't leave the
      // old one in place.
      d->setUserId1(nullptr);
    };
    // Logs in through a separate LAN device filled with the cloud record's account and copies its
    // session handle to the edited device. This shows whether the save wrote the new credentials
    // into the record before logging in.
    s_.loginQuickAdd = [this](const EditDevice &d, ZQError &e) {
      auto cloud = d->cloudDeviceInfo();
      calls_.push_back("login " + cloud->deviceUserName);
      auto camera = std::make_shared<ZQDeviceInfoBean>();
      auto row = std::make_shared<ZQLocalDeviceInfoBean>();
      row->ip = "127.0.0.1";
      row->port = sim_.port;
      row->deviceUserName = cloud->deviceUserName;
      row->password = cloud->dynamicPassword;
      row->sdkTypeProtocol = "SDK3";
      camera->setLocalDeviceInfo(row);
      camera->setIsSupportZEZE(true);
      camera->setSdkType("SDK3");
      ZQTalvexSDK::localLoginSDK3(camera);
      // Kept so that logout and TearDown can close the session on the object that opened it.
      camera_ = camera;
      d->setUserId1(camera_->userId1());
      if (!camera_->userId1()) {
        // A failure must carry a non-zero code: a last error of 0 becomes -1000. Code 34 goes out
        // with an empty message, any other with the connection text.
        e.code = camera_->lastErrorCode() != 0 ? camera_->lastErrorCode() : -1000;
        e.message = e.code == 34 ? "" : "连接设备失败";
      }
    };
  }
  void TearDown() override {
    // Closes the session before the simulator, a member of this fixture, is destroyed.
    if (camera_ && camera_->userId1()) ZQTalvexSDK::logoutSDK3(camera_);
    CloudEditSimBase::TearDown();
  }
  EditDevice quickDevice() const {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = "SN0002";
    cloud->deviceName = "Porch";
    cloud->isFastAddDevice = true;
    cloud->deviceUserName = "admin";
    cloud->dynamicPassword = "Old2026pass";
    d->setCloudDeviceInfo(cloud);
    d->setSdkType("SDK3");
    return d;
  }
  // Counts login requests the camera really received, so a test can compare the figure before and
  // after a save.
  size_t logins() { return sim_.requestsTo("/ZEZE/V1.0/System/Security/Login").size(); }

  zeze_app_test::SimDevice sim_;
  EditDevice camera_;
};

// Changes only the password. The save must store the streams first, then log out and log in again,
// and only then report success.
TEST_F(CloudEditZezeSim, NewCredentialsLogInAgain) {
  EditDevice d = quickDevice();
  auto &sc = open(d);
  sc.quickAddDevicePasswd->setText("admin123");
  // Taken before the save, because the check is that the count grows, not that it reaches a fixed
  // number.
  const size_t before = logins();
  sc.saveButton->click();
  ASSERT_TRUE(closes());
  EXPECT_GT(logins(), before);
  EXPECT_NE(d->userId1(), nullptr);
  // The stream line comes first and is checked apart, so the rest of the list shows that logout
  // precedes login.
  EXPECT_EQ(calls_.front(), "streams 4 3");
  EXPECT_EQ(std::vector<std::string>(calls_.begin() + 1, calls_.end()),
            (std::vector<std::string>{"logout", "login admin"}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});
}

// With a password the camera refuses, the screen still closes, but the device has no session and
// exactly one toast appears, which is not the success text.
TEST_F(CloudEditZezeSim, ARefusedLoginIsNeverReportedAsSaved) {
  EditDevice d = quickDevice();
  auto &sc = open(d);
  sc.quickAddDevicePasswd->setText("Wrong2026pass");
  sc.saveButton->click();
  ASSERT_TRUE(closes());
  EXPECT_EQ(d->userId1(), nullptr);
  const std::vector<std::string> shown = toasts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0], "保存成功！");
}

}  // namespace
