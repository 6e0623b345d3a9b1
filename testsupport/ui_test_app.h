#pragma once
// What both screen-test mains do once the platform is chosen: the
// QApplication with the app's fonts, animations that end at once and the
// main queue on Qt's loop, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/animations.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"

inline int runScreenTests(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::ui::applyAppFonts();
  platform::ui::Animations::setInstant(true);
  platform::ui::driveMainQueue();
  int rc = RUN_ALL_TESTS();
  platform::ui::stopDrivingMainQueue();
  return rc;
}
