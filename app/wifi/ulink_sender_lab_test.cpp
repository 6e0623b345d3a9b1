// The multicast sender on the air of the Wi-Fi lab (tools/wifi_lab.py): the
// probe ulink_lab_probe sends blocks through the real UDP sink from the
// phone namespace, and tools/ulink_receiver.py reads the frames on the far
// end of the phone's wl0. The phone's multicast route points at its wired
// eth0, so a datagram arrives on the air only when the socket names the
// Wi-Fi interface.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> UlinkLabLines(const std::string &out, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

std::string UlinkLabField(const std::string &line, const std::string &key) {
  const std::string padded = " " + line;
  const size_t at = padded.find(" " + key + "=");
  if (at == std::string::npos) return "<none>";
  const size_t from = at + key.size() + 2;
  return padded.substr(from, padded.find(' ', from) - from);
}

// The CYCLE lines' addresses by the block's header.
std::map<std::string, std::vector<std::string>> UlinkLabCycles(const std::string &out) {
  std::map<std::string, std::vector<std::string>> cycles;
  for (const std::string &line : UlinkLabLines(out, "RECEIVER CYCLE ")) {
    const std::string addresses = line.substr(line.find(' ') + 1);
    cycles[addresses.substr(0, addresses.find(' '))].push_back(addresses);
  }
  return cycles;
}

const std::string kProbe = std::string(TALVEX_BINARY_DIR) + "/app/wifi/ulink_lab_probe";
const std::string kLab = std::string(TALVEX_SOURCE_DIR) + "/tools/wifi_lab.py";

}  // namespace

TEST(UlinkSenderLab, BlocksArriveOnTheAirAsSentAndNothingFollowsTheStop) {
  struct Block {
    std::string hex;
    int cycles;
    int datagramsPerCycle;
  } blocks[] = {
      {"414243", 20, 3},
      {"00ff", 20, 2},
      // A 4-character network without a password, and with "12345678".
      {"010304776966690000", 5, 6},
      {"0103047769666908313233343536373800", 5, 10},
  };
  std::string script = kProbe + " info; ";
  for (const Block &b : blocks)
    script += kProbe + " " + b.hex + " " + std::to_string(b.cycles) + "; ";
  // Off the Wi-Fi: refused, nothing on the air.
  script += "/usr/bin/python3 " + kLab + " ctl join none; " + kProbe + " 414243 5; " + kProbe +
            " info; /usr/bin/python3 " + kLab + " ctl join ap; " + kProbe + " info";
  std::string out;
  const int status = testsupport::runToEnd({"/usr/bin/python3", kLab, "--join", "home", "--do",
                                            "start receiver", "--", "/bin/sh", "-c", script},
                                           120s, &out);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespaces here";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  EXPECT_EQ(
      UlinkLabLines(out, "RESULT "),
      (std::vector<std::string>{"Started", "Started", "Started", "Started", "NoWiFiInterface"}))
      << out;
  // The lab's joins reach the Wi-Fi information tool as they happen.
  EXPECT_EQ(UlinkLabLines(out, "WIFI "),
            (std::vector<std::string>{
                "ssid=TalvexHome ip=10.78.0.100 gateway=10.78.0.1", "ssid=- ip=- gateway=0.0.0.0",
                "ssid=IPCWiFiABCDEFGHJKLMNPQRSTUVWXYZ2 ip=10.77.0.100 gateway=10.77.0.1"}))
      << out;
  const std::vector<std::string> sent = UlinkLabLines(out, "SENT ");
  ASSERT_EQ(sent.size(), 4u) << out;
  int cycles = 0, datagrams = 0;
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(blocks[i].hex);
    const int total = std::stoi(UlinkLabField(sent[i], "cycles"));
    const int atStop = std::stoi(UlinkLabField(sent[i], "at_stop"));
    // The cycle running at the stop is completed, no other.
    EXPECT_GE(atStop, blocks[i].cycles);
    EXPECT_LE(total - atStop, 1);
    cycles += total;
    datagrams += total * blocks[i].datagramsPerCycle;
    std::cout << "sent " << blocks[i].hex << ": " << sent[i] << "\n";
  }

  // Every cycle heard whole, no more than were sent: none after a stop.
  const std::vector<std::string> summary = UlinkLabLines(out, "RECEIVER SUMMARY ");
  ASSERT_EQ(summary.size(), 1u) << out;
  EXPECT_EQ(UlinkLabField(summary[0], "cycles"), std::to_string(cycles)) << out;
  EXPECT_EQ(UlinkLabField(summary[0], "datagrams"), std::to_string(datagrams)) << out;
  EXPECT_EQ(UlinkLabField(summary[0], "broken"), "0");
  EXPECT_EQ(UlinkLabField(summary[0], "badcheck"), "0");
  EXPECT_EQ(UlinkLabField(summary[0], "ttl"), "1");
  EXPECT_EQ(UlinkLabField(summary[0], "payload"), "78");  // "x"
  EXPECT_EQ(UlinkLabField(summary[0], "port"), "14340");

  const auto byHeader = UlinkLabCycles(out);
  const std::map<std::string, std::string> expected = {
      {"239.0.3.64", "239.0.3.64 239.1.65.66 239.2.67.0"},
      {"239.0.2.255", "239.0.2.255 239.1.0.255"},
      {"239.0.9.23", "239.0.9.23 239.1.1.3 239.2.4.119 239.3.105.102 239.4.105.0 239.5.0.0"},
      {"239.0.17.23",
       "239.0.17.23 239.1.1.3 239.2.4.119 239.3.105.102 239.4.105.8 239.5.49.50 239.6.51.52 "
       "239.7.53.54 239.8.55.56 239.9.0.0"},
  };
  ASSERT_EQ(byHeader.size(), expected.size()) << out;
  for (const auto &[header, addresses] : expected) {
    SCOPED_TRACE(header);
    ASSERT_EQ(byHeader.count(header), 1u) << out;
    EXPECT_EQ(byHeader.at(header), std::vector<std::string>(3, addresses));
  }
  EXPECT_EQ(UlinkLabLines(out, "RECEIVER CONFIG "),
            (std::vector<std::string>{"name=wifi password=", "name=wifi password=12345678"}));
  const std::vector<std::string> rates = UlinkLabLines(out, "RECEIVER RATE ");
  ASSERT_EQ(rates.size(), 4u) << out;
  for (const std::string &rate : rates) {
    EXPECT_GT(std::stod(UlinkLabField(rate, "rate")), 0.0) << rate;
    std::cout << "heard " << rate << "\n";
  }
}

TEST(UlinkSenderLab, TheProbeRefusesToSendOutsideTheLab) {
  std::string out;
  const int status = testsupport::runToEnd({kProbe, "414243", "1"}, 30s, &out);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 3) << out;
  EXPECT_NE(out.find("REFUSED"), std::string::npos) << out;
  EXPECT_EQ(out.find("RESULT"), std::string::npos) << out;
}

// The desktop's reader on the lab phone's "wl0": the addresses from the
// kernel and the gateway of wl0's own default route, whichever network it
// joined; a default route over the wired link added later changes nothing.
TEST(UlinkSenderLab, TheDesktopReaderTakesTheWifiInterfacesOwnDefaultRoute) {
  const std::string ctl = "/usr/bin/python3 " + kLab + " ctl join ";
  const std::string probe = kProbe + " desktop; ";
  const std::string script = "export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus; " + probe +
                             ctl + "none; " + probe + ctl + "home; " + probe +
                             "ip route append default via 10.79.0.1 dev eth0; " + probe;
  std::string out;
  const int status = testsupport::runToEnd(
      {"/usr/bin/python3", kLab, "--join", "ap", "--", "/bin/sh", "-c", script}, 120s, &out);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespaces here";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(UlinkLabLines(out, "DESKTOP "),
            (std::vector<std::string>{
                "ip=10.77.0.100 netmask=255.255.255.0 gateway=10.77.0.1",
                "ip=- netmask=- gateway=0.0.0.0",
                "ip=10.78.0.100 netmask=255.255.255.0 gateway=10.78.0.1",
                "ip=10.78.0.100 netmask=255.255.255.0 gateway=10.78.0.1",
            }))
      << out;
}
