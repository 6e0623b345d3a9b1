#pragma once
// What the live screen hands out for the talk: the close-voice delegate the
// shell keeps (weakly) and the delegate of the chooser's rows. Each call
// reaches the screen on the main queue, and only while it is there.

#include <memory>

#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"
#include "app/shell/zq_shell_services.h"

class ZQLiveTalkDelegates_ : public ZQCloseVoiceDelegate,
                             public ZQVoiceIntercomDeviceTableViewCellDelegate {
 public:
  ZQLiveTalkDelegates_(ZQLiveViewController *screen, std::weak_ptr<int> life)
      : screen_(screen), life_(std::move(life)) {}
  // Made on first use.
  static std::shared_ptr<ZQLiveTalkDelegates_> of(ZQLiveViewController &screen);

  void closeCollectionCellVoiceIntercomState(std::function<void()> completion) override;
  void closeVoiceIntercomStateByDeviceInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) override;

 private:
  void onScreen_(std::function<void(ZQLiveViewController &)> work);
  ZQLiveViewController *screen_;
  std::weak_ptr<int> life_;
};
