// Tunnel contexts: one per UDP socket, the dispatch of received datagrams,
// and the library's public functions.
#include <errno.h>
#include <string.h>
#include <sys/socket.h>

#include <algorithm>
#include <cassert>
#include <mutex>

#include "t2u_internal.h"

t2u_runner *t2u_runner_new();
void t2u_delete_runner(t2u_runner *runner);

namespace {

std::mutex g_runnerMutex;
t2u_runner *g_runner = nullptr;

void process_udp_cb_(evutil_socket_t sock, short, void *arg);

void add_context_cb_(t2u_runner *runner, void *arg) {
  auto *context = static_cast<t2u_context *>(arg);
  context->ev_udp_ = t2u_event_new();
  context->ev_udp_->runner_ = runner;
  context->ev_udp_->context_ = context;
  context->ev_udp_->event_ =
      event_new(runner->base_, context->sock_, EV_READ | EV_PERSIST, process_udp_cb_, context);
  assert(context->ev_udp_->event_ && "NULL != context->ev_udp_->event_");
  event_add(context->ev_udp_->event_, nullptr);
  T2U_LOG(7,
          "Libevent_call: event_add,func:process_udp_cb_, "
          "context->sock_:%d,context->ev_udp_->event_:%p",
          context->sock_, (void *)context->ev_udp_->event_);
  runner->contexts_[context] = context;
  T2U_LOG(7, "add context:%p to runner: %p, sock: %d", (void *)context, (void *)runner,
          context->sock_);
}

t2u_context *t2u_add_context(t2u_runner *runner, int sock) {
  auto *context = new t2u_context();
  context->sock_ = sock;
  context->runner_ = runner;
  evutil_make_socket_nonblocking(sock);
  T2U_LOG(7, "create new context %p with sock %d", (void *)context, sock);
  t2u_control cdata = {add_context_cb_, context};
  t2u_runner_control_process(runner, &cdata);
  return context;
}

void delete_context_cb_(t2u_runner *runner, void *arg) {
  auto *context = static_cast<t2u_context *>(arg);
  runner->contexts_.erase(context);
  if (context->ev_udp_ && context->ev_udp_->event_) event_del(context->ev_udp_->event_);
  while (!context->allRules_.empty()) {
    delete_rule_cb_(runner, context->allRules_.back());
  }
  // The closes just sent go once: nothing is left to send them again.
  t2u_free_closing(context);
  t2u_event_free(context->ev_udp_);
  T2U_LOG(7, "delete the context %p with sock %d", (void *)context, context->sock_);
  delete context;
}

// The service name of a connect request, read only within the datagram: a
// name without its NUL before the trailing 4 bytes is no request.
bool serviceName(const uint8_t *buf, int len, std::string *name) {
  const uint8_t *begin = buf + kT2uHeader;
  const uint8_t *end = buf + len - 4;
  const uint8_t *nul = std::find(begin, end, 0);
  if (nul == end) return false;
  name->assign(reinterpret_cast<const char *>(begin), nul - begin);
  return true;
}

void dispatch(t2u_context *context, const uint8_t *buf, int len) {
  T2uHeader h;
  if (!t2uReadHeader(buf, len, &h)) {
    T2U_LOG(7, "recv unknown packet from context: %p", (void *)context);
    return;
  }
  switch (h.type) {
    case kT2uConnectRequest: {
      std::string name;
      if (!serviceName(buf, len, &name)) {
        T2U_LOG(7, "recv unknown packet from context: %p", (void *)context);
        return;
      }
      auto it = context->rules_.find(name);
      if (it == context->rules_.end()) {
        T2U_LOG(4, "no rule match the service: %s", name.c_str());
        return;
      }
      t2u_rule_handle_connect_request(it->second, buf, len, h);
      return;
    }
    case kT2uConnectResponse: {
      if (len < 28) return;  // no result to read
      uint64_t low = h.handle & 0xFFFFFFFFu;
      t2u_session *s = find_session_by_handle(context, low, false);
      if (!s) {
        T2U_LOG(4, "no session match the handle: %llu -> %llu", (unsigned long long)h.handle,
                (unsigned long long)low);
        return;
      }
      t2u_session_handle_connect_response(s, buf, h);
      return;
    }
    case kT2uClose: {
      // Answered whether or not the session is still here: when our answer
      // was lost, the peer sends the close again for a session gone.
      uint8_t answer[24] = {};
      t2uWriteHeader(answer, kT2uCloseResponse, h.handle, 0);
      t2u_send_to_peer(context, answer, sizeof(answer), nullptr);
      // Both ends may close at once: the peer's close answers ours.
      t2u_close_answered(context, h.handle);
      t2u_session *s = find_session_by_handle(context, h.handle, true);
      if (!s) return;
      T2U_LOG(7, "close session:%p, as peer already closed.", (void *)s);
      t2u_delete_connected_session(s, true);
      return;
    }
    case kT2uCloseResponse: t2u_close_answered(context, h.handle); return;
    case kT2uData: {
      t2u_session *s = find_session_by_handle(context, h.handle, true);
      if (s) t2u_session_handle_data_request(s, buf, len);
      return;
    }
    case kT2uDataResponse: {
      if (len < 28) return;  // no count to read
      t2u_session *s = find_session_by_handle(context, h.handle, true);
      if (!s) return;
      auto it = s->messages_.find(h.seq);
      if (it == s->messages_.end()) {
        T2U_LOG(4, "no message match the seq: %d", (int)h.seq);
        t2u_handle_unmatched_response(s, h.seq);
        return;
      }
      t2u_handle_data_response(it->second, buf);
      return;
    }
    case kT2uRetransRequest: {
      t2u_session *s = find_session_by_handle(context, h.handle, true);
      if (!s) {
        T2U_LOG(4, "no session match the handle: %llu", (unsigned long long)h.handle);
        return;
      }
      auto it = s->messages_.find(h.seq);
      if (it == s->messages_.end()) {
        T2U_LOG(4, "no message match the seq: %d", (int)h.seq);
        return;
      }
      t2u_handle_retrans_request(it->second, buf, len);
      return;
    }
    default: T2U_LOG(4, "recv unknown packet from context: %p, type: %d", (void *)context, h.type);
  }
}

void process_udp_cb_(evutil_socket_t sock, short, void *arg) {
  auto *context = static_cast<t2u_context *>(arg);
  uint8_t buf[kT2uRecvBuffer];
  memset(buf, 0, sizeof(buf));
  ssize_t n = recv(sock, buf, sizeof(buf), 0);
  if (n <= 0) return;
  dispatch(context, buf, static_cast<int>(n));
}

template <typename T>
void clamp(T &field, unsigned long value, unsigned long lo, unsigned long hi) {
  field = static_cast<T>(std::min(std::max(value, lo), hi));
}

struct StatQuery {
  t2u_context *context;
  int which;
  long long value;
};

void set_option_cb_(t2u_runner *, void *arg) {
  auto *q = static_cast<StatQuery *>(arg);
  unsigned long value = static_cast<unsigned long>(q->value);
  switch (q->which) {
    case T2U_OPT_TIMEOUT_MS: clamp(q->context->timeoutMs_, value, 10, 30000); break;
    case T2U_OPT_RETRIES: clamp(q->context->retries_, value, 1, 20); break;
    case T2U_OPT_WINDOW: clamp(q->context->window_, value, 1, 256); break;
    case T2U_OPT_IDLE_S: clamp(q->context->idleS_, value, 10, 86400); break;
    default: break;
  }
}

void get_stat_cb_(t2u_runner *, void *arg) {
  auto *q = static_cast<StatQuery *>(arg);
  q->value = q->which == T2U_STAT_BYTES              ? (long long)q->context->bytes_
             : q->which == T2U_STAT_RETRANS_REQUESTS ? (long long)q->context->retransRequests_
                                                     : -1;
}

void count_contexts_cb_(t2u_runner *runner, void *arg) {
  *static_cast<size_t *>(arg) = runner->contexts_.size();
}

}  // namespace

void t2uDispatch(t2u_context *context, const uint8_t *buf, int len) { dispatch(context, buf, len); }

void t2u_delete_context_on_loop(t2u_runner *runner, t2u_context *context) {
  delete_context_cb_(runner, context);
}

t2u_session *find_session_by_handle(t2u_context *context, uint64_t handle, bool connected) {
  for (auto &[name, rule] : context->rules_) {
    auto &tree = connected ? rule->connected_ : rule->connecting_;
    auto it = tree.find(handle);
    if (it != tree.end()) return it->second;
  }
  return nullptr;
}

void t2u_send_to_peer(t2u_context *context, const uint8_t *buf, int len, t2u_session *session) {
  ssize_t n = send(context->sock_, buf, len, MSG_NOSIGNAL);
  if (n < 0) T2U_LOG(7, "t2u send message data failed: %d", (int)n);
  if (session) session->lastActive_ = t2uNowSeconds();
}

extern "C" {

t2u_context *create_forward(int sock) {
  T2U_LOG(6, "create_forward with sock %d", sock);
  std::lock_guard<std::mutex> lock(g_runnerMutex);
  if (!g_runner) g_runner = t2u_runner_new();
  assert(g_runner && "NULL != g_runner");
  return t2u_add_context(g_runner, sock);
}

void delete_forward(t2u_context *context) {
  if (!context) return;
  t2u_runner *runner = context->runner_;
  t2u_control cdata = {delete_context_cb_, context};
  t2u_runner_control_process(runner, &cdata);
  // Counted under the lock that create_forward adds contexts under, so a
  // context created meanwhile on another thread keeps the runner alive.
  // Another thread's delete_forward may have ended the runner already.
  std::lock_guard<std::mutex> lock(g_runnerMutex);
  if (g_runner != runner) return;
  size_t left = 1;
  t2u_control count = {count_contexts_cb_, &left};
  t2u_runner_control_process(runner, &count);
  if (left == 0) {
    t2u_delete_runner(runner);
    g_runner = nullptr;
  }
}

t2u_context *set_context_option(t2u_context *context, int option, unsigned long value) {
  if (!context) return context;
  StatQuery q = {context, option, static_cast<long long>(value)};
  t2u_control cdata = {set_option_cb_, &q};
  t2u_runner_control_process(context->runner_, &cdata);
  return context;
}

long long get_context_stat(t2u_context *context, int which) {
  if (!context) return -1;
  StatQuery q = {context, which, -1};
  t2u_control cdata = {get_stat_cb_, &q};
  t2u_runner_control_process(context->runner_, &cdata);
  return q.value;
}

t2u_rule *add_forward_rule(t2u_context *context, int mode, const char *service, const char *addr,
                           unsigned short port) {
  if (!context || !service) return nullptr;
  return t2u_add_rule(context, mode, service, addr, port);
}

}  // extern "C"
