// The screen's panels: each made on first use with a host that answers
// what the panel asks of the screen.
#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "platform/ui/side_menu_container.h"

namespace {

class AlarmOutHost : public ZQLiveAlarmOutPanel::Host {
 public:
  explicit AlarmOutHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  zq_live::ZQLiveModel *liveModel() override { return screen_.liveModel.get(); }
  bool alarmOutButtonOn() override {
    return screen_.barsPanel().alarmOutButton && screen_.barsPanel().alarmOutButton->isChecked();
  }
  bool checkSelectCellEmpty() override { return screen_.gridPanel().checkSelectCellEmpty(); }
  void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) override {
    ZQLivePanelTap::attachPassingControls(background, std::move(action));
  }

 private:
  ZQLiveViewController &screen_;
};

class PtzHost : public ZQLivePtzPanel::Host {
 public:
  explicit PtzHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  ZQLiveCollectionViewCell *selectCell() override { return screen_.gridPanel().selectCell(); }
  ZQLiveCollectionViewCell *paneViewAt(int64_t item) override {
    return screen_.layoutPanel().collectionView
               ? screen_.layoutPanel().collectionView->cellForItem(item)
               : nullptr;
  }
  QRect paneArea() override {
    ZQLivePaneGrid *grid = screen_.layoutPanel().collectionView;
    return grid ? QRect(grid->mapTo(&screen_, QPoint()), grid->size()) : screen_.rect();
  }
  void setTitle(const std::string &text) override {
    screen_.layoutPanel().titleLabel->setText(QString::fromStdString(text));
  }
  int32_t paneControlStyle() override { return screen_.ptzModePanel().PTZControlStyle; }
  void setPaneControlStyle(int32_t style) override {
    screen_.ptzModePanel().setPaneControlStyle(style);
  }

 private:
  ZQLiveViewController &screen_;
};

// The PTZ mode's button opens the PTZ panel over a screen that gives way:
// the bottom bar and the pane-count and remember buttons.
class PtzModeHost : public ZQLivePtzModePanel::Host {
 public:
  explicit PtzModeHost(ZQLiveViewController &screen) : screen_(screen) {}
  QPushButton *ptzButton() override { return screen_.barsPanel().ptzButton; }
  QWidget *bottomBar() override { return screen_.layoutPanel().bottomView; }
  QPushButton *paneCountButton() override { return screen_.layoutPanel().screenButton; }
  QPushButton *rememberButton() override { return screen_.barsPanel().remenberButton; }
  bool checkLiveSelectCell() override { return screen_.gridPanel().checkLiveSelectCell(); }
  void preparePtzPanel() override {
    if (!screen_.ptzPanel().PTZToolView) screen_.ptzPanel().creatPTZToolView();
  }
  void showPtzPanel() override { screen_.ptzPanel().showSuperPTZView(); }
  void hidePtzPanel() override { screen_.ptzPanel().hideSuperPTZViewWithHidePTZCOontrol(true); }
  void showBars() override { screen_.barsPanel().showAction(); }
  ZQLiveCollectionViewCell *selectCell() override { return screen_.gridPanel().selectCell(); }
  void panelOnOnePane() override { screen_.gridPanel().panelOnOnePane(); }
  void panelLeavesOnePane() override { screen_.gridPanel().panelLeavesOnePane(); }

 private:
  ZQLiveViewController &screen_;
};

class StreamDefineHost : public ZQLiveStreamDefinePanel::Host {
 public:
  explicit StreamDefineHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  void dismissPresented() override {
    if (screen_.presentedViewController()) screen_.dismissViewControllerAnimated(true);
  }
  void hideStreamOptions() override {
    screen_.gridPanel().showView(screen_.streamPanel().streamView, false, false);
  }
  void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) override {
    ZQLivePanelTap::attachPassingControls(background, std::move(action));
  }

 private:
  ZQLiveViewController &screen_;
};

class FavoritesHost : public ZQLiveFavoritesPanel::Host {
 public:
  explicit FavoritesHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  bool collectButtonOn() override {
    return screen_.barsPanel().collectionButton &&
           screen_.barsPanel().collectionButton->isChecked();
  }
  void setCollectButtonOn(bool on) override {
    if (screen_.barsPanel().collectionButton) screen_.barsPanel().collectionButton->setChecked(on);
  }

 private:
  ZQLiveViewController &screen_;
};

class RemindHost : public ZQLiveRemindPanel::Host {
 public:
  explicit RemindHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  QRect paneArea() override {
    ZQLivePaneGrid *grid = screen_.layoutPanel().collectionView;
    return grid ? QRect(grid->mapTo(&screen_, QPoint(0, 0)), grid->size()) : QRect();
  }
  QWidget *coverAbove() override { return screen_.favoritesPanel().favoCoverView; }

 private:
  ZQLiveViewController &screen_;
};

class CaptureHost : public ZQLiveCapturePanel::Host {
 public:
  explicit CaptureHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  bool checkLiveSelectCell() override { return screen_.gridPanel().checkLiveSelectCell(); }
  ZQLiveCollectionViewCell *selectCell() override { return screen_.gridPanel().selectCell(); }
  ZQLiveCollectionViewCell *paneViewAt(int64_t item) override {
    return screen_.layoutPanel().collectionView
               ? screen_.layoutPanel().collectionView->cellForItem(item)
               : nullptr;
  }
  double paneAreaBottom() override {
    return screen_.layoutPanel().collectionView
               ? zq_live_layout::bottomOf(screen_.layoutPanel().collectionView)
               : 0;
  }
  uint8_t *snapshotBuffer() override { return screen_.pictureBuffersPanel().snapPlayData; }
  QWidget *flashView() override { return screen_.layoutPanel().blackView; }
  QPushButton *videoButton() override { return screen_.layoutPanel().videoButton; }
  void startHideBottomTabBarTimer() override { screen_.barsPanel().startHideBottomTabBarTimer(); }

 private:
  ZQLiveViewController &screen_;
};

class SoundHost : public ZQLiveSoundPanel::Host {
 public:
  explicit SoundHost(ZQLiveViewController &screen) : screen_(screen) {}
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  QPushButton *soundButton() override { return screen_.layoutPanel().soundButton; }
  bool checkLiveSelectCell() override { return screen_.gridPanel().checkLiveSelectCell(); }
  void updateVoiceIntercomIconWithCellBean(const ZQLiveSoundPanel::Cell &cell) override {
    screen_.gridPanel().updateVoiceIntercomIconWithCellBean(cell);
  }
  void dismissConflict() override { screen_.talkPanel().dismissConflict(); }
  void setConflictQuestion(QWidget *question) override {
    screen_.talkPanel().voiceIntercomAlertView = question;
  }

 private:
  ZQLiveViewController &screen_;
};

class TalkHost : public ZQLiveTalkPanel::Host {
 public:
  explicit TalkHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  platform::ui::ViewController *presenter() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  QPushButton *talkButton() override { return screen_.barsPanel().voiceIntercomButton; }
  bool checkSelectCellEmpty() override { return screen_.gridPanel().checkSelectCellEmpty(); }
  void updateVoiceIntercomIconWithCellBean(const ZQLiveTalkPanel::Cell &cell) override {
    screen_.gridPanel().updateVoiceIntercomIconWithCellBean(cell);
  }
  void reloadPanes() override {
    if (screen_.layoutPanel().collectionView) screen_.layoutPanel().collectionView->reloadData();
  }

 private:
  ZQLiveViewController &screen_;
};

class ImageSettingHost : public ZQLiveImageSettingPanel::Host {
 public:
  explicit ImageSettingHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  bool checkLiveSelectCell() override { return screen_.gridPanel().checkLiveSelectCell(); }
  QPushButton *imageSettingButton() override { return screen_.layoutPanel().imageSettingButton; }
  void panelOnOnePane() override { screen_.gridPanel().panelOnOnePane(); }
  void panelLeavesOnePane() override { screen_.gridPanel().panelLeavesOnePane(); }
  void hiddenMiddleView(bool hidden) override { screen_.barsPanel().hiddenMiddleView(hidden); }
  void setMenuSwipe(bool on) override {
    if (platform::ui::SideMenuContainer *container = screen_.sideMenuContainer())
      container->setPanGestureEnabled(on);
  }
  void setGridScrollEnabled(bool on) override {
    if (screen_.layoutPanel().collectionView)
      screen_.layoutPanel().collectionView->setScrollEnabled(on);
  }
  void hideBars() override { screen_.barsPanel().hideAction(); }
  void setBottomBarHiddenForPanel(bool panelOpen) override {
    if (screen_.layoutPanel().bottomView)
      screen_.layoutPanel().bottomView->setHidden(
          (screen_.barsPanel().ptzButton && screen_.barsPanel().ptzButton->isChecked()) ||
          panelOpen || zqVideoLandScreen());
  }
  bool isLiving() override { return screen_.pagePanel().isLiving(); }
  QWidget *notPlayingAlert() override { return screen_.pagePanel().imageSettingViewAlert; }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveAlarmOutPanel &ZQLiveViewController::alarmOutPanel() {
  if (!panels_.alarmOutPanel)
    panels_.alarmOutPanel =
        std::make_unique<ZQLiveAlarmOutPanel>(std::make_unique<AlarmOutHost>(*this), screenState_);
  return *panels_.alarmOutPanel;
}

ZQLivePtzPanel &ZQLiveViewController::ptzPanel() {
  if (!panels_.ptzPanel)
    panels_.ptzPanel =
        std::make_unique<ZQLivePtzPanel>(std::make_unique<PtzHost>(*this), screenState_);
  return *panels_.ptzPanel;
}

ZQLivePtzModePanel &ZQLiveViewController::ptzModePanel() {
  if (!panels_.ptzModePanel)
    panels_.ptzModePanel =
        std::make_unique<ZQLivePtzModePanel>(std::make_unique<PtzModeHost>(*this), screenState_);
  return *panels_.ptzModePanel;
}

ZQLiveFavoritesPanel &ZQLiveViewController::favoritesPanel() {
  if (!panels_.favoritesPanel)
    panels_.favoritesPanel = std::make_unique<ZQLiveFavoritesPanel>(
        std::make_unique<FavoritesHost>(*this), screenState_);
  return *panels_.favoritesPanel;
}

ZQLiveRemindPanel &ZQLiveViewController::remindPanel() {
  if (!panels_.remindPanel)
    panels_.remindPanel =
        std::make_unique<ZQLiveRemindPanel>(std::make_unique<RemindHost>(*this), screenState_);
  return *panels_.remindPanel;
}

ZQLiveCapturePanel &ZQLiveViewController::capturePanel() {
  if (!panels_.capturePanel)
    panels_.capturePanel =
        std::make_unique<ZQLiveCapturePanel>(std::make_unique<CaptureHost>(*this), screenState_);
  return *panels_.capturePanel;
}

ZQLiveSoundPanel &ZQLiveViewController::soundPanel() {
  if (!panels_.soundPanel)
    panels_.soundPanel =
        std::make_unique<ZQLiveSoundPanel>(std::make_unique<SoundHost>(*this), screenState_);
  return *panels_.soundPanel;
}

ZQLiveImageSettingPanel &ZQLiveViewController::imageSettingPanel() {
  if (!panels_.imageSettingPanel)
    panels_.imageSettingPanel = std::make_unique<ZQLiveImageSettingPanel>(
        std::make_unique<ImageSettingHost>(*this), screenState_);
  return *panels_.imageSettingPanel;
}

ZQLiveTalkPanel &ZQLiveViewController::talkPanel() {
  if (!panels_.talkPanel)
    panels_.talkPanel =
        std::make_unique<ZQLiveTalkPanel>(std::make_unique<TalkHost>(*this), screenState_);
  return *panels_.talkPanel;
}

ZQLiveBrightnessPanel &ZQLiveViewController::brightnessPanel() {
  if (!panels_.brightnessPanel)
    panels_.brightnessPanel = std::make_unique<ZQLiveBrightnessPanel>(this);
  return *panels_.brightnessPanel;
}

ZQLiveStreamDefinePanel &ZQLiveViewController::streamDefinePanel() {
  if (!panels_.streamDefinePanel)
    panels_.streamDefinePanel = std::make_unique<ZQLiveStreamDefinePanel>(
        std::make_unique<StreamDefineHost>(*this), screenState_);
  return *panels_.streamDefinePanel;
}
