#pragma once
// The start-up screens' helpers the kit's prompts and base screens consult:
// the launch-time LAN search and the app-version check (app/kit's
// zq_launch_checks.h), the upgradable-device search, the cloud notice and
// the launch advertisement. Those screens come
// later; until then these hold the state they would report and the blocks
// they would run, so that tests (and the screens, once built) set and run
// them.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/foundation/zq_notice_check_util.h"
#include "app/kit/zq_launch_checks.h"

class ZQNoticeAlertView;

// The screen the launch search presents its new-device prompt on (the
// search itself is Qt-free).
QPointer<QWidget> &zqLaunchSearchCurrentViewController();

class ZQUpgradeAutoSearchUtil {
 public:
  static ZQUpgradeAutoSearchUtil *sharedInstance();
  // "true" while the upgrade flow is entered, "false" after it is left.
  std::string hasEnter = "false";
  // Run, if set, once the upgrade prompt's (tag 1004) button is handled.
  std::function<void()> closeAlertAndUpgradeVCBlock;
  // The screen the search presents its prompts on.
  QPointer<QWidget> currentViewController;
};

// Prompts parked while the cloud notice (app/foundation's
// zq_notice_check_util.h) is on screen, shown again once it has closed.
struct ZQNoticeParkedPrompts {
  QPointer<QWidget> upgradeAlertView;
  QPointer<QWidget> findDeviceAlertView;
};
ZQNoticeParkedPrompts &zqNoticeParkedPrompts();

// The launch advertisement: the view while it is on screen.
class ZQADView : public QWidget {
 public:
  using QWidget::QWidget;
  // The advertisement now on screen (the settings store's launchADView), or null.
  static ZQADView *launchADView();
  static void setLaunchADView(ZQADView *view);
  // Run, if set, when the advertisement is dismissed.
  std::function<void()> noticeAlertBlock;
  // Run, if set, with the address and the title of a tapped advertisement
  // that opens a web page, after the advertisement has gone.
  std::function<void(const std::string &url, const std::string &title)> clickImg;
  // The advertisement ends: runs the waiting block once.
  void finish();
};

// The cloud notice on screen for an account: the notice's screen installs
// how it is put up (the checker's alertNewNoticeDetailWithAccountUid); the
// view, or null while one already shows. Until then no notice comes up.
using ZQNoticeAlertPresenter = std::function<ZQNoticeAlertView *(const std::string &uid)>;
void setZQNoticeAlertPresenter(ZQNoticeAlertPresenter presenter);
ZQNoticeAlertView *zqAlertNewNoticeDetailWithAccountUid(const std::string &uid);

// Clears every flag, slot and block above (tests); the installed exit stays.
void resetZQLaunchNeighbours();
