#pragma once
// The recordings screen's head bar's buttons, the bar's delegate: the side
// menu, back, the channel picker (its choice comes back as
// "startPlaybackList"), full screen in and out through the orientation
// setter, and fisheye mode in and out.
#include <QPushButton>
#include <memory>

#include "app/playback/recordings/zq_recordings_fish_eye_requests.h"
#include "app/playback/recordings/zq_recordings_grid_items.h"
#include "app/playback/recordings/zq_recordings_play_needs.h"
#include "app/playback/recordings/zq_recordings_timer_switches.h"
#include "app/playback/recordings/zq_recordings_tools_refresh.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/zq_playback_model.h"

namespace zq_live {
class ZQVideoScreenState;
}
class ZQRecordingsFishEyeRequests;
namespace platform::ui {
class NavigationController;
class SideMenuContainer;
}  // namespace platform::ui

// What the head bar's buttons read and call on their screen.
class ZQRecordingsHeadHost {
 public:
  virtual ~ZQRecordingsHeadHost() = default;
  // The screen: the picker's delegate and what the orientation is read
  // and written through.
  virtual QWidget *screenView() = 0;
  virtual std::shared_ptr<zq_playback::ZQPlaybackModel> model() = 0;
  // Where the picker is pushed and back pops (null: neither happens).
  virtual platform::ui::NavigationController *navigation() = 0;
  // The side menu's container, if the screen stands in one.
  virtual platform::ui::SideMenuContainer *sideMenu() = 0;
};

class ZQRecordingsHeadPanel : public ZQheadViewDelegate, public ZQRecordingsFullScreenLeave {
 public:
  // Full screen is left through the screen's state, which outlives the
  // panel.
  ZQRecordingsHeadPanel(std::unique_ptr<ZQRecordingsHeadHost> host,
                        zq_live::ZQVideoScreenState &state);
  ~ZQRecordingsHeadPanel() override;
  // What this panel asks of the others, each through the answering
  // panel's interface (none wired: the ask does nothing); they outlive
  // the panel. The screen wires them once.
  void wire(ZQRecordingsFishEyeRequests &fishEye, ZQRecordingsTimerSwitches &timers);
  // Full screen entered with the selected pane (none wired: it is not).
  void wire(ZQRecordingsGridItems &grid);
  // Full screen left upright: the portrait layout, the grid reloaded if
  // made, the tools and the date chooser brought up to date.
  void wire(ZQRecordingsPortraitLayout &layout, ZQRecordingsMadeGrid &madeGrid,
            ZQRecordingsToolsRefresh &refresh);
  ZQRecordingsHeadPanel(const ZQRecordingsHeadPanel &) = delete;
  ZQRecordingsHeadPanel &operator=(const ZQRecordingsHeadPanel &) = delete;

  void onLeftNavButtonOnClick() override;
  void onLeftNavReturnButtonOnClick() override;
  void onRightNavButtonOnClick() override;
  void onFullScreenButtonClick() override;
  void cancelFullScreenButtonClicked() override;
  void onEnterFishEyeModelButtonClick(QPushButton *sender) override;
  void onExitFishEyeModeButtonClick(QPushButton *sender) override;

 private:
  std::unique_ptr<ZQRecordingsHeadHost> host_;
  zq_live::ZQVideoScreenState &state_;
  ZQRecordingsFishEyeRequests *fishEye_ = nullptr;
  ZQRecordingsTimerSwitches *timers_ = nullptr;
  ZQRecordingsGridItems *grid_ = nullptr;
  ZQRecordingsPortraitLayout *layout_ = nullptr;
  ZQRecordingsMadeGrid *madeGrid_ = nullptr;
  ZQRecordingsToolsRefresh *refresh_ = nullptr;
};
