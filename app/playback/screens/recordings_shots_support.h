#pragma once
// What the recordings screen's shots share: a picture put into a pane as a
// decoded picture lands there, and the screen filling a window of its own
// (the key window, so that its layout reads that size) over a given model.

#include <QLayout>
#include <QWidget>
#include <vector>

#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/playback/screens/zq_recordings_view_controller.h"

struct RecordingsShot {
  QWidget *window;
  ZQRecordingsViewController *screen;
};

inline void recordingsShotFill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &picture,
                               int width, int height) {
  zq_pane_pictures::fill(pane, picture, width, height);
  pane.hasVideoData = true;
}

// The window `name` of `size` holding the screen made over `model`, its
// view loaded, not yet shown.
inline RecordingsShot recordingsShotWindow(const char *name, QSize size,
                                           ZQRecordingsViewController::Model model) {
  QWidget *window = liveShotWindow(name, size);
  ZQRecordingsViewController::setModelFactoryForTesting([model] { return model; });
  auto *screen = new ZQRecordingsViewController(window);
  screen->resize(size);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
  return {window, screen};
}
