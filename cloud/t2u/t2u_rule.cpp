// Rules (a service name bound to a local TCP endpoint) and sessions (one
// tunnelled TCP connection each): connect handshake, idle time-out, close.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>

#include "t2u_internal.h"
#include "wire/byte_reader.h"

namespace {

std::atomic<uint32_t> g_handle{0};

void closeSock(int &fd) {
  if (close(fd) != 0) T2U_LOG(3, "Close sock error");
  fd = -1;
}

void sendControlTo(t2u_context *context, uint16_t type, uint64_t handle, int32_t result,
                   bool withResult, t2u_session *session) {
  uint8_t buf[28] = {};
  t2uWriteHeader(buf, type, handle, 0);
  if (withResult) t2uPut32(buf + kT2uHeader, static_cast<uint32_t>(result));
  t2u_send_to_peer(context, buf, withResult ? 28 : 24, session);
}

void sendControl(t2u_session *session, uint16_t type, uint64_t handle, int32_t result,
                 bool withResult) {
  sendControlTo(session->rule_->context_, type, handle, result, withResult, session);
}

struct timeval msToTv(uint32_t ms) {
  struct timeval tv;
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return tv;
}

void freeClosing(t2u_closing *closing) {
  closing->context_->closing_.erase(closing->handle_);
  if (closing->timer_) event_free(closing->timer_);
  delete closing;
}

void closing_timeout_cb_(evutil_socket_t, short, void *arg) {
  auto *closing = static_cast<t2u_closing *>(arg);
  t2u_context *context = closing->context_;
  sendControlTo(context, kT2uClose, closing->handle_, 0, false, nullptr);
  if (++closing->sends_ >= kT2uCloseSends) {
    T2U_LOG(4, "close of handle: %llu sent %u times unanswered",
            (unsigned long long)closing->handle_, (unsigned)closing->sends_);
    freeClosing(closing);
    return;
  }
  closing->rto_.expired();
  struct timeval tv = msToTv(closing->rto_.ms(context->timeoutMs_));
  event_add(closing->timer_, &tv);
}

// A lost close would leave the peer's session, and the connection of its
// application, open until its idle time-out: the close is sent again until
// the peer answers it.
void sendClose(t2u_session *session) {
  t2u_context *context = session->rule_->context_;
  sendControl(session, kT2uClose, session->handle_, 0, false);
  if (context->closing_.count(session->handle_)) return;
  auto *closing = new t2u_closing();
  closing->context_ = context;
  closing->handle_ = session->handle_;
  closing->sends_ = 1;
  closing->rto_ = session->rto_;
  closing->timer_ = evtimer_new(context->runner_->base_, closing_timeout_cb_, closing);
  assert(closing->timer_ && "NULL != closing->timer_");
  context->closing_[closing->handle_] = closing;
  struct timeval tv = msToTv(closing->rto_.ms(context->timeoutMs_));
  event_add(closing->timer_, &tv);
}

// A connect request the local connection could not be opened for is
// answered with the failure, so that the peer's connect fails at once
// instead of after all its retries.
void refuseRequest(t2u_session *session, int err) {
  if (!session->fromRequest_) return;
  T2U_LOG(6, "connect request of handle: %llu refused: %d",
          (unsigned long long)session->requestHandle_, err);
  sendControl(session, kT2uConnectResponse, session->handle_, err != 0 ? err : 1, true);
}

void connecting_timeout_cb_(evutil_socket_t, short, void *arg);
void session_connect_success_cb_(evutil_socket_t, short, void *arg);
void session_idle_timeout_cb_(evutil_socket_t, short, void *arg);

void t2u_send_connect(t2u_session *session) {
  if (!session) {
    T2U_LOG(3, "session is NULL");
    return;
  }
  t2u_rule *rule = session->rule_;
  if (!rule) {
    T2U_LOG(3, "session Rule is NULL");
    return;
  }
  if (rule->service_.empty()) {
    T2U_LOG(3, "session Rule service_ is NULL");
    return;
  }
  if (rule->mode_ == 0) {
    std::vector<uint8_t> buf(rule->service_.size() + 25, 0);
    t2uWriteHeader(buf.data(), kT2uConnectRequest, session->handle_, 0);
    memcpy(buf.data() + kT2uHeader, rule->service_.data(), rule->service_.size());
    t2u_send_to_peer(rule->context_, buf.data(), static_cast<int>(buf.size()), session);
    session->sendSeq_ = 0;
    return;
  }
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(rule->targetAddr_);
  sin.sin_port = htons(rule->targetPort_);
  if (connect(session->sock_, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0 &&
      errno != EINPROGRESS) {
    int err = errno;
    T2U_LOG(3, "connect socket failed");
    refuseRequest(session, err);
    t2u_delete_connecting_session(session);
  }
}

// A session of an accepted local connection takes the counter as its
// handle; one of a peer's request adds the counter above the peer's handle.
void t2u_add_connecting_session(t2u_rule *rule, int sock, uint64_t requestHandle,
                                bool fromRequest) {
  t2u_context *context = rule->context_;
  t2u_runner *runner = context->runner_;
  auto *session = new t2u_session();
  session->rule_ = rule;
  session->sock_ = sock;
  session->requestHandle_ = requestHandle;
  session->fromRequest_ = fromRequest;
  // The peer picks the request's handle, so the sum may be one a session
  // holds already: the next counter gives a free one (the map must never
  // lose a session whose events still run).
  do {
    uint32_t counter = t2uNextHandle();
    session->handle_ =
        fromRequest ? requestHandle + (static_cast<uint64_t>(counter) << 32) : counter;
  } while (find_session_by_handle(context, session->handle_, false) ||
           find_session_by_handle(context, session->handle_, true));
  int size = 524288;
  setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
  setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
  session->state_ = kT2uConnecting;
  T2U_LOG(7, "create new session %p handle: %llu, sock :%d", (void *)session,
          (unsigned long long)session->handle_, sock);
  session->ev_ = t2u_event_new();
  session->ev_->runner_ = runner;
  session->ev_->context_ = context;
  session->ev_->rule_ = rule;
  session->ev_->session_ = session;
  session->ev_->event_ = evtimer_new(runner->base_, connecting_timeout_cb_, session);
  assert(session->ev_->event_ && "NULL != session->ev_->event_");
  struct timeval tv = msToTv(100);
  event_add(session->ev_->event_, &tv);
  T2U_LOG(7, "Libevent_call: event_add,func:timeout, session->ev_->event_:%p",
          (void *)session->ev_->event_);
  if (rule->mode_ == 1) {
    session->ev_->extra_event_ =
        event_new(runner->base_, sock, EV_WRITE, session_connect_success_cb_, session);
    event_add(session->ev_->extra_event_, nullptr);
    T2U_LOG(
        7,
        "Libevent_call: event_add,func:session_connect_success_cb_, session->ev_->extra_event_:%p",
        (void *)session->ev_->extra_event_);
    T2U_LOG(7, "add extra event for connecting session: %p handle: %llu sock: %d", (void *)session,
            (unsigned long long)session->handle_, sock);
  }
  rule->connecting_[session->handle_] = session;
  T2U_LOG(7, "add connecting session: %p to rule: %p", (void *)session, (void *)rule);
  t2u_send_connect(session);
}

void connecting_timeout_cb_(evutil_socket_t, short, void *arg) {
  auto *session = static_cast<t2u_session *>(arg);
  if (!session || !session->rule_ || !session->rule_->context_) {
    T2U_LOG(3, "session or context is null");
    return;
  }
  t2u_context *context = session->rule_->context_;
  ++session->connectRetries_;
  if (session->connectRetries_ < context->retries_) {
    struct timeval tv;
    if (session->connectRetries_ > 4) {
      tv = msToTv(context->timeoutMs_);
      T2U_LOG(7, "timeout 2500ms, session: %lu, retry: %lu", (unsigned long)session->handle_,
              (unsigned long)session->connectRetries_);
    } else {
      tv = msToTv(100);
      T2U_LOG(7, "timeout 100ms, session: %lu, retry: %lu", (unsigned long)session->handle_,
              (unsigned long)session->connectRetries_);
    }
    event_add(session->ev_->event_, &tv);
    T2U_LOG(7, "Libevent_call: event_add,func:timeout, session->ev_->event_:%p",
            (void *)session->ev_->event_);
    if (session->rule_->mode_ == 0) t2u_send_connect(session);
    return;
  }
  T2U_LOG(3, "timeout for accept session connection, session: %lu, retry: %lu, delay: %lums",
          (unsigned long)session->handle_, (unsigned long)context->retries_,
          (unsigned long)context->timeoutMs_);
  // A local connect that is only slow is given up without an answer: the
  // peer's next request tries it anew.
  t2u_delete_connecting_session(session);
}

void startConnected(t2u_session *session) {
  t2u_context *context = session->rule_->context_;
  t2uAddReadEvent(session);
  session->ev_->extra_event_ =
      evtimer_new(context->runner_->base_, session_idle_timeout_cb_, session);
  assert(session->ev_->extra_event_ && "NULL != session->ev_->extra_event_");
  struct timeval tv = {static_cast<time_t>(context->idleS_), 0};
  event_add(session->ev_->extra_event_, &tv);
  T2U_LOG(7, "Libevent_call: event_add,func:timeout, session->ev_->extra_event_:%p",
          (void *)session->ev_->extra_event_);
  T2U_LOG(7, "connect for session: %p with handle: %llu success. sock: %d", (void *)session,
          (unsigned long long)session->handle_, session->sock_);
}

void session_connect_success_cb_(evutil_socket_t sock, short, void *arg) {
  auto *session = static_cast<t2u_session *>(arg);
  int err = 0;
  socklen_t len = sizeof(err);
  if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
    T2U_LOG(3, "getsockopt SO_ERROR failed :%d", errno);
  }
  if (err != 0) {
    T2U_LOG(3, "connect for session: %p with handle: %llu failed.", (void *)session,
            (unsigned long long)session->handle_);
    refuseRequest(session, err);
    t2u_delete_connecting_session(session);
    return;
  }
  session->state_ = kT2uConnected;
  T2U_LOG(7, "Libevent_call: event_free,ev->event_:%p", (void *)session->ev_->event_);
  event_free(session->ev_->event_);
  session->ev_->event_ = nullptr;
  T2U_LOG(7, "Libevent_call: event_free,ev->extra_event_:%p", (void *)session->ev_->extra_event_);
  event_free(session->ev_->extra_event_);
  session->ev_->extra_event_ = nullptr;
  sendControl(session, kT2uConnectResponse, session->handle_, 0, true);
  session->sendSeq_ = 0;
  t2u_rule *rule = session->rule_;
  rule->connecting_.erase(session->handle_);
  rule->connected_[session->handle_] = session;
  startConnected(session);
}

void session_idle_timeout_cb_(evutil_socket_t, short, void *arg) {
  auto *session = static_cast<t2u_session *>(arg);
  t2u_context *context = session->rule_->context_;
  int64_t now = t2uNowSeconds();
  int64_t idle = now - session->lastActive_;
  if (session->lastActive_ <= now && idle > static_cast<int64_t>(context->idleS_)) {
    T2U_LOG(6, "delete timeout session: %p", (void *)session);
    t2u_delete_connected_session(session, false);
    return;
  }
  int64_t rest = static_cast<int64_t>(context->idleS_) - std::max<int64_t>(idle, 0);
  struct timeval tv = {static_cast<time_t>(std::max<int64_t>(rest, 1)), 0};
  event_add(session->ev_->extra_event_, &tv);
  T2U_LOG(7, "Libevent_call: event_add,func:timeout, session->ev_->extra_event_:%p",
          (void *)session->ev_->extra_event_);
}

void freeSessionEvents(t2u_session *session) {
  t2u_event_free(session->ev_);
  session->ev_ = nullptr;
  if (session->writeEvent_) {
    event_free(session->writeEvent_);
    session->writeEvent_ = nullptr;
  }
}

void rule_process_accept_cb_(evutil_socket_t listenSock, short, void *arg) {
  auto *rule = static_cast<t2u_rule *>(arg);
  int sock = accept(listenSock, nullptr, nullptr);
  T2U_LOG(7, "Accept at t2u_rule sock %d to %d", (int)listenSock, sock);
  if (sock < 0) return;
  int rcvbuf = 0;
  socklen_t len = sizeof(rcvbuf);
  int result = getsockopt(sock, SOL_SOCKET, SO_RCVBUF, &rcvbuf, &len);
  if (result != 0) {
    T2U_LOG(3, "check:session->sock_:%d in rule_process_accept_cb_,result:%d", sock, result);
  }
  evutil_make_socket_nonblocking(sock);
  t2u_add_connecting_session(rule, sock, 0, false);
}

void add_rule_cb_(t2u_runner *runner, void *arg) {
  auto *rule = static_cast<t2u_rule *>(arg);
  if (rule->mode_ == 0) {
    rule->ev_listen_ = t2u_event_new();
    assert(rule->ev_listen_ && "NULL != rule->ev_listen_");
    rule->ev_listen_->runner_ = runner;
    rule->ev_listen_->context_ = rule->context_;
    rule->ev_listen_->rule_ = rule;
    rule->ev_listen_->event_ = event_new(runner->base_, rule->listen_sock_, EV_READ | EV_PERSIST,
                                         rule_process_accept_cb_, rule);
    assert(rule->ev_listen_->event_ && "NULL != rule->ev_listen_->event_");
    event_add(rule->ev_listen_->event_, nullptr);
    T2U_LOG(7,
            "Libevent_call: event_add,func:rule_process_accept_cb_, rule->listen_sock_:%d, "
            "rule->ev_listen_->event_: %p",
            rule->listen_sock_, (void *)rule->ev_listen_->event_);
    T2U_LOG(7, "add event for rule listen, rule: %p, sock: %d", (void *)rule, rule->listen_sock_);
  }
  // A second rule of a name keeps its listener, but requests for the name
  // reach the first one.
  rule->context_->rules_.emplace(rule->service_, rule);
  rule->context_->allRules_.push_back(rule);
}

// The session a connect request of the peer opened, while the peer may not
// have its answer yet: once data of the peer came for it, the peer knows the
// session, and a request of that handle is a new one.
t2u_session *sessionOfRequest(t2u_rule *rule, uint64_t requestHandle) {
  for (auto *tree : {&rule->connecting_, &rule->connected_}) {
    for (auto &[handle, session] : *tree) {
      if (session->fromRequest_ && session->requestHandle_ == requestHandle &&
          session->recvSeq_ == 0 && session->heldCount_ == 0 && session->pendingTail_.empty()) {
        return session;
      }
    }
  }
  return nullptr;
}

}  // namespace

uint32_t t2uNextHandle() {
  uint32_t next;
  uint32_t cur = g_handle.load();
  do {
    next = cur + 1;
    if (next == 0) next = 1;
  } while (!g_handle.compare_exchange_weak(cur, next));
  return next;
}

void t2uSetHandleCounter(uint32_t value) { g_handle = value; }

t2u_rule *t2u_add_rule(t2u_context *context, int mode, const char *service, const char *addr,
                       unsigned short port) {
  auto *rule = new t2u_rule();
  rule->mode_ = static_cast<uint32_t>(mode);
  rule->context_ = context;
  const char *host = addr ? addr : "127.0.0.1";
  struct in_addr in;
  if (inet_pton(AF_INET, host, &in) != 1) in.s_addr = htonl(INADDR_LOOPBACK);
  if (mode == 0) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      T2U_LOG(3, "create socket failed");
      delete rule;
      return nullptr;
    }
    evutil_make_socket_nonblocking(fd);
    int one = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) != 0) {
      T2U_LOG(3, "setsockopt SO_REUSEADDR failed :%d", errno);
    }
    struct sockaddr_in sin;
    memset(&sin, 0, sizeof(sin));
    sin.sin_family = AF_INET;
    sin.sin_addr = in;
    sin.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0) {
      T2U_LOG(3, "bind socket failed");
      close(fd);
      delete rule;
      return nullptr;
    }
    if (listen(fd, 256) != 0) {
      T2U_LOG(3, "listen socket failed");
      close(fd);
      delete rule;
      return nullptr;
    }
    rule->listen_sock_ = fd;
  } else {
    rule->targetAddr_ = ntohl(in.s_addr);
    rule->targetPort_ = port;
  }
  rule->service_ = service;
  T2U_LOG(6, "create new rule %p, name: %s, addr: %s, port: %u", (void *)rule, service, host,
          (unsigned)port);
  t2u_control cdata = {add_rule_cb_, rule};
  t2u_runner_control_process(context->runner_, &cdata);
  return rule;
}

void t2u_rule_handle_connect_request(t2u_rule *rule, const uint8_t *, int, const T2uHeader &h) {
  if (t2u_session *opened = sessionOfRequest(rule, h.handle)) {
    // The peer asks again because our answer was lost (or is still to
    // come): a second session would open a second local connection, and the
    // peer would send everything to whichever answer reached it, perhaps
    // the connection nobody reads.
    if (opened->state_ == kT2uConnecting) {
      T2U_LOG(7, "connect request again for connecting session: %p", (void *)opened);
      return;
    }
    T2U_LOG(6, "connect request again for session: %p handle: %llu, answered again", (void *)opened,
            (unsigned long long)opened->handle_);
    sendControl(opened, kT2uConnectResponse, opened->handle_, 0, true);
    return;
  }
  int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) {
    T2U_LOG(3, "create socket failed");
    // The peer finds its connecting session by the low half of the handle.
    sendControlTo(rule->context_, kT2uConnectResponse, h.handle, errno != 0 ? errno : 1, true,
                  nullptr);
    return;
  }
  evutil_make_socket_nonblocking(sock);
  t2u_add_connecting_session(rule, sock, h.handle, true);
}

void t2u_session_handle_connect_response(t2u_session *session, const uint8_t *buf,
                                         const T2uHeader &h) {
  // The dispatch let no datagram shorter than kT2uMinDatagram through.
  uint32_t result = ByteReader(buf, kT2uMinDatagram).Be32(kT2uHeader);
  if (result == 0 && find_session_by_handle(session->rule_->context_, h.handle, true)) {
    T2U_LOG(4, "connect response for session: %p names the taken handle: %llu", (void *)session,
            (unsigned long long)h.handle);
    return;
  }
  if (result != 0) {
    T2U_LOG(3, "connect for session: %p with handle: %llu failed.", (void *)session,
            (unsigned long long)session->handle_);
    t2u_delete_connecting_session(session);
    return;
  }
  session->state_ = kT2uConnected;
  T2U_LOG(7, "Libevent_call: event_free,session->ev_->event_:%p", (void *)session->ev_->event_);
  event_free(session->ev_->event_);
  session->ev_->event_ = nullptr;
  t2u_rule *rule = session->rule_;
  rule->connecting_.erase(session->handle_);
  session->handle_ = h.handle;
  rule->connected_[session->handle_] = session;
  int rcvbuf = 0;
  socklen_t len = sizeof(rcvbuf);
  int rc = getsockopt(session->sock_, SOL_SOCKET, SO_RCVBUF, &rcvbuf, &len);
  if (rc != 0) {
    T2U_LOG(3, "check:session->sock_:%d in t2u_session_handle_connect_response,result:%d",
            session->sock_, rc);
    session->ev_->extra_event_ =
        evtimer_new(rule->context_->runner_->base_, session_idle_timeout_cb_, session);
    struct timeval tv = {static_cast<time_t>(rule->context_->idleS_), 0};
    event_add(session->ev_->extra_event_, &tv);
    return;
  }
  startConnected(session);
}

void t2u_delete_connected_session(t2u_session *session, bool closedByPeer) {
  if (!session) {
    T2U_LOG(6, "t2u_delete_connected_session and session is NULL(20170111)");
    return;
  }
  freeSessionEvents(session);
  if (!closedByPeer) sendClose(session);
  if (session->sock_ >= 0) {
    T2U_LOG(7, "Close sock t2u_delete_connected_session.%d", session->sock_);
    closeSock(session->sock_);
  }
  uint32_t sendBuffers = session->unconfirmed_;
  uint32_t recvBuffers = session->heldCount_;
  session->held_.clear();
  session->heldCount_ = 0;
  while (!session->messages_.empty()) t2u_delete_message(session->messages_.begin()->second);
  T2U_LOG(7, "session end with %d send buffers.", (int)sendBuffers);
  T2U_LOG(7, "session end with %d recv buffers.", (int)recvBuffers);
  session->rule_->connected_.erase(session->handle_);
  T2U_LOG(7, "delete connected session: %p", (void *)session);
  delete session;
}

void t2u_close_answered(t2u_context *context, uint64_t handle) {
  auto it = context->closing_.find(handle);
  if (it != context->closing_.end()) freeClosing(it->second);
}

void t2u_free_closing(t2u_context *context) {
  while (!context->closing_.empty()) freeClosing(context->closing_.begin()->second);
}

void t2u_delete_connecting_session(t2u_session *session) {
  if (!session) {
    T2U_LOG(6, "t2u_delete_connecting_session and session is NULL (20170111)");
    return;
  }
  freeSessionEvents(session);
  if (session->sock_ >= 0) {
    T2U_LOG(7, "(t2u_delete_connecting_session);%d", session->sock_);
    closeSock(session->sock_);
  }
  session->rule_->connecting_.erase(session->handle_);
  delete session;
}

bool t2u_delete_connected_session_later(t2u_session *session) {
  if (!session) {
    T2U_LOG(7, "t2u_delete_connected_session_later and session is NULL(20170111)");
    return false;
  }
  freeSessionEvents(session);
  T2U_LOG(7, "t2u_delete_connected_session_later");
  session->state_ = kT2uClosing;
  return t2u_try_delete_connected_session(session);
}

bool t2u_try_delete_connected_session(t2u_session *session) {
  if (!session) {
    T2U_LOG(7, "t2u_try_delete_connected_session and session is NULL(20170111)");
    return false;
  }
  if (session->state_ != kT2uClosing || session->unconfirmed_ != 0 || session->heldCount_ != 0 ||
      !session->pendingTail_.empty()) {
    return false;
  }
  T2U_LOG(7, "t2u_try_delete_connected_session");
  t2u_delete_connected_session(session, false);
  return true;
}

void delete_rule_cb_(t2u_runner *, void *arg) {
  auto *rule = static_cast<t2u_rule *>(arg);
  if (!rule) {
    T2U_LOG(7, "delete_rule_cb_ invalid param");
    return;
  }
  t2u_event_free(rule->ev_listen_);
  rule->ev_listen_ = nullptr;
  if (rule->mode_ == 0 && rule->listen_sock_ >= 0) {
    T2U_LOG(7, "Close sock delete_rule_cb_.%d", rule->listen_sock_);
    closeSock(rule->listen_sock_);
  }
  while (!rule->connected_.empty()) {
    t2u_delete_connected_session(rule->connected_.begin()->second, false);
  }
  while (!rule->connecting_.empty()) {
    t2u_delete_connecting_session(rule->connecting_.begin()->second);
  }
  auto &all = rule->context_->allRules_;
  all.erase(std::remove(all.begin(), all.end(), rule), all.end());
  auto it = rule->context_->rules_.find(rule->service_);
  if (it != rule->context_->rules_.end() && it->second == rule) rule->context_->rules_.erase(it);
  T2U_LOG(6, "delete the rule %p, name: %s from context: %p", (void *)rule, rule->service_.c_str(),
          (void *)rule->context_);
  delete rule;
}
