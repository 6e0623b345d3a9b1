#pragma once
// The segment playing screen's snapshots and local recordings as a panel
// of their own: the camera button's burst into the snapshot buffer with the
// shutter sound, the flash and the saved-file toast, the record button's
// recording of the pane with the line's clip mark, and the end of a running
// recording as the record button ends it. What is refused and said is the
// playback rules' (zq_section_playing_controls.h). The screen owns it and
// answers ZQSectionPicturesHost. Main thread only; the burst's answer comes
// back on the main thread while the panel lives.

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLiveCollectionViewCell;
class ZQTimeLineView;
class ZQToastView;
namespace platform {
struct Notification;
}
namespace zq_playback {
class ZQRecordPlayer;
}

// What the pictures read of the segment playing screen and ask of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionPicturesHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

  virtual ~ZQSectionPicturesHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // The pane's stream error (0 while healthy) and its player.
  virtual int32_t controlsStreamError_() const = 0;
  virtual std::shared_ptr<zq_playback::ZQRecordPlayer> controlsPlayer_() const = 0;
  // The screen's views (the search bar among them).
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionPicturesPanel : public QObject, public ZQSectionPicturesCalls {
  Q_OBJECT

 public:
  // The side menu's swipe is `view`'s container's.
  ZQSectionPicturesPanel(QWidget *view, ZQSectionPicturesHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionViewsCalls *views = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionPicturesPanel() override;

  void onCameraButtonClick(QPushButton *sender);
  void onVideoButtonClick(QPushButton *sender) override;
  // The burst of the pane's pictures into the snapshot buffer.
  void capturePicture();
  // The "CAPTURE_PICTURE_SUCCESS" handler (null from code): the saved-file
  // toast once the burst is over.
  void capturePicture(const platform::Notification *notification) override;
  // The running local recording ended as the record button ends it.
  void endRecording() override;
  // The pane's recording stopped and saved, the bar buttons brought up to
  // date.
  void saveRecordingChannelBean(const ZQSectionPicturesHost::Pane &pane) override;

  // The snapshot's work buffer (empty when the memory was not there).
  std::vector<uint8_t> snapDisplayData;
  // Shutter sounds this panel started (tests).
  int shutterSoundsPlayed_ = 0;

 private:
  QWidget *const view_;
  ZQSectionPicturesHost &host_;
  Peers peers_;
  // The burst's answer holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
