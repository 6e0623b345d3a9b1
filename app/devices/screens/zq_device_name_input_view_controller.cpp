/*
 * Asks for the name of a device being added, sends it to the server and, once that succeeds,
 * stores the device and switches to the device manager section. The caller hands over the device
 * with setFastAddDeviceInfo; addDeviceClick starts the request and its reply is finished on the
 * main queue. Going back instead logs the device out and stores nothing.
 */
#include <QAction>

#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/zq_quick_add_device_model.h"
#include "app/devices/zq_quick_add_flow.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/ui/side_menu_container.h"

using NameInputModel = zqdevices::ZQQuickAddDeviceModel;
using zqdevices::ZQQuickAddFlowServices;

namespace {

constexpr const char *kDevicesManagerSection = "DevicesManagerNavigationController";

// Finds the line edit's built-in clear action by the object name that Qt gives it internally.
// Returns null when the field has no such action, and the caller then connects nothing.
QAction *nameInputClearAction(QLineEdit *field) {
  for (QAction *a : field->findChildren<QAction *>())
    if (a->objectName() == QLatin1String("_q_qlineeditclearaction")) return a;
  return nullptr;
}

}  // namespace

ZQDeviceNameInputViewController::ZQDeviceNameInputViewController(QWidget *parent)
    : ZQQuickAddColumnScreen(parent) {
  setIdentifier("ZQDeviceNameInputViewController");
}

void ZQDeviceNameInputViewController::setFastAddDeviceInfo(std::shared_ptr<ZQDeviceInfoBean> d) {
  device_ = std::move(d);
}

void ZQDeviceNameInputViewController::initViews() {
  installQuickAddColumn("设备名称");
  deviceNameTextField = addField("deviceNameTextField", "请输入设备名称", "设备名称");
  deviceNameTextField->setText(localizedText("我的设备"));
  ZQInputLimit::limitTextField(deviceNameTextField, 64);
  addDeviceButton = addMainButton("addDeviceButton", "添加");
  connect(addDeviceButton, &QPushButton::clicked, this, [this] { addDeviceClick(); });
  // Only later edits arrive here: the default name was set before this connection, so
  // viewWillAppear sets the button's first state.
  connect(deviceNameTextField, &QLineEdit::textChanged, this,
          [this](const QString &t) { addDeviceButton->setEnabled(!t.isEmpty()); });
  if (QAction *clear = nameInputClearAction(deviceNameTextField))
    connect(clear, &QAction::triggered, this, [this] { textFieldShouldClear(); });
  QPushButton *back = navigationBar()->backButton;
  // Drops the connections from the back button to this screen made earlier, so that a tap runs
  // only the handler below, which logs out before it leaves.
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { backTolastNavController(); });
}

void ZQDeviceNameInputViewController::viewWillAppear(bool animated) {
  ZQQuickAddColumnScreen::viewWillAppear(animated);
  addDeviceButton->setEnabled(!deviceNameTextField->text().isEmpty());
}

void ZQDeviceNameInputViewController::textFieldShouldClear() {
  deviceNameTextField->clear();
  // Clearing a field that is already empty sends no textChanged, so the button is disabled here as
  // well.
  addDeviceButton->setEnabled(false);
}

void ZQDeviceNameInputViewController::addDeviceClick() {
  const std::string name = deviceNameTextField->text().toStdString();
  if (!ZQVerifyInputUtil::verifyDeviceName(name)) return;
  // A device without a cloud record cannot be added here; the tap ends before the loading sign is
  // shown.
  auto record = device_ ? device_->cloudDeviceInfo() : nullptr;
  if (!record) return;
  record->deviceName = name;
  QMTKProgressHUD::showLoading();
  // The screen may be closed before the reply comes, so it is held weakly and checked. The device
  // and its record are held strongly, and a late success still stores them.
  QPointer<ZQDeviceNameInputViewController> self(this);
  auto device = device_;
  NameInputModel::updateQuickAddDeviceWithDeviceInfo(
      device, name, [self, device, record](bool ok, const QMTKHttpResponse &reply) {
        // Replies come on the HTTP client's thread; the screen's work is
        // the main queue's.
        ZQQuickAddFlowServices::current().runOnMain([self, device, record, ok, reply] {
          // Both outcomes dismiss the loading sign, whether or not the screen still exists.
          if (!ok) {
            QMTKProgressHUD::dismiss();
            if (self) self->showErrorWithText(reply);
            return;
          }
          // The server knows the name: only now is anything stored.
          ZQQuickAddFlowServices &services = ZQQuickAddFlowServices::current();
          if (services.insertRow) services.insertRow(record);
          if (services.addToList) services.addToList(device);
          QMTKToast::showWithText(localizedText("已添加").toStdString());
          QMTKProgressHUD::dismiss();
          // Kept last, because it replaces the container's content and with it this screen.
          if (self) self->showDevicesManager();
        });
      });
}

void ZQDeviceNameInputViewController::showErrorWithText(const QMTKHttpResponse &reply) {
  QMTKToast::showErrorWithText(zqdevices::zqQuickAddRenameErrorText(reply));
}

void ZQDeviceNameInputViewController::showDevicesManager() {
  // The section is remembered first, even when no side menu container is found and the screen
  // stays where it is.
  ZQPublicUtil::storage().currentIdentifier = kDevicesManagerSection;
  platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(this);
  if (!container) return;
  platform::ui::ViewController *section = ZQOpen(ZQDevicesManagerSectionInput{});
  if (!section) return;
  container->hideMenuViewController();
  container->setContentViewController(section);  // destroys this screen's stack
}

void ZQDeviceNameInputViewController::backTolastNavController() {
  ZQQuickAddFlowServices &services = ZQQuickAddFlowServices::current();
  // The logout hook is optional; the screen is popped whether or not it is set.
  if (device_ && services.logout) services.logout(device_);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
