#include "app/devices/screens/zq_add_device_form_panel.h"

#include <QString>
#include <utility>

#include "app/devices/screens/zq_device_form_common.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAddDeviceFormPanel::ZQAddDeviceFormPanel(std::unique_ptr<ZQAddDeviceFormHost> host,
                                           const Names &names)
    : host_(std::move(host)), names_(names) {}

ZQAddDeviceFormPanel::~ZQAddDeviceFormPanel() = default;

void ZQAddDeviceFormPanel::makeColumn() {
  column_ = zqFormColumn(names_.column);
  nameField_ = zqFormField(names_.name, names_.namePlaceholder);
  zqAddFormRow(column_, "设备名称", nameField_);
  zqLimitNameField(nameField_, ZQAddDeviceRules::kNameLimit);
}

void ZQAddDeviceFormPanel::addAccountRows() {
  userNameField_ = zqFormField(names_.userName, "请输入用户名");
  zqAddFormRow(column_, "用户名", userNameField_);
  passwordField_ = zqFormField(names_.password, "请输入密码");
  passwordShowButton_ = new QPushButton;
  passwordShowButton_->setObjectName(names_.passwordShow);
  zqAddFormRow(column_, "密码", passwordField_, passwordShowButton_, localizedText("显示"));
  for (QLineEdit *f : {userNameField_, passwordField_})
    ZQInputLimit::limitTextField(f, ZQAddDeviceRules::kUserLimit);
  zqAddFormShowPassword(passwordShowButton_, passwordField_);
  // The field comes filled in: the note says with what, while it holds it.
  passwordHint_ = zqFactoryPasswordHint(column_, QString(names_.password) + "Hint");
  passwordHint_->setContentsMargins(16, 4, 12, 4);
  column_->layout()->addWidget(passwordHint_);
  QObject::connect(passwordField_, &QLineEdit::textChanged, passwordHint_,
                   [this](const QString &) { showPasswordHint_(); });
}

void ZQAddDeviceFormPanel::showPasswordHint_() {
  zqShowFactoryPasswordHint(passwordHint_, passwordField_, factoryPassword_);
}

void ZQAddDeviceFormPanel::placeIn(QBoxLayout *column) {
  zqAddFormChoiceRows(column_, names_.choices, host_.get(), &sdkTypeLabel_, &liveLabel_,
                      &playbackLabel_);
  column->addWidget(column_);
  startView_ = zqAddFormStartView(names_.startView, host_.get(), &startButton_);
  column->addWidget(startView_);
}

void ZQAddDeviceFormPanel::setShown(bool shown) {
  column_->setVisible(shown);
  startView_->setVisible(shown);
}

void ZQAddDeviceFormPanel::showChoices(const std::string &sdkType, int32_t live,
                                       int32_t recording) {
  zqAddFormShowChoices(sdkTypeLabel_, liveLabel_, playbackLabel_, sdkType, live, recording);
}

void ZQAddDeviceFormPanel::loadShared(const ZQAddDeviceForm &defaults) {
  nameField_->setText(QString::fromStdString(defaults.name));
  if (!userNameField_) return;
  userNameField_->setText(QString::fromStdString(defaults.userName));
  factoryPassword_ = QString::fromStdString(defaults.password);
  passwordField_->setText(factoryPassword_);
  showPasswordHint_();
}

void ZQAddDeviceFormPanel::readShared(ZQAddDeviceForm &form) const {
  form.name = nameField_->text().toStdString();
  if (!userNameField_) return;
  form.userName = userNameField_->text().toStdString();
  form.password = passwordField_->text().toStdString();
}
