#pragma once
// What the live screen's spine panels (the entries, the page's streams, the
// notices, the launch prompts, the views' layout and the bars) are handed
// instead of the screen: the screen as a widget (the views' parent, what
// presents, pushes and lays out), its state, its model and the other panels
// they hand work to. The screen implements it; a panel's header names only
// this, so the screen's header and its panels' do not include each other.

#include <cstdint>
#include <memory>

class ZQBaseHomeViewController;
class ZQLiveAlarmOutPanel;
class ZQLiveBarStatePanel;
class ZQLiveBarsPanel;
class ZQLiveBrightnessPanel;
class ZQLiveCapturePanel;
class ZQLiveEntriesPanel;
class ZQLiveFavoritesPanel;
class ZQLiveFishEyePanel;
class ZQLiveImageSettingPanel;
class ZQLiveJumpsPanel;
class ZQLiveLaunchPanel;
class ZQLiveLayoutPanel;
class ZQLivePagePanel;
class ZQLivePaneGridPanel;
class ZQLivePaneRenderPanel;
class ZQLivePlayTimePanel;
class ZQLivePtzModePanel;
class ZQLivePtzPanel;
class ZQLiveRemindPanel;
class ZQLiveSoundPanel;
class ZQLiveStreamDefinePanel;
class ZQLiveStreamPanel;
class ZQLiveTalkPanel;
struct ZQLiveScreenViews;
namespace zq_live {
class ZQLiveModel;
class ZQVideoScreenState;
using ZQLiveScreenState = ZQVideoScreenState;
}  // namespace zq_live

class ZQLiveScreenPanels {
 public:
  // The screen itself: the widget the panels' views go in and their
  // connections live on, and which presents, pushes and lays out.
  virtual ZQBaseHomeViewController &screenView() = 0;
  virtual zq_live::ZQLiveScreenState &screenState() = 0;
  virtual std::shared_ptr<zq_live::ZQLiveModel> &model() = 0;
  // The views the layout and bars panels make, as every panel reads them.
  virtual ZQLiveScreenViews &views() = 0;
  // The panes' views reloaded; the current page's panes dropped.
  virtual void reloadAllView() = 0;
  virtual void clearNowCellList() = 0;
  // The page's pane views brought up to their panes (after a turn).
  virtual void refreshPaneViews(int64_t page) = 0;
  // True when the screen was opened on an alarm event's channels: its head
  // bar goes back instead of opening the menu, and landscape is black.
  virtual bool openedOnAlarmChannels() = 0;

  virtual ZQLiveEntriesPanel &entriesPanel() = 0;
  virtual ZQLivePagePanel &pagePanel() = 0;
  virtual ZQLivePaneRenderPanel &renderPanel() = 0;
  virtual ZQLivePaneGridPanel &gridPanel() = 0;
  virtual ZQLiveFishEyePanel &fishEyePanel() = 0;
  virtual ZQLivePlayTimePanel &playTimePanel() = 0;
  virtual ZQLiveLayoutPanel &layoutPanel() = 0;
  virtual ZQLiveBarsPanel &barsPanel() = 0;
  virtual ZQLiveBarStatePanel &barStatePanel() = 0;
  virtual ZQLiveStreamPanel &streamPanel() = 0;
  virtual ZQLiveJumpsPanel &jumpsPanel() = 0;
  virtual ZQLiveLaunchPanel &launchPanel() = 0;
  virtual ZQLivePtzModePanel &ptzModePanel() = 0;
  virtual ZQLiveAlarmOutPanel &alarmOutPanel() = 0;
  virtual ZQLivePtzPanel &ptzPanel() = 0;
  virtual ZQLiveStreamDefinePanel &streamDefinePanel() = 0;
  virtual ZQLiveFavoritesPanel &favoritesPanel() = 0;
  virtual ZQLiveRemindPanel &remindPanel() = 0;
  virtual ZQLiveCapturePanel &capturePanel() = 0;
  virtual ZQLiveSoundPanel &soundPanel() = 0;
  virtual ZQLiveImageSettingPanel &imageSettingPanel() = 0;
  virtual ZQLiveBrightnessPanel &brightnessPanel() = 0;
  virtual ZQLiveTalkPanel &talkPanel() = 0;

 protected:
  ~ZQLiveScreenPanels() = default;
};
