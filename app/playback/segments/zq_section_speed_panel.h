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
  // With the time slider open a tap only closes it: true then.
  virtual bool controlsSliderCloses_() = 0;
  // What it needs of the screen's other panels, which the screen's hosts
  // (zq_section_playing_hosts.h) reach for it: no panel includes another.
  // The bar buttons' states follow the pane.
  virtual void controlsUpdateBarStatus() = 0;
  // The pane's speed sent.
  virtual void driveSetSpeed() = 0;
  // The bars' tap: shown or hidden.
  virtual void fullScreenLandGestureRecognizer() = 0;
  // A side panel is out.
  virtual bool fullScreenLandBgViewShowed() const = 0;
  // A side panel slid in or out.
  virtual void fullScreenShowView(QWidget *view, bool withButtonSelected) = 0;
  // A running countdown starts again.
  virtual void fullScreenUpdateHideViewTimer() = 0;
  // The pane's running recording saved.
  virtual void picturesSaveRecordingChannelBean(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;
  // The engine quiet, the pane's wish kept.
  virtual void soundStopAudio() = 0;
  // A graduation picked.
  virtual void zoomOnClickGradution(int32_t gradution) = 0;
};

class ZQSectionSpeedPanel : public QObject, public ZQGraduationViewDelegate {
  Q_OBJECT

 public:
  using Pane = ZQSectionSpeedHost::Pane;

  // The selector is made on first use, as a child of `view`.
  ZQSectionSpeedPanel(QWidget *view, ZQSectionSpeedHost &host);

  // The screen's speed button, selected while the selector is open.
  void setButton(QPushButton *button) { speedSelectButton_ = button; }

  ZQGraduationView *graduationView();
  ZQGraduationView *graduationViewIfMade() const { return graduationView_; }
  void onSpeedSelectButtonClick(QPushButton *sender);
  // The speed button's pictures for the pane's speed; the theme's picture
  // as the selected (else the highlighted) one.
  void speedPictures(bool asSelected);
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
  QPushButton *speedSelectButton_ = nullptr;
  ZQGraduationView *graduationView_ = nullptr;
  QObject *speedPanelTap_ = nullptr;
};
