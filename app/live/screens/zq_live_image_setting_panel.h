#pragma once
// The live screen's image settings: the selected camera's picture
// parameters fetched, the panel (ZQImageSettingView) shown over one pane,
// each change saved, and the panel closed by its button or by the
// not-playing alert's answer. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveImageSettingPanel : public ZQImageSettingsDelegate, public ZQLiveImageSettingCommands {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the panel is a child of.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // The side menu's swipe, off while the panel is open.
    virtual void setMenuSwipe(bool on) = 0;
  };

  ZQLiveImageSettingPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                          const ZQLivePanelLinks &links);
  ~ZQLiveImageSettingPanel() override;

  // The bar's image settings button.
  void onImageSettingButtonClick() override;
  void getImageInfoSuccessfull();
  void getImageInfoFailed();
  void imageSettingViewAlertAnswered();
  void reloadRotationImageSettingView() override;
  // The panel, made on first use; every access lays it out again.
  ZQImageSettingView *imageSettingView();
  // Open (made and not hidden).
  bool imageSettingShown() const override {
    return imageSettingView_ && !imageSettingView_->isHidden();
  }

  // The panel's delegate.
  void dismissImageSettingView() override;
  void saveImagePamas(const std::map<std::string, int32_t> &params, bool isResumeDefault) override;
  bool isLiving() override;

  ZQImageSettingView *imageSettingView_ = nullptr;

 private:
  void setGridScrollEnabled_(bool on);
  // In portrait the bottom bar gives way to an open panel (and to PTZ
  // mode; in landscape it stays away).
  void setBottomBarHiddenForPanel_(bool panelOpen);
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The fetch's and the save's answers and the alert's after-step find a
  // destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // The device the open panel adjusts: its changes ask its reachability.
  std::string deviceId_;
};
