// Media sessions against standard RTSP servers (tools/standard_rtsp_server.py,
// alone or in front of GStreamer's server) and GStreamer's server itself: a
// FASTPLAY start that the server refuses plays by DESCRIBE, a refused
// transport is traded for the other, a 503 is asked again,
// and a stream that brings nothing or stops reaches the exception callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_profile.h"
#include "player/rtsp/rm_test_support.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/net_media.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/service/report_threads.h"

namespace ns_RirIRE {
// A namespace of its own: the folder's tests are built as one unit.
namespace net_media_fallback_test {

constexpr int kBoundTenthsS = 300;  // proves the outcome, not its speed

struct Pictures {
  std::atomic<int> count{0};
};

void OnPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  ++static_cast<Pictures *>(user)->count;
}

struct Exceptions {
  std::atomic<int> type{0};
  std::atomic<void *> play{nullptr};
  std::atomic<int> state{-1};
  std::atomic<int> reports{0};
} g_exceptions;

void OnException(void *, int32_t type, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *out) {
  if (out == nullptr || type != kExceptionStreamEnded) return;
  // The first cause is the one asked about: a closed session that is also
  // silent afterwards may be reported again.
  if (g_exceptions.reports.load() > 0) return;
  g_exceptions.play = out->pData;
  g_exceptions.state = out->dwParam[1];
  g_exceptions.type = type;
  ++g_exceptions.reports;
}

template <typename F>
bool WaitFor(F f) {
  for (int i = 0; i < kBoundTenthsS && !f(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return f();
}

int CountIn(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class NetMediaFallback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A stream silent for two seconds is lost (the player's own is 20),
    // whatever the answers to its keep-alives, sent every second.
    tagRmProfileS profile = RM_DefaultProfile();
    profile.ulRecvSilenceS = 2;
    profile.ulKeepAliveS = 1;
    RM_SetProfile(profile);
    gst_ = new rmtest::GstServer();
    ASSERT_TRUE(gst_->Start({}));
    CreateSingleObject();
    CSingleObject *so = GetSingleObject();
    so->m_pExceptionReportThread = CExceptionReportThread::GetInstance();
    ASSERT_EQ(0, so->setExceptionCallBack(&OnException, nullptr));
    CNetMedia::init(0);
    ASSERT_TRUE(CNetMedia::isInitialized());
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    CSingleObject *so = GetSingleObject();
    so->setExceptionCallBack(nullptr, nullptr);
    so->m_pExceptionReportThread = nullptr;
    CExceptionReportThread::ReleaseInstance();
    DestroySingleObject();
    delete gst_;
    gst_ = nullptr;
    RM_SetProfile(RM_DefaultProfile());
  }
  void SetUp() override {
    g_exceptions.type = 0;
    g_exceptions.play = nullptr;
    g_exceptions.state = -1;
    g_exceptions.reports = 0;
  }

  // A live session registered as the media functions do it.
  static CNetMedia *NewSession(bool fastPlay) {
    // Exceptions are delivered with a login handle; no device needs to
    // stand behind it here.
    static int loginHandle = 0;
    auto *media = new CNetMedia(&loginHandle);
    media->setPlayMode(kMediaPlayModeLive);
    media->setFastPlay(fastPlay);
    CSingleObject *so = GetSingleObject();
    CWriteLockGuard guard(so->m_mediaLock);
    so->m_mapMedia[media] = media;
    return media;
  }
  static void Close(CNetMedia *media) {
    EXPECT_EQ(0, media->closeStream());
    GetSingleObject()->eraseMediaHandle(media);
  }
  // A front before GStreamer's server, or (upstream false) the server alone.
  static bool StartFront(rmtest::ToolPeer &front, std::vector<std::string> args,
                         bool upstream = true) {
    if (upstream) {
      args.push_back("--upstream-port");
      args.push_back(std::to_string(gst_->Port()));
    }
    return front.Start("standard_rtsp_server.py", args);
  }
  static std::string Url(const rmtest::ToolPeer &front) {
    return "rtsp://admin:admin@127.0.0.1:" + std::to_string(front.Port()) + "/h264";
  }
  static bool Plays(CNetMedia *media) {
    Pictures pictures;
    EXPECT_EQ(0, media->setPlayDecodeVideoCB_V30(&OnPicture, true, &pictures));
    const bool ok = WaitFor([&] { return pictures.count.load() >= 5; });
    media->setPlayDecodeVideoCB_V30(nullptr, false, nullptr);
    return ok;
  }

  static rmtest::GstServer *gst_;
};
rmtest::GstServer *NetMediaFallback::gst_ = nullptr;

// A live start by URL asks FASTPLAY; a server that answers 400 is asked
// by DESCRIBE and shows its pictures, and the next start skips FASTPLAY.
TEST_F(NetMediaFallback, RefusedFastPlayPlaysByDescribeAndIsNotAskedAgain) {
  rmtest::ToolPeer front;
  ASSERT_TRUE(StartFront(front, {"--fastplay", "400"}));
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    CNetMedia *media = NewSession(true);
    ASSERT_EQ(0, media->openUrl(Url(front), kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal,
                                nullptr));
    EXPECT_TRUE(Plays(media));
    Close(media);
  }
  const std::string out = front.Output();
  EXPECT_EQ(CountIn(out, "REQUEST FASTPLAY"), 1) << out;
  EXPECT_EQ(CountIn(out, "REQUEST DESCRIBE"), 2) << out;
}

// 461 to the interleaved SETUP: the session is opened again over UDP and
// plays; a server that takes neither fails the open with the code that
// names it.
TEST_F(NetMediaFallback, RefusedTransportIsTradedForTheOther) {
  rmtest::ToolPeer front;
  ASSERT_TRUE(StartFront(front, {"--refuse-transport", "tcp"}));
  CNetMedia *media = NewSession(false);
  ASSERT_EQ(
      0, media->openUrl(Url(front), kMediaTransTcp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
  EXPECT_TRUE(Plays(media));
  Close(media);
  EXPECT_TRUE(WaitFor([&] {
    return front.Output().find("REQUEST SETUP udp") != std::string::npos;
  })) << front.Output();

  rmtest::ToolPeer neither;
  ASSERT_TRUE(StartFront(neither, {"--refuse-transport", "both"}));
  CNetMedia *refused = NewSession(false);
  EXPECT_EQ(kMediaErrTransportRefused, refused->openUrl(Url(neither), kMediaTransUdp, nullptr, 0, 0,
                                                        0, kMediaSpeedNormal, nullptr));
  EXPECT_EQ(-1, refused->getRMSessionID(RIRIRE_STREAM_RM));
  GetSingleObject()->eraseMediaHandle(refused);
  // The peer's lines reach its output after its answers: a loaded machine
  // may not have read the last one yet when the open returns.
  EXPECT_TRUE(WaitFor([&] { return CountIn(neither.Output(), "REQUEST SETUP") >= 2; }));
  const std::string out = neither.Output();
  EXPECT_EQ(CountIn(out, "REQUEST SETUP"), 2) << out;
}

// GStreamer's server sharing one media among its clients, over UDP only:
// the interleaved SETUP is refused with 461, the server tears the shared
// media down as the refused session goes, and the DESCRIBE of the session
// opened over UDP at once is answered 503. The start is asked again and
// plays; a server that answers every DESCRIBE with 503 fails the open with
// the code for it after a few tries.
TEST_F(NetMediaFallback, SharedMediaBeingTornDownIsAskedAgain) {
  rmtest::GstServer shared;
  ASSERT_TRUE(shared.Start({"--shared", "--protocols", "udp"}));
  for (uint32_t transport : {kMediaTransTcp, kMediaTransUdp}) {
    SCOPED_TRACE(transport == kMediaTransUdp ? "udp" : "tcp");
    CNetMedia *media = NewSession(false);
    ASSERT_EQ(0,
              media->openUrl(Url(shared), transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_TRUE(Plays(media));
    Close(media);
  }

  rmtest::ToolPeer full;
  ASSERT_TRUE(StartFront(full, {"--describe", "503"}, false));
  CNetMedia *refused = NewSession(false);
  EXPECT_EQ(kMediaErrStreamFull, refused->openUrl(Url(full), kMediaTransTcp, nullptr, 0, 0, 0,
                                                  kMediaSpeedNormal, nullptr));
  EXPECT_EQ(-1, refused->getRMSessionID(RIRIRE_STREAM_RM));
  GetSingleObject()->eraseMediaHandle(refused);
  // As above: the peer's last line may not have been read yet.
  EXPECT_TRUE(WaitFor([&] { return CountIn(full.Output(), "REQUEST DESCRIBE") >= 4; }));
  EXPECT_EQ(CountIn(full.Output(), "REQUEST DESCRIBE"), 4) << full.Output();
}

// A session that never brings data, one that the server stops after two
// seconds of pictures, and one whose server stops its media but goes on
// answering keep-alives and sending RTCP (over the connection or by UDP):
// each is reported to the exception callback with the play handle and the
// cause. The server sends its own pictures from the PLAY on: GStreamer's
// first frame can come later than the two seconds of silence under a
// loaded run, and the stop would be taken for a timeout.
TEST_F(NetMediaFallback, NoDataOrAStoppedStreamReachesTheExceptionCallback) {
  struct Case {
    const char *media;
    uint32_t transport;
    int state;
  };
  for (const Case &c : {Case{"none", kMediaTransTcp, RM_SESSION_TIMEOUT},
                        Case{"2", kMediaTransTcp, RM_SENDMSG_FAILED},
                        Case{"quiet:2", kMediaTransTcp, RM_SESSION_TIMEOUT},
                        Case{"quiet:2", kMediaTransUdp, RM_SESSION_TIMEOUT}}) {
    SCOPED_TRACE(std::string(c.media) + (c.transport == kMediaTransUdp ? " udp" : " tcp"));
    SetUp();
    rmtest::ToolPeer server;
    ASSERT_TRUE(StartFront(server, {"--media", c.media}, false));
    CNetMedia *media = NewSession(false);
    ASSERT_EQ(
        0, media->openUrl(Url(server), c.transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    EXPECT_TRUE(WaitFor([] { return g_exceptions.reports.load() > 0; }));
    EXPECT_EQ(kExceptionStreamEnded, g_exceptions.type.load());
    EXPECT_EQ(static_cast<void *>(media), g_exceptions.play.load());
    EXPECT_EQ(c.state, g_exceptions.state.load());
    media->closeStream();
    GetSingleObject()->eraseMediaHandle(media);
  }
}

struct Senders {
  std::mutex lock;
  std::map<uint32_t, std::set<int>> payloadsBySsrc;
  std::map<uint32_t, int> packets;
};

void OnPlayData(void *, uint8_t *data, int32_t len, int32_t type, void *user) {
  if (type != 3 || len < 12 || (data[0] & 0xC0) != 0x80) return;
  auto *senders = static_cast<Senders *>(user);
  const uint32_t ssrc = (static_cast<uint32_t>(data[8]) << 24) |
                        (static_cast<uint32_t>(data[9]) << 16) |
                        (static_cast<uint32_t>(data[10]) << 8) | data[11];
  std::lock_guard<std::mutex> guard(senders->lock);
  senders->payloadsBySsrc[ssrc].insert(data[1] & 0x7F);
  ++senders->packets[ssrc];
}

// Video and audio from one server port (or on one interleaved channel)
// under one payload number, each SSRC named by its SETUP reply: the audio
// is handed on under a number of its own, and the packets of a third
// sender there are not taken.
TEST_F(NetMediaFallback, TracksOnOnePortAndNumberAreToldApartBySsrc) {
  constexpr uint32_t kVideo = 0x1234, kAudio = 0xA0D1, kStray = 0x57A4;
  for (uint32_t transport : {kMediaTransUdp, kMediaTransTcp}) {
    SCOPED_TRACE(transport == kMediaTransUdp ? "udp" : "tcp");
    rmtest::ToolPeer server;
    ASSERT_TRUE(StartFront(server, {"--tracks", "shared"}, false));
    CNetMedia *media = NewSession(false);
    ASSERT_EQ(0,
              media->openUrl(Url(server), transport, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr));
    Senders senders;
    ASSERT_EQ(0, media->setPlayDataCB(&OnPlayData, true, &senders));
    EXPECT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> guard(senders.lock);
      return senders.packets[kVideo] >= 20 && senders.packets[kAudio] >= 20;
    }));
    media->setPlayDataCB(nullptr, false, nullptr);
    Close(media);
    std::lock_guard<std::mutex> guard(senders.lock);
    EXPECT_EQ(0u, senders.payloadsBySsrc.count(kStray)) << server.Output();
    EXPECT_EQ(std::set<int>{96}, senders.payloadsBySsrc[kVideo]);
    ASSERT_EQ(1u, senders.payloadsBySsrc[kAudio].size());
    EXPECT_NE(96, *senders.payloadsBySsrc[kAudio].begin());
  }
}

}  // namespace net_media_fallback_test
}  // namespace ns_RirIRE
