#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>

#include <cstring>
#include <thread>

#include "player/rtsp/rm_test_support.h"

namespace {

class RmUrl : public ::testing::Test {
protected:
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        rmtest::ClearLog();
    }
    tagRtspSessionS s{};
};

struct UrlCase {
    const char *url;
    u32 credResult;
    u32 addrResult;
    const char *user, *pass, *rest, *ip;
    u16 port;
    u32 ipType;
};

TEST_F(RmUrl, ParsesCredentialsHostAndPort) {
    const UrlCase cases[] = {
        // The remainder after the credentials is below the minimum length.
        {"rtsp://admin:12345@1.2.3.4/a", 0, 101, "admin", "12345", "rtsp://1.2.3.4/a", "", 0, 0},
        {"rtsp://admin:12345@1.2.3.4:554/a", 0, 0, "admin", "12345", "rtsp://1.2.3.4:554/a",
         "1.2.3.4", 554, 1},
        // The last "@" ends the password.
        {"rtsp://admin:pa:ss@word@10.0.0.1:8554/live", 0, 0, "admin", "pa:ss@word",
         "rtsp://10.0.0.1:8554/live", "10.0.0.1", 8554, 1},
        {"RTSP://u:p@192.168.100.200/stream1", 0, 0, "u", "p", "RTSP://192.168.100.200/stream1",
         "192.168.100.200", 554, 1},
        {"rtsp://u:p@[fe80::1]:8554/stream", 0, 0, "u", "p", "rtsp://[fe80::1]:8554/stream",
         "fe80::1", 8554, 2},
        {"rtsp://u:p@2001:db8:0:0:0:0:0:1/stream", 0, 0, "u", "p",
         "rtsp://2001:db8:0:0:0:0:0:1/stream", "2001:db8:0:0:0:0:0:1", 554, 2},
        {"rtsp://u:p@2001:db8:0:0:0:0:0:1:8554/x", 0, 0, "u", "p",
         "rtsp://2001:db8:0:0:0:0:0:1:8554/x", "2001:db8:0:0:0:0:0:1", 8554, 2},
        // Shortened IPv6 without brackets falls through to a host name.
        {"rtsp://u:p@fe80::1:8554/stream", 0, 308, "u", "p", "rtsp://fe80::1:8554/stream", "", 0,
         0},
        {"rtsp://u:p@localhost:8554/stream", 0, 0, "u", "p", "rtsp://localhost:8554/stream",
         "127.0.0.1", 8554, 1},
        {"rtsp://u:p@no-such-host.invalid/stream", 0, 308, "u", "p",
         "rtsp://no-such-host.invalid/stream", "", 0, 0},
        {"rtsp://192.168.1.10:554/live", 101, 0, "", "", nullptr, "", 0, 0},
        {"http://u:p@192.168.1.10:554/live", 101, 0, "", "", nullptr, "", 0, 0},
        {"rtsp://u:p@1.2.3", 101, 0, "", "", nullptr, "", 0, 0},
        // The SDK percent-encodes user and password: they are decoded; a "%"
        // without two hex digits stays as it is; a NUL is refused.
        {"rtsp://admin:pa%3Ass%40w0rd@10.0.0.1:8554/live", 0, 0, "admin", "pa:ss@w0rd",
         "rtsp://10.0.0.1:8554/live", "10.0.0.1", 8554, 1},
        {"rtsp://ad%6Din:p%40ss%3aw%2Frd%25@10.0.0.1:8554/live", 0, 0, "admin", "p@ss:w/rd%",
         "rtsp://10.0.0.1:8554/live", "10.0.0.1", 8554, 1},
        {"rtsp://admin:100%@10.0.0.1:8554/live", 0, 0, "admin", "100%", "rtsp://10.0.0.1:8554/live",
         "10.0.0.1", 8554, 1},
        {"rtsp://admin:a%zz%4@10.0.0.1:8554/live", 0, 0, "admin", "a%zz%4",
         "rtsp://10.0.0.1:8554/live", "10.0.0.1", 8554, 1},
        {"rtsp://admin:a%00b@10.0.0.1:8554/live", 101, 0, "", "", nullptr, "", 0, 0},
        // Encoded credentials before an IPv6 host, with a port and without.
        {"rtsp://ad%3Amin:p%40%2F%25w@[2001:db8::7]:8554/live", 0, 0, "ad:min", "p@/%w",
         "rtsp://[2001:db8::7]:8554/live", "2001:db8::7", 8554, 2},
        {"rtsp://u:p%3A@[2001:db8::7]/live", 0, 0, "u", "p:", "rtsp://[2001:db8::7]/live",
         "2001:db8::7", 554, 2},
        // The user information ends with the host: an "@" in the path is
        // the path's.
        {"rtsp://u:p@10.0.0.1:8554/a@b", 0, 0, "u", "p", "rtsp://10.0.0.1:8554/a@b", "10.0.0.1",
         8554, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        tagRtspSessionS rec{};
        char url[512];
        snprintf(url, sizeof(url), "%s", c.url);
        ASSERT_EQ(RetrieveUserAndPass(url, &rec), c.credResult);
        if (c.credResult != 0) continue;
        EXPECT_STREQ(rec.szUserName, c.user);
        EXPECT_STREQ(rec.szPassword, c.pass);
        EXPECT_STREQ(url, c.rest);
        ASSERT_EQ(RetrieveIPandPort(url, &rec), c.addrResult);
        if (c.addrResult != 0) continue;
        EXPECT_STREQ(rec.szServerIP, c.ip);
        EXPECT_EQ(rec.usServerPort, c.port);
        EXPECT_EQ(rec.ulIPType, c.ipType);
    }
}

TEST_F(RmUrl, MissingCredentialsAreRefusedAndNeverLogged) {
    char url[] = "rtsp://192.168.1.10:554/live";
    EXPECT_EQ(RetrieveUserAndPass(url, &s), 101u);
    EXPECT_EQ(rmtest::CountLog("Can't Find User and Passwd."), 1);
    char secret[] = "rtsp://a:Secret99@x";
    EXPECT_EQ(RetrieveUserAndPass(secret, &s), 101u);
    EXPECT_EQ(rmtest::CountLog("Secret99"), 0) << rmtest::AllLog();
    // A credential longer than its field is refused, not cut.
    std::string longPass = "rtsp://u:" + std::string(140, 'x') + "@1.2.3.4:554/live";
    std::vector<char> buf(longPass.begin(), longPass.end());
    buf.push_back('\0');
    EXPECT_EQ(RetrieveUserAndPass(buf.data(), &s), 101u);
}

// The server as the URL names it, before any name is looked up: what is
// no address is a name, what can be neither is refused, and a port that
// does not read gives the default with a warning.
TEST_F(RmUrl, ServerReaderTakesAddressesNamesAndUnreadPorts) {
    const std::string longName = "rtsp://" + std::string(63, 'a') + "/x";
    const struct {
        std::string url;
        u32 result;
        const char *host;
        u32 type;
        u16 port;
        bool warned;  // "Use Default 554 Port."
    } cases[] = {
        {"rtsp://1.2.3.256/live/stream", 0, "1.2.3.256", RM_IP_NONE, 554, false},
        {"rtsp://1.2..3:8554/live/stream", 0, "1.2..3", RM_IP_NONE, 8554, false},
        {"rtsp://fe80::1/live/stream", 0, "fe80", RM_IP_NONE, 554, true},
        {"rtsp://[fe80::10000]/live/stream", 308, "", 0, 0, false},
        {"rtsp://[fe80::1:8554/live/stream", 308, "", 0, 0, false},
        {"rtsp://[1.2.3.4]:8554/live/stream", 0, "1.2.3.4", RM_IP_V4, 8554, false},
        {"rtsp://[fe80::1]x/live/stream", 0, "fe80::1", RM_IP_V6, 554, true},
        {"rtsp://2001:db8:0:0:0:0:0:1:/x", 0, "2001:db8:0:0:0:0:0:1", RM_IP_V6, 554, true},
        {longName, 308, "", 0, 0, false},
        {longName.substr(0, longName.size() - 3) + "/x", 0, nullptr, RM_IP_NONE, 554, false},
        {"rtsp:///live/stream/one", 308, "", 0, 0, false},
        {"rtsp://1.2.3.4:/live/stream", 0, "1.2.3.4", RM_IP_V4, 554, true},
        {"rtsp://1.2.3.4:0/live/stream", 0, "1.2.3.4", RM_IP_V4, 554, true},
        {"rtsp://1.2.3.4:99999/live/stream", 0, "1.2.3.4", RM_IP_V4, 554, true},
        {"rtsp://camera:abc/live/stream", 0, "camera", RM_IP_NONE, 554, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        rmtest::ClearLog();
        tagRtspSessionS rec{};
        ASSERT_EQ(RM_ReadUrlServer(c.url.c_str(), &rec), c.result);
        EXPECT_EQ(rmtest::CountLog("Use Default 554 Port."), c.warned ? 1 : 0);
        if (c.result != 0) continue;
        if (c.host != nullptr) {
            EXPECT_STREQ(rec.szServerIP, c.host);
        }
        EXPECT_EQ(rec.ulIPType, c.type);
        EXPECT_EQ(rec.usServerPort, c.port);
    }
}

int Listen(u16 *port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    listen(fd, 4);
    socklen_t l = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &l);
    *port = ntohs(a.sin_port);
    return fd;
}

TEST_F(RmUrl, ConnectSendReceiveAndPeerClose) {
    u16 port = 0;
    int lfd = Listen(&port);
    s.hSocket = -1;
    ASSERT_EQ(RM_InitMsg("127.0.0.1", port, RM_IP_V4, &s.hSocket), 0u);
    ASSERT_GT(s.hSocket, 0);
    pollfd p{s.hSocket, POLLOUT, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    int peer = accept(lfd, nullptr, nullptr);
    ASSERT_GE(peer, 0);

    s.ulIPType = RM_IP_V4;
    ASSERT_EQ(GetLocalIP(&s), 0u);
    EXPECT_STREQ(s.szDestIP, "127.0.0.1");

    ASSERT_EQ(RM_SendMsg(&s.hSocket, "hello", 5), 0u);
    char b[16] = {};
    ASSERT_EQ(read(peer, b, sizeof(b)), 5);

    u32 got = 99;
    ASSERT_EQ(RM_RecvMsg(&s.hSocket, b, sizeof(b), &got), 0u);  // would block
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(write(peer, "abc", 3), 3);
    pollfd r{s.hSocket, POLLIN, 0};
    ASSERT_EQ(poll(&r, 1, 5000), 1);
    ASSERT_EQ(RM_RecvMsg(&s.hSocket, b, sizeof(b), &got), 0u);
    EXPECT_EQ(std::string(b, got), "abc");

    close(peer);
    ASSERT_EQ(poll(&r, 1, 5000), 1);
    EXPECT_EQ(RM_RecvMsg(&s.hSocket, b, sizeof(b), &got), 100u);
    EXPECT_EQ(s.hSocket, -1);
    EXPECT_EQ(RM_SendMsg(&s.hSocket, "x", 1), 101u);
    EXPECT_EQ(RM_InitMsg("127.0.0.1", port, 7, &s.hSocket), 101u);
    EXPECT_EQ(RM_InitMsg("not-an-address", port, RM_IP_V6, &s.hSocket), 310u);
    close(lfd);
}

// A full socket makes the send wait, not fail; concurrent senders on one
// connection never interleave their messages.
TEST_F(RmUrl, SendWritesEverythingUnderOneLock) {
    u16 port = 0;
    int lfd = Listen(&port);
    int small = 16 * 1024;
    setsockopt(lfd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    i32 h = -1;
    ASSERT_EQ(RM_InitMsg("127.0.0.1", port, RM_IP_V4, &h), 0u);
    setsockopt(h, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    int peer = accept(lfd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    std::mutex sendLock;

    constexpr size_t kMsg = 256 * 1024;
    constexpr int kPerSender = 8;
    auto sender = [&](char fill) {
        std::string m(kMsg, fill);
        for (int i = 0; i < kPerSender; ++i)
            EXPECT_EQ(RM_SendMsg(&h, m.data(), kMsg, &sendLock), 0u);
    };
    std::thread t1(sender, 'a'), t2(sender, 'b');
    // The reader starts late, so both senders meet a full socket first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string all;
    char buf[65536];
    while (all.size() < 2 * kPerSender * kMsg) {
        ssize_t n = read(peer, buf, sizeof(buf));
        ASSERT_GT(n, 0);
        all.append(buf, static_cast<size_t>(n));
    }
    t1.join();
    t2.join();
    ASSERT_NE(h, -1);
    for (size_t off = 0; off < all.size(); off += kMsg)
        ASSERT_EQ(all.compare(off, kMsg, std::string(kMsg, all[off])), 0)
            << "message at " << off << " was mixed";
    RM_CloseMsg(&h);
    EXPECT_EQ(h, -1);
    close(peer);
    close(lfd);
}

}  // namespace
