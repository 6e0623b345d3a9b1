// The floor of a live start: the least any RTSP client must do before it can
// show a stream's first picture, timed on the same camera as the other sides
// of bench/run_live_start.sh. Plain blocking sockets, one connection,
// nothing but DESCRIBE, the Digest answer, SETUP of each track asked for,
// PLAY, then interleaved frames until the first key frame's last packet (its
// RTP marker); no decoding, no thread, no buffering.
//
//   live_start_floor URL video|audio STREAMS ROUNDS
//   live_start_floor ask HOST PORT USER CHANNEL STREAM video|audio STREAMS ROUNDS
//
// URL is rtsp://USER:PASSWORD@HOST:PORT/PATH (user and password
// percent-encoded); "audio" also sets up the audio track, as a viewer that
// plays sound does, "video" only the video track. STREAMS clients start at
// once, each on a thread of its own.
//
// The "ask" form is the floor of a client that, like ours, is not handed the
// stream's URL: it first asks the ZEZE device at HOST:PORT for CHANNEL's
// STREAM the plainest way (one blocking HTTP GET of its LiveStreamURL on a
// socket of its own, the Digest answer on the same connection when the
// device challenges, the password from TALVEX_PASSWORD), then takes the URL
// and the stream credentials of the answer through the same RTSP steps. Its
// steps line starts with address=.. (the answer read). Prints per round
//   round=R streams=N ok=K mean_ms=X max_ms=Y
// with, for one stream, the round's steps from the start, in ms
//   steps [address=..] connect=.. describe_401=.. describe=.. setup_video=.. [setup_audio=..]
//         play=.. first_rtp=.. first_key=.. picture=..
// and last the summary line of the other start benches
//   streams=N rounds=R median_mean_ms=X median_max_ms=Y failures=F
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/md5.h>
}

#include "bench_round_times.h"

namespace live_start_floor {

using Clock = std::chrono::steady_clock;

// Longest RTSP head or SDP body taken from the camera.
constexpr size_t kMaxMessage = 64 * 1024;

std::string percentDecode(const std::string &s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct Target {
  std::string user, password, host, port, url;  // url without the credentials
};

bool splitUrl(const std::string &full, Target &t) {
  const std::string scheme = "rtsp://";
  if (full.compare(0, scheme.size(), scheme) != 0) return false;
  std::string rest = full.substr(scheme.size());
  const size_t at = rest.find('@');
  if (at != std::string::npos) {
    const std::string cred = rest.substr(0, at);
    const size_t colon = cred.find(':');
    t.user = percentDecode(cred.substr(0, colon));
    if (colon != std::string::npos) t.password = percentDecode(cred.substr(colon + 1));
    rest = rest.substr(at + 1);
  }
  const size_t slash = rest.find('/');
  const std::string hostPort = rest.substr(0, slash);
  const size_t colon = hostPort.rfind(':');
  t.host = hostPort.substr(0, colon);
  t.port = colon == std::string::npos ? "554" : hostPort.substr(colon + 1);
  t.url = scheme + rest;
  return true;
}

std::string md5Hex(const std::string &s) {
  uint8_t d[16];
  av_md5_sum(d, reinterpret_cast<const uint8_t *>(s.data()), static_cast<int>(s.size()));
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
  return std::string(hex, 32);
}

// One parameter of a Digest challenge ("" when absent).
std::string challengeParam(const std::string &header, const std::string &name) {
  size_t pos = 0;
  while ((pos = header.find(name + "=", pos)) != std::string::npos) {
    const bool starts = pos == 0 || header[pos - 1] == ' ' || header[pos - 1] == ',';
    pos += name.size() + 1;
    if (!starts) continue;
    if (pos < header.size() && header[pos] == '"') {
      const size_t end = header.find('"', pos + 1);
      return header.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    }
    const size_t end = header.find_first_of(", \r", pos);
    return header.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  }
  return "";
}

struct Reply {
  int status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
};

class Client {
 public:
  // `http`: HTTP/1.1 requests (with Host, without CSeq) instead of RTSP.
  explicit Client(const Target &t, bool http = false) : t_(t), http_(http) {}
  ~Client() {
    if (fd_ >= 0) close(fd_);
  }

  bool connectTcp() {
    addrinfo hints{}, *res = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(t_.host.c_str(), t_.port.c_str(), &hints, &res) != 0) return false;
    fd_ = socket(res->ai_family, SOCK_STREAM, 0);
    const bool ok = fd_ >= 0 && connect(fd_, res->ai_addr, res->ai_addrlen) == 0;
    freeaddrinfo(res);
    if (!ok) return false;
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval tv{20, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return true;
  }

  // One request and its reply; a 401 is answered by the caller.
  bool exchange(const std::string &method, const std::string &uri, const std::string &extra,
                Reply &reply) {
    std::string req =
        http_ ? method + " " + uri + " HTTP/1.1\r\nHost: " + t_.host + ":" + t_.port + "\r\n"
              : method + " " + uri + " RTSP/1.0\r\nCSeq: " + std::to_string(++cseq_) + "\r\n";
    if (!realm_.empty()) req += authorization(method, uri);
    if (!session_.empty()) req += "Session: " + session_ + "\r\n";
    req += extra + "\r\n";
    if (send(fd_, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size()))
      return false;
    return readReply(reply);
  }

  bool digestFrom(const Reply &r) {
    auto it = r.headers.find("www-authenticate");
    if (it == r.headers.end() || it->second.compare(0, 6, "Digest") != 0) return false;
    realm_ = challengeParam(it->second, "realm");
    nonce_ = challengeParam(it->second, "nonce");
    qop_ = challengeParam(it->second, "qop").find("auth") != std::string::npos ? "auth" : "";
    return !realm_.empty() && !nonce_.empty();
  }

  void keepSession(const Reply &r) {
    auto it = r.headers.find("session");
    if (it != r.headers.end()) session_ = it->second.substr(0, it->second.find(';'));
  }

  // Reads interleaved frames (skipping anything else) into `payload`; the
  // channel, or -1 on a closed or failed connection.
  int readFrame(std::string &payload) {
    for (;;) {
      uint8_t c = 0;
      if (!take(&c, 1)) return -1;
      if (c != '$') continue;
      uint8_t head[3];
      if (!take(head, 3)) return -1;
      const size_t len = (static_cast<size_t>(head[1]) << 8) | head[2];
      payload.resize(len);
      if (len > 0 && !take(reinterpret_cast<uint8_t *>(payload.data()), len)) return -1;
      return head[0];
    }
  }

 private:
  std::string authorization(const std::string &method, const std::string &uri) {
    const std::string ha1 = md5Hex(t_.user + ":" + realm_ + ":" + t_.password);
    const std::string ha2 = md5Hex(method + ":" + uri);
    std::string h = "Authorization: Digest username=\"" + t_.user + "\", realm=\"" + realm_ +
                    "\", nonce=\"" + nonce_ + "\", uri=\"" + uri + "\", ";
    if (qop_.empty()) {
      h += "response=\"" + md5Hex(ha1 + ":" + nonce_ + ":" + ha2) + "\"";
    } else {
      char nc[9];
      std::snprintf(nc, sizeof nc, "%08x", ++nc_);
      const std::string cnonce = "0a4f113b";
      h += "qop=auth, nc=" + std::string(nc) + ", cnonce=\"" + cnonce + "\", response=\"" +
           md5Hex(ha1 + ":" + nonce_ + ":" + nc + ":" + cnonce + ":auth:" + ha2) + "\"";
    }
    return h + "\r\n";
  }

  bool take(uint8_t *out, size_t n) {
    while (n > 0) {
      if (pos_ == buf_.size()) {
        buf_.resize(64 * 1024);
        const ssize_t got = recv(fd_, buf_.data(), buf_.size(), 0);
        if (got <= 0) return false;
        buf_.resize(static_cast<size_t>(got));
        pos_ = 0;
      }
      const size_t k = std::min(n, buf_.size() - pos_);
      std::memcpy(out, buf_.data() + pos_, k);
      pos_ += k;
      out += k;
      n -= k;
    }
    return true;
  }

  bool readReply(Reply &r) {
    std::string head;
    uint8_t c = 0;
    // Interleaved frames may come before a reply: they are skipped.
    while (head.empty()) {
      if (!take(&c, 1)) return false;
      if (c == '$') {
        uint8_t h[3];
        if (!take(h, 3)) return false;
        std::string skip((static_cast<size_t>(h[1]) << 8) | h[2], '\0');
        if (!skip.empty() && !take(reinterpret_cast<uint8_t *>(skip.data()), skip.size()))
          return false;
        continue;
      }
      head += static_cast<char>(c);
    }
    while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
      if (head.size() > kMaxMessage || !take(&c, 1)) return false;
      head += static_cast<char>(c);
    }
    if (std::sscanf(head.c_str(), http_ ? "HTTP/1.%*d %d" : "RTSP/1.0 %d", &r.status) != 1)
      return false;
    size_t line = head.find("\r\n") + 2;
    while (line < head.size() - 2) {
      const size_t end = head.find("\r\n", line);
      const std::string l = head.substr(line, end - line);
      const size_t colon = l.find(':');
      if (colon != std::string::npos) {
        std::string name = l.substr(0, colon);
        for (char &ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const size_t value = l.find_first_not_of(' ', colon + 1);
        r.headers[name] = value == std::string::npos ? "" : l.substr(value);
      }
      line = end + 2;
    }
    auto it = r.headers.find("content-length");
    if (it != r.headers.end()) {
      const long len = std::strtol(it->second.c_str(), nullptr, 10);
      if (len < 0 || static_cast<size_t>(len) > kMaxMessage) return false;
      r.body.resize(static_cast<size_t>(len));
      if (len > 0 && !take(reinterpret_cast<uint8_t *>(r.body.data()), r.body.size())) return false;
    }
    return true;
  }

  Target t_;
  bool http_ = false;
  int fd_ = -1;
  int cseq_ = 0;
  unsigned nc_ = 0;
  std::string realm_, nonce_, qop_, session_;
  std::string buf_;
  size_t pos_ = 0;
};

// The control URLs of the SDP's video and audio tracks ("" when absent).
void trackUrls(const std::string &sdp, const std::string &base, std::string &video,
               std::string &audio) {
  std::string media;
  size_t line = 0;
  while (line < sdp.size()) {
    size_t end = sdp.find('\n', line);
    if (end == std::string::npos) end = sdp.size();
    std::string l = sdp.substr(line, end - line);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.compare(0, 2, "m=") == 0) media = l.substr(2, l.find(' ') - 2);
    if (l.compare(0, 10, "a=control:") == 0 && !media.empty()) {
      std::string c = l.substr(10);
      if (c.compare(0, 7, "rtsp://") != 0)
        c = base + (!base.empty() && base.back() == '/' ? "" : "/") + c;
      if (media == "video" && video.empty()) video = c;
      if (media == "audio" && audio.empty()) audio = c;
    }
    line = end + 1;
  }
}

// The NAL unit type an H.264 RTP payload starts (the inner type of a
// fragment or of an aggregate's first unit), or -1.
int nalType(const std::string &rtp, bool &fragmentStart) {
  fragmentStart = true;
  if (rtp.size() < 13) return -1;
  size_t off = 12 + 4 * (static_cast<uint8_t>(rtp[0]) & 0x0F);
  if (static_cast<uint8_t>(rtp[0]) & 0x10) {  // extension header
    if (rtp.size() < off + 4) return -1;
    off += 4 + 4 * ((static_cast<size_t>(static_cast<uint8_t>(rtp[off + 2])) << 8) |
                    static_cast<uint8_t>(rtp[off + 3]));
  }
  if (rtp.size() <= off) return -1;
  const int type = static_cast<uint8_t>(rtp[off]) & 0x1F;
  if (type == 28 && rtp.size() > off + 1) {  // FU-A
    fragmentStart = (static_cast<uint8_t>(rtp[off + 1]) & 0x80) != 0;
    return static_cast<uint8_t>(rtp[off + 1]) & 0x1F;
  }
  if (type == 24) {  // STAP-A: is there an IDR inside?
    size_t p = off + 1;
    int found = -1;
    while (p + 2 < rtp.size()) {
      const size_t len = (static_cast<size_t>(static_cast<uint8_t>(rtp[p])) << 8) |
                         static_cast<uint8_t>(rtp[p + 1]);
      if (p + 2 + len > rtp.size() || len == 0) break;
      const int inner = static_cast<uint8_t>(rtp[p + 2]) & 0x1F;
      if (inner == 5 || found < 0) found = inner;
      p += 2 + len;
    }
    return found;
  }
  return type;
}

struct Steps {
  double address = -1, connect = -1, describe401 = -1, describe = -1, setupVideo = -1,
         setupAudio = -1, play = -1, firstRtp = -1, firstKey = -1, picture = -1;
};

// A JSON string member of `body` ("" when absent), its escapes undone.
std::string jsonText(const std::string &body, const std::string &name) {
  size_t pos = body.find("\"" + name + "\"");
  if (pos == std::string::npos) return "";
  pos = body.find(':', pos + name.size() + 2);
  if (pos == std::string::npos) return "";
  pos = body.find('"', pos);
  if (pos == std::string::npos) return "";
  std::string out;
  for (size_t i = pos + 1; i < body.size() && body[i] != '"'; ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) ++i;
    out += body[i];
  }
  return out;
}

// Where the "ask" form asks for the stream.
struct Device {
  Target http;  // host, port, user, password
  int channel = 1, stream = 0;
};

// The stream's URL and credentials, asked of the device: one GET, its
// Digest answer when challenged. False on any failure.
bool askAddress(const Device &d, Target &out) {
  Client c(d.http, true);
  if (!c.connectTcp()) return false;
  // The live view's own request: RTP inside the RTSP connection.
  const std::string path = "/ZEZE/V1.0/Channels/" + std::to_string(d.channel) +
                           "/Media/Video/Streams/" + std::to_string(d.stream) +
                           "/LiveStreamURL?TransType=1&TransProtocol=0";
  Reply r;
  if (!c.exchange("GET", path, "", r)) return false;
  if (r.status == 401) {
    if (!c.digestFrom(r)) return false;
    r = Reply{};
    if (!c.exchange("GET", path, "", r)) return false;
  }
  if (r.status != 200) return false;
  const std::string url = jsonText(r.body, "URL");
  if (!splitUrl(url, out)) return false;
  out.user = jsonText(r.body, "LoginName");
  out.password = jsonText(r.body, "PIN");
  return true;
}

// One start; the time to the first key frame's last packet in ms, or -1.
// With `device`, the stream's address is asked of it first.
double startOne(const Target &handed, const Device *device, bool withAudio, std::latch &go,
                Steps &s) {
  go.arrive_and_wait();
  const auto t0 = Clock::now();
  auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  Target asked;
  if (device != nullptr) {
    if (!askAddress(*device, asked)) return -1;
    s.address = since();
  }
  const Target &t = device != nullptr ? asked : handed;
  Client c(t);
  if (!c.connectTcp()) return -1;
  s.connect = since();
  Reply r;
  const std::string accept = "Accept: application/sdp\r\n";
  if (!c.exchange("DESCRIBE", t.url, accept, r)) return -1;
  if (r.status == 401) {
    s.describe401 = since();
    if (!c.digestFrom(r)) return -1;
    r = Reply{};
    if (!c.exchange("DESCRIBE", t.url, accept, r)) return -1;
  }
  if (r.status != 200) return -1;
  s.describe = since();
  auto base = r.headers.find("content-base");
  std::string video, audio;
  trackUrls(r.body, base != r.headers.end() ? base->second : t.url, video, audio);
  if (video.empty()) return -1;
  r = Reply{};
  if (!c.exchange("SETUP", video, "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n", r) ||
      r.status != 200)
    return -1;
  s.setupVideo = since();
  c.keepSession(r);
  if (withAudio && !audio.empty()) {
    r = Reply{};
    if (!c.exchange("SETUP", audio, "Transport: RTP/AVP/TCP;unicast;interleaved=2-3\r\n", r) ||
        r.status != 200)
      return -1;
    s.setupAudio = since();
  }
  r = Reply{};
  if (!c.exchange("PLAY", t.url, "Range: npt=0.000-\r\n", r) || r.status != 200) return -1;
  s.play = since();
  std::string pkt;
  bool inKey = false;
  uint32_t keyStamp = 0;
  while (since() < 20000) {
    const int ch = c.readFrame(pkt);
    if (ch < 0) return -1;
    if (s.firstRtp < 0) s.firstRtp = since();
    if (ch != 0 || pkt.size() < 12) continue;
    const uint32_t stamp = (static_cast<uint32_t>(static_cast<uint8_t>(pkt[4])) << 24) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(pkt[5])) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(pkt[6])) << 8) |
                           static_cast<uint8_t>(pkt[7]);
    bool start = true;
    const int type = nalType(pkt, start);
    if (!inKey && type == 5 && start) {
      inKey = true;
      keyStamp = stamp;
      s.firstKey = since();
    }
    const bool marker = (static_cast<uint8_t>(pkt[1]) & 0x80) != 0;
    if (inKey && stamp == keyStamp && marker) {
      s.picture = since();
      return s.picture;
    }
  }
  return -1;
}

}  // namespace live_start_floor

int main(int argc, char **argv) {
  using namespace live_start_floor;
  const bool ask = argc == 10 && std::strcmp(argv[1], "ask") == 0;
  // The arguments after the stream's own: video|audio STREAMS ROUNDS.
  char **rest = argv + (ask ? 7 : 2);
  if ((argc != 5 && !ask) ||
      (std::strcmp(rest[0], "video") != 0 && std::strcmp(rest[0], "audio") != 0)) {
    std::fprintf(stderr,
                 "usage: %s URL video|audio STREAMS ROUNDS\n"
                 "       %s ask HOST PORT USER CHANNEL STREAM video|audio STREAMS ROUNDS\n"
                 "       (the device's password from TALVEX_PASSWORD)\n",
                 argv[0], argv[0]);
    return 2;
  }
  Target t;
  Device device;
  if (ask) {
    const char *password = std::getenv("TALVEX_PASSWORD");
    if (password == nullptr) {
      std::fprintf(stderr, "TALVEX_PASSWORD is not set\n");
      return 2;
    }
    device.http.host = argv[2];
    device.http.port = argv[3];
    device.http.user = argv[4];
    device.http.password = password;
    device.channel = std::atoi(argv[5]);
    device.stream = std::atoi(argv[6]);
  } else if (!splitUrl(argv[1], t)) {
    std::fprintf(stderr, "not an rtsp:// URL\n");
    return 2;
  }
  const bool withAudio = std::strcmp(rest[0], "audio") == 0;
  const int streams = std::clamp(std::atoi(rest[1]), 1, 128);
  const int rounds = std::clamp(std::atoi(rest[2]), 1, 1000);
  BenchRoundTimes times;
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ms(streams, -1);
    std::vector<Steps> steps(streams);
    std::latch go(streams);
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
      threads.emplace_back(
          [&, i] { ms[i] = startOne(t, ask ? &device : nullptr, withAudio, go, steps[i]); });
    }
    for (auto &th : threads) th.join();
    const BenchRoundTimes::Round round = times.add(ms);
    std::printf("round=%d streams=%d ok=%d mean_ms=%.1f max_ms=%.1f\n", r + 1, streams, round.ok,
                round.mean, round.worst);
    if (streams == 1) {
      const Steps &s = steps[0];
      std::printf("steps ");
      if (ask) std::printf("address=%.1f ", s.address);
      std::printf("connect=%.1f describe_401=%.1f describe=%.1f setup_video=%.1f", s.connect,
                  s.describe401, s.describe, s.setupVideo);
      if (withAudio) std::printf(" setup_audio=%.1f", s.setupAudio);
      std::printf(" play=%.1f first_rtp=%.1f first_key=%.1f picture=%.1f\n", s.play, s.firstRtp,
                  s.firstKey, s.picture);
    }
    std::fflush(stdout);
  }
  std::printf("streams=%d rounds=%d median_mean_ms=%.1f median_max_ms=%.1f failures=%d\n", streams,
              rounds, benchMedian(times.means), benchMedian(times.maxes), times.failures);
  return times.failures == 0 ? 0 : 1;
}
