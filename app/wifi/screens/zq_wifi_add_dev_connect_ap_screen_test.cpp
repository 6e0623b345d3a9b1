// The connect-to-access-point step offscreen over the set-up model's fakes:
// the look of each code in both orientations read back from the widgets,
// the header and back-swipe rules, the bound-elsewhere question, the QR
// and finished hand-overs and the join by hand on a computer without a
// hotspot service. The chain's queues are lists the test runs.
#include <QMessageBox>
#include <QTest>
#include <deque>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_finished_view.h"
#include "app/wifi/wifi_hotspot_fake.h"
#include "app/wifi/zq_wifi_connect_ap_test_support.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

using ap_test::kApName;
using ap_test::kCode;

// Fixture that drives the whole connect step by hand. Work the screen queues lands in two lists,
// so a test can stop between steps, look at the widgets, and then let run() carry the chain to its
// next resting point.
class ConnectStep : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The initialiser of a function-local static runs once per process, while SetUp runs before
    // each test, so the screens are registered a single time.
    static const bool once = (registerWifiScreens(), true);
    (void)once;
    world = std::make_unique<ap_test::ApWorld>();
    // The computer starts on a network that is not the device's access point. The join-by-hand
    // test relies on this for its first, refused press.
    world->wifi->setSSID("HomeNet");
    ZQWiFiConnectApSteps::Queues queues;
    // The lambda captures the fixture and only stores the work. Nothing runs until a test pops the
    // list itself or calls run().
    queues.global = [this](std::function<void()> w) { global.push_back(std::move(w)); };
    queues.main = [this](std::function<void()> w) { mainWork.push_back(std::move(w)); };
    ZQWiFiAddDevConnectAPViewController::setQueues(queues);
    // A version on which the automatic join is allowed. AnOldSystemIsNeverAskedToJoin replaces it
    // before opening its screen.
    platform::DeviceIdentity::setSystemVersion("14.2");
    // The finished step then stays on top for its countdown.
    english_ = ZQWiFiAddDevFinishedView::englishSource();
    // This is a process-wide hook, so the former function is kept in english_ and put back in
    // TearDown.
    ZQWiFiAddDevFinishedView::englishSource() = [] { return false; };
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->show();
    // A stub root sits under the step. Going back from the step therefore leaves exactly one
    // controller, which is what the tests count.
    nav->pushViewController(new ZQStubViewController("ZQAddDeviceTypeChooseViewController"), false);
  }
  void TearDown() override {
    // The order matters. The navigation controller goes first, the closures still waiting are
    // dropped without running, and the world is released last, after the hooks set in SetUp are
    // undone.
    nav.reset();
    global.clear();
    mainWork.clear();
    platform::mainQueue()->drain();
    // The installed queues capture this fixture. Left in place, they would point at a destroyed
    // object when the next test opens a screen.
    ZQWiFiAddDevConnectAPViewController::setQueues(std::nullopt);
    platform::WifiHotspot::setShared(nullptr);
    platform::DeviceIdentity::setSystemVersion("");
    ZQWiFiAddDevFinishedView::englishSource() = english_;
    world.reset();
    BaseScreensTest::TearDown();
  }

  std::function<bool()> english_;

  // Connect mode 0 binds through the cloud and 1 adds a local device without a bind. With mode 0,
  // a device mode of 1 leads to the QR step. The services are a fresh copy, but all of them come
  // from the one world.
  std::shared_ptr<ZQWiFiAddDevModel> makeModel(int64_t connectMode, int64_t devMode) {
    auto model = std::make_shared<ZQWiFiAddDevModel>();
    model->services = std::make_shared<ZQWiFiSetupServices>(world->services());
    model->wifiDevActCode = kCode;
    model->wifiDevName = "Porch";
    model->wifiSSID = "Home";
    model->wifiPwd = "secret-pw";
    model->addDevConnectMode = connectMode;
    model->addDevMode = devMode;
    return model;
  }
  // The step opened by its identifier, given the model as an opener does.
  ZQWiFiAddDevConnectAPViewController *open(std::shared_ptr<ZQWiFiAddDevModel> model) {
    auto *screen = dynamic_cast<ZQWiFiAddDevConnectAPViewController *>(
        ZQOpenOrStandIn(ZQWiFiAddDevPageInput{ZQWiFiAddDevPage::ConnectAp}));
    if (!screen) return nullptr;
    // The model goes in before the push, because the connect view takes its model when it is
    // constructed.
    screen->addDevModel = std::move(model);
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    QCoreApplication::processEvents();
    return screen;
  }
  // Both queues, the cloud's main-queue answers and the LAN search, until
  // nothing is left.
  void run() {
    // Each pass settles the world, empties the global list and then the main list. Work may queue
    // more work in either list, so the loop ends only after a pass in which nothing ran and no
    // background work is left.
    for (bool busy = true; busy;) {
      busy = false;
      world->settle();
      while (!global.empty()) {
        // The work is taken off the list before it runs, so whatever it appends is picked up by
        // the same loop in order.
        auto w = std::move(global.front());
        global.pop_front();
        w();
        busy = true;
      }
      while (!mainWork.empty()) {
        auto w = std::move(mainWork.front());
        mainWork.pop_front();
        w();
        busy = true;
      }
      // A search started by the last piece of work sits in neither list. This keeps the loop going
      // for one more settle().
      busy = busy || !world->background.empty();
    }
    QCoreApplication::processEvents();
  }
  // The view's code shown without any step running.
  static void show(ZQWiFiAddDevConnectAPViewController *screen, int64_t code) {
    // The code is still reported to the delegate, so its work may be queued. It stays in the lists
    // unless the test calls run().
    screen->connectApView()->setConnectResult(code);
  }
  // Hidden means both menu buttons are hidden. If left and right disagree, the expectation here
  // fails the calling test, and the left one is returned.
  static bool headerHidden(ZQWiFiAddDevConnectAPViewController *screen) {
    const bool left = screen->wifiNavHeader()->wifiNavMenuBtnL()->isHidden();
    EXPECT_EQ(screen->wifiNavHeader()->wifiNavMenuBtnR()->isHidden(), left);
    return left;
  }
  // Buttons are found by their visible text, and a title that matches none clicks nothing.
  // ASSERT_TRUE leaves this helper only, so callers check the box themselves first.
  static void press(QMessageBox *box, const char *title) {
    ASSERT_TRUE(box);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(title)) b->click();
  }
  int calls(const std::string &prefix) const {
    int n = 0;
    // rfind with position 0 can match at the start only, so this is a prefix test whose result
    // adds 0 or 1. The trailing space in prefixes such as "put " keeps longer words from counting.
    for (const auto &c : world->calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  std::unique_ptr<ap_test::ApWorld> world;
  std::unique_ptr<ZQBaseNavigationController> nav;
  // The oldest work is at the front. Both lists outlast a single screen, so work left by one loop
  // pass stays there until it is run or cleared.
  std::deque<std::function<void()>> global, mainWork;
};

// Runs eight codes in two orientations, sixteen cases, each on a freshly opened screen that is
// popped again. The steps themselves never run, because run() is not called.
TEST_F(ConnectStep, EachCodeLooksInBothOrientations) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // The title is the main button's text. The extras flag stands for the settings button, the QR
  // button, its notice and the guide, which are expected together and at code 10 alone.
  struct Case {
    int64_t code;
    bool loading;
    const char *title;
    bool extras;
  } cases[] = {
      {0, true, "", false},       {4, true, "", false},       {6, false, "结束添加", false},
      {7, false, "重试", false},  {8, false, "重试", false},  {10, false, "连接成功，下一步", true},
      {11, false, "重试", false}, {12, false, "重试", false},
  };
  for (const bool land : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.code) + (land ? " landscape" : " portrait"));
      // The mode is twice the 375 by 667 given to the controller below, in both directions.
      ScreenMetrics::setModePixelSize(QSize(750, 1334));
      ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                                  : Orientation::Portrait);
      nav->resize(land ? QSize(667, 375) : QSize(375, 667));
      auto model = makeModel(1, 0);
      // The code is part of the text, so a reason left over from another case would not match.
      model->errorReson = "the reason " + std::to_string(c.code);
      auto *screen = open(model);
      ASSERT_TRUE(screen);
      screen->updateFrame();
      show(screen, c.code);
      ZQWiFiAddDevConnectAPView *view = screen->connectApView();
      EXPECT_EQ(view->isLand(), land);
      EXPECT_EQ(view->connectApLoadingBgView()->isVisible(), c.loading);
      EXPECT_EQ(view->connectApFailedBgView()->isVisible(), !c.loading);
      // The expected looks are 0 for loading, 1 and 2 for the guide in portrait and landscape, and
      // 3 for any other failure. Code 10 in landscape gives 2, while code 7 gives 3 whichever way
      // the screen is turned.
      const int64_t look = c.code == 10 ? (land ? 2 : 1) : c.loading ? 0 : 3;
      EXPECT_EQ(view->currentConnectApViewStyle(), look);
      EXPECT_EQ(view->lastConnectApViewStyle(), look);
      EXPECT_EQ(view->connectApLoadingLab()->text(), "尝试与设备建立连接");
      // For codes 0 and 4 the failure panel is hidden, so its texts are not compared and the case
      // ends here with its own pop.
      if (c.loading) {
        EXPECT_EQ(view->connectApLoadingImage()->property("imageName").toString(), "loading_wifi");
        EXPECT_EQ(view->connectApLoadingImage()->y(), land ? 41 : 117);
        nav->popViewControllerAnimated(false);
        continue;
      }
      EXPECT_EQ(view->connectApFailedResultLab()->text(), "添加失败");
      EXPECT_EQ(view->connectApFailedNextBtn()->text(), QString::fromUtf8(c.title));
      EXPECT_EQ(view->connectApFailedMainReasonView()->toPlainText().toStdString(),
                model->errorReson);
      EXPECT_EQ(view->connectApFailedGoSettingBtn()->isVisible(), c.extras);
      EXPECT_EQ(view->connectFailedSwitchQrCodeModelBtn()->isVisible(), c.extras);
      EXPECT_EQ(view->connectFailedSwitchQrCodeModelNoticeView()->isVisible(), c.extras);
      const QString guide = view->connectApFailedDetailReasonView()->toPlainText();
      // The network name and its passphrase belong to the guide. At the other codes the view
      // passes an empty passphrase and the guide holds neither.
      EXPECT_EQ(guide.contains(QString::fromStdString(kApName)), c.extras);
      EXPECT_EQ(guide.contains("93071846"), c.extras);
      // Nothing of the panel lies outside the screen's width.
      for (QWidget *w : view->connectApFailedBgView()->findChildren<QWidget *>())
        if (w->isVisible() && w->parentWidget() == view->connectApFailedBgView()) {
          // A child's geometry is in its parent's coordinates, so direct children of the panel are
          // compared and deeper ones, such as a text view's viewport, are skipped.
          EXPECT_LE(w->geometry().right(), view->width()) << w->objectName().toStdString();
        }
      if (c.code == 10) {
        const int mid = view->width() / 2;
        const QRect next = view->connectApFailedNextBtn()->geometry();
        const QRect qr = view->connectFailedSwitchQrCodeModelBtn()->geometry();
        if (land) {
          // Two columns ending level.
          EXPECT_LT(qr.center().x(), mid);
          EXPECT_GT(next.center().x(), mid);
          EXPECT_EQ(qr.bottom(), next.bottom());
        } else {
          // Portrait has one column instead: the two buttons share a centre line and the QR button
          // starts below the main one.
          EXPECT_EQ(qr.center().x(), next.center().x());
          EXPECT_GT(qr.top(), next.bottom());
        }
      }
      nav->popViewControllerAnimated(false);
    }
  }
}

TEST_F(ConnectStep, TheHeaderAndTheBackSwipeFollowTheCode) {
  auto *screen = open(makeModel(0, 0));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->wifiNavHeader()->wifiNavTitle()->text(), "尝试与设备建立连接");
  EXPECT_TRUE(headerHidden(screen));
  auto *gesture = nav->interactivePopGestureRecognizer();
  // With the screen as delegate, begin() asks it for permission, so the checks below cover the
  // real path of a swipe.
  EXPECT_EQ(gesture->delegate(), screen);
  // The bind is under way (its answer not yet in): no swipe back.
  for (; !global.empty(); global.pop_front()) global.front()();
  // The two lists are emptied without world->settle(). run() would also deliver the bind's answer
  // and move the chain on, past the state to be checked here.
  for (; !mainWork.empty(); mainWork.pop_front()) mainWork.front()();
  EXPECT_TRUE(headerHidden(screen));
  EXPECT_FALSE(gesture->begin());
  EXPECT_EQ(nav->topViewController(), screen);
  // The codes go straight to the header rule and not through the view, so no step starts. Hidden
  // are 0 to 5 and 9, while -1, 6 to 8 and 10 to 14 show the buttons and allow the swipe.
  for (int64_t code = -1; code <= 14; ++code) {
    SCOPED_TRACE(code);
    screen->updateNavHeaderBtnHiddenWithConnectResult(code);
    const bool hidden = (code >= 0 && code <= 5) || code == 9;
    EXPECT_EQ(headerHidden(screen), hidden);
    EXPECT_EQ(screen->gestureRecognizerShouldBegin(gesture), !hidden);
  }
  // The chain waits at 10 on a computer without a hotspot service: the
  // header shows and the swipe goes back.
  run();
  ASSERT_EQ(screen->connectApView()->connectResult(), 10);
  EXPECT_FALSE(headerHidden(screen));
  // An allowed swipe really pops the step, which leaves the stub root as the only controller.
  EXPECT_TRUE(gesture->begin());
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ConnectStep, AReportFromAnotherViewRunsNothing) {
  auto *screen = open(makeModel(0, 0));
  ASSERT_TRUE(screen);
  // Opening the screen has already queued work for its first code. With both lists cleared, an
  // empty list afterwards means that the foreign report queued nothing.
  global.clear();
  mainWork.clear();
  // This view shares the model but is not the screen's own, and it has no delegate. The report is
  // therefore made by hand on the next line.
  ZQWiFiAddDevConnectAPView other(screen->addDevModel);
  screen->connectApViewExecuteFuncWithConnectResult(&other, 0);
  EXPECT_TRUE(global.empty());
  // The same code twice runs its step twice.
  show(screen, 7);
  show(screen, 7);
  // The look is the same both times, but the view reports a code before it compares looks, so each
  // call queues one piece of work.
  EXPECT_EQ(global.size(), 2u);
}

// A code past the listed ones must not leave the loading panel up. It falls through to the failure
// panel, with an empty main button and none of the extras.
TEST_F(ConnectStep, ACodeAboveTwelveShowsTheFailedLookWithoutTheJoinByHand) {
  auto *screen = open(makeModel(1, 0));
  ASSERT_TRUE(screen);
  screen->updateFrame();
  show(screen, 13);
  ZQWiFiAddDevConnectAPView *view = screen->connectApView();
  EXPECT_TRUE(view->connectApFailedBgView()->isVisible());
  EXPECT_TRUE(view->connectApFailedNextBtn()->text().isEmpty());
  EXPECT_FALSE(view->connectApFailedGoSettingBtn()->isVisible());
  EXPECT_FALSE(view->connectFailedSwitchQrCodeModelBtn()->isVisible());
  EXPECT_FALSE(view->connectFailedSwitchQrCodeModelNoticeView()->isVisible());
  // 9 changes nothing on the view.
  show(screen, 9);
  // The view stores 9 and reports it, then returns before looking at the panels, so the failure
  // panel from 13 stays.
  EXPECT_TRUE(view->connectApFailedBgView()->isVisible());
}

TEST_F(ConnectStep, AnOldSystemIsNeverAskedToJoin) {
  // A working hotspot service is installed on purpose. Code 10 can then come only from the system
  // version, and the empty list of joins shows that the service was not asked.
  auto hotspot = ScriptedWifiHotspot::install();
  platform::DeviceIdentity::setSystemVersion("10.3.1");
  auto model = makeModel(1, 0);
  auto *screen = open(model);
  ASSERT_TRUE(screen);
  run();
  EXPECT_EQ(screen->connectApView()->connectResult(), 10);
  EXPECT_EQ(model->errorReson, "您的手机系统版本过低，请尝试如下操作");
  EXPECT_TRUE(hotspot->joins().empty());
}

TEST_F(ConnectStep, TheBoundElsewhereQuestionEndsOrAddsLocally) {
  for (const bool addLocally : {false, true}) {
    SCOPED_TRACE(addLocally);
    // The world lives through both passes, so the log is emptied to make the bind count below
    // belong to this pass.
    world->calls.clear();
    QMTKHttpResponse failure;
    failure.status = 1;
    // This error code raises the question. ARetryRunsTheFailedStepAgain sends 5 instead and gets a
    // plain failure at code 7.
    failure.apiErrorCode = 22;
    world->bindFailure = failure;
    auto model = makeModel(0, 0);
    auto *screen = open(model);
    ASSERT_TRUE(screen);
    run();
    // The question leaves the view loading with the header hidden.
    QMessageBox *alert = screen->localAddAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "添加失败");
    EXPECT_EQ(alert->informativeText(), "该设备已被其他账号绑定，是否添加为本地设备？");
    EXPECT_EQ(screen->connectApView()->connectResult(), 0);
    EXPECT_TRUE(headerHidden(screen));
    press(alert, addLocally ? "去添加" : "取消");
    run();
    ZQWiFiAddDevConnectAPView *view = screen->connectApView();
    if (!addLocally) {
      EXPECT_EQ(view->connectResult(), 6);
      EXPECT_EQ(view->connectApFailedNextBtn()->text(), "结束添加");
      EXPECT_FALSE(headerHidden(screen));
      // Declining leaves the model in cloud mode. Accepting, checked further down, switches it to
      // 1 before the chain goes on.
      EXPECT_EQ(model->addDevConnectMode, 0);
      // The main button leaves the flow for the add-device menu.
      view->connectApFailedNextBtn()->click();
      // The stop button has already taken the step off the stack, so this pass ends without a pop
      // of its own.
      EXPECT_EQ(nav->viewControllers().size(), 1);
      continue;
    }
    // A local device from here on; this computer has no hotspot service.
    EXPECT_EQ(model->addDevConnectMode, 1);
    EXPECT_EQ(view->connectResult(), 10);
    EXPECT_EQ(view->connectApFailedMainReasonView()->toPlainText(),
              "本机无法自动连接设备Wi-Fi，请尝试如下操作");
    // Still one bind, the refused one: adding locally goes on to the join without asking the cloud
    // again.
    EXPECT_EQ(calls("bind "), 1);
    nav->popViewControllerAnimated(false);
  }
}

TEST_F(ConnectStep, AJoinByHandGoesOnOnlyOnTheAccessPoint) {
  // A non-zero result makes the fake refuse the write, which takes the chain to code 11 once the
  // join is accepted.
  world->putResult = 5;
  auto *screen = open(makeModel(1, 0));
  ASSERT_TRUE(screen);
  run();
  ZQWiFiAddDevConnectAPView *view = screen->connectApView();
  ASSERT_EQ(view->connectResult(), 10);
  EXPECT_FALSE(headerHidden(screen));
  // The computer is still on HomeNet, so the press gives a toast, the code stays at 10 and nothing
  // is written.
  view->connectApFailedNextBtn()->click();
  run();
  EXPECT_EQ(view->connectResult(), 10);
  ASSERT_FALSE(world->presenter->calls().empty());
  EXPECT_EQ(world->presenter->calls().back().text, "请根据提示连接到正确的Wi-Fi");
  EXPECT_EQ(calls("put "), 0);
  // Joined with the system's network menu: the write runs, is refused,
  // and the panel turns to a retry without the guide.
  world->wifi->setSSID(kApName);
  view->connectApFailedNextBtn()->click();
  run();
  EXPECT_EQ(calls("put "), 1);
  EXPECT_EQ(view->connectResult(), 11);
  EXPECT_EQ(view->connectApFailedNextBtn()->text(), "重试");
  // The guide's text view is emptied, because the guide is built for code 10 alone.
  EXPECT_TRUE(view->connectApFailedDetailReasonView()->toPlainText().isEmpty());
  EXPECT_FALSE(view->connectFailedSwitchQrCodeModelBtn()->isVisible());
  EXPECT_FALSE(view->connectApFailedGoSettingBtn()->isVisible());
  // A retry writes again.
  world->putResult = 0;
  world->wifi->setSSID(kApName);
  // In local mode a successful write is followed by a LAN search, so the fake needs one device to
  // find before the chain can finish.
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  world->found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
  view->connectApFailedNextBtn()->click();
  run();
  // The count covers the whole test: the refused write and the one made by the retry.
  EXPECT_EQ(calls("put "), 2);
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiAddDevFinishedViewController");
}

// Three ways into the QR step: chosen by the device mode, after a failed join, and by the button.
// The input's remove flag is true when the chain moves on by itself and false when the user asks
// for the switch.
TEST_F(ConnectStep, TheQRStepTakesOverWithOrWithoutRemovingThisStep) {
  struct Case {
    const char *name;
    int64_t connectMode, devMode;
    int hotspotError;  // -1: no hotspot service
    bool qrButton;
    bool remove;
  } cases[] = {
      {"cloud, manual", 0, 1, 0, false, true},
      {"the join fails", 1, 0, 5, false, true},
      {"by hand, the QR button", 1, 0, -1, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ScriptedWifiHotspot> hotspot;
    // Zero installs a service whose joins succeed and a positive number one that fails with that
    // error. The first case has a working service and still goes to the QR step.
    if (c.hotspotError >= 0) {
      hotspot = ScriptedWifiHotspot::install();
      hotspot->error = c.hotspotError;
    }
    auto model = makeModel(c.connectMode, c.devMode);
    auto *screen = open(model);
    ASSERT_TRUE(screen);
    run();
    if (c.qrButton) {
      ASSERT_EQ(screen->connectApView()->connectResult(), 10);
      screen->connectApView()->connectFailedSwitchQrCodeModelBtn()->click();
      run();
    }
    platform::ui::ViewController *top = nav->topViewController();
    ASSERT_NE(top, screen);
    EXPECT_EQ(top->identifier(), "ZQWiFiAddDevQRCodeViewController");
    const ZQWiFiAddDevPageInput *input = zqInputOf<ZQWiFiAddDevPageInput>(top);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->removeConnectSteps, c.remove);
    if (auto *step = dynamic_cast<ZQWiFiAddDevBaseViewController *>(top)) {
      EXPECT_EQ(step->addDevModel, model);
    }
    // The remove flag changes how many controllers are on the stack, so it is cut back to the root
    // instead of popped once.
    nav->setViewControllers({nav->viewControllers().first()}, false);
    // Without this the third case would find the service installed by the second and never wait at
    // code 10.
    platform::WifiHotspot::setShared(nullptr);
  }
}

TEST_F(ConnectStep, EachRunEndsOnTheFinishedStep) {
  ZQDiscoveryDeviceInfoBean camera;
  camera.ip = "10.78.0.10";
  camera.port = 80;
  for (const int64_t connectMode : {0, 1}) {
    SCOPED_TRACE(connectMode);
    world->calls.clear();
    world->found = std::make_shared<std::vector<ZQDiscoveryDeviceInfoBean>>(1, camera);
    auto hotspot = ScriptedWifiHotspot::install();
    // The fake service does not change the network itself. On success this puts the computer on
    // the joined one, and on an error it stays where it was.
    hotspot->onAnswer = [this](const std::string &ssid, int error) {
      if (!error) world->wifi->setSSID(ssid);
    };
    auto model = makeModel(connectMode, 0);
    // Starts at 1 so that the 0 expected below proves the run changed it.
    model->addDevAddMode = 1;
    auto *screen = open(model);
    ASSERT_TRUE(screen);
    run();
    EXPECT_EQ(nav->topViewController()->identifier(), "ZQWiFiAddDevFinishedViewController");
    EXPECT_EQ(model->addDevAddMode, 0);
    // The modes differ here: a cloud run binds once and does not search, and a local run searches
    // once and does not bind.
    EXPECT_EQ(calls("bind "), connectMode == 0 ? 1 : 0);
    EXPECT_EQ(calls("search "), connectMode == 1 ? 1 : 0);
    EXPECT_EQ(hotspot->joins(), std::vector<std::string>{kApName + " 93071846"});
    nav->setViewControllers({nav->viewControllers().first()}, false);
    platform::WifiHotspot::setShared(nullptr);
  }
}

TEST_F(ConnectStep, ARetryRunsTheFailedStepAgain) {
  QMTKHttpResponse failure;
  failure.status = 1;
  failure.apiErrorCode = 5;
  world->bindFailure = failure;
  auto *screen = open(makeModel(0, 0));
  ASSERT_TRUE(screen);
  run();
  ZQWiFiAddDevConnectAPView *view = screen->connectApView();
  ASSERT_EQ(view->connectResult(), 7);
  EXPECT_EQ(view->connectApFailedNextBtn()->text(), "重试");
  // The next bind succeeds, so the retry can get past the step that failed.
  world->bindFailure.reset();
  view->connectApFailedNextBtn()->click();
  // Checked before run(): the press alone brings the loading panel back, while the step it starts
  // is still waiting in the lists.
  EXPECT_TRUE(view->connectApLoadingBgView()->isVisible());
  run();
  // Two binds, the refused one and the retry, but a single list call over the whole test.
  EXPECT_EQ(calls("bind "), 2);
  EXPECT_EQ(calls("list "), 1);
  // On to the join, which this computer cannot do by itself.
  EXPECT_EQ(view->connectResult(), 10);
}

}  // namespace
