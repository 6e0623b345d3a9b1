// Media sessions over the real player and RTSP client against GStreamer's
// RTSP server: decoded pictures over UDP and TCP, and opens that fail on the
// way leave neither a player port nor an RTSP session behind.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "player/core/player_sdk_func.h"
#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_test_support.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/net_media.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/device/zev_adoice.h"
#include "testsupport/peer_process.h"
#include "sdk/factory/device_factory.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

struct Pictures {
  std::atomic<int> count{0};
  std::atomic<int> width{0};
  std::atomic<int> height{0};
};

void OnPicture(void *, tagTALVEXPictureDataV30 *data, void *user) {
  auto *pictures = static_cast<Pictures *>(user);
  pictures->width = data->dwPicWidth;
  pictures->height = data->dwPicHeight;
  ++pictures->count;
}

// Player ports still free: allocated until the table refuses, then freed.
int FreePlayerPorts() {
  std::vector<u32> ports;
  u32 port = 0;
  while (ports.size() < 1024 && TQPlayer_AllocPort(&port)) ports.push_back(port);
  for (u32 p : ports) TQPlayer_FreePort(p);
  return static_cast<int>(ports.size());
}

class NetMediaLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new rmtest::GstServer();
    ASSERT_TRUE(server_->Start({}));
    CreateSingleObject();
    CNetMedia::init(0);
    ASSERT_TRUE(CNetMedia::isInitialized());
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    DestroySingleObject();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { freeBefore_ = FreePlayerPorts(); }

  std::string Url(const char *mount) const {
    return "rtsp://admin:admin@127.0.0.1:" + std::to_string(server_->Port()) + mount;
  }
  // A live session registered as the media functions do it.
  CNetMedia *NewSession() {
    auto *media = new CNetMedia(nullptr);
    media->setPlayMode(kMediaPlayModeLive);
    CSingleObject *so = GetSingleObject();
    CWriteLockGuard guard(so->m_mediaLock);
    so->m_mapMedia[media] = media;
    return media;
  }
  void Remove(CNetMedia *media) { GetSingleObject()->eraseMediaHandle(media); }

  static rmtest::GstServer *server_;
  int freeBefore_ = 0;
};
rmtest::GstServer *NetMediaLive::server_ = nullptr;

TEST_F(NetMediaLive, PicturesOverUdpAndTcp) {
  for (uint32_t transport : {kMediaTransUdp, kMediaTransTcp}) {
    SCOPED_TRACE(transport == kMediaTransUdp ? "udp" : "tcp");
    CNetMedia *media = NewSession();
    Pictures pictures;
    ASSERT_EQ(
        0, media->openUrl(Url("/h264"), transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    ASSERT_EQ(0, media->setPlayDecodeVideoCB_V30(&OnPicture, true, &pictures));
    EXPECT_GE(media->getRMSessionID(RIRIRE_STREAM_RM), 0);
    for (int i = 0; i < 200 && pictures.count < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GE(pictures.count.load(), 5);
    EXPECT_EQ(320, pictures.width.load());
    EXPECT_EQ(240, pictures.height.load());
    int32_t bitRate = 0;
    EXPECT_EQ(0, media->getBitRate(&bitRate));
    EXPECT_EQ(0, media->closeStream());
    EXPECT_EQ(-1, media->getRMSessionID(RIRIRE_STREAM_RM));
    Remove(media);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }
}

TEST_F(NetMediaLive, FailedOpensLeaveNothingBehind) {
  RM_SetSyncWaitScale(20);
  const testsupport::RefusingPort closed;
  const std::string refused =
      "rtsp://admin:admin@127.0.0.1:" + std::to_string(closed.port()) + "/h264";
  struct {
    const char *name;
    std::string url;
    uint32_t transport;
  } cases[] = {
      {"udp refused", refused, kMediaTransUdp},
      {"tcp refused", refused, kMediaTransTcp},
      {"udp no such stream", Url("/nothing"), kMediaTransUdp},
      {"tcp no such stream", Url("/nothing"), kMediaTransTcp},
      {"udp bad url", "rtsp://", kMediaTransUdp},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CNetMedia *media = NewSession();
    EXPECT_NE(0, media->openUrl(c.url, c.transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_EQ(-1, media->getRMSessionID(RIRIRE_STREAM_RM));
    EXPECT_EQ(UINT64_MAX, media->getMediaPort());
    Remove(media);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }
  RM_SetSyncWaitScale(100);

  // A full port table: the open fails at once and the stream still opens
  // afterwards, so no RTSP session was lost on the way.
  std::vector<u32> taken;
  u32 port = 0;
  while (TQPlayer_AllocPort(&port)) taken.push_back(port);
  CNetMedia *media = NewSession();
  const int ret = media->openUrl(Url("/h264"), kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr);
  EXPECT_EQ(convertMediaErrorCode(static_cast<int32_t>(TQPlayer_GetLastError())), ret);
  EXPECT_GT(ret, 1000);
  for (u32 p : taken) TQPlayer_FreePort(p);
  ASSERT_EQ(0, media->openUrl(Url("/h264"), kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_EQ(0, media->closeStream());
  Remove(media);
  EXPECT_EQ(freeBefore_, FreePlayerPorts());
}

// A stream with sound only: the open says there is no video track (2006),
// not a stream that is not ready (2001), and leaves nothing behind.
TEST_F(NetMediaLive, AStreamWithoutVideoSaysSo) {
  for (uint32_t transport : {kMediaTransUdp, kMediaTransTcp}) {
    SCOPED_TRACE(transport == kMediaTransUdp ? "udp" : "tcp");
    CNetMedia *media = NewSession();
    EXPECT_EQ(kMediaErrNoVideoTrack,
              media->openUrl(Url("/aac"), transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_EQ(-1, media->getRMSessionID(RIRIRE_STREAM_RM));
    Remove(media);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }
}

// A camera whose RTSP server asks only for Basic: by default the password
// is not sent in clear and the open says so (11220, not the wrong password's
// 11201), on either transport, leaving nothing behind; where the process
// allows Basic in clear (TALVEX_ALLOW_PLAIN_BASIC=1) the stream plays.
TEST_F(NetMediaLive, BasicOnlyServerIsRefusedUnlessThePlainBasicIsAllowed) {
  rmtest::GstServer basic;
  ASSERT_TRUE(basic.Start({"--auth", "basic", "--user", "admin", "--password", "admin"}));
  const std::string url = "rtsp://admin:admin@127.0.0.1:" + std::to_string(basic.Port()) + "/h264";
  setPlainBasicAllowed(false);
  for (uint32_t transport : {kMediaTransUdp, kMediaTransTcp}) {
    SCOPED_TRACE(transport == kMediaTransUdp ? "udp" : "tcp");
    CNetMedia *media = NewSession();
    EXPECT_EQ(11220, media->openUrl(url, transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_EQ(-1, media->getRMSessionID(RIRIRE_STREAM_RM));
    Remove(media);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }

  setPlainBasicAllowed(true);
  CNetMedia *media = NewSession();
  Pictures pictures;
  const int ret = media->openUrl(url, kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr);
  setPlainBasicAllowed(false);
  ASSERT_EQ(0, ret);
  ASSERT_EQ(0, media->setPlayDecodeVideoCB_V30(&OnPicture, true, &pictures));
  for (int i = 0; i < 200 && pictures.count < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(pictures.count.load(), 3);
  EXPECT_EQ(0, media->closeStream());
  Remove(media);
  EXPECT_EQ(freeBefore_, FreePlayerPorts());
}

// A camera whose RTSP challenge cannot be read (a Digest without its nonce)
// or names only a scheme the client does not speak: nothing is sent, and
// the open says so with the code HTTP gives the same challenge (11221),
// not the wrong password's 11201.
TEST_F(NetMediaLive, AnUnreadableChallengeEndsTheOpenAsHttpDoesNotAsAWrongPassword) {
  for (const char *challenge : {"no-nonce", "negotiate"}) {
    SCOPED_TRACE(challenge);
    rmtest::ToolPeer peer;
    ASSERT_TRUE(peer.Start("rtsp_auth_peer.py",
                           {"--challenge", challenge, "--user", "admin", "--password", "admin"}));
    const std::string url = "rtsp://admin:admin@127.0.0.1:" + std::to_string(peer.Port()) + "/live";
    CNetMedia *media = NewSession();
    EXPECT_EQ(11221,
              media->openUrl(url, kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_EQ(-1, media->getRMSessionID(RIRIRE_STREAM_RM));
    Remove(media);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }
}

// A UDP socket bound to 0.0.0.0:port (held by "another program").
struct HeldUdpPort {
  explicit HeldUdpPort(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    bound = bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
  }
  ~HeldUdpPort() { close(fd); }
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  bool bound = false;
};

// A stranger on the server's address: between SETUP and PLAY it sends the
// client's RTP port a datagram marked with its own SSRC from a port SETUP
// did not name. The RTSP client's log tells when: the SETUP request names
// the client port, and the client logs its way to PLAY.
constexpr uint32_t kStrangerSsrc = 0x5EEDF00D;
struct Stranger {
  std::atomic<CNetMedia *> media{nullptr};
  std::atomic<int> clientPort{0};
  std::atomic<bool> sent{false};
  std::atomic<bool> taken{false};
} g_stranger;

void OnSource(u32, u8 *data, u32 len, u32, void *, u32) {
  if (len < 12) return;
  const uint32_t ssrc =
      (uint32_t{data[8]} << 24) | (uint32_t{data[9]} << 16) | (uint32_t{data[10]} << 8) | data[11];
  if (ssrc == kStrangerSsrc) g_stranger.taken = true;
}

void StrangerLog(u32 level, const char *file, u32 line, const char *format, ...) {
  char text[2048] = {};
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  RM_LogCallBack(level, file, line, "%s", text);
  if (const char *p = strstr(text, "client_port=")) {
    g_stranger.clientPort = atoi(p + strlen("client_port="));
  }
  CNetMedia *media = g_stranger.media.load();
  if (media == nullptr || g_stranger.sent || strstr(text, "Setup OK >> Play") == nullptr) return;
  g_stranger.sent = true;
  TQPlayer_SetSourceMediaDataCB(media->getMediaPort(), &OnSource, 1, nullptr);
  uint8_t rtp[12 + 4] = {0x80, 96, 0, 1, 0, 0, 0, 1, 0x5E, 0xED, 0xF0, 0x0D, 0, 0, 0, 1};
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(g_stranger.clientPort.load()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sendto(fd, rtp, sizeof(rtp), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
  close(fd);
  // The receive thread has the datagram before PLAY goes out.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Another program holds the first port of the cycle: UDP live view takes the
// next free pair, and once SETUP has named the server's ports a datagram
// from any other port of the server's address is dropped, before PLAY too.
TEST_F(NetMediaLive, UdpTakesAFreePairAndOnlyTheSetUpSenders) {
  resetLocalPortCounter(20000);
  const HeldUdpPort held(20002);
  CNetMedia *media = NewSession();
  g_stranger.media = media;
  RM_SetLogFunc(&StrangerLog);
  Pictures pictures;
  const int ret =
      media->openUrl(Url("/h264"), kMediaTransUdp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr);
  RM_SetLogFunc(&RM_LogCallBack);
  g_stranger.media = nullptr;
  ASSERT_EQ(0, ret);
  ASSERT_EQ(0, media->setPlayDecodeVideoCB_V30(&OnPicture, true, &pictures));
  for (int i = 0; i < 200 && pictures.count < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(pictures.count.load(), 5);
  EXPECT_NE(20002, g_stranger.clientPort.load());
  EXPECT_EQ(0, g_stranger.clientPort.load() % 2);
  EXPECT_TRUE(g_stranger.sent.load());
  EXPECT_FALSE(g_stranger.taken.load());
  EXPECT_EQ(0, media->closeStream());
  Remove(media);
  EXPECT_EQ(freeBefore_, FreePlayerPorts());
}

// The RTSP client's fault report (401-471); the player may report what the
// broken stream did to its last frames before it (1269 and the like).
std::atomic<uint32_t> g_alarmType{0};
std::atomic<void *> g_alarmHandle{nullptr};
void OnAlarm(void *handle, int32_t, tagTALVEXAlarmInfo alarm, void *, int32_t, void *) {
  if (alarm.dwAlarmType < 401 || alarm.dwAlarmType > 471 || g_alarmType != 0) return;
  g_alarmHandle = handle;
  g_alarmType = alarm.dwAlarmType;
}

// The server goes away under a running session: the RTSP client's fault
// report reaches the device's alarm callback with the play handle.
TEST_F(NetMediaLive, BrokenStreamBecomesAnAlarm) {
  rmtest::GstServer own;
  ASSERT_TRUE(own.Start({}));
  CSingleObject *so = GetSingleObject();
  so->m_pAlarmReportThread = CAlarmReportThread::GetInstance();
  CZevAdoice *device = createDeviceObject(1, 0);
  so->m_mapDevice[device] = device;
  device->setAlarmCallBack(&OnAlarm, nullptr);

  CNetMedia *media = NewSession();
  media->setDeviceHandle(device);
  ASSERT_EQ(0,
            media->openUrl("rtsp://admin:admin@127.0.0.1:" + std::to_string(own.Port()) + "/h264",
                           kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
  own.Stop();
  for (int i = 0; i < 300 && g_alarmType == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GE(g_alarmType.load(), 401u);
  EXPECT_LE(g_alarmType.load(), 471u);
  EXPECT_EQ(static_cast<void *>(media), g_alarmHandle.load());

  EXPECT_EQ(0, media->closeStream());
  Remove(media);
  so->m_mapDevice.clear();
  device->ReleaseRef();
  so->m_pAlarmReportThread = nullptr;
  CAlarmReportThread::ReleaseInstance();
  EXPECT_EQ(freeBefore_, FreePlayerPorts());
}

}  // namespace
}  // namespace ns_RirIRE
