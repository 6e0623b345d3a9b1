// The LAN search in the discovery lab (tools/discovery_lab.py): devices
// simulated by tools/discovery_sim.py on two LANs, each answering the
// multicast probe with its scopes and the maker's broadcast probe with its
// activation code and cloud account, and the app's side, lan_search_lab,
// printing each list the real ZQLocalDeviceAutoSearchUtil delivers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> LabLines(const std::string &out, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::string LabField(const std::string &line, const std::string &key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

// The lists in output order: each the "DEVICE" lines after its "LIST".
struct LabList {
  std::string type;
  std::vector<std::string> devices;
  std::string at(const std::string &ip) const {
    for (const std::string &d : devices)
      if (LabField(d, "ip") == ip) return d;
    return "";
  }
  std::vector<std::string> ips() const {
    std::vector<std::string> out;
    for (const std::string &d : devices) out.push_back(LabField(d, "ip"));
    return out;
  }
};

std::vector<LabList> LabLists(const std::string &out) {
  std::vector<LabList> lists;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("LIST ", 0) == 0) lists.push_back({LabField(line, "type"), {}});
    if (line.rfind("DEVICE ", 0) == 0 && !lists.empty()) lists.back().devices.push_back(line);
  }
  return lists;
}

struct LabRunResult {
  std::string out;
  bool skipped = false;
};

LabRunResult RunSearchLab(const std::vector<std::string> &labArgs,
                          const std::vector<std::string> &steps) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/discovery_lab.py"};
  argv.insert(argv.end(), labArgs.begin(), labArgs.end());
  argv.push_back("--");
  argv.push_back(std::string(TALVEX_BINARY_DIR) + "/app/devices/lan_search_lab");
  argv.insert(argv.end(), steps.begin(), steps.end());
  LabRunResult run;
  const int status = testsupport::runToEnd(argv, 120s, &run.out);
  run.skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  return run;
}

const std::string kBase = "onvif://www.onvif.org";

// One device's two halves, from its own address.
std::string Halves(const std::string &from, const std::string &type, const std::string &serial,
                   const std::string &extension, int port = 80, int delayMs = 0) {
  const std::string xaddrs =
      "http://" + from + ":" + std::to_string(port) + "/onvif/device_service";
  std::string delay = delayMs ? ", \"delay_ms\": " + std::to_string(delayMs) : "";
  std::string out = R"({"on": "Probe", "from": ")" + from + "\"" + delay +
                    R"(, "matches": [{"xaddrs": ")" + xaddrs + R"(", "scopes": ")" + kBase +
                    "/type/" + type + " " + kBase + "/serial/" + serial + " " + kBase +
                    "/hardware/M-" + type + R"("}]})";
  if (!extension.empty()) {
    out += R"(, {"on": "CorvaneProbe", "element": "CorvaneProbeMatches", "from": ")" + from + "\"" +
           delay + R"(, "matches": [{"xaddrs": ")" + xaddrs + R"(", "scopes": ")" + kBase +
           "/type/" + type + " " + extension + R"("}]})";
  }
  return out;
}

std::string Code(const std::string &code) { return kBase + "/ActiveCode/" + code; }
std::string Cloud(const std::string &user) { return kBase + "/CloudUserName/" + user; }

// cam1 with its aliases: a camera (the ZEZE device behind it with
// --zeze-sim), recorders new, bound, code-less and late, a backup recorder,
// a silent alias and a malformed answer; cam2 a platform on the other LAN.
std::string Cam1Table() {
  return "{\"answers\": [" + Halves("10.61.1.10", "IPC", "CAM-1", Code("IPC-CODE"), 8080) + ", " +
         Halves("10.61.1.100", "Net_Video_Recorder", "NVR-100", Code("NVR-CODE-100")) + ", " +
         Halves("10.61.1.101", "Net_Video_Recorder", "NVR-101",
                Code("NVR-CODE-101") + " " + Cloud("owner@example.com")) +
         ", " + Halves("10.61.1.102", "Net_Video_Recorder_Backup", "BAK-102", Code("BAK-CODE")) +
         ", " + Halves("10.61.1.103", "Net_Video_Recorder", "NVR-103", "") + ", " +
         Halves("10.61.1.9", "Net_Video_Recorder", "NVR-9", Code("NVR-CODE-9"), 80, 1200) +
         R"(, {"from": "10.61.1.105", "raw": "<s:Envelope><s:Body><d:ProbeMatches>"}]})";
}

std::string Cam2Table() {
  return "{\"answers\": [" + Halves("10.61.2.10", "Network_VMS", "VMS-1", Code("VMS-CODE")) + "]}";
}

TEST(LocalDeviceAutoSearchLab, AllDevicesAndLaunchSearchOverTheLab) {
  const LabRunResult run = RunSearchLab({"--aliases", "10", "--extra-alias", "10.61.1.9", "--cam1",
                                         Cam1Table(), "--cam2", Cam2Table(), "--zeze-sim"},
                                        {"type:2", "type:3", "add:10.61.1.10:8080:admin:admin123",
                                         "add:10.61.1.100:80:admin:wrong", "type:2", "both:2:3"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  const std::vector<LabList> lists = LabLists(run.out);
  ASSERT_EQ(lists.size(), 5u) << run.out;

  // Type 2: every answering device once, in address order, each with the
  // code and account of its extension answer; the malformed and the silent
  // alias are not there.
  const LabList &all = lists[0];
  EXPECT_EQ(all.type, "2");
  EXPECT_EQ(all.ips(),
            (std::vector<std::string>{"10.61.1.9", "10.61.1.10", "10.61.1.100", "10.61.1.101",
                                      "10.61.1.102", "10.61.1.103", "10.61.2.10"}))
      << run.out;
  EXPECT_EQ(LabField(all.at("10.61.1.10"), "category"), "IPC");
  EXPECT_EQ(LabField(all.at("10.61.1.10"), "port"), "8080");
  EXPECT_EQ(LabField(all.at("10.61.1.10"), "code"), "IPC-CODE");
  EXPECT_EQ(LabField(all.at("10.61.1.10"), "sn"), "CAM-1");
  EXPECT_EQ(LabField(all.at("10.61.1.10"), "add"), "0");
  EXPECT_EQ(LabField(all.at("10.61.1.101"), "cloud"), "owner@example.com");
  EXPECT_EQ(LabField(all.at("10.61.1.101"), "code"), "NVR-CODE-101");
  EXPECT_EQ(LabField(all.at("10.61.1.102"), "name"), "10.61.1.102()");
  EXPECT_EQ(LabField(all.at("10.61.1.103"), "code"), "-");
  EXPECT_EQ(LabField(all.at("10.61.2.10"), "name"), "10.61.2.10(VMS)");
  EXPECT_EQ(LabField(all.at("10.61.1.9"), "code"), "NVR-CODE-9");  // late, still in the pass

  // Type 3: the unbound recorders and platforms with a code only.
  EXPECT_EQ(lists[1].type, "3");
  EXPECT_EQ(lists[1].ips(), (std::vector<std::string>{"10.61.1.9", "10.61.1.100", "10.61.2.10"}))
      << run.out;

  // The camera added for real through its ZEZE device; the wrong password
  // adds nothing. The next list marks it, the launch search hides nothing
  // more (a camera never shows there).
  EXPECT_EQ(LabLines(run.out, "ADD TRUE 10.61.1.10").size(), 1u) << run.out;
  EXPECT_EQ(LabLines(run.out, "ADD FALSE").size(), 1u) << run.out;
  EXPECT_FALSE(LabLines(run.out, "ZEZE ").empty()) << run.out;
  EXPECT_EQ(LabField(lists[2].at("10.61.1.10"), "add"), "1") << run.out;
  EXPECT_EQ(LabField(lists[2].at("10.61.1.100"), "add"), "0") << run.out;

  // Two searches started at once run one after the other: each probes only
  // once the one before has delivered.
  std::vector<std::string> order;
  std::istringstream in(run.out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PROBE ", 0) == 0) order.push_back("P");
    if (line.rfind("LIST ", 0) == 0) order.push_back("L");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"P", "L", "P", "L", "P", "L", "P", "L", "P", "L"}))
      << run.out;
  std::set<std::string> types = {lists[3].type, lists[4].type};
  EXPECT_EQ(types, (std::set<std::string>{"2", "3"}));
  const LabList &second2 = lists[3].type == "2" ? lists[3] : lists[4];
  const LabList &second3 = lists[3].type == "3" ? lists[3] : lists[4];
  EXPECT_EQ(second2.devices.size(), 7u) << run.out;
  EXPECT_EQ(second3.ips(), (std::vector<std::string>{"10.61.1.9", "10.61.1.100", "10.61.2.10"}));
}

TEST(LocalDeviceAutoSearchLab, CameraSearchEndsOnItsCodesPassElseAfterEleven) {
  // Passes of 400 ms; the camera comes up at the third probe and answers
  // it 100 ms late.
  std::string halves = Halves("10.61.1.10", "IPC", "CAM-1", Code("WIFI-CODE"), 80, 100);
  for (size_t at = halves.find("\"on\""); at != std::string::npos;
       at = halves.find("\"on\"", at + 1)) {
    halves.insert(at, "\"from_probe\": 3, ");
    at += 17;
  }
  const std::string cam1 = "{\"answers\": [" + halves + "]}";
  const LabRunResult run =
      RunSearchLab({"--cam1", cam1, "--cam2", R"({"answers": []})"},
                   {"--pass-ms", "400", "type:0:WIFI-CODE", "type:0:OTHER-CODE"});
  if (run.skipped) GTEST_SKIP() << "no network namespaces here";
  const std::vector<LabList> lists = LabLists(run.out);
  ASSERT_EQ(lists.size(), 2u) << run.out;
  EXPECT_EQ(lists[0].ips(), (std::vector<std::string>{"10.61.1.10"})) << run.out;
  EXPECT_EQ(LabField(lists[0].devices[0], "name"), "-");
  EXPECT_TRUE(lists[1].devices.empty()) << run.out;
  // Probes before each list: the found camera's three, then all eleven.
  std::vector<int> probes(1, 0);
  std::istringstream in(run.out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PROBE ", 0) == 0) ++probes.back();
    if (line.rfind("LIST ", 0) == 0) probes.push_back(0);
  }
  EXPECT_EQ(probes, (std::vector<int>{3, 11, 0})) << run.out;
}

}  // namespace
