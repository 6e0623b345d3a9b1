#include "app/devices/screens/zq_add_device_ddns_panel.h"

#include <QBoxLayout>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAddDeviceDdnsPanel::ZQAddDeviceDdnsPanel(QWidget *owner, ZQAppStorage &storage,
                                           std::unique_ptr<ZQAddDeviceFormHost> host)
    : ZQAddDeviceFormPanel(std::move(host),
                           {"jqDDNSDeviceView", "jqDDNSDeviceNameTextField", "请输入设备名称",
                            "jqDDNSDeviceUserNameTextField", "jqDDNSPasswordTextField",
                            "jqDDNSPasswordShowButton", "jqDDNS", "startJQDDNSView"}),
      owner_(owner),
      storage_(storage) {}

void ZQAddDeviceDdnsPanel::makeViews(QBoxLayout *column) {
  ddnsServers_ = ZQAddDeviceRules::ddnsServers(storage_);
  makeColumn();
  jqDDNSLabel = zqFormValue("jqDDNSLabel");
  zqAddFormRow(jqDDNSDeviceView, "服务", jqDDNSLabel);
  jqDDNSLabel->setText("HomeDNS");
  jqDDNSServerAddressLabel = zqFormValue("jqDDNSServerAddressLabel");
  jqDDNSServiceButton = new QPushButton;
  jqDDNSServiceButton->setObjectName("jqDDNSServiceButton");
  zqAddFormRow(jqDDNSDeviceView, "服务器地址", jqDDNSServerAddressLabel, jqDDNSServiceButton);
  QObject::connect(jqDDNSServiceButton, &QPushButton::clicked, jqDDNSDeviceView,
                   [this] { onSwitchServerButtonClick(); });
  jqDDNSDeviceDomainNameTextField = zqFormField("jqDDNSDeviceDomainNameTextField", "请输入域名");
  zqAddFormRow(jqDDNSDeviceView, "域名", jqDDNSDeviceDomainNameTextField);
  addAccountRows();
  placeIn(column);
}

void ZQAddDeviceDdnsPanel::load(const ZQAddDeviceForm &defaults) {
  loadShared(defaults);
  jqDDNSDeviceDomainNameTextField->clear();
  jqDDNSServerAddressLabel->setText(QString::fromStdString(defaults.server));
}

void ZQAddDeviceDdnsPanel::readInto(ZQAddDeviceForm &form) const {
  readShared(form);
  form.domain = jqDDNSDeviceDomainNameTextField->text().toStdString();
  form.server = jqDDNSServerAddressLabel->text().toStdString();
}

void ZQAddDeviceDdnsPanel::updateArea() {
  if (jqDDNSServerAddressLabel)
    jqDDNSServerAddressLabel->setText(
        QString::fromStdString(ZQAddDeviceRules::ddnsServerOfArea(storage_)));
}

void ZQAddDeviceDdnsPanel::onSwitchServerButtonClick() {
  ZQSheetOptions options;
  for (size_t i = 0; i < ddnsServers_.size(); ++i)
    options.push_back({QString::fromStdString(ddnsServers_[i]), static_cast<int>(i)});
  // The sheet lives as long as its owner, which may outlive the panel.
  QPointer<QLabel> server(jqDDNSServerAddressLabel);
  const std::vector<std::string> servers = ddnsServers_;
  serverSheet = zqShowChoiceSheet(
      owner_, localizedText("选择服务器地址"), options,
      [server, servers](int v) {
        if (server) server->setText(QString::fromStdString(servers[static_cast<size_t>(v)]));
      },
      nullptr);
}
