#include "app/settings/screens/zq_option_lock_panel.h"

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/settings/zq_option_settings.h"
#include "app/shell/zq_root_rules.h"
#include "platform/foundation/logger.h"

ZQOptionLockPanel::ZQOptionLockPanel(std::unique_ptr<Host> host) : host_(std::move(host)) {
  ZQOptionRow *password = host_->addRow("密码保护");
  password->firstInGroup = true;
  passwordLabel = password->addValue();
  password->tapped = [this] { onPasswordProtectionClick(); };
}

void ZQOptionLockPanel::refresh() {
  const int64_t kind = host_->storage().defaults().integerFor(zqroot::kPasswordTypeKey);
  passwordLabel->setText(localizedText(ZQOptionSettings::lockStatusKey(kind)));
}

void ZQOptionLockPanel::pushChoiceScreen() {
  platform::ui::ViewController *screen = ZQOpen(ZQPasswordProtectionInput{});
  if (auto *nav = host_->screen()->navigationController(); nav && screen)
    nav->pushViewController(screen, true);
}

void ZQOptionLockPanel::onPasswordProtectionClick() {
  APP_LOG_INFO("");
  ZQAppStorage &storage = host_->storage();
  const auto check =
      ZQOptionSettings::lockCheckScreen(storage.defaults().integerFor(zqroot::kPasswordTypeKey));
  if (!check) {
    storage.saveInteger(zqroot::kPasswordTypeKey, zqroot::kPasswordNone);
    pushChoiceScreen();
    return;
  }
  const ZQLockCheckKind kind =
      *check == zqroot::kGestureLock ? ZQLockCheckKind::Gesture : ZQLockCheckKind::Text;
  platform::ui::ViewController *screen =
      ZQOpen(ZQLockCheckInput{kind, true, host_->checkDelegate()});
  if (!screen) return;
  platform::ui::NavigationController *stack = host_->screen()->navigationController();
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(stack))
    nav->jumpToNextViewController(screen);
  else if (stack)
    stack->pushViewController(screen, true);
}

void ZQOptionLockPanel::checkAnswered(bool passed) {
  if (passed) pushChoiceScreen();
}
