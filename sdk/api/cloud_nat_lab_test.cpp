// Cloud device logins in the NAT lab (tools/natlab.py): the phone behind its
// NAT runs cloud_login_probe against the cloud's services; the device
// (cloud_device_sim.py in front of zeze_sim.py and rtsp_server.py) sits on
// the phone's LAN or behind a NAT of its own with a port mapping. Each login
// kind and connect mode must reach it the way its NAT record allows, say so
// through the connection mode, play through a tunnel, and leave no tunnel
// listener behind after the logout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cloud/libcloud/libcloud_test_support.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

// The simulated device takes only its dynamic password (tag "A" of the
// time, key and serial below); the plain and register-code logins give that
// password as the caller's: the MD5 of "1700000010:k3y-42:SN0001" (the time
// rounded down to 30 seconds).
constexpr const char *kDynamic = R"("et": "1700000015", "ek": "k3y-42", "sn": "SN0001")";
constexpr const char *kDevicePassword = "863c6c4aeefedb69d96bb13ce0c9491a";

std::string deviceConfig(const std::string &streamHost) {
  return std::string(R"({"dynamic": {)") + kDynamic +
         R"(}, "live_rsa": "refuse", "routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/)"
         R"(LiveStreamURL": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString":)"
         R"( "OK", "Data": {"URL": "rtsp://)" +
         streamHost + R"(:18554/h264", "LoginName": "admin", "PIN": "admin123"}}}}}})";
}

// A NAT record entry of the device: public address, LAN address and mapped
// ports ("0;0": no port mapping).
std::string natEntry(const std::string &ip, const std::string &lan, const std::string &mapped,
                     const char *online = "true") {
  return R"([{"pl": "http;rtsp", "lp": "18080;18554", "np": ")" + mapped + R"(", "ip": ")" + ip +
         R"(", "li": ")" + lan + R"(", "du": "admin", "sip": "198.18.0.1:4000", "os": ")" + online +
         R"(", "sm": "A", )" + kDynamic + "}]";
}

struct LabRun {
  std::string out;
  bool skipped = false;
};

class CloudNatLab : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ca_.ok);
    // Rootless, the lab's namespaces run as another user: the files must be
    // readable there.
    chmod(ca_.dir.c_str(), 0755);
  }

  // One lab with the device described by `where` ("--device-on-lan" or
  // "--device-kind K"), the account's devices and NAT records `nat`, and the
  // probe's steps.
  LabRun lab(const std::vector<std::string> &where, const std::string &streamHost,
             const std::string &devices, const std::string &nat,
             const std::vector<std::string> &steps) {
    const std::string config = ca_.path("device.json");
    std::ofstream(config) << deviceConfig(streamHost);
    chmod(config.c_str(), 0644);
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(TALVEX_SOURCE_DIR) + "/tools/natlab.py", "--kind",
                                     phoneKind_};
    argv.insert(argv.end(), where.begin(), where.end());
    argv.insert(argv.end(), {"--tunnel", ca_.path("srv.pem"), ca_.path("srv.key"),
                             "--device-config", config, "--sim-command",
                             R"(rest {"accounts": {"user": {"password": "secret", "devices": [)" +
                                 devices + R"(], "nat": {)" + nat + "}}}}",
                             "--", std::string(TALVEX_BINARY_DIR) + "/sdk/cloud_login_probe",
                             "https://198.18.0.1:8443", ca_.path("ca.pem"), "198.18.0.1"});
    argv.insert(argv.end(), steps.begin(), steps.end());
    LabRun run;
    const int status = testsupport::runToEnd(argv, 280s, &run.out);
    run.skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    return run;
  }

  lctest::TestCa ca_{"198.18.0.1"};
  std::string phoneKind_ = "port-restricted";
};

// The probe's LOGIN line of one step and what followed it up to the next.
struct Login {
  bool ok = false;
  unsigned error = 0;
  unsigned mode = 99;
  std::string addr;
  int pictures = -1;
  int opened = -1, left = -1;
};

Login findLogin(const std::string &out, const std::string &how, const std::string &device,
                int connectMode) {
  Login l;
  const std::string head = "LOGIN " + how + " " + device + " " + std::to_string(connectMode) + " ";
  const size_t at = out.find(head);
  if (at == std::string::npos) return l;
  const size_t next = out.find("LOGIN ", at + head.size());
  const std::string part =
      out.substr(at, next == std::string::npos ? std::string::npos : next - at);
  std::smatch m;
  if (std::regex_search(part, m,
                        std::regex("LOGIN \\S+ \\S+ \\d+ (\\d) (\\d+) MODE (\\d+) ADDR (\\S*)"))) {
    l.ok = m[1] == "1";
    l.error = static_cast<unsigned>(std::stoul(m[2]));
    l.mode = static_cast<unsigned>(std::stoul(m[3]));
    l.addr = m[4];
  }
  if (std::regex_search(part, m, std::regex("PICTURES (\\d+)"))) l.pictures = std::stoi(m[1]);
  if (std::regex_search(part, m, std::regex("PORTS (\\d+) (\\d+)"))) {
    l.opened = std::stoi(m[1]);
    l.left = std::stoi(m[2]);
  }
  return l;
}

// For a failure message: the probe's own lines, then the end of the output
// (the SDK's log and natlab.py's).
std::string tail(const std::string &out) {
  std::string lines;
  std::istringstream in(out);
  std::string line;
  const std::regex probe("^(ACCOUNT|DEV|LISTEND|LOGIN|PICTURES|PLAYFAIL|PORTS|BADSTEP|DONE)\\b.*");
  while (std::getline(in, line))
    if (std::regex_match(line, probe)) lines += line + "\n";
  return lines + "...\n" + out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

// The device on the phone's LAN: the account and its list, then the direct
// login at the device's LAN address, by every login kind that can take it.
TEST_F(CloudNatLab, DeviceOnThePhonesLan) {
  const std::string pw = kDevicePassword;
  LabRun run =
      lab({"--device-on-lan"}, "198.19.0.3",
          R"({"n": "cam-lan", "n2": "Door", "sn": "SN0001", "ip": "198.18.0.10", "os": "true",)"
          R"( "np": "18080"}, {"n": "cam-off", "sn": "SN0009", "os": "false"})",
          R"("cam-lan": )" + natEntry("198.18.0.10", "198.19.0.3", "0;0") + R"(, "cam-off": )" +
              natEntry("198.18.0.10", "198.19.0.9", "0;0", "false"),
          {"list", "v2-1:cam-lan:1:-:1", "v30:cam-lan:1:-:0", "v2-3:cam-lan:1:" + pw + ":0",
           "v2-4:cam-lan:1:" + pw + ":0", "v2-1:cam-off:1:-:0"});
  if (run.skipped) GTEST_SKIP() << "no namespaces here";
  const std::string &out = run.out;
  ASSERT_NE(out.find("DONE"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("ACCOUNT 1 0"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("DEV cam-lan SN0001 1"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("DEV cam-off SN0009 0"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("LISTEND 20013"), std::string::npos) << tail(out);
  struct Case {
    const char *how;
    bool play;
  } cases[] = {{"v2-1", true}, {"v30", false}, {"v2-3", false}, {"v2-4", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.how);
    const Login l = findLogin(out, c.how, "cam-lan", 1);
    ASSERT_TRUE(l.ok) << l.error << "\n" << tail(out);
    EXPECT_EQ(l.mode, 0u);
    if (std::string(c.how) != "v30") {
      EXPECT_EQ(l.addr, "198.19.0.3:18080");
    }
    if (c.play) {
      EXPECT_GE(l.pictures, 5);
    }
    EXPECT_EQ(l.opened, 0);  // no tunnel
    EXPECT_EQ(l.left, 0);
  }
  const Login off = findLogin(out, "v2-1", "cam-off", 1);
  EXPECT_FALSE(off.ok);
  EXPECT_EQ(off.error, 11600u);
}

// The device behind a NAT of its own, every login kind with every connect
// mode: through its port mapping when the record has one, else hole punched
// (mode 2), relayed (3), or the two racing (1); live view through the tunnel,
// and the tunnel's listeners gone after the logout.
TEST_F(CloudNatLab, DeviceBehindItsOwnNat) {
  const std::string pw = kDevicePassword;
  struct Case {
    const char *how;
    const char *device;
    int connectMode;
    std::vector<unsigned> modes;  // the race: whichever way won
    bool play;
  } cases[] = {
      {"v2-3", "cam-map", 1, {0}, true},     {"v30", "cam-map", 1, {0}, true},
      {"v2-1", "cam-nat", 1, {1, 2}, true},  {"v2-1", "cam-nat", 2, {1}, false},
      {"v2-1", "cam-nat", 3, {2}, false},    {"v2-3", "cam-nat", 1, {1, 2}, false},
      {"v2-3", "cam-nat", 2, {1}, false},    {"v2-3", "cam-nat", 3, {2}, true},
      {"v2-4", "cam-nat", 1, {1, 2}, false}, {"v2-4", "cam-nat", 2, {1}, true},
      {"v2-4", "cam-nat", 3, {2}, false},    {"v30", "cam-nat", 1, {1, 2}, false},
      {"v30", "cam-nat", 2, {1}, false},     {"v30", "cam-nat", 3, {2}, true},
  };
  std::vector<std::string> steps = {"list"};
  for (const Case &c : cases) {
    const bool plain = std::string(c.how) == "v2-3" || std::string(c.how) == "v2-4";
    steps.push_back(std::string(c.how) + ":" + c.device + ":" + std::to_string(c.connectMode) +
                    ":" + (plain ? pw : "-") + ":" + (c.play ? "1" : "0"));
  }
  LabRun run =
      lab({"--device-kind", "port-restricted"}, "198.20.0.2",
          R"({"n": "cam-map", "sn": "SN0001", "ip": "198.18.0.11", "os": "true", "np": "28080"},)"
          R"( {"n": "cam-nat", "sn": "SN0001", "ip": "198.18.0.11", "os": "true"})",
          R"("cam-map": )" + natEntry("198.18.0.11", "198.20.0.2", "28080;28554") +
              R"(, "cam-nat": )" + natEntry("198.18.0.11", "198.20.0.2", "0;0"),
          steps);
  if (run.skipped) GTEST_SKIP() << "no namespaces here";
  const std::string &out = run.out;
  ASSERT_NE(out.find("DONE"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("DEV cam-map SN0001 1"), std::string::npos) << tail(out);
  EXPECT_NE(out.find("DEV cam-nat SN0001 1"), std::string::npos) << tail(out);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.device + " mode " + std::to_string(c.connectMode));
    const Login l = findLogin(out, c.how, c.device, c.connectMode);
    ASSERT_TRUE(l.ok) << l.error << "\n" << tail(out);
    EXPECT_NE(std::find(c.modes.begin(), c.modes.end(), l.mode), c.modes.end()) << l.mode;
    if (c.modes[0] == 0) {
      EXPECT_EQ(l.opened, 0);  // the mapped ports: no tunnel
      if (std::string(c.how) != "v30") {
        EXPECT_EQ(l.addr, "198.18.0.11:28080");
      }
    } else {
      EXPECT_GE(l.opened, 2);  // the tunnel's HTTP and RTSP listeners
    }
    if (c.play) {
      EXPECT_GE(l.pictures, 5) << tail(out);
    }
    EXPECT_EQ(l.left, 0);
  }
}

}  // namespace

namespace {

// Behind a symmetric NAT the phone's punch cannot succeed: the race of
// connect mode 1 is won by relay, and the live view plays over it.
TEST_F(CloudNatLab, RaceWonByRelayBehindASymmetricNat) {
  phoneKind_ = "symmetric";
  LabRun run =
      lab({"--device-kind", "port-restricted"}, "198.20.0.2",
          R"({"n": "cam-nat", "sn": "SN0001", "ip": "198.18.0.11", "os": "true"})",
          R"("cam-nat": )" + natEntry("198.18.0.11", "198.20.0.2", "0;0"), {"v2-1:cam-nat:1:-:1"});
  if (run.skipped) GTEST_SKIP() << "no namespaces here";
  const std::string &out = run.out;
  ASSERT_NE(out.find("DONE"), std::string::npos) << tail(out);
  const Login l = findLogin(out, "v2-1", "cam-nat", 1);
  ASSERT_TRUE(l.ok) << l.error << "\n" << tail(out);
  EXPECT_EQ(l.mode, 2u);
  EXPECT_GE(l.pictures, 5) << tail(out);
  EXPECT_GE(l.opened, 2);
  EXPECT_EQ(l.left, 0);
}

}  // namespace
