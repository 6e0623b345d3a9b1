#pragma once
// What the segment playing screen's panels ask of their screen: the pane,
// the model, the segment and the device it was handed, what each needs of
// the other panels and the views, the device command queue and the pane's
// readiness. One object answers every panel's host interface by reaching
// the screen, so the screen keeps its entries, its life cycle and the
// panels it owns, and no panel includes another.
// Owned by the screen and made before its panels; main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/playback/segments/zq_section_controls_panel.h"
#include "app/playback/segments/zq_section_drive_panel.h"
#include "app/playback/segments/zq_section_fish_eye_panel.h"
#include "app/playback/segments/zq_section_full_screen_panel.h"
#include "app/playback/segments/zq_section_grid_panel.h"
#include "app/playback/segments/zq_section_layout_panel.h"
#include "app/playback/segments/zq_section_life_cycle_panel.h"
#include "app/playback/segments/zq_section_pictures_panel.h"
#include "app/playback/segments/zq_section_records_panel.h"
#include "app/playback/segments/zq_section_render_panel.h"
#include "app/playback/segments/zq_section_search_panel.h"
#include "app/playback/segments/zq_section_sound_panel.h"
#include "app/playback/segments/zq_section_speed_panel.h"
#include "app/playback/segments/zq_section_stream_panel.h"
#include "app/playback/segments/zq_section_views_panel.h"
#include "app/playback/segments/zq_section_zoom_panel.h"

class ZQSectionRecordPlayingViewController;

class ZQSectionPlayingHosts : public ZQSectionZoomHost,
                              public ZQSectionSoundHost,
                              public ZQSectionFishEyeHost,
                              public ZQSectionSpeedHost,
                              public ZQSectionSearchHost,
                              public ZQSectionDriveHost,
                              public ZQSectionFullScreenHost,
                              public ZQSectionStreamHost,
                              public ZQSectionGridHost,
                              public ZQSectionPicturesHost,
                              public ZQSectionLayoutHost,
                              public ZQSectionControlsHost,
                              public ZQSectionRecordsHost,
                              public ZQSectionViewsHost,
                              public ZQSectionRenderHost,
                              public ZQSectionLifeCycleHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Segment = std::shared_ptr<ZQPlayDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  explicit ZQSectionPlayingHosts(ZQSectionRecordPlayingViewController &screen) : s_(screen) {}

  // The screen's state: the pane count and the layout modes.
  zq_live::ZQVideoScreenState &screenState() override;

  // What the opener handed the screen.
  Pane sectionPane() const override;
  Model sectionModel() const override;
  Segment sectionSegment() const override;
  Device sectionDevice() const override;

  // The screen's views.
  QWidget &viewsScreen_() override;
  platform::ui::ViewController &controlsPage_() override;
  ZQTimeLineView *driveTimeLine() const override;
  ZQTimeLineView *zoomTimeLine() const override;
  // The pane the model has selected (the zoom's slider follows it).
  Pane zoomSelectedPane() const override;

  void recordsNoNetwork_() override;
  void onPauseButtonClick(QPushButton *sender) override;
  // `command` on the global queue (device calls block until the device
  // answers), then `then` on the main queue while the screen lives.
  void controlsCommand_(std::function<void()> command, std::function<void()> then = {}) override;
  // With the time slider open a tap only closes it: true then.
  bool controlsSliderCloses_() override;
  // The pane's stream error (`lastRecordErrorCode`, 0 while healthy).
  int32_t controlsStreamError_() const override;
  std::shared_ptr<zq_playback::ZQRecordPlayer> controlsPlayer_() const override;
  // The pane cell (null before the grid made it).
  ZQLiveCollectionViewCell *controlsCell_() const override;
  // The running local recording ended as the record button ends it.
  void controlsEndRecording_() override;
  // The pane shows pictures and is not paused; else a loading toast and
  // false.
  bool checkRecordSelectCell() override;
  // Before a device's SDK switch: the recording saved, the stream stopped
  // on a global queue, then `complete` and the line cleared on the main
  // queue while the screen lives.
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;

  // The other panels as the panels' hosts ask for them, each answer reaching
  // the screen's panel the name begins with (zq_section_<panel>_panel.h).
  // controls
  bool controlsPausePlaying() const override;
  bool controlsStopStream() const override;
  void controlsJumpToFileManager() override;
  void controlsUpdateBarStatus() override;
  // drive
  void driveSetDragMargin(bool held) override;
  void driveSetLastQueryDate(std::optional<double> date) override;
  std::optional<std::string> drivePauseTime() const override;
  void driveClearPauseTime() override;
  void driveStopTickAndProofread() override;
  double driveRedLineDate() const override;
  void driveSearchPickedTime(const std::string &time) override;
  void driveSetSpeed() override;
  void driveStartProofread() override;
  void driveStartTimeLineTimer() override;
  void driveStepLength() override;
  void driveStopTimers() override;
  void driveTimeToSpaceWithPlayDataBean(const std::shared_ptr<ZQPlayDataBean> &segment) override;
  std::optional<double> driveToDate() const override;
  void driveUpdateRecordBlockWithTimeline(ZQTimeLineView *line) override;
  void driveUpdateTimeLineView() override;
  std::string driveDateLabelString() const override;
  std::string driveTimeLabelString() const override;
  ZQTimeLineViewDelegate *driveLineDelegate() override;
  // fish eye
  QPushButton *fishEyeButton() override;
  QPushButton *fishEyeModelButton() override;
  void fishEyeOnEnterFishEyeModelButtonClick(QPushButton *sender) override;
  void fishEyeOnExitFishEyeModeButtonClick(QPushButton *sender) override;
  void fishEyeUpdateFishEyeButtonStatusWithRecordCell(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane,
      ZQLiveCollectionViewCell *cell) override;
  // full screen
  void fullScreenLandGestureRecognizer() override;
  QPushButton *fullScreenCancelFullScreenButton() override;
  void fullScreenCancelFullScreenButtonClicked() override;
  QPushButton *fullScreenButton() override;
  bool fullScreenButtonShown() const override;
  void fullScreenModel() override;
  bool fullScreenLandBgViewShowed() const override;
  void fullScreenSetLandBgViewShowed(bool shown) override;
  void fullScreenShowView(QWidget *view, bool withButtonSelected) override;
  void fullScreenStartHideViewTimer() override;
  void fullScreenSetStatusBarHidden(bool hidden) override;
  void fullScreenStopHideViewTimer() override;
  void fullScreenUpdateHideViewTimer() override;
  // layout
  void layoutSetLaidOutOrientation(platform::ui::Orientation orientation) override;
  void layoutSetFishEyeModelWithIsFishEyeModel(bool fishEye) override;
  void layoutSetFrame() override;
  void layoutSetLandFrame() override;
  // pictures
  void picturesCapturePicture(const platform::Notification *notification) override;
  void picturesOnVideoButtonClick(QPushButton *sender) override;
  void picturesSaveRecordingChannelBean(
      const std::shared_ptr<ZQRecordingViewDataBean> &pane) override;
  // records
  double recordsAbsDateFromXoffset(double x) override;
  std::optional<double> recordsGetDateWithFindData(
      const std::shared_ptr<ZQFindData> &record) override;
  std::optional<double> recordsGetDateWithTime(const tagVEXTALTime &time) override;
  std::shared_ptr<ZQFindData> recordsGetFindDataWithSelectTime(const tagVEXTALTime &time) override;
  void recordsGetVideoRecordListWithNewList(ZQFindData::List newList) override;
  double recordsHalfScreenWidthOfTime() const override;
  void recordsInitTimeWithDate(std::optional<double> date) override;
  void recordsLocationTimeLineViewWithTime(const tagVEXTALTime &time) override;
  ZQSectionRecordsSearch recordsSearch() override;
  void recordsSpanChanged(double half) override;
  void recordsTimeToSpaceWithNewList(const std::optional<ZQFindData::List> &list) override;
  double recordsXOffsetFromAbsDate(double date) override;
  double recordsZeroClock() const override;
  // render
  bool renderIsCorridorModel() const override;
  void renderStartPlay() override;
  void renderStopPlay() override;
  // search
  ZQCustomPickerView *searchDatePickerView() override;
  void searchMakeBar(QWidget *parent) override;
  void searchShowLabels(const std::string &time, const std::string &date) override;
  // sound
  void soundCloseSound() override;
  void soundStopAudio() override;
  void soundUpdateVoiceIntercomIconWithCellBean() override;
  ZQCustomAlertView *soundVoiceIntercomAlertView() const override;
  // speed
  ZQGraduationView *speedGraduationView() override;
  void speedPictures(bool asSelected) override;
  // stream
  bool streamTakeChangingStream() override;
  void streamSetChangingStream(bool changing) override;
  void streamUpdateStreamStatus() override;
  // grid
  // views
  ZQSectionPlayingViews viewsOfScreen() const override;
  QWidget *viewsBlackView() const override;
  ZQLivePaneGrid *viewsCollectionView() const override;
  QWidget *viewsMiddleView() const override;
  QWidget *viewsLeftToolView() override;
  QWidget *viewsRightToolView() override;
  ZQToastView *viewsToastView() override;
  // zoom
  bool zoomIsOpen() const override;
  void zoomOnClickGradution(int32_t gradution) override;
  void zoomOnSliderButtonClick(QPushButton *sender) override;
  QPushButton *zoomSliderButton() override;

 private:
  ZQSectionRecordPlayingViewController &s_;
};
