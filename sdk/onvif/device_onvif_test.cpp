// The device service object against tools/onvif_sim.py: addresses, identity,
// scopes, protocols, network, time, backup and relay outputs.
#include "sdk/onvif/device_onvif.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "sdk/onvif/onvif_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A JSON string literal of `text` (quotes and backslashes escaped).
std::string jsonText(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class OnvifDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    device_.setLoginInfo(sim_->loginInfo());
    device_.setDevUrl(sim_->url("/onvif/device_service"));
  }
  // The reply content of `op` replaced by `xml`.
  void reply(const std::string &op, const std::string &xml) {
    sim_->config("{\"replies\": {\"" + op + "\": " + jsonText(xml) + "}}");
  }
  std::string reported(const std::string &path) const {
    return "http://127.0.0.3:" + std::to_string(sim_->port) + path;
  }
  static OnvifSim *sim_;
  CDeviceOnvif device_;
};
OnvifSim *OnvifDevice::sim_ = nullptr;

// ---- addresses ------------------------------------------------------------

TEST_F(OnvifDevice, CapabilitiesGiveTheServiceAddresses) {
  ASSERT_EQ(device_.getCapabilities(), 0);
  EXPECT_EQ(device_.getMediaUrl(), reported("/onvif/media_service"));
  EXPECT_EQ(device_.getPTZUrl(), reported("/onvif/ptz_service"));
  EXPECT_EQ(device_.getEventsUrl(), reported("/onvif/event_service"));
  EXPECT_EQ(device_.getImagingUrl(), reported("/onvif/imaging_service"));
  EXPECT_EQ(device_.getAnalysisUrl(), reported("/onvif/analytics_service"));
  EXPECT_EQ(device_.getSearchUrl(), reported("/onvif/search_service"));
  EXPECT_EQ(device_.getReplayUrl(), reported("/onvif/replay_service"));
  EXPECT_EQ(device_.getDeviceIOUrl(), reported("/onvif/deviceio_service"));
  EXPECT_EQ(device_.getTalvexPlusUrl(), reported("/onvif/plus"));
  EXPECT_EQ(device_.getDisplayUrl(), "");
  EXPECT_EQ(device_.getReceiverUrl(), "");
}

TEST_F(OnvifDevice, ExtensionAddressIsCutInThePathOnly) {
  const struct {
    const char *media;
    const char *plus;
  } cases[] = {
      {"http://10.0.0.5/onvif/media_service", "http://10.0.0.5/onvif/plus"},
      // "media" in the host name is never where the cut falls.
      {"http://media.cam.example:8080/onvif/media_service",
       "http://media.cam.example:8080/onvif/plus"},
      // Only the lower-case word in the path counts: the previous address stays.
      {"http://10.0.0.5/onvif/Media", "http://media.cam.example:8080/onvif/plus"},
      {"http://mediahost/onvif/Media", "http://media.cam.example:8080/onvif/plus"},
  };
  for (const auto &c : cases) {
    reply("GetCapabilities", std::string("<tds:Capabilities><tt:Media><tt:XAddr>") + c.media +
                                 "</tt:XAddr></tt:Media></tds:Capabilities>");
    ASSERT_EQ(device_.getCapabilities(), 0) << c.media;
    EXPECT_EQ(device_.getMediaUrl(), c.media);
    EXPECT_EQ(device_.getTalvexPlusUrl(), c.plus) << c.media;
  }
}

// A camera with only Media2 names no Media: the other addresses are taken
// and the media address stays empty. A reply without capabilities is none.
TEST_F(OnvifDevice, CapabilitiesWithoutMediaKeepTheOthers) {
  reply("GetCapabilities",
        "<tds:Capabilities><tt:PTZ><tt:XAddr>http://x/ptz</tt:XAddr></tt:PTZ></tds:Capabilities>");
  EXPECT_EQ(device_.getCapabilities(), 0);
  EXPECT_EQ(device_.getPTZUrl(), "http://x/ptz");
  EXPECT_EQ(device_.getMediaUrl(), "");
  EXPECT_EQ(device_.getTalvexPlusUrl(), "");
  reply("GetCapabilities", "");
  EXPECT_EQ(device_.getCapabilities(), -1);
}

TEST_F(OnvifDevice, FixedAddressTableUsesTheLoginAddress) {
  CLoginInfo login = sim_->loginInfo();
  login.m_strServerIP = "192.168.1.20";
  login.m_dwPort = 80;
  device_.setLoginInfo(login);
  EXPECT_EQ(device_.buildServiceUrls(), 0);
  EXPECT_EQ(device_.getImagingUrl(), "http://192.168.1.20:80/onvif/imaging");
  EXPECT_EQ(device_.getEventsUrl(), "http://192.168.1.20:80/onvif/event");
  EXPECT_EQ(device_.getMediaUrl(), "http://192.168.1.20:80/onvif/media");
  EXPECT_EQ(device_.getTalvexPlusUrl(), "http://192.168.1.20:80/onvif/plus");
  EXPECT_EQ(device_.getDisplayUrl(), "");
  EXPECT_EQ(device_.getMedia2Url(), "");

  // An IPv6 camera's addresses keep their brackets; a long name is kept whole.
  login.m_strServerIP = "fe80::1";
  device_.setLoginInfo(login);
  EXPECT_EQ(device_.buildServiceUrls(), 0);
  EXPECT_EQ(device_.getMediaUrl(), "http://[fe80::1]:80/onvif/media");
  const std::string longName(120, 'c');
  login.m_strServerIP = longName + ".example";
  device_.setLoginInfo(login);
  EXPECT_EQ(device_.buildServiceUrls(), 0);
  EXPECT_EQ(device_.getAnalysisUrl(), "http://" + longName + ".example:80/onvif/analytics");
}

TEST_F(OnvifDevice, Media2AddressFromTheServiceList) {
  std::string media2;
  ASSERT_EQ(device_.getMedia2Service(media2), 0);
  EXPECT_EQ(media2, reported("/onvif/media2_service"));
  EXPECT_EQ(device_.getMedia2Url(), media2);

  const std::string ns = "http://www.onvif.org/ver20/media/wsdl";
  reply("GetServices", "<tds:Service><tds:Namespace>" + ns +
                           "</tds:Namespace><tds:XAddr>http://a/1</tds:XAddr></tds:Service>"
                           "<tds:Service><tds:Namespace>" +
                           ns + "</tds:Namespace><tds:XAddr>http://a/2</tds:XAddr></tds:Service>");
  ASSERT_EQ(device_.getMedia2Service(media2), 0);
  EXPECT_EQ(media2, "http://a/2");
  reply("GetServices", "");
  EXPECT_EQ(device_.getMedia2Service(media2), -1);
}

// ---- identity, scopes, protocols, reboot --------------------------------

TEST_F(OnvifDevice, DeviceInfoKeepsFieldsTheReplyLacks) {
  reply("GetDeviceInformation",
        "<tds:Manufacturer>M</tds:Manufacturer><tds:Model>X</tds:Model>"
        "<tds:FirmwareVersion>F</tds:FirmwareVersion><tds:HardwareId>H</tds:HardwareId>");
  COnvifDeviceInfo info;
  info.serialNumber = "kept";
  ASSERT_EQ(device_.getDeviceInfo(info), 0);
  EXPECT_EQ(info.manufacturer, "M");
  EXPECT_EQ(info.model, "X");
  EXPECT_EQ(info.firmwareVersion, "F");
  EXPECT_EQ(info.hardwareId, "H");
  EXPECT_EQ(info.serialNumber, "kept");
}

TEST_F(OnvifDevice, ScopesAppendAndRecordTheLocalAddress) {
  std::vector<std::string> scopes;
  ASSERT_EQ(device_.getScopes(scopes), 0);
  ASSERT_EQ(device_.getScopes(scopes), 0);
  ASSERT_EQ(scopes.size(), 6u);
  EXPECT_EQ(scopes[1], "onvif://www.onvif.org/name/Front Door");
  EXPECT_EQ(scopes[4], scopes[1]);
  EXPECT_EQ(device_.getLocalIP(), "127.0.0.1");

  // A failing call keeps the address learnt before.
  sim_->config(R"({"faults": {"GetScopes": "NotAuthorized"}})");
  EXPECT_EQ(device_.getScopes(scopes), 11201);
  EXPECT_EQ(scopes.size(), 6u);
  EXPECT_EQ(device_.getLocalIP(), "127.0.0.1");
}

TEST_F(OnvifDevice, LocalAddressOverIPv6) {
  OnvifSim sim6;
  if (!sim6.start("::1")) GTEST_SKIP() << "no IPv6 loopback";
  CDeviceOnvif device;
  device.setLoginInfo(sim6.loginInfo());
  device.setDevUrl(sim6.url("/onvif/device_service"));
  std::vector<std::string> scopes;
  ASSERT_EQ(device.getScopes(scopes), 0);
  EXPECT_EQ(device.getLocalIP(), "::1");
}

TEST_F(OnvifDevice, RenamingKeepsEveryOtherConfigurableScope) {
  ASSERT_EQ(device_.modifyDeviceName("Back Yard"), 0);
  const std::string body = sim_->lastBody("SetScopes");
  EXPECT_NE(body.find("onvif://www.onvif.org/name/Back Yard"), std::string::npos) << body;
  EXPECT_NE(body.find("onvif://www.onvif.org/location/porch"), std::string::npos) << body;
  EXPECT_EQ(body.find("Front Door"), std::string::npos) << body;
  EXPECT_EQ(body.find("type/video_encoder"), std::string::npos) << body;
  std::vector<std::string> scopes;
  ASSERT_EQ(device_.getScopes(scopes), 0);
  EXPECT_EQ(scopes.size(), 3u);
}

TEST_F(OnvifDevice, ProtocolsReadFirstPortAndKeepPortless) {
  reply("GetNetworkProtocols",
        "<tds:NetworkProtocols><tt:Name>HTTPS</tt:Name><tt:Enabled>true</tt:Enabled>"
        "<tt:Port>443</tt:Port><tt:Port>8443</tt:Port></tds:NetworkProtocols>"
        "<tds:NetworkProtocols><tt:Name>RTSP</tt:Name><tt:Enabled>false</tt:Enabled>"
        "</tds:NetworkProtocols>");
  std::list<COnvifProtocols> protocols(1);
  ASSERT_EQ(device_.getNetworkProtocols(protocols), 0);
  ASSERT_EQ(protocols.size(), 3u);
  auto it = std::next(protocols.begin());
  EXPECT_EQ(it->protocolType, 1);
  EXPECT_EQ(it->enabled, 1);
  EXPECT_EQ(it->port, 443);
  ++it;
  EXPECT_EQ(it->protocolType, 2);
  EXPECT_EQ(it->enabled, 0);
  EXPECT_EQ(it->port, 0);
}

TEST_F(OnvifDevice, SetProtocolsSendsOnePortEachAndOneExtension) {
  std::list<COnvifProtocols> protocols = {{0, 1, 80}, {1, 0, 443}, {2, 1, 554}};
  ASSERT_EQ(device_.setNetworkProtocols(protocols), 0);
  const std::string body = sim_->lastBody("SetNetworkProtocols");
  size_t count = 0;
  for (size_t at = body.find("<tt:Port>"); at != std::string::npos;
       at = body.find("<tt:Port>", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3u) << body;
  EXPECT_NE(body.find("<tt:Port>554</tt:Port>"), std::string::npos) << body;
  // Only the first protocol carries the (empty) extension element.
  EXPECT_NE(body.find("<tt:Extension"), std::string::npos) << body;
  EXPECT_EQ(body.find("<tt:Extension"), body.rfind("<tt:Extension")) << body;
  std::list<COnvifProtocols> read;
  ASSERT_EQ(device_.getNetworkProtocols(read), 0);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read.back().port, 554);
  EXPECT_EQ(device_.setNetworkProtocols({}), 102);
}

TEST_F(OnvifDevice, RebootNeedsAMessage) {
  std::string message = "before";
  ASSERT_EQ(device_.reboot(message), 0);
  EXPECT_EQ(message, "Rebooting in 30 seconds");
  reply("SystemReboot", "");
  message = "before";
  EXPECT_EQ(device_.reboot(message), -1);
  EXPECT_EQ(message, "before");
}

// ---- firmware upgrade, recording summary --------------------------------

TEST_F(OnvifDevice, UpgradeDurationsInMilliseconds) {
  COnvifUpgradeInfo info;
  ASSERT_EQ(device_.startFirmwareUpgrade(info), 0);
  EXPECT_EQ(info.uploadUrl, reported("/onvif/upload"));
  EXPECT_EQ(info.uploadDelayMs, 5000);
  EXPECT_EQ(info.expectedDownTimeMs, 90000);

  reply("StartFirmwareUpgrade", "<tds:UploadUri>http://u</tds:UploadUri>");
  ASSERT_EQ(device_.startFirmwareUpgrade(info), 0);
  EXPECT_EQ(info.uploadDelayMs, 0);
  EXPECT_EQ(info.expectedDownTimeMs, 0);

  reply("StartFirmwareUpgrade", "<tds:UploadDelay>PT2M</tds:UploadDelay>");
  info.uploadDelayMs = 7;
  EXPECT_EQ(device_.startFirmwareUpgrade(info), -1);
  EXPECT_EQ(info.uploadDelayMs, 7);
}

TEST_F(OnvifDevice, RecordingSummaryGoesToTheDeviceAddress) {
  int32_t count = -5;
  ASSERT_EQ(device_.getRecordingSummary(count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(sim_->journal().back().op, "GetRecordingSummary");
  reply("GetRecordingSummary", "");
  EXPECT_EQ(device_.getRecordingSummary(count), -1);
  EXPECT_EQ(count, 4);
}

// ---- network --------------------------------------------------------------

TEST_F(OnvifDevice, NetworkInterfaceWithGateway) {
  COnvifNetworkInfo info;
  ASSERT_EQ(device_.getNetworkInterfaces(info), 0);
  EXPECT_EQ(info.token, "eth0");
  EXPECT_EQ(info.ipAddress, "192.168.1.64");
  EXPECT_EQ(info.prefixLength, 24);
  EXPECT_EQ(info.mtu, 1500);
  EXPECT_EQ(info.macAddress, "00:11:22:33:44:55");
  EXPECT_EQ(info.gateway, "192.168.1.1");
  EXPECT_FALSE(info.dhcp);

  // A manual address wins over the DHCP one.
  reply("GetNetworkInterfaces",
        "<tds:NetworkInterfaces token=\"a\"><tt:Enabled>true</tt:Enabled><tt:IPv4>"
        "<tt:Enabled>true</tt:Enabled><tt:Config><tt:Manual><tt:Address>10.0.0.2</tt:Address>"
        "<tt:PrefixLength>8</tt:PrefixLength></tt:Manual><tt:FromDHCP><tt:Address>10.9.9.9"
        "</tt:Address><tt:PrefixLength>16</tt:PrefixLength></tt:FromDHCP><tt:DHCP>true</tt:DHCP>"
        "</tt:Config></tt:IPv4></tds:NetworkInterfaces>"
        "<tds:NetworkInterfaces token=\"b\"><tt:Enabled>true</tt:Enabled></tds:NetworkInterfaces>");
  reply("GetNetworkDefaultGateway", "<tds:NetworkGateway/>");
  COnvifNetworkInfo second;
  ASSERT_EQ(device_.getNetworkInterfaces(second), 0);
  EXPECT_EQ(second.token, "a");
  EXPECT_EQ(second.ipAddress, "10.0.0.2");
  EXPECT_EQ(second.prefixLength, 8);
  EXPECT_TRUE(second.dhcp);
  EXPECT_EQ(second.gateway, "");
}

TEST_F(OnvifDevice, SetNetworkSendsTheWantedValuesAndTheGatewayElement) {
  COnvifNetworkInfo wanted;
  wanted.ipAddress = "192.168.7.9";
  wanted.prefixLength = 24;
  wanted.mtu = 1400;
  wanted.gateway = "192.168.7.1";
  wanted.token = "ignored";
  ASSERT_EQ(device_.setNetworkInterfaces(wanted), 0);
  std::string body = sim_->lastBody("SetNetworkInterfaces");
  EXPECT_NE(body.find(">eth0<"), std::string::npos) << body;
  EXPECT_NE(body.find(">192.168.7.9<"), std::string::npos) << body;
  EXPECT_NE(body.find(">1400<"), std::string::npos) << body;
  EXPECT_NE(body.find("IPv4NetworkGateway>192.168.7.1<"), std::string::npos) << body;

  wanted.dhcp = true;
  ASSERT_EQ(device_.setNetworkInterfaces(wanted), 0);
  body = sim_->lastBody("SetNetworkInterfaces");
  EXPECT_NE(body.find(">192.168.1.64<"), std::string::npos) << body;
  EXPECT_NE(body.find("IPv4NetworkGateway>192.168.1.1<"), std::string::npos) << body;
  EXPECT_NE(body.find("DHCP>true<"), std::string::npos) << body;

  sim_->config(R"({"faults": {"GetNetworkDefaultGateway": "InvalidArgVal"}})");
  const size_t before = sim_->journal().size();
  EXPECT_EQ(device_.setNetworkInterfaces(wanted), 102);
  const auto journal = sim_->journal();
  EXPECT_EQ(journal.size(), before + 2);
  EXPECT_NE(journal.back().op, "SetNetworkInterfaces");
}

// ---- time and NTP -----------------------------------------------------------

TEST_F(OnvifDevice, SystemTimeIsAskedWithoutToken) {
  COnvifSystemTimeInfo info;
  ASSERT_EQ(device_.getSystemTime(info), 0);
  EXPECT_EQ(info.dateTimeType, 1);
  EXPECT_EQ(info.timeZone, "CST-8");
  EXPECT_GE(info.utcYear, 2024);
  EXPECT_FALSE(sim_->journal().back().secured);

  reply("GetSystemDateAndTime",
        "<tds:SystemDateAndTime><tt:DateTimeType>Manual</tt:DateTimeType><tt:DaylightSavings>"
        "false</tt:DaylightSavings><tt:UTCDateTime><tt:Date><tt:Year>2001</tt:Year><tt:Month>1"
        "</tt:Month><tt:Day>1</tt:Day></tt:Date></tt:UTCDateTime></tds:SystemDateAndTime>");
  const int year = info.utcYear;
  ASSERT_EQ(device_.getSystemTime(info), 0);
  EXPECT_EQ(info.utcYear, year);
  reply("GetSystemDateAndTime",
        "<tds:SystemDateAndTime><tt:DateTimeType>Manual</tt:DateTimeType>"
        "<tt:DaylightSavings>false</tt:DaylightSavings>"
        "</tds:SystemDateAndTime>");
  EXPECT_EQ(device_.getSystemTime(info), -1);
}

TEST_F(OnvifDevice, SetSystemTimeAlwaysSendsZoneAndUtc) {
  COnvifSystemTimeInfo info;
  info.dateTimeType = 1;
  info.utcYear = 2030;
  info.utcMonth = 2;
  info.utcDay = 3;
  ASSERT_EQ(device_.setSystemTime(info), 0);
  const std::string body = sim_->lastBody("SetSystemDateAndTime");
  EXPECT_NE(body.find("DateTimeType>NTP<"), std::string::npos) << body;
  EXPECT_NE(body.find("TZ"), std::string::npos) << body;
  EXPECT_NE(body.find("Year>2030<"), std::string::npos) << body;
}

TEST_F(OnvifDevice, NtpServersByType) {
  COnvifNTPInfo info;
  ASSERT_EQ(device_.getNTP(info), 0);
  ASSERT_EQ(info.manualServers.size(), 1u);
  EXPECT_EQ(info.manualServers[0].addrType, 2);
  EXPECT_EQ(info.manualServers[0].address, "pool.ntp.example");

  reply("GetNTP",
        "<tds:NTPInformation><tt:FromDHCP>true</tt:FromDHCP><tt:NTPManual><tt:Type>IPv4"
        "</tt:Type></tt:NTPManual><tt:NTPFromDHCP><tt:Type>IPv6</tt:Type><tt:IPv6Address>fe80::1"
        "</tt:IPv6Address></tt:NTPFromDHCP></tds:NTPInformation>");
  COnvifNTPInfo second;
  ASSERT_EQ(device_.getNTP(second), 0);
  EXPECT_EQ(second.fromDHCP, 1);
  EXPECT_TRUE(second.manualServers.empty());
  ASSERT_EQ(second.dhcpServers.size(), 1u);
  EXPECT_EQ(second.dhcpServers[0].address, "fe80::1");

  reply("GetNTP", "<tds:NTPInformation><tt:FromDHCP>true</tt:FromDHCP></tds:NTPInformation>");
  EXPECT_EQ(device_.getNTP(second), -1);

  COnvifNTPInfo set;
  set.manualServers.push_back({2, "time.example"});
  ASSERT_EQ(device_.setNTP(set), 0);
  const std::string body = sim_->lastBody("SetNTP");
  EXPECT_NE(body.find("Type>DNS<"), std::string::npos) << body;
  EXPECT_NE(body.find("DNSname>time.example<"), std::string::npos) << body;
}

// ---- factory default, backup, restore -----------------------------------

class OnvifBackup : public OnvifDevice {
 protected:
  void SetUp() override {
    OnvifDevice::SetUp();
    char pattern[] = "/tmp/onvif_backup_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

TEST_F(OnvifBackup, FactoryDefaultKind) {
  ASSERT_EQ(device_.setSystemFactoryDefault(1), 0);
  EXPECT_NE(sim_->lastBody("SetSystemFactoryDefault").find(">Soft<"), std::string::npos);
  ASSERT_EQ(device_.setSystemFactoryDefault(0), 0);
  EXPECT_NE(sim_->lastBody("SetSystemFactoryDefault").find(">Hard<"), std::string::npos);
}

TEST_F(OnvifBackup, BackupToANewNestedPathAndRestoreByteEqual) {
  sim_->config(R"({"backup": {"size": 3000000, "seed": 5, "attachments": 1}})");
  const std::string path = dir_ + "/a/b/c/config.bin";
  ASSERT_EQ(device_.getConfigFile(path), 0);
  const std::string data = readFile(path);
  EXPECT_EQ(data.size(), 3000000u);
  EXPECT_TRUE(data == sim_->fetch("/__sim/backup"));

  ASSERT_EQ(device_.setConfigFile(path), 0);
  EXPECT_TRUE(sim_->fetch("/__sim/restored") == data);
  const auto journal = sim_->journal();
  EXPECT_EQ(journal.back().name, "config.bin");
  EXPECT_EQ(journal.back().cid, "config.bin");
}

TEST_F(OnvifBackup, SecondAttachmentIsKept) {
  sim_->config(R"({"backup": {"size": 4000, "seed": 2, "attachments": 2}})");
  const std::string path = dir_ + "/two.bin";
  ASSERT_EQ(device_.getConfigFile(path), 0);
  EXPECT_TRUE(readFile(path) == sim_->fetch("/__sim/backup"));
}

TEST_F(OnvifBackup, AttachmentMayHoldAnyBytes) {
  // A configuration file with a document type of its own is data, not a
  // declaration of the reply.
  sim_->config(
      R"({"backup": {"size": 100, "seed": 6, "prefix": "<!DOCTYPE cfg [<!ENTITY a 'b'>]>"}})");
  const std::string path = dir_ + "/doctype.bin";
  ASSERT_EQ(device_.getConfigFile(path), 0);
  EXPECT_TRUE(readFile(path) == sim_->fetch("/__sim/backup"));
}

TEST_F(OnvifBackup, InlineDataIsWritten) {
  sim_->config(R"({"backup": {"size": 5000, "seed": 3, "inline": true}})");
  const std::string path = dir_ + "/inline/x.bin";
  ASSERT_EQ(device_.getConfigFile(path), 0);
  EXPECT_TRUE(readFile(path) == sim_->fetch("/__sim/backup"));

  reply("GetSystemBackup", "");
  const std::string none = dir_ + "/none.bin";
  EXPECT_EQ(device_.getConfigFile(none), -1);
  EXPECT_NE(access(none.c_str(), F_OK), 0);
}

TEST_F(OnvifBackup, OversizedBackupLeavesNoFile) {
  OnvifCallLimits saved = onvifCallLimits();
  onvifCallLimits().maxBackupBytes = 100000;
  sim_->config(R"({"backup": {"size": 200000, "seed": 4}})");
  const std::string path = dir_ + "/big.bin";
  EXPECT_NE(device_.getConfigFile(path), 0);
  onvifCallLimits() = saved;
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_EQ(system(("test -z \"$(ls -A " + dir_ + ")\"").c_str()), 0);
}

TEST_F(OnvifBackup, UnwritableTargetFailsAndMissingSourceSendsNothing) {
  EXPECT_NE(device_.getConfigFile("/proc/no/such/dir/x.bin"), 0);
  const size_t before = sim_->journal().size();
  EXPECT_EQ(device_.setConfigFile(dir_ + "/missing.bin"), -1);
  EXPECT_EQ(sim_->journal().size(), before);
}

// ---- relay outputs ----------------------------------------------------------

TEST_F(OnvifDevice, RelayOutputsList) {
  std::vector<tagTALVEXAlarmOutputInfo> outputs;
  ASSERT_EQ(device_.getOutPutCfgs(outputs), 0);
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_STREQ(outputs[0].szName, "relay1");
  EXPECT_EQ(outputs[0].dwRunMode, 1);
  EXPECT_EQ(outputs[0].dwDuration, 1);

  const std::string longToken(64, 'r');
  reply("GetRelayOutputs", "<tds:RelayOutputs token=\"" + longToken +
                               "\"/><tds:RelayOutputs token=\"z\"><tt:Properties><tt:Mode>"
                               "Monostable</tt:Mode><tt:DelayTime>PT0S</tt:DelayTime><tt:IdleState>"
                               "closed</tt:IdleState></tt:Properties></tds:RelayOutputs>");
  ASSERT_EQ(device_.getOutPutCfgs(outputs), 0);
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(std::string(outputs[1].szName), longToken.substr(0, 63));
  EXPECT_EQ(outputs[1].dwRunMode, 0);
  EXPECT_EQ(outputs[2].dwRunMode, 2);
  EXPECT_EQ(outputs[2].dwDuration, 5);

  // Tokens are at most 64 characters: a longer one is a malformed reply.
  reply("GetRelayOutputs", "<tds:RelayOutputs token=\"" + std::string(65, 'r') + "\"/>");
  EXPECT_EQ(device_.getOutPutCfgs(outputs), kOnvifReplyTooLarge);
  EXPECT_EQ(outputs.size(), 3u);

  reply("GetRelayOutputs", "");
  EXPECT_EQ(device_.getOutPutCfgs(outputs), -1);
  EXPECT_EQ(outputs.size(), 3u);
}

TEST_F(OnvifDevice, RelaySettingsAndState) {
  tagTALVEXAlarmOutputInfo out = {};
  snprintf(out.szName, sizeof(out.szName), "relay1");
  out.dwDuration = 10;
  out.dwRunMode = 2;
  ASSERT_EQ(device_.setOutPutCfgs(out), 0);
  const std::string body = sim_->lastBody("SetRelayOutputSettings");
  EXPECT_NE(body.find("Mode>Bistable<"), std::string::npos) << body;
  // Ten seconds, in whichever form the duration writer chooses.
  EXPECT_TRUE(std::regex_search(body, std::regex("DelayTime>PT(0+H)?(0+M)?10S<"))) << body;
  EXPECT_NE(body.find("IdleState>closed<"), std::string::npos) << body;

  out.dwRunMode = 0;
  const size_t before = sim_->journal().size();
  EXPECT_EQ(device_.setOutPutCfgs(out), 102);
  EXPECT_EQ(sim_->journal().size(), before);

  tagTALVEXTriggerAlarmOutput trigger = {};
  snprintf(trigger.szName, sizeof(trigger.szName), "relay1");
  for (int state : {0, 1}) {
    trigger.dwState = state;
    ASSERT_EQ(device_.triggerRelayOutput(trigger), 0);
    EXPECT_NE(sim_->lastBody("SetRelayOutputState").find(state == 0 ? ">active<" : ">inactive<"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ns_RirIRE
