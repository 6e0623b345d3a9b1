#pragma once
// The recording channel picker's tests: the picker pushed over a root in a
// navigation stack in a shown key window of a phone's or a tablet's shape,
// devices with channels in the device list and the channel store, the
// "startPlaybackList" notices it posts written down, and the global queues
// and the main queue run until both are idle.

#include <QCoreApplication>
#include <QMessageBox>
#include <memory>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_notification_names.h"
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace camlist_test {

using recordings_grid_test::Shape;
using Picker = ZQRecordingCameraListViewController;
using Channel = recordings_view_test::Channel;
using Channels = recordings_view_test::Channels;
using Device = recordings_view_test::Device;

// What one "startPlaybackList" carried.
struct Posted {
  std::vector<std::string> keys;
  Channels bean;
  std::string time, isSingle;
};

class CameraListTest : public recordings_view_test::RecordingsViewTest {
 protected:
  void SetUp() override {
    RecordingsViewTest::SetUp();
    ASSERT_TRUE(platform::TimeZone::setSystem("UTC"));
    ZQChannelInfoManger::setShareInstance(&channels_);
    ZQPublicUtil::storage().networkStatus = 2;
    posted_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kStartPlaybackList, [this](const platform::Notification &n) {
          Posted p;
          for (const char *key : {"bean", "time", "isSingle"})
            if (n.userInfo.contains(key)) p.keys.push_back(key);
          if (const auto bean = n.userInfo.object<Channels>("bean")) p.bean = *bean;
          p.time = n.userInfo.value("time").asString();
          p.isSingle = n.userInfo.value("isSingle").asString();
          if (n.userInfo.size() != p.keys.size()) p.keys.push_back("(more)");
          posts.push_back(p);
        });
  }
  void TearDown() override {
    posted_.remove();
    delete navigation_;  // the window's child, with the picker
    navigation_ = nullptr;
    settle();
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::TimeZone::setSystem("");
    RecordingsViewTest::TearDown();
  }

  // A LAN device of the kind (0 camera, 1 recorder, 2 platform) on the path
  // `sdk`, logged in, with channels 1 … named.
  Device device(const std::string &name, int32_t dvrType, std::vector<std::string> names,
                const std::string &sdk = "SDK3") {
    Device d = addLanDevice(++rowid_);
    d->localDeviceInfo()->deviceName = name;
    d->setDVRType(dvrType);
    d->setSdkType(sdk);
    static int handle = 0;
    if (sdk == "SDK2")
      d->setUserId(7);
    else
      d->setUserId1(&handle);
    addChannels(d, names);
    return d;
  }
  void addChannels(const Device &d, const std::vector<std::string> &names) {
    for (size_t i = 0; i < names.size(); ++i) {
      Channel c = channel(d->deviceId(), static_cast<int32_t>(i + 1));
      c->channelDetailInfo()->setChannelName(names[i]);
      c->channelDetailInfo()->setDVRType(d->DVRType());
      c->channelDetailInfo()->setStatusCode(1);
      c->setPermission(-1);
      channels_.addOrUpdateChannelInfo(c);
    }
  }
  Channel channelOf(const Device &d, int32_t index) {
    return channels_.channelInfoWithDeviceId(d->deviceId(), index);
  }

  // The picker as the recordings screen opens it, on a screen of `shape`
  // (turned when `land`), shown.
  Picker &open(const Shape &shape = recordings_grid_test::kNotched, bool land = false,
               const Channels &playing = {}) {
    delete navigation_;
    navigation_ = nullptr;
    platform::ui::ScreenMetrics::setModePixelSize(shape.pixels);
    const QSize size = land ? shape.points.transposed() : shape.points;
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    platform::ui::ScreenMetrics::setStatusBarOrientation(
        land ? platform::ui::Orientation::LandscapeRight : platform::ui::Orientation::Portrait);
    navigation_ = new platform::ui::NavigationController(window_.get());
    navigation_->resize(size);
    navigation_->pushViewController(new platform::ui::ViewController, false);
    picker_ = new Picker;
    picker_->openWith(ZQRecordingCameraListInput{
        land ? ZQPickerLayout::Landscape : ZQPickerLayout::Portrait, playing});
    navigation_->pushViewController(picker_, false);
    window_->show();
    QCoreApplication::processEvents();
    settle();
    return *picker_;
  }
  // The window turned to the other orientation.
  void turn(bool land) {
    const QSize size = window_->size();
    const QSize turned = land == (size.width() > size.height()) ? size : size.transposed();
    platform::ui::ScreenMetrics::setStatusBarOrientation(
        land ? platform::ui::Orientation::LandscapeRight : platform::ui::Orientation::Portrait);
    window_->resize(turned);
    navigation_->resize(turned);
    QCoreApplication::processEvents();
  }

  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }

  // The tree row of the channel (or the device: index 0).
  RADataObject::Node row(const Device &d, int32_t index = 0) const {
    for (const auto &n : picker_->shownRows())
      if (n->deviceId == d->deviceId() &&
          (index == 0 ? n->cellType != RADataObject::kCellChannel
                      : n->cellType == RADataObject::kCellChannel && n->chlId == index))
        return n;
    return nullptr;
  }
  void tap(const Device &d, int32_t index) { picker_->treeViewDidSelectRowForItem(row(d, index)); }

  bool panelShown() const {
    return !picker_->dateTime().blackView->isHidden() &&
           !picker_->dateTime().dateTimeView->isHidden();
  }
  bool containerTakesTouches() const {
    return !picker_->conTainerView->testAttribute(Qt::WA_TransparentForMouseEvents);
  }
  bool noNetworkAlertShown() const {
    return picker_->findChild<QMessageBox *>("noNetworkAlertView") != nullptr;
  }
  // The days of the shown month whose dot shows.
  std::vector<int> markedDays() const {
    std::vector<int> out;
    for (ZQCalendarComponentView *cell : picker_->dateTime().calendarView->cells())
      if (cell->representedDate.inMonth && !cell->dotView->isHidden())
        out.push_back(cell->representedDate.day);
    return out;
  }

  ZQChannelInfoManger channels_;
  int32_t rowid_ = 0;
  platform::ui::NavigationController *navigation_ = nullptr;
  Picker *picker_ = nullptr;
  platform::ObserverToken posted_;
  std::vector<Posted> posts;
};

}  // namespace camlist_test
