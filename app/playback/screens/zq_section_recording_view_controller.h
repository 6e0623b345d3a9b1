#pragma once
// The segment overview of one channel's time range, as the recordings
// screen opens it: the playback model it borrows, the pane it cuts, the
// play time the range centres on and the block to run when the user comes
// back. Until the segment overview lands this is a stand-in that keeps and
// shows what it is handed; leaving it (popped off its stack) runs the back
// block, as leaving the overview's first level will.

#include <functional>
#include <memory>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/kit/ui/zq_storyboard.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQSectionRecordPlayingViewController;

class ZQSectionRecordingViewController : public ZQStubViewController {
  Q_OBJECT

 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  ZQSectionRecordingViewController();

  void setRecordModel(Model model);
  void setRecordCellBean(Pane pane);
  void setPlaybackTime(const tagVEXTALTime &time);
  void setBackRecordingBlock(std::function<void()> block);

  const Model &recordModel() const { return recordModel_; }
  const Pane &recordCellBean() const { return recordCellBean_; }
  const tagVEXTALTime &playbackTime() const { return playbackTime_; }
  const std::function<void()> &backRecordingBlock() const { return backRecordingBlock_; }

 protected:
  void viewWillDisappear(bool animated) override;

 private:
  Model recordModel_;
  Pane recordCellBean_;
  tagVEXTALTime playbackTime_{};
  std::function<void()> backRecordingBlock_;

 public:
  // segment playing: what the overview hands the screen that plays one of
  // its segments, and the opening itself.
  //
  // The device of the pane's channel; none set, the device list's.
  void setDeviceInfoBean(std::shared_ptr<ZQDeviceInfoBean> device) { device_ = std::move(device); }
  std::shared_ptr<ZQDeviceInfoBean> deviceInfoBean() const;
  // The recordings of the range and the number of segments cut from them;
  // fewer segments than recordings and the pane's list is dealt again.
  ZQFindData::List videoFileList;
  int64_t sectionCount = 0;
  // The pane's record list for the segments (the overview's cutting is a
  // stand-in: the recordings as they came).
  ZQFindData::List dealVideoFile() const { return videoFileList; }
  // Opens the segment playing screen on the segment at `index` of the
  // pane's segment list and pushes it, animated; the screen pushed (null
  // without a pane or a stack).
  ZQSectionRecordPlayingViewController *openSectionPlayingWithIndex(int64_t index);

 private:
  std::shared_ptr<ZQDeviceInfoBean> device_;
};
