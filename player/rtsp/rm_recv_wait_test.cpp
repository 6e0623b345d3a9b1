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

#include <chrono>
#include <string>
#include <thread>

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
        if (c.bData) ASSERT_EQ(write(stPair.fd[1], "$", 1), 1);
        if (c.bWake) ASSERT_EQ(write(hWake, &ullOne, sizeof(ullOne)), 8);
        pollfd astFds[2] = {{hWake, POLLIN, 0}, {stPair.fd[0], POLLIN, 0}};
        EXPECT_EQ(RM_WaitRecv(astFds, 2, -1), (c.bData ? 1 : 0) + (c.bWake ? 1 : 0)) << c.pcName;
        EXPECT_EQ((astFds[1].revents & POLLIN) != 0, c.bData) << c.pcName;
        // The wake is used up by the wait that saw it; the data stay.
        EXPECT_FALSE(Readable(hWake)) << c.pcName;
        EXPECT_EQ(Readable(stPair.fd[0]), c.bData) << c.pcName;
        char cByte = 0;
        if (c.bData) ASSERT_EQ(read(stPair.fd[0], &cByte, 1), 1);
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

}  // namespace rm_recv_wait_test
