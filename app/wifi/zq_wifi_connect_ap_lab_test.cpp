// The access-point page's steps in the Wi-Fi lab (tools/wifi_lab.py): the
// probe ap_lab_probe runs them in the phone namespace on the lab's camera
// access point, the home network's settings go to zeze_sim.py at the
// access point's gateway over the app's ZEZE client, and the phone then
// moves home. The simulator's request log is read from the camera's side.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

const std::string kApProbe = std::string(TALVEX_BINARY_DIR) + "/app/wifi/ap_lab_probe";
const std::string kApLab = std::string(TALVEX_SOURCE_DIR) + "/tools/wifi_lab.py";

// The value of the probe's line "KEY ..." (the first one).
std::string ApLabLine(const std::string &out, const std::string &key) {
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  return "<none>";
}

int ApLabCount(const std::string &out, const std::string &text) {
  int n = 0;
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

struct ApLabRun {
  int status = -1;
  std::string out;
  bool skipped() const { return WIFEXITED(status) && WEXITSTATUS(status) == 77; }
};

// The probe with `args` on the access point; then the camera's log of
// requests to the Wi-Fi path, as "APLOG <method> <has Authorization>" lines.
ApLabRun RunApLab(const std::string &args, const std::string &startOn = "ap") {
  const std::string log = "/usr/bin/python3 " + kApLab +
                          " exec cam /usr/bin/python3 -c \"import json,urllib.request;"
                          "[print('APLOG', e['method'], 'Authorization' in e['headers']) for e in "
                          "json.load(urllib.request.urlopen('http://10.77.0.1/__sim/log')) "
                          "if e['path'].endswith('/NetWork/WiFi/Configuration')]\"";
  const std::string config =
      "/usr/bin/python3 " + kApLab +
      " exec cam /usr/bin/python3 -c \"import urllib.request;urllib.request.urlopen("
      "urllib.request.Request('http://10.77.0.1/__sim/config',method='PUT',data=b'"
      "{\\\"auth\\\":\\\"digest\\\",\\\"user\\\":\\\"admin\\\",\\\"password\\\":\\\"580294\\\"}'"
      "))\"";
  ApLabRun run;
  run.status = testsupport::runToEnd(
      {"/usr/bin/python3", kApLab, "--join", startOn, "--do", "start zeze-ap", "--", "/bin/sh",
       "-c", config + " && " + kApProbe + " " + args + "; echo PROBE_EXIT $?; " + log},
      120s, &run.out);
  return run;
}

}  // namespace

TEST(WifiConnectApLab, TheCloudAddWritesTheCameraAfterOneDigestRoundAndBinds) {
  const ApLabRun run = RunApLab("type=1");
  if (run.skipped()) GTEST_SKIP() << "no network namespaces here";
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
  EXPECT_EQ(ApLabLine(run.out, "PROBE_EXIT"), "0") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "TRAIL"), "S0 W1 W3 W5 W8 F8") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "PUT"), "10.77.0.1 0") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "ROAMED"), "home") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "LIST"), "jq-lab") << run.out;
  // The challenged try, then the answered one.
  EXPECT_EQ(ApLabCount(run.out, "APLOG PUT False"), 1) << run.out;
  EXPECT_EQ(ApLabCount(run.out, "APLOG PUT True"), 1) << run.out;
  EXPECT_EQ(ApLabLine(run.out, "GATEWAY_READS"), "1") << run.out;
}

TEST(WifiConnectApLab, TheLanAddFindsTheCameraAtHome) {
  const ApLabRun run = RunApLab("type=0");
  if (run.skipped()) GTEST_SKIP() << "no network namespaces here";
  EXPECT_EQ(ApLabLine(run.out, "TRAIL"), "S0 W1 W3 W10 F10") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "ADD"), "10.78.0.10") << run.out;
  EXPECT_EQ(ApLabCount(run.out, "POST ADDDEVICE_FINISH"), 1) << run.out;
}

TEST(WifiConnectApLab, AnotherAccountsCameraIsAddedLocallyOrTheAddEnds) {
  for (const char *answer : {"add", "cancel"}) {
    SCOPED_TRACE(answer);
    const ApLabRun run = RunApLab(std::string("type=1 bind=22 answer=") + answer);
    if (run.skipped()) GTEST_SKIP() << "no network namespaces here";
    EXPECT_EQ(ApLabLine(run.out, "TRAIL"),
              std::string(answer) == "add" ? "S0 W1 W3 A W3 W10 F10" : "S0 W1 W3 A S6")
        << run.out;
  }
}

TEST(WifiConnectApLab, NothingIsWrittenOnceThePhoneLeftTheAccessPoint) {
  // The access point's gateway setting names another address: the page
  // waits for it, and the phone goes home during the first wait.
  const ApLabRun run = RunApLab("type=1 gateway=10.77.0.254 roam=wait");
  if (run.skipped()) GTEST_SKIP() << "no network namespaces here";
  EXPECT_EQ(ApLabLine(run.out, "TRAIL"), "S0 W1 S4") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "REASON"), "配置设备失败。请确认设备状态后重试(-1)") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "GATEWAY_READS"), "5") << run.out;
  EXPECT_EQ(ApLabLine(run.out, "SLEEPS"), "5") << run.out;
  EXPECT_EQ(ApLabCount(run.out, "APLOG"), 0) << run.out;
  EXPECT_EQ(ApLabCount(run.out, "PUT "), 0) << run.out;
}

// The newer flow's connect step in the lab: the phone starts at home and
// joins the camera's access point through a scripted hotspot service, or by
// hand after code 10 where there is none (a desktop).
TEST(WifiConnectApLab, TheSetUpStepsJoinWriteAndAddInEachRun) {
  struct Case {
    const char *args;
    const char *trail;
    int puts;  // answered PUTs
    bool searched;
  } cases[] = {
      {"flow=steps mode=cloud", "1 2 3 4 finish", 1, false},
      {"flow=steps mode=local password=", "2 3 4 5 finish", 1, true},
      {"flow=steps mode=cloud bind=22 answer=add", "ask 2 3 4 5 finish", 1, true},
      {"flow=steps mode=local put=fail-once", "2 3 11 3 4 5 finish", 1, true},
      {"flow=steps mode=local hotspot=none", "2 10 3 4 5 finish", 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    const ApLabRun run = RunApLab(c.args, "home");
    if (run.skipped()) GTEST_SKIP() << "no network namespaces here";
    EXPECT_EQ(ApLabLine(run.out, "PROBE_EXIT"), "0") << run.out;
    EXPECT_EQ(ApLabLine(run.out, "TRAIL"), c.trail) << run.out;
    EXPECT_EQ(ApLabCount(run.out, "APLOG PUT True"), c.puts) << run.out;
    EXPECT_EQ(ApLabCount(run.out, "SEARCH"), c.searched ? 1 : 0) << run.out;
    if (c.searched) {
      EXPECT_EQ(ApLabLine(run.out, "STORED"), "10.78.0.10") << run.out;
    }
    EXPECT_EQ(ApLabLine(run.out, "ROAMED"), "ap") << run.out;
  }
}
