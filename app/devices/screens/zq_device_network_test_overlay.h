#pragma once
// The devices manager's network test: the dimmed overlay (`networkTextView`)
// over the manager's view, holding the test view (`netView`) and the test
// it runs. A tap on the overlay outside the test view, or the back button,
// closes it; closing stops the test.

#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/devices/screens/zq_test_speed_view.h"
#include "app/devices/zq_device_network_tester.h"

class ZQDeviceNetworkTestOverlay : public QWidget {
  Q_OBJECT

 public:
  ZQDeviceNetworkTestOverlay(ZQDevicesManagerHost *host, std::shared_ptr<ZQDeviceInfoBean> device,
                             std::shared_ptr<ZQDeviceNetworkTestServices> services);
  ~ZQDeviceNetworkTestOverlay() override;

  ZQTestSpeedView *netView = nullptr;
  ZQDeviceNetworkTest &test() { return *test_; }

  // The start button's action.
  void startNetworkTest();
  // Both views over the manager's bounds; the test view a sheet at the
  // bottom, landscape when the screen is wider than high.
  void setFrame();
  // Stops the test, removes the overlay and tells the host.
  void closeOverlay();

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  ZQDevicesManagerHost *host_;
  std::unique_ptr<ZQDeviceNetworkTest> test_;
  bool closed_ = false;
};

// The services the entry uses: the app's until a test hands others
// (nullptr: the app's again).
void zqUseDeviceNetworkTestServices(std::shared_ptr<ZQDeviceNetworkTestServices> services);
