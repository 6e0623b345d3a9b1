// The cloud login's shots: the China service, the
// international e-mail and phone entries, the remembered accounts' list
// open, and the lock-out after five wrong passwords.
#include <QDir>
#include <QTemporaryDir>

#include "app/account/shots/account_shots.h"
#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_widget_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' own settings and documents folder: a shot neither reads nor
// changes the machine's.
struct LoginShotStore {
  // The order of the members matters: the settings file lies in the folder and the store is built
  // on the settings. Destruction runs in reverse, so the folder goes last.
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

LoginShotStore &loginShotStore() {
  static LoginShotStore shots;  // ends with the program
  return shots;
}

enum class State { Plain, List, Locked };

// Prepares the store, builds the login in its navigation stack and drives it into the wanted
// state. The store stays in use after the return, while the key window and the app home are reset.
QWidget *loginShot(int64_t appModel, int64_t loginType, State state) {
  LoginShotStore &shots = loginShotStore();
  ZQAppStorage &store = shots.store;
  store.writeAppModel(appModel);
  store.writeLoginType(loginType);
  store.writeDefalutCountry({{"GB", platform::Value(true)}});
  // The shots share one store, so the error count and time saved for the locked state are removed
  // before the next shot.
  store.removeCloudLoginPasswdInpurEeeorWithNumber();
  store.removeCloudLoginPasswdInpurEeeorWithcodeTime();
  ZQPublicUtil::useStorage(&store);
  // The app home moves to the temporary folder before the account list is written.
  platform::Paths::setAppHome(shots.folder.path().toStdString());
  ZQAccountModel accounts;
  ZQAccountModel::Entries entries;
  for (const char *account : {"lee.family@example.com", "ann lee", "grandpa.cams@example.org"})
    entries.push_back({account, ZQAccountEntryValue::ofList({"", "", ""})});
  accounts.writeList(ZQAccountModel::kAccountList, entries);

  // Both static casts rely on the registry, so the screens must be registered before a shot is
  // made, with the login first in its stack.
  auto *nav = static_cast<ZQBaseNavigationController *>(
      platform::ui::ScreenRegistry::make("CloudLoginNavigationController"));
  auto *login = static_cast<ZQCloudLoginViewController *>(nav->viewControllers().value(0));
  nav->resize(platform::ui::kDefaultWindowSize);
  zqkit::setKeyWindow(nav);
  nav->show();
  if (state == State::List) {
    login->accountTextField->setText("ann lee");
    login->onShowAccountButtonClick();
  }
  if (state == State::Locked) {
    login->accountTextField->setText("ann lee");
    login->passwordTextField->setText("secret9");
    store.saveCloudLoginPasswdInpurEeeorWithNumber(5);
    // The time is cut to whole seconds and moved one ahead, so it lies just after now: 1000.7
    // gives 1001. Count and time are both saved before the screen is asked to check them.
    store.saveCloudLoginPasswdInpurEeeorWithcodeTime(
        int64_t(platform::Clock::current()->wallNow()) + 1);
    login->checkCanSendCheckCode();
    // The error view is shown through a widget presenter, so that it appears as a real widget in
    // the picture. The previous presenter is put back at once for later shots.
    std::shared_ptr<QMTKPresenter> previous = qmtkPresenter();
    setQMTKPresenter(std::make_shared<QMTKWidgetPresenter>());
    login->showCloudLoginPasswdErrorview();
    setQMTKPresenter(previous);
  }
  zqkit::setKeyWindow(nullptr);
  platform::Paths::setAppHome("");
  return nav;
}

}  // namespace

// Model 1 gives the China entry; under model 3, login type 0 gives e-mail and 1 gives phone. A
// lambda builds its screen when it is called, not at registration.
void registerLoginShots() {
  ShotRegistry::add(Shot{"account.login.china", [] { return loginShot(1, 0, State::Plain); }});
  ShotRegistry::add(Shot{"account.login.email", [] { return loginShot(3, 0, State::Plain); }});
  ShotRegistry::add(Shot{"account.login.phone", [] { return loginShot(3, 1, State::Plain); }});
  ShotRegistry::add(
      Shot{"account.login.account-list", [] { return loginShot(3, 0, State::List); }});
  ShotRegistry::add(Shot{"account.login.lockout", [] { return loginShot(1, 0, State::Locked); }});
}
