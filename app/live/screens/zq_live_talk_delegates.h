#pragma once
// What the live screen's talk panel hands out: the close-voice delegate the
// shell keeps (weakly) and the delegate of the chooser's rows. Each call
// reaches the panel on the main queue, and only while it is there.

#include <memory>

#include "app/live/screens/zq_live_talk_panel.h"
#include "app/live/screens/zq_voice_intercom_device_table_view_cell.h"
#include "app/shell/zq_shell_services.h"

class ZQLiveTalkDelegates_ : public ZQCloseVoiceDelegate,
                             public ZQVoiceIntercomDeviceTableViewCellDelegate {
 public:
  ZQLiveTalkDelegates_(ZQLiveTalkPanel *panel, std::weak_ptr<int> life)
      : panel_(panel), life_(std::move(life)) {}
  // Made on first use.
  static std::shared_ptr<ZQLiveTalkDelegates_> of(ZQLiveTalkPanel &panel);

  void closeCollectionCellVoiceIntercomState(std::function<void()> completion) override;
  void closeVoiceIntercomStateByDeviceInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) override;

 private:
  void onPanel_(std::function<void(ZQLiveTalkPanel &)> work);
  ZQLiveTalkPanel *panel_;
  std::weak_ptr<int> life_;
};
