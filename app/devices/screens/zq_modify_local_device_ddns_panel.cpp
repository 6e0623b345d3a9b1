/*
 * Builds and runs the edit form for a device reached through DDNS. makeViews stacks the caption,
 * the inherited rows and its own server and domain rows into one column; show fills them from a
 * ZQModifyLocalDeviceForm and read copies them back into one. The widgets themselves hold the
 * edited values between those two calls, so makeViews has to run before the other methods touch a
 * field. The server sheet works on the list handed to makeViews.
 */
#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"

#include <QLayout>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

ZQModifyLocalDeviceDdnsPanel::ZQModifyLocalDeviceDdnsPanel(Host &host)
    : ZQLanDeviceFormPanel(host, {"jqDDNSDeviceView", "jqDDNSDeviceNameTextField",
                                  "jqDDNSDeviceUserNameTextField", "jqDDNSPasswordTextField",
                                  "jqDDNSLiveLabel", "jqDDNSPlaybackLabel", "jqddnsProtocolabel"}),
      host_(host) {}

ZQModifyLocalDeviceDdnsPanel::~ZQModifyLocalDeviceDdnsPanel() = default;

QWidget *ZQModifyLocalDeviceDdnsPanel::makeViews(QWidget *content,
                                                 std::vector<std::string> servers) {
  // makeColumn has to come before the caption: jqDDNSDeviceView is a reference to the base's
  // column_, and the caption needs it as parent and needs its layout.
  servers_ = std::move(servers);
  makeColumn(content);
  addJQDDNSDeviceName = new QLabel(jqDDNSDeviceView);
  addJQDDNSDeviceName->setObjectName("addJQDDNSDeviceName");
  addJQDDNSDeviceName->setContentsMargins(16, 8, 16, 8);
  addJQDDNSDeviceName->setText("HomeDNS");
  zqSetRole(addJQDDNSDeviceName, "hint");
  jqDDNSDeviceView->layout()->addWidget(addJQDDNSDeviceName);
  addNameRow();
  jqDDNSServerAddressTextField = zqFormValue("jqDDNSServerAddressTextField");
  jqDDNSServiceButton = new QPushButton;
  addRow("服务器地址", jqDDNSServerAddressTextField, jqDDNSServiceButton);
  jqDDNSDeviceDomainTextField = zqFormField("jqDDNSDeviceDomainTextField", "请输入域名");
  addRow("域名", jqDDNSDeviceDomainTextField);
  addClosingRows();
  connect(jqDDNSServiceButton, &QPushButton::clicked, this,
          [this] { onSwitchServerButtonClick(); });
  return jqDDNSDeviceView;
}

void ZQModifyLocalDeviceDdnsPanel::show(const ZQModifyLocalDeviceForm &form) {
  showShared(form);
  jqDDNSDeviceDomainTextField->setText(QString::fromStdString(form.domain));
  jqDDNSServerAddressTextField->setText(QString::fromStdString(form.server));
}

void ZQModifyLocalDeviceDdnsPanel::read(ZQModifyLocalDeviceForm &form) const {
  readShared(form);
  // The server label is the sole record of the chosen server, so what the sheet wrote there is
  // what gets saved.
  form.server = jqDDNSServerAddressTextField->text().toStdString();
  form.domain = jqDDNSDeviceDomainTextField->text().toStdString();
}

void ZQModifyLocalDeviceDdnsPanel::applyLayout(const ZQModifyLocalDeviceLayout &layout) {
  // Only the demo device is not editable, and it is never a DDNS one.
  applySharedLayout(layout, layout.ddnsProtocolRowShown);
}

void ZQModifyLocalDeviceDdnsPanel::onSwitchServerButtonClick() {
  ZQSheetOptions options;
  // Each option carries its index in servers_: with two servers, tapping the second calls back
  // with v = 1.
  for (size_t i = 0; i < servers_.size(); ++i)
    options.push_back({QString::fromStdString(servers_[i]), static_cast<int>(i)});
  switchServerAddressSheet = zqShowChoiceSheet(
      jqDDNSDeviceView, localizedText("选择服务器地址"), options,
      [this](int v) {
        // A value outside the list leaves the label as it was.
        if (v >= 0 && static_cast<size_t>(v) < servers_.size())
          jqDDNSServerAddressTextField->setText(
              QString::fromStdString(servers_[static_cast<size_t>(v)]));
      },
      [this] { host_.serverSheetClosed(); });
}
