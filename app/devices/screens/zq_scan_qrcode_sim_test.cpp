// Recovery codes scanned by a type-3 scanner against the device service of
// tools/cloud_sim.py (scripted "Getdevpwd" replies): each form sends its
// request, the date is the calendar day also on 31 December, and the page
// that answers takes the scanner's place; failures go back to the root
// with their texts; neither the code nor the password reaches the log.
#include <QDateTime>
#include <mutex>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/devices/screens/zq_scan_qrcode_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "testsupport/peer_process.h"

using json = nlohmann::json;

namespace {

const std::string kScanDigest = ZQStringExt::md5String32("ann-password");
const std::string kOldCode = "ABCDEFGHIJ0123456789,20261229";

// A wall clock fixed on a day; timers keep the system's uptime.
class FixedDayClock : public platform::Clock {
 public:
  explicit FixedDayClock(double wall) : wall_(wall) {}
  double wallNow() const override { return wall_; }
  double uptime() const override { return system_.uptime(); }

 private:
  double wall_;
  platform::SystemClock system_;
};

class ScanRecoverySim : public scan_test::ScanScreensTest {
 protected:
  static void SetUpTestSuite() {
    certs_ = new cloud_test::Certificates("zq_scan_qrcode_sim_test");
    sim_ = new testsupport::PeerProcess;
    if (!certs_->ok() ||
        !sim_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", certs_->path("local.pem"),
                      certs_->path("local.key"), "--services-user", "ann:" + kScanDigest}))
      return;
    if (auto line = sim_->waitLine("SERVICES ")) port_ = *line;
  }
  static void TearDownTestSuite() {
    delete sim_;
    delete certs_;
    sim_ = nullptr;
    certs_ = nullptr;
  }
  void SetUp() override {
    ScanScreensTest::SetUp();
    ASSERT_FALSE(port_.empty()) << "simulator or certificates missing";
    command("unscript Getdevpwd");
    store.isNeverPromptPsdGuide = true;
    store.writeAppModel(3);
    store.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("127.0.0.1:" + port_));
    store.defaults().set(ZQPublicUtil::kChinaHostKey, platform::Value("127.0.0.1:" + port_));
    zqcloud::ZQHttpApi::useStorage(&store);
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
    // New Year's Eve at noon, in the phone's zone: the week-based year
    // would already be the next one.
    const QDateTime eve(QDate(2026, 12, 31), QTime(12, 0));
    platform::Clock::install(
        std::make_shared<FixedDayClock>(static_cast<double>(eve.toSecsSinceEpoch())));
    seen_ = requests().size();
  }
  void TearDown() override {
    platform::Clock::install(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ScanScreensTest::TearDown();
    manager_.reset();
  }

  void logIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "ann";
    user->password = kScanDigest;
    store.writeUserInfo(user);
  }
  static void command(const std::string &line) {
    ASSERT_TRUE(sim_->writeInput(line + "\n"));
    ASSERT_TRUE(sim_->waitLine("OK"));
  }
  std::vector<json> sent() const {
    std::vector<json> all = requests();
    return std::vector<json>(all.begin() + std::min(seen_, all.size()), all.end());
  }
  static std::vector<json> requests() {
    std::vector<json> out;
    std::istringstream lines(sim_->output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      json req = json::parse(line.substr(4), nullptr, false);
      if (req.is_object() && req["body"].is_object() && req["body"].value("t", "") == "Getdevpwd")
        out.push_back(req["body"]);
    }
    return out;
  }
  bool hudHidden() const {
    int state = static_cast<int>(QMTKHudState::Hidden);
    for (const auto &c : presenter->calls())
      if (c.what == "hud") state = c.kind;
    return state == static_cast<int>(QMTKHudState::Hidden);
  }
  bool answered(size_t before) {
    return platform::ui::pumpUntil([&] { return sent().size() > before && hudHidden(); }, 20);
  }
  // A type-3 scanner over the root, given `text`; until the answer is in.
  bool scanned(const std::string &text) {
    const size_t before = sent().size();
    scanner(ZQScanQRCodeKind::Recovery)->changeControllerWithDataString(text);
    return answered(before);
  }

  static cloud_test::Certificates *certs_;
  static testsupport::PeerProcess *sim_;
  static std::string port_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  size_t seen_ = 0;
};

cloud_test::Certificates *ScanRecoverySim::certs_ = nullptr;
testsupport::PeerProcess *ScanRecoverySim::sim_ = nullptr;
std::string ScanRecoverySim::port_;

TEST_F(ScanRecoverySim, OldFormSendsSerialAndDateAndShowsThePassword) {
  std::string logged;
  std::mutex m;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    std::lock_guard<std::mutex> lock(m);
    logged += line + "\n";
  });
  logIn();
  ASSERT_TRUE(scanned(kOldCode));
  platform::Logger::setSink(nullptr);
  const json body = sent().back();
  EXPECT_EQ(body.value("pc", ""), "ABCDEFGHIJ0123456789");
  EXPECT_EQ(body.value("date", ""), "20261229");
  EXPECT_EQ(body.value("u", ""), "ann");
  EXPECT_EQ(topIdentifier(), "ZQShowDevicePwdViewController");
  EXPECT_FALSE(ZQStoryboard::isStub(top()));
  EXPECT_EQ(nav->viewControllers().size(), 2);  // the scanner replaced
  const auto *shown = zqInputOf<ZQShowDevicePwdInput>(top());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->passwdString, "dev-Secret-9");
  EXPECT_EQ(shown->resultString, "找回成功！");
  for (const char *secret : {"dev-Secret-9", "ABCDEFGHIJ0123456789"})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

TEST_F(ScanRecoverySim, OldFormWithoutLoginSendsNothingAndHandsTheCodeToTheRoot) {
  auto *screen = scanner(ZQScanQRCodeKind::Recovery);
  screen->changeControllerWithDataString(kOldCode);
  ASSERT_TRUE(settlesAt(1));
  EXPECT_TRUE(sent().empty());
  ASSERT_TRUE(ZQStoryboard::isStub(top()));
  const auto *handed = zqInputOf<ZQScanRecoveryReturnInput>(top());
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->alert, ZQScanRecoveryAlert::OldPassword);
  EXPECT_EQ(handed->dataString, "ABCDEFGHIJ0123456789");
  EXPECT_EQ(handed->currentString, "20261229");
}

TEST_F(ScanRecoverySim, NewFormsOnNewYearsEveOpenTheContactPage) {
  const struct {
    const char *name;
    int64_t appModel;
    std::string text;
    const char *script;
    std::string payload;
    bool isPhone;
    const char *contact;
    std::string stored;
  } cases[] = {
      {"address form", 3, "http://app.talvex.com/QRcode.html?NEWDATA1", nullptr, "NEWDATA1", true,
       "138****0000", "NEWDATA1"},
      {"bare form", 3, "https://NEWDATA2", "script Getdevpwd once 0 {\"e\": \"a***@x.org\"}",
       "NEWDATA2", false, "a***@x.org", "https://NEWDATA2"},
      {"model 1 loses its first sign", 1, "https://app.talvex.cn/?XNEWDATA3", nullptr, "NEWDATA3",
       true, "138****0000", "XNEWDATA3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    nav->popToRootViewControllerAnimated(false);
    store.writeAppModel(c.appModel);
    if (c.script) command(c.script);
    ASSERT_TRUE(scanned(c.text));
    const json body = sent().back();
    EXPECT_EQ(body.value("pc", ""), c.payload);
    EXPECT_EQ(body.value("mf", ""), "true");
    EXPECT_FALSE(body.contains("date") || body.contains("u"));
    ASSERT_EQ(topIdentifier(), "ZQShowPhoneViewController");
    EXPECT_EQ(nav->viewControllers().size(), 2);
    const auto *contact = zqInputOf<ZQShowPhoneInput>(top());
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->phoneString, c.contact);
    EXPECT_EQ(contact->contact == ZQRecoveryContact::Phone, c.isPhone);
    EXPECT_EQ(contact->dataString, c.payload);
    EXPECT_EQ(contact->currentString, "20261231");
    EXPECT_EQ(stored(), c.stored);
  }
}

TEST_F(ScanRecoverySim, FailuresGoBackToTheRootWithTheirTexts) {
  logIn();
  const struct {
    std::string text;
    const char *script;
    const char *toast;  // null: the code table's text
  } cases[] = {
      {"https://D25", "script Getdevpwd once 25", "输入参数非法"},
      {"https://D119", "script Getdevpwd once 119", "未填写手机号码或邮箱，请联系售后技术支持"},
      {"https://D5", "script Getdevpwd once 5", "未知错误"},
      {"https://D0", "script Getdevpwd once 0 {}", "未知错误"},
      {kOldCode, "script Getdevpwd once 0 {\"m\": \"138****0000\"}", "未知错误"},
      {kOldCode, "script Getdevpwd once 2", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    command(c.script);
    const size_t toastsBefore = toasts().size();
    ASSERT_TRUE(scanned(c.text));
    ASSERT_TRUE(settlesAt(1));
    ASSERT_EQ(toasts().size(), toastsBefore + 1);
    if (c.toast)
      EXPECT_EQ(lastToast(), c.toast);
    else
      EXPECT_NE(lastToast(), "未知错误");
  }
}

TEST_F(ScanRecoverySim, NoNetworkSendsNothing) {
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  scanner(ZQScanQRCodeKind::Recovery)->changeControllerWithDataString("https://DATA");
  ASSERT_TRUE(settlesAt(1));
  EXPECT_EQ(lastToast(), "网络不可用，请检查网络设置");
  EXPECT_TRUE(sent().empty());
}

}  // namespace
