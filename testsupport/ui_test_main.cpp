// main() of the screen tests: Qt's offscreen platform unless the caller
// chose one, then the app's fonts, instant animations and the main queue on
// Qt's loop, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/animations.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::ui::applyAppFonts();
  platform::ui::Animations::setInstant(true);
  platform::ui::driveMainQueue();
  int rc = RUN_ALL_TESTS();
  platform::ui::stopDrivingMainQueue();
  return rc;
}
