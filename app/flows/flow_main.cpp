// main() of the end-to-end flows: the test process runs itself again beside
// an X server of its own, a 1366x768 screen as a common laptop's unless
// TALVEX_FLOW_SCREEN (WxH) says otherwise, makes the QApplication on Qt's
// X11 platform as talvex_app does (nothing more: the program's start sets
// up the rest), runs the flows, and ends as the program does, without
// destroying the process's statics under the device SDKs' threads.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/flows/flow_process.h"
#include "platform/ui/main_queue_driver.h"
#include "testsupport/ui_xvfb.h"

namespace {

QtMessageHandler gQtMessages = nullptr;

// Qt's platform plugin ends the process with exit() when the X connection
// breaks, which runs the statics' destructors under the threads still at
// work: the flow would end in a sanitizer's report about them instead of
// the one line that says what happened.
void endOnBrokenXConnection(QtMsgType type, const QMessageLogContext &context,
                            const QString &message) {
  if (gQtMessages) gQtMessages(type, context, message);
  if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
    std::fprintf(stderr, "flow: the X connection broke; the flow ends here\n");
    std::fflush(nullptr);
    std::_Exit(1);
  }
}

}  // namespace

int main(int argc, char **argv) {
  const bool listing = testsupport::listingTests(argc, argv);
  if (!listing && !testsupport::underOwnXvfb()) {
    std::string screen = "1366x768";
    if (const char *set = std::getenv("TALVEX_FLOW_SCREEN"); set && *set) screen = set;
    setenv("TALVEX_XVFB_SCREEN", (screen + "x24").c_str(), 1);
    testsupport::runUnderXvfb(TALVEX_WITH_XVFB, argc, argv);
  }
  if (!listing) testsupport::preloadGlDriverOnce(TALVEX_LSAN_SUPPRESSIONS, argv);
  setenv("QT_QPA_PLATFORM", listing ? "offscreen" : "xcb", 1);
  testing::InitGoogleTest(&argc, argv);
  gQtMessages = qInstallMessageHandler(endOnBrokenXConnection);
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
    platform::ui::stopDrivingMainQueue();
    appflow::removeFlowScratch();
    // The program's own end: its statics must not be destroyed under the
    // device SDKs' engine threads, which run until the process ends.
    std::fflush(nullptr);
    std::_Exit(status);
  }
}
