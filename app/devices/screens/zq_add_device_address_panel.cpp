#include "app/devices/screens/zq_add_device_address_panel.h"

#include <QBoxLayout>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAddDeviceAddressPanel::ZQAddDeviceAddressPanel(std::unique_ptr<ZQAddDeviceFormHost> host)
    : host_(std::move(host)) {}

void ZQAddDeviceAddressPanel::makeViews(QBoxLayout *column) {
  using Rules = ZQAddDeviceRules;
  localDeviceView = zqFormColumn("localDeviceView");
  localDeviceNameTextField = zqFormField("localDeviceNameTextField", "请输入设备名称");
  zqAddFormRow(localDeviceView, "设备名称", localDeviceNameTextField);
  localDeviceAddressTextField = zqFormField("localDeviceAddressTextField", "请输入IP地址/域名");
  zqAddFormRow(localDeviceView, "地址", localDeviceAddressTextField);
  localDevicePortTextField = zqFormField("localDevicePortTextField", "请输入端口");
  zqAddFormRow(localDeviceView, "端口", localDevicePortTextField);
  localDeviceUserNameTextField = zqFormField("localDeviceUserNameTextField", "请输入用户名");
  zqAddFormRow(localDeviceView, "用户名", localDeviceUserNameTextField);
  localPasswordTextField = zqFormField("localPasswordTextField", "请输入密码");
  localPasswordShowButton = new QPushButton;
  localPasswordShowButton->setObjectName("localPasswordShowButton");
  zqAddFormRow(localDeviceView, "密码", localPasswordTextField, localPasswordShowButton,
               localizedText("显示"));
  zqAddFormChoiceRows(localDeviceView, "local", host_.get(), &localSdkTypeLabel, &localLiveLabel,
                      &localPlaybackLabel);
  column->addWidget(localDeviceView);
  startLocalView = zqAddFormStartView("startLocalView", host_.get(), &startLocalLiveButton);
  column->addWidget(startLocalView);

  zqLimitNameField(localDeviceNameTextField, Rules::kNameLimit);
  zqLimitAddressField(localDeviceAddressTextField, Rules::kAddressLimit);
  ZQInputLimit::limitTextField(localDevicePortTextField, Rules::kPortLimit);
  for (QLineEdit *f : {localDeviceUserNameTextField, localPasswordTextField})
    ZQInputLimit::limitTextField(f, Rules::kUserLimit);
  zqAddFormShowPassword(localPasswordShowButton, localPasswordTextField);
}

void ZQAddDeviceAddressPanel::load(const ZQAddDeviceForm &defaults) {
  localDeviceNameTextField->setText(QString::fromStdString(defaults.name));
  localDeviceAddressTextField->clear();
  localDevicePortTextField->setText(QString::fromStdString(defaults.port));
  localDeviceUserNameTextField->setText(QString::fromStdString(defaults.userName));
  localPasswordTextField->setText(QString::fromStdString(defaults.password));
}

void ZQAddDeviceAddressPanel::setShown(bool shown) {
  localDeviceView->setVisible(shown);
  startLocalView->setVisible(shown);
}

void ZQAddDeviceAddressPanel::showChoices(const std::string &sdkType, int32_t live,
                                          int32_t recording) {
  zqAddFormShowChoices(localSdkTypeLabel, localLiveLabel, localPlaybackLabel, sdkType, live,
                       recording);
}

void ZQAddDeviceAddressPanel::readInto(ZQAddDeviceForm &form) const {
  form.name = localDeviceNameTextField->text().toStdString();
  form.address = localDeviceAddressTextField->text().toStdString();
  form.port = localDevicePortTextField->text().toStdString();
  form.userName = localDeviceUserNameTextField->text().toStdString();
  form.password = localPasswordTextField->text().toStdString();
}
