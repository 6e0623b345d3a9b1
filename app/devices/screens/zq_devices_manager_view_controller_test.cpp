#include "app/devices/screens/zq_devices_manager_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/foundation/zq_notification_names.h"

namespace {

using namespace devices_manager_test;

TEST_F(ManagerTest, TheSideMenusSectionOpensTheManagerAtItsRoot) {
  Manager &m = open();
  EXPECT_FALSE(ZQStoryboard::isStub(nav));
  EXPECT_EQ(m.identifier(), "ZQDevicesManagerViewController");
  std::unique_ptr<platform::ui::ViewController> alone(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQDevicesManagerViewController"));
  EXPECT_TRUE(dynamic_cast<Manager *>(alone.get()));
}

TEST_F(ManagerTest, EachRowShowsItsDevicesKindStateTypeAndWifi) {
  Device demo = makeDevice(Kind::Demo, 0, "Demo", false);
  Device lan = makeDevice(Kind::Lan, 0, "Front Camera");
  lan->setWiFiSignal(100, "home");
  lan->upgradeInfo()->setIsNewFirmwareVersion(true);
  Device offline = makeDevice(Kind::Lan, 1, "Garage", false);
  offline->upgradeInfo()->setIsNewFirmwareVersion(true);
  Device acs = makeDevice(Kind::Cloud, 10, "Door");
  Device single = singleChannelShare("Shared channel", 1, 2);
  Device quick = makeDevice(Kind::QuickAdd, 0, "Quick");
  quick->upgradeInfo()->setIsNewFirmwareVersion(true);
  devices = {demo, lan, offline, acs, single, quick};
  open();
  ASSERT_EQ(rows(), 6);
  struct Case {
    const char *icon, *type;
    bool offlineShown, dot, wifi;
    const char *nameColor;
  };
  const Case cases[] = {
      {"本地设备", "类型:IPC", false, false, false, "#000000"},
      {"本地设备", "类型:IPC", false, true, true, "#000000"},
      {"本地设备灰", "类型:NVR", true, false, false, "#b2b2b2"},
      {"云设备", "类型:ACS", false, false, false, "#000000"},
      {"共享设备", "类型:IPC", false, false, false, "#000000"},
      {"免注册添加设备", "类型:IPC", false, false, false, "#000000"},
  };
  for (int i = 0; i < 6; ++i) {
    ZQVideoListTableViewCell *c = cell(i);
    ASSERT_TRUE(c) << i;
    EXPECT_EQ(c->dmLabel->text().toStdString(), devices[i]->getDeviceName());
    EXPECT_EQ(c->dmLogo->property("image").toString().toStdString(), cases[i].icon) << i;
    EXPECT_EQ(c->dmType->text().toStdString(), cases[i].type) << i;
    EXPECT_EQ(c->deviceOffLineLabel->isVisible(), cases[i].offlineShown) << i;
    EXPECT_EQ(c->dmRedPointImage->isVisible(), cases[i].dot) << i;
    EXPECT_EQ(c->dmWiFiSignalImage->isVisible(), cases[i].wifi) << i;
    EXPECT_EQ(c->dmWiFiSignalTitle->isVisible(), cases[i].wifi) << i;
    EXPECT_TRUE(c->dmLabel->styleSheet().contains(cases[i].nameColor)) << i;
    // The type fits its text; the hidden Wi-Fi title is measured too.
    EXPECT_EQ(c->dmTypeWidth, ZQVideoListTableViewCell::makeWidthByCurrentLabelText(c->dmType));
    EXPECT_GT(c->dmWiFiSignalTitleWidth, 2);
  }
  EXPECT_EQ(cell(1)->dmWiFiSignalImage->property("image").toString(), "WiFiSignal_1");
  EXPECT_EQ(cell(1)->dmWiFiSignalTitle->text(), "Wi-Fi信号:");
  EXPECT_EQ(manager->list().deviceNumLabel->text(), "共6台，在线5台");
}

TEST_F(ManagerTest, AnEmptyTypeIsTwoPointsWide) {
  ZQVideoListTableViewCell cell;
  cell.dmType->setText("");
  cell.updateControlsFrame();
  EXPECT_EQ(cell.dmTypeWidth, 2);
  cell.dmType->setText("IPC");
  cell.updateControlsFrame();
  EXPECT_GT(cell.dmTypeWidth, 2);
}

TEST_F(ManagerTest, SearchFindsNamesIgnoringCaseAndDiacriticsAndTellsWhenNothingMatches) {
  devices = {makeDevice(Kind::Lan, 0, "Front Camera"), makeDevice(Kind::Lan, 0, "Yard"),
             makeDevice(Kind::Cloud, 0, "Càmera 2")};
  Manager &m = open();
  QTest::mouseClick(m.search().bgView, Qt::LeftButton);
  EXPECT_TRUE(m.search().isEditing);
  EXPECT_EQ(m.search().searchImageLeft(), 11);
  QTest::keyClicks(m.search().searchTextField, "cam");
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(cell(0)->dmLabel->text(), "Front Camera");
  EXPECT_EQ(cell(1)->dmLabel->text(), "Càmera 2");
  EXPECT_EQ(m.list().deviceNumLabel->text(), "共3台，在线3台") << "the count keeps the whole list";
  QTest::keyClicks(m.search().searchTextField, "zzz");
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(m.list().noDataLabel()->isVisible());
  EXPECT_EQ(m.list().noDataLabel()->text(), "未搜索到结果");
  EXPECT_FALSE(m.noContentImage()->isVisible());
  // Deleting down to nothing shows the whole list without ending the search.
  for (int i = 0; i < 6; ++i) QTest::keyClick(m.search().searchTextField, Qt::Key_Backspace);
  EXPECT_EQ(rows(), 3);
  EXPECT_TRUE(m.list().tempKeyword.has_value());
  QTest::keyClicks(m.search().searchTextField, "yard");
  EXPECT_EQ(rows(), 1);
  m.search().textFieldShouldClear();
  EXPECT_FALSE(m.list().tempKeyword.has_value());
  EXPECT_EQ(rows(), 3);
  EXPECT_FALSE(m.list().noDataLabel()->isVisible());
}

TEST_F(ManagerTest, AnEmptyListShowsItsPictureUnlessASearchFoundNothing) {
  Manager &m = open();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(m.noContentImage()->isVisible());
  EXPECT_EQ(m.noContentImage()->property("image").toString(), "no_devices");
  EXPECT_EQ(m.noContentLabel()->text(), "您还未添加设备");
  EXPECT_EQ(m.list().deviceNumLabel->text(), "共0台，在线0台");
  EXPECT_FALSE(m.list().hasNoDataLabel() && m.list().noDataLabel()->isVisible());
  m.search().searchTextEditingChange("cam");
  EXPECT_TRUE(m.list().noDataLabel()->isVisible());
  EXPECT_FALSE(m.noContentImage()->isVisible());
}

TEST_F(ManagerTest, RowsComeFromTheReloadsSnapshotWhileTheManagersListShrinks) {
  devices = {makeDevice(Kind::Lan, 0, "A"), makeDevice(Kind::Lan, 0, "B"),
             makeDevice(Kind::Lan, 0, "C")};
  Manager &m = open();
  ASSERT_EQ(rows(), 3);
  devices.clear();  // a deletion elsewhere empties the manager's list
  EXPECT_EQ(m.list().numberOfRowsInSection(m.list().deviceMangerTableView, 0), 3);
  auto *c = m.list().cellForRowAtIndexPath(m.list().deviceMangerTableView, {0, 2});
  ASSERT_TRUE(c);
  EXPECT_EQ(static_cast<ZQVideoListTableViewCell *>(c)->dmLabel->text(), "C");
  m.showListClickAction(2);
  ASSERT_TRUE(m.actionList().deviceManagerView);
  EXPECT_EQ(m.actionList().currentSelectDevice->getDeviceName(), "C");
  m.JustNowRemoveDeviceManagerListView();
  m.reloadTable();
  EXPECT_EQ(rows(), 0);
  m.showListClickAction(2);
  EXPECT_FALSE(m.actionList().deviceManagerView) << "a row past the list opens nothing";
}

TEST_F(ManagerTest, ASecondPullWithinSixSecondsAsksNothing) {
  Manager &m = open();
  m.refresh().headerRereshingWithTimer();
  EXPECT_EQ(refreshRequests, 1);
  EXPECT_EQ(lastTime, clock->wallNow());
  EXPECT_TRUE(m.refresh().isRefreshing);
  clock->advance(5.9);
  m.refresh().headerRereshingWithTimer();
  EXPECT_EQ(refreshRequests, 1);
  EXPECT_FALSE(m.refresh().isRefreshing) << "ends at once";
  clock->advance(0.1);
  m.refresh().headerRereshingWithTimer();
  EXPECT_EQ(refreshRequests, 2);
  platform::NotificationCenter::defaultCenter().post(zqnotice::kUpdateDeviceInfoListFinish);
  pump();
  EXPECT_FALSE(m.refresh().isRefreshing);
}

TEST_F(ManagerTest, NotificationsFromAnyQueueReloadOnTheMainQueue) {
  Manager &m = open();
  devices = {makeDevice(Kind::Lan, 0, "New")};
  std::thread([] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventAddNewDevice);
  }).join();
  EXPECT_EQ(rows(), 0) << "not on the posting thread";
  pump();
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(m.list().deviceNumLabel->text(), "共1台，在线1台");
}

TEST_F(ManagerTest, AReloadsResultToastsItsDevice) {
  open();
  const std::pair<int64_t, const char *> cases[] = {{0, "Yard 更新通道成功"},
                                                    {1, "Yard 更新通道失败，请检视网络后重试"},
                                                    {3, "Yard 登录中，请稍后..."},
                                                    {5, nullptr}};
  for (auto [result, text] : cases) {
    presenter->clear();
    platform::NotificationCenter::defaultCenter().post(
        zqnotice::kEventReloadDeviceEnd, nullptr,
        {{"deviceId", "9"}, {"deviceName", "Yard"}, {"result", result}});
    pump();
    EXPECT_EQ(toasts(), text ? std::vector<std::string>{text} : std::vector<std::string>{})
        << result;
  }
}

}  // namespace
