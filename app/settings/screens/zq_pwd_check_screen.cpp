#include "app/settings/screens/zq_pwd_check_screen.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/main_queue.h"

ZQPwdCheckScreen::ZQPwdCheckScreen(QWidget *parent) : ZQAppLockScreen(parent) {}

ZQPwdCheckScreen::~ZQPwdCheckScreen() = default;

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
  // The first tick runs at once, then one a second while the screen lives.
  QPointer<ZQPwdCheckScreen> self(this);
  platform::mainQueue()->async([self] {
    if (self) self->checkCanSendCheckCode();
  });
}

void ZQPwdCheckScreen::checkCanSendCheckCode() {
  rule_->tick();
  scheduleTick();
}

void ZQPwdCheckScreen::scheduleTick() {
  QPointer<ZQPwdCheckScreen> self(this);
  platform::mainQueue()->after(1.0, [self] {
    if (self) self->checkCanSendCheckCode();
  });
}

void ZQPwdCheckScreen::showLoginPasswdErrorview() {
  const ZQAppLockRule::Message m = rule_->message();
  QMTKToast::showErrorWithText(
      ZQAppLockRule::format(localizedText(m.key.c_str()).toStdString(), m.value));
}

bool ZQPwdCheckScreen::admitTry() {
  if (rule_->admit()) return true;
  showLoginPasswdErrorview();
  return false;
}

bool ZQPwdCheckScreen::judge(const std::string &secret) {
  if (secret_->matches(secret)) {
    rule_->recordMatch();
    report(true);
    return true;
  }
  rule_->recordMismatch();
  showLoginPasswdErrorview();
  report(false);
  return false;
}
