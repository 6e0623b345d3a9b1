#pragma once
// The segment playing screen: one segment of one channel's recordings,
// chosen on the segment overview, played in one pane under a time line
// with a red centre line, a date and time search bar and the playback
// controls, in three layouts (portrait, landscape, full screen). The
// overview hands it the device, its pane record, the segment and the
// playback model it shares; the screen never replaces them.
//
// One file per concern (the section of each below names it):
//   zq_section_record_playing_view_controller.cpp           set-up, notices,
//                                                            network change
//   zq_section_record_playing_view_controller_search.cpp    loading, appearing and
//                                                            leaving handed on,
//                                                            rotation
//   zq_section_record_playing_view_controller_panes.cpp     device edits
//   zq_section_record_playing_view_controller_later.cpp     the tap beside the
//                                                            fisheye panel
//   zq_section_record_playing_view_controller_hosts.cpp     the panels' hosts
// and its panels, each with a small host interface for what is the
// screen's own; one object the screen owns, ZQSectionPlayingHosts
// (zq_section_playing_hosts.h), answers them all by reaching the screen's
// state, entries and views. What a panel tells or reads of another goes
// through the small interface that panel implements
// (zq_section_<panel>_calls.h), handed to it once by the constructor:
//   zq_section_views_panel.h      the screen's own views, made at view load
//                                 with their buttons wired to the panels
//   zq_section_render_panel.h     the render tick, the pane's status and its
//                                 controls while it shows an error
//   zq_section_life_cycle_panel.h appearing, leaving, the background and
//                                 back, the notices while shown
//   zq_section_records_panel.h    the record search and replay, the line's
//                                 origin and its date conversions, which
//                                 the other panels ask it for
//   zq_section_zoom_panel.h       the time line's zoom: pinch, slider and
//                                 the graduation pick
//   zq_section_sound_panel.h      sound, phone calls, the speaker mark
//   zq_section_fish_eye_panel.h   fisheye mode, its buttons and panel
//   zq_section_speed_panel.h      the speed button and selector
//   zq_section_search_panel.h     the search bar and the date picker
//   zq_section_drive_panel.h      the time line drive: its tick, proofread,
//                                 drag play, speed steps, the picked time
//   zq_section_full_screen_panel.h  the landscape bars and their countdown,
//                                 the side panels, full screen in and out
//   zq_section_stream_panel.h     the stream switch and the pane's restart
//   zq_section_grid_panel.h       the one-pane grid and the pane cell's events
//   zq_section_pictures_panel.h   snapshots and local recordings
//   zq_section_layout_panel.h     the three layouts, fisheye mode's bars,
//                                 the buttons' looks, the toast's place,
//                                 rotation
//   zq_section_controls_panel.h   return, pause, live, the local files, the
//                                 bar buttons' states
//
// Main thread only, but for the notice handlers, which queue their work to
// the main queue.

#include <QAbstractAnimation>
#include <QSize>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/kit/screens/zq_ui_custom_date_picker_view.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/screens/zq_record_pinch.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_fish_eye_panel.h"
#include "app/playback/segments/zq_section_controls_panel.h"
#include "app/playback/segments/zq_section_drive_panel.h"
#include "app/playback/segments/zq_section_fish_eye_panel.h"
#include "app/playback/segments/zq_section_full_screen_panel.h"
#include "app/playback/segments/zq_section_grid_panel.h"
#include "app/playback/segments/zq_section_layout_panel.h"
#include "app/playback/segments/zq_section_life_cycle_panel.h"
#include "app/playback/segments/zq_section_pictures_panel.h"
#include "app/playback/segments/zq_section_playing_hosts.h"
#include "app/playback/segments/zq_section_records_panel.h"
#include "app/playback/segments/zq_section_render_panel.h"
#include "app/playback/segments/zq_section_search_panel.h"
#include "app/playback/segments/zq_section_sound_panel.h"
#include "app/playback/segments/zq_section_speed_panel.h"
#include "app/playback/segments/zq_section_stream_panel.h"
#include "app/playback/segments/zq_section_views_panel.h"
#include "app/playback/segments/zq_section_zoom_panel.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_playing_drive.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/ui/screen_metrics.h"

class QLabel;
class ZQCustomAlertView;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQToastView;
namespace zq_live {
class ZQVoiceIntercomManager;
}

// What the segment overview hands the segment playing screen; the screen
// never replaces them.
struct ZQSectionPlayingEntries {
  std::shared_ptr<ZQDeviceInfoBean> deviceInfoBean;           // the device of the channel
  std::shared_ptr<ZQRecordingViewDataBean> recordCellBean;    // the overview's pane played here
  std::shared_ptr<ZQPlayDataBean> playDataBean;               // the chosen segment
  std::shared_ptr<zq_playback::ZQPlaybackModel> recordModel;  // the overview's model, shared
};

class ZQSectionRecordPlayingViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Segment = std::shared_ptr<ZQPlayDataBean>;
  using Record = std::shared_ptr<ZQFindData>;
  using Records = ZQFindData::List;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Date = double;  // seconds since 1970
  using ListBlock = std::function<void(const Records &)>;

  // Each picture buffer: one 4096 × 3072 picture in Y, U and V planes.
  static constexpr size_t kDisplayBytes = 0x1200000;

  explicit ZQSectionRecordPlayingViewController(QWidget *parent = nullptr);
  ~ZQSectionRecordPlayingViewController() override;  // dealloc

  // ==================================================== set-up, notices
  // set-up: zq_section_record_playing_view_controller.cpp

  // What the opener hands the screen after construction, before the view
  // loads.
  ZQSectionPlayingEntries &entries() { return entries_; }
  ZQSectionPlayingEntries entries_;

  // The screen's state (app/panes' zq_video_screen_state.h): one pane, the
  // orientation, full screen and fisheye mode, with change notices; the
  // panels read and set it through their hosts, and the layout and the
  // full-screen bars follow its notices. Made before the hosts.
  zq_live::ZQVideoScreenState screenState;
  // The panels that follow the state, subscribed in the constructor in the
  // order they are told (zq_section_record_playing_view_controller.cpp);
  // they leave first thing in the destructor.
  std::vector<zq_live::ZQVideoScreenState::Token> stateFollowers_;

  // What the panels ask of the screen, answered by reaching its state,
  // entries and views (zq_section_playing_hosts.h); made before the panels,
  // which are given it as their host.
  ZQSectionPlayingHosts &hosts() { return *hosts_; }
  const std::unique_ptr<ZQSectionPlayingHosts> hosts_;

  // views: zq_section_views_panel.h, the screen's own views, made at view
  // load with their buttons wired to the panels (owned by the screen).
  ZQSectionViewsPanel &views() { return *views_; }
  const std::unique_ptr<ZQSectionViewsPanel> views_;

  // The reachability monitor's change (1 mobile data, 2 Wi-Fi, else none).
  void reachabilityChanged(int status);

  // The queued work and the blocks the screen hands out hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
  std::vector<platform::ObserverToken> observers_;
  uint64_t reachabilityObserver_ = 0;

  // ============================================================ layouts
  // layout: zq_section_layout_panel.h, the three layouts and the buttons'
  // looks (owned by the screen).

  ZQSectionLayoutPanel &layout() { return *layout_; }
  const std::unique_ptr<ZQSectionLayoutPanel> layout_;

  // ============================================ search, replay, life cycle
  // records: zq_section_records_panel.h, the line's origin and conversions,
  // the record search and replay (a child of the screen), which the other
  // panels ask it for; loading, appearing and leaving handed on,
  // rotation: zq_section_record_playing_view_controller_search.cpp

  ZQSectionRecordsPanel &records() { return *records_; }
  ZQSectionRecordsPanel *const records_;
  // The edge swipe never pops the screen: back cleans up first.
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  // life cycle: zq_section_life_cycle_panel.h, appearing, leaving, the
  // background and back, the notices while shown (a child of the screen).
  ZQSectionLifeCyclePanel &lifeCycle() { return *lifeCycle_; }
  ZQSectionLifeCyclePanel *const lifeCycle_;

  // ============================================================ controls

  // controls: return, pause, live, the local files, the bar buttons'
  // states and what the next appearance resumes or stops (a child of the
  // screen), which the other panels ask it for.
  ZQSectionControlsPanel &controls() { return *controls_; }
  ZQSectionControlsPanel *const controls_;
  // pictures: snapshots and local recordings (a child of the screen).
  ZQSectionPicturesPanel &pictures() { return *pictures_; }
  ZQSectionPicturesPanel *const pictures_;
  // sound: the sound button, phone calls, the speaker mark (a child of the
  // screen).
  ZQSectionSoundPanel &sound() { return *sound_; }
  ZQSectionSoundPanel *const sound_;
  // speed: the speed button and its selector (a child of the screen).
  ZQSectionSpeedPanel &speed() { return *speed_; }
  ZQSectionSpeedPanel *const speed_;
  // search: the search bar and the date picker (a child of the screen).
  ZQSectionSearchPanel &search() { return *search_; }
  ZQSectionSearchPanel *const search_;

  // ================================================ pane grid and fisheye
  // device edits: zq_section_record_playing_view_controller_panes.cpp

  // grid: the grid's data source and the pane cell's delegate (a child of
  // the screen).
  ZQSectionGridPanel &grid() { return *grid_; }
  ZQSectionGridPanel *const grid_;
  // fisheye: the mode, its buttons and panel (a child of the screen).
  ZQSectionFishEyePanel &fishEye() { return *fishEye_; }
  ZQSectionFishEyePanel *const fishEye_;
  // A device's settings were edited (userInfo "DeviceId").
  void onDeviceStartPlaybackNotification(const platform::Notification &n);

  // ================================== render tick, time line drive, later
  // later: zq_section_record_playing_view_controller_later.cpp; the panels: render, drive, stream,
  // zoom, full screen

  // render: the 48 Hz tick with its picture buffer, the pane's status and
  // its controls while it shows an error (a child of the screen; the
  // drive's timers are the drive panel's, the bars' countdown the full
  // screen panel's).
  ZQSectionRenderPanel &render() { return *render_; }
  ZQSectionRenderPanel *const render_;
  // drive: the line's tick, proofread, drag play and speed steps, the
  // line's delegate (a child of the screen).
  ZQSectionDrivePanel &drive() { return *drive_; }
  ZQSectionDrivePanel *const drive_;
  // stream: the stream button and the pane's restart on the new stream,
  // whose running flag the drive's drag play shares (a child of the screen).
  ZQSectionStreamPanel &stream() { return *stream_; }
  ZQSectionStreamPanel *const stream_;
  // zoom: the time line's pinch and slider (a child of the screen).
  ZQSectionZoomPanel &zoom() { return *zoom_; }
  ZQSectionZoomPanel *const zoom_;
  // full screen: the landscape bars and their countdown, the side panels'
  // slides, full screen in and out, the status bar (a child of the screen).
  ZQSectionFullScreenPanel &fullScreen() { return *fullScreen_; }
  ZQSectionFullScreenPanel *const fullScreen_;

 protected:
  // set-up: the base screen's order: initData, initViews, initListener,
  // loadData (search).
  void initData() override;
  void initViews() override;
  void initListener() override;
  // The views wired to the panels they answer to, right after they are made.
  void wireViews_();
  // search.
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  // The size the screen was last laid out at: a window reshaped by hand
  // without a turn is laid out again for its new size.
  QSize laidOutSize_;
  // later: touchesBegan:withEvent:.
  void mousePressEvent(QMouseEvent *event) override;
};
