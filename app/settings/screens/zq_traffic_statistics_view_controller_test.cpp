// The traffic screen over a store in a scratch database: its six figures,
// the clear confirmation (delete and cancel), the change notification and
// the insets of ordinary, notched and tablet screens.
#include "app/settings/screens/zq_traffic_statistics_view_controller.h"

#include <QAbstractButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/settings/screens/settings_screens.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using TrafficDao = zqsettings::ZQNetworkTrafficDao;

// Gives each test its own database and store, installed as the screen's override, and a navigation
// stack to push the screen on.
class TrafficScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The static makes registration happen once per process, although SetUp runs for each test.
    static const bool once = (registerTrafficScreens(), true);
    (void)once;
    db = std::make_unique<ZQDataBase>(scratch.folder.path() + "/traffic");
    // The second check reads the wifi member when it is called, so a test can flip the flag
    // between two records and send the next one to the mobile figures.
    dao = std::make_shared<TrafficDao>(
        *db, TrafficDao::Reachability{[] { return true; }, [this] { return !wifi; }});
    ZQTrafficStatisticsViewController::useStore(dao);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->show();
  }
  // The order matters: the stack goes first with its screens, then queued work is drained while
  // the store still exists. The override must be cleared too, or the static pointer would keep the
  // store alive past the database it was built on.
  void TearDown() override {
    nav.reset();
    platform::mainQueue()->drain();
    ZQTrafficStatisticsViewController::useStore(nullptr);
    dao.reset();
    db.reset();
    BaseScreensTest::TearDown();
  }
  // Creates the screen by its identifier and loads the view at once, so the figures can be read as
  // soon as this returns. Null when the identifier yields another type.
  ZQTrafficStatisticsViewController *open() {
    auto *screen = dynamic_cast<ZQTrafficStatisticsViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
            "ZQTrafficStatisticsViewController"));
    if (!screen) return nullptr;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    return screen;
  }
  // Wi-Fi comes first, then mobile, each as today, month, all. Expected lists must follow this
  // order.
  static std::vector<std::string> figures(ZQTrafficStatisticsViewController *s) {
    std::vector<std::string> out;
    for (QLabel *l :
         {s->todayWifiTrafficLabel, s->monthWifiTrafficLabel, s->allWifiTrafficLabel,
          s->todayMobileTrafficLabel, s->monthMobileTrafficLabel, s->allMobileTrafficLabel})
      out.push_back(l->text().toStdString());
    return out;
  }
  // Finds the button by its text, not its position. A failed assertion leaves only this helper,
  // not the calling test.
  static void answer(ZQTrafficStatisticsViewController *s, const QString &button) {
    ASSERT_TRUE(s->clearAlert);
    for (QAbstractButton *b : s->clearAlert->buttons())
      if (b->text() == button) b->click();
  }

  bool wifi = true;
  std::unique_ptr<ZQDataBase> db;
  std::shared_ptr<TrafficDao> dao;
  std::unique_ptr<ZQBaseNavigationController> nav;
};

TEST_F(TrafficScreen, WithNothingRecordedEveryFigureIsZero) {
  auto *s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(figures(s), std::vector<std::string>(6, "0.00 B"));
  // The labels start out as "0.00 B" anyway, but the tip starts empty, so its text shows that
  // loadData ran.
  EXPECT_TRUE(s->tipLabel->text().startsWith("流量统计只计算本应用"))
      << s->tipLabel->text().toStdString();
  EXPECT_EQ(s->navigationTitleLabel->text(), "流量统计");
}

// 1536 bytes are 1536 / 1024 = 1.50 KB on Wi-Fi, and 5 << 20 bytes are 5.00 MB on mobile. Both are
// recorded just now, so day, month and total agree.
TEST_F(TrafficScreen, ShowsTheStoresFiguresAndClearsOnlyOnDelete) {
  dao->recordByteSize(1536);
  wifi = false;
  dao->recordByteSize(int64_t(5) << 20);
  auto *s = open();
  ASSERT_TRUE(s);
  const std::vector<std::string> shown = {"1.50 KB", "1.50 KB", "1.50 KB",
                                          "5.00 MB", "5.00 MB", "5.00 MB"};
  EXPECT_EQ(figures(s), shown);

  s->clearDataButton->click();
  ASSERT_TRUE(s->clearAlert);
  EXPECT_EQ(s->clearAlert->windowTitle(), "系统提示");
  EXPECT_EQ(s->clearAlert->text(), "确定清空流量统计数据吗？");
  ASSERT_EQ(s->clearAlert->buttons().size(), 2);
  answer(s, "取消");
  EXPECT_EQ(figures(s), shown);
  // Reads the store itself, to show that cancelling left the mobile total alone and not just the
  // labels.
  EXPECT_EQ(dao->allByteSize(1), int64_t(5) << 20);

  s->clearDataButton->click();
  answer(s, "删除");
  EXPECT_EQ(figures(s), std::vector<std::string>(6, "0.00 B"));
  // The table still holds two rows after the clear, so zero figures do not mean an empty table.
  EXPECT_EQ(db->count(zqTableSpec<zqsettings::ZQNetworkTrafficBean>()), 2);
}

TEST_F(TrafficScreen, TheChangeNotificationReadsTheFiguresAgain) {
  auto *s = open();
  ASSERT_TRUE(s);
  dao->recordByteSize(2048);
  EXPECT_EQ(s->todayWifiTrafficLabel->text(), "0.00 B");  // no refresh by itself
  platform::NotificationCenter::defaultCenter().post(
      zqnotice::kNotificationZQNetworkTrafficChanged);
  // Waits with a limit, so the test does not depend on the notification being delivered inside
  // post.
  EXPECT_TRUE(
      platform::ui::pumpUntil([&] { return s->todayWifiTrafficLabel->text() == "2.00 KB"; }, 5));
}

TEST(ZQTrafficStatisticsInsets, NotchedTabletAndOrdinaryScreens) {
  using I = ZQTrafficStatisticsInsets;
  struct Case {
    std::optional<QSize> mode;
    int orientation;
    std::optional<I> insets;
  };
  // The insets are listed as bar height, left, right, bottom. The last case has an unlisted
  // orientation and expects no value at all.
  const Case cases[] = {
      {QSize(750, 1334), 1, I{64, 0, 0, 0}},     {QSize(1125, 2436), 1, I{88, 0, 0, 34}},
      {QSize(1125, 2436), 2, I{88, 0, 0, 34}},   {QSize(1125, 2436), 3, I{64, 44, 44, 21}},
      {QSize(1284, 2778), 4, I{64, 44, 44, 21}}, {QSize(2048, 2732), 1, I{64, 0, 0, 20}},
      {QSize(1668, 2388), 3, I{64, 0, 0, 20}},   {std::nullopt, 1, I{64, 0, 0, 0}},
      {QSize(1125, 2436), 0, std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(I::forScreen(c.mode, c.orientation), c.insets)
        << (c.mode ? c.mode->width() : 0) << " " << c.orientation;
}

TEST_F(TrafficScreen, ANotchedPhoneGetsTheTallBarAndTheBottomInset) {
  // The mode has to be set before the screen is laid out, since the insets are worked out from it.
  // 375 x 812 is this mode divided by three.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  nav->resize(375, 812);
  auto *s = open();
  ASSERT_TRUE(s);
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(s->navigationBar()->barHeight(), 88);
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
  EXPECT_EQ(s->clearDataButton->geometry().bottom() + 1, s->height() - 34);
  EXPECT_GT(s->tipLabel->height(), 0);
  EXPECT_LT(s->tipLabel->geometry().bottom(), s->clearDataButton->geometry().top());
}

}  // namespace
