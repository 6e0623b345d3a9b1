#pragma once
// The views one panel places, shows or reads of another's, each made by
// its owner's getter on first use (a "made" one only if made already): the
// bars (the bars panel answers), the zoom button (the zoom slider panel),
// the grid, the time bar, the toast and the cover with the screen's three
// layouts (the views panel), the grid served its panes (the grid panel),
// the line's scale and slider (the time line panel), the calendar and the record-type
// filter (their panels), the speed selector's frame (the speed panel), the
// fisheye view (the fisheye panel), the pane's status (the status panel)
// and the talk's alert (the sound panel). The views, bars, render,
// fisheye, pictures, time line, zoom slider and talk panels ask them; the screen wires them
// once, before its view loads (the layouts need them all).
#include <cstdint>
#include <memory>
#include <string>

#include "app/playback/recordings/zq_recordings_notices_asks.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_search_asks.h"
#include "app/playback/zq_recording_view_data_bean.h"

class QSlider;
class QWidget;
class ZQHeadView;
class ZQRecordMiddleView;
class ZQRecordbottomView;
class ZQLeftToolView;
class ZQRightToolView;
class ZQFullSreenToolView;
class ZQPinchButton;
class ZQLivePaneGrid;
class ZQLiveCollectionViewCell;
class ZQTimeBgView;
class ZQToastView;
class ZQCalendarBgView;
class ZQRecordQueryListByEventView;

class ZQRecordingsBarViews {
 public:
  virtual ZQHeadView *headView() = 0;
  virtual ZQHeadView *madeHeadView() = 0;
  virtual ZQRecordMiddleView *middleView() = 0;
  virtual ZQRecordbottomView *bottomView() = 0;
  virtual ZQLeftToolView *leftToolView() = 0;
  virtual ZQRightToolView *rightToolView() = 0;
  virtual ZQFullSreenToolView *fullSreenToolView() = 0;

 protected:
  ~ZQRecordingsBarViews() = default;
};

class ZQRecordingsZoomSlider {
 public:
  virtual ZQPinchButton *sliderButton() = 0;
  // Opens a closed slider and closes an open one.
  virtual void pinchButtonOnClick() = 0;

 protected:
  ~ZQRecordingsZoomSlider() = default;
};

// The grid if made and the portrait layout are the ones the play and the
// head bar ask (zq_recordings_play_needs.h).
class ZQRecordingsScreenViews : public ZQRecordingsMadeGrid, public ZQRecordingsPortraitLayout {
 public:
  virtual ZQLivePaneGrid *collectionView() = 0;
  virtual ZQTimeBgView *timeBgView() = 0;
  virtual ZQToastView *toastView() = 0;
  virtual QWidget *blackView() = 0;
  // The screen laid out landscape or portrait full screen (portrait:
  // setFrame()).
  virtual void setLandFrame() = 0;
  virtual void setFullScreenFrame() = 0;
  virtual void setMiddleViewFrameWithIsPortrait(bool portrait) = 0;

 protected:
  ~ZQRecordingsScreenViews() = default;
};

class ZQRecordingsGridServe {
 public:
  // The grid made, handed its panes' source.
  virtual void serve(ZQLivePaneGrid &grid) = 0;

 protected:
  ~ZQRecordingsGridServe() = default;
};

// Drawn again, its middle time shown or emptied as the notices ask
// (zq_recordings_notices_asks.h).
class ZQRecordingsLineScale : public ZQRecordingsLineRedraw {
 public:
  // The line's step for its width now.
  virtual void setStepLength() = 0;
  // The date and time under the middle line, as shown ("y-M-d H:m:s").
  virtual std::string shownDateAndTime() = 0;
  // A pinch's graduation at `date` (seconds since 1970), and the play time
  // in half the screen width.
  virtual void updateGradution(int32_t state, double date) = 0;
  virtual void setHalfScreenWidthOfTime(double seconds) = 0;

 protected:
  ~ZQRecordingsLineScale() = default;
};

// The zoom slider's moves, told to the line (the zoom slider panel asks).
class ZQRecordingsLineSlider {
 public:
  virtual void timeLineSliderValueChanged(QSlider *slider) = 0;
  // The slider shown at the selected pane's graduation: set to it and
  // taken as its last value.
  virtual void sliderShown(QSlider *shown, int32_t gradution) = 0;

 protected:
  ~ZQRecordingsLineSlider() = default;
};

class ZQRecordingsCalendarView {
 public:
  virtual ZQCalendarBgView *dateTimeView() = 0;
  virtual ZQCalendarBgView *madeDateTimeView() = 0;
  virtual void hiddenCalecdarView() = 0;

 protected:
  ~ZQRecordingsCalendarView() = default;
};

// Its alert dismissed as the search asks (zq_recordings_search_asks.h).
class ZQRecordingsRecordTypesView : public ZQRecordingsRecordTypesAlert {
 public:
  virtual ZQRecordQueryListByEventView *recordQueryListByEventView() = 0;
  virtual ZQRecordQueryListByEventView *madeRecordQueryListByEventView() = 0;

 protected:
  ~ZQRecordingsRecordTypesView() = default;
};

class ZQRecordingsSpeedSelectorFrame {
 public:
  virtual void setSpeedChangeViewFrameWithIsPortrait(bool portrait) = 0;

 protected:
  ~ZQRecordingsSpeedSelectorFrame() = default;
};

class ZQRecordingsFishEyeViews {
 public:
  virtual void setFishEyeViewWithIsPortrait(bool portrait) = 0;
  virtual QWidget *madeFishEyeView() = 0;
  // The pane view's fisheye button for what `pane` plays.
  virtual void updateFishEyeButtonStatusWithRecordCell(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane, ZQLiveCollectionViewCell *cell) = 0;

 protected:
  ~ZQRecordingsFishEyeViews() = default;
};

// The tool buttons enabled as the notices ask (zq_recordings_notices_asks.h).
class ZQRecordingsPaneStatus : public ZQRecordingsToolsEnable {
 public:
  // The pane view's error label on the tick.
  virtual void errorlabel(ZQLiveCollectionViewCell *cell,
                          const std::shared_ptr<ZQRecordingViewDataBean> &pane) = 0;

 protected:
  ~ZQRecordingsPaneStatus() = default;
};

class ZQRecordingsTalkAlert {
 public:
  // The talk's alert if shown (null otherwise).
  virtual QWidget *madeVoiceIntercomAlertView() = 0;

 protected:
  ~ZQRecordingsTalkAlert() = default;
};
