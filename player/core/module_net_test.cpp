/*
 * Exercises the socket layer over real loopback sockets and a local stream pair. The cases cover
 * address forms, creation and teardown for each kind of transport, the sender filter on UDP, and
 * whole-buffer TCP sends against a slow reader. Results are compared as plain numbers, and lengths
 * are often preset to a non-zero value to show whether a call wrote them.
 */
#include "player/core/module_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "player/core/net_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using net_test::BoundSocket;

void SendTo(int s, u16 usPort, const std::string &strData) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(usPort);
    sendto(s, strData.data(), strData.size(), 0, reinterpret_cast<sockaddr *>(&a), sizeof(a));
}

TEST(NetTest, AddressTextsAreToldApart) {
    // v4 and v6 are the exact results wanted for the same text. Some rows pin the looseness of the
    // IPv6 test, such as "1234" passing without a colon.
    struct Case {
        const char *text;
        u32 v4;
        u32 v6;
    } cases[] = {{"192.168.1.10:554/live", 1, 0},
                 {"127.0.0.1", 1, 0},
                 {"192.168.1.256", 0, 0},
                 {"1.2.3", 0, 0},
                 {"1.2.3.4.5", 0, 0},
                 {"fe80::1", 0, 1},
                 {"::1", 0, 1},
                 {"1234", 0, 1},
                 {"camera.local", 0, 0},
                 {"1::2::3/x", 0, 1},
                 {"12345::1", 0, 0},
                 {"", 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.v4, NET_IsIPV4(c.text)) << c.text;
        EXPECT_EQ(c.v6, NET_IsIPV6(c.text)) << c.text;
    }
}

TEST(NetTest, SocketCreationByTransport) {
    NET_SOCK_INFO_S st{};
    // A host name fails the form test, so no lookup is made.
    EXPECT_EQ(2u, NET_CreateRecvSocket(nullptr, 0, "camera.local", 554, 0, &st));
    const u16 usPort = testsupport::unusedPort(SOCK_DGRAM);
    ASSERT_EQ(0u, NET_CreateRecvSocket(nullptr, usPort, "0.0.0.0", 0, 0, &st));
    EXPECT_GT(st.lSocket, 0);
    EXPECT_STREQ("", st.szLocalIP);
    EXPECT_STREQ("0.0.0.0", st.szRemoteIP);
    EXPECT_EQ(usPort, st.usLocalPort);
    NET_SOCK_INFO_S stSame{};
    // The first record still holds this port, so the second bind fails; the record must then carry
    // -1 rather than a closed socket's number.
    EXPECT_EQ(4u, NET_CreateRecvSocket(nullptr, usPort, "0.0.0.0", 0, 0, &stSame));
    EXPECT_EQ(-1, stSame.lSocket);
    NET_DestroyRecvSocket(&st);
    EXPECT_EQ(0, st.lSocket);
    // A multicast group makes no bind.
    ASSERT_EQ(0u, NET_CreateRecvSocket(nullptr, usPort, "239.1.1.1", usPort, 0, &st));
    sockaddr_in a{};
    socklen_t n = sizeof(a);
    getsockname(st.lSocket, reinterpret_cast<sockaddr *>(&a), &n);
    // Port 0 from getsockname shows that the socket was never bound.
    EXPECT_EQ(0, a.sin_port);
    NET_DestroyRecvSocket(&st);
    // Another transport code makes no socket.
    ASSERT_EQ(0u, NET_CreateRecvSocket(nullptr, 0, "127.0.0.1", 1, 9, &st));
    EXPECT_EQ(0, st.lSocket);
    // TCP to a closed port.
    EXPECT_EQ(4u, NET_CreateRecvSocket(nullptr, 0, "127.0.0.1", testsupport::unusedPort(SOCK_DGRAM),
                                       1, &st));
}

TEST(NetTest, UdpTakesDatagramsOnlyFromThePeerAndPassesOverEmptyOnes) {
    u16 usServer = 0;
    u16 usStranger = 0;
    const int iServer = BoundSocket(SOCK_DGRAM, &usServer);
    const int iStranger = BoundSocket(SOCK_DGRAM, &usStranger);
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    NET_SOCK_INFO_S st{};
    ASSERT_EQ(0u, NET_CreateRecvSocket("127.0.0.1", usLocal, "127.0.0.1", usServer, 0, &st));
    std::vector<u8> buf(NET_UDP_RECV_MAX);
    // All three wait in the socket's queue before the first read, so the filter has to pass over
    // two of them to reach "media".
    SendTo(iStranger, usLocal, "forged");
    SendTo(iServer, usLocal, "");
    SendTo(iServer, usLocal, "media");
    std::vector<std::string> got;
    // Three calls are enough when the datagrams arrive in order; the spare ones allow for a
    // time-out in between.
    for (int i = 0; i < 6 && got.size() < 1; ++i) {
        // 99 would show up as data if a passed-over datagram left the length unwritten.
        u32 ulLen = 99;
        ASSERT_EQ(0u, NET_RecvPacket(&st, buf.data(), &ulLen));
        if (ulLen > 0) {
            got.emplace_back(reinterpret_cast<char *>(buf.data()), ulLen);
        }
    }
    EXPECT_EQ(std::vector<std::string>{"media"}, got);
    // Nothing waiting: a time-out with length 0.
    u32 ulLen = 99;
    EXPECT_EQ(0u, NET_RecvPacket(&st, buf.data(), &ulLen));
    EXPECT_EQ(0u, ulLen);
    NET_DestroyRecvSocket(&st);
    close(iServer);
    close(iStranger);
}

TEST(NetTest, TcpSendWritesEverythingAndTcpRecordsReadNothingThroughUdpPath) {
    int aiPair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, aiPair));
    int iBuf = 4096;
    setsockopt(aiPair[0], SOL_SOCKET, SO_SNDBUF, &iBuf, sizeof(iBuf));
    // Non-blocking with a small send buffer, so NET_TcpSendMsg meets partial writes and has to go
    // through its POLLOUT waits.
    fcntl(aiPair[0], F_SETFL, O_NONBLOCK);  // the kernel takes a little at a time
    std::vector<u8> data(1 << 20);
    for (size_t i = 0; i < data.size(); ++i) {
        // The values repeat only every 256 bytes, so a lost or doubled piece of another length
        // shifts the pattern and fails the comparison.
        data[i] = static_cast<u8>(i * 7);
    }
    std::vector<u8> got;
    // The reader must run beside the send: 1 MiB does not fit in the socket's buffers, and with
    // nobody reading the send would give up after its ten waits.
    std::thread reader([&] {
        std::vector<u8> b(3000);
        while (got.size() < data.size()) {
            // Reset on each turn because a time-out leaves it untouched, and the old length would
            // append stale bytes.
            u32 ulLen = 0;
            const u32 ulRet =
                NET_TcpRecvMsg(aiPair[1], b.data(), static_cast<u32>(b.size()), &ulLen);
            if (ulRet != 0) {
                break;
            }
            got.insert(got.end(), b.begin(), b.begin() + ulLen);
        }
    });
    EXPECT_EQ(0u, NET_TcpSendMsg(aiPair[0], data.data(), static_cast<u32>(data.size())));
    // The reader writes to got, so it must have ended before the comparison.
    reader.join();
    EXPECT_EQ(data, got);
    close(aiPair[0]);
    u32 ulLen = 0;
    std::vector<u8> b(16);
    // All data was read before the close, so the next receive finds the end of the stream and
    // reports the closed peer, not a time-out.
    EXPECT_EQ(6u, NET_TcpRecvMsg(aiPair[1], b.data(), 16, &ulLen));
    close(aiPair[1]);

    NET_SOCK_INFO_S st{};
    st.ulTransProtl = 1;
    ulLen = 5;
    EXPECT_EQ(0u, NET_RecvPacket(&st, b.data(), &ulLen));
    // The preset 5 survives because a TCP record returns before the length is written.
    EXPECT_EQ(5u, ulLen);
}

}  // namespace
