#pragma once
// The recording channel picker: the device tree with a search field in the
// head bar and a record-type panel above it. A tap on a channel row opens
// the date-time panel (the month calendar, marked from the device's month
// query, and the start-time wheels); confirming posts "startPlaybackList"
// with the channel and the start time for the pane whose add button opened
// the picker, and leaves. The record types ticked are written into the
// picked channel for its later record searches.
//
// The recordings screen opens it (cameraListTypeMode Playback, its panes'
// channels as recordingChannelList, isLandScreen the app's landscape flag).
// The screen owns and lays out its panels: the record-type panel
// ZQRecordingCameraListRecordTypePanel, the head bar's search field
// ZQCameraListSearchPanel and the date-time panel with its month
// query ZQRecordingCameraListDateTimePanel. Two files:
// zq_recording_camera_list_view_controller.cpp (building, picking,
// confirming) and _layout.cpp (the two layouts).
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
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/camera_list/zq_camera_list_search_panel.h"
#include "app/playback/camera_list/zq_recording_camera_list_date_time_panel.h"
#include "app/playback/camera_list/zq_recording_camera_list_record_type_panel.h"
#include "app/playback/zq_recordings_screen_camlist.h"

class ZQRecordingCameraListViewController : public ZQCameraListViewController,
                                            public ZQOpensWith<ZQRecordingCameraListInput> {
  Q_OBJECT

 public:
  explicit ZQRecordingCameraListViewController(QWidget *parent = nullptr);
  ~ZQRecordingCameraListViewController() override;

  // ---------------------------------------------------------------- state
  Channel channelInfo;  // the channel of the last channel row tapped
  // Laid out for landscape: set by the opener, kept up to date afterwards.
  bool isLandScreen = false;
  // The opener's layout and channels; the tree is the playback kind.
  void openWith(const ZQRecordingCameraListInput &input) override {
    isLandScreen = input.layout == ZQPickerLayout::Landscape;
    cameraListTypeMode = ZQCameraListPurpose::Playback;
    recordingChannelList = input.recordingChannelList;
  }
  // The record-type code of the ticked kinds (the stored value is never
  // read: the buttons are the choice).
  int32_t recordType() const;
  void setRecordType(int32_t type) { storedRecordType_ = type; }

  // ---------------------------------------------------------------- views
  // The layout's parts: the container of the record-type panel and the
  // tree, and the head bar's add button.
  QWidget *conTainerView = nullptr;
  QPushButton *rightBarButton = nullptr;
  // Their constants, set by the layouts.
  double headViewHgConstrait = 64;
  double leftBarBtnLeftConstrait = 0, rightBarBtnRightConstrait = 0;
  // The record-type panel above the tree, the search field in the head
  // bar and the date-time panel a picked channel opens.
  ZQRecordingCameraListRecordTypePanel &recordTypes() { return *recordTypes_; }
  ZQCameraListSearchPanel &search() { return *search_; }
  ZQRecordingCameraListDateTimePanel &dateTime() { return *dateTime_; }

  // ----------------------------------------------------------- operations
  void setFrame();      // portrait
  void setLandFrame();  // landscape
  // The layout of the current orientation (isLandScreen).
  void layoutForOrientation();
  void setContainerTakesTouches(bool takes);
  // The confirmed day and time ("y-M-d HH:mm:ss"): converted for summer
  // times, posted with the picked channel, and the picker leaves.
  void startPlaybackAt(const std::string &dayAndTime);

  // ------------------------------------------------- delegates and actions
  void treeViewDidSelectRowForItem(const Node &item) override;
  void onRightBarButtonClick();

 protected:
  void initViews() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  void buildHead_();
  void layoutHead_();
  void layoutContainer_(const zq_playback::ZQCameraListFrames &frames);

  int32_t storedRecordType_ = 1;
  std::unique_ptr<ZQRecordingCameraListRecordTypePanel> recordTypes_;
  std::unique_ptr<ZQCameraListSearchPanel> search_;
  std::unique_ptr<ZQRecordingCameraListDateTimePanel> dateTime_;
  // Queued work holds the screen weakly.
  std::shared_ptr<int> pickerLife_ = std::make_shared<int>(0);
};
