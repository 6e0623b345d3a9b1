#include "sdk/service/http_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

int listenOnLoopback(int &port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof(sa));
  listen(fd, 4);
  socklen_t len = sizeof(sa);
  getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
  port = ntohs(sa.sin_port);
  return fd;
}

TEST(CSocket, CreateSetsFiveSecondTimeOuts) {
  CSocket s;
  int fd = s.createSocket();
  ASSERT_GE(fd, 0);
  s.setTimeOut(fd, 9, 8);
  EXPECT_EQ(s.recvTimeOut(), 9);
  s.closeSocket(fd);
  fd = s.createSocket();
  EXPECT_EQ(s.recvTimeOut(), 5);
  EXPECT_EQ(s.sendTimeOut(), 5);
  timeval tv{};
  socklen_t len = sizeof(tv);
  getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 5);
  s.closeSocket(fd);
}

TEST(CSocket, HostNamesAreNotResolved) {
  CSocket s;
  for (const char *host : {"localhost", "example.invalid", ""}) {
    int fd = s.createSocket();
    const int was = fd;
    EXPECT_EQ(s.connSocket(fd, host, 80), -1) << host;
    EXPECT_EQ(fd, -1) << host;
    EXPECT_EQ(fcntl(was, F_GETFD), -1) << host;  // closed
    EXPECT_EQ(s.connectedAddress(), host);
  }
}

TEST(CSocket, PortUsesItsLow16Bits) {
  int port = 0;
  const int lfd = listenOnLoopback(port);
  CSocket s;
  int fd = s.createSocket();
  ASSERT_EQ(s.connSocket(fd, "127.0.0.1", port + 65536), 0);
  EXPECT_EQ(s.connectedPort(), port + 65536);
  s.closeSocket(fd);
  close(lfd);
}

TEST(CSocket, SendsAllAndFailsOnAClosedPeer) {
  int port = 0;
  const int lfd = listenOnLoopback(port);
  CSocket s;
  int fd = s.createSocket();
  ASSERT_EQ(s.connSocket(fd, "127.0.0.1", port), 0);
  const int peer = accept(lfd, nullptr, nullptr);
  EXPECT_EQ(s.socketSend(fd, 0, nullptr), 0);
  EXPECT_EQ(s.socketSend(fd, 5, "hello"), 0);
  char got[5];
  ASSERT_EQ(recv(peer, got, 5, MSG_WAITALL), 5);
  EXPECT_EQ(std::string(got, 5), "hello");
  close(peer);
  // Larger than what the buffers hold: the peer's reset ends it with -1
  // (and no broken-pipe signal ends the test).
  const std::vector<char> big(16 << 20, 'x');
  EXPECT_EQ(s.socketSend(fd, static_cast<int>(big.size()), big.data()), -1);
  s.closeSocket(fd);
  close(lfd);
}

}  // namespace
}  // namespace ns_RirIRE
