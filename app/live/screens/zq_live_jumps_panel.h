#pragma once
// Where the live screen leads: the remember button's close and bring-back
// of the panes, the device's remote configuration page, the recordings
// screen one hour back, and the head bar's menu, back and channel picker.
// The screen's navigation, its panes and its other panels stay the
// screen's; the panel asks for them through its host. Main thread only;
// the remembered panes are stored and restored on the global queue.

#include <atomic>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/ui/view_controller.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveJumpsPanel : public ZQLiveJumpsCommands {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the jumps need of their screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: its navigation, its side menu and the picker's delegate.
    virtual platform::ui::ViewController &screen() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // The notices the screen observes stop on the way to playback.
    virtual void stopObserving() = 0;
    virtual void reloadAllView() = 0;
  };

  // It reads the views record and the grid's selection (links: views,
  // selection).
  ZQLiveJumpsPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                   const ZQLivePanelLinks &links);

  void onRememberButtonClick() override;
  void onPlayBackButtonClick() override;
  void onRemoteConfigButtonClick() override;
  void onLeftBarButtonClick() override;
  void onLeftBarBackButtonClick() override;
  void onRightBarButtonClick() override;
  // The page's "loaded" notice: the remote configuration page is pushed.
  void remoteConfigPageLoaded() override;

  // Makes the remote configuration page of a device's channel (`isNVRChannel`
  // for a recorder's); none until the app installs one, and then no page
  // ever loads.
  using RemoteConfigPageFactory =
      std::function<platform::ui::ViewController *(const Device &, const Channel &, bool)>;
  static void setRemoteConfigPageFactory(RemoteConfigPageFactory factory);
  // Opens the native configuration page of a device's channel where no
  // HTML5 runtime can show the page above (the desktop).
  using NativeRemoteConfigOpener = std::function<void(
      platform::ui::ViewController *from, const Device &, const Channel &, bool isNVRChannel)>;
  static void setNativeRemoteConfigOpener(NativeRemoteConfigOpener opener);
  // The remote configuration page, pushed once its page says it has loaded.
  std::unique_ptr<platform::ui::ViewController> h5VC;
  bool isRemoteReady = false;

 private:
  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The remind bar goes when it shows.
  void hideRemindView_();
  // The remember button's work: every pane closed (remembered), or the
  // remembered ones back.
  void closeOrRestorePanes_();
  int64_t remoteAttempt_ = 0;  // the attempt a time-out belongs to
  // The time-out and the global queue's answers come later: a panel gone by
  // then is not reached.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // The pane selected when ⏻ closed them all, selected again by ↻.
  std::atomic<int64_t> selectedBeforeClose_{0};
};
