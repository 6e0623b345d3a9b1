// Starts against standard RTSP servers that know no FASTPLAY or refuse a
// transport (tools/standard_rtsp_server.py, alone or in front of
// GStreamer's server), and sessions that bring no media or stop.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"

// A namespace of its own: the suite's tests are built as one unit.
namespace rm_fallback_test {

using Clock = std::chrono::steady_clock;
constexpr int kBoundS = 25;  // proves the outcome, not its speed

std::mutex g_mtx;
std::map<u64, int> g_media;
std::vector<std::pair<u64, u32>> g_states;

void OnState(u64 s, u32 st) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_states.emplace_back(s, st);
}
void OnMedia(u64 s, const char *, u32) {
    std::lock_guard<std::mutex> l(g_mtx);
    ++g_media[s];
}
void OnJpeg(u64, const char *, u32) {}
int Media(u64 s) {
    std::lock_guard<std::mutex> l(g_mtx);
    return g_media[s];
}
bool HasState(u64 s, u32 st) {
    std::lock_guard<std::mutex> l(g_mtx);
    for (auto &p : g_states)
        if (p.first == s && p.second == st) return true;
    return false;
}

template <typename F>
bool WaitFor(F f) {
    const auto end = Clock::now() + std::chrono::seconds(kBoundS);
    while (Clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return f();
}

int CountIn(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class RmFallback : public ::testing::Test {
protected:
    void SetUp() override {
        tagRmProfileS p = RM_DefaultProfile();
        p.ulRecvSilenceS = 2;
        RM_SetProfile(p);
        {
            std::lock_guard<std::mutex> l(g_mtx);
            g_media.clear();
            g_states.clear();
        }
        rmtest::ClearLog();
        ASSERT_EQ(VORN_RM_Init(8, OnState, OnMedia, OnJpeg, rmtest::CollectLog), 0u);
    }
    void TearDown() override {
        VORN_RM_Cleanup();
        RM_SetProfile(RM_DefaultProfile());
    }
    static std::string Url(int port, const std::string &path) {
        return "rtsp://admin:pw@127.0.0.1:" + std::to_string(port) + "/" + path;
    }
    static u32 Start(const std::string &url, u64 *s, u32 method, u32 mode = 0) {
        char sid[64] = {};
        return VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), mode, "", 0, 0, 1, 9, 0, 0,
                                     0, nullptr, method, s, sid);
    }
};

// Each way a server says it does not know FASTPLAY: the same start goes on
// with DESCRIBE and plays, and the next start to that server asks DESCRIBE
// at once.
TEST_F(RmFallback, RefusedFastPlayFallsBackToDescribeAndIsRemembered) {
    for (const char *answer : {"400", "405", "454", "501", "http", "close"}) {
        SCOPED_TRACE(answer);
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("standard_rtsp_server.py", {"--fastplay", answer}));
        u64 s = 0;
        ASSERT_EQ(Start(Url(server.Port(), "live"), &s, 2), 0u) << rmtest::AllLog();
        EXPECT_TRUE(WaitFor([&] { return Media(s) > 2; }));
        EXPECT_EQ(VORN_RM_StopStream(s), 0u) << rmtest::AllLog();

        u64 again = 0;
        ASSERT_EQ(Start(Url(server.Port(), "live"), &again, 2), 0u) << rmtest::AllLog();
        EXPECT_TRUE(WaitFor([&] { return Media(again) > 2; }));
        EXPECT_EQ(VORN_RM_StopStream(again), 0u) << rmtest::AllLog();
        // The server's log of the requests it took comes through a pipe,
        // after the replies the client has already acted on.
        WaitFor([&] { return CountIn(server.Output(), "REQUEST TEARDOWN") >= 2; });
        const std::string out = server.Output();
        EXPECT_EQ(CountIn(out, "REQUEST FASTPLAY"), 1) << out;
        EXPECT_EQ(CountIn(out, "REQUEST DESCRIBE"), 2) << out;
        EXPECT_EQ(CountIn(out, "REQUEST PLAY"), 2) << out;
    }
}

// GStreamer's server behind a front that answers FASTPLAY 400: the stream
// the caller asked for arrives, on the URL it gave (the FASTPLAY ending
// taken off again).
TEST_F(RmFallback, GStreamerBehindAFastPlayRefusalPlays) {
    rmtest::GstServer gst;
    ASSERT_TRUE(gst.Start({}));
    rmtest::ToolPeer front;
    ASSERT_TRUE(front.Start("standard_rtsp_server.py",
                            {"--upstream-port", std::to_string(gst.Port()), "--fastplay", "400"}));
    u64 s = 0;
    ASSERT_EQ(Start(Url(front.Port(), "h264"), &s, 2), 0u) << rmtest::AllLog();
    EXPECT_TRUE(WaitFor([&] { return Media(s) > 10; }));
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
}

// A 461 to SETUP fails the start with the code that names it, for either
// transport; another refusal keeps its own code.
TEST_F(RmFallback, UnsupportedTransportHasItsOwnCode) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 kRefused = P.ulErrInfoBase + (RM_REPORT_TRANSPORT_REFUSED - RM_REPORT_ERRORINFO_BASE);
    EXPECT_EQ(RM_ReportToResult(RM_REPORT_TRANSPORT_REFUSED), kRefused);
    struct Case {
        const char *refuse;
        u32 mode;
    };
    for (const Case &c : {Case{"tcp", 0u}, Case{"udp", 1u}}) {
        SCOPED_TRACE(c.refuse);
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("standard_rtsp_server.py", {"--refuse-transport", c.refuse}));
        u64 s = 0;
        char sid[64] = {};
        const u16 port = c.mode == 1 ? 47120 : 0;
        EXPECT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), Url(server.Port(), "live").c_str(),
                                        c.mode, "", port, port, 1, 9, 0, 0, 0, nullptr, 1, &s, sid),
                  kRefused);
    }
}

// Played, then silent or stopped by the server: the caller hears of it
// through its state callback.
TEST_F(RmFallback, NoMediaOrAStopReachesTheStateCallback) {
    struct Case {
        const char *media;
        u32 state;
    };
    for (const Case &c : {Case{"none", RM_SESSION_TIMEOUT}, Case{"2", RM_SENDMSG_FAILED}}) {
        SCOPED_TRACE(c.media);
        rmtest::ToolPeer server;
        ASSERT_TRUE(server.Start("standard_rtsp_server.py", {"--media", c.media}));
        u64 s = 0;
        ASSERT_EQ(Start(Url(server.Port(), "live"), &s, 1), 0u) << rmtest::AllLog();
        EXPECT_TRUE(WaitFor([&] { return HasState(s, c.state); })) << rmtest::AllLog();
        VORN_RM_StopStream(s);
    }
}

}  // namespace rm_fallback_test
