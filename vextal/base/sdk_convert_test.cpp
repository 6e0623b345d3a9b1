// The local address the older SDK's login reaches a device from.
#include "vextal/base/sdk_convert.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "vextal/base/sdk_deadline.h"

namespace vextal {
namespace {

// A device whose connection is never taken (its queue of connections full:
// the connection's opening is dropped, as on a route that loses it) costs a
// login no more than what is left of its deadline, far short of the
// connect's own 3 s.
TEST(SdkGetLocalIp, AConnectionNeverTakenEndsWithTheLoginsDeadline) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof to;
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr *>(&to), sizeof to), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&to), &len), 0);
  std::vector<int> queued;
  for (int i = 0; i < 3; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    queued.push_back(fd);
  }
  constexpr uint32_t kDeadlineMs = 200;
  const auto start = std::chrono::steady_clock::now();
  int64_t local = 0;
  {
    const SdkDeadline deadline(kDeadlineMs);
    local = SDK_GetLocalIP("127.0.0.1", ntohs(to.sin_port));
  }
  const auto took = std::chrono::steady_clock::now() - start;
  for (const int fd : queued) close(fd);
  close(listener);
  EXPECT_EQ(local, -1);
  // The deadline is what is tested, with room for a loaded machine.
  EXPECT_LT(took, std::chrono::milliseconds(kDeadlineMs) + std::chrono::milliseconds(2500));
}

}  // namespace
}  // namespace vextal
