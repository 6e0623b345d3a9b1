#pragma once
// What the screens' fixtures (live, recordings, segment playing) share: the
// key window a screen lives in and its closing, the appearance calls, the
// toasts written down.

#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace screen_test {

inline platform::ui::Orientation orientationOf(QSize size) {
  return size.width() > size.height() ? platform::ui::Orientation::LandscapeRight
                                      : platform::ui::Orientation::Portrait;
}

// A window of `size`, the key one, so that the screens' geometry rules read it.
inline std::unique_ptr<QWidget> keyWindow(QSize size) {
  auto window = std::make_unique<QWidget>();
  window->resize(size);
  zqkit::setKeyWindow(window.get());
  return window;
}

// The screen goes before its window (it is the window's child); the key
// window and the display's stand-ins are cleared, and what the screen left
// on the main queue runs.
template <class S>
void closeScreen(std::unique_ptr<S> &screen, std::unique_ptr<QWidget> &window) {
  screen.reset();
  window.reset();
  zqkit::setKeyWindow(nullptr);
  platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
  platform::ui::ScreenMetrics::clearModePixelSize();
  platform::mainQueue()->drain();
}

template <class S>
void appear(S &screen) {
  screen.beginAppearance(true, false);
  screen.endAppearance(true, false);
}
template <class S>
void disappear(S &screen) {
  screen.beginAppearance(false, false);
  screen.endAppearance(false, false);
}

inline std::vector<std::string> toastTexts(const QMTKRecordingPresenter &toasts) {
  std::vector<std::string> out;
  for (const auto &call : toasts.calls())
    if (call.what == "toast") out.push_back(call.text);
  return out;
}

}  // namespace screen_test
