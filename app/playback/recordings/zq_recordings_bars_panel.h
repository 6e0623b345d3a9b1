#pragma once
// The recordings screen's bars: the head bar, the portrait middle and
// bottom bars, the landscape tool columns and the full-screen tool bar,
// each made on first use at the frame it is made with (the screen's layouts
// move them afterwards, and each bar places the buttons it takes from the
// tool-bar set); and the landscape and full-screen bars shown, hidden and
// toggled together.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_grid_asks.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_landscape_bars.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_record_tool_views.h"

class ZQPointerBars;
class ZQrecordButton;

// What the bars read and call on their screen.
class ZQRecordingsBarsHost {
 public:
  virtual ~ZQRecordingsBarsHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the bars are put in.
  virtual QWidget *screenView() = 0;
  // Opened from an alarm screen: the head bar's left button reads it.
  virtual bool openedFromAlarm() = 0;
};

class ZQRecordingsBarsPanel : public ZQRecordingsLandscapeBars, public ZQRecordingsBarViews {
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
  // The grid (the middle bar stands under its frame) and the time bar, the
  // zoom button and its slider, the speed selector if made, and the head
  // bar's delegate; the bars need them, wired before the view loads.
  void wire(ZQRecordingsScreenViews &views, ZQRecordingsZoomSlider &zoom,
            ZQRecordingsSpeedSelector &speed, ZQheadViewDelegate &head);
  ZQRecordingsBarsPanel(const ZQRecordingsBarsPanel &) = delete;
  ZQRecordingsBarsPanel &operator=(const ZQRecordingsBarsPanel &) = delete;

  ZQHeadView *headView() override;
  ZQHeadView *madeHeadView() override { return headView_; }
  ZQRecordMiddleView *middleView() override;
  ZQRecordbottomView *bottomView() override;
  ZQLeftToolView *leftToolView() override;
  ZQRightToolView *rightToolView() override;
  ZQFullSreenToolView *fullSreenToolView() override;

  // In landscape or full screen: the bars and the time bar hidden (with the
  // speed selector and the zoom slider), shown, or each turned over.
  void hideLandView() override;
  void showLandView() override;
  void showOrHiddenToolView() override;
  // On a desktop the pointer brings the bars (zq_pointer_bars.h): a tap
  // shows them and starts their count again rather than hiding them.
  void showToolViewForTap() override;
  bool landViewHeld() override;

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
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsZoomSlider *zoom_ = nullptr;
  ZQRecordingsSpeedSelector *speed_ = nullptr;
  ZQheadViewDelegate *head_ = nullptr;
  // Made with the head bar, on the screen's view.
  QPointer<ZQPointerBars> pointer_;
  // The bars show (the head bar stands for them all).
  bool landViewShown_();
  void makePointerBars_();
};
