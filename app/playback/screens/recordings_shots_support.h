#pragma once
// What the recordings screen's shots share: a picture put into a pane as a
// decoded picture lands there, and the screen filling a window of its own
// (the key window, so that its layout reads that size) over a given model.

#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_yuv_flat_gl.h"
#include "app/playback/screens/zq_recordings_view_controller.h"

struct RecordingsShot {
  QWidget *window;
  ZQRecordingsViewController *screen;
};

inline void recordingsShotFill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &picture,
                               int width, int height) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::lock_guard<std::mutex> lock(pane.lock);
  std::memcpy(pane.pucDataY(), picture.data(), l.uOffset);
  std::memcpy(pane.pucDataU(), picture.data() + l.uOffset, l.vOffset - l.uOffset);
  std::memcpy(pane.pucDataV(), picture.data() + l.vOffset, l.frameSize - l.vOffset);
  pane.picWith = width;
  pane.picHeight = height;
  pane.hasVideoData = true;
}

// The window `name` of `size` holding the screen made over `model`, its
// view loaded, not yet shown.
inline RecordingsShot recordingsShotWindow(const char *name, QSize size,
                                           ZQRecordingsViewController::Model model) {
  auto *window = new QWidget;
  window->setObjectName(name);
  window->resize(size);
  zqkit::setKeyWindow(window);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  ZQRecordingsViewController::setModelFactoryForTesting([model] { return model; });
  auto *screen = new ZQRecordingsViewController(window);
  screen->resize(size);
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
  return {window, screen};
}
