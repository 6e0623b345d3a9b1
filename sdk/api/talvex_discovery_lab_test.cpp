// LAN discovery in network namespaces (tools/discovery_lab.py): the app
// with two LANs, a simulated camera on each (tools/discovery_sim.py, logging
// what reaches it) and the Debian wsdd daemon as an independent reader of
// the probes. The app's side is discovery_lab_probe, through TALVEX_Init,
// TALVEX_Discovery and the discovery callback.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::string &out, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The value of " key=" in a line, up to the next blank.
std::string Field(const std::string &line, const std::string &key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

struct LabRun {
  std::string out;
  bool skipped = false;
};

LabRun RunLab(const std::vector<std::string> &labArgs, const std::vector<std::string> &cmd) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/discovery_lab.py"};
  argv.insert(argv.end(), labArgs.begin(), labArgs.end());
  argv.push_back("--");
  argv.push_back(std::string(TALVEX_BINARY_DIR) + "/sdk/discovery_lab_probe");
  argv.insert(argv.end(), cmd.begin(), cmd.end());
  LabRun run;
  const int status = testsupport::runToEnd(argv, 120s, &run.out);
  run.skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  return run;
}

const char *const kCam1 = R"({"answers": [
  {"on": "Probe", "matches": [{"xaddrs": "http://10.61.1.10:8000/onvif/device_service",
    "scopes": "onvif://www.onvif.org/type/IPC onvif://www.onvif.org/name/cam1 onvif://www.onvif.org/hardware/M-1 onvif://www.onvif.org/serial/S-1"}]},
  {"on": "CorvaneProbe", "element": "CorvaneProbeMatches", "matches": [
    {"xaddrs": "http://10.61.1.10:8000/", "scopes": "onvif://www.onvif.org/name/cam1x onvif://www.onvif.org/type/Net_Video_Recorder"}]}]})";
const char *const kCam2 = R"({"answers": [
  {"relates": "stale", "matches": [{"xaddrs": "http://10.61.2.10/", "scopes": "onvif://www.onvif.org/name/stale"}]},
  {"on": "Probe", "matches": [{"xaddrs": "http://10.9.9.9:8000/onvif/device_service",
    "scopes": "onvif://www.onvif.org/name/cam2"}]}]})";

TEST(TalvexDiscoveryLab, AutoModeProbesEveryAddressOfTheApp) {
  const LabRun run = RunLab({"--cam1", kCam1, "--cam2", kCam2},
                            {"search", "0.0.0.0", "0.0.0.0", "1", "3", "5000"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  const std::string &out = run.out;
  ASSERT_EQ(Lines(out, "RESULT TRUE").size(), 1u) << out;
  ASSERT_EQ(Lines(out, "CLEANUP").size(), 1u) << out;
  const std::vector<std::string> port = Lines(out, "PORT ");
  ASSERT_EQ(port.size(), 1u) << out;
  const std::string localPort = port[0].substr(5);
  EXPECT_EQ(localPort, "3705");  // nothing else holds it in the lab

  // Per address a Probe to the group with TTL 10 and the extension probe to
  // the broadcast address, each from that address and the engine's port,
  // all with one MessageID of mode 6.
  std::set<std::string> ids;
  const struct {
    const char *cam;
    const char *from;
  } lans[] = {{"CAM1 RECV ", "10.61.1.2"}, {"CAM2 RECV ", "10.61.2.2"}};
  for (const auto &lan : lans) {
    const std::vector<std::string> probes = Lines(out, std::string(lan.cam) + "Probe ");
    const std::vector<std::string> corvane = Lines(out, std::string(lan.cam) + "CorvaneProbe ");
    ASSERT_EQ(probes.size(), 1u) << out;
    ASSERT_EQ(corvane.size(), 1u) << out;
    EXPECT_EQ(Field(probes[0], "src"), std::string(lan.from) + ":" + localPort);
    EXPECT_EQ(Field(probes[0], "dst"), "239.255.255.250");
    EXPECT_EQ(Field(probes[0], "ttl"), "10");
    EXPECT_EQ(Field(probes[0], "types"), "dn:NetworkVideoTransmitter");
    EXPECT_EQ(Field(corvane[0], "src"), std::string(lan.from) + ":" + localPort);
    EXPECT_EQ(Field(corvane[0], "dst"), "255.255.255.255");
    EXPECT_EQ(Field(corvane[0], "action"), "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe");
    ids.insert(Field(probes[0], "id"));
    ids.insert(Field(corvane[0], "id"));
  }
  ASSERT_EQ(ids.size(), 1u) << out;
  EXPECT_TRUE(std::regex_match(*ids.begin(),
                               std::regex("urn:uuid:[0-9]+-6-d68a-1dd2-11b2-a105-010203040506")))
      << *ids.begin();

  // wsdd read the same Probe: envelope, MessageID and Types.
  EXPECT_NE(out.find("10.61.1.2:" + localPort + "(eth0) - - \"Probe " + *ids.begin() + " UDP\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("unknown discovery type (dn:NetworkVideoTransmitter) for probe"),
            std::string::npos);

  // The answers reach TALVEX_Discovery's callback as records; the stale one
  // does not.
  std::map<std::string, std::string> records;
  for (const std::string &r : Lines(out, "RECORD ")) records[Field(r, "name")] = r;
  ASSERT_EQ(records.size(), 3u) << out;
  EXPECT_EQ(Field(records["cam1"], "addr"), "10.61.1.10");
  EXPECT_EQ(Field(records["cam1"], "port"), "8000");
  EXPECT_EQ(Field(records["cam1"], "type"), "1");
  EXPECT_EQ(Field(records["cam1"], "model"), "M-1");
  EXPECT_EQ(Field(records["cam1"], "serial"), "S-1");
  EXPECT_EQ(Field(records["cam1x"], "type"), "101");
  EXPECT_EQ(Field(records["cam2"], "addr"), "10.61.2.10");  // the sender, not XAddrs
  EXPECT_EQ(records.count("stale"), 0u);
}

TEST(TalvexDiscoveryLab, TakenPortMovesTheEngineUp) {
  const LabRun run = RunLab({}, {"hold", "3705", "search", "0.0.0.0", "0.0.0.0", "1", "1", "3000"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  EXPECT_EQ(Lines(run.out, "PORT ").size(), 1u) << run.out;
  EXPECT_EQ(Lines(run.out, "PORT 3706").size(), 1u) << run.out;
  EXPECT_EQ(Lines(run.out, "CAM1 RECV Probe src=10.61.1.2:3706 ").size(), 1u) << run.out;
  EXPECT_FALSE(Lines(run.out, "RECORD ").empty()) << run.out;
}

TEST(TalvexDiscoveryLab, TwoProbesWithinOneSecondAreTwoForWsdd) {
  const LabRun run = RunLab({}, {"search", "0.0.0.0", "0.0.0.0", "2", "0", "0"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  const std::vector<std::string> probes = Lines(run.out, "WSDD ");
  std::set<std::string> ids;
  const std::regex seen("\"Probe (urn:uuid:[^ ]+) UDP\"");
  for (const std::string &line : probes) {
    std::smatch m;
    if (std::regex_search(line, m, seen)) ids.insert(m[1].str());
  }
  EXPECT_EQ(ids.size(), 2u) << run.out;
  EXPECT_EQ(run.out.find("known message"), std::string::npos) << run.out;
}

TEST(TalvexDiscoveryLab, RangeGoesInChunksOfFifteenAndOnlyItsRepliesCount) {
  // Every alias answers from itself; the camera's own address answers too,
  // from outside the range.
  const LabRun run = RunLab({"--aliases", "31", "--cam1",
                             R"({"answers": [
         {"matches": [{"xaddrs": "http://10.0.0.1/", "scopes": "onvif://www.onvif.org/name/alias"}]},
         {"from": "10.61.1.10",
          "matches": [{"xaddrs": "http://10.0.0.1/", "scopes": "onvif://www.onvif.org/name/outside"}]}]})"},
                            {"search", "10.61.1.100", "10.61.1.130", "1", "31", "8000"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  const std::vector<std::string> probes = Lines(run.out, "CAM1 RECV Probe ");
  ASSERT_EQ(probes.size(), 31u) << run.out;
  std::vector<size_t> chunks = {1};
  for (size_t i = 1; i < probes.size(); ++i) {
    const long gap = std::stol(Field(probes[i], "t")) - std::stol(Field(probes[i - 1], "t"));
    if (gap >= 100) {
      chunks.push_back(1);
    } else {
      ++chunks.back();
    }
  }
  EXPECT_EQ(chunks, (std::vector<size_t>{15, 15, 1})) << run.out;
  std::set<std::string> from;
  for (const std::string &r : Lines(run.out, "RECORD ")) {
    EXPECT_EQ(Field(r, "name"), "alias") << r;
    from.insert(Field(r, "addr"));
  }
  EXPECT_EQ(from.size(), 31u) << run.out;
  EXPECT_EQ(from.count("10.61.1.100"), 1u);
  EXPECT_EQ(from.count("10.61.1.130"), 1u);
}

TEST(TalvexDiscoveryLab, HundredRepliesArriveWhole) {
  const LabRun run = RunLab(
      {"--cam1",
       R"({"answers": [{"on": "Probe", "count": 100, "matches": [{"xaddrs": "http://10.61.1.10:8080/",
           "scopes": "onvif://www.onvif.org/name/n{i} onvif://www.onvif.org/serial/SN{i} onvif://www.onvif.org/macaddr/00:11:22:33:44:{i} onvif://www.onvif.org/type/FishEyeIPC"}]}]})",
       "--cam2", R"({"answers": []})"},
      {"search", "0.0.0.0", "0.0.0.0", "1", "100", "8000"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  std::set<std::string> names;
  for (const std::string &r : Lines(run.out, "RECORD ")) {
    const std::string name = Field(r, "name");
    ASSERT_EQ(name[0], 'n') << r;
    const std::string i = name.substr(1);
    EXPECT_EQ(Field(r, "serial"), "SN" + i) << r;
    EXPECT_EQ(Field(r, "mac"), "00:11:22:33:44:" + i) << r;
    EXPECT_EQ(Field(r, "type"), "2") << r;
    EXPECT_EQ(Field(r, "port"), "8080") << r;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 100u) << run.out;
}

TEST(TalvexDiscoveryLab, OnvifLoginWithoutPortProbesTheDevice) {
  const struct {
    const char *address;
    const char *line;
  } cases[] = {
      // The answer's XAddrs host becomes the login address; port and path stay.
      {"10.61.2.10", "ONVIF 0 http://10.61.2.10:8000/onvif/device_service"},
      // wsdd answers no camera probe.
      {"10.61.1.20", "ONVIF 11202 "},
  };
  for (const auto &c : cases) {
    const LabRun run = RunLab({"--cam2", kCam2}, {"onvif", c.address});
    if (run.skipped) GTEST_SKIP() << "no network namespaces here";
    EXPECT_EQ(Lines(run.out, c.line).size(), 1u) << run.out;
    if (std::string(c.address) == "10.61.2.10") {
      const std::vector<std::string> probes = Lines(run.out, "CAM2 RECV Probe ");
      ASSERT_EQ(probes.size(), 1u) << run.out;
      EXPECT_EQ(Field(probes[0], "dst"), "10.61.2.10");
      EXPECT_EQ(Field(probes[0], "src"), "10.61.2.2:3702");
    }
  }
}

// The whole login on port 0: the probe's answer names the simulated ONVIF
// device, which the login then reaches on the probed host.
TEST(TalvexDiscoveryLab, OnvifLoginOnPortZeroReachesTheProbedDevice) {
  const LabRun run =
      RunLab({"--cam2", kCam2, "--onvif-sim"}, {"login", "10.61.2.10", "admin", "Sim-Pass-2024"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  EXPECT_EQ(Lines(run.out, "LOGIN TRUE ").size(), 1u) << run.out;
  EXPECT_EQ(Lines(run.out, "CAM2 RECV Probe ").size(), 1u) << run.out;
  EXPECT_FALSE(Lines(run.out, "CLEANUP").empty()) << run.out;
  // The device answering the login ran on the probed host only.
  EXPECT_EQ(Lines(run.out, "ONVIF PORT 8000").size(), 1u) << run.out;
}

}  // namespace
