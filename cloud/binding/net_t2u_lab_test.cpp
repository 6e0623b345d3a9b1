// Tunnels in the NAT lab (tools/natlab.py): phone and device each behind a
// NAT of their own (or the device on the public side) reach each other
// through a punched tunnel, or through the relay when the phone's NAT is
// symmetric; curl and ffprobe get through the tunnel's listeners.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <sstream>

#include "cloud/libcloud/libcloud_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

TEST(NetT2ULab, PhoneAndDeviceBehindNatPairs) {
  lctest::TestCa ca("198.18.0.1");
  ASSERT_TRUE(ca.ok);
  // The lab's namespaces run as another user only when rootless: the files
  // must be readable there.
  chmod(ca.dir.c_str(), 0755);
  struct Case {
    const char *phone;
    const char *device;  // "": the device has no NAT
    const char *netMode;
    const char *seconds;
    int result;
    bool relayed;
  } cases[] = {
      {"full-cone", "", "5", "20", 0, false},
      {"port-restricted", "", "5", "20", 0, false},
      {"full-cone", "full-cone", "5", "20", 0, false},
      {"full-cone", "port-restricted", "5", "20", 0, false},
      {"port-restricted", "port-restricted", "5", "20", 0, false},
      {"symmetric", "port-restricted", "0", "20", 0, true},
      {"symmetric", "port-restricted", "5", "12", 19, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.phone) + "/" + c.device + " mode " + c.netMode);
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/natlab.py", "--kind", c.phone};
    if (*c.device) argv.insert(argv.end(), {"--device-kind", c.device});
    argv.insert(argv.end(),
                {"--tunnel", ca.path("srv.pem"), ca.path("srv.key"), "--",
                 std::string(TALVEX_BINARY_DIR) + "/cloud/cloud_tunnel_probe", "198.18.0.1:4000",
                 "198.18.0.1:8443", ca.path("ca.pem"), c.netMode, c.seconds});
    std::string out;
    int status = testsupport::runToEnd(argv, 180s, &out);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no namespaces here";
    std::string result = "RESULT " + std::to_string(c.result) + " ";
    ASSERT_NE(out.find(result), std::string::npos)
        << out.substr(out.size() > 6000 ? out.size() - 6000 : 0);
    EXPECT_EQ(out.find("Now we TryTURN") != std::string::npos, c.relayed || c.result != 0);
    if (c.result == 0) {
      EXPECT_NE(out.find("HTTP 0 "), std::string::npos);
      EXPECT_NE(out.find("FFPROBE 0 h264"), std::string::npos);
    }
  }
}

}  // namespace
