// The app's program. Without options it opens the app's window: the root
// container is made (and awake) before the launch runs, and hiding,
// showing and closing the window drive the life cycle. `--headless` runs
// the launch and the main loop without a window. `--home DIR` runs the app
// in DIR (its Documents, Library and settings), as APP_HOME does.
// `--window WxH` opens the window at that size. `--scan-frames DIR` makes
// the pictures of DIR the QR scanner's camera. `--cloud-ca FILE` is what the
// cloud's HTTPS services are checked against.
// `--snapshot DIR` draws the window, closed and with the side menu open,
// into DIR once the launch ran, then closes it. `--add-device` adds a LAN
// device on the window and opens live view on it (zq_app_device_run.h).
// One program runs on a home: a second start on it shows the first one's
// window and ends (zq_app_instance.h).
// SIGTERM or SIGINT end either through the delegate's termination. The start
// itself is zq_app_program.h, which the end-to-end flows run as well.
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main/zq_app_instance.h"
#include "app/main/zq_app_options.h"
#include "app/main/zq_app_program.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/application.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// The two signals arrive on a descriptor read by a thread of its own, so no
// work runs in a signal handler; blocked here, before any thread starts,
// every later thread inherits the block.
int terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_CLOEXEC);
}

// `end` runs on the main queue once a signal came.
void endOnSignal(int fd, std::function<void()> end) {
  std::thread([fd, end] {
    signalfd_siginfo info;
    while (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
      if (errno != EINTR) return;
    }
    platform::mainQueue()->async(end);
  }).detach();
}

// How long a start waits for the program holding its home to show its
// window or end: an end takes about a second, its goodbyes included.
constexpr double kHolderEndSeconds = 10;

int usage(const char *program, const std::string &why) {
  std::fprintf(stderr, "%s: %s\n%s", program, why.c_str(), zqAppUsage(program).c_str());
  return 2;
}

// The process's static objects must not be destroyed under the device
// SDKs' engine threads, which run until the process ends.
[[noreturn]] void endProcess(int status) {
  // The log's lines still waiting in its buffer: _Exit runs no handler.
  platform::Logger::flushOutput();
  std::fflush(nullptr);
  std::_Exit(status);
}

void runHeadless(ZQAppDelegate *delegate, int signalFd) {
  endOnSignal(signalFd, [] {
    platform::Application::shared().sendTerminate();
    platform::mainQueue()->stop();
  });
  platform::mainQueue()->async([delegate] { delegate->didFinishLaunchingWithOptions({}); });
  platform::mainQueue()->run();
}

// Answers the program's exit status.
int runWindow(int argc, char **argv, ZQAppDelegate *delegate, int signalFd,
              const ZQAppOptions &options) {
  QApplication app(argc, argv);
  int status = 0;
  ZQAppWindow *window =
      zqOpenAppWindow(delegate, options, [&status](int result) { status = result; });
  endOnSignal(signalFd, [window] { window->close(); });
  QApplication::exec();
  platform::ui::stopDrivingMainQueue();
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const ZQAppOptionsResult parsed = zqParseAppOptions(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv(kZQAppPasswordVariable));
  if (!parsed.options) return usage(argv[0], parsed.error);
  const ZQAppOptions &options = *parsed.options;
  if (options.help) {
    std::fputs(zqAppUsage(argv[0]).c_str(), stdout);
    return 0;
  }
  // Before the cloud options: their HTTPS session starts its worker thread,
  // which must inherit the block too, or a SIGTERM sent to it would end the
  // process without the delegate's termination.
  const int signalFd = terminationSignals();
  if (signalFd < 0) {
    std::perror("signalfd");
    return 1;
  }
  // One program a home: a second start shows the first one's window.
  const std::string home = options.home.empty() ? platform::appHomeFolder() : options.home;
  std::string why;
  // A start made while the holder ends (its window just closed) waits for
  // it and opens.
  if (!zq_app_instance::claim(home, &why)) {
    switch (zq_app_instance::showOrOutwait(home, kHolderEndSeconds, &why)) {
      case zq_app_instance::Holder::Shown:
        std::fprintf(stderr, "%s: already running on %s; its window is shown\n", argv[0],
                     home.c_str());
        return 0;
      case zq_app_instance::Holder::Ended: break;
      case zq_app_instance::Holder::Stays:
        std::fprintf(stderr, "%s: %s, and neither showed its window nor ended (%s)\n", argv[0],
                     why.c_str(), home.c_str());
        return 1;
    }
  }
  ZQAppDelegate *delegate = zqStartAppProgram(options);
  int status = 0;
  if (options.headless)
    runHeadless(delegate, signalFd);
  else
    status = runWindow(argc, argv, delegate, signalFd, options);
  zqEndAppProgram();
  endProcess(status);
}
