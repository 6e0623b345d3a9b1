// The scanner read back offscreen: camera codes handed on once per
// appearance, the screens each kind opens, the torch rule, the album, the
// usage guide and its never-prompt flags, and bad codes that let the user
// scan again.
#include "app/devices/screens/zq_scan_qrcode_test_support.h"
#include <QLabel>
#include <filesystem>
#include <fstream>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"

using scan_test::ScanScreensTest;

namespace {

// The two raw strings join to {"type":"share","qrid":"AB12CD34"}, a share code in two parts with a
// full share id.
const std::string kShare = R"({"type":"share",)"
                           R"("qrid":"AB12CD34"})";

TEST_F(ScanScreensTest, FirstCameraCodeIsHandedOnOnceUntilTheScannerIsShownAgain) {
  // With this flag set the guide stays away from every kind but recovery, so these tests see the
  // bare scanner.
  store.isPushPsdGuide = true;
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  // Three bright frames, so the torch button has no part in this test.
  camera->brightness = {0.5, 0.5, 0.5};
  camera->codes = {{"http://x/?SN-1", "SN-other"}, {"SN-2"}};
  screen->scanNextFrame();
  // The add-device screen pushed, its "P2P" form, the code in the slot.
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQAddDeviceViewController");
  ASSERT_TRUE(zqInputOf<ZQAddDeviceInput>(top()));
  EXPECT_EQ(zqInputOf<ZQAddDeviceInput>(top())->start, ZQAddDeviceStart::RegistrationCode);
  EXPECT_EQ(stored(), "SN-1");
  EXPECT_TRUE(screen->dispatchPanel().isViewDisappear);
  // A second text while the scanner is covered must change nothing, so the stack stays at three
  // screens.
  screen->changeControllerWithDataString("SN-ignored");  // latched
  EXPECT_EQ(nav->viewControllers().size(), 3);
  // Back on the scanner: the latch is clear and the next code is taken.
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(settlesAt(2));
  // viewWillAppear clears the latch, which is what lets the second frame's "SN-2" through below.
  EXPECT_FALSE(screen->dispatchPanel().isViewDisappear);
  screen->scanNextFrame();
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(stored(), "SN-2");
}

// Stack depths tell where each code led: 1 is the root alone, 2 the scanner on it and 3 a screen
// opened over the scanner. Going back to the root between the cases keeps these numbers the same
// for each kind.
TEST_F(ScanScreensTest, EachKindHandsTheCodeOn) {
  std::vector<std::string> block;
  // Type 5: the block gets the part after the "?", the scanner closes.
  auto *five = scanner(ZQScanQRCodeKind::RegisterCode);
  five->setGetRegisterCodeBlock([&](const std::string &code) { block.push_back(code); });
  five->changeControllerWithDataString("http://x/?REG-5");
  ASSERT_TRUE(settlesAt(1));
  EXPECT_EQ(block, std::vector<std::string>{"REG-5"});
  // The code is stored as well as given to the block.
  EXPECT_EQ(stored(), "REG-5");
  // Type 5 and a share code: the share-password screen, the block untouched.
  five = scanner(ZQScanQRCodeKind::RegisterCode);
  five->setGetRegisterCodeBlock([&](const std::string &code) { block.push_back(code); });
  five->changeControllerWithDataString(kShare);
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQDeviceSharePasswordViewController");
  ASSERT_TRUE(zqInputOf<ZQDeviceSharePasswordInput>(top()));
  EXPECT_EQ(zqInputOf<ZQDeviceSharePasswordInput>(top())->qrid, "AB12CD34");
  // Still the one call from the first scanner, so the share code did not reach the block.
  EXPECT_EQ(block.size(), 1u);
  nav->popToRootViewControllerAnimated(false);
  // Type 4 takes the share code as a device code: the quick-add screen.
  auto *four = scanner(ZQScanQRCodeKind::QuickAdd);
  four->changeControllerWithDataString(kShare);
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQQuickAddDeviceViewController");
  // The text has no "?", so the whole of it is stored and not a part.
  EXPECT_EQ(stored(), kShare);
  nav->popToRootViewControllerAnimated(false);
  // The manual buttons.
  five = scanner(ZQScanQRCodeKind::RegisterCode);
  five->setGetRegisterCodeBlock([&](const std::string &code) { block.push_back(code); });
  five->_editButton->click();
  ASSERT_TRUE(settlesAt(1));
  // The manual button calls the block too, with an empty code, and closes the scanner.
  EXPECT_EQ(block.back(), "");
  scanner(ZQScanQRCodeKind::QuickAdd)->_editButton->click();
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQQuickAddDeviceViewController");
}

// The manager is a shared instance, so the device listed here would be seen by later tests. Both
// outcomes are kept in variables and checked only after the device is removed, because a failing
// ASSERT would leave the test early.
TEST_F(ScanScreensTest, QuickAddOfAListedQuickAddDeviceGoesBack) {
  store.isPushPsdGuide = true;
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->regCode = "REG-LISTED";
  cloud->isFastAddDevice = true;
  auto listed = std::make_shared<ZQDeviceInfoBean>();
  listed->setCloudDeviceInfo(cloud);
  ZQDeviceInfoManager &manager = ZQDeviceInfoManager::sharedInstance();
  manager.deviceInfoList.addObject(listed);
  scanner(ZQScanQRCodeKind::QuickAdd)->changeControllerWithDataString("http://x/?REG-LISTED");
  const bool back = settlesAt(1);
  const std::string toast = lastToast();
  // The same code of a device that is no quick-add one opens the quick add.
  cloud->isFastAddDevice = false;
  scanner(ZQScanQRCodeKind::QuickAdd)->changeControllerWithDataString("http://x/?REG-LISTED");
  const bool opened = settlesAt(3);
  manager.deviceInfoList.removeObject(listed);
  EXPECT_TRUE(back);
  EXPECT_EQ(toast, "设备已存在");
  ASSERT_TRUE(opened);
  EXPECT_EQ(topIdentifier(), "ZQQuickAddDeviceViewController");
  EXPECT_EQ(stored(), "REG-LISTED");
}

TEST_F(ScanScreensTest, BadCodesAskForAnotherScan) {
  // Both never-prompt flags are set because the cases use a recovery scanner as well as an
  // add-device one.
  store.isPushPsdGuide = true;
  store.isNeverPromptPsdGuide = true;
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  struct Case {
    ZQScanQRCodeKind type;
    std::string text;
  } cases[] = {
      {ZQScanQRCodeKind::AddDevice, R"({"type":"share",)"
                                    R"("qrid":"AB"})"},  // no room for the share id
      {ZQScanQRCodeKind::Recovery, "http://app.talvex.com/QRcode.html?"},  // nothing after the "?"
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    auto *screen = scanner(c.type);
    // Calls made before this code are counted first, so that the loop below looks only at those
    // the bad code caused.
    const size_t hudCalls = presenter->calls().size();
    screen->changeControllerWithDataString(c.text);
    EXPECT_EQ(lastToast(), "二维码格式不正确");
    // The latch must stay clear after a bad code, or the user could not scan again without leaving
    // the screen.
    EXPECT_FALSE(screen->dispatchPanel().isViewDisappear);
    EXPECT_EQ(top(), screen);
    // A bad code must be refused before any request starts, so no loading HUD may be among the new
    // calls.
    for (size_t i = hudCalls; i < presenter->calls().size(); ++i)
      EXPECT_FALSE(presenter->calls()[i].what == "hud" &&
                   presenter->calls()[i].kind == static_cast<int>(QMTKHudState::Loading));
    nav->popToRootViewControllerAnimated(false);
  }
  // A share code in three parts is ignored and keeps the latch.
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->changeControllerWithDataString(R"({"type":"share","qrid":"AB12CD34","v":1})");
  EXPECT_TRUE(screen->dispatchPanel().isViewDisappear);
  EXPECT_EQ(top(), screen);
}

// The log may tell the scanner's kind and the text's length but not the text. "SECRET-CODE-77" has
// 14 characters, and AddDevice is written as type 2.
TEST_F(ScanScreensTest, TheScannedTextIsNeverLogged) {
  std::string logged;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) { logged += line; });
  scanner(ZQScanQRCodeKind::AddDevice)->changeControllerWithDataString("SECRET-CODE-77");
  // The sink refers to the local `logged`, so it has to go before the test ends.
  platform::Logger::setSink(nullptr);
  EXPECT_EQ(logged.find("SECRET-CODE-77"), std::string::npos);
  EXPECT_NE(logged.find("changeControllerWithDataString: scanner type 2, 14 characters"),
            std::string::npos);
}

TEST_F(ScanScreensTest, TorchButtonBelowMinusOneOnly) {
  auto clock = std::make_shared<platform::ManualClock>();
  // With a clock moved by hand the 0.2 s delay is exact and the test does not have to wait for it.
  platform::Clock::install(clock);
  store.isPushPsdGuide = true;
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->torchPanel().brightnessValue(-1.0);
  // The button is shown through the main queue. Without the drain it would be missing for -1.01
  // too, and the check below would prove nothing.
  platform::mainQueue()->drain();
  EXPECT_FALSE(screen->torchPanel().flashlightShown());
  screen->torchPanel().brightnessValue(-1.01);
  platform::mainQueue()->drain();
  ASSERT_TRUE(screen->torchPanel().flashlightShown());
  QPushButton *torch = screen->torchPanel().flashlightBtn();
  EXPECT_EQ(torch->size(), QSize(66, 66));
  // QRect::bottom() is y + height - 1, so 1 is added to get the edge that place() was given.
  EXPECT_EQ(torch->geometry().bottom() + 1, screen->cameraPanel().scanningView->scanFrameY +
                                                screen->cameraPanel().scanningView->scanFrameWidth);
  EXPECT_EQ(torch->x(), (screen->width() - 66) / 2);
  // The user turns it on: bright frames leave button and torch on.
  torch->click();
  EXPECT_TRUE(screen->torchPanel().isSelectedFlashlightBtn);
  EXPECT_TRUE(camera->torch);
  EXPECT_TRUE(torch->isChecked());
  screen->torchPanel().brightnessValue(0.4);
  // One second is well over the 0.2 s after which a bright frame would have removed an unselected
  // button.
  platform::mainQueue()->advanceClock(*clock, 1.0);
  EXPECT_TRUE(screen->torchPanel().flashlightShown());
  EXPECT_TRUE(camera->torch);
  // A tap turns it off; the button goes 0.2 s later.
  torch->click();
  // 0.1 s is too early for the removal. The next step brings the total to 0.25 s, past the 0.2 s.
  platform::mainQueue()->advanceClock(*clock, 0.1);
  EXPECT_TRUE(screen->torchPanel().flashlightShown());
  platform::mainQueue()->advanceClock(*clock, 0.15);
  EXPECT_FALSE(screen->torchPanel().flashlightShown());
  EXPECT_FALSE(camera->torch);
  EXPECT_FALSE(screen->torchPanel().isSelectedFlashlightBtn);
  // Unselected, a bright frame removes a dark frame's button.
  screen->torchPanel().brightnessValue(-3);
  platform::mainQueue()->drain();
  EXPECT_TRUE(screen->torchPanel().flashlightShown());
  screen->torchPanel().brightnessValue(0);
  platform::mainQueue()->advanceClock(*clock, 0.3);
  EXPECT_FALSE(screen->torchPanel().flashlightShown());
  // The screens are destroyed while the manual clock is still installed, so their torch-off
  // requests never meet another clock.
  nav.reset();
  platform::Clock::install(nullptr);
}

// No never-prompt flag is set here, because the guide has to be open when the button comes up.
TEST_F(ScanScreensTest, TheGuideStaysOverTheTorchButton) {
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  ASSERT_TRUE(screen->guidePanel().hintv);
  screen->torchPanel().brightnessValue(-2);
  platform::mainQueue()->drain();
  // Qt keeps child widgets in stacking order and raise() moves one to the end, so a higher index
  // means nearer to the user.
  const QObjectList children = screen->children();
  EXPECT_GT(children.indexOf(screen->guidePanel().hintv.data()),
            children.indexOf(screen->torchPanel().flashlightBtn()));
}

TEST_F(ScanScreensTest, AlbumPicture) {
  store.isPushPsdGuide = true;
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  // Cancelled: the scanning frame back, its line moving.
  screen->onEnterAlbumClick();
  EXPECT_TRUE(screen->cameraPanel().scanningView->timerRunning());
  // The paths are noted when a picture is decoded, so a cancelled choice must leave none.
  EXPECT_TRUE(pickedPaths.empty());
  // The second lowest place among the children: the scanning view is back beneath the buttons and
  // not merely visible.
  EXPECT_EQ(screen->children().indexOf(screen->cameraPanel().scanningView), 1);
  // A picture without a code: the toast, the scanner as it was.
  pickedPath = "/tmp/none.png";
  screen->onEnterAlbumClick();
  EXPECT_EQ(lastToast(), "二维码格式不正确");
  // The latch is still clear, which the next picture needs to be taken at all.
  EXPECT_FALSE(screen->dispatchPanel().isViewDisappear);
  // A picture with a code goes to the dispatcher.
  albumCode = "http://x/?SN-ALBUM";
  screen->_albumButton->click();
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(stored(), "SN-ALBUM");
  // Both choices gave the same file. The first was decoded without a result and the second with
  // one, hence two entries.
  EXPECT_EQ(pickedPaths, (std::vector<std::string>{"/tmp/none.png", "/tmp/none.png"}));
}

TEST_F(ScanScreensTest, WithoutACameraTheFrameOffersThePictureChoice) {
  store.isPushPsdGuide = true;
  // With a camera the frame holds its picture, nothing over it.
  EXPECT_TRUE(ZQScanQRCodeViewController::hasCamera());
  EXPECT_FALSE(scanner(ZQScanQRCodeKind::AddDevice)->_pictureChoiceView);
  nav->popViewControllerAnimated(false);

  // The factory is read as a scanner builds its views, so it is removed before the second scanner
  // is made.
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
  EXPECT_FALSE(ZQScanQRCodeViewController::hasCamera());
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->resize(390, 844);
  // The condition is never true, so this runs the event loop for the whole 0.05 s and lets the
  // resize reach the layout.
  platform::ui::pumpUntil([] { return false; }, 0.05);
  ASSERT_TRUE(screen->_pictureChoiceView);
  EXPECT_TRUE(screen->_pictureChoiceView->isVisible());
  const ZQScanningView *frame = screen->cameraPanel().scanningView;
  // The choice covers the scanning frame exactly; on a width of 390 it starts at (390 - 225) / 2 =
  // 82.
  EXPECT_EQ(screen->_pictureChoiceView->geometry(),
            QRect(frame->scanFrameX, frame->scanFrameY, 225, 225));
  auto *tip = screen->_pictureChoiceView->findChild<QLabel *>("noCameraLabel");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text(), ZQScanQRCodeViewController::kNoCameraText);
  EXPECT_EQ(screen->_choosePictureButton->text(), "选择图片");
  // The button is the picture choice: the picked picture's code goes on.
  pickedPath = "/tmp/code.png";
  albumCode = "http://x/?SN-PICKED";
  // This button and the bar's picture button share one handler, so the text takes the same way to
  // the dispatcher.
  screen->_choosePictureButton->click();
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(stored(), "SN-PICKED");
  EXPECT_EQ(pickedPaths, std::vector<std::string>{"/tmp/code.png"});
}

// Recovery keeps its answer in isNeverPromptPsdGuide and the other kinds in isPushPsdGuide. The
// flag is looked at as a scanner is built, so each step makes a new one to see what was
// remembered.
TEST_F(ScanScreensTest, GuideTextsAndNeverPromptFlagsPerKind) {
  auto *screen = scanner(ZQScanQRCodeKind::Recovery);
  ASSERT_TRUE(screen->guidePanel().hintv);
  EXPECT_FALSE(screen->guidePanel().hintv->isHidden());
  EXPECT_EQ(screen->guidePanel().hintv->geometry(), screen->rect());
  EXPECT_EQ(screen->guidePanel().hintv->titleLable->text(),
            "在NVR人机或Web界面点击<忘记密码>后扫描");
  EXPECT_EQ(screen->guidePanel().hintv->describeButton->text(), "更多二维码信息 请见帮助>FAQ");
  EXPECT_NE(screen->guidePanel().hintv->describeButton->styleSheet().indexOf("#4a96e5"), -1);
  EXPECT_EQ(screen->guidePanel().hintv->neverPromptLabel->text(), "不再提示");
  EXPECT_EQ(screen->guidePanel().hintv->sureButton->text(), "我知道了");
  // The recovery scanner has the password button in place of the edit button, never both.
  EXPECT_TRUE(screen->_reSetPsdButton && !screen->_editButton);
  // Confirmed without the box: shown again next time.
  screen->guidePanel().hintv->sureButton->click();
  EXPECT_TRUE(screen->guidePanel().hintv->isHidden());
  EXPECT_FALSE(store.isNeverPromptPsdGuide);
  screen = scanner(ZQScanQRCodeKind::Recovery);
  ASSERT_TRUE(screen->guidePanel().hintv);
  screen->guidePanel().hintv->neverPromptButton->click();
  screen->guidePanel().hintv->sureButton->click();
  EXPECT_TRUE(store.isNeverPromptPsdGuide);
  // With the flag set no guide is made at all, whereas a confirmed guide is only hidden.
  EXPECT_FALSE(scanner(ZQScanQRCodeKind::Recovery)->guidePanel().hintv);
  // Other scanning is remembered apart.
  screen = scanner(ZQScanQRCodeKind::AddDevice);
  ASSERT_TRUE(screen->guidePanel().hintv);
  EXPECT_EQ(screen->guidePanel().hintv->titleLable->text(), "请扫描设备机身二维码或登录设备扫描");
  screen->guidePanel().hintv->neverPromptButton->click();
  screen->guidePanel().hintv->sureButton->click();
  EXPECT_TRUE(store.isPushPsdGuide);
  // AddDevice and QuickAdd share one flag, so the answer given to the first silences the second.
  EXPECT_FALSE(scanner(ZQScanQRCodeKind::QuickAdd)->guidePanel().hintv);
  // A decoded code hides the guide.
  store.isPushPsdGuide = false;
  screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->changeControllerWithDataString("SN");
  EXPECT_TRUE(screen->guidePanel().hintv->isHidden());
}

TEST_F(ScanScreensTest, WarningCardOncePerInstallation) {
  store.isPushPsdGuide = true;
  // The flag is cleared so that the card is still owed to the user, whatever was stored before.
  store.writeCamerGuideFlag(false);
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->guidePanel().warnningView();
  ASSERT_TRUE(screen->guidePanel().warnningContainer);
  auto *card = screen->guidePanel().warnningContainer->findChild<ZQScanWarnningView *>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->tipLable->text(), "请扫描设备机身二维码或登录设备扫描");
  EXPECT_EQ(card->okButton->text(), "我知道了");
  // The flag is written as soon as the card comes up, before the user confirms it.
  EXPECT_TRUE(store.readCamerGuideFlag());
  card->okButton->click();
  // The card does not go within the click itself, so the test waits for it, for 5 s at most.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !screen->guidePanel().warnningContainer; }, 5));
  screen->guidePanel().warnningView();
  // A second request on the same screen finds the flag and shows nothing.
  EXPECT_FALSE(screen->guidePanel().warnningContainer);
}

TEST_F(ScanScreensTest, PasswordButtonWithoutLoginGoesBackToSettings) {
  store.isNeverPromptPsdGuide = true;
  auto *screen = scanner(ZQScanQRCodeKind::Recovery);
  screen->_reSetPsdButton->click();
  // Without a user the scanner is left and only the root remains.
  ASSERT_TRUE(settlesAt(1));
  // Logged in: the manual recovery takes the scanner's place.
  auto user = std::make_shared<ZQUserInfoBean>();
  user->username = "ann";
  user->password = "digest";
  store.writeUserInfo(user);
  scanner(ZQScanQRCodeKind::Recovery)->_reSetPsdButton->click();
  EXPECT_EQ(topIdentifier(), "ZQOtherReSetDevicePwdViewController");
  // Two screens and not three: the recovery screen replaced the scanner, so going back does not
  // lead to the camera.
  EXPECT_EQ(nav->viewControllers().size(), 2);
}

// Traced for 390 x 844 without extra bar height: the frame starts at (82, 309), the bar at y =
// 778, and the buttons are centred at y = 811 with x = 292 for the album and x = 97 for the manual
// one. The divisions drop the remainder in the test as in the layout.
TEST_F(ScanScreensTest, PortraitLayout) {
  store.isPushPsdGuide = true;
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->resize(390, 844);
  platform::ui::pumpUntil([] { return false; }, 0.05);
  EXPECT_EQ(screen->cameraPanel().scanningView->scanFrameX, (390 - 225) / 2);
  EXPECT_EQ(screen->cameraPanel().scanningView->scanFrameY, (844 - 225) / 2);
  EXPECT_EQ(screen->_bottomView->geometry(), QRect(0, 844 - 66, 390, 66));
  EXPECT_EQ(screen->_albumButton->geometry().center(), QPoint(3 * 390 / 4, 844 - 33));
  EXPECT_EQ(screen->_editButton->geometry().center(), QPoint(390 / 4, 844 - 33));
  EXPECT_EQ(screen->_backButton->geometry(), QRect(15, 15, 35, 35));
  // Appearing alone starts the scan line; nothing in this test asks for it.
  EXPECT_TRUE(screen->cameraPanel().scanningView->timerRunning());
}

}  // namespace

namespace {

TEST_F(ScanScreensTest, NotchedLandscapeLayout) {
  store.isPushPsdGuide = true;
  // This size counts as a notched screen, which gives the bar 34 extra and the buttons a distance
  // of 50 from the edge.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::LandscapeRight);
  // The navigation controller is resized as well, so that the scanner is not laid out again at its
  // old size.
  nav->resize(844, 390);
  auto *screen = scanner(ZQScanQRCodeKind::Recovery);
  screen->resize(844, 390);
  platform::ui::pumpUntil([] { return false; }, 0.05);
  EXPECT_EQ(screen->currentInterface, 3);
  // The scanning view fills the whole screen, and the bar lies over its right end instead of
  // making it narrower.
  EXPECT_EQ(screen->cameraPanel().scanningView->geometry(), QRect(0, 0, 844, 390));
  EXPECT_EQ(screen->cameraPanel().scanningView->scanFrameX, (844 - 225) / 2);
  EXPECT_EQ(screen->cameraPanel().scanningView->scanFrameY, (390 - 225) / 2);
  // The bar starts at 744 and is 100 wide. The buttons stand in its middle at x = 794, with the
  // album at y = 97 and the manual button at y = 292.
  EXPECT_EQ(screen->_bottomView->geometry(), QRect(844 - 66 - 34, 0, 66 + 34, 390));
  EXPECT_EQ(screen->_albumButton->geometry().center(), QPoint(844 - 50, 390 / 4));
  EXPECT_EQ(screen->_reSetPsdButton->geometry().center(), QPoint(844 - 50, 3 * 390 / 4));
}

}  // namespace

namespace {

TEST_F(ScanScreensTest, HelpLinkOpensTheThemesFaqPageWhenItExists) {
  const std::string folder = testing::TempDir() + "/scan-help-resources";
  // Files left by an earlier run would make the page exist, and the first half needs it to be
  // absent.
  std::filesystem::remove_all(folder);
  platform::Paths::setResourcePath(folder);
  std::string logged;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) { logged += line; });
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->guidePanel().hintv->describeButton->click();
  // The guide closes even though there is no page to open, and the user stays on the scanner.
  EXPECT_TRUE(screen->guidePanel().hintv->isHidden());
  EXPECT_EQ(top(), screen);
  EXPECT_NE(logged.find("Help file does not exist => "), std::string::npos);
  platform::Logger::setSink(nullptr);
  // With the page in the bundle: a local web page titled for the FAQ.
  const std::string page = ZQThemeManager::sharedInstance().themeHtmlPathWithName("08-faq");
  // The path comes from the theme manager, so its folders are made from that path and not from a
  // fixed layout.
  std::filesystem::create_directories(std::filesystem::path(page).parent_path());
  std::ofstream(page) << "<html></html>";
  screen = scanner(ZQScanQRCodeKind::AddDevice);
  screen->guidePanel().hintv->describeButton->click();
  // Four deep, because the first scanner was never popped: the root, two scanners and the web
  // page.
  ASSERT_TRUE(settlesAt(4));
  EXPECT_EQ(topIdentifier(), "ZQBaseWebViewController");
  const auto *web = zqInputOf<ZQWebPageInput>(top());
  ASSERT_TRUE(web);
  EXPECT_EQ(web->title, "常见问题帮助");
  EXPECT_EQ(web->source, ZQWebPageSource::Local);
  EXPECT_TRUE(QString::fromStdString(web->url).endsWith("08-faq.html"));
  // The resource path is changed back before the folder it pointed to is deleted.
  platform::Paths::setResourcePath("");
  std::filesystem::remove_all(folder);
}

}  // namespace
