// main() of the screen tests: Qt's offscreen platform unless the caller
// chose one, then the app's fonts, instant animations and the main queue on
// Qt's loop, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/ui_test_app.h"

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return runScreenTests(argc, argv);
}
