#include "sdk/service/event_server_thread.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "sdk/base/log.h"
#include "sdk/base/thread_pool.h"
#include "sdk/service/http_expect.h"
#include "sdk/service/service_instance.h"
#include "sdk/service/soap_guard.h"
#include "sdk/service/socket_util.h"
#include "soapH.h"

namespace ns_RirIRE {

std::atomic<fEventNotifyCallBack> CEventServerThread::s_callBack{nullptr};
std::atomic<int> CEventServerThread::s_port{0};

namespace {

constexpr int kListenBacklog = 100;
constexpr int kIdleWaitMs = 5000;
constexpr int kSocketBuffer = 65536;
// gSOAP reads a negative time-out as microseconds.
constexpr int kSoapTimeout = -kEventServerSoapTimeoutMs * 1000;
constexpr int kSoapModes = SOAP_IO_KEEPALIVE | SOAP_IO_STORE | SOAP_XML_INDENT;

void SetCommonOptions(int fd) {
  const int on = 1;
  const int size = kSocketBuffer;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

// A listening socket on every local address at `port`: the IPv6 wildcard
// with IPV6_V6ONLY off, so that IPv4 peers arrive on it too (whatever order
// the resolver would offer the families in); the IPv4 wildcard only where
// the host has no IPv6. Non-blocking, so that a connection that is gone by
// the time of the accept cannot hold the loop. -1 when the port is taken.
int ListenOn(int port) {
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd >= 0) {
    const int off = 0;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
    SetCommonOptions(fd);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_any;
    addr.sin6_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
        listen(fd, kListenBacklog) == 0) {
      return fd;
    }
    const int err = errno;
    close(fd);
    if (err != EAFNOSUPPORT && err != EADDRNOTAVAIL) return -1;
  } else if (errno != EAFNOSUPPORT) {
    return -1;
  }
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  SetCommonOptions(fd);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
      listen(fd, kListenBacklog) == 0) {
    return fd;
  }
  close(fd);
  return -1;
}

// The request head as gSOAP reads it, kept until it is complete, so that a
// sender that holds its body back until it is told to go on ("Expect:
// 100-continue") is answered before gSOAP waits for that body: the sender
// would wait far longer than gSOAP's read time-out. Reached through the
// connection context's user pointer.
struct HeadWatch {
  size_t (*recv)(struct soap *, char *, size_t) = nullptr;  // gSOAP's own
  int (*parseHeader)(struct soap *, const char *, const char *) = nullptr;
  std::string head;
  bool done = false;
};

// A head longer than this is no Notify sender's: it is left to gSOAP alone.
constexpr size_t kHeadWatchCap = 65536;

// Writes a short answer at once. The connection has had nothing written
// yet, so its send buffer holds the answer whole or the peer is gone.
bool SendAnswer(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

size_t RecvWatchingHead(struct soap *soap, char *buf, size_t len) {
  auto *watch = static_cast<HeadWatch *>(soap->user);
  const size_t n = watch->recv(soap, buf, len);
  if (watch->done || n == 0) return n;
  // The end may straddle two reads: search again from a little before the
  // new bytes.
  const size_t from = watch->head.size() > 3 ? watch->head.size() - 3 : 0;
  watch->head.append(buf, n);
  const size_t end = HttpHeadEnd(std::string_view(watch->head).substr(from));
  if (end == std::string_view::npos) {
    if (watch->head.size() > kHeadWatchCap) watch->done = true;
    return n;
  }
  watch->done = true;
  watch->head.resize(from + end);
  // gSOAP's limit holds for the head and the body together.
  const size_t limit = static_cast<size_t>(kEventServerMaxRequest);
  const size_t room = watch->head.size() < limit ? limit - watch->head.size() : 0;
  const HttpExpectAnswer answer = AnswerExpectation(watch->head, room);
  if (answer == HttpExpectAnswer::kNone) return n;
  const bool sent = SendAnswer(soap->socket, HttpExpectAnswerText(answer));
  if (answer == HttpExpectAnswer::kContinue && sent) return n;
  if (answer != HttpExpectAnswer::kContinue) {
    SDK_LOG(4, "eventServer refused a request from %s before its body: %s", soap->host,
            answer == HttpExpectAnswer::kTooLarge ? "too large" : "unreadable length");
  }
  // The request ends here, unread: gSOAP takes it as the end of input.
  return 0;
}

// gSOAP answers the expectation itself, into the buffer it is reading the
// request from; the watch above has answered it already.
int ParseHeaderButExpect(struct soap *soap, const char *key, const char *val) {
  if (strcasecmp(key, "Expect") == 0) return SOAP_OK;
  return static_cast<HeadWatch *>(soap->user)->parseHeader(soap, key, val);
}

// One connection's read: the context with everything parsed from it, kept
// until the Notify's turn has come and gone.
struct NotifyRead {
  NotifyRead() = default;
  NotifyRead(const NotifyRead &) = delete;
  NotifyRead &operator=(const NotifyRead &) = delete;
  ~NotifyRead() {
    if (soap != nullptr) soap_force_closesock(soap);
    CSoapGuard::Clean(&soap);
  }

  struct soap *soap = nullptr;
  // The context's user data: it is freed after the context, which the body
  // above frees before any member goes.
  HeadWatch watch;
  struct __tev__Notify request {};
};

// Reads one Notify from `soap` (taken over) and closes the connection; the
// hand-over of what was read to the notify callback, or none.
std::function<void()> ReadOneNotify(struct soap *soap) {
  auto read = std::make_shared<NotifyRead>();
  read->soap = soap;
  if (!soap_valid_socket(soap->socket)) return {};
  read->watch.recv = soap->frecv;
  read->watch.parseHeader = soap->fparsehdr;
  soap->user = &read->watch;
  soap->frecv = &RecvWatchingHead;
  soap->fparsehdr = &ParseHeaderButExpect;
  const bool ok = soap_recv___tev__Notify(soap, &read->request) == SOAP_OK &&
                  read->request.wsnt__Notify != nullptr;
  // No final answer is written to a Notify, and the sender is not kept
  // waiting for its turn to come.
  soap_force_closesock(soap);
  if (!ok) return {};
  std::string peer(soap->host);
  return [read, peer]() mutable {
    // The callback of the moment of the hand-over: a release in between
    // has cleared it.
    if (fEventNotifyCallBack callBack = CEventServerThread::getNotifyCallBack()) {
      callBack(peer, read->request.wsnt__Notify);
    }
  };
}

}  // namespace

CEventNotifyOrder &CEventNotifyOrder::Instance() {
  // Never destroyed: a pool worker may complete a ticket during exit.
  static CEventNotifyOrder *order = new CEventNotifyOrder();
  return *order;
}

CEventServerThread::~CEventServerThread() {
  Stop();
  // What this server's workers have yet to hand on goes with it.
  CEventNotifyOrder::Instance().restart();
  // The context owns the listening socket as its master: freeing it closes
  // the socket.
  CSoapGuard::Clean(&m_soap);
  s_callBack.store(nullptr);
  if (m_pipe[0] != -1) close(m_pipe[0]);
  if (m_pipe[1] != -1) close(m_pipe[1]);
}

int CEventServerThread::listenFd() const {
  return m_soap != nullptr ? static_cast<int>(m_soap->master) : -1;
}

int CEventServerThread::bindPort() {
  soap_set_imode(m_soap, kSoapModes);
  soap_set_omode(m_soap, kSoapModes);
  m_soap->recv_timeout = kSoapTimeout;
  m_soap->send_timeout = kSoapTimeout;
  m_soap->connect_timeout = kSoapTimeout;
  m_soap->accept_timeout = kSoapTimeout;
  for (int port = kEventServerPortFirst; port < kEventServerPortEnd; ++port) {
    const int fd = ListenOn(port);
    if (fd < 0) continue;
    m_soap->master = fd;
    m_soap->port = port;
    s_port.store(port);
    return 0;
  }
  SDK_LOG(4, "Bind port in eventServer fail, port invalid : %d", kEventServerPortEnd);
  return kEventServerNoPort;
}

CEventServerThread *CEventServerThread::create() {
  CEventServerThread *server = new CEventServerThread();
  server->m_soap = soap_new();
  if (server->m_soap == nullptr) {
    SDK_LOG(5, "Not enough memory.");
    delete server;
    return nullptr;
  }
  const int ret = server->bindPort();
  if (ret != 0) {
    SDK_LOG(4, "Bind port in eventServer fail, retcode : %d", ret);
    delete server;
    return nullptr;
  }
  // The pipe is made before the thread runs, so that a server without one
  // is never kept: the release could not wake it.
  if (CreatePipe(server->m_pipe) != 0) {
    SDK_LOG(4, "CEventServerThread create pipe failed.");
    delete server;
    return nullptr;
  }
  CEventNotifyOrder::Instance().restart();
  if (server->Start(true) != 0) {
    SDK_LOG(5, "EventServerThread not start");
    delete server;
    return nullptr;
  }
  return server;
}

CEventServerThread *CEventServerThread::GetInstance() {
  return CServiceInstance<CEventServerThread>::GetOrMake(&CEventServerThread::create);
}

bool CEventServerThread::ReleaseInstance() {
  return CServiceInstance<CEventServerThread>::Release();
}

void CEventServerThread::wakeForStop() {
  const int32_t one = 1;
  if (m_pipe[1] != -1) WritePipe(m_pipe, &one, sizeof(one));
}

void *CEventServerThread::Thread() {
  const int master = listenFd();
  while (IsRunning()) {
    pollfd fds[2] = {{master, POLLIN, 0}, {m_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, 2, kIdleWaitMs);
    if (ready < 0) {
      // An interrupted wait is no failure: it is always waited again.
      if (errno == EINTR) continue;
      SDK_LOG(4, "eventServer thread error, errno:%d.", GetSocketErrno());
      break;
    }
    if (ready == 0) continue;
    // The pipe is written only by the release: stop at once.
    if (fds[1].revents != 0) break;
    if ((fds[0].revents & POLLIN) == 0) continue;
    sockaddr_storage peer{};
    socklen_t peerLen = sizeof(peer);
    int fd;
    do {
      fd = accept4(master, reinterpret_cast<sockaddr *>(&peer), &peerLen, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        SDK_LOG(4, "Soap accept error, error number is %d.", GetSocketErrno());
      }
      continue;
    }
    struct soap *copy = soap_copy(m_soap);
    if (copy == nullptr) {
      SDK_LOG(4, "soap_copy failed.");
      CloseSocketFd(fd);
      continue;
    }
    // The copy owns the connection only; the listening socket stays ours.
    copy->master = SOAP_INVALID_SOCKET;
    copy->socket = fd;
    copy->recv_maxlength = kEventServerMaxRequest;
    if (getnameinfo(reinterpret_cast<sockaddr *>(&peer), peerLen, copy->host, sizeof(copy->host),
                    nullptr, 0, NI_NUMERICHOST) != 0) {
      copy->host[0] = '\0';
    }
    // Each sender's Notifies keep their order; a slow one holds up only its own.
    CEventServerTaskInfo task{this, copy, CEventNotifyOrder::Instance().admit(copy->host)};
    if (sdk_threadpool_add(GetSdkWorkerPool(), &CEventServerThread::CEventServerTaskEntry, &task,
                           sizeof(task)) != 0) {
      SDK_LOG(4, "sdk_threadpool_add Task failed");
      soap_force_closesock(copy);
      CSoapGuard::Clean(&copy);
      CEventNotifyOrder::Instance().complete(task.ticket, {});
    }
  }
  return nullptr;
}

void CEventServerThread::CEventServerTaskEntry(void *arg) {
  auto *task = static_cast<CEventServerTaskInfo *>(arg);
  if (task == nullptr || task->server == nullptr) {
    SDK_LOG(4, "Invaild Params.");
    if (task != nullptr && task->soap != nullptr) {
      soap_force_closesock(task->soap);
      CSoapGuard::Clean(&task->soap);
    }
    if (task != nullptr) CEventNotifyOrder::Instance().complete(task->ticket, {});
    return;
  }
  alarmProcess(task->server, task);
}

void CEventServerThread::alarmProcess(CEventServerThread * /*server*/, CEventServerTaskInfo *task) {
  if (task == nullptr) {
    SDK_LOG(4, "alarmProcess Invalid Params");
    return;
  }
  struct soap *soap = task->soap;
  task->soap = nullptr;
  if (soap == nullptr) SDK_LOG(4, "Invaild Soap Obj.");
  CEventNotifyOrder::Instance().complete(task->ticket,
                                         soap != nullptr ? ReadOneNotify(soap) : nullptr);
}

}  // namespace ns_RirIRE
