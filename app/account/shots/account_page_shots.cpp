// The account page of a phone and of an e-mail account, and its change
// screens, over a settings store of their own so that drawing them stores
// nothing in the user's.
#include <QLineEdit>
#include <QPushButton>

#include "app/account/shots/account_shots.h"
#include "app/account/screens/zq_cloud_account_view_controller.h"
#include "app/account/screens/zq_modify_cloud_password_view_controller.h"
#include "app/account/screens/zq_modify_contact_view_controllers.h"
#include "app/account/screens/zq_modify_user_name_view_controller.h"
#include "app/cloud/zq_account_storage.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

namespace {

// The scratch storage comes first because the app storage is built on its defaults. The
// constructor passes the key chain a null store; useAccount then gives it the scratch one.
struct PageShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  PageShotStore() { ZQKeyChain::useStore(nullptr); }
};

PageShotStore &pageShotStore() {
  // Never freed, because useAccount leaves global pointers to this store and a screen may still
  // use them while the program ends.
  static PageShotStore *const store = new PageShotStore;
  return *store;
}

// The store set up for one account; it stays in use while the shot draws.
void useAccount(bool email, int64_t appModel = 3) {
  // Points the key chain, the app storage and the account storage at the shared store and leaves
  // them there. Each shot in this file calls this function, so none shows the account of the one
  // before.
  PageShotStore &store = pageShotStore();
  ZQKeyChain::useStore(&store.scratch.keychain);
  ZQPublicUtil::useStorage(&store.storage);
  zqAccountUseStorage(&store.storage);
  store.storage.saveObject("AppleLanguages",
                           platform::Value(platform::Value::Array{std::string("zh-Hans")}));
  store.storage.writeAppModel(appModel);
  // The flag is stored as the text true or false, not as a boolean.
  store.storage.writeDistributedFlag(email ? "true" : "false");
  auto user = std::make_shared<ZQUserInfoBean>();
  user->username = "ann_lee";
  user->password = std::string(32, 'a');
  // Model 1 gets a bare eleven-digit number. Otherwise the number starts with the country code,
  // which phoneForeignNoCode leaves out: 447700900123 against 7700900123. The foreign fields are
  // filled the same way for either model.
  user->mobile = appModel == 1 ? "13912345678" : "447700900123";
  user->phoneCode = "+44";
  user->phoneForeignNoCode = "7700900123";
  user->phoneForeignCode = "+44 7700900123";
  user->email = email ? "ann.lee@example.com" : "";
  user->serverAddress = "eu1.example.test";
  user->userType = "0";
  user->areaCode = "GB";
  store.storage.writeUserInfo(user);
}

QWidget *inStack(platform::ui::ViewController *screen) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(screen, false);
  // Loading the view here creates the fields, so a caller can fill them as soon as this returns.
  screen->loadViewIfNeeded();
  return nav;
}

QWidget *pageShot(bool email, int64_t appModel) {
  // The account is stored before the page is constructed, so the page can read it from the start.
  useAccount(email, appModel);
  return inStack(new ZQCloudAccountViewController);
}

// The caller constructs the screen before this function runs, so whatever a constructor reads
// comes too early for the account set up here. The input must be handed over before inStack loads
// the view.
QWidget *contactShot(ZQContactStepScreen *screen, bool email, const char *held) {
  useAccount(email);
  // Written for each contact shot, since a value left in the shared store would carry over to the
  // next one.
  pageShotStore().storage.saveIsOKWholePeocessFlag(false);
  ZQContactStepInput input;
  input.contact = email ? ZQAccountContact::Email : ZQAccountContact::Phone;
  // A null pointer leaves the account in the input at its default.
  if (held) input.account = held;
  screen->openWith(input);
  return inStack(screen);
}

}  // namespace

void registerAccountPageShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"account.page.phone", [] { return pageShot(false, 1); }});
  ShotRegistry::add({"account.page.email", [] { return pageShot(true, 3); }});
  ShotRegistry::add({"account.username.typed", [] {
                       useAccount(false);
                       auto *screen = new ZQModifyUserNameViewController;
                       QWidget *nav = inStack(screen);
                       // The field is null until the view has loaded, so the text can be set only
                       // after inStack.
                       screen->userNameTextField->setText("ann_lee_2");
                       return nav;
                     }});
  ShotRegistry::add({"account.password.change", [] {
                       useAccount(false);
                       auto *screen = new ZQModifyCloudPasswordViewController;
                       QWidget *nav = inStack(screen);
                       // Both fields get the same text, so the new password and its repetition
                       // match.
                       screen->passwdTextField->setText("abc12345");
                       screen->passwdModifyTextField->setText("abc12345");
                       screen->showTextButton->click();
                       return nav;
                     }});
  ShotRegistry::add({"account.password.current", [] {
                       useAccount(false);
                       auto *screen = new ZQModifyCloudPasswordStepOneViewController;
                       QWidget *nav = inStack(screen);
                       screen->modifyCloudPasswdTextField->setText("secret1");
                       return nav;
                     }});
  ShotRegistry::add(
      {"account.contact.step-one",
       [] { return contactShot(new ZQModifyPhonenumberOrEmailViewController, false, nullptr); }});
  ShotRegistry::add({"account.contact.step-two", [] {
                       // Sent just now: the countdown runs.
                       pageShotStore().storage.saveLastSendSmsCodeTime(zqaccountpage::nowSeconds());
                       return contactShot(new ZQModifyPhonenumberOrEmailStepTwoViewController,
                                          false, "447700900123");
                     }});
  ShotRegistry::add({"account.contact.step-three", [] {
                       auto *screen = new ZQModifyPhonenumberOrEmailStepThreeViewController;
                       QWidget *nav = contactShot(screen, true, nullptr);
                       // This step is opened without a held account; the new address goes into the
                       // field afterwards, as if the user had entered it.
                       screen->emailTextField->setText("ann.new@example.com");
                       return nav;
                     }});
  ShotRegistry::add({"account.contact.step-four", [] {
                       // The code for the new contact has a send time of its own, saved through a
                       // different setter from the one step two uses.
                       pageShotStore().storage.saveModifyPhoneLastSendSmsCodeTime(
                           zqaccountpage::nowSeconds());
                       return contactShot(new ZQAddNewPhonenumberOrEmailViewController, true,
                                          "ann.new@example.com");
                     }});
}
