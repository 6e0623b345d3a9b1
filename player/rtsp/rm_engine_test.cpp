// The RTSP client engine and interface against the scripted fake device
// (tools/fake_rtsp_device.py) and GStreamer's RTSP server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "player/core/module_talk.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"
#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_core.h"
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using Clock = std::chrono::steady_clock;
const char *kUser = "admin";
const char *kPass = "se:cret@1";

std::mutex g_mtx;
std::map<u64, int> g_media;                 // packets per session
std::vector<std::pair<u64, u32>> g_states;  // state callback
std::vector<std::string> g_jpeg;

void OnState(u64 s, u32 st) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_states.emplace_back(s, st);
}
void OnMedia(u64 s, const char *, u32) {
    std::lock_guard<std::mutex> l(g_mtx);
    ++g_media[s];
}
void OnJpeg(u64, const char *d, u32 n) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_jpeg.emplace_back(d, n);
}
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
bool WaitFor(F f, int seconds = 20) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return f();
}

using Peer = rmtest::ToolPeer;
using testsupport::unusedPort;

std::string ReadFile(const std::string &p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int CountIn(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class RmEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log_ = "/tmp/rm_fake_" + std::to_string(getpid()) + ".log";
        talk_ = "/tmp/rm_talk_" + std::to_string(getpid()) + ".raw";
        dev_ = new Peer;
        ASSERT_TRUE(dev_->Start("fake_rtsp_device.py", {"--user", kUser, "--password", kPass,
                                                        "--log", log_, "--talk-out", talk_}));
    }
    static void TearDownTestSuite() {
        delete dev_;
        dev_ = nullptr;
        unlink(log_.c_str());
        unlink(talk_.c_str());
    }
    void SetUp() override {
        tagRmProfileS p = RM_DefaultProfile();
        p.ulReplyTimeoutS = 2;
        p.ulKeepAliveS = 1;
        p.ulOptionTimeoutS = 1;
        RM_SetProfile(p);
        {
            std::lock_guard<std::mutex> l(g_mtx);
            g_media.clear();
            g_states.clear();
            g_jpeg.clear();
        }
        rmtest::ClearLog();
        ASSERT_EQ(VORN_RM_Init(16, OnState, OnMedia, OnJpeg, rmtest::CollectLog), 0u);
    }
    void TearDown() override {
        VORN_RM_Cleanup();
        RM_SetProfile(RM_DefaultProfile());
    }
    std::string Url(const std::string &path, const char *pass = kPass, int port = 0) {
        return "rtsp://" + std::string(kUser) + ":" + pass +
               "@127.0.0.1:" + std::to_string(port ? port : dev_->Port()) + "/" + path;
    }
    u32 Start(const std::string &url, u64 *s, u32 mode = 0, u32 method = 1, u32 keep = 1,
              u16 port = 0, u16 jpeg = 0, i64 b = 0, i64 e = 0) {
        char sid[64] = {};
        return VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), mode, "", port, jpeg, keep,
                                     9, b, e, 0, nullptr, method, s, sid);
    }
    static Peer *dev_;
    static std::string log_, talk_;
};
Peer *RmEngine::dev_ = nullptr;
std::string RmEngine::log_, RmEngine::talk_;

TEST(RmEngineInit, CountsAndLimits) {
    EXPECT_EQ(VORN_RM_Init(0, OnState, OnMedia, OnJpeg, nullptr), 101u);
    EXPECT_EQ(VORN_RM_Init(129, OnState, OnMedia, OnJpeg, nullptr), 101u);
    ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, OnJpeg, nullptr), 0u);
    EXPECT_EQ(VORN_RM_Init(4, nullptr, nullptr, nullptr, nullptr), 105u);
    VORN_RM_Cleanup();
    u64 s = 99;
    EXPECT_EQ(VORN_RM_GetSpareSessionNo(&s), 0u);  // still up after the first cleanup
    VORN_RM_Cleanup();
    EXPECT_EQ(VORN_RM_GetSpareSessionNo(&s), 700u);
}

// The main thread sleeps between messages for its profile's wake period;
// the cleanup tells it to leave instead of waiting that sleep out (the
// program's end would otherwise wait for it).
TEST(RmEngineInit, TheCleanupEndsTheMainThreadsSleep) {
    tagRmProfileS stProfile = RM_DefaultProfile();
    stProfile.ulMainWakeMs = 600000;
    RM_SetProfile(stProfile);
    ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, OnJpeg, nullptr), 0u);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done] {
        VORN_RM_Cleanup();
        done->set_value();
    }).detach();
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the cleanup waited for the main thread's wake period";
    RM_SetProfile(RM_DefaultProfile());
}

TEST(RmEngineTables, ReportsAndHelpers) {
    const std::pair<u32, u32> kMap[] = {{3, 310},   {4, 311},  {5, 312},   {8, 313},
                                        {13, 318},  {15, 705}, {209, 809}, {200, 800},
                                        {254, 854}, {0, 100},  {255, 100}};
    for (auto &m : kMap) EXPECT_EQ(RM_ReportToResult(m.first), m.second) << m.first;
    EXPECT_EQ(RM_ErrorInfoRow(404), 9);
    EXPECT_EQ(RM_ErrorInfoRow(199), 54);
    EXPECT_EQ(RM_ErrorInfoRow(999), -1);

    char url1[] = "rtsp://admin:p:w@x@10.0.0.1:554/live";
    EXPECT_EQ(VORN_RM_DeleteUserAndPass(url1), 0u);
    EXPECT_STREQ(url1, "rtsp://10.0.0.1:554/live");
    char url2[] = "rtsp://10.0.0.1:554/live/main";
    EXPECT_EQ(VORN_RM_DeleteUserAndPass(url2), 0u);
    EXPECT_STREQ(url2, "rtsp://10.0.0.1:554/live/main");
    char url3[] = "http://admin:pw@10.0.0.1/live";
    EXPECT_EQ(VORN_RM_DeleteUserAndPass(url3), 101u);

    tagRtspSessionS st{};
    char u[] = "rtsp://a:b@1.2.3.4/x?SessionID12AB";
    RM_GetUrlSessionID(u, &st);
    EXPECT_STREQ(u, "rtsp://a:b@1.2.3.4/x?");
    EXPECT_STREQ(st.szSessionID, "12AB");
}

TEST_F(RmEngine, ArgumentChecks) {
    u64 s = 0;
    char sid[64];
    EXPECT_EQ(VORN_RM_StartStreamV2(0, Url("live").c_str(), 0x4000, "", 0, 0, 1, 9, 0, 0, 0,
                                    nullptr, 1, &s, sid),
              101u);
    EXPECT_EQ(VORN_RM_StartStreamV2(0, Url("live").c_str(), 0, "", 0, 0, 1, 36, 0, 0, 0, nullptr, 1,
                                    &s, sid),
              101u);
    EXPECT_EQ(VORN_RM_StartStreamV2(16, Url("live").c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0, nullptr, 1,
                                    &s, sid),
              101u);
    // No credentials in the URL.
    std::string bare = "rtsp://127.0.0.1:" + std::to_string(dev_->Port()) + "/live";
    EXPECT_EQ(
        VORN_RM_StartStreamV2(0, bare.c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0, nullptr, 1, &s, sid),
        101u);
    // Consecutive spare numbers go round the table.
    u64 a1 = 0, a2 = 0, a3 = 0;
    ASSERT_EQ(VORN_RM_GetSpareSessionNo(&a1), 0u);
    ASSERT_EQ(VORN_RM_GetSpareSessionNo(&a2), 0u);
    ASSERT_EQ(VORN_RM_GetSpareSessionNo(&a3), 0u);
    EXPECT_EQ(a2, (a1 + 1) % 16);
    EXPECT_EQ(a3, (a2 + 1) % 16);
    EXPECT_EQ(VORN_RM_StopStream(3), 0u);  // never started
    EXPECT_EQ(VORN_RM_PauseStream(3), 312u);
    EXPECT_EQ(VORN_RM_PlayStream(3, 36), 101u);
    tagRmFuncInfoS fi{1, 7};
    EXPECT_EQ(VORN_RM_IsSupport(3, &fi), 0u);
    EXPECT_EQ(fi.bSupport, 0u);
    u16 a = 0, b = 0;
    char src[64];
    EXPECT_EQ(VORN_RM_GetPortWithIP(3, &a, &b, src), 101u);
    u16 ports[2] = {};
    u32 num = 0;
    EXPECT_EQ(VORN_RM_GetServerRtpPorts(3, ports, &num), 101u);  // no SETUP yet
    EXPECT_EQ(VORN_RM_GetServerRtpPorts(3, nullptr, &num), 101u);
}

TEST_F(RmEngine, PlaysPausesSeeksAndStops) {
    u64 s = 99;
    const i64 tBegin = 1700000000, tEnd = 1700003600;
    ASSERT_EQ(Start(Url("live_scramble_ext"), &s, 0, 1, 1, 0, 0, tBegin, tEnd), 0u)
        << rmtest::AllLog();
    EXPECT_TRUE(WaitFor([&] { return Media(s) > 3; }));

    tagRmPayloadTypeS pt[2];
    u64 n = 1;
    EXPECT_EQ(VORN_RM_GetPayloadType(s, &n, pt), 101u);  // room for one, two present
    n = 2;
    ASSERT_EQ(VORN_RM_GetPayloadType(s, &n, pt), 0u);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(pt[0].enCodecType, static_cast<u32>(RM_MEDIA_H264));
    EXPECT_EQ(pt[0].ucPayloadType, 96);
    EXPECT_EQ(pt[1].enCodecType, static_cast<u32>(RM_MEDIA_PCMU));
    tagRmFuncInfoS fi{0, 0};
    EXPECT_EQ(VORN_RM_IsSupport(s, &fi), 0u);
    EXPECT_EQ(fi.bSupport, 1u);
    u64 sock = 0;
    EXPECT_EQ(VORN_RM_GetSendSocket(s, &sock), 0u);
    EXPECT_NE(static_cast<i64>(sock), -1);
    u16 rtp = 0, rtcp = 0;
    char src[64] = {};
    EXPECT_EQ(VORN_RM_GetPortWithIP(s, &rtp, &rtcp, src), 0u);
    EXPECT_EQ(rtp, 6970);
    EXPECT_EQ(rtcp, 6971);
    EXPECT_STREQ(src, "127.0.0.1");

    EXPECT_EQ(VORN_RM_PauseStream(s), 0u);
    EXPECT_EQ(VORN_RM_PlayStream(s, 10), 0u);  // speed 2
    EXPECT_EQ(VORN_RM_SetPlayTime(s, tBegin + 60), 0u);
    EXPECT_EQ(VORN_RM_SetStreamOneframe(s, 1), 0u);
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
    EXPECT_EQ(RM_SessionState(RM_GetSession(s)), 0u);

    // The peer writes its log line for the TEARDOWN after the request has
    // left; under load that can be a moment later.
    EXPECT_TRUE(WaitFor([&] { return ReadFile(log_).find("TEARDOWN") != std::string::npos; }));
    const std::string log = ReadFile(log_);
    EXPECT_NE(log.find("Range: clock=20231114T221320Z-20231114T231320Z"), std::string::npos);
    EXPECT_NE(log.find("Scale: 2.000000"), std::string::npos);
    EXPECT_NE(log.find("Range: clock=20231114T221420Z-"), std::string::npos);
    EXPECT_NE(log.find("Scale: 255.000000"), std::string::npos);
    EXPECT_NE(log.find("TEARDOWN"), std::string::npos);
    EXPECT_EQ(rmtest::CountLog(kPass), 0);  // no credentials in any log line
}

TEST_F(RmEngine, StartOnAPlayingSessionIsRefusedAndLeavesItAlone) {
    u64 s = 0;
    ASSERT_EQ(Start(Url("live"), &s), 0u);
    char sid[64];
    u64 out = 0;
    EXPECT_EQ(VORN_RM_StartStreamV2(s, Url("live").c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0, nullptr, 1,
                                    &out, sid),
              402u);
    const int before = Media(s);
    EXPECT_TRUE(WaitFor([&] { return Media(s) > before + 2; }));
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
}

// A connection the connect call already made carries DESCRIBE before the
// start returns, without waiting on the engine's threads; the starts above,
// whose connect may still be under way, have it sent once the receive
// thread finds the connection up.
TEST_F(RmEngine, AConnectionMadeAtOnceHasItsFirstRequestBeforeTheStartReturns) {
    const int hListen = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(hListen, 0);
    sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(hListen, reinterpret_cast<sockaddr *>(&stAddr), sizeof stAddr), 0);
    ASSERT_EQ(listen(hListen, 1), 0);
    socklen_t ulLen = sizeof stAddr;
    ASSERT_EQ(getsockname(hListen, reinterpret_cast<sockaddr *>(&stAddr), &ulLen), 0);
    u64 s = 0;
    ASSERT_EQ(RM_GetSpareSessionNo(&s), 0u);
    const std::string url = Url("live", kPass, ntohs(stAddr.sin_port));
    ASSERT_EQ(RM_CreateStreamTaskEx(s, url.c_str(), 0, "", 0, 0, 0, 1, 1.0f, nullptr, 1), 0u);
    // DESCRIBE sent, its reply awaited.
    EXPECT_EQ(RM_SessionState(RM_GetSession(s)), 9u);
    const int hPeer = accept(hListen, nullptr, nullptr);
    ASSERT_GE(hPeer, 0);
    pollfd stFd{hPeer, POLLIN, 0};
    ASSERT_EQ(poll(&stFd, 1, 10000), 1);
    char acHead[9] = {};
    ASSERT_EQ(recv(hPeer, acHead, 8, MSG_WAITALL), 8);
    EXPECT_STREQ(acHead, "DESCRIBE");
    EXPECT_EQ(RM_DestroySocket(s), 0u);
    close(hPeer);
    close(hListen);
}

TEST_F(RmEngine, FailuresMapToTheirCodes) {
    struct Case {
        std::string path;
        const char *pass;
        u32 code;
    };
    const Case kCases[] = {
        {"d503", kPass, 313},     {"d500e404", kPass, 809}, {"d500", kPass, 800},
        {"d500e999", kPass, 800}, {"d560", kPass, 318},     {"d404", kPass, 312},
        {"live", "wrong", 705},   {"silent", kPass, 311},   {"live_junk", kPass, 0},
    };
    for (const Case &c : kCases) {
        u64 s = 0;
        EXPECT_EQ(Start(Url(c.path, c.pass), &s), c.code) << c.path;
        if (c.code == 0) {
            EXPECT_EQ(VORN_RM_StopStream(s), 0u);
        }
    }
    u64 s = 0;
    // A refused connection: the first request cannot be sent (312), or the
    // receive thread sees the broken connection first (310).
    const testsupport::RefusingPort closed;
    const u32 r = Start(Url("live", kPass, closed.port()), &s);
    EXPECT_TRUE(r == 312u || r == 310u) << r;
}

// A second client (the older device SDK) brings its own result codes: with
// every code of the profile moved, success included, the same outcomes
// answer with that profile's codes.
TEST_F(RmEngine, ASecondProfileAnswersWithItsOwnCodes) {
    u32 tagRmProfileS::*const kCodes[] = {&tagRmProfileS::ulOk,
                                          &tagRmProfileS::ulErrFail,
                                          &tagRmProfileS::ulErrParam,
                                          &tagRmProfileS::ulErrNoMem,
                                          &tagRmProfileS::ulErrBuffer,
                                          &tagRmProfileS::ulErrInitAgain,
                                          &tagRmProfileS::ulErrThread,
                                          &tagRmProfileS::ulErrNoSupport,
                                          &tagRmProfileS::ulErrNoAddr,
                                          &tagRmProfileS::ulErrSocket,
                                          &tagRmProfileS::ulErrTimeout,
                                          &tagRmProfileS::ulErrSend,
                                          &tagRmProfileS::ulErrStreamFull,
                                          &tagRmProfileS::ulErrRefused560,
                                          &tagRmProfileS::ulErrNoVideo,
                                          &tagRmProfileS::ulErrBusy,
                                          &tagRmProfileS::ulErrNoSession,
                                          &tagRmProfileS::ulErrNeedAuth,
                                          &tagRmProfileS::ulErrAuthType,
                                          &tagRmProfileS::ulErrHeader,
                                          &tagRmProfileS::ulErrBasicRefused,
                                          &tagRmProfileS::ulErrAuthFailed,
                                          &tagRmProfileS::ulErrChallengeUnusable,
                                          &tagRmProfileS::ulErrClosed,
                                          &tagRmProfileS::ulErrInfoBase};
    tagRmProfileS other = RM_GetProfile();  // the fixture's short timers
    for (auto pCode : kCodes) other.*pCode += 5000;
    other.ulMaxSessionLimit = 16;
    VORN_RM_Cleanup();
    RM_SetProfile(other);
    EXPECT_EQ(VORN_RM_Init(17, OnState, OnMedia, OnJpeg, rmtest::CollectLog), other.ulErrParam);
    ASSERT_EQ(VORN_RM_Init(16, OnState, OnMedia, OnJpeg, rmtest::CollectLog), other.ulOk);

    const struct {
        const char *path;
        const char *pass;
        u32 code;
    } kCases[] = {
        {"live", kPass, other.ulOk},
        {"d503", kPass, other.ulErrStreamFull},
        {"d500e404", kPass, other.ulErrInfoBase + 9},
        {"d404", kPass, other.ulErrSend},
        {"live", "wrong", other.ulErrAuthFailed},
    };
    for (const auto &c : kCases) {
        u64 s = 0;
        EXPECT_EQ(Start(Url(c.path, c.pass), &s), c.code) << c.path << " " << rmtest::AllLog();
        if (c.code == other.ulOk) {
            EXPECT_EQ(VORN_RM_PauseStream(s), other.ulOk);
            EXPECT_EQ(VORN_RM_StopStream(s), other.ulOk);
        }
    }
    u64 s = 0;
    const testsupport::RefusingPort closed;
    const u32 r = Start(Url("live", kPass, closed.port()), &s);  // a refused connection
    EXPECT_TRUE(r == other.ulErrSend || r == other.ulErrSocket) << r;
    EXPECT_EQ(VORN_RM_StopStream(999), other.ulErrParam);
    EXPECT_EQ(VORN_RM_GetPayloadType(0, &s, nullptr), other.ulErrParam);
}

TEST_F(RmEngine, FastplayWithSha256AndTheKeepStreamAnnounce) {
    u64 s = 0;
    ASSERT_EQ(Start(Url("live_sha256"), &s, 0x8000, 2, 0), 0u) << rmtest::AllLog();
    EXPECT_TRUE(WaitFor([&] { return Media(s) > 2; }));
    EXPECT_EQ(RM_SessionState(RM_GetSession(s)), 3u);
    const std::string log = ReadFile(log_);
    EXPECT_NE(log.find("FASTPLAY rtsp://127.0.0.1:" + std::to_string(dev_->Port()) +
                       "/live_sha256/video RTSP"),
              std::string::npos);
    EXPECT_NE(log.find("ANNOUNCE rtsp://"), std::string::npos);  // keep-stream, keep-alive mode 0
    EXPECT_NE(log.find("algorithm=SHA-256,"), std::string::npos);
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
}

TEST_F(RmEngine, ServerAnnouncesReachTheStateCallback) {
    struct Case {
        const char *path;
        u32 state;
        bool closes;
    };
    const Case kCases[] = {{"live_ann2004", RM_THIRD_STOP, true},
                           {"live_ann2002", RM_SESSION_OVER, false},
                           {"live_ann2003", RM_SESSION_UPDATE, false},
                           {"live_annev1", RM_STREAM_DOWNLOAD_OVER, false},
                           {"live_ann2001", RM_SESSION_ERROR, false}};
    for (const Case &c : kCases) {
        u64 s = 0;
        ASSERT_EQ(Start(Url(c.path), &s), 0u) << c.path;
        EXPECT_TRUE(WaitFor([&] { return HasState(s, c.state); })) << c.path;
        if (c.closes) {
            EXPECT_TRUE(WaitFor([&] { return RM_SessionState(RM_GetSession(s)) == 0; })) << c.path;
            VORN_RM_StopStream(s);
            continue;
        }
        if (c.state == RM_SESSION_OVER) {
            EXPECT_EQ(VORN_RM_PlayStream(s, 9), 0u);
        }  // answered at once after the end of the video
        // The server keeps these sessions: a stop that succeeds (once the PLAY
        // just sent is answered) has torn the session down and closed its
        // connection, so nothing more is sent.
        const int iTeardowns = CountIn(ReadFile(log_), "TEARDOWN rtsp://");
        EXPECT_TRUE(WaitFor([&] { return VORN_RM_StopStream(s) == 0; })) << c.path;
        EXPECT_EQ(RM_SessionState(RM_GetSession(s)), 0u) << c.path;
        EXPECT_EQ(RM_GetSession(s)->hSocket, -1) << c.path;
        EXPECT_TRUE(WaitFor([&] {
            return CountIn(ReadFile(log_), "TEARDOWN rtsp://") > iTeardowns;
        })) << c.path;
    }
}

TEST_F(RmEngine, UnansweredKeepAliveEndsTheSession) {
    u64 s = 0;
    ASSERT_EQ(Start(Url("noopt_nomedia"), &s), 0u);
    EXPECT_TRUE(WaitFor([&] { return HasState(s, RM_SESSION_TIMEOUT); }, 30)) << rmtest::AllLog();
    EXPECT_EQ(RM_SessionState(RM_GetSession(s)), 0u);
    EXPECT_GE(rmtest::CountLog("Option Timeout, Option Count:[3]"), 1);
}

TEST_F(RmEngine, MediaKeepsASessionAliveWithoutOptionsReplies) {
    u64 s = 0;
    ASSERT_EQ(Start(Url("noopt"), &s), 0u);
    // Four keep-alive rounds with the profile's 1 s timers.
    EXPECT_TRUE(WaitFor([&] { return rmtest::CountLog("Keep Stream OK.") >= 4; }));
    EXPECT_FALSE(HasState(s, RM_SESSION_TIMEOUT));
    const u32 enState = RM_SessionState(RM_GetSession(s));
    EXPECT_TRUE(enState == 24 || enState == 26) << enState;
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
}

TEST_F(RmEngine, JpegPushDeliversWholePackets) {
    u64 s = 0;
    const u16 port = static_cast<u16>(unusedPort());
    ASSERT_EQ(Start(Url("corvane"), &s, 4, 1, 1, port, port), 0u) << rmtest::AllLog();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> l(g_mtx);
        return g_jpeg.size() >= 3;
    }));
    std::lock_guard<std::mutex> l(g_mtx);
    ASSERT_EQ(g_jpeg.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string &p = g_jpeg[i];
        ASSERT_EQ(p.size(), 304u + 20u);
        EXPECT_EQ(static_cast<u8>(p[0]), 0x77);
        EXPECT_EQ(static_cast<u8>(p[18]),
                  i + 1);  // pictures 1, 2, 3: bad, junk and oversize ones dropped
    }
    EXPECT_GE(rmtest::CountLog("Bad Packet[5:7] Drop It."), 1);
    EXPECT_GE(rmtest::CountLog("Bad Packet Tail, Drop It."), 1);
}

int ConnectFrom(const char *from, u16 port) {
    int h = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, from, &a.sin_addr);
    bind(h, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &d.sin_addr);
    if (connect(h, reinterpret_cast<sockaddr *>(&d), sizeof(d)) != 0) {
        close(h);
        return -1;
    }
    return h;
}

TEST_F(RmEngine, PushOnlyFromTheServerAndReleasedOnStop) {
    u64 s = 0;
    const u16 port = static_cast<u16>(unusedPort());
    ASSERT_EQ(Start(Url("live"), &s, 5, 1, 1, port, port), 0u) << rmtest::AllLog();
    const std::string good = [] {
        std::string p = "\x77\xAA\x77\xAA";
        std::string body = std::string("\0\0\0\x02\0\0\0\x07", 8) + "picture";
        const u32 n = static_cast<u32>(body.size());
        p += std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                         static_cast<char>(n >> 8), static_cast<char>(n)};
        return p + body + "\x77\xAB\x77\xAB";
    }();
    // Another host is turned away and the listener stays for the device.
    int rogue = ConnectFrom("127.0.0.2", port);
    ASSERT_GE(rogue, 0);
    ASSERT_EQ(write(rogue, good.data(), good.size()), static_cast<ssize_t>(good.size()));
    char c;
    EXPECT_EQ(read(rogue, &c, 1), 0);  // closed by the receiver
    close(rogue);
    int dev = ConnectFrom("127.0.0.1", port);
    ASSERT_GE(dev, 0);
    ASSERT_EQ(write(dev, good.data(), good.size()), static_cast<ssize_t>(good.size()));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> l(g_mtx);
        return g_jpeg.size() == 1;
    }));
    {
        std::lock_guard<std::mutex> l(g_mtx);
        EXPECT_EQ(g_jpeg[0], good);
    }
    // Stop releases the push while the device keeps writing.
    std::atomic<bool> run{true};
    // The writer paces itself a little: flat out, it kept the receive thread
    // so busy that the stop waited behind it for minutes under a sanitizer.
    std::thread writer([&] {
        for (int n = 0; n < 20000 && run && send(dev, good.data(), good.size(), MSG_NOSIGNAL) > 0;
             ++n) {
            usleep(200);
        }
    });
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
    run = false;
    shutdown(dev, SHUT_RDWR);
    writer.join();
    close(dev);
    EXPECT_GE(rmtest::CountLog("UnInit Tcp Data Recv Success."), 1);
}

TEST_F(RmEngine, SixteenSessionsAtOnceOnGstreamer) {
    Peer gst;
    ASSERT_TRUE(
        gst.Start("rtsp_server.py", {"--auth", "digest", "--user", kUser, "--password", kPass}));
    std::vector<std::thread> ts;
    std::atomic<int> ok{0};
    std::vector<u64> sessions(16, 0);
    for (int i = 0; i < 16; ++i) {
        ts.emplace_back([&, i] {
            char sid[64];
            const std::string url = Url("h264", kPass, gst.Port());
            if (VORN_RM_StartStreamV2(static_cast<u64>(i), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0,
                                      nullptr, 1, &sessions[i], sid) == 0)
                ++ok;
        });
    }
    for (auto &t : ts) t.join();
    EXPECT_EQ(ok.load(), 16) << rmtest::AllLog();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(WaitFor([&] { return Media(static_cast<u64>(i)) > 5; })) << i;
    u64 spare = 0;
    EXPECT_EQ(VORN_RM_GetSpareSessionNo(&spare), 700u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(VORN_RM_StopStream(static_cast<u64>(i)), 0u);
}

TEST_F(RmEngine, GstreamerUdpAndWrongPassword) {
    // GStreamer builds a pipeline for the DESCRIBE and moves it for the PLAY
    // and PAUSE: on a loaded two-core machine its replies can take longer than
    // the fixture's short reply wait, which is meant for the fake device.
    tagRmProfileS stProfile = RM_GetProfile();
    stProfile.ulReplyTimeoutS = 15;
    RM_SetProfile(stProfile);
    Peer gst;
    ASSERT_TRUE(
        gst.Start("rtsp_server.py", {"--auth", "digest", "--user", kUser, "--password", kPass}));
    // Four free ports from an even one: RTP and RTCP of both tracks of the
    // mount (video and PCMU). All stay bound until the session has ended:
    // datagrams meeting a closed port make the server end the session.
    int socks[4] = {-1, -1, -1, -1};
    u16 port = 0;
    for (int tries = 0; tries < 50 && socks[3] < 0; ++tries) {
        port = static_cast<u16>(unusedPort() & ~1);
        bool bound = true;
        for (int i = 0; i < 4; ++i) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<u16>(port + i));
            socks[i] = socket(AF_INET, SOCK_DGRAM, 0);
            bound = bound && socks[i] >= 0 &&
                    bind(socks[i], reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0;
        }
        if (bound) break;
        for (int &fd : socks) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }
    ASSERT_GE(socks[3], 0);
    const int udp = socks[0];
    u64 s = 0;
    ASSERT_EQ(Start(Url("h264", kPass, gst.Port()), &s, 1, 1, 1, port), 0u) << rmtest::AllLog();
    EXPECT_NE(RM_GetSession(s)->usServerRtpPort, 0);
    u16 rtp = 0, rtcp = 0;
    char src[64] = {};
    EXPECT_EQ(VORN_RM_GetPortWithIP(s, &rtp, &rtcp, src),
              101u);  // this server names no source address
    // Each track's server port is known although no source address is: video
    // and audio each come from their own.
    u16 ports[2] = {};
    u32 num = 0;
    ASSERT_EQ(VORN_RM_GetServerRtpPorts(s, ports, &num), 0u);
    ASSERT_EQ(num, 2u);
    EXPECT_NE(ports[0], 0);
    EXPECT_NE(ports[1], 0);
    EXPECT_NE(ports[0], ports[1]);
    const u16 usKept = RM_GetSession(s)->usServerRtpPort;  // the one pair of the old call
    EXPECT_TRUE(usKept == ports[0] || usKept == ports[1]) << usKept;
    pollfd p{udp, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    u8 pkt[2048];
    ASSERT_GE(recv(udp, pkt, sizeof(pkt), 0), 12);
    // The first track set up on these ports is the video (96) or the PCMU (0) one.
    EXPECT_TRUE((pkt[1] & 0x7F) == 96 || (pkt[1] & 0x7F) == 0) << (pkt[1] & 0x7F);
    u8 ai[3];
    EXPECT_EQ(VORN_RM_GetAudioInfo(s, ai), 0u);
    // GStreamer pauses a live mount, but the resuming PLAY carries the range
    // npt=0.000- (the live point), and GStreamer seeks its running live
    // pipeline for it: it answers 503 after some 20 s, or at once only when
    // the pause came before the pipeline ran. Resuming is checked against the
    // fake device; here the paused session stops.
    EXPECT_EQ(VORN_RM_PauseStream(s), 0u);
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
    // Closed only now: a server whose datagrams meet closed ports may end
    // the session before the controls above have run.
    for (int fd : socks) close(fd);
    EXPECT_EQ(Start(Url("h264", "bad", gst.Port()), &s), 705u);
}

// A stream with sound only: its description names no video track, so the
// start ends before any SETUP (one on the URL itself would be refused 459)
// with the code that says so.
TEST_F(RmEngine, AStreamWithoutVideoIsRefusedAsSuch) {
    tagRmProfileS stProfile = RM_GetProfile();
    stProfile.ulReplyTimeoutS = 15;  // GStreamer builds its pipeline for the DESCRIBE
    RM_SetProfile(stProfile);
    Peer gst;
    ASSERT_TRUE(
        gst.Start("rtsp_server.py", {"--auth", "digest", "--user", kUser, "--password", kPass}));
    u64 s = 0;
    EXPECT_EQ(Start(Url("aac", kPass, gst.Port()), &s), RM_GetProfile().ulErrNoVideo)
        << rmtest::AllLog();
    EXPECT_EQ(rmtest::AllLog().find("SETUP"), std::string::npos) << rmtest::AllLog();
    EXPECT_NE(rmtest::AllLog().find("no video track"), std::string::npos);
}

int UlawToLinear(u8 u) {
    u = static_cast<u8>(~u);
    const int exp = (u >> 4) & 7, mant = u & 0x0F;
    const int v = (((mant << 3) + 0x84) << exp) - 0x84;
    return (u & 0x80) ? -v : v;
}

TEST_F(RmEngine, TalkAudioReachesTheDeviceAndStopsWithTheConnection) {
    unlink(talk_.c_str());
    u64 s = 0;
    ASSERT_EQ(Start(Url("talk"), &s, 10), 0u) << rmtest::AllLog();
    EXPECT_NE(ReadFile(log_).find("SETUP rtsp://127.0.0.1:" + std::to_string(dev_->Port()) +
                                  "/talk/trackID=3"),
              std::string::npos);
    u64 sock = 0;
    ASSERT_EQ(VORN_RM_GetSendSocket(s, &sock), 0u);
    ASSERT_TRUE(TQPlayer_Init());
    u32 port = 0;
    ASSERT_EQ(Player_AllocPort(&port), PLAYER_OK);
    ASSERT_EQ(Player_SetVoiceEncodeType(port, 0, 0, 1), PLAYER_OK);
    ASSERT_EQ(Player_OpenVoiceSvc(port, 2, static_cast<int>(sock), "", 0, "", 0, 1), PLAYER_OK);

    std::vector<int16_t> sent;
    for (int blk = 0; blk < 10; ++blk) {
        std::vector<int16_t> pcm(320);
        for (int i = 0; i < 320; ++i)
            pcm[i] = static_cast<int16_t>((blk * 320 + i) * 37 % 20000 - 10000);
        sent.insert(sent.end(), pcm.begin(), pcm.end());
        ASSERT_EQ(Player_VoiceInputData(port, reinterpret_cast<const u8 *>(pcm.data()), 640),
                  PLAYER_OK);
    }
    ASSERT_TRUE(WaitFor([&] { return ReadFile(talk_).size() >= sent.size(); }));
    const std::string got = ReadFile(talk_);
    ASSERT_EQ(got.size(), sent.size());
    int bad = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        const int d = UlawToLinear(static_cast<u8>(got[i])) - sent[i];
        if (std::abs(d) > std::max(40, std::abs(sent[i]) / 10)) ++bad;
    }
    EXPECT_EQ(bad, 0);

    // Once the connection is closed its descriptor number may be reused:
    // the talk must not write into whatever now holds it.
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    fcntl(pair[0], F_SETFL, O_NONBLOCK);
    fcntl(pair[1], F_SETFL, O_NONBLOCK);
    std::vector<int16_t> pcm(320, 100);
    EXPECT_EQ(Player_VoiceInputData(port, reinterpret_cast<const u8 *>(pcm.data()), 640),
              PLAYER_OK);
    char c;
    for (int fd : pair) EXPECT_EQ(read(fd == pair[0] ? pair[1] : pair[0], &c, 1), -1);
    close(pair[0]);
    close(pair[1]);
    EXPECT_EQ(Player_CloseVoiceSvc(port), PLAYER_OK);
    Player_FreePort(port);
    TQPlayer_Cleanup();
}

}  // namespace
