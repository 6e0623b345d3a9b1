#pragma once
// The recording channel picker: the device tree with a search field in the
// head bar and a record-type panel above it. A tap on a channel row opens
// the date-time panel (the month calendar, marked from the device's month
// query, and the start-time wheels); confirming posts "startPlaybackList"
// with the channel and the start time for the pane whose add button opened
// the picker, and leaves. The record types ticked are written into the
// picked channel for its later record searches.
//
// The recordings screen opens it (cameraListTypeMode 1, its panes'
// channels as recordingChannelList, isLandScreen the app's landscape flag).
// The screen owns and lays out its panels: the record-type panel
// ZQRecordingCameraListRecordTypePanel and the head bar's search field
// ZQRecordingCameraListSearchPanel. Two files:
// zq_recording_camera_list_view_controller.cpp (building, picking, the
// date-time panel, confirming) and _layout.cpp (the two layouts).
// Main thread only; the month query and the confirm step's login run on a
// global queue and come back on the main queue.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_camera_list_view_controller.h"
#include "app/playback/screens/zq_custom_time_picker_view.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_recording_camera_list_record_type_panel.h"
#include "app/playback/screens/zq_recording_camera_list_search_panel.h"
#include "app/playback/zq_recordings_screen_camlist.h"

class ZQRecordingCameraListViewController : public ZQCameraListViewController,
                                            public ZQCustomTimePickerViewDelegate,
                                            public ZQCustomCalendarTitleViewDelegate {
  Q_OBJECT
  // Set by the opener; the picker keeps it up to date afterwards.
  Q_PROPERTY(bool isLandScreen MEMBER isLandScreen)

 public:
  explicit ZQRecordingCameraListViewController(QWidget *parent = nullptr);
  ~ZQRecordingCameraListViewController() override;

  // ---------------------------------------------------------------- state
  Channel channelInfo;        // the channel of the last channel row tapped
  double extraHeight = 0;     // 50 while the shown month takes six week rows
  bool isLandScreen = false;  // laid out for landscape
  // The record-type code of the ticked kinds (the stored value is never
  // read: the buttons are the choice).
  int32_t recordType() const;
  void setRecordType(int32_t type) { storedRecordType_ = type; }

  // ---------------------------------------------------------------- views
  QWidget *blackView = nullptr;     // dims the screen under the panel
  QWidget *dateTimeView = nullptr;  // the date-time panel
  ZQCustomTimePickerView *datePickerView = nullptr;
  ZQCustomCalendarView *calendarView = nullptr;
  ZQCustomCalendarTitleView *calendarTitleView = nullptr;
  // The layout's parts: the container of the record-type panel and the
  // tree, and the head bar's add button.
  QWidget *conTainerView = nullptr;
  QPushButton *rightBarButton = nullptr;
  // Their constants, set by the layouts.
  double headViewHgConstrait = 64;
  double leftBarBtnLeftConstrait = 0, rightBarBtnRightConstrait = 0;
  // The record-type panel above the tree and the search field in the
  // head bar.
  ZQRecordingCameraListRecordTypePanel &recordTypes() { return *recordTypes_; }
  ZQRecordingCameraListSearchPanel &search() { return *search_; }

  // ----------------------------------------------------------- operations
  // The wheels' default: now less four hours, "yyyy-MM-dd HH:mm:ss".
  std::string getCurrentTime() const;
  // Opens the date-time panel on the day of the wheels' default.
  void timeButtonClick();
  // Asks the picked channel's device for the calendar's month.
  void searchMonthRecord();
  void calculateCurrentMonthRows();
  void setFrame();      // portrait
  void setLandFrame();  // landscape

  // ------------------------------------------------- delegates and actions
  void tureDatePickerWithTime(const std::string &time) override;
  void cancelDatePicker() override {}  // the wheels never send it
  void hiddenCalecdarView() override;
  void jumpToPreviousMonth() override;
  void jumpToNextMonth() override;
  void treeViewDidSelectRowForItem(const Node &item) override;
  void onRightBarButtonClick();
  void dismissCalendar();

 protected:
  void initViews() override;
  void initListener() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildHead_();
  void buildDateTimePanel_();
  void showDateTimePanel_(bool shown);
  void setContainerTakesTouches_(bool takes);
  void layoutHead_();
  void layoutContainer_(const zq_playback::ZQCameraListFrames &frames);
  void layoutPanel_(const zq_playback::ZQCameraListFrames &frames);
  // The layout of the current orientation (isLandScreen).
  void layoutForOrientation_();

  int32_t storedRecordType_ = 1;
  std::unique_ptr<ZQRecordingCameraListRecordTypePanel> recordTypes_;
  std::unique_ptr<ZQRecordingCameraListSearchPanel> search_;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> pickerLife_ = std::make_shared<int>(0);
};
