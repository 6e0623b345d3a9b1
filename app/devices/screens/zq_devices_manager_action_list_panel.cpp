/*
 * Keeps one cover widget and, as its child, one device list, building each only while its pointer
 * is null. Opening stores the device first, because the building step reads it from the member.
 * Both closing paths null the two pointers at once, while the widgets may live a little longer, so
 * a null pointer means closed, not yet deleted.
 */
#include "app/devices/screens/zq_devices_manager_action_list_panel.h"

#include <QMouseEvent>
#include <utility>

#include "app/kit/screens/zq_kit_style.h"

ZQDevicesManagerActionListPanel::ZQDevicesManagerActionListPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQDevicesManagerActionListPanel::~ZQDevicesManagerActionListPanel() {
  // The list may outlive the panel by a moment: its rows answer no one.
  if (deviceManagerView) deviceManagerView->delegate = nullptr;
  if (deviceManagerListBgView) deviceManagerListBgView->removeEventFilter(this);
}

void ZQDevicesManagerActionListPanel::open(const Device &device) {
  if (!device) return;
  currentSelectDevice = device;
  showDeviceManagerListView();
}

void ZQDevicesManagerActionListPanel::showDeviceManagerListView() {
  QWidget *parent = host_->panelParent();
  if (!deviceManagerListBgView) {
    deviceManagerListBgView = new QWidget(parent);
    deviceManagerListBgView->setObjectName("deviceManagerListBgView");
    deviceManagerListBgView->setAttribute(Qt::WA_StyledBackground);
    // The object name selector keeps the dimming background to the cover itself; a bare rule would
    // cascade to the list inside it.
    deviceManagerListBgView->setStyleSheet(
        QString("#deviceManagerListBgView { background: %1; }")
            .arg(ZQKitStyle::cover(ZQKitPalette::kAlertCoverAlpha)));
    deviceManagerListBgView->setGeometry(parent->rect());
    deviceManagerListBgView->installEventFilter(this);
    deviceManagerListBgView->show();
  }
  deviceManagerListBgView->raise();
  if (!deviceManagerView) {
    deviceManagerView = new ZQDeviceManagerListView(currentSelectDevice, host_->isLandScreen(),
                                                    deviceManagerListBgView);
    deviceManagerView->delegate = host_->rowsDelegate();
    deviceManagerView->deviceNameLabel->setText(
        QString::fromStdString(currentSelectDevice->getDeviceName()));
  }
}

void ZQDevicesManagerActionListPanel::removeDeviceManagerListView() {
  QWidget *cover = deviceManagerListBgView;
  ZQDeviceManagerListView *list = deviceManagerView;
  // The pointers are cleared before the widgets are handed on, so an open during the slide builds
  // a fresh pair instead of reusing the departing one.
  deviceManagerView = nullptr;
  deviceManagerListBgView = nullptr;
  ZQDeviceManagerListView::slideAway(list, cover);
}

void ZQDevicesManagerActionListPanel::JustNowRemoveDeviceManagerListView() {
  if (deviceManagerView) deviceManagerView->delegate = nullptr;
  if (deviceManagerListBgView) {
    deviceManagerListBgView->hide();
    // Deletion waits for the event loop, because the caller may be a row of the list, a child of
    // this cover, that is still running.
    deviceManagerListBgView->deleteLater();
  }
  deviceManagerView = nullptr;
  deviceManagerListBgView = nullptr;
}

void ZQDevicesManagerActionListPanel::layout(const QRect &rect, bool turned) {
  if (!deviceManagerListBgView) return;
  deviceManagerListBgView->setGeometry(rect);
  deviceManagerListBgView->raise();
  // A turn rebuilds the open list for the new orientation.
  if (turned && currentSelectDevice) {
    // Only the list is replaced; the cover stays. The pointer must be nulled, since the next call
    // builds a list only when it finds none.
    delete deviceManagerView;
    deviceManagerView = nullptr;
    showDeviceManagerListView();
  }
}

bool ZQDevicesManagerActionListPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == deviceManagerListBgView && event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The event position and the list's geometry are both in the cover's coordinates, so they
    // compare directly.
    if (!deviceManagerView || !deviceManagerView->geometry().contains(mouse->pos()))
      removeDeviceManagerListView();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
