#pragma once
// What the segment playing screen's panels ask of their screen: its
// state, the pane, the model, the segment and the device it was handed,
// the screen as a page, the views record, the device command queue and the
// pane's readiness. One object answers every panel's host interface by
// reaching the screen, so the screen keeps its entries, its life cycle and
// the panels it owns. What a panel needs of another panel is not here: the
// screen hands each panel, once, the other panels' small interfaces
// (zq_section_<panel>_calls.h) it tells and reads.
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

  // The screen and its page in the navigation.
  QWidget &viewsScreen_() override;
  platform::ui::ViewController &controlsPage_() override;
  // The pane the model has selected (the zoom's slider follows it).
  Pane zoomSelectedPane() const override;

  void recordsNoNetwork_() override;
  // `command` on the global queue (device calls block until the device
  // answers), then `then` on the main queue while the screen lives.
  void controlsCommand_(std::function<void()> command, std::function<void()> then = {}) override;
  // The pane's stream error (`lastRecordErrorCode`, 0 while healthy).
  int32_t controlsStreamError_() const override;
  std::shared_ptr<zq_playback::ZQRecordPlayer> controlsPlayer_() const override;
  // The pane shows pictures and is not paused; else a loading toast and
  // false.
  bool checkRecordSelectCell() override;
  // Before a device's SDK switch: the recording saved, the stream stopped
  // on a global queue, then `complete` and the line cleared on the main
  // queue while the screen lives.
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;

  // The views the layouts place and the bars show and hide: the screen's
  // own and those the search, fisheye, full-screen, zoom and speed panels
  // made, as they stand.
  ZQSectionPlayingViews viewsOfScreen() const override;

 private:
  ZQSectionRecordPlayingViewController &s_;
};
