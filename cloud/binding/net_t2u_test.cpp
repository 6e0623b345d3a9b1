// The tunnel binding's settings, port counters and STUN dialect.
#include "cloud/binding/net_t2u.h"

#include <arpa/inet.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "cloud/libcloud/libcloud_internal.h"
#include "testsupport/peer_process.h"

namespace {

TEST(NetT2USettings, TimeOutPayloadAndNatType) {
  CNetT2U b;
  EXPECT_EQ(NetT2U_SetTimeOut(&b, 0), 0);
  EXPECT_EQ(b.m_timeout, 20);
  EXPECT_EQ(NetT2U_SetTimeOut(&b, -1), 5);
  EXPECT_EQ(b.m_timeout, 20);
  EXPECT_EQ(NetT2U_SetTimeOut(&b, 7), 0);
  EXPECT_EQ(b.m_timeout, 7);
  struct Case {
    int size, result;
  } payloads[] = {{100, -1}, {1501, -1}, {101, 0}, {1500, 0}};
  for (const auto &c : payloads) EXPECT_EQ(NetT2U_SetT2UPayLoad(c.size), c.result) << c.size;
  Libcloud_SetT2UPayLoad(1100);
  Libcloud_SetNATType(StunTypeOpen);
  struct Nat {
    int type, stored;
  } nats[] = {{StunTypeBlocked, StunTypeOpen},
              {StunTypeSymFirewall, StunTypeOpen},
              {StunTypeSymNat, StunTypeSymNat},
              {StunTypeConeNat, StunTypeConeNat}};
  for (const auto &c : nats) {
    EXPECT_EQ(NetT2U_SetNATType(&b, c.type), 0);
    LibcloudContext *ctx = Libcloud_CreateCloud();
    Libcloud_StartCloud(ctx, "127.0.0.1:1", 0);
    EXPECT_EQ(ctx->natType, c.stored) << c.type;
    CleanUpCloud(ctx);
    free(ctx);
  }
  Libcloud_SetNATType(StunTypeOpen);
  char addr[16];
  EXPECT_EQ(NetT2U_GetNatIP(&b, "127.0.0.1", nullptr, nullptr), 5);
  (void)addr;
}

// A session with rules on the loopback, to add the binding's rules to.
struct Session {
  LibcloudClient *client = nullptr;
  int peer = -1;
  Session() {
    LibcloudClientInfo info{};
    snprintf(info.serialNumber, sizeof(info.serialNumber), "SN0123456789ABCDEFGH");
    client = Libcloud_CreateClientV3(&info);
    client->context = Libcloud_CreateCloud();
    snprintf(client->devices[0].callId, 64, "CALL");
    peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(peer, reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
    socklen_t len = sizeof(sin);
    getsockname(peer, reinterpret_cast<sockaddr *>(&sin), &len);
    Libcloud_BeginT2USession(client->context, "CALL", "127.0.0.1", 0, "127.0.0.1",
                             ntohs(sin.sin_port));
  }
  ~Session() {
    Libcloud_DeleteClient(client);
    close(peer);
  }
};

bool listening(int port) {
  int fd = NetT2U_ProbeLocalPort(port);
  if (fd >= 0) close(fd);
  return fd < 0;
}

TEST(NetT2UPorts, FirstPortsSkipsAndWraps) {
  struct Case {
    int http, rtsp;  // counters before
    int busyHttp;    // a port taken by someone else (0: none)
    int wantHttp, wantRtsp;
  } cases[] = {
      {8080, 36801, 0, 8081, 36802},
      {8080, 36801, 8081, 8082, 36802},
      {36801, 65536, 0, 8081, 36802},
      {36799, 36801, 36800, 8081, 36802},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.http);
    // The expected ports are fixed numbers, and 36802 lies in the ephemeral
    // range: another program on the machine may hold one for a moment.
    bool free = true;
    for (int p : {c.wantHttp, c.wantRtsp}) {
      int fd = NetT2U_ProbeLocalPort(p);
      if (fd < 0)
        free = false;
      else
        close(fd);
    }
    if (!free) {
      std::printf("port %d or %d held by another program; case skipped\n", c.wantHttp, c.wantRtsp);
      continue;
    }
    Session s;
    CNetT2U b;
    b.m_client = s.client;
    int busy = c.busyHttp ? NetT2U_ProbeLocalPort(c.busyHttp) : -1;
    if (c.busyHttp) listen(busy, 1);
    nett2u::setNextPorts(c.http, c.rtsp);
    EXPECT_EQ(T2U_CloudTunnelConnetedCB(&b, "CALL", ""), 0);
    EXPECT_EQ(b.m_httpPort, c.wantHttp);
    EXPECT_EQ(b.m_rtspPort, c.wantRtsp);
    EXPECT_FALSE(b.m_rulesFailed);
    EXPECT_TRUE(listening(c.wantHttp));
    EXPECT_TRUE(listening(c.wantRtsp));
    b.m_client = nullptr;
    if (busy >= 0) close(busy);
  }
  nett2u::setNextPorts(8080, 36801);
}

TEST(NetT2UPorts, ForeignCallIdFailsTheRules) {
  Session s;
  INT32 counter = 8080;
  EXPECT_EQ(NetT2U_CallCloudCodeToAddT2U(s.client, "OTHER", 0, "HttpPort", "127.0.0.1", &counter),
            -2);
  CNetT2U b;
  b.m_client = s.client;
  snprintf(s.client->devices[0].callId, 64, "OTHER");
  T2U_CloudTunnelConnetedCB(&b, "OTHER", "");
  EXPECT_TRUE(b.m_rulesFailed);
  EXPECT_TRUE(b.m_connected);
  b.m_client = nullptr;
}

TEST(NetT2UStun, ClassicAnswerMakesTheFallbackSticky) {
  testsupport::PeerProcess coturn;
  std::vector<int> ports;
  ASSERT_TRUE(testsupport::startOnFreePorts(coturn, 2, ports, [](const std::vector<int> &p) {
    return std::vector<std::string>{"/usr/bin/turnserver",
                                    "--stun-only",
                                    "--listening-ip",
                                    "127.0.0.1",
                                    "--listening-ip",
                                    "127.0.0.2",
                                    "--listening-port",
                                    std::to_string(p[0]),
                                    "--alt-listening-port",
                                    std::to_string(p[1]),
                                    "--no-tls",
                                    "--no-dtls",
                                    "-n",
                                    "--no-cli",
                                    "--log-file",
                                    "stdout",
                                    "--pidfile",
                                    "/dev/null"};
  }));
  CNetT2U b;
  // Nothing answers the private dialect's port.
  nett2u::setStunPorts(testsupport::unusedPort(), ports[0]);
  nett2u::setStunDialect(1);
  char addr[16] = {};
  INT32 port = 0;
  ASSERT_EQ(NetT2U_GetNatIP(&b, "127.0.0.1", addr, &port), 0);
  EXPECT_STREQ(addr, "127.0.0.1");
  EXPECT_GT(port, 0);
  EXPECT_EQ(nett2u::stunDialect(), 0);
  INT32 type = -5;
  std::string server = "127.0.0.1:" + std::to_string(ports[0]);
  EXPECT_EQ(NetT2U_ProbeForNATType(&b, server.c_str(), &type), 0);
  EXPECT_NE(type, -5);
  nett2u::setStunDialect(1);
  nett2u::setStunPorts(4000, 3478);
}

}  // namespace
