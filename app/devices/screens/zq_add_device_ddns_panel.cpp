#include "app/devices/screens/zq_add_device_ddns_panel.h"

#include <QBoxLayout>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAddDeviceDdnsPanel::ZQAddDeviceDdnsPanel(QWidget *owner, ZQAppStorage &storage,
                                           std::unique_ptr<ZQAddDeviceFormHost> host)
    : owner_(owner), storage_(storage), host_(std::move(host)) {}

void ZQAddDeviceDdnsPanel::makeViews(QBoxLayout *column) {
  using Rules = ZQAddDeviceRules;
  ddnsServers_ = Rules::ddnsServers(storage_);
  jqDDNSDeviceView = zqFormColumn("jqDDNSDeviceView");
  jqDDNSDeviceNameTextField = zqFormField("jqDDNSDeviceNameTextField", "请输入设备名称");
  zqAddFormRow(jqDDNSDeviceView, "设备名称", jqDDNSDeviceNameTextField);
  jqDDNSLabel = zqFormValue("jqDDNSLabel");
  zqAddFormRow(jqDDNSDeviceView, "服务", jqDDNSLabel);
  jqDDNSServerAddressLabel = zqFormValue("jqDDNSServerAddressLabel");
  jqDDNSServiceButton = new QPushButton;
  jqDDNSServiceButton->setObjectName("jqDDNSServiceButton");
  zqAddFormRow(jqDDNSDeviceView, "服务器地址", jqDDNSServerAddressLabel, jqDDNSServiceButton);
  jqDDNSDeviceDomainNameTextField = zqFormField("jqDDNSDeviceDomainNameTextField", "请输入域名");
  zqAddFormRow(jqDDNSDeviceView, "域名", jqDDNSDeviceDomainNameTextField);
  jqDDNSDeviceUserNameTextField = zqFormField("jqDDNSDeviceUserNameTextField", "请输入用户名");
  zqAddFormRow(jqDDNSDeviceView, "用户名", jqDDNSDeviceUserNameTextField);
  jqDDNSPasswordTextField = zqFormField("jqDDNSPasswordTextField", "请输入密码");
  jqDDNSPasswordShowButton = new QPushButton;
  jqDDNSPasswordShowButton->setObjectName("jqDDNSPasswordShowButton");
  zqAddFormRow(jqDDNSDeviceView, "密码", jqDDNSPasswordTextField, jqDDNSPasswordShowButton,
               localizedText("显示"));
  zqAddFormChoiceRows(jqDDNSDeviceView, "jqDDNS", host_.get(), &jqDDNSSdkTypeLabel,
                      &jqDDNSLiveLabel, &jqDDNSPlaybackLabel);
  column->addWidget(jqDDNSDeviceView);
  startJQDDNSView = zqAddFormStartView("startJQDDNSView", host_.get(), &startJQDDNSLiveButton);
  column->addWidget(startJQDDNSView);

  zqLimitNameField(jqDDNSDeviceNameTextField, Rules::kNameLimit);
  for (QLineEdit *f : {jqDDNSDeviceUserNameTextField, jqDDNSPasswordTextField})
    ZQInputLimit::limitTextField(f, Rules::kUserLimit);
  zqAddFormShowPassword(jqDDNSPasswordShowButton, jqDDNSPasswordTextField);
  jqDDNSLabel->setText("HomeDNS");
  QObject::connect(jqDDNSServiceButton, &QPushButton::clicked, jqDDNSDeviceView,
                   [this] { onSwitchServerButtonClick(); });
}

void ZQAddDeviceDdnsPanel::load(const ZQAddDeviceForm &defaults) {
  jqDDNSDeviceNameTextField->setText(QString::fromStdString(defaults.name));
  jqDDNSDeviceDomainNameTextField->clear();
  jqDDNSDeviceUserNameTextField->setText(QString::fromStdString(defaults.userName));
  jqDDNSPasswordTextField->setText(QString::fromStdString(defaults.password));
  jqDDNSServerAddressLabel->setText(QString::fromStdString(defaults.server));
}

void ZQAddDeviceDdnsPanel::setShown(bool shown) {
  jqDDNSDeviceView->setVisible(shown);
  startJQDDNSView->setVisible(shown);
}

void ZQAddDeviceDdnsPanel::showChoices(const std::string &sdkType, int32_t live,
                                       int32_t recording) {
  zqAddFormShowChoices(jqDDNSSdkTypeLabel, jqDDNSLiveLabel, jqDDNSPlaybackLabel, sdkType, live,
                       recording);
}

void ZQAddDeviceDdnsPanel::readInto(ZQAddDeviceForm &form) const {
  form.name = jqDDNSDeviceNameTextField->text().toStdString();
  form.domain = jqDDNSDeviceDomainNameTextField->text().toStdString();
  form.server = jqDDNSServerAddressLabel->text().toStdString();
  form.userName = jqDDNSDeviceUserNameTextField->text().toStdString();
  form.password = jqDDNSPasswordTextField->text().toStdString();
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
