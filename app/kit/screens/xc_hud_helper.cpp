/*
 * Shows HUD boxes over a window or a view in two ways. The instance calls go through showOn and
 * share one held HUD, which setCaption, hideHud and hideHudAfter then act on. The class calls that
 * show a box make a new HUD each time and leave the held one alone. hideHUD looks for its HUD
 * among the window's children, so it needs no pointer from earlier calls.
 */
#include "app/kit/screens/xc_hud_helper.h"

#include <QApplication>
#include <mutex>

#include "app/kit/screens/zq_kit_view_support.h"

namespace {

constexpr double kMessageSeconds = 3;
constexpr double kWaitingSeconds = 100;

// The application's last window: the top-most visible one.
QWidget *lastWindow() {
  QWidget *last = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && !w->inherits("QMenu")) last = w;
  // With no visible top-level widget the kit's key window stands in; callers still test the result
  // for null.
  return last ? last : zqkit::keyWindow();
}

}  // namespace

XCHudHelper *XCHudHelper::sharedInstance() {
  // Threads racing on the first call get the same instance. It is never deleted, so the pointer
  // stays valid until the process ends.
  static std::once_flag once;
  static XCHudHelper *instance = nullptr;
  std::call_once(once, [] { instance = new XCHudHelper; });
  return instance;
}

void XCHudHelper::showOn(QWidget *target, bool removeOnHide, const QString &caption,
                         const QPixmap &image, double autoHideTime) {
  // A new HUD replaces the held one at once, without fading it out.
  if (hud) hud->hideAnimated(false);
  // The old HUD is hidden by this point, so a null target still takes it down but puts nothing in
  // its place.
  if (!target) return;
  hud = new ZQHudView(target);
  hud->setLabelText(caption);
  // The activity flag is not consulted: a picture decides the mode.
  hud->setCustomImage(image);
  hud->setMode(image.isNull() ? ZQHudView::Mode::Indeterminate : ZQHudView::Mode::CustomView);
  hud->animationType = 0;
  // True lets the HUD delete itself once hidden; false leaves it as a hidden child of its view.
  // `hud` is a QPointer, so it turns null on deletion and the later calls do nothing.
  hud->removeFromSuperViewOnHide = removeOnHide;
  hud->showAnimated(true);
  // Zero or less sets no timer: the HUD stays until it is hidden or replaced.
  if (autoHideTime > 0) hud->hideAnimated(true, autoHideTime);
}

void XCHudHelper::showHudOnWindow(const QString &caption, const QPixmap &image, bool,
                                  double autoHideTime) {
  showOn(zqkit::keyWindow(), true, caption, image, autoHideTime);
}

void XCHudHelper::showHudAcitivityOnWindow() { showHudOnWindow(QString(), QPixmap(), true, 0); }

void XCHudHelper::showHudOnView(QWidget *view, const QString &caption, const QPixmap &image, bool,
                                double autoHideTime) {
  showOn(view, false, caption, image, autoHideTime);
}

void XCHudHelper::setCaption(const QString &caption) {
  if (hud) hud->setLabelText(caption);
}

void XCHudHelper::hideHud() {
  if (hud) hud->hideAnimated(true);
}

void XCHudHelper::hideHudAfter(double seconds) {
  if (hud) hud->hideAnimated(true, seconds);
}

ZQHudView *XCHudHelper::show(const QString &text, const std::string &icon, QWidget *view) {
  QWidget *target = view ? view : lastWindow();
  if (!target) return nullptr;
  auto *h = new ZQHudView(target);
  h->setLabelText(text);
  h->setCustomImage(zqkit::imageNamed(icon, {37, 37}), {37, 37});
  // Set whether or not a picture was found, unlike showOn, which falls back to Indeterminate
  // without one.
  h->setMode(ZQHudView::Mode::CustomView);
  h->removeFromSuperViewOnHide = true;
  h->showAnimated(true);
  // The HUD deletes itself after this hide, so a caller that keeps the returned pointer should
  // hold it in a QPointer.
  h->hideAnimated(true, kMessageSeconds);
  return h;
}

ZQHudView *XCHudHelper::showSuccess(const QString &text, QWidget *view) {
  return show(text, "success.png", view);
}

ZQHudView *XCHudHelper::showError(const QString &text, QWidget *view) {
  return show(text, "error.png", view);
}

ZQHudView *XCHudHelper::showMessage(const QString &text) { return show(text, "", nullptr); }

// The second argument alone picks this waiting box, even when it is null: showMessage(text,
// nullptr) stays up to 100 seconds, showMessage(text) only 3.
ZQHudView *XCHudHelper::showMessage(const QString &text, QWidget *view) {
  QWidget *target = view ? view : lastWindow();
  if (!target) return nullptr;
  auto *h = new ZQHudView(target);
  h->setLabelText(text);
  h->setMode(ZQHudView::Mode::Indeterminate);
  h->removeFromSuperViewOnHide = true;
  h->showAnimated(true);
  h->hideAnimated(true, kWaitingSeconds);
  return h;
}

void XCHudHelper::hideHUD() {
  QWidget *window = lastWindow();
  if (!window) return;
  // The top-most HUD shown on that window.
  const QList<ZQHudView *> huds = window->findChildren<ZQHudView *>(Qt::FindDirectChildrenOnly);
  // Qt lists child widgets bottom to top, so the walk runs backwards. Only direct children are
  // searched: a HUD shown on a nested view is not found here.
  for (auto it = huds.rbegin(); it != huds.rend(); ++it)
    if ((*it)->isVisible()) {
      (*it)->hideAnimated(true);
      return;
    }
}
