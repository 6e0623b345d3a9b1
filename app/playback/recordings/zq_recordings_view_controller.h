#pragma once
// The recordings screen: up to four channels played back from the devices'
// storage in a paged grid of one or four panes, under one time line that
// belongs to the selected pane; a calendar and a record-type filter to
// search, speed, pause, sound, snapshots, local recordings, remembered
// panes and fisheye views. The playback model (ZQPlaybackModel) owns the
// panes, the queries and the streams; the screen and its panels own the
// views, the timers and the user's actions.
//
// The screen owns and lays out its panels, each a class of its own
// (zq_recordings_<concern>_panel.h) that calls the screen back through a
// small host interface the screen's file of that concern makes; what one
// panel asks of another (the pane views' drags, fisheye and protocol
// requests, the one-screen switch, fisheye in and out, a pane's pause,
// search and saved recording, the tools' refresh, a side slide, a cover's
// tap, a pane's speaker mark, the timers started and stopped) goes to it
// straight through a small interface the answering panel implements, which
// the screen wires once in its constructor. The screen's own members are
// split by concern (the section of each below names its file):
//   zq_recordings_view_controller.cpp            state, set-up, entries, appearance; the
//                                                 notices (ZQRecordingsNoticesPanel)
//   zq_recordings_view_controller_views.cpp      the bars (ZQRecordingsBarsPanel); the
//                                                 views' lazy getters and the portrait,
//                                                 landscape and full-screen layouts
//                                                 (ZQRecordingsViewsPanel)
//   zq_recordings_view_controller_render.cpp     touches; the 48 Hz tick, pinch, tap and
//                                                 rotation (ZQRecordingsRenderPanel)
//   zq_recordings_view_controller_grid.cpp       the pane grid, paging, selection, pane count
//                                                 (ZQRecordingsGridPanel, the pane views'
//                                                 delegate)
//   zq_recordings_view_controller_drag.cpp       lifting, exchanging and removing panes
//                                                 (ZQRecordingsPaneDragPanel)
//   zq_recordings_view_controller_time_line.cpp  the time line (ZQRecordingsTimeLinePanel)
//                                                 and the zoom slider
//                                                 (ZQRecordingsZoomSliderPanel)
//   zq_recordings_view_controller_timers.cpp     the timers (ZQRecordingsTimersPanel) and
//                                                 their actions (ZQRecordingsDrivePanel)
//   zq_recordings_view_controller_search.cpp     record search, alarm-event playback,
//                                                 play-time limit (ZQRecordingsSearchPanel),
//                                                 the calendar (ZQRecordingsCalendarPanel),
//                                                 record types (ZQRecordingsRecordTypePanel)
//   zq_recordings_view_controller_controls.cpp   the playing gate; the speed
//                                                 (ZQRecordingsSpeedPanel), the sound
//                                                 (ZQRecordingsSoundPanel)
//   zq_recordings_view_controller_status.cpp     each pane's status on the tick
//                                                 (ZQRecordingsStatusPanel)
//   zq_recordings_view_controller_navigation.cpp the tool-bar buttons: stream, one
//                                                 screen, live, pause, remember
//                                                 (ZQRecordingsToolButtonsPanel); the
//                                                 segments and return
//                                                 (ZQRecordingsSegmentPanel)
//   zq_recordings_view_controller_panels.cpp     the head bar's buttons: navigation, full
//                                                 screen, fisheye (ZQRecordingsHeadPanel);
//                                                 the landscape side panel
//                                                 (ZQRecordingsSideSlidePanel)
//   zq_recordings_view_controller_pictures.cpp   snapshots and local recordings
//                                                 (ZQRecordingsPicturesPanel)
//   zq_recordings_view_controller_fisheye.cpp    fisheye mode (ZQRecordingsFishEyePanel)
//   zq_recordings_view_controller_talk.cpp       protocol switch and two-way audio
//                                                 (ZQRecordingsTalkPanel)
//
// Main thread only, but for the notices panel's handlers of the login and
// a stream's alarm (ZQRecordingsNoticesPanel), which run on the thread that
// posts and queue their work to the main queue.

#include <QAbstractAnimation>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_ui_custom_date_picker_view.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_chose_date_view.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_land_chose_time_view.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_delete_view.h"
#include "app/playback/screens/zq_record_fish_eye_panel.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_record_tool_views.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/screens/zq_record_query_list_by_event_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/recordings/zq_recordings_bars_panel.h"
#include "app/playback/recordings/zq_recordings_calendar_panel.h"
#include "app/playback/recordings/zq_recordings_drive_panel.h"
#include "app/playback/recordings/zq_recordings_fish_eye_panel.h"
#include "app/playback/recordings/zq_recordings_grid_panel.h"
#include "app/playback/recordings/zq_recordings_head_panel.h"
#include "app/playback/recordings/zq_recordings_notices_panel.h"
#include "app/playback/recordings/zq_recordings_pane_drag_panel.h"
#include "app/playback/recordings/zq_recordings_pictures_panel.h"
#include "app/playback/recordings/zq_recordings_play_panel.h"
#include "app/playback/recordings/zq_recordings_record_type_panel.h"
#include "app/playback/recordings/zq_recordings_render_panel.h"
#include "app/playback/recordings/zq_recordings_search_panel.h"
#include "app/playback/recordings/zq_recordings_segment_panel.h"
#include "app/playback/recordings/zq_recordings_side_slide_panel.h"
#include "app/playback/recordings/zq_recordings_sound_panel.h"
#include "app/playback/recordings/zq_recordings_speed_panel.h"
#include "app/playback/recordings/zq_recordings_status_panel.h"
#include "app/playback/recordings/zq_recordings_talk_panel.h"
#include "app/playback/recordings/zq_recordings_time_line_panel.h"
#include "app/playback/recordings/zq_recordings_timers_panel.h"
#include "app/playback/recordings/zq_recordings_tool_buttons_panel.h"
#include "app/playback/recordings/zq_recordings_views_panel.h"
#include "app/playback/recordings/zq_recordings_zoom_slider_panel.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/ui/screen_metrics.h"

class ZQLivePaneGrid;
class ZQLiveViewController;
class ZQRecordingsViewController;
class ZQToastView;
class ZQCustomAlertView;

// The screen's side of each panel it owns, in the screen's file of that
// panel's concern.
std::unique_ptr<ZQRecordingsTimersHost> zqRecordingsTimersHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsDriveHost> zqRecordingsDriveHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsFishEyeHost> zqRecordingsFishEyeHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsSoundHost> zqRecordingsSoundHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsSpeedHost> zqRecordingsSpeedHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsTalkHost> zqRecordingsTalkHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsSideSlideHost> zqRecordingsSideSlideHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsPicturesHost> zqRecordingsPicturesHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsStatusHost> zqRecordingsStatusHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsZoomSliderHost> zqRecordingsZoomSliderHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsRecordTypeHost> zqRecordingsRecordTypeHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsBarsHost> zqRecordingsBarsHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsTimeLineHost> zqRecordingsTimeLineHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsPaneDragHost> zqRecordingsPaneDragHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsCalendarHost> zqRecordingsCalendarHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsGridHost> zqRecordingsGridHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsViewsHost> zqRecordingsViewsHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsHeadHost> zqRecordingsHeadHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsSearchHost> zqRecordingsSearchHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsPlayHost> zqRecordingsPlayHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsSegmentHost> zqRecordingsSegmentHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsRenderHost> zqRecordingsRenderHost(ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsNoticesHost> zqRecordingsNoticesHost(
    ZQRecordingsViewController &screen);
std::unique_ptr<ZQRecordingsToolButtonsHost> zqRecordingsToolButtonsHost(
    ZQRecordingsViewController &screen);

// `halfHourWidth` of the time line when the current pinch began; one value
// for the whole program.
extern float gPinchStartHalfHourWidth;

class ZQRecordingsViewController : public ZQBaseHomeViewController,
                                   public ZQTimeBgViewDelegate,
                                   public ZQOpensWith<ZQRecordingsInput>,
                                   public ZQOpensWith<ZQRecordingsSectionInput> {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Panes = std::vector<Pane>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Date = double;  // seconds since 1970
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;

  explicit ZQRecordingsViewController(QWidget *parent = nullptr);
  ~ZQRecordingsViewController() override;

  // Portrait and both landscapes, never upside down.
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

  // ==================================================== state and entries
  // spine: zq_recordings_view_controller.cpp

  // The entries, handed by the opener (ZQOpen) before the view loads.
  bool isAlram = false;     // opened from an alarm screen: back button, channels kept offline
  Channel channelInfoBean;  // the channel to play when opened from live
  bool isLive = false;      // opened from live for instant playback
  std::string liveTime;     // "y-M-d H:m:s", the start of instant playback
  void openWith(const ZQRecordingsInput &input) override {
    isAlram = input.origin == ZQRecordingsOrigin::Alarm;
    isLive = input.origin == ZQRecordingsOrigin::Live;
    channelInfoBean = input.channel;
    liveTime = input.liveTime;
  }
  // As the root of the recordings section.
  void openWith(const ZQRecordingsSectionInput &input) override { openWith(input.recordings); }

  // The playback model: made by initData (through the factory below).
  Model playbackModel;
  // Tests: what initData makes the model with; none set, the real model.
  using ModelFactory = std::function<Model()>;
  static void setModelFactoryForTesting(ModelFactory factory);

  // Flags.
  bool isViewDisappear = false;        // from viewWillDisappear: until viewWillAppear:
  bool isLeaveViewController = false;  // from viewDidDisappear: until viewDidAppear:
  bool isChangingStream = false;       // a stream change or pane restart runs

  // The screen's state (app/panes' zq_video_screen_state.h): the pane count,
  // the orientation, full screen and fisheye mode, with change notices. The
  // panels are handed it and read it instead of asking the grid through the
  // screen or reading the shared modes; the views panel observes it. The
  // selected pane stays the playback model's.
  zq_live::ZQVideoScreenState screenState;

  // The notices it observes and what each does.
  ZQRecordingsNoticesPanel notices;
  // Runs `work` on the main queue later, only if the screen is still there.
  void onMainQueue_(std::function<void()> work);
  // The queued work and the blocks the screen hands out hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // What handlers on other threads read (never changes).
  const std::weak_ptr<int> lifeWeak_ = life_;
  // What the panes ask whether they play (they hold their delegate weakly).
  std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate_;
  Pane selectedPane_();
  // The selected pane's view in the grid (null before the grid exists).
  ZQLiveCollectionViewCell *selectedCell_() const;

  // ========================================================= views and layout
  // layout: zq_recordings_view_controller_views.cpp (the bars' and the
  // views' hosts)

  // The head, middle and bottom bars, the tool columns and the full-screen
  // tool bar.
  ZQRecordingsBarsPanel bars;
  // The screen's own views, made on first use, and its three layouts.
  ZQRecordingsViewsPanel views;
  // The head bar's buttons, the bar's delegate.
  ZQRecordingsHeadPanel head;

  // ============================================ render tick and gestures
  // render: zq_recordings_view_controller_render.cpp

  // The tick, the pinch, the pop-ups' tap, the rotation.
  ZQRecordingsRenderPanel render;
  void handlePinchAction(ZQPinchGestureRecognizer &gesture) override;

  // ============================================================ pane grid
  // grid: zq_recordings_view_controller_grid.cpp, _drag.cpp

  // The grid's items, the pane count, the page, the selection; the pane
  // views' delegate.
  ZQRecordingsGridPanel gridPanel;
  // Lifting, exchanging and removing panes.
  ZQRecordingsPaneDragPanel paneDrag;

  // ======================================================= time line and timers
  // timeline: zq_recordings_view_controller_time_line.cpp, _timers.cpp

  // The line, its scale and its moves; the zoom slider reports to it.
  ZQRecordingsTimeLinePanel timeLinePanel;

  // The five timers, calling the drive below, the tick and the bars.
  ZQRecordingsTimersPanel timers;
  // The line following playback, the proofread, the drag's play, whether a
  // pane plays.
  ZQRecordingsDrivePanel drive;

  // ========================== search, calendar, record types, alarm-event playback
  // timeline: zq_recordings_view_controller_search.cpp

  // The record search, instant and alarm-event playback, the play-time
  // limit.
  ZQRecordingsSearchPanel search;
  // The search buttons open the calendar.
  ZQRecordingsCalendarPanel calendar;
  // The alarm-event buttons open the record-type filter.
  ZQRecordingsRecordTypePanel recordTypes;

  // ================================================== controls
  // controls: zq_recordings_view_controller_controls.cpp

  // The page's start and play, the playing gate, pause and resume, the
  // device commands, leaving.
  ZQRecordingsPlayPanel play;
  // The speed button opens the speed selector.
  ZQRecordingsSpeedPanel speedPanel;
  // One pane heard at a time, the phone call's and the talk's turns, the
  // speaker marks.
  ZQRecordingsSoundPanel sound;

  // ================================================== pane status
  // status: zq_recordings_view_controller_status.cpp

  ZQRecordingsStatusPanel status;

  // ================================================== tool bar, stream, live, segment
  // navigation: zq_recordings_view_controller_navigation.cpp

  // The tool-bar buttons, the button set's and the date pill's delegate:
  // stream, one screen, live, pause, remember, and the taps the other
  // panels own.
  ZQRecordingsToolButtonsPanel toolButtons;
  // The screen's tool-bar set, whose buttons and labels its bars place; made
  // at set-up (null before), gone with the screen.
  ZQrecordButton *tools() const { return tools_.get(); }
  // The way to the segment overview and back.
  ZQRecordingsSegmentPanel segment;

  // ================================================== the page, navigation, panels, leaving
  // panels: zq_recordings_view_controller_panels.cpp

  // The landscape side panel's slides.
  ZQRecordingsSideSlidePanel sidePanel;
  // The zoom button beside the line and its slider.
  ZQRecordingsZoomSliderPanel zoomSlider;

  // ================================================== pictures
  // pictures: zq_recordings_view_controller_pictures.cpp

  // Snapshots and local recordings.
  ZQRecordingsPicturesPanel pictures;

  // ================================================== fisheye
  // fisheye: zq_recordings_view_controller_fisheye.cpp (the mode's host;
  // the head bar's buttons are the head panel's)

  ZQRecordingsFishEyePanel fisheye;

  // ================================================== talk and protocol switch
  // talk: zq_recordings_view_controller_talk.cpp

  ZQRecordingsTalkPanel talk;

 protected:
  // The base screen's order: initData, initViews, loadTheme, initListener,
  // loadData.
  void viewDidLoad() override;
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  // render: touches and rotation.
  void mousePressEvent(QMouseEvent *event) override;  // touchesBegan:withEvent:
  void viewDidLayoutSubviews() override;

 private:
  std::shared_ptr<ZQrecordButton> tools_;
};
