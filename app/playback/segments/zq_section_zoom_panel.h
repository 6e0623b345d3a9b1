#pragma once
// The segment playing screen's time-line zoom as a panel of its own: a
// pinch on the line (or Ctrl+wheel) and the upright slider its round
// button opens beside the line, over a cover that closes it. Both step the
// pane's minutes per graduation through 60, 30, 10 and 5 and stretch the
// line's graduation width between the steps (the playback screens' shared
// rules, zq_recordings_screen_render.h and zq_recordings_screen_time_line.h);
// after every change the screen re-centres the line on the red line's time
// and checks the searched window. The screen owns the panel, places its
// button and answers ZQSectionZoomHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_find_data.h"
#include "app/playback/screens/zq_record_pinch.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_render_calls.h"
#include "app/playback/segments/zq_section_speed_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQGraduationView;

class QLabel;
class ZQTimeLineView;

// What the zoom reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionZoomHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Date = double;

  virtual ~ZQSectionZoomHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  // The screen's pane, and the one its playback model has selected.
  virtual Pane sectionPane() const = 0;
  virtual Pane zoomSelectedPane() const = 0;
};

class ZQSectionZoomPanel : public QObject, public ZQSectionZoomCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionZoomHost::Pane;
  using Date = ZQSectionZoomHost::Date;

  // The views are made on first use, as children of `view`.
  ZQSectionZoomPanel(QWidget *view, ZQSectionZoomHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionRecordsCalls *records = nullptr;
    ZQSectionRenderCalls *render = nullptr;
    ZQSectionSpeedCalls *speed = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The pinch recogniser and Ctrl+wheel of `line`.
  void watchPinch(ZQTimeLineView *line);
  void handlePinch(ZQPinchGestureRecognizer &gesture);
  // Re-centres after a pinch's turn (…andCurrentTime:gradutionState:).
  void updateTimeLineViewWith(ZQPinchGestureRecognizer &gesture, Date currentTime,
                              int32_t gradution);

  // The slider: its button (made on first use), the slider's background,
  // picture and slider, made as it opens and gone once it closed.
  QPushButton *sliderButton() override;
  QWidget *timeSliderBgView();
  QSlider *timeLineSlider();
  QLabel *sliderImageView();
  // The button opens the slider, or closes it while open (null: from code).
  void onSliderButtonClick(QPushButton *sender) override;
  // A graduation of `gradution` minutes a step (the selector's pick, or a
  // pinch's or the slider's step): the selector put away, the line
  // stepped, centred on the labels' time and its spans redrawn.
  void onClickGradution(int32_t gradution) override;
  bool isOpen() const override { return timeSliderBgView_ != nullptr; }
  void timeLineSliderValueChanged(QSlider *slider);
  // The slider (when made) and its last value set from the pane's scale.
  void updateTimelineSliderWithRecordingBean(const Pane &pane, ZQPinchGestureRecognizer *gesture);

  double oldSliderValue = 0;  // the slider's last value
  ZQPinchGestureRecognizer touchPinch_;
  // The slider's views while made (the tests look).
  QPushButton *sliderButton_ = nullptr;
  QWidget *timeSliderBgView_ = nullptr;
  QSlider *timeLineSlider_ = nullptr;
  QLabel *sliderImageView_ = nullptr;

  // ZQSectionZoomCalls, as its peers ask.
  bool sliderCloses() override;

 private:
  // The time under the red line as the labels read it, less the device's
  // daylight saving inside it; the line's own time without labels.
  Date redLineDate_();
  // The slider opened or closed, or was moved: the bars' countdown follows.
  void sliderShown_(bool open);
  void sliderMoved_();

  QWidget *const view_;
  ZQSectionZoomHost &host_;
  Peers peers_;
  // Delayed checks run only while the panel lives.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
