#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

using CloudScreen = ZQModifyCloudDeviceViewController;
using CloudDevice = CloudScreen::Device;
using CloudHandler = ZQModifyCloudDeviceServices::Handler;

// The screen over a root screen, on a device of the test's making; the
// cloud, the device manager and the stores record their calls and the
// queues run inline.
class CloudEditScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerDevicesScreens();
    token = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kEventModifyDevice, [this](const platform::Notification &) { ++posts; });
    s.renameOwn = [this](const std::string &, const std::string &, const std::string &name,
                         CloudHandler, CloudHandler ok) {
      calls.push_back("rename " + name);
      ok(QMTKHttpResponse{});
    };
    s.logout = [this](const CloudDevice &, ZQError &) { calls.push_back("logout"); };
    s.loginQuickAdd = [this](const CloudDevice &, ZQError &) { calls.push_back("login"); };
    s.markUsing = [](const CloudDevice &) {};
    s.reload = [this](const CloudDevice &, std::function<void(int32_t)> done) {
      calls.push_back("reload");
      done(0);
    };
    s.detect = [](const CloudDevice &) {};
    s.readProtocol = [this](const ZQDeviceInfoBean &) { return stored; };
    s.writeProtocol = [this](const std::string &p, const ZQDeviceInfoBean &) {
      calls.push_back("store " + p);
      stored = p;
    };
    s.writeStreams = [this](int32_t l, int32_t r, const ZQDeviceInfoBean &) {
      calls.push_back("streams " + std::to_string(l) + " " + std::to_string(r));
    };
    s.saveQuickAddRow = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &) { return true; };
    s.updateChannels = [](const CloudDevice &) {};
    s.updateFavoritesNames = [](const CloudDevice &) {};
    s.background = [](std::function<void()> w) { w(); };
    s.main = [](std::function<void()> w) { w(); };
  }
  void TearDown() override {
    delete nav;
    platform::mainQueue()->drain();
    BaseScreensTest::TearDown();
  }
  // The real device screens for these tests only: others read stand-ins.
  platform::ui::ScreenRegistry::Scoped registrations_;

  static CloudDevice device(int32_t dvrType, bool quick = false, bool shared = false) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->uid = "ann";
    cloud->serialNumber = "SN0001";
    cloud->deviceJqName = "jq-SN0001";
    cloud->deviceName = "Gate";
    cloud->DVRType = dvrType;
    cloud->sdkTypeProtocol = "SDK3";
    cloud->isFastAddDevice = quick;
    cloud->deviceUserName = "admin";
    cloud->dynamicPassword = "Secret2026";
    d->setCloudDeviceInfo(cloud);
    if (shared) d->setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
    d->setSdkType("SDK3");
    return d;
  }
  CloudScreen &open(const CloudDevice &d) {
    nav = new ZQBaseNavigationController;
    nav->resize(390, 844);
    nav->pushViewController(new ZQBaseViewController, false);
    screen = dynamic_cast<CloudScreen *>(ZQOpen(ZQModifyCloudDeviceInput{d}));
    EXPECT_TRUE(screen);
    screen->setServices(s);
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
    return *screen;
  }
  bool closed() {
    return platform::ui::pumpUntil([&] { return nav->viewControllers().size() == 1; }, 5);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  static void choose(QMenu *sheet, const QString &text) {
    ASSERT_TRUE(sheet);
    for (QAction *a : sheet->actions())
      if (a->text() == text) return a->trigger();
    FAIL() << text.toStdString();
  }
  static void press(QMessageBox *box, const char *text) {
    ASSERT_TRUE(box);
    for (QAbstractButton *b : box->buttons())
      if (b->text() == QString::fromUtf8(text)) return b->click();
    FAIL() << text;
  }

  ZQModifyCloudDeviceServices s;
  ZQBaseNavigationController *nav = nullptr;
  CloudScreen *screen = nullptr;
  std::vector<std::string> calls;
  std::string stored = "SDK3";
  int posts = 0;
  platform::ObserverToken token;
};

TEST_F(CloudEditScreen, RowsAndValuesByKind) {
  struct Case {
    const char *name;
    CloudDevice device;
    bool protocol, account, channels, playback;
  } cases[] = {
      {"own recorder", device(1), true, false, true, true},
      {"shared recorder", device(1, false, true), true, false, false, true},
      {"own camera", device(0), true, false, false, true},
      {"quick add", device(0, true), false, true, false, true},
      {"platform", device(2), false, false, false, false},
  };
  for (const Case &c : cases) {
    CloudScreen &sc = open(c.device);
    EXPECT_EQ(sc.sdkTypeView->isVisibleTo(&sc), c.protocol) << c.name;
    EXPECT_EQ(sc.quickAddDeviceAccountView->isVisibleTo(&sc), c.account) << c.name;
    EXPECT_EQ(sc.quickAddDevicePwdView->isVisibleTo(&sc), c.account) << c.name;
    EXPECT_EQ(sc.deviceChannelVersionView->isVisibleTo(&sc), c.channels) << c.name;
    EXPECT_EQ(sc.playBackView->isVisibleTo(&sc), c.playback) << c.name;
    EXPECT_FALSE(sc.deviceVersionView->isVisibleTo(&sc)) << c.name;
    EXPECT_FALSE(sc.QrCodeTextField->isEnabled()) << c.name;
    EXPECT_EQ(sc.QrCodeTextField->text(), "SN0001") << c.name;
    delete nav;
    nav = nullptr;
  }
  CloudScreen &quick = open(device(0, true));
  EXPECT_EQ(quick.quickAdddeviceAccount->text(), "admin");
  EXPECT_EQ(quick.quickAddDevicePasswd->echoMode(), QLineEdit::Password);
  EXPECT_EQ(quick.liveLabel->text(), QString::fromUtf8("自动"));
  EXPECT_EQ(quick.playbackLabel->text(), QString::fromUtf8("流畅"));
}

TEST_F(CloudEditScreen, TheNameTakes64CharactersAndTheCodeIsNotTyped) {
  CloudScreen &sc = open(device(0));
  sc.deviceNameTextField->clear();
  QTest::keyClicks(sc.deviceNameTextField, QString(65, 'n'));
  EXPECT_EQ(sc.deviceNameTextField->text().size(), 64);
  sc.deviceNameTextField->setText(QString(70, 'm'));
  EXPECT_EQ(sc.deviceNameTextField->text().size(), 64);
  // Shown only; were it typed in, it would stop at 25.
  EXPECT_FALSE(sc.QrCodeTextField->isEnabled());
  sc.QrCodeTextField->setEnabled(true);
  sc.QrCodeTextField->clear();
  QTest::keyClicks(sc.QrCodeTextField, QString(30, '7'));
  EXPECT_EQ(sc.QrCodeTextField->text().size(), 25);
}

TEST_F(CloudEditScreen, SavingUnchangedPopsWithoutARequest) {
  CloudScreen &sc = open(device(1));
  sc.saveButton->click();
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls, (std::vector<std::string>{"streams 4 3"}));
  EXPECT_EQ(posts, 1);
}

TEST_F(CloudEditScreen, ChoicesReachTheSaveAndARenameTheCloud) {
  CloudScreen &sc = open(device(1));
  sc.onLiveButtonClick();
  choose(sc.liveSheet, QString::fromUtf8("高清"));
  EXPECT_EQ(sc.liveLabel->text(), QString::fromUtf8("高清"));
  sc.onProtocolButtonClick();
  choose(sc.protocolSheet, QString::fromUtf8("旧设备私有协议"));
  sc.deviceNameTextField->setText("Yard");
  sc.saveButton->click();
  EXPECT_TRUE(closed());
  EXPECT_EQ(calls,
            (std::vector<std::string>{"rename Yard", "streams 1 3", "store SDK2", "reload"}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"保存成功！"});
}

TEST_F(CloudEditScreen, BadInputIsRefusedBeforeAnythingIsSent) {
  CloudScreen &own = open(device(0));
  own.deviceNameTextField->setText("   ");
  own.saveButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"设备名不能为空"});
  delete nav;
  nav = nullptr;
  presenter->clear();
  CloudScreen &quick = open(device(0, true));
  quick.quickAddDevicePasswd->clear();
  quick.saveButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"不能为空"});
  EXPECT_TRUE(calls.empty());
}

TEST_F(CloudEditScreen, BackAsksOnlyAfterAChange) {
  CloudScreen &sc = open(device(0));
  sc.onNavigationBackButtonClick();
  EXPECT_TRUE(closed());
  delete nav;
  nav = nullptr;
  CloudScreen &changed = open(device(0));
  changed.deviceNameTextField->setText("Yard");
  changed.onNavigationBackButtonClick();
  ASSERT_TRUE(changed.saveAlertView);
  press(changed.saveAlertView, "不保存");
  EXPECT_TRUE(closed());
  EXPECT_TRUE(calls.empty());
}

TEST_F(CloudEditScreen, AProtocolChangeDuringATalkAsksAndCancelKeepsEverything) {
  CloudDevice d = device(1);
  d->setIsOpenVoiceIntercom(true);
  CloudScreen &sc = open(d);
  sc.onProtocolButtonClick();
  choose(sc.protocolSheet, QString::fromUtf8("旧设备私有协议"));
  sc.saveButton->click();
  ASSERT_TRUE(sc.stopVoiceIntercomAlert);
  press(sc.stopVoiceIntercomAlert, "取消");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(stored, "SDK3");
  EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, "SDK3");
}

TEST_F(CloudEditScreen, TheChannelRowOpensTheChannelFirmwareList) {
  CloudScreen &sc = open(device(1));
  sc.deviceChannelVersionButton->click();
  ASSERT_EQ(nav->viewControllers().size(), 3);
  EXPECT_EQ(nav->topViewController()->identifier(), "ZQUpgradeChannelVersionViewController");
  EXPECT_TRUE(zqInputOf<ZQUpgradeChannelVersionInput>(nav->topViewController()));
}

}  // namespace

namespace {

TEST_F(CloudEditScreen, TheFisheyeSwitchStopsTheStreamsThenMovesToSdk3) {
  stored = "SDK2";
  CloudDevice d = device(0);
  std::string postedId;
  platform::ObserverToken fisheye = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventModifyDevice, [&](const platform::Notification &n) {
        postedId = n.userInfo.value(zqnotice::kKeyLoginDeviceId).asString();
      });
  auto *worker = new CloudScreen;  // never shown
  worker->setServices(s);
  worker->setIsAutoChangeSDK(true);
  worker->setFisheyeStopPlay([this](const CloudDevice &, std::function<void()> done) {
    calls.push_back("stop streams");
    done();
  });
  worker->switchSDKToSDK3WithDeviceInfo(d);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"stop streams", "streams 4 3", "store SDK3", "reload"}));
  EXPECT_EQ(postedId, d->deviceId());
  EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, "SDK3");
  delete worker;
}

}  // namespace
