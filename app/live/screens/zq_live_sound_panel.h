#pragma once
// The live screen's sound switch: at most one pane is heard. The speaker
// and a running talk exclude each other, a phone call mutes the heard pane
// until it ends, and leaving for other screens turns the sound off. Main
// thread only, but for the phone call's two entries named below.

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/live/zq_live_screen_state.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveSoundPanel : public ZQLiveSoundCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;

  // What the switch needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  // The screen's state, told when the selected pane's sound moved.
  ZQLiveSoundPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                   const ZQLivePanelLinks &links);
  ~ZQLiveSoundPanel();

  // The bar's sound button.
  void onSoundButtonClickWithButton(QPushButton *button) override;
  // The heard pane goes quiet (the app leaves for the background or for
  // another screen).
  void closeSoundApplicationWillEnterForeground() override;
  // A phone call starts and ends; from any thread, done on the main queue.
  void closeSoundApplicationCallPhone() override;
  void openSoundApplicationCallPhone() override;

  // Whether the pane's stream is one whose sound the player cannot decode;
  // its text, shown when that pane's sound is on.
  static bool soundUnplayable(const Cell &cell);
  static std::string soundUnplayableText();

  // The pane a phone call muted, heard again when the call ends.
  Cell soundLiveCell;

 private:
  void askEndTalkForSpeaker_();
  // Runs `work` on the main queue later, only if the panel is still there.
  void onMainQueue_(std::function<void()> work);

  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
