#include "app/devices/screens/zq_modify_local_device_address_panel.h"

#include <initializer_list>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"

ZQModifyLocalDeviceAddressPanel::ZQModifyLocalDeviceAddressPanel(Host &host)
    : ZQLanDeviceFormPanel(host,
                           {"localDeviceView", "deviceNameTextField", "deviceUserNameTextField",
                            "passwordTextField", "liveLabel", "playbackLabel", "protocolLabel"}) {}

ZQModifyLocalDeviceAddressPanel::~ZQModifyLocalDeviceAddressPanel() = default;

QWidget *ZQModifyLocalDeviceAddressPanel::makeViews(QWidget *content) {
  makeColumn(content);
  addNameRow();
  deviceAddressTextField = zqFormField("deviceAddressTextField", "请输入IP地址/域名");
  zqLimitAddressField(deviceAddressTextField, ZQModifyLocalDeviceRules::kAddressLimit);
  addRow("地址", deviceAddressTextField);
  devicePortTextField = zqFormField("devicePortTextField", "请输入端口");
  ZQInputLimit::limitTextField(devicePortTextField, ZQModifyLocalDeviceRules::kPortLimit);
  addRow("端口", devicePortTextField);
  addClosingRows();
  return localDeviceView;
}

void ZQModifyLocalDeviceAddressPanel::show(const ZQModifyLocalDeviceForm &form) {
  showShared(form);
  deviceAddressTextField->setText(QString::fromStdString(form.address));
  devicePortTextField->setText(QString::fromStdString(form.port));
}

void ZQModifyLocalDeviceAddressPanel::read(ZQModifyLocalDeviceForm &form) const {
  readShared(form);
  form.address = deviceAddressTextField->text().toStdString();
  form.port = devicePortTextField->text().toStdString();
}

void ZQModifyLocalDeviceAddressPanel::applyLayout(const ZQModifyLocalDeviceLayout &layout) {
  applySharedLayout(layout, layout.protocolRowShown);
  // The demo device's values are shown, never changed.
  for (QWidget *w : std::initializer_list<QWidget *>{deviceNameTextField, deviceAddressTextField,
                                                     devicePortTextField, deviceUserNameTextField,
                                                     passwordTextField, liveLabel, playbackLabel,
                                                     liveButton, playbackButton})
    w->setEnabled(layout.editable);
}
