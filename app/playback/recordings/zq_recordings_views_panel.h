#pragma once
// The recordings screen's own views and its three layouts: the grid and
// its ground, the delete target, the time bar, the portrait date pill and
// the landscape strip, the toast and the dimming cover, each made by its
// getter on first use at the frame it is made with; portrait, landscape
// and portrait full screen put them, the bars and the other panels' views
// where the frames of zq_recordings_screen_layout.h say; the tool buttons
// brought up to date with the selected pane; and the one-tap recogniser
// that closes a pop-up from its cover.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_cover_tap.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/recordings/zq_recordings_speaker_mark.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

class ZQLivePaneGrid;
class ZQRecordDeleteView;
class ZQTimeBgView;
class ZQTimeBgViewDelegate;
class ZQChoseDateView;
class ZQChoseDateViewDelegate;
class ZQLandChoseTimeView;
class ZQToastView;
class ZQTimeLineViewDelegate;

// What the views and layouts read and call on their screen.
namespace zq_live {
class ZQVideoScreenState;
}

// The orientation set on `state`, and told again when it stays as it was
// (a turn between the two landscapes, a layout on show): the views lay the
// screen out on each notice.
void zqRecordingsTurn(zq_live::ZQVideoScreenState &state, bool landscape);

class ZQRecordingsViewsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsViewsHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the views are put in, laid out and coloured.
  virtual QWidget *screenView() = 0;
  // The time bar's delegate.
  virtual ZQTimeBgViewDelegate *timeBarDelegate() = 0;
  // Opened from an alarm screen: its landscape ground is black.
  virtual bool openedFromAlarm() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
};

class ZQRecordingsViewsPanel : public ZQRecordingsToolsRefresh,
                               public ZQRecordingsCoverTap,
                               public ZQRecordingsTimeBar,
                               public ZQRecordingsScreenViews {
 public:
  using Pane = ZQRecordingsViewsHost::Pane;
  // The screen's state (the pane count and the layout modes) is read there;
  // it outlives the panel.
  ZQRecordingsViewsPanel(std::unique_ptr<ZQRecordingsViewsHost> host,
                         zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsViewsPanel();
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsTimerSwitches &timers);
  // The other panels' views the layouts place: the bars, the zoom button,
  // the calendar, the record-type filter, the speed selector and the
  // fisheye view; the layouts need them, wired before the view loads.
  void wire(ZQRecordingsBarViews &bars, ZQRecordingsZoomSlider &zoom,
            ZQRecordingsCalendarView &calendar, ZQRecordingsRecordTypesView &recordTypes,
            ZQRecordingsSpeedSelectorFrame &speed, ZQRecordingsFishEyeViews &fisheye);
  // What the views made are handed (the grid served its panes, the line's
  // and the date pill's delegates) and ask: the line's step, the pane
  // tools, the speaker mark.
  void wire(ZQRecordingsGridServe &grid, ZQTimeLineViewDelegate &line,
            ZQRecordingsLineScale &lineScale, ZQChoseDateViewDelegate &dateChooser,
            ZQRecordingsPaneStatus &paneStatus, ZQRecordingsSpeakerMark &speakerMark);
  // A tap on the cover the recogniser was put on.
  void wire(ZQRecordingsCoverTapped &coverTapped);
  ZQRecordingsViewsPanel(const ZQRecordingsViewsPanel &) = delete;
  ZQRecordingsViewsPanel &operator=(const ZQRecordingsViewsPanel &) = delete;

  // The view tree, made at view load.
  void initMainView();
  // Lazy getters: each makes its view once.
  QWidget *bgCollectionView();
  ZQLivePaneGrid *collectionView() override;
  ZQRecordDeleteView *deleteView();
  ZQTimeBgView *timeBgView() override;
  // The time bar's height and its visibility, for a side slide.
  int timeBarHeight() override;
  void showTimeBar(bool shown) override;
  double lineHalfHourWidth() override;
  ZQChoseDateView *choseTimeView();
  ZQLandChoseTimeView *landChoseTimeView();
  ZQToastView *toastView() override;
  QWidget *blackView() override;
  // Puts the one-tap recogniser on a pop-up's cover.
  void tapGestureRecognizer(QWidget *cover) override;

  void setFrame() override;
  void setLandFrame() override;
  void setFullScreenFrame() override;
  void setCollectionViewFrameWithIsPortrait(bool portrait);
  void setCollectionViewFrameForFullScreen();
  void setFullSreenToolViewFrame();
  void setMiddleViewFrameWithIsPortrait(bool portrait) override;
  void setTimeLineViewFrameWithIsPortrait(bool portrait);
  void setRecordFindFrameWithIsPortrait(bool portrait);
  void updateLocationOfToastView();
  void setChoseDateView() override;
  void updateButtons() override;
  // From here on the pane-count button shows the count the state holds, on
  // every change of it, full screen on is laid out on its notice (told
  // again when asked again while on), and the orientation on its notice,
  // landscape or portrait (told each time the screen turns or lays out for
  // the status bar, see zqRecordingsTurn); the screen starts it once its
  // panels are made.
  void observe();

  // What the getters made.
  QWidget *bgCollectionView_ = nullptr;
  ZQLivePaneGrid *collectionView_ = nullptr;
  ZQLivePaneGrid *madeGrid() override { return collectionView_; }
  ZQRecordDeleteView *deleteView_ = nullptr;
  ZQTimeBgView *timeBgView_ = nullptr;
  ZQChoseDateView *choseTimeView_ = nullptr;
  ZQLandChoseTimeView *landChoseTimeView_ = nullptr;
  ZQToastView *toastView_ = nullptr;
  QWidget *blackView_ = nullptr;
  // The phone's status bar, hidden in landscape and full screen (a flag
  // here: a desktop window has none).
  bool statusBarHidden = false;
  // The one-tap recogniser, on the cover it was put on last.
  QPointer<QObject> tapGestureRecognizer_;

 private:
  void paneCountChanged_();
  std::unique_ptr<ZQRecordingsViewsHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsBarViews *bars_ = nullptr;
  ZQRecordingsZoomSlider *zoom_ = nullptr;
  ZQRecordingsCalendarView *calendar_ = nullptr;
  ZQRecordingsRecordTypesView *recordTypes_ = nullptr;
  ZQRecordingsSpeedSelectorFrame *speed_ = nullptr;
  ZQRecordingsFishEyeViews *fisheye_ = nullptr;
  ZQRecordingsGridServe *grid_ = nullptr;
  ZQTimeLineViewDelegate *line_ = nullptr;
  ZQRecordingsLineScale *lineScale_ = nullptr;
  ZQChoseDateViewDelegate *dateChooser_ = nullptr;
  ZQRecordingsPaneStatus *paneStatus_ = nullptr;
  ZQRecordingsSpeakerMark *speakerMark_ = nullptr;
  ZQRecordingsCoverTapped *coverTapped_ = nullptr;
  bool observing_ = false;
  zq_live::ZQVideoScreenState::Token token_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
