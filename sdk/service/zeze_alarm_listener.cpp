#include "sdk/service/zeze_alarm_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "sdk/base/log.h"
#include "sdk/base/thread_pool.h"
#include "sdk/service/service_instance.h"
#include "sdk/service/socket_util.h"

namespace ns_RirIRE {

std::atomic<fZezeAlarmMsgCallBack> CAlarmServerThreadZEZE_Old::s_callBack{nullptr};
std::atomic<uint32_t> CAlarmServerThreadZEZE_Old::s_reportPort{kZezeAlarmPortFirst};
std::atomic<int> CAlarmServerThreadZEZE_Old::s_readDeadlineMs{kZezeAlarmReadDeadlineMs};

namespace {

constexpr int kListenBacklog = 100;
constexpr int kAcceptWaitSec = 5;
constexpr int kIdleWaitMs = 5000;

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

CZezeAlarmOrder &CZezeAlarmOrder::Instance() {
  // Never destroyed: a pool worker may complete a ticket during exit.
  static CZezeAlarmOrder *order = new CZezeAlarmOrder();
  return *order;
}

int64_t ZezeAlarmContentLength(const char *text, size_t headerLen) {
  static const char kName[] = "Content-Length:";
  const size_t nameLen = sizeof(kName) - 1;
  const void *hit = memmem(text, headerLen, kName, nameLen);
  if (hit == nullptr) return -1;
  const char *p = static_cast<const char *>(hit) + nameLen;
  const char *end = text + headerLen;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  int64_t value = 0;
  int digits = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value >= kZezeAlarmRequestBuffer) return -1;
    ++digits;
    ++p;
  }
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (digits == 0 || p >= end || (*p != '\r' && *p != '\n')) return -1;
  return value;
}

int64_t ZezeAlarmHeaderEnd(const char *text, size_t len) {
  const void *crlf = memmem(text, len, "\r\n\r\n", 4);
  const void *lf = memmem(text, len, "\n\n", 2);
  const char *best = nullptr;
  size_t skip = 0;
  if (crlf != nullptr) {
    best = static_cast<const char *>(crlf);
    skip = 4;
  }
  if (lf != nullptr && (best == nullptr || static_cast<const char *>(lf) < best)) {
    best = static_cast<const char *>(lf);
    skip = 2;
  }
  return best == nullptr ? -1 : (best - text) + static_cast<int64_t>(skip);
}

CAlarmServerThreadZEZE_Old::~CAlarmServerThreadZEZE_Old() {
  Stop();
  // What this listener's workers have yet to hand on goes with it.
  CZezeAlarmOrder::Instance().restart();
  CloseSocketFd(m_listenFd);
  CloseSocketFd(m_pipe[0]);
  CloseSocketFd(m_pipe[1]);
}

int CAlarmServerThreadZEZE_Old::setAlarmMsgCallBack(fZezeAlarmMsgCallBack callBack) {
  s_callBack.store(callBack);
  return 0;
}

int CAlarmServerThreadZEZE_Old::bindPort() {
  m_listenFd = -1;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) {
    SDK_LOG(4, "ZezeAlarmServerThread. Create socket failed.");
    return -1;
  }
  for (uint32_t port = kZezeAlarmPortFirst; port <= kZezeAlarmPortLast; ++port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
      m_listenFd = fd;
      s_reportPort.store(port);
      SDK_LOG(2, "ZezeAlarmServerThread bind to port %d", static_cast<int>(port));
      return 0;
    }
  }
  SDK_LOG(4, "ZezeAlarmServerThread. Bind port failed.");
  CloseSocketFd(fd);
  return -1;
}

CAlarmServerThreadZEZE_Old *CAlarmServerThreadZEZE_Old::create() {
  std::unique_ptr<CAlarmServerThreadZEZE_Old> listener(new (std::nothrow)
                                                           CAlarmServerThreadZEZE_Old());
  if (!listener) return nullptr;
  const int ret = listener->bindPort();
  if (ret != 0) {
    SDK_LOG_AS(4, "GetInstance", "Bind port in CAlarmServerThreadZEZE_Old fail, retcode : %d", ret);
    return nullptr;
  }
  // Listening and the wake-up pipe are set up before the thread runs, so
  // that a failure gives no listener at all and the next request for one
  // tries again, instead of a listener that never accepts.
  if (listen(listener->m_listenFd, kListenBacklog) != 0) {
    SDK_LOG_AS(4, "GetInstance", "ZezeAlarmServerThread. Listen port failed.");
    return nullptr;
  }
  if (CreatePipe(listener->m_pipe) != 0) {
    SDK_LOG_AS(4, "GetInstance", "ZezeAlarmServerThread. Create pipe failed, errno : %d",
               GetSocketErrno());
    return nullptr;
  }
  // A connection that goes away between the wait and the accept must not
  // leave the thread blocked in accept, where the pipe cannot wake it.
  fcntl(listener->m_listenFd, F_SETFL, fcntl(listener->m_listenFd, F_GETFL) | O_NONBLOCK);
  CZezeAlarmOrder::Instance().restart();
  if (listener->Start(true) != 0) {
    SDK_LOG_AS(5, "GetInstance", "ZezeAlarmServerThread not start");
    return nullptr;
  }
  return listener.release();
}

CAlarmServerThreadZEZE_Old *CAlarmServerThreadZEZE_Old::GetInstance() {
  return CServiceInstance<CAlarmServerThreadZEZE_Old>::GetOrMake(
      &CAlarmServerThreadZEZE_Old::create);
}

bool CAlarmServerThreadZEZE_Old::ReleaseInstance() {
  return CServiceInstance<CAlarmServerThreadZEZE_Old>::Release();
}

void CAlarmServerThreadZEZE_Old::wakeForStop() {
  const int32_t one = 1;
  if (m_pipe[1] != -1) WritePipe(m_pipe, &one, sizeof(one));
}

void *CAlarmServerThreadZEZE_Old::Thread() {
  SDK_LOG(2, "ZezeAlarmServerThread bind to port %d", static_cast<int>(s_reportPort.load()));
  while (IsRunning()) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, kIdleWaitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      SDK_LOG(4, "ZezeAlarmServerThread. Wait fail, errno : %d", GetSocketErrno());
      break;
    }
    if (ready == 0) continue;
    // The pipe is written only by the release: stop at once.
    if (fds[1].revents != 0) break;
    if ((fds[0].revents & POLLIN) == 0) continue;
    sockaddr_in peer{};
    // 0 is a descriptor like any other (a process started with its input
    // closed hands it out): only a negative result is no connection.
    const int fd = WaitAndAccept(m_listenFd, &peer, kAcceptWaitSec);
    if (fd < 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)) == nullptr) {
      SDK_LOG(4, "ZezeAlarmServerThread. Invalid param, pszStrAddr : %p",
              static_cast<void *>(nullptr));
      CloseSocketFd(fd);
      continue;
    }
    SDK_LOG(2, "Peer IP address : %s", text);
    // Each device's alarms keep their order; a slow one holds up only its own.
    CAlarmServerZezeTaskInfo task(this, fd, inet_addr(text),
                                  CZezeAlarmOrder::Instance().admit(text));
    if (sdk_threadpool_add(GetSdkWorkerPool(),
                           &CAlarmServerThreadZEZE_Old::CAlarmServerZezeTaskEntry, &task,
                           sizeof(task)) != 0) {
      SDK_LOG(4, "sdk_threadpool_add Task failed");
      CloseSocketFd(fd);
      CZezeAlarmOrder::Instance().complete(task.ticket, {});
    }
  }
  CloseSocketFd(m_listenFd);
  m_listenFd = -1;
  return nullptr;
}

void CAlarmServerThreadZEZE_Old::CAlarmServerZezeTaskEntry(void *arg) {
  const auto *task = static_cast<const CAlarmServerZezeTaskInfo *>(arg);
  if (task == nullptr || task->listener == nullptr) {
    SDK_LOG(4, "Invaild Params.");
    if (task != nullptr) {
      CloseSocketFd(task->socket);
      CZezeAlarmOrder::Instance().complete(task->ticket, {});
    }
    return;
  }
  alarmProcess(task->listener, *task);
}

namespace {

// Reads one request from the task's connection and closes it; the hand-over
// of what was read to the handler, or none.
std::function<void()> ReadHandOver(const CAlarmServerZezeTaskInfo &task) {
  in_addr addr{};
  addr.s_addr = static_cast<in_addr_t>(task.peerAddr);
  char peer[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &addr, peer, sizeof(peer)) == nullptr) {
    CloseSocketFd(task.socket);
    SDK_LOG(4, "invalid iPV4 address");
    return {};
  }
  if (task.socket == -1) return {};
  SetSocketTimeout(task.socket, kZezeAlarmRecvTimeoutSec, kZezeAlarmRecvTimeoutSec);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kZezeAlarmRequestBuffer]());
  if (!buffer) {
    SDK_LOG(4, "Alarm request buffer, memory new failed");
    CloseSocketFd(task.socket);
    return {};
  }
  const size_t limit = kZezeAlarmRequestBuffer - 1;
  char *text = buffer.get();
  size_t total = 0;
  int64_t headerEnd = -1;
  int64_t contentLength = -1;
  // The request is complete when the body after the blank line holds
  // Content-Length bytes; without a usable length it runs until the peer
  // closes, the deadline passes or the buffer is full.
  const int64_t deadline = NowMs() + CAlarmServerThreadZEZE_Old::getReadDeadlineMs();
  while (total < limit) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) break;
    const int wait = left < kZezeAlarmRecvTimeoutSec * 1000 ? static_cast<int>(left)
                                                            : kZezeAlarmRecvTimeoutSec * 1000;
    if (WaitReadable(task.socket, wait) <= 0) break;
    const ssize_t n = recv(task.socket, text + total, limit - total, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<size_t>(n);
    if (headerEnd < 0) {
      headerEnd = ZezeAlarmHeaderEnd(text, total);
      if (headerEnd >= 0)
        contentLength = ZezeAlarmContentLength(text, static_cast<size_t>(headerEnd));
    }
    if (headerEnd >= 0 && contentLength >= 0 &&
        static_cast<int64_t>(total) - headerEnd >= contentLength) {
      break;
    }
  }
  // The sender is not kept waiting for its request's turn to come.
  CloseSocketFd(task.socket);
  if (total == 0) return {};
  // Only what arrived waits its turn, not the whole buffer: the hand-overs
  // behind a slow connection pile up until it is done.
  auto request = std::make_shared<std::string>(text, total);
  buffer.reset();
  return [request, peerText = std::string(peer)] {
    // The handler of the moment of the hand-over.
    if (fZezeAlarmMsgCallBack callBack = CAlarmServerThreadZEZE_Old::getAlarmMsgCallBack()) {
      callBack(peerText, 0, request->data());
    }
  };
}

}  // namespace

void CAlarmServerThreadZEZE_Old::alarmProcess(CAlarmServerThreadZEZE_Old * /*listener*/,
                                              const CAlarmServerZezeTaskInfo &task) {
  CZezeAlarmOrder::Instance().complete(task.ticket, ReadHandOver(task));
}

}  // namespace ns_RirIRE
