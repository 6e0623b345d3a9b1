#pragma once
// The live screen's fisheye mode: entering and leaving it on the selected
// pane, the fisheye arrangement of the screen's tools, the fisheye panel
// (`ZQFishEyeView`, whose delegate this is) with its mark view and its
// button, and the drags that steer a dewarped view. The tools and the
// layouts stay the screen's: the panel reads the tools in the views record
// and tells the layouts through the links; the pane counts and the mode are
// the screen state's. Where the tools go is app/live's
// (zq_live_screen_fisheye.h). Main thread only.

#include <QLabel>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveCollectionViewCell;

class ZQLiveFishEyePanel : public zq_live::ZQFishEyeViewDelegate, public ZQLiveFishEyeCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What fisheye mode needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the panel, its mark view and (without a middle bar) its
    // button go in.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  // It reads the views record and the grid's selection, and tells the grid,
  // the layout, the bars, the page and the stream panel (links: views,
  // selection, grid, layout, bars, page, stream).
  ZQLiveFishEyePanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                     const ZQLivePanelLinks &links);
  ~ZQLiveFishEyePanel() override;

  void onEnterFishEyeModelButtonClick() override;
  void onExitFishEyeModeButtonClick() override;
  // The fisheye or the normal arrangement of the bars; again on rotation.
  void setFishEyeModelWithIsFishEyeModel(bool fishEye) override;
  void setFishEyeHeadViewFrameWithIsPortrait(bool portrait);
  void setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait);
  void showFishEyeView();
  void hideFishEyeView() override;
  void hidePortraitFishEyeView();
  void hideFishEyeViewWithTouch(QPointF pointInScreen);
  // The pane view's drags, passed on only in fisheye mode.
  void startPanGestureMove(QPointF point);
  void didPanGestureMoveOffset(QPointF point);
  void endPanGestureMove(QPointF point);
  zq_live::ZQFishEyeView *fishEyeView() override;  // made on first use
  QWidget *fisheyeMarkView();
  QPushButton *fishEyeButton();
  bool hasFishEyeView() const { return !fishEyeView_.isNull(); }
  void placeFishEyeView(const QRect &frame) override;
  void setFishEyeViewFrameWithIsPortrait(const QRect &frame, bool portrait) override;
  // Entered from a one-pane page: leaving keeps one pane.
  bool isOneScreen = false;

  bool selectBtnOnClicked(QPushButton *button) override;
  void switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) override;

 private:
  void coverUnderFishEyePanel_(bool open);
  void followPaneAreaBelow_();
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The views it moves, hides and shows are the views record's, as it holds
  // them when it moves them. Those hidden in fisheye mode: the pane-count,
  // PTZ, favourites, remember, image-settings and remote-configuration
  // buttons and the two labels.
  std::array<QWidget *, 8> normalTools_() const;
  // Switches to `count` panes keeping the selected pane.
  void switchPaneCount_(uint64_t count);
  // The grid on the model's current page.
  void showCurrentPage_();
  QPointer<zq_live::ZQFishEyeView> fishEyeView_;
  QPointer<QWidget> fisheyeMarkView_;
  QPointer<QPushButton> fishEyeButton_;
  bool fishEyePanelCovers_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
