// RTMP sessions against a private nginx RTMP server (tools/nginx_rtmp.py),
// with ffmpeg publishing and rtmpdump as the reference reader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/formats/flv_test_support.h"
#include "player/formats/module_flv.h"
#include "player/rtmp/rtmp_sdk_func.h"
#include "player/rtmp/rtmp_test_support.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using flv_test::Bytes;
using rtmp_test::CountLogs;
using Clock = std::chrono::steady_clock;

std::mutex g_mutex;
std::map<uint32_t, std::vector<Bytes>> g_units;        // kept units per session
std::array<std::atomic<int>, 128> g_counts{};          // units per session
std::vector<std::pair<uint32_t, uint32_t>> g_reports;  // (session, code)
bool g_keepUnits = false;

void OnData(uint32_t no, uint8_t *data, uint32_t len) {
    if (no < g_counts.size()) ++g_counts[no];
    if (g_keepUnits) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_units[no].emplace_back(data, data + len);
    }
}

void OnReport(uint32_t no, uint32_t code) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_reports.emplace_back(no, code);
}

// Receive threads that have begun to take their stream up again, told to a
// waiting test the moment their log line is written.
std::mutex g_reconnectMutex;
std::condition_variable g_reconnectSeen;
int g_reconnects = 0;

void WatchReconnects(int, const char *, int, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = rtmp_test::CaptureLogLine(format, args);
    va_end(args);
    const char *text = line.c_str();
    if (std::strstr(text, "WarmCount(") != nullptr) {
        std::lock_guard<std::mutex> lock(g_reconnectMutex);
        ++g_reconnects;
        g_reconnectSeen.notify_all();
    }
}

using rtmp_test::Kill;
using Publisher = std::unique_ptr<testsupport::PeerProcess>;

int32_t Start(const std::string &url, uint32_t *no) {
    return TQRtmp_StartStream(url.c_str(), 0, "", 0, 0, nullptr, nullptr, OnReport, OnData, 0,
                              nullptr, no, nullptr);
}

template <typename Pred>
bool WaitFor(Pred pred, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pred();
}

class RtmpNginxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/rtmp_media_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        media = tmpl;
        ASSERT_EQ(rtmp_test::MakeAvFlv(media + "/av.flv"), 0);
        fs::permissions(media, fs::perms::all, fs::perm_options::add);
        ASSERT_TRUE(server.Start(media));
    }
    static void TearDownTestSuite() {
        server.Stop();
        fs::remove_all(media);
    }
    void SetUp() override {
        rtmp_test::ClearLogs();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_units.clear();
            g_reports.clear();
        }
        for (auto &c : g_counts) c = 0;
        g_keepUnits = false;
        ASSERT_EQ(TQRtmp_Init(128, OnReport, OnData, rtmp_test::CaptureLog), TQRTMP_OK);
    }
    void TearDown() override {
        TQRtmp_Cleanup();
        TQRtmp_SetLinkTimeout(0);
    }

    Publisher Publish(const std::string &app, const std::string &name) {
        Publisher pub = server.Publish(media + "/av.flv", app, name);
        EXPECT_TRUE(server.Publishing(name)) << name;
        return pub;
    }

    static std::string media;
    static rtmp_test::Nginx server;
};

std::string RtmpNginxTest::media;
rtmp_test::Nginx RtmpNginxTest::server;

TEST_F(RtmpNginxTest, UnitsMatchRtmpdumpCapture) {
    const std::string url = server.Url("vod", "av.flv");
    const std::string cap = media + "/cap.flv";
    testsupport::runToEnd({"/usr/bin/rtmpdump", "-q", "-r", url, "-o", cap});
    const std::vector<Bytes> ref = flv_test::SplitFile(flv_test::ReadFile(cap));
    ASSERT_GT(ref.size(), 100u);
    g_keepUnits = true;
    uint32_t no = 0;
    ASSERT_EQ(Start(url, &no), TQRTMP_OK);
    EXPECT_TRUE(WaitFor([&] { return g_counts[no].load() >= static_cast<int>(ref.size()); }, 30));
    TQRtmp_StopStream(no);
    std::vector<Bytes> got;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        got = g_units[no];
    }
    ASSERT_GE(got.size(), ref.size());
    got.resize(ref.size());
    for (size_t i = 0; i < ref.size(); ++i) {
        ASSERT_TRUE(got[i] == ref[i]) << "unit " << i;
    }
    // Every unit is player input: it parses.
    CFlvParser *parser = FLV_CreateFlvParser();
    Bytes frame(FLV_MAX_FRAME_SIZE);
    int frames = 0;
    for (const Bytes &u : got) {
        FLV_STREAM_INFO_S info{};
        info.pucData = frame.data();
        const u32 r = FLV_UnpacketFlvData(parser, u.data(), static_cast<u32>(u.size()), &info);
        const bool endOfSequence = u[3] == 9 && u.size() > 15 && u[15] == 2;
        EXPECT_TRUE(r == 0 || r == 526 || endOfSequence) << r;
        frames += (r == 0 && info.ulLen > 0) ? 1 : 0;
    }
    FLV_DestroyFlvParser(parser);
    EXPECT_GT(frames, 100);
}

TEST_F(RtmpNginxTest, UnknownStreamIsRetriedThenRefused) {
    uint32_t no = 77;
    const auto begin = Clock::now();
    EXPECT_EQ(Start(server.Url("live", "nosuchstream"), &no), TQRTMP_ERR_CONNECT);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    EXPECT_EQ(no, 77u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(CountLogs("Stream not Found, Try ReConnect, Count[" + std::to_string(i) + "]."),
                  1)
            << i;
    }
    EXPECT_EQ(CountLogs("Try ReConnect"), 6);
    EXPECT_EQ(CountLogs("RTMP_ConnectStream fail, Connect stream Err"), 7);
    EXPECT_GE(waited, 5880);  // the six waits took place
    EXPECT_EQ(CountLogs("nosuchstream"), 0);
}

TEST_F(RtmpNginxTest, StoppedServerFailsAtOnce) {
    rtmp_test::Nginx other;
    ASSERT_TRUE(other.Start(media));
    const std::string url = other.Url("live", "cam");
    other.Stop();
    uint32_t no = 0;
    EXPECT_EQ(Start(url, &no), TQRTMP_ERR_CONNECT);
    EXPECT_EQ(CountLogs("Try ReConnect"), 0);
    EXPECT_EQ(CountLogs("RTMP_Connect fail, Connect Server Err"), 1);
}

// A name nobody publishes, on a server that keeps its players waiting (the
// idle application, as nginx does by default): the play request is taken
// and the stream never comes. It is reported as a stream that cannot be
// reached (4) after one read time-out, with no reconnects; and a stop while
// the session waits on the silent server ends at once, not at the time-out.
TEST_F(RtmpNginxTest, UnpublishedStreamOnAWaitingServerIsReportedAndStopsAtOnce) {
    uint32_t no = 0;
    const auto begin = Clock::now();
    ASSERT_EQ(Start(server.Url("idle", "nobody"), &no), TQRTMP_OK);
    auto reported = [&](uint32_t code) {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const auto &r : g_reports) {
            if (r.first == no && r.second == code) return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return reported(TQRTMP_REPORT_CONNECT_FAIL); }, 15));
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin);
    EXPECT_LT(waited.count(), 15);
    EXPECT_EQ(CountLogs("WarmCount("), 0);
    EXPECT_EQ(CountLogs("the stream never came, Stop"), 1);
    TQRtmp_StopStream(no);

    // A second session waits on the silent server; its stop does not wait
    // for the read time-out (10 s).
    ASSERT_EQ(Start(server.Url("idle", "nobody2"), &no), TQRTMP_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto stop = Clock::now();
    TQRtmp_StopStream(no);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stop).count(),
              5000);
}

// When the publisher quits: the live application refuses the reconnect
// (report 4); the idle application takes it but never sends, so the reads
// fail until the session gives up (report 1).
TEST_F(RtmpNginxTest, PublisherQuitIsReported) {
    // A quiet server is given up after three read time-outs: short ones here.
    TQRtmp_SetLinkTimeout(2);
    Publisher livePub = Publish("live", "quit1");
    Publisher idlePub = Publish("idle", "quit2");
    uint32_t liveNo = 0, idleNo = 0;
    ASSERT_EQ(Start(server.Url("live", "quit1"), &liveNo), TQRTMP_OK);
    ASSERT_EQ(Start(server.Url("idle", "quit2"), &idleNo), TQRTMP_OK);
    EXPECT_TRUE(WaitFor([&] { return g_counts[liveNo] > 20 && g_counts[idleNo] > 20; }, 20));
    Kill(livePub);
    Kill(idlePub);
    auto reported = [&](uint32_t no, uint32_t code) {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const auto &r : g_reports) {
            if (r.first == no && r.second == code) return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return reported(liveNo, 4); }, 30));
    EXPECT_TRUE(WaitFor([&] { return reported(idleNo, 1); }, 60));
    EXPECT_EQ(CountLogs("Session[S" + std::string(idleNo < 10 ? "00" : "0") +
                        std::to_string(idleNo) + "] __RecvThreadEntry error, RTMP_Read fail, Stop"),
              1);
    EXPECT_GE(CountLogs("WarmCount(3)"), 1);
    EXPECT_EQ(CountLogs("Report msg("), 2);
    // The sessions stay allocated until they are stopped.
    TQRtmp_StopStream(liveNo);
    TQRtmp_StopStream(idleNo);
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_EQ(g_reports.size(), 2u);
}

// A broken stream is taken up again with the whole URL, even past 255
// characters: here the stream name alone ends beyond them.
TEST_F(RtmpNginxTest, ReconnectKeepsTheWholeUrl) {
    const std::string name = std::string(240, 'n') + "tail";
    const std::string url = server.Url("idle", name);
    ASSERT_GT(url.size(), 255u);
    Publisher pub = Publish("idle", name);
    uint32_t no = 0;
    ASSERT_EQ(Start(url, &no), TQRTMP_OK);
    EXPECT_TRUE(WaitFor([&] { return g_counts[no] > 10; }, 20));
    Kill(pub);
    EXPECT_TRUE(WaitFor([&] { return CountLogs("WarmCount(1)") == 1; }, 20));
    pub = Publish("idle", name);
    const int before = g_counts[no];
    EXPECT_TRUE(WaitFor([&] { return g_counts[no] > before + 10; }, 20));
    TQRtmp_StopStream(no);
    Kill(pub);
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_TRUE(g_reports.empty());
}

// A file played to its end is asked for anew: a stop that comes then lands
// in the middle of librtmp's connect exchange. The session ends without its
// connection being used after librtmp closed it. Round n stops n half
// milliseconds after the reconnect began: the rounds cover the 80 ms the
// exchange may take (the server's first answer waits for a delayed
// acknowledgement).
TEST_F(RtmpNginxTest, StopDuringAReconnectEndsTheSession) {
    rtmp_test::AvFlv oneSecond;
    oneSecond.seconds = 1;
    ASSERT_EQ(rtmp_test::MakeAvFlv(media + "/short.flv", oneSecond), 0);
    // A second initialisation only counts and puts the watching log in place;
    // its cleanup counts down and leaves the log as it is.
    ASSERT_EQ(TQRtmp_Init(128, OnReport, OnData, WatchReconnects), TQRTMP_OK);
    TQRtmp_Cleanup();
    constexpr int kRounds = 160;
    for (int round = 0; round < kRounds; ++round) {
        std::unique_lock<std::mutex> lock(g_reconnectMutex);
        const int before = g_reconnects;
        lock.unlock();
        uint32_t no = 0;
        ASSERT_EQ(Start(server.Url("vod", "short.flv"), &no), TQRTMP_OK) << round;
        lock.lock();
        const bool reconnecting = g_reconnectSeen.wait_for(lock, std::chrono::seconds(30),
                                                           [&] { return g_reconnects > before; });
        lock.unlock();
        EXPECT_TRUE(reconnecting) << round;
        std::this_thread::sleep_for(std::chrono::microseconds(500 * round));
        TQRtmp_StopStream(no);
    }
    EXPECT_EQ(CountLogs("TQRtmp_StopStream success"), kRounds);
}

TEST_F(RtmpNginxTest, SessionNumbersRotate) {
    TQRtmp_Cleanup();
    ASSERT_EQ(TQRtmp_Init(4, OnReport, OnData, rtmp_test::CaptureLog), TQRTMP_OK);
    Publisher pub = Publish("live", "rot");
    uint32_t a = 9, b = 9, c = 9;
    ASSERT_EQ(Start(server.Url("live", "rot"), &a), TQRTMP_OK);
    ASSERT_EQ(Start(server.Url("live", "rot"), &b), TQRTMP_OK);
    TQRtmp_StopStream(a);
    ASSERT_EQ(Start(server.Url("live", "rot"), &c), TQRTMP_OK);
    // The search goes on after the last number handed out: the number just
    // freed comes back only after the others.
    EXPECT_EQ(b, (a + 1) % 4);
    EXPECT_EQ(c, (a + 2) % 4);
    TQRtmp_StopStream(b);
    TQRtmp_StopStream(c);
    Kill(pub);
}

TEST_F(RtmpNginxTest, HundredTwentyEightSessionsAndNoMore) {
    Publisher pub = Publish("live", "many");
    std::vector<uint32_t> nos;
    for (int i = 0; i < 128; ++i) {
        uint32_t no = 0;
        ASSERT_EQ(Start(server.Url("live", "many"), &no), TQRTMP_OK) << i;
        nos.push_back(no);
    }
    uint32_t extra = 999;
    EXPECT_EQ(Start(server.Url("live", "many"), &extra), TQRTMP_ERR_NO_SESSION);
    EXPECT_EQ(extra, 999u);
    EXPECT_EQ(CountLogs("TQRtmp_AllocSession fail, Can't Find A Spare Session For New Rtsp"), 1);
    EXPECT_TRUE(WaitFor(
        [&] {
            for (uint32_t no : nos) {
                if (g_counts[no] < 2) return false;
            }
            return true;
        },
        60));
    for (uint32_t no : nos) TQRtmp_StopStream(no);
    Kill(pub);
}

}  // namespace
