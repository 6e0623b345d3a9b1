// The region picker's shots: the full list with
// the current region, a search with matches, a search without, and the
// face-import picker.
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTemporaryDir>

#include "app/account/shots/account_shots.h"
#include "app/account/screens/zq_country_list_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// The shots' own settings, so that a shot neither reads nor changes the
// machine's.
struct CountryShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

CountryShotStore &countryShotStore() {
  static CountryShotStore shots;  // ends with the program
  return shots;
}

// The picker as the login screen opens it in phone mode (or the face
// import), with the current region found, and `typed` committed into the
// search field as the input method would.
QWidget *countryListShot(bool faceImport, const QString &typed) {
  ZQAppStorage &store = countryShotStore().store;
  store.writeLoginType(1);
  ZQPublicUtil::useStorage(&store);
  auto *list = new ZQCountryListViewController;
  list->isLoginType = !faceImport;
  list->isFaceimportType = faceImport;
  list->resize(platform::ui::kDefaultWindowSize);
  list->loadViewIfNeeded();
  list->setDefaultCountryCode("CN");
  list->show();
  if (!typed.isEmpty()) {
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QCoreApplication::sendEvent(list->searchPanel()->searchTextField, &commit);
  }
  QCoreApplication::processEvents();
  ZQPublicUtil::useStorage(nullptr);
  return list;
}

}  // namespace

void registerCountryListShots() {
  ShotRegistry::add(Shot{"account.country-list.list", [] { return countryListShot(false, {}); }});
  ShotRegistry::add(
      Shot{"account.country-list.search", [] { return countryListShot(false, "an"); }});
  ShotRegistry::add(Shot{"account.country-list.no-result",
                         [] { return countryListShot(false, QString::fromUtf8("中国")); }});
  ShotRegistry::add(
      Shot{"account.country-list.face-import", [] { return countryListShot(true, {}); }});
}
