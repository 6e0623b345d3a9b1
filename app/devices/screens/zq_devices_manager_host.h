#pragma once
// What the devices manager's network test and its deletion and binding ask
// of the screen that hosts them. The manager screen implements it; the
// flows are written against it so that they can be tested on a plain host.

#include <QWidget>
#include <memory>

class ZQDeviceInfoBean;
class ZQBaseViewController;

class ZQDevicesManagerHost {
 public:
  virtual ~ZQDevicesManagerHost() = default;
  // The manager screen itself: overlays go over its view, alerts and
  // pushed screens start from it.
  virtual ZQBaseViewController *managerViewController() = 0;
  // Closes the open action list, animated or at once.
  virtual void removeDeviceManagerListView() = 0;
  virtual void JustNowRemoveDeviceManagerListView() = 0;
  // Takes the device manager's list again, rebuilds the search result and
  // reloads the rows and the count (what a saved, added or deleted device
  // needs). Main queue.
  virtual void refreshDeviceList() = 0;
  // The network test's overlay, while one is shown (nullptr otherwise): the
  // floating upgrade button goes below it.
  virtual void setNetworkTestOverlay(QWidget *networkTextView) = 0;
};

// The three overlay actions of the action list, over a host. Each takes the
// device the list was opened for.
void zqStartDeviceNetworkTest(ZQDevicesManagerHost *host,
                              const std::shared_ptr<ZQDeviceInfoBean> &device);
void zqDeleteDeviceOfManager(ZQDevicesManagerHost *host,
                             const std::shared_ptr<ZQDeviceInfoBean> &device);
void zqBindDeviceToCloudAccount(ZQDevicesManagerHost *host,
                                const std::shared_ptr<ZQDeviceInfoBean> &device);
