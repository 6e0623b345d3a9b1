#pragma once
// A shown phone-sized window as the key window, the start-up neighbours
// cleared and a scratch settings store, for the prompts' tests.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

struct KitPromptHost {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();

  explicit KitPromptHost(QSize size = {390, 844}) {
    resetZQLaunchNeighbours();
    ZQPublicUtil::useStorage(&storage);
    platform::Clock::install(clock);
    window->resize(size);
    window->show();
    zqkit::setKeyWindow(window.get());
  }
  ~KitPromptHost() {
    window.reset();
    zqkit::setKeyWindow(nullptr);
    platform::Clock::install(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    resetZQLaunchNeighbours();
  }
  // Runs the deletions widgets asked for.
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Moves the clock and lets the main queue run what came due.
  void advance(double seconds) {
    clock->advance(seconds);
    platform::mainQueue()->drain();
    QCoreApplication::processEvents();
    flushDeletes();
  }
};
