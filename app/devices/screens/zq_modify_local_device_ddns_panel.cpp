#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"

#include <QLayout>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace zq_lan_ddns_panel {

constexpr int kCaptionWidth = 96;

QString qs(const std::string &s) { return QString::fromStdString(s); }
std::string ss(const QString &s) { return s.toStdString(); }

// A row named by its caption, its chooser the edits' arrow.
QWidget *makeRow(QWidget *form, const char *captionKey, QWidget *control,
                 QPushButton *chooser = nullptr) {
  return zqFormRow(form, QString("row_") + captionKey, captionKey, kCaptionWidth, control,
                   chooser ? zqFormChooser(chooser) : nullptr);
}

}  // namespace zq_lan_ddns_panel

ZQModifyLocalDeviceDdnsPanel::ZQModifyLocalDeviceDdnsPanel(Host &host) : host_(host) {}

ZQModifyLocalDeviceDdnsPanel::~ZQModifyLocalDeviceDdnsPanel() = default;

QWidget *ZQModifyLocalDeviceDdnsPanel::makeViews(QWidget *content,
                                                 std::vector<std::string> servers) {
  servers_ = std::move(servers);
  jqDDNSDeviceView = zqFormColumn("jqDDNSDeviceView", content);
  addJQDDNSDeviceName = new QLabel(jqDDNSDeviceView);
  addJQDDNSDeviceName->setObjectName("addJQDDNSDeviceName");
  addJQDDNSDeviceName->setContentsMargins(16, 8, 16, 8);
  addJQDDNSDeviceName->setText("HomeDNS");
  zqSetRole(addJQDDNSDeviceName, "hint");
  jqDDNSDeviceView->layout()->addWidget(addJQDDNSDeviceName);
  jqDDNSDeviceNameTextField = zqFormField("jqDDNSDeviceNameTextField", "请输入设备名称");
  zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "设备名称", jqDDNSDeviceNameTextField);
  jqDDNSServerAddressTextField = zqFormValue("jqDDNSServerAddressTextField");
  jqDDNSServiceButton = new QPushButton;
  zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "服务器地址", jqDDNSServerAddressTextField,
                             jqDDNSServiceButton);
  jqDDNSDeviceDomainTextField = zqFormField("jqDDNSDeviceDomainTextField", "请输入域名");
  zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "域名", jqDDNSDeviceDomainTextField);
  jqDDNSDeviceUserNameTextField = zqFormField("jqDDNSDeviceUserNameTextField", "请输入用户名");
  zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "用户名", jqDDNSDeviceUserNameTextField);
  jqDDNSPasswordTextField = zqFormField("jqDDNSPasswordTextField", "请输入密码");
  jqDDNSPasswordTextField->setEchoMode(QLineEdit::Password);
  zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "密码", jqDDNSPasswordTextField);
  jqDDNSLiveLabel = zqFormValue("jqDDNSLiveLabel");
  jqDDNSLiveButton = new QPushButton;
  jqddnsLiveRow =
      zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "预览码流", jqDDNSLiveLabel, jqDDNSLiveButton);
  jqDDNSPlaybackLabel = zqFormValue("jqDDNSPlaybackLabel");
  jqDDNSPlaybackButton = new QPushButton;
  jqddnsPlaybackRow = zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "回放码流", jqDDNSPlaybackLabel,
                                                 jqDDNSPlaybackButton);
  jqddnsProtocolabel = zqFormValue("jqddnsProtocolabel");
  jqDDNSProtocolButton = new QPushButton;
  jqddnsProtocolRow = zq_lan_ddns_panel::makeRow(jqDDNSDeviceView, "媒体流协议", jqddnsProtocolabel,
                                                 jqDDNSProtocolButton);

  zqLimitNameField(jqDDNSDeviceNameTextField, ZQModifyLocalDeviceRules::kNameLimit);
  for (QLineEdit *f : {jqDDNSDeviceUserNameTextField, jqDDNSPasswordTextField})
    ZQInputLimit::limitTextField(f, ZQModifyLocalDeviceRules::kUserLimit);

  connect(jqDDNSLiveButton, &QPushButton::clicked, this, [this] { host_.liveChooserTapped(); });
  connect(jqDDNSPlaybackButton, &QPushButton::clicked, this,
          [this] { host_.playbackChooserTapped(); });
  connect(jqDDNSProtocolButton, &QPushButton::clicked, this,
          [this] { host_.protocolChooserTapped(); });
  connect(jqDDNSServiceButton, &QPushButton::clicked, this,
          [this] { onSwitchServerButtonClick(); });
  return jqDDNSDeviceView;
}

void ZQModifyLocalDeviceDdnsPanel::show(const ZQModifyLocalDeviceForm &form) {
  jqDDNSDeviceDomainTextField->setText(zq_lan_ddns_panel::qs(form.domain));
  jqDDNSServerAddressTextField->setText(zq_lan_ddns_panel::qs(form.server));
  jqDDNSDeviceNameTextField->setText(zq_lan_ddns_panel::qs(form.name));
  jqDDNSDeviceUserNameTextField->setText(zq_lan_ddns_panel::qs(form.userName));
  jqDDNSPasswordTextField->setText(zq_lan_ddns_panel::qs(form.password));
}

void ZQModifyLocalDeviceDdnsPanel::read(ZQModifyLocalDeviceForm &form) const {
  form.name = zq_lan_ddns_panel::ss(jqDDNSDeviceNameTextField->text());
  form.server = zq_lan_ddns_panel::ss(jqDDNSServerAddressTextField->text());
  form.domain = zq_lan_ddns_panel::ss(jqDDNSDeviceDomainTextField->text());
  form.userName = zq_lan_ddns_panel::ss(jqDDNSDeviceUserNameTextField->text());
  form.password = zq_lan_ddns_panel::ss(jqDDNSPasswordTextField->text());
  form.sdkTypeProtocol =
      ZQModifyLocalDeviceRules::protocolOfLabel(zq_lan_ddns_panel::ss(jqddnsProtocolabel->text()));
}

void ZQModifyLocalDeviceDdnsPanel::showStreams(const QString &live, const QString &playback) {
  jqDDNSLiveLabel->setText(live);
  jqDDNSPlaybackLabel->setText(playback);
}

void ZQModifyLocalDeviceDdnsPanel::showProtocol(const QString &label) {
  jqddnsProtocolabel->setText(label);
}

void ZQModifyLocalDeviceDdnsPanel::applyLayout(const ZQModifyLocalDeviceLayout &layout) {
  jqddnsPlaybackRow->setVisible(layout.playbackRowShown);
  jqddnsProtocolRow->setVisible(layout.ddnsProtocolRowShown);
  QMargins m = jqddnsLiveRow->contentsMargins();
  m.setTop(layout.liveRowTopOffset);
  jqddnsLiveRow->setContentsMargins(m);
}

void ZQModifyLocalDeviceDdnsPanel::setInset(int inset) {
  jqDDNSDeviceView->setContentsMargins(inset, 0, inset, 0);
}

void ZQModifyLocalDeviceDdnsPanel::onSwitchServerButtonClick() {
  ZQSheetOptions options;
  for (size_t i = 0; i < servers_.size(); ++i)
    options.push_back({zq_lan_ddns_panel::qs(servers_[i]), static_cast<int>(i)});
  switchServerAddressSheet = zqShowChoiceSheet(
      jqDDNSDeviceView, localizedText("选择服务器地址"), options,
      [this](int v) {
        if (v >= 0 && static_cast<size_t>(v) < servers_.size())
          jqDDNSServerAddressTextField->setText(
              zq_lan_ddns_panel::qs(servers_[static_cast<size_t>(v)]));
      },
      [this] { host_.serverSheetClosed(); });
}
