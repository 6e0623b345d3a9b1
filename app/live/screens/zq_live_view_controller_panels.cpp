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

// Hands each panel a narrow view of the screen. A small host class forwards the panel's questions
// to the screen, and the accessors at the end build a panel on its first request, keep it in
// panels_ and return that same one afterwards. Most panels own their host, receive the shared
// screenState_ and links_ beside it, and reach the live model only through the host, at the moment
// they ask.
class AlarmOutHost : public ZQLiveAlarmOutPanel::Host {
 public:
  explicit AlarmOutHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  // A bare pointer that shares no ownership: it stays valid only while something else, such as the
  // screen, holds the model, so fetch it again for each use rather than storing it. It is null
  // while the screen has no model.
  zq_live::ZQLiveModel *liveModel() override { return screen_.liveModel.get(); }
  void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) override {
    ZQLivePanelTap::attachPassingControls(background, std::move(action));
  }

 private:
  // A plain reference, which keeps nothing alive: the host, and so the panel that owns it, must
  // not be used after the screen is gone.
  ZQLiveViewController &screen_;
};

class PtzHost : public ZQLivePtzPanel::Host {
 public:
  explicit PtzHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  // Returns a share of the model, unlike the alarm-out host. A caller that holds on to it keeps
  // that model alive, but goes on seeing the old one if the screen is given another.
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

class StreamDefineHost : public ZQLiveStreamDefinePanel::Host {
 public:
  explicit StreamDefineHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  // Lets the panel close whatever the screen is presenting without knowing what that is. With
  // nothing presented the call does nothing, so the panel need not check first.
  void dismissPresented() override {
    if (screen_.presentedViewController()) screen_.dismissViewControllerAnimated(true);
  }
  void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) override {
    // The callback arrives by value and is moved on, so the tap helper receives it without a
    // second copy of what it captured.
    ZQLivePanelTap::attachPassingControls(background, std::move(action));
  }

 private:
  ZQLiveViewController &screen_;
};

class FavoritesHost : public ZQLiveFavoritesPanel::Host {
 public:
  explicit FavoritesHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  // Read from the screen at each call, not stored when the host is made, so a host built before
  // the model is set still finds it later.
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

class RemindHost : public ZQLiveRemindPanel::Host {
 public:
  explicit RemindHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

class CaptureHost : public ZQLiveCapturePanel::Host {
 public:
  explicit CaptureHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

// The narrowest host here: it offers the model alone, with no parent widget, so the sound panel
// cannot place views on the screen through it.
class SoundHost : public ZQLiveSoundPanel::Host {
 public:
  explicit SoundHost(ZQLiveViewController &screen) : screen_(screen) {}
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

class TalkHost : public ZQLiveTalkPanel::Host {
 public:
  explicit TalkHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  // The same object as panelParent(), seen as a controller instead of a widget, for a panel that
  // has to present another controller.
  platform::ui::ViewController *presenter() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }

 private:
  ZQLiveViewController &screen_;
};

class ImageSettingHost : public ZQLiveImageSettingPanel::Host {
 public:
  explicit ImageSettingHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  std::shared_ptr<zq_live::ZQLiveModel> liveModel() override { return screen_.liveModel; }
  // Switches the side menu's pan gesture on the panel's behalf. The container belongs to the
  // surroundings of the screen, so it is looked up at each call.
  void setMenuSwipe(bool on) override {
    // A screen that sits in no side menu has no container, and the request is then dropped
    // silently.
    if (platform::ui::SideMenuContainer *container = screen_.sideMenuContainer())
      container->setPanGestureEnabled(on);
  }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

// The pattern for the accessors below: the returned reference points into panels_ and holds as
// long as that slot keeps its panel. Calling one is never a mere look, since the first call builds
// the panel.
ZQLiveAlarmOutPanel &ZQLiveViewController::alarmOutPanel() {
  // The slot is filled only once the constructor has returned. A panel whose constructor came back
  // to its own accessor would find the slot still empty and start building another. No lock guards
  // the check, so first use belongs on one thread.
  if (!panels_.alarmOutPanel)
    panels_.alarmOutPanel = std::make_unique<ZQLiveAlarmOutPanel>(
        std::make_unique<AlarmOutHost>(*this), screenState_, links_);
  return *panels_.alarmOutPanel;
}

ZQLivePtzPanel &ZQLiveViewController::ptzPanel() {
  if (!panels_.ptzPanel)
    panels_.ptzPanel =
        std::make_unique<ZQLivePtzPanel>(std::make_unique<PtzHost>(*this), screenState_, links_);
  return *panels_.ptzPanel;
}

// This panel takes no host: it works from screenState_ and links_ alone and has no route here to
// ask the screen for its model or a parent widget.
ZQLivePtzModePanel &ZQLiveViewController::ptzModePanel() {
  if (!panels_.ptzModePanel)
    panels_.ptzModePanel = std::make_unique<ZQLivePtzModePanel>(screenState_, links_);
  return *panels_.ptzModePanel;
}

ZQLiveFavoritesPanel &ZQLiveViewController::favoritesPanel() {
  if (!panels_.favoritesPanel)
    panels_.favoritesPanel = std::make_unique<ZQLiveFavoritesPanel>(
        std::make_unique<FavoritesHost>(*this), screenState_, links_);
  return *panels_.favoritesPanel;
}

ZQLiveRemindPanel &ZQLiveViewController::remindPanel() {
  if (!panels_.remindPanel)
    panels_.remindPanel = std::make_unique<ZQLiveRemindPanel>(std::make_unique<RemindHost>(*this),
                                                              screenState_, links_);
  return *panels_.remindPanel;
}

ZQLiveCapturePanel &ZQLiveViewController::capturePanel() {
  if (!panels_.capturePanel)
    panels_.capturePanel = std::make_unique<ZQLiveCapturePanel>(
        std::make_unique<CaptureHost>(*this), screenState_, links_);
  return *panels_.capturePanel;
}

ZQLiveSoundPanel &ZQLiveViewController::soundPanel() {
  if (!panels_.soundPanel)
    panels_.soundPanel = std::make_unique<ZQLiveSoundPanel>(std::make_unique<SoundHost>(*this),
                                                            screenState_, links_);
  return *panels_.soundPanel;
}

// The host made here also gives the panel its switch for the side menu's swipe.
ZQLiveImageSettingPanel &ZQLiveViewController::imageSettingPanel() {
  if (!panels_.imageSettingPanel)
    panels_.imageSettingPanel = std::make_unique<ZQLiveImageSettingPanel>(
        std::make_unique<ImageSettingHost>(*this), screenState_, links_);
  return *panels_.imageSettingPanel;
}

ZQLiveTalkPanel &ZQLiveViewController::talkPanel() {
  if (!panels_.talkPanel)
    panels_.talkPanel =
        std::make_unique<ZQLiveTalkPanel>(std::make_unique<TalkHost>(*this), screenState_, links_);
  return *panels_.talkPanel;
}

// The exception among these accessors: the panel gets the screen itself, and neither a host nor
// screenState_ and links_.
ZQLiveBrightnessPanel &ZQLiveViewController::brightnessPanel() {
  if (!panels_.brightnessPanel)
    panels_.brightnessPanel = std::make_unique<ZQLiveBrightnessPanel>(this);
  return *panels_.brightnessPanel;
}

// Its host can also dismiss what the screen presents, so the panel can close a presentation by
// itself.
ZQLiveStreamDefinePanel &ZQLiveViewController::streamDefinePanel() {
  if (!panels_.streamDefinePanel)
    panels_.streamDefinePanel = std::make_unique<ZQLiveStreamDefinePanel>(
        std::make_unique<StreamDefineHost>(*this), screenState_, links_);
  return *panels_.streamDefinePanel;
}
