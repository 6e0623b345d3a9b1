// The screen's own alerts, held back while a cloud notice or the privacy
// page is up.
#include <QPointer>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notice_check_util.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/live/screens/zq_live_view_controller.h"

namespace {

// Puts `alert` over the whole screen view, on top.
void putAlertOnScreen(QWidget *alert, QWidget *screen) {
  if (alert->parentWidget() != screen) alert->setParent(screen);
  alert->setGeometry(screen->rect());
  if (auto *custom = qobject_cast<ZQCustomAlertView *>(alert))
    custom->refreshFrameWithIsPortrait(screen->height() >= screen->width());
  alert->show();
  alert->raise();
}

}  // namespace

void ZQLiveViewController::showAlertView(QWidget *alertView) {
  if (!alertView) return;
  ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (!notice->isNoticeOccurring() && !store.isShowPrivacyPolicy) {
    putAlertOnScreen(alertView, this);
    return;
  }
  // Both the notice's close and the privacy page's close run it: the first
  // puts the alert on, the second only brings it to the front.
  QPointer<ZQLiveViewController> self(this);
  QPointer<QWidget> alert(alertView);
  auto added = std::make_shared<bool>(false);
  const auto put = [self, alert, added] {
    if (!self || !alert) return;
    if (*added) {
      alert->raise();
      return;
    }
    *added = true;
    putAlertOnScreen(alert, self);
  };
  notice->noticeAlertBlock = put;
  store.isShowPrivacyPolicyBlock = put;
}
