// The STUN client in the NAT lab (tools/natlab.py): each NAT kind is
// classified as itself in both dialects, and the mapped address is the one
// the router's connection tracking shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "cloud/stun/stun_api.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

// Both maps are keyed by the dialect word the probe prints. A dialect that got no mapped address
// has no entry in mapped; output keeps the raw text for failure messages and for conntrackMapping.
struct Result {
  std::map<std::string, int> nat;
  std::map<std::string, std::pair<std::string, int>> mapped;
  std::string output;
};

// The probe's answers; nothing when the lab could not be made here.
std::optional<Result> runLab(const std::string &kind) {
  std::string out;
  int status = testsupport::runToEnd(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/natlab.py", "--kind", kind,
       "--", std::string(TALVEX_BINARY_DIR) + "/cloud/cloud_stun_probe", "198.18.0.1"},
      120s, &out);
  // Exit status 77 is the one taken as "no lab here". Any other ending is parsed as usual, so a
  // broken run shows up as missing results in the test.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  Result r;
  r.output = out;
  std::istringstream lines(out);
  std::string line;
  // Lines look like "NAT classic 4" or "MAPPED classic 20001 <addr> <port>"; other tags, such as
  // CONNTRACK, are passed over.
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string tag, dialect;
    in >> tag >> dialect;
    if (tag == "NAT") {
      in >> r.nat[dialect];
    } else if (tag == "MAPPED") {
      int local = 0;
      std::string addr;
      int port = 0;
      in >> local >> addr >> port;
      if (addr != "none") r.mapped[dialect] = {addr, port};
    }
  }
  return r;
}

// The router's view of the phone's flow from `localPort`: the reply
// direction's destination is the public mapping.
std::optional<std::pair<std::string, int>> conntrackMapping(const std::string &out, int localPort,
                                                            int serverPort) {
  // A tracked flow lists the outgoing tuple first and the reply tuple after it. The local and
  // server ports pin the first; the reply's dst and dport are captured as the public address and
  // port.
  std::regex flow("src=198\\.19\\.0\\.2 dst=198\\.18\\.0\\.1 sport=" + std::to_string(localPort) +
                  " dport=" + std::to_string(serverPort) +
                  " .*src=198\\.18\\.0\\.1 dst=([0-9.]+) sport=" + std::to_string(serverPort) +
                  " dport=([0-9]+)");
  std::istringstream lines(out);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    // rfind with position 0 matches only at the start of the line, so it is a prefix test.
    if (line.rfind("CONNTRACK ", 0) == 0 && std::regex_search(line, m, flow)) {
      return std::make_pair(m[1].str(), std::stoi(m[2].str()));
    }
  }
  return std::nullopt;
}

}  // namespace

TEST(StunLab, EveryNatKindIsClassifiedAsItselfInBothDialects) {
  struct Case {
    const char *kind;
    int expected;
  } cases[] = {
      {"open", StunTypeOpen},
      {"blocked", StunTypeBlocked},
      {"full-cone", StunTypeConeNat},
      {"restricted", StunTypeRestrictedNat},
      {"port-restricted", StunTypePortRestrictedNat},
      {"symmetric", StunTypeSymNat},
      {"symfw", StunTypeSymFirewall},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    auto r = runLab(c.kind);
    // The skip leaves the whole test, so the remaining kinds are not tried either.
    if (!r) GTEST_SKIP() << "no network namespaces on this machine";
    // A missing NAT line makes operator[] insert 0, StunTypeUnknown, which no case expects, so it
    // fails here.
    EXPECT_EQ(r->nat["classic"], c.expected) << r->output;
    EXPECT_EQ(r->nat["private"], c.expected) << r->output;
    // With no answers coming back there is no mapping to compare with the router's.
    if (c.expected == StunTypeBlocked) {
      EXPECT_TRUE(r->mapped.empty()) << r->output;
      continue;
    }
    // The local ports must be the ones the probe binds, and the server ports are the dialects'
    // defaults; together they select one tracked flow per dialect.
    for (auto [dialect, local, server] :
         {std::tuple{"classic", 20001, 3478}, std::tuple{"private", 20002, 4000}}) {
      auto seen = conntrackMapping(r->output, local, server);
      ASSERT_TRUE(seen) << dialect << "\n" << r->output;
      ASSERT_TRUE(r->mapped.count(dialect)) << dialect << "\n" << r->output;
      EXPECT_EQ(r->mapped[dialect], *seen) << dialect;
    }
  }
}
