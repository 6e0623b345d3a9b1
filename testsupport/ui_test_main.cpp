// main() of the screen tests: Qt's offscreen platform unless the caller
// chose one, then the app's fonts, instant animations and the main queue on
// Qt's loop, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/ui_test_app.h"

// Now and then Qt Core leaves one small block of its own unreleased at exit
// (allocated inside Qt Core, about one run in forty of a toast test).
// Only blocks allocated by Qt Core itself are passed over: a widget or
// object the app leaks is allocated from the app's code and still reported.
extern "C" const char *__lsan_default_suppressions() { return "leak:libQt6Core.so\n"; }

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return runScreenTests(argc, argv);
}
