/*
 * Builds the column layout for quick-add screens and, on top of it, the screen that adds a device
 * by code, account, password and service region. The column has to be installed before any field
 * or button is added, since they go into its layout. A click on the add button checks the input,
 * refuses a known code and starts the lookup and login in the background. The outcome comes back
 * to deviceLoginAndSaveDeviceInfo(), which shows an error or opens the naming screen.
 * `serverString` holds the region shared by the area menu and the login.
 */
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/devices/zq_quick_add_device_model.h"
#include "app/devices/zq_quick_add_flow.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_item_button.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/main_queue.h"

using QuickAddScreenModel = zqdevices::ZQQuickAddDeviceModel;
using zqdevices::ZQQuickAddFlowServices;
using zqdevices::ZQQuickAddOutcome;

// ------------------------------------------------------------ the column

void ZQQuickAddColumnScreen::installQuickAddColumn(const char *titleKey) {
  // The input checks speak through the app's toasts.
  ZQVerifyInputUtil::setToastPresenter(
      [](const std::string &message, ZQVerifyInputUtil::ToastKind kind) {
        if (kind == ZQVerifyInputUtil::ToastKind::Warning)
          QMTKToast::showWarnWithText(message);
        else
          QMTKToast::showWithText(message);
      });
  installNavigationBar();
  navigationTitleLabel->setText(localizedText(titleKey));
  // The content gets its place in viewDidLayoutSubviews(), below the navigation bar.
  content = new QWidget(this);
  content->setObjectName("content");
  column = new QVBoxLayout(content);
  column->setContentsMargins(24, 28, 24, 20);
  column->setSpacing(10);
  // Keeps the fields together at the top, so spare height gathers below them instead of spreading
  // the rows apart.
  column->setAlignment(Qt::AlignTop);
}

// Label and field are appended to the column, so the order of the calls is the order on the
// screen.
QLineEdit *ZQQuickAddColumnScreen::addField(const char *objectName, const char *placeholderKey,
                                            const char *labelKey) {
  auto *label = new QLabel(localizedText(labelKey), content);
  zqSetRole(label, "detail");
  column->addWidget(label);
  auto *field = new QLineEdit(content);
  field->setObjectName(objectName);
  field->setPlaceholderText(localizedText(placeholderKey));
  field->setClearButtonEnabled(true);
  field->setFixedHeight(40);
  field->setStyleSheet(ZQKitStyle::sheet(
      "QLineEdit { border: none; border-bottom: 1px solid $fieldBorder; font-size: $bodySize; }"));
  column->addWidget(field);
  return field;
}

QPushButton *ZQQuickAddColumnScreen::addMainButton(const char *objectName, const char *titleKey) {
  auto *button = new QPushButton(localizedText(titleKey), content);
  button->setObjectName(objectName);
  ZQBaseItemButton::setCustomaryButton(button);
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(ZQKitStyle::filledButton(theme));
  button->setFixedHeight(40);
  // This gap comes on top of the layout's own spacing and sets the button apart from the fields.
  column->addSpacing(24);
  column->addWidget(button);
  return button;
}

void ZQQuickAddColumnScreen::viewDidLayoutSubviews() {
  // The bar is 88 high on notched screens in portrait, 64 otherwise, with
  // 44 side insets on them in landscape.
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    // Without metrics for this screen the bar keeps the measures it has.
    if (auto m = currentNavigationBarMetrics(this))
      bar->setMetrics(m->height, m->sideInset, m->sideInset);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout can come before the column is installed, when there is no content to place yet.
  if (content) {
    const int top = contentTop();
    // A window lower than the bar would give a negative height: 50 less 64 becomes 0, not -14.
    content->setGeometry(0, top, width(), std::max(0, height() - top));
  }
}

// ------------------------------------------------------------ quick add

namespace {

// The clear button's action of a field.
QAction *quickAddClearAction(QLineEdit *field) {
  // Qt offers no accessor for the action behind the clear button, so it is found by Qt's internal
  // object name. Where that name is absent the result is null and the caller leaves the action
  // unconnected.
  for (QAction *a : field->findChildren<QAction *>())
    if (a->objectName() == QLatin1String("_q_qlineeditclearaction")) return a;
  return nullptr;
}

}  // namespace

ZQQuickAddDeviceViewController::ZQQuickAddDeviceViewController(QWidget *parent)
    : ZQQuickAddColumnScreen(parent) {
  setIdentifier("ZQQuickAddDeviceViewController");
}

void ZQQuickAddDeviceViewController::initViews() {
  installQuickAddColumn("免注册添加");
  snNumberTextField = addField("snNumberTextField", "请输入注册码", "注册码");
  ZQInputLimit::limitTextField(snNumberTextField, 25);
  scanButton = new QPushButton(localizedText("扫一扫"), content);
  scanButton->setObjectName("scanButton");
  scanButton->setFlat(true);
  column->addWidget(scanButton, 0, Qt::AlignRight);
  acountTextField = addField("acountTextField", "请输入用户名", "用户名");
  passwdTextField = addField("passwdTextField", "请输入密码", "密码");
  ZQInputLimit::limitTextField(passwdTextField, 20);
  passwdTextField->setEchoMode(QLineEdit::Password);
  eyeButton = new QPushButton(localizedText("显示密码"), content);
  eyeButton->setObjectName("eyeButton");
  eyeButton->setCheckable(true);
  eyeButton->setFlat(true);
  column->addWidget(eyeButton, 0, Qt::AlignRight);
  auto *areaRow = new QHBoxLayout;
  auto *areaLabel = new QLabel(localizedText("服务区"), content);
  zqSetRole(areaLabel, "detail");
  areaButton = new QPushButton(content);
  areaButton->setObjectName("areaButton");
  areaButton->setCheckable(true);
  areaButton->setFlat(true);
  // Hidden while it has no text; updateArea() shows it once loadData() has chosen a region.
  areaButton->setHidden(true);
  areaRow->addWidget(areaLabel);
  areaRow->addStretch();
  areaRow->addWidget(areaButton);
  column->addLayout(areaRow);
  loginButton = addMainButton("loginButton", "添加");

  connect(loginButton, &QPushButton::clicked, this, [this] { loginCloudDeviceClick(); });
  connect(areaButton, &QPushButton::clicked, this, [this] { changeServerArea(); });
  connect(eyeButton, &QPushButton::clicked, this, [this] { showTextButtonClick(); });
  connect(scanButton, &QPushButton::clicked, this, [this] { scanQrCodeButtonClick(); });
  // The account field is left out: it is filled in beforehand, and editing it does not change the
  // add button.
  for (QLineEdit *field : {snNumberTextField, passwdTextField}) {
    connect(field, &QLineEdit::textEdited, this, [this, field] { onFieldEdited(field); });
    if (QAction *clear = quickAddClearAction(field))
      connect(clear, &QAction::triggered, this, [this, field] { textFieldShouldClear(field); });
  }
  QPushButton *back = navigationBar()->backButton;
  // Drops the back button's earlier connections to this screen, so that one click does not run two
  // handlers and pop twice.
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { backVievController(); });
}

void ZQQuickAddDeviceViewController::loadData() {
  // The region starts from the app's language: the foreign host in English, else the Chinese one.
  // The menu can change it before the login.
  serverString = ZQPublicUtil::showEnglish() ? QuickAddScreenModel::foreignHost()
                                             : QuickAddScreenModel::chinaHost();
  updateArea();
  acountTextField->setText("admin");
  // A scanned code serves one opening only.
  platform::Defaults &defaults = ZQPublicUtil::storage().defaults();
  // A missing code gives an empty field. setText() does not send textEdited, so filling the field
  // here leaves the add button's state as it was.
  snNumberTextField->setText(
      QString::fromStdString(defaults.stringFor(kQrCodeDataKey).value_or("")));
  defaults.remove(kQrCodeDataKey);
}

void ZQQuickAddDeviceViewController::updateArea() {
  // Any host other than the Chinese one is shown as international.
  const bool international = serverString != QuickAddScreenModel::chinaHost();
  // The button is checkable and flips its own mark on a click, so the mark is set afresh from the
  // region.
  areaButton->setChecked(international);
  areaButton->setText(localizedText(international ? "International" : "中国服务区") + "  ▾");
  areaButton->setHidden(false);
}

void ZQQuickAddDeviceViewController::changeServerArea() {
  auto *sheet = new QMenu(this);
  // Each click builds a new menu, which deletes itself on closing and does not pile up under the
  // screen.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  // Serves as the menu's heading; being disabled, it cannot be chosen.
  sheet->addAction(localizedText("请选择服务区"))->setEnabled(false);
  connect(sheet->addAction(localizedText("中国服务区")), &QAction::triggered, this, [this] {
    serverString = QuickAddScreenModel::chinaHost();
    updateArea();
  });
  connect(sheet->addAction(localizedText("International")), &QAction::triggered, this, [this] {
    serverString = QuickAddScreenModel::foreignHost();
    updateArea();
  });
  // Has no handler, so cancelling keeps the region chosen before.
  sheet->addAction(localizedText("取消"));
  serverAction = sheet;
  QMTKActionSheet::show(sheet);
}

void ZQQuickAddDeviceViewController::showTextButtonClick() {
  // A checkable button changes its state before it sends clicked, so isChecked() already holds the
  // new wish.
  passwdTextField->setEchoMode(eyeButton->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
  passwdTextField->clearFocus();
}

void ZQQuickAddDeviceViewController::onFieldEdited(QLineEdit *field) {
  // Looks at the edited field alone. With a code typed and the password still empty the button is
  // enabled, and the checks in loginCloudDeviceClick() see to the rest.
  loginButton->setEnabled(!field->text().isEmpty());
}

void ZQQuickAddDeviceViewController::textFieldShouldClear(QLineEdit *field) {
  // The cleared field is one of the two tested next, so the add button ends up disabled until
  // something is typed again.
  field->clear();
  loginButton->setEnabled(!passwdTextField->text().isEmpty() &&
                          !snNumberTextField->text().isEmpty());
}

// The checks run in the order of the fields and stop at the first failure, so the user gets one
// message at a time and nothing is sent.
void ZQQuickAddDeviceViewController::loginCloudDeviceClick() {
  const std::string code = snNumberTextField->text().toStdString();
  const std::string account = acountTextField->text().toStdString();
  const std::string password = passwdTextField->text().toStdString();
  if (!ZQVerifyInputUtil::verifySerialNumber(code)) return;
  // Trimming serves the test alone: an account of blanks is refused, while the login gets the text
  // as typed.
  if (acountTextField->text().trimmed().isEmpty()) {
    QMTKToast::showWarnWithText(localizedText("不能为空").toStdString());
    return;
  }
  if (!ZQVerifyInputUtil::verifyisQuickAddPasswordNewPassword(password, "")) return;
  ZQQuickAddFlowServices &services = ZQQuickAddFlowServices::current();
  // Runs before the loading indicator appears, so this early return has nothing to dismiss.
  if (zqdevices::zqQuickAddCodeExists(services, code)) {
    QMTKToast::showWithText(localizedText("设备已存在").toStdString());
    return;
  }
  // The region login blocks until the cloud answers: it and the lookups run
  // off the main queue behind the loading indicator, in their order.
  QMTKProgressHUD::showLoading();
  // The user may leave while the login is running. The guarded pointer is then null, and all that
  // is left to do is to take down the indicator.
  QPointer<ZQQuickAddDeviceViewController> self(this);
  zqdevices::zqRunQuickAdd(services, code, serverString, account, password,
                           [self](ZQQuickAddOutcome outcome) {
                             if (self)
                               self->deviceLoginAndSaveDeviceInfo(outcome);
                             else
                               QMTKProgressHUD::dismiss();
                           });
}

void ZQQuickAddDeviceViewController::deviceLoginAndSaveDeviceInfo(const ZQQuickAddOutcome &o) {
  // Comes before the switch, so the indicator goes away for each outcome, including those that
  // return early.
  QMTKProgressHUD::dismiss();
  switch (o.kind) {
    case ZQQuickAddOutcome::LookupFailed: showErrorWithTextWithQuickAddDevice(o.reply); return;
    // Ends quietly: the form stays as it is, and no message is shown from here.
    case ZQQuickAddOutcome::NothingFound: return;
    case ZQQuickAddOutcome::LoginFailed:
      // Code 34 gets the app's own text about a wrong user name or password. Other codes show the
      // message that came with the error.
      QMTKToast::showErrorWithText(
          o.error.code == 34 ? localizedText("用户名、密码不匹配").toStdString() : o.error.message);
      return;
    // The one outcome that goes on past the switch, to the screen that names the device.
    case ZQQuickAddOutcome::LoggedIn: break;
  }
  platform::ui::ViewController *next = ZQOpen(ZQDeviceNameInputInput{o.device});
  if (!next) return;
  // The navigation controller takes the pushed screen. Without one nobody would own it, so it is
  // deleted.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(next, true);
  else
    delete next;
}

void ZQQuickAddDeviceViewController::showErrorWithTextWithQuickAddDevice(
    const QMTKHttpResponse &reply) {
  // A reply with a text of its own is shown as a toast. Without one the cause is unknown, and the
  // alert lists the likely reasons.
  if (auto text = zqdevices::zqQuickAddLookupErrorText(reply)) {
    QMTKToast::showErrorWithText(*text);
    return;
  }
  loginErrorAlertController();
}

QMessageBox *ZQQuickAddDeviceViewController::loginErrorAlertController() {
  // The alert is built once and shown again on later failures. As a child of the screen it is
  // deleted with it.
  if (loginErrorAlert_) {
    loginErrorAlert_->open();
    return loginErrorAlert_;
  }
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("loginErrorAlertController");
  alert->setWindowTitle(localizedText("登录失败，可能由以下原因导致："));
  alert->setText(localizedText("登录失败，可能由以下原因导致："));
  alert->setInformativeText(
      QString("%1\n%2").arg(localizedText("1.连接超时"), localizedText("2.服务区设置不正确")));
  alert->addButton(localizedText("我知道了"), QMessageBox::RejectRole);
  loginErrorAlert_ = alert;
  // open() returns without waiting for the answer, so the caller gets the alert while it is still
  // showing.
  alert->open();
  return alert;
}

void ZQQuickAddDeviceViewController::scanQrCodeButtonClick() {
  QPointer<ZQQuickAddDeviceViewController> self(this);
  // The answer may come after the screen has gone, so the callback holds a guarded pointer. A
  // refusal changes nothing here.
  ZQScanQRCodeViewController::requestCameraAccess(this, [self](bool granted) {
    if (!granted) return;
    platform::mainQueue()->async([self] {
      // Checked inside the queued work, because the screen can also go away between the answer and
      // its turn on the main queue.
      if (!self) return;
      if (platform::ui::NavigationController *nav = self->navigationController())
        nav->popViewControllerAnimated(true);
    });
  });
}

void ZQQuickAddDeviceViewController::backVievController() {
  // A screen outside a navigation stack has nothing to return to, and the click does nothing.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
