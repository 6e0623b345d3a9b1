// Session-layer behaviour that needs no RTMP server.
#include "player/rtmp/rtmp_sdk_func.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "player/rtmp/rtmp_log.h"
#include "player/rtmp/rtmp_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using rtmp_test::CountLogs;

// Drives the session layer through its public calls and judges it by result codes and by the log
// lines that CaptureLog stores in one shared list. CountLogs counts the stored lines that contain
// a text, so the fixture empties the list before each test. Initialisation is counted across the
// process, so each test that initialises must clean up as often as it succeeded.
void NoReport(uint32_t, uint32_t) {}
void NoData(uint32_t, uint8_t *, uint32_t) {}

int32_t Start(const std::string &url, uint32_t *no) {
    return TQRtmp_StartStream(url.c_str(), 0, "", 0, 0, nullptr, nullptr, NoReport, NoData, 0,
                              nullptr, no, nullptr);
}

class RtmpLayerTest : public ::testing::Test {
protected:
    void SetUp() override { rtmp_test::ClearLogs(); }
};

TEST_F(RtmpLayerTest, InitCountsAndCleanupTearsDownOnce) {
    // A rejected call must not count, or the two cleanups at the end would not reach zero.
    EXPECT_EQ(TQRtmp_Init(0, NoReport, NoData, rtmp_test::CaptureLog), TQRTMP_ERR_PARAM);
    EXPECT_EQ(CountLogs("Call TQRtmp_Init"), 0);
    TQRtmp_Cleanup();  // without an initialisation: nothing happens
    EXPECT_EQ(TQRtmp_Init(200, NoReport, NoData, rtmp_test::CaptureLog), TQRTMP_OK);
    EXPECT_EQ(CountLogs("Call TQRtmp_Init Warm, MaxSession(200) out of limit, Change to 128"), 1);
    // Already initialised, so this only raises the count to two; the first cleanup brings it to
    // one, the second tears down.
    EXPECT_EQ(TQRtmp_Init(4, NoReport, NoData, rtmp_test::CaptureLog), TQRTMP_OK);
    EXPECT_EQ(CountLogs("Call TQRtmp_Init Info"), 0);
    TQRtmp_Cleanup();
    EXPECT_EQ(CountLogs("Call TQRtmp_Cleanup info, had been initlized[1]"), 1);
    EXPECT_EQ(CountLogs("Call TQRtmp_Cleanup success"), 0);
    TQRtmp_Cleanup();
    EXPECT_EQ(CountLogs("Call TQRtmp_Cleanup success"), 1);
}

TEST_F(RtmpLayerTest, StartFailuresFreeTheSessionAndHideTheStreamKey) {
    ASSERT_EQ(TQRtmp_Init(2, NoReport, NoData, rtmp_test::CaptureLog), TQRTMP_OK);
    // A value no failed start may overwrite; it is compared after the loop.
    uint32_t no = 99;
    EXPECT_EQ(TQRtmp_StartStream(nullptr, 0, "", 0, 0, nullptr, nullptr, NoReport, NoData, 0,
                                 nullptr, &no, nullptr),
              TQRTMP_ERR_PARAM);
    EXPECT_EQ(Start("rtmp://127.0.0.1/live/x", nullptr), TQRTMP_ERR_PARAM);
    const testsupport::RefusingPort closed;
    const std::string url =
        "rtmp://user:pw@127.0.0.1:" + std::to_string(closed.port()) + "/live/secretkey?token=t0ken";
    // A refused connection fails at once, without retries; both slots are
    // free again afterwards.
    for (int i = 0; i < 3; ++i) {
        // With two slots, a leaked session would make the third round fail for want of a slot
        // instead of with the connect error.
        EXPECT_EQ(Start(url, &no), TQRTMP_ERR_CONNECT);
    }
    EXPECT_EQ(no, 99u);
    EXPECT_EQ(CountLogs("Try ReConnect"), 0);
    EXPECT_EQ(CountLogs("TQRtmp_RtmpConnect fail, RTMP_Connect fail, Connect Server Err"), 3);
    EXPECT_EQ(CountLogs("url(rtmp://127.0.0.1:"), 3);
    EXPECT_EQ(CountLogs("secretkey"), 0);
    EXPECT_EQ(CountLogs("t0ken"), 0);
    EXPECT_EQ(CountLogs("pw@"), 0);
    TQRtmp_StopStream(0);
    TQRtmp_StopStream(7);
    TQRtmp_Cleanup();
}

// Turns variadic arguments into the va_list that the log bridge takes.
void Bridge(int level, const char *format, ...) {
    va_list args;
    va_start(args, format);
    TQRtmp_LogBridge(level, format, args);
    va_end(args);
}

TEST_F(RtmpLayerTest, LibrtmpLinesAreLevelledAndLoseStreamNames) {
    TQRtmp_SetLogCallBack(rtmp_test::CaptureLog);
    const struct {
        int level;
        // Levels from 4 up share the DEBUG prefix, which 6 checks.
        const char *prefix;
    } cases[] = {{0, "[RTMP FATAL] "}, {1, "[RTMP ERROR] "}, {2, "[RTMP WARN] "},
                 {3, "[RTMP INFO] "},  {4, "[RTMP DEBUG] "}, {6, "[RTMP DEBUG] "}};
    for (const auto &c : cases) {
        rtmp_test::ClearLogs();
        // The first URL arrives through %s, so names must be removed from the expanded text. It
        // loses u:p@, /key123 and the query up to the space; the second has only an application
        // and stays whole.
        Bridge(c.level, "url %s, then rtmp://%s/app",
               "rtmp://u:p@cam.example:1935/live/key123?tok=9 next", "h");
        EXPECT_EQ(CountLogs(std::string(c.prefix) +
                            "url rtmp://cam.example:1935/live next, then rtmp://h/app"),
                  1)
            << c.level;
        EXPECT_EQ(CountLogs("key123"), 0);
    }
    // The callback outlives the test unless it is reset.
    TQRtmp_SetLogCallBack(nullptr);
}

}  // namespace
