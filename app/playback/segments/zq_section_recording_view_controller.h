#pragma once
// The segment overview: one channel's time range around the moment the
// recordings screen was playing, cut into 4 or 9 segments of equal length,
// each shown as a pane with a still picture taken at its start. Under the
// panes a record strip with two sliders shows the recordings around the
// range; the range can be changed there or in the time-range chooser. A
// segment can be played on the segment playing screen, its picture saved,
// or it can be cut again into a deeper level; back returns one level, close
// to the first. The pane's stream keeps running for the overview: the
// picture pass moves it from segment to segment.
//
// The cutting, the levels, the strip's scale and searches, the picture
// pass and the layouts are the Qt-free core (app/playback/zq_section_*.h);
// the cut panel holds the overview's state, the panels put the core's
// answers on the widgets, and this class owns them and keeps the head's
// views, the selection, back and close, the pictures and the hand-off; one
// hosts object it owns, ZQSectionOverviewHosts, answers the panels' host
// interfaces by reaching them. The screen and its panels, one file per
// concern:
//   zq_section_overview_hosts.h                        the panels' hosts, answered in
//                                                      _hosts.cpp
//   zq_section_recording_view_controller.cpp          set-up, background
//   zq_section_recording_view_controller_views.cpp    the views
//   zq_section_recording_view_controller_actions.cpp  appearing, the pane selection,
//                                                      buttons, hand-off, leaving
//   zq_section_overview_layout_panel.h                 both layouts, the status bar's
//                                                      flag and the turns
//   zq_section_overview_cut_panel.h                    the range and its count, the
//                                                      cut, its searches, the picture
//                                                      pass and the levels it makes
//   zq_section_overview_levels_panel.h                 cut again, the count buttons'
//                                                      cut, back, close, segment buttons
//   zq_section_strip_panel.h                           the strip, sliders, pinch and
//                                                      the range adjustment
//   zq_section_count_panel.h                           the four and nine buttons
//   zq_section_range_panel.h                           the range button and its chooser
//   zq_section_tab_bar_panel.h                         the bottom bar and the landscape
//                                                      bars' countdown
//   zq_section_overview_grid_panel.h                   the pane grid and its cells' events
// Main thread only; the searches and the picture pass hand their results
// to the main queue.

#include <QPointF>
#include <QPushButton>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/segments/zq_section_count_panel.h"
#include "app/playback/segments/zq_section_overview_cut_panel.h"
#include "app/playback/segments/zq_section_overview_grid_panel.h"
#include "app/playback/segments/zq_section_overview_hosts.h"
#include "app/playback/segments/zq_section_overview_layout_panel.h"
#include "app/playback/segments/zq_section_overview_levels_panel.h"
#include "app/playback/segments/zq_section_range_panel.h"
#include "app/playback/segments/zq_section_strip_panel.h"
#include "app/playback/segments/zq_section_tab_bar_panel.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_cut.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/ui/screen_metrics.h"

class QLabel;
class QTimer;
class ZQBaseNavigationItemView;
class ZQBaseNavigationMenuButton;
class ZQLivePaneGrid;
class ZQSectionRecordPlayingViewController;
class ZQToastView;

// What the recordings screen hands the segment overview, set before its
// view loads.
struct ZQSectionOverviewEntries {
  std::shared_ptr<zq_playback::ZQPlaybackModel> recordModel;  // shared, never replaced
  std::shared_ptr<ZQRecordingViewDataBean> recordCellBean;    // the pane played
  tagVEXTALTime playbackTime{};                               // the time the range is cut around
  std::function<void()> backRecordingBlock;                   // run once as the overview leaves
  // The device of the pane's channel, as the device list holds it; found
  // from the pane when not handed.
  std::shared_ptr<ZQDeviceInfoBean> deviceInfoBean;
};

class ZQSectionRecordingViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Segment = std::shared_ptr<ZQPlayDataBean>;
  using Segments = zq_playback::ZQSectionSegments;
  using Records = ZQFindData::List;

  explicit ZQSectionRecordingViewController(QWidget *parent = nullptr);
  ~ZQSectionRecordingViewController() override;  // dealloc

  // ===================================================== set-up
  // zq_section_recording_view_controller.cpp

  // What the recordings screen hands the overview before the view loads.
  ZQSectionOverviewEntries &entries() { return entries_; }
  const ZQSectionOverviewEntries &entries() const { return entries_; }

  // The screen's state (app/panes' zq_video_screen_state.h): the count the
  // panes are laid out for, 4 or 9, set as a level is shown or cut again;
  // the grid reads it. The overview's orientation is its layout's own and
  // never the video screens' shared one, so the state does not hold it.
  zq_live::ZQVideoScreenState screenState;

  // What the panels ask of the screen, answered by reaching its entries,
  // panels and views (zq_section_overview_hosts.h); made before the
  // panels, which are given it as their host.
  ZQSectionOverviewHosts &hosts() { return *hosts_; }

  // The range, its count, the cut, its searches and pass, and the levels
  // (a child of the screen).
  ZQSectionOverviewCutPanel &cut() { return *cut_; }
  // Cut again, the count buttons' cut, back, close and the segment buttons
  // (a child of the screen).
  ZQSectionOverviewLevelsPanel &levels() { return *levels_; }
  // The record strip, its sliders and the range adjustment; its host is
  // the cut.
  ZQSectionStripPanel &strip() { return *strip_; }

  void enterBackgroundForRecordSection(const platform::Notification &notification);
  void enterForegroundForRecordSection(const platform::Notification &notification);

  // ============================================================= views
  // zq_section_recording_view_controller_views.cpp

  ZQBaseNavigationItemView *headView = nullptr;
  ZQBaseNavigationMenuButton *leftBarButton = nullptr;   // back
  ZQBaseNavigationMenuButton *rightBarButton = nullptr;  // close, below the first level
  QLabel *titleLabel = nullptr;
  QWidget *bgCollectionView = nullptr;
  ZQLivePaneGrid *collectionView = nullptr;
  // Made on first use.
  ZQToastView *toastView();

  void initMainView();
  // Both layouts, the status bar's flag and the turns.
  ZQSectionOverviewLayoutPanel &layout() { return *layout_; }

  // ========================================== interaction and hand-off
  // zq_section_recording_view_controller_actions.cpp

  // The bottom bar and the landscape bars' countdown (a child of the
  // screen).
  ZQSectionTabBarPanel &tabBar() { return *tabBar_; }
  // The pane grid: its data source and the cells' delegate (a child of
  // the screen).
  ZQSectionOverviewGridPanel &grid() { return *grid_; }

  void onLeftBarBackButtonClick(QPushButton *sender);
  void onRightBarButtonClick(QPushButton *sender);
  void onSavePictureButtonClick(QPushButton *sender);
  // The range bar and its chooser (a child of the screen).
  ZQSectionRangePanel &range() { return *range_; }
  // The count chooser, 4 or 9 (a child of the screen).
  ZQSectionCountPanel &count() { return *count_; }
  void capturePicture(const platform::Notification &notification);
  void jumpToFileManager();
  // Opens the segment playing screen on the selected segment; the screen
  // pushed (null without a pane, a segment or a stack).
  ZQSectionRecordPlayingViewController *openSelectedSegment();

  // A pane's tap selects its segment; a double tap plays it.
  void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath);
  void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath);

  // The edge swipe never pops the overview: back cleans up first.
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  // The size the overview was last laid out at: a window reshaped by hand
  // without a turn is laid out again for its new size.
  QSize laidOutSize_;
  // Leaves the overview: the pane given back, this screen's pictures
  // deleted, the back block run; once.
  void leaveOverview_();
  // Runs `work` on the main queue later, only while the screen lives.
  void onMainQueue_(std::function<void()> work);

  ZQSectionOverviewEntries entries_;

  const std::unique_ptr<ZQSectionOverviewHosts> hosts_;
  // Children of the screen; the cut first, the strip's host. The strip's
  // views are made on first use.
  ZQSectionOverviewCutPanel *const cut_;
  ZQSectionStripPanel *const strip_;
  ZQSectionCountPanel *const count_;
  ZQSectionRangePanel *const range_;
  ZQSectionTabBarPanel *const tabBar_;
  ZQSectionOverviewGridPanel *const grid_;
  ZQSectionOverviewLevelsPanel *const levels_;
  const std::unique_ptr<ZQSectionOverviewLayoutPanel> layout_;
  bool left_ = false;
  ZQToastView *toastView_ = nullptr;

  std::vector<platform::ObserverToken> shownObservers_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
