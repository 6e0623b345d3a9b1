#pragma once
// The recordings screen's time line: its origin and scale, the time under
// the middle line, the selected pane's spans, the graduation and the zoom
// slider's reading, and the line's moves (a drag plays from where it ends).
// The numbers are app/playback's (zq_recordings_screen_time_line.h); this
// panel applies them to the panes, the line and the tool bar.
#include <QPointF>
#include <QSlider>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_pane_search.h"
#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_timer_ticks.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tool_taps.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

// What the time line reads and calls on its screen.
class ZQRecordingsTimeLineHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsTimeLineHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  // The segment screen is open over this one: the spans are left alone.
  virtual bool segmentScreenOpen() = 0;
  // The landscape speed panel closed, if open.
  virtual void closeLandscapeSidePanel() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
};

class ZQRecordingsTimeLinePanel : public ZQTimeLineViewDelegate,
                                  public ZQRecordingsTimeLinePeriod,
                                  public ZQRecordingsLineScale,
                                  public ZQRecordingsLineSlider {
 public:
  using Pane = ZQRecordingsTimeLineHost::Pane;
  using Date = double;  // seconds since 1970
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsTimeLinePanel(std::unique_ptr<ZQRecordingsTimeLineHost> host,
                            zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsTimeLinePanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsTimerSwitches &timers);
  // The bar the line stands in and the zoom button (needed, wired before
  // the view loads); a drag's end of the local recording, the tools
  // brought along and the search around the line's time.
  void wire(ZQRecordingsScreenViews &views, ZQRecordingsZoomSlider &zoom,
            ZQRecordingsPictureTaps &pictures, ZQRecordingsPaneStatus &status,
            ZQRecordingsPaneSearch &search);
  ZQRecordingsTimeLinePanel(const ZQRecordingsTimeLinePanel &) = delete;
  ZQRecordingsTimeLinePanel &operator=(const ZQRecordingsTimeLinePanel &) = delete;

  void initTimeWithDate(std::optional<Date> date);
  double xOffsetFromAbsDate(Date date);
  void setStepLength() override;
  // The line's period for the selected pane's speed.
  double setInterVal() override;
  void updateMiddleTimeOfTimeView(std::optional<Date> date) override;
  // Lays out `pane`'s segments as the selected pane's spans; nil clears them.
  void timeToSpaceWithNewList(const Pane &pane) override;
  void updateTimeLineViewWithIsNeedClearOldList(bool clear) override;
  void updateGradution(int32_t state, Date date) override;
  // The date and time labels under the middle line, and the play time in
  // half the screen width, for a pinch.
  std::string shownDateAndTime() override { return dateLabelString + " " + timeLabelString; }
  void setHalfScreenWidthOfTime(double seconds) override { halfScreenWidthOfTime = seconds; }
  void timeLine(ZQTimeLineView *line, double offset) override;
  void timeLine(ZQTimeLineView *line, QPointF translation, int state) override;
  void timeLineSliderValueChanged(QSlider *slider) override;
  void sliderShown(QSlider *shown, int32_t gradution) override;
  void updateTimelineSliderWithGradutionStaten(int32_t state, ZQPinchGestureRecognizer *gesture);

  // The selected pane's graduation, the line and the main screen's width W.
  int32_t selectedGradution_();
  ZQTimeLineView *line_();
  double screenWidth_() const;
  // The time under the middle line from the label strings (the pinch's
  // and the slider's reading).
  std::optional<Date> middleDateFromLabels_();
  // The zoom slider's value 0 … 6, whatever range its widget counts in.
  static double sliderValue_(const QSlider *slider);
  static void setSliderValue_(QSlider *slider, double value);

  double halfScreenWidthOfTime = 7200;           // seconds of play time in half the screen width
  double stepLength = 0;                         // points per second of play time
  double oldSliderValue = 0;                     // the zoom slider after its last change
  Date zeroClock = 0;                            // origin of the time line's x axis
  std::string dateLabelString, timeLabelString;  // the time under the middle line

 private:
  std::unique_ptr<ZQRecordingsTimeLineHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsZoomSlider *zoom_ = nullptr;
  ZQRecordingsPictureTaps *pictures_ = nullptr;
  ZQRecordingsPaneStatus *status_ = nullptr;
  ZQRecordingsPaneSearch *search_ = nullptr;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
