/*
 * Keeps a set of persistent device connections and runs one thread that reads them all. A caller
 * opens a connection with httpInit, then sends requests that block in CHttpData::exchange until
 * the thread has framed a response and passed it on through deliverResponse; requests pushed by
 * the device go to the callback instead. The tables own one reference per connection, and callers
 * and the thread take their own before they use a record outside the table lock. Where the two
 * nest, the table lock is taken before a connection's socket lock; waiting for a response holds
 * neither.
 */
#include "sdk/service/http_protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/service/socket_util.h"

namespace ns_RirIRE {

namespace {

// What a message on these connections may begin with: a response, or one of
// the notifications a device pushes.
const char *const kMessageStarts[] = {
    "HTTP/1.1 1",
    "HTTP/1.1 2",
    "HTTP/1.1 3",
    "HTTP/1.1 4",
    "HTTP/1.1 5",
    "POST /ZEZE/V1.0/System/Event/Notification/Alarm",
    "POST /ZEZE/V1.0/System/Event/Notification/ResChange",
    "POST /ZEZE/V1.0/System/Event/Notification/Structure",
    "POST /ZEZE/V1.0/PACS/AlarmPoint/Event/Notification",
    "POST /ZEZE/V1.0/PACS/Door/Event/Notification",
    "POST /ZEZE/V1.0/System/Event/Notification/PersonInfo",
    "POST /ZEZE/V1.0/System/Event/Notification/VehicleEventInfo",
    "POST /ZEZE/V1.0/System/Event/Notification/PersonVerification",
    "POST /ZEZE/V1.0/System/Event/Notification/ConflagrationAlarm",
};

constexpr char kContentLength[] = "Content-Length:";
constexpr size_t kContentLengthLen = sizeof(kContentLength) - 1;
// Upper bound on one poll, after which the loop looks at the stop flag and the tables again even
// if no wake byte came.
constexpr int kPollWaitMs = 5000;

bool startsWith(const std::string &text, size_t pos, const char *start) {
  return text.compare(pos, strlen(start), start) == 0;
}

bool startsWithKnown(const std::string &text) {
  for (const char *s : kMessageStarts) {
    if (startsWith(text, 0, s)) return true;
  }
  return false;
}

// True when `text` (shorter than a start text) may still grow into one.
bool mayBecomeKnown(const std::string &text, size_t from) {
  // The tail from `from` must be a proper prefix of a start text: "HTTP/1." qualifies, a complete
  // start does not. Callers pass a `from` inside the text, since an empty tail would match
  // everything.
  const size_t n = text.size() - from;
  for (const char *s : kMessageStarts) {
    if (n < strlen(s) && text.compare(from, n, s, n) == 0) return true;
  }
  return false;
}

// Earliest position after 0 where a known start begins; npos for none.
size_t nextKnownStart(const std::string &text) {
  // The search begins at 1 because the caller has already ruled out position 0. npos is the
  // largest size_t, so the plain less-than below also handles starts that were not found.
  size_t best = std::string::npos;
  for (const char *s : kMessageStarts) {
    const size_t at = text.find(s, 1);
    if (at < best) best = at;
  }
  return best;
}

// The Content-Length of the header block [0, headerEnd): 0 when absent, -1
// when a value is not plain decimal digits, too long, or two values differ.
long long contentLength(const std::string &text, size_t headerEnd) {
  // -2 means no such header seen yet, which keeps an absent header apart from a real
  // "Content-Length: 0" when a second one is compared.
  long long found = -2;
  // Starting at the first line end skips the request or status line.
  size_t pos = text.find('\n');
  while (pos != std::string::npos && pos + 1 < headerEnd) {
    const size_t line = pos + 1;
    size_t end = text.find('\n', line);
    if (end == std::string::npos || end > headerEnd) end = headerEnd;
    if (end - line >= kContentLengthLen &&
        strncasecmp(text.c_str() + line, kContentLength, kContentLengthLen) == 0) {
      size_t i = line + kContentLengthLen;
      while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
      long long value = 0;
      size_t digits = 0;
      while (i < end && text[i] >= '0' && text[i] <= '9') {
        // Twelve digits cannot overflow a long long. Leading zeros count towards the twelve.
        if (++digits > 12) return -1;
        value = value * 10 + (text[i] - '0');
        ++i;
      }
      while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
      // Anything but blanks after the digits is refused: for "1 0" the scan reads 1, skips the
      // space and stops at the 0, short of the line's end. Repeated headers are compared by value,
      // so 5 and 05 agree.
      if (digits == 0 || i != end) return -1;
      if (found != -2 && found != value) return -1;
      found = value;
    }
    pos = end < headerEnd ? end : std::string::npos;
  }
  return found == -2 ? 0 : found;
}

}  // namespace

// Works in three steps: bring a known start to the front, find the header end, then wait until the
// whole body is there. With a header end at 40 and a length of 10, 45 buffered bytes give kWait
// and stay untouched, while 60 give a 50-byte message and leave 10.
HttpFrame getHttpData(std::string &text, std::string &message) {
  message.clear();
  // Line ends between messages (a body followed by "\r\n") belong to none.
  size_t skip = 0;
  while (skip < text.size() && (text[skip] == '\r' || text[skip] == '\n')) ++skip;
  if (skip > 0) text.erase(0, skip);
  if (text.empty()) return HttpFrame::kWait;

  if (!startsWithKnown(text)) {
    // A start cut off by the end of a receive is not garbage; the next bytes may complete it.
    if (mayBecomeKnown(text, 0)) return HttpFrame::kWait;
    const size_t next = nextKnownStart(text);
    if (next == std::string::npos) {
      // Keep a tail that may be the beginning of the next message.
      size_t keep = text.size();
      // `keep` becomes the index of the first byte to retain, so it is also the number of bytes
      // dropped. For "xxPOST /ZE" it is 2, and "POST /ZE" stays; with no promising tail it is the
      // full size and the buffer empties.
      for (size_t from = 1; from < text.size(); ++from) {
        if (mayBecomeKnown(text, from)) {
          keep = from;
          break;
        }
      }
      SDK_LOG(4, "Abnormal data cleaning: %zu bytes", keep);
      text.erase(0, keep);
      return HttpFrame::kWait;
    }
    SDK_LOG(4, "Abnormal data cleaning: %zu bytes", next);
    text.erase(0, next);
  }

  size_t headerEnd = std::string::npos;
  const size_t crlf = text.find("\r\n\r\n");
  if (crlf != std::string::npos) headerEnd = crlf + 4;
  const size_t lf = text.find("\n\n");
  // The earlier of the two blank-line forms wins, so a "\n\n" inside the body of a CRLF message
  // does not move the header end.
  if (lf != std::string::npos && lf + 2 < headerEnd) headerEnd = lf + 2;
  if (headerEnd == std::string::npos) {
    if (text.size() > kHttpMessageCap) {
      SDK_LOG(4, "HTTP header over %zu bytes", kHttpMessageCap);
      return HttpFrame::kBroken;
    }
    return HttpFrame::kWait;
  }
  const long long length = contentLength(text, headerEnd);
  if (length < 0) {
    SDK_LOG(4, "HTTP message with an unreadable Content-Length");
    return HttpFrame::kBroken;
  }
  if (static_cast<unsigned long long>(length) > kHttpMessageCap - headerEnd) {
    SDK_LOG(4, "HTTP message of %lld body bytes, over %zu", length, kHttpMessageCap);
    return HttpFrame::kBroken;
  }
  const size_t total = headerEnd + static_cast<size_t>(length);
  if (text.size() < total) return HttpFrame::kWait;
  message = text.substr(0, total);
  text.erase(0, total);
  return HttpFrame::kMessage;
}

// Relies on the order of kMessageStarts: its first five entries are the status lines. An entry
// inserted among them, or a reordering, would change what counts as a response.
bool isHttpResponse(const std::string &message) {
  for (int i = 0; i < 5; ++i) {
    if (startsWith(message, 0, kMessageStarts[i])) return true;
  }
  return false;
}

// ---- one connection ----

CHttpData::~CHttpData() { closeConnection(); }

// The number may be out of date as soon as the lock is released, so the receive loop compares it
// again under the lock before it reads.
int CHttpData::getSocket() {
  CReadLockGuard guard(&m_socketLock);
  return m_dwSocket;
}

// The exclusive lock waits for a send or receive in progress, so the descriptor cannot be closed,
// and its number reused, underneath one. Setting it to -1 lets later calls skip the close, the
// destructor's included. The socket lock is released before the state lock is taken.
void CHttpData::closeConnection() {
  {
    CWriteLockGuard guard(&m_socketLock);
    if (m_dwSocket >= 0) {
      shutdown(m_dwSocket, SHUT_RDWR);
      close(m_dwSocket);
      m_dwSocket = -1;
    }
  }
  std::lock_guard<std::mutex> state(m_stateLock);
  m_bClosed = true;
  m_stateCond.notify_all();
}

bool CHttpData::isClosed() {
  std::lock_guard<std::mutex> state(m_stateLock);
  return m_bClosed;
}

int CHttpData::exchange(CSocket &sock, const std::string &request, int timeoutSec,
                        std::string &response) {
  std::lock_guard<std::mutex> one(m_requestLock);
  {
    std::lock_guard<std::mutex> state(m_stateLock);
    if (m_bClosed) return -1;
    // Set before the send, because the answer can arrive before this thread starts to wait;
    // deliverResponse would drop it if no one were marked as waiting.
    m_bWaiting = true;
    m_bHasResponse = false;
    m_strResponse.clear();
  }
  int rc = -1;
  {
    CReadLockGuard guard(&m_socketLock);
    if (m_dwSocket >= 0) {
      rc = sock.socketSend(m_dwSocket, static_cast<int>(request.size()), request.data());
    }
  }
  std::unique_lock<std::mutex> state(m_stateLock);
  if (rc == 0) {
    // The condition is tested before sleeping as well, so a response or a close that came during
    // the send is not missed.
    m_stateCond.wait_for(state, std::chrono::seconds(timeoutSec),
                         [this] { return m_bHasResponse || m_bClosed; });
  }
  m_bWaiting = false;
  // Tested ahead of the closed flag: a response that arrived just before the connection ended
  // still counts as success.
  if (m_bHasResponse) {
    response.swap(m_strResponse);
    m_strResponse.clear();
    m_bHasResponse = false;
    return 0;
  }
  // The state lock has been held since the wait ended, so no response can slip in between the
  // time-out and this count. A failed send or a closed connection adds nothing.
  if (rc == 0 && !m_bClosed) {
    // The request is out; its answer will still come first.
    ++m_dwOwedResponses;
    SDK_LOG(4, "No response within %d s", timeoutSec);
  }
  return -1;
}

void CHttpData::deliverResponse(const std::string &response) {
  std::lock_guard<std::mutex> state(m_stateLock);
  // Must come before the waiting test. If request A timed out and B now waits, the count is 1: the
  // first response is A's and is dropped, the count falls to 0, and the second reaches B.
  if (m_dwOwedResponses > 0) {
    --m_dwOwedResponses;
    SDK_LOG(4, "Late response of a request that gave up, dropped");
    return;
  }
  // The second condition keeps an extra response from overwriting one that its waiter has not yet
  // collected.
  if (!m_bWaiting || m_bHasResponse) {
    SDK_LOG(4, "Response no request waits for, dropped");
    return;
  }
  m_strResponse = response;
  m_bHasResponse = true;
  m_stateCond.notify_all();
}

// ---- the connection tables ----

// Every device's manager holds one of these; the pipe and the thread come
// with the first connection only.
CHttpProtocol::CHttpProtocol() = default;

CHttpProtocol::~CHttpProtocol() {
  // The thread polls the wake pipe, so it is stopped before the pipe is closed below.
  stopAll();
  m_pfnRecv = nullptr;
  m_pUser = nullptr;
  for (int &fd : m_wakePipe) {
    CloseSocketFd(fd);
    fd = -1;
  }
}

int CHttpProtocol::setRecvCallBack(HttpRecvCallBack callBack, void *user) {
  // The user pointer goes first, so on a first registration the receive thread cannot see the
  // callback without its pointer.
  m_pUser.store(user);
  m_pfnRecv.store(callBack);
  return 0;
}

CHttpData *CHttpProtocol::acquireHttpData(const HttpConnKey &key) {
  CReadLockGuard guard(&m_tableLock);
  Table &table = tableOf(key);
  auto it = table.find(key.value);
  if (it == table.end()) return nullptr;
  // Taken while the table lock is still held; otherwise a removal could release the last reference
  // between the lookup and this line. The caller gives it back through releaseHttpData.
  it->second->AddRef();
  return it->second;
}

void CHttpProtocol::releaseHttpData(CHttpData *data) {
  if (data) data->ReleaseRef();
}

// Searches by pointer because httpUpdateIndex may have moved the record to the other table. When
// two threads remove the same connection, the later one finds nothing and returns -1, so the
// table's reference is released once. The release comes after the lock, as it may run the
// destructor and close the socket.
int CHttpProtocol::removeHttpData(CHttpData *data) {
  CHttpData *dropped = nullptr;
  {
    CWriteLockGuard guard(&m_tableLock);
    for (Table *table : {&m_bySocket, &m_byId}) {
      for (auto it = table->begin(); it != table->end(); ++it) {
        if (it->second == data) {
          dropped = it->second;
          table->erase(it);
          break;
        }
      }
      if (dropped) break;
    }
  }
  if (!dropped) return -1;
  dropped->ReleaseRef();
  return 0;
}

void CHttpProtocol::clearHttpData() {
  // The tables' references move into this list, so closing and releasing happen without the table
  // lock.
  std::vector<CHttpData *> all;
  {
    CWriteLockGuard guard(&m_tableLock);
    for (Table *table : {&m_bySocket, &m_byId}) {
      for (auto &entry : *table) all.push_back(entry.second);
      table->clear();
    }
  }
  for (CHttpData *data : all) {
    data->closeConnection();
    data->ReleaseRef();
  }
}

size_t CHttpProtocol::connectionCount() {
  CReadLockGuard guard(&m_tableLock);
  return m_bySocket.size() + m_byId.size();
}

bool CHttpProtocol::hasConnection(const HttpConnKey &key) {
  CReadLockGuard guard(&m_tableLock);
  return tableOf(key).count(key.value) != 0;
}

void CHttpProtocol::wakeThread() {
  if (m_wakePipe[1] >= 0) (void)WritePipe(m_wakePipe, "w", 1);
}

int CHttpProtocol::httpInit(const std::string &address, int port, int &index) {
  std::lock_guard<std::mutex> open(m_openLock);
  {
    std::lock_guard<std::mutex> fields(m_fieldLock);
    m_strDevAddress = address;
    m_dwDevPort = port;
  }
  if (address.empty() || port == 0) return -1;
  if (m_wakePipe[0] < 0) {
    if (CreatePipe(m_wakePipe) != 0) return -1;
    // The receive loop empties the pipe by reading until nothing is left; a blocking descriptor
    // would hang it there.
    for (int fd : m_wakePipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  int fd = createSocket();
  if (fd < 0) return -1;
  if (connSocket(fd, address, port) != 0) return -1;
  // Comes after the pipe is made, since the loop polls its read end from the first round.
  if (!IsRunning()) (void)Start(true);

  auto *data = new CHttpData();
  data->m_dwSocket = fd;
  {
    CWriteLockGuard guard(&m_tableLock);
    // Open descriptors are unique, so this only trips over a record whose
    // socket was closed behind the table's back.
    if (!m_bySocket.emplace(static_cast<uint32_t>(fd), data).second) {
      data->ReleaseRef();  // closes the new socket
      return -1;
    }
  }
  index = fd;
  // A poll already under way does not include the new socket; without the wake it could go unread
  // until that poll ends, up to five seconds.
  wakeThread();
  return 0;
}

std::string CHttpProtocol::buildRequest(const std::string &method, const std::string &host,
                                        const std::string &url, const std::string &authorization,
                                        const std::string &body) {
  // Anything ahead of the path is cut: "device/ZEZE/V1.0/System" gives "/ZEZE/V1.0/System". An
  // empty result from this function means refusal, which sendRequest turns into -1.
  const size_t zeze = url.find("/ZEZE");
  if (zeze == std::string::npos) return "";
  const std::string target = url.substr(zeze);
  const bool withAuth = authorization.find("Authorization") != std::string::npos;
  // Nothing the caller passes may start a header line of its own.
  for (const std::string *text : {&target, &host, &authorization}) {
    if (text->find_first_of("\r\n") != std::string::npos) return "";
  }
  // A space would end the target early and split the request line into too many parts.
  if (target.find(' ') != std::string::npos) return "";
  std::string out = method + " " + target + " HTTP/1.1\r\n";
  out += "Host: " + host + "\r\n";
  out += "Accept: */*\r\n";
  out += "Content-Type: application/json\r\n";
  if (withAuth) out += authorization + "\r\n";
  out += "Connection: keep-alive\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

int CHttpProtocol::sendRequest(const char *method, const HttpConnKey &key, const std::string &url,
                               const std::string &authorization, const std::string &body,
                               std::string &response) {
  response.clear();
  // This reference keeps the record alive through the exchange, even if httpClose drops it from
  // the table meanwhile, so both paths below must reach the release.
  CHttpData *data = acquireHttpData(key);
  if (!data) return -1;
  std::string host;
  {
    std::lock_guard<std::mutex> fields(m_fieldLock);
    host = m_strDevAddress;
  }
  const std::string request = buildRequest(method, host, url, authorization, body);
  int rc = -1;
  if (request.empty()) {
    SDK_LOG(4, "Request target unusable, nothing sent");
  } else {
    rc = data->exchange(*this, request, m_dwTimeOutSec, response);
  }
  releaseHttpData(data);
  return rc;
}

int CHttpProtocol::httpPost(const HttpConnKey &key, const std::string &url,
                            const std::string &authorization, const std::string &body,
                            std::string &response) {
  return sendRequest("POST", key, url, authorization, body, response);
}

int CHttpProtocol::httpPut(const HttpConnKey &key, const std::string &url,
                           const std::string &authorization, const std::string &body,
                           std::string &response) {
  return sendRequest("PUT", key, url, authorization, body, response);
}

int CHttpProtocol::httpDelete(const HttpConnKey &key, const std::string &url,
                              const std::string &authorization, const std::string &body,
                              std::string &response) {
  return sendRequest("DELETE", key, url, authorization, body, response);
}

// Both checks precede any change, and the write lock covers the whole move, so a lookup finds the
// connection under exactly one name. The table's reference moves along, with no count changed.
// With socket 7 and ID 42, key 7 finds nothing afterwards and key 42 finds the same record.
int CHttpProtocol::httpUpdateIndex(int socketIndex, uint32_t subscriptionId) {
  CWriteLockGuard guard(&m_tableLock);
  auto it = m_bySocket.find(static_cast<uint32_t>(socketIndex));
  if (it == m_bySocket.end()) return -1;
  if (m_byId.count(subscriptionId) != 0) {
    SDK_LOG(4, "httpUpdateIndex, SubID:%u already names another connection", subscriptionId);
    return -1;
  }
  SDK_LOG(4, "httpUpdateIndex, HttpIndex:%d, SubID:%u", socketIndex, subscriptionId);
  m_byId.emplace(subscriptionId, it->second);
  m_bySocket.erase(it);
  return 0;
}

int CHttpProtocol::httpClose(const HttpConnKey &key) {
  CHttpData *data = acquireHttpData(key);
  if (!data) return -1;
  data->closeConnection();
  (void)removeHttpData(data);
  releaseHttpData(data);
  // Makes the thread build a new poll set without the closed descriptor.
  wakeThread();
  return 0;
}

void CHttpProtocol::stopAll() {
  if (IsRunning()) {
    // The loop waits in poll; the pipe wakes it to see the stop.
    m_bStopping = true;
    wakeThread();
    Stop();
    // Cleared so that a thread started by a later httpInit does not leave its loop at the first
    // check.
    m_bStopping = false;
  }
  clearHttpData();
}

// ---- the receive thread ----

void CHttpProtocol::connectionEnded(CHttpData *data) {
  // Out of the tables before the waiter wakes: a caller that got -1 must not
  // still find the connection.
  (void)removeHttpData(data);
  data->closeConnection();
}

// One receive may hold several messages or a part of one, so it loops until framing asks for more;
// the rest stays in m_strRcvData. The caller's reference keeps `data` valid after connectionEnded
// has dropped it from the tables.
bool CHttpProtocol::deliverFramed(CHttpData *data) {
  std::string message;
  for (;;) {
    const HttpFrame frame = getHttpData(data->m_strRcvData, message);
    if (frame == HttpFrame::kWait) return true;
    if (frame == HttpFrame::kBroken) {
      data->m_strRcvData.clear();
      connectionEnded(data);
      return false;
    }
    if (isHttpResponse(message)) {
      // The status line only: bodies may carry what no log should show.
      const size_t lineEnd = message.find_first_of("\r\n");
      SDK_LOG(5, "CHttpProtocol response: %s", message.substr(0, lineEnd).c_str());
      data->deliverResponse(message);
    } else if (HttpRecvCallBack callBack = m_pfnRecv.load()) {
      // Runs with no lock held, but on the one thread that delivers responses: a callback that
      // sends a request and waits here blocks its own answer and runs into the time-out.
      callBack(message, m_pUser.load());
    }
  }
}

void *CHttpProtocol::Thread() {
  std::vector<char> buffer;
  try {
    buffer.resize(kHttpRecvChunk + 1);
  } catch (const std::bad_alloc &) {
    SDK_LOG(4, "http protocol thread no memory");
    return nullptr;
  }
  while (IsRunning() && !m_bStopping) {
    std::vector<CHttpData *> snapshot;
    std::vector<pollfd> fds;
    // The pipe takes slot 0, so snapshot[i] belongs to fds[i + 1]. The two lists must grow
    // together.
    fds.push_back({m_wakePipe[0], POLLIN, 0});
    {
      CReadLockGuard guard(&m_tableLock);
      for (Table *table : {&m_bySocket, &m_byId}) {
        for (auto &entry : *table) {
          // Lets the record outlive the poll if another thread removes it. A connection already
          // closed yields -1, which poll ignores.
          entry.second->AddRef();
          snapshot.push_back(entry.second);
          fds.push_back({entry.second->getSocket(), POLLIN, 0});
        }
      }
    }
    const int n = poll(fds.data(), fds.size(), kPollWaitMs);
    // The pause keeps a poll that fails at once from spinning the loop.
    if (n < 0 && errno != EINTR) SleepMs(50);
    if (n > 0 && (fds[0].revents & POLLIN)) {
      char drain[64];
      while (read(m_wakePipe[0], drain, sizeof(drain)) > 0) {
      }
    }
    for (size_t i = 0; n > 0 && i < snapshot.size(); ++i) {
      const pollfd &p = fds[i + 1];
      // Hang-ups and errors go on to recv as well, whose result of 0 or an error then ends the
      // connection.
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      CHttpData *data = snapshot[i];
      ssize_t got = 0;
      int err = 0;
      {
        CReadLockGuard guard(&data->m_socketLock);
        // Closed (and its number maybe reused) since the poll began.
        if (data->m_dwSocket != p.fd) continue;
        // The shared lock is held here, so a blocking receive would also hold up closeConnection.
        // Bytes beyond one chunk stay in the socket and make the next poll return at once.
        got = recv(p.fd, buffer.data(), kHttpRecvChunk, MSG_DONTWAIT);
        // Saved right away, before unlocking or logging can change errno.
        err = errno;
      }
      if (got < 0 && (err == EAGAIN || err == EWOULDBLOCK || err == EINTR)) continue;
      if (got < 0) {
        SDK_LOG(5, "CRecvThread recv fail , errorno : %d", err);
        connectionEnded(data);
      } else if (got == 0) {
        SDK_LOG(5, "CRecvThread socket close");
        connectionEnded(data);
      } else {
        data->m_strRcvData.append(buffer.data(), static_cast<size_t>(got));
        deliverFramed(data);
      }
    }
    // For a connection removed during this round, this may be the last reference and destroy the
    // record.
    for (CHttpData *data : snapshot) data->ReleaseRef();
  }
  return nullptr;
}

}  // namespace ns_RirIRE
