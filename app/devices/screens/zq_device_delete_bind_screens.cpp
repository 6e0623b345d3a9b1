/*
 * Removes a device from the devices manager or binds a local one to the cloud account, asking the
 * user first where needed. Both entries take the manager's list view down, then leave the work to
 * a ZQDeviceDeleteBind flow over the services in use. A deletion waits for the confirmation box; a
 * binding waits for the login screen's callback when no account is signed in. Results arrive
 * later, so callbacks touch the host only while its screen still exists.
 */
#include "app/devices/screens/zq_device_delete_bind_screens.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include "app/devices/screens/zq_devices_manager_host.h"
#include "app/devices/zq_device_network_delete_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_screen_block.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Returned by reference so that the setter below can replace the pointer in place. While it is
// null, the app's own services are made afresh each time they are needed.
std::shared_ptr<ZQDeviceDeleteBindServices> &deleteBindServicesInUse() {
  static std::shared_ptr<ZQDeviceDeleteBindServices> services;
  return services;
}

// A flow over the services in use and the settings store in use; the
// callbacks hold it for as long as its requests run.
std::shared_ptr<ZQDeviceDeleteBind> makeDeleteBindFlow(ZQDevicesManagerHost *host) {
  auto services =
      deleteBindServicesInUse() ? deleteBindServicesInUse() : zqMakeDeviceDeleteBindServices();
  auto flow = std::make_shared<ZQDeviceDeleteBind>(services, ZQPublicUtil::storage());
  QPointer<ZQBaseViewController> screen = host->managerViewController();
  // Captures the host and the screen but not the flow: a flow held by its own callback would never
  // be freed. The host is a plain pointer, so the guarded screen decides whether it may be used.
  flow->onDeviceCleared = [host, screen] {
    if (screen) host->refreshDeviceList();
  };
  return flow;
}

// The binding's end: the message as an error toast and the list fetched
// again (the manager's pull-to-refresh).
void bindAndReport(ZQDevicesManagerHost *host, const std::shared_ptr<ZQDeviceInfoBean> &device) {
  auto flow = makeDeleteBindFlow(host);
  QPointer<ZQBaseViewController> screen = host->managerViewController();
  // The callback's copy of the flow keeps it alive until the answer comes, since the local pointer
  // ends with this function. The toast stands outside the screen test, so the message is shown
  // even when the manager has been closed.
  flow->bindCloudDevice(device, [flow, host, screen](const std::string &message) {
    QMTKProgressHUD::dismiss();
    if (screen) host->refreshDeviceList();
    QMTKToast::showErrorWithText(message);
  });
}

}  // namespace

void zqUseDeviceDeleteBindServices(std::shared_ptr<ZQDeviceDeleteBindServices> services) {
  deleteBindServicesInUse() = std::move(services);
}

void zqDeleteDeviceOfManager(ZQDevicesManagerHost *host,
                             const std::shared_ptr<ZQDeviceInfoBean> &device) {
  APP_LOG_INFO("onDeleteButtonClickWithDeviceInfo");
  if (!host || !device) return;
  host->removeDeviceManagerListView();
  // The device confirmed is the one deleted, whatever is confirmed later.
  const std::shared_ptr<ZQDeviceInfoBean> confirmed = device;
  QPointer<ZQBaseViewController> screen = host->managerViewController();
  auto *box = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定要删除设备？"), 1, screen, localizedText("取消"), nullptr,
      localizedText("删除"),
      [host, screen, confirmed] {
        if (!screen) return;
        auto flow = makeDeleteBindFlow(host);
        flow->deleteDevice(confirmed);
      },
      ZQCustomAlertView::Action::Destroys);
  // The question's text has no room for a name in any language: the
  // device it deletes is named beneath it, as the list names it.
  if (!box) return;
  box->setInformativeText(QString::fromStdString(device->getDeviceName()));
}

void zqBindDeviceToCloudAccount(ZQDevicesManagerHost *host,
                                const std::shared_ptr<ZQDeviceInfoBean> &device) {
  if (!host || !device || !device->localDeviceInfo()) return;
  host->removeDeviceManagerListView();
  QPointer<ZQBaseViewController> screen = host->managerViewController();
  // Without an account this call only puts up the question and returns. The binding starts from
  // the login input's callback, and the captures hold the device until then.
  if (!ZQPublicUtil::storage().isLogin()) {
    ZQCustomAlertView::initAlertControllerWithTitle(
        QString(), localizedText("未登录云账号，请先登录"), 1, screen, localizedText("放弃"),
        nullptr, localizedText("去登录"), [host, screen, device] {
          if (!screen || !screen->navigationController()) return;
          ZQCloudLoginInput input;
          input.findNewDevice = true;
          input.bindToCloud = [host, screen, device] {
            if (screen) bindAndReport(host, device);
          };
          auto *login = ZQOpen(input);
          if (!login) return;
          screen->navigationController()->pushViewController(login, true);
        });
    return;
  }
  auto services =
      deleteBindServicesInUse() ? deleteBindServicesInUse() : zqMakeDeviceDeleteBindServices();
  // Serves the duplicate lookup only and ends with this function; the binding builds its own flow,
  // which has to outlast the call.
  ZQDeviceDeleteBind check(services, ZQPublicUtil::storage());
  if (check.isAlreadyInAccount(device)) {
    QMTKToast::showErrorWithText(localizedText("设备已存在").toStdString());
    return;
  }
  bindAndReport(host, device);
}
