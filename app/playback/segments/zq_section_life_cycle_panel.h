#pragma once
// The segment playing screen's time on screen as a panel of its own: as
// the screen appears, the layout for the status bar's orientation, the
// no-network alert and the mobile-data note, the stream resumed (back from
// the local files) or moved to the segment's start with the timers after
// it, and the notices it observes while shown (background, foreground, a
// saved picture, the local files); as it leaves, the recording saved and
// the stream paused (for the local files) or stopped (for live); in the
// background the recording saved, the timers and the stream stopped and
// the sound closed; back in the foreground the pane started again from
// the red line. The screen owns it, hands it its appearing and leaving and
// answers ZQSectionLifeCycleHost.
//
// Device calls run on the global queue; what follows them, the notices
// and the model's completion come back on the main queue while the panel
// lives.

#include <QObject>
#include <memory>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen_metrics.h"

class ZQLivePaneGrid;

class QWidget;

// What the time on screen reads of the segment playing screen and asks of
// it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionLifeCycleHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Segment = std::shared_ptr<ZQPlayDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  virtual ~ZQSectionLifeCycleHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  virtual Segment sectionSegment() const = 0;
  // The device, whose login restarts the timers back in the foreground.
  virtual Device sectionDevice() const = 0;
  // The screen, whose window gives the status bar's orientation.
  virtual QWidget &viewsScreen_() = 0;
  // The screen's no-network alert.
  virtual void recordsNoNetwork_() = 0;
  // What it needs of the screen's other panels, which the screen's hosts
  // (zq_section_playing_hosts.h) reach for it: no panel includes another.
  // The pause button held the pane paused.
  virtual bool controlsPausePlaying() const = 0;
  // The stream was stopped on leaving.
  virtual bool controlsStopStream() const = 0;
  // The local files opened.
  virtual void controlsJumpToFileManager() = 0;
  // The bar buttons' states follow the pane.
  virtual void controlsUpdateBarStatus() = 0;
  // The time under the red centre line.
  virtual double driveRedLineDate() const = 0;
  // The proofread started.
  virtual void driveStartProofread() = 0;
  // The line's tick started.
  virtual void driveStartTimeLineTimer() = 0;
  // The drive's timers stopped.
  virtual void driveStopTimers() = 0;
  // The line placed at the pane's time.
  virtual void driveUpdateTimeLineView() = 0;
  // The status bar's flag.
  virtual void fullScreenSetStatusBarHidden(bool hidden) = 0;
  // The bars' countdown stopped.
  virtual void fullScreenStopHideViewTimer() = 0;
  // The orientation last laid out.
  virtual void layoutSetLaidOutOrientation(platform::ui::Orientation orientation) = 0;
  // The portrait layout.
  virtual void layoutSetFrame() = 0;
  // The landscape layout.
  virtual void layoutSetLandFrame() = 0;
  // A snapshot taken.
  virtual void picturesCapturePicture(const platform::Notification *notification) = 0;
  // The pane's running recording saved.
  virtual void picturesSaveRecordingChannelBean(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;
  // The render tick started.
  virtual void renderStartPlay() = 0;
  // The render tick stopped.
  virtual void renderStopPlay() = 0;
  // The pane's sound off.
  virtual void soundCloseSound() = 0;
  // The one-pane grid.
  virtual ZQLivePaneGrid *viewsCollectionView() const = 0;
};

class ZQSectionLifeCyclePanel : public QObject {
  Q_OBJECT

 public:
  ZQSectionLifeCyclePanel(QObject *parent, ZQSectionLifeCycleHost &host);
  ~ZQSectionLifeCyclePanel() override;

  // The work still queued and the notices find the panel gone: the screen
  // calls it first as it goes.
  void leave();

  // The screen's viewWillAppear and viewWillDisappear, after the base
  // screen's.
  void appear();
  void disappear();
  // The application's background and foreground notices while shown.
  void enterBackgroundForRecord(const platform::Notification &n);
  void enterForegroundForRecord(const platform::Notification &n);

  // The observers of the screen's time on screen.
  std::vector<platform::ObserverToken> shownObservers_;

 private:
  // The drive's timers, the render tick and the bars' countdown stopped.
  void stopTimers_();

  ZQSectionLifeCycleHost &host_;
  // Queued work and the model's completion hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
