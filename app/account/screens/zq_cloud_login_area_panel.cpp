/*
 * Switches the login between the China and international services and, within the latter, between
 * e-mail and phone. The choice lives in the app storage as app model and login type; handlers
 * write it there, and updateArea reads it back to set hint, button and layout, so a write has to
 * precede that call. The two tabs place their layout themselves and write the login type last,
 * because they still need the old one. The region row's labels hold the region shown, and an empty
 * calling code is what sets off detection.
 */
#include "app/account/screens/zq_cloud_login_area_panel.h"

#include <QHBoxLayout>
#include <QMessageBox>

#include "app/account/screens/zq_cloud_login_looks.h"
#include "app/account/zq_country_list.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

QString areaText(const char *key) { return localizedText(key); }
std::string areaTextOf(const QLineEdit *field) { return field->text().toStdString(); }
// Read from the storage at each call and never cached, so it reflects the latest write.
ZQCloudLoginMode areaMode() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  return zqCloudLoginMode(storage.readAppModel(), storage.readLoginType());
}
// The account field's hints are keys of the string tables; where no table
// words them, the entry checks' own texts say what to type.
QString accountHint(bool china) {
  const char *key = china ? "登录账号国内提示信息" : "登录账号国外提示信息";
  const std::string worded = platform::Localizer::localizedString(key);
  // A lookup that gives the key back unchanged counts as having no wording.
  if (worded != key) return QString::fromStdString(worded);
  return areaText(china ? "请输入用户名/手机号码" : "请输入用户名/邮箱");
}

}  // namespace

ZQCloudLoginAreaPanel::ZQCloudLoginAreaPanel(std::unique_ptr<Host> host, QWidget *bar,
                                             QWidget *form)
    : host_(std::move(host)) {
  constexpr int kRowWidth = ZQCloudLoginLooks::kRowWidth;
  constexpr int kRowHeight = ZQCloudLoginLooks::kRowHeight;
  areaButton = ZQCloudLoginLooks::rowToggle(bar, areaText("服务区"), "areaButton", 14);
  QObject::connect(areaButton, &QPushButton::clicked, areaButton, [this] {
    // The click has already flipped the toggle; this puts it back to the stored area, so a
    // cancelled question leaves it right. An answer sets it through updateArea.
    areaButton->setChecked(areaMode() != ZQCloudLoginMode::China);
    onRightBarButtonClick();
  });

  chooseTypeView = new QWidget(form);
  chooseTypeView->setObjectName("chooseTypeView");
  emailButton = ZQCloudLoginLooks::flatButton(chooseTypeView, areaText("邮箱"), "emailButton");
  phoneButton = ZQCloudLoginLooks::flatButton(chooseTypeView, areaText("手机"), "phoneButton");
  for (QPushButton *tab : {emailButton, phoneButton})
    tab->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton, QPushButton:checked { background: transparent; border: none; color: $white; "
        "font-size: $bodySize; }"));
  emailButton->setGeometry(0, 0, kRowWidth / 2, kRowHeight - 4);
  phoneButton->setGeometry(kRowWidth / 2, 0, kRowWidth / 2, kRowHeight - 4);
  emailLineView = new QWidget(chooseTypeView);
  phoneLineView = new QWidget(chooseTypeView);
  emailLineView->setGeometry(kRowWidth / 4 - 30, kRowHeight - 4, 60, 2);
  phoneLineView->setGeometry(3 * kRowWidth / 4 - 30, kRowHeight - 4, 60, 2);
  for (QWidget *line : {emailLineView, phoneLineView}) zqSetRole(line, "panel");
  QObject::connect(emailButton, &QPushButton::clicked, emailButton,
                   [this] { onEmailButtonClick(); });
  QObject::connect(phoneButton, &QPushButton::clicked, phoneButton,
                   [this] { onPhoneButtonClick(); });

  areaView = ZQCloudLoginLooks::row(form, "areaView");
  countryNameLabel = new QLabel(areaText("请选择地区"), areaView);
  countryNameLabel->setObjectName("countryNameLabel");
  phoneCodeLabel = new QLabel(areaView);
  phoneCodeLabel->setObjectName("phoneCodeLabel");
  for (QLabel *label : {countryNameLabel, phoneCodeLabel})
    label->setStyleSheet(ZQKitStyle::sheet("color: $white; font-size: $bodySize;"));
  areaView->layout()->addWidget(countryNameLabel);
  // QLayout has no addStretch, so this relies on the row being laid out by a QHBoxLayout. The
  // stretch pushes the calling code to the right edge.
  static_cast<QHBoxLayout *>(areaView->layout())->addStretch();
  areaView->layout()->addWidget(phoneCodeLabel);
  countryButton = ZQCloudLoginLooks::flatButton(areaView, {}, "countryButton");
  // Placed by hand outside the layout, over the whole row and above both labels, so a click
  // anywhere on the row opens the country list.
  countryButton->setGeometry(0, 0, kRowWidth, kRowHeight);
  countryButton->raise();
  QObject::connect(countryButton, &QPushButton::clicked, countryButton,
                   [this] { onSelectCountryClick(); });
}

// Tells country callbacks still held elsewhere that the panel is gone.
ZQCloudLoginAreaPanel::~ZQCloudLoginAreaPanel() { *alive_ = false; }

void ZQCloudLoginAreaPanel::updateArea() {
  const ZQCloudLoginMode m = areaMode();
  host_->accountField()->setPlaceholderText(accountHint(m == ZQCloudLoginMode::China));
  areaButton->show();
  areaButton->setChecked(m != ZQCloudLoginMode::China);
  host_->applyLayout(zqCloudLoginAreaLayout(m));
  // Only an empty code is filled in, so a region chosen by hand survives a change of area.
  if (m == ZQCloudLoginMode::Phone && ZQStringExt::isEmpty(phoneCodeLabel->text().toStdString()))
    getCurrentCountryArea();
  host_->closeAccounts(true);
  host_->emptyPasswordInUse();
}

void ZQCloudLoginAreaPanel::onRightBarButtonClick() {
  APP_LOG_INFO("onRightBarButtonClick");
  // Asked by its title alone; the panel is as wide as its three choices,
  // each read whole, however short the question.
  auto *box = new ZQAlertController(host_->alertParent());
  box->setWindowTitle(areaText("请选择服务区"));
  QPushButton *china = box->addButton(areaText("中国服务区"), QMessageBox::AcceptRole);
  QPushButton *world = box->addButton(areaText("International"), QMessageBox::AcceptRole);
  QPushButton *cancel = box->addButton(areaText("取消"), QMessageBox::RejectRole);
  for (QPushButton *choice : {china, world, cancel}) {
    // The style has to be applied before sizeHint is read, or the width would be measured without
    // its font and padding.
    choice->ensurePolished();
    choice->setMinimumWidth(choice->sizeHint().width());
  }
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The answer reaches the panel only while its button is there.
  QObject::connect(box, &QMessageBox::buttonClicked, areaButton,
                   [this, china, world](QAbstractButton *b) {
                     // Cancel matches neither button, so nothing is stored.
                     if (b == china) chooseServiceArea(true);
                     if (b == world) chooseServiceArea(false);
                   });
  // Returns at once; the answer arrives later through buttonClicked, which is why the box is on
  // the heap and deletes itself on closing.
  box->open();
}

// Swaps the account field's text with the one kept for the other area. With "ann lee" typed
// internationally, choosing China keeps it as "internal" and shows the "domestic" name; going back
// restores "ann lee". Choosing the current area again leaves the text alone but still runs
// updateArea, which empties the password.
void ZQCloudLoginAreaPanel::chooseServiceArea(bool china) {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  QLineEdit *account = host_->accountField();
  const bool wasChina = storage.readAppModel() == 1;
  if (china && !wasChina) {
    // With the phone kind on, the international name was already kept when the phone tab was
    // clicked, so it is not overwritten here.
    if (storage.readLoginType() == 0) saveUserName_["internal"] = areaTextOf(account);
    account->setText(QString::fromStdString(saveUserName_["domestic"]));
  } else if (!china && wasChina) {
    saveUserName_["domestic"] = areaTextOf(account);
    account->setText(QString::fromStdString(saveUserName_["internal"]));
    // The restored name belongs to the e-mail kind, so the return to the international service
    // starts there.
    storage.writeLoginType(0);
  }
  storage.writeAppModel(china ? 1 : 3);
  updateArea();
}

void ZQCloudLoginAreaPanel::onEmailButtonClick() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  QLineEdit *account = host_->accountField();
  host_->applyLayout(ZQCloudLoginLayout::EmailTab);
  account->setPlaceholderText(accountHint(false));
  // Restored only when coming from the phone kind; a click on the tab already open would otherwise
  // replace newer typing with the older kept name.
  if (storage.readLoginType() == 1)
    account->setText(QString::fromStdString(saveUserName_["internal"]));
  host_->closeAccounts(true);
  host_->emptyPasswordInUse();
  storage.writeLoginType(0);
}

void ZQCloudLoginAreaPanel::onPhoneButtonClick() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  host_->applyLayout(ZQCloudLoginLayout::PhoneTab);
  host_->phoneField()->setPlaceholderText(areaText("手机号码"));
  host_->emptyPasswordInUse();
  // Kept only when leaving the e-mail kind, for onEmailButtonClick to restore.
  if (storage.readLoginType() == 0) saveUserName_["internal"] = areaTextOf(host_->accountField());
  host_->closeAccounts(true);
  if (ZQStringExt::isEmpty(phoneCodeLabel->text().toStdString())) getCurrentCountryArea();
  storage.writeLoginType(1);
}

void ZQCloudLoginAreaPanel::getCurrentCountryArea() {
  std::optional<platform::Value::Dict> country = ZQPublicUtil::storage().readDefalutCountry();
  // Only the first entry counts: {"GB": true} shows the GB region with +44. No entry, or a false
  // flag, falls through to the prompt.
  if (country && !country->empty() && country->begin()->second.asBool()) {
    const std::string code = country->begin()->first;
    showRegion(ZQCountryList::getCountryNameWithCountryCode(code),
               ZQCountryList::getPhoneCodeWithCountryCode(code));
    return;
  }
  countryNameLabel->setText(areaText("请选择地区"));
  // The empty code also lets the next updateArea or phone tab click try the detection again.
  phoneCodeLabel->clear();
}

void ZQCloudLoginAreaPanel::showRegion(const std::string &countryName,
                                       const std::string &phoneCode) {
  countryNameLabel->setText(QString::fromStdString(countryName));
  phoneCodeLabel->setText(QString::fromStdString(phoneCode));
}

void ZQCloudLoginAreaPanel::onSelectCountryClick() {
  host_->closeAccounts(false);
  ZQAppStorage &storage = ZQPublicUtil::storage();
  std::string defaultCode;
  // Here the code is taken whatever its flag says; with none stored the list gets an empty code.
  if (auto country = storage.readDefalutCountry(); country && !country->empty())
    defaultCode = country->begin()->first;
  std::weak_ptr<bool> alive = alive_;
  CountrySelect select = [this, alive](const std::string &name, const std::string &code,
                                       const std::string &phoneCode, bool phone) {
    // The flag is checked before anything of the panel is touched. It is held weakly, so a stored
    // callback does not keep it alive.
    if (alive.lock() && *alive.lock()) didSelectCountry(name, code, phoneCode, phone);
  };
  host_->presentCountryList(storage.readLoginType() == 0, defaultCode, std::move(select));
}

void ZQCloudLoginAreaPanel::didSelectCountry(const std::string &name, const std::string &,
                                             const std::string &phoneCode, bool supportsPhone) {
  // A number typed for another region no longer fits, so it goes with the password; picking the
  // region already shown keeps both.
  if (name != countryNameLabel->text().toStdString()) {
    host_->phoneField()->clear();
    host_->emptyPasswordInUse();
  }
  if (supportsPhone) {
    showRegion(name, phoneCode);
  } else {
    // The row keeps its former region, as showRegion is skipped. The login type is written first
    // so that updateArea lays out the e-mail kind.
    ZQPublicUtil::storage().writeLoginType(0);
    updateArea();
  }
  host_->dismissCountryList();
}
