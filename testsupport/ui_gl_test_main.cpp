// main() of the tests that draw with OpenGL: they need an X server, so the
// program runs itself again beside its own Xvfb (Mesa's llvmpipe); listing
// the tests needs none. Under AddressSanitizer it then runs itself once more
// with Mesa's driver preloaded: the driver is unloaded before the leak
// report otherwise, and its allocations read as leaks with no frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "testsupport/ui_test_app.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_GL_TESTS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALVEX_GL_TESTS_ASAN 1
#endif

namespace {

#ifdef TALVEX_GL_TESTS_ASAN
const char kSwrast[] = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

// The ASan runtime this program loaded as a shared library, if it did: a
// preload list must then name it first. A runtime linked into the program
// (clang's default) needs nothing, and a second one would refuse to start.
std::string sharedAsanRuntime() {
  std::string found;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *data) {
        const char *name = info->dlpi_name;
        if (name && (std::strstr(name, "/libasan.so") || std::strstr(name, "libclang_rt.asan"))) {
          *static_cast<std::string *>(data) = name;
          return 1;
        }
        return 0;
      },
      &found);
  return found;
}
#endif

[[noreturn]] void runAgain(const char *program, char **argv) {
  execvp(program, argv);
  perror(program);
  std::exit(1);
}

void runUnderXvfb(int argc, char **argv) {
  setenv("TALVEX_UNDER_XVFB", "1", 1);
  // The X server of the tests has no session bus beside it: Qt's calls to
  // one (the accessibility bus) fail at once instead of waiting on a bus
  // that will not answer.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  std::vector<char *> args;
  args.push_back(const_cast<char *>(TALVEX_WITH_XVFB));
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  runAgain(TALVEX_WITH_XVFB, args.data());
}

#ifdef TALVEX_GL_TESTS_ASAN
void preloadGlDriverOnce(char **argv) {
  if (std::getenv("TALVEX_GL_PRELOADED")) {
    // Loaded for good now; programs the tests start need none of it.
    unsetenv("LD_PRELOAD");
    return;
  }
  setenv("TALVEX_GL_PRELOADED", "1", 1);
  std::string preload = sharedAsanRuntime();
  if (access(kSwrast, R_OK) == 0) preload += (preload.empty() ? "" : ":") + std::string(kSwrast);
  if (!preload.empty()) setenv("LD_PRELOAD", preload.c_str(), 1);
  std::string lsan = std::string("suppressions=") + TALVEX_LSAN_SUPPRESSIONS;
  if (const char *old = std::getenv("LSAN_OPTIONS")) lsan = std::string(old) + ":" + lsan;
  setenv("LSAN_OPTIONS", lsan.c_str(), 1);
  // libxkbcommon-x11 hands length-bounded names that are not terminated to
  // the string functions, which strict string checks take for overflows.
  std::string asan = "strict_string_checks=0";
  if (const char *old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  runAgain("/proc/self/exe", argv);
}
#endif

}  // namespace

int main(int argc, char **argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
  }
  if (!listing && !std::getenv("TALVEX_UNDER_XVFB")) runUnderXvfb(argc, argv);
#ifdef TALVEX_GL_TESTS_ASAN
  if (!listing) preloadGlDriverOnce(argv);
#endif
  if (listing)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  else
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  return runScreenTests(argc, argv);
}
