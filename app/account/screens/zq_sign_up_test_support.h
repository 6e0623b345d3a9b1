#pragma once
// What the sign-up and recovery screens' tests share: the account simulator
// with the app's store pointed at it, the test clock, a navigation stack
// over a login screen stand-in, the toasts the user saw, and small helpers
// to type, tap and wait.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/account_sign_up_screens.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"

namespace sign_up_test {

class SignUpFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    languages = platform::Localizer::preferredLanguages();
    platform::Localizer::setPreferredLanguages({"zh-Hans"});
    clock = std::make_shared<platform::ManualClock>();
    platform::Clock::install(clock);
    registerKitScreens();
    // The flows' own screens: the login screen they end on stays the kit's
    // stand-in, so the tests read what it is handed.
    registerSignUpScreens();
    ASSERT_TRUE(world.start()) << "account simulator or certificates missing";
    // Either service area reaches the simulator.
    world.scratch->defaults->set("ZQ_DEFAULT_HOST_CHINA", platform::Value("127.0.0.1"));
    ZQPublicUtil::useStorage(world.storage.get());
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind) {
          warnings.push_back(text);
        });
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    zqkit::setKeyWindow(nav);
    ZQCloudLoginInput input;
    input.findNewDevice = true;
    login = ZQOpen(input);
    nav->pushViewController(login, false);
    nav->show();
  }
  void TearDown() override {
    zqkit::setKeyWindow(nullptr);
    delete nav;
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Clock::install(nullptr);
    platform::Localizer::setPreferredLanguages(languages);
  }

  // Opens a screen as its opener would: with its input.
  template <class T, class Input>
  T *open(const Input &input) {
    platform::ui::ViewController *screen = ZQOpen(input);
    nav->pushViewController(screen, false);
    pump();
    return dynamic_cast<T *>(screen);
  }
  void pump() {
    platform::ui::pumpUntil([] { return false; }, 0.02);
  }
  // Waits (in real time) for the next screen or a reply.
  template <class P>
  bool waitFor(P predicate) {
    return platform::ui::pumpUntil(predicate, 20);
  }
  template <class T = platform::ui::ViewController>
  T *top() const {
    return dynamic_cast<T *>(nav->topViewController());
  }
  bool hudIdle() const {
    const std::vector<QMTKRecordingPresenter::Call> calls = presenter->calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "hud") return it->kind != static_cast<int>(QMTKHudState::Loading);
    return true;
  }
  // Taps and waits for the request's answer (the HUD going away).
  void tapAndWait(QAbstractButton *button) {
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return hudIdle(); }));
    pump();
  }
  // One second on the test clock, and what it made due.
  void tick(int seconds = 1) {
    for (int i = 0; i < seconds; ++i) {
      clock->advance(1);
      pump();
    }
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") texts.push_back(call.text);
    return texts;
  }
  std::string lastToast() const {
    const std::vector<std::string> all = toasts();
    return all.empty() ? std::string() : all.back();
  }
  // The last code the simulator sent to the pair.
  std::string codeSentTo(const std::string &mobile, const std::string &email) {
    world.sim.writeInput("codes\n");
    auto line = world.sim.waitLine("CODES ");
    if (!line) return {};
    std::string code;
    for (const auto &entry : nlohmann::json::parse(*line))
      if (entry["MobileNum"] == mobile && entry["Email"] == email) code = entry["Code"];
    return code;
  }
  // The requests to `path` the simulator logged since the last call.
  std::vector<nlohmann::json> requestsTo(const std::string &path) {
    std::vector<nlohmann::json> out;
    const std::string all = world.outputSoFar();
    size_t index = 0;
    for (size_t at = 0; (at = all.find("REQ ", at)) != std::string::npos; ++index) {
      const size_t end = all.find('\n', at);
      const std::string line = all.substr(at + 4, end - at - 4);
      at = end;
      if (index < requestsSeen_) continue;
      nlohmann::json req = nlohmann::json::parse(line, nullptr, false);
      if (req.is_object() && req["path"] == "/API/v1/" + path) out.push_back(req);
    }
    requestsSeen_ = index;
    return out;
  }
  // Answers the top alert with the button of that text.
  static bool answerAlert(const QString &text) {
    for (QWidget *w : QApplication::topLevelWidgets())
      for (ZQAlertController *box : ZQAlertController::shownIn(w))
        for (QAbstractButton *b : box->buttons())
          if (b->text() == text) return b->click(), true;
    return false;
  }

  std::vector<std::string> languages;
  std::shared_ptr<platform::ManualClock> clock;
  account_test::AccountWorld world;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::vector<std::string> warnings;
  ZQBaseNavigationController *nav = nullptr;
  platform::ui::ViewController *login = nullptr;

 private:
  size_t requestsSeen_ = 0;
};

}  // namespace sign_up_test
