/*
 * Drives the add-device menu, its chooser view and the manual add form through their real widgets,
 * while the fixture puts scripted doubles in place of the camera, the LAN search and the device
 * services. A test builds a navigation stack with the menu or the form on top, clicks, and reads
 * the outcome from the top controller, the presenter's toasts and the calls the services recorded.
 * Work for the background and the main thread runs inline here, so a LAN add is over when the save
 * handler returns. A cloud registration stays open until a test calls one of its stored handlers.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <filesystem>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_add_device_type_choose_view_controller.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/shell/zq_permission_access.h"
#include "app/system/qmtk_network_util.h"
#include "platform/capture/capture.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

// The camera answer the test scripts.
struct AddScriptedCamera : ZQPermissionSystem {
  // Set before the click: the answer is given inside the request call, so a later change has no
  // effect on a request already made.
  bool grant = true;
  // Counts requests, which lets a test tell a refused camera from one that was not asked for at
  // all.
  int asked = 0;
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override {
    ++asked;
    answer(grant);
  }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override { return kAuthorized; }
  int locationAccuracyAuthorization() override { return kFullAccuracy; }
  void openApplicationSettings() override {}
};

// Adds answer at once; the cloud requests wait for the test.
class AddScreenServices : public ZQAddDeviceServices {
 public:
  std::vector<std::string> calls;
  // One pair per registration sent, in the order bindDevice receives the handlers. Calling the
  // first of a pair plays a refusal by the cloud; until a handler is called, the screen stays in
  // its adding state.
  std::vector<std::pair<Handler, Handler>> binds;
  void bindDevice(const std::string &sn, const std::string &, Handler e, Handler s) override {
    calls.push_back("bind " + sn);
    binds.push_back({e, s});
  }
  void getDeviceInfoList(const std::string &, Handler, Handler) override {}
  void probeDevice(const Device &) override {}
  // Code 0 is what lets the screen go on as after a successful login: a save then shows as "add"
  // followed by "posted" in `calls`. Nothing is filled into the device, so it has no channels
  // afterwards.
  void addDevice(const Device &d, ZQError *e) override {
    calls.push_back("add " + d->localDeviceInfo()->ip);
    e->code = 0;
  }
  void addOrUpdateChannelList(const Device &) override {}
  void asyAddCloudDevice(const Device &, ZQError *) override {}
  void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &) override {}
  int32_t getDeviceDVRType(const std::string &, int32_t dvr) override { return dvr; }
  bool updateLocalDeviceInfo(const Device &) override { return true; }
  void getDevManageInfo(const Device &) override {}
  void vmsGetDevManageInfo(const Device &) override {}
  void localLoginSDK3(const Device &) override {}
  void cloudLoginSDK3(const Device &, const std::string &, const std::string &) override {}
  void logoutSDK3(const Device &) override {}
  bool setCloudState(bool, const Device &) override { return true; }
  bool vmsSetCloudState(bool, const Device &) override { return true; }
  void logOutWithAccount() override {}
  int64_t systemUpTime() override { return 1; }
  // Running both hand-offs inline keeps the whole add on the caller's stack, so the tests can
  // check its results without pumping an event loop.
  void runInBackground(std::function<void()> w) override { w(); }
  void runOnMain(std::function<void()> w) override { w(); }
  void postAddNewDevice() override { calls.push_back("posted"); }
};

// The auto-search screen the menu opens searches here, never the host's LAN.
struct NoLanDevices : ZQLocalDeviceAutoSearchUtil {
  NoLanDevices() : ZQLocalDeviceAutoSearchUtil(Seams{}) {}
  // The handler is called before this returns, and it gets an empty list rather than a null
  // pointer.
  void discoveryAllLocalDeviceWithResultHandle(ResultHandle handler) override {
    handler(std::make_shared<const std::vector<ZQDiscoveryDeviceInfoBean>>());
  }
};

class AddScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The scoped registry member was constructed with the fixture, before SetUp, so what is
    // registered here falls inside its scope.
    registerDevicesScreens();
    ZQPermissionAccess::setSystem(camera);
    // The shared instance is a plain pointer to a member of this fixture, so TearDown has to
    // withdraw it before the member is destroyed.
    ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(&lan);
  }
  void TearDown() override {
    ZQLocalDeviceAutoSearchUtil::setSharedInstanceForTests(nullptr);
    // The stored handlers belong to the screen, so they are dropped while the navigation stack
    // that holds it still exists.
    services->binds.clear();
    // A test that opened no stack leaves this null, and deleting null does nothing. The drain
    // comes after the delete so that work queued up to then runs while the store and presenter of
    // the base fixture are still there.
    delete nav;
    platform::mainQueue()->drain();
    ZQPermissionAccess::setSystem(nullptr);
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    BaseScreensTest::TearDown();
  }
  // The real device screens for these tests only: others read stand-ins.
  platform::ui::ScreenRegistry::Scoped registrations_;
  // Both states write a user with the same name; the password alone makes the difference. The
  // signed-out case is therefore a remembered account without a password, not a missing user.
  void signIn(bool in) {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner";
    if (in) user->password = "digest";
    store.writeUserInfo(user);
  }
  // The menu over a root screen.
  ZQAddDeviceTypeChooseViewController &openMenu() {
    // Overwrites `nav` without deleting what it pointed to, so a test that opens the menu more
    // than once deletes the earlier stack first.
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQBaseViewController, false);
    auto *menu = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "ZQAddDeviceTypeChooseViewController");
    nav->pushViewController(menu, false);
    nav->show();
    return *dynamic_cast<ZQAddDeviceTypeChooseViewController *>(menu);
  }
  ZQAddDeviceViewController &openForm(ZQAddDeviceStart start) {
    // An existing stack is reused and the form goes on top of it; otherwise a plain root screen is
    // put underneath, so closing the form has somewhere to return to.
    if (!nav) {
      nav = new ZQBaseNavigationController;
      nav->resize(390, 844);
      nav->pushViewController(new ZQBaseViewController, false);
      nav->show();
    }
    auto *screen = new ZQAddDeviceViewController;
    // Services and start input go in before the push, so they are in place by the time the view
    // loads and picks its form.
    screen->setServices(services);
    screen->openWith(ZQAddDeviceInput{start});
    nav->pushViewController(screen, false);
    // Makes sure the fields exist before the caller touches them.
    screen->loadViewIfNeeded();
    return *screen;
  }
  // Searches from the newest call backwards and skips anything that is not a toast; the result is
  // empty when none was shown.
  std::string lastToast() const {
    auto calls = presenter->calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == "toast") return it->text;
    return {};
  }
  QString top() const { return nav->topViewController()->identifier(); }

  NoLanDevices lan;
  std::shared_ptr<AddScriptedCamera> camera = std::make_shared<AddScriptedCamera>();
  std::shared_ptr<AddScreenServices> services = std::make_shared<AddScreenServices>();
  ZQBaseNavigationController *nav = nullptr;
};

}  // namespace

TEST_F(AddScreens, MenuShowsTheFaceOfTheSignInState) {
  signIn(false);
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  EXPECT_EQ(menu.qcanLable->text(), "免注册添加设备");
  EXPECT_TRUE(menu.quickAddTiplable->isVisible());
  EXPECT_TRUE(menu.loginViewView->isVisible());
  EXPECT_TRUE(menu.addDeviceImageView->isVisible());
  EXPECT_FALSE(menu.loginIconButton->isVisible());
  EXPECT_EQ(menu.headerHeight(), 175);
  // Signed in elsewhere, then back to the menu.
  signIn(true);
  // The menu stays the same instance. It is covered and uncovered after the user changes, so its
  // face has to follow the sign-in state on return and not only when it is created.
  nav->pushViewController(new ZQBaseViewController, false);
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(menu.qcanLable->text(), "扫一扫");
  EXPECT_FALSE(menu.quickAddTiplable->isVisible());
  EXPECT_TRUE(menu.loginIconButton->isVisible());
  EXPECT_FALSE(menu.loginViewView->isVisible());
  EXPECT_TRUE(menu.addDeviceLable->isVisible());
  EXPECT_EQ(menu.headerHeight(), 64);
}

TEST_F(AddScreens, ScanAsksTheCameraAndOpensTheScannerOfTheSignInState) {
  // A machine whose scanners have a camera: its permission comes first.
  ZQScanQRCodeViewController::useFrameSourceFactory(
      [] { return std::unique_ptr<platform::qrscan::FrameSource>(); });
  // The sign-in state picks the scanner kind, and the grant decides whether a scanner opens at
  // all. In the refused row the kind is a filler: that branch only checks that the menu is still
  // on top.
  struct Case {
    bool signedIn, granted;
    ZQScanQRCodeKind qrType;
  } cases[] = {{true, true, ZQScanQRCodeKind::AddDevice},
               {false, true, ZQScanQRCodeKind::QuickAdd},
               {true, false, static_cast<ZQScanQRCodeKind>(0)}};
  for (const auto &c : cases) {
    signIn(c.signedIn);
    camera->grant = c.granted;
    ZQAddDeviceTypeChooseViewController &menu = openMenu();
    QTest::mouseClick(menu.quickAddDeviceView, Qt::LeftButton);
    platform::mainQueue()->drain();
    if (c.granted) {
      EXPECT_EQ(top(), "ZQScanQRCodeViewController");
      auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(nav->topViewController());
      ASSERT_TRUE(scanner);
      EXPECT_EQ(scanner->qrType, c.qrType) << "the type the screen runs";
    } else {
      EXPECT_EQ(top(), "ZQAddDeviceTypeChooseViewController");
    }
    delete nav;
    // Without the null, TearDown would delete the same stack again if the test ended here.
    nav = nullptr;
  }
  // Three passes with one request each, the refused one included.
  EXPECT_EQ(camera->asked, 3);

  // Without one there is nothing to ask for: the scanner opens at once, on
  // its picture choice.
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
  // The camera would refuse if asked, so the scanner opening shows that the answer was not needed;
  // the count staying at three shows that the question was not put.
  camera->grant = false;
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  QTest::mouseClick(menu.quickAddDeviceView, Qt::LeftButton);
  platform::mainQueue()->drain();
  EXPECT_EQ(top(), "ZQScanQRCodeViewController");
  EXPECT_EQ(camera->asked, 3);
}

TEST_F(AddScreens, ScanFramesAreTheDesktopsCameraSoTheScannerOpens) {
  // A machine without a video device or camera pictures, whose camera is
  // the folder of frames --scan-frames names.
  foundation_test::ScratchFolder machine;
  std::filesystem::create_directories(machine / "dev");
  std::filesystem::create_directories(machine / "frames");
  // Replaces the scripted camera with the desktop's own permission check, pointed at the scratch
  // folder as its machine. The empty dev folder gives it no video device to find, which leaves the
  // frames folder as the only camera.
  ZQPermissionAccess::setSystem(std::make_shared<ZQDesktopPermissionSystem>(machine.path()));
  platform::capture::CaptureDevice::useCameras({});
  zqUseScanFramesFolder(machine / "frames");
  signIn(true);
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  QTest::mouseClick(menu.quickAddDeviceView, Qt::LeftButton);
  platform::mainQueue()->drain();
  EXPECT_EQ(top(), "ZQScanQRCodeViewController");
  // The frames folder and the camera list are set outside the fixture's members, so the test puts
  // both back itself.
  zqUseScanFramesFolder("");
  platform::capture::CaptureDevice::resetCameras();
}

TEST_F(AddScreens, LanSearchNeedsALocalLinkAndTheAddressEntryOpensTheAddressForm) {
  std::vector<std::string> events;
  // The sink keeps a reference to a local vector, so it has to be removed before this test
  // returns.
  ZQAddDeviceTypeChooseViewController::setUsageEventSink(
      [&](const std::string &id) { events.push_back(id); });
  signIn(true);
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  using platform::NetworkLink;
  // `cable`: an Ethernet or Wi-Fi link is up with an address, whatever the
  // default route goes over.
  const struct {
    const char *what;
    int status;
    NetworkLink link;
    bool cable;
    // Follows from the link and `cable`, not from the status: Wi-Fi or Wired opens the search, and
    // so does any link with `cable` true. Unknown appears on both sides: a lone tunnel is refused,
    // while a tunnel beside a cable, or a wired link, opens it.
    bool opens;
  } cases[] = {
      {"no network", platform::kReachabilityNotReachable, NetworkLink::None, false, false},
      {"a cable without a gateway", platform::kReachabilityNotReachable, NetworkLink::None, true,
       true},
      {"mobile data", platform::kReachabilityViaWWAN, NetworkLink::Other, false, false},
      {"a tunnel or modem", platform::kReachabilityUnknown, NetworkLink::Other, false, false},
      {"a tunnel beside a cable", platform::kReachabilityUnknown, NetworkLink::Other, true, true},
      {"Wi-Fi", platform::kReachabilityViaWiFi, NetworkLink::WiFi, false, true},
      {"a cable", platform::kReachabilityUnknown, NetworkLink::Wired, false, true},
  };
  for (const auto &c : cases) {
    platform::Reachability::setReading(c.status, c.link, std::nullopt);
    // The flag is captured by value, so the reader does not depend on the loop variable after the
    // pass ends.
    QMTKNetworkUtil::setLocalLinkReader([cable = c.cable] { return cable; });
    // Cleared before each click, so the check for a single event, or for none, speaks of this case
    // alone.
    events.clear();
    QTest::mouseClick(menu.autoSearchView, Qt::LeftButton);
    if (c.opens) {
      EXPECT_EQ(top(), "ZQAutoSearchDeviceViewController") << c.what;
      EXPECT_EQ(events, std::vector<std::string>{"um_jqview_deviceAdd_autoSearch"}) << c.what;
      // Back to the menu, since the next case clicks its search entry again.
      nav->popViewControllerAnimated(false);
    } else {
      EXPECT_EQ(lastToast(), "请先将手机连接Wi-Fi网络") << c.what;
      EXPECT_EQ(top(), "ZQAddDeviceTypeChooseViewController") << c.what;
      EXPECT_TRUE(events.empty()) << c.what;
    }
  }
  QMTKNetworkUtil::setLocalLinkReader(nullptr);
  events.clear();
  QTest::mouseClick(menu.ipDomainView, Qt::LeftButton);
  // Removed before the assertions that can leave the test early, so no path out keeps a sink
  // pointing at the dead vector.
  ZQAddDeviceTypeChooseViewController::setUsageEventSink(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"um_jqview_deviceAdd_ipDomain"}));
  ASSERT_EQ(top(), "ZQAddDeviceViewController");
  auto *form = dynamic_cast<ZQAddDeviceViewController *>(nav->topViewController());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->addTypeString, "IP/Domain");
  EXPECT_TRUE(form->addressForm().localDeviceView->isVisible());
  EXPECT_TRUE(form->chooseView->isVisible());
}

TEST_F(AddScreens, SignedOutAccountEntryOpensTheLoginWithTheAccountNext) {
  signIn(false);
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  QTest::mouseClick(menu.loginViewView, Qt::LeftButton);
  // Asks only that something now covers the menu; which login screen it is stays open here.
  EXPECT_NE(top(), "ZQAddDeviceTypeChooseViewController");
}

TEST_F(AddScreens, ChooserForwardsOnlyToItsDelegateAndHidesOnTap) {
  struct Recorder : ZQChooseAddDeviceTypeViewDelegate {
    QPushButton *last = nullptr;
    void onClick(QPushButton *b) override { last = b; }
  } recorder;
  ZQChooseAddDeviceTypeView *view = ZQChooseAddDeviceTypeView::instanceView();
  EXPECT_EQ(view->autoAdd->text(), "自动搜索");
  EXPECT_EQ(view->manualAdd->text(), "手动添加");
  EXPECT_EQ(view->scanAdd->text(), "扫一扫");
  view->scanAdd->click();  // no delegate: nothing
  view->delegate = &recorder;
  view->manualAdd->click();
  EXPECT_EQ(recorder.last, view->manualAdd);
  view->resize(300, 400);
  // A widget that was never shown already reports itself hidden, so without this the check after
  // the tap would pass whatever the tap did.
  view->show();
  // Sent to the view itself and not to one of its buttons, which makes it a tap on the background.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(view->isHidden());
  delete view;
}

TEST_F(AddScreens, FormsLoadTheirDefaultsAndTabsResetThem) {
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::Address);
  EXPECT_EQ(screen.addressForm().localDeviceNameTextField->text(), "我的设备");
  EXPECT_EQ(screen.addressForm().localDeviceAddressTextField->text(), "");
  EXPECT_EQ(screen.addressForm().localDevicePortTextField->text(), "80");
  EXPECT_EQ(screen.addressForm().localDeviceUserNameTextField->text(), "admin");
  EXPECT_EQ(screen.addressForm().localPasswordTextField->text(), "580294");
  EXPECT_EQ(screen.addressForm().localLiveLabel->text(), "自动");
  EXPECT_EQ(screen.addressForm().localPlaybackLabel->text(), "流畅");
  EXPECT_EQ(screen.addressForm().localSdkTypeLabel->text(), "默认");
  screen.addressForm().localDeviceAddressTextField->setText("10.0.0.2");
  // Changes the stored choice only; the label is not redrawn until something refreshes it.
  screen.choices().localLiveStreamType = 1;
  screen.JQDDNSButton->click();
  EXPECT_EQ(screen.addTypeString, "HomeDNS");
  EXPECT_TRUE(screen.ddnsForm().jqDDNSDeviceView->isVisible());
  EXPECT_FALSE(screen.addressForm().localDeviceView->isVisible());
  EXPECT_EQ(screen.ddnsForm().jqDDNSServerAddressLabel->text(), "ddns.talvex.example");
  screen.ipDomainButton->click();
  EXPECT_EQ(screen.addressForm().localDeviceAddressTextField->text(), "");  // typed text discarded
  EXPECT_EQ(screen.addressForm().localLiveLabel->text(), "自动");
  // Switching tabs put the label back to its default but left the choice at 1, so this refresh
  // turns 自动 into 高清. Text fields are reset by a tab switch, choices are not.
  screen.updateStreamType();
  EXPECT_EQ(screen.addressForm().localLiveLabel->text(), "高清");  // the choice stays
}

TEST_F(AddScreens, AddressFieldTakesOnlyHostCharacters) {
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::Address);
  screen.addressForm().localDeviceAddressTextField->setFocus();
  QTest::keyClicks(screen.addressForm().localDeviceAddressTextField, "cam-1.lan");
  // The colon, the slash and the space are each dropped, so neither a port nor a path can be typed
  // behind the host.
  QTest::keyClicks(screen.addressForm().localDeviceAddressTextField, ":/ ");
  EXPECT_EQ(screen.addressForm().localDeviceAddressTextField->text(), "cam-1.lan");
  // A paste that does not fit is cut to the 255 the field holds.
  screen.addressForm().localDeviceAddressTextField->clear();
  QGuiApplication::clipboard()->setText(QString(300, 'a'));
  QTest::keySequence(screen.addressForm().localDeviceAddressTextField, QKeySequence::Paste);
  EXPECT_EQ(screen.addressForm().localDeviceAddressTextField->text(), QString(255, 'a'));
  // A name set whole past its limit is cut to its first 64, in all three forms.
  for (QLineEdit *name :
       {screen.addressForm().localDeviceNameTextField, screen.ddnsForm().jqDDNSDeviceNameTextField,
        screen.p2pForm().cloudDeviceNameTextField}) {
    // The text is set by code and not typed, so the limit has to hold on that way in as well: 70
    // characters go in, 64 remain. The DDNS and P2P fields can be reached here because their forms
    // exist while the address form is the one shown.
    name->setText(QString(70, 'n'));
    EXPECT_EQ(name->text(), QString(64, 'n')) << name->objectName().toStdString();
  }
}

TEST_F(AddScreens, ScannedCodeFillsTheP2PFormOnce) {
  // Stored before the form opens, because the code is fetched when the screen appears.
  store.defaults().set("qrCodeData", platform::Value("ABCDEFGHJK1234567890ABCDE"));
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::RegistrationCode);
  EXPECT_EQ(screen.p2pForm().QrCodeTextField->text(), "ABCDEFGHJK1234567890ABCDE");
  EXPECT_FALSE(store.defaults().stringFor("qrCodeData").has_value());
  EXPECT_TRUE(screen.p2pForm().cloudDeviceView->isVisible());
  EXPECT_FALSE(screen.chooseView->isVisible());
  EXPECT_EQ(screen.navigationTitleLabel->text(), "P2P");
  // Covering and uncovering the form makes it appear a second time. The key is gone by then, so
  // the field ends up empty instead of keeping the first code.
  nav->pushViewController(new ZQBaseViewController, false);
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(screen.p2pForm().QrCodeTextField->text(), "");
}

TEST_F(AddScreens, P2PWhileAddingDisablesSaveAndStartLiveAndSendsOneRegister) {
  signIn(true);
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::RegistrationCode);
  screen.p2pForm().QrCodeTextField->setText("ABCDEFGHJK1234567890ABCDE");
  QTest::mouseClick(screen.saveButton, Qt::LeftButton);
  EXPECT_FALSE(screen.saveButton->isEnabled());
  EXPECT_FALSE(screen.p2pForm().startCloudLiveButton->isEnabled());
  QTest::mouseClick(screen.saveButton, Qt::LeftButton);
  // A disabled button swallows clicks, so the two handlers are also called directly: the guard
  // against a second registration has to sit in them and not only in the buttons.
  screen.onSaveButtonClick();
  screen.onStartCloudLiveButtonClick();
  EXPECT_EQ(services->binds.size(), 1u);
  QMTKHttpResponse refused;
  refused.status = 1;
  refused.apiErrorCode = 25;
  // Refusing the one pending request ends the add, and both buttons must come back so the user can
  // try again.
  services->binds[0].first(refused);
  EXPECT_TRUE(screen.saveButton->isEnabled());
  EXPECT_TRUE(screen.p2pForm().startCloudLiveButton->isEnabled());
}

TEST_F(AddScreens, P2PSignedOutAsksToSignInFirst) {
  signIn(false);
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::RegistrationCode);
  screen.p2pForm().QrCodeTextField->setText("ABCDEFGHJK1234567890ABCDE");
  screen.onSaveButtonClick();
  // The form has a code, but registering needs an account, so the save stops at this question and
  // sends nothing.
  ASSERT_TRUE(screen.loginAlert);
  EXPECT_EQ(screen.loginAlert->text(), "添加该设备需要先登录云账号，是否继续？");
  EXPECT_TRUE(services->binds.empty());
}

TEST_F(AddScreens, SavedLanDeviceClosesTheMenuToo) {
  signIn(true);
  ZQAddDeviceTypeChooseViewController &menu = openMenu();
  menu.ipTypeAddDevice();
  auto *form = dynamic_cast<ZQAddDeviceViewController *>(nav->topViewController());
  ASSERT_NE(form, nullptr);
  // The menu created this form with services of its own, so the recording ones have to go in
  // before the save.
  form->setServices(services);
  form->addressForm().localDeviceAddressTextField->setText("10.0.0.7");
  form->onSaveButtonClick();
  EXPECT_EQ(services->calls, (std::vector<std::string>{"add 10.0.0.7", "posted"}));
  // The stack held the root, the menu and the form. Only the root is left, so the save closed two
  // screens and not just its own.
  EXPECT_EQ(nav->viewControllers().size(), 1);
  EXPECT_EQ(lastToast(), "设备添加成功");
}

TEST_F(AddScreens, StartLiveOfADeviceWithoutChannelsSaysSoAndLeavesTheAddScreenBehind) {
  ZQAddDeviceViewController &screen = openForm(ZQAddDeviceStart::Address);
  screen.addressForm().localDeviceAddressTextField->setText("10.0.0.8");
  screen.onStartLocalLiveButtonClick();
  EXPECT_EQ(services->calls, (std::vector<std::string>{"add 10.0.0.8", "posted"}));
  // The add itself went through and was posted. The added device has no channels, since the double
  // filled none in, so starting live ends in this toast.
  EXPECT_EQ(lastToast(), "通道不存在！");
  EXPECT_EQ(store.currentIdentifier.value_or(""), "LiveNavigationController");
  // The flag reads false at this point even though the device was added.
  EXPECT_FALSE(screen.addSucceed);
}
