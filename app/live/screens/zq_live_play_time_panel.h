#pragma once
// The live screen's side of the play-time limit: the blocks it gives the
// play-time tool (the warning and the pause presented over the screen, the
// page stopped at the pause and started again on resume, a pending cloud
// notice out of the way meanwhile), and the launch advertisement's jump to
// a web page on the screen's navigation. The count itself is the tool's
// (app/panes/zq_play_time_alert_tool.h). Main thread only; the page stops
// on the global queue.

#include <QWidget>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "platform/ui/view_controller.h"

namespace zq_live {
class ZQLiveModel;
}
struct ZQPlayTimeAlert;

class ZQLivePlayTimePanel : public ZQLivePlayTimeCommands {
 public:
  // What the play-time limit needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: it presents the alerts and its navigation takes the page.
    virtual platform::ui::ViewController &screen() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  // It tells the page, the tools' state and the grid, and reads the launch
  // prompts' pending notice (links: page, barState, grid, launch).
  ZQLivePlayTimePanel(std::unique_ptr<Host> host, const ZQLivePanelLinks &links);

  // Gives the tool the screen's blocks and takes down its alerts.
  void initPlayTimeCount() override;
  void advertisementJumpWebView();
  // A pending notice steps aside while an alert is up.
  void setNoticeAlertHidden(bool hidden) override;

 private:
  // Takes down what the screen presents, then presents the play-time alert.
  void presentPlayTimeAlert_(const std::shared_ptr<ZQPlayTimeAlert> &alert);
  // The bars and panes after the pause stopped the page.
  void showPageStopped_();
  std::unique_ptr<Host> host_;
  // The other panels it tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The tool and the advertisement outlive the screen: their blocks reach
  // the panel only while it is there.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
