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
#include "app/kit/ui/zq_storyboard.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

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
};
