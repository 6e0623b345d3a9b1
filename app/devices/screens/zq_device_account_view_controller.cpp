#include "app/devices/screens/zq_device_account_view_controller.h"

#include <QPointer>
#include <mutex>

#include "app/device_manager/zq_default_device_credentials.h"
#include "app/devices/screens/zq_device_form_common.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/ui/navigation_controller.h"

namespace {

std::mutex &accountPasswordLock() {
  static std::mutex lock;
  return lock;
}

std::function<std::string()> &accountPasswordSource() {
  static std::function<std::string()> source;
  return source;
}

constexpr int kAccountFieldHeight = 44;

}  // namespace

ZQDeviceAccountViewController::ZQDeviceAccountViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQDeviceAccountViewController");
}

void ZQDeviceAccountViewController::openWith(const ZQDeviceAccountInput &input) {
  isFindNewDeviceType = input.mode == ZQDeviceAccountMode::HandAccountBack;
  isNeedLoadDaylight = input.needsDaylight;
  deviceInfoList = input.devices;
}

void ZQDeviceAccountViewController::setDefaultPasswordSource(std::function<std::string()> source) {
  std::lock_guard<std::mutex> g(accountPasswordLock());
  accountPasswordSource() = std::move(source);
}

std::string ZQDeviceAccountViewController::defaultPassword() {
  std::lock_guard<std::mutex> g(accountPasswordLock());
  return accountPasswordSource() ? accountPasswordSource()()
                                 : ZQDefaultDeviceCredentials::password(ZQPublicUtil::storage());
}

void ZQDeviceAccountViewController::setServices(ZQDeviceAddBatchServices services) {
  services_ = std::move(services);
  servicesSet_ = true;
}

void ZQDeviceAccountViewController::initData() {
  if (!servicesSet_) services_ = ZQDeviceAddBatchServices::app();
  batch_ = std::make_unique<ZQDeviceAccountBatch>(services_);
}

void ZQDeviceAccountViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("设备账号"));
  navigationBar()->backButton->disconnect(this);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          &ZQDeviceAccountViewController::onLeftBarButtonClick);
  setStyleSheet(ZQKitStyle::sheet("ZQDeviceAccountViewController { background: $background; }"));
  form_ = new QWidget(this);
  form_->setObjectName("form");
  auto field = [this](const char *name, const char *placeholder) {
    auto *f = new QLineEdit(form_);
    f->setObjectName(name);
    f->setPlaceholderText(localizedText(placeholder));
    f->setClearButtonEnabled(true);
    f->setFixedHeight(kAccountFieldHeight);
    f->setStyleSheet(
        ZQKitStyle::sheet("QLineEdit { background: $white; border: none; padding: 0 12px;"
                          " font-size: $bodySize; }"));
    return f;
  };
  accountTextField = field("accountTextField", "请输入设备用户名");
  passwordTextField = field("passwordTextField", "请输入设备密码");
  passwordTextField->setEchoMode(QLineEdit::Password);
  factoryPassword_ = QString::fromStdString(defaultPassword());
  passwordTextField->setText(factoryPassword_);
  passwordHint = zqFactoryPasswordHint(form_, "passwordTextFieldHint");
  zqShowFactoryPasswordHint(passwordHint, passwordTextField, factoryPassword_);
  showButton = new QPushButton(localizedText("显示"), form_);
  showButton->setObjectName("showButton");
  showButton->setCheckable(true);
  showButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: $white; border: none; color: $scanBlue;"
                        " font-size: $detailSize; }"));
  addButton = new QPushButton(localizedText(isNeedLoadDaylight ? "下一步" : "添加"), form_);
  addButton->setObjectName("addButton");
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  addButton->setStyleSheet(ZQKitStyle::filledButton(theme));
  addButton->setFixedHeight(40);
  connect(showButton, &QPushButton::clicked, this,
          &ZQDeviceAccountViewController::showPasswordAction);
  connect(addButton, &QPushButton::clicked, this, &ZQDeviceAccountViewController::addDeviceAction);
  connect(accountTextField, &QLineEdit::textEdited, this,
          &ZQDeviceAccountViewController::fieldEdited);
  connect(passwordTextField, &QLineEdit::textEdited, this,
          &ZQDeviceAccountViewController::fieldEdited);
  connect(passwordTextField, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (text.isEmpty()) addButton->setEnabled(false);
    zqShowFactoryPasswordHint(passwordHint, passwordTextField, factoryPassword_);
  });
}

void ZQDeviceAccountViewController::fieldEdited(const QString &text) {
  // Only the edited field decides, as the user sees it change.
  addButton->setEnabled(!text.isEmpty());
}

void ZQDeviceAccountViewController::loadData() { batch_->loadData(deviceInfoList); }

void ZQDeviceAccountViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!form_) return;
  const int top = contentTop();
  form_->setGeometry(0, top, width(), std::max(0, height() - top));
  const int w = width();
  accountTextField->setGeometry(0, 20, w, kAccountFieldHeight);
  passwordTextField->setGeometry(0, 20 + kAccountFieldHeight + 1, w - 70, kAccountFieldHeight);
  showButton->setGeometry(w - 70, 20 + kAccountFieldHeight + 1, 70, kAccountFieldHeight);
  // In the gap above the button, under the password it speaks of.
  passwordHint->setGeometry(12, 20 + 2 * kAccountFieldHeight + 5, w - 24, 30);
  addButton->setGeometry(20, 20 + 2 * kAccountFieldHeight + 40, w - 40, 40);
}

void ZQDeviceAccountViewController::onLeftBarButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQDeviceAccountViewController::showPasswordAction() {
  const bool shown = showButton->isChecked();
  passwordTextField->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  showButton->setText(localizedText(shown ? "隐藏" : "显示"));
  passwordTextField->clearFocus();
}

void ZQDeviceAccountViewController::addDeviceAction() {
  accountTextField->clearFocus();
  passwordTextField->clearFocus();
  const std::string user = accountTextField->text().toStdString();
  const std::string password = passwordTextField->text().toStdString();
  platform::ui::NavigationController *nav = navigationController();
  if (!isFindNewDeviceType) {
    addButton->setEnabled(false);
    QPointer<ZQDeviceAccountViewController> self(this);
    batch_->batchLoginDevices(user, password, [self](const std::string &) {
      if (!self) return;
      if (self->resetDeviceInfoList) self->resetDeviceInfoList(self->deviceInfoList);
      if (platform::ui::NavigationController *n = self->navigationController())
        n->popViewControllerAnimated(true);
    });
    return;
  }
  if (isNeedLoadDaylight) {
    platform::ui::ViewController *dst =
        ZQOpen(ZQDaylightSavingInput{ZQDaylightSavingOrigin::LanAdd, nullptr, user, password});
    if (!dst || !nav) return;
    nav->pushViewController(dst, true);
    return;
  }
  if (getUserNameAndPassword) getUserNameAndPassword(user, password);
  if (nav) nav->popViewControllerAnimated(true);
}
