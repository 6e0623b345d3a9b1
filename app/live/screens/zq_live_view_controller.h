#pragma once
// The live view screen: the panes of the live model in a paged grid, one
// pane selected, the bars of tools around them in portrait, landscape and
// portrait full screen, and the 48 Hz loop that draws the pictures the
// stream callbacks leave in the pane records.
//
// The concerns that are panels of their own (the entries, the picture
// buffers, the views and their layouts, the bars, the page's streams, the
// notices, the launch prompts and held-back alerts, the alarm outputs, PTZ,
// the PTZ mode with the bar's PTZ button, the user-defined stream,
// favourites, the remind bar, capture, sound, the image settings,
// brightness, the two-way talk, fisheye mode, the tools' state, the stream
// button with its options, where the screen leads and the play-time limit:
// zq_live_*_panel.h) are owned by the screen in ZQLiveViewPanels, made on
// first use by their accessors, each with a host of what it asks of the
// screen, or the screen itself; the screen's own concerns are one file each:
//   zq_live_view_controller.cpp            state, creation, appearance, the entries,
//                                          notices and launch panels
//   zq_live_view_controller_play.cpp       the page and drawing panels, the drawing's host
//   zq_live_view_controller_grid.cpp       the grid panel's host, which hands the pane views'
//                                          requests to the panels they are for
//   zq_live_view_controller_fisheye.cpp    the fisheye panel's host
//   zq_live_view_controller_play_time.cpp  the play-time panel's host
//   zq_live_view_controller_bars.cpp       the bars and layout panels, the layout pass,
//                                          touches
//   zq_live_view_controller_bar_state.cpp  the tools' state panel's host
//   zq_live_view_controller_stream.cpp     the stream panel's host
//   zq_live_view_controller_jumps.cpp      the jumps panel's host: remember, remote
//                                          configuration, playback, the head bar
//   zq_live_view_controller_panels.cpp     the panels' hosts
// The rules that need no widgets live in app/live (zq_live_screen_*.h).
//
// Main thread only; the notices panel and the page panel take the notices
// that come on other threads and queue their work to the main queue.

#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/live/screens/zq_live_alarm_out_panel.h"
#include "app/live/screens/zq_live_bar_state_panel.h"
#include "app/live/screens/zq_live_bars_panel.h"
#include "app/live/screens/zq_live_brightness_panel.h"
#include "app/live/screens/zq_live_capture_panel.h"
#include "app/live/screens/zq_live_favorites_panel.h"
#include "app/live/screens/zq_live_entries_panel.h"
#include "app/live/screens/zq_live_fish_eye_panel.h"
#include "app/live/screens/zq_live_image_setting_panel.h"
#include "app/live/screens/zq_live_jumps_panel.h"
#include "app/live/screens/zq_live_launch_panel.h"
#include "app/live/screens/zq_live_layout_panel.h"
#include "app/live/screens/zq_live_notices_panel.h"
#include "app/live/screens/zq_live_page_panel.h"
#include "app/live/screens/zq_live_pane_grid_panel.h"
#include "app/live/screens/zq_live_pane_render_panel.h"
#include "app/live/screens/zq_live_picture_buffers_panel.h"
#include "app/live/screens/zq_live_play_time_panel.h"
#include "app/live/screens/zq_live_ptz_mode_panel.h"
#include "app/live/screens/zq_live_ptz_panel.h"
#include "app/live/screens/zq_live_remind_panel.h"
#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_live_screen_panels.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/live/screens/zq_live_sound_panel.h"
#include "app/live/screens/zq_live_stream_panel.h"
#include "app/live/screens/zq_live_stream_define_panel.h"
#include "app/live/screens/zq_live_talk_panel.h"
#include "app/live/screens/zq_live_camera_list_view_controller_delegate.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/live/screens/zq_stream_define_views.h"
#include "app/live/screens/zq_ptz_preset_view.h"
#include "app/live/zq_live_screen_state.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/ui/table_view.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLivePaneGrid;
class ZQCheckRecordingView;
class ZQImageSettingView;
class ZQImageSettingsDelegate;
class QLineEdit;
class QSlider;
class ZQBaseNavigationItemView;
class ZQCustomAlertView;
class ZQNoticeAlertView;
class ZQToastView;
struct ZQPlayTimeAlert;
class ZQLiveStreamDefine;

// The panels the live screen owns, each made by the screen's accessor of
// the same name, on first use or, for those the links name, with the
// screen; they go in the reverse of this order.
struct ZQLiveViewPanels {
  std::unique_ptr<ZQLiveEntriesPanel> entriesPanel;
  std::unique_ptr<ZQLivePagePanel> pagePanel;
  std::unique_ptr<ZQLivePictureBuffersPanel> pictureBuffersPanel;
  std::unique_ptr<ZQLivePaneRenderPanel> renderPanel;
  std::unique_ptr<ZQLivePaneGridPanel> gridPanel;
  std::unique_ptr<ZQLiveFishEyePanel> fishEyePanel;
  std::unique_ptr<ZQLivePlayTimePanel> playTimePanel;
  std::unique_ptr<ZQLiveLayoutPanel> layoutPanel;
  std::unique_ptr<ZQLiveBarsPanel> barsPanel;
  std::unique_ptr<ZQLiveBarStatePanel> barStatePanel;
  std::unique_ptr<ZQLiveStreamPanel> streamPanel;
  std::unique_ptr<ZQLiveJumpsPanel> jumpsPanel;
  std::unique_ptr<ZQLiveNoticesPanel> noticesPanel;
  std::unique_ptr<ZQLiveLaunchPanel> launchPanel;
  std::unique_ptr<ZQLiveAlarmOutPanel> alarmOutPanel;
  std::unique_ptr<ZQLivePtzPanel> ptzPanel;
  std::unique_ptr<ZQLivePtzModePanel> ptzModePanel;
  std::unique_ptr<ZQLiveStreamDefinePanel> streamDefinePanel;
  std::unique_ptr<ZQLiveFavoritesPanel> favoritesPanel;
  std::unique_ptr<ZQLiveRemindPanel> remindPanel;
  std::unique_ptr<ZQLiveCapturePanel> capturePanel;
  std::unique_ptr<ZQLiveSoundPanel> soundPanel;
  std::unique_ptr<ZQLiveImageSettingPanel> imageSettingPanel;
  std::unique_ptr<ZQLiveBrightnessPanel> brightnessPanel;
  std::unique_ptr<ZQLiveTalkPanel> talkPanel;
};

class ZQLiveViewController : public ZQBaseHomeViewController,
                             public ZQLiveCameraListViewControllerDelegate,
                             public ZQLiveScreenPanels,
                             public ZQOpensWith<ZQLiveInput>,
                             public ZQOpensWith<ZQLiveSectionInput> {
  Q_OBJECT

 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Channels = std::vector<Channel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  explicit ZQLiveViewController(QWidget *parent = nullptr);
  ~ZQLiveViewController() override;

  // ===================================================== state and entries

  // Entry properties: set on a fresh screen before its view loads; they and
  // what other screens hand the running screen are the entries panel's
  // (zq_live_entries_panel.h).
  void setInitialList(Channels list) { entriesPanel().setInitialList(std::move(list)); }
  void setAlarmEventChannels(Channels list) {
    entriesPanel().setAlarmEventChannels(std::move(list));
  }
  void setPlayBackChannel(Channel channel) { entriesPanel().playBackChannel = std::move(channel); }
  void setFavorites(std::shared_ptr<ZQFavoritesBean> group) {
    entriesPanel().favorites = std::move(group);
  }
  // Opened by itself, or as the root of the live section.
  void openWith(const ZQLiveInput &input) override {
    if (input.initialList) setInitialList(*input.initialList);
    if (input.alarmEventChannels) setAlarmEventChannels(*input.alarmEventChannels);
  }
  void openWith(const ZQLiveSectionInput &input) override {
    if (input.playBackChannel) setPlayBackChannel(input.playBackChannel);
    if (input.favorites) setFavorites(input.favorites);
  }
  ZQLiveEntriesPanel &entriesPanel();

  // Called by other screens on the running screen (the channel picker
  // through its delegate).
  void addChannelInfoList(const Channels &list) override;
  void addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) override;
  void bindChannelInfo(const Channel &channel, int32_t index) override;
  void reloadAllView() override;
  void clearNowCellList() override;
  void refreshPaneViews(int64_t page) override;
  bool openedOnAlarmChannels();

  // What the program and its checks read back: the current page's panes,
  // their frames in this screen's coordinates.
  using PaneReport = ZQLivePaneRenderPanel::PaneReport;
  std::vector<PaneReport> paneReports();

  std::shared_ptr<zq_live::ZQLiveModel> liveModel;
  std::shared_ptr<zq_live::ZQLiveModel> &model() override { return liveModel; }
  ZQBaseHomeViewController &screenView() override { return *this; }
  ZQLiveScreenViews &views() override { return views_; }
  // The screen's state, which its panels read and observe
  // (app/live/zq_live_screen_state.h): the pane count, the one the one-pane
  // switches go back to, the play style and the layout modes.
  zq_live::ZQLiveScreenState &screenState() override { return screenState_; }
  bool isNeedLoadInterfaceOrientation = false;
  std::recursive_mutex screenSwitchLock;
  // The drawing's and the snapshot's buffers, borrowed from the settings
  // store when the screen loads (zq_live_picture_buffers_panel.h).
  ZQLivePictureBuffersPanel &pictureBuffersPanel();

  // Tests: the steps that run once per run of the app may run again.
  static void resetOncePerRunForTests();
  // The queued work and the blocks the screen hands out hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  // ================================================ page playing and render
  // zq_live_page_panel.h: the page's streams started and stopped with the
  // drawing's timers, the stream notices and the checks the other concerns
  // call; the drawing of the panes, its tick and its once-a-second checks
  // are the render panel's (zq_live_pane_render_panel.h; its host in
  // zq_live_view_controller_play.cpp).

  ZQLivePagePanel &pagePanel();
  ZQLivePaneRenderPanel &renderPanel();

  // ============================================= grid, paging and pane count
  // The grid's data source, the pane-count chooser, paging, selection, the
  // selection checks, the panes' talk marks and the pane drag are the grid
  // panel's (zq_live_pane_grid_panel.h); its host hands the pane views'
  // requests to the panels they are for (zq_live_view_controller_grid.cpp).

  // The program's pane-count switch goes through the chooser's choice.
  void onScreenCountButtonClick(uint64_t count);  // onScreen1ButtonClick: … onScreen16ButtonClick:
  // The pop-over delegate: the screen's pop-overs stay pop-overs on a phone.
  int adaptivePresentationStyleForPresentationController() const { return -1; }
  ZQLivePaneGridPanel &gridPanel();

  // ============================================================== fisheye
  // zq_live_fish_eye_panel.h; its host in zq_live_view_controller_fisheye.cpp.

  ZQLiveFishEyePanel &fishEyePanel();

  // ==================================================== play-time limit

  // zq_live_play_time_panel.h; its host in zq_live_view_controller_play_time.cpp.

  ZQLivePlayTimePanel &playTimePanel();

  // ============================================================= layout
  // zq_live_layout_panel.h: the views, which every panel reaches through it,
  // and the three mode layouts.

  ZQLiveLayoutPanel &layoutPanel();

  // ================================ bottom bar, full screen and rotation
  // zq_live_bars_panel.h: the bars' widgets, layout and auto-hide, full
  // screen, rotation and the saved-file toast's place
  // (zq_live_view_controller_bars.cpp).

  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }
  ZQLiveBarsPanel &barsPanel();

  // ============================================== tool-bar state and icons
  // zq_live_bar_state_panel.h; its host in zq_live_view_controller_bar_state.cpp.

  ZQLiveBarStatePanel &barStatePanel();

  // ========================================== stream button and options
  // zq_live_stream_panel.h; its host in zq_live_view_controller_stream.cpp.

  ZQLiveStreamPanel &streamPanel();

  // ============ remember, favourites, image settings, remote config, playback
  // zq_live_jumps_panel.h; its host and the factories in zq_live_view_controller_jumps.cpp.

  using RemoteConfigPageFactory = ZQLiveJumpsPanel::RemoteConfigPageFactory;
  static void setRemoteConfigPageFactory(RemoteConfigPageFactory factory);
  // Where no HTML5 runtime can show the page (the desktop), remote
  // configuration opens the native page on the screen's navigation, as the
  // remote configuration screen does. Installed by that screen's
  // registration.
  using NativeRemoteConfigOpener = ZQLiveJumpsPanel::NativeRemoteConfigOpener;
  static void setNativeRemoteConfigOpener(NativeRemoteConfigOpener opener);
  ZQLiveJumpsPanel &jumpsPanel();

  // ============================================================== notices
  // zq_live_notices_panel.h: what the screen observes, with the device
  // login from the SDK's threads, the network, background and foreground.

  ZQLiveNoticesPanel &noticesPanel();

  // ============================================ launch prompts, held-back alerts
  // zq_live_launch_panel.h: the cloud notice, the version prompt, the launch
  // search's device prompts, the no-device prompt and the alerts held back
  // while a notice shows.

  ZQLiveLaunchPanel &launchPanel();

  // ============================================================= PTZ mode
  // zq_live_ptz_mode_panel.h: the bar's PTZ button, which opens and closes
  // the PTZ panel, and the play and pane control styles of the mode.

  ZQLivePtzModePanel &ptzModePanel();

  // ================================================================ panels
  // Each concern's panel, made on first use (zq_live_view_controller_panels.cpp:
  // what each asks of the screen).

  ZQLiveAlarmOutPanel &alarmOutPanel();
  ZQLivePtzPanel &ptzPanel();
  ZQLiveStreamDefinePanel &streamDefinePanel();
  ZQLiveFavoritesPanel &favoritesPanel();
  ZQLiveRemindPanel &remindPanel();
  ZQLiveCapturePanel &capturePanel();
  ZQLiveSoundPanel &soundPanel();
  ZQLiveImageSettingPanel &imageSettingPanel();
  ZQLiveBrightnessPanel &brightnessPanel();
  ZQLiveTalkPanel &talkPanel();
  zq_live::ZQLiveScreenState screenState_;
  // The views the layout and bars panels make, and what the screen hands
  // the panels it makes (zq_live_panel_commands.h): both outlive them.
  ZQLiveScreenViews views_;
  ZQLivePanelLinks links_{&views_};
  ZQLiveViewPanels panels_;

 protected:
  // The base screen's order: initData, initViews, loadTheme, initListener,
  // loadData.
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void mousePressEvent(QMouseEvent *event) override;  // touchesBegan:withEvent:
  // The page keys (the arrows, Page Up and Down) turn the grid's pages
  // wherever in the screen the focus is, as with the grid focused: a
  // button would take an arrow as a move of the focus. A text field keeps
  // its own.
  void installPageKeys();

 private:
};
