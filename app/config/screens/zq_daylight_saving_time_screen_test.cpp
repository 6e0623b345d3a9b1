// The daylight-saving page offscreen, read back from its widgets: first use,
// the boundary picker's refusal of equal months, the switch greying the
// rows, the offset choices, and what each flow's save or close leaves in
// the settings store and posts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_daylight_saving_time_view_controller.h"
#include "app/config/zq_dst_tables.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using Screen = ZQDaylightSavingTimeViewController;

// Runs the page in a real navigation controller over a root stub, with the store, the zone and the
// background queue replaced. A page that has left is therefore seen as a controller count of 1.
class DaylightSavingScreenTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The page as a Chinese desktop reads it, whatever the test's own locale.
    platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
    registerKitScreens();
    registerConfigScreens();
    platform::ui::Animations::setInstant(true);
    // These must be in place before a page is opened: the page copies the services in its initData
    // and does not look at the static ones again.
    ZQDSTServices s;
    s.storage = &store;
    s.zone = [] { return int64_t{21}; };
    // Work for the background is collected and not run, so an empty list proves that nothing was
    // to be sent to a camera.
    s.background = [this](std::function<void()> w) { tasks.push_back(std::move(w)); };
    Screen::services() = s;
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    nav->pushViewController(new ZQStubViewController("root"), false);
    nav->show();
    // Keeps the user info of each ADDDEVICE note, so a test can check both the count and the
    // contents.
    addDevice = platform::NotificationCenter::defaultCenter().addObserver(
        "ADDDEVICE", [this](const platform::Notification &n) { posted.push_back(n.userInfo); });
  }
  void TearDown() override {
    // The observer's lambda writes into this fixture, so its token is given up first, before the
    // page and the queue are wound down.
    addDevice = {};
    delete nav;
    // The services are static and point to this fixture's store and task list; left in place they
    // would reach the next test as dangling pointers.
    Screen::services() = ZQDSTServices{};
    platform::mainQueue()->drain();
    platform::Localizer::resetPreferredLanguages();
    BaseScreensTest::TearDown();
  }
  // Opens the page as one of the two flows does. Only the local network flow carries a user name
  // and a password, which its save must pass on in the ADDDEVICE note.
  Screen *open(bool wifi, std::shared_ptr<ZQDeviceInfoBean> device = nullptr) {
    ZQDaylightSavingInput input{
        wifi ? ZQDaylightSavingOrigin::WiFiSetUp : ZQDaylightSavingOrigin::LanAdd, device};
    if (!wifi) {
      input.userName = "admin";
      input.password = "pw1";
    }
    auto *screen = dynamic_cast<Screen *>(ZQOpen(input));
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    // Lets the queued work of the push run, so that the views are built and laid out before a test
    // reads them.
    platform::ui::pumpFor(0.02);
    return screen;
  }
  // Asks the table for the cell, so a test reads what the table shows now; fetch it again after a
  // reload, since cells are reused.
  static ZQDaylightSavingTimeCell *cell(Screen *s, int section, int row) {
    return dynamic_cast<ZQDaylightSavingTimeCell *>(
        s->tableView->cellForRowAtIndexPath({section, row}));
  }
  // Looks through all calls recorded so far for a toast with exactly this text, whatever came
  // after it.
  bool toasted(const std::string &text) const {
    for (const auto &c : presenter->calls())
      if (c.what == "toast" && c.text == text) return true;
    return false;
  }
  // A camera with a serial number but no address and no login. The serial number is the key by
  // which its pending rule is read back.
  static std::shared_ptr<ZQDeviceInfoBean> offlineCamera() {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->serialNumber = "SN-DST";
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(row);
    return d;
  }

  ZQBaseNavigationController *nav = nullptr;
  std::vector<std::function<void()>> tasks;
  std::vector<platform::UserInfo> posted;
  platform::ObserverToken addDevice;
};

}  // namespace

// With nothing in the store the page shows the built-in rule: switched on, March to October, 60
// minutes. The Wi-Fi flow shows OK and hides the back button.
TEST_F(DaylightSavingScreenTest, FirstUseShowsTheDefaultRuleAndTheWiFiFlowsButtons) {
  Screen *s = open(true, offlineCamera());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->tableView->numberOfSections(), 3);
  EXPECT_EQ(s->tableView->numberOfRowsInSection(1), 3);
  EXPECT_TRUE(cell(s, 0, 0)->isEnable->isVisible());
  EXPECT_TRUE(cell(s, 0, 0)->isEnable->isOn());
  EXPECT_EQ(cell(s, 0, 0)->titleLabel->text(), "启用夏令时");
  EXPECT_EQ(cell(s, 1, 0)->titleLabel->text(), "夏令时时间段");
  EXPECT_FALSE(cell(s, 1, 0)->detailLabel->isVisible());
  EXPECT_EQ(cell(s, 1, 1)->detailLabel->text(), "Mar last Sun 01:00");
  EXPECT_EQ(cell(s, 1, 2)->detailLabel->text(), "Oct last Sun 02:00");
  EXPECT_EQ(cell(s, 1, 1)->leftConstraint, 30);
  EXPECT_EQ(cell(s, 2, 0)->detailLabel->text(), "60分钟");
  EXPECT_TRUE(s->okButton()->isVisible());
  EXPECT_FALSE(s->navigationLeftButton->isVisible());
  EXPECT_TRUE(toasted("设备添加成功，请进行时间设置"));
}

TEST_F(DaylightSavingScreenTest, EqualMonthsAreRefusedAndThePickerStaysOpen) {
  Screen *s = open(false);
  ASSERT_TRUE(s);
  s->didSelectRowAtIndexPath(s->tableView, {1, 1});
  ZQDoubleTimePickerView *picker = s->doublePickerView();
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->firstData(), zqDSTPickerColumns());
  // The rows count from zero: 2 is March, 4 the last week, 0 Sunday and 1 the hour, which together
  // read "Mar last Sun 01:00".
  EXPECT_EQ(picker->firstPickerReturnData(), (ZQDSTRows{2, 4, 0, 1}));
  EXPECT_EQ(picker->secondPickerReturnData(), (ZQDSTRows{9, 4, 0, 2}));
  // Both boundaries have month row 5. The different weeks, days and hours do not help: the month
  // alone decides the refusal.
  picker->doubleConfirmBlockWithData({5, 0, 1, 2}, {5, 1, 2, 3});
  EXPECT_TRUE(toasted("开始时间与结束时间不能处于同一月份"));
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(cell(s, 1, 1)->detailLabel->text(), "Mar last Sun 01:00");
  // An end month earlier in the year is fine.
  picker->doubleConfirmBlockWithData({10, 0, 1, 2}, {1, 4, 6, 23});
  // Row 10 is November and row 1 February, so the period runs over the new year, and the rule is
  // taken and the picker closed.
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(cell(s, 1, 1)->detailLabel->text(), "Nov 1st Mon 02:00");
  EXPECT_EQ(cell(s, 1, 2)->detailLabel->text(), "Feb last Sat 23:00");
}

TEST_F(DaylightSavingScreenTest, OffsetPickerOffersFourChoicesAndOpensOnTheRulesOffset) {
  Screen *s = open(false);
  ASSERT_TRUE(s);
  s->didSelectRowAtIndexPath(s->tableView, {2, 0});
  ZQTimePickerView *picker = s->timePickerView();
  ASSERT_TRUE(picker->isVisible());
  ASSERT_EQ(picker->data().size(), 1u);
  EXPECT_EQ(picker->data()[0], (std::vector<std::string>{"30分钟", "60分钟", "90分钟", "120分钟"}));
  // It opens on the rule's offset, on the wheel and as OK hands it over.
  EXPECT_EQ(picker->pickView->selectedRowInComponent(0), 1);
  EXPECT_EQ(picker->selectData(), (ZQTimePickerView::Rows{1}));
  // Row 2 stands for 90 minutes. The callback is called directly, as the picker does on OK.
  picker->confirmBlockWithData({2});
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(s->offset, 90);
  EXPECT_EQ(cell(s, 2, 0)->detailLabel->text(), "90分钟");
  // Opened again, on the offset now chosen; Cancel keeps it.
  s->didSelectRowAtIndexPath(s->tableView, {2, 0});
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->pickView->selectedRowInComponent(0), 2);
  picker->cancelBlock();
  EXPECT_EQ(s->offset, 90);
}

TEST_F(DaylightSavingScreenTest, SwitchOffGreysTheRowsAndTheLanSaveStoresItAndPostsAddDevice) {
  Screen *s = open(false);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->okButton()->isVisible());
  EXPECT_EQ(s->navigationRightButton->text(), "保存");
  // A real click, so the whole path is tested: the switch, the cell's changeValue, the page's
  // changeEnableSwitch and the reload.
  QTest::mouseClick(cell(s, 0, 0)->isEnable, Qt::LeftButton);
  EXPECT_FALSE(s->timeBean->isTimeConfigEnable);
  EXPECT_TRUE(cell(s, 1, 1)->detailLabel->styleSheet().contains("#b2b2b2"));
  // With the rule off, taps on a boundary and on the offset must open nothing. The cover is made
  // hidden on first use, so asking for it here does not show it.
  s->didSelectRowAtIndexPath(s->tableView, {1, 1});
  s->didSelectRowAtIndexPath(s->tableView, {2, 0});
  EXPECT_FALSE(s->timePickerViewBackgroundView()->isVisible());

  s->navigationRightButton->click();
  platform::ui::pumpFor(0.02);
  // The rule is read back from its archive in the store, not from the page, which has left by now.
  auto stored = yyUnarchive<ZQSystemTimeBean>(store.defaults().object("TimeBeanSetting"));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->isTimeConfigEnable);
  EXPECT_EQ(stored->zone, 21);
  EXPECT_EQ(zqDSTBoundaryText(*stored->startTime()), "Mar last Sun 01:00");
  ASSERT_EQ(posted.size(), 1u);
  // The note nests its values under the key "sender.userInfo".
  const platform::Value &info = posted[0].value("sender.userInfo");
  EXPECT_TRUE(info["isLocalDevice"].asBool());
  EXPECT_EQ(info["userName"].asString(), "admin");
  EXPECT_EQ(info["password"].asString(), "pw1");
  EXPECT_EQ(nav->viewControllers().size(), 1);
  // The local network flow only stores the rule and posts the note; sending to a camera belongs to
  // the Wi-Fi flow.
  EXPECT_TRUE(tasks.empty());
}

TEST_F(DaylightSavingScreenTest, WiFiCloseConfirmedLeavesWithoutStoring) {
  Screen *s = open(true, offlineCamera());
  ASSERT_TRUE(s);
  s->navigationRightButton->click();
  ASSERT_TRUE(s->closeAlert);
  EXPECT_EQ(s->closeAlert->text(), "关闭后您可前往【远程配置】->【时间设置】中修改");
  // The box deletes itself when it closes, so it is held by a pointer that turns null by then.
  QPointer<QMessageBox> alert = s->closeAlert;
  alert->findChild<QAbstractButton *>("confirmButton")->click();
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(nav->viewControllers().size(), 1);
  // Confirming the close goes straight to the root without a save: neither the store nor the
  // observer sees anything.
  EXPECT_TRUE(store.defaults().object("TimeBeanSetting").isNull());
  EXPECT_TRUE(posted.empty());
}

TEST_F(DaylightSavingScreenTest, WiFiOkForAnOfflineCameraKeepsTheRulePending) {
  Screen *s = open(true, offlineCamera());
  ASSERT_TRUE(s);
  s->okButton()->click();
  platform::ui::pumpFor(0.02);
  EXPECT_EQ(nav->viewControllers().size(), 1);
  EXPECT_FALSE(store.defaults().object("TimeBeanSetting").isNull());
  // Besides the general setting, the rule is kept under the camera's serial number until it can be
  // sent.
  auto pending = store.readSystemTimeBeanWithDeviceJqName("SN-DST");
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->timeOffset, 60);
  // Offline: nothing is sent now; the next login sends it.
  EXPECT_TRUE(tasks.empty());
  EXPECT_TRUE(posted.empty());
}

TEST_F(DaylightSavingScreenTest, StoredRuleOutsideTheTablesShowsTheDefault) {
  // The start lies outside the tables and 45 minutes is not one of the choices, while the end is
  // valid. The page must drop the whole rule, not mend single fields: the switch shows on although
  // the stored rule is off.
  ZQSystemTimeBean bad;
  bad.isTimeConfigEnable = false;
  bad.startTimeValue = ZQDSTTimeConfigBean::with(14, 9, 8, 30);
  bad.endTimeValue = ZQDSTTimeConfigBean::with(10, 5, 0, 2);
  bad.timeOffset = 45;
  store.defaults().set("TimeBeanSetting", yyArchive(bad));
  Screen *s = open(false);
  ASSERT_TRUE(s);
  EXPECT_TRUE(cell(s, 0, 0)->isEnable->isOn());
  EXPECT_EQ(cell(s, 1, 1)->detailLabel->text(), "Mar last Sun 01:00");
  EXPECT_EQ(cell(s, 2, 0)->detailLabel->text(), "60分钟");
}

// The page in English and in Chinese: each reads in its language alone,
// its rules, rows, buttons, pickers and note; the English page holds no
// Chinese character.
TEST_F(DaylightSavingScreenTest, ThePageReadsInOneLanguage) {
  struct Case {
    const char *language;
    const char *enable, *start, *offset, *ok, *note;
  } cases[] = {
      {"en-US", "Daylight saving time", "Starts", "60 min", "OK",
       "Device added. Please set its time."},
      {"zh-Hans-CN", "启用夏令时", "夏令时开始时间", "60分钟", "确定",
       "设备添加成功，请进行时间设置"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before the page opens, because most texts are looked up while the views
    // are being built.
    platform::Localizer::setPreferredLanguages({c.language});
    // Without this, toasted would also search the calls of the language before.
    presenter->clear();
    Screen *s = open(true, offlineCamera());
    ASSERT_TRUE(s);
    EXPECT_EQ(cell(s, 0, 0)->titleLabel->text(), c.enable);
    EXPECT_EQ(cell(s, 1, 1)->titleLabel->text(), c.start);
    EXPECT_EQ(cell(s, 1, 1)->detailLabel->text(), "Mar last Sun 01:00");
    EXPECT_EQ(cell(s, 2, 0)->detailLabel->text(), c.offset);
    EXPECT_EQ(s->okButton()->text(), c.ok);
    EXPECT_TRUE(toasted(c.note));
    // The pickers' titles as well, and every text the page shows.
    s->doublePickerView();
    s->timePickerView();
    if (std::string(c.language) == "en-US") {
      // Searches hidden widgets too, so the pickers built just above are covered although they
      // were not opened.
      for (QWidget *w : s->findChildren<QWidget *>()) {
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) text = l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) text = b->text();
        // The range 4E00 to 9FFF is the main Unicode block of Chinese characters.
        for (QChar ch : text)
          EXPECT_FALSE(ch.unicode() >= 0x4e00 && ch.unicode() <= 0x9fff)
              << w->metaObject()->className() << " " << text.toStdString();
      }
      ASSERT_TRUE(s->navigationBar());
      EXPECT_EQ(s->navigationBar()->titleLabel->text(), "Time settings");
    }
    // Brings the controller back to its root, so the next language starts with a newly built page.
    nav->popViewControllerAnimated(false);
    platform::ui::pumpFor(0.02);
  }
}
