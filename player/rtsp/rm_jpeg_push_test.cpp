// The JPEG push framing on its own: what a pushing device's bytes become in
// the receive buffer, one read at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_test_support.h"

namespace {

// Head, length (of type, number and picture), type, picture number, the
// picture, tail.
std::string Packet(u32 ulType, const std::string &strBody,
                   const char *pcTail = "\x77\xAB\x77\xAB") {
    const u32 n = static_cast<u32>(strBody.size()) + 8;
    std::string p = "\x77\xAA\x77\xAA";
    for (u32 v : {n, ulType, 1u})
        p += std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
    return p + strBody + pcTail;
}

class RmJpegPush : public ::testing::Test {
protected:
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        rmtest::ClearLog();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
        fcntl(fd[0], F_SETFL, fcntl(fd[0], F_GETFL, 0) | O_NONBLOCK);
        sync.pcTcpDataBuf = static_cast<char *>(malloc(RM_JPEG_BUF_SIZE));
        sync.ulTcpDataCap = RM_JPEG_BUF_SIZE;
        sync.hTcpDataSocket = fd[0];
    }
    void TearDown() override {
        free(sync.pcTcpDataBuf);
        if (sync.hTcpDataSocket != -1) close(static_cast<int>(sync.hTcpDataSocket));
        close(fd[1]);
        RM_SetLogFunc(nullptr);
    }
    // Puts bytes into the buffer as earlier reads would have left them.
    void Held(const std::string &strBytes) {
        ASSERT_LT(strBytes.size(), sync.ulTcpDataCap);
        memcpy(sync.pcTcpDataBuf, strBytes.data(), strBytes.size());
        sync.lTcpDataLen = static_cast<i64>(strBytes.size());
    }
    int fd[2] = {-1, -1};
    tagRmSyncInfoS sync{};
};

// A device that floods malformed packets (wrong type, impossible length, no
// tail) gets each one dropped once: the buffer is read through in one pass,
// however many there are, and the good packet behind them goes out.
TEST_F(RmJpegPush, AFloodOfBadPacketsIsDroppedInOnePass) {
    constexpr int kEach = 20000;
    std::string strBytes;
    strBytes.reserve(static_cast<size_t>(kEach) * 3 * 20 + 128);
    for (int i = 0; i < kEach; ++i) {
        strBytes += Packet(7, "");
        strBytes += Packet(2, "", "xxxx");
        strBytes +=
            std::string("\x77\xAA\x77\xAA\xFF\xFF\xFF\xFF\0\0\0\x02", 12) + "\0\0\0\0\0\0\0\0";
    }
    const std::string strGood = Packet(2, "picture");
    Held(strBytes + strGood.substr(0, 10));
    ASSERT_EQ(write(fd[1], strGood.data() + 10, strGood.size() - 10),
              static_cast<ssize_t>(strGood.size() - 10));
    EXPECT_EQ(RM_ProcessJpegBuf(0, &sync), RM_GetProfile().ulOk);
    EXPECT_EQ(sync.lTcpDataLen, 0);  // all read: dropped or handed on
    EXPECT_EQ(rmtest::CountLog("Bad Packet[7:1] Drop It."), kEach);
    EXPECT_EQ(rmtest::CountLog("Bad Packet Tail, Drop It."), kEach);
    EXPECT_EQ(rmtest::CountLog("Bad Packet Length[4294967295], Drop It."), kEach);
    EXPECT_EQ(rmtest::CountLog("One Jpeg Data Out, Size:[27]."), 1);
}

}  // namespace
