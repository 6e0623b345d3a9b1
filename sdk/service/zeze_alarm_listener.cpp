#include "sdk/service/zeze_alarm_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/base/thread_pool.h"
#include "sdk/service/service_instance.h"
#include "sdk/service/socket_util.h"

namespace ns_RirIRE {

std::atomic<fZezeAlarmMsgCallBack> CAlarmServerThreadZEZE_Old::s_callBack{nullptr};
std::atomic<uint32_t> CAlarmServerThreadZEZE_Old::s_reportPort{kZezeAlarmPortFirst};
std::atomic<int> CAlarmServerThreadZEZE_Old::s_readDeadlineMs{kZezeAlarmReadDeadlineMs};
std::atomic<int> CAlarmServerThreadZEZE_Old::s_headerDeadlineMs{kZezeAlarmHeaderDeadlineMs};

namespace {

constexpr int kListenBacklog = 100;
constexpr int kAcceptWaitSec = 5;
constexpr int kIdleWaitMs = 5000;

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What each peer has of the listener: its connections accepted and not yet
// handed on (or dropped), how many of them are being read, and those that
// wait unread for a reader, in the order they came. Process-wide like the
// order, for the same reason. Never calls out while it holds its lock: the
// order drops hand-overs (and so gives their counts back) under its own.
class CAlarmAdmission {
 public:
  enum class Verdict { kRead, kWait, kRefuse };

  static CAlarmAdmission &Instance() {
    static CAlarmAdmission *admission = new CAlarmAdmission();
    return *admission;
  }

  Verdict admit(const CAlarmServerZezeTaskInfo &task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Peer &peer = m_peers[task.peerAddr];
    if (m_counted >= kZezeAlarmConnections || peer.counted >= kZezeAlarmPeerConnections) {
      if (peer.counted == 0 && peer.reading == 0) m_peers.erase(task.peerAddr);
      return Verdict::kRefuse;
    }
    ++peer.counted;
    ++m_counted;
    if (peer.reading < kZezeAlarmPeerReaders) {
      ++peer.reading;
      return Verdict::kRead;
    }
    peer.waiting.push_back(task);
    return Verdict::kWait;
  }

  // A reader of `peerAddr` is done with its connection: the next one of the
  // peer to read, or false, and the reader's place is given back.
  bool nextToRead(uint64_t peerAddr, CAlarmServerZezeTaskInfo *task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_peers.find(peerAddr);
    if (it == m_peers.end()) return false;
    Peer &peer = it->second;
    if (!peer.waiting.empty()) {
      *task = peer.waiting.front();
      peer.waiting.pop_front();
      return true;
    }
    --peer.reading;
    forgetIfIdle(it);
    return false;
  }

  // A connection of `peerAddr` was handed on, dropped or abandoned.
  void release(uint64_t peerAddr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_peers.find(peerAddr);
    if (it == m_peers.end()) return;
    --it->second.counted;
    --m_counted;
    forgetIfIdle(it);
  }

  // The connections still waiting for a reader, taken out (a listener's
  // release); their counts stay until the caller releases them.
  std::vector<CAlarmServerZezeTaskInfo> takeWaiting() {
    std::vector<CAlarmServerZezeTaskInfo> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto &entry : m_peers) {
      taken.insert(taken.end(), entry.second.waiting.begin(), entry.second.waiting.end());
      entry.second.waiting.clear();
    }
    return taken;
  }

 private:
  struct Peer {
    int counted = 0;
    int reading = 0;
    std::deque<CAlarmServerZezeTaskInfo> waiting;
  };

  void forgetIfIdle(std::map<uint64_t, Peer>::iterator it) {
    if (it->second.counted == 0 && it->second.reading == 0) m_peers.erase(it);
  }

  std::mutex m_mutex;
  int m_counted = 0;
  std::map<uint64_t, Peer> m_peers;
};

// A connection's place in its peer's count, given back when the last copy
// goes: with the hand-over of what was read, or at once when none is made.
struct CAlarmAdmissionHold {
  explicit CAlarmAdmissionHold(uint64_t addr) : peerAddr(addr) {}
  CAlarmAdmissionHold(const CAlarmAdmissionHold &) = delete;
  CAlarmAdmissionHold &operator=(const CAlarmAdmissionHold &) = delete;
  ~CAlarmAdmissionHold() { CAlarmAdmission::Instance().release(peerAddr); }
  uint64_t peerAddr;
};

// A connection that will not be read: closed, its ticket completed with no
// hand-over, its place given back.
void Abandon(const CAlarmServerZezeTaskInfo &task) {
  CloseSocketFd(task.socket);
  CZezeAlarmOrder::Instance().complete(task.ticket, {});
  CAlarmAdmission::Instance().release(task.peerAddr);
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
  bool tooLarge = false;
  while (p < end && *p >= '0' && *p <= '9') {
    if (!tooLarge) value = value * 10 + (*p - '0');
    if (value >= kZezeAlarmRequestBuffer) tooLarge = true;
    ++digits;
    ++p;
  }
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (digits == 0 || p >= end || (*p != '\r' && *p != '\n')) return -1;
  return tooLarge ? kZezeAlarmLengthTooLarge : value;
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
  // What this listener's workers have yet to hand on goes with it, and so do
  // the connections still waiting for a reader.
  CZezeAlarmOrder::Instance().restart();
  for (const CAlarmServerZezeTaskInfo &task : CAlarmAdmission::Instance().takeWaiting()) {
    Abandon(task);
  }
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
                                  CZezeAlarmOrder::Instance().admit(text), NowMs());
    switch (CAlarmAdmission::Instance().admit(task)) {
      case CAlarmAdmission::Verdict::kRefuse:
        SDK_LOG(4, "ZezeAlarmServerThread. Too many connections, %s refused", text);
        CloseSocketFd(fd);
        CZezeAlarmOrder::Instance().complete(task.ticket, {});
        continue;
      case CAlarmAdmission::Verdict::kWait:
        continue;  // a reader of the peer takes it when it is done
      case CAlarmAdmission::Verdict::kRead: break;
    }
    if (sdk_threadpool_add(GetSdkWorkerPool(),
                           &CAlarmServerThreadZEZE_Old::CAlarmServerZezeTaskEntry, &task,
                           sizeof(task)) != 0) {
      SDK_LOG(4, "sdk_threadpool_add Task failed");
      // Nor are those that came meanwhile to wait for this reader.
      for (CAlarmServerZezeTaskInfo next = task;;) {
        Abandon(next);
        if (!CAlarmAdmission::Instance().nextToRead(task.peerAddr, &next)) break;
      }
    }
  }
  CloseSocketFd(m_listenFd);
  m_listenFd = -1;
  return nullptr;
}

void CAlarmServerThreadZEZE_Old::CAlarmServerZezeTaskEntry(void *arg) {
  const auto *task = static_cast<const CAlarmServerZezeTaskInfo *>(arg);
  if (task == nullptr) {
    SDK_LOG(4, "Invaild Params.");
    return;
  }
  for (CAlarmServerZezeTaskInfo next = *task;;) {
    if (next.listener == nullptr) {
      SDK_LOG(4, "Invaild Params.");
      Abandon(next);
    } else {
      alarmProcess(next.listener, next);
    }
    if (!CAlarmAdmission::Instance().nextToRead(next.peerAddr, &next)) break;
  }
}

namespace {

// Reads one request from the task's connection and closes it; the hand-over
// of what was read to the handler, or none. The connection's place in its
// peer's count goes with the hand-over.
std::function<void()> ReadHandOver(const CAlarmServerZezeTaskInfo &task) {
  auto hold = std::make_shared<CAlarmAdmissionHold>(task.peerAddr);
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
  const size_t limit = kZezeAlarmRequestBuffer - 1;
  // Only what has arrived is held: a sender announcing much and sending
  // little takes little.
  std::string text;
  char chunk[16 * 1024];
  int64_t headerEnd = -1;
  int64_t contentLength = -1;
  // Both deadlines count from the accept, so that the time a connection
  // waited for its reader is part of them; what is already there when one
  // has passed is still read.
  const int readMs = CAlarmServerThreadZEZE_Old::getReadDeadlineMs();
  const int64_t bodyDeadline = task.acceptedAtMs + readMs;
  const int64_t headerDeadline =
      task.acceptedAtMs + std::min(readMs, CAlarmServerThreadZEZE_Old::getHeaderDeadlineMs());
  // The request is complete when the body after the blank line holds
  // Content-Length bytes; without a usable length it runs until the peer
  // closes, the deadline passes or the buffer is full.
  while (text.size() < limit) {
    const int64_t left = (headerEnd < 0 ? headerDeadline : bodyDeadline) - NowMs();
    const int wait = static_cast<int>(
        std::max<int64_t>(0, std::min<int64_t>(left, kZezeAlarmRecvTimeoutSec * 1000)));
    if (WaitReadable(task.socket, wait) <= 0) break;
    const ssize_t n = recv(task.socket, chunk, std::min(sizeof(chunk), limit - text.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The blank line may straddle two receives.
    const size_t from = text.size() < 3 ? 0 : text.size() - 3;
    text.append(chunk, static_cast<size_t>(n));
    if (headerEnd < 0) {
      const int64_t end = ZezeAlarmHeaderEnd(text.data() + from, text.size() - from);
      if (end >= 0) {
        headerEnd = static_cast<int64_t>(from) + end;
        contentLength = ZezeAlarmContentLength(text.data(), static_cast<size_t>(headerEnd));
        if (contentLength == kZezeAlarmLengthTooLarge ||
            (contentLength >= 0 && headerEnd + contentLength > static_cast<int64_t>(limit))) {
          SDK_LOG(4, "ZezeAlarmServerThread. Request of %s announces a body too large, refused",
                  peer);
          CloseSocketFd(task.socket);
          return {};
        }
      }
    }
    if (headerEnd >= 0 && contentLength >= 0 &&
        static_cast<int64_t>(text.size()) - headerEnd >= contentLength) {
      break;
    }
  }
  // The sender is not kept waiting for its request's turn to come.
  CloseSocketFd(task.socket);
  if (text.empty()) return {};
  auto request = std::make_shared<std::string>(std::move(text));
  return [request, hold, peerText = std::string(peer)] {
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
