#pragma once
// The segment playing screen's time line drive as a panel of its own: the
// line stepped at the playback speed and moved on to the next recording or
// searched further, proofread against the stream's position, its red-line
// labels, dragged and played where it stops, the speed steps and the date
// picker's answers. It holds the drive's timers and state; the screen owns
// it, keeps the line, the searched window and the stream change it shares
// with the stream switch, and answers ZQSectionDriveHost. The rules without
// widgets are zq_section_playing_drive.h's.
//
// Timers, delegate calls and views are the main thread's; device calls
// run on the global queue and the window searches on a serial queue of the
// panel's own, their results applied on the main queue while the panel
// lives.

#include <QObject>
#include <QPointF>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_records_search.h"
#include "app/playback/segments/zq_section_render_calls.h"
#include "app/playback/segments/zq_section_search_calls.h"
#include "app/playback/segments/zq_section_stream_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_playing_drive.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"

// What the drive reads of the segment playing screen and asks of it.
class ZQSectionDriveHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Record = std::shared_ptr<ZQFindData>;
  using Records = ZQFindData::List;
  using Date = double;  // seconds since 1970
  using ListBlock = std::function<void(const Records &)>;

  virtual ~ZQSectionDriveHost() = default;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // `command` on the global queue, then `then` on the main queue while the
  // screen lives.
  virtual void controlsCommand_(std::function<void()> command, std::function<void()> then = {}) = 0;
};

class ZQSectionDrivePanel : public QObject,
                            public ZQTimeLineViewDelegate,
                            public ZQSectionDriveCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionDriveHost::Pane;
  using Model = ZQSectionDriveHost::Model;
  using Channel = ZQSectionDriveHost::Channel;
  using Device = ZQSectionDriveHost::Device;
  using Record = ZQSectionDriveHost::Record;
  using Records = ZQSectionDriveHost::Records;
  using Date = ZQSectionDriveHost::Date;
  using Segment = std::shared_ptr<ZQPlayDataBean>;

  ZQSectionDrivePanel(QObject *parent, ZQSectionDriveHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionRecordsCalls *records = nullptr;
    ZQSectionRenderCalls *render = nullptr;
    ZQSectionSearchCalls *search = nullptr;
    ZQSectionStreamCalls *stream = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionDrivePanel() override;

  // The timers stopped and the work queued for the panel finding it gone:
  // the screen calls it first as it goes.
  void leave();
  void stopTimers() override;

  // The line's delegate. The red line's time and labels at the line's
  // `offset`.
  void timeLine(ZQTimeLineView *line, double offset) override;
  // A pan of the line: 1 began, 2 changed (the timers held), 3 ended (the
  // window checked and the drag played where it stopped).
  void timeLine(ZQTimeLineView *line, QPointF translation, int state) override;
  // The searched window checked against the line (null: no line moved).
  void updateRecordBlockWithTimeline(ZQTimeLineView *line) override;
  void dragPlay(const zq_playback::ZQSectionDragRequest &request);  // the drag timer's

  // The line's tick at the speed, and the stream's position read back
  // every five seconds.
  void startTimeLineTimer() override;
  double setInterVal();
  void timeLineTimerHander();
  void startProofread() override;
  void proofreadRecordPlayer();

  // A jump's outcome: playing with the timers to follow the first picture,
  // or stopped.
  void setProgressSuccessUpdateStatusAndTimer(const Pane &pane);
  void setProgressFailureUpdateStatusAndTimer(const Pane &pane);

  // The line placed at the recording (or the picked time) with its spans,
  // waiting for the first picture.
  void updateTimeLineView() override;
  // The chosen segment's recordings drawn highlighted on the line.
  void timeToSpaceWithPlayDataBean(const Segment &segment) override;
  void initAssociativeProperties(const Pane &pane);
  void recordCurrentPageCell();

  // The pane's speed sent to the device and the line's step for it.
  void setSpeed() override;
  void stepLength() override;
  // The date picker's time: the pane stopped and searched again from it.
  void searchPickedTime(const std::string &time) override;

  // Timers, each nil while stopped.
  std::shared_ptr<platform::Timer> timeLineTimer, proofreadTimer, dragTimer;
  std::optional<std::string> pauseTime;   // "yyyy-MM-dd HH:mm:ss" a drag left paused at
  double timeLineInterval = 1.0;          // seconds between time line ticks
  std::optional<Date> lastQueryDate;      // the selected time of the last search
  std::atomic<bool> isDragMargin{false};  // held paused (pause button, drag to nothing)
  Date redLineDate = 0;                   // the time under the red centre line
  std::optional<Date> toDate;             // target of the last drag play
  std::string timeLabelString, dateLabelString;
  // The window searches' queue (made on the first).
  std::shared_ptr<platform::DispatchQueue> windowQueue_;

  // ZQSectionDriveCalls, as its peers ask.
  void setDragMargin(bool held) override { isDragMargin = held; }
  void setLastQueryDate(std::optional<double> date) override { lastQueryDate = date; }
  std::optional<std::string> pausedAt() const override { return pauseTime; }
  void clearPauseTime() override { pauseTime.reset(); }
  void stopTickAndProofread() override;
  double dateUnderRedLine() const override { return redLineDate; }
  std::optional<double> dragTarget() const override { return toDate; }
  std::string shownDate() const override { return dateLabelString; }
  std::string shownTime() const override { return timeLabelString; }
  ZQTimeLineViewDelegate *lineDelegate() override { return this; }

 private:
  void playNextRecord_(size_t next);
  void searchFurther_();
  void applySearchedFurther_(const Pane &pane, const Model &model, const Records &found);
  void jump_(const Pane &pane, const Model &model, const tagVEXTALTime &time, bool resume,
             std::function<void()> then);
  void reportJump_(const Pane &pane, bool ok);
  void observeFirstImage_();
  void onFirstVideoImage();
  // `work` on the main queue while the panel lives.
  void onMain_(std::function<void()> work);

  ZQSectionDriveHost &host_;
  Peers peers_;
  bool searchingFurther_ = false;
  platform::ObserverToken firstImageObserver_;
  // Counts drag begins: a window search for an earlier drag arms no play.
  uint64_t dragSerial_ = 0;
  // Queued work, the timers and the device's answers hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
