// CHttpProtocol: persistent HTTP/1.1 keep-alive connections from the SDK to
// one device, over which the WAN alarm subscription is made, renewed and
// cancelled and on which the device pushes its notifications.
//
// A connection is opened by httpInit and named by its socket number until
// its subscription is accepted; httpUpdateIndex then names it by the
// subscription ID. Socket numbers and subscription IDs live in separate
// tables, so an ID the device picks can never collide with a socket number.
//
// One receive thread per object reads every connection (poll, so descriptors
// of 1024 and above work), frames the byte stream into HTTP messages by their
// header end and Content-Length, hands each response to the request waiting
// on that connection and each pushed request to the registered callback.
//
// One request at a time per connection: a second caller waits until the
// first has its answer. HTTP/1.1 answers in order, so a request that timed
// out still owns the next response on its connection; that response is
// dropped when it comes and the next request gets its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "sdk/base/ref_object.h"
#include "sdk/base/thread.h"
#include "sdk/service/http_socket.h"

namespace ns_RirIRE {

// Called on the receive thread for every pushed request (request line,
// headers, blank line and body), with the registered user pointer.
using HttpRecvCallBack = void (*)(std::string message, void *user);

// Largest message (headers and body) a connection takes; a bigger one, or a
// header block that grows past it, closes the connection.
constexpr size_t kHttpMessageCap = 10485760;
// Bytes one receive reads at most.
constexpr size_t kHttpRecvChunk = 2097152;

// Which table names a connection.
struct HttpConnKey {
  bool subscribed = false;  // false: `value` is a socket number
  uint32_t value = 0;
  static HttpConnKey bySocket(int fd) { return {false, static_cast<uint32_t>(fd)}; }
  static HttpConnKey byId(uint32_t id) { return {true, id}; }
};

// Result of one framing step.
enum class HttpFrame {
  kWait,     // no complete message at the front yet
  kMessage,  // one message cut off the front
  kBroken,   // the stream cannot be framed (bad Content-Length, over the cap)
};

// Frames one message off the front of `text`: empty lines before it are
// skipped, bytes that begin no known message are dropped (logged), and the
// message ends at its header end plus its Content-Length (0 when absent).
// Only the message is removed; what follows stays for the next call.
HttpFrame getHttpData(std::string &text, std::string &message);

// True when `message` is a response ("HTTP/1.1 " and a status digit).
bool isHttpResponse(const std::string &message);

// One connection. Reference counted: the table holds one reference, every
// user that found it through the table one more.
class CHttpData : public CRefObject {
 public:
  CHttpData() = default;
  ~CHttpData() override;

  int getSocket();
  // Closes the descriptor (once) and marks the connection closed; a request
  // waiting on it returns -1.
  void closeConnection();
  bool isClosed();

  // Sends `request` and waits up to `timeoutSec` for its response; one
  // request at a time. 0 with the response; -1 on a send failure, a time-out
  // or a connection lost or closed while waiting.
  int exchange(CSocket &sock, const std::string &request, int timeoutSec, std::string &response);
  // The receive thread's hand-over of one response.
  void deliverResponse(const std::string &response);

  // Only the receive thread touches the bytes not yet framed.
  std::string m_strRcvData;

 private:
  JRWLock m_socketLock;  // shared while sending/receiving, exclusive to close
  int m_dwSocket = -1;
  friend class CHttpProtocol;

  std::mutex m_requestLock;  // one exchange at a time
  std::mutex m_stateLock;    // guards everything below
  std::condition_variable m_stateCond;
  bool m_bWaiting = false;
  bool m_bHasResponse = false;
  std::string m_strResponse;
  int m_dwOwedResponses = 0;  // answers still due to requests that gave up
  bool m_bClosed = false;
};

class CHttpProtocol : public CSocket, public JThread {
 public:
  CHttpProtocol();
  ~CHttpProtocol() override;

  // Registered before the first connection is opened.
  int setRecvCallBack(HttpRecvCallBack callBack, void *user);
  // How long a request waits for its response (default 15 s).
  void setResponseTimeOut(int seconds) { m_dwTimeOutSec.store(seconds); }

  // Opens a connection to the device; `index` gets its socket number. -1 for
  // an empty address, port 0, no socket or no connection.
  int httpInit(const std::string &address, int port, int &index);
  int httpPost(const HttpConnKey &key, const std::string &url, const std::string &authorization,
               const std::string &body, std::string &response);
  int httpPut(const HttpConnKey &key, const std::string &url, const std::string &authorization,
              const std::string &body, std::string &response);
  int httpDelete(const HttpConnKey &key, const std::string &url, const std::string &authorization,
                 const std::string &body, std::string &response);
  // Names the connection opened as `socketIndex` by the subscription ID
  // instead. -1 when there is no such connection or another connection
  // already carries that ID (both tables unchanged then).
  int httpUpdateIndex(int socketIndex, uint32_t subscriptionId);
  // Closes the connection and drops it; -1 when there is none.
  int httpClose(const HttpConnKey &key);
  // Stops the receive thread, then closes and drops every connection.
  void stopAll();

  // Number of open connections (both tables).
  size_t connectionCount();
  bool hasConnection(const HttpConnKey &key);

  // The request text: request line with the target from the URL's first
  // "/ZEZE", Host (address alone), Accept, Content-Type, the authorization
  // line when it holds "Authorization", Connection: keep-alive,
  // Content-Length, blank line, body.
  static std::string buildRequest(const std::string &method, const std::string &host,
                                  const std::string &url, const std::string &authorization,
                                  const std::string &body);

 protected:
  void *Thread() override;

 private:
  using Table = std::map<uint32_t, CHttpData *>;
  Table &tableOf(const HttpConnKey &key) { return key.subscribed ? m_byId : m_bySocket; }
  CHttpData *acquireHttpData(const HttpConnKey &key);
  static void releaseHttpData(CHttpData *data);
  int removeHttpData(CHttpData *data);
  void clearHttpData();
  int sendRequest(const char *method, const HttpConnKey &key, const std::string &url,
                  const std::string &authorization, const std::string &body, std::string &response);
  void wakeThread();
  // The end of a connection seen by the receive thread.
  void connectionEnded(CHttpData *data);
  // Frames and delivers what `data` has received; false when the stream
  // broke and the connection was closed.
  bool deliverFramed(CHttpData *data);

  std::mutex m_fieldLock;  // the device fields
  std::string m_strDevAddress;
  int m_dwDevPort = 0;
  std::atomic<HttpRecvCallBack> m_pfnRecv{nullptr};
  std::atomic<void *> m_pUser{nullptr};
  std::atomic<int> m_dwTimeOutSec{15};

  JRWLock m_tableLock;
  Table m_bySocket;       // connections whose subscription is being made
  Table m_byId;           // connections of accepted subscriptions
  std::mutex m_openLock;  // opening writes the CSocket fields
  int m_wakePipe[2] = {-1, -1};
  std::atomic<bool> m_bStopping{false};
};

}  // namespace ns_RirIRE
