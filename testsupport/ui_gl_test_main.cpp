// main() of the tests that draw with OpenGL: they need an X server, so the
// program runs itself again beside its own Xvfb (Mesa's llvmpipe); listing
// the tests needs none (testsupport/ui_xvfb.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/ui_test_app.h"
#include "testsupport/ui_xvfb.h"

int main(int argc, char **argv) {
  const bool listing = testsupport::listingTests(argc, argv);
  if (!listing && !testsupport::underOwnXvfb())
    testsupport::runUnderXvfb(TALVEX_WITH_XVFB, argc, argv);
  if (!listing) testsupport::preloadGlDriverOnce(TALVEX_LSAN_SUPPRESSIONS, argv);
  if (listing)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  else
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  // These tests are the GL drawing's: keep it on Xvfb's software driver,
  // where the app itself would draw its panes on the CPU.
  if (!listing) setenv("TALVEX_VIDEO_DRAWING", "gl", 0);
  return runScreenTests(argc, argv);
}
