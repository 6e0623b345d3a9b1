#include "sdk/service/socket_util.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace ns_RirIRE {

namespace {

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

int GetSocketErrno() { return errno; }

int SetSocketTimeout(int fd, int recvSeconds, int sendSeconds) {
  timeval recvTime{recvSeconds, 0};
  timeval sendTime{sendSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &recvTime, sizeof(recvTime));
  return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTime, sizeof(sendTime));
}

int AddFdToSet(int fd, fd_set *set, int *maxFd) {
  if (set == nullptr || maxFd == nullptr) return 0;
  if (fd < 0 || fd >= FD_SETSIZE) return -1;
  FD_SET(fd, set);
  if (fd > *maxFd) *maxFd = fd;
  return 0;
}

int WaitReadable(int fd, int milliseconds) {
  const int64_t deadline = milliseconds < 0 ? 0 : NowMs() + milliseconds;
  for (;;) {
    int left = -1;
    if (milliseconds >= 0) {
      const int64_t remain = deadline - NowMs();
      left = remain > 0 ? static_cast<int>(remain) : 0;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, left);
    if (ready > 0) return 1;
    if (ready == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

int WaitAndAccept(int listenFd, sockaddr_in *peer, int seconds) {
  if (seconds != 0) {
    const int ready = WaitReadable(listenFd, seconds * 1000);
    if (ready == 0) return kAcceptTimedOut;
    if (ready < 0) return -1;
  }
  for (;;) {
    int fd;
    if (peer != nullptr) {
      socklen_t len = sizeof(sockaddr_in);
      fd = accept(listenFd, reinterpret_cast<sockaddr *>(peer), &len);
    } else {
      fd = accept(listenFd, nullptr, nullptr);
    }
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

int CloseSocketFd(int fd) {
  if (fd == -1) return 0;
  return close(fd);
}

int WritePipe(const int pipeFds[2], const void *data, int len) {
  for (;;) {
    const ssize_t n = write(pipeFds[1], data, static_cast<size_t>(len));
    if (n >= 0 || errno != EINTR) return static_cast<int>(n);
  }
}

int CreatePipe(int pipeFds[2]) { return pipe(pipeFds); }

}  // namespace ns_RirIRE
