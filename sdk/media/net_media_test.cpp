// Media session logic against a recording stand-in of the player and the RTSP
// client: opening and its undo on every failing step, playback control,
// talk, options and the callback trampolines.
#include "sdk/media/net_media.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "player/core/module_render.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"
#include "sdk/media/net_media_test_support.h"

namespace ns_RirIRE {
namespace {

using mediatest::Fake;
using mediatest::FakeLib;

// Each test starts with a newly installed fake and drops it at the end. Tests that loop over cases
// call InstallFake() again in each pass where they compare call counts or set failures, so that
// nothing recorded in one case is counted in the next.
class NetMediaTest : public ::testing::Test {
 protected:
  void SetUp() override { mediatest::InstallFake(); }
  void TearDown() override { mediatest::RemoveFake(); }
};

// ---- media layer ----------------------------------------------------------------

TEST_F(NetMediaTest, InitOnceCleanupOnlyAfterInit) {
  CNetMedia::cleanup();  // not set up: nothing
  EXPECT_EQ(0, Fake().Count("VORN_RM_Cleanup"));
  // The second init() finds the layer set up and answers 0 without calling a library. Comparing
  // the whole call list below also fixes the order of the three set-up calls and shows that the
  // early cleanup() left no trace.
  EXPECT_EQ(0, CNetMedia::init(0));
  EXPECT_EQ(0, CNetMedia::init(0));
  EXPECT_TRUE(CNetMedia::isInitialized());
  const std::vector<std::string> once = {"VORN_RM_Init", "TQRtmp_Init", "TQPlayer_Init"};
  EXPECT_EQ(once, Fake().calls);
  CNetMedia::cleanup();
  CNetMedia::cleanup();
  EXPECT_FALSE(CNetMedia::isInitialized());
  EXPECT_EQ(1, Fake().Count("VORN_RM_Cleanup"));
  EXPECT_EQ(1, Fake().Count("TQRtmp_Cleanup"));
  EXPECT_EQ(0, CNetMedia::init(0));  // set up again
  EXPECT_EQ(2, Fake().Count("VORN_RM_Init"));
  // The set-up state belongs to the class and not to an object, so a test that leaves the layer
  // initialised would pass that state on to the next one in the process.
  CNetMedia::cleanup();
}

// ---- opening ------------------------------------------------------------------

// Over UDP the player takes RTP only from the URL's host and, once SETUP has
// named them, only from the server's ports; closing gives back all the
// opening took.
TEST_F(NetMediaTest, UdpOpenTakesRtpOnlyFromTheUrlHost) {
  Fake().serverRtpPorts = {7002, 7004};
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  ASSERT_EQ(0, media.openUrl("rtsp://u:p@127.0.0.1:554/live", kMediaTransUdp, nullptr, 0, 0, 0,
                             kMediaSpeedNormal, nullptr));
  EXPECT_EQ(1, Fake().Count("TQPlayer_OpenNetStream"));
  // The stream is opened before SETUP has named a port, so the source is the host with port 0.
  // Neither the user part "u:p@" nor the RTSP port 554 may end up in it.
  EXPECT_TRUE(Fake().Called("TQPlayer_OpenNetStream 127.0.0.1:0"));
  EXPECT_EQ(1, Fake().Count("TQPlayer_SetNetStreamSourcePorts"));
  EXPECT_TRUE(Fake().Called("TQPlayer_SetNetStreamSourcePorts 7002,7004"));
  EXPECT_EQ(1, Fake().Count("VORN_RM_StartStreamV2"));
  // A session number is given out only under its own stream kind. Asking an RTSP session for its
  // RTMP number must give -1, not the RTSP number.
  EXPECT_EQ(Fake().spareSession, media.getRMSessionID(RIRIRE_STREAM_RM));
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RTMP));
  EXPECT_EQ(Fake().nextPort, media.getMediaPort());

  EXPECT_EQ(0, media.closeStream());
  const std::pair<const char *, const char *> takenAndGivenBack[] = {
      {"TQPlayer_AllocPort", "TQPlayer_FreePort"},
      {"TQPlayer_OpenNetStream", "TQPlayer_CloseNetStream"},
      {"VORN_RM_StartStreamV2", "VORN_RM_StopStream"}};
  // Comparing each pair of counts means that a retried opening step needs just as many closing
  // calls; a fixed count of one would miss that.
  for (const auto &[taken, givenBack] : takenAndGivenBack)
    EXPECT_EQ(Fake().Count(taken), Fake().Count(givenBack)) << taken;
}

// An IPv6 host is the whole literal, in brackets or not, never the text up
// to its first ':'.
TEST_F(NetMediaTest, UdpOpenTakesRtpFromAnIPv6UrlHost) {
  for (const char *url : {"rtsp://u:p@[::1]:554/live", "rtsp://::1/live"}) {
    // The call list is emptied in each pass, because both URLs expect the same "::1:0" and the
    // first one's entry would otherwise satisfy the second check.
    Fake().calls.clear();
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    ASSERT_EQ(0, media.openUrl(url, kMediaTransUdp, nullptr, 0, 0, 0, kMediaSpeedNormal, nullptr))
        << url;
    EXPECT_TRUE(Fake().Called("TQPlayer_OpenNetStream ::1:0")) << url;
  }
}

// When SETUP names the sender, that address and port are used in place of the URL's host. The
// ".invalid" name is reserved and never resolves, so this opening can succeed only if the host is
// not needed.
TEST_F(NetMediaTest, UdpOpenUsesTheSenderSetupNamedWhenKnown) {
  Fake().portWithIP = true;
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  ASSERT_EQ(
      0, media.openUrl("rtsp://camera.invalid/live", kMediaTransUdp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_TRUE(Fake().Called("TQPlayer_OpenNetStream 10.1.2.3:5000"));
}

// Ports SETUP did not name, or a player that refuses them, leave the
// address check alone and the stream open.
TEST_F(NetMediaTest, UdpOpenKeepsTheAddressCheckWhenServerPortsAreUnknown) {
  const struct {
    const char *name;
    bool noPorts;
    const char *failing;
  } cases[] = {{"no ports", true, ""},
               {"query fails", false, "VORN_RM_GetServerRtpPorts"},
               {"player refuses", false, "TQPlayer_SetNetStreamSourcePorts"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    mediatest::InstallFake();
    if (c.noPorts) Fake().serverRtpPorts.clear();
    Fake().fail.insert(c.failing);
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    EXPECT_EQ(0, media.openUrl("rtsp://127.0.0.1:554/live", kMediaTransUdp, nullptr, 0, 0, 0,
                               kMediaSpeedNormal, nullptr));
    // The player is asked to narrow the ports only when there are some to give it. With no ports,
    // or after a failed query, the call is not reached and counts 0; only the refusing player
    // counts 1, since the fake records failed calls too.
    EXPECT_EQ(std::string(c.failing) == "TQPlayer_SetNetStreamSourcePorts" ? 1 : 0,
              Fake().Count("TQPlayer_SetNetStreamSourcePorts"));
    // A failure here is not treated as a failing step of opening, so the net stream must not be
    // closed again.
    EXPECT_EQ(0, Fake().Count("TQPlayer_CloseNetStream"));
  }
}

TEST_F(NetMediaTest, UnopenedSessionMatchesNothing) {
  CNetMedia media;
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RM));
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RTMP));
  // UINT64_MAX stands for "no port" and -1 for "no session". The failure tests below rely on the
  // same two values to show that a session went back to its unopened state.
  EXPECT_EQ(UINT64_MAX, media.getMediaPort());
  EXPECT_EQ(kMediaPlayModeNone, media.getPlayMode());
}

// One opening in which a single library call fails. The name in failing must be spelled exactly as
// the fake records it, because the test also uses it to correct the call counts.
struct FailCase {
  const char *name;
  uint32_t transport;
  const char *failing;  // the fake call that fails
  int expected;
};

// Every step of opening that can fail, over UDP and TCP: the code, and
// nothing left open (no port, no stream, no RTSP session).
TEST_F(NetMediaTest, EveryFailingOpenStepIsUndone) {
  // The codes depend on the step and not just on the library: player steps mostly give 1007, a
  // missing session number 2001 and a refused start 2004, while the payload and audio steps give
  // -1 whether the query or the player's setter failed.
  const FailCase cases[] = {
      {"udp alloc", 0, "TQPlayer_AllocPort", 1007},
      {"udp run msg", 0, "TQPlayer_SetRunMsgCB", 1007},
      {"udp buffer", 0, "TQPlayer_SetPacketBuffer", 1007},
      {"udp start play", 0, "TQPlayer_StartPlay", 1007},
      {"udp spare session", 0, "VORN_RM_GetSpareSessionNo", 2001},
      {"udp net stream", 0, "TQPlayer_OpenNetStream", 1007},
      {"udp rtsp start", 0, "VORN_RM_StartStreamV2", 2004},
      {"udp payload query", 0, "VORN_RM_GetPayloadType", -1},
      {"udp payload set", 0, "TQPlayer_SetPayloadType", -1},
      {"udp audio query", 0, "VORN_RM_GetAudioInfo", -1},
      {"udp audio set", 0, "TQPlayer_SetAudioInfo", -1},
      {"udp fluency", 0, "TQPlayer_SetPictureFluency", 1007},
      {"tcp alloc", 1, "TQPlayer_AllocPort", 1007},
      {"tcp start play", 1, "TQPlayer_StartPlay", 1007},
      {"tcp input stream", 1, "TQPlayer_OpenInputStream", 1007},
      {"tcp spare session", 1, "VORN_RM_GetSpareSessionNo", 2001},
      {"tcp rtsp start", 1, "VORN_RM_StartStreamV2", 2004},
      {"tcp payload query", 1, "VORN_RM_GetPayloadType", -1},
      {"tcp audio set", 1, "TQPlayer_SetAudioInfo", -1},
      {"tcp fluency", 1, "TQPlayer_SetPictureFluency", 1007},
  };
  int wnd = 0;
  for (const FailCase &c : cases) {
    SCOPED_TRACE(c.name);
    mediatest::InstallFake();
    Fake().fail.insert(c.failing);
    Fake().rmCode = 313;  // a refusing server
    CNetMedia media;
    // Playback mode is needed for the two fluency cases: a live session does not call
    // TQPlayer_SetPictureFluency, so the failure set for it would not be met and the opening would
    // succeed.
    media.setPlayMode(kMediaPlayModePlayBack);
    EXPECT_EQ(c.expected, media.openUrl("rtsp://127.0.0.1:554/rec", c.transport, &wnd, 100, 200, 0,
                                        kMediaSpeedNormal, nullptr));
    // The fake counts a call even when it fails, but a failed call took nothing that must be given
    // back. The comparison is worth 1 in that case: one failed TQPlayer_AllocPort gives 1 - 1 = 0
    // expected frees. The two stream checks below work the same way.
    EXPECT_EQ(Fake().Count("TQPlayer_AllocPort") - (std::string(c.failing) == "TQPlayer_AllocPort"),
              Fake().Count("TQPlayer_FreePort"));
    EXPECT_EQ(Fake().Count("TQPlayer_OpenNetStream") -
                  (std::string(c.failing) == "TQPlayer_OpenNetStream"),
              Fake().Count("TQPlayer_CloseNetStream"));
    EXPECT_EQ(Fake().Count("TQPlayer_OpenInputStream") -
                  (std::string(c.failing) == "TQPlayer_OpenInputStream"),
              Fake().Count("TQPlayer_CloseInputStream"));
    // This compares with the sessions that really started and not with the start calls, as a
    // refused start leaves no session to stop.
    EXPECT_EQ(Fake().startedRtsp, Fake().Count("VORN_RM_StopStream"));
    // A start the server answers 503 is asked again: every play started
    // is stopped.
    if (Fake().Count("TQPlayer_StartPlay") > 0 && std::string(c.failing) != "TQPlayer_StartPlay") {
      EXPECT_EQ(Fake().Count("TQPlayer_StartPlay"), Fake().Count("TQPlayer_StopPlay"));
    }
    EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RM));
    EXPECT_EQ(UINT64_MAX, media.getMediaPort());
  }
}

// Over UDP the player's port is bound first, as SETUP names it; over TCP
// the RTSP exchange runs first and the player starts while the camera
// readies its first picture, its packets held meanwhile.
TEST_F(NetMediaTest, TheRtspExchangeComesBeforeThePlayerOnlyOverTcp) {
  const struct {
    uint32_t transport;
    bool exchangeFirst;
  } cases[] = {{kMediaTransUdp, false}, {kMediaTransTcp, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.transport);
    mediatest::InstallFake();
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", c.transport, nullptr, 0, 0, 0,
                               kMediaSpeedNormal, nullptr));
    // Gives the index of the first call with this name, either alone or followed by a space and
    // its arguments. The space keeps a name from matching a longer one that begins with it. A call
    // that was not made gives calls.size().
    const auto at = [](const std::string &name) {
      const auto &calls = Fake().calls;
      for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == name || calls[i].rfind(name + " ", 0) == 0) return i;
      return calls.size();
    };
    // Both calls must be present before their order means anything: a missing TQPlayer_StartPlay
    // would give the list's size, and the RTSP start would then seem to come before it.
    ASSERT_LT(at("VORN_RM_StartStreamV2"), Fake().calls.size());
    ASSERT_LT(at("TQPlayer_StartPlay"), Fake().calls.size());
    EXPECT_EQ(c.exchangeFirst, at("VORN_RM_StartStreamV2") < at("TQPlayer_StartPlay"));
    if (c.exchangeFirst) {
      // Over TCP the input stream needs a playing port, and the payload map is set only after that
      // stream is open.
      EXPECT_LT(at("TQPlayer_StartPlay"), at("TQPlayer_OpenInputStream"));
      EXPECT_LT(at("TQPlayer_OpenInputStream"), at("TQPlayer_SetPayloadType"));
    }
    EXPECT_EQ(0, media.closeStream());
  }
}

TEST_F(NetMediaTest, UnresolvableHostIsNotOpenedForAnySender) {
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  // There is no text between "//" and the next "/", so the host is empty. Opening must stop there
  // instead of letting the player accept packets from any sender, and the port already allocated
  // is freed.
  EXPECT_EQ(-1, media.openUrl("rtsp:///nohost", kMediaTransUdp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_EQ(0, Fake().Count("TQPlayer_OpenNetStream"));
  EXPECT_EQ(1, Fake().Count("TQPlayer_FreePort"));
}

TEST_F(NetMediaTest, UnknownTransportAndRtmpOverUdpLeaveNoPort) {
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  // Transport 2 is neither UDP nor TCP and gives 2001, while RTMP over UDP gives -1. Both are
  // refused only after a port was allocated, which is why two frees are expected from the two
  // sessions together.
  EXPECT_EQ(2001, media.openUrl("rtsp://127.0.0.1/a", 2, nullptr, 0, 0, 0, 9, nullptr));
  CNetMedia rtmp;
  rtmp.setPlayMode(kMediaPlayModeLive);
  rtmp.setStreamMode(1);
  EXPECT_EQ(-1,
            rtmp.openUrl("rtmp://127.0.0.1/live/a", kMediaTransUdp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_EQ(2, Fake().Count("TQPlayer_FreePort"));
  EXPECT_EQ(0, Fake().Count("VORN_RM_StartStreamV2"));
}

// Both cases use the same URL, so setFastPlay() alone decides the opening method: true asks for
// method 2 and false for method 1.
TEST_F(NetMediaTest, OpeningMethodFollowsByUrlSessions) {
  struct {
    bool fastPlay;
    const char *url;
    const char *expected;
  } cases[] = {
      {true, "rtsp://127.0.0.1/a", "VORN_RM_StartStreamV2 type=0 ports=0/0 method=2"},
      {false, "rtsp://127.0.0.1/a", "VORN_RM_StartStreamV2 type=0 ports=0/0 method=1"},
  };
  for (const auto &c : cases) {
    mediatest::InstallFake();
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    media.setFastPlay(c.fastPlay);
    ASSERT_EQ(0, media.openUrl(c.url, kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
    EXPECT_TRUE(Fake().Called(c.expected)) << c.url;
    EXPECT_EQ(0, Fake().Count("TQPlayer_SetPictureFluency"));  // live keeps the default
  }
}

TEST_F(NetMediaTest, RtmpSessionNeverReachesTheRtspClient) {
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  media.setStreamMode(1);
  // The path ends in "rtsp" on purpose of the check: the stream mode set above must choose the
  // client, and a search for that word in the URL would choose the wrong one.
  ASSERT_EQ(
      0, media.openUrl("rtmp://127.0.0.1/live/rtsp", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_EQ(0, Fake().Count("VORN_RM_StartStreamV2"));
  EXPECT_EQ(0, Fake().Count("VORN_RM_GetPayloadType"));
  EXPECT_EQ(Fake().rtmpSession, media.getRMSessionID(RIRIRE_STREAM_RTMP));
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RM));
  EXPECT_EQ(0, media.closeStream());
  EXPECT_EQ(1, Fake().Count("TQRtmp_StopStream"));
  EXPECT_EQ(1, Fake().Count("TQPlayer_CloseInputStream"));
  EXPECT_EQ(1, Fake().Count("TQPlayer_FreePort"));
}

// The input stream is open before the RTMP start is tried, so a failed start has to close it as
// well as free the port. The client's code 318 comes back as 2301, as it does for a failed RTSP
// pause.
TEST_F(NetMediaTest, RtmpStartFailureIsUndone) {
  Fake().rtmpStartCode = 318;
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  media.setStreamMode(1);
  EXPECT_EQ(2301,
            media.openUrl("rtmp://127.0.0.1/live/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_EQ(1, Fake().Count("TQPlayer_CloseInputStream"));
  EXPECT_EQ(1, Fake().Count("TQPlayer_FreePort"));
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RTMP));
}

TEST_F(NetMediaTest, CloseStreamByPlayMode) {
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransUdp, nullptr, 0, 0, 0, 9, nullptr));
  Fake().calls.clear();
  EXPECT_EQ(0, media.closeStream());
  // The whole list is compared because the order counts: the RTSP session stops sending first,
  // then recording ends, then the player's stream closes. The port goes last, since the player
  // calls before it still need it.
  const std::vector<std::string> expected = {"VORN_RM_StopStream", "TQPlayer_StopRecord",
                                             "TQPlayer_CloseNetStream", "TQPlayer_FreePort"};
  EXPECT_EQ(expected, Fake().calls);
  EXPECT_EQ(kMediaPlayModeNone, media.getPlayMode());
  EXPECT_EQ(-1, media.getRMSessionID(RIRIRE_STREAM_RM));
  Fake().calls.clear();
  EXPECT_EQ(0, media.stopStream());  // nothing open
  EXPECT_TRUE(Fake().calls.empty());
  // A mode that closeStream() does not know gives -1, but the mode is still reset to none, so the
  // object does not keep it after the failed close.
  media.setPlayMode(7);
  EXPECT_EQ(-1, media.closeStream());
  EXPECT_EQ(kMediaPlayModeNone, media.getPlayMode());
}

TEST_F(NetMediaTest, PayloadMapCodecs) {
  // Each entry is payload type, RTSP codec and clock rate. Codec 4 must reach the player as video
  // of type 2 and codec 1 as audio of type 0, in the same order, with type and clock rate
  // unchanged.
  Fake().payloads = {{96, 4, 90000}, {0, 1, 8000}};
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  ASSERT_EQ(2u, Fake().playerMap.size());
  EXPECT_EQ(96, Fake().playerMap[0].ucPayloadType);
  EXPECT_EQ(0u, Fake().playerMap[0].bAudio);
  EXPECT_EQ(2u, Fake().playerMap[0].enStreamType);
  EXPECT_EQ(90000u, Fake().playerMap[0].ulClockRate);
  EXPECT_EQ(1u, Fake().playerMap[1].bAudio);
  EXPECT_EQ(0u, Fake().playerMap[1].enStreamType);
}

// Every codec the RTSP client names goes to the player as its own kind and
// stream type; sound of no known codec (16) as audio of type 255; any other
// code, as video of type 0.
TEST_F(NetMediaTest, PayloadMapOfEveryCodec) {
  // Audio and video number their stream types separately, so both values must be checked: codec 4
  // is video of type 2 and codec 3 is audio of type 2. Code 7 has no entry of its own and ends
  // like 99.
  const struct {
    u32 codec;
    u32 audio;
    u32 streamType;
  } cases[] = {{1, 1, 0},  {2, 1, 1},    {3, 1, 2},  {4, 0, 2},  {5, 0, 3},  {6, 1, 3},
               {8, 1, 4},  {9, 0, 4},    {11, 1, 5}, {12, 1, 6}, {13, 1, 7}, {14, 1, 8},
               {15, 1, 9}, {16, 1, 255}, {7, 0, 0},  {99, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.codec);
    Fake().payloads = {{97, c.codec, 8000}};
    // The fake is not reinstalled in this loop, so the map from the previous codec has to be
    // emptied by hand.
    Fake().playerMap.clear();
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
    ASSERT_EQ(1u, Fake().playerMap.size());
    EXPECT_EQ(c.audio, Fake().playerMap[0].bAudio);
    EXPECT_EQ(c.streamType, Fake().playerMap[0].enStreamType);
  }
}

// The SDP's parameter sets reach the port with the payload map; a session
// without them gives the port none.
TEST_F(NetMediaTest, SdpParameterSetsReachThePort) {
  const std::vector<u8> sets = {0, 0, 0, 1, 0x40, 0x01, 0x0C, 0, 0, 0, 1, 0x42, 0x01, 0x01};
  for (const bool withSets : {true, false}) {
    Fake().sdpParamSets = withSets ? sets : std::vector<u8>{};
    Fake().playerParamSets.clear();
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeLive);
    ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
    // The outer vector has one entry for each call to the player. With sets there must be exactly
    // one call carrying the whole buffer; without them there must be no call at all, not one with
    // an empty buffer.
    EXPECT_EQ(withSets ? std::vector<std::vector<u8>>{sets} : std::vector<std::vector<u8>>{},
              Fake().playerParamSets);
    media.closeStream();
  }
}

// ---- playback control ----------------------------------------------------------

class ControlTest : public NetMediaTest {
 protected:
  // Opens a TCP session that begins at 1000000000 with speed code 9, then empties the call list so
  // that a test sees only the calls it causes itself. A failing ASSERT here leaves only this
  // helper; the calling test goes on.
  void Open(uint32_t mode, int32_t deviceType = 0xffff) {
    media.setPlayMode(mode);
    media.setDeviceType(deviceType);
    ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 1000000000, 0, 0, 9,
                               nullptr));
    Fake().calls.clear();
  }
  // As a member of the fixture it is built before SetUp() installs the fake and destroyed after
  // TearDown() removes it, unlike the sessions declared inside the test bodies.
  CNetMedia media;
};

TEST_F(ControlTest, SpeedCodesOfNetworkSessions) {
  Open(kMediaPlayModePlayBack);
  Fake().playTime = 1000000100;
  // Code 37 is refused by the session's own range check, before any call. Code 36 passes that
  // check and is refused later, hence the different answer.
  EXPECT_EQ(-1, media.setPlaySpeed(37, false));
  EXPECT_TRUE(Fake().calls.empty());
  EXPECT_EQ(2001, media.setPlaySpeed(36, false));  // the RTSP client takes 0..35 only
  // Code -> player speed.
  const std::pair<int32_t, uint32_t> table[] = {{0, 7},  {6, 13},  {7, 0},   {9, 2},
                                                {13, 6}, {14, 14}, {22, 22}, {35, 35}};
  for (const auto &row : table) {
    Fake().calls.clear();
    ASSERT_EQ(0, media.setPlaySpeed(row.first, false)) << row.first;
    // The request carries the player's current play time, so the server goes on from the picture
    // being shown and not from the start of the recording.
    EXPECT_TRUE(
        Fake().Called("VORN_RM_PlayStreamWithTime " + std::to_string(row.first) + " 1000000100"));
    EXPECT_TRUE(Fake().Called("TQPlayer_SpeedPlay " + std::to_string(row.second)));
    int32_t speed = -5;
    EXPECT_EQ(0, media.getPlaySpeed(&speed));
    EXPECT_EQ(row.first, speed);
  }
}

TEST_F(ControlTest, FailedPlayerSpeedPutsTheScaleBack) {
  Open(kMediaPlayModePlayBack);
  Fake().playTime = 1000000100;
  ASSERT_EQ(0, media.setPlaySpeed(10, false));
  Fake().calls.clear();
  Fake().fail.insert("TQPlayer_SpeedPlay");
  EXPECT_EQ(7, media.setPlaySpeed(12, false));
  // The server is switched first. When the player then refuses speed 5 (code 12 - 7), the server
  // is sent the old code 10 again, so both sides keep the same speed and getPlaySpeed() still
  // reports 10. The caller gets 7 here, not the 1007 of other player failures.
  const std::vector<std::string> expected = {
      "TQPlayer_GetPlayTime", "VORN_RM_PlayStreamWithTime 12 1000000100", "TQPlayer_SpeedPlay 5",
      "TQPlayer_GetPlayTime", "VORN_RM_PlayStreamWithTime 10 1000000100"};
  EXPECT_EQ(expected, Fake().calls);
  int32_t speed = 0;
  EXPECT_EQ(0, media.getPlaySpeed(&speed));
  EXPECT_EQ(10, speed);
}

TEST_F(ControlTest, LocalSessionsTakeForwardCodesOnly) {
  // No openUrl() is needed for a local session: the mode alone sends the speed straight to the
  // player. Code 6 is refused before the player is asked, and 13 becomes 13 - 7 = 6.
  media.setPlayMode(kMediaPlayModeFile);
  EXPECT_EQ(-1, media.setPlaySpeed(6, false));
  EXPECT_EQ(0, Fake().Count("TQPlayer_SpeedPlay"));
  EXPECT_EQ(0, media.setPlaySpeed(13, false));
  EXPECT_TRUE(Fake().Called("TQPlayer_SpeedPlay 6"));
  EXPECT_EQ(0, Fake().Count("VORN_RM_PlayStream"));
  int32_t speed = 0;
  media.getPlaySpeed(&speed);
  EXPECT_EQ(13, speed);
}

TEST_F(ControlTest, PlayTimeFrom1900IsConverted) {
  Open(kMediaPlayModePlayBack);
  struct {
    uint32_t reported;
    uint32_t expected;
  } cases[] = {{3208988800u, 1000000000u}, {1000000500u, 1000000500u}};
  for (const auto &c : cases) {
    Fake().playTime = c.reported;
    uint32_t t = 0;
    ASSERT_EQ(0, media.getPlayTime(&t));
    EXPECT_EQ(c.expected, t);
  }
}

TEST_F(ControlTest, SmallPlayTimeIsNotWrapped) {
  media.setPlayMode(kMediaPlayModePlayBack);
  ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  Fake().playTime = 400000000;  // past begin + ten years, but not a 1900-based time
  uint32_t t = 0;
  // Subtracting 2208988800 from 400000000 in 32 unsigned bits would wrap round to 2485978496, so
  // being far past the begin is not enough; the value must also be large enough to subtract from.
  ASSERT_EQ(0, media.getPlayTime(&t));
  EXPECT_EQ(400000000u, t);
}

TEST_F(ControlTest, ResumeWithoutPlayTimeByDeviceType) {
  // With no play time to resume from, the device type decides what is sent: 101 gets -1, 1 gets 0,
  // and for 0xffff the player's failure is returned as 1007 without a request.
  struct {
    int32_t deviceType;
    const char *expected;  // null: no request
  } cases[] = {{101, "VORN_RM_PlayStreamWithTime 9 -1"},
               {1, "VORN_RM_PlayStreamWithTime 9 0"},
               {0xffff, nullptr}};
  for (const auto &c : cases) {
    mediatest::InstallFake();
    CNetMedia session;
    session.setPlayMode(kMediaPlayModePlayBack);
    session.setDeviceType(c.deviceType);
    ASSERT_EQ(0,
              session.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
    // The failure is set only after opening, so it affects the resume alone.
    Fake().fail.insert("TQPlayer_GetPlayTime");
    const int ret = session.resumePlay();
    if (c.expected != nullptr) {
      EXPECT_EQ(0, ret);
      EXPECT_TRUE(Fake().Called(c.expected));
    } else {
      EXPECT_EQ(1007, ret);
      EXPECT_EQ(0, Fake().Count("VORN_RM_PlayStreamWithTime"));
    }
  }
}

TEST_F(ControlTest, PauseResumeAndPlay) {
  Open(kMediaPlayModePlayBack);
  EXPECT_EQ(0, media.pause());
  EXPECT_TRUE(Fake().Called("TQPlayer_CleanSrcMediaDataQueue"));
  EXPECT_TRUE(Fake().Called("VORN_RM_PauseStream"));
  Fake().fail.insert("TQPlayer_GetPlayTime");
  EXPECT_EQ(1007, media.play(true));  // no play time yet: no PLAY
  EXPECT_EQ(0, Fake().Count("VORN_RM_PlayStreamWithTime"));
  EXPECT_EQ(0, media.play(false));
  EXPECT_TRUE(Fake().Called("VORN_RM_PlayStream 9"));
  Fake().rmCode = 318;
  Fake().fail.insert("VORN_RM_PauseStream");
  EXPECT_EQ(2301, media.pause());

  // On a session that was not opened, pause, play and seek give -1, while the two m3u8 calls have
  // nothing to do and answer 0.
  CNetMedia closed;
  EXPECT_EQ(-1, closed.pause());
  EXPECT_EQ(-1, closed.play(false));
  EXPECT_EQ(-1, closed.setPlayTime(5));
  EXPECT_EQ(0, closed.setUpdateM3u8Url("http://127.0.0.1/a.m3u8"));
  EXPECT_EQ(0, closed.closeUrlForM3u8Play());
}

TEST_F(ControlTest, SeekCleansTheQueueFirst) {
  Open(kMediaPlayModePlayBack);
  EXPECT_EQ(0, media.setPlayTime(1000000500));
  // The queue is emptied before the request goes out. Emptying it afterwards could throw away
  // packets that already belong to the new position.
  const std::vector<std::string> expected = {
      "TQPlayer_GetPlayTime", "TQPlayer_CleanSrcMediaDataQueue", "VORN_RM_SetPlayTime 1000000500"};
  EXPECT_EQ(expected, Fake().calls);
}

// A resume or a speed sent right after a jump, before the player has shown
// a picture from the new position, asks for the jump's position and not for
// the picture still reported from before it.
TEST_F(ControlTest, ResumeAndSpeedRightAfterAJumpAskForTheJumpsPosition) {
  struct {
    bool playerReports;  // false: the player has no play time at all
  } cases[] = {{true}, {false}};
  for (const auto &c : cases) {
    mediatest::InstallFake();
    CNetMedia session;
    session.setPlayMode(kMediaPlayModePlayBack);
    ASSERT_EQ(0, session.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 1000000000, 0, 0, 9,
                                 nullptr));
    // The player still reports 1000000079 from before the jump back to 1000000010. Both requests
    // below must carry 1000000010, and must do so as well when the player reports no time at all.
    Fake().playTime = 1000000079;
    if (!c.playerReports) Fake().fail.insert("TQPlayer_GetPlayTime");
    ASSERT_EQ(0, session.setPlayTime(1000000010));
    EXPECT_EQ(0, session.resumePlay());
    EXPECT_TRUE(Fake().Called("VORN_RM_PlayStreamWithTime 9 1000000010")) << c.playerReports;
    EXPECT_EQ(0, session.setPlaySpeed(10, false));
    EXPECT_TRUE(Fake().Called("VORN_RM_PlayStreamWithTime 10 1000000010")) << c.playerReports;
    // A picture from the new position: its time counts again.
    Fake().fail.clear();
    Fake().playTime = 1000000012;
    uint32_t t = 0;
    ASSERT_EQ(0, session.getPlayTime(&t));
    EXPECT_EQ(1000000012u, t);
    // This is the same value that was passed over while the jump was pending. It is believed now,
    // because the picture at 1000000012 ended the jump.
    Fake().playTime = 1000000079;
    ASSERT_EQ(0, session.getPlayTime(&t));
    EXPECT_EQ(1000000079u, t) << "the jump is forgotten once a picture came";
  }
}

TEST_F(ControlTest, NormalizeTurnsCode23Into9) {
  Open(kMediaPlayModePlayBack);
  ASSERT_EQ(0, media.setPlaySpeed(23, false));
  media.normalizePlaySpeed();
  int32_t speed = 0;
  media.getPlaySpeed(&speed);
  EXPECT_EQ(9, speed);
}

// ---- talk and options ------------------------------------------------------------

TEST_F(NetMediaTest, TalkWithoutLocalPortAnswers316) {
  // The three ports the check will try are taken.
  std::optional<mediatest::BusyPorts> busy;
  const uint16_t base = mediatest::HoldThreePorts(busy);
  // A base of 0 means that no three ports could be held. The holder declared above must live until
  // the opening has run, or the ports would be free again.
  ASSERT_NE(base, 0);
  // The counter is set to the first held port, so that the search for a local port meets exactly
  // the taken ones.
  resetLocalPortCounter(base);
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeTalkOpening);
  EXPECT_EQ(316, media.openUrlForVoiceCom("rtsp://127.0.0.1/talk", 2));
  EXPECT_EQ(1, Fake().Count("TQPlayer_FreePort"));
  EXPECT_EQ(0, Fake().Count("VORN_RM_StartStreamV2"));
  // A failed talk opening keeps the opening mode; only a successful one moves on to
  // kMediaPlayModeTalk, as the next test checks.
  EXPECT_EQ(kMediaPlayModeTalkOpening, media.getPlayMode());
}

TEST_F(NetMediaTest, TalkSoundByVoiceType) {
  struct {
    int32_t voiceType;
    bool soundFails;
    int expected;
    int soundCalls;
  } cases[] = {{1, false, 0, 0}, {2, false, 0, 1}, {2, true, 1007, 1}};
  for (const auto &c : cases) {
    mediatest::InstallFake();
    // The port counter is not part of the fake, so it has to be set back in each pass to keep the
    // chosen port inside the range searched below.
    resetLocalPortCounter(mediatest::ProcessPortBase());
    if (c.soundFails) Fake().fail.insert("TQPlayer_OpenSound");
    CNetMedia media;
    media.setPlayMode(kMediaPlayModeTalkOpening);
    EXPECT_EQ(c.expected, media.openUrlForVoiceCom("rtsp://127.0.0.1/talk", c.voiceType));
    EXPECT_EQ(c.soundCalls, Fake().Count("TQPlayer_OpenSound"));
    // The talk session takes the first free port from the base (another test
    // process may hold the first ones) and names it as both of its ports.
    bool started = false;
    // Ports are tried in steps of two, so this covers 32 candidates from the base up to base + 62.
    for (uint16_t p = mediatest::ProcessPortBase(); p < mediatest::ProcessPortBase() + 64; p += 2) {
      const std::string port = std::to_string(p);
      started = started || Fake().Called("VORN_RM_StartStreamV2 type=10 ports=" + port + "/" +
                                         port + " method=1");
    }
    EXPECT_TRUE(started);
    if (c.expected == 0) {
      EXPECT_EQ(kMediaPlayModeTalk, media.getPlayMode());
      EXPECT_EQ(0, media.closeStream());
    } else {
      EXPECT_EQ(1, Fake().Count("TQPlayer_CloseVoiceSvc"));
    }
    // These counts hold on both paths: after success closeStream() gives the session and the port
    // back, and after a failed sound the opening has already done so itself.
    EXPECT_EQ(1, Fake().Count("VORN_RM_StopStream"));
    EXPECT_EQ(1, Fake().Count("TQPlayer_FreePort"));
  }
  CNetMedia idle;
  Fake().calls.clear();
  EXPECT_EQ(0, idle.closeUrlForVoiceCom());
  EXPECT_TRUE(Fake().calls.empty());
}

TEST_F(NetMediaTest, OptionsEdgeCases) {
  CNetMedia rtmp;
  rtmp.setStreamMode(1);
  // The password option concerns the RTSP client only, so an RTMP session answers 0 without
  // calling it.
  EXPECT_EQ(0, rtmp.setDynamicPasswd("x"));
  EXPECT_EQ(0, Fake().Count("VORN_RM_SetPassword"));

  CNetMedia media;
  EXPECT_EQ(1007, media.setMouseMoveMode(4, 0, 0, 1, 2));
  EXPECT_EQ(0, media.setMouseMoveMode(3, 1, -120, 0x12345, 7));
  // The two coordinates are packed into one value, y in the upper 16 bits and x cut to its lower
  // 16: 0x12345 becomes 0x2345, and 7 shifted up adds 0x70000, giving 0x72345.
  EXPECT_TRUE(Fake().Called("TQPlayer_OnMouseWheel 1 -120 0x72345"));

  tagTALVEXPointInfo centre{};
  uint32_t radius = 0;
  // The last output pointer may be null; the centre and the radius are filled all the same.
  ASSERT_EQ(0, media.getFishEyeParam(&centre, &radius, nullptr));
  EXPECT_EQ(960, centre.dwX);
  EXPECT_EQ(540, centre.dwY);
  EXPECT_EQ(500u, radius);

  tagTALVEXGPUAbleState states{};
  states.bH264 = true;
  Fake().fail.insert("TQPlayer_AbleGpuDecodeEx");
  // The states are both input and output. A failed call must leave the caller's struct as it was,
  // so bH265 stays false here and changes only when the player accepts.
  EXPECT_EQ(-1, CNetMedia::enabledGPUDecodeEx(true, &states));
  EXPECT_TRUE(states.bH264);
  EXPECT_FALSE(states.bH265);
  Fake().fail.clear();
  EXPECT_EQ(0, CNetMedia::enabledGPUDecodeEx(true, &states));
  EXPECT_TRUE(states.bH265);  // the fake switches H.265 on as well

  Fake().rmCode = 5;
  Fake().fail.insert("VORN_RM_SetPassword");
  EXPECT_EQ(102, media.setDynamicPasswd("new"));
}

// ---- callbacks ----------------------------------------------------------------------

struct Seen {
  std::vector<std::string> order;
  void *user = nullptr;
  int height = 0;
  int width = 0;
  // It starts at -1 because 0 is a format the parse test expects, and an untouched field must not
  // pass for it.
  int format = -1;
  uint32_t playTime = 0;
};
// The callbacks are plain functions and may get a null user pointer, so they record into a global.
// Tests that read it reset it first.
Seen g_seen;

void OnV1(void *, tagTALVEXPictureData *data, void *user) {
  g_seen.order.push_back("v1");
  g_seen.user = user;
  g_seen.height = data->dwPicHeight;
  g_seen.width = data->dwPicWidth;
}
void OnV30(void *, tagTALVEXPictureDataV30 *data, void *user) {
  g_seen.order.push_back("v30");
  g_seen.user = user;
  g_seen.playTime = data->dwPlayTime;
}
void OnParse(void *, tagTALVEXParseVideoData *data, void *) { g_seen.format = data->dwVideoFormat; }

TEST_F(NetMediaTest, PictureCallbacksBothVersionsInOrder) {
  g_seen = Seen{};
  CNetMedia media;
  media.setPlayMode(kMediaPlayModeLive);
  ASSERT_EQ(0, media.openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, &OnV1));
  int user = 0;
  ASSERT_EQ(0, media.setPlayDecodeVideoCB_V30(&OnV30, true, &user));
  // One trampoline serves both callback versions. The player hands back the session as user
  // pointer, which is how the static function finds the two callbacks; the test plays that part by
  // passing &media itself.
  EXPECT_EQ(reinterpret_cast<void *>(&CNetMedia::decodeVideoCallBack), Fake().decodeVideoFn);

  TQPLAYER_PICTURE_DATA_S pic{};
  pic.ulHeight = 1088;
  pic.ulWidth = 1920;
  pic.ulPlayTime = 1699956010;
  CNetMedia::decodeVideoCallBack(0, &pic, &media, nullptr);
  EXPECT_EQ((std::vector<std::string>{"v1", "v30"}), g_seen.order);
  EXPECT_EQ(1699956010u, g_seen.playTime);
  // Both callbacks write this field, so it holds the value from the V30 one, which runs last, and
  // must be the pointer given when that callback was set.
  EXPECT_EQ(&user, g_seen.user);
  EXPECT_EQ(1088, g_seen.height);
  EXPECT_EQ(1920, g_seen.width);

  // Removing the V30 callback unregisters the trampoline: the first
  // version's pictures stop too.
  ASSERT_EQ(0, media.setPlayDecodeVideoCB_V30(nullptr, false, nullptr));
  EXPECT_EQ(nullptr, Fake().decodeVideoFn);
}

TEST_F(NetMediaTest, RefusedRegistrationKeepsThePreviousCallback) {
  g_seen = Seen{};
  CNetMedia media;
  ASSERT_EQ(0, media.setPlayParseCB(&OnParse, true, nullptr));
  Fake().fail.insert("TQPlayer_SetParseVideoDataCB");
  // The player refuses the removal, so the session must not drop its stored callback either.
  // OnParse being called in the loop below is the proof.
  EXPECT_EQ(1007, media.setPlayParseCB(nullptr, false, nullptr));
  TQPLAYER_PARSE_VIDEO_DATA_S frame{};
  // Player video type, then the format passed on: 2 becomes 1, 4 becomes 2, 3 and 0 both become 0,
  // and 5 goes through unchanged.
  const std::pair<uint32_t, int> formats[] = {{2, 1}, {4, 2}, {3, 0}, {0, 0}, {5, 5}};
  for (const auto &f : formats) {
    frame.enVideoType = f.first;
    CNetMedia::parseVideoCallBack(0, &frame, &media, nullptr);
    EXPECT_EQ(f.second, g_seen.format) << f.first;
  }
}

}  // namespace
}  // namespace ns_RirIRE
