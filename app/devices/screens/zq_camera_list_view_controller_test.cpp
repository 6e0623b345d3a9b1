#include "app/devices/screens/zq_camera_list_view_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/devices/zq_camera_list_model.h"
#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/ui/zq_base_screens_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using Node = ZQCameraListViewController::Node;
using Channel = ZQCameraListViewController::Channel;
using Device = ZQCameraListViewController::Device;

// A picker that writes down the rows tapped.
class TappedList : public ZQCameraListViewController {
 public:
  using ZQCameraListViewController::ZQCameraListViewController;
  void treeViewDidSelectRowForItem(const Node &item) override { tapped.push_back(item); }
  std::vector<Node> tapped;
};

class CameraListTree : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
    store.networkStatus = 2;
  }
  void TearDown() override {
    screen_.reset();
    window_.reset();
    platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
    platform::mainQueue()->drain();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    BaseScreensTest::TearDown();
  }

  // A logged-in device of the kind (0 camera, 1 recorder) with named channels.
  Device device(const std::string &name, int32_t dvrType, std::vector<std::string> channelNames,
                int32_t permission = -1) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = ++rowid_;
    row->deviceName = name;
    d->setLocalDeviceInfo(row);
    d->setDVRType(dvrType);
    d->setSdkType("SDK3");
    static int handle = 0;
    d->setUserId1(&handle);
    for (size_t i = 0; i < channelNames.size(); ++i) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      c->channelDetailInfo()->setChannelIndex(static_cast<int32_t>(i + 1));
      c->channelDetailInfo()->setChannelName(channelNames[i]);
      c->channelDetailInfo()->setDVRType(dvrType);
      c->channelDetailInfo()->setStatusCode(1);
      c->setPermission(permission);
      channels_.addOrUpdateChannelInfo(c);
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    return d;
  }
  Channel channelOf(const Device &d, int32_t index) {
    return channels_.channelInfoWithDeviceId(d->deviceId(), index);
  }

  TappedList &screen(int mode = 1, std::vector<Channel> playing = {}) {
    screen_.reset();  // the window's child goes first
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    screen_ = std::make_unique<TappedList>(window_.get());
    screen_->resize(390, 844);
    screen_->setProperty("cameraListTypeMode", mode);
    screen_->setProperty("recordingChannelList", QVariant::fromValue(playing));
    screen_->loadViewIfNeeded();
    window_->show();  // it appears
    settle();
    return *screen_;
  }
  static void settle() {
    for (int i = 0; i < 2; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // "name" per row, channels indented by two blanks, "*" on a selected row.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const Node &n : screen_->shownRows())
      out.push_back(std::string(n->level ? "  " : "") + n->name + (n->selected ? "*" : ""));
    return out;
  }

  ZQChannelInfoManger channels_;
  int32_t rowid_ = 0;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<TappedList> screen_;
};

TEST_F(CameraListTree, ThePlaybackPickerListsEveryDeviceAndTheChannelsWithThePlaybackRight) {
  Device camera = device("Door", 0, {"Door cam"}, 0);
  Device recorder = device("Yard NVR", 1, {"Gate", "Shed", "Barn"});
  channelOf(recorder, 2)->setPermission(1);  // live view only
  channelOf(recorder, 3)->setPermission(4);  // playback
  TappedList &s = screen(1, {channelOf(recorder, 3)});
  EXPECT_EQ(rows(),
            (std::vector<std::string>{"Door", "  Door cam", "Yard NVR", "  Gate", "  Barn*"}));
  const Node barn = s.shownRows().back();
  EXPECT_EQ(barn->cellType, RADataObject::kCellChannel);
  EXPECT_EQ(barn->deviceId, recorder->deviceId());
  EXPECT_EQ(barn->chlId, 3);
  EXPECT_TRUE(barn->isLiving);
  EXPECT_TRUE(barn->onLine);
  EXPECT_EQ(s.shownRows().front()->deviceType, RADataObject::kDeviceCamera);
  EXPECT_EQ(s.treeView()->numberOfRowsInSection(0), 5);
  // The live picker asks no right.
  screen(0);
  EXPECT_EQ(rows().size(), 6u);
}

TEST_F(CameraListTree, AKeywordKeepsAMatchingDeviceWholeAndOtherwiseItsMatchingChannels) {
  device("Front Door", 0, {"Porch", "Hall"});
  device("Yard", 1, {"Gate", "Front Gate"});
  TappedList &s = screen();
  struct Case {
    const char *keyword;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {" DOOR", {"Front Door", "  Porch", "  Hall"}},  // case and blanks ignored
      {"gate", {"Yard", "  Gate", "  Front Gate"}},
      {"front", {"Front Door", "  Porch", "  Hall", "Yard", "  Front Gate"}},
      {"nothing", {}},
      {"", {"Front Door", "  Porch", "  Hall", "Yard", "  Gate", "  Front Gate"}},
  };
  for (const Case &c : cases) {
    s.constructDeviceTreesMainWithKeyWord(c.keyword);
    s.reloadTreeViewWithAnimationDisabled();
    EXPECT_EQ(rows(), c.rows) << c.keyword;
    EXPECT_EQ(s.isSearchModel(), *c.keyword != 0);
  }
}

TEST_F(CameraListTree, DeviceNoticesRebuildTheTreeButNotASearchResult) {
  device("Door", 0, {"Door cam"});
  TappedList &s = screen();
  device("Yard", 0, {"Gate"});
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventSdkDeviceLogin);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Door", "  Door cam", "Yard", "  Gate"}));
  s.constructDeviceTreesMainWithKeyWord("door");
  s.reloadTreeViewWithAnimationDisabled();
  device("Doorbell", 0, {});
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventDevicChannelUpdateSucceed);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Door", "  Door cam"}));
  // The next appearance rebuilds with the keyword.
  s.beginAppearance(true, false);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Door", "  Door cam", "Doorbell"}));
}

TEST_F(CameraListTree, ATapHandsThePickerTheRowsNode) {
  device("Door", 0, {"Door cam"});
  TappedList &s = screen();
  s.treeView()->selectRowAtIndexPath({0, 1});
  s.treeView()->selectRowAtIndexPath({0, 7});
  ASSERT_EQ(s.tapped.size(), 1u);
  EXPECT_EQ(s.tapped[0]->name, "Door cam");
  s.treeView()->setGeometry(0, 0, 390, 600);
  auto *cell = static_cast<ZQCameraListTreeCell *>(s.treeView()->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel->text(), "Door cam");
  EXPECT_EQ(s.treeView()->rectForRowAtIndexPath({0, 1}).height(),
            ZQCameraListViewController::kTreeRowHeight);
}

TEST_F(CameraListTree, TheDemoLoginMarksTheDemoPlayingAndLeavesALoggedInDeviceAlone) {
  Device demo = device("Demo", 1, {"Demo 1"});
  demo->localDeviceInfo()->isDemo = true;
  ZQCameraListModel::loginDemoWithChannel(channelOf(demo, 1));
  EXPECT_TRUE(demo->localDeviceInfo()->isDemoPlaying);
  Device other = device("Door", 0, {"Door cam"});
  ZQCameraListModel::loginDemoWithChannel(channelOf(other, 1));
  EXPECT_FALSE(other->localDeviceInfo()->isDemoPlaying);
  ZQCameraListModel::loginDemoWithChannel(nullptr);
  EXPECT_TRUE(ZQCameraListModel::channelInfoInExistingChannelList(
      channelOf(other, 1), {channelOf(demo, 1), channelOf(other, 1)}));
  EXPECT_FALSE(ZQCameraListModel::channelInfoInExistingChannelList(channelOf(other, 1), {}));
}

}  // namespace
