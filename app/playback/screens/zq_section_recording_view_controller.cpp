#include "app/playback/screens/zq_section_recording_view_controller.h"

#include "app/foundation/zq_public_util.h"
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
