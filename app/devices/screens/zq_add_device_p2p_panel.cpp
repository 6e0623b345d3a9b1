/*
 * Builds the registration-code form from the shared column, with one code row of its own between
 * the name row and the choice rows. Loading the defaults empties the code field, so a scanned code
 * must be taken over after load, or load wipes it.
 */
#include "app/devices/screens/zq_add_device_p2p_panel.h"

#include <QBoxLayout>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"
#include "platform/foundation/defaults.h"

ZQAddDeviceP2PPanel::ZQAddDeviceP2PPanel(std::unique_ptr<ZQAddDeviceFormHost> host)
    : ZQAddDeviceFormPanel(std::move(host),
                           {"cloudDeviceView", "cloudDeviceNameTextField", "设备名称", nullptr,
                            nullptr, nullptr, "cloud", "startCloudView"}) {}

void ZQAddDeviceP2PPanel::makeViews(QBoxLayout *column) {
  makeColumn();
  QrCodeTextField = zqFormField("QrCodeTextField", "请输入注册码");
  zqAddFormRow(cloudDeviceView, "注册码", QrCodeTextField);
  ZQInputLimit::limitTextField(QrCodeTextField, ZQAddDeviceRules::kRegCodeLimit);
  // placeIn appends the choice rows, so the code row has to be in the column before this call.
  placeIn(column);
}

void ZQAddDeviceP2PPanel::load(const ZQAddDeviceForm &defaults) {
  loadShared(defaults);
  QrCodeTextField->clear();
}

void ZQAddDeviceP2PPanel::readInto(ZQAddDeviceForm &form) const {
  readShared(form);
  form.regCode = QrCodeTextField->text().toStdString();
}

void ZQAddDeviceP2PPanel::takeScannedCode(platform::Defaults &defaults, const char *key) {
  QrCodeTextField->setText(QString::fromStdString(defaults.stringFor(key).value_or("")));
  defaults.remove(key);
}
