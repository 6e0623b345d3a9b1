// The shots of the sign-up and the password recovery, one per step, each on
// a settings store of the shots' own with a code asked just now.
#include <QDir>
#include <QTemporaryDir>

#include "app/account/shots/account_shots.h"
#include "app/account/screens/zq_account_code_view_controller.h"
#include "app/account/screens/zq_account_password_view_controller.h"
#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"
#include "app/account/screens/zq_account_form_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Each member needs the one above it: the settings file is in the folder, and the store works on
// the settings. Reordering them would use a member before it is built.
struct SignUpShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

SignUpShotStore &signUpShotStore() {
  // Built when the first shot asks for it and destroyed at program exit, which also removes the
  // temporary folder.
  static SignUpShotStore shots;
  return shots;
}

// One step in a stack, opened with its opener's input, then put in its
// state by `fill`.
template <class Input>
QWidget *signUpShot(int64_t appModel, const Input &input,
                    const std::function<void(platform::ui::ViewController *)> &fill) {
  // The store is filled and put in use before ZQOpen runs, so the screen already finds its app
  // model and send time while it is being built.
  ZQAppStorage &store = signUpShotStore().store;
  store.writeAppModel(appModel);
  store.saveIsOKWholePeocessFlag(false);
  // Taken anew for each shot, so a step that counts from the last code does not start from an
  // earlier shot's time.
  store.saveLastSendSmsCodeTime(zqAccountNow());
  ZQPublicUtil::useStorage(&store);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  // The type of the input decides which screen is made. Only the base type comes back, which is
  // why the fill functions below cast it.
  platform::ui::ViewController *screen = ZQOpen(input);
  nav->pushViewController(screen, false);
  zqkit::setKeyWindow(nav);
  nav->show();
  // Runs after the push and the show, when the fields exist. An empty function, as the first
  // recovery step passes, leaves the screen as its input opened it.
  if (fill) fill(screen);
  // The key window and the storage are cleared before the stack goes to the caller, so a screen
  // must have read what it needs from the store by now.
  zqkit::setKeyWindow(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

// Types into whichever field the step currently uses, phone or e-mail. Only the sign-up step has
// the agree button, so on another first step the second cast gives null and just the text is set.
// A screen of a different kind is left alone.
void typeAndAgree(platform::ui::ViewController *screen, const char *text) {
  auto *one = dynamic_cast<ZQAccountStepOneViewController *>(screen);
  if (!one) return;
  one->currentField()->setText(text);
  if (auto *signUp = dynamic_cast<ZQcloudSignUpDomesticStepOneViewController *>(screen))
    signUp->agreeButton->click();
}

// Shared by the sign-up and the recovery code steps. The cast goes to their common base, and a
// screen that is not a code step stays unchanged.
void typeCode(platform::ui::ViewController *screen) {
  if (auto *code = dynamic_cast<ZQAccountCodeViewController *>(screen))
    code->codeTextFild->setText("4821");
}

// Used for both password steps in the same way, through their common base class.
void typePassword(platform::ui::ViewController *screen) {
  if (auto *set = dynamic_cast<ZQAccountPasswordViewController *>(screen))
    set->passwordField->setText("abc12345");
}

}  // namespace

// Model 1 is used for the domestic sign-up steps and model 3 for the foreign phone, the e-mail and
// the recovery. typeAndAgree needs a text as well as the screen, so it is wrapped in a lambda,
// while typeCode and typePassword fit the fill parameter directly.
void registerSignUpShots() {
  ShotRegistry::add(Shot{"account.signup.step-one.phone", [] {
                           return signUpShot(1, ZQSignUpStepOneInput{ZQAccountContact::Phone},
                                             [](auto *s) { typeAndAgree(s, "138 0013 8000"); });
                         }});
  ShotRegistry::add(Shot{"account.signup.step-one.foreign-phone", [] {
                           // The country code travels in the input, so the typed number leaves it
                           // out: 7700900123, not 447700900123.
                           return signUpShot(
                               3, ZQSignUpStepOneInput{ZQAccountContact::Phone, "GB", "+44"},
                               [](auto *s) { typeAndAgree(s, "7700900123"); });
                         }});
  ShotRegistry::add(Shot{"account.signup.step-one.email", [] {
                           return signUpShot(3, ZQSignUpStepOneInput{ZQAccountContact::Email},
                                             [](auto *s) { typeAndAgree(s, "ann@mail.example"); });
                         }});
  ShotRegistry::add(Shot{"account.signup.step-two.counting-down", [] {
                           // The account is handed over as plain digits, 13800138000, while the
                           // first step's field shows it grouped. Designated initializers must
                           // keep the order in which the struct declares its members.
                           return signUpShot(1,
                                             ZQSignUpCodeInput{.contact = ZQAccountContact::Phone,
                                                               .account = "13800138000",
                                                               .timeNumber = 59},
                                             typeCode);
                         }});
  ShotRegistry::add(Shot{"account.signup.step-three", [] {
                           // The token is given directly in the input, so the step opens without a
                           // code having been checked.
                           return signUpShot(
                               1, ZQSignUpPasswordInput{.account = "13800138000", .token = "proof"},
                               typePassword);
                         }});
  ShotRegistry::add(Shot{"account.recovery.step-one", [] {
                           // The number, code and country all come from the input, so nothing is
                           // typed afterwards.
                           return signUpShot(
                               3,
                               ZQForgotPasswordStepOneInput{.contact = ZQAccountContact::Phone,
                                                            .phoneText = "7700900123",
                                                            .phoneCode = "+44",
                                                            .countryName = "United Kingdom"},
                               nullptr);
                         }});
  ShotRegistry::add(Shot{"account.recovery.code", [] {
                           return signUpShot(
                               3,
                               ZQForgotPasswordCodeInput{.contact = ZQAccountContact::Phone,
                                                         .account = "7700900123",
                                                         .phoneCode = "+44",
                                                         .timeNumber = 59},
                               typeCode);
                         }});
  ShotRegistry::add(Shot{"account.recovery.new-password", [] {
                           // The number and its country code are passed apart here too, as in the
                           // recovery code step.
                           return signUpShot(
                               3,
                               ZQForgotPasswordSetInput{
                                   .account = "7700900123", .phoneCode = "+44", .token = "proof"},
                               typePassword);
                         }});
}
