// The recovery screens against the device service of tools/cloud_sim.py
// (scripted "Getdevpwd" replies): the serial numbers and dates the manual
// entry sends or refuses, what each answer does to the stack, the phone
// screen kept on "too often" and replaced by the result page on a failed
// sending, and neither password nor payload ever in the log.
#include <mutex>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/devices/screens/zq_device_pwd_recovery_test_support.h"
#include "app/devices/screens/zq_show_result_view_controller.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/logger.h"
#include "testsupport/peer_process.h"

using json = nlohmann::json;
using recovery_test::RecoveryScreensTest;

namespace {

const std::string kDigest = ZQStringExt::md5String32("ann-password");

struct LogCapture {
  std::mutex m;
  std::string all;
  LogCapture() {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> lock(m);
      all += line + "\n";
    });
  }
  ~LogCapture() { platform::Logger::setSink(nullptr); }
  std::string text() {
    std::lock_guard<std::mutex> lock(m);
    return all;
  }
};

class RecoverySim : public RecoveryScreensTest {
 protected:
  static void SetUpTestSuite() {
    certs_ = new cloud_test::Certificates("zq_device_pwd_recovery_sim_test");
    sim_ = new testsupport::PeerProcess;
    if (!certs_->ok() ||
        !sim_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", certs_->path("local.pem"),
                      certs_->path("local.key"), "--services-user", "ann:" + kDigest}))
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
    RecoveryScreensTest::SetUp();
    ASSERT_FALSE(port_.empty()) << "simulator or certificates missing";
    command("unscript Getdevpwd");
    store.writeAppModel(3);
    store.defaults().set(ZQPublicUtil::kForeignHostKey, platform::Value("127.0.0.1:" + port_));
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "ann";
    user->password = kDigest;
    store.writeUserInfo(user);
    zqcloud::ZQHttpApi::useStorage(&store);
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_->path("ca.pem"));
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
    seen_ = requests().size();
  }
  void TearDown() override {
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    RecoveryScreensTest::TearDown();
    manager_.reset();
  }

  static void command(const std::string &line) {
    ASSERT_TRUE(sim_->writeInput(line + "\n"));
    ASSERT_TRUE(sim_->waitLine("OK"));
  }
  // The bodies of the Getdevpwd requests of this test.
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
  // Until the HUD is gone after an answer.
  bool answered(size_t requestsBefore) {
    return platform::ui::pumpUntil([&] { return sent().size() > requestsBefore && hudHidden(); },
                                   20);
  }

  ZQOtherReSetDevicePwdViewController *manualEntry() {
    return open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
  }

  static cloud_test::Certificates *certs_;
  static testsupport::PeerProcess *sim_;
  static std::string port_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  size_t seen_ = 0;
};

cloud_test::Certificates *RecoverySim::certs_ = nullptr;
testsupport::PeerProcess *RecoverySim::sim_ = nullptr;
std::string RecoverySim::port_;

TEST_F(RecoverySim, SerialNumbersSentOrRefused) {
  LogCapture log;
  struct Case {
    const char *serial;
    const char *toast;  // null: sent
  } cases[] = {
      {"", "输入项不能为空"},
      {"AB12CD34EF56GH78IJ9", "序列号格式不正确"},
      {"AB12CD34EF56GH78IJ9-", "序列号格式不正确"},
      {"AB12CD34EF56GH78IJ9_", "序列号格式不正确"},
      {"01234567890123456789", nullptr},
      {"abcdefghijABCDEFGHIJ", nullptr},
      {"AB12CD34EF56GH78IJ90", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.serial);
    auto *screen = manualEntry();
    ASSERT_TRUE(screen);
    screen->DiviceList->setText(c.serial);
    const size_t before = sent().size();
    screen->sureButtonClick();
    if (c.toast) {
      EXPECT_EQ(lastToast(), c.toast);
      EXPECT_EQ(top(), screen);
      nav->popViewControllerAnimated(false);
      continue;
    }
    ASSERT_TRUE(answered(before));
    ASSERT_EQ(sent().size(), before + 1);
    const json body = sent().back();
    EXPECT_EQ(body.value("pc", ""), c.serial);
    EXPECT_EQ(body.value("u", ""), "ann");
    EXPECT_EQ(body.value("p", ""), kDigest);
    // The password screen took the manual entry's place.
    EXPECT_EQ(topIdentifier(), "ZQShowDevicePwdViewController");
    EXPECT_EQ(nav->viewControllers().size(), 2);
    const auto *shown = zqInputOf<ZQShowDevicePwdInput>(top());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->passwdString, "dev-Secret-9");
    EXPECT_EQ(shown->resultString, "找回成功！");
    nav->popViewControllerAnimated(false);
  }
  const std::string logged = log.text();
  for (const char *secret : {"dev-Secret-9", "01234567890123456789", "AB12CD34EF56GH78IJ90"})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

TEST_F(RecoverySim, DateSentIsThePickedDay) {
  const struct {
    QDate day;
    const char *text;
  } cases[] = {{QDate(2026, 12, 31), "20261231"},
               {QDate(2024, 12, 30), "20241230"},
               {QDate(2027, 1, 1), "20270101"},
               {QDate(2028, 2, 29), "20280229"}};
  for (const auto &c : cases) {
    auto *screen = manualEntry();
    ASSERT_TRUE(screen);
    screen->dateButton->click();
    screen->datePicker->datePicker->setDate(c.day);
    screen->datePicker->sureButtonWidget->click();
    EXPECT_EQ(screen->dateLable->text(), c.day.toString("yyyy-MM-dd"));
    screen->DiviceList->setText("AB12CD34EF56GH78IJ90");
    const size_t before = sent().size();
    screen->sureButton->click();
    ASSERT_TRUE(answered(before));
    EXPECT_EQ(sent().back().value("date", ""), c.text);
    nav->popViewControllerAnimated(false);
  }
}

TEST_F(RecoverySim, ManualEntryAnswers) {
  const struct {
    const char *script;
    const char *toast;
    int stack;  // screens left: 1 the root, 2 the manual entry kept
  } cases[] = {
      {"script Getdevpwd once 2", nullptr, 1},  // the code table's text
      {"script Getdevpwd once 0 {\"m\": \"138****0000\"}", "未知错误", 2},
      {"script Getdevpwd once 0 {\"devpwd\": \"\"}", "未知错误", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    auto *screen = manualEntry();
    ASSERT_TRUE(screen);
    command(c.script);
    screen->DiviceList->setText("AB12CD34EF56GH78IJ90");
    const size_t before = sent().size(), toastsBefore = toasts().size();
    screen->sureButton->click();
    ASSERT_TRUE(answered(before));
    ASSERT_TRUE(settlesAt(c.stack));
    ASSERT_EQ(toasts().size(), toastsBefore + 1);
    if (c.toast)
      EXPECT_EQ(lastToast(), c.toast);
    else
      EXPECT_NE(lastToast(), "");
    if (c.stack == 2) {
      EXPECT_EQ(top(), screen);
      nav->popViewControllerAnimated(false);
    }
  }
}

TEST_F(RecoverySim, PhoneScreenStaysOnTooOftenAndShowsTheResultPage) {
  LogCapture log;
  auto *screen = open<ZQShowPhoneViewController>(ZQShowPhoneInput{
      "138****0000", ZQRecoveryContact::Phone, "QR-PAYLOAD-7", "2026-12-30 10:00:00"});
  ASSERT_TRUE(screen);
  command("script Getdevpwd once 78");
  command("script Getdevpwd once 78");
  command("script Getdevpwd once 17");
  for (int i = 0; i < 2; ++i) {
    const size_t before = sent().size();
    screen->getPwdButton->click();
    ASSERT_TRUE(answered(before));
    EXPECT_EQ(lastToast(), "获取密码过于频繁，请两分钟后重试");
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(screen->getPwdButton->isEnabled());
  }
  const size_t before = sent().size();
  screen->getPwdButton->click();
  ASSERT_TRUE(answered(before));
  ASSERT_EQ(topIdentifier(), "ZQShowResultViewController");
  ASSERT_TRUE(dynamic_cast<ZQShowResultViewController *>(top()));
  EXPECT_EQ(nav->viewControllers().size(), 2);  // in place of the phone screen
  const auto *failure = zqInputOf<ZQShowResultInput>(top());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->resultString, "短信发送失败");
  EXPECT_EQ(failure->isSuccess, false);
  EXPECT_EQ(failure->contact, ZQRecoveryContact::Phone);
  EXPECT_EQ(failure->dataString, "QR-PAYLOAD-7");
  EXPECT_EQ(failure->currentString, "2026-12-30 10:00:00");
  // "newPWD": the payload alone, no account and no date.
  for (const json &body : sent()) {
    EXPECT_EQ(body.value("pc", ""), "QR-PAYLOAD-7");
    EXPECT_FALSE(body.contains("date") || body.contains("u") || body.contains("mf"));
  }
  EXPECT_EQ(log.text().find("QR-PAYLOAD-7"), std::string::npos);
}

TEST_F(RecoverySim, PhoneScreenOtherAnswers) {
  const struct {
    const char *script;
    bool isPhone;
    const char *result;  // null: a toast "未知错误" and the stack below
    int stack;
  } cases[] = {
      {"script Getdevpwd once 0 {\"e\": \"a***@x.org\"}", false, "邮件发送成功", 2},
      {"script Getdevpwd once 0 {\"m\": \"138****0000\"}", true, "短信发送成功", 2},
      {"script Getdevpwd once 17", false, "邮件发送失败", 2},
      {"script Getdevpwd once 5", true, nullptr, 2},  // popped to the manual entry below
      {"script Getdevpwd once 0 {}", true, nullptr, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    nav->popToRootViewControllerAnimated(false);
    open<ZQOtherReSetDevicePwdViewController>(ZQOtherReSetDevicePwdInput{});
    ZQShowPhoneInput phone;
    phone.contact = c.isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox;
    phone.dataString = "QR-2";
    auto *screen = open<ZQShowPhoneViewController>(phone);
    ASSERT_TRUE(screen);
    command(c.script);
    const size_t before = sent().size();
    screen->getPwdButton->click();
    ASSERT_TRUE(answered(before));
    if (c.result) {
      ASSERT_EQ(topIdentifier(), "ZQShowResultViewController");
      ASSERT_EQ(nav->viewControllers().size(), 3);
      const auto *result = zqInputOf<ZQShowResultInput>(top());
      ASSERT_TRUE(result);
      EXPECT_EQ(result->resultString, c.result);
      EXPECT_EQ(result->contact == ZQRecoveryContact::Phone, c.isPhone);
    } else {
      ASSERT_TRUE(settlesAt(c.stack));
      EXPECT_EQ(lastToast(), "未知错误");
    }
  }
}

}  // namespace

namespace {

// The result page sends the same request again: a second failed sending
// gives a new failure page that can still send, "too often" keeps the page,
// a sent password gives the success page; one result page on the stack.
TEST_F(RecoverySim, TheResultPageSendsAgain) {
  LogCapture log;
  const struct {
    const char *script;
    const char *toast;
    const char *result;  // null: the same page stays
    bool again;          // the page on top can send again
  } cases[] = {
      {"script Getdevpwd once 17", "发送安全码失败", "短信发送失败", true},
      {"script Getdevpwd once 78", "获取密码过于频繁，请两分钟后重试", nullptr, true},
      {"script Getdevpwd once 0 {\"m\": \"138****0000\"}", "", "短信发送成功", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    nav->popToRootViewControllerAnimated(false);
    presenter->clear();
    auto *page = open<ZQShowResultViewController>(ZQShowResultInput{
        "短信发送失败", false, ZQRecoveryContact::Phone, "QR-AGAIN-3", "20261231"});
    ASSERT_TRUE(page);
    command(c.script);
    const size_t before = sent().size();
    page->reSendButton->click();
    ASSERT_TRUE(answered(before));
    EXPECT_EQ(sent().back().value("pc", ""), "QR-AGAIN-3");
    EXPECT_EQ(lastToast(), c.toast);
    platform::mainQueue()->drain();
    auto *shown = dynamic_cast<ZQShowResultViewController *>(top());
    ASSERT_TRUE(shown);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    if (c.result) {
      EXPECT_NE(shown, page);
      EXPECT_EQ(shown->resultString, QString::fromUtf8(c.result));
    } else {
      EXPECT_EQ(shown, page);
    }
    shown->loadViewIfNeeded();
    EXPECT_EQ(shown->reSendView->isVisibleTo(shown), c.again);
  }
  EXPECT_EQ(log.text().find("QR-AGAIN-3"), std::string::npos);
}

}  // namespace
