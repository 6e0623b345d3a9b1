#pragma once
// What the mains of the tests that need an X server share: the program runs
// itself again beside its own Xvfb (testsupport/with_xvfb.sh, whose screen
// TALVEX_XVFB_SCREEN may set, as WxHxDEPTH), and, under AddressSanitizer,
// once more with Mesa's driver preloaded: the driver is unloaded before the
// leak report otherwise, and its allocations read as leaks with no frames.

#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_XVFB_TESTS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALVEX_XVFB_TESTS_ASAN 1
#endif

namespace testsupport {

[[noreturn]] inline void runAgain(const char *program, char **argv) {
  execvp(program, argv);
  perror(program);
  std::exit(1);
}

// Whether this process runs beside the X server its start made.
inline bool underOwnXvfb() { return std::getenv("TALVEX_UNDER_XVFB") != nullptr; }

[[noreturn]] inline void runUnderXvfb(const char *withXvfb, int argc, char **argv) {
  setenv("TALVEX_UNDER_XVFB", "1", 1);
  // The X server of the tests has no session bus beside it: Qt's calls to
  // one (the accessibility bus) fail at once instead of waiting on a bus
  // that will not answer.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  std::vector<char *> args;
  args.push_back(const_cast<char *>(withXvfb));
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  runAgain(withXvfb, args.data());
}

#ifdef TALVEX_XVFB_TESTS_ASAN
// The ASan runtime this program loaded as a shared library, if it did: a
// preload list must then name it first. A runtime linked into the program
// (clang's default) needs nothing, and a second one would refuse to start.
inline std::string sharedAsanRuntime() {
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

// Under AddressSanitizer: runs the program once more with Mesa's software
// driver preloaded and LeakSanitizer told what third-party code leaves;
// the second run returns at once. Does nothing without the sanitizer.
inline void preloadGlDriverOnce(const char *lsanSuppressions, char **argv) {
#ifdef TALVEX_XVFB_TESTS_ASAN
  if (std::getenv("TALVEX_GL_PRELOADED")) {
    // Loaded for good now; programs the tests start need none of it.
    unsetenv("LD_PRELOAD");
    return;
  }
  setenv("TALVEX_GL_PRELOADED", "1", 1);
  const char *swrast = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
  std::string preload = sharedAsanRuntime();
  if (access(swrast, R_OK) == 0) preload += (preload.empty() ? "" : ":") + std::string(swrast);
  if (!preload.empty()) setenv("LD_PRELOAD", preload.c_str(), 1);
  std::string lsan = std::string("suppressions=") + lsanSuppressions;
  if (const char *old = std::getenv("LSAN_OPTIONS")) lsan = std::string(old) + ":" + lsan;
  setenv("LSAN_OPTIONS", lsan.c_str(), 1);
  // libxkbcommon-x11 hands length-bounded names that are not terminated to
  // the string functions, which strict string checks take for overflows.
  std::string asan = "strict_string_checks=0";
  if (const char *old = std::getenv("ASAN_OPTIONS")) asan = std::string(old) + ":" + asan;
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  runAgain("/proc/self/exe", argv);
#else
  (void)lsanSuppressions;
  (void)argv;
#endif
}

inline bool listingTests(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace testsupport
