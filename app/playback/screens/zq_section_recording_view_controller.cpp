#include "app/playback/screens/zq_section_recording_view_controller.h"

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "platform/ui/navigation_controller.h"

ZQSectionRecordingViewController::ZQSectionRecordingViewController()
    : ZQStubViewController("ZQSectionRecordingViewController") {}

void ZQSectionRecordingViewController::setRecordModel(Model model) {
  recordModel_ = std::move(model);
  setProperty("recordModel", recordModel_ != nullptr);
}

void ZQSectionRecordingViewController::setRecordCellBean(Pane pane) {
  recordCellBean_ = std::move(pane);
  const auto channel = recordCellBean_ ? recordCellBean_->channelInfo : nullptr;
  setProperty("recordCellBean",
              QString::fromStdString(channel ? channel->channelDetailInfo()->channelName() : ""));
}

void ZQSectionRecordingViewController::setPlaybackTime(const tagVEXTALTime &time) {
  playbackTime_ = time;
  setProperty("playbackTime",
              QString::fromStdString(ZQPublicUtil::getDateStringWithTimeStruct(time)));
}

void ZQSectionRecordingViewController::setBackRecordingBlock(std::function<void()> block) {
  backRecordingBlock_ = std::move(block);
}

void ZQSectionRecordingViewController::viewWillDisappear(bool animated) {
  ZQStubViewController::viewWillDisappear(animated);
  // Covered by a deeper screen it stays; taken off its stack it goes back.
  platform::ui::NavigationController *nav = navigationController();
  const bool popped = !nav || !nav->viewControllers().contains(this);
  if (popped && backRecordingBlock_) backRecordingBlock_();
}

// ------------------------------------------------------- segment playing

std::shared_ptr<ZQDeviceInfoBean> ZQSectionRecordingViewController::deviceInfoBean() const {
  if (device_ || !recordCellBean_ || !recordCellBean_->channelInfo) return device_;
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
      recordCellBean_->channelInfo->deviceId());
}

ZQSectionRecordPlayingViewController *ZQSectionRecordingViewController::openSectionPlayingWithIndex(
    int64_t index) {
  platform::ui::NavigationController *nav = navigationController();
  const Pane pane = recordCellBean_;
  if (!pane || !nav) return nullptr;
  if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
  pane->isSectionPlaying = false;
  pane->isSectionEnable = false;
  auto *screen = new ZQSectionRecordPlayingViewController;
  screen->setDeviceInfoBean(deviceInfoBean());
  screen->setRecordCellBean(pane);
  screen->setRecordModel(recordModel_);
  const auto segments = pane->sectionRecordFrameImageList.snapshot();
  const std::shared_ptr<ZQPlayDataBean> segment =
      index >= 0 && index < static_cast<int64_t>(segments.size())
          ? segments[static_cast<size_t>(index)]
          : nullptr;
  screen->setPlayDataBean(segment);
  const ZQFindData::List records =
      segment ? segment->videoRecordList.snapshot() : ZQFindData::List{};
  pane->sectionVideoRecord = records.empty() ? nullptr : records.front();
  pane->sectionSelectTime = segment ? segment->sectionStartTime : tagVEXTALTime{};
  if (sectionCount < static_cast<int64_t>(videoFileList.size())) {
    pane->sectionVideoRecordList.removeAllObjects();
    pane->sectionVideoRecordList.addObjectsFromArray(dealVideoFile());
  }
  nav->pushViewController(screen, true);
  return screen;
}
