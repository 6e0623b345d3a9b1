#pragma once
// The channel picker of live view and playback on the device tree: the
// channels for the live panes (several, with check buttons), the one
// channel for one empty pane, the channels to play back, or the channels
// of a device just added. Its bottom bar's start button counts the checked
// channels (a channel checked alone and in a favourite group once) and
// hands them over: to the live screen (its `delegate`, or the live section
// it opens) with at most one favourite group, or to the recordings screen
// as "startPlaybackList" with the start time and each channel's
// record-list type. In playback it carries the start-time button, the
// date-time panel with the month's recording days, and the event-type list.
//
// The opener hands the inputs with ZQOpen(ZQLiveCameraListInput). The
// screen keeps the counting, the taps, the
// hand-offs and back, and owns and lays out its panels: the head bar's
// search field (ZQCameraListSearchPanel) and, in playback, the start
// time with its date-time panel (ZQLiveCameraListStartTimePanel) and the
// event-type list (ZQLiveCameraListEventTypesPanel). Files:
// zq_live_camera_list_view_controller.cpp (set-up, counting, taps, the
// hand-offs, back), _playback.cpp (the playback panels and what they ask
// of the screen) and _layout.cpp (the two layouts). Main thread; the month
// search runs on a global queue and hands its days back on the main queue.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/devices/zq_live_camera_list_rules.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/live/screens/zq_live_camera_list_view_controller_delegate.h"
#include "app/pickers/screens/zq_live_camera_list_event_types_panel.h"
#include "app/pickers/screens/zq_live_camera_list_start_time_panel.h"
#include "app/playback/camera_list/zq_camera_list_search_panel.h"

class ZQLiveCameraListViewController : public ZQCameraListViewController,
                                       public ZQOpensWith<ZQLiveCameraListInput> {
  Q_OBJECT

 public:
  explicit ZQLiveCameraListViewController(QWidget *parent = nullptr);
  ~ZQLiveCameraListViewController() override;

  // The opener's inputs; the delegate is held weakly and reached only when
  // it is a ZQLiveCameraListViewControllerDelegate.
  void openWith(const ZQLiveCameraListInput &input) override;
  QObject *delegateObject() const { return delegate_.data(); }
  void setDelegateObject(QObject *delegate) { delegate_ = delegate; }
  ZQLiveCameraListViewControllerDelegate *delegate() const;

  // ---------------------------------------------------------------- state
  qint64 startIndex = 0;      // the pane a single choice binds to
  Channels channelInfoList;   // playback: the channels the options and hand-off use
  bool doOnce = false;        // the start button counted the opener's channels
  bool hasClicked = false;    // a check button was tapped since the screen appeared
  bool isLandScreen = false;  // laid out for landscape
  // The favourite group of a name for the live hand-off; tests replace it.
  // Empty: the favourites' store.
  std::function<std::shared_ptr<ZQFavoritesBean>(const std::string &)> favoritesByName;

  // ---------------------------------------------------------------- views
  QWidget *containView = nullptr;  // holds the tree
  QWidget *bottomBar = nullptr;    // holds the start button and its line
  QPushButton *startLiveButton = nullptr;
  QWidget *lineView = nullptr;
  QLabel *titleLabel = nullptr;  // the new-device mode's title
  QPushButton *rightBarButton = nullptr;

  // ---------------------------------------------------------------- panels
  // The head bar's search field.
  std::unique_ptr<ZQCameraListSearchPanel> searchPanel;
  // Playback only (null otherwise): the start time and the event types.
  std::unique_ptr<ZQLiveCameraListStartTimePanel> startTimePanel;
  std::unique_ptr<ZQLiveCameraListEventTypesPanel> eventTypesPanel;

  // ----------------------------------------------------------- operations
  bool isPlayback() const { return cameraListTypeMode == ZQCameraListPurpose::Playback; }
  bool isNewDevice() const { return cameraListTypeMode == ZQCameraListPurpose::NewDevice; }
  zqdevices::ZQLivePickerKind kind() const;
  void refreshStartLiveButtonWithClickButton();
  void buttonSelected(QAbstractButton *button) override;
  void treeViewDidSelectRowForItem(const Node &item) override;
  void onStartLiveButtonClick();
  void startLive();
  void startPlayback();
  void onRightBarButtonClick();
  void onNavigationBackButtonClick();
  void setFrame();      // portrait
  void setLandFrame();  // landscape
  // The layout for the orientation after the month's rows are counted.
  void layoutFor(bool landscape);

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void buildHead_();
  void buildBottomBar_();
  void buildPlaybackOptions_();
  void styleStartButton_(bool enabled);
  // "您正在使用数据流量，可能产生额外费用。" once per stretch of mobile data.
  void mobileDataWarning_();
  Channel channelOfNode_(const Node &node) const;
  Channels channelsOfCheckBoxArray_() const;
  void applyFrames_();

  QPointer<QObject> delegate_;
  std::vector<platform::ObserverToken> pickerObservers_;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> pickerLife_ = std::make_shared<int>(0);
};
