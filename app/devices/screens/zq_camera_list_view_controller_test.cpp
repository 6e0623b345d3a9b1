#include "app/devices/screens/zq_camera_list_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using Node = ZQCameraListViewController::Node;
using Device = ZQCameraListViewController::Device;

class CameraListScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
    store.networkStatus = 2;
  }
  void TearDown() override {
    screen_.reset();
    window_.reset();
    settle();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    BaseScreensTest::TearDown();
  }
  Device device(const std::string &name, int32_t dvrType, std::vector<std::string> names,
                bool online = true) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = ++rowid_;
    row->deviceName = name;
    d->setLocalDeviceInfo(row);
    d->setDVRType(dvrType);
    d->setSdkType("SDK3");
    static int handle = 0;
    if (online) d->setUserId1(&handle);
    for (size_t i = 0; i < names.size(); ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
      c->channelDetailInfo()->setChannelName(names[i]);
      c->channelDetailInfo()->setDVRType(dvrType);
      c->channelDetailInfo()->setStatusCode(1);
      c->setPermission(-1);
      channels_.addOrUpdateChannelInfo(c);
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }
  ZQCameraListViewController &screen(ZQCameraListPurpose mode = ZQCameraListPurpose::Live) {
    screen_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    screen_ = std::make_unique<ZQCameraListViewController>(window_.get());
    screen_->resize(390, 844);
    screen_->cameraListTypeMode = mode;
    screen_->cameraListMode = ZQCameraPickCount::Several;
    screen_->loadViewIfNeeded();
    window_->show();
    settle();
    return *screen_;
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  RATableViewCell *cell(int row) {
    screen_->treeView()->setGeometry(0, 0, 390, 844);
    return dynamic_cast<RATableViewCell *>(screen_->treeView()->cellForRowAtIndexPath({0, row}));
  }

  ZQChannelInfoManger channels_;
  int64_t rowid_ = 0;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQCameraListViewController> screen_;
};

TEST_F(CameraListScreen, TappingARowExpandsItAndTheCheckButtonChecksThroughTheTree) {
  device("Yard", 1, {"Gate", "Shed"});
  device("Door", 0, {"Porch"}, false);
  ZQCameraListViewController &s = screen();
  ASSERT_EQ(s.shownRows().size(), 2u);
  RATableViewCell *yard = cell(0);
  ASSERT_TRUE(yard);
  EXPECT_EQ(yard->deviceName->text(), "Yard");
  EXPECT_EQ(yard->deviceType->text(), "类型:NVR");
  EXPECT_EQ(yard->deviceIcon->property("image").toString(), "本地设备");
  EXPECT_EQ(yard->arrow->property("image").toString(), "箭头右");
  EXPECT_EQ(cell(1)->deviceIcon->property("image").toString(), "本地设备灰");
  EXPECT_FALSE(cell(1)->deviceOffLineLabel->isHidden());
  s.treeView()->selectRowAtIndexPath({0, 0});
  ASSERT_EQ(s.shownRows().size(), 4u);
  EXPECT_EQ(s.shownRows()[1]->level, 1);
  EXPECT_EQ(cell(1)->cellLeft, 18);
  EXPECT_EQ(cell(0)->arrow->property("image").toString(), "箭头下");
  cell(1)->selectBtn->click();  // "Gate"
  EXPECT_EQ(s.checkBoxArray.size(), 1u);
  EXPECT_EQ(cell(0)->selectBtn->property("image").toString(), "不完全选中");
  cell(0)->selectBtn->click();
  EXPECT_EQ(s.checkBoxArray.size(), 2u);
  EXPECT_EQ(cell(0)->selectBtn->property("image").toString(), "checked_selected");
  EXPECT_EQ(cell(2)->property("background").toString(), "#E8E8E8");
}

TEST_F(CameraListScreen, EventsRebuildOnceASecondAndKeepWhatWasOpenAndChecked) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  device("Yard", 1, {"Gate", "Shed"});
  ZQCameraListViewController &s = screen();
  s.treeView()->selectRowAtIndexPath({0, 0});
  cell(2)->selectBtn->click();  // "Shed"
  const Node before = s.shownRows()[0];
  device("Door", 0, {"Porch"});
  for (int i = 0; i < 3; ++i)
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventSdkDeviceLogin);
  settle();
  EXPECT_TRUE(s.isReloading());
  platform::mainQueue()->advanceClock(*clock, 1.0);
  settle();
  EXPECT_FALSE(s.isReloading());
  ASSERT_EQ(s.shownRows().size(), 4u);
  EXPECT_NE(s.shownRows()[0], before);
  EXPECT_TRUE(s.shownRows()[0]->expand);
  EXPECT_TRUE(s.shownRows()[2]->selected);
  EXPECT_EQ(s.shownRows()[3]->name, "Door");
  platform::Clock::install(nullptr);
}

TEST_F(CameraListScreen, AHiddenScreenTakesTheNewRootsAndItsNextAppearanceShowsThem) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  device("Yard", 1, {"Gate"});
  ZQCameraListViewController &s = screen();
  window_->hide();
  s.beginAppearance(false, false);
  s.endAppearance(false, false);
  EXPECT_TRUE(s.hasLeave);
  device("Door", 0, {"Porch"});
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventNetworkStatusChanged);
  settle();
  platform::mainQueue()->advanceClock(*clock, 1.0);
  settle();
  EXPECT_FALSE(s.isReloading()) << "the pending refresh is over";
  EXPECT_EQ(s.getTreeRootDatas().size(), 2u);
  EXPECT_EQ(s.shownRows().size(), 1u) << "a hidden view is left alone";
  window_->show();
  s.beginAppearance(true, false);
  settle();
  EXPECT_EQ(s.shownRows().size(), 2u);
  platform::Clock::install(nullptr);
}

TEST_F(CameraListScreen, LoadingTheChannelsOfAGoneDeviceEndsWithTheFailureToast) {
  device("Yard", 1, {"Gate"});
  ZQCameraListViewController &s = screen();
  const Node row = s.shownRows()[0];
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
  RATableViewCell *c = cell(0);
  ASSERT_TRUE(c);
  c->loadChannelsBtn->show();
  c->loadChannelsButtonTapped(c->loadChannelsBtn);
  settle();
  EXPECT_TRUE(c->loadChannelsBtn->isHidden());
  ASSERT_FALSE(presenter->calls().empty());
  EXPECT_EQ(presenter->calls().back().text, "Yard 更新通道失败，请检视网络后重试");
  EXPECT_EQ(s.shownRows()[0], row) << "the shown node is kept";
}

TEST_F(CameraListScreen, PullingTheTreeDownRefreshesTheListAndSaysSo) {
  device("Yard", 1, {"Gate"});
  ZQCameraListViewController &s = screen();
  int asked = 0, ended = 0;
  s.refreshDeviceList = [&] { ++asked; };
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kEventRefreshEnd, [&](const platform::Notification &) { ++ended; });
  s.checkBoxArray = s.shownRows();
  QWidget *viewport = s.treeView()->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseMove(viewport, QPoint(100, 40));
  QTest::mouseMove(viewport, QPoint(100, 90));
  EXPECT_TRUE(s.isDragging());
  EXPECT_FALSE(s.refreshHeader->isHidden());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 90));
  EXPECT_FALSE(s.isDragging()) << "a drag without momentum is at rest";
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(s.checkBoxArray.empty());
  settle();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(s.refreshHeader->isHidden());
  token.remove();
}

TEST_F(CameraListScreen, TheEmptyStateShowsThePictureOrTheNoResultText) {
  struct Case {
    ZQCameraListPurpose mode;
    const char *keyword;
    bool picture, noData;
    const char *text;
  };
  const Case cases[] = {
      {ZQCameraListPurpose::Live, "", true, false, "您还未添加设备"},
      {ZQCameraListPurpose::RemoteConfig, "", true, false, "当前无设备"},
      {ZQCameraListPurpose::Live, "x", false, true, "您还未添加设备"},
      {ZQCameraListPurpose::AlarmFilter, "", false, false, "您还未添加设备"},
  };
  for (const Case &c : cases) {
    ZQCameraListViewController &s = screen(c.mode);
    s.constructDeviceTreesMainWithKeyWord(c.keyword);
    s.updateEmptyState();
    EXPECT_EQ(!s.noDeviceImage->isHidden(), c.picture) << static_cast<int>(c.mode) << c.keyword;
    EXPECT_EQ(!s.noDeviceLabel->isHidden(), c.picture);
    EXPECT_EQ(!s.noDataLabel->isHidden(), c.noData);
    EXPECT_EQ(s.noDeviceLabel->text().toStdString(), c.text);
    EXPECT_EQ(s.noDeviceImage->property("image").toString(), "no_devices");
  }
}

}  // namespace
