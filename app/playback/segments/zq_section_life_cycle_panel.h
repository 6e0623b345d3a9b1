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
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_layout_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_render_calls.h"
#include "app/playback/segments/zq_section_sound_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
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
};

class ZQSectionLifeCyclePanel : public QObject {
  Q_OBJECT

 public:
  ZQSectionLifeCyclePanel(QObject *parent, ZQSectionLifeCycleHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionLayoutCalls *layout = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionRenderCalls *render = nullptr;
    ZQSectionSoundCalls *sound = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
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
  Peers peers_;
  // Queued work and the model's completion hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
