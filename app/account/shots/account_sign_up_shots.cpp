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
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

struct SignUpShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

SignUpShotStore &signUpShotStore() {
  static SignUpShotStore shots;
  return shots;
}

// One step in a stack, opened by identifier with its opener's inputs, then
// put in its state by `fill`.
QWidget *signUpShot(int64_t appModel, const char *identifier, const QVariantMap &inputs,
                    const std::function<void(platform::ui::ViewController *)> &fill) {
  ZQAppStorage &store = signUpShotStore().store;
  store.writeAppModel(appModel);
  store.saveIsOKWholePeocessFlag(false);
  store.saveLastSendSmsCodeTime(zqAccountNow());
  ZQPublicUtil::useStorage(&store);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  for (auto it = inputs.begin(); it != inputs.end(); ++it)
    screen->setProperty(it.key().toUtf8().constData(), it.value());
  nav->pushViewController(screen, false);
  zqkit::setKeyWindow(nav);
  nav->show();
  if (fill) fill(screen);
  zqkit::setKeyWindow(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

void typeAndAgree(platform::ui::ViewController *screen, const char *text) {
  auto *one = dynamic_cast<ZQAccountStepOneViewController *>(screen);
  if (!one) return;
  one->currentField()->setText(text);
  if (auto *signUp = dynamic_cast<ZQcloudSignUpDomesticStepOneViewController *>(screen))
    signUp->agreeButton->click();
}

void typeCode(platform::ui::ViewController *screen) {
  if (auto *code = dynamic_cast<ZQAccountCodeViewController *>(screen))
    code->codeTextFild->setText("4821");
}

void typePassword(platform::ui::ViewController *screen) {
  if (auto *set = dynamic_cast<ZQAccountPasswordViewController *>(screen))
    set->passwordField->setText("abc12345");
}

}  // namespace

void registerSignUpShots() {
  ShotRegistry::add(Shot{"account.signup.step-one.phone", [] {
                           return signUpShot(1, "ZQcloudSignUpDomesticStepOneViewController",
                                             {{"isEmailType", false}},
                                             [](auto *s) { typeAndAgree(s, "138 0013 8000"); });
                         }});
  ShotRegistry::add(
      Shot{"account.signup.step-one.foreign-phone", [] {
             return signUpShot(
                 3, "ZQcloudSignUpDomesticStepOneViewController",
                 {{"isEmailType", false}, {"countryCodeStr", "GB"}, {"phoneCodeStr", "+44"}},
                 [](auto *s) { typeAndAgree(s, "7700900123"); });
           }});
  ShotRegistry::add(Shot{"account.signup.step-one.email", [] {
                           return signUpShot(3, "ZQcloudSignUpDomesticStepOneViewController",
                                             {{"isEmailType", true}},
                                             [](auto *s) { typeAndAgree(s, "ann@mail.example"); });
                         }});
  ShotRegistry::add(Shot{"account.signup.step-two.counting-down", [] {
                           return signUpShot(1, "ZQcloudSignUpDomesticStepTwoViewController",
                                             {{"mobilePhoneNumberString", "13800138000"},
                                              {"timeNumber", 59},
                                              {"isEmailType", false}},
                                             typeCode);
                         }});
  ShotRegistry::add(Shot{"account.signup.step-three", [] {
                           return signUpShot(1, "ZQcloudSignUpDomesticStepThreeViewController",
                                             {{"mobilePhoneNumberString", "13800138000"},
                                              {"vertifyResultGuid", "proof"}},
                                             typePassword);
                         }});
  ShotRegistry::add(Shot{"account.recovery.step-one", [] {
                           return signUpShot(3, "ZQCloudForgotPasswordStepOneViewController",
                                             {{"phoneTextStr", "7700900123"},
                                              {"phoneCodeStr", "+44"},
                                              {"countryNameStr", "United Kingdom"},
                                              {"isEmailType", false}},
                                             nullptr);
                         }});
  ShotRegistry::add(Shot{"account.recovery.code", [] {
                           return signUpShot(3, "ZQCloudForgotPasswordViewController",
                                             {{"mobilePhoneNumberString", "7700900123"},
                                              {"phoneCodeStr", "+44"},
                                              {"timeNumber", 59},
                                              {"isEmailType", false}},
                                             typeCode);
                         }});
  ShotRegistry::add(Shot{"account.recovery.new-password", [] {
                           return signUpShot(3, "ZQCloudForgetPasswdHSetPsdViewController",
                                             {{"mobilePhoneNumberString", "7700900123"},
                                              {"phoneCodeStr", "+44"},
                                              {"token", "proof"}},
                                             typePassword);
                         }});
}
