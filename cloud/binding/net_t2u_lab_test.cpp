// Tunnels in the NAT lab (tools/natlab.py): the phone behind each NAT kind
// reaches a device on the public side through a punched tunnel, and curl
// and ffprobe get through its listeners.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>

#include "cloud/libcloud/libcloud_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

TEST(NetT2ULab, PhoneBehindEachNatKind) {
  lctest::TestCa ca("198.18.0.1");
  ASSERT_TRUE(ca.ok);
  // The lab's namespaces run as another user only when rootless: the files
  // must be readable there.
  chmod(ca.dir.c_str(), 0755);
  struct Case {
    const char *kind;
    const char *netMode;
  } cases[] = {{"full-cone", "5"}, {"port-restricted", "5"}, {"symmetric", "0"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    std::string out;
    int status = testsupport::runToEnd(
        {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/natlab.py", "--kind", c.kind,
         "--tunnel", ca.path("srv.pem"), ca.path("srv.key"), "--",
         std::string(TALVEX_BINARY_DIR) + "/cloud/cloud_tunnel_probe", "198.18.0.1:4000",
         "198.18.0.1:8443", ca.path("ca.pem"), c.netMode, "20"},
        180s, &out);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no namespaces here";
    EXPECT_NE(out.find("RESULT 0 "), std::string::npos) << out.substr(0, 4000);
    EXPECT_NE(out.find("HTTP 0 "), std::string::npos);
    EXPECT_NE(out.find("FFPROBE 0 h264"), std::string::npos);
  }
}

}  // namespace
