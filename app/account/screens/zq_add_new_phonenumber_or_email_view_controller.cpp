// The last step of the contact change: the code sent to the new contact,
// its re-send after the wait, and the bind.
#include <QMessageBox>
#include <QPointer>

#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/zq_code_wait.h"
#include "app/cloud/zq_account_api.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"

using zqaccountpage::nowSeconds;
using zqaccountpage::storage;
using zqaccountpage::text;

namespace {

// Gives an empty string when no user record is stored, so callers can pass the result on without a
// check.
std::string storedPhoneCode() {
  auto user = storage().readUserInfo();
  return user ? user->phoneCode : std::string();
}

}  // namespace

// mobilePhoneNumberString has to be set before this runs: the label that shows the new contact is
// filled here once and isn't refreshed by loadData.
void ZQAddNewPhonenumberOrEmailViewController::initViews() {
  ZQBaseViewController::initViews();
  installColumn(titleKey().toUtf8().constData());
  // This drops every connection from the back button to this page, so a click runs only the
  // confirmation connected below and doesn't leave the screen at once.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onBackButtonClicked(); });
  const ZQAccountKind mode = kind();
  tipLable = addLabel("tipLable", text(mode == ZQAccountKind::Email ? "已将验证码发送到邮箱"
                                                                    : "已将验证码发送到手机"));
  mobilePhoneNumber = addLabel(
      "mobilePhoneNumber", QString::fromStdString(zqAccountShown(
                               mode, mobilePhoneNumberString.toStdString(), storedPhoneCode())));
  mobilePhoneNumber->setStyleSheet(
      ZQKitStyle::sizedText(themeColorWithName("navigation.backgroundcolor.portrait").name(), 16));
  addCodeRow();
  connect(codeButton, &QPushButton::clicked, this, [this] { onGetCodeButtonClick(); });
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClicked(); });
}

void ZQAddNewPhonenumberOrEmailViewController::loadData() {
  ZQBaseViewController::loadData();
  // The wait runs from the stored send time, so one begun on the step
  // before carries on here.
  startCountdown(zqCodeWait(storage().readModifyPhoneLastSendSmsCodeTime(), nowSeconds()));
}

// Sends the code again to the contact held from the step before, not to anything typed here. The
// kind picks the check, zqAccountSentLater turns the held text into the phone and e-mail fields of
// the request, and a successful reply starts a new wait.
void ZQAddNewPhonenumberOrEmailViewController::onGetCodeButtonClick() {
  const ZQAccountKind mode = kind();
  const std::string held = mobilePhoneNumberString.toStdString();
  const bool valid = mode == ZQAccountKind::Email ? ZQVerifyInputUtil::verifyEmail(held)
                     : mode == ZQAccountKind::ForeignPhone
                         ? ZQVerifyInputUtil::verifyForeignPhone(held)
                         : ZQVerifyInputUtil::verifyMobile(held);
  // Leaves before the loading indicator appears, so there is nothing to dismiss on this path.
  if (!valid) return;
  const ZQAccountSent sent = zqAccountSentLater(mode, held, storedPhoneCode());
  QMTKProgressHUD::showLoading();
  // The reply can come after the screen has been closed. The QPointer turns null when the screen
  // is destroyed, which the callback tests before touching any widget.
  QPointer<ZQAddNewPhonenumberOrEmailViewController> self(this);
  zqaccount::ZQHttpsApi::getCodeWithMobile(
      sent.phone, true, sent.email, progressHudErrorHandler, [self](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        QMTKToast::showWithText(text("验证码已发送").toStdString());
        // Stored before the test of self, so the wait also counts when the screen was closed
        // during the request; loadData picks it up from this time when the step is opened again.
        storage().saveModifyPhoneLastSendSmsCodeTime(nowSeconds());
        if (!self) return;
        self->codeTextFild->setFocus();
        // The code has just been sent, so the countdown starts from a fixed 59 instead of being
        // worked out from the stored time as in loadData.
        self->startCountdown(59);
      });
}

// Binds the new contact with the typed code. A code that fails the check ends the method silently;
// after a successful reply the stored user record is brought in line with the server's answer and
// the account section is opened.
void ZQAddNewPhonenumberOrEmailViewController::onNextButtonClicked() {
  const std::string code = codeTextFild->text().toStdString();
  if (!ZQVerifyInputUtil::verifyCode(code)) return;
  const ZQAccountKind mode = kind();
  const std::string held = mobilePhoneNumberString.toStdString();
  const ZQAccountSent sent = zqAccountSentLater(mode, held, storedPhoneCode());
  QMTKProgressHUD::showLoading();
  QPointer<ZQAddNewPhonenumberOrEmailViewController> self(this);
  zqaccount::ZQHttpsApi::modifyPhoneOrEmail(
      sent.phone, sent.email, code, progressHudErrorHandler,
      [self, mode, sent, held](const QMTKHttpResponse &) {
        QMTKProgressHUD::dismiss();
        ZQAppStorage &store = storage();
        auto user = store.readUserInfo();
        if (user) {
          // The cleaning is given the record as it was before the change, and the write further
          // down is given the changed copy, so this call has to stay ahead of the edits.
          store.cleanServerAddressWithUserInfoBean(*user);
          // The edits go into a copy, so the record just read stays as it was until writeUserInfo
          // replaces it.
          auto changed = std::make_shared<ZQUserInfoBean>(*user);
          if (mode == ZQAccountKind::Email) {
            changed->email = sent.email;
          } else {
            changed->mobile = sent.phone;
            // A foreign number is kept in two more forms, without and with its calling code. With
            // phoneCode "44" and held "7700900123", phoneForeignNoCode becomes "7700900123" and
            // phoneForeignCode "44 7700900123".
            if (mode == ZQAccountKind::ForeignPhone) {
              changed->phoneForeignNoCode = held;
              changed->phoneForeignCode = changed->phoneCode + " " + held;
            }
          }
          store.writeUserInfo(changed);
          store.writeServerAddressWithUserInfoBean(*changed);
        }
        store.saveIsOKWholePeocessFlag(true);
        // Everything that must be stored is done above, whether or not the screen still exists;
        // only the navigation below needs it.
        if (!self) return;
        auto *nav = dynamic_cast<ZQBaseNavigationController *>(self->navigationController());
        // The section is created before the navigation controller is known to be there. The jump
        // hands it over; otherwise it is deleted here, which does nothing for a null page.
        auto *page = ZQOpen(ZQCloudAccountSectionInput{});
        if (nav && page)
          nav->jumpToNextViewController(page);
        else
          delete page;
      });
}

// Asks before leaving. The page is popped only from the handler of the yes button; the other
// button has no handler, so choosing it just closes the question and the page stays.
void ZQAddNewPhonenumberOrEmailViewController::onBackButtonClicked() {
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("showAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(text("确定返回并重新开始？"));
  alert->addButton(text("否"), QMessageBox::RejectRole)->setObjectName("noButton");
  QPushButton *yes = alert->addButton(text("是"), QMessageBox::AcceptRole);
  yes->setObjectName("yesButton");
  QPointer<ZQAddNewPhonenumberOrEmailViewController> self(this);
  connect(yes, &QPushButton::clicked, this, [self] {
    if (self && self->navigationController())
      self->navigationController()->popViewControllerAnimated(true);
  });
  // open() returns at once instead of waiting for an answer, so the alert must live on the heap
  // and delete itself when closed.
  alert->open();
}
