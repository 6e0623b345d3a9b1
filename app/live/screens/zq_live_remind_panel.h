#pragma once
// The live screen's stutter remind bar: a dark strip along the bottom of
// the pane area advising the fluent stream or a look at the network, shown
// at most once every three minutes and for ten seconds. Main thread only.

#include <QLabel>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveRemindPanel : public ZQLiveRemindCommands {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the bar is a child of.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // A cover the bar stays under while it shows (the favourites' naming
    // panel); null when none.
  };

  ZQLiveRemindPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                    const ZQLivePanelLinks &links);
  ~ZQLiveRemindPanel();

  void showRemindView() override;
  void hideRemindView() override;
  void updateRemindViewFrameWithOriginY(double y) override;
  void setRemindViewFrameWithIsPortrait(bool portrait) override;
  // Shown and not hidden.
  bool remindShown() const override { return remindView && !remindView->isHidden(); }

  // The bar is the screen's views record's (zq_live_screen_views.h): the
  // name writes and reads it.
  QWidget *&remindView;
  QLabel *remindLabel = nullptr;

 private:
  // The pane area in the screen's coordinates; null before the grid.
  QRect paneArea_() const;
  void creatRemindView();
  std::string remindTextKey_() const;

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // When the bar last hid, in seconds since 2001 (0: not yet).
  double firstTime = 0;
  // The bar's own hiding finds a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
