#include "app/devices/screens/zq_lan_device_form_panel.h"

#include <QMargins>
#include <string>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"

namespace zq_lan_device_form_panel {

constexpr int kCaptionWidth = 96;

QString qs(const std::string &s) { return QString::fromStdString(s); }
std::string ss(const QString &s) { return s.toStdString(); }

}  // namespace zq_lan_device_form_panel

ZQLanDeviceFormPanel::ZQLanDeviceFormPanel(Host &host, const Names &names)
    : host_(host), names_(names) {}

ZQLanDeviceFormPanel::~ZQLanDeviceFormPanel() = default;

void ZQLanDeviceFormPanel::makeColumn(QWidget *content) {
  column_ = zqFormColumn(names_.column, content);
}

QWidget *ZQLanDeviceFormPanel::addNameRow() {
  nameField_ = zqFormField(names_.name, "请输入设备名称");
  zqLimitNameField(nameField_, ZQModifyLocalDeviceRules::kNameLimit);
  return addRow("设备名称", nameField_);
}

QWidget *ZQLanDeviceFormPanel::addRow(const char *captionKey, QWidget *control,
                                      QPushButton *chooser) {
  return zqFormRow(column_, QString("row_") + captionKey, captionKey,
                   zq_lan_device_form_panel::kCaptionWidth, control,
                   chooser ? zqFormChooser(chooser) : nullptr);
}

void ZQLanDeviceFormPanel::addClosingRows() {
  userNameField_ = zqFormField(names_.userName, "请输入用户名");
  addRow("用户名", userNameField_);
  passwordField_ = zqFormField(names_.password, "请输入密码");
  passwordField_->setEchoMode(QLineEdit::Password);
  addRow("密码", passwordField_);
  for (QLineEdit *f : {userNameField_, passwordField_})
    ZQInputLimit::limitTextField(f, ZQModifyLocalDeviceRules::kUserLimit);

  liveLabel_ = zqFormValue(names_.live);
  liveButton_ = new QPushButton;
  liveRow_ = addRow("预览码流", liveLabel_, liveButton_);
  playbackLabel_ = zqFormValue(names_.playback);
  playbackButton_ = new QPushButton;
  playbackRow_ = addRow("回放码流", playbackLabel_, playbackButton_);
  protocolLabel_ = zqFormValue(names_.protocol);
  protocolButton_ = new QPushButton;
  protocolRow_ = addRow("媒体流协议", protocolLabel_, protocolButton_);
  connect(liveButton_, &QPushButton::clicked, this, [this] { host_.liveChooserTapped(); });
  connect(playbackButton_, &QPushButton::clicked, this, [this] { host_.playbackChooserTapped(); });
  connect(protocolButton_, &QPushButton::clicked, this, [this] { host_.protocolChooserTapped(); });
}

void ZQLanDeviceFormPanel::showShared(const ZQModifyLocalDeviceForm &form) {
  using zq_lan_device_form_panel::qs;
  nameField_->setText(qs(form.name));
  userNameField_->setText(qs(form.userName));
  passwordField_->setText(qs(form.password));
}

void ZQLanDeviceFormPanel::readShared(ZQModifyLocalDeviceForm &form) const {
  using zq_lan_device_form_panel::ss;
  form.name = ss(nameField_->text());
  form.userName = ss(userNameField_->text());
  form.password = ss(passwordField_->text());
  form.sdkTypeProtocol = ZQModifyLocalDeviceRules::protocolOfLabel(ss(protocolLabel_->text()));
}

void ZQLanDeviceFormPanel::showStreams(const QString &live, const QString &playback) {
  liveLabel_->setText(live);
  playbackLabel_->setText(playback);
}

void ZQLanDeviceFormPanel::showProtocol(const QString &label) { protocolLabel_->setText(label); }

void ZQLanDeviceFormPanel::applySharedLayout(const ZQModifyLocalDeviceLayout &layout,
                                             bool protocolRowShown) {
  playbackRow_->setVisible(layout.playbackRowShown);
  protocolRow_->setVisible(protocolRowShown);
  QMargins m = liveRow_->contentsMargins();
  m.setTop(layout.liveRowTopOffset);
  liveRow_->setContentsMargins(m);
}

void ZQLanDeviceFormPanel::setInset(int inset) { column_->setContentsMargins(inset, 0, inset, 0); }
