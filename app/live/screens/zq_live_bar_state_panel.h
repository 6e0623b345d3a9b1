#pragma once
// Keeps the live screen's tools in step with the panes: which are enabled
// and selected, and which icon set the sound, talk and remember buttons
// wear. The rules are app/live's (zq_live_screen_bar_state.h); this class
// reads the panes and puts the answers on the screen's buttons, which it
// reads in the screen's views record. It observes the screen's state: the
// panels that move the selected pane's tools, the focus or the panes'
// arrangement tell the state (PaneTools, PaneFocus, PaneOrder) and the
// buttons follow at once, where those panels used to call it. Main thread
// only.

#include <QPushButton>
#include <cstdint>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/live/zq_live_screen_bar_state.h"
#include "app/panes/zq_live_cell_bean.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveBarStatePanel : public ZQLiveBarStateCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;

  // What the tools' state needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  // It reads the views record, the page's panes and the talk the entries
  // kept, and tells the grid and the bars (links: views, page, entries,
  // grid, bars).
  ZQLiveBarStatePanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                      const ZQLivePanelLinks &links);
  ~ZQLiveBarStatePanel();
  ZQLiveBarStatePanel(const ZQLiveBarStatePanel &) = delete;
  ZQLiveBarStatePanel &operator=(const ZQLiveBarStatePanel &) = delete;

  void updateStreamAndBottomBarStatus() override;
  void updateBarStatus() override;
  void updateStreamButtonStyle() override;
  void checkSoundButtonState();
  void noSoundStateSoundImage();
  void focusStateSoundImage();
  void overallSituationSoundImage();
  void checkVoiceIntercomButtonState() override;
  void emptyStateVoiceIntercomImage() override;
  void focusStateVoiceIntercomImage();
  void overallSituationVoiceIntercomImage();
  void startDeviceIntercomImage();
  // The first refresh of the process clears the talk the last run left
  // stored.
  void setVoiceStateWithFirstOpenView();
  // The kept talk goes back on the panes of its device.
  void updateVoiceIntercomStatus();
  void updateRemberButtonStatus();

 private:
  zq_live::ZQBarSelection selection_();
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h):
  // the buttons it sets are the views record's as it holds them when it sets them.
  const ZQLivePanelLinks &links_;
  zq_live::ZQLiveScreenState::Token observing_ = 0;
};
