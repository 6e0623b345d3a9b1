// Sessions against a scripted RTMP server (rtmp_scripted_server.h) that does
// a given thing at a given step: ends a stream while a stop is on its way,
// resets right after answering connect, keeps a player waiting.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "player/rtmp/rtmp_scripted_server.h"
#include "player/rtmp/rtmp_sdk_func.h"
#include "player/rtmp/rtmp_test_support.h"

// Named: the test files of the folder are compiled together.
namespace rtmp_scripted_test {

using rtmp_test::CountLogs;
using rtmp_test::ScriptedServer;

// Reports as they reach the layer; the first one can be held in its call.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<std::pair<uint32_t, uint32_t>> g_reports;
bool g_holdFirstReport = false;
bool g_holding = false;

void OnReport(uint32_t no, uint32_t code) {
    std::unique_lock<std::mutex> lock(g_mutex);
    g_reports.emplace_back(no, code);
    g_changed.notify_all();
    if (g_holdFirstReport && g_reports.size() == 1) {
        g_holding = true;
        g_changed.wait(lock, [] { return !g_holdFirstReport; });
        g_holding = false;
    }
}

std::atomic<int> g_units{0};
void OnData(uint32_t, uint8_t *, uint32_t) {
    ++g_units;
    g_changed.notify_all();
}

// Called with the socket number of a stop's shutdown, just before it.
void (*g_beforeShutdown)(int fd) = nullptr;
int g_receiveThreadsEnded = 0;  // under g_mutex

void Log(int, const char *, int, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = rtmp_test::CaptureLogLine(format, args);
    va_end(args);
    const char *text = line.c_str();
    if (std::strstr(text, "stop recv data") != nullptr) {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_receiveThreadsEnded;
        g_changed.notify_all();
    }
    const char *shut = std::strstr(text, "shuts the reading side of socket(");
    if (shut != nullptr && g_beforeShutdown != nullptr) {
        g_beforeShutdown(std::atoi(shut + std::strlen("shuts the reading side of socket(")));
    }
}

int32_t Start(const std::string &url, uint32_t *no) {
    return TQRtmp_StartStream(url.c_str(), 0, "", 0, 0, nullptr, nullptr, OnReport, OnData, 0,
                              nullptr, no, nullptr);
}

template <typename Pred>
bool WaitFor(Pred pred) {
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_changed.wait_for(lock, std::chrono::seconds(30), pred);
}

class RtmpScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtmp_test::ClearLogs();
        std::lock_guard<std::mutex> lock(g_mutex);
        g_reports.clear();
        g_holdFirstReport = false;
        g_receiveThreadsEnded = 0;
    }
    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_holdFirstReport = false;
        }
        g_changed.notify_all();
        TQRtmp_Cleanup();
        TQRtmp_SetLinkTimeout(0);
        g_beforeShutdown = nullptr;
    }
};

// The other sockets of the process opened while a stop was on its way.
std::vector<int> g_others;
ScriptedServer *g_server = nullptr;
bool g_playStop = false;

// The server ends the stream while the stop holds the number it is about to
// shut; once the receive thread has seen the end, new sockets take the
// lowest free numbers, the one librtmp gave back among them.
void EndTheStreamAndOpenSockets(int fd) {
    int ended = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ended = g_receiveThreadsEnded;
    }
    g_server->EndStreams(g_playStop);
    EXPECT_TRUE(WaitFor([&] { return g_receiveThreadsEnded > ended; }));
    for (int i = 0; i < 8; ++i) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        g_others.insert(g_others.end(), {pair[0], pair[1]});
        if (pair[0] == fd || pair[1] == fd) break;
    }
}

// A stop racing with a server that ends the stream: librtmp closes its
// socket by itself, and its number may go to another socket of the process
// at once. The stop never reaches that other socket.
TEST_F(RtmpScriptedTest, StopNeverShutsAnotherSocketOfTheProcess) {
    ASSERT_EQ(TQRtmp_Init(128, OnReport, OnData, Log), TQRTMP_OK);
    ScriptedServer server(ScriptedServer::Mode::kPlay);
    g_server = &server;
    g_beforeShutdown = EndTheStreamAndOpenSockets;
    for (const bool playStop : {true, false}) {
        g_playStop = playStop;
        for (int round = 0; round < 25; ++round) {
            uint32_t no = 0;
            g_units = 0;
            ASSERT_EQ(Start(server.Url("cam"), &no), TQRTMP_OK) << round;
            // The FLV header and the two tags came: the receive thread reads on.
            ASSERT_TRUE(WaitFor([] { return g_units.load() >= 3; })) << round;
            TQRtmp_StopStream(no);
            ASSERT_FALSE(g_others.empty()) << round;
            for (const int other : g_others) {
                char c = 0;
                // Open and idle: nothing to read yet, and not shut.
                EXPECT_EQ(recv(other, &c, 1, MSG_DONTWAIT | MSG_PEEK), -1)
                    << "socket " << other << " playStop " << playStop << " round " << round;
                EXPECT_EQ(errno, EAGAIN);
            }
            for (const int other : g_others) close(other);
            g_others.clear();
        }
    }
    EXPECT_EQ(CountLogs("shuts the reading side of socket("), 50);
    g_server = nullptr;
}

// A server that resets the connection right after answering connect: librtmp
// closes the connection in its connect handler, which then goes on to send
// the play path. The start fails cleanly, every time.
TEST_F(RtmpScriptedTest, ResetAfterConnectFailsTheStart) {
    ASSERT_EQ(TQRtmp_Init(128, OnReport, OnData, Log), TQRTMP_OK);
    ScriptedServer server(ScriptedServer::Mode::kResetAfterConnect);
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        uint32_t no = 0;
        ASSERT_EQ(Start(server.Url("cam" + std::to_string(round)), &no), TQRTMP_ERR_CONNECT)
            << round;
    }
    EXPECT_EQ(server.connects(), kRounds);
    EXPECT_EQ(CountLogs("RTMP_ConnectStream fail, Connect stream Err"), kRounds);
}

// A session stopped while its report waits in the queue: the report is
// dropped, not handed to anyone under a number that is nobody's now.
TEST_F(RtmpScriptedTest, ReportOfAStoppedSessionIsDropped) {
    ASSERT_EQ(TQRtmp_Init(4, OnReport, OnData, Log), TQRTMP_OK);
    TQRtmp_SetLinkTimeout(1);
    ScriptedServer server(ScriptedServer::Mode::kPlayNothing);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_holdFirstReport = true;
    }
    uint32_t a = 9, b = 9;
    ASSERT_EQ(Start(server.Url("a"), &a), TQRTMP_OK);
    ASSERT_EQ(Start(server.Url("b"), &b), TQRTMP_OK);
    // The first report is held in its call; the other one waits behind it.
    ASSERT_TRUE(WaitFor([] { return g_holding; }));
    const uint32_t held = g_reports[0].first;
    const uint32_t waiting = held == a ? b : a;
    ASSERT_TRUE(WaitFor([&] { return g_receiveThreadsEnded == 2; }));
    EXPECT_EQ(CountLogs("the stream never came, Stop"), 2);
    TQRtmp_StopStream(waiting);
    // A later session's report comes after the dropped one.
    uint32_t c = 9;
    ASSERT_EQ(Start(server.Url("c"), &c), TQRTMP_OK);
    EXPECT_NE(c, waiting);
    ASSERT_TRUE(WaitFor([] { return g_receiveThreadsEnded == 3; }));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_holdFirstReport = false;
    }
    g_changed.notify_all();
    ASSERT_TRUE(WaitFor([] { return g_reports.size() >= 2; }));
    TQRtmp_StopStream(held);
    TQRtmp_StopStream(c);
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{held, TQRTMP_REPORT_CONNECT_FAIL},
                                                                 {c, TQRTMP_REPORT_CONNECT_FAIL}};
    EXPECT_EQ(g_reports, expected);
}

}  // namespace rtmp_scripted_test
