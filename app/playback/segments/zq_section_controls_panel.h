#pragma once
// The segment playing screen's playback controls as a panel of their own:
// return to the overview (at 1X from the end of its last segment), pause
// and resume, the speed sent after a pick, live for the pane's channel,
// the local files, and the bar buttons' enabled and selected states. The
// screen owns it, hands on its buttons' taps and answers
// ZQSectionControlsHost.
//
// Device commands run through the host's command queue (off the main
// thread, their view step back on it only while the screen lives). What
// each tap does for the pane's state is decided without widgets
// (zq_section_playing_controls.h).

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_sound_calls.h"
#include "app/playback/segments/zq_section_speed_calls.h"
#include "app/playback/segments/zq_section_stream_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQGraduationView;

namespace platform::ui {
class ViewController;
}

// What the controls read of the segment playing screen and ask of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionControlsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

  virtual ~ZQSectionControlsHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // The screen as a page of the navigation (pushes and pops go from it).
  virtual platform::ui::ViewController &controlsPage_() = 0;
  // `command` on the global queue, then `then` on the main queue while
  // the screen lives.
  virtual void controlsCommand_(std::function<void()> command, std::function<void()> then = {}) = 0;
  // The buttons whose states the controls set.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionControlsPanel : public QObject, public ZQSectionControlsCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionControlsHost::Pane;

  ZQSectionControlsPanel(QObject *parent, ZQSectionControlsHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFishEyeCalls *fishEye = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionSoundCalls *sound = nullptr;
    ZQSectionSpeedCalls *speed = nullptr;
    ZQSectionStreamCalls *stream = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionControlsPanel() override;

  void onLeftNavReturnButtonOnClick(QPushButton *sender);
  // Null sender: from code, which the open slider does not stop.
  void onPauseButtonClick(QPushButton *sender) override;
  void onNextButtonClick(QPushButton *sender);
  void onLiveButtonClick(QPushButton *sender);
  void jumpToFileManager() override;
  // The pane's speed to the device (a 1X pick on a paused pane pauses it
  // again), the line's timer restarted after.
  void setSpeedWithChannelInfo();
  void setButtonStates();
  // The bar buttons brought up to date with the pane: recording, sound,
  // playing, the speed's pictures, the enabled states, the stream and the
  // pause button's pictures.
  void updateBarStatus() override;
  // Playing shows the pause glyph, held still the play glyph; the
  // landscape pictures in landscape and full screen.
  void setImageForPauseButton();

  // What the screen does on its next appearance and disappearance: resume
  // from the local files, stop the stream for live.
  bool isPausePlaying = false;
  bool isStopStream = false;
  // zqVideoFishEyeMode() when the screen was set up, given back on return.
  bool recordFishEyeModel = false;

  // ZQSectionControlsCalls, as its peers ask.
  bool pausedByButton() const override { return isPausePlaying; }
  bool streamStoppedOnLeaving() const override { return isStopStream; }

 private:
  ZQSectionControlsHost &host_;
  Peers peers_;
};
