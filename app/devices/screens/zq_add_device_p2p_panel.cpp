#include "app/devices/screens/zq_add_device_p2p_panel.h"

#include <QBoxLayout>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"
#include "platform/foundation/defaults.h"

ZQAddDeviceP2PPanel::ZQAddDeviceP2PPanel(std::unique_ptr<ZQAddDeviceFormHost> host)
    : host_(std::move(host)) {}

void ZQAddDeviceP2PPanel::makeViews(QBoxLayout *column) {
  using Rules = ZQAddDeviceRules;
  cloudDeviceView = zqFormColumn("cloudDeviceView");
  cloudDeviceNameTextField = zqFormField("cloudDeviceNameTextField", "设备名称");
  zqAddFormRow(cloudDeviceView, "设备名称", cloudDeviceNameTextField);
  QrCodeTextField = zqFormField("QrCodeTextField", "请输入注册码");
  zqAddFormRow(cloudDeviceView, "注册码", QrCodeTextField);
  zqAddFormChoiceRows(cloudDeviceView, "cloud", host_.get(), &cloudSdkTypeLabel, &cloudLiveLabel,
                      &cloudPlaybackLabel);
  column->addWidget(cloudDeviceView);
  startCloudView = zqAddFormStartView("startCloudView", host_.get(), &startCloudLiveButton);
  column->addWidget(startCloudView);

  zqLimitNameField(cloudDeviceNameTextField, Rules::kNameLimit);
  ZQInputLimit::limitTextField(QrCodeTextField, Rules::kRegCodeLimit);
}

void ZQAddDeviceP2PPanel::load(const ZQAddDeviceForm &defaults) {
  cloudDeviceNameTextField->setText(QString::fromStdString(defaults.name));
  QrCodeTextField->clear();
}

void ZQAddDeviceP2PPanel::setShown(bool shown) {
  cloudDeviceView->setVisible(shown);
  startCloudView->setVisible(shown);
}

void ZQAddDeviceP2PPanel::showChoices(const std::string &sdkType, int32_t live, int32_t recording) {
  zqAddFormShowChoices(cloudSdkTypeLabel, cloudLiveLabel, cloudPlaybackLabel, sdkType, live,
                       recording);
}

void ZQAddDeviceP2PPanel::readInto(ZQAddDeviceForm &form) const {
  form.name = cloudDeviceNameTextField->text().toStdString();
  form.regCode = QrCodeTextField->text().toStdString();
}

void ZQAddDeviceP2PPanel::takeScannedCode(platform::Defaults &defaults, const char *key) {
  QrCodeTextField->setText(QString::fromStdString(defaults.stringFor(key).value_or("")));
  defaults.remove(key);
}
