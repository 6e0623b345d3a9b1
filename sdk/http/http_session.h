// A connection kept open to one peer between requests, for a caller that
// sends that peer many requests one after another (a device's ZEZE
// requests). While an HttpSessionScope is alive on a thread, the text
// helpers called on that thread send through the session's handle: libcurl
// keeps the connection for as long as the peer does and reuses it, and the
// helpers leave out their "Connection: close" line. Without a scope the
// helpers open and close a connection per exchange as always.
#pragma once

#include <mutex>

namespace ns_RirIRE {

class HttpSession {
 public:
  HttpSession() = default;
  ~HttpSession();
  HttpSession(const HttpSession &) = delete;
  HttpSession &operator=(const HttpSession &) = delete;

  // Held by the one thread sending through the session: a handle carries one
  // exchange at a time.
  std::mutex lock;

  // The session's libcurl handle (a CURL *), made on first use and reset to
  // no options before every later one: the connection it keeps survives the
  // reset. Only for the holder of `lock`.
  void *handle();

 private:
  void *handle_ = nullptr;
};

// Makes `session` (null: none) the calling thread's session until the scope
// ends; scopes nest.
class HttpSessionScope {
 public:
  explicit HttpSessionScope(HttpSession *session);
  ~HttpSessionScope();
  HttpSessionScope(const HttpSessionScope &) = delete;
  HttpSessionScope &operator=(const HttpSessionScope &) = delete;

 private:
  HttpSession *previous_;
};

// The session of the calling thread's innermost scope, or null.
HttpSession *currentHttpSession();

}  // namespace ns_RirIRE
