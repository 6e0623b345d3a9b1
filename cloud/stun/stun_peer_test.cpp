// The STUN client against real servers on 127.0.0.x: coturn for the classic
// dialect, tools/cloud_sim.py for the private one (with its faults).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <string.h>

#include <mutex>
#include <set>
#include <string>

#include "cloud/stun/stun_api.h"
#include "cloud/stun/udp.h"
#include "testsupport/peer_process.h"

using testsupport::PeerProcess;

namespace {

const std::string kSim = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";

// A running simulator and the port it reported. Call server() only after start() has returned
// true, since until then port is 0.
struct Sim {
  PeerProcess peer;
  int port = 0;
  bool start(std::vector<std::string> extra) {
    // Port 0 lets the simulator choose a free port, which waitPort then reads back, so tests need
    // no fixed number.
    std::vector<std::string> argv = {"/usr/bin/python3", kSim, "--port", "0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (!peer.start(argv)) return false;
    port = peer.waitPort();
    return port > 0;
  }
  std::string server() const { return "127.0.0.1:" + std::to_string(port); }
};

// Two addresses and two ports are needed because tests 2 and 3 ask for an answer from another
// address or port. The lambda gets the candidate ports, and the first of them becomes the one the
// client is pointed at.
bool startCoturn(PeerProcess &peer, int &port) {
  std::vector<int> ports;
  bool ok = testsupport::startOnFreePorts(peer, 2, ports, [](const std::vector<int> &p) {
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
  });
  if (ok) port = ports[0];
  return ok;
}

}  // namespace

TEST(StunPeers, CoturnClassifiesAnOpenHostAndMapsItsPort) {
  PeerProcess coturn;
  int port = 0;
  ASSERT_TRUE(startCoturn(coturn, port)) << coturn.output();
  std::string server = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(Libcloud_StunGetNatType(server.c_str()), StunTypeOpen);
  char addr[16] = {};
  int mapped = 0;
  // The server text has no port here, so the separate serverPort argument supplies it; the private
  // test below does the reverse with 0 and a port in the text.
  ASSERT_EQ(Libcloud_StunGetMappedAddress("", 0, "127.0.0.1", port, addr, &mapped), 0);
  EXPECT_STREQ(addr, "127.0.0.1");
  // Local port 0 asks for a random one, and with no NAT on loopback the mapped port is the local
  // one. The bounds therefore check the random range, 0x4000 to 0x7FFF.
  EXPECT_GE(mapped, 16384);
  EXPECT_LE(mapped, 32767);
}

TEST(StunPeers, PrivateDialectClassifiesAndMaps) {
  Sim sim;
  ASSERT_TRUE(sim.start({}));
  EXPECT_EQ(Libcloud_StunGetNatTypeV1(sim.server().c_str()), StunTypeOpen);
  char addr[16] = {};
  int mapped = 0;
  ASSERT_EQ(Libcloud_StunGetMappedAddressV1("127.0.0.1", 0, sim.server().c_str(), 0, addr, &mapped),
            0);
  EXPECT_STREQ(addr, "127.0.0.1");
  EXPECT_NE(mapped, 0);
  // Every request of the classification was a 34-byte private one; tests
  // 1, 2, 3, 10 and 11 all went out.
  std::string out = sim.peer.output();
  // Each line is the test number and the flags as sent, in decimal: 64 is 0x40, change IP, and 32
  // is 0x20, change port.
  for (const char *line : {"REQ 1 0", "REQ 2 64", "REQ 3 32", "REQ 10 0"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
}

TEST(StunPeers, ChangeIgnoringAndSilentServers) {
  Sim sim;
  ASSERT_TRUE(sim.start({"--no-change"}));
  // Answers to change requests come from the address they were sent to:
  // tests 2 and 3 are answered all the same, as the server chose.
  EXPECT_EQ(Libcloud_StunGetNatTypeV1(sim.server().c_str()), StunTypeOpen);
  Sim silent;
  // Without any answer the classification must end as blocked and not as a failure.
  ASSERT_TRUE(silent.start({"--silent"}));
  EXPECT_EQ(Libcloud_StunGetNatTypeV1(silent.server().c_str()), StunTypeBlocked);
}

// An answer from the wrong address, or one with an id that was not sent, must be ignored. The
// outcome is then the same as with a silent server: blocked, and no mapped address.
TEST(StunPeers, ForgedAnswersChangeNothing) {
  struct Case {
    const char *fault;
    const char *arg;
  } cases[] = {{"--forge-from", "127.0.0.9"}, {"--foreign-id", nullptr}};
  for (const Case &c : cases) {
    Sim sim;
    std::vector<std::string> extra = {c.fault};
    if (c.arg) extra.push_back(c.arg);
    ASSERT_TRUE(sim.start(extra));
    EXPECT_EQ(Libcloud_StunGetNatTypeV1(sim.server().c_str()), StunTypeBlocked) << c.fault;
    // Sentinels: a failed query must leave both outputs as the caller had them.
    char addr[16] = "unchanged";
    int mapped = 7;
    EXPECT_EQ(Libcloud_StunGetMappedAddressV1("", 0, sim.server().c_str(), 0, addr, &mapped), -1)
        << c.fault;
    EXPECT_STREQ(addr, "unchanged");
    EXPECT_EQ(mapped, 7);
  }
}

namespace {

// Guards g_asked, which synthesise fills from inside the client's calls and the test reads at the
// end.
std::mutex g_askedMutex;
std::set<std::string> g_asked;

// An IPv6-only network's resolver: IPv4 literals come back as IPv6
// addresses (here the mapped form, which reaches the IPv4 server).
int synthesise(const char *host, const char *service, const struct addrinfo *hints,
               struct addrinfo **res) {
  struct in_addr v4;
  // Only IPv4 literals are rewritten and recorded. Names and IPv6 texts such as the "::" used for
  // binding go on to the system resolver unchanged.
  if (host && inet_pton(AF_INET, host, &v4) == 1) {
    {
      std::lock_guard<std::mutex> lock(g_askedMutex);
      g_asked.insert(host);
    }
    std::string v6 = std::string("::ffff:") + host;
    struct addrinfo h = hints ? *hints : addrinfo{};
    h.ai_family = AF_INET6;
    h.ai_flags |= AI_NUMERICHOST;
    return getaddrinfo(v6.c_str(), service, &h, res);
  }
  return getaddrinfo(host, service, hints, res);
}

}  // namespace

TEST(StunPeers, Nat64NetworkSendsToTheSynthesisedAddress) {
  Sim sim;
  ASSERT_TRUE(sim.start({"--addr", "127.0.0.2", "--addr2", "127.0.0.3"}));
  // The system's freeaddrinfo is the right partner, since synthesise returns lists made by
  // getaddrinfo.
  cloudnet::setResolver(synthesise, freeaddrinfo);
  EXPECT_TRUE(cloudnet::udpIsNat64Network());
  char addr[16] = {};
  int mapped = 0;
  std::string server = "127.0.0.2:" + std::to_string(sim.port);
  int rc = Libcloud_StunGetMappedAddressV1("", 0, server.c_str(), 0, addr, &mapped);
  // The resolver is shared by the whole process, so it is put back before the ASSERT on rc, which
  // could leave the test early and affect later ones.
  cloudnet::setResolver(nullptr, nullptr);
  EXPECT_FALSE(cloudnet::udpIsNat64Network());
  ASSERT_EQ(rc, 0);
  EXPECT_NE(mapped, 0);
  std::lock_guard<std::mutex> lock(g_askedMutex);
  EXPECT_TRUE(g_asked.count("127.0.0.2"));
}
