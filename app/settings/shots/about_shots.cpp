// The about page, the version alert and the cloud notice: their shots at a small phone's and a
// notched phone's size.
#include <QApplication>
#include <QMessageBox>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_about_prompts.h"
#include "app/settings/screens/zq_about_view_controller.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Also sets the screen mode that layouts read, so it must be called before the page is laid out.
// 750 pixels wide means two pixels to a point, giving 375 x 667; the other size is 1125 x 2436 at
// three, giving 375 x 812.
QSize zqAboutShotPoints(QSize pixels) {
  platform::ui::ScreenMetrics::setModePixelSize(pixels);
  return pixels.width() == 750 ? QSize(375, 667) : QSize(375, 812);
}

// The stack has no parent, so it passes to the caller. Events are processed once so that the page
// has settled before anything is put over it.
ZQBaseNavigationController *zqAboutShotStack(QSize pixels) {
  auto *nav = new ZQBaseNavigationController;
  auto *screen = new ZQAboutViewController;
  nav->pushViewController(screen, false);
  nav->resize(zqAboutShotPoints(pixels));
  nav->show();
  QCoreApplication::processEvents();
  return nav;
}

QWidget *zqNoticeShot(QSize pixels) {
  ZQBaseNavigationController *nav = zqAboutShotStack(pixels);
  // The popup is given no parent, so the stack is made the key window while it is shown. This is
  // undone afterwards, so the global does not keep pointing at a stack that may be deleted.
  zqkit::setKeyWindow(nav);
  auto *popup = new ZQNoticeAlertView(
      QString::fromUtf8("公告"),
      QString::fromUtf8("尊敬的用户：为提升服务质量，云服务将于2027年1月10日凌晨2:00至"
                        "4:00进行系统升级，期间云端回放和消息推送可能短暂不可用。"
                        "给您带来的不便，敬请谅解。"),
      QString::fromUtf8("我知道了"), QString());
  popup->showAlertView();
  QCoreApplication::processEvents();
  zqkit::setKeyWindow(nullptr);
  return nav;
}

// The forced form differs only by an extra first line in the message; title and buttons are the
// same.
QWidget *zqVersionAlertShot(QSize pixels, bool forced) {
  ZQBaseNavigationController *nav = zqAboutShotStack(pixels);
  ZQVersionAlert alert;
  alert.title = "版本更新";
  alert.message = std::string(forced ? "对不起，您目前的版本过低，请升级到最新版本。\n" : "") +
                  "1. 新增设备诊断导出\n2. 修复已知问题";
  alert.cancelTitle = "下次更新";
  alert.otherTitle = "访问Store";
  // Over a dimmed page, as the platform shows its alerts.
  auto *dim = new QWidget(nav);
  dim->setGeometry(nav->rect());
  // Alpha 102 of 255 is 40 percent black. The dimming widget is made before the box, so the box
  // lies above it.
  dim->setStyleSheet("background: rgba(0, 0, 0, 102);");
  dim->show();
  QMessageBox *box = zqShowVersionAlertBox(alert, nav, nullptr);
  // Drawn as part of the screen rather than in a window of its own.
  box->setWindowFlags(Qt::Widget);
  box->setAttribute(Qt::WA_StyledBackground);
  // Adds to the box's own sheet, since setting a new one would drop the alert's styling.
  box->setStyleSheet(box->styleSheet() +
                     " QMessageBox { background: white; border-radius: 12px; }");
  // The box must have its final size before it is centred with it.
  box->adjustSize();
  box->move((nav->width() - box->width()) / 2, (nav->height() - box->height()) / 2);
  // Changing the window flags hides a widget, so the box has to be shown again.
  box->show();
  QCoreApplication::processEvents();
  return nav;
}

// Registers two shots for each name: "settings.about" gives "settings.about" and
// "settings.about-notched".
void zqAddAboutShot(const std::string &name, std::function<QWidget *(QSize)> make) {
  for (QSize pixels : {QSize(750, 1334), QSize(1125, 2436)}) {
    const std::string suffix = pixels.width() == 750 ? "" : "-notched";
    const QSize points = pixels.width() == 750 ? QSize(375, 667) : QSize(375, 812);
    // The maker and the size are captured by value, because the shot is drawn after this loop has
    // ended.
    ShotRegistry::add(Shot{name + suffix, [make, pixels] { return make(pixels); }, points});
  }
}

}  // namespace

void registerAboutShots() {
  zqAddAboutShot("settings.about", [](QSize px) { return zqAboutShotStack(px); });
  zqAddAboutShot("settings.notice", zqNoticeShot);
  zqAddAboutShot("settings.version-alert", [](QSize px) { return zqVersionAlertShot(px, false); });
  zqAddAboutShot("settings.version-alert-forced",
                 [](QSize px) { return zqVersionAlertShot(px, true); });
}
