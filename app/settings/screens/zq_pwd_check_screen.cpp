/*
 * Holds what the password check screens share: whether a try is allowed, whether it is right and
 * what follows. ZQAppLockRule keeps the count of tries and is ticked once a second,
 * ZQAppLockSecret compares, and the result goes out through report(). If the stored password
 * cannot be read, tries are answered with a message and not counted. The way out is then the
 * forgotten-password button, which clears the app's data and exits. initData() has to run first,
 * since the other methods use the rule and the secret without a null check.
 */
#include "app/settings/screens/zq_pwd_check_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/zq_app_reset.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/secure_store.h"

namespace {

constexpr int kForgotHeight = 36;
constexpr int kForgotBottom = 24;
constexpr int kCannotCheckHeight = 84;

const char *const kCannotCheckKey =
    "无法验证密码：密码的验证信息已无法读取（应用的密钥文件已损坏或丢失），输入的密码无法判断对错。"
    "请点击“忘记密码？”清除本应用的数据后重新开始。";

}  // namespace

ZQPwdCheckScreen::ZQPwdCheckScreen(QWidget *parent) : ZQAppLockScreen(parent) {}

ZQPwdCheckScreen::~ZQPwdCheckScreen() = default;

// May be called before the bar exists: the value is kept and initViews() applies it.
void ZQPwdCheckScreen::setIsShowBackButton(bool shown) {
  isShowBackButton_ = shown;
  if (navigationBar()) navigationBar()->backButton->setVisible(shown);
}

void ZQPwdCheckScreen::initData() {
  ZQAppLockScreen::initData();
  rule_ = std::make_unique<ZQAppLockRule>(ZQPublicUtil::storage());
  secret_ = std::make_unique<ZQAppLockSecret>(ZQPublicUtil::storage());
}

void ZQPwdCheckScreen::initViews() {
  ZQAppLockScreen::initViews();
  installNavigationBar();
  navigationBar()->backButton->setVisible(isShowBackButton_);
  forgotButton_ = new QPushButton(localizedText("忘记密码？"), this);
  forgotButton_->setObjectName("forgotButton");
  forgotButton_->setFlat(true);
  forgotButton_->setCursor(Qt::PointingHandCursor);
  forgotButton_->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: $themeBlue;"
                        " font-size: $bodySize; }"));
  connect(forgotButton_, &QPushButton::clicked, this, [this] { onForgotClick(); });
  // Decided once for the label, when the views are built; judge() asks again for each try.
  if (cannotCheck()) {
    cannotCheckLabel_ = new QLabel(localizedText(kCannotCheckKey), this);
    cannotCheckLabel_->setObjectName("cannotCheckLabel");
    cannotCheckLabel_->setWordWrap(true);
    cannotCheckLabel_->setAlignment(Qt::AlignCenter);
    cannotCheckLabel_->setStyleSheet(ZQKitStyle::sheet(
        "QLabel { color: $alertRed; font-size: $bodySize; background: transparent; }"));
  }
  // The first tick runs at once, then one a second while the screen lives.
  QPointer<ZQPwdCheckScreen> self(this);
  // Queued, so it can run after the screen is gone; the guarded pointer then turns it into
  // nothing.
  platform::mainQueue()->async([self] {
    if (self) self->checkCanSendCheckCode();
  });
}

void ZQPwdCheckScreen::viewDidLayoutSubviews() {
  ZQAppLockScreen::viewDidLayoutSubviews();
  // A layout pass can come before initViews() has made the button.
  if (!forgotButton_) return;
  // Placed from the bottom up: at a height of 667 the button starts at 607 and the label, 84 high,
  // at 523.
  forgotButton_->setGeometry(0, height() - kForgotHeight - kForgotBottom, width(), kForgotHeight);
  // Keeps the button above views that were added after it, so it can still be pressed.
  forgotButton_->raise();
  if (cannotCheckLabel_) {
    cannotCheckLabel_->setGeometry(20, forgotButton_->y() - kCannotCheckHeight, width() - 40,
                                   kCannotCheckHeight);
    cannotCheckLabel_->raise();
  }
}

void ZQPwdCheckScreen::onForgotClick() {
  auto *box = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("忘记密码"),
      localizedText(
          "清除本应用的数据后即可重新使用：已添加的设备、收藏夹、抓拍的图片和录像、"
          "各项设置以及云账号的登录都将被清除，无法恢复。应用将退出，再次打开后重新开始。"),
      1, this, localizedText("取消"), nullptr, localizedText("清除数据并退出"), [] {
        // The app exits only after a successful clearing. On failure it keeps running with a
        // message, and the person can try again.
        if (!ZQAppReset::clearNow(platform::Paths::appHome(),
                                  platform::SecureStore::defaultFolder())) {
          QMTKToast::showErrorWithText(localizedText("清除失败，请重试").toStdString());
          return;
        }
        ZQVersionCheckUtil::sharedInstance()->exitApplication();
      });
  if (!box) return;
  box->setObjectName("forgotPasswordAlert");
  // Clearing cannot be undone: Enter (and the focus) keep the data, and
  // only a deliberate press clears it.
  for (QAbstractButton *b : box->buttons())
    if (box->buttonRole(b) == QMessageBox::AcceptRole)
      box->addButton(b, QMessageBox::DestructiveRole);
  // setDefaultButton() takes a QPushButton while the box returns the general button type, hence
  // the cast.
  if (auto *cancel = qobject_cast<QPushButton *>(box->cancelButton())) {
    box->setDefaultButton(cancel);
    cancel->setFocus(Qt::PopupFocusReason);
  }
}

void ZQPwdCheckScreen::checkCanSendCheckCode() {
  rule_->tick();
  scheduleTick();
}

// Each tick arranges the next one, so the chain ends by itself once the screen is destroyed and
// needs no cancelling.
void ZQPwdCheckScreen::scheduleTick() {
  QPointer<ZQPwdCheckScreen> self(this);
  platform::mainQueue()->after(1.0, [self] {
    if (self) self->checkCanSendCheckCode();
  });
}

// The rule supplies a text key and a number for its present state, so this has to be called after
// the rule has taken in the latest try.
void ZQPwdCheckScreen::showLoginPasswdErrorview() {
  const ZQAppLockRule::Message m = rule_->message();
  QMTKToast::showErrorWithText(
      ZQAppLockRule::format(localizedText(m.key.c_str()).toStdString(), m.value));
}

// A refusal is explained to the person here, so a caller only has to stop on false.
bool ZQPwdCheckScreen::admitTry() {
  if (rule_->admit()) return true;
  showLoginPasswdErrorview();
  return false;
}

// False has two meanings: a wrong secret, which is counted and reported, and one that could not be
// checked, which is neither.
bool ZQPwdCheckScreen::judge(const std::string &secret) {
  // Nothing to judge against: a try is neither right nor wrong, and
  // counting it would lock the person out for a damage of the store.
  if (cannotCheck()) {
    QMTKToast::showErrorWithText(localizedText(kCannotCheckKey).toStdString());
    return false;
  }
  if (secret_->matches(secret)) {
    // The rule is updated before the report, because the receiver may take this screen off the
    // stack. No member is used after report().
    rule_->recordMatch();
    report(true);
    return true;
  }
  rule_->recordMismatch();
  // Shown after the mismatch is recorded, so the message already includes this try.
  showLoginPasswdErrorview();
  report(false);
  return false;
}
