#pragma once
// The recordings screen's fisheye mode: the fisheye buttons on every tick,
// entering and leaving with the selected pane enlarged, the bars in the
// mode, the live screen's fisheye panel (told it serves playback) with its
// touch-catching mark view and the button that opens it, and the panel's
// questions. The rules without widgets are zq_recordings_screen_fisheye.h's.
#include <QPointF>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/recordings/zq_recordings_pane_pause.h"
#include "app/playback/recordings/zq_recordings_side_slide.h"
#include "app/playback/recordings/zq_recordings_side_slide_room.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_record_fish_eye_panel.h"
#include "app/playback/screens/zq_record_tool_views.h"
#include "app/playback/recordings/zq_recordings_fish_eye_requests.h"
#include "app/playback/recordings/zq_recordings_laid_out_views.h"
#include "app/playback/recordings/zq_recordings_one_pane_switch.h"
#include "app/playback/recordings/zq_recordings_playing_gate.h"
#include "app/playback/recordings/zq_recordings_protocol_switch.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQrecordButton;

class ZQLivePaneGrid;

// What the fisheye mode reads and calls on its screen.
class ZQRecordingsFishEyeHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  virtual ~ZQRecordingsFishEyeHost() = default;
  // The screen's tool-bar set (null before the screen's set-up).
  virtual ZQrecordButton *tools() = 0;
  // The screen the panel, its mark view and its button are put in.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  virtual Pane selectedPane() = 0;
  virtual ZQLiveCollectionViewCell *selectedCell() = 0;
  // `work` on the main queue later, only while the screen is there.
  virtual void later(std::function<void()> work) = 0;
};

class ZQRecordingsFishEyePanel : public zq_live::ZQFishEyeViewDelegate,
                                 public ZQRecordingsFishEyeRequests,
                                 public ZQRecordingsFishEyePanelView,
                                 public ZQRecordingsFishEyeViews {
 public:
  using Pane = ZQRecordingsFishEyeHost::Pane;
  // The mode and the pane count are the screen's state, which outlives the
  // panel.
  ZQRecordingsFishEyePanel(std::unique_ptr<ZQRecordingsFishEyeHost> host,
                           zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsFishEyePanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsOnePaneSwitch &onePane, ZQRecordingsPanePause &pause,
            ZQRecordingsSideSlide &sideSlide);
  // The bars and the grid it places and lays out (needed, wired before the
  // view loads), the playing gate for the selected pane (a pause refused)
  // and, for a device edit's protocol switch, the device's playback
  // stopped first.
  void wire(ZQRecordingsBarViews &bars, ZQRecordingsScreenViews &views,
            ZQRecordingsPlayingGate &playing, ZQRecordingsDevicePlayStop &devicePlay);
  ZQRecordingsFishEyePanel(const ZQRecordingsFishEyePanel &) = delete;
  ZQRecordingsFishEyePanel &operator=(const ZQRecordingsFishEyePanel &) = delete;

  // On every tick, for each pane with its view.
  void updateFishEyeButtonStatusWithRecordCell(const Pane &pane,
                                               ZQLiveCollectionViewCell *cell) override;
  void enter() override;
  void exit() override;
  void setFishEyeModelWithIsFishEyeModel(bool fishEye);
  void setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait);
  // The panel placed for a layout (closed).
  void setFishEyeViewWithIsPortrait(bool portrait) override;
  QWidget *madeFishEyeView() override;

  // Made on first use.
  zq_live::ZQFishEyeView *fishEyeView();
  // `view` is the panel made (a side slide of it is the fisheye panel's).
  bool isFishEyePanel(QWidget *view) override;
  QWidget *fisheyeMarkView();
  QPushButton *fishEyeButton();
  void showFishEyeView();
  void hideFishEyeView();
  void hidePortraitFishEyeView();
  void hideFishEyeViewWithTouch(QPointF pointInScreen);  // hideFishEyeViewWithTouch:withEvent:

  // The panel's asks.
  bool selectBtnOnClicked(QPushButton *button) override;
  void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &device,
                                 std::function<void()> complete) override;
  // A pane view's pan, steering the bowl.
  void startPanGestureMove(QPointF point) override;
  void didPanGestureMoveOffset(QPointF point) override;
  void endPanGestureMove(QPointF point) override;

  // What was made (null before).
  zq_live::ZQFishEyeView *fishEyeView_ = nullptr;
  QWidget *fisheyeMarkView_ = nullptr;
  QPushButton *fishEyeButton_ = nullptr;
  // The mode was entered with one pane shown.
  bool isOneScreen = false;

 private:
  zq_record_fish_eye::Slide slide_();  // the landscape panel slides like the others

  std::unique_ptr<ZQRecordingsFishEyeHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsOnePaneSwitch *onePane_ = nullptr;
  ZQRecordingsPanePause *pause_ = nullptr;
  ZQRecordingsSideSlide *sideSlide_ = nullptr;
  ZQRecordingsBarViews *bars_ = nullptr;
  ZQRecordingsScreenViews *views_ = nullptr;
  ZQRecordingsPlayingGate *playing_ = nullptr;
  ZQRecordingsDevicePlayStop *devicePlay_ = nullptr;
  // What the panel holds of the selected pane in the mode (its picture and
  // view); none outside it.
  std::shared_ptr<zq_live::ZQFishEyePane> fishEyePane_;
};
