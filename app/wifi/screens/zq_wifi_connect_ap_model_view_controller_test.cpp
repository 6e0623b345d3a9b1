// The access-point page offscreen over fake services: what each state
// shows, read back from the widgets, and where its buttons lead.
#include "app/wifi/screens/zq_wifi_connect_ap_model_view_controller.h"

#include <QMessageBox>
#include <QTest>
#include <deque>

#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/text/zq_verify_input_util.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_add_device_view_controller.h"
#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/zq_wifi_setup_settings.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The 25 characters after the "IPCWiFi" prefix of the scripted network name. The page cuts the
// prefix off, so the fakes log this bare code, as in "bind " or "search " followed by it.
const std::string kApCode = "ABCDEFGHIJKLMNOPQRSTUVWXY";

class ApPage : public BaseScreensTest {
 protected:
  // Installs process-wide hooks whose lambdas capture this fixture, so each one set here has a
  // counterpart in TearDown. The hooks go in before a page exists, because a page takes the set-up
  // services when it is made.
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The static initialiser runs once per process, while the fixture is rebuilt for every test,
    // so the screens are registered a single time.
    static const bool once = (registerWifiScreens(), true);
    (void)once;
    // Swallows the toasts sent through this utility. The ones toasts() returns come from the base
    // fixture's presenter instead.
    ZQVerifyInputUtil::setToastPresenter([](const std::string &, ZQVerifyInputUtil::ToastKind) {});
    wifi = ScriptedWiFiInfo::install();
    wifi->setSSID("IPCWiFi" + kApCode);
    wifi->setGatewayReadings({"192.168.1.1"});
    ZQWiFiSystemSettings::setOpener([this] {
      ++settingsOpened;
      return true;
    });
    ZQWifiConnectApModelViewController::setServices(services());
    // The finished page reaches nothing outside.
    finishedSource = ZQWifiAddDeviceViewController::servicesSource();
    // servicesSource() hands out a reference to the stored function, so this assignment replaces
    // it for the whole process. That is why the previous value is copied into finishedSource
    // first.
    ZQWifiAddDeviceViewController::servicesSource() = [this] {
      ZQDeviceAddBatchServices s;
      s.storage = &store;
      return s;
    };
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 812);
    nav->show();
    // A plain root under the page gives popToRootViewControllerAnimated() somewhere to land, and
    // it counts as one entry when a test checks the size of the stack.
    nav->pushViewController(new ZQStubViewController("ZQRootViewController"), false);
  }
  // The order matters: the pages go first, then the drain runs what they left on the main queue
  // while the fakes and the fixture's members still exist. After that the hooks that captured this
  // fixture are replaced, and the base fixture is torn down last.
  void TearDown() override {
    nav.reset();
    platform::mainQueue()->drain();
    ZQWifiConnectApModelViewController::setServices(std::nullopt);
    ZQWifiAddDeviceViewController::servicesSource() = finishedSource;
    ZQWiFiSystemSettings::setOpener(nullptr);
    ZQVerifyInputUtil::setToastPresenter(nullptr);
    WiFiInfoTool::setBackend(nullptr);
    BaseScreensTest::TearDown();
  }

  // Builds a set-up backend that needs no network or clock. The fakes append to calls in the order
  // they are reached, so a test can check the sequence of steps. They answer through their
  // handlers before returning, while work handed to main waits on the main queue until settle().
  ZQWiFiSetupServices services() {
    ZQWiFiSetupServices s;
    s.device.storage = &store;
    s.device.main = [](std::function<void()> w) { platform::mainQueue()->async(std::move(w)); };
    // Runs the work inline by default, so a press and a settle() carry the flow to its end. With
    // holdWork set, the work is parked in held and the page stays in its working state.
    s.device.background = [this](std::function<void()> w) {
      if (holdWork)
        held.push_back(std::move(w));
      else
        w();
    };
    s.device.post = [this](const std::string &name) { calls.push_back("post " + name); };
    s.device.httpErrorText = [](int32_t code) { return "cloud error " + std::to_string(code); };
    s.device.systemUpTime = [] { return int64_t{7}; };
    // Any pause the flow asks for takes no time here.
    s.sleep = [](double) {};
    s.networkStatus = [] { return 2; };
    // Zero means the configuration was accepted. The fake then moves the computer to "HomeNet", as
    // if the camera's network had gone, so a later run in the same test must set the SSID back.
    // Any other result leaves the SSID alone, which lets a retry go straight through.
    s.sendWiFiConfiguration = [this](const std::string &gateway, const std::string &,
                                     const std::string &, int32_t) {
      calls.push_back("put " + gateway);
      if (putResult == 0) wifi->setSSID("HomeNet");
      return putResult;
    };
    // A non-zero bindCode takes the error path with that code in apiErrorCode. Zero yields a
    // device named "jq-7", the name the later steps carry on.
    s.device.bindDevice = [this](const std::string &code, const std::string &,
                                 ZQDeviceAddBatchServices::Handler error,
                                 ZQDeviceAddBatchServices::Handler success) {
      calls.push_back("bind " + code);
      if (bindCode != 0) {
        QMTKHttpResponse r;
        r.status = 1;
        r.apiErrorCode = bindCode;
        error(r);
        return;
      }
      auto bound = std::make_shared<ZQCloudDeviceBean>();
      bound->deviceJqName = "jq-7";
      QMTKHttpResponse r;
      r.data = ZQPublicUtil::ModelResult(YYRecordPtr(bound));
      success(r);
    };
    // Echoes the requested name back in a single record, so a test can follow "jq-7" from the bind
    // to the finished page. The error handler is unnamed because this step does not fail here.
    s.device.getDeviceInfoList = [this](const std::string &name, ZQDeviceAddBatchServices::Handler,
                                        ZQDeviceAddBatchServices::Handler success) {
      calls.push_back("list " + name);
      auto record = std::make_shared<ZQCloudDeviceInfoBean>();
      record->deviceJqName = name;
      QMTKHttpResponse r;
      r.data = ZQPublicUtil::ModelResult(YYRecordList{record});
      success(r);
    };
    // Wraps the cloud record in a local device without copying its fields, so the name can be read
    // back through cloudDeviceInfo().
    s.deviceWithCloudInfo = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &cloud) {
      auto device = std::make_shared<ZQDeviceInfoBean>();
      device->setCloudDeviceInfo(cloud);
      return device;
    };
    // The local search reports that nothing was found, which is what brings the flow to state 11.
    s.discoveryWiFiDevice = [this](const std::string &code,
                                   std::function<void(ZQWiFiSetupServices::Found)> handler) {
      calls.push_back("search " + code);
      handler(nullptr);
    };
    return s;
  }

  // Makes a fresh record for every call and shares it with the page, so a test sees the page's
  // changes to wifiDevAddType through info. Returns null when the opened screen is of another
  // class. The SSID, putResult and bindCode are left as the test set them.
  ZQWifiConnectApModelViewController *open(int64_t addType = 1) {
    info = std::make_shared<ZQWiFiAddInfoBean>();
    info->wifiDevAddType = addType;
    info->deviceName = "Porch";
    info->wifiName = "Home";
    info->wifiPassword = "secret-pw";
    auto *screen = dynamic_cast<ZQWifiConnectApModelViewController *>(
        ZQOpen(ZQWifiSetUpPageInput{ZQWifiSetUpPage::ConnectAp, info}));
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    settle();
    return screen;
  }
  // Runs the queued main-thread work first, then the Qt events, so that widget changes made by
  // that work are handled before a test reads them.
  static void settle() {
    platform::mainQueue()->drain();
    QCoreApplication::processEvents();
  }
  // The finished page the access-point page pushed, if any.
  ZQWifiAddDeviceViewController *finishedPage() const {
    for (platform::ui::ViewController *screen : nav->viewControllers())
      if (auto *page = dynamic_cast<ZQWifiAddDeviceViewController *>(screen)) return page;
    return nullptr;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // Returns null if no such box is showing. The visibility test matters when an alert is raised
  // twice, since an answered box may still be a child of the page.
  static QMessageBox *alertNamed(QWidget *owner, const char *name) {
    for (QMessageBox *box : owner->findChildren<QMessageBox *>())
      if (box->objectName() == name && box->isVisible()) return box;
    return nullptr;
  }
  // Finds the button by its caption, and does nothing but settle if no caption matches. The box
  // must not be null.
  static void press(QMessageBox *box, const QString &title) {
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) b->click();
    settle();
  }

  std::shared_ptr<ScriptedWiFiInfo> wifi;
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQWiFiAddInfo info;
  std::vector<std::string> calls;
  // Parked background work, run from the front so that the steps keep their order. Appending to a
  // deque leaves references to its elements valid, so a running front item could add more.
  std::deque<std::function<void()>> held;
  bool holdWork = false;
  // The code the configuration step returns. Zero is success, and a failure's code ends up in the
  // reason text.
  int64_t putResult = 0;
  int32_t bindCode = 0;
  int settingsOpened = 0;
  std::function<ZQDeviceAddBatchServices()> finishedSource;
};

}  // namespace

// The passphrase is stored before the page opens, and the instructions must show that stored
// value.
TEST_F(ApPage, OpensOnTheInstructionsWithTheSettingsPassphrase) {
  store.defaults().set(ZQWiFiSetupSettings::kApPassphraseKey, std::string("55667788"));
  auto *page = open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->model()->connectResult(), 0);
  EXPECT_EQ(page->wifiAddInfo, info);
  EXPECT_TRUE(page->connectApNoticeBgView->isVisible());
  EXPECT_FALSE(page->connectApFailedBgView->isVisible());
  EXPECT_FALSE(page->connectApLoadingBgView->isVisible());
  EXPECT_TRUE(page->leftBarButton->isVisible());
  EXPECT_TRUE(page->rightBarButton->isVisible());
  EXPECT_EQ(page->connectApNoticeTextView->toPlainText(),
            "请在电脑的网络设置中连接名为'IPCWiFi+xxx'的WiFi，密码55667788\n"
            "连接成功后回到本应用继续下一步");
  // The whole text shows: the view is as high as its laid-out text.
  EXPECT_GE(page->connectApNoticeTextView->viewport()->height(),
            page->connectApNoticeTextView->document()->size().height());
  EXPECT_EQ(page->connectApNoticeGoSettingBtn->text(), "前往系统设置");
  EXPECT_EQ(page->connectApNoticeNextBtn->text(), "连接成功，下一步");
  EXPECT_EQ(page->connectApNoticeGoSettingBtn->font().pixelSize(), 16);
  EXPECT_TRUE(page->connectApNoticeNextBtn->styleSheet().contains("border-radius: 22px"));
  EXPECT_TRUE(page->connectApNoticeNextBtn->styleSheet().contains("border: 2px solid"));
  // Nothing overlaps: the text, the hint and the two buttons in turn.
  EXPECT_LE(page->connectApNoticeTextView->geometry().bottom(),
            page->connectApNoticeUnfindLab->geometry().top());
  // QRect::bottom() is top + height - 1, so touching widgets pass: a label at 10 with height 20
  // has bottom 29, and a button may start at 30.
  EXPECT_LT(page->connectApNoticeUnfindLab->geometry().bottom(),
            page->connectApNoticeGoSettingBtn->geometry().top());
  EXPECT_LT(page->connectApNoticeGoSettingBtn->geometry().bottom(),
            page->connectApNoticeNextBtn->geometry().top());
  page->connectApNoticeGoSettingBtn->click();
  EXPECT_EQ(settingsOpened, 1);
}

// "HomeNet" lacks the set-up prefix, so the press stops at state 2. The empty call log proves that
// no configuration was sent over the wrong network.
TEST_F(ApPage, AWrongNetworkToastsAndKeepsTheInstructions) {
  wifi->setSSID("HomeNet");
  auto *page = open();
  page->connectApNoticeNextBtn->click();
  settle();
  EXPECT_EQ(page->model()->connectResult(), 2);
  EXPECT_EQ(toasts(), std::vector<std::string>{"请根据提示连接到正确的Wi-Fi"});
  EXPECT_TRUE(page->connectApNoticeBgView->isVisible());
  EXPECT_FALSE(page->connectApFailedBgView->isVisible());
  EXPECT_TRUE(calls.empty());
}

TEST_F(ApPage, AWorkingStepHidesTheBarButtonsAndRefusesTheSwipe) {
  auto *page = open();
  // Set after open(), so that only the work started by the press is parked.
  holdWork = true;
  page->connectApNoticeNextBtn->click();
  settle();
  EXPECT_EQ(page->model()->connectResult(), 1);
  EXPECT_TRUE(page->connectApLoadingBgView->isVisible());
  EXPECT_FALSE(page->connectApNoticeBgView->isVisible());
  EXPECT_FALSE(page->leftBarButton->isVisible());
  EXPECT_FALSE(page->rightBarButton->isVisible());
  EXPECT_EQ(page->connectApLoadingImage->property("imageName").toString(), "loading_wifi");
  ASSERT_TRUE(page->connectApLoadingImage->movie());
  EXPECT_TRUE(page->connectApLoadingImage->movie()->isValid());
  // More than one frame shows that the image was decoded as an animation, not as a still picture.
  EXPECT_GT(page->connectApLoadingImage->movie()->frameCount(), 1);
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer()));
  // Cleared before the parked work runs. Otherwise background work started during the following
  // settle() would be parked again, with nothing left to run it.
  holdWork = false;
  for (; !held.empty(); held.pop_front()) held.front()();
  settle();
  EXPECT_TRUE(finishedPage());
}

// Each row sets the fakes' answers and names the state they lead to. For example, a put result of
// 5 gives state 4 with "(5)" closing the reason, while bind code 21 gives state 6, where the
// button ends the set-up instead of retrying.
TEST_F(ApPage, EachFailureShowsItsReasonAndButton) {
  struct Case {
    int64_t put;
    int32_t bind;
    int64_t addType;
    int64_t state;
    QString button;
    QString reason;
  } cases[] = {
      {5, 0, 1, 4, "重试", "配置设备失败。请确认设备状态后重试(5)"},
      {0, 21, 1, 6, "结束添加", "cloud error 21"},
      {0, 8, 1, 7, "重试", "cloud error 8"},
      {0, 0, 0, 11, "重试",
       "未在本地局域网中查询到匹配的设备\n请确认这台电脑与刚才输入的Wi-"
       "Fi处于同一局域网后回到本应用重试，也可以在添加设备中通过局域网搜索或IP地址添加。"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    putResult = c.put;
    bindCode = c.bind;
    // Rows whose configuration succeeds leave the SSID at "HomeNet". Without this reset the next
    // row would stop at state 2.
    wifi->setSSID("IPCWiFi" + kApCode);
    auto *page = open(c.addType);
    page->connectApNoticeNextBtn->click();
    settle();
    EXPECT_EQ(page->model()->connectResult(), c.state);
    EXPECT_TRUE(page->connectApFailedBgView->isVisible());
    EXPECT_FALSE(page->connectApNoticeBgView->isVisible());
    EXPECT_TRUE(page->leftBarButton->isVisible());
    EXPECT_EQ(page->connectApFailedNextBtn->text(), c.button);
    EXPECT_EQ(page->connectApFailedMainReasonView->toPlainText(), c.reason);
    EXPECT_GE(page->connectApFailedMainReasonView->viewport()->height(),
              page->connectApFailedMainReasonView->document()->size().height());
    // 812 / 667 × 110 at the least.
    EXPECT_EQ(page->connectApFailedMainReasonViewHeight, 133);
    EXPECT_LE(page->connectApFailedMainReasonView->geometry().bottom(),
              page->connectApFailedNextBtn->geometry().top());
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// The retry resumes at the configuration step without a second press on the instructions. The log
// therefore shows two puts, the failed one and the repeated one, but a single bind, list and
// finish post.
TEST_F(ApPage, TheFailureButtonRetriesTheStepThatFailed) {
  putResult = 5;
  auto *page = open();
  page->connectApNoticeNextBtn->click();
  settle();
  ASSERT_EQ(page->model()->connectResult(), 4);
  putResult = 0;
  page->connectApFailedNextBtn->click();
  settle();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"put 192.168.1.1", "put 192.168.1.1", "bind " + kApCode,
                                      "list jq-7", "post ADDDEVICE_FINISH"}));
  ASSERT_TRUE(finishedPage());
  // Reads the input the finished page was opened with, to prove that the device built from the
  // cloud record was handed over.
  const ZQWifiAddDeviceInput *handed = zqInputOf<ZQWifiAddDeviceInput>(finishedPage());
  ASSERT_TRUE(handed);
  auto device = handed->device;
  ASSERT_TRUE(device);
  EXPECT_EQ(device->cloudDeviceInfo()->deviceJqName, "jq-7");
}

// Bind code 22 raises a question where other codes show a failure. Accepting switches the record
// to add type 2 and starts a local search, and declining ends in state 6.
TEST_F(ApPage, AnotherAccountsCameraAlertAddsLocallyOrEnds) {
  bindCode = 22;
  for (const QString &answer : {QString("去添加"), QString("取消")}) {
    SCOPED_TRACE(answer.toStdString());
    wifi->setSSID("IPCWiFi" + kApCode);
    auto *page = open(1);
    page->connectApNoticeNextBtn->click();
    settle();
    QMessageBox *alert = alertNamed(page, "localAddAlert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), "该设备已被其他账号绑定，是否添加为本地设备？");
    press(alert, answer);
    if (answer == "去添加") {
      EXPECT_EQ(info->wifiDevAddType, 2);
      // Only the last entry is compared, because calls keeps growing across both passes of the
      // loop.
      EXPECT_EQ(calls.back(), "search " + kApCode);
      EXPECT_EQ(page->model()->connectResult(), 11);
      // Back: the flow's cloud add again.
      page->leftBarButton->click();
      settle();
      EXPECT_EQ(info->wifiDevAddType, 1);
    } else {
      EXPECT_EQ(page->model()->connectResult(), 6);
      EXPECT_EQ(page->connectApFailedNextBtn->text(), "结束添加");
    }
    nav->popToRootViewControllerAnimated(false);
    settle();
  }
}

// The stack is root, menu and page, so ending must remove just the page and leave two entries.
// Cancelling first shows that the alert alone changes nothing.
TEST_F(ApPage, EndingTheSetUpPopsToTheAddDeviceMenu) {
  nav->pushViewController(new ZQAddDeviceTypeChooseViewController, false);
  auto *page = open();
  page->rightBarButton->click();
  settle();
  QMessageBox *alert = alertNamed(page, "stopAddAlert");
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text(), "确认结束配置操作？");
  press(alert, "取消");
  EXPECT_EQ(nav->topViewController(), page);
  page->rightBarButton->click();
  settle();
  press(alertNamed(page, "stopAddAlert"), "确认");
  // Waits for the stack to shrink, since the pop need not be complete after one settle().
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return nav->viewControllers().size() == 2; }, 20));
  EXPECT_TRUE(dynamic_cast<ZQAddDeviceTypeChooseViewController *>(nav->topViewController()));
}

TEST_F(ApPage, TheHintOpensTheTroubleshootingPageForAMissingAccessPoint) {
  auto *page = open();
  // The hint is a label, with no click() of its own, so a real mouse event is sent to it.
  QTest::mouseClick(page->connectApNoticeUnfindLab, Qt::LeftButton);
  settle();
  platform::ui::ViewController *question = page->presentedViewController();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->identifier(), "ZQWifiQuestionViewController");
  ASSERT_TRUE(zqInputOf<ZQWifiQuestionInput>(question));
  EXPECT_EQ(zqInputOf<ZQWifiQuestionInput>(question)->question, ZQWifiQuestion::UnfoundWiFi);
}

// The page opens upright with an 88 high bar and no side insets. Turned sideways, the bar drops to
// 64 and both sides keep 44 clear. The orientation is set before the resize, so the layout that
// follows sees both.
TEST_F(ApPage, TheBarFollowsTheOrientationOfANotchedScreen) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  auto *page = open();
  page->viewDidLayoutSubviews();
  EXPECT_EQ(page->navigationHeight, 88);
  EXPECT_EQ(page->leftBarButtonLeft, 0);
  EXPECT_EQ(page->navigationBar()->barHeight(), 88);
  ScreenMetrics::setStatusBarOrientation(Orientation::LandscapeRight);
  nav->resize(812, 375);
  settle();
  page->viewDidLayoutSubviews();
  EXPECT_TRUE(page->isLandSpace);
  EXPECT_EQ(page->navigationHeight, 64);
  EXPECT_EQ(page->leftBarButtonLeft, 44);
  EXPECT_EQ(page->rightBarButtonRight, 44);
  EXPECT_EQ(page->connectApNoticeBgView->geometry().left(), 44);
  EXPECT_LE(page->connectApNoticeNextBtn->geometry().bottom(),
            page->connectApNoticeBgView->height());
  // QRect::right() is left + width - 1, so adding 1 gives the true edge. In a bar 812 wide the
  // button ends at 768.
  EXPECT_EQ(page->rightBarButton->geometry().right() + 1, page->navigationBar()->width() - 44);
  EXPECT_EQ(ZQWifiConnectApModelViewController::minimumReasonHeight(667), 110);
  // Plain scaling from 110 at 667 would give about 168 here, but the expected 165 is 110 × 1.5, so
  // the growth is limited on long screens. At 812 the plain result of 133.9 is cut to 133.
  EXPECT_EQ(ZQWifiConnectApModelViewController::minimumReasonHeight(1024), 165);
}
