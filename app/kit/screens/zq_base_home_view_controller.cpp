/*
 * Puts a consent dialog over the home screen when storage says this app version still needs it,
 * and opens the policy documents as web pages. Agreeing removes the dialog, gives the side menu
 * its swipe back, records the consent for the language in use and lets a waiting handler run a
 * second later. The dialog's links open a copy written to the cache folder, while openPolicyPage
 * opens a remote address. isShowPrivacyPolicy in the shared storage is set as the dialog goes up
 * and cleared on agreement.
 */
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/screens/zq_base_home_view_controller.h"

#include <QPointer>
#include <QUrl>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/side_menu_container.h"

namespace {

std::function<std::string()> &versionProvider() {
  // A function-local static is built on first use, so the provider can be set early without
  // depending on the order of static initialisation.
  static std::function<std::string()> provider;
  return provider;
}

std::string setting(ZQAppStorage &storage, const char *key, const char *fallback) {
  const auto value = storage.defaults().stringFor(key);
  // A stored empty string counts as missing, so the fallback is used in both cases.
  return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

void ZQBaseHomeViewController::setAppShortVersion(std::function<std::string()> version) {
  versionProvider() = std::move(version);
}

std::string ZQBaseHomeViewController::appShortVersion() {
  // An installed provider wins. Without one the version comes from the settings, and "1.0.0"
  // stands in when nothing is stored.
  if (versionProvider()) return versionProvider()();
  return setting(ZQPublicUtil::storage(), "ZQ_APP_SHORT_VERSION", "1.0.0");
}

void ZQBaseHomeViewController::initListener() {
  ZQBaseViewController::initListener();
  ZQAppStorage &store = ZQPublicUtil::storage();
  // The dialog is held back while the welcome and login navigation is the current one, even if
  // consent is still due.
  if (store.isNeedShowPrivacyPolicy(appShortVersion()) &&
      store.currentIdentifier.value_or("") != "welcomeLoginNavigationController")
    showSecurityAlertView();
}

void ZQBaseHomeViewController::showSecurityAlertView() {
  // The container can be null, in which case there is no menu to hold still. Otherwise its swipe
  // stays off until the agreement turns it on again.
  if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->setPanGestureEnabled(false);
  ZQPublicUtil::storage().isShowPrivacyPolicy = true;
  securityAlertView = ZQCustomSecurityAlertView::instanceView();
  // The dialog's callbacks hold this guarded pointer, so a late click after the screen has gone
  // does nothing.
  QPointer<ZQBaseHomeViewController> self(this);
  securityAlertView->rightButtonClickedBlock = [self](bool) {
    if (!self) return;
    if (self->securityAlertView) {
      self->securityAlertView->hide();
      self->securityAlertView->setParent(nullptr);
      // This code runs from a callback stored in the dialog itself, so deleting it at once would
      // destroy the function being executed. It is hidden and detached now and deleted from the
      // event loop.
      self->securityAlertView->deleteLater();
      self->securityAlertView = nullptr;
    }
    ZQAppStorage &store = ZQPublicUtil::storage();
    store.isShowPrivacyPolicy = false;
    if (platform::ui::SideMenuContainer *container = self->sideMenuContainer())
      container->setPanGestureEnabled(true);
    if (store.isShowPrivacyPolicyBlock) {
      // The handler stored when the second comes, if one still is.
      platform::mainQueue()->after(1.0, [] {
        // The handler is copied before the call, so it may clear or replace the stored one while
        // it runs.
        if (auto pending = ZQPublicUtil::storage().isShowPrivacyPolicyBlock) pending();
      });
    }
    // The two languages have separate records, so agreeing in one does not mark the other.
    if (ZQPublicUtil::showEnglish()) {
      store.writeisHasShowPrivacyEn();
    } else {
      store.writeisHasShowPrivacyZh();
    }
  };
  securityAlertView->policyButtonClickedBlock = [self](bool) {
    if (self) openShippedPolicyPage(self->navigationController(), ZQPolicyDocument::PrivacyPolicy);
  };
  securityAlertView->serviceButtonClickedBlock = [self](bool) {
    if (self) openShippedPolicyPage(self->navigationController(), ZQPolicyDocument::TermsOfService);
  };
  securityAlertView->setParent(this);
  // Covers the screen at its present size, and raise() below puts it over the widgets already
  // there.
  securityAlertView->setGeometry(rect());
  securityAlertView->show();
  securityAlertView->raise();
}

void ZQBaseHomeViewController::openPolicyPage(platform::ui::NavigationController *nav,
                                              ZQPolicyDocument document) {
  ZQAppStorage &store = ZQPublicUtil::storage();
  const std::string address = ZQPolicyPages::address(
      document, store.readAppModel(), ZQPublicUtil::showEnglish(),
      setting(store, ZQPolicyPages::kChinaHostKey, ZQPolicyPages::kChinaHostDefault),
      setting(store, ZQPolicyPages::kForeignHostKey, ZQPolicyPages::kForeignHostDefault));
  if (!nav) return;
  platform::ui::ViewController *page =
      ZQOpen(ZQWebPageInput{platform::Localizer::localizedString(ZQPolicyPages::titleKey(document)),
                            address, ZQWebPageSource::Remote});
  if (!page) return;
  nav->pushViewController(page, false);
}

void ZQBaseHomeViewController::openShippedPolicyPage(platform::ui::NavigationController *nav,
                                                     ZQPolicyDocument document) {
  // The app's own copy, written where the app keeps its pages: the dialog
  // asks for consent, so nothing goes to the network for it, and the
  // documents read the same offline.
  const bool english = platform::Localizer::languageInUse().rfind("en", 0) == 0;
  const std::string folder = platform::Paths::cachesPath() + "/Html";
  const std::string path = folder + "/" + ZQPolicyPages::shippedName(document);
  // The folder has to exist before the file is written, and both are open to the owner alone. If
  // either step fails, no page is opened.
  if (!nav || !platform::makeFolders(folder, 0700) ||
      !platform::writeFileAtomically(path, ZQPolicyPages::shippedPage(document, english), 0600))
    return;
  // The path is percent-encoded with slashes kept: a space in a folder name becomes %20, while
  // "/Html/" stays as it is.
  platform::ui::ViewController *page = ZQOpen(
      ZQWebPageInput{platform::Localizer::localizedString(ZQPolicyPages::titleKey(document)),
                     QUrl::toPercentEncoding(QString::fromStdString(path), "/-_.~").toStdString(),
                     ZQWebPageSource::Local});
  if (!page) return;
  nav->pushViewController(page, false);
}
