// Live view from one camera channel over the flat TALVEX_ interface only:
// start the SDK, log in, list the channels, play one channel, save its first
// picture as a PPM image and a few seconds as MP4, then stop, log out and
// clean up. Every failure ends with the SDK's code and a non-zero exit.
//
//   liveview [options] ADDRESS USER CHANNEL
//
// The password comes from the environment (TALVEX_PASSWORD) or, on a
// terminal, from a prompt that does not echo; never from the command line,
// where every other user of the machine could read it.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "sdk/api/talvex_sdk_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// The SDK and the decoder libraries write their logs to the process's
// standard output and error; once the log file is set up, those descriptors
// point at it and the program's own lines go to these copies of the
// terminal's.
FILE *g_out = stdout;
FILE *g_err = stderr;

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct Options {
  std::string address;
  int port = 80;
  std::string user;
  int channel = 0;
  int stream = 0;         // 0 main stream
  int linkMode = 1;       // 1 RTSP over TCP, 0 UDP
  bool onvif = false;     // log in over ONVIF instead of ZEZE
  bool fastPlay = false;  // the device's stream address with FASTPLAY
  double seconds = 8;     // playing time after the first picture
  double recordSeconds = 4;
  bool recordLater = false;  // the recording asked for once the first picture is shown
  double firstPictureTimeout = 15;
  double stallTimeout = 5;  // no picture for this long: the stream is dead
  std::string picturePath = "liveview_first.ppm";
  std::string mp4Path = "liveview.mp4";
  std::string logPath = "liveview.log";  // "-": the libraries log to the terminal
};

void usage(FILE *out) {
  std::fprintf(out,
               "usage: liveview [options] ADDRESS USER CHANNEL\n"
               "  The password is read from TALVEX_PASSWORD or asked for on the terminal.\n"
               "  --port N           the device's HTTP port (default 80)\n"
               "  --stream N         stream of the channel (0 main, 1 sub; default 0)\n"
               "  --udp              RTP over UDP instead of RTSP-interleaved TCP\n"
               "  --onvif            log in over ONVIF (the device's ONVIF port)\n"
               "  --fastplay         play the address the device gives for the stream with\n"
               "                     one FASTPLAY request, as the app does for newer devices\n"
               "  --seconds S        how long to play after the first picture (default 8)\n"
               "  --record-seconds S how much to record to MP4 (default 4)\n"
               "  --record-later     start the recording once the first picture is shown,\n"
               "                     as a person pressing record while watching does\n"
               "  --timeout S        wait at most S for the first picture (default 15)\n"
               "  --picture FILE     first picture, PPM (default liveview_first.ppm)\n"
               "  --mp4 FILE         recording (default liveview.mp4)\n"
               "  --log FILE         where the SDK's own log goes (default liveview.log;\n"
               "                     - leaves it on the terminal)\n");
}

bool parseNumber(const char *text, double &out) {
  char *end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool parseInt(const char *text, int &out) {
  char *end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 65535 * 16) return false;
  out = static_cast<int>(v);
  return true;
}

// 0 parsed, otherwise the exit code (usage shown).
int parseArgs(int argc, char **argv, Options &o) {
  std::vector<const char *> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char *name) -> const char * {
      if (i + 1 >= argc) {
        std::fprintf(g_err, "liveview: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    const char *v = nullptr;
    bool ok = true;
    if (a == "-h" || a == "--help") {
      usage(stdout);
      std::exit(kExitOk);
    } else if (a == "--udp") {
      o.linkMode = 0;
    } else if (a == "--onvif") {
      o.onvif = true;
    } else if (a == "--fastplay") {
      o.fastPlay = true;
    } else if (a == "--record-later") {
      o.recordLater = true;
    } else if (a == "--port") {
      ok = (v = value("--port")) && parseInt(v, o.port) && o.port > 0 && o.port <= 65535;
    } else if (a == "--stream") {
      ok = (v = value("--stream")) && parseInt(v, o.stream);
    } else if (a == "--seconds") {
      ok = (v = value("--seconds")) && parseNumber(v, o.seconds) && o.seconds > 0;
    } else if (a == "--record-seconds") {
      ok = (v = value("--record-seconds")) && parseNumber(v, o.recordSeconds) &&
           o.recordSeconds >= 0;
    } else if (a == "--timeout") {
      ok = (v = value("--timeout")) && parseNumber(v, o.firstPictureTimeout) &&
           o.firstPictureTimeout > 0;
    } else if (a == "--picture") {
      ok = (v = value("--picture")) != nullptr;
      if (ok) o.picturePath = v;
    } else if (a == "--mp4") {
      ok = (v = value("--mp4")) != nullptr;
      if (ok) o.mp4Path = v;
    } else if (a == "--log") {
      ok = (v = value("--log")) != nullptr;
      if (ok) o.logPath = v;
    } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
      std::fprintf(g_err,
                   "liveview: a password on the command line is visible to every user of this "
                   "machine; set TALVEX_PASSWORD or let the program ask for it\n");
      return kExitUsage;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(g_err, "liveview: unknown option %s\n", a.c_str());
      ok = false;
    } else {
      positional.push_back(argv[i]);
    }
    if (!ok) {
      if (v != nullptr) std::fprintf(g_err, "liveview: bad value for %s: %s\n", a.c_str(), v);
      usage(g_err);
      return kExitUsage;
    }
  }
  if (positional.size() != 3) {
    usage(g_err);
    return kExitUsage;
  }
  o.address = positional[0];
  o.user = positional[1];
  if (!parseInt(positional[2], o.channel) || o.channel == 0) {
    std::fprintf(g_err, "liveview: bad channel %s (channels count from 1)\n", positional[2]);
    return kExitUsage;
  }
  if (o.address.empty() || o.address.size() >= 260 || o.user.size() >= 132) {
    std::fprintf(g_err, "liveview: address or user name too long\n");
    return kExitUsage;
  }
  if (o.recordSeconds > o.seconds) o.seconds = o.recordSeconds;
  return 0;
}

// The password from TALVEX_PASSWORD, or typed on the terminal without echo.
bool readPassword(std::string &out) {
  if (const char *env = std::getenv("TALVEX_PASSWORD")) {
    out = env;
    return true;
  }
  FILE *tty = std::fopen("/dev/tty", "r+");
  if (tty == nullptr) {
    std::fprintf(g_err, "liveview: no password: set TALVEX_PASSWORD (no terminal to ask on)\n");
    return false;
  }
  const int fd = fileno(tty);
  termios saved{};
  const bool isTerm = tcgetattr(fd, &saved) == 0;
  if (isTerm) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::fprintf(tty, "Password: ");
  std::fflush(tty);
  char buf[256] = {};
  const bool got = std::fgets(buf, sizeof buf, tty) != nullptr;
  if (isTerm) tcsetattr(fd, TCSAFLUSH, &saved);
  std::fprintf(tty, "\n");
  std::fclose(tty);
  if (!got) return false;
  buf[std::strcspn(buf, "\r\n")] = '\0';
  out = buf;
  std::memset(buf, 0, sizeof buf);
  return true;
}

// What the SDK's codes mean to someone at the keyboard; the code itself is
// always shown, and a code not listed still gets a hint.
constexpr int32_t kStreamAuthRefused = 11201;
constexpr int32_t kBasicRefused = 11220;
constexpr int32_t kChallengeUnusable = 11221;
constexpr int32_t kUndecodable = 1545;
const char *codeHint(int32_t code) {
  switch (code) {
    case 0: return "the SDK reported no fault";
    case -1: return "a local failure; the SDK's log names the step";
    case 102: return "invalid parameter";
    case 114: return "the device did not answer in time";
    case 200: return "no connection to the device";
    case 202: return "the device's answer is not one the SDK can read";
    case 203: return "the device does not serve this (a port of another kind?)";
    case 206: return "the device closed or reset the connection before its answer was whole";
    case 209: return "the device's answer is larger than an answer may be";
    case 207: return "the SDK could not start";
    case 1004: return "no local network port could be opened for the stream";
    case 2001: return "the camera's stream could not be opened: camera stopped or unreachable?";
    case 2003: return "the live view is no longer open";
    case 2004: return "the camera serves no more streams";
    case 2005: return "the camera refused both RTP over UDP and RTP over its RTSP connection";
    case 1539: return "the stream stopped, or brought no data within the time-out";
    case 2301: return "the camera refused the stream";
    case 101200: return "unknown or closed handle";
    case 401:
    case kStreamAuthRefused: return "wrong user name or password";
    case kBasicRefused:
      return "the device asks for Basic authentication, which would send the password in "
             "clear: not sent";
    case kChallengeUnusable:
      return "the device's authentication challenge cannot be read: password not sent";
    case 11202: return "the device refused the request";
    case 11203: return "the account has no permission for this";
    case 11211: return "login refused: wrong password, or the account is locked";
    case kUndecodable:
      return "the decoder cannot take the stream's pictures (profile, chroma format or bit "
             "depth): set the camera to 8-bit 4:2:0";
    default: return "see the SDK's log for the step that failed";
  }
}

std::string describeCode(int32_t code) {
  return "SDK code " + std::to_string(code) + " (" + codeHint(code) + ")";
}

// The SDK's code for a stream that went quiet: the last error if a call
// failed since `before` was read, else 0.
int32_t streamCode(int32_t before) {
  const int32_t now = TALVEX_GetLastError();
  return now == before ? 0 : now;
}

// The first exception the SDK reports for a play handle (a stream whose
// pictures cannot be decoded): the SDK's exception thread writes it, the
// main thread reads it.
struct StreamFault {
  std::mutex lock;
  void *play = nullptr;
  int32_t type = 0;
  int reports = 0;
};
StreamFault g_fault;

void onException(void * /*user*/, int32_t type, void * /*data*/, void * /*userData*/,
                 TALVEX_EXCEPTION_OUTPUT_INFO_S *out) {
  // Only a stream's reports name its play handle; a device's carry none.
  if (out == nullptr || out->pData == nullptr) return;
  std::lock_guard<std::mutex> hold(g_fault.lock);
  if (g_fault.reports++ == 0) {
    g_fault.play = out->pData;
    g_fault.type = type;
  }
}

// The exception type reported for `play`, or 0.
int32_t faultOf(void *play) {
  std::lock_guard<std::mutex> hold(g_fault.lock);
  return g_fault.play == play ? g_fault.type : 0;
}

// Shared between the SDK's picture thread and the main thread.
struct Viewer {
  std::atomic<int64_t> pictures{0};
  std::atomic<int64_t> firstPictureNs{0};  // steady clock, 0 before the first
  std::atomic<int64_t> lastPictureNs{0};
  std::atomic<int> width{0}, height{0};
  std::mutex firstLock;
  bool firstTaken = false;
  std::vector<uint8_t> firstRgb;  // packed RGB of the first picture
  int firstW = 0, firstH = 0;
};

uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// 4:2:0 planes to packed RGB (BT.601, limited range), as most cameras send.
void yuv420ToRgb(const tagTALVEXPictureDataV30 &p, std::vector<uint8_t> &rgb) {
  const int w = p.dwPicWidth, h = p.dwPicHeight;
  rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t *Y = p.pucData[0] + static_cast<ptrdiff_t>(y) * p.dwLineSize[0];
    const uint8_t *U = p.pucData[1] + static_cast<ptrdiff_t>(y / 2) * p.dwLineSize[1];
    const uint8_t *V = p.pucData[2] + static_cast<ptrdiff_t>(y / 2) * p.dwLineSize[2];
    uint8_t *out = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      const int c = 298 * (Y[x] - 16);
      const int d = U[x / 2] - 128;
      const int e = V[x / 2] - 128;
      out[3 * x + 0] = clamp8((c + 409 * e + 128) >> 8);
      out[3 * x + 1] = clamp8((c - 100 * d - 208 * e + 128) >> 8);
      out[3 * x + 2] = clamp8((c + 516 * d + 128) >> 8);
    }
  }
}

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

void onPicture(void * /*play*/, tagTALVEXPictureDataV30 *p, void *user) {
  auto *v = static_cast<Viewer *>(user);
  if (p == nullptr || p->dwPicWidth <= 0 || p->dwPicHeight <= 0) return;
  {
    std::lock_guard<std::mutex> lock(v->firstLock);
    // A hardware-decoded picture (type 2) carries no planes to copy.
    if (!v->firstTaken && p->dwPicType != 2 && p->pucData[0] && p->pucData[1] && p->pucData[2]) {
      yuv420ToRgb(*p, v->firstRgb);
      v->firstW = p->dwPicWidth;
      v->firstH = p->dwPicHeight;
      v->firstTaken = true;
    }
  }
  v->width = p->dwPicWidth;
  v->height = p->dwPicHeight;
  const int64_t now = nowNs();
  int64_t none = 0;
  v->firstPictureNs.compare_exchange_strong(none, now);
  v->lastPictureNs = now;
  ++v->pictures;
}

// True when an RTP payload starts a key frame: an H.264 IDR slice or
// parameter set, or an H.265 random-access picture or parameter set, alone,
// first in an aggregation packet or at the start of a fragmented unit.
//
// The payload type does not say which codec it is, so each header is read
// both ways. An H.265 header is two bytes, its second naming layer 0 and a
// temporal level of at least one (so 0x01 to 0x07) in a camera's stream;
// without that check, the H.264 header of every ordinary slice (0x41, 0x61)
// reads as an H.265 parameter set.
bool startsKeyFrame(const uint8_t *p, size_t n) {
  if (n < 3) return false;
  auto h264Key = [](int type) { return type == 5 || type == 7 || type == 8; };
  auto h265Key = [](int type) { return (type >= 16 && type <= 21) || (type >= 32 && type <= 34); };
  auto h265Head = [](const uint8_t *h) { return (h[0] & 0x81) == 0 && h[1] >= 1 && h[1] <= 7; };
  const int t264 = p[0] & 0x1F;
  if (h264Key(t264)) return true;
  if (t264 == 24 && n >= 4 && h264Key(p[3] & 0x1F)) return true;              // STAP-A
  if (t264 == 28 && (p[1] & 0x80) != 0 && h264Key(p[1] & 0x1F)) return true;  // FU-A start
  if (!h265Head(p)) return false;
  const int t265 = (p[0] >> 1) & 0x3F;
  if (h265Key(t265)) return true;
  if (t265 == 48 && n >= 6 && h265Head(p + 4) && h265Key((p[4] >> 1) & 0x3F)) return true;
  return t265 == 49 && (p[2] & 0x80) != 0 && h265Key(p[2] & 0x3F);  // fragment start
}

// Ends the recording once it holds the asked length of stream time. The
// thread that receives the stream hands every packet to the recording and
// then to this callback, so a packet that ends a picture (the RTP marker on
// the video's payload type) tells how far the recording reaches; the viewer
// stops the recording as soon as it is told, well before the next picture is
// due. Wall time would not do: the decoder's start-up delays the first
// picture, and under load packets arrive late and in bursts.
//
// The recording begins at the first key frame that comes once it was asked
// for, and the stream's time counts from that same key frame. The callback
// is set before the recording is asked for, so it sees key frames the
// recording cannot have (one that came just before, while the viewer's
// thread was between the two calls); and a key frame that comes while the
// ask is under way may or may not be in it. So the time counts only from a
// key frame wholly seen once the ask returned; one seen in part or wholly
// while the ask ran makes the viewer ask again (`unsure`).
struct RecordLimit {
  enum Phase { kNotAsked, kAsking, kAsked };
  int64_t limitTicks = 0;  // the asked seconds on the video's 90 kHz clock
  int videoPt = -1;        // the payload type whose key frame the time counts from
  uint32_t lastStamp = 0;  // the latest picture's
  int64_t heldTicks = 0;   // from the first key frame to the latest picture
  int64_t frameTicks = 0;  // the shortest step between two pictures
  Phase phase = kNotAsked;
  int asks = 0;         // each ask of the recording, counted from 1
  bool unsure = false;  // a key frame came while the ask was under way
  // The key frame whose last packet has not come yet, and the ask it began in.
  bool keyOpen = false;
  int keyPt = -1;
  uint32_t keyStamp = 0;
  int keyAsk = 0;
  Phase keyPhase = kNotAsked;
  std::mutex lock;
  std::condition_variable changed;
  bool reached = false;
  bool stopped = false;

  // Sleeps until `until`, until the recording holds the asked length or
  // until it must be asked for again.
  bool waitUntil(Clock::time_point until) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait_until(hold, until, [this] { return reached || unsure; });
    return reached;
  }
  // Before each call that starts (or stops and starts) the recording.
  void asking() {
    std::lock_guard<std::mutex> hold(lock);
    phase = kAsking;
    ++asks;
    unsure = false;
    videoPt = -1;
    heldTicks = 0;
    frameTicks = 0;
  }
  void asked() {
    std::lock_guard<std::mutex> hold(lock);
    phase = kAsked;
  }
  bool mustAskAgain() {
    std::lock_guard<std::mutex> hold(lock);
    return unsure;
  }
  void markStopped() {
    std::lock_guard<std::mutex> hold(lock);
    stopped = true;
    changed.notify_all();
  }
};

void onStreamData(void * /*play*/, uint8_t *p, int32_t len, int32_t type, void *user) {
  auto *limit = static_cast<RecordLimit *>(user);
  constexpr int32_t kRtpPacket = 3;
  if (type != kRtpPacket || p == nullptr || len < 12 || (p[0] >> 6) != 2) return;
  const size_t head = 12 + 4 * static_cast<size_t>(p[0] & 0x0F);
  if (static_cast<size_t>(len) <= head) return;
  const int pt = p[1] & 0x7F;
  const bool marker = (p[1] & 0x80) != 0;
  const uint32_t stamp =
      (uint32_t{p[4]} << 24) | (uint32_t{p[5]} << 16) | (uint32_t{p[6]} << 8) | p[7];
  std::lock_guard<std::mutex> hold(limit->lock);
  if (limit->stopped || limit->reached) return;
  if (limit->videoPt < 0) {
    // Video codecs have dynamic payload types. A key frame's packets share
    // its stamp; the fragments after the first carry no unit type of their
    // own.
    if (pt == limit->keyPt && stamp != limit->keyStamp) limit->keyOpen = false;
    const bool sameKey = limit->keyOpen && pt == limit->keyPt && stamp == limit->keyStamp;
    const bool keyUnit = pt >= 96 && startsKeyFrame(p + head, static_cast<size_t>(len) - head);
    if (keyUnit && !sameKey) {
      limit->keyOpen = true;
      limit->keyPt = pt;
      limit->keyStamp = stamp;
      limit->keyAsk = limit->asks;
      limit->keyPhase = limit->phase;
    }
    if (!sameKey && !keyUnit) return;
    if (marker) limit->keyOpen = false;
    // Begun before the recording was asked for, the key frame is not in it;
    // begun while it was asked for, or before and still coming after, it may
    // be in part or wholly.
    const bool wholly = limit->keyPhase == RecordLimit::kAsked && limit->keyAsk == limit->asks;
    if (limit->phase == RecordLimit::kAsking || (limit->phase == RecordLimit::kAsked && !wholly)) {
      limit->unsure = true;
      limit->changed.notify_all();
    }
    if (limit->unsure || !wholly || sameKey) return;
    limit->videoPt = pt;
    limit->lastStamp = stamp;
  }
  if (pt != limit->videoPt || !marker) return;
  // A stream with B-frames sends pictures out of their order, its stamps
  // going back and forth, and every stamp wraps at 32 bits: the time moves
  // on only with a picture later than the latest, by the signed step
  // between the two.
  const int64_t step = static_cast<int32_t>(stamp - limit->lastStamp);
  constexpr int64_t kMaxStep = 10 * 90000;  // more is a break in the stream
  if (step != 0 && std::llabs(step) <= kMaxStep &&
      (limit->frameTicks == 0 || std::llabs(step) < limit->frameTicks))
    limit->frameTicks = std::llabs(step);
  if (step <= 0) return;
  limit->heldTicks += step <= kMaxStep ? step : limit->frameTicks;
  limit->lastStamp = stamp;
  if (limit->frameTicks == 0) return;
  // The last picture lasts as long as one frame interval.
  const int64_t held = limit->heldTicks + limit->frameTicks;
  if (held + limit->frameTicks / 2 < limit->limitTicks) return;
  limit->reached = true;
  limit->changed.notify_all();
}

bool writePpm(const std::string &path, int w, int h, const std::vector<uint8_t> &rgb) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && ok;
}

// What is wrong with the recording against the seconds asked for, "" when
// nothing: it must be a file with video whose decode times rise and which
// lasts the asked time to within two frame intervals (the stop comes with a
// picture, and the B-frames before the last one may not have come yet).
std::string recordingProblem(const std::string &path, double seconds) {
  AVFormatContext *ctx = nullptr;
  if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return "it cannot be read";
  std::unique_ptr<AVFormatContext *, void (*)(AVFormatContext **)> close(&ctx,
                                                                         avformat_close_input);
  if (avformat_find_stream_info(ctx, nullptr) < 0) return "its streams cannot be read";
  const int video = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return "it holds no video";
  AVPacket *pkt = av_packet_alloc();
  if (pkt == nullptr) return "no memory to read it";
  int64_t pictures = 0;
  int64_t lastDts = AV_NOPTS_VALUE;
  int64_t first = AV_NOPTS_VALUE;  // the first picture's time
  int64_t end = AV_NOPTS_VALUE;    // where the last shown picture ends
  bool rising = true;
  while (av_read_frame(ctx, pkt) >= 0) {
    if (pkt->stream_index == video) {
      ++pictures;
      if (pkt->dts != AV_NOPTS_VALUE) {
        if (lastDts != AV_NOPTS_VALUE && pkt->dts <= lastDts) rising = false;
        lastDts = pkt->dts;
      }
      if (pkt->pts != AV_NOPTS_VALUE) {
        if (first == AV_NOPTS_VALUE || pkt->pts < first) first = pkt->pts;
        if (end == AV_NOPTS_VALUE || pkt->pts + pkt->duration > end) end = pkt->pts + pkt->duration;
      }
    }
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  char text[160];
  if (!rising) return "its pictures' decode times do not rise";
  if (pictures < 2 || first == AV_NOPTS_VALUE) {
    std::snprintf(text, sizeof text, "it holds %lld picture(s)", static_cast<long long>(pictures));
    return text;
  }
  const double held = static_cast<double>(end - first) * av_q2d(ctx->streams[video]->time_base);
  const double interval = held / static_cast<double>(pictures - 1);
  if (std::fabs(held - seconds) > 2 * interval + 0.05) {
    std::snprintf(text, sizeof text, "it lasts %.3f s (%lld pictures), not the %g s asked for",
                  held, static_cast<long long>(pictures), seconds);
    return text;
  }
  return "";
}

long fileSize(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Prints the device's video channels; false (with the code) when the device
// lists none by either query, which is not fatal: the channel asked for is
// still tried.
void listChannels(void *user) {
  int32_t count = 256;
  std::vector<tagTALVEXVideoChlDetailInfoEx> list(256);
  if (TALVEX_QueryVideoChlDetailListEx(user, &count, list.data())) {
    std::fprintf(g_out, "channels: %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
      std::fprintf(g_out, "  channel %d  %-24s status %d  streams %d\n", list[i].dwChannelID,
                   list[i].szChnName, list[i].enStatus, list[i].dwStreamNum);
    }
    return;
  }
  const int32_t firstCode = TALVEX_GetLastError();
  void *find = TALVEX_FindDevChnList(user, 0, 0);
  if (find == nullptr) {
    std::fprintf(g_out, "channels: the device did not list them (%s, then %s)\n",
                 describeCode(firstCode).c_str(), describeCode(TALVEX_GetLastError()).c_str());
    return;
  }
  auto rec = std::make_unique<tagstTALVEXDevChnEncodeInfo>();
  int n = 0;
  std::string lines;
  while (true) {
    std::memset(rec.get(), 0, sizeof *rec);
    if (!TALVEX_FindNextDevChn(find, rec.get(), sizeof *rec)) break;
    char line[400];
    std::snprintf(line, sizeof line, "  channel %d  %-24s status %d  streams %d\n",
                  rec->dwChannelID, rec->szName, rec->dwStatus, rec->dwStreamNum);
    lines += line;
    ++n;
  }
  TALVEX_FindCloseDevChn(find);
  std::fprintf(g_out, "channels: %d\n%s", n, lines.c_str());
}

// Points descriptors 1 and 2 at `path` and keeps the terminal's for g_out
// and g_err.
bool redirectLibraryLogs(const std::string &path) {
  if (path == "-") return true;
  const int logFd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (logFd < 0) {
    std::fprintf(g_err, "liveview: cannot open the log %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const int outFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int errFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  FILE *out = outFd >= 0 ? fdopen(outFd, "w") : nullptr;
  FILE *err = errFd >= 0 ? fdopen(errFd, "w") : nullptr;
  if (out == nullptr || err == nullptr || dup2(logFd, STDOUT_FILENO) < 0 ||
      dup2(logFd, STDERR_FILENO) < 0) {
    std::fprintf(stderr, "liveview: cannot redirect the library log: %s\n", std::strerror(errno));
    close(logFd);
    return false;
  }
  close(logFd);
  setvbuf(err, nullptr, _IONBF, 0);
  g_out = out;
  g_err = err;
  return true;
}

// What a refused login says of the account's lock, as " (...)", or "" when
// the device said nothing of it: a ZEZE device sends its counters only with
// the refusals 3, 11201 and 11211, and an ONVIF login never reads them. No
// tries left is said too: the next wrong password locks the account.
std::string lockNote(int32_t code, const tagTALVEXLoginLockInfo &lock, bool onvif) {
  if (onvif || (code != 3 && code != 11201 && code != 11211)) return "";
  if (lock.dwRemainUnlockTime > 0) {
    return " (the account is locked: " + std::to_string(lock.dwRemainUnlockTime) +
           " s before it can log in again)";
  }
  const int32_t left = std::max<int32_t>(0, lock.dwRemainLockTimes);
  return " (" + std::to_string(left) + (left == 1 ? " try" : " tries") +
         " left before the account is locked)";
}

int fail(const char *what, int32_t code) {
  std::fprintf(g_err, "liveview: %s: %s\n", what, describeCode(code).c_str());
  return kExitFailed;
}

// The stream's address from the device, played by URL (FASTPLAY, under the
// login's credentials).
void *startFastPlay(void *user, tagTALVEXPreviewInfo &preview) {
  char url[260] = {};
  if (!TALVEX_GetStreamUrl_V30(user, &preview, url, nullptr, nullptr)) return nullptr;
  return TALVEX_FastRealPlayByUrl(user, url, &preview, nullptr, nullptr);
}

// Plays, records and measures; the exit code. The play handle is always
// stopped before returning.
//
// The view's times count from the first picture. The recording starts with
// the play (a recording begins at a key frame, and the first picture is
// one), or with --record-later once the first picture is shown; it then
// waits for the camera's next key frame. Its length is counted in the
// stream's own time (RecordLimit), not by the clock.
int play(void *user, const Options &o) {
  Viewer viewer;
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = o.channel;
  preview.dwStreamType = o.stream;
  preview.dwLinkMode = o.linkMode;
  preview.dwTransType = 1;
  // The last error keeps the code of any earlier failing call (a channel
  // list that ended, say); only a change belongs to this stream.
  const int32_t codeBefore = TALVEX_GetLastError();
  const auto t0 = Clock::now();
  void *h =
      o.fastPlay ? startFastPlay(user, preview) : TALVEX_RealPlay(user, &preview, nullptr, nullptr);
  if (h == nullptr) {
    const int32_t code = TALVEX_GetLastError();
    return fail(code == kStreamAuthRefused
                    ? "live view refused: the camera's RTSP server did not accept the credentials"
                    : "live view could not start",
                code);
  }
  int rc = kExitOk;
  bool recording = false;
  RecordLimit limit;
  limit.limitTicks = std::llround(o.recordSeconds * 90000);
  // Without the packets the recording can only be timed by the clock.
  bool followStream = false;
  // When the recording was last asked for.
  auto askedAt = t0;
  // Asks for the recording, or stops it and asks again; false when the SDK
  // refuses it.
  auto askRecording = [&] {
    limit.asking();
    if (recording) {
      TALVEX_StopSaveRealData(h);
      std::remove(o.mp4Path.c_str());
    }
    recording = TALVEX_SaveRealData(h, o.mp4Path.c_str(), 0) != 0;
    limit.asked();
    askedAt = Clock::now();
    if (!recording) rc = fail("recording could not start", TALVEX_GetLastError());
    return recording;
  };
  if (o.recordSeconds > 0) {
    std::remove(o.mp4Path.c_str());
    followStream = TALVEX_SetPlayDataCallBack(h, onStreamData, 1, &limit) != 0;
    if (!o.recordLater) askRecording();
  }
  if (!TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &viewer)) {
    const int32_t code = TALVEX_GetLastError();
    if (recording) TALVEX_StopSaveRealData(h);
    limit.markStopped();
    TALVEX_StopRealPlay(h);
    if (recording) std::remove(o.mp4Path.c_str());
    return fail("the picture callback was refused", code);
  }
  std::fprintf(g_out, "live view started on channel %d (stream %d, %s)\n", o.channel, o.stream,
               o.fastPlay   ? "FASTPLAY"
               : o.linkMode ? "TCP"
                            : "UDP");
  std::fflush(g_out);

  const auto deadline = t0 + std::chrono::duration<double>(o.firstPictureTimeout);
  // A stream the SDK gives up on ends the wait at once: no picture would
  // come however long one waited.
  int32_t fault = 0;
  while (viewer.pictures.load() == 0 && Clock::now() < deadline && (fault = faultOf(h)) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (viewer.pictures.load() == 0) {
    const int32_t code = streamCode(codeBefore);
    if (recording) TALVEX_StopSaveRealData(h);
    limit.markStopped();
    TALVEX_StopRealPlay(h);
    // A recording without a single picture is no recording.
    if (recording) std::remove(o.mp4Path.c_str());
    if (fault != 0) {
      std::fprintf(g_err,
                   "liveview: the stream cannot be shown: the SDK reported exception %d for it "
                   "(%s)\n",
                   fault, describeCode(code).c_str());
    } else {
      std::fprintf(g_err,
                   "liveview: no picture within %.0f s: the stream is dead or not decodable "
                   "(%s)\n",
                   o.firstPictureTimeout, describeCode(code).c_str());
    }
    return kExitFailed;
  }
  const auto start = Clock::time_point(std::chrono::nanoseconds(viewer.firstPictureNs.load()));
  const double firstMs = std::chrono::duration<double, std::milli>(start - t0).count();
  std::fprintf(g_out, "first picture after %.0f ms (%dx%d)\n", firstMs, viewer.width.load(),
               viewer.height.load());

  {
    std::lock_guard<std::mutex> lock(viewer.firstLock);
    if (!viewer.firstTaken) {
      std::fprintf(g_err, "liveview: the first picture had no planes to save\n");
      rc = kExitFailed;
    } else if (!writePpm(o.picturePath, viewer.firstW, viewer.firstH, viewer.firstRgb)) {
      std::fprintf(g_err, "liveview: cannot write %s: %s\n", o.picturePath.c_str(),
                   std::strerror(errno));
      rc = kExitFailed;
    } else {
      std::fprintf(g_out, "first picture written to %s\n", o.picturePath.c_str());
    }
  }
  if (o.recordSeconds > 0 && o.recordLater && rc == kExitOk) askRecording();
  if (recording) {
    std::fprintf(g_out, "recording to %s for %g s\n", o.mp4Path.c_str(), o.recordSeconds);
  }
  std::fflush(g_out);

  // One line a second from the first picture to the end of --seconds; a
  // remainder under half a second goes into the last line rather than a
  // line of its own, whose rate would say little.
  using Seconds = std::chrono::duration<double>;
  const auto playEnd = start + std::chrono::duration_cast<Clock::duration>(Seconds(o.seconds));
  const auto recordLength = std::chrono::duration_cast<Clock::duration>(Seconds(o.recordSeconds));
  auto recordEnd = std::max(start, askedAt) + recordLength;
  auto nextMark = [&](Clock::time_point mark) {
    return playEnd - mark < std::chrono::milliseconds(500) ? playEnd : mark;
  };
  auto nextReport = nextMark(start + std::chrono::seconds(1));
  auto lastReport = start;
  int64_t lastCount = 1;  // the first picture is time 0
  bool stalled = false;
  while (true) {
    // Wake for whatever comes first, and at least every 50 ms to watch for
    // a stream that went quiet.
    auto wake = std::min(Clock::now() + std::chrono::milliseconds(50), nextReport);
    bool recorded = false;
    if (recording) {
      // The stream's own time ends the recording; the clock only when the
      // stream's video cannot be followed (no key frame seen by then).
      bool byClock = !followStream;
      if (!byClock) {
        std::lock_guard<std::mutex> hold(limit.lock);
        byClock = limit.videoPt < 0;
      }
      if (byClock) wake = std::min(wake, recordEnd);
      recorded = limit.waitUntil(wake);
      recorded = recorded || (byClock && Clock::now() >= recordEnd);
    } else {
      std::this_thread::sleep_until(wake);
    }
    // A key frame came while the recording was being asked for: whether the
    // recording has it is not known, so it is asked for again, a few times
    // (key frames come a second or more apart).
    constexpr int kMaxAsks = 5;
    if (recording && !recorded && limit.mustAskAgain()) {
      // Only this thread counts the asks.
      const int asks = limit.asks;
      if (asks < kMaxAsks) {
        askRecording();
        recordEnd = askedAt + recordLength;
      } else {
        TALVEX_StopSaveRealData(h);
        std::remove(o.mp4Path.c_str());
        recording = false;
        std::fprintf(g_err,
                     "liveview: the recording could not be started clear of a key frame "
                     "(asked %d times)\n",
                     asks);
        rc = kExitFailed;
      }
    }
    const auto now = Clock::now();
    if (recording && recorded) {
      recording = false;
      if (!TALVEX_StopSaveRealData(h)) rc = fail("recording did not stop", TALVEX_GetLastError());
      limit.markStopped();
    }
    if (now >= nextReport) {
      const int64_t count = viewer.pictures.load();
      std::fprintf(g_out, "%5.1f s  %5.1f fps  %lld pictures\n", Seconds(now - start).count(),
                   (count - lastCount) / Seconds(now - lastReport).count(),
                   static_cast<long long>(count));
      std::fflush(g_out);
      lastCount = count;
      lastReport = now;
      if (nextReport == playEnd) break;
      nextReport = nextMark(nextReport + std::chrono::seconds(1));
    }
    // The SDK gives up on a stream (its server stopped it, or it brought
    // nothing within the SDK's time-out) before the program's own wait for
    // a picture ends, and says why: the run ends with its report.
    if ((fault = faultOf(h)) != 0) break;
    const double quietS = (nowNs() - viewer.lastPictureNs.load()) / 1e9;
    if (quietS >= o.stallTimeout) {
      stalled = true;
      break;
    }
  }
  const int32_t stallCode = streamCode(codeBefore);
  bool following = false;
  Seconds missing(0);
  {
    std::lock_guard<std::mutex> hold(limit.lock);
    following = limit.videoPt >= 0;
    missing = Seconds(std::max<int64_t>(0, limit.limitTicks - limit.heldTicks) / 90000.0);
  }
  if (recording && !stalled && fault == 0 && following) {
    // A view no longer than the recording can end before the stream time
    // of the recording's last picture has come: the more so when the
    // recording began at a later key frame than the first picture.
    limit.waitUntil(Clock::now() + std::chrono::duration_cast<Clock::duration>(missing) +
                    std::chrono::seconds(2));
  }
  if (recording) TALVEX_StopSaveRealData(h);
  limit.markStopped();
  if (!TALVEX_StopRealPlay(h)) rc = fail("live view did not stop", TALVEX_GetLastError());
  if (fault != 0) {
    // The report's type is the SDK's code when no call failed meanwhile.
    std::fprintf(g_err, "liveview: the stream stopped: the SDK reported exception %d for it (%s)\n",
                 fault, describeCode(stallCode != 0 ? stallCode : fault).c_str());
    return kExitFailed;
  }
  if (stalled) {
    std::fprintf(g_err, "liveview: the stream stopped: no picture for %.0f s (%s)\n",
                 o.stallTimeout, describeCode(stallCode).c_str());
    return kExitFailed;
  }
  if (o.recordSeconds > 0 && rc == kExitOk) {
    const long size = fileSize(o.mp4Path);
    if (size <= 0) {
      std::fprintf(g_err, "liveview: the recording %s is missing or empty\n", o.mp4Path.c_str());
      rc = kExitFailed;
    } else if (const std::string why = recordingProblem(o.mp4Path, o.recordSeconds); !why.empty()) {
      std::fprintf(g_err, "liveview: the recording %s is not what was asked for: %s\n",
                   o.mp4Path.c_str(), why.c_str());
      rc = kExitFailed;
    } else {
      std::fprintf(g_out, "recording written to %s (%ld bytes)\n", o.mp4Path.c_str(), size);
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  if (const int rc = parseArgs(argc, argv, o)) return rc;
  std::string password;
  if (!readPassword(password)) return kExitUsage;
  if (password.size() >= 128) {
    std::fprintf(g_err, "liveview: password too long\n");
    return kExitUsage;
  }

  if (!redirectLibraryLogs(o.logPath)) return kExitUsage;
  if (!TALVEX_Init()) return fail("the SDK did not start", TALVEX_GetLastError());
  // Without it a stream the SDK gives up on is only seen by its silence.
  if (!TALVEX_SetExceptionCallBack(onException, nullptr))
    fail("the exception callback was refused", TALVEX_GetLastError());

  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", o.address.c_str());
  login.dwPort = o.port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", o.user.c_str());
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", password.c_str());
  login.dwLoginProto = o.onvif ? TALVEX_LOGIN_PROTO_ONVIF : TALVEX_LOGIN_PROTO_ZEZE;
  std::fill(password.begin(), password.end(), '\0');
  tagTALVEXLoginLockInfo lock{};
  std::fprintf(g_out, "logging in to %s:%d as %s\n", o.address.c_str(), o.port, o.user.c_str());
  std::fflush(g_out);
  void *user = TALVEX_Login_V30(&login, &lock);
  std::memset(login.szPassword, 0, sizeof login.szPassword);
  if (user == nullptr) {
    const int32_t code = TALVEX_GetLastError();
    std::string what = "login to " + o.address + ":" + std::to_string(o.port) + " failed";
    what += lockNote(code, lock, o.onvif);
    fail(what.c_str(), code);
    TALVEX_Cleanup();
    if (o.logPath != "-")
      std::fprintf(g_err, "liveview: the SDK's log is in %s\n", o.logPath.c_str());
    return kExitFailed;
  }
  std::fprintf(g_out, "logged in\n");
  listChannels(user);
  std::fflush(g_out);

  int rc = play(user, o);
  if (!TALVEX_Logout(user)) rc = fail("logout failed", TALVEX_GetLastError());
  TALVEX_Cleanup();
  std::fprintf(g_out, "%s\n", rc == kExitOk ? "done" : "ended with errors");
  if (o.logPath != "-") std::fprintf(g_out, "the SDK's log is in %s\n", o.logPath.c_str());
  return rc;
}
