#pragma once
// The live screen's PTZ panel: the tool bar that turns the screen into a
// steering console for the selected pane's camera, the zoom box with its
// press-and-hold buttons and the moves they hand to the device's facade
// (zq_live_ptz_panel.cpp); the preset sheet listing the selected channel's
// presets (choose one and go there, or delete), the number picker that
// stands in when the list cannot be read, and adding a preset at the
// camera's position (zq_live_ptz_panel_presets.cpp). The screen opens and
// closes it from its bar's PTZ button. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_channel_ptz_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_pane_ptz_control.h"
#include "app/live/screens/zq_ptz_preset_view.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveCollectionViewCell;

class ZQLivePtzPanel : public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate,
                       public ZQLivePtzCommands {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the panel's views are children of.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  ZQLivePtzPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                 const ZQLivePanelLinks &links);
  ~ZQLivePtzPanel() override;

  // ---------------------------------------------------- the tool bar, moves

  void showSuperPTZView();
  void hideSuperPTZViewWithHidePTZCOontrol(bool hidePTZControl);
  // What the PTZ mode tells it (ZQLivePtzCommands): the tool bar made on
  // the first press, then shown, or hidden with the pane's arrows.
  void preparePtzPanel() override {
    if (!PTZToolView) creatPTZToolView();
  }
  void showPtzPanel() override { showSuperPTZView(); }
  void hidePtzPanel() override { hideSuperPTZViewWithHidePTZCOontrol(true); }
  void hideAllPTZView();
  void hidePTZZoomView();
  void AllPTZButtonGrayed();
  void onPTZZoomClick();
  void onPTZFocusClick();
  void onPTZCtrlClick();
  void onPTZPresetClick();
  void onPTZAddZoomClickDown();
  void onPTZAddZoomClickUp();
  void onPTZCunBackZoomClickDown();
  void onPTZCunBackZoomClickUp();
  void ptzStartWithCmd(int32_t cmd);
  void ptzStopWithCmd(int32_t cmd);
  void onPTZControlErrorNotification(const platform::Notification &n) override;
  void creatPTZToolView();
  void creatPTZZoomView();
  void setPTZViewFrameWithIsPortrait(bool portrait);
  bool isShowPTZDirectionView() const override { return ptzDirectionShown_; }
  // A zoom or focus move started and not yet stopped is stopped; closing
  // the panel and leaving the screen call it.
  void stopHeldPtzMove_();
  int32_t currentPtzCmd = 0;
  QWidget *PTZToolView = nullptr, *PTZZoomView = nullptr;
  QWidget *ptzToolView() const override { return PTZToolView; }
  QPushButton *PTZButtonZoom = nullptr, *PTZButtonFocus = nullptr, *PTZButtonCtrl = nullptr,
              *PTZButtonPreset = nullptr, *PTZAddButton = nullptr, *PTZCutDownButton = nullptr;
  QLabel *zoomFocusLabel = nullptr;
  // Where moves go; the facades unless replaced (tests).
  std::function<void(const zq_live::ZQPtzSend &)> ptzSender_;

  // ------------------------------------------------------------ presets

  void showPtzPresetView();
  void dismissPtzPresetView();
  void reloadRotationPtzPresetView() override;
  void ptzPresetsButtonWithBean(const ZQChannelPTZInfo &preset);
  void deletePtzPresetsWithBean(const ZQChannelPTZInfo &preset);
  void getPresetWithNumber(int64_t number);
  void ptzCancelBtnClicked();
  void creatPresetView();
  void setPreSetViewFrameWithIsPortrait(bool portrait);
  void setPtzViewsFrameWithIsPortrait(bool portrait) override;
  std::vector<ZQChannelPTZInfo> ptzPersetDevList;
  bool isPTZEdit = false;
  QPointer<QWidget> deletePTZAlert, PTZCtrlAlert;
  QPointer<QLineEdit> PTZCtrlNameTextField;
  QWidget *ptzPresetBgView = nullptr, *ptzPresetView = nullptr;
  QPushButton *ptzEditButton = nullptr, *surePtzButton = nullptr;
  QWidget *presetCoverView = nullptr;
  ZQPTZPresetView *presetView = nullptr;
  platform::ui::TableView *ptzPresetTableView = nullptr;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *table,
                              platform::ui::IndexPath indexPath) override;

 private:
  // The pane area in the screen's coordinates the zoom box sits on (the
  // whole screen before the grid), and the head bar's title.
  QRect paneArea_() const;
  void setTitle_(const std::string &text);
  // On a shared device the share must grant PTZ; else the refusal toast.
  bool ptzAllowedOn_(const Device &device);
  void setPaneControlStyle_(int32_t style);
  void loadPtzPresetView();
  void showPtzView();
  void removePtzPresetViewAction(QPointF pointInBackground);
  void onEditPTZPresetAction();
  void switchEditStatus();
  void ptzPresetSureAction();
  void deletePTZInfo();

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  bool ptzDirectionShown_ = false;
  bool ptzMoveHeld_ = false;
  ZQChannelPTZInfo channelPTZInfo;  // the one the delete question asks about
  QWidget *ptzPresetTitleView = nullptr;
  QLabel *ptzPresetViewSeparte = nullptr, *surePtzPresetSeparte = nullptr;
  std::shared_ptr<ZQPTZPresetViewDelegate> ptzDelegates_;  // the rows' and the picker's
  // Queued work, the hold watchers and the alert's answers find a destroyed
  // panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
