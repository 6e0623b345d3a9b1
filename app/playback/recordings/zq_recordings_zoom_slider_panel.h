#pragma once
// The recordings screen's zoom slider: the button beside the time line
// whose tap grows the slider's column upwards (over a cover whose touch
// closes it) and shrinks it back, and the slider's moves handed to the time
// line. While it is open it counts as the landscape side panel.
#include <QRect>
#include <QSlider>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/zq_recording_view_data_bean.h"

// What the zoom slider reads and calls on its screen.
class ZQRecordingsZoomSliderHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsZoomSliderHost() = default;
  // The screen the button, its column and the cover are put in.
  virtual QWidget *screenView() = 0;
  virtual Pane selectedPane() = 0;
  // Whether a landscape side panel is open, and its change.
  virtual bool sidePanelOpen() = 0;
  virtual void setSidePanelOpen(bool open) = 0;
};

class ZQRecordingsZoomSliderPanel : public ZQPinchButtonDelegate,
                                    public ZQRecordingsZoomButton,
                                    public ZQRecordingsZoomSlider {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsZoomSliderPanel(std::unique_ptr<ZQRecordingsZoomSliderHost> host,
                              zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsZoomSliderPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsTimerSwitches &timers);
  // The line the slider's moves are told to.
  void wire(ZQRecordingsLineSlider &line);
  ZQRecordingsZoomSliderPanel(const ZQRecordingsZoomSliderPanel &) = delete;
  ZQRecordingsZoomSliderPanel &operator=(const ZQRecordingsZoomSliderPanel &) = delete;

  // Made on first use, this panel its delegate.
  ZQPinchButton *sliderButton() override;
  // The slider button's check and its visibility, for a side slide.
  bool zoomSliderOpen() override;
  void showZoomButton(bool shown) override;
  // Opens a closed slider and closes an open one.
  void pinchButtonOnClick() override;
  void timeLineSliderValueChanged(QSlider *slider) override;

  ZQPinchButton *sliderButton_ = nullptr;

 private:
  // The slider's column from `from` to `to`, then `done`.
  void grow_(QWidget *column, const QRect &from, const QRect &to, std::function<void()> done);

  std::unique_ptr<ZQRecordingsZoomSliderHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsLineSlider *line_ = nullptr;
};
