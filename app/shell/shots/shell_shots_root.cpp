// The root container's and the side menu's shots:
// the first start and a later one, the menu open with both dots over
// spread Chinese labels, and the menu of a signed-in account in English.
#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/shell/shots/shell_shots.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/ui/registry.h"

namespace {

// The shots' own settings and keychain, so that drawing them stores nothing
// in the user's.
struct RootShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  RootShotStore() { ZQKeyChain::useStore(nullptr); }
};

RootShotStore &rootShotStore() {
  static RootShotStore *const store = new RootShotStore;
  return *store;
}

struct RootShotSetup {
  bool launched = false;
  bool consent = false;
  const char *language = "zh-Hans";
  const char *account = nullptr;  // signed in under this name
  int64_t unread = 0;
  bool newVersion = false;
  const char *current = nullptr;  // the section the menu marks
  bool menuOpen = false;
};

QWidget *rootShot(const RootShotSetup &setup) {
  RootShotStore &store = rootShotStore();
  ZQKeyChain::useStore(&store.scratch.keychain);
  ZQPublicUtil::useStorage(&store.storage);
  ZQAppStorage &storage = store.storage;
  storage.writeLaunchFlag(setup.launched);
  storage.saveBool("PRIVACY_POLICY_FLAG", setup.consent);
  storage.saveObject("AppleLanguages",
                     platform::Value(platform::Value::Array{std::string(setup.language)}));
  storage.saveInteger("kPasswordType", 9000);
  if (setup.account) {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = setup.account;
    user->password = "secret";
    storage.writeUserInfo(user);
  } else {
    storage.clearUserInfo();
  }
  const int64_t unread = setup.unread;
  const bool newVersion = setup.newVersion;
  ZQMenuViewController::services().unreadCount = [unread] { return unread; };
  ZQMenuViewController::services().hasNewVersion = [newVersion] { return newVersion; };
  ZQMenuViewController::services().hasMustUpgradeVersion = [] { return false; };
  // No account service behind the shots.
  ZQRootViewController::services().login = nullptr;

  auto *root = new ZQRootViewController;
  root->resize(platform::ui::kDefaultWindowSize);
  root->awakeFromNib();
  root->loadViewIfNeeded();
  if (setup.current) storage.currentIdentifier = setup.current;
  if (setup.menuOpen) root->presentLeftMenuViewController();

  ZQPublicUtil::useStorage(nullptr);
  ZQKeyChain::useStore(nullptr);
  return root;
}

}  // namespace

void registerRootShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"shell.root.first-start", [] { return rootShot({}); }});
  ShotRegistry::add(Shot{"shell.root.live", [] {
                           RootShotSetup s;
                           s.launched = s.consent = true;
                           return rootShot(s);
                         }});
  ShotRegistry::add(Shot{"shell.menu.open-dots", [] {
                           RootShotSetup s;
                           s.launched = s.consent = true;
                           s.unread = 3;
                           s.newVersion = true;
                           s.menuOpen = true;
                           return rootShot(s);
                         }});
  ShotRegistry::add(Shot{"shell.menu.open-account-english", [] {
                           RootShotSetup s;
                           s.launched = s.consent = true;
                           s.language = "en";
                           s.account = "owner@talvex.example";
                           s.current = "EventsManagerNavigationController";
                           s.menuOpen = true;
                           return rootShot(s);
                         }});
}
