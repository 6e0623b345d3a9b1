#pragma once
// The devices manager's refresh: asking the device manager to fetch its
// list and channels again, on a pull past the list's top (at most once in
// six seconds; a pull sooner ends at once) or after a device was added,
// until the manager's list-finished notice, whose list the host shows.
// Main thread only.

#include <memory>
#include <vector>

#include "app/devices/screens/zq_devices_manager_services.h"
#include "platform/foundation/notification_center.h"

class ZQDevicesManagerRefreshPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // Asked: the count follows at once.
    virtual void refreshAsked() = 0;
    // The manager's list is in.
    virtual void refreshFinished() = 0;
  };

  ZQDevicesManagerRefreshPanel(const ZQDevicesManagerServices &services,
                               std::unique_ptr<Host> host);
  ~ZQDevicesManagerRefreshPanel();
  ZQDevicesManagerRefreshPanel(const ZQDevicesManagerRefreshPanel &) = delete;
  ZQDevicesManagerRefreshPanel &operator=(const ZQDevicesManagerRefreshPanel &) = delete;

  // The add-finished and list-finished notices, on the main queue.
  void observe();
  // A pull: asks unless the last ask is under six seconds old.
  void headerRereshingWithTimer();
  void headerRereshing();

  // From a pull's ask until the list is in.
  bool isRefreshing = false;

 private:
  const ZQDevicesManagerServices &services_;
  std::unique_ptr<Host> host_;
  std::vector<platform::ObserverToken> observers_;
};
