#include "vextal/vmp/tucl.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_cls.h"

namespace vextal::vmp {

namespace {

struct Entry {
  bool inUse = false;
  int sock = 0;
  RecvHandler handler = nullptr;
  void *userData = nullptr;
  // The peer closed: its handler has been told, and the receive loop
  // no longer waits on the socket (it would be readable for ever).
  bool closed = false;
};

std::mutex g_tableLock;
Entry g_table[kTuclEntries];

// Tells the receive loop its sockets changed (defined with it, below).
void wakeRecv(bool mayStart);

void giveUp(PendingMsg &msg) {
  msg.dead = true;
  msg.carry.clear();
  shutdown(msg.sock, SHUT_RDWR);
  msg.sema.post();
}

}  // namespace

int TUCL_Connect(const char *addr, uint16_t port, RecvHandler handler, void *userData, int *sock) {
  in_addr ip{};
  if (addr == nullptr || inet_pton(AF_INET, addr, &ip) != 1) {
    VX_LOG(0, "Failed to connect socket with dst address 0x%lx and dst port %hu!", 0xFFFFFFFFUL,
           port);
    return kErrListen;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    VX_LOG(0, "Create socket error.");
    return 2;
  }
  sockaddr_in dst{};
  dst.sin_family = AF_INET;
  dst.sin_addr = ip;
  dst.sin_port = htons(port);
  VX_LOG(0, "szDevIP-sin_port[%u-%u]", ntohl(ip.s_addr), static_cast<unsigned>(port));
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  bool connected = false;
  if (connect(fd, reinterpret_cast<sockaddr *>(&dst), sizeof dst) == 0) {
    connected = true;
  } else if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // A login's deadline cuts the wait short (vextal/base/sdk_deadline.h).
    int r = poll(&p, 1, static_cast<int>(SdkDeadline::clampMs(kConnectWaitMs)));
    if (r == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      if (!connected) VX_LOG(0, "err2: errno=%d, iRet=%d, error=%d", errno, r, err);
    } else {
      VX_LOG(0, "err3: errno=%d, iRet=%d", errno, r);
    }
  } else {
    VX_LOG(0, "err4: errno=%d, iRet=%d", errno, -1);
  }
  if (!connected) {
    VX_LOG(0, "Failed to connect socket with dst address 0x%lx and dst port %hu!",
           static_cast<unsigned long>(ntohl(ip.s_addr)), port);
    close(fd);
    return kErrListen;
  }
  std::lock_guard<std::mutex> lock(g_tableLock);
  for (auto &e : g_table) {
    if (!e.inUse) {
      e = Entry{true, fd, handler, userData};
      *sock = fd;
      return 0;
    }
  }
  VX_LOG(0, "hSocket = %d, addr=%lu", fd, static_cast<unsigned long>(ntohl(ip.s_addr)));
  close(fd);
  return kErrListen;
}

int TUCL_CloseConnect(int sock) {
  {
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (auto &e : g_table) {
      if (e.inUse && e.sock == sock) {
        close(e.sock);
        e = Entry{};
        break;
      }
    }
  }
  // The receive loop lets go of the socket (and stops once none is left).
  wakeRecv(false);
  return 0;
}

int TUCL_HandleMsg(int timeoutMs, int sock) {
  Entry copy;
  {
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (const auto &e : g_table)
      if (e.inUse && e.sock == sock) copy = e;
  }
  if (!copy.inUse) {
    VX_LOG(0, "request argument error.");
    return kErrLocalPort;
  }
  pollfd p{sock, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r == 0) return 26;
  if (r < 0) {
    VX_LOG(0, "Poll error.");
    return kErrLockInit;
  }
  int avail = 0;
  bool closed = false;
  if (ioctl(sock, FIONREAD, &avail) != 0 || avail == 0) {
    // Readable with nothing waiting: the peer has closed.
    VX_LOG(0, "Socket received no data.");
    closed = true;
  } else {
    uint8_t buf[kTuclReadMax];
    ssize_t n = recv(sock, buf, sizeof buf, 0);
    if (n > 0) {
      copy.handler(buf, static_cast<size_t>(n), copy.userData);
    } else if (n == 0) {
      VX_LOG(0, "Received no data.");
      closed = true;
    } else if (errno != EINTR && errno != EAGAIN) {
      VX_LOG(0, "Received from error:%ld.", static_cast<long>(errno));
      closed = true;
    }
  }
  if (closed) {
    {
      std::lock_guard<std::mutex> lock(g_tableLock);
      for (auto &e : g_table)
        if (e.inUse && e.sock == sock) e.closed = true;
    }
    copy.handler(nullptr, 0, copy.userData);
  }
  return 0;
}

int TUCL_SendData(int sock, const uint8_t *data, size_t len, size_t *written) {
  size_t done = 0;
  if (data == nullptr || len == 0) {
    VX_LOG(0, "Send no data.");
    if (written) *written = 0;
    return 0;
  }
  while (done < len) {
    ssize_t n = send(sock, data + done, len - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full send buffer is waited out, up to a deadline without progress,
    // and no longer than what is left of a login's deadline.
    pollfd p{sock, POLLOUT, 0};
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        poll(&p, 1, static_cast<int>(SdkDeadline::clampMs(kSendWaitMs))) == 1 &&
        (p.revents & POLLOUT))
      continue;
    break;
  }
  if (written) *written = done;
  if (done < len) {
    VX_LOG(0, "Send data error");
    return 15;
  }
  return 0;
}

void SDK_RequestHandler(const uint8_t *data, size_t len, PendingMsg &msg) {
  if (data == nullptr || len == 0 || msg.dead) return;
  msg.carry.insert(msg.carry.end(), data, data + len);
  size_t pos = 0;
  while (pos < msg.carry.size()) {
    size_t start = 0, skip = 0;
    uint64_t size = 0;
    const size_t remain = msg.carry.size() - pos;
    if (findRecvMsg(msg.carry.data() + pos, remain, &start, &size, &skip) != 0) {
      if (skip < remain && remain - skip >= kHeadLen && size > kCarryMax) {
        // A message that could never fit the carry buffer: no reply
        // will come on this connection.
        VX_LOG(kErrRecv, "message of %llu bytes exceeds the receive buffer",
               static_cast<unsigned long long>(size));
        giveUp(msg);
        return;
      }
      pos += skip;
      break;
    }
    uint8_t *m = msg.carry.data() + pos + start;
    msgNtoh(m, static_cast<size_t>(size));
    const uint8_t type = m[kOffType];
    if ((type == kTypeRspOk || type == kTypeRspFailed) &&
        rdHost32(ByteReader(m, static_cast<size_t>(size)), kOffMsgId) == msg.msgId &&
        !msg.cls->hasRsp) {
      setRspMsg(*msg.cls, m, static_cast<size_t>(size));
      msg.sema.post();
    }
    pos += start + static_cast<size_t>(size);
  }
  msg.carry.erase(msg.carry.begin(), msg.carry.begin() + static_cast<ptrdiff_t>(pos));
  if (msg.carry.size() > kCarryMax) giveUp(msg);
}

void SDK_AlarmHandler(const uint8_t *data, size_t len, SdkUser &user) {
  VmpUser &v = user.vmp;
  if (v.logout.load() == 1) return;
  if (data != nullptr && len != 0) v.alarmCarry.insert(v.alarmCarry.end(), data, data + len);
  SdkClient *client = SDK_Client();
  size_t pos = 0;
  while (pos < v.alarmCarry.size()) {
    size_t start = 0, skip = 0;
    uint64_t size = 0;
    const size_t remain = v.alarmCarry.size() - pos;
    if (findRecvMsg(v.alarmCarry.data() + pos, remain, &start, &size, &skip) != 0) {
      if (skip < remain && remain - skip >= kHeadLen && size > kCarryMax) {
        VX_LOG(kErrRecv, "message of %llu bytes exceeds the receive buffer",
               static_cast<unsigned long long>(size));
        pos = v.alarmCarry.size();
      } else {
        pos += skip;
      }
      break;
    }
    const uint8_t *m = v.alarmCarry.data() + pos + start;
    const size_t msize = static_cast<size_t>(size);
    pos += start + msize;  // a message is consumed once, decoded or not
    const uint8_t type = m[kOffType];
    const ByteReader head(m, msize);
    const uint16_t code = rdHost16(head, kOffCode);
    if (type == kTypeRspOk || type == kTypeRspFailed) {
      for (PendingMsg *p : v.pending) {
        if (p->msgId == rdHost32(head, kOffMsgId) && !p->cls->hasRsp) {
          setRspMsg(*p->cls, m, msize);
          p->sema.post();
          break;
        }
      }
    } else if (type == kTypeReq && code == 5) {
      MsgCls *cls = newMsgCls(5);
      if (cls == nullptr || decodeDeviceMsg(*cls, m, msize) != 0) {
        freeMsgCls(cls);
        break;
      }
      VEXTAL_ExceptionCallBack cb = client ? client->exceptionCb.load() : nullptr;
      if (cb)
        cb(rdHost32(cls->rspField(1), 0), static_cast<int32_t>(user.userId), cls->rspValue(0)[7],
           client->cbUser.load());
      freeMsgCls(cls);
    } else if (type == kTypeNotify && code == 7) {
      MsgCls *cls = newMsgCls(7);
      if (cls == nullptr || decodeDeviceMsg(*cls, m, msize) != 0) {
        VX_LOG(type, "AlarmDecode failed");
        freeMsgCls(cls);
        break;
      }
      VEXTAL_AlarmCallBack cb = client ? client->alarmCb.load() : nullptr;
      if (cb) {
        uint8_t record[16] = {};
        const uint8_t *info = cls->rspValue(1);
        std::memcpy(record, info + 4, 8);
        std::memcpy(record + 8, info, 2);
        cb(static_cast<int32_t>(user.userId), cls->rspValue(0)[7], record, 16);
      }
      freeMsgCls(cls);
    }
  }
  // What the pass did not reach stays for the next one; a message that
  // failed to decode is already behind `pos`, so it is never dispatched twice.
  v.alarmCarry.erase(v.alarmCarry.begin(), v.alarmCarry.begin() + static_cast<ptrdiff_t>(pos));
}

namespace {
void requestHandler(const uint8_t *data, size_t len, void *userData) {
  SDK_RequestHandler(data, len, *static_cast<PendingMsg *>(userData));
}
}  // namespace

int SDK_AddMsg(MsgCls *cls, const UserRef &user, PendingMsg **out) {
  SdkClient *c = SDK_Client();
  if (cls == nullptr || !user || out == nullptr || c == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  auto *msg = new (std::nothrow) PendingMsg;
  if (msg == nullptr) {
    VX_LOG(kErrResource, "pstMsg malloc err");
    return kErrResource;
  }
  msg->cls = cls;
  msg->msgId = rdHost32(blockOf(cls->req.buf), kOffMsgId);
  if (user->devAddr[0] == 0) {
    VX_LOG(kErrParam, "pcDevIp is null or .");
    delete msg;
    return kErrConnect;
  }
  int rc;
  {
    std::lock_guard<std::mutex> lock(c->connLock);
    rc = TUCL_Connect(user->devAddr, user->devPort, requestHandler, msg, &msg->sock);
  }
  if (rc != 0) {
    VX_LOG(rc, "TUCL_Connect failed");
    VX_LOG(kErrSemaInit, "SDK_AddMsg:connect err");
    delete msg;
    return kErrConnect;
  }
  {
    std::lock_guard<std::mutex> userLock(c->userLock);
    std::lock_guard<std::mutex> queueLock(user->vmp.queueLock);
    user->vmp.pending.push_front(msg);
    *out = msg;
  }
  SDK_WakeRecvThread();
  return 0;
}

int SDK_AddMsgForAlarm(MsgCls *cls, const UserRef &user, PendingMsg **out) {
  SdkClient *c = SDK_Client();
  if (cls == nullptr || !user || out == nullptr || c == nullptr) {
    VX_LOG(kErrParam, "parameter is null");
    return kErrParam;
  }
  auto *msg = new (std::nothrow) PendingMsg;
  if (msg == nullptr) return kErrNoMemory;
  msg->cls = cls;
  msg->msgId = rdHost32(blockOf(cls->req.buf), kOffMsgId);
  std::lock_guard<std::mutex> userLock(c->userLock);
  std::lock_guard<std::mutex> queueLock(user->vmp.queueLock);
  user->vmp.alarmCarry.clear();
  user->vmp.pending.push_front(msg);
  *out = msg;
  return 0;
}

namespace {
void alarmHandler(const uint8_t *data, size_t len, void *userData) {
  SDK_AlarmHandler(data, len, *static_cast<SdkUser *>(userData));
}
}  // namespace

int SDK_ConnectForAlarm(const char *addr, uint16_t port, const UserRef &user, int *sock) {
  SdkClient *c = SDK_Client();
  if (addr == nullptr || addr[0] == 0 || !user || sock == nullptr || c == nullptr) {
    VX_LOG(kErrParam, "pcDevIp is null or .");
    return kErrParam;
  }
  int rc;
  {
    std::lock_guard<std::mutex> lock(c->connLock);
    rc = TUCL_Connect(addr, port, alarmHandler, user.get(), sock);
  }
  if (rc != 0) {
    VX_LOG(rc, "TUCL_Connect failed");
    return rc;
  }
  {
    std::lock_guard<std::mutex> queueLock(user->vmp.queueLock);
    user->vmp.alarmSock = *sock;
  }
  SDK_WakeRecvThread();
  return 0;
}

int SDK_DelMsg(PendingMsg *msg, SdkUser &user) {
  if (msg == nullptr) return kErrParam;
  std::lock_guard<std::mutex> lock(user.vmp.queueLock);
  TUCL_CloseConnect(msg->sock);
  freeMsgCls(msg->cls);
  user.vmp.pending.remove(msg);
  delete msg;
  return 0;
}

int SDK_Send(SdkUser &, MsgCls &cls, PendingMsg &msg) {
  std::vector<uint8_t> flat = cls.req.buf;
  msgHton(flat.data(), flat.size());
  size_t written = 0;
  int rc = TUCL_SendData(msg.sock, flat.data(), flat.size(), &written);
  if (rc != 0) {
    VX_LOG(rc, "TUCL_SendData  failed");
    return 1;
  }
  return 0;
}

namespace {

// The receive loop: one thread that waits on the sockets of the requests
// in flight and of the alarm connections (and on a wake-up counter for
// changes to that set), for as long as there are any, and ends when none
// is left; the next connection starts it again.
struct Receiver {
  std::mutex lock;
  bool enabled = false;  // SDK_StartRecvThread was called
  bool running = false;  // a loop thread runs
  uint64_t changes = 0;  // counted by every wake
  int wakeFd = -1;
  std::atomic<uint64_t> rounds{0};
  std::atomic<uint64_t> starts{0};
};

Receiver &receiver() {
  // Never destroyed: a detached loop may still look at it as the process ends.
  static Receiver *const r = new Receiver;
  return *r;
}

bool closedSock(int sock) {
  std::lock_guard<std::mutex> lock(g_tableLock);
  for (const auto &e : g_table)
    if (e.inUse && e.sock == sock) return e.closed;
  return true;  // gone from the table: nothing to read
}

// The sockets the loop reads: the requests waiting for a reply on a
// connection of their own, and each logged-in user's alarm connection.
// Under the client's user lock and each user's queue lock, as the handlers
// run.
template <class Visit>
void eachSocket(SdkClient *c, Visit visit) {
  std::lock_guard<std::mutex> userLock(c->userLock);
  for (const auto &u : c->users) {
    if (u->vmp.logout.load() == 1) continue;
    std::lock_guard<std::mutex> queueLock(u->vmp.queueLock);
    for (PendingMsg *m : u->vmp.pending) {
      if (m->sock != 0 && !m->dead && !m->cls->hasRsp && m->sock != u->vmp.alarmSock)
        visit(m->sock);
    }
    if (u->vmp.alarmSock != 0) visit(u->vmp.alarmSock);
  }
}

void recvLoop() {
  Receiver &r = receiver();
  std::vector<pollfd> fds;
  for (;;) {
    SdkClient *c = SDK_Client();
    uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(r.lock);
      seen = r.changes;
    }
    fds.clear();
    if (c != nullptr) {
      eachSocket(c, [&](int sock) {
        if (!closedSock(sock)) fds.push_back(pollfd{sock, POLLIN, 0});
      });
    }
    if (fds.empty()) {
      // Nothing to read: the loop ends, unless a change came meanwhile.
      std::lock_guard<std::mutex> lock(r.lock);
      if (r.changes == seen) {
        r.running = false;
        return;
      }
      continue;
    }
    fds.push_back(pollfd{r.wakeFd, POLLIN, 0});
    // No time limit: a change to the set (a request added or done, a
    // connection closed) wakes the loop through wakeFd.
    const int ready = poll(fds.data(), fds.size(), -1);
    r.rounds.fetch_add(1, std::memory_order_relaxed);
    if (ready < 0 && errno != EINTR) {
      VX_LOG(0, "Poll error.");
      SDK_Sleep(5);
      continue;
    }
    if (fds.back().revents & POLLIN) {
      uint64_t n = 0;
      while (read(r.wakeFd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
      }
    }
    fds.pop_back();
    if (c == nullptr) continue;
    // Read the sockets found readable that still belong to a request in
    // flight or an alarm connection (the set is walked again, as the
    // handlers need its locks).
    eachSocket(c, [&](int sock) {
      for (const pollfd &p : fds)
        if (p.fd == sock && p.revents != 0) {
          TUCL_HandleMsg(0, sock);
          break;
        }
    });
  }
}

}  // namespace

namespace {
// `mayStart`: a socket may have been added (a closed one needs no loop).
void wakeRecv(bool mayStart) {
  Receiver &r = receiver();
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(r.lock);
    ++r.changes;
    if (!r.enabled || (!r.running && !mayStart)) return;
    if (!r.running) {
      r.running = start = true;
      r.starts.fetch_add(1, std::memory_order_relaxed);
    }
  }
  if (start) {
    try {
      std::thread(recvLoop).detach();
    } catch (...) {
      std::lock_guard<std::mutex> lock(r.lock);
      r.running = false;
      VX_LOG(kErrThread, "thread_create failed");
      return;
    }
  }
  const uint64_t one = 1;
  (void)!write(r.wakeFd, &one, sizeof one);
}
}  // namespace

void SDK_WakeRecvThread() { wakeRecv(true); }

int SDK_StartRecvThread() {
  if (SDK_Client() == nullptr) return kErrNullPtr;
  Receiver &r = receiver();
  {
    std::lock_guard<std::mutex> lock(r.lock);
    if (r.wakeFd < 0) r.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (r.wakeFd < 0) {
      VX_LOG(kErrThread, "eventfd failed");
      return kErrThread;
    }
    r.enabled = true;
  }
  // Connections opened before are read from now on.
  SDK_WakeRecvThread();
  return 0;
}

TuclRecvState SDK_RecvThreadState() {
  Receiver &r = receiver();
  std::lock_guard<std::mutex> lock(r.lock);
  return TuclRecvState{r.running, r.starts.load(), r.rounds.load()};
}

}  // namespace vextal::vmp
