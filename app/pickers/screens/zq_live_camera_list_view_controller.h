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
// The opener sets the inputs as QObject properties, as it does on any
// screen of the storyboard. One class, three files:
// zq_live_camera_list_view_controller.cpp (set-up, counting, taps, the
// hand-offs, search, back), _playback.cpp (the playback options) and
// _layout.cpp (the two layouts). Main thread; the month search runs on a
// global queue and hands its days back on the main queue.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/devices/zq_channel_month_search.h"
#include "app/devices/zq_live_camera_list_rules.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/live/screens/zq_live_camera_list_view_controller_delegate.h"
#include "app/playback/screens/zq_custom_calendar_title_view.h"
#include "app/playback/screens/zq_custom_calendar_view.h"
#include "app/playback/screens/zq_custom_time_picker_view.h"

class ZQLiveCameraListViewController : public ZQCameraListViewController,
                                       public ZQCustomTimePickerViewDelegate,
                                       public ZQCustomCalendarTitleViewDelegate {
  Q_OBJECT
  // Set by the opener; the delegate is held weakly and reached only when
  // it is a ZQLiveCameraListViewControllerDelegate.
  Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
  Q_PROPERTY(qint64 startIndex MEMBER startIndex)
  Q_PROPERTY(std::shared_ptr<ZQFavoritesBean> currentFavorite MEMBER currentFavorite)
  Q_PROPERTY(std::shared_ptr<ZQDeviceInfoBean> addDeviceInfo MEMBER addDeviceInfo)

 public:
  explicit ZQLiveCameraListViewController(QWidget *parent = nullptr);
  ~ZQLiveCameraListViewController() override;

  QObject *delegateObject() const { return delegate_.data(); }
  void setDelegateObject(QObject *delegate) { delegate_ = delegate; }
  ZQLiveCameraListViewControllerDelegate *delegate() const;

  // ---------------------------------------------------------------- state
  qint64 startIndex = 0;      // the pane a single choice binds to
  Channels channelInfoList;   // playback: the channels the options and hand-off use
  bool doOnce = false;        // the start button counted the opener's channels
  bool hasClicked = false;    // a check button was tapped since the screen appeared
  std::string tempKeyword;    // the search text applied last
  bool isEditing = false;     // the search field is being edited
  double leftConstrant = 0;   // the search icon's centred place
  bool isLandScreen = false;  // laid out for landscape
  // Playback: the start time ("yyyy-MM-dd HH:mm:ss", then the calendar's
  // date and the wheels' time joined by a blank) and the panel's extra
  // height for a six-row month.
  std::string time;
  double extraHeight = 0;
  // The month search's query of one channel; tests replace it. Empty: the
  // recordings' month query.
  zqdevices::ZQChannelMonthQuery monthQuery;
  // The favourite group of a name for the live hand-off; tests replace it.
  // Empty: the favourites' store.
  std::function<std::shared_ptr<ZQFavoritesBean>(const std::string &)> favoritesByName;

  // ---------------------------------------------------------------- views
  QWidget *containView = nullptr;  // holds the tree
  QWidget *bottomBar = nullptr;    // holds the start button and its line
  QPushButton *startLiveButton = nullptr;
  QWidget *lineView = nullptr;
  QLabel *titleLabel = nullptr;  // the new-device mode's title
  QWidget *bgView = nullptr;
  QLabel *searchImage = nullptr;
  QLineEdit *searchTextField = nullptr;
  QPushButton *rightBarButton = nullptr;
  double searchImageLeftConstrant = 11;
  // Playback only (null otherwise).
  QPushButton *timeButton = nullptr;
  QWidget *blackView = nullptr;
  QWidget *dateTimeView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
  ZQCustomTimePickerView *datePickerView = nullptr;
  QWidget *alarmView = nullptr;                // the event-type row
  QPushButton *allAlarmEventButton = nullptr;  // checked: the list is open
  QLabel *alarmImageView = nullptr;
  QWidget *alarmEventView = nullptr;  // the list
  QPushButton *allTpyeButton = nullptr, *motionTypeButton = nullptr, *smartTypeButton = nullptr,
              *alarmTypeButton = nullptr, *normalTypeButton = nullptr;
  // Motion, smart, alarm, normal.
  const std::vector<QPushButton *> &typeButtonArrary();
  // The code of the selected type buttons (1 for none or all).
  int32_t recordType() const;

  // ----------------------------------------------------------- operations
  bool isPlayback() const { return cameraListTypeMode == 1; }
  bool isNewDevice() const { return cameraListTypeMode == 5; }
  zqdevices::ZQLivePickerKind kind() const;
  void refreshStartLiveButtonWithClickButton();
  void buttonSelected(QAbstractButton *button) override;
  void treeViewDidSelectRowForItem(const Node &item) override;
  void onStartLiveButtonClick();
  void startLive();
  void startPlayback();
  void onRightBarButtonClick();
  void onNavigationBackButtonClick();
  void searchTextEditingChange(QObject *sender);
  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  // The playback options.
  void timeButtonClick();
  void dismissCalendar();
  void searchMonthRecord();
  void tureDatePickerWithTime(const std::string &time) override;
  void cancelDatePicker() override {}  // the wheels never send it
  void hiddenCalecdarView() override;
  void jumpToPreviousMonth() override;
  void jumpToNextMonth() override;
  void allAlarmEventClick();
  void allTpyeButtonClick();
  void alarmMotionTypeButtonClick();
  void smartTypeButtonClick();
  void alarmTypeButtonClick();
  void normalTypeButtonClick();
  void updateAllTypeButtonStatus();
  void calculateCurrentMonthRows();
  void setFrame();      // portrait
  void setLandFrame();  // landscape

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildHead_();
  void buildBottomBar_();
  void buildPlaybackOptions_();
  void styleStartButton_(bool enabled);
  // "您正在使用数据流量，可能产生额外费用。" once per stretch of mobile data.
  void mobileDataWarning_();
  Channel channelOfNode_(const Node &node) const;
  Channels channelsOfCheckBoxArray_() const;
  void showPanel_(bool shown);
  void toggleTypeButton_(QPushButton *button);
  void layoutFor_(bool landscape);
  void applyFrames_();
  void placeSearchIcon_();

  QPointer<QObject> delegate_;
  std::vector<QPushButton *> typeButtons_;
  std::vector<platform::ObserverToken> pickerObservers_;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> pickerLife_ = std::make_shared<int>(0);
};
