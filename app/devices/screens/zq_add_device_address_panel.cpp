#include "app/devices/screens/zq_add_device_address_panel.h"

#include <QBoxLayout>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"

ZQAddDeviceAddressPanel::ZQAddDeviceAddressPanel(std::unique_ptr<ZQAddDeviceFormHost> host)
    : ZQAddDeviceFormPanel(std::move(host),
                           {"localDeviceView", "localDeviceNameTextField", "请输入设备名称",
                            "localDeviceUserNameTextField", "localPasswordTextField",
                            "localPasswordShowButton", "local", "startLocalView"}) {}

void ZQAddDeviceAddressPanel::makeViews(QBoxLayout *column) {
  makeColumn();
  localDeviceAddressTextField = zqFormField("localDeviceAddressTextField", "请输入IP地址/域名");
  zqAddFormRow(localDeviceView, "地址", localDeviceAddressTextField);
  zqLimitAddressField(localDeviceAddressTextField, ZQAddDeviceRules::kAddressLimit);
  localDevicePortTextField = zqFormField("localDevicePortTextField", "请输入端口");
  zqAddFormRow(localDeviceView, "端口", localDevicePortTextField);
  ZQInputLimit::limitTextField(localDevicePortTextField, ZQAddDeviceRules::kPortLimit);
  addAccountRows();
  placeIn(column);
}

void ZQAddDeviceAddressPanel::load(const ZQAddDeviceForm &defaults) {
  loadShared(defaults);
  localDeviceAddressTextField->clear();
  localDevicePortTextField->setText(QString::fromStdString(defaults.port));
}

void ZQAddDeviceAddressPanel::readInto(ZQAddDeviceForm &form) const {
  readShared(form);
  form.address = localDeviceAddressTextField->text().toStdString();
  form.port = localDevicePortTextField->text().toStdString();
}
