#pragma once
// The picture pager's button into the event's device snapshots, shown in
// the events modes for an event that offers them (a cloud event only from
// a recorder that keeps them), with the bars, and again as the device logs
// in or out; its press asks the device for the snapshot list off the main
// thread and opens the gallery over it, or says the device is offline.
// Main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "platform/foundation/notification_center.h"

class ZQDeviceInfoBean;
namespace platform::ui {
class NavigationController;
}

class ZQAlarmPictureDetailSnapshotsPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual std::shared_ptr<ZQAlarmEventBean> event() = 0;
    virtual ZQPagerMode pictureModel() = 0;
    virtual bool isLandSpace() = 0;
    // Whether the bars are put away (a tap or a zoom).
    virtual bool barsHidden() = 0;
    // The stack the gallery is pushed on (null when none).
    virtual platform::ui::NavigationController *navigation() = 0;
  };

  explicit ZQAlarmPictureDetailSnapshotsPanel(std::unique_ptr<Host> host);
  ~ZQAlarmPictureDetailSnapshotsPanel();

  // The upright and the landscape button, both in `parent`.
  void build(QWidget *parent);
  // The device's login and logout show or hide the button.
  void observeDeviceLogin();

  // Looks the event's device up again and shows the button of the current
  // orientation when the event offers its snapshots.
  void updateCatchImageButton();
  void jumpToCatchImgVC();

  QPushButton *catchImgButton = nullptr;
  QPushButton *landCatchImgButton = nullptr;
  // The device of the current event, as the last update found it.
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;

 private:
  std::unique_ptr<Host> host_;
  std::vector<platform::ObserverToken> observers_;
  // Answers that come after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
