#include "app/shell/screens/zq_permission_alert_presenter.h"

#include <QMessageBox>
#include <QPropertyAnimation>
#include <QWidget>

#include "app/kit/ui/zq_custom_alert_view.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "platform/ui/animations.h"
#include "platform/ui/view_controller.h"

void ZQPermissionAlertWidgets::presentAlert(platform::ui::ViewController *screen,
                                            const std::string &title, const std::string &message,
                                            std::function<void()> openSettings) {
  QWidget *host = screen ? static_cast<QWidget *>(screen) : zqkit::keyWindow();
  last_ = ZQCustomAlertView::initAlertControllerWithTitle(
      QString::fromStdString(title), QString::fromStdString(message), 1, host,
      localizedText(ZQPermissionAccess::kOkTitle), nullptr,
      localizedText(ZQPermissionAccess::kSettingsTitle), std::move(openSettings));
  last_->setObjectName("permissionAlert");
  // As the phone's alert: the title bold over the message inside the alert
  // (the window's own title bar may show nothing), and the buttons in their
  // order, "确定" first.
  last_->setText(QStringLiteral("<b>%1</b>").arg(QString::fromStdString(title).toHtmlEscaped()));
  last_->setTextFormat(Qt::RichText);
  last_->setInformativeText(QString::fromStdString(message));
  last_->setStyleSheet("QDialogButtonBox { button-layout: 3; }");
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
