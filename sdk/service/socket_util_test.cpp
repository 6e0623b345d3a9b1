#include "sdk/service/socket_util.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

using namespace ns_RirIRE;

namespace {

// A listening socket on 127.0.0.1 (any port) and its port.
int Listener(int *port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  EXPECT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  return fd;
}

}  // namespace

TEST(SocketUtil, CloseOfMinusOneClosesNothing) { EXPECT_EQ(CloseSocketFd(-1), 0); }

TEST(SocketUtil, AddFdToSet) {
  fd_set set;
  FD_ZERO(&set);
  int maxFd = 7;
  EXPECT_EQ(AddFdToSet(5, nullptr, &maxFd), 0);
  EXPECT_EQ(maxFd, 7);
  EXPECT_EQ(AddFdToSet(5, &set, nullptr), 0);
  EXPECT_FALSE(FD_ISSET(5, &set));
  EXPECT_EQ(AddFdToSet(5, &set, &maxFd), 0);  // lower: bit set, highest kept
  EXPECT_TRUE(FD_ISSET(5, &set));
  EXPECT_EQ(maxFd, 7);
  EXPECT_EQ(AddFdToSet(9, &set, &maxFd), 0);
  EXPECT_EQ(maxFd, 9);
  // A descriptor a select set has no bit for is refused and changes nothing.
  EXPECT_EQ(AddFdToSet(FD_SETSIZE, &set, &maxFd), -1);
  EXPECT_EQ(AddFdToSet(-1, &set, &maxFd), -1);
  EXPECT_EQ(maxFd, 9);
}

TEST(SocketUtil, SetSocketTimeoutZeroRemovesBoth) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_EQ(SetSocketTimeout(fd, 3, 4), 0);
  timeval tv{};
  socklen_t len = sizeof(tv);
  getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 3);
  getsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 4);
  EXPECT_EQ(SetSocketTimeout(fd, 0, 0), 0);
  getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 0);
  getsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 0);
  close(fd);
}

TEST(SocketUtil, WaitAndAcceptWithoutConnectionTimesOut) {
  int port = 0;
  const int listenFd = Listener(&port);
  EXPECT_EQ(WaitAndAccept(listenFd, nullptr, 1), kAcceptTimedOut);
  close(listenFd);
}

TEST(SocketUtil, WaitAndAcceptPendingAndBlocking) {
  int port = 0;
  const int listenFd = Listener(&port);
  for (int seconds : {5, 0}) {  // 0: straight into a (here not blocking) accept
    const int client = Connect(port);
    sockaddr_in peer{};
    const int fd = WaitAndAccept(listenFd, &peer, seconds);
    ASSERT_GE(fd, 0) << seconds;
    EXPECT_EQ(peer.sin_family, AF_INET);
    EXPECT_EQ(ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
    close(fd);
    close(client);
  }
  close(listenFd);
}

// A process with many sockets gets descriptors beyond what select handles;
// the wait must still work for them.
TEST(SocketUtil, WaitAndAcceptOnDescriptorAbove1023) {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_max < 1100) GTEST_SKIP() << "descriptor limit " << lim.rlim_max;
  lim.rlim_cur = lim.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lim), 0);
  int port = 0;
  const int low = Listener(&port);
  const int listenFd = fcntl(low, F_DUPFD, 1100);
  ASSERT_GE(listenFd, 1100);
  close(low);
  const int client = Connect(port);
  sockaddr_in peer{};
  const int fd = WaitAndAccept(listenFd, &peer, 5);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(WaitAndAccept(listenFd, nullptr, 1), kAcceptTimedOut);
  close(fd);
  close(client);
  close(listenFd);
}

TEST(SocketUtil, PipeWakesAReader) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(CreatePipe(fds), 0);
  EXPECT_EQ(WaitReadable(fds[0], 0), 0);
  const int32_t one = 1;
  EXPECT_EQ(WritePipe(fds, &one, sizeof(one)), 4);
  EXPECT_EQ(WaitReadable(fds[0], 5000), 1);
  close(fds[0]);
  close(fds[1]);
}
