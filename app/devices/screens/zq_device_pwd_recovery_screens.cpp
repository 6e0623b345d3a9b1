#include "app/devices/screens/zq_device_pwd_recovery_screens.h"

#include <QDateTime>
#include <QPointer>

#include "app/devices/zq_device_pwd_recovery.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_label_copy.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/text_change_filter.h"

using zqdevices::ZQRecoveryStep;

namespace {

QString text(const std::string &key) { return localizedText(key.c_str()); }

void styleSendButton(QPushButton *button) {
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(ZQKitStyle::filledButton(theme));
  button->setFixedHeight(40);
}

ZQBaseNavigationController *zqNavigation(platform::ui::ViewController *screen) {
  return dynamic_cast<ZQBaseNavigationController *>(screen->navigationController());
}

// Today on the platform clock, in the phone's time zone.
QDate today() {
  const double now = platform::Clock::current()->wallNow();
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now * 1000)).date();
}

}  // namespace

// ------------------------------------------------------------ the column base

void ZQRecoveryColumnScreen::installColumn(const char *titleKey) {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText(titleKey));
  content = new QWidget(this);
  content->setObjectName("content");
  column = new QVBoxLayout(content);
  column->setContentsMargins(20, 30, 20, 20);
  column->setSpacing(14);
  column->setAlignment(Qt::AlignTop);
}

void ZQRecoveryColumnScreen::backToRoot() {
  QPushButton *back = navigationBar()->backButton;
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popToRootViewControllerAnimated(true);
  });
}

QLabel *ZQRecoveryColumnScreen::addLabel(const char *objectName, const QString &value) {
  auto *label = new QLabel(value, content);
  label->setObjectName(objectName);
  label->setWordWrap(true);
  column->addWidget(label);
  return label;
}

QPushButton *ZQRecoveryColumnScreen::addButton(const char *objectName, const char *titleKey) {
  auto *button = new QPushButton(localizedText(titleKey), content);
  button->setObjectName(objectName);
  styleSendButton(button);
  column->addSpacing(16);
  column->addWidget(button);
  return button;
}

void ZQRecoveryColumnScreen::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (content) {
    const int top = contentTop();
    content->setGeometry(0, top, width(), std::max(0, height() - top));
  }
}

ZQShowResultInput ZQRecoveryColumnScreen::resultAfter(const ZQRecoveryStep &step, bool isPhone,
                                                      const QString &dataString,
                                                      const QString &currentString) {
  ZQShowResultInput result;
  result.contact = isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox;
  if (!step.isSuccess) {
    result.dataString = dataString.toStdString();
    result.currentString = currentString.toStdString();
  }
  return result;
}

void ZQRecoveryColumnScreen::apply(const ZQRecoveryStep &step, ZQShowResultInput result) {
  QMTKProgressHUD::dismiss();
  if (!step.toast.empty()) QMTKToast::showWithText(text(step.toast).toStdString());
  ZQBaseNavigationController *nav = zqNavigation(this);
  using Next = ZQRecoveryStep::Next;
  switch (step.next) {
    case Next::Stay: return;
    case Next::Pop:
      if (nav) nav->popViewControllerAnimated(true);
      return;
    case Next::PopToRoot:
      if (nav) nav->popToRootViewControllerAnimated(true);
      return;
    case Next::ShowPassword:
    case Next::ShowResult: break;
  }
  platform::ui::ViewController *next = nullptr;
  if (step.next == Next::ShowPassword) {
    next = ZQOpen(ZQShowDevicePwdInput{text(step.resultString).toStdString(), step.passwdString});
  } else {
    result.resultString = text(step.resultString).toStdString();
    result.isSuccess = step.isSuccess;
    next = ZQOpen(result);
  }
  if (!next) return;
  if (nav)
    nav->deleteLastAddNextController(next);
  else
    delete next;
}

// ---------------------------------------------------------- the manual entry

ZQOtherReSetDevicePwdViewController::ZQOtherReSetDevicePwdViewController(QWidget *parent)
    : ZQRecoveryColumnScreen(parent) {}

bool ZQOtherReSetDevicePwdViewController::checkIsHaveNumAndLetter(const QString &value) {
  return zqdevices::zqCheckIsHaveNumAndLetter(value.toStdString());
}

void ZQOtherReSetDevicePwdViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("找回设备密码");
  titleLable = navigationTitleLabel;
  guideView = addLabel("guideView", localizedText("请输入设备的序列号，并选择设备上显示的日期"));
  zqSetRole(guideView, "secondaryHint");

  DiviceList = new QLineEdit(content);
  DiviceList->setObjectName("DiviceList");
  DiviceList->setPlaceholderText(localizedText("请输入设备序列号"));
  DiviceList->setClearButtonEnabled(true);
  DiviceList->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
  DiviceList->setFixedHeight(44);
  zqSetRole(DiviceList, "formField");
  column->addWidget(DiviceList);
  // An edit that would make the serial number longer than it can be is
  // refused, a paste included.
  QLineEdit *field = DiviceList;
  platform::ui::TextChangeFilter::install(
      field, [field](int, int length, const QString &replacement) {
        return field->text().size() - length + replacement.size() <=
               static_cast<int>(zqdevices::kZQRecoverySerialLength);
      });
  connect(DiviceList, &QLineEdit::textChanged, this, [this](const QString &value) {
    const int limit = static_cast<int>(zqdevices::kZQRecoverySerialLength);
    if (value.size() > limit) DiviceList->setText(value.left(limit));
    updateSureButton();
  });

  dateButton = new QPushButton(content);
  dateButton->setObjectName("dateButton");
  dateButton->setFixedHeight(44);
  zqSetRole(dateButton, "formRow");
  auto *dateRow = new QHBoxLayout(dateButton);
  dateRow->setContentsMargins(6, 0, 6, 0);
  auto *dateTitle = new QLabel(localizedText("日期"), dateButton);
  zqSetRole(dateTitle, "listBody");
  dateLable = new QLabel(dateButton);
  dateLable->setObjectName("dateLable");
  zqSetRole(dateLable, "listBody");
  dateLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel *l : {dateTitle, dateLable}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  dateRow->addWidget(dateTitle);
  dateRow->addWidget(dateLable, 1);
  column->addWidget(dateButton);
  connect(dateButton, &QPushButton::clicked, this, [this] { datebutton(); });

  sureButton = addButton("sureButton", "确定");
  sureButton->setEnabled(false);
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });

  datePicker = ZQdatePicker::instanceView(this);
  datePicker->setObjectName("datePicker");
  datePicker->datePicker->setDate(today());
  datePicker->setDelegate(this);
  datePicker->hide();
  dateLable->setText(QString::fromStdString(datePicker->getDateString()));
}

void ZQOtherReSetDevicePwdViewController::viewDidAppear(bool animated) {
  ZQBaseViewController::viewDidAppear(animated);
  DiviceList->setFocus();
}

void ZQOtherReSetDevicePwdViewController::viewDidLayoutSubviews() {
  ZQRecoveryColumnScreen::viewDidLayoutSubviews();
  // The sheet covers the whole screen in either orientation.
  if (datePicker) {
    datePicker->setGeometry(rect());
    datePicker->raise();
  }
}

void ZQOtherReSetDevicePwdViewController::updateSureButton() {
  sureButton->setEnabled(DiviceList->text().size() ==
                         static_cast<int>(zqdevices::kZQRecoverySerialLength));
}

void ZQOtherReSetDevicePwdViewController::datebutton() {
  if (datePicker->isHidden())
    datePicker->show();
  else
    datePicker->dismiss();
}

void ZQOtherReSetDevicePwdViewController::datePickerView(ZQdatePicker *, const std::string &date) {
  dateLable->setText(QString::fromStdString(date));
}

void ZQOtherReSetDevicePwdViewController::sureButtonClick() {
  const std::string serial = DiviceList->text().toStdString();
  const std::string problem =
      zqdevices::zqRecoverySendProblem(QMTKNetworkUtil::currentNetworkStatus(), serial);
  if (!problem.empty()) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(text(problem).toStdString());
    return;
  }
  const QDate day = datePicker->datePicker->date();
  QMTKProgressHUD::showLoading();
  QPointer<ZQOtherReSetDevicePwdViewController> self(this);
  zqdevices::zqRequestPasswordBySerial(
      serial, zqdevices::zqRecoveryDateText(day.year(), day.month(), day.day()),
      [self](const ZQRecoveryStep &step) {
        if (!self) {
          QMTKProgressHUD::dismiss();
          return;
        }
        self->apply(step);
      });
}

// ------------------------------------------------- sending to phone or mail

ZQShowPhoneViewController::ZQShowPhoneViewController(QWidget *parent)
    : ZQRecoveryColumnScreen(parent) {}

void ZQShowPhoneViewController::openWith(const ZQShowPhoneInput &input) {
  phoneString = QString::fromStdString(input.phoneString);
  isPhone = input.contact == ZQRecoveryContact::Phone;
  dataString = QString::fromStdString(input.dataString);
  currentString = QString::fromStdString(input.currentString);
}

void ZQShowPhoneViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("找回设备密码");
  backToRoot();
  sendPhoneLabel =
      addLabel("sendPhoneLabel", localizedText(isPhone ? "密码将以短信的形式发送给已绑定的手机号"
                                                       : "密码将以邮件的形式发送给已绑定的邮箱"));
  zqSetRole(sendPhoneLabel, "listDetail");
  phoneLabel = addLabel("phoneLabel", phoneString);
  phoneLabel->setAlignment(Qt::AlignCenter);
  phoneLabel->setStyleSheet(
      ZQKitStyle::sheet("font-size: $displaySize; color: %1;")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  descriptionLabel = addLabel(
      "descriptionLabel", localizedText("点击获取密码后，请注意查收，并使用收到的密码登录设备"));
  zqSetRole(descriptionLabel, "hint");
  getPwdButton = addButton("getPwdButton", "获取密码");
  getPwdButton->setEnabled(true);
  connect(getPwdButton, &QPushButton::clicked, this, [this] { getPwdButtonClick(); });
}

void ZQShowPhoneViewController::getPwdButtonClick() {
  QMTKProgressHUD::showLoading();
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  QPointer<ZQShowPhoneViewController> self(this);
  zqdevices::zqRequestPasswordSent(dataString.toStdString(), currentString.toStdString(), isPhone,
                                   [self, phone = isPhone, data = dataString,
                                    current = currentString](const ZQRecoveryStep &step) {
                                     if (!self) {
                                       QMTKProgressHUD::dismiss();
                                       return;
                                     }
                                     // A failure page offers to send again.
                                     self->apply(step, resultAfter(step, phone, data, current));
                                   });
}

// ------------------------------------------------------- showing the password

ZQShowDevicePwdViewController::ZQShowDevicePwdViewController(QWidget *parent)
    : ZQRecoveryColumnScreen(parent) {}

void ZQShowDevicePwdViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn("找回设备密码");
  backToRoot();
  titleLable = navigationTitleLabel;
  titlepwd = addLabel("titlepwd", resultString);
  titlepwd->setAlignment(Qt::AlignCenter);
  zqSetRole(titlepwd, "listHeading");
  passwd = addLabel("passwd", passwdString);
  passwd->setAlignment(Qt::AlignCenter);
  passwd->setTextInteractionFlags(Qt::NoTextInteraction);
  passwd->setStyleSheet(ZQKitStyle::sheet("font-size: $glyphSize; color: %1;")
                            .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  ZQLabelCopy::setIsCopyable(passwd, true);
  ZQLabelCopy::attachTapHandler(passwd);
}

// ---------------------------------------------------------------- registries

void registerDevicePwdRecoveryScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQOtherReSetDevicePwdViewController",
                      [] { return new ZQOtherReSetDevicePwdViewController; });
  ScreenRegistry::add("ZQShowPhoneViewController", [] { return new ZQShowPhoneViewController; });
  ScreenRegistry::add("ZQShowDevicePwdViewController",
                      [] { return new ZQShowDevicePwdViewController; });
}
