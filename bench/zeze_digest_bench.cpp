// Requests per second of ZEZE GET requests sent through CZezeBase with the
// device's Digest nonce cached (one round trip each, kept connection),
// against references made in the same run on the same server:
//   libcurl  one easy handle reused for every request: its connection kept
//            alive and CURLAUTH_DIGEST, so libcurl answers the challenge once
//            and re-uses the nonce (nc counting up) as the SDK does. This is
//            the fair reference.
//   fresh    a fresh handle per request asking for a close, answering every
//            Digest challenge anew (what a `curl --digest` loop does).
//   floor    the leanest client there is: one kept socket, the SDK's Digest
//            line (cached nonce, nc 1, a fresh client nonce), one send and the
//            reads a reply needs, nothing parsed beyond the status line and
//            Content-Length. What the server allows any client at most, the
//            bound the SDK is measured against.
//
//   zeze_digest_bench --port N [--host 127.0.0.1] [--path /ZEZE/V1.0/System/DeviceInfo]
//                     [--user admin] [--password admin123] [--realm R]
//                     [--count 10000] [--mode sdk|libcurl|fresh|floor|both]
//
// Prints one line per measured client:
//   <client> requests=<n> failures=<n> seconds=<s> rps=<r> cpu_us=<c>
// where cpu_us is the process's CPU time (user and system, every thread) per
// request over the measured loop, and, with --mode both (sdk then libcurl), "ratio
// sdk/libcurl=<x>". Exit code 1 when any request failed or the server could not be reached.
#include <cJSON.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdk/base/login_info.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "wire/http_auth.h"

namespace {

struct Options {
  std::string host = "127.0.0.1";
  unsigned port = 0;
  std::string path = "/ZEZE/V1.0/System/DeviceInfo";
  std::string user = "admin";
  std::string password = "admin123";
  std::string realm;
  long count = 10000;
  std::string mode = "both";
};

struct Result {
  long requests = 0;
  long failures = 0;
  double seconds = 0;
  double cpuSeconds = 0;
  double rps() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
  double cpuMicros() const {
    return requests > 0 ? cpuSeconds * 1e6 / static_cast<double>(requests) : 0;
  }
};

void usage() {
  std::fprintf(stderr,
               "usage: zeze_digest_bench --port N [--host H] [--path P] [--user U]\n"
               "       [--password P] [--realm R] [--count N]\n"
               "       [--mode sdk|libcurl|fresh|floor|both]\n");
}

bool parseArgs(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char *v = argv[++i];
    if (a == "--host")
      o.host = v;
    else if (a == "--port")
      o.port = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    else if (a == "--path")
      o.path = v;
    else if (a == "--user")
      o.user = v;
    else if (a == "--password")
      o.password = v;
    else if (a == "--realm")
      o.realm = v;
    else if (a == "--count")
      o.count = std::strtol(v, nullptr, 10);
    else if (a == "--mode")
      o.mode = v;
    else
      return false;
  }
  return o.port > 0 && o.port < 65536 && o.count > 0 &&
         (o.mode == "sdk" || o.mode == "libcurl" || o.mode == "fresh" || o.mode == "floor" ||
          o.mode == "both");
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the whole process so far, every thread's.
double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall and CPU time of one measured loop.
class Stopwatch {
 public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(processCpuSeconds()) {}
  void stop(Result &r) const {
    r.seconds = since(wall_);
    r.cpuSeconds = processCpuSeconds() - cpu_;
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

// One ZEZE GET through the request layer; 0 on success.
int sdkRequest(ns_RirIRE::CZezeBase &base, const std::string &path) {
  ns_RirIRE::CZezeReply reply;
  return base.zezeGetByHeader(path, reply);
}

bool runSdk(const Options &o, Result &r) {
  ns_RirIRE::CZezeDigestCache cache;
  ns_RirIRE::CZezeBase base;
  base.init(&cache);
  ns_RirIRE::CLoginInfo info;
  info.m_strServerIP = o.host;
  info.m_dwPort = o.port;
  info.m_strUserName = o.user;
  info.m_strPassword = o.password;
  info.m_strRealm = o.realm;
  info.m_enLoginProto = 1;
  base.setLoginInfo(info);

  // The first request meets the challenge and fills the device's cache.
  const int first = sdkRequest(base, o.path);
  if (first != 0) {
    std::fprintf(stderr, "sdk: first request failed with %d\n", first);
    return false;
  }
  if (cache.m_szNonce[0] == '\0') {
    std::fprintf(stderr, "sdk: no nonce cached after the first request\n");
    return false;
  }
  const Stopwatch watch;
  for (long i = 0; i < o.count; ++i) {
    if (sdkRequest(base, o.path) != 0) ++r.failures;
    ++r.requests;
  }
  watch.stop(r);
  return true;
}

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

// A fresh handle per request, as a `curl --digest` command does: an
// unauthenticated first attempt, the challenge, the answer.
int freshRequest(const std::string &url, const std::string &userpwd) {
  CURL *h = curl_easy_init();
  if (!h) return -1;
  curl_slist *hdrs = curl_slist_append(nullptr, "Connection: close");
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
  curl_easy_setopt(h, CURLOPT_USERPWD, userpwd.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, hdrs);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
  long status = 0;
  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  curl_slist_free_all(hdrs);
  return rc == CURLE_OK && status == 200 ? 0 : -1;
}

bool runFresh(const Options &o, Result &r) {
  const std::string url = "http://" + o.host + ":" + std::to_string(o.port) + o.path;
  const std::string userpwd = o.user + ":" + o.password;
  if (freshRequest(url, userpwd) != 0) {
    std::fprintf(stderr, "fresh: first request failed\n");
    return false;
  }
  const Stopwatch watch;
  for (long i = 0; i < o.count; ++i) {
    if (freshRequest(url, userpwd) != 0) ++r.failures;
    ++r.requests;
  }
  watch.stop(r);
  return true;
}

// One easy handle for every request: libcurl keeps its connection and, with
// CURLAUTH_DIGEST, its Digest state, so after the first challenge it answers
// each request with the cached nonce and the next nc.
int keptRequest(CURL *h) {
  long status = 0;
  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return rc == CURLE_OK && status == 200 ? 0 : -1;
}

bool runLibcurl(const Options &o, Result &r) {
  const std::string url = "http://" + o.host + ":" + std::to_string(o.port) + o.path;
  const std::string userpwd = o.user + ":" + o.password;
  CURL *h = curl_easy_init();
  if (!h) return false;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
  curl_easy_setopt(h, CURLOPT_USERPWD, userpwd.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  // The first request meets the challenge, as the SDK's does.
  bool ok = keptRequest(h) == 0;
  if (!ok) std::fprintf(stderr, "libcurl: first request failed\n");
  if (ok) {
    const Stopwatch watch;
    for (long i = 0; i < o.count; ++i) {
      if (keptRequest(h) != 0) ++r.failures;
      ++r.requests;
    }
    watch.stop(r);
    long connects = 0;
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    if (connects != 0) std::fprintf(stderr, "libcurl: the last request opened a connection\n");
  }
  curl_easy_cleanup(h);
  return ok;
}

// ---- the floor: a bare socket client ----

// One kept IPv4 connection; the reply of one request read whole.
class BareClient {
 public:
  ~BareClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool open(const std::string &host, unsigned port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) return false;
    if (::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return false;
    const int one = 1;
    return setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
  }
  // Sends `request` in one write and reads one reply with a Content-Length
  // body; the HTTP status, or -1.
  long exchange(const std::string &request, std::string &head) {
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
      return -1;
    size_t got = 0;
    size_t headEnd = std::string::npos;
    size_t total = 0;
    for (;;) {
      const ssize_t n = ::recv(fd_, buf_ + got, sizeof buf_ - 1 - got, 0);
      if (n <= 0) return -1;
      got += static_cast<size_t>(n);
      buf_[got] = '\0';
      if (headEnd == std::string::npos) {
        const char *end = std::strstr(buf_, "\r\n\r\n");
        if (!end) {
          if (got >= sizeof buf_ - 1) return -1;
          continue;
        }
        headEnd = static_cast<size_t>(end - buf_) + 4;
        const char *length = strcasestr(buf_, "\r\nContent-Length:");
        if (!length || length > end) return -1;
        total = headEnd + std::strtoul(length + 17, nullptr, 10);
        if (total >= sizeof buf_) return -1;
      }
      if (got >= total) break;
    }
    if (got != total || std::strncmp(buf_, "HTTP/1.1 ", 9) != 0) return -1;
    head.assign(buf_, headEnd);
    return std::strtol(buf_ + 9, nullptr, 10);
  }

 private:
  int fd_ = -1;
  char buf_[64 * 1024];
};

std::string bareRequest(const Options &o, const std::string &authorization) {
  std::string r = "GET " + o.path + " HTTP/1.1\r\nHost: " + o.host + ":" + std::to_string(o.port) +
                  "\r\nAccept: */*\r\nContent-Type: application/json\r\n";
  if (!authorization.empty()) r += authorization + "\r\n";
  return r + "\r\n";
}

bool runFloor(const Options &o, Result &r) {
  BareClient client;
  if (!client.open(o.host, o.port)) {
    std::fprintf(stderr, "floor: no connection\n");
    return false;
  }
  // The first request meets the challenge, as the others' do.
  std::string head;
  if (client.exchange(bareRequest(o, ""), head) != 401) {
    std::fprintf(stderr, "floor: no challenge\n");
    return false;
  }
  const size_t at = head.find("WWW-Authenticate:");
  ns_RirIRE::DigestChallenge ch;
  if (at == std::string::npos ||
      !ns_RirIRE::parseDigestChallenge(head.substr(at, head.find("\r\n", at) - at), ch)) {
    std::fprintf(stderr, "floor: no Digest challenge\n");
    return false;
  }
  const auto line = [&] {
    return ns_RirIRE::buildDigestAuthorization(ch, o.user, o.password, "GET", o.path,
                                               ns_RirIRE::makeDigestCnonce(), 1);
  };
  if (client.exchange(bareRequest(o, line()), head) != 200) {
    std::fprintf(stderr, "floor: the answer was refused\n");
    return false;
  }
  const Stopwatch watch;
  for (long i = 0; i < o.count; ++i) {
    if (client.exchange(bareRequest(o, line()), head) != 200) ++r.failures;
    ++r.requests;
  }
  watch.stop(r);
  return true;
}

void print(const char *name, const Result &r) {
  std::printf("%s requests=%ld failures=%ld seconds=%.3f rps=%.1f cpu_us=%.1f\n", name, r.requests,
              r.failures, r.seconds, r.rps(), r.cpuMicros());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    usage();
    return 2;
  }
  curl_global_init(CURL_GLOBAL_ALL);
  bool ok = true;
  Result sdk, ref;
  if (o.mode == "sdk" || o.mode == "both") {
    ok = runSdk(o, sdk) && ok;
    if (ok) print("sdk_cached_nonce", sdk);
  }
  if (ok && (o.mode == "libcurl" || o.mode == "both")) {
    ok = runLibcurl(o, ref) && ok;
    if (ok) print("libcurl_kept_digest", ref);
  }
  if (ok && o.mode == "fresh") {
    ok = runFresh(o, ref) && ok;
    if (ok) print("libcurl_fresh_digest", ref);
  }
  if (ok && o.mode == "floor") {
    ok = runFloor(o, ref) && ok;
    if (ok) print("bare_socket_floor", ref);
  }
  if (ok && o.mode == "both" && ref.rps() > 0)
    std::printf("ratio sdk/libcurl=%.2f\n", sdk.rps() / ref.rps());
  curl_global_cleanup();
  return ok && sdk.failures == 0 && ref.failures == 0 ? 0 : 1;
}
