// The RTSP client against a server that misbehaves on purpose
// (tools/hostile_rtsp_server.py): every start fails with its code, at once
// where the bytes show the fault and by the caller's wait where only silence
// does; a playing session whose server goes silent ends by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_mtx;
std::vector<std::pair<u64, u32>> g_states;

void OnState(u64 s, u32 st) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_states.emplace_back(s, st);
}
void OnMedia(u64, const char *, u32) {}
std::atomic<int> g_pushed{0};
void OnJpeg(u64, const char *, u32) { ++g_pushed; }

bool HasState(u64 s, u32 st) {
    std::lock_guard<std::mutex> l(g_mtx);
    for (auto &p : g_states)
        if (p.first == s && p.second == st) return true;
    return false;
}

class RmHostile : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> l(g_mtx);
            g_states.clear();
        }
        rmtest::ClearLog();
        g_pushed = 0;
        ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, OnJpeg, rmtest::CollectLog), 0u);
    }
    void TearDown() override {
        VORN_RM_Cleanup();
        RM_SetProfile(RM_DefaultProfile());
    }
    // A start over interleaved TCP on `port`; the result and how long it took.
    static u32 Start(int port, u64 *s, Clock::duration *took, u32 ulWaitMs = 0, u32 ulMode = 0,
                     u16 usPushPort = 0) {
        const std::string url = "rtsp://admin:pw@127.0.0.1:" + std::to_string(port) + "/live";
        char sid[64] = {};
        u64 session = 0;
        if (VORN_RM_GetSpareSessionNo(&session) != 0) return 1;
        if (ulWaitMs != 0) VORN_RM_SetStartWait(session, ulWaitMs);
        const Clock::time_point begin = Clock::now();
        const u32 ret = VORN_RM_StartStreamV2(session, url.c_str(), ulMode, "", usPushPort,
                                              usPushPort, 1, 9, 0, 0, 0, nullptr, 1, s, sid);
        *took = Clock::now() - begin;
        return ret;
    }
};

TEST_F(RmHostile, RepliesThatCannotBeFramedFailTheStartWithTheHeaderCode) {
    const std::vector<std::string> kCases[] = {
        {"--huge-header-line"},
        {"--endless-reply"},
        {"--content-length", "100000000000000000000"},
        {"--content-length=-100"},
        {"--content-length", "abc"},
        {"--sdp-lines", "10000"},
        // What another service on the port says: no reply is coming.
        {"--not-rtsp"},
    };
    const u32 ulHeader = RM_GetProfile().ulErrHeader;
    for (const auto &args : kCases) {
        SCOPED_TRACE(args[0]);
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("hostile_rtsp_server.py", args));
        u64 s = 0;
        Clock::duration took{};
        EXPECT_EQ(Start(server.Port(), &s, &took), ulHeader) << rmtest::AllLog();
        // Well before the reply time-out (31 s) that used to end these.
        EXPECT_LT(took, std::chrono::seconds(10));
    }
    EXPECT_GT(rmtest::CountLog("Malformed Or Over-Long RTSP Message"), 0);
}

// A stream service back half up: "200 OK" to every request, a video
// track whose payload no rtpmap names, SETUP replies without Transport or
// Session; or a good description and such a SETUP reply. The start fails
// at once with the header code and says why.
TEST_F(RmHostile, AServerBackHalfUpFailsTheStartAtOnceSayingWhy) {
    const struct {
        const char *arg;
        const char *why;
    } kCases[] = {
        {"--half-up", "its video track's payload has no usable a=rtpmap"},
        {"--bare-setup", "its SETUP reply names no Transport"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.arg);
        rmtest::ClearLog();
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("hostile_rtsp_server.py", {c.arg}));
        u64 s = 0;
        Clock::duration took{};
        EXPECT_EQ(Start(server.Port(), &s, &took), RM_GetProfile().ulErrHeader) << rmtest::AllLog();
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_EQ(rmtest::CountLog(c.why), 1) << rmtest::AllLog();
    }
}

TEST_F(RmHostile, ServerThatStopsAnsweringFailsTheStartByTheCallersWait) {
    // Silence after DESCRIBE's reply, or a reply whose head grows too slowly
    // to ever reach the length limit: only the wait ends either.
    const std::vector<std::string> kCases[] = {{"--stall-after", "DESCRIBE"}, {"--trickle-reply"}};
    for (const auto &args : kCases) {
        SCOPED_TRACE(args[0]);
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("hostile_rtsp_server.py", args));
        u64 s = 0;
        Clock::duration took{};
        EXPECT_EQ(Start(server.Port(), &s, &took, 1000), RM_GetProfile().ulErrTimeout);
        // The profile's own wait is 45 s, its reply time-out 31 s.
        EXPECT_LT(took, std::chrono::seconds(10));
    }
}

TEST_F(RmHostile, PlayingSessionWhoseServerFallsSilentEnds) {
    tagRmProfileS p = RM_DefaultProfile();
    p.ulRecvSilenceS = 1;
    RM_SetProfile(p);
    // Answers up to PLAY, then neither media nor keep-alive answers come.
    rmtest::ToolPeer server;
    ASSERT_TRUE(server.Start("hostile_rtsp_server.py", {"--stall-after", "PLAY"}));
    u64 s = 0;
    Clock::duration took{};
    ASSERT_EQ(Start(server.Port(), &s, &took), 0u) << rmtest::AllLog();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (!HasState(s, RM_SESSION_TIMEOUT) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(HasState(s, RM_SESSION_TIMEOUT)) << rmtest::AllLog();
    EXPECT_EQ(RM_GetSession(s)->enSessionState, 0u);
    EXPECT_EQ(RM_GetSession(s)->hSocket, -1);
    EXPECT_EQ(rmtest::CountLog("Connection Lost."), 1);
}

// A server that names its headers in other letter cases ("Cseq:",
// "session:", "content-length:"), with "CSeq: 0" inside another header's
// value, is played: the names are read per line, in any case.
TEST_F(RmHostile, HeaderNamesInOtherLetterCasesArePlayed) {
    rmtest::ToolPeer server;
    ASSERT_TRUE(server.Start("hostile_rtsp_server.py", {"--lower-case-names"}));
    u64 s = 0;
    Clock::duration took{};
    ASSERT_EQ(Start(server.Port(), &s, &took, 10000), 0u) << rmtest::AllLog();
    {
        std::lock_guard<std::mutex> lock(*RM_GetSessionLock(s));
        EXPECT_STREQ(RM_GetSession(s)->szSessionID, "7355608");
        EXPECT_EQ(RM_GetSession(s)->astPayload[0].lCodec, RM_MEDIA_H264);
    }
    VORN_RM_StopStream(s);
}

TEST_F(RmHostile, StopIsNotHeldUpByAFloodingPush) {
    // The device pushes pictures to the client's port as fast as it can.
    rmtest::ToolPeer server;
    ASSERT_TRUE(server.Start("hostile_rtsp_server.py", {"--jpeg-flood"}));
    const u16 usPush = static_cast<u16>(testsupport::unusedPort());
    u64 s = 0;
    Clock::duration took{};
    ASSERT_EQ(Start(server.Port(), &s, &took, 0, 4, usPush), 0u) << rmtest::AllLog();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (g_pushed.load() < 200 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(g_pushed.load(), 200);
    const Clock::time_point begin = Clock::now();
    VORN_RM_StopStream(s);
    // The stop's own wait for the teardown is 1 s; a starved one took minutes.
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(10));
    const int after = g_pushed.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(g_pushed.load(), after);
}

}  // namespace
