// The app's program. `--headless` runs the launch and the main loop without
// a window; SIGTERM or SIGINT end it through the delegate's termination.
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/main/zq_app_composition.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"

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

void endOnSignal(int fd) {
  std::thread([fd] {
    signalfd_siginfo info;
    while (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
      if (errno != EINTR) return;
    }
    platform::mainQueue()->async([] {
      platform::Application::shared().sendTerminate();
      platform::mainQueue()->stop();
    });
  }).detach();
}

}  // namespace

int main(int argc, char **argv) {
  std::signal(SIGPIPE, SIG_IGN);
  bool headless = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
  if (!headless) {
    std::fprintf(stderr, "usage: %s --headless\n", argv[0]);
    return 2;
  }
  const int signals = terminationSignals();
  if (signals < 0) {
    std::perror("signalfd");
    return 1;
  }
  // Driven by the application loop for the life of the process.
  auto *delegate = new ZQAppDelegate();
  zqComposeApp([delegate] { return delegate->fileServerAddress(); });
  platform::Application::shared().setDelegate(delegate);
  endOnSignal(signals);
  platform::mainQueue()->async([delegate] { delegate->didFinishLaunchingWithOptions({}); });
  platform::mainQueue()->run();
  // The device SDKs' engine threads run until the process ends; the
  // process's static objects must not be destroyed under them.
  std::fflush(nullptr);
  std::_Exit(0);
}
