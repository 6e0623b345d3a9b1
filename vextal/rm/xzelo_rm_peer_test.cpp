// The SDK's RTSP media sessions against real peers: the scripted device of
// tools/fake_rtsp_device.py and GStreamer's RTSP server, with the player's
// own client streaming from the same peer at the same time.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_test_support.h"
#include "vextal/rm/xzelo_rm.h"
#include "wire/http_auth.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(60);  // proves progress, not speed
const char *kUser = "admin";
const char *kPass = "pw";

std::atomic<u32> g_olderPackets{0}, g_playerPackets{0}, g_pictures{0};
std::mutex g_pictureMutex;
std::vector<std::string> g_pictureData;
std::mutex g_reportMutex;
std::vector<std::pair<u64, u32>> g_reports;

// Video RTP packets of the clients, kept while a test asks for them.
std::mutex g_captureMutex;
std::atomic<bool> g_capture{false};
std::vector<std::string> g_olderRtp, g_playerRtp;

void Keep(std::vector<std::string> *v, const char *data, u32 len) {
  if (!g_capture) return;
  std::lock_guard<std::mutex> lock(g_captureMutex);
  v->emplace_back(data, len);
}

void OnOlderData(u64, const char *data, u32 len) {
  ++g_olderPackets;
  Keep(&g_olderRtp, data, len);
}
void OnPlayerData(u64, const char *data, u32 len) {
  ++g_playerPackets;
  Keep(&g_playerRtp, data, len);
}

// H.264 RTP payloads (single units, STAP-A, FU-A) as an Annex-B stream.
std::string AnnexB(const std::vector<std::string> &packets) {
  static const std::string kStart("\0\0\0\1", 4);
  std::string out;
  for (const std::string &p : packets) {
    if (p.size() < 13) continue;
    const auto *b = reinterpret_cast<const u8 *>(p.data());
    size_t at = 12 + 4 * (b[0] & 0x0F);
    if (b[0] & 0x10) {
      if (p.size() < at + 4) continue;
      at += 4 + 4 * ((b[at + 2] << 8) | b[at + 3]);
    }
    size_t end = p.size();
    if (b[0] & 0x20) end -= b[end - 1];
    if (at >= end) continue;
    const u8 type = b[at] & 0x1F;
    if (type >= 1 && type <= 23) {
      out += kStart + p.substr(at, end - at);
    } else if (type == 24) {
      for (size_t i = at + 1; i + 2 <= end;) {
        const size_t n = (b[i] << 8) | b[i + 1];
        if (i + 2 + n > end) break;
        out += kStart + p.substr(i + 2, n);
        i += 2 + n;
      }
    } else if (type == 28 && at + 2 <= end) {
      if (b[at + 1] & 0x80) out += kStart + static_cast<char>((b[at] & 0xE0) | (b[at + 1] & 0x1F));
      out += p.substr(at + 2, end - at - 2);
    }
  }
  return out;
}

// The MD5 of every picture ffmpeg decodes from the file.
std::vector<std::string> FrameMd5(const std::string &path) {
  std::string text;
  testsupport::runToEnd(
      {"/usr/bin/ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-f", "framemd5", "-"},
      std::chrono::seconds(60), &text);
  std::vector<std::string> md5s;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') md5s.push_back(line.substr(line.rfind(',') + 2));
  return md5s;
}
void OnPicture(u64, const char *data, u32 len) {
  std::lock_guard<std::mutex> lock(g_pictureMutex);
  g_pictureData.emplace_back(data, len);
  ++g_pictures;
}
void OnPlayerState(u64, u32) {}
void OnReport(u64 ulSession, u32 ulState) {
  std::lock_guard<std::mutex> lock(g_reportMutex);
  g_reports.emplace_back(ulSession, ulState);
}

bool Reported(u64 ulSession, u32 ulState) {
  std::lock_guard<std::mutex> lock(g_reportMutex);
  for (const auto &r : g_reports)
    if (r.first == ulSession && r.second == ulState) return true;
  return false;
}

template <typename F>
bool WaitFor(F f) {
  const auto end = Clock::now() + kBound;
  while (Clock::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return f();
}

std::string TempLog() {
  char sz[] = "/tmp/xzelo_rm_XXXXXX";
  const int fd = mkstemp(sz);
  if (fd >= 0) close(fd);
  return sz;
}

std::string ReadAll(const std::string &path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Requests of the device's log that start with strMethod and carry strPart.
int Requests(const std::string &strLog, const std::string &strMethod, const std::string &strPart) {
  int n = 0;
  size_t at = 0;
  while (at < strLog.size()) {
    size_t end = strLog.find("\n----\n", at);
    if (end == std::string::npos) end = strLog.size();
    const std::string req = strLog.substr(at, end - at);
    if (req.rfind(strMethod + " ", 0) == 0 && req.find(strPart) != std::string::npos) ++n;
    at = end + 6;
  }
  return n;
}

// Both clients, started once for the whole program.
void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    EXPECT_EQ(XZELO_RM_Init(16, OnReport, OnOlderData, OnPicture, rmtest::CollectLog), 0u);
    EXPECT_EQ(VORN_RM_Init(16, OnPlayerState, OnPlayerData, nullptr, rmtest::CollectLog), 0u);
  });
}

// The clients' threads end before the program's statics go.
class StopClients : public ::testing::Environment {
 public:
  void TearDown() override {
    {
      RmInstanceScope scope(RM_INSTANCE_PLAYER + 1);
      VORN_RM_Cleanup();
    }
    VORN_RM_Cleanup();
  }
};
const auto *const kStopClients = ::testing::AddGlobalTestEnvironment(new StopClients);

class XzeloRm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitOnce(); }
  void StartDevice() {
    log_ = TempLog();
    ASSERT_TRUE(
        dev_.Start("fake_rtsp_device.py", {"--user", kUser, "--password", kPass, "--log", log_}));
  }
  void TearDown() override {
    dev_.Stop();
    if (!log_.empty()) unlink(log_.c_str());
  }
  std::string Url(const std::string &path, const std::string &host = "127.0.0.1") const {
    return "rtsp://" + std::string(kUser) + ":" + kPass + "@" + host + ":" +
           std::to_string(dev_.Port()) + "/" + path;
  }
  rmtest::ToolPeer dev_;
  std::string log_;
};

TEST_F(XzeloRm, InitTwiceIsRefused) {
  EXPECT_EQ(XZELO_RM_Init(16, OnReport, OnOlderData, nullptr, nullptr), 105u);
}

// Both clients stream from one device at once, each in its own dialect,
// and each stop sends its TEARDOWN.
TEST_F(XzeloRm, BothClientsStreamAtOnceEachInItsDialect) {
  StartDevice();
  u64 ulOlder = 99, ulPlayer = 99;
  char szOlder[RM_SESSION_ID_LEN + 1] = {}, szPlayer[RM_SESSION_ID_LEN + 1] = {};
  const u32 o0 = g_olderPackets, p0 = g_playerPackets;
  ASSERT_EQ(XZELO_RM_StartStream(Url("live").c_str(), 0, "", 0, 0, &ulOlder, szOlder), 0u);
  ASSERT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), Url("live").c_str(), 0, "", 0, 0, 1, 9, 0,
                                  0, 0, nullptr, 1, &ulPlayer, szPlayer),
            0u);
  EXPECT_STREQ(szOlder, "5A5A1234");
  EXPECT_TRUE(WaitFor([&] { return g_olderPackets > o0 + 10 && g_playerPackets > p0 + 10; }));
  EXPECT_EQ(XZELO_RM_StopStream(ulOlder), 0u);
  EXPECT_EQ(VORN_RM_StopStream(ulPlayer), 0u);
  // A stop sends its TEARDOWN without waiting for the answer: the device
  // may write it to its log a moment after the stops return.
  std::string strLog;
  EXPECT_TRUE(WaitFor([&] {
    strLog = ReadAll(log_);
    return Requests(strLog, "TEARDOWN", "User-Agent: Corvane") >= 1 &&
           Requests(strLog, "TEARDOWN", "User-Agent: VORN") >= 1;
  }));
  for (const char *m : {"DESCRIBE", "SETUP", "PLAY", "TEARDOWN"}) {
    EXPECT_GE(Requests(strLog, m, "User-Agent: Corvane"), 1) << m;
    EXPECT_GE(Requests(strLog, m, "User-Agent: VORN"), 1) << m;
  }
}

// Each transport of the dialect is set up by its name.
TEST_F(XzeloRm, TheSixTransports) {
  StartDevice();
  const char *names[] = {"RTP/AVP/TCP;unicast;interleaved=0-1",
                         "RTP/AVP;unicast;destination=127.0.0.1;client_port=",
                         "TS/TCP;unicast;interleaved=0-1;destination=",
                         "TS/UDP;unicast;destination=127.0.0.1;client_port=",
                         "CORVANE1/TCP;unicast;interleaved=0-1;destination=",
                         "CORVANE2/TCP;unicast;interleaved=0-1;destination="};
  for (u32 type = 0; type < 6; ++type) {
    const u16 port = static_cast<u16>(testsupport::unusedPort());
    const char *local = type == 1 || type == 3 ? "127.0.0.1" : "";
    u64 ulSession = 99;
    char sz[RM_SESSION_ID_LEN + 1] = {};
    EXPECT_EQ(XZELO_RM_StartStream(Url("live").c_str(), type, local, port, 0, &ulSession, sz), 0u)
        << type;
    EXPECT_TRUE(WaitFor([&] { return XZELO_RM_StopStream(ulSession) == 0; })) << type;
    EXPECT_GE(Requests(ReadAll(log_), "SETUP", std::string("Transport: ") + names[type]), 1)
        << type;
  }
}

// A recording range started without DESCRIBE: SETUP of the URL itself,
// then PLAY of the clock range, with the caller's own data callback.
TEST_F(XzeloRm, ARecordingRangeWithoutDescribe) {
  StartDevice();
  static std::atomic<u32> own{0};
  own = 0;
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  const i64 from = 1700000000, to = from + 3600;  // 2023-11-14 22:13:20 UTC
  ASSERT_EQ(XZELO_RM_StartStreamEx(
                Url("live_range").c_str(), 0, "", 0, 0, from, to, 0, 1.0f,
                [](u64, const char *, u32) { ++own; }, 0, &ulSession, sz),
            0u);
  EXPECT_TRUE(WaitFor([] { return own > 5; }));
  EXPECT_TRUE(WaitFor([&] { return XZELO_RM_StopStream(ulSession) == 0; }));
  const std::string strLog = ReadAll(log_);
  EXPECT_EQ(Requests(strLog, "DESCRIBE", "/live_range"), 0);
  EXPECT_GE(Requests(strLog, "SETUP", "/live_range RTSP/1.0"), 1);
  EXPECT_GE(Requests(strLog, "PLAY", "clock=20231114T221320Z-20231114T231320Z"), 1);
}

// Every refusal of the start comes back as this dialect's code, and the
// failed start leaves nothing asking the device.
TEST_F(XzeloRm, RefusedStartsGiveTheDialectsCodes) {
  StartDevice();
  struct Case {
    const char *path;
    const char *host;
    u32 code;
  } cases[] = {
      {"live_s503", "127.0.0.1", 313},     // no stream left
      {"d404", "127.0.0.1", 312},          // DESCRIBE refused
      {"d500e404", "127.0.0.1", 312},      // refused with a numbered reason
      {"live_badauth", "127.0.0.1", 312},  // a second 401 to one request
      {"live_basic", "127.0.0.1", 312},    // Basic only: not answered unless allowed
      {"live", "localhost", 308},          // a host name, not a dotted address
      {"live", "0.0.0.0", 308},            // "any" names no server
  };
  for (const Case &c : cases) {
    u64 ulSession = 99;
    char sz[RM_SESSION_ID_LEN + 1] = {};
    EXPECT_EQ(XZELO_RM_StartStream(Url(c.path, c.host).c_str(), 0, "", 0, 0, &ulSession, sz),
              c.code)
        << c.path << " " << c.host;
  }
  const std::string strLog = ReadAll(log_);
  // One 401 was answered with credentials, the second ended the session.
  EXPECT_EQ(Requests(strLog, "DESCRIBE", "/live_badauth"), 2);
  // Credentials never went out in clear to the Basic-only device.
  EXPECT_EQ(Requests(strLog, "DESCRIBE", "Authorization: Basic"), 0);
}

TEST_F(XzeloRm, BasicIsAnsweredOnlyWhereTheDeviceSettingAllowsIt) {
  StartDevice();
  XZELO_RM_SetAllowBasic(1);
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  // RTSP runs over plain TCP: the process must allow Basic in clear as well.
  EXPECT_EQ(XZELO_RM_StartStream(Url("live_basic").c_str(), 0, "", 0, 0, &ulSession, sz), 312u);
  EXPECT_EQ(Requests(ReadAll(log_), "DESCRIBE", "Authorization: Basic"), 0);
  ns_RirIRE::setPlainBasicAllowed(true);
  EXPECT_EQ(XZELO_RM_StartStream(Url("live_basic").c_str(), 0, "", 0, 0, &ulSession, sz), 0u);
  ns_RirIRE::setPlainBasicAllowed(false);
  EXPECT_EQ(XZELO_RM_StopStream(ulSession), 0u);
  XZELO_RM_SetAllowBasic(0);
  EXPECT_GE(Requests(ReadAll(log_), "DESCRIBE", "Authorization: Basic"), 1);
}

TEST_F(XzeloRm, EndOfRecordingIsReportedAsSessionOver) {
  StartDevice();
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(Url("live_ann2002").c_str(), 0, "", 0, 0, &ulSession, sz), 0u);
  EXPECT_TRUE(WaitFor([&] { return Reported(ulSession, RM_SESSION_OVER); }));
  // Playing on at the end of the recording is no failure.
  EXPECT_EQ(XZELO_RM_PlayStreamByTime(ulSession, XZELO_RM_SCALE_NORMAL, 0), 0u);
  // The stop goes through once the PLAY that call sent is answered.
  EXPECT_TRUE(WaitFor([&] { return XZELO_RM_StopStream(ulSession) == 0; }));
  EXPECT_TRUE(
      WaitFor([&] { return Requests(ReadAll(log_), "TEARDOWN", "User-Agent: Corvane") >= 1; }));
  // A stopped session cannot be paused: a handshake failure to this dialect.
  EXPECT_EQ(XZELO_RM_PauseStream(ulSession), 312u);
}

// A server that stops answering and sending is found by the keep-alive
// rounds.
TEST_F(XzeloRm, ASilentServerEndsInTimeout) {
  StartDevice();
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(Url("live_noopt_nomedia").c_str(), 0, "", 0, 0, &ulSession, sz),
            0u);
  EXPECT_TRUE(WaitFor([&] { return Reported(ulSession, RM_SESSION_TIMEOUT); }));
  EXPECT_GE(Requests(ReadAll(log_), "OPTIONS", "User-Agent: Corvane"), 1);
  XZELO_RM_StopStream(ulSession);
}

TEST_F(XzeloRm, PlayByTimeTakesTheFourteenScales) {
  EXPECT_EQ(XZELO_RM_PlayStreamByTime(0, XZELO_RM_SCALE_COUNT, 0), 101u);
  EXPECT_EQ(XZELO_RM_PlayStreamByTime(999, 9, 0), 101u);
  u64 ulSession = 0;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  EXPECT_EQ(XZELO_RM_StartStreamEx("rtsp://a:b@127.0.0.1:1/x", 0, "", 0, 0, 0, 0, 0, 3.0f, nullptr,
                                   1, &ulSession, sz),
            101u);
  for (u32 type : {9u, 10u, 0x8000u})
    EXPECT_EQ(XZELO_RM_StartStream("rtsp://a:b@127.0.0.1:1/x", type, "", 0, 0, &ulSession, sz),
              100u)
        << type;
}

TEST_F(XzeloRm, ARunningSessionTakesARenewedPassword) {
  StartDevice();
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(Url("live").c_str(), 0, "", 0, 0, &ulSession, sz), 0u);
  const std::string strLong(64, 'p');
  struct Case {
    u64 session;
    const char *password;
    u32 code;
  } cases[] = {
      {ulSession, "0123456789abcdef0123456789abcdef", 0},
      {ulSession, nullptr, 101},
      {ulSession, strLong.c_str(), 101},  // longer than the dialect's credentials
      {999, "pw", 101},                   // out of range
      {ulSession + 1, "pw", 100},         // not running
  };
  for (const Case &c : cases)
    EXPECT_EQ(XZELO_RM_SetPassword(c.session, c.password), c.code) << c.session;
  EXPECT_EQ(XZELO_RM_StopStream(ulSession), 0u);
}

// Both clients on one GStreamer mount at once.
TEST_F(XzeloRm, BothClientsStreamOneGStreamerMount) {
  rmtest::GstServer gst;
  ASSERT_TRUE(gst.Start({"--auth", "digest", "--user", kUser, "--password", kPass}));
  const std::string url = "rtsp://" + std::string(kUser) + ":" + kPass +
                          "@127.0.0.1:" + std::to_string(gst.Port()) + "/h264";
  u64 ulOlder = 99, ulPlayer = 99;
  char szOlder[RM_SESSION_ID_LEN + 1] = {}, szPlayer[RM_SESSION_ID_LEN + 1] = {};
  const u32 o0 = g_olderPackets, p0 = g_playerPackets;
  ASSERT_EQ(XZELO_RM_StartStream(url.c_str(), 0, "", 0, 0, &ulOlder, szOlder), 0u);
  ASSERT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0,
                                  nullptr, 1, &ulPlayer, szPlayer),
            0u);
  EXPECT_TRUE(WaitFor([&] { return g_olderPackets > o0 + 30 && g_playerPackets > p0 + 30; }));
  EXPECT_EQ(XZELO_RM_StopStream(ulOlder), 0u);
  EXPECT_EQ(VORN_RM_StopStream(ulPlayer), 0u);
  gst.Stop();
}

// A picture-push session: the device connects back to the local port and
// pushes packets in the older layout; the good ones arrive whole, in order.
TEST_F(XzeloRm, PushedPicturesInTheOlderLayout) {
  StartDevice();
  {
    std::lock_guard<std::mutex> lock(g_pictureMutex);
    g_pictureData.clear();
  }
  const u16 port = static_cast<u16>(testsupport::unusedPort());
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(Url("corvane_older").c_str(), 4, "", port, 0, &ulSession, sz), 0u);
  EXPECT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lock(g_pictureMutex);
    return g_pictureData.size() >= 3;
  }));
  EXPECT_EQ(XZELO_RM_StopStream(ulSession), 0u);
  std::lock_guard<std::mutex> lock(g_pictureMutex);
  ASSERT_EQ(g_pictureData.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string &p = g_pictureData[i];
    ASSERT_EQ(p.size(), 304u + 36u);               // the picture, its 28-byte head and 8-byte tail
    EXPECT_EQ(static_cast<u8>(p[28 + 2]), i + 1);  // pictures 1, 2 and 3; the bad ones dropped
  }
  EXPECT_GE(Requests(ReadAll(log_), "SETUP", "CORVANE1/TCP"), 1);
}

int ConnectFrom(const char *from, u16 port) {
  const int h = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, from, &a.sin_addr);
  bind(h, reinterpret_cast<sockaddr *>(&a), sizeof(a));
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(h, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0) {
    close(h);
    return -1;
  }
  return h;
}

// Only the device the session talks to may push pictures into it: another
// host is turned away and the listener waits on for the device.
TEST_F(XzeloRm, PushesOnlyFromTheDevice) {
  StartDevice();
  {
    std::lock_guard<std::mutex> lock(g_pictureMutex);
    g_pictureData.clear();
  }
  const u16 port = static_cast<u16>(testsupport::unusedPort());
  u64 ulSession = 99;
  char sz[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(Url("live").c_str(), 5, "", port, 0, &ulSession, sz), 0u);
  std::string good("\x77\xAA\x77\xAA\0\0\0\0\0\0\0\x1B\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0\x07", 28);
  good += std::string("picture") + std::string("\x77\xAB\x77\xAB\0\0\0\0", 8);
  ASSERT_EQ(good.size(), 27u + 16u);
  const int rogue = ConnectFrom("127.0.0.2", port);
  ASSERT_GE(rogue, 0);
  ASSERT_EQ(write(rogue, good.data(), good.size()), static_cast<ssize_t>(good.size()));
  char c;
  EXPECT_EQ(read(rogue, &c, 1), 0);  // closed by the receiver
  close(rogue);
  const int dev = ConnectFrom("127.0.0.1", port);
  ASSERT_GE(dev, 0);
  ASSERT_EQ(write(dev, good.data(), good.size()), static_cast<ssize_t>(good.size()));
  EXPECT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> lock(g_pictureMutex);
    return !g_pictureData.empty();
  }));
  close(dev);
  XZELO_RM_StopStream(ulSession);
  std::lock_guard<std::mutex> lock(g_pictureMutex);
  ASSERT_EQ(g_pictureData.size(), 1u);
  EXPECT_EQ(g_pictureData[0], good);
}

// The pictures of a file, streamed to both clients at once from its first
// frame, are those ffmpeg decodes from the file itself.
TEST_F(XzeloRm, PicturesEqualThePlayersAndFfmpegs) {
  const std::string dir = TempLog();
  unlink(dir.c_str());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string mp4 = dir + "/clip.mp4";
  ASSERT_EQ(testsupport::runToEnd({"/usr/bin/ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=15", "-frames:v", "30", "-c:v",
                                   "libx264", "-g", "10", "-bf", "0", "-pix_fmt", "yuv420p", mp4},
                                  std::chrono::seconds(60)),
            0);
  const std::vector<std::string> want = FrameMd5(mp4);
  ASSERT_EQ(want.size(), 30u);
  rmtest::GstServer gst;
  ASSERT_TRUE(gst.Start({"--file", mp4}));
  const std::string url = "rtsp://" + std::string(kUser) + ":" + kPass +
                          "@127.0.0.1:" + std::to_string(gst.Port()) + "/file";
  {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    g_olderRtp.clear();
    g_playerRtp.clear();
  }
  g_capture = true;
  u64 ulOlder = 99, ulPlayer = 99;
  char szOlder[RM_SESSION_ID_LEN + 1] = {}, szPlayer[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(url.c_str(), 0, "", 0, 0, &ulOlder, szOlder), 0u);
  ASSERT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0,
                                  nullptr, 1, &ulPlayer, szPlayer),
            0u);
  // The file is played in real time; both are done once nothing more comes.
  size_t last = 0;
  auto quiet = Clock::now();
  WaitFor([&] {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    const size_t now = g_olderRtp.size() + g_playerRtp.size();
    if (now != last) {
      last = now;
      quiet = Clock::now();
    }
    return now > 0 && Clock::now() - quiet > std::chrono::milliseconds(1500);
  });
  g_capture = false;
  XZELO_RM_StopStream(ulOlder);
  VORN_RM_StopStream(ulPlayer);
  gst.Stop();
  std::vector<std::string> got[2];
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir + (i == 0 ? "/older.h264" : "/player.h264");
    {
      std::lock_guard<std::mutex> lock(g_captureMutex);
      std::ofstream(path, std::ios::binary) << AnnexB(i == 0 ? g_olderRtp : g_playerRtp);
    }
    got[i] = FrameMd5(path);
    unlink(path.c_str());
  }
  unlink(mp4.c_str());
  rmdir(dir.c_str());
  EXPECT_EQ(got[0], want);
  EXPECT_EQ(got[1], want);
}

// Packets a device pushes in the older layout: length at 8, type at 16,
// length + 16 bytes; a length that cannot be is refused before anything
// else of the packet is read.
TEST(XzeloRmPush, OlderLayoutPacketsAreCut) {
  auto packet = [](u32 type, const std::string &body, u32 tail = 0x77AB77AB) {
    std::string p;
    auto be = [&p](u32 v) {
      for (int s = 24; s >= 0; s -= 8) p += static_cast<char>(v >> s);
    };
    for (u32 v : {0x77AA77AAu, 0u, static_cast<u32>(body.size() + 20), 0u, type, 0u, 7u}) be(v);
    p += body;
    be(tail);
    be(0);
    return p;
  };
  InitOnce();
  RmInstanceScope scope(RM_INSTANCE_PLAYER + 1);
  int fd[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
  tagRmSyncInfoS sync{};
  sync.pcTcpDataBuf = static_cast<char *>(malloc(RM_JPEG_BUF_SIZE));
  sync.ulTcpDataCap = RM_JPEG_BUF_SIZE;
  sync.hTcpDataSocket = fd[0];
  const std::string good = packet(2, std::string(300, 'j'));
  std::string bytes = good + packet(3, "x") + packet(2, "y", 0x11111111) + "garbage";
  // A length below the head's own size, then one beyond any buffer.
  bytes += std::string("\x77\xAA\x77\xAA\0\0\0\0\0\0\0\x04", 12) + std::string(16, '\0');
  bytes += std::string("\x77\xAA\x77\xAA\0\0\0\0\x7F\xFF\xFF\xF0", 12) + std::string(16, '\0');
  bytes += good;
  const u32 n0 = g_pictures;
  ASSERT_EQ(write(fd[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(RM_ProcessJpegBuf(0, &sync), 0u);
  EXPECT_EQ(g_pictures - n0, 2u);
  EXPECT_EQ(good.size(), 300u + 36u);
  free(sync.pcTcpDataBuf);
  close(fd[0]);
  close(fd[1]);
}

}  // namespace
