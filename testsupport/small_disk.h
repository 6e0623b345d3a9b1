#pragma once
// A small disk for the tests of what a full disk does: the current test
// runs again, as a process of its own, inside a private user and mount
// namespace (`unshare -rm`) where a tmpfs of the given size is mounted on a
// folder of its own; the mount goes with the namespace.
//
//   TEST(Suite, Name) {
//       if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("1m");
//       ... write into testsupport::smallDisk() until it is full ...
//   }

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

inline constexpr const char *kSmallDiskEnv = "TALVEX_SMALL_DISK";

// The small disk's folder inside the namespace; empty outside it.
inline std::string smallDisk() {
  const char *v = std::getenv(kSmallDiskEnv);
  return v != nullptr ? v : "";
}

namespace small_disk_detail {

inline std::string runShell(const std::string &cmd, int *status) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (p == nullptr) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  *status = pclose(p);
  return out;
}

}  // namespace small_disk_detail

// Runs the current test inside the namespace on a tmpfs of `size` (a mount
// option such as "1m") and expects it to pass there; skips, saying why,
// where the machine lets no process make such a namespace or mount.
inline void runOnSmallDisk(const std::string &size) {
  char folder[] = "/tmp/talvex_small_disk_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  const std::string mount = "mount -t tmpfs -o size=" + size + " talvex-small '" + dir + "'";
  int status = -1;
  small_disk_detail::runShell("unshare -rm true >/dev/null 2>&1", &status);
  if (status != 0) {
    rmdir(folder);
    GTEST_SKIP() << "no private user and mount namespaces here (unshare -rm failed)";
  }
  const std::string tried =
      small_disk_detail::runShell("unshare -rm sh -c \"" + mount + "\" 2>&1", &status);
  if (status != 0) {
    rmdir(folder);
    GTEST_SKIP() << "a tmpfs cannot be mounted in a private namespace here: " << tried;
  }
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  const std::string out = small_disk_detail::runShell(
      "unshare -rm sh -c \"" + mount + " && exec env " + kSmallDiskEnv + "='" + dir + "' '" + exe +
          "' --gtest_filter=" + filter + "\" 2>&1",
      &status);
  rmdir(folder);
  EXPECT_EQ(status, 0) << out;
  // The filter found the test inside, and it ran whole.
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

// Fills the small disk with a file of its own ("filler") until about
// `bytes` are left, to the block below; the bytes then left, -1 when the
// disk cannot be read or filled.
inline long long leaveFree(const std::string &disk, long long bytes) {
  struct statvfs st {};
  if (statvfs(disk.c_str(), &st) != 0) return -1;
  const long long block = static_cast<long long>(st.f_frsize);
  const long long left = static_cast<long long>(st.f_bavail) * block;
  const long long fill = (left - bytes + block - 1) / block * block;
  if (fill > 0) {
    FILE *f = std::fopen((disk + "/filler").c_str(), "wb");
    if (f == nullptr) return -1;
    const std::string zeros(static_cast<size_t>(block), '\0');
    bool ok = true;
    for (long long done = 0; ok && done < fill; done += block)
      ok = std::fwrite(zeros.data(), 1, zeros.size(), f) == zeros.size();
    if (std::fclose(f) != 0 || !ok) return -1;
  }
  if (statvfs(disk.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

}  // namespace testsupport
