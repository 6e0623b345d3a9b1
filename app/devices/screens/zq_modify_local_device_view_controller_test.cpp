/*
 * Drives the LAN edit screen through its own widgets and checks what a save does to the device,
 * the stores and the navigation stack. The fixture fills the services with functions that note
 * logout, login and row saves in `calls`, counts the modify notices in `posts`, and leaves toasts
 * to the base fixture's presenter. Background and main work runs inline, so a save has finished
 * once click() returns. open() hands services and device to a new screen before pushing it, and
 * closed() tells whether it has left the stack again. The last two tests make the screen without
 * open().
 */
#include "app/devices/screens/zq_modify_local_device_view_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/devices_screens.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using Screen = ZQModifyLocalDeviceViewController;
using Device = Screen::Device;

// The screen over a root screen in a navigation stack, on a device of the
// test's making; the device manager and stores record their calls.
class LanEditScreen : public BaseScreensTest {
 protected:
  // The services must be complete before open(), because setServices() takes them by value: a
  // function put into `s` later would not reach a screen already opened.
  void SetUp() override {
    BaseScreensTest::SetUp();
    token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventModifyDevice, [this](const platform::Notification &) { ++posts; });
    // No device counts as existing already, so this lookup has the same answer in each test.
    s.isExistDevice = [](const Device &) { return false; };
    s.logout = [this](const Device &, ZQError &) { calls.push_back("logout"); };
    s.login = [this](const Device &d, ZQError &) {
      // The address is noted at the moment of the login, which shows both its place in the order
      // and the address the row held by then.
      calls.push_back("login " + d->localDeviceInfo()->ip);
    };
    s.updateDeviceList = [](const Device &) {};
    s.saveRow = [this](const Screen::Row &r) {
      // The row is shared and may change later in the same save, so its values are turned into
      // text here. A test can then tell a first save with port 8000 from a second with 65535.
      calls.push_back("save " + r->deviceName + " " + r->ip + " " + std::to_string(r->port));
      return true;
    };
    s.updateChannels = [](const Device &) {};
    s.updateFavoritesNames = [](const Device &) {};
    s.dropAddressSettings = [](const Device &) {};
    // Both queues run their work at once on the calling thread. With real queues the expectations
    // right after a click would be checked too early.
    s.background = [](std::function<void()> w) { w(); };
    s.main = [](std::function<void()> w) { w(); };
  }
  void TearDown() override {
    // The stack goes first and the main queue is drained after it, so that work still queued runs
    // before the base fixture is torn down. A test that never called open() leaves nav null, which
    // delete accepts.
    delete nav;
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }

  // The SDK type is set on the device alone. The row's sdkTypeProtocol stays at its initial value,
  // which the talk test reads as "Default".
  static Device device(const std::string &ip, int32_t port, bool demo = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 5;
    row->deviceName = "Porch";
    row->ip = ip;
    row->port = port;
    row->deviceUserName = "admin";
    row->password = "pw";
    row->isDemo = demo;
    d->setLocalDeviceInfo(row);
    d->setSdkType("SDK3");
    return d;
  }
  // A plain root screen lies underneath, so that the edit screen has something to go back to.
  // Services and device are set before the push because loading the view reads the device.
  Screen &open(const Device &d) {
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQBaseViewController, false);
    screen = new Screen;
    screen->setServices(s);
    screen->setDeviceInfo(d);
    nav->pushViewController(screen, false);
    nav->show();
    // Makes sure the widgets exist when open() returns, since the tests reach for them at once.
    screen->loadViewIfNeeded();
    return *screen;
  }
  // The stack starts with two screens, the root and the edit screen, so a size of one means that
  // the edit screen was popped.
  bool closed() const { return nav->viewControllers().size() == 1; }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  // A failed assertion in this helper leaves the helper alone and the test goes on. FAIL() is
  // reached when no action bears the text, because a match returns from inside the loop.
  static void choose(QMenu *sheet, const QString &text) {
    ASSERT_TRUE(sheet);
    for (QAction *a : sheet->actions())
      if (a->text() == text) return a->trigger();
    FAIL() << text.toStdString();
  }
  // Finds the button by its visible text, so a renamed button fails here with the text that was
  // looked for.
  static void press(QMessageBox *box, const char *text) {
    ASSERT_TRUE(box);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(text)) return b->click();
    FAIL() << text;
  }
  // Key clicks pass through the field's input limits and send textEdited as a user's typing does,
  // which setText() would not.
  static void retype(QLineEdit *field, const QString &text) {
    field->clear();
    QTest::keyClicks(field, text);
  }

  ZQModifyLocalDeviceServices s;
  ZQBaseNavigationController *nav = nullptr;
  Screen *screen = nullptr;
  std::vector<std::string> calls;
  int posts = 0;
  platform::ObserverToken token;
};

// An address without a slash opens the address form, with the row's values and the labels of the
// default stream and protocol choices.
TEST_F(LanEditScreen, TheAddressFormShowsTheRowAndLimitsTyping) {
  Screen &sc = open(device("10.0.0.2", 8000));
  EXPECT_TRUE(sc.addressPanel().localDeviceView->isVisibleTo(&sc));
  EXPECT_FALSE(sc.ddnsPanel().jqDDNSDeviceView->isVisibleTo(&sc));
  EXPECT_EQ(sc.deviceName->text(), "Porch");
  EXPECT_EQ(sc.addressPanel().devicePortTextField->text(), "8000");
  EXPECT_EQ(sc.addressPanel().liveLabel->text(), QString::fromUtf8("自动"));
  EXPECT_EQ(sc.addressPanel().playbackLabel->text(), QString::fromUtf8("流畅"));
  EXPECT_EQ(sc.addressPanel().protocolLabel->text(), QString::fromUtf8("默认(ZEZE/ONVIF)"));

  QLineEdit *address = sc.addressPanel().deviceAddressTextField;
  address->clear();
  QTest::keyClicks(address, "cam:1/x.example");
  EXPECT_EQ(address->text(), "cam1x.example") << "a colon or a slash is refused";
  address->clear();
  // A paste past the limit is cut, not refused whole: of 300 letters the first 255 stay.
  QGuiApplication::clipboard()->setText(QString(300, 'a'));
  QTest::keySequence(address, QKeySequence::Paste);
  EXPECT_EQ(address->text(), QString(255, 'a'));
  retype(sc.addressPanel().devicePortTextField, "1234567");
  // Five digits are enough for 65535 but also let 99999 through, so the range itself has to be
  // checked on saving.
  EXPECT_EQ(sc.addressPanel().devicePortTextField->text(), "12345");
  retype(sc.addressPanel().deviceNameTextField, QString(70, 'n'));
  EXPECT_EQ(sc.addressPanel().deviceNameTextField->text().size(), 64);
  // A name set whole past the limit is cut too, in both forms.
  for (QLineEdit *name :
       {sc.addressPanel().deviceNameTextField, sc.ddnsPanel().jqDDNSDeviceNameTextField}) {
    name->setText(QString(70, 'm'));
    EXPECT_EQ(name->text(), QString(64, 'm')) << name->objectName().toStdString();
  }
  retype(sc.addressPanel().passwordTextField, QString(25, 'p'));
  EXPECT_EQ(sc.addressPanel().passwordTextField->text().size(), 20);
}

TEST_F(LanEditScreen, PortsOutsideTheRangeAreRefusedBeforeAnythingIsStored) {
  Screen &sc = open(device("10.0.0.2", 8000));
  // These are the nearest values outside 1 to 65535. Both fit the five typed digits, so it is the
  // save's check that meets them.
  for (const char *port : {"0", "65536"}) {
    // Cleared in each round, or the second port would find the first one's toast as well.
    presenter->clear();
    retype(sc.addressPanel().devicePortTextField, port);
    sc.saveButton->click();
    EXPECT_EQ(toasts(), std::vector<std::string>{"端口不正确"}) << port;
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(closed());
  presenter->clear();
  retype(sc.addressPanel().devicePortTextField, "65535");
  sc.saveButton->click();
  EXPECT_TRUE(closed());
  // The first save still carries the old port 8000. The new one is stored after the logout and the
  // login, so a device that refuses the login does not leave the row with an untried port.
  EXPECT_EQ(calls, (std::vector<std::string>{"save Porch 10.0.0.2 8000", "logout", "login 10.0.0.2",
                                             "save Porch 10.0.0.2 65535"}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});
  EXPECT_EQ(posts, 1);
}

TEST_F(LanEditScreen, ANameOnlySaveClosesWithoutALoginOrAToast) {
  Device d = device("10.0.0.2", 8000);
  Screen &sc = open(d);
  retype(sc.addressPanel().deviceNameTextField, "Back yard");
  sc.saveButton->click();
  // One save and no logout or login: a new name does not touch the connection. The notice is still
  // posted once, so that listeners learn of the name.
  EXPECT_EQ(calls, std::vector<std::string>{"save Back yard 10.0.0.2 8000"});
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(closed());
  // The test and the screen share one device object, so the new name can be read here after the
  // screen has closed.
  EXPECT_EQ(d->localDeviceInfo()->deviceName, "Back yard");
}

TEST_F(LanEditScreen, BackClosesAnUnchangedFormAndAsksAboutAChangedOne) {
  Screen &sc = open(device("10.0.0.2", 8000));
  sc.onNavigationBackButtonClick();
  EXPECT_TRUE(closed());

  // A second open() replaces nav and screen, so closed() speaks of the new stack from here on.
  Screen &again = open(device("10.0.0.2", 8000));
  again.addressPanel().liveButton->click();
  choose(again.liveSheet, QString::fromUtf8("高清"));
  EXPECT_EQ(again.addressPanel().liveLabel->text(), QString::fromUtf8("高清"));
  again.onNavigationBackButtonClick();
  ASSERT_TRUE(again.saveAlertView);
  EXPECT_EQ(again.saveAlertView->text(), QString::fromUtf8("配置已更改，是否保存？"));
  EXPECT_FALSE(closed());
  // Declining to save closes the screen too, and the empty `calls` shows that the changed stream
  // choice was dropped without a store or a login.
  press(again.saveAlertView, "不保存");
  EXPECT_TRUE(closed());
  EXPECT_TRUE(calls.empty());
}

TEST_F(LanEditScreen, TheDdnsFormSplitsTheAddressAndChecksTheDomain) {
  // The servers have to be in the defaults before the server sheet is shown, because choose()
  // later looks for the second one by its text.
  store.defaults().set("ZQ_CLOUD_DDNS_SERVERS", platform::Value(platform::Value::Array{
                                                    platform::Value("cn.ddns.example"),
                                                    platform::Value("intl.ddns.example")}));
  // The one address text holds domain and server with a slash between them. It brings up the DDNS
  // form, where "gate01" and "cn.ddns.example" land in separate fields.
  Screen &sc = open(device("gate01/cn.ddns.example", 0));
  EXPECT_TRUE(sc.ddnsPanel().jqDDNSDeviceView->isVisibleTo(&sc));
  EXPECT_FALSE(sc.addressPanel().localDeviceView->isVisibleTo(&sc));
  EXPECT_EQ(sc.ddnsPanel().jqDDNSDeviceDomainTextField->text(), "gate01");
  EXPECT_EQ(sc.ddnsPanel().jqDDNSServerAddressTextField->text(), "cn.ddns.example");
  EXPECT_EQ(sc.ddnsPanel().addJQDDNSDeviceName->text(), "HomeDNS");
  // One domain has just three letters and the other holds a dot. Both get the same toast.
  for (const char *domain : {"abc", "gate.01"}) {
    presenter->clear();
    retype(sc.ddnsPanel().jqDDNSDeviceDomainTextField, domain);
    sc.saveButton->click();
    EXPECT_EQ(toasts(), std::vector<std::string>{"域名不存在"}) << domain;
  }
  retype(sc.ddnsPanel().jqDDNSDeviceDomainTextField, "gate02");
  sc.ddnsPanel().jqDDNSServiceButton->click();
  choose(sc.ddnsPanel().switchServerAddressSheet, "intl.ddns.example");
  presenter->clear();
  sc.saveButton->click();
  // Saving joins the two fields again: "gate02", a slash and the chosen server. The port stays at
  // the row's 0, as this form leaves it alone.
  EXPECT_EQ(calls.back(), "save Porch gate02/intl.ddns.example 0");
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});
}

TEST_F(LanEditScreen, AProtocolChangeDuringATalkAsksAndCancelLeavesAllAlone) {
  Device d = device("10.0.0.2", 8000);
  // An open talk is what makes the save ask before it changes the protocol.
  d->setIsOpenVoiceIntercom(true);
  Screen &sc = open(d);
  sc.addressPanel().protocolButton->click();
  choose(sc.protocolSheet, QString::fromUtf8("旧设备私有协议"));
  EXPECT_EQ(sc.addressPanel().protocolLabel->text(), QString::fromUtf8("旧设备私有协议"));
  sc.saveButton->click();
  ASSERT_TRUE(sc.stopVoiceIntercomAlert);
  EXPECT_EQ(sc.stopVoiceIntercomAlert->text(),
            QString::fromUtf8("切换媒体流协议后，将关闭语音对讲，是否继续？"));
  press(sc.stopVoiceIntercomAlert, "取消");
  // The label already shows the new protocol, yet the row keeps "Default": the choice lives in the
  // screen until the save is confirmed.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "Default");

  // Cancelling left the choice on the form, so the same click asks again, and agreeing writes
  // "SDK2" to the row.
  sc.saveButton->click();
  press(sc.stopVoiceIntercomAlert, "继续");
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK2");
  EXPECT_TRUE(closed());
}

TEST_F(LanEditScreen, TheDemoDeviceOpensMaskedAndIsNeverSaved) {
  Screen &sc = open(device("demo.example.test", 6000, true));
  // The row was made with port 6000 and password "pw", so 6060 and the six stars are what the form
  // shows in place of the stored values.
  EXPECT_EQ(sc.addressPanel().devicePortTextField->text(), "6060");
  EXPECT_EQ(sc.addressPanel().passwordTextField->text(), "******");
  EXPECT_FALSE(sc.addressPanel().deviceAddressTextField->isEnabled());
  EXPECT_FALSE(sc.addressPanel().liveButton->isEnabled());
  EXPECT_FALSE(sc.addressPanel().protocolRow->isVisibleTo(&sc));
  sc.saveButton->click();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(closed());
  // The shown port and password differ from the row's, but this does not count as a change: Back
  // closes without asking.
  sc.onNavigationBackButtonClick();
  EXPECT_TRUE(closed());
}

TEST_F(LanEditScreen, ThePlatformKeepsNeitherPlaybackNorProtocolRows) {
  Device d = device("10.0.0.2", 8000);
  // Set before open(), because the view is loaded there and its rows are shown or hidden for the
  // device.
  d->setDVRType(2);
  Screen &sc = open(d);
  EXPECT_FALSE(sc.addressPanel().playbackRow->isVisibleTo(&sc));
  EXPECT_FALSE(sc.addressPanel().protocolRow->isVisibleTo(&sc));
  EXPECT_TRUE(sc.addressPanel().liveRow->isVisibleTo(&sc));
}

TEST_F(LanEditScreen, TheFormsFollowTheNotchAndScrollOnLowScreens) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  // Each case gives the display's pixels and orientation, the window's size, and the bar height,
  // side inset and content height expected for them. The content heights fit the window's height
  // less 64 with a floor of 460: 667 gives 603 and 844 gives 780, while 390 gives 326 and is
  // raised to 460.
  struct Case {
    QSize pixels;
    Orientation orientation;
    QSize window;
    int bar, inset, contentHeight;
  } cases[] = {
      {{750, 1334}, Orientation::Portrait, {375, 667}, 64, 0, 603},
      {{1170, 2532}, Orientation::Portrait, {390, 844}, 88, 0, 780},
      {{1170, 2532}, Orientation::LandscapeRight, {844, 390}, 64, 44, 460},
      {{750, 1334}, Orientation::LandscapeLeft, {667, 375}, 64, 0, 460},
  };
  Screen &sc = open(device("10.0.0.2", 8000));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window.width());
    // Display and orientation change before the window does, so that the layout caused by the
    // resize already works with the new values.
    ScreenMetrics::setModePixelSize(c.pixels);
    ScreenMetrics::setStatusBarOrientation(c.orientation);
    nav->resize(c.window);
    sc.resize(c.window);
    // Lets the layout events that the resizes queued run before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(sc.navigationBar()->height(), c.bar);
    EXPECT_EQ(sc.addressPanel().localDeviceView->contentsMargins().left(), c.inset);
    EXPECT_EQ(sc.scrollView->geometry(),
              QRect(0, c.bar, c.window.width(), c.window.height() - c.bar));
    EXPECT_EQ(sc.scrollView->widget()->minimumHeight(), c.contentHeight);
    // QRect::right() is the last pixel inside, one less than x plus width. The 9 therefore means a
    // gap of 8: at width 844 with inset 44 the last pixel is 791.
    EXPECT_EQ(sc.saveButton->geometry().right(), c.window.width() - c.inset - 9);
  }
}

TEST_F(LanEditScreen, OpeningMakesTheScreenWhichTakesTheDeviceFromItsInput) {
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerDevicesScreens();
  Device d = device("10.0.0.9", 80);
  // The screen is not pushed on any stack, so the test owns it and deletes it through the pointer.
  std::unique_ptr<platform::ui::ViewController> made(ZQOpen(ZQModifyLocalDeviceInput{d, "", true}));
  auto *edit = dynamic_cast<Screen *>(made.get());
  ASSERT_TRUE(edit);
  // Shows that the registered maker built the real screen and that no stub took its place.
  EXPECT_FALSE(ZQStoryboard::isStub(edit));
  EXPECT_EQ(edit->deviceInfo(), d);
  EXPECT_TRUE(edit->isAutoChangeSDK());
  // Its id text finds the device in the device manager's list.
  Device listed = device("10.0.0.10", 80);
  // An id of its own, as device() gives each row 5. The null record in the input below makes the
  // screen go by the text "41".
  listed->localDeviceInfo()->rowid = 41;
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(listed);
  edit->openWith(ZQModifyLocalDeviceInput{nullptr, "41"});
  EXPECT_EQ(edit->deviceInfo(), listed);
  // The manager is shared by the whole process, so a device left in its list would turn up in
  // later tests.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(listed);
}

TEST_F(LanEditScreen, TheFisheyeSwitchStopsTheOwnersStreamsThenLogsInOverSdk3) {
  Device d = device("10.0.0.2", 8000);
  // This editor is neither pushed nor shown, so the switch has to work without any widget. The
  // check on isViewLoaded() holds it to that.
  Screen editor;
  editor.setServices(s);
  std::vector<std::string> order;
  editor.setIsAutoChangeSDK(true);
  // The owner's part is to stop the streams of the device it is given and then call complete(),
  // which lets the switch go on. The noted word tells whether it was given the same device object.
  editor.setFisheyeStopPlay([&](const Device &stopped, std::function<void()> complete) {
    order.push_back(stopped == d ? "stop" : "stop other");
    complete();
  });
  editor.switchSDKToSDK3WithDeviceInfo(d);
  EXPECT_FALSE(editor.isViewLoaded());
  EXPECT_EQ(order, std::vector<std::string>{"stop"});
  // Unlike a save from the address form, nothing is stored before the logout: the single save
  // follows the login.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"logout", "login 10.0.0.2", "save Porch 10.0.0.2 8000"}));
  EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(posts, 1);
}

}  // namespace
