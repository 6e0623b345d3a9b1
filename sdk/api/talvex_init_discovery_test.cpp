// The SDK starts without LAN discovery when the discovery library cannot
// bind its port range; the failure shows in the last error, and the next
// discovery call starts the library. Everything here binds or sends on this
// host only (the one probe goes to a loopback address).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "discovery/discovery_api.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

// Holds two neighbouring UDP ports of its own, asked of the system, and moves
// the engine's port range onto them until destroyed: the start fails while
// they are held and binds one of them once they are released, whatever other
// programs on the host hold of the engine's own range.
class DiscoveryPortsHeld {
 public:
  DiscoveryPortsHeld() {
    for (int attempt = 0; attempt < 100 && m_fds.empty(); ++attempt) {
      const int first = bindUdp(0);
      const uint16_t port = boundPort(first);
      const int second = port != 0 && port < 65535 ? bindUdp(port + 1) : -1;
      if (second >= 0) {
        m_fds = {first, second};
        discovery::LocalPorts() = {port, static_cast<uint16_t>(port + 1)};
      } else {
        close(first);
      }
    }
    if (m_fds.empty()) ADD_FAILURE() << "no two neighbouring UDP ports to hold";
  }
  ~DiscoveryPortsHeld() {
    release();
    discovery::LocalPorts() = m_range;
  }
  void release() {
    for (int fd : m_fds) close(fd);
    m_fds.clear();
  }
  uint16_t first() const { return discovery::LocalPorts().first; }
  uint16_t last() const { return discovery::LocalPorts().last; }

 private:
  static int bindUdp(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
  }
  static uint16_t boundPort(int fd) {
    sockaddr_in bound{};
    socklen_t len = sizeof(bound);
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &len) != 0) return 0;
    return ntohs(bound.sin_port);
  }

  const discovery::LocalPortRange m_range = discovery::LocalPorts();
  std::vector<int> m_fds;
};

void OnDevice(tagDiscoveryDevInfo *, void *) {}

TEST(InitWithoutDiscovery, TheEngineTriesPorts3705To3804) {
  EXPECT_EQ(discovery::LocalPorts().first, 3705);
  EXPECT_EQ(discovery::LocalPorts().last, 3804);
}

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
  EXPECT_GE(discovery::LocalPort(), held.first());
  EXPECT_LE(discovery::LocalPort(), held.last());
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
  EXPECT_GE(discovery::LocalPort(), held.first());
  EXPECT_LE(discovery::LocalPort(), held.last());
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  discovery::PeerPort() = peerPort;
  close(sink);
}

}  // namespace
