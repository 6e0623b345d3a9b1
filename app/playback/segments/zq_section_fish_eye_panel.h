#pragma once
// The segment playing screen's fisheye mode as a panel of its own: the
// mode's two buttons (the head bar's way in, the tool bar's panel button),
// the live screen's fisheye panel serving playback with its touch-catching
// mark view, the mode in and out with the bowl flag of the player, the
// panel's mode taps, and the render tick's fisheye step. The screen owns
// it, lays the mode's bars out and answers ZQSectionFishEyeHost. Main
// thread only.

#include <QObject>
#include <QPointF>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>

#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_layout_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLivePaneGrid;

class ZQLiveCollectionViewCell;

// What fisheye mode reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionFishEyeHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  virtual ~ZQSectionFishEyeHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  // The screen's pane, the playback model it shares, the pane's device.
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  virtual Device sectionDevice() const = 0;
  // The pane is ready for a control (else a toast says it loads).
  virtual bool checkRecordSelectCell() = 0;
  // The pane stopped on the global queue before a device's SDK switch.
  virtual void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) = 0;
};

class ZQSectionFishEyePanel : public QObject,
                              public zq_live::ZQFishEyeViewDelegate,
                              public ZQSectionFishEyeCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionFishEyeHost::Pane;
  using Device = ZQSectionFishEyeHost::Device;

  // The views are made on first use, as children of `view`.
  ZQSectionFishEyePanel(QWidget *view, ZQSectionFishEyeHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionLayoutCalls *layout = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The head bar's way into the mode, and the tool bar's panel button.
  QPushButton *fishEyeModelButton() override;
  QPushButton *fishEyeButton() override;
  QPushButton *fishEyeButtonIfMade() const { return fishEyeButton_; }
  // The panel and its mark view, made on first use.
  zq_live::ZQFishEyeView *fishEyeView();
  zq_live::ZQFishEyeView *fishEyeViewIfMade() const { return fishEyeView_; }
  QWidget *fisheyeMarkView();
  QWidget *fisheyeMarkViewIfMade() const { return fisheyeMarkView_; }

  // The mode in (a ready pane of a fisheye channel) and out.
  void onEnterFishEyeModelButtonClick(QPushButton *sender) override;
  void onExitFishEyeModeButtonClick(QPushButton *sender) override;
  // The panel shown or hidden; a press outside the open panel hides it.
  void showFishEyeView();
  void hideFishEyeView();
  void hideFishEyeViewWithTouch(QPointF pointInScreen);  // hideFishEyeViewWithTouch:withEvent:
  void hidePortraitFishEyeView();
  // The render tick's step: the mode's buttons offered, the panel following
  // the stream, the mode left once the stream is no fisheye.
  void updateFishEyeButtonStatusWithRecordCell(const Pane &pane,
                                               ZQLiveCollectionViewCell *cell) override;

  // zq_live::ZQFishEyeViewDelegate
  bool selectBtnOnClicked(QPushButton *button) override;
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;

 private:
  // The landscape panel slides as the other side panels do.
  std::function<void(QWidget *panel, bool show)> slide();

  QWidget *const view_;
  ZQSectionFishEyeHost &host_;
  Peers peers_;
  QPushButton *fishEyeModelButton_ = nullptr;
  QPushButton *fishEyeButton_ = nullptr;
  zq_live::ZQFishEyeView *fishEyeView_ = nullptr;
  QWidget *fisheyeMarkView_ = nullptr;
  // What the panel holds of the pane in the mode (its picture and view).
  std::shared_ptr<zq_live::ZQFishEyePane> fishEyePane_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
