#pragma once
// The live screen's stream button of the middle bar and its four options in
// each mode (a pop-over in portrait, a side view in landscape, a box in full
// screen), and the restart of the selected pane on the chosen stream. The
// bars the options share the screen with, the panes and the user-defined
// stream stay the screen's; the panel asks for them through its host. Main
// thread only.
//
// Qt has no pop-over: the portrait options are presented as a clear screen
// over the window holding the options' view over the pop-over background,
// anchored on the stream button; a touch outside it dismisses it. The
// options' view is made once and goes back to the screen when the pop-over
// closes.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "platform/ui/view_controller.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveStreamPanel : public ZQLiveStreamCommands {
 public:
  // What the stream choice needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: the options' containers are its children and it presents
    // the pop-over.
    virtual platform::ui::ViewController &screen() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // The selected pane's recording ends before its stream changes.
    // The fourth option: the user-defined stream.
    virtual void chooseUserDefinedStream() = 0;
  };

  // It reads the views record and the grid's selection and tells the grid
  // (links: views, selection, grid).
  ZQLiveStreamPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                    const ZQLivePanelLinks &links);
  ~ZQLiveStreamPanel();

  // The stream button, the four options and their two containers.
  void initStreamViews() override;
  void onStreamButtonClick();
  void setStreamBttonImageWithIsPortrait(bool portrait);
  void setStreamViewFrameWithIsPortrait(bool portrait) override;
  void setStreamViewFrameWithIsFullScreen(bool fullScreen) override;
  void onstreamButton1Click();
  void onstreamButton2Click();
  void onstreamButton3Click();
  void actionStreamButton(QPushButton *button, int32_t streamType);
  void showLoadingWhenChangeStream() override;
  // The button, the options and their landscape container are the screen's
  // views record's (zq_live_screen_views.h): these names write and read it.
  QPushButton *&streamButton;
  QPushButton *&streamButton1, *&streamButton2, *&streamButton3, *&streamButton4;
  QWidget *streamPopVC = nullptr;  // the portrait options, a pop-over
  QWidget *&streamView;            // landscape and full-screen options

 private:
  void presentStreamPopover_();
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The restart's answer comes later: a panel gone by then is not reached.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
