#pragma once
// The devices manager's open action list: one device's ZQDeviceManagerListView
// over a dimming cover of the whole screen, a tap on the cover outside the
// list closing both, closed animated or at once, and rebuilt for the new
// orientation when the screen turns. The rows go to the host's delegate.
// At most one list and one cover exist. Main thread only.

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <memory>

#include "app/devices/screens/zq_device_manager_list_view.h"

class ZQDevicesManagerActionListPanel : public QObject {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the cover covers.
    virtual QWidget *panelParent() = 0;
    // Who answers the list's rows.
    virtual ZQDeviceManagerListViewDelegate *rowsDelegate() = 0;
    virtual bool isLandScreen() = 0;
  };

  explicit ZQDevicesManagerActionListPanel(std::unique_ptr<Host> host);
  ~ZQDevicesManagerActionListPanel() override;

  // Opens the list for `device` (nothing for none).
  void open(const Device &device);
  void removeDeviceManagerListView();
  void JustNowRemoveDeviceManagerListView();
  // The cover over `rect`; a turn rebuilds an open list.
  void layout(const QRect &rect, bool turned);

  Device currentSelectDevice;
  ZQDeviceManagerListView *deviceManagerView = nullptr;
  QWidget *deviceManagerListBgView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showDeviceManagerListView();

  std::unique_ptr<Host> host_;
};
