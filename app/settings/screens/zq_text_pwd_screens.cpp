/*
 * Builds the screens that set, reset and check the numeric lock code. The two form screens stack
 * their fields and button with addCodeField and addOkButton, have zqtextpwd judge the pair of
 * entries and share finish, which stores an accepted code and closes the screen, or shows a
 * message and empties the fields. The check screen first asks admitTry, waits half a second, sorts
 * out empty and overlong entries and only then calls judge; report hands a result to the delegate.
 * All three take their fields from zqLockCodeField and limit them with zqLimitLockCode.
 */
#include "app/settings/screens/zq_text_pwd_screens.h"

#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/zq_app_lock_secret.h"
#include "app/shell/screens/zq_pwd_check_delegates.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_change_filter.h"

namespace {

constexpr int kTextPwdFieldHeight = 44;
constexpr int kTextPwdButtonHeight = 40;
constexpr int kTextPwdMargin = 20;

std::string textPwdOf(const QLineEdit *field) { return field->text().toStdString(); }

}  // namespace

void zqStyleLockOkButton(QPushButton *button) {
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setFixedHeight(kTextPwdButtonHeight);
  // arg replaces both %1 marks with the theme colour, so a press does not change the background;
  // the disabled state has its own colours.
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: %1; color: $white; border-radius: $buttonRadius;"
                        " font-size: $buttonSize; }"
                        "QPushButton:pressed { background: %1; }"
                        "QPushButton:disabled { background: $line; color: $faint; }")
          .arg(theme));
}

QLineEdit *zqLockCodeField(QWidget *parent, const char *objectName, const char *placeholderKey) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(objectName);
  field->setEchoMode(QLineEdit::Password);
  // These are hints to the input method and reject nothing themselves; zqLimitLockCode does the
  // refusing.
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
  field->setPlaceholderText(localizedText(placeholderKey));
  field->setFixedHeight(kTextPwdFieldHeight);
  zqSetRole(field, "formField");
  return field;
}

// Two guards work together. The filter tests only where a change starts: with 12345 in the field,
// pasting 6789 at position 5 passes, as 5 is below 6, and the field briefly holds nine digits. The
// textChanged handler then cuts it to 123456. With six digits and the cursor at the end, the
// position is 6 and the key is refused.
void zqLimitLockCode(QLineEdit *field) {
  // Digits only, as every field of the lock says, and nothing typed from
  // the seventh place on; a longer paste is cut to six.
  platform::ui::TextChangeFilter::install(
      field, [field](int position, int, const QString &replacement) {
        // Cut only what is over: setting the same text again would drop
        // the selection that a select-all and delete is about to clear.
        if (field->text().size() > zqtextpwd::kMaxDigits)
          field->setText(field->text().left(zqtextpwd::kMaxDigits));
        return zqtextpwd::checkIsHaveNumAndLetter(replacement.toStdString()) &&
               position < zqtextpwd::kMaxDigits;
      });
  // setText fires textChanged again; the second run finds six characters and stops, so this does
  // not loop. The field is also the context object, so the connection ends with it.
  QObject::connect(field, &QLineEdit::textChanged, field, [field] {
    if (field->text().size() > zqtextpwd::kMaxDigits)
      field->setText(field->text().left(zqtextpwd::kMaxDigits));
  });
}

// ------------------------------------------------------- set and reset

ZQTextPwdFormScreen::ZQTextPwdFormScreen(QWidget *parent) : ZQBaseViewController(parent) {}

bool ZQTextPwdFormScreen::checkIsHaveNumAndLetter(const QString &text) {
  return zqtextpwd::checkIsHaveNumAndLetter(text.toStdString());
}

void ZQTextPwdFormScreen::textFieldDidChange(QLineEdit *field) {
  if (field->text().size() > zqtextpwd::kMaxDigits)
    field->setText(field->text().left(zqtextpwd::kMaxDigits));
}

// The first call creates content, so addOkButton must come after at least one field. nextY_ is the
// running top: two fields land at 30 and 30 + 44 + 14 = 88, leaving 146, and the button goes to
// 146 + 16 = 162.
QLineEdit *ZQTextPwdFormScreen::addCodeField(const char *objectName, const char *placeholderKey) {
  if (!content) {
    content = new QWidget(this);
    content->setObjectName("content");
    nextY_ = 30;
  }
  QLineEdit *field = zqLockCodeField(content, objectName, placeholderKey);
  field->move(kTextPwdMargin, nextY_);
  nextY_ += kTextPwdFieldHeight + 14;
  zqLimitLockCode(field);
  return field;
}

void ZQTextPwdFormScreen::addOkButton() {
  okButton = new QPushButton(localizedText("确定"), content);
  okButton->setObjectName("okButton");
  zqStyleLockOkButton(okButton);
  nextY_ += 16;
  okButton->move(kTextPwdMargin, nextY_);
}

void ZQTextPwdFormScreen::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar())
    if (auto m = currentNavigationBarMetrics(this))
      bar->setMetrics(m->height, m->sideInset, m->sideInset);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!content) return;
  // Read only after the bar metrics are set and the base layout has run, so the content is placed
  // from current values.
  const int top = contentTop();
  content->setGeometry(0, top, width(), std::max(0, height() - top));
  // Direct children only: a line edit's own inner widgets, such as its clear button, must keep
  // their size. Heights stay as they were fixed; only the width follows the screen.
  for (QWidget *child : content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->resize(width() - 2 * kTextPwdMargin, child->height());
}

// The second field's text is what gets stored. Success returns with the fields untouched; a
// refused pair or a failed store falls through to the end and empties both, so the user enters the
// code twice again.
void ZQTextPwdFormScreen::finish(zqtextpwd::NewCode outcome, QLineEdit *first, QLineEdit *second) {
  if (outcome == zqtextpwd::NewCode::Accepted) {
    ZQAppLockSecret secret(ZQPublicUtil::storage());
    if (secret.store(ZQAppLockSecret::kNumeric, textPwdOf(second))) {
      QMTKToast::showWithText(localizedText("数字密码设置成功！").toStdString());
      if (platform::ui::NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
      return;
    }
    QMTKToast::showErrorWithText(localizedText("未知错误").toStdString());
  } else {
    QMTKToast::showWithText(localizedText(zqtextpwd::newCodeToastKey(outcome)).toStdString());
  }
  first->clear();
  second->clear();
}

ZQModifyTextPasswordViewController::ZQModifyTextPasswordViewController(QWidget *parent)
    : ZQTextPwdFormScreen(parent) {}

void ZQModifyTextPasswordViewController::initViews() {
  ZQTextPwdFormScreen::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("设置数字密码"));
  pwd1TextField = addCodeField("pwd1TextField", "请输入1-6位数字密码");
  pwd2TextField = addCodeField("pwd2TextField", "请再次输入密码");
  addOkButton();
  connect(pwd1TextField, &QLineEdit::returnPressed, this, [this] { pwd2TextField->setFocus(); });
  connect(pwd2TextField, &QLineEdit::returnPressed, this, [this] { onClickOkButton(); });
  connect(okButton, &QPushButton::clicked, this, [this] { onClickOkButton(); });
  pwd1TextField->setFocus();
}

void ZQModifyTextPasswordViewController::onClickOkButton() {
  finish(zqtextpwd::judgeNewCode(textPwdOf(pwd1TextField), textPwdOf(pwd2TextField)), pwd1TextField,
         pwd2TextField);
}

ZQReSetTextPasswordProtectionViewController::ZQReSetTextPasswordProtectionViewController(
    QWidget *parent)
    : ZQTextPwdFormScreen(parent) {}

void ZQReSetTextPasswordProtectionViewController::initViews() {
  ZQTextPwdFormScreen::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("重置数字密码"));
  pwdTextField = addCodeField("pwdTextField", "请输入1-6位数字密码");
  reNewPwdTextField = addCodeField("reNewPwdTextField", "请再次输入密码");
  pwdTextField->setClearButtonEnabled(true);
  reNewPwdTextField->setClearButtonEnabled(true);
  addOkButton();
  // Return submits from either field here, while on the set screen Return in the first field only
  // moves the focus to the second. Pressed too early, it sends an empty second entry to
  // judgeResetCode.
  connect(pwdTextField, &QLineEdit::returnPressed, this, [this] { onClickOKButton(); });
  connect(reNewPwdTextField, &QLineEdit::returnPressed, this, [this] { onClickOKButton(); });
  connect(okButton, &QPushButton::clicked, this, [this] { onClickOKButton(); });
}

void ZQReSetTextPasswordProtectionViewController::clearTextFild() {
  pwdTextField->clear();
  reNewPwdTextField->clear();
}

void ZQReSetTextPasswordProtectionViewController::onClickOKButton() {
  finish(zqtextpwd::judgeResetCode(textPwdOf(pwdTextField), textPwdOf(reNewPwdTextField)),
         pwdTextField, reNewPwdTextField);
}

// ---------------------------------------------------------- check screen

ZQTextPWDCheckViewController::ZQTextPWDCheckViewController(QWidget *parent)
    : ZQPwdCheckScreen(parent) {}

void ZQTextPWDCheckViewController::initViews() {
  ZQPwdCheckScreen::initViews();
  navigationTitleLabel->setText(localizedText("数字密码"));
  pwdTextField = zqLockCodeField(this, "pwdTextField", "请输入数字密码");
  zqLimitLockCode(pwdTextField);
  okButton = new QPushButton(localizedText("确定"), this);
  okButton->setObjectName("okButton");
  zqStyleLockOkButton(okButton);
  connect(pwdTextField, &QLineEdit::returnPressed, this, [this] { onClickOKButton(); });
  connect(okButton, &QPushButton::clicked, this, [this] { onClickOKButton(); });
}

void ZQTextPWDCheckViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar())
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  ZQPwdCheckScreen::viewDidLayoutSubviews();
  if (!pwdTextField) return;
  const int top = contentTop() + 30;
  pwdTextField->setGeometry(kTextPwdMargin, top, width() - 2 * kTextPwdMargin, kTextPwdFieldHeight);
  okButton->setGeometry(kTextPwdMargin, top + kTextPwdFieldHeight + 30,
                        width() - 2 * kTextPwdMargin, kTextPwdButtonHeight);
}

void ZQTextPWDCheckViewController::onClickOKButton() {
  // A try that is not admitted drops the entry; nothing is scheduled or judged.
  if (!admitTry()) {
    pwdTextField->clear();
    return;
  }
  // The screen may be destroyed during the half second, so the task holds a QPointer, which is
  // null by then, instead of a bare this. The field is read when the delay ends, not at the click.
  QPointer<ZQTextPWDCheckViewController> self(this);
  platform::mainQueue()->after(0.5, [self] {
    if (self) self->judgeEntry();
  });
}

void ZQTextPWDCheckViewController::judgeEntry() {
  // Copied out first because the field is cleared before judge runs. Empty and overlong entries
  // end in the switch with their own message and never reach judge.
  const std::string entry = textPwdOf(pwdTextField);
  switch (zqtextpwd::judgeEntry(entry)) {
    case zqtextpwd::Entry::Empty:
      QMTKToast::showWithText(localizedText("密码不能为空，请重新输入！").toStdString());
      pwdTextField->clear();
      return;
    case zqtextpwd::Entry::TooLong:
      QMTKToast::showWithText(localizedText("密码长度错误，请重新输入！").toStdString());
      pwdTextField->clear();
      return;
    case zqtextpwd::Entry::Judge: break;
  }
  // The field is emptied whatever the outcome: a match closes the screen.
  pwdTextField->clear();
  judge(entry);
}

void ZQTextPWDCheckViewController::report(bool passed) {
  // A delegate that is null or does not implement this interface fails the cast, and the result is
  // dropped without notice.
  if (auto *d = dynamic_cast<ZQTextPWDCheckDelegate *>(delegate_.data()))
    d->onTextPWDCheckResult(passed, this);
}
