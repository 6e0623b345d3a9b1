// Data transfer of a connected session: numbered data messages, their
// responses, retransmissions, held messages and the window.
#include <errno.h>
#include <string.h>
#include <sys/socket.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "t2u_internal.h"
#include "wire/byte_reader.h"

namespace {

constexpr uint32_t kHalf = 0x80000000u;

void message_timeout_cb_(evutil_socket_t, short, void *arg);
void session_write_cb_(evutil_socket_t, short, void *arg);

struct timeval msToTv(uint32_t ms) {
  struct timeval tv;
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return tv;
}

void sendResponse(t2u_session *session, uint32_t seq, int32_t count) {
  uint8_t buf[28] = {};
  t2uWriteHeader(buf, kT2uDataResponse, session->handle_, seq);
  t2uPut32(buf + kT2uHeader, static_cast<uint32_t>(count));
  t2u_send_to_peer(session->rule_->context_, buf, sizeof(buf), session);
}

// Writes payloads in order, from the given one on through the held ones
// that follow it. False when the session is gone.
bool deliver(t2u_session *session, std::vector<uint8_t> datagram, uint32_t seq) {
  t2u_context *context = session->rule_->context_;
  for (;;) {
    int plen = static_cast<int>(datagram.size()) - kT2uMinDatagram;
    const uint8_t *payload = datagram.data() + kT2uHeader;
    ssize_t written = plen > 0 ? send(session->sock_, payload, plen, MSG_NOSIGNAL) : 0;
    int err = written < 0 ? errno : 0;
    if (written > 0) context->bytes_ += static_cast<uint64_t>(written);
    if ((written == 0 && plen > 0) || (written < 0 && err != EAGAIN && err != EWOULDBLOCK)) {
      sendResponse(session, seq, -1);
      T2U_LOG(3, "send on session: %p failed. error: %d", (void *)session, err);
      return !t2u_delete_connected_session_later(session);
    }
    int done = written < 0 ? 0 : static_cast<int>(written);
    if (done < plen) {
      T2U_LOG(3, "Application performance issue. send on socket blocked, %d != %d(%d)", done, plen,
              err);
      // The rest waits for the socket; the full count goes back once all of
      // it is written, so the sender never drops bytes that were not.
      session->pendingTail_.assign(payload + done, payload + plen);
      session->pendingSeq_ = seq;
      session->pendingCount_ = plen;
      if (!session->writeEvent_) {
        session->writeEvent_ = event_new(context->runner_->base_, session->sock_, EV_WRITE,
                                         session_write_cb_, session);
      }
      event_add(session->writeEvent_, nullptr);
      return true;
    }
    sendResponse(session, seq, plen);
    ++session->recvSeq_;
    auto next = session->held_.find(session->recvSeq_ + 1);
    if (next == session->held_.end()) return true;
    datagram = std::move(next->second.datagram);
    seq = next->first;
    session->held_.erase(next);
    --session->heldCount_;
  }
}

void session_write_cb_(evutil_socket_t sock, short, void *arg) {
  auto *session = static_cast<t2u_session *>(arg);
  t2u_context *context = session->rule_->context_;
  std::vector<uint8_t> &tail = session->pendingTail_;
  ssize_t written = send(sock, tail.data(), tail.size(), MSG_NOSIGNAL);
  int err = written < 0 ? errno : 0;
  if (written > 0) context->bytes_ += static_cast<uint64_t>(written);
  if (written == 0 || (written < 0 && err != EAGAIN && err != EWOULDBLOCK)) {
    tail.clear();
    sendResponse(session, session->pendingSeq_, -1);
    T2U_LOG(3, "send on session: %p failed. error: %d", (void *)session, err);
    t2u_delete_connected_session_later(session);
    return;
  }
  if (written > 0) tail.erase(tail.begin(), tail.begin() + written);
  if (!tail.empty()) {
    event_add(session->writeEvent_, nullptr);
    return;
  }
  sendResponse(session, session->pendingSeq_, session->pendingCount_);
  ++session->recvSeq_;
  auto next = session->held_.find(session->recvSeq_ + 1);
  if (next != session->held_.end()) {
    std::vector<uint8_t> datagram = std::move(next->second.datagram);
    uint32_t seq = next->first;
    session->held_.erase(next);
    --session->heldCount_;
    if (!deliver(session, std::move(datagram), seq)) return;
  }
  t2u_try_delete_connected_session(session);
}

uint32_t windowCap(const t2u_session *session) {
  return t2uWindowCap(session->rule_->context_->window_, session->path_.window(), kT2uMostWindow);
}

// The messages a session may have unconfirmed now.
uint32_t sendLimit(const t2u_session *session) {
  return std::min(windowCap(session), session->congestion_.window());
}

void armTimer(t2u_message *message) {
  t2u_session *session = message->session_;
  const uint32_t configured = session->rule_->context_->timeoutMs_;
  struct timeval tv = msToTv(message->repairTimer_ ? session->rto_.repairMs(configured)
                                                   : session->rto_.ms(configured));
  event_add(message->ev_timeout_->event_, &tv);
  T2U_LOG(7, "Libevent_call: event_add,func:timeout, message->ev_timeout_->event_:%p",
          (void *)message->ev_timeout_->event_);
}

// Sends a kept message again; its timer starts over.
void resend(t2u_message *message) {
  t2u_session *session = message->session_;
  message->resent_ = true;
  session->resendMark_ = session->sendSeq_;
  armTimer(message);
  t2u_send_to_peer(session->rule_->context_, message->datagram_.data(),
                   static_cast<int>(message->datagram_.size()), session);
}

void message_timeout_cb_(evutil_socket_t, short, void *arg) {
  auto *message = static_cast<t2u_message *>(arg);
  t2u_session *session = message->session_;
  t2u_context *context = session->rule_->context_;
  uint32_t before = message->retransCount_++;
  if (before > context->window_) {
    T2U_LOG(4, "timeout for message: %p, in session: %p", (void *)message, (void *)session);
    t2u_delete_connected_session(session, false);
    return;
  }
  if (message->repairTimer_) {
    // The copy the peer asked for went unanswered for a round trip: lost,
    // or its answer was. Sent once more, under the full interval now; the
    // window stays, as the path carried the rest all along.
    message->repairTimer_ = false;
    resend(message);
    return;
  }
  // One back-off per expiry of the oldest: the later ones' timers run out
  // for the same silence.
  if (message->seq_ == session->highestConfirmed_ + 1) session->rto_.expired();
  session->congestion_.lost(message->seq_, session->sendSeq_, true, session->path_.window());
  resend(message);
}

}  // namespace

void t2uAddReadEvent(t2u_session *session) {
  if (!session->ev_ || session->ev_->event_) return;
  session->ev_->event_ = event_new(session->rule_->context_->runner_->base_, session->sock_,
                                   EV_READ | EV_PERSIST, t2u_session_process_tcp, session);
  assert(session->ev_->event_ && "NULL != session->ev_->event_");
  event_add(session->ev_->event_, nullptr);
  T2U_LOG(7,
          "Libevent_call: event_add,func:t2u_session_process_tcp, "
          "session->sock_:%d,session->ev_->event_:%p",
          session->sock_, (void *)session->ev_->event_);
}

void t2u_session_process_tcp(evutil_socket_t sock, short, void *arg) {
  auto *session = static_cast<t2u_session *>(arg);
  t2u_context *context = session->rule_->context_;
  if (session->unconfirmed_ >= sendLimit(session)) {
    T2U_LOG(4, "data not confirmed, disable event for session: %p %d", (void *)session,
            (int)session->unconfirmed_);
    T2U_LOG(7, "Libevent_call: event_free,ev->event_:%p", (void *)session->ev_->event_);
    event_free(session->ev_->event_);
    session->ev_->event_ = nullptr;
    return;
  }
  uint32_t size = t2uPayloadSize();
  std::vector<uint8_t> buff(size);
  T2U_LOG(7, "t2u_session_process_tcp_beginrecv,sock: %d", (int)sock);
  ssize_t n = recv(sock, buff.data(), size, 0);
  int err = n < 0 ? errno : 0;
  if (n > 0) context->bytes_ += static_cast<uint64_t>(n);
  T2U_LOG(7, "t2u_session_process_tcp_endrecv,sock: %d,read_bytes:%d,last_error:%d", (int)sock,
          (int)n, err);
  if (n > 0) {
    t2u_add_request_message(session, buff.data(), static_cast<int>(n));
    return;
  }
  if (n < 0 && (err == EINTR || err == EAGAIN || err == EWOULDBLOCK)) {
    T2U_LOG(3, "recv failed on socket %d, blocked ...", (int)sock);
    return;
  }
  if (n == 0 && err == EINPROGRESS) {
    T2U_LOG(3, "EINPROGRESS recv failed on socket %d , read_bytes(%d). %d", (int)sock, (int)n, err);
  } else {
    T2U_LOG(7, "recv failed on socket %d, read_bytes(%d). %d", (int)sock, (int)n, err);
  }
  if (n == 0) {
    // The local end finished sending: what it sent is still in flight, so
    // the session closes once the peer has confirmed all of it.
    t2u_delete_connected_session_later(session);
    return;
  }
  t2u_delete_connected_session(session, false);
}

void t2u_add_request_message(t2u_session *session, const uint8_t *bytes, int count) {
  t2u_context *context = session->rule_->context_;
  auto *message = new t2u_message();
  message->session_ = session;
  message->seq_ = ++session->sendSeq_;
  message->datagram_.assign(static_cast<size_t>(count) + kT2uMinDatagram, 0);
  t2uWriteHeader(message->datagram_.data(), kT2uData, session->handle_, message->seq_);
  memcpy(message->datagram_.data() + kT2uHeader, bytes, static_cast<size_t>(count));
  message->ev_timeout_ = t2u_event_new();
  message->ev_timeout_->runner_ = context->runner_;
  message->ev_timeout_->context_ = context;
  message->ev_timeout_->rule_ = session->rule_;
  message->ev_timeout_->session_ = session;
  message->ev_timeout_->message_ = message;
  message->ev_timeout_->event_ = evtimer_new(context->runner_->base_, message_timeout_cb_, message);
  assert(message->ev_timeout_->event_ && "NULL != message->ev_timeout_->event_");
  armTimer(message);
  message->sentUs_ = t2uNowMicros();
  message->stamp_ = session->path_.sent(message->sentUs_, session->unconfirmed_ == 0);
  session->messages_[message->seq_] = message;
  ++session->unconfirmed_;
  t2u_send_to_peer(context, message->datagram_.data(), static_cast<int>(message->datagram_.size()),
                   session);
}

void t2u_delete_message(t2u_message *message) {
  t2u_session *session = message->session_;
  t2u_event_free(message->ev_timeout_);
  session->messages_.erase(message->seq_);
  --session->unconfirmed_;
  if (session->ev_ && !session->ev_->event_ && session->state_ == kT2uConnected &&
      session->unconfirmed_ < sendLimit(session)) {
    t2uAddReadEvent(session);
    T2U_LOG(7, "readd event with session: %p, sock: %d", (void *)session, session->sock_);
  }
  delete message;
}

void t2u_handle_data_response(t2u_message *message, const uint8_t *buf) {
  t2u_session *session = message->session_;
  // The dispatch let no datagram shorter than kT2uMinDatagram through.
  int32_t count = static_cast<int32_t>(ByteReader(buf, kT2uMinDatagram).Be32(kT2uHeader));
  int32_t payload = static_cast<int32_t>(message->datagram_.size()) - kT2uMinDatagram;
  if (count == payload) {
    // Answers come in order of writing: every older message got there too.
    uint32_t seq = message->seq_;
    std::vector<t2u_message *> older;
    for (auto &[s, m] : session->messages_) {
      uint32_t age = seq - s;
      if (age != 0 && age < kHalf) older.push_back(m);
    }
    std::sort(older.begin(), older.end(),
              [seq](t2u_message *a, t2u_message *b) { return seq - a->seq_ > seq - b->seq_; });
    int64_t now = t2uNowMicros();
    if (!message->resent_ && seq - session->resendMark_ - 1 < kHalf - 1) {
      session->rto_.sample(now - message->sentUs_);
      session->path_.roundTrip(now - message->sentUs_, now);
    }
    uint32_t count = static_cast<uint32_t>(older.size()) + 1;
    session->path_.confirmed(count, seq, session->sendSeq_,
                             message->resent_ ? nullptr : &message->stamp_, now);
    session->congestion_.confirmed(count, seq, windowCap(session));
    for (t2u_message *m : older) {
      T2U_LOG(4, "passive comfirmed: %d", (int)m->seq_);
      t2u_delete_message(m);
    }
    session->highestConfirmed_ = seq;
    t2u_delete_message(message);
    t2u_try_delete_connected_session(session);
    return;
  }
  if (count < 0) {
    T2U_LOG(3, "data response with error for session: %p, value: %d", (void *)session, count);
    t2u_delete_connected_session(session, false);
    return;
  }
  // A short count: the receiver has not taken all of it, so the message is
  // kept and sent again.
  resend(message);
}

void t2u_handle_retrans_request(t2u_message *message, const uint8_t *, int) {
  T2U_LOG(4, "retrans: seq %u len:%u", message->seq_, (unsigned)message->datagram_.size());
  t2u_session *session = message->session_;
  session->congestion_.lost(message->seq_, session->sendSeq_, false, session->path_.window());
  message->repairTimer_ = true;
  resend(message);
  // The peer is there and waits for this one, and holds the messages after
  // it unanswered until it is written: their timers start over, so that a
  // repair that takes a while (a lost copy asked for again) does not make
  // them all run out, be sent again for nothing and start the window from
  // one. Should the asks stop, the timers run out in their turn.
  const uint32_t seq = message->seq_;
  for (auto &[s, later] : session->messages_)
    if (s - seq - 1 < kHalf - 1) armTimer(later);
}

void t2u_handle_unmatched_response(t2u_session *session, uint32_t seq) {
  // Only an answer for the newest confirmed message repeats what the peer
  // said last; others are late ones.
  if (seq != session->highestConfirmed_ || session->messages_.empty()) return;
  if (!session->congestion_.duplicate()) return;
  auto it = session->messages_.find(seq + 1);
  // A message sent again already (on the peer's request) is not sent a
  // third time here: its timer covers a lost resend.
  if (it == session->messages_.end() || it->second->resent_) return;
  T2U_LOG(4, "fast retransmit: seq %u", seq + 1);
  session->congestion_.lost(seq + 1, session->sendSeq_, false, session->path_.window());
  resend(it->second);
}

void t2u_session_handle_data_request(t2u_session *session, const uint8_t *buf, int len) {
  // Nothing more is taken while a message waits for the local socket; the
  // sender resends what goes unanswered.
  if (!session->pendingTail_.empty()) return;
  t2u_context *context = session->rule_->context_;
  // The peer's window may have grown past the configured one up to
  // kT2uMostWindow: whatever it sent within that is held.
  const uint32_t window = std::max(context->window_, kT2uMostWindow);
  uint32_t s = ByteReader(buf, static_cast<size_t>(len)).Be32(16);
  uint32_t r = session->recvSeq_;
  uint32_t d = s - r;
  const int64_t now = session->asked_.empty() && d == 1 ? 0 : t2uNowMicros();
  auto asked = session->asked_.find(s);
  if (asked != session->asked_.end()) {
    // Asked for once: the time it took is a round trip of an ask.
    if (!asked->second.again) session->repairWait_.sample(now - asked->second.firstUs);
    session->asked_.erase(asked);
  }
  if (d == 1) {
    if (!deliver(session, std::vector<uint8_t>(buf, buf + len), s)) return;
  } else if (d == 0 || d >= kHalf) {
    // Written before: its answer was lost.
    sendResponse(session, s, len - kT2uMinDatagram);
  } else if (d <= window) {
    if (!session->held_.count(s) && session->heldCount_ < window) {
      session->held_[s].datagram.assign(buf, buf + len);
      ++session->heldCount_;
    }
    // The missing ones lie between the last written and this one. One
    // asked for a while ago is asked for again: the ask or the copy it
    // brought was lost, and the sender's timer would take longer.
    const int64_t waitUs = session->repairWait_.us();
    for (uint32_t i = 1; i <= d; ++i) {
      uint32_t m = r + i;
      if (session->held_.count(m)) continue;
      bool ask = false;
      if (session->lastRetransSeq_ - m > window) {
        session->lastRetransSeq_ = m;
        session->asked_[m] = t2u_session::t2u_ask{now, now, false};
        ask = true;
      } else if (auto a = session->asked_.find(m);
                 a != session->asked_.end() && now - a->second.lastUs >= waitUs) {
        a->second.lastUs = now;
        a->second.again = true;
        ask = true;
      }
      if (ask) {
        uint8_t req[24] = {};
        t2uWriteHeader(req, kT2uRetransRequest, session->handle_, m);
        t2u_send_to_peer(context, req, sizeof(req), session);
        ++context->retransRequests_;
      }
    }
  }
  // Asks for messages written meanwhile (some came as copies nobody waited
  // for) are done with.
  for (auto a = session->asked_.begin(); a != session->asked_.end();)
    a = a->first - session->recvSeq_ - 1 >= kHalf ? session->asked_.erase(a) : std::next(a);
  // Beyond the window and not old: dropped unanswered, so the sender
  // never takes it for written.
  t2u_try_delete_connected_session(session);
}
