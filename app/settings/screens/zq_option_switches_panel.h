#pragma once
// The settings screen's switch rows: the play-time limit, the search for
// new devices at launch, the device upgrade prompt, record times in device
// time and the hardware decoding row no phone offers (its switch still
// shows the stored flag). A switch stores its new state at once; all are
// read again on each appearance, and the launch search's two when the
// launch search says its prompt will not show again. Main thread only.

#include <QObject>
#include <memory>

#include "platform/foundation/notification_center.h"

class ZQAppStorage;
class ZQBaseSwitch;
class ZQOptionRow;

class ZQOptionSwitchesPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAppStorage &storage() = 0;
    // A new row at the end of the screen's list.
    virtual ZQOptionRow *addRow(const char *titleKey) = 0;
  };

  // Adds the five rows, the first one opening a group.
  explicit ZQOptionSwitchesPanel(std::unique_ptr<Host> host);

  void refresh();
  // From the screen's listeners on, until the panel goes.
  void observeLaunchSearch();
  void reloadLaunchSearchSwitch();

  void onTimeLimitButtonClick();
  void onLaunchSearch();
  void onUpgradeDeviceAlertButtonClick();
  void recordTimeSynDeviceTime();

  ZQBaseSwitch *isOnTimeLimitSwitch = nullptr;
  ZQBaseSwitch *isOnLaunchSearchSwitch = nullptr;
  ZQBaseSwitch *isOnUpgradeDeviceAlertSwitch = nullptr;
  ZQBaseSwitch *recordTimeSyn = nullptr;
  ZQBaseSwitch *hardDecodeSwitch = nullptr;
  ZQOptionRow *launchSearchView = nullptr;
  ZQOptionRow *upgradeDeviceView = nullptr;
  ZQOptionRow *hardDecodeView = nullptr;

 private:
  std::unique_ptr<Host> host_;
  platform::ObserverToken launchSearchObserver_;
};
