#pragma once
// The picture pager's playback button: offered for an event whose device
// records (a recorder, or a camera that plays back), it logs the event's
// channel in off the main thread and hands it to the recordings screen six
// seconds before the alarm; a channel that is gone is told in a toast.
// Main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/alarm/zq_alarm_picture_pager_model.h"

class ZQDeviceInfoBean;
namespace platform::ui {
class NavigationController;
}

class ZQAlarmPictureDetailPlaybackPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<ZQAlarmEventBean> event() = 0;
    virtual ZQPagerMode pictureModel() = 0;
    // The stack the recordings screen is pushed on (null when none).
    virtual platform::ui::NavigationController *navigation() = 0;
  };

  explicit ZQAlarmPictureDetailPlaybackPanel(std::unique_ptr<Host> host);

  // The button goes in `bottomBar`.
  void build(QWidget *bottomBar);

  // Whether the current event offers its playback (asked at each layout).
  bool isShowWatchBackButton() const;
  void onPlayBackButtonClick();

  QPushButton *playBackButton = nullptr;

 private:
  std::unique_ptr<Host> host_;
  // Answers that come after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
