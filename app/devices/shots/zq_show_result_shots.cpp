// The password recovery's result page in shots: sent and failed, by text
// message and by mail.
#include "app/devices/screens/zq_show_result_view_controller.h"
#include "app/devices/shots/devices_shots.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

QWidget *resultPageShot(bool isPhone, bool isSuccess) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  auto *screen = new ZQShowResultViewController;
  // The Chinese text is itself the localization key: a mail that was sent, isPhone false and
  // isSuccess true, picks "邮件发送成功".
  const char *key = isSuccess ? (isPhone ? "短信发送成功" : "邮件发送成功")
                              : (isPhone ? "短信发送失败" : "邮件发送失败");
  ZQShowResultInput input;
  input.resultString = localizedText(key).toStdString();
  input.isSuccess = isSuccess;
  input.contact = isPhone ? ZQRecoveryContact::Phone : ZQRecoveryContact::Mailbox;
  // Only a failed result carries the payload and the date; for a sent one both fields keep their
  // defaults.
  if (!isSuccess) {
    input.dataString = "QR-PAYLOAD";
    input.currentString = "20261230";
  }
  // The input goes in before the view is loaded, so the page already has its result when it is
  // built.
  screen->openWith(input);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

}  // namespace

// The four entries cover each pairing of channel and outcome. The lambdas build a page only when
// called, so registering creates no widgets.
void registerShowResultShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      {"devices.recovery.result-sms-sent", [] { return resultPageShot(true, true); }});
  ShotRegistry::add(
      {"devices.recovery.result-mail-sent", [] { return resultPageShot(false, true); }});
  ShotRegistry::add(
      {"devices.recovery.result-sms-failed", [] { return resultPageShot(true, false); }});
  ShotRegistry::add(
      {"devices.recovery.result-mail-failed", [] { return resultPageShot(false, false); }});
}
