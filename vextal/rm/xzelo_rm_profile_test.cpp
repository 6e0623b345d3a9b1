// The older dialect's profile on the engine's own readers: interleaved
// channels 0 to 2 and frames of at most 10239 bytes (anything else is
// skipped up to the next start, while the player's own client takes the
// same bytes whole), and fields that refuse what does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/rtsp/rm_test_support.h"
#include "testsupport/fresh_process.h"
#include "vextal/rm/xzelo_rm.h"

namespace {

std::vector<std::string> g_data;

void OnData(u64, const char *data, u32 len) { g_data.emplace_back(data, len); }

// "$", channel, 16-bit length, payload.
std::string Frame(u8 channel, const std::string &payload) {
  const char head[4] = {'$', static_cast<char>(channel), static_cast<char>(payload.size() >> 8),
                        static_cast<char>(payload.size())};
  return std::string(head, sizeof(head)) + payload;
}

// Runs the bytes through one session's framing in the given instance and
// returns the sizes and first bytes of the payloads handed on.
std::vector<std::string> Framed(u32 ulInstance, const std::string &bytes) {
  RmInstanceScope scope(ulInstance);
  if (ulInstance != RM_INSTANCE_PLAYER) RM_SetProfile(XzeloRmProfile());
  g_data.clear();
  rmtest::SockPair sp;
  EXPECT_EQ(RM_SetupCore(2, OnData), 0u);
  EXPECT_EQ(InitSessionInfo(), 0u);
  EXPECT_EQ(InitRtspMsgQueue(), 0u);
  tagRtspSessionS *s = RM_GetSession(1);
  RM_ResetSession(s);
  s->hSocket = sp.fd[0];
  s->enSessionState = 9;
  s->bDeliverMedia = 1;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t n = std::min<size_t>(bytes.size() - at, 8192);
    EXPECT_EQ(write(sp.fd[1], bytes.data() + at, n), static_cast<ssize_t>(n));
    RM_ProcessRecvData(s);
    at += n;
  }
  s->hSocket = -1;
  RM_FreeCore();
  std::vector<std::string> out;
  for (const auto &d : g_data) out.push_back(std::to_string(d.size()) + d.substr(0, 1));
  return out;
}

// In a process of its own: the clients the peer tests start stay up for the
// whole program (the older one starts only once), and a running client owns
// its instance's session table.
TEST(XzeloRmFraming, ChannelsAndFrameLengthsOfTheDialect) {
  testsupport::InFreshProcess([]() -> const char * {
    const std::string big(12000, 'b'), most(10239, 'm');
    const std::string bytes = Frame(3, "three") + Frame(0, big) + Frame(0, "good") +
                              Frame(2, most) + Frame(1, "rtcp") + Frame(0, "last frame");
    if (Framed(RM_INSTANCE_PLAYER + 1, bytes) != std::vector<std::string>{"4g", "10239m", "10l"})
      return "the older dialect's framing";
    if (Framed(RM_INSTANCE_PLAYER, bytes) !=
        std::vector<std::string>{"12000b", "4g", "10239m", "10l"})
      return "the player's framing";
    return nullptr;
  });
}

}  // namespace

namespace {

// Values longer than their fields are refused, never cut to fit: a cut
// identifier or credential would name another session or user.
TEST(XzeloRmFields, OverLongValuesAreRefused) {
  const std::string sid64(64, 'S'), sid63(63, 'S');
  auto reply = [](const std::string &sid) {
    return "RTSP/1.0 200 OK\r\nCSeq: 3\r\nSession: " + sid + ";timeout=60\r\n\r\n";
  };
  auto url = [](size_t user, size_t pass) {
    return "rtsp://" + std::string(user, 'u') + ":" + std::string(pass, 'p') +
           "@127.0.0.1:554/live";
  };
  for (u32 ulInstance : {RM_INSTANCE_PLAYER, RM_INSTANCE_PLAYER + 1}) {
    RmInstanceScope scope(ulInstance);
    const bool older = ulInstance != RM_INSTANCE_PLAYER;
    if (older) RM_SetProfile(XzeloRmProfile());
    const u32 ok = RM_GetProfile().ulOk;
    tagRtspMsgInfoS info{};
    EXPECT_EQ(ParseRTSPMsg(reply(sid63).c_str(), reply(sid63).size(), &info), ok);
    EXPECT_EQ(std::string(info.szSessionID), sid63);
    info = {};
    const std::string longer = reply(sid64);
    EXPECT_EQ(ParseRTSPMsg(longer.c_str(), longer.size(), &info) == ok, !older) << ulInstance;
    tagRtspSessionS session{};
    std::string u = url(63, 63);
    EXPECT_EQ(RetrieveUserAndPass(u.data(), &session), ok);
    EXPECT_EQ(std::string(session.szUserName).size(), 63u);
    for (const auto &[user, pass] : {std::pair<size_t, size_t>{64, 1}, {1, 64}}) {
      u = url(user, pass);
      EXPECT_EQ(RetrieveUserAndPass(u.data(), &session) == ok, !older) << user << " " << pass;
    }
  }
}

}  // namespace
