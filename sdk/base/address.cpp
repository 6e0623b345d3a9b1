#include "sdk/base/address.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"

namespace ns_RirIRE {

namespace {

constexpr int kConnectTimeoutMs = 3000;
// Longest domain name DNS can carry.
constexpr size_t kMaxDomainLength = 253;
// The host-and-port text of ReplaceUrlHostPort: 63 characters at most.
constexpr size_t kHostPortSize = 64;

// Closes the socket and frees the look-up result whichever way GetLocalIP
// or getHostByDomain leaves.
struct LocalIpResources {
  int fd = -1;
  struct addrinfo *info = nullptr;
  ~LocalIpResources() {
    if (fd >= 0) close(fd);
    if (info) freeaddrinfo(info);
  }
};

bool IsFolder(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir that also accepts a folder that is already there (another thread or
// an earlier run may have made it).
bool MakeFolder(const std::string &folder) {
  if (mkdir(folder.c_str(), 0700) == 0) return true;
  return errno == EEXIST && IsFolder(folder);
}

}  // namespace

std::string PercentEncode(const std::string &text) { return UrlPercentEncode(text); }

int GetLocalIP(const std::string &host, uint16_t port, std::string &localIp) {
  LocalIpResources res;
  struct addrinfo hints {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res.info) != 0 || res.info == nullptr) {
    res.info = nullptr;
    SDK_LOG(4, "Get local IP address fail, getaddrinfo");
    return -1;
  }
  const struct addrinfo *ai = res.info;
  res.fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
  if (res.fd < 0) {
    SDK_LOG(4, "Get local IP address fail, socket");
    return -1;
  }
  int reuse = 1;
  if (setsockopt(res.fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0) {
    SDK_LOG(4, "Get local IP address fail, setsockopt");
    return -1;
  }
  int flags = fcntl(res.fd, F_GETFL, 0);
  if (flags >= 0) fcntl(res.fd, F_SETFL, flags | O_NONBLOCK);

  struct sockaddr_storage peer {};
  socklen_t peerLen = 0;
  if (ai->ai_family == AF_INET && ai->ai_addrlen >= sizeof(sockaddr_in)) {
    memcpy(&peer, ai->ai_addr, sizeof(sockaddr_in));
    reinterpret_cast<sockaddr_in *>(&peer)->sin_port = htons(port);
    peerLen = sizeof(sockaddr_in);
  } else if (ai->ai_family == AF_INET6 && ai->ai_addrlen >= sizeof(sockaddr_in6)) {
    memcpy(&peer, ai->ai_addr, sizeof(sockaddr_in6));
    reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_port = htons(port);
    peerLen = sizeof(sockaddr_in6);
  }

  bool connected = false;
  if (peerLen != 0) {
    if (connect(res.fd, reinterpret_cast<sockaddr *>(&peer), peerLen) == 0) {
      connected = true;
    } else if (errno == EINPROGRESS) {
      // poll rather than select: a process with many device sessions may
      // well hold descriptors above FD_SETSIZE.
      struct pollfd pfd {};
      pfd.fd = res.fd;
      pfd.events = POLLOUT;
      int ready;
      do {
        // An operation's deadline (call_deadline.h) cuts the wait short:
        // the route to a host that drops the connection is not worth more
        // of the caller's time than the operation has left.
        ready = poll(&pfd, 1, static_cast<int>(CCallDeadline::clampMs(kConnectTimeoutMs)));
      } while (ready < 0 && errno == EINTR);
      if (ready == 0) {
        errno = ETIMEDOUT;
      } else if (ready > 0) {
        int soError = 0;
        socklen_t len = sizeof(soError);
        if (getsockopt(res.fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0) {
          connected = true;
        }
      }
    }
  }
  if (!connected) {
    SDK_LOG(4, "Get local IP address fail");
    return -1;
  }

  struct sockaddr_storage self {};
  socklen_t selfLen = sizeof(self);
  char text[INET6_ADDRSTRLEN] = {0};
  int localPort = 0;
  bool named = getsockname(res.fd, reinterpret_cast<sockaddr *>(&self), &selfLen) == 0;
  if (named && self.ss_family == AF_INET) {
    const auto *in = reinterpret_cast<const sockaddr_in *>(&self);
    named = inet_ntop(AF_INET, &in->sin_addr, text, INET_ADDRSTRLEN) != nullptr;
    localPort = ntohs(in->sin_port);
  } else if (named && self.ss_family == AF_INET6) {
    const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&self);
    named = inet_ntop(AF_INET6, &in6->sin6_addr, text, INET6_ADDRSTRLEN) != nullptr;
    localPort = ntohs(in6->sin6_port);
  } else {
    named = false;
  }
  if (!named) {
    SDK_LOG(4, "Get local IP address fail, getsockname");
    return -1;
  }
  SDK_LOG(2, "Local address of the connection : %s:%d", text, localPort);

  if (strcmp(text, "0.0.0.0") == 0) {
    SDK_LOG(4, "Get local IP address fail, local IP : %s", text);
    return -1;
  }
  localIp = text;
  return 0;
}

bool IsIPv4Address(const char *text) {
  if (text == nullptr) return false;
  for (const char *p = text; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p))) return false;
  }
  // inet_addr reads short and octal/hex forms too; going through the dotted
  // form once more leaves the address as the device will be reached at.
  struct in_addr first {};
  first.s_addr = inet_addr(text);
  char dotted[INET_ADDRSTRLEN] = {0};
  if (inet_ntop(AF_INET, &first, dotted, sizeof(dotted)) == nullptr) return false;
  const in_addr_t final = inet_addr(dotted);
  unsigned char b[4];
  memcpy(b, &final, sizeof(b));
  const bool allZero = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
  const bool allOnes = b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF && b[3] == 0xFF;
  const bool mask16 = b[0] == 0xFF && b[1] == 0xFF && b[2] == 0 && b[3] == 0;
  return !(allZero || allOnes || mask16);
}

bool IsIPv6Address(const char *text) {
  if (text == nullptr) return false;
  unsigned char bytes[16] = {0};
  if (inet_pton(AF_INET6, text, bytes) != 1) return false;
  bool allZero = true;
  bool allOnes = true;
  for (unsigned char b : bytes) {
    if (b != 0) allZero = false;
    if (b != 0xFF) allOnes = false;
  }
  return !(allZero || allOnes);
}

int getHostByDomain(const std::string &domain, std::string &address) {
  struct in_addr parsed {};
  if (inet_pton(AF_INET, domain.c_str(), &parsed) == 1) {
    address = domain;
    return 0;
  }
  // Nothing a resolver could answer for: an empty name, one longer than DNS
  // allows, or one with an embedded terminator.
  if (domain.empty() || domain.size() > kMaxDomainLength ||
      domain.find('\0') != std::string::npos) {
    SDK_LOG(4, "getHostByDomain fail, device domain : %.*s, pHost : %p",
            static_cast<int>(std::min(domain.size(), kMaxDomainLength)), domain.c_str(),
            static_cast<void *>(nullptr));
    return 200;
  }

  // getaddrinfo keeps no shared state, so devices can be resolved from
  // several threads at once; asking for IPv4 only keeps the answer a dotted
  // quad that callers can put straight into a URL.
  struct addrinfo hints {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  LocalIpResources res;
  if (getaddrinfo(domain.c_str(), nullptr, &hints, &res.info) != 0 || res.info == nullptr) {
    SDK_LOG(4, "getHostByDomain fail, device domain : %s, pHost : %p", domain.c_str(),
            static_cast<void *>(res.info));
    return 200;
  }
  const struct addrinfo *first = res.info;
  if (first->ai_family != AF_INET || first->ai_addr == nullptr ||
      first->ai_addrlen < static_cast<socklen_t>(sizeof(struct sockaddr_in))) {
    SDK_LOG(4, "Invalid host info. Get Host By Domain fail.");
    return 200;
  }
  const auto *in = reinterpret_cast<const struct sockaddr_in *>(first->ai_addr);
  char dotted[INET_ADDRSTRLEN] = {0};
  if (inet_ntop(AF_INET, &in->sin_addr, dotted, sizeof(dotted)) == nullptr) {
    SDK_LOG(4, "Invalid host info. Get Host By Domain fail.");
    return 200;
  }
  address = dotted;
  return 0;
}

std::string ReplaceUrlHostPort(const std::string &url, const std::string &address, int32_t isIPv6,
                               int32_t port) {
  if (port == 0 || url.empty()) return url;
  // The whole authority is replaced, even one that does not read as a host
  // and port: the address given is the one the device is reached at.
  UrlParts parts;
  SplitUrl(url, parts);
  if (parts.scheme.empty()) return url;

  char hostPort[kHostPortSize] = {0};
  snprintf(hostPort, sizeof(hostPort), isIPv6 == 1 ? "[%s]:%d" : "%s:%d", address.c_str(), port);
  return parts.scheme + "://" + hostPort + parts.pathAndQuery;
}

std::string RedirectUrlToLoginHost(const std::string &url, const std::string &loginHost,
                                   int32_t port) {
  if (port < 1 || port > 65535 || loginHost.empty()) return url;
  UrlParts parts;
  if (!SplitUrl(url, parts) || parts.host.empty()) return url;
  std::string bare = loginHost;
  if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
    bare = bare.substr(1, bare.size() - 2);
  const bool same = std::equal(bare.begin(), bare.end(), parts.host.begin(), parts.host.end(),
                               [](char a, char b) {
                                 return std::tolower(static_cast<unsigned char>(a)) ==
                                        std::tolower(static_cast<unsigned char>(b));
                               });
  if (same) return url;
  parts.host = bare;
  parts.ipv6 = bare.find(':') != std::string::npos;
  parts.port = port;
  return JoinUrl(parts);
}

std::string UrlWithoutUserInfo(const std::string &url) {
  UrlParts parts;
  SplitUrl(url, parts);
  if (!parts.hasUserInfo) return url;
  return parts.scheme + "://" + parts.hostAndPort + parts.pathAndQuery;
}

void Replace2RtspUrl(const std::string &userName, const std::string &password, std::string &url) {
  static const std::string kScheme = "rtsp://";
  const size_t pos = url.find(kScheme);
  if (pos == std::string::npos) {
    // The quotation marks are GBK's left and right single quotes.
    SDK_LOG(4,
            "Replace2RtspUrl fail, Can not find "
            "\xA1\xAE"
            "rtsp://"
            "\xA1\xAF"
            ", strUrl : %s",
            UrlWithoutUserInfo(url).c_str());
    return;
  }
  UrlParts parts;
  const bool readable = SplitUrl(url.substr(pos), parts);
  // The new credentials take the place of any the URL carries: a second
  // "user@" before the first is read by no server.
  parts.hasUserInfo = true;
  parts.userInfo = PercentEncode(userName) + ":" + PercentEncode(password);
  // A host or port the splitter cannot read goes back as it was written.
  url = readable
            ? JoinUrl(parts)
            : parts.scheme + "://" + parts.userInfo + "@" + parts.hostAndPort + parts.pathAndQuery;
}

bool SplitZezeUrl(const char *url, char *out) {
  if (url == nullptr) return false;
  const char *found = strstr(url, "/ZEZE");
  if (found == nullptr) return false;
  if (out != nullptr) {
    const size_t n = strnlen(found, kAddressBufferSize - 1);
    memcpy(out, found, n);
    out[n] = '\0';
  }
  return true;
}

int CreateDirectory(const char *path) {
  if (path == nullptr) {
    SDK_LOG(4, "Create Directory. Invalid param, pszPath : %p", static_cast<const void *>(path));
    return -1;
  }
  const size_t length = strnlen(path, kAddressBufferSize);
  if (length >= static_cast<size_t>(kAddressBufferSize)) {
    // Cutting the path would create some other folder and report success.
    SDK_LOG(4, "Create Directory fail, path : %.*s", kAddressBufferSize - 1, path);
    return -1;
  }
  std::string folder(path, length);
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos) {
    SDK_LOG(4, "Create Directory fail, not find '\\' in path. path : %s", path);
    return -1;
  }
  folder.resize(slash);
  if (folder.empty()) return 0;  // a file in the root folder

  if (MakeFolder(folder)) return 0;
  // Most likely a missing parent: create the folders above, then try again.
  if (CreateDirectory(folder.c_str()) != 0 || !MakeFolder(folder)) {
    SDK_LOG(4, "Create Directory fail, path : %s", path);
    return -1;
  }
  return 0;
}

int32_t SafeAtoi(const char *text) { return text == nullptr ? -1 : atoi(text); }

int CompareNoCase(const char *a, const char *b) {
  if (a == nullptr && b == nullptr) return 0;
  if (a == nullptr || b == nullptr) return 1;
  const auto *pa = reinterpret_cast<const unsigned char *>(a);
  const auto *pb = reinterpret_cast<const unsigned char *>(b);
  for (;; ++pa, ++pb) {
    const int ca = std::tolower(*pa);
    const int cb = std::tolower(*pb);
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
}

int32_t RoundDiv10(int32_t value) { return value / 10 + (value % 10 >= 5 ? 1 : 0); }

int CopyText(const char *src, int32_t size, char *dst) {
  if (src == nullptr || dst == nullptr || size <= 0) return 0;
  strncpy(dst, src, static_cast<size_t>(size) - 1);
  dst[size - 1] = '\0';
  return 0;
}

void *StubReturnArg(void *arg) { return arg; }

int StubReturnZero() { return 0; }

int StubReturnZeroEx(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }

}  // namespace ns_RirIRE
