#include "vextal/base/sdk_convert.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_runtime.h"

namespace vextal {

namespace {
struct CodePair {
  int from;
  int to;
};

constexpr CodePair kPlayer[] = {{0, 0},     {2, 5},     {3, 12},    {257, 407}, {258, 401},
                                {259, 400}, {513, 402}, {514, 405}, {517, 406}, {520, 408}};

constexpr CodePair kDevice[] = {
    {50002, 16},  {50100, 28},  {50101, 29},  {50102, 30},  {50103, 31},  {50300, 150},
    {50301, 151}, {50399, 152}, {50401, 250}, {50403, 251}, {50404, 252}, {50500, 300},
    {50501, 301}, {50502, 302}, {50503, 303}, {50504, 304}, {50505, 305}, {50506, 306},
    {50507, 307}, {50508, 308}, {50800, 103}, {50801, 101}, {50802, 104}, {50803, 105},
    {50804, 106}, {50805, 107}, {50806, 102}, {50900, 350}, {50901, 351}, {50902, 352},
    {50903, 354}, {50904, 353}};

constexpr CodePair kSoap[] = {
    {0, 0},     {259, 500}, {260, 501}, {261, 502}, {262, 108},  {263, 104}, {358, 5},   {359, 7},
    {360, 3},   {361, 503}, {362, 504}, {363, 8},   {456, 801},  {457, 105}, {458, 106}, {459, 104},
    {460, 101}, {466, 25},  {467, 26},  {468, 9},   {471, 18},   {472, 19},  {473, 507}, {507, 515},
    {557, 355}, {558, 516}, {612, 310}, {614, 311}, {618, 312},  {626, 313}, {657, 407}, {658, 400},
    {659, 401}, {660, 402}, {662, 404}, {682, 424}, {50301, 151}};

template <size_t N>
int translate(const CodePair (&table)[N], int code) {
  for (const auto &p : table)
    if (p.from == code) return p.to;
  return 1;
}
}  // namespace

int SDK_PlayerErrToSdk(int code) { return translate(kPlayer, code); }
int SDK_DevErrToSdk(int code) { return translate(kDevice, code); }
int SDK_SoapErrToSdk(int code) { return translate(kSoap, code); }

int64_t SDK_GetLocalIP(const char *devAddr, uint16_t port) {
  if (devAddr == nullptr) return -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *res = nullptr;
  if (getaddrinfo(devAddr, nullptr, &hints, &res) != 0 || res == nullptr) {
    VX_LOG(3, "getaddrinfo error");
    return -1;
  }
  int fd = socket(res->ai_family, res->ai_socktype | SOCK_CLOEXEC, res->ai_protocol);
  if (fd < 0) {
    VX_LOG(fd, "%s", std::strerror(errno));
    freeaddrinfo(res);
    return -1;
  }
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_storage dst{};
  std::memcpy(&dst, res->ai_addr, res->ai_addrlen);
  socklen_t dstLen = res->ai_addrlen;
  if (res->ai_family == AF_INET) {
    reinterpret_cast<sockaddr_in *>(&dst)->sin_port = htons(port);
    VX_LOG(3, "sdk_client: connect ipv4");
  } else {
    reinterpret_cast<sockaddr_in6 *>(&dst)->sin6_port = htons(port);
    VX_LOG(3, "sdk_client: connect ipv6");
  }
  freeaddrinfo(res);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  bool connected = false;
  if (connect(fd, reinterpret_cast<sockaddr *>(&dst), dstLen) == 0) {
    connected = true;
  } else if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // No longer than what is left of a login's deadline (sdk_deadline.h).
    if (poll(&p, 1, static_cast<int>(SdkDeadline::clampMs(3000))) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
  }
  if (!connected) {
    VX_LOG(3, "connect failed");
    close(fd);
    return -1;
  }
  sockaddr_storage local{};
  socklen_t len = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len) != 0) {
    VX_LOG(3, "getsockname failed");
    close(fd);
    return -1;
  }
  close(fd);
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<uint8_t *>(&local) + 4, 4);
  return ntohl(word);
}

int SDK_DateToTime(const tagVEXTALTime &date, uint32_t *seconds, int utcFlag) {
  if (seconds == nullptr) return 5;
  std::tm tmv{};
  tmv.tm_year = static_cast<int>(date.dwYear) - 1900;
  tmv.tm_mon = static_cast<int>(date.dwMonth) - 1;
  tmv.tm_mday = static_cast<int>(date.dwDay);
  tmv.tm_hour = static_cast<int>(date.dwHour);
  tmv.tm_min = static_cast<int>(date.dwMinute);
  tmv.tm_sec = static_cast<int>(date.dwSecond);
  tmv.tm_isdst = -1;
  time_t t = mktime(&tmv);
  if (utcFlag == 1) {
    time_t now = time(nullptr);
    std::tm loc{}, utc{};
    localtime_r(&now, &loc);
    gmtime_r(&now, &utc);
    int d = 0;
    if (loc.tm_year != utc.tm_year)
      d = loc.tm_year > utc.tm_year ? 1 : -1;
    else if (loc.tm_mon != utc.tm_mon)
      d = loc.tm_mon > utc.tm_mon ? 1 : -1;
    else if (loc.tm_mday != utc.tm_mday)
      d = loc.tm_mday > utc.tm_mday ? 1 : -1;
    long offset = ((loc.tm_hour - utc.tm_hour + 24L * d) * 60 + loc.tm_min - utc.tm_min) * 60;
    t += offset;
  }
  *seconds = static_cast<uint32_t>(t);
  return 0;
}

int SDK_TimeToDate(uint32_t seconds, tagVEXTALTime *date, int utcFlag) {
  if (date == nullptr) return 5;
  time_t t = seconds;
  std::tm tmv{};
  if ((utcFlag == 1 ? gmtime_r(&t, &tmv) : localtime_r(&t, &tmv)) == nullptr) return 1;
  date->dwYear = static_cast<uint32_t>(tmv.tm_year + 1900);
  date->dwMonth = static_cast<uint32_t>(tmv.tm_mon + 1);
  date->dwDay = static_cast<uint32_t>(tmv.tm_mday);
  date->dwHour = static_cast<uint32_t>(tmv.tm_hour);
  date->dwMinute = static_cast<uint32_t>(tmv.tm_min);
  date->dwSecond = static_cast<uint32_t>(tmv.tm_sec);
  return 0;
}

std::string SDK_IPToText(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", v >> 24, (v >> 16) & 255, (v >> 8) & 255,
                v & 255);
  return text;
}

uint32_t SDK_TextToIP(const char *text) {
  if (text == nullptr) return 0;
  uint32_t value = 0;
  uint32_t part = 0;
  for (const char *p = text; *p; ++p) {
    if (*p == '.') {
      value = value * 256 + part;
      part = 0;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      part = part * 10 + static_cast<uint32_t>(*p - '0');
    }
  }
  return *text ? value * 256 + part : 0;
}

// Works on its own copy: callers keep their text.
uint32_t SDK_TextToNetIP(const char *text) {
  if (text == nullptr || *text == 0) return 0;
  uint32_t value = 0;
  int shift = 0;
  uint32_t part = 0;
  for (const char *p = text;; ++p) {
    if (*p == '.' || *p == 0) {
      if (shift < 32) value |= (part & 255) << shift;
      shift += 8;
      part = 0;
      if (*p == 0) break;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      part = part * 10 + static_cast<uint32_t>(*p - '0');
    }
  }
  return value;
}

uint32_t SDK_VersionToNumber(const char *text) {
  if (text == nullptr) return 0;
  unsigned n = 0, m = 0;
  int got = std::sscanf(text, "%*[^0-9]%u%*[^0-9]%u", &n, &m);
  if (got == 2) return n * 100 + m;
  if (got == 1) return n;
  return 0;
}

}  // namespace vextal
