// The kept connection's own HTTP/1.1 client: a device's requests one after
// another over a plain connection, spoken directly on the socket. libcurl
// costs a device request as much again as the request itself (its option
// reset, header list, formatted request and scanned status line); this
// sends the request in one write and reads the reply in as few reads as it
// comes in. It reports as libcurl does (a CURLcode, the capture of the
// challenge and "Connection: close" through the same header callback, the
// reply through the same sink), so the helpers judge both alike.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include <cstring>
#include <string>

#include "sdk/http/http.h"
#include "sdk/http/http_internal.h"
#include "wire/url.h"

namespace ns_RirIRE::http_detail {

namespace {

// A reply head larger than this is no device's.
constexpr size_t kMaxHeadBytes = 100u * 1024u;
constexpr size_t kReadBytes = 16u * 1024u;
// A body announced no larger than this gets its room before it is read.
constexpr uint64_t kReserveBodyBytes = 64u * 1024u;
// How long a kept connection may lie idle before it is looked at again.
constexpr int64_t kQuietMs = 500;
// How far a read's time-out may reach past the exchange's deadline, so that
// requests with the same time-out one after another keep the socket's own
// time-out instead of setting it anew each time.
constexpr int kTimeoutSlackMs = 20;

// The coarse monotonic clock: its tick (a few ms) is far finer than any
// time-out here, and reading it costs a fifth of the precise one, read
// several times an exchange.
[[gnu::hot]] int64_t nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Milliseconds left until `deadline`, at least 0.
[[gnu::hot]] int leftMs(int64_t deadline) {
  const int64_t left = deadline - nowMs();
  return left <= 0 ? 0 : left > 1000000 ? 1000000 : static_cast<int>(left);
}

// Longest single wait, so that an exchange the clean-up ends (exchangesEnded)
// learns it soon.
constexpr int kWaitSliceMs = 100;

// Waits for `events` on `fd` until `deadline`; false on time-out, error or
// when the exchange is to end.
bool waitFor(int fd, short events, int64_t deadline) {
  for (;;) {
    if (exchangesEnded()) return false;
    pollfd p{fd, events, 0};
    const int left = leftMs(deadline);
    const int n = ::poll(&p, 1, left < kWaitSliceMs ? left : kWaitSliceMs);
    if (n > 0) return true;
    if (n == 0 && left <= kWaitSliceMs) return false;
    if (n < 0 && errno != EINTR) return false;
  }
}

// `prefix` in lower case. Most lines are told apart by their first letter,
// looked at before the whole name.
bool startsWithNoCase(const char *data, size_t n, const char *prefix) {
  const size_t len = std::strlen(prefix);
  return n >= len && (data[0] | 0x20) == prefix[0] && strncasecmp(data, prefix, len) == 0;
}

// The value of a header line "Name: value\r\n" without blanks at its ends.
std::string_view headerValue(const char *line, size_t n, size_t nameLen) {
  size_t b = nameLen;
  size_t e = n;
  while (e > b &&
         (line[e - 1] == '\r' || line[e - 1] == '\n' || line[e - 1] == ' ' || line[e - 1] == '\t'))
    --e;
  while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
  return std::string_view(line + b, e - b);
}

// A decimal number of at most 18 digits; false otherwise.
bool readDecimal(std::string_view text, uint64_t &out) {
  if (text.empty() || text.size() > 18) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  out = v;
  return true;
}

bool listHas(std::string_view list, const char *token) {
  const size_t len = std::strlen(token);
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string_view::npos) comma = list.size();
    size_t b = at;
    size_t e = comma;
    while (b < e && (list[b] == ' ' || list[b] == '\t')) ++b;
    while (e > b && (list[e - 1] == ' ' || list[e - 1] == '\t')) --e;
    if (e - b == len && strncasecmp(list.data() + b, token, len) == 0) return true;
    at = comma + 1;
  }
  return false;
}

}  // namespace

bool PlainTarget::parse(const std::string &url) {
  UrlParts parts;
  if (!SplitUrl(url, parts) || strcasecmp(parts.scheme.c_str(), "http") != 0 || parts.hasUserInfo ||
      parts.host.empty())
    return false;
  const int port = parts.port == kUrlNoPort ? 80 : parts.port;
  std::memset(&addr, 0, sizeof addr);
  if (parts.ipv6) {
    auto *a6 = reinterpret_cast<sockaddr_in6 *>(&addr);
    // A zone would need its interface looked up: libcurl's way then.
    if (parts.host.find('%') != std::string::npos ||
        inet_pton(AF_INET6, parts.host.c_str(), &a6->sin6_addr) != 1)
      return false;
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(static_cast<uint16_t>(port));
    addrLen = sizeof(sockaddr_in6);
  } else {
    auto *a4 = reinterpret_cast<sockaddr_in *>(&addr);
    if (inet_pton(AF_INET, parts.host.c_str(), &a4->sin_addr) != 1) return false;
    a4->sin_family = AF_INET;
    a4->sin_port = htons(static_cast<uint16_t>(port));
    addrLen = sizeof(sockaddr_in);
  }
  // Host as libcurl writes it: the port only when it is not the scheme's.
  host = UrlHostText(parts.host);
  if (port != 80) host += ":" + std::to_string(port);
  target = parts.pathAndQuery.substr(0, parts.pathAndQuery.find('#'));
  if (target.empty() || target[0] != '/') target = "/" + target;
  for (char c : target) {
    // libcurl would escape these; leave such a URL to it.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

PlainConnection::~PlainConnection() { close(); }

[[gnu::hot]] const PlainTarget *PlainConnection::targetOf(const std::string &url) {
  if (!targetRead_ || url != targetUrl_) {
    target_ = PlainTarget{};
    targetOk_ = target_.parse(url);
    targetUrl_ = url;
    targetRead_ = true;
  }
  return targetOk_ ? &target_ : nullptr;
}

void PlainConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

[[gnu::hot]] bool PlainConnection::sameTarget(const PlainTarget &t) const {
  return fd_ >= 0 && peerLen_ == t.addrLen && std::memcmp(&peer_, &t.addr, t.addrLen) == 0;
}

// True when a kept connection can carry a request: the peer has neither
// closed it nor sent anything unasked. Looked at only after a pause: a
// server lets an idle connection go after seconds, and one that closes at
// once is met by the one resend of a request nothing was read for, so
// requests in a row save the look.
[[gnu::hot]] bool PlainConnection::stillUsable() const {
  if (nowMs() - lastUsedMs_ < kQuietMs) return true;
  pollfd p{fd_, POLLIN, 0};
  const int n = ::poll(&p, 1, 0);
  return n == 0;
}

CURLcode PlainConnection::connectTo(const PlainTarget &t, int64_t deadline) {
  close();
  const int fd = ::socket(t.addr.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return CURLE_COULDNT_CONNECT;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&t.addr), t.addrLen);
  if (rc != 0 && errno == EINPROGRESS) {
    if (!waitFor(fd, POLLOUT, deadline)) {
      ::close(fd);
      return CURLE_OPERATION_TIMEDOUT;
    }
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    rc = err == 0 ? 0 : -1;
  }
  if (rc != 0) {
    ::close(fd);
    return CURLE_COULDNT_CONNECT;
  }
  // Reads block, bounded by the socket's time-out (readMore); sends never
  // do (MSG_DONTWAIT).
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return CURLE_COULDNT_CONNECT;
  }
  fd_ = fd;
  readTimeoutMs_ = 0;
  std::memcpy(&peer_, &t.addr, t.addrLen);
  peerLen_ = t.addrLen;
  return CURLE_OK;
}

[[gnu::hot]] CURLcode PlainConnection::sendAll(const std::string &bytes, int64_t deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n =
        ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(fd_, POLLOUT, deadline)) return CURLE_OPERATION_TIMEDOUT;
      continue;
    }
    return CURLE_SEND_ERROR;
  }
  return CURLE_OK;
}

// Reads more of the reply into `in`; CURLE_OK, or why not: the peer closed
// (CURLE_GOT_NOTHING, for the caller to judge), reset, or the deadline passed.
[[gnu::hot]] CURLcode PlainConnection::readMore(std::string &in, int64_t deadline) {
  for (;;) {
    // A blocking read under the socket's time-out: one system call for a
    // reply that is on its way, where a wait and a read would be two. The
    // time-out is a slice of what is left, so that an exchange the
    // clean-up ends learns it soon.
    const int left = leftMs(deadline);
    if (left == 0) return CURLE_OPERATION_TIMEDOUT;
    if (exchangesEnded()) return CURLE_ABORTED_BY_CALLBACK;
    const int wait = left < kWaitSliceMs ? left : kWaitSliceMs;
    if (readTimeoutMs_ == 0 || wait + kTimeoutSlackMs < readTimeoutMs_ ||
        wait > readTimeoutMs_ + kTimeoutSlackMs) {
      timeval tv{wait / 1000, (wait % 1000) * 1000};
      if (setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return CURLE_RECV_ERROR;
      readTimeoutMs_ = wait;
    }
    if (chunk_.empty()) chunk_.resize(kReadBytes);
    const ssize_t n = ::recv(fd_, chunk_.data(), chunk_.size(), 0);
    if (n > 0) in.append(chunk_.data(), static_cast<size_t>(n));
    if (n > 0) return CURLE_OK;
    if (n == 0) return CURLE_GOT_NOTHING;
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return CURLE_RECV_ERROR;
  }
}

[[gnu::hot]] void PlainConnection::requestText(const PlainRequest &r, const PlainTarget &t,
                                               std::string &out) {
  // Measured first and copied in one pass: a request is a few fixed pieces
  // and the caller's lines, and its room is kept from the last one.
  static constexpr std::string_view kVersionHost = " HTTP/1.1\r\nHost: ";
  static constexpr std::string_view kAccept = "\r\nAccept: */*\r\n";
  static constexpr std::string_view kLength = "Content-Length: ";
  // "Name:" with no value takes a header out, as it does for libcurl.
  const auto sent = [](std::string_view h) { return !h.empty() && h.back() != ':'; };
  const size_t methodSize = std::strlen(r.method);
  char digits[24];
  const size_t digitCount =
      r.body ? static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, r.bodyLength).ptr -
                                   digits)
             : 0;
  size_t size =
      methodSize + 1 + t.target.size() + kVersionHost.size() + t.host.size() + kAccept.size() + 2;
  for (std::string_view h : *r.headers) size += sent(h) ? h.size() + 2 : 0;
  if (r.body) size += kLength.size() + digitCount + 2 + r.bodyLength;
  out.resize(size);
  char *at = out.data();
  const auto put = [&at](const char *p, size_t n) {
    std::memcpy(at, p, n);
    at += n;
  };
  put(r.method, methodSize);
  *at++ = ' ';
  put(t.target.data(), t.target.size());
  put(kVersionHost.data(), kVersionHost.size());
  put(t.host.data(), t.host.size());
  put(kAccept.data(), kAccept.size());
  for (std::string_view h : *r.headers) {
    if (!sent(h)) continue;
    put(h.data(), h.size());
    put("\r\n", 2);
  }
  if (r.body) {
    put(kLength.data(), kLength.size());
    put(digits, digitCount);
    put("\r\n\r\n", 4);
    if (r.bodyLength > 0) put(r.body, r.bodyLength);
  } else {
    put("\r\n", 2);
  }
}

[[gnu::hot]] CURLcode PlainConnection::exchange(const PlainTarget &t, const PlainRequest &r,
                                                int64_t connectMs, int64_t totalMs,
                                                PlainReply &out) {
  const int64_t start = nowMs();
  const int64_t deadline = start + (totalMs > 0 ? totalMs : 1000000);
  const int64_t connectDeadline =
      connectMs > 0 && start + connectMs < deadline ? start + connectMs : deadline;
  requestText(r, t, request_);
  const std::string &request = request_;
  // A body may carry a password: what was sent is not left in the kept room.
  struct WipeBody {
    std::string &text;
    bool on;
    ~WipeBody() {
      if (on) std::fill(text.begin(), text.end(), '\0');
    }
  } wipe{request_, r.body != nullptr};
  for (int attempt = 0;; ++attempt) {
    const bool reused = sameTarget(t) && stillUsable();
    if (!reused) {
      const CURLcode c = connectTo(t, connectDeadline);
      if (c != CURLE_OK) return c;
    }
    out.connected = true;
    CURLcode c = sendAll(request, deadline);
    if (c == CURLE_OK) c = readReply(r, deadline, out);
    if (c != CURLE_OK || !out.keepOpen) close();
    lastUsedMs_ = nowMs();
    // A kept connection the peer let go of while the request was on its
    // way: nothing was read, so the request goes once more on a new one,
    // as libcurl does.
    if (reused && attempt == 0 && !out.anyReplyByte &&
        (c == CURLE_SEND_ERROR || c == CURLE_GOT_NOTHING || c == CURLE_RECV_ERROR)) {
      PlainReply fresh;
      fresh.capture = out.capture;
      fresh.sink = out.sink;
      out = fresh;
      continue;
    }
    return c;
  }
}

[[gnu::hot]] CURLcode PlainConnection::readReply(const PlainRequest &r, int64_t deadline,
                                                 PlainReply &out) {
  std::string &in = buffer_;
  in.clear();
  size_t at = 0;  // first unread byte of `in`
  // ---- the head: status line and header lines, skipping interim 1xx ----
  bool http10 = false;
  bool chunked = false;
  bool haveLength = false;
  uint64_t length = 0;
  bool keepAlive10 = false;
  for (;;) {
    size_t headStart = at;
    size_t lineStart = at;
    bool statusSeen = false;
    long status = -1;
    for (;;) {
      const size_t eol = in.find('\n', lineStart);
      if (eol == std::string::npos) {
        if (in.size() - headStart > kMaxHeadBytes) return CURLE_WEIRD_SERVER_REPLY;
        const CURLcode c = readMore(in, deadline);
        if (c == CURLE_GOT_NOTHING && out.anyReplyByte) return CURLE_RECV_ERROR;
        if (c != CURLE_OK) return c;
        out.anyReplyByte = true;
        continue;
      }
      const char *line = in.data() + lineStart;
      const size_t n = eol + 1 - lineStart;
      lineStart = eol + 1;
      if (!statusSeen) {
        // "HTTP/1.x SSS reason"
        if (n < 12 || std::memcmp(line, "HTTP/1.", 7) != 0 || line[8] != ' ' || line[9] < '0' ||
            line[9] > '9' || line[10] < '0' || line[10] > '9' || line[11] < '0' || line[11] > '9')
          return CURLE_WEIRD_SERVER_REPLY;
        http10 = line[7] == '0';
        status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
        statusSeen = true;
      } else if (n <= 2 && (line[0] == '\r' || line[0] == '\n')) {
        // Room for the head and a small body at once; a large body grows as
        // its bytes come, not as the peer announces it.
        if (r.includeHeaders && out.sink.text && haveLength && length <= kReserveBodyBytes)
          out.sink.text->reserve(out.sink.text->size() + (lineStart - headStart) +
                                 static_cast<size_t>(length));
        if (r.includeHeaders && appendBodyCallback(in.data() + headStart, 1, lineStart - headStart,
                                                   &out.sink) != lineStart - headStart)
          return CURLE_WRITE_ERROR;
        break;
      } else if (startsWithNoCase(line, n, "content-length:")) {
        if (!readDecimal(headerValue(line, n, 15), length)) return CURLE_WEIRD_SERVER_REPLY;
        haveLength = true;
      } else if (startsWithNoCase(line, n, "transfer-encoding:")) {
        chunked = listHas(headerValue(line, n, 18), "chunked");
      } else if (startsWithNoCase(line, n, "connection:")) {
        keepAlive10 = listHas(headerValue(line, n, 11), "keep-alive");
      }
      if (headerCaptureCallback(const_cast<char *>(line), 1, n, out.capture) != n)
        return CURLE_WRITE_ERROR;
    }
    at = lineStart;
    out.status = status;
    if (status >= 100 && status < 200 && status != 101) {
      chunked = haveLength = keepAlive10 = false;
      length = 0;
      continue;
    }
    break;
  }
  const bool noBody = out.status == 204 || out.status == 304 || std::strcmp(r.method, "HEAD") == 0;
  out.keepOpen = !out.capture->connectionClose && (!http10 || keepAlive10);
  if (noBody) return CURLE_OK;

  auto deliver = [&](const char *data, size_t n) {
    return appendBodyCallback(const_cast<char *>(data), 1, n, &out.sink) == n;
  };
  // ---- the body ----
  if (chunked) {
    for (;;) {
      size_t eol;
      while ((eol = in.find('\n', at)) == std::string::npos) {
        if (in.size() - at > 1024) return CURLE_WEIRD_SERVER_REPLY;
        const CURLcode c = readMore(in, deadline);
        if (c != CURLE_OK) return c == CURLE_GOT_NOTHING ? CURLE_PARTIAL_FILE : c;
      }
      uint64_t size = 0;
      size_t digits = 0;
      for (size_t i = at; i < eol; ++i, ++digits) {
        const char ch = in[i];
        int v = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (v < 0) break;  // ";extension" or the line end
        if (digits >= 15) return CURLE_WEIRD_SERVER_REPLY;
        size = size * 16 + static_cast<uint64_t>(v);
      }
      if (digits == 0) return CURLE_WEIRD_SERVER_REPLY;
      at = eol + 1;
      if (size == 0) {
        // Trailer lines up to the empty one.
        for (;;) {
          while ((eol = in.find('\n', at)) == std::string::npos) {
            if (in.size() - at > kMaxHeadBytes) return CURLE_WEIRD_SERVER_REPLY;
            const CURLcode c = readMore(in, deadline);
            if (c != CURLE_OK) return c == CURLE_GOT_NOTHING ? CURLE_PARTIAL_FILE : c;
          }
          const bool empty = eol == at || (eol == at + 1 && in[at] == '\r');
          at = eol + 1;
          if (empty) return CURLE_OK;
        }
      }
      if (size > out.sink.limit - out.sink.taken) {
        out.sink.overflow = true;
        return CURLE_WRITE_ERROR;
      }
      while (in.size() - at < size + 2) {
        if (in.size() - at > kReadBytes) {
          // Hand over what is here, so a large chunk is never held twice.
          const size_t n = in.size() - at;
          const size_t give = n < size ? n : static_cast<size_t>(size);
          if (!deliver(in.data() + at, give)) return CURLE_WRITE_ERROR;
          size -= give;
          in.erase(0, at + give);
          at = 0;
          if (size == 0) break;
        }
        const CURLcode c = readMore(in, deadline);
        if (c != CURLE_OK) return c == CURLE_GOT_NOTHING ? CURLE_PARTIAL_FILE : c;
      }
      while (in.size() - at < size + 2) {
        const CURLcode c = readMore(in, deadline);
        if (c != CURLE_OK) return c == CURLE_GOT_NOTHING ? CURLE_PARTIAL_FILE : c;
      }
      if (size > 0 && !deliver(in.data() + at, static_cast<size_t>(size))) return CURLE_WRITE_ERROR;
      at += static_cast<size_t>(size);
      if (in[at] == '\r') ++at;
      if (in[at] != '\n') return CURLE_WEIRD_SERVER_REPLY;
      ++at;
    }
  }
  if (haveLength) {
    // A reply announcing more than the caller takes fails before its body.
    if (length > out.sink.limit - out.sink.taken) return CURLE_FILESIZE_EXCEEDED;
    if (out.sink.text && length <= kReserveBodyBytes)
      out.sink.text->reserve(out.sink.text->size() + static_cast<size_t>(length));
    uint64_t left = length;
    for (;;) {
      const size_t here = in.size() - at;
      const size_t give = here < left ? here : static_cast<size_t>(left);
      if (give > 0 && !deliver(in.data() + at, give)) return CURLE_WRITE_ERROR;
      left -= give;
      in.clear();
      at = 0;
      if (left == 0) return CURLE_OK;
      const CURLcode c = readMore(in, deadline);
      if (c != CURLE_OK) return c == CURLE_GOT_NOTHING ? CURLE_PARTIAL_FILE : c;
    }
  }
  // Neither: the body runs to the close.
  out.keepOpen = false;
  for (;;) {
    if (in.size() > at && !deliver(in.data() + at, in.size() - at)) return CURLE_WRITE_ERROR;
    in.clear();
    at = 0;
    const CURLcode c = readMore(in, deadline);
    if (c == CURLE_GOT_NOTHING) return CURLE_OK;
    if (c != CURLE_OK) return c;
  }
}

}  // namespace ns_RirIRE::http_detail
