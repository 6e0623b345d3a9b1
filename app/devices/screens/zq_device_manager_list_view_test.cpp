/*
 * Tests the action panel's layout, reload handling and row dispatch. Most cases open it through
 * the device manager screen with the fixture's list of devices, then read the panel's public
 * members and the fixture's records of reloads, host calls, events and toasts. Reload notices are
 * posted by hand, so each stage can be checked without a real login. The favourite group case
 * builds the panel directly over a plain widget with its own recording host.
 */
#include "app/devices/screens/zq_device_manager_list_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/foundation/zq_notification_names.h"

namespace {

using namespace devices_manager_test;
namespace rows = zq_device_manager_list;

// A cloud device with face and car import both switched on, which gives a list of ten rows, long
// enough to need scrolling on a landscape phone.
Device manyRows() {
  Device d = makeDevice(Kind::Cloud, 1, "Office NVR");
  d->cloudDeviceInfo()->isSupportFaceImport = d->cloudDeviceInfo()->isSupportCarImport = true;
  return d;
}

// Portrait and landscape, plain and notched phones and a tablet: the panel
// ends at the screen's bottom less the home bar and shows whole rows only.
TEST_F(ManagerTest, ThePanelShowsWholeRowsOnEveryScreenClass) {
  // `window` is in logical points and `mode` in physical pixels, such as 390 x 844 at three pixels
  // a point for 1170 x 2532. `inset` is the strip kept free at the bottom, `side` the margin left
  // and right.
  struct Case {
    const char *name;
    QSize window, mode;
    int inset, side;
  };
  const Case cases[] = {
      {"plain portrait", {375, 667}, {750, 1334}, 0, 0},
      {"plain landscape", {667, 375}, {1334, 750}, 0, 0},
      {"notched portrait", {390, 844}, {1170, 2532}, 34, 0},
      {"notched landscape", {844, 390}, {2532, 1170}, 21, 44},
      {"tablet portrait", {834, 1194}, {1668, 2388}, 20, 0},
  };
  devices = {manyRows()};
  for (const Case &c : cases) {
    // Set before the screen opens, because the panel reads the mode for its insets while it is
    // being built.
    platform::ui::ScreenMetrics::setModePixelSize(c.mode);
    Manager &m = open(c.window);
    m.showListClickAction(0);
    ZQDeviceManagerListView *panel = m.actionList().deviceManagerView;
    ASSERT_TRUE(panel) << c.name;
    EXPECT_EQ(panel->isLandScreen, c.window.width() > c.window.height()) << c.name;
    EXPECT_EQ(panel->deviceNameLabel->text(), "Office NVR");
    const int n = static_cast<int>(panel->rowTypes().size());
    EXPECT_EQ(n, 10) << c.name;
    const QRect frame = panel->geometry();
    const int screenHeight = m.height();
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the added one.
    EXPECT_EQ(frame.bottom() + 1, screenHeight) << c.name;
    const int visible = panel->scrollView->height();
    // The header takes 45 and each row 50, so a remainder here would mean that a row is cut off.
    EXPECT_EQ((visible - 45) % 50, 0) << c.name;
    EXPECT_EQ(frame.height(), visible + c.inset) << c.name;
    // For a notched phone in landscape, 390 - 21 - 45 leaves 324, room for 6 whole rows: 345
    // visible of 545, in a panel 366 high. In plain portrait, 667 - 45 has room for 12, so all ten
    // rows fit and 545 is the limit.
    EXPECT_EQ(visible, std::min(45 + 50 * n, 45 + 50 * ((screenHeight - c.inset - 45) / 50)))
        << c.name;
    EXPECT_EQ(panel->scrollView->widget()->height(), 45 + 50 * n) << "the rest scrolls";
    EXPECT_EQ(panel->deviceNameLabel->x(), c.side) << c.name;
    EXPECT_EQ(panel->rowOfType(rows::kLive)->x(), c.side) << c.name;
    EXPECT_EQ(panel->rowOfType(rows::kLive)->width(), m.width() - 2 * c.side) << c.name;
    EXPECT_TRUE(m.actionList().deviceManagerListBgView->isVisible());
    m.removeDeviceManagerListView();
    // The cover is removed by deferred deletion, so events must run before the panel and its
    // background are gone.
    pump();
    EXPECT_FALSE(m.actionList().deviceManagerView);
    EXPECT_FALSE(m.findChild<QWidget *>("deviceManagerListBgView"));
  }
}

TEST_F(ManagerTest, TurningTheScreenRebuildsTheOpenPanelForTheNewShape) {
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  devices = {manyRows()};
  Manager &m = open();
  m.showListClickAction(0);
  ASSERT_FALSE(m.actionList().deviceManagerView->isLandScreen);
  // The mode changes before the resize, so that the panel rebuilt for the new shape already reads
  // landscape pixels.
  platform::ui::ScreenMetrics::setModePixelSize(QSize(2532, 1170));
  menu->resize(844, 390);
  pump();
  ASSERT_TRUE(m.actionList().deviceManagerView);
  EXPECT_TRUE(m.actionList().deviceManagerView->isLandScreen);
  EXPECT_EQ(m.actionList().deviceManagerView->geometry().bottom() + 1, 390);
}

TEST_F(ManagerTest, TheSpinnerAndTheRebuildFollowOnlyThisDevicesReload) {
  plentiful = true;
  Device camera = makeDevice(Kind::Lan, 0, "Door", false);  // online in large-list mode
  Device other = makeDevice(Kind::Lan, 0, "Other", false);
  devices = {camera, other};
  Manager &m = open();
  m.showListClickAction(0);
  ZQDeviceManagerListView *panel = m.actionList().deviceManagerView;
  ASSERT_TRUE(panel);
  // The fixture records the request instead of logging in, so no start notice follows by itself
  // and there is no spinner until one is posted below.
  EXPECT_EQ(reloads, std::vector<Device>{camera}) << "online without a login: reloads at once";
  ASSERT_TRUE(panel->reloadChannelView);
  EXPECT_FALSE(panel->rowOfType(rows::kLive)) << "no channel yet";
  auto &center = platform::NotificationCenter::defaultCenter();
  // Another device's start must leave this panel alone.
  center.post(zqnotice::kEventReloadDeviceStart, nullptr, {{"deviceId", other->deviceId()}});
  EXPECT_FALSE(panel->loadingView);
  center.post(zqnotice::kEventReloadDeviceStart, nullptr, {{"deviceId", camera->deviceId()}});
  ASSERT_TRUE(panel->loadingView);
  EXPECT_TRUE(panel->loadingView->isVisible());
  EXPECT_FALSE(panel->reloadChannelView->isVisible());
  // A failed reload stops the spinner and keeps the rows.
  const auto before = panel->rowTypes();
  // Result 1 stands for a failed login: the update icon comes back and the row types stay equal to
  // the saved copy.
  center.post(zqnotice::kEventReloadDeviceEnd, nullptr,
              {{"deviceId", camera->deviceId()}, {"deviceName", "Door"}, {"result", int64_t{1}}});
  EXPECT_FALSE(panel->loadingView);
  EXPECT_TRUE(panel->reloadChannelView->isVisible());
  EXPECT_EQ(panel->rowTypes(), before);
  // A good one rebuilds the rows for the device's new state, at once.
  camera->setChannelList({makeChannel(camera, 1, true)});
  center.post(zqnotice::kEventReloadDeviceEnd, nullptr,
              {{"deviceId", other->deviceId()}, {"deviceName", "Other"}, {"result", int64_t{0}}});
  EXPECT_FALSE(panel->rowOfType(rows::kLive)) << "another device's end";
  center.post(zqnotice::kEventReloadDeviceEnd, nullptr,
              {{"deviceId", camera->deviceId()}, {"deviceName", "Door"}, {"result", int64_t{0}}});
  EXPECT_TRUE(panel->rowOfType(rows::kLive));
  // The rebuild sets the duration to 0 from 0.3, which is why the final position can be checked on
  // the next line without waiting for a slide.
  EXPECT_EQ(panel->pushListDuration, 0);
  EXPECT_EQ(panel->geometry().bottom() + 1, m.height());
}

TEST_F(ManagerTest, APanelOpenedDuringAReloadSpinsAndOutsideLargeListModeNeverReloads) {
  Device camera = makeDevice(Kind::Lan, 0, "Door", false);
  devices = {camera};
  Manager &m = open();
  m.showListClickAction(0);
  EXPECT_TRUE(reloads.empty());
  EXPECT_FALSE(m.actionList().deviceManagerView->rowOfType(rows::kReloadChannel));
  // The list mode is read while the panel is built, so the old panel is removed before the mode
  // changes and a new one is opened.
  m.JustNowRemoveDeviceManagerListView();
  plentiful = true;
  camera->setIsReloadChannel(true);
  m.showListClickAction(0);
  ASSERT_TRUE(m.actionList().deviceManagerView->loadingView);
  EXPECT_TRUE(reloads.empty()) << "the running reload is not asked again";
  // The tap reaches the row's own check: the device is still marked as reloading, so no request is
  // added.
  m.actionList().deviceManagerView->tapRow(rows::kReloadChannel);
  EXPECT_TRUE(reloads.empty());
}

TEST_F(ManagerTest, RowsRefusedWhileTheDeviceReloadsTellWhy) {
  Device cloud = makeDevice(Kind::Cloud, 0, "Cam");
  devices = {cloud};
  Manager &m = open();
  m.showListClickAction(0);
  ZQDeviceManagerListView *panel = m.actionList().deviceManagerView;
  // The flag is set only after the panel is open, so the refusal comes from the tap and not from
  // how the panel was built.
  cloud->setIsReloadChannel(true);
  panel->tapRow(rows::kNetworkTest);
  // The toast is queued on the main queue and shows up only once events have run.
  pump();
  EXPECT_TRUE(hostCalls.empty());
  EXPECT_EQ(toasts(), std::vector<std::string>{"Cam登录中，请稍后..."});
  // The refused tap still sent its usage event, because that goes out before the reload check.
  EXPECT_EQ(events, std::vector<std::string>{"um_jqview_deviceEdit_speedTest"});
  cloud->setIsReloadChannel(false);
  panel->tapRow(rows::kNetworkTest);
  ASSERT_EQ(hostCalls.size(), 1u);
  EXPECT_EQ(hostCalls[0].what, "network test");
}

// A favourite group's panel: its four rows or, for one of its channels, only
// delete, each handed to the host's favourites entry with the group; no
// device reload is asked for, whatever the list mode.
class FavoritePanelHost : public ZQDeviceManagerListViewDelegate {
 public:
  // Answers every type, so a row that stays silent was stopped by the panel and not by its host.
  bool answersRow(int) const override { return true; }
  void onLiveButtonClickWithFavoritesInfo(const Favorite &g) override { record("live", g); }
  void onEditButtonClickWithFavoritesInfo(const Favorite &g) override { record("edit", g); }
  void onRenameButtonClickWithFavoritesInfo(const Favorite &g) override { record("rename", g); }
  void onDeleteButtonClickWithFavoritesInfo(const Favorite &g) override { record("delete", g); }
  // Records a favourite's delete that went to the device entry by mistake; the exact comparison of
  // `calls` would then fail.
  void onDeleteButtonClickWithDeviceInfo(const Device &) override { calls.push_back("device"); }
  void record(const char *what, const Favorite &g) {
    calls.push_back(std::string(what) + " " + (g ? g->favoritesName : "?"));
  }
  std::vector<std::string> calls;
};

TEST_F(ManagerTest, AFavoriteGroupsPanelOffersItsRowsToTheFavouritesEntries) {
  plentiful = true;
  // Declared before both panels and so destroyed after them. Each panel on the stack leaves its
  // parent's list of children first, and the cover never deletes it.
  QWidget cover;
  cover.resize(390, 844);
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = "Home";
  FavoritePanelHost host;
  {
    ZQDeviceManagerListView panel(group, false, &cover);
    panel.delegate = &host;
    EXPECT_EQ(panel.rowTypes(),
              (std::vector<int>{rows::kLive, rows::kEdit, rows::kRename, rows::kDelete}));
    // The share row is not part of a group's panel, so this fifth tap must add nothing to the
    // recorded calls.
    for (int type : {rows::kLive, rows::kEdit, rows::kRename, rows::kDelete, rows::kShare})
      panel.tapRow(type);
    EXPECT_EQ(panel.rowOfType(rows::kRename)->findChild<QLabel *>("title")->text(), "重命名");
    // The row's button, over the title, is named by it.
    EXPECT_EQ(panel.rowOfType(rows::kRename)->findChild<QPushButton *>("button")->accessibleName(),
              "重命名");
  }
  // Set before the second panel is made, since the rows are chosen in the constructor.
  group->isChannelFavorites = true;
  ZQDeviceManagerListView channel(group, false, &cover);
  channel.delegate = &host;
  EXPECT_EQ(channel.rowTypes(), std::vector<int>{rows::kDelete});
  channel.tapRow(rows::kLive);
  channel.tapRow(rows::kDelete);
  // Four calls come from the group's panel and one from the channel's; the tap on live there is
  // dropped because only delete is shown.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"live Home", "edit Home", "rename Home",
                                                  "delete Home", "delete Home"}));
  EXPECT_TRUE(reloads.empty());
  // Favourite rows are dispatched before the usage event is looked up, so none is sent.
  EXPECT_TRUE(events.empty());
}

}  // namespace
