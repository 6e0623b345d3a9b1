#pragma once
// What the older flow's pages' shots share: the screens they are taken on,
// a page in a stack of its own with the screen's mode and orientation fixed
// until the stack goes, and an alert drawn inside the page's picture.

#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <optional>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"

namespace zq_wifi_pages_shots {

struct PagesShotScreen {
  const char *name;
  QSize pixels, points;
};
inline const PagesShotScreen kPagesPhone{"phone", {1125, 2436}, {375, 812}};
inline const PagesShotScreen kPagesTablet{"tablet", {2048, 2732}, {1024, 1366}};

// The page in a stack of its own, the screen's mode and orientation fixed
// until the stack goes.
inline ZQBaseNavigationController *pagesShotStack(platform::ui::ViewController *page,
                                                  const PagesShotScreen &screen, bool land) {
  platform::ui::ScreenMetrics::setModePixelSize(screen.pixels);
  platform::ui::ScreenMetrics::setStatusBarOrientation(
      land ? platform::ui::Orientation::LandscapeRight : platform::ui::Orientation::Portrait);
  auto *nav = new ZQBaseNavigationController;
  QObject::connect(nav, &QObject::destroyed, [] {
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(land ? screen.points.transposed() : screen.points);
  nav->pushViewController(page, false);
  page->loadViewIfNeeded();
  zqkit::setKeyWindow(nav);
  nav->show();
  platform::ui::pumpFor(0.05);
  zqkit::setKeyWindow(nullptr);
  return nav;
}

// The alert is a window of its own on the desktop; the shot shows it
// inside the page's picture, centred, as the phone shows it.
inline void pagesShotInlineAlert(QWidget *shot) {
  auto *box = shot->findChild<QMessageBox *>();
  if (!box) return;
  box->setParent(shot, Qt::Widget);
  box->setStyleSheet(ZQKitStyle::sheet(
      "QMessageBox { background: white; border: 1px solid $border; border-radius: 12px; }"
      "QDialogButtonBox { button-layout: 3; }"));
  box->adjustSize();
  box->move((shot->width() - box->width()) / 2, (shot->height() - box->height()) / 2);
  box->show();
}

}  // namespace zq_wifi_pages_shots
