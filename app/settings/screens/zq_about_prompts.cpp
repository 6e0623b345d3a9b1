/*
 * Puts the version alerts and the cloud notice on screen, or parks them while the launch
 * advertisement is up. The version check gets its missing hooks here: one builds the alert and
 * records it in a shared slot, the other does the parking. The notice popup is claimed from the
 * installed checker first and then shown or parked the same way. Both paths use the
 * advertisement's one block, so a prompt parked later replaces an earlier one.
 */
#include "app/settings/screens/zq_about_prompts.h"

#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"

namespace {

// Never deleted, so no destructor runs at program exit. The QPointer turns null by itself once the
// box is destroyed.
QPointer<QMessageBox> &zqVersionAlertSlot() {
  static auto *box = new QPointer<QMessageBox>;
  return *box;
}

// Parks `show` in the advertisement's single slot while it is up.
bool zqDeferBehindLaunchAdvertisement(std::function<void()> show) {
  // False leaves the showing to the caller; true means `show` has been moved into the
  // advertisement.
  ZQADView *ad = ZQADView::launchADView();
  if (!ad) return false;
  ad->noticeAlertBlock = std::move(show);
  return true;
}

}  // namespace

QPointer<QMessageBox> zqVersionAlertOnScreen() { return zqVersionAlertSlot(); }

QMessageBox *zqShowVersionAlertBox(const ZQVersionAlert &alert, QWidget *over,
                                   std::function<void(int)> clicked) {
  const QString title = QString::fromStdString(alert.title);
  const QString message = QString::fromStdString(alert.message);
  QMessageBox *box = ZQCustomAlertView::initAlertControllerWithTitle(
      title, message, 1, over, QString::fromStdString(alert.cancelTitle),
      [clicked] {
        if (clicked) clicked(0);
      },
      QString::fromStdString(alert.otherTitle),
      [clicked] {
        if (clicked) clicked(1);
      });
  box->setObjectName(alert.kind == ZQVersionAlert::Kind::Exit ? "exitAppAlertView"
                                                              : "versionAlertView");
  // A window title is not drawn on every platform: the title leads the box.
  if (!title.isEmpty()) {
    // With an empty title the box stays as it was built.
    box->setText(title);
    box->setInformativeText(message);
  }
  return box;
}

std::shared_ptr<ZQAppVersionCheck> zqMakeScreenVersionCheck(ZQVersionCheckServices services) {
  // Just the empty hooks are filled, so a caller's own presenter or deferral stays in place.
  if (!services.present)
    services.present = [](const ZQVersionAlert &alert, std::function<void(int)> clicked) {
      zqVersionAlertSlot() = zqShowVersionAlertBox(alert, zqkit::keyWindow(), std::move(clicked));
    };
  if (!services.deferBehindAdvertisement)
    services.deferBehindAdvertisement = zqDeferBehindLaunchAdvertisement;
  return std::make_shared<ZQAppVersionCheck>(std::move(services));
}

ZQNoticeAlertView *zqAlertNoticePopup(const std::string &uid) {
  auto checker = std::dynamic_pointer_cast<ZQAppNoticeCheck>(ZQNoticeCheckUtil::installed());
  // A claim that fails ends here, before a popup is built.
  if (!checker || !checker->beginNoticePopup(uid)) return nullptr;
  auto *popup =
      new ZQNoticeAlertView(localizedText("公告"), QString::fromStdString(checker->noticeNotes()),
                            localizedText("我知道了"), QString());
  popup->setObjectName("noticeAlertView");
  // A weak pointer, so an open popup does not keep a replaced checker alive; closing it then
  // reports to nobody.
  std::weak_ptr<ZQAppNoticeCheck> weak = checker;
  popup->resultIndex = [weak, uid](int) {
    if (auto c = weak.lock()) c->noticePopupClosed(uid);
  };
  // The parked block can outlive the popup, and then shows nothing.
  QPointer<ZQNoticeAlertView> guard(popup);
  if (!zqDeferBehindLaunchAdvertisement([guard] {
        if (guard) guard->showAlertView();
      }))
    popup->showAlertView();
  // Also returned while parked, so a non-null result does not mean the popup is visible.
  return popup;
}

void zqInstallNoticePopup(ZQNoticeCheckServices services) {
  ZQNoticeCheckUtil::install(std::make_shared<ZQAppNoticeCheck>(std::move(services)));
  setZQNoticeAlertPresenter(zqAlertNoticePopup);
}
