#include "app/devices/screens/zq_modify_local_device_address_panel.h"

#include <initializer_list>
#include <string>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"

namespace zq_lan_address_panel {

constexpr int kCaptionWidth = 96;

QString qs(const std::string &s) { return QString::fromStdString(s); }
std::string ss(const QString &s) { return s.toStdString(); }

// A row named by its caption, its chooser the edits' arrow.
QWidget *makeRow(QWidget *form, const char *captionKey, QWidget *control,
                 QPushButton *chooser = nullptr) {
  return zqFormRow(form, QString("row_") + captionKey, captionKey, kCaptionWidth, control,
                   chooser ? zqFormChooser(chooser) : nullptr);
}

}  // namespace zq_lan_address_panel

ZQModifyLocalDeviceAddressPanel::ZQModifyLocalDeviceAddressPanel(Host &host) : host_(host) {}

ZQModifyLocalDeviceAddressPanel::~ZQModifyLocalDeviceAddressPanel() = default;

QWidget *ZQModifyLocalDeviceAddressPanel::makeViews(QWidget *content) {
  localDeviceView = zqFormColumn("localDeviceView", content);
  deviceNameTextField = zqFormField("deviceNameTextField", "请输入设备名称");
  zq_lan_address_panel::makeRow(localDeviceView, "设备名称", deviceNameTextField);
  deviceAddressTextField = zqFormField("deviceAddressTextField", "请输入IP地址/域名");
  zq_lan_address_panel::makeRow(localDeviceView, "地址", deviceAddressTextField);
  devicePortTextField = zqFormField("devicePortTextField", "请输入端口");
  zq_lan_address_panel::makeRow(localDeviceView, "端口", devicePortTextField);
  deviceUserNameTextField = zqFormField("deviceUserNameTextField", "请输入用户名");
  zq_lan_address_panel::makeRow(localDeviceView, "用户名", deviceUserNameTextField);
  passwordTextField = zqFormField("passwordTextField", "请输入密码");
  passwordTextField->setEchoMode(QLineEdit::Password);
  zq_lan_address_panel::makeRow(localDeviceView, "密码", passwordTextField);
  liveLabel = zqFormValue("liveLabel");
  liveButton = new QPushButton;
  liveRow = zq_lan_address_panel::makeRow(localDeviceView, "预览码流", liveLabel, liveButton);
  playbackLabel = zqFormValue("playbackLabel");
  playbackButton = new QPushButton;
  playbackRow =
      zq_lan_address_panel::makeRow(localDeviceView, "回放码流", playbackLabel, playbackButton);
  protocolLabel = zqFormValue("protocolLabel");
  protocolButton = new QPushButton;
  protocolRow =
      zq_lan_address_panel::makeRow(localDeviceView, "媒体流协议", protocolLabel, protocolButton);

  zqLimitNameField(deviceNameTextField, ZQModifyLocalDeviceRules::kNameLimit);
  zqLimitAddressField(deviceAddressTextField, ZQModifyLocalDeviceRules::kAddressLimit);
  ZQInputLimit::limitTextField(devicePortTextField, ZQModifyLocalDeviceRules::kPortLimit);
  for (QLineEdit *f : {deviceUserNameTextField, passwordTextField})
    ZQInputLimit::limitTextField(f, ZQModifyLocalDeviceRules::kUserLimit);

  connect(liveButton, &QPushButton::clicked, this, [this] { host_.liveChooserTapped(); });
  connect(playbackButton, &QPushButton::clicked, this, [this] { host_.playbackChooserTapped(); });
  connect(protocolButton, &QPushButton::clicked, this, [this] { host_.protocolChooserTapped(); });
  return localDeviceView;
}

void ZQModifyLocalDeviceAddressPanel::show(const ZQModifyLocalDeviceForm &form) {
  deviceNameTextField->setText(zq_lan_address_panel::qs(form.name));
  deviceAddressTextField->setText(zq_lan_address_panel::qs(form.address));
  devicePortTextField->setText(zq_lan_address_panel::qs(form.port));
  deviceUserNameTextField->setText(zq_lan_address_panel::qs(form.userName));
  passwordTextField->setText(zq_lan_address_panel::qs(form.password));
}

void ZQModifyLocalDeviceAddressPanel::read(ZQModifyLocalDeviceForm &form) const {
  form.name = zq_lan_address_panel::ss(deviceNameTextField->text());
  form.address = zq_lan_address_panel::ss(deviceAddressTextField->text());
  form.port = zq_lan_address_panel::ss(devicePortTextField->text());
  form.userName = zq_lan_address_panel::ss(deviceUserNameTextField->text());
  form.password = zq_lan_address_panel::ss(passwordTextField->text());
  form.sdkTypeProtocol =
      ZQModifyLocalDeviceRules::protocolOfLabel(zq_lan_address_panel::ss(protocolLabel->text()));
}

void ZQModifyLocalDeviceAddressPanel::showStreams(const QString &live, const QString &playback) {
  liveLabel->setText(live);
  playbackLabel->setText(playback);
}

void ZQModifyLocalDeviceAddressPanel::showProtocol(const QString &label) {
  protocolLabel->setText(label);
}

void ZQModifyLocalDeviceAddressPanel::applyLayout(const ZQModifyLocalDeviceLayout &layout) {
  playbackRow->setVisible(layout.playbackRowShown);
  protocolRow->setVisible(layout.protocolRowShown);
  QMargins m = liveRow->contentsMargins();
  m.setTop(layout.liveRowTopOffset);
  liveRow->setContentsMargins(m);
  for (QWidget *w : std::initializer_list<QWidget *>{deviceNameTextField, deviceAddressTextField,
                                                     devicePortTextField, deviceUserNameTextField,
                                                     passwordTextField, liveLabel, playbackLabel,
                                                     liveButton, playbackButton})
    w->setEnabled(layout.editable);
}

void ZQModifyLocalDeviceAddressPanel::setInset(int inset) {
  localDeviceView->setContentsMargins(inset, 0, inset, 0);
}
