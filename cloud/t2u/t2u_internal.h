// The tunnel's records and the operations its files share. Everything
// reachable from a context lives on the runner's loop thread.
#pragma once

#include <event2/event.h>
#include <pthread.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "t2u.h"
#include "t2u_flow.h"

struct t2u_runner;
struct t2u_session;
struct t2u_message;

// Wire format: a 20-byte header, the body, 4 zero bytes.
constexpr int kT2uHeader = 20;
constexpr int kT2uMinDatagram = 24;
constexpr int kT2uRecvBuffer = 1424;
// The most messages a session keeps unconfirmed, and the most a receiver
// holds past a gap, whatever the configured window: the sender's window
// grows above the configured one to twice what the path is measured to
// hold (T2uPath::window), up to this: twice a path of 28 Mbit/s over a
// 100 ms round trip (20 Mbit/s over 140 ms). They take at most 512 × 1424
// bytes, some 730 KB, on each side of a session.
constexpr uint32_t kT2uMostWindow = 512;

enum T2uType : uint16_t {
  kT2uConnectRequest = 0,
  kT2uConnectResponse = 1,
  kT2uClose = 2,
  // Answers a close, so that its sender stops sending it again. A peer of
  // an older build neither sends nor expects it: its closes go unanswered,
  // and ours are sent a bounded number of times.
  kT2uCloseResponse = 3,
  kT2uData = 4,
  kT2uDataResponse = 5,
  kT2uRetransRequest = 6,
};

struct T2uHeader {
  uint16_t version;
  uint16_t type;
  uint64_t handle;
  uint32_t seq;
};

void t2uWriteHeader(uint8_t *buf, uint16_t type, uint64_t handle, uint32_t seq);
bool t2uReadHeader(const uint8_t *buf, int len, T2uHeader *h);
void t2uPut32(uint8_t *p, uint32_t v);

struct t2u_event {
  struct event *event_ = nullptr;
  struct event *extra_event_ = nullptr;
  t2u_runner *runner_ = nullptr;
  t2u_context *context_ = nullptr;
  t2u_rule *rule_ = nullptr;
  t2u_session *session_ = nullptr;
  t2u_message *message_ = nullptr;
};

t2u_event *t2u_event_new();
void t2u_event_free(t2u_event *ev);

struct t2u_control {
  void (*func_)(t2u_runner *runner, void *arg);
  void *arg_;
};
static_assert(sizeof(t2u_control) == 16, "control records are 16 bytes");

struct t2u_runner {
  pthread_mutex_t mutex_;
  pthread_cond_t cond_;
  std::map<t2u_context *, t2u_context *> contexts_;
  struct event_base *base_ = nullptr;
  bool running_ = false;
  pthread_t thread_{};
  pthread_t tid_{};
  bool tidSet_ = false;
  int sock_[2] = {-1, -1};
  struct event *control_event_ = nullptr;
};

// A close sent for a session that is gone: sent again until the peer
// answers it or closes the same session itself, at most kT2uCloseSends
// times in all, at the session's retransmit interval doubled per send.
constexpr uint32_t kT2uCloseSends = 8;
struct t2u_closing {
  t2u_context *context_ = nullptr;
  uint64_t handle_ = 0;
  uint32_t sends_ = 0;
  T2uRto rto_;
  struct event *timer_ = nullptr;
};

struct t2u_context {
  int sock_ = -1;
  t2u_runner *runner_ = nullptr;
  std::map<std::string, t2u_rule *> rules_;
  std::vector<t2u_rule *> allRules_;  // with those whose name was taken
  t2u_event *ev_udp_ = nullptr;
  uint32_t timeoutMs_ = 500;
  uint32_t retries_ = 3;
  uint32_t window_ = 16;
  uint32_t idleS_ = 100;
  uint64_t bytes_ = 0;
  uint64_t retransRequests_ = 0;
  std::map<uint64_t, t2u_closing *> closing_;  // by session handle
};

struct t2u_rule {
  uint32_t mode_ = 0;
  int listen_sock_ = -1;
  t2u_event *ev_listen_ = nullptr;
  std::string service_;
  t2u_context *context_ = nullptr;
  std::map<uint64_t, t2u_session *> connected_;
  std::map<uint64_t, t2u_session *> connecting_;
  uint32_t targetAddr_ = 0;  // host order
  uint16_t targetPort_ = 0;
};

struct t2u_held {
  std::vector<uint8_t> datagram;
};

enum T2uState { kT2uConnecting = 1, kT2uConnected = 2, kT2uClosing = 3 };

struct t2u_session {
  t2u_rule *rule_ = nullptr;
  int sock_ = -1;
  uint64_t handle_ = 0;
  // The handle of the peer's connect request that opened the session (a
  // session of a local connection has none): a repeated request is the
  // peer's retry after a lost answer, and is answered by this session.
  uint64_t requestHandle_ = 0;
  bool fromRequest_ = false;
  int state_ = kT2uConnecting;
  uint32_t unconfirmed_ = 0;
  uint32_t sendSeq_ = 0;
  std::map<uint32_t, t2u_message *> messages_;
  uint32_t heldCount_ = 0;
  uint32_t recvSeq_ = 0;
  std::map<uint32_t, t2u_held> held_;
  uint32_t connectRetries_ = 0;
  t2u_event *ev_ = nullptr;
  uint32_t lastRetransSeq_ = 0;
  // The missing messages asked for and not come yet: when the ask was
  // first sent and last sent, and whether it was sent more than once.
  struct t2u_ask {
    int64_t firstUs = 0;
    int64_t lastUs = 0;
    bool again = false;
  };
  std::map<uint32_t, t2u_ask> asked_;
  T2uRepairWait repairWait_;
  uint32_t highestConfirmed_ = 0;
  T2uRto rto_;
  T2uPath path_;
  T2uCongestion congestion_;
  // The newest message sent when one was last sent again: the answers of
  // those up to it may have waited behind the resent one, so their round
  // trips are not measured.
  uint32_t resendMark_ = 0;
  int64_t lastActive_ = 0;
  // A message the local socket took only part of: the rest waits for the
  // socket to become writable, and no further message of the session is
  // taken until it is written.
  std::vector<uint8_t> pendingTail_;
  uint32_t pendingSeq_ = 0;
  int32_t pendingCount_ = 0;
  struct event *writeEvent_ = nullptr;
};

struct t2u_message {
  t2u_session *session_ = nullptr;
  std::vector<uint8_t> datagram_;
  uint32_t seq_ = 0;
  uint32_t retransCount_ = 0;  // timer expiries
  bool resent_ = false;
  // Sent again on the peer's ask, its timer set to the copy's round trip
  // (T2uRto::repairMs) rather than the retransmit interval.
  bool repairTimer_ = false;
  int64_t sentUs_ = 0;
  T2uPath::Stamp stamp_;
  t2u_event *ev_timeout_ = nullptr;
};

// Runner and context (t2u_runner.cpp, t2u_context.cpp).
void t2u_runner_control_process(t2u_runner *runner, t2u_control *cdata);
bool t2uOnLoopThread(t2u_runner *runner);
void t2u_send_to_peer(t2u_context *context, const uint8_t *buf, int len, t2u_session *session);
t2u_session *find_session_by_handle(t2u_context *context, uint64_t handle, bool connected);
uint32_t t2uPayloadSize();
int64_t t2uNowSeconds();
int64_t t2uNowMicros();

// The dispatch of one received datagram (loop thread).
void t2uDispatch(t2u_context *context, const uint8_t *buf, int len);

// Rules and sessions (t2u_rule.cpp).
t2u_rule *t2u_add_rule(t2u_context *context, int mode, const char *service, const char *addr,
                       unsigned short port);
void t2u_rule_handle_connect_request(t2u_rule *rule, const uint8_t *buf, int len,
                                     const T2uHeader &h);
void t2u_session_handle_connect_response(t2u_session *session, const uint8_t *buf,
                                         const T2uHeader &h);
void t2u_delete_connected_session(t2u_session *session, bool closedByPeer);
void t2u_delete_connecting_session(t2u_session *session);
// The peer answered our close of `handle`, or closed that session itself.
void t2u_close_answered(t2u_context *context, uint64_t handle);
// Closes still unanswered when their context goes (loop thread).
void t2u_free_closing(t2u_context *context);
// Both return true when the session is gone.
bool t2u_delete_connected_session_later(t2u_session *session);
bool t2u_try_delete_connected_session(t2u_session *session);
void delete_rule_cb_(t2u_runner *runner, void *rule);
uint32_t t2uNextHandle();
void t2uSetHandleCounter(uint32_t value);  // tests: the counter's next use adds 1

// Data transfer (t2u_message.cpp).
void t2u_session_process_tcp(evutil_socket_t sock, short what, void *arg);
void t2u_session_handle_data_request(t2u_session *session, const uint8_t *buf, int len);
void t2u_handle_data_response(t2u_message *message, const uint8_t *buf);
void t2u_handle_retrans_request(t2u_message *message, const uint8_t *buf, int len);
// An answer for a message no longer kept (confirmed already).
void t2u_handle_unmatched_response(t2u_session *session, uint32_t seq);
void t2u_add_request_message(t2u_session *session, const uint8_t *bytes, int count);
void t2u_delete_message(t2u_message *message);
void t2uAddReadEvent(t2u_session *session);

// Log lines through the installed callback.
void t2uLog(int level, const char *file, int line, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
#define T2U_LOG(level, ...) t2uLog(level, __FILE__, __LINE__, __VA_ARGS__)
