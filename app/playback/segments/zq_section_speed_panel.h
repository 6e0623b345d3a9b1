#pragma once
// The segment playing screen's speed as a panel of its own: the speed
// button's tap opening the selector (upright under the bar, in landscape
// sliding in from the side), the selector's pick with what it does to the
// sound, the recording and the device, the button's pictures for the
// pane's speed, and the tap beside the open selector that puts it away.
// The screen owns it, hands it its speed button and answers
// ZQSectionSpeedHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "app/playback/screens/zq_record_button.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_sound_calls.h"
#include "app/playback/segments/zq_section_speed_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace zq_playback {
class ZQRecordPlayer;
}

// What the speed reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionSpeedHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

  virtual ~ZQSectionSpeedHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  virtual std::shared_ptr<zq_playback::ZQRecordPlayer> controlsPlayer_() const = 0;
};

class ZQSectionSpeedPanel : public QObject,
                            public ZQGraduationViewDelegate,
                            public ZQSectionSpeedCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionSpeedHost::Pane;

  // The selector is made on first use, as a child of `view`.
  ZQSectionSpeedPanel(QWidget *view, ZQSectionSpeedHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionSoundCalls *sound = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The screen's speed button, selected while the selector is open.
  void setButton(QPushButton *button) { speedSelectButton_ = button; }

  ZQGraduationView *graduationView() override;
  ZQGraduationView *graduationViewIfMade() const { return graduationView_; }
  void onSpeedSelectButtonClick(QPushButton *sender);
  // The speed button's pictures for the pane's speed; the theme's picture
  // as the selected (else the highlighted) one.
  void speedPictures(bool asSelected) override;
  // A shown selector put away: in landscape it slides out, upright it goes
  // at once.
  void tap();
  // One recogniser for the screen's life, however often the selector opens.
  void addTapGestureRecognizer();

  // ZQGraduationViewDelegate
  void onClickSpeed(int32_t speed) override;
  void onClick(QObject *sender) override;
  void onClickGradution(int32_t gradution) override;

 private:
  QWidget *const view_;
  ZQSectionSpeedHost &host_;
  Peers peers_;
  QPushButton *speedSelectButton_ = nullptr;
  ZQGraduationView *graduationView_ = nullptr;
  QObject *speedPanelTap_ = nullptr;
};
