/*
 * Answers and changes the orientation of the device with one process-wide written value in front
 * of the window's own. Reads return that value until it is forgotten, then fall back to what the
 * window shows. A write stores the value first and then asks the window's outermost screen to
 * turn.
 */
#include "app/kit/screens/zq_live_device_orientation.h"

#include <QWidget>
#include <optional>

#include "platform/ui/orientation_rules.h"
#include "platform/ui/view_controller.h"

namespace zq_live_orientation {

namespace {

std::optional<Orientation> gWrittenOrientation;

// The outermost screen between `from` and its window: the root whose
// answers decide whether the window turns.
const platform::ui::ViewController *rootScreenOf(QWidget *from) {
  const platform::ui::ViewController *root = nullptr;
  // Each match overwrites the last, so the outermost screen wins. The window test comes after the
  // cast, so a screen that is itself the window still counts.
  for (QWidget *w = from; w; w = w->parentWidget()) {
    if (auto *screen = dynamic_cast<platform::ui::ViewController *>(w)) root = screen;
    if (w->isWindow()) break;
  }
  return root;
}

}  // namespace

Orientation interfaceOrientation(const QWidget *window) {
  using platform::ui::ScreenMetrics;
  const Orientation shown = ScreenMetrics::statusBarOrientation(window);
  if (!window) return shown;
  const QWidget *top = window->window();
  const bool wide = top->width() > top->height();
  // The shape wins when the two disagree: an 800 by 600 window reported as portrait answers
  // LandscapeRight. A square window is not wide and counts as portrait.
  if (ScreenMetrics::isLandscape(shown) == wide) return shown;
  return wide ? Orientation::LandscapeRight : Orientation::Portrait;
}

Orientation deviceOrientation(const QWidget *from) {
  if (gWrittenOrientation) return *gWrittenOrientation;
  return interfaceOrientation(from ? from->window() : nullptr);
}

bool writeDeviceOrientation(QWidget *from, Orientation orientation) {
  // Kept even when the window refuses to turn, so deviceOrientation can differ from
  // interfaceOrientation until the value is forgotten.
  gWrittenOrientation = orientation;
  QWidget *window = from ? from->window() : nullptr;
  return platform::ui::OrientationRules::requestOrientation(window, rootScreenOf(from),
                                                            orientation);
}

void forgetDeviceOrientation() { gWrittenOrientation.reset(); }

}  // namespace zq_live_orientation
