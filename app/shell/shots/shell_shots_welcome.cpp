// The shots of the welcome section, the consent dialog and the permission
// alerts ("shell.welcome.*", "shell.consent.*", "shell.permission.*").
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_security_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/shell/shots/shell_shots.h"
#include "app/shell/screens/zq_permission_alert_presenter.h"
#include "app/shell/screens/zq_welcom_view_controller.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/device_identity.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// A settings store of the shots' own, so that a shot neither reads nor
// changes the machine's settings.
struct WelcomeShotStore {
  // Members are built from top to bottom and destroyed in reverse: the folder must exist before
  // the settings file is placed in it, and it is removed only after both users of that file are
  // gone.
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

// Built on the first call and shared by the welcome shots, so a value one shot writes is still
// there for the next.
WelcomeShotStore &welcomeShotStore() {
  // Ends with the program, and its folder with it.
  static WelcomeShotStore shots;
  return shots;
}

// The welcome section of a first start (no consent) or a later one, drawn
// while the shots' store is in use.
QWidget *welcomeShot(bool consentGiven, const char *language, QSize size) {
  ZQAppStorage &store = welcomeShotStore().store;
  // Language, consent flag and current identifier are written on each call and before the screen
  // is made, so that nothing left by an earlier shot shows in this one.
  store.saveObject("AppleLanguages", platform::Value(platform::Value::Array{language}));
  store.writeSecurityFlag(consentGiven);
  store.currentIdentifier = "welcomeLoginNavigationController";
  ZQPublicUtil::useStorage(&store);
  platform::ui::ViewController *nav =
      platform::ui::ScreenRegistry::make("welcomeLoginNavigationController");
  nav->resize(size);
  // The key window is set only while the screen is being shown. The caller may delete the returned
  // widget at any time, and a pointer left behind would then dangle.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

// The dialog alone over a dimmed plain screen of `size`, in one language.
QWidget *consentShot(QSize size, bool traditional, bool english) {
  // No parent is given, so whoever receives the host owns it.
  auto *host = new QWidget;
  host->resize(size);
  host->setObjectName("consentHost");
  host->setAttribute(Qt::WA_StyledBackground);
  // Style sheets cascade to child widgets. The id selector keeps this background on the host and
  // off the dialog placed in it.
  host->setStyleSheet(ZQKitStyle::sheet("#consentHost { background: $groundSoft; }"));
  zqkit::setKeyWindow(host);
  ZQCustomSecurityAlertView *dialog = ZQCustomSecurityAlertView::instanceView();
  zqkit::setKeyWindow(nullptr);
  // From here the dialog belongs to the host and is deleted with it.
  dialog->setParent(host);
  // The text is put in after the dialog is built, so the two flags decide the language, not the
  // settings.
  dialog->textView()->setPlainText(ZQCustomSecurityAlertView::consentText(traditional, english));
  return host;
}

// A screen with one kind's alert in front, the alert drawn inside it.
QWidget *permissionShot(void (*present)(ZQPermissionAccess::Screen), const char *version) {
  auto *host = new platform::ui::ViewController;
  host->resize(platform::ui::kDefaultWindowSize);
  host->setObjectName("permissionHost");
  // Qt asks a QWidget subclass for this attribute before it paints a background that comes from a
  // style sheet.
  host->setAttribute(Qt::WA_StyledBackground);
  host->setStyleSheet("#permissionHost { background: #7f7f7f; }");
  platform::DeviceIdentity::setSystemVersion(version);
  present(host);
  platform::DeviceIdentity::setSystemVersion("");
  // The alert has to be a descendant of the host by the time `present` returns. One created later,
  // or under another parent, would not be found, and the shot would show the bare grey screen.
  for (QMessageBox *box : host->findChildren<QMessageBox *>()) {
    // Drawn as part of the screen rather than in a window of its own.
    box->setWindowFlags(Qt::Widget);
    box->setAttribute(Qt::WA_StyledBackground);
    // Appended rather than assigned, so that the styling the alert already carries is kept.
    box->setStyleSheet(box->styleSheet() +
                       " QMessageBox { background: white; border-radius: 12px; }");
    // Sized after styling and before centring, since the position depends on the final size: a box
    // 280 wide on a host 400 wide lands at x = 60.
    box->adjustSize();
    box->move((host->width() - box->width()) / 2, (host->height() - box->height()) / 2);
    // Changing the window flags hides a widget, so the box must be shown again.
    box->show();
  }
  return host;
}

}  // namespace

// Only stores the functions; no screen is built until a shot is run.
void registerWelcomeShots() {
  ShotRegistry::add(
      Shot{"shell.welcome.first-start",
           [] { return welcomeShot(false, "zh-Hans-CN", platform::ui::kDefaultWindowSize); }});
  ShotRegistry::add(Shot{"shell.welcome.consent-given", [] {
                           return welcomeShot(true, "zh-Hans-CN", platform::ui::kDefaultWindowSize);
                         }});
  // The size appears twice, once for the host and once for the shot itself, and the two must
  // agree.
  ShotRegistry::add(Shot{"shell.consent.320-simplified",
                         [] { return consentShot(QSize(320, 568), false, false); },
                         QSize(320, 568)});
  ShotRegistry::add(Shot{"shell.consent.320-english",
                         [] { return consentShot(QSize(320, 568), false, true); },
                         QSize(320, 568)});
  ShotRegistry::add(Shot{"shell.consent.414-traditional",
                         [] { return consentShot(QSize(414, 896), true, false); },
                         QSize(414, 896)});
  ShotRegistry::add(Shot{"shell.consent.414-english",
                         [] { return consentShot(QSize(414, 896), false, true); },
                         QSize(414, 896)});
  struct Kind {
    const char *name;
    void (*present)(ZQPermissionAccess::Screen);
    const char *version;
  };
  // The location alert is listed twice with the same presenter; only the system version, 14.0 or
  // 13.0, tells the two shots apart.
  const Kind kinds[] = {
      {"shell.permission.camera",
       ZQPermissionAccess::presentOpenMediaTypeVideoAlertOnViewController, "14.0"},
      {"shell.permission.microphone",
       ZQPermissionAccess::presentOpenMediaTypeAudioAlertOnViewController, "14.0"},
      {"shell.permission.photo", ZQPermissionAccess::presentPickPhotoAlertOnViewController, "14.0"},
      {"shell.permission.location-precise",
       ZQPermissionAccess::presentLocationAlertOnViewController, "14.0"},
      {"shell.permission.location", ZQPermissionAccess::presentLocationAlertOnViewController,
       "13.0"},
      {"shell.permission.local-network",
       ZQPermissionAccess::presentLocalNetWorkAlertOnViewController, "14.0"},
  };
  for (const Kind &k : kinds) {
    // Captured by value because `k` refers to an array that is gone when this function returns.
    // The copied `version` pointer stays valid, as it points to a string literal.
    ShotRegistry::add(Shot{k.name, [present = k.present, version = k.version] {
                             return permissionShot(present, version);
                           }});
  }
}
