#include "sdk/service/http_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sdk/base/log.h"

namespace ns_RirIRE {

namespace {
constexpr int kDefaultTimeOutSec = 5;
}

int CSocket::createSocket() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  setTimeOut(fd, kDefaultTimeOutSec, kDefaultTimeOutSec);
  return fd;
}

int CSocket::setTimeOut(int fd, int recvSeconds, int sendSeconds) {
  m_dwRecvTimeOut = recvSeconds;
  m_dwSendTimeOut = sendSeconds;
  timeval rcv{recvSeconds, 0};
  timeval snd{sendSeconds, 0};
  (void)setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof(rcv));
  (void)setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof(snd));
  return 0;
}

int CSocket::connSocket(int &fd, const std::string &address, int port) {
  m_strAddress = address;
  m_dwPort = port;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  // inet_addr, not a resolver: a host name never leaves this process.
  sa.sin_addr.s_addr = inet_addr(address.c_str());
  int rc = -1;
  if (sa.sin_addr.s_addr != INADDR_NONE) {
    do {
      rc = connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof(sa));
    } while (rc != 0 && errno == EINTR);
  }
  if (rc != 0) {
    SDK_LOG(4, "Connect fail");
    close(fd);
    fd = -1;
    return -1;
  }
  return 0;
}

int CSocket::socketSend(int fd, int length, const char *data) {
  while (length > 0) {
    const ssize_t n = send(fd, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SDK_LOG(5, "socket send data fail");
      return -1;
    }
    data += n;
    length -= static_cast<int>(n);
  }
  return 0;
}

int CSocket::closeSocket(int fd) {
  if (fd >= 0) close(fd);
  return 0;
}

}  // namespace ns_RirIRE
