// main() of the tests that draw with OpenGL: they need an X server, so the
// program runs itself again under `xvfb-run -a` (Mesa's llvmpipe) unless it
// already has a display; listing the tests needs none.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ui/animations.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"

int main(int argc, char **argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  if (!listing && !std::getenv("TALVEX_UNDER_XVFB")) {
    setenv("TALVEX_UNDER_XVFB", "1", 1);
    std::vector<char *> args;
    args.push_back(const_cast<char *>("xvfb-run"));
    args.push_back(const_cast<char *>("-a"));
    args.push_back(const_cast<char *>("-s"));
    args.push_back(const_cast<char *>("-screen 0 1920x1080x24"));
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    perror("xvfb-run");
    return 1;
  }
  if (listing)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  else
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  platform::ui::applyAppFonts();
  platform::ui::Animations::setInstant(true);
  platform::ui::driveMainQueue();
  int rc = RUN_ALL_TESTS();
  platform::ui::stopDrivingMainQueue();
  return rc;
}
