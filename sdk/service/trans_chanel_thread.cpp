#include "sdk/service/trans_chanel_thread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/service/socket_util.h"

namespace ns_RirIRE {

namespace {

constexpr int kFirstPort = 57000;
constexpr int kPortLimit = 57999;  // never tried
constexpr int kBufferSize = 2048;
// Without the stop descriptor a stop is noticed within this; the socket's
// own time-outs stay at 3 s.
constexpr int kPollSliceMs = 200;
// With it, the bound only backs up a wake-up that never comes.
constexpr int kIdlePollMs = 60 * 1000;

std::atomic<int> g_transChanelPort{0};

}  // namespace

CNetTransChanelRevThread::CNetTransChanelRevThread(JRWLock &registryLock,
                                                   TransChanelRegistry &registry)
    : m_registryLock(registryLock),
      m_registry(registry),
      m_stopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CNetTransChanelRevThread::~CNetTransChanelRevThread() {
  Stop();
  if (m_stopFd >= 0) close(m_stopFd);
}

void CNetTransChanelRevThread::onStop() {
  if (m_stopFd < 0) return;
  const uint64_t one = 1;
  ssize_t put;
  do {
    put = write(m_stopFd, &one, sizeof one);
  } while (put < 0 && errno == EINTR);
}

int CNetTransChanelRevThread::GetTransChanelPort() { return g_transChanelPort.load(); }

void CNetTransChanelRevThread::deliver(const char *data, int64_t length, const std::string &peerIP,
                                       int peerPort) {
  CWriteLockGuard guard(m_registryLock);
  for (auto &entry : m_registry) {
    CNetTransChanel *chanel = entry.first;
    if (chanel->getPeerPort() != peerPort || chanel->getPeerIP() != peerIP) continue;
    fTransChanelCallBack callBack = chanel->getTransChanelCB();
    if (callBack == nullptr) continue;
    callBack(chanel->getDeviceHandle(), chanel->getTransChanelID(), const_cast<char *>(data),
             length, chanel->getTransChanelUD());
  }
}

void *CNetTransChanelRevThread::Thread() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return nullptr;
  int port = kFirstPort;
  for (; port < kPortLimit; ++port) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0) break;
  }
  if (port >= kPortLimit) {
    SDK_LOG(4, "Bind port in TransChanelRevThread fail, port invalid : %d", kPortLimit);
    close(fd);
    return nullptr;
  }
  g_transChanelPort.store(port);
  SetSocketTimeout(fd, 3, 3);

  char buffer[kBufferSize + 1];
  const int sliceMs = m_stopFd >= 0 ? kIdlePollMs : kPollSliceMs;
  while (IsRunning()) {
    // poll, not select: the descriptors may be 1024 or above. A datagram or
    // a stop ends the wait; nothing else needs the thread.
    pollfd wait[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    const int ready = poll(wait, m_stopFd >= 0 ? 2 : 1, sliceMs);
    if (ready <= 0) continue;  // time-out, or EINTR: look again
    if (m_stopFd >= 0 && (wait[1].revents & POLLIN) != 0) {
      // Taken, so that a start after this stop sleeps again; the loop
      // looks at the running flag.
      uint64_t stops = 0;
      const ssize_t taken = read(m_stopFd, &stops, sizeof stops);
      (void)taken;
      continue;
    }
    if (wait[0].revents == 0) continue;
    std::memset(buffer, 0, sizeof buffer);
    sockaddr_in peer{};
    socklen_t peerLen = sizeof peer;
    ssize_t got;
    do {
      got = recvfrom(fd, buffer, kBufferSize, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&peer),
                     &peerLen);
    } while (got < 0 && errno == EINTR);
    if (got <= 0 || peer.sin_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    deliver(buffer, static_cast<int64_t>(got), text, ntohs(peer.sin_port));
  }
  // A receiver started after this one must not be handed this port before
  // it has bound its own.
  int bound = port;
  g_transChanelPort.compare_exchange_strong(bound, 0);
  close(fd);
  return nullptr;
}

}  // namespace ns_RirIRE
