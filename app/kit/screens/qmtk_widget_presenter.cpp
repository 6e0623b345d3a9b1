/*
 * Shows toasts and a loading HUD as overlays on the key window and passes sounds to a sink. The
 * show calls pack their arguments into a task, which onGuiThread runs at once on the GUI thread or
 * queues to it from elsewhere. The OnMain methods then do the widget work there, so they use the
 * overlay pointers without a lock. The HUD configuration and the sound sink are guarded by one
 * mutex instead, as they are set directly on the caller's thread.
 */
#include "app/kit/screens/qmtk_widget_presenter.h"

#include <QApplication>
#include <QThread>

#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

QColor toastColour(QMTKToastKind kind) {
  switch (kind) {
    case QMTKToastKind::Warning: return {0xe6, 0x8a, 0x00, 230};
    case QMTKToastKind::Error: return {0xd9, 0x3a, 0x3a, 230};
    case QMTKToastKind::Plain: break;
  }
  // Plain, and a value outside the enum, gets translucent black.
  return {0, 0, 0, 200};
}

}  // namespace

// Widgets are touched on the GUI thread only: calls from elsewhere are posted.
void QMTKWidgetPresenter::onGuiThread(std::function<void(QMTKWidgetPresenter &)> work) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread()) {
    work(*this);
    return;
  }
  // The queued task holds a weak reference, so it does not keep the presenter alive and does
  // nothing once that has gone.
  std::weak_ptr<QMTKWidgetPresenter> weak = weak_from_this();
  QMetaObject::invokeMethod(
      app,
      [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
      },
      Qt::QueuedConnection);
}

void QMTKWidgetPresenter::showToast(const std::string &text, QMTKToastKind kind,
                                    QMTKToastPlace place, double seconds) {
  // The text is captured by value, since the caller's string may be gone when a queued task runs.
  onGuiThread([text, kind, place, seconds](QMTKWidgetPresenter &self) {
    self.toastOnMain(text, kind, place, seconds);
  });
}

void QMTKWidgetPresenter::toastOnMain(const std::string &text, QMTKToastKind kind,
                                      QMTKToastPlace place, double seconds) {
  // One toast at a time: a new one replaces the one up.
  if (toast_) toast_->hideAnimated(false);
  QWidget *window = zqkit::keyWindow();
  // An empty text therefore just takes down the toast that is up.
  if (!window || text.empty()) return;
  auto *t = new ZQHudView(window);
  t->setMode(ZQHudView::Mode::Text);
  t->setLabelText(QString::fromStdString(text));
  t->setBoxColour(toastColour(kind));
  t->setPosition(place == QMTKToastPlace::Top ? ZQHudView::Position::Top
                                              : ZQHudView::Position::Centre);
  t->setPassesTouches(true);
  t->removeFromSuperViewOnHide = true;
  t->showAnimated(true);
  t->hideAnimated(true, seconds);
  toast_ = t;
}

void QMTKWidgetPresenter::configureHud(const QMTKHudConfig &config) {
  std::lock_guard<std::mutex> lock(mutex_);
  config_ = config;
}

QMTKHudConfig QMTKWidgetPresenter::hudConfig() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return config_;
}

void QMTKWidgetPresenter::showHud(QMTKHudState state, const std::string &message, double delay) {
  onGuiThread([state, message, delay](QMTKWidgetPresenter &self) {
    self.hudOnMain(state, message, delay);
  });
}

void QMTKWidgetPresenter::hudOnMain(QMTKHudState state, const std::string &message, double delay) {
  // Handled before the window lookup, so a HUD can be hidden even when there is no key window.
  if (state == QMTKHudState::Hidden) {
    if (hud_) hud_->hideAnimated(true);
    return;
  }
  if (hud_) hud_->hideAnimated(false);
  QWidget *window = zqkit::keyWindow();
  if (!window) return;
  auto *h = new ZQHudView(window);
  h->removeFromSuperViewOnHide = true;
  h->setLabelText(QString::fromStdString(message));
  if (state == QMTKHudState::Loading) {
    // The configured frames when the resources hold them, else the spinner.
    const std::vector<std::string> frames = hudConfig().animationImages;
    // Only the first configured frame is loaded; a null picture selects the spinner below.
    const QPixmap first = frames.empty() ? QPixmap() : zqkit::imageNamed(frames.front());
    h->setCustomImage(first, {60, 60});
    h->setMode(first.isNull() ? ZQHudView::Mode::Indeterminate : ZQHudView::Mode::CustomView);
  } else {
    const char *icon = state == QMTKHudState::Success ? "success.png" : "error.png";
    h->setCustomImage(zqkit::imageNamed(icon, {37, 37}), {37, 37});
    h->setMode(ZQHudView::Mode::CustomView);
  }
  h->showAnimated(true);
  // A delay of 0.2 is raised to 1 second, while 3 stays 3.
  if (state != QMTKHudState::Loading) h->hideAnimated(true, std::max(delay, 1.0));
  hud_ = h;
}

void QMTKWidgetPresenter::setSoundSink(SoundSink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sound_ = std::move(sink);
}

void QMTKWidgetPresenter::playSound(const std::string &path) {
  SoundSink sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied so that the sink runs outside the lock; a sink calling setSoundSink would otherwise
    // block on the mutex its own thread holds.
    sink = sound_;
  }
  if (sink) {
    sink(path);
    return;
  }
  APP_LOG_INFO("no audio output yet, sound not played: %@", path);
}

void QMTKWidgetPresenter::vibrate() { APP_LOG_INFO("no vibration on this device"); }

std::shared_ptr<QMTKWidgetPresenter> installQMTKWidgetPresenter() {
  // Shared ownership from the start is what makes weak_from_this work for posted calls.
  auto presenter = std::make_shared<QMTKWidgetPresenter>();
  setQMTKPresenter(presenter);
  return presenter;
}
