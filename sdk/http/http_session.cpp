// The kept connection of HttpSession, the thread's scope, and what tells us
// a peer serves one connection at a time.
#include "sdk/http/http_session.h"

#include <curl/curl.h>

#include <chrono>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/http/http_internal.h"

namespace ns_RirIRE {

namespace {
thread_local HttpSessionScope *t_scope = nullptr;

// Takes the session's turn: for as long as the thread's deadline leaves
// (call_deadline.h), without end for a thread that holds none. The other
// exchange holding it may take its own whole time-out against a slow peer;
// the caller's deadline is the caller's all the same.
bool takeTurn(std::unique_lock<std::timed_mutex> &held) {
  const int64_t left = CCallDeadline::remainingMs();
  if (left < 0) {
    held.lock();
    return true;
  }
  return held.try_lock_for(std::chrono::milliseconds(left));
}
}  // namespace

HttpSession::~HttpSession() {
  dropConnection();
  delete plain_;
}

void *HttpSession::handle() {
  if (plain_) plain_->close();
  if (handle_ == nullptr) {
    handle_ = curl_easy_init();
  } else {
    curl_easy_reset(static_cast<CURL *>(handle_));
  }
  return handle_;
}

void HttpSession::dropConnection() {
  if (plain_) plain_->close();
  if (handle_ == nullptr) return;
  curl_easy_cleanup(static_cast<CURL *>(handle_));
  handle_ = nullptr;
}

[[gnu::hot]] http_detail::PlainConnection &HttpSession::plainConnection() {
  if (!plain_) plain_ = new http_detail::PlainConnection;
  if (handle_ != nullptr) {
    // The handle's connection goes: one connection to the peer at a time.
    curl_easy_cleanup(static_cast<CURL *>(handle_));
    handle_ = nullptr;
  }
  return *plain_;
}

[[gnu::hot]] int HttpSession::run(const std::function<int()> &exchange, bool ownConnection) {
  std::unique_lock<std::timed_mutex> held(lock, std::defer_lock);
  if (closesEachConnection()) {
    if (!takeTurn(held)) return kCallTimedOut;
  } else if (!ownConnection) {
    held.try_lock();
  }
  if (!held.owns_lock()) {
    bool refused = false;
    int rc = 0;
    {
      HttpSessionScope scope(this, true);
      rc = exchange();
      refused = scope.peerRefused();
    }
    if (!refused) return rc;
    // Nothing reached the peer: send it again once our other exchange is
    // done and its connection closed.
    if (!takeTurn(held)) return kCallTimedOut;
  }
  // A connection kept from before we learnt the peer's way would still
  // hold the peer; an exchange of our own needs the peer free as well.
  if (closesEachConnection() || ownConnection) dropConnection();
  HttpSessionScope scope(this);
  return exchange();
}

[[gnu::hot]] HttpSessionScope::HttpSessionScope(HttpSession *session, bool beside)
    : session_(session), beside_(beside), previous_(t_scope) {
  t_scope = this;
}

[[gnu::hot]] HttpSessionScope::~HttpSessionScope() { t_scope = previous_; }

[[gnu::hot]] HttpSession *currentHttpSession() {
  return t_scope != nullptr && !t_scope->beside() ? t_scope->session() : nullptr;
}

[[gnu::hot]] HttpSessionScope *currentHttpSessionScope() { return t_scope; }

namespace http_detail {

void noteOwnConnectionEnd(int curlResult, long status) {
  HttpSessionScope *scope = currentHttpSessionScope();
  if (scope == nullptr || !scope->beside() || scope->session() == nullptr) return;
  if (status > 0) return;  // the peer answered: it took the connection
  switch (curlResult) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: break;
    default: return;
  }
  scope->notePeerRefused();
  if (!scope->session()->closesEachConnection()) {
    SDK_LOG(2,
            "peer turned away a second connection (curl result %d): it serves one at a time, "
            "each exchange now closes its connection",
            curlResult);
    scope->session()->closeEachConnection();
  }
}

[[gnu::hot]] void noteSessionExchangeEnd(HttpSession &session, bool peerAskedClose) {
  if (peerAskedClose && !session.closesEachConnection()) {
    SDK_LOG(2, "peer closes its connection after each reply: no connection is kept for it");
    session.closeEachConnection();
  }
  if (session.closesEachConnection()) session.dropConnection();
}

}  // namespace http_detail

}  // namespace ns_RirIRE
