#pragma once
// The notices the devices manager follows besides its refresh's, each
// handled on the main queue whatever queue posted it: a device added or
// changed, a login, a logout, the network's change and a new firmware
// version reload the list; an upgrade that succeeded reloads it only when
// its device is shown; a shared device added asks the manager for its
// list; a device's channel reload ends with a toast of its result.

#include <memory>
#include <vector>

#include "app/devices/screens/zq_devices_manager_services.h"
#include "platform/foundation/notification_center.h"

class ZQDevicesManagerNoticesPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A fresh snapshot of the manager's list, shown.
    virtual void reloadList() = 0;
    // The rows again when `device` is among them.
    virtual void deviceUpgraded(const ZQDeviceInfoBean &device) = 0;
  };

  ZQDevicesManagerNoticesPanel(const ZQDevicesManagerServices &services,
                               std::unique_ptr<Host> host);
  ~ZQDevicesManagerNoticesPanel();
  ZQDevicesManagerNoticesPanel(const ZQDevicesManagerNoticesPanel &) = delete;
  ZQDevicesManagerNoticesPanel &operator=(const ZQDevicesManagerNoticesPanel &) = delete;

  void observe();
  void onUpgradeSucceed(const platform::Notification &n);
  void onReloadDeviceEnd(const platform::Notification &n);

 private:
  const ZQDevicesManagerServices &services_;
  std::unique_ptr<Host> host_;
  std::vector<platform::ObserverToken> observers_;
};
