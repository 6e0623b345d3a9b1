// A connection kept open to one peer between requests, for a caller that
// sends that peer many requests one after another (a device's ZEZE
// requests). While an HttpSessionScope is alive on a thread, the text
// helpers called on that thread send through the session's handle: libcurl
// keeps the connection for as long as the peer does and reuses it, and the
// helpers leave out their "Connection: close" line. Without a scope the
// helpers open and close a connection per exchange as always.
//
// Some peers serve one connection at a time (small cameras): while our
// connection stays open they turn every other client away, a browser or a
// second application alike. A session learns this when the peer refuses or
// resets a second connection, or answers "Connection: close"; from then on
// its exchanges take turns, ask for a close and end their connection, so the
// peer is free between our requests.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace ns_RirIRE {

namespace http_detail {
class PlainConnection;
}

class HttpSession {
 public:
  HttpSession() = default;
  ~HttpSession();
  HttpSession(const HttpSession &) = delete;
  HttpSession &operator=(const HttpSession &) = delete;

  // Held by the one thread sending through the session: a handle carries one
  // exchange at a time. Timed: an exchange waiting its turn waits no longer
  // than what is left of its thread's deadline (call_deadline.h).
  std::timed_mutex lock;

  // The session's libcurl handle (a CURL *), made on first use and reset to
  // no options before every later one: the connection it keeps survives the
  // reset. Only for the holder of `lock`.
  void *handle();

  // Ends the kept connection, if any (the handle goes with it). Only for the
  // holder of `lock`.
  void dropConnection();

  // The session's own client for plain HTTP (http_internal.h), which the
  // text requests of a device go through; the one connection kept is either
  // its or the handle's. Only for the holder of `lock`.
  http_detail::PlainConnection &plainConnection();

  // Whether the peer has shown it serves one connection at a time or closes
  // after every reply. Once set it stays set for the session's life.
  bool closesEachConnection() const { return closeEach_.load(); }
  void closeEachConnection() { closeEach_.store(true); }

  // Runs `exchange` (which calls the helpers on this thread) with the
  // session. A text exchange goes through the kept connection when the
  // session is free; when it is busy the exchange does not wait but goes
  // beside it on a connection of its own. `ownConnection` marks an exchange
  // whose helper always opens its own connection (file and buffer transfers):
  // it goes beside the session. For a peer that closes each connection every
  // exchange waits its turn instead, with no connection of ours left open.
  // An exchange beside the session that the peer refused or reset before any
  // reply tells us the peer serves one connection at a time: it is sent once
  // more in turn. Returns the exchange's result, or kCallTimedOut when the
  // thread's deadline ran out while the exchange waited its turn.
  int run(const std::function<int()> &exchange, bool ownConnection = false);

 private:
  void *handle_ = nullptr;
  http_detail::PlainConnection *plain_ = nullptr;  // owned
  std::atomic<bool> closeEach_{false};
};

// Makes `session` (null: none) the calling thread's session until the scope
// ends; scopes nest. A scope `beside` the session sends over connections of
// its own but notes a peer that turns them away (see HttpSession::run).
class HttpSessionScope {
 public:
  explicit HttpSessionScope(HttpSession *session, bool beside = false);
  ~HttpSessionScope();
  HttpSessionScope(const HttpSessionScope &) = delete;
  HttpSessionScope &operator=(const HttpSessionScope &) = delete;

  HttpSession *session() const { return session_; }
  bool beside() const { return beside_; }
  // Beside scopes: an exchange in the scope was refused or reset by the peer
  // before any reply.
  bool peerRefused() const { return refused_; }
  void notePeerRefused() { refused_ = true; }

 private:
  HttpSession *session_;
  bool beside_;
  bool refused_ = false;
  HttpSessionScope *previous_;
};

// The session of the calling thread's innermost scope when that scope sends
// through it, else null.
HttpSession *currentHttpSession();

// The calling thread's innermost scope, or null.
HttpSessionScope *currentHttpSessionScope();

}  // namespace ns_RirIRE
