// The SDK starts without LAN discovery when the discovery library cannot
// bind its port range; the failure shows in the last error, and the next
// discovery call starts the library. Everything here binds or sends on this
// host only (the one probe goes to a loopback address).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "discovery/discovery_api.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

constexpr int kDiscoveryPortFirst = 3705;
constexpr int kDiscoveryPortLast = 3804;

// Holds every UDP port of the discovery range until released. A port that
// another test's SDK holds at that moment is waited for: taken by nobody
// here, it would be free again once that test ends, and the start this test
// expects to fail would find it.
class DiscoveryPortsHeld {
 public:
  DiscoveryPortsHeld() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int port = kDiscoveryPortFirst; port <= kDiscoveryPortLast; ++port) {
      const int fd = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_ANY);
      addr.sin_port = htons(static_cast<uint16_t>(port));
      while (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 &&
             errno == EADDRINUSE && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      sockaddr_in bound{};
      socklen_t len = sizeof(bound);
      if (getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &len) == 0 &&
          bound.sin_port == addr.sin_port) {
        m_fds.push_back(fd);
      } else {
        ADD_FAILURE() << "port " << port << " stayed taken";
        close(fd);
      }
    }
  }
  ~DiscoveryPortsHeld() { release(); }
  void release() {
    for (int fd : m_fds) close(fd);
    m_fds.clear();
  }

 private:
  std::vector<int> m_fds;
};

void OnDevice(tagDiscoveryDevInfo *, void *) {}

TEST(InitWithoutDiscovery, StartsReportsAndSetCallBackStartsDiscoveryLater) {
  DiscoveryPortsHeld held;
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(discovery::LocalPort(), 0);
  // Still taken: the retry fails as the library does without an engine.
  EXPECT_EQ(TALVEX_SetDiscoveryCallBack(&OnDevice, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);

  held.release();
  EXPECT_EQ(TALVEX_SetDiscoveryCallBack(&OnDevice, nullptr), TRUE);
  EXPECT_GE(discovery::LocalPort(), kDiscoveryPortFirst);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(discovery::LocalPort(), 0);
}

TEST(InitWithoutDiscovery, SearchStartsDiscoveryWhenThePortIsFreeAgain) {
  // The probe goes to one loopback address, at a port of this test's own.
  const int sink = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in self{};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(sink, reinterpret_cast<sockaddr *>(&self), sizeof(self)), 0);
  socklen_t selfLen = sizeof(self);
  getsockname(sink, reinterpret_cast<sockaddr *>(&self), &selfLen);
  timeval wait{10, 0};  // a missing probe fails the test instead of hanging it
  setsockopt(sink, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  const uint16_t peerPort = discovery::PeerPort();
  discovery::PeerPort() = ntohs(self.sin_port);

  DiscoveryPortsHeld held;
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(TALVEX_Discovery("127.0.0.1", "127.0.0.1"), FALSE);
  held.release();
  EXPECT_EQ(TALVEX_Discovery("127.0.0.1", "127.0.0.1"), TRUE) << TALVEX_GetLastError();
  char byte = 0;
  EXPECT_GT(recv(sink, &byte, 1, 0), 0);  // the probe arrived
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);

  // A start with the range free reads 0 again.
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  EXPECT_GE(discovery::LocalPort(), kDiscoveryPortFirst);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  discovery::PeerPort() = peerPort;
  close(sink);
}

}  // namespace
