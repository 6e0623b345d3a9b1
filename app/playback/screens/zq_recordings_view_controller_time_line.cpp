// The recordings screen's time line: the panes' device helpers, and what
// the time line (ZQRecordingsTimeLinePanel) reads and calls on the screen.
#include "app/device_manager/zq_device_info_manager.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

class RecordingsTimeLineHost : public ZQRecordingsTimeLineHost {
 public:
  explicit RecordingsTimeLineHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQTimeBgView *timeBgView() override { return s_.views.timeBgView(); }
  ZQPinchButton *sliderButton() override { return s_.zoomSlider.sliderButton(); }
  ZQRecordingsTimersPanel &timers() override { return s_.timers; }
  bool segmentScreenOpen() override { return s_.isEnterSectionVC; }
  void closeLandscapeSidePanel() override {
    if (gIsLandScreen && s_.sidePanel.landBgViewShowed)
      s_.sidePanel.showView(s_.speedPanel.graduationView(), false);
  }
  void toggleLocalRecording() override { s_.onVideoButtonClick(); }
  void updateTools(const Pane &pane) override { s_.status.updateEnableForBurttons(pane); }
  void searchAround(const Pane &pane, bool setProgress) override {
    s_.search.queryRecordFile(pane, setProgress);
  }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsTimeLineHost> zqRecordingsTimeLineHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsTimeLineHost>(screen);
}

ZQRecordingsViewController::Device ZQRecordingsViewController::deviceOf_(const Pane &pane) const {
  if (!pane || !pane->channelInfo) return nullptr;
  if (Device d = pane->deviceInfo()) return d;
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
}

int32_t ZQRecordingsViewController::vmsAccessProtocol_(const Pane &pane,
                                                       const Device &device) const {
  if (!pane || !pane->channelInfo || !device) return 0;
  const auto record = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanV2ByVmsDeviceId(
      device->deviceId(), pane->channelInfo->channelDetailInfo()->vmsDevId());
  return record ? record->accessProtocol() : 0;
}

namespace {

class RecordingsZoomSliderHost : public ZQRecordingsZoomSliderHost {
 public:
  explicit RecordingsZoomSliderHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool sidePanelOpen() override { return s_.sidePanel.landBgViewShowed; }
  void setSidePanelOpen(bool open) override { s_.sidePanel.landBgViewShowed = open; }
  ZQRecordingsTimersPanel &timers() override { return s_.timers; }
  ZQRecordingsTimeLinePanel &timeLine() override { return s_.timeLinePanel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsZoomSliderHost> zqRecordingsZoomSliderHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsZoomSliderHost>(screen);
}
