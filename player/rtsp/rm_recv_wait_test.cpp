// The receive thread's wait: it sleeps on its sockets and a wake descriptor
// with no time-out, every change of what it watches wakes it, and an idle
// engine or a silent session never wakes it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"
#include "testsupport/thread_wakeups.h"

namespace rm_recv_wait_test {

bool Readable(int fd) {
    pollfd stFd = {fd, POLLIN, 0};
    return poll(&stFd, 1, 0) == 1;
}

void NoState(u64, u32) {}
void NoData(u64, const char *, u32) {}

TEST(RmRecvWait, AReadySocketOrAWakeEndsTheWaitAndTheWakeIsTaken) {
    rmtest::SockPair stPair;
    const int hWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(hWake, 0);
    const uint64_t ullOne = 1;
    struct Case {
        const char *pcName;
        bool bData;
        bool bWake;
    };
    for (const Case &c :
         {Case{"data", true, false}, Case{"wake", false, true}, Case{"both", true, true}}) {
        if (c.bData) {
            ASSERT_EQ(write(stPair.fd[1], "$", 1), 1);
        }
        if (c.bWake) {
            ASSERT_EQ(write(hWake, &ullOne, sizeof(ullOne)), 8);
        }
        pollfd astFds[2] = {{hWake, POLLIN, 0}, {stPair.fd[0], POLLIN, 0}};
        EXPECT_EQ(RM_WaitRecv(astFds, 2, -1), (c.bData ? 1 : 0) + (c.bWake ? 1 : 0)) << c.pcName;
        EXPECT_EQ((astFds[1].revents & POLLIN) != 0, c.bData) << c.pcName;
        // The wake is used up by the wait that saw it; the data stay.
        EXPECT_FALSE(Readable(hWake)) << c.pcName;
        EXPECT_EQ(Readable(stPair.fd[0]), c.bData) << c.pcName;
        char cByte = 0;
        if (c.bData) {
            ASSERT_EQ(read(stPair.fd[0], &cByte, 1), 1);
        }
    }
    close(hWake);
}

TEST(RmRecvWait, WhatChangesTheWatchedSetWakesTheThread) {
    ASSERT_EQ(RM_SetupCore(1, NoData), 0u);
    ASSERT_EQ(InitSessionInfo(), 0u);
    const int hWake = RM_RecvWakeFd();
    ASSERT_GE(hWake, 0);
    tagRtspSessionS *pst = RM_GetSession(0);
    uint64_t ullCount = 0;
    (void)!read(hWake, &ullCount, sizeof(ullCount));
    struct Case {
        const char *pcName;
        i32 hSocket;
        u32 enState;
        bool bWakes;
    };
    // In order, on the one record: a socket comes, its connect begins and
    // ends, requests and the play follow, the session ends, its socket goes.
    const Case aCases[] = {
        {"a socket comes", 7, 0, true},     {"the same socket again", 7, 0, false},
        {"the connect begins", 7, 1, true}, {"the connect ends", 7, 2, true},
        {"a request goes", 7, 9, false},    {"it plays", 7, 26, false},
        {"the session ends", 7, 0, true},   {"the socket goes", -1, 0, true},
    };
    for (const Case &c : aCases) {
        RM_SetSessionSocket(pst, c.hSocket);
        RM_SetSessionState(pst, c.enState);
        EXPECT_EQ(Readable(hWake), c.bWakes) << c.pcName;
        (void)!read(hWake, &ullCount, sizeof(ullCount));
    }
    RM_WakeRecvThread();
    EXPECT_TRUE(Readable(hWake));
    RM_FreeCore();
    EXPECT_EQ(RM_RecvWakeFd(), -1);
    RM_WakeRecvThread();  // nothing to wake: no effect
}

// A listener on 127.0.0.1 that takes one connection and answers nothing.
class SilentServer {
public:
    SilentServer() {
        hListen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in stAddr = {};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t ulLen = sizeof(stAddr);
        if (bind(hListen_, reinterpret_cast<sockaddr *>(&stAddr), ulLen) == 0 &&
            listen(hListen_, 1) == 0 &&
            getsockname(hListen_, reinterpret_cast<sockaddr *>(&stAddr), &ulLen) == 0)
            usPort_ = ntohs(stAddr.sin_port);
    }
    ~SilentServer() {
        Hang();
        close(hListen_);
    }
    u16 Port() const { return usPort_; }
    // What the client sent once a whole request came, within 20 s.
    std::string Request() {
        std::string strGot;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (strGot.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < end) {
            pollfd stFd = {hConn_ >= 0 ? hConn_ : hListen_, POLLIN, 0};
            if (poll(&stFd, 1, 100) != 1) continue;
            if (hConn_ < 0) {
                hConn_ = accept4(hListen_, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            char acBuf[2048];
            const ssize_t lGot = read(hConn_, acBuf, sizeof(acBuf));
            if (lGot <= 0) break;
            strGot.append(acBuf, static_cast<size_t>(lGot));
        }
        return strGot;
    }
    void Hang() {
        if (hConn_ >= 0) close(hConn_);
        hConn_ = -1;
    }

private:
    int hListen_ = -1;
    int hConn_ = -1;
    u16 usPort_ = 0;
};

TEST(RmRecvWait, AnIdleEngineAndASilentSessionLeaveTheReceiveThreadAsleep) {
    // The server may take its time over DESCRIBE: the test ends the
    // session itself.
    tagRmProfileS P = RM_DefaultProfile();
    P.ulReplyTimeoutS = 600;
    RM_SetProfile(P);
    ASSERT_EQ(VORN_RM_Init(4, NoState, NoData, NoData, rmtest::CollectLog), 0u);
    const long lTid = testsupport::threadNamed("RM_ClientRcvPro");
    if (lTid == 0) VORN_RM_Cleanup();
    ASSERT_NE(lTid, 0);
    const auto quiet = std::chrono::milliseconds(300);
    EXPECT_TRUE(testsupport::sleepsWithoutWaking(lTid, quiet)) << "no session";

    // A session started while the thread sleeps is watched at once: its
    // connect and its DESCRIBE go out.
    SilentServer server;
    ASSERT_NE(server.Port(), 0);
    const std::string strUrl =
        "rtsp://admin:pw@127.0.0.1:" + std::to_string(server.Port()) + "/live";
    u32 ulStart = 0;
    std::thread starter([&] {
        u64 ulSession = 0;
        char szSid[64] = {};
        ulStart = VORN_RM_StartStreamV2(static_cast<u64>(-1), strUrl.c_str(), 0, "", 0, 0, 1, 9, 0,
                                        0, 0, nullptr, 1, &ulSession, szSid);
    });
    EXPECT_EQ(server.Request().rfind("DESCRIBE rtsp://", 0), 0u);
    EXPECT_TRUE(testsupport::sleepsWithoutWaking(lTid, quiet)) << "a silent session";

    // The server going away wakes it: the start fails at once.
    server.Hang();
    starter.join();
    EXPECT_NE(ulStart, 0u);
    VORN_RM_Cleanup();
    RM_SetProfile(RM_DefaultProfile());
}

// A server on 127.0.0.1 with one video track over interleaved TCP: it
// answers DESCRIBE, SETUP and PLAY at once, then sends the RTP packets the
// test gives it.
class PictureServer {
public:
    PictureServer() {
        hListen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in stAddr = {};
        stAddr.sin_family = AF_INET;
        stAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t ulLen = sizeof(stAddr);
        if (bind(hListen_, reinterpret_cast<sockaddr *>(&stAddr), ulLen) == 0 &&
            listen(hListen_, 1) == 0 &&
            getsockname(hListen_, reinterpret_cast<sockaddr *>(&stAddr), &ulLen) == 0)
            usPort_ = ntohs(stAddr.sin_port);
    }
    ~PictureServer() {
        if (hConn_ >= 0) close(hConn_);
        close(hListen_);
    }
    u16 Port() const { return usPort_; }
    // Answers the client's requests until its PLAY; false when the client
    // does not come or goes within 20 s.
    bool AnswerUntilPlay() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string strHeld;
        while (std::chrono::steady_clock::now() < end) {
            pollfd stFd = {hConn_ >= 0 ? hConn_ : hListen_, POLLIN, 0};
            if (poll(&stFd, 1, 100) != 1) continue;
            if (hConn_ < 0) {
                hConn_ = accept4(hListen_, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            char acBuf[2048];
            const ssize_t lGot = read(hConn_, acBuf, sizeof(acBuf));
            if (lGot <= 0) return false;
            strHeld.append(acBuf, static_cast<size_t>(lGot));
            for (size_t ulEnd = strHeld.find("\r\n\r\n"); ulEnd != std::string::npos;
                 ulEnd = strHeld.find("\r\n\r\n")) {
                const std::string strRequest = strHeld.substr(0, ulEnd + 4);
                strHeld.erase(0, ulEnd + 4);
                if (Answer(strRequest)) return true;
            }
        }
        return false;
    }
    // One RTP packet of the video track, of the picture at ulTime (90 kHz):
    // ulBytes of payload after the header.
    bool Send(u16 usSeq, u32 ulTime, bool bMarker, size_t ulBytes) {
        std::vector<u8> vPacket = {'$',
                                   0,
                                   static_cast<u8>((12 + ulBytes) >> 8),
                                   static_cast<u8>(12 + ulBytes),
                                   0x80,
                                   static_cast<u8>((bMarker ? 0x80 : 0) | 96),
                                   static_cast<u8>(usSeq >> 8),
                                   static_cast<u8>(usSeq),
                                   static_cast<u8>(ulTime >> 24),
                                   static_cast<u8>(ulTime >> 16),
                                   static_cast<u8>(ulTime >> 8),
                                   static_cast<u8>(ulTime),
                                   0x12,
                                   0x34,
                                   0x56,
                                   0x78};
        vPacket.push_back(0x41);  // a slice of a picture that is not a key frame
        vPacket.resize(16 + ulBytes, 0x5A);
        return write(hConn_, vPacket.data(), vPacket.size()) ==
               static_cast<ssize_t>(vPacket.size());
    }

private:
    static std::string Header(const std::string &strRequest, const std::string &strName) {
        const size_t ulAt = strRequest.find("\r\n" + strName + ": ");
        if (ulAt == std::string::npos) return "";
        const size_t ulFrom = ulAt + strName.size() + 4;
        return strRequest.substr(ulFrom, strRequest.find("\r\n", ulFrom) - ulFrom);
    }
    // true once PLAY is answered.
    bool Answer(const std::string &strRequest) {
        const std::string strCSeq = Header(strRequest, "CSeq");
        std::string strReply = "RTSP/1.0 200 OK\r\nCSeq: " + strCSeq + "\r\n";
        const bool bPlay = strRequest.rfind("PLAY ", 0) == 0;
        if (strRequest.rfind("DESCRIBE ", 0) == 0) {
            const std::string strSdp =
                "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=Pictures\r\nt=0 0\r\n"
                "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:trackID=1\r\n";
            strReply += "Content-Base: rtsp://127.0.0.1:" + std::to_string(usPort_) +
                        "/live/\r\nContent-Type: application/sdp\r\nContent-Length: " +
                        std::to_string(strSdp.size()) + "\r\n\r\n" + strSdp;
        } else if (strRequest.rfind("SETUP ", 0) == 0) {
            strReply +=
                "Session: 5A5A1234;timeout=60\r\nTransport: " + Header(strRequest, "Transport") +
                "\r\n\r\n";
        } else {
            strReply += "Session: 5A5A1234\r\n\r\n";
        }
        (void)!write(hConn_, strReply.data(), strReply.size());
        return bPlay;
    }

    int hListen_ = -1;
    int hConn_ = -1;
    u16 usPort_ = 0;
};

std::atomic<int> g_iPackets{0};
void CountPacket(u64, const char *, u32) { ++g_iPackets; }

template <typename F>
bool WaitUntil(F fnDone) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fnDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fnDone();
}

// The receive thread gathers the rest of a picture it has begun to read
// (the socket reports data only once much of it has come, or when the
// gather's time is up), but not the stream's first picture, which the
// viewer is waiting for: its packets are read as they come. The gather's
// time here is ten minutes, so a gathered first picture would not come.
TEST(RmRecvWait, TheFirstPictureIsReadAsItComesAndLaterOnesAreGathered) {
    tagRmProfileS P = RM_DefaultProfile();
    P.ulPictureGatherMs = 600000;
    RM_SetProfile(P);
    g_iPackets = 0;
    ASSERT_EQ(VORN_RM_Init(4, NoState, CountPacket, NoData, rmtest::CollectLog), 0u);
    PictureServer server;
    ASSERT_NE(server.Port(), 0);
    const std::string strUrl =
        "rtsp://admin:pw@127.0.0.1:" + std::to_string(server.Port()) + "/live";
    u32 ulStart = 1;
    u64 ulSession = 0;
    std::thread starter([&] {
        char szSid[64] = {};
        ulStart = VORN_RM_StartStreamV2(static_cast<u64>(-1), strUrl.c_str(), 0, "", 0, 0, 1, 9, 0,
                                        0, 0, nullptr, 1, &ulSession, szSid);
    });
    const bool bPlayed = server.AnswerUntilPlay();
    starter.join();
    ASSERT_TRUE(bPlayed);
    ASSERT_EQ(ulStart, 0u);
    const i32 hSocket = __atomic_load_n(&RM_GetSession(ulSession)->hSocket, __ATOMIC_ACQUIRE);
    const auto lowWater = [hSocket] {
        int iMark = 0;
        socklen_t ulLen = sizeof(iMark);
        getsockopt(hSocket, SOL_SOCKET, SO_RCVLOWAT, &iMark, &ulLen);
        return iMark;
    };

    // The first picture, in two packets: the second is read as it comes.
    ASSERT_TRUE(server.Send(1, 0, false, 1000));
    ASSERT_TRUE(WaitUntil([] { return g_iPackets.load() == 1; }));
    ASSERT_TRUE(server.Send(2, 0, true, 1000));
    EXPECT_TRUE(WaitUntil([] { return g_iPackets.load() == 2; })) << "the first picture's end";
    EXPECT_EQ(lowWater(), 1);

    // The second picture's first packet is read, then the rest is gathered.
    ASSERT_TRUE(server.Send(3, 6000, false, 1000));
    ASSERT_TRUE(WaitUntil([] { return g_iPackets.load() == 3; }));
    EXPECT_TRUE(WaitUntil([&] { return lowWater() > 1; })) << "no gather";
    VORN_RM_Cleanup();
    RM_SetProfile(RM_DefaultProfile());
}

}  // namespace rm_recv_wait_test
