#include "app/shell/screens/zq_permission_alert_presenter.h"

#include <QMessageBox>
#include <QPropertyAnimation>
#include <QWidget>

#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/ui/animations.h"
#include "platform/ui/view_controller.h"

void ZQPermissionAlertWidgets::presentAlert(platform::ui::ViewController *screen,
                                            const std::string &title, const std::string &message,
                                            std::function<void()> openSettings) {
  QWidget *host = screen ? static_cast<QWidget *>(screen) : zqkit::keyWindow();
  // Without a settings action (what the desktop says in its place) only
  // "确定" is offered.
  const QString settings =
      openSettings ? localizedText(ZQPermissionAccess::kSettingsTitle) : QString();
  last_ = ZQCustomAlertView::initAlertControllerWithTitle(
      QString::fromStdString(title), QString::fromStdString(message), 1, host,
      localizedText(ZQPermissionAccess::kOkTitle), nullptr, settings, std::move(openSettings));
  last_->setObjectName("permissionAlert");
  // As the phone's alert: the kit draws the title over the message inside
  // its white panel; the buttons in their order, "确定" first (the layout
  // asked again once the box is up, added to the kit's look, never in its
  // place).
  last_->setStyleSheet(last_->styleSheet() + " QDialogButtonBox { button-layout: 3; }");
}

void zqAnimatedExitApplication(QWidget *window, std::function<void(int)> endLoop) {
  if (!window) {
    if (endLoop) endLoop(0);
    return;
  }
  auto *shrink = new QPropertyAnimation(window, "geometry");
  const QRect from = window->geometry();
  shrink->setDuration(platform::ui::Animations::duration(500));
  shrink->setStartValue(from);
  shrink->setEndValue(QRect(from.center(), QSize(0, 0)));
  QObject::connect(shrink, &QPropertyAnimation::finished, window, [window, endLoop] {
    window->hide();
    if (endLoop) endLoop(0);
  });
  platform::ui::Animations::start(shrink);
}
