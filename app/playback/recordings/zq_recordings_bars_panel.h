#pragma once
// The recordings screen's bars: the head bar, the portrait middle and
// bottom bars, the landscape tool columns and the full-screen tool bar,
// each made on first use at the frame it is made with (the screen's layouts
// move them afterwards, and each bar places the buttons it takes from the
// tool-bar set); and the landscape and full-screen bars shown, hidden and
// toggled together.
#include <QWidget>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_record_tool_views.h"

class ZQrecordButton;

class ZQTimeBgView;
class ZQPinchButton;
class ZQGraduationView;

// What the bars read and call on their screen.
class ZQRecordingsBarsHost {
 public:
  virtual ~ZQRecordingsBarsHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the bars are put in and the head bar's delegate.
  virtual QWidget *screenView() = 0;
  virtual ZQheadViewDelegate *headDelegate() = 0;
  // Opened from an alarm screen: the head bar's left button reads it.
  virtual bool openedFromAlarm() = 0;
  // The grid's frame (made on first use): the middle bar stands under it.
  virtual QRect gridFrame() = 0;
  // The time bar and the zoom button, made on first use; the speed
  // selector only if made.
  virtual ZQTimeBgView *timeBgView() = 0;
  virtual ZQPinchButton *sliderButton() = 0;
  virtual ZQGraduationView *madeSpeedSelector() = 0;
  // The zoom button's tap: opens or closes the zoom slider.
  virtual void toggleZoomSlider() = 0;
};

class ZQRecordingsBarsPanel : public ZQRecordingsLandscapeBars {
 public:
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsBarsPanel(std::unique_ptr<ZQRecordingsBarsHost> host,
                        zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsBarsPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsTimerSwitches &timers);
  ZQRecordingsBarsPanel(const ZQRecordingsBarsPanel &) = delete;
  ZQRecordingsBarsPanel &operator=(const ZQRecordingsBarsPanel &) = delete;

  ZQHeadView *headView();
  ZQRecordMiddleView *middleView();
  ZQRecordbottomView *bottomView();
  ZQLeftToolView *leftToolView();
  ZQRightToolView *rightToolView();
  ZQFullSreenToolView *fullSreenToolView();

  // In landscape or full screen: the bars and the time bar hidden (with the
  // speed selector and the zoom slider), shown, or each turned over.
  void hideLandView() override;
  void showLandView() override;
  void showOrHiddenToolView() override;

  // What the getters made.
  ZQHeadView *headView_ = nullptr;
  ZQRecordMiddleView *middleView_ = nullptr;
  ZQRecordbottomView *bottomView_ = nullptr;
  ZQLeftToolView *leftToolView_ = nullptr;
  ZQRightToolView *rightToolView_ = nullptr;
  ZQFullSreenToolView *fullSreenToolView_ = nullptr;

 private:
  std::unique_ptr<ZQRecordingsBarsHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
};
