// Camera settings of the ONVIF device object: protocol ports, the system
// clock with its POSIX TZ text (glibc reads every text back), manual
// recording, focus, IR-cut, defogging and the disk list, against
// tools/onvif_sim.py.
#include <cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/base/code_tables.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_system_config_records.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

// What glibc makes of a TZ text at a UTC moment, "YYYY-MM-DD HH:MM".
std::string glibcLocal(const std::string &tz, time_t utc) {
  if (!std::regex_match(tz, std::regex("[A-Za-z0-9:,./+-]+"))) return "bad text";
  const std::string cmd =
      "TZ='" + tz + "' date -d @" + std::to_string(static_cast<long>(utc)) + " '+%Y-%m-%d %H:%M'";
  FILE *p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "no date";
  char line[64] = {};
  const bool got = fgets(line, sizeof(line), p) != nullptr;
  pclose(p);
  std::string out = got ? line : "";
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

time_t utcOf(const COnvifSystemTimeInfo &t) {
  struct tm tm = {};
  tm.tm_year = t.utcYear - 1900;
  tm.tm_mon = t.utcMonth - 1;
  tm.tm_mday = t.utcDay;
  tm.tm_hour = t.utcHour;
  tm.tm_min = t.utcMinute;
  tm.tm_sec = t.utcSecond;
  return timegm(&tm);
}

tagTALVEXSystemTimeInfo timeInfo(int32_t code, bool dst, int32_t bias, tagTALVEXSystemTimeDST begin,
                                 tagTALVEXSystemTimeDST end, tagTALVEXTime local) {
  tagTALVEXSystemTimeInfo info = {};
  info.dwTimeZone = code;
  info.bEnableDST = dst ? 1 : 0;
  info.dwDSTBias = bias;
  info.stDSTBeginTime = begin;
  info.stDSTEndTime = end;
  info.stTime = local;
  return info;
}

constexpr tagTALVEXSystemTimeDST kUsBegin = {3, 2, 0, 2};
constexpr tagTALVEXSystemTimeDST kUsEnd = {11, 1, 0, 2};

// The TZ texts written and the UTC sent for a local time; glibc, given the
// text and the UTC, shows the local time that was set.
TEST(NetOnvifTimeText, TextsAndUtcAgreeWithGlibc) {
  const struct {
    int32_t code;
    bool dst;
    int32_t bias;
    tagTALVEXSystemTimeDST begin, end;
    tagTALVEXTime local;
    const char *text;
    const char *utc;  // "YYYY-MM-DD HH:MM" as glibc prints it under UTC0
  } cases[] = {
      {27, false, 0, kUsBegin, kUsEnd, {2024, 6, 1, 12, 0, 0}, "CST-8", "2024-06-01 04:00"},
      {27,
       true,
       60,
       kUsBegin,
       kUsEnd,
       {2024, 6, 1, 12, 0, 0},
       "CST-8CDT-9:0,M3.2.0/2,M11.1.0/2",
       "2024-06-01 03:00"},
      {27,
       true,
       60,
       kUsBegin,
       kUsEnd,
       {2024, 1, 15, 12, 0, 0},
       "CST-8CDT-9:0,M3.2.0/2,M11.1.0/2",
       "2024-01-15 04:00"},
      {7,
       true,
       60,
       kUsBegin,
       kUsEnd,
       {2024, 7, 4, 8, 30, 0},
       "CST5CDT4:0,M3.2.0/2,M11.1.0/2",
       "2024-07-04 12:30"},
      {29,
       true,
       60,
       {10, 1, 0, 2},
       {4, 1, 0, 3},
       {2024, 1, 10, 12, 0, 0},
       "CST-9:30CDT-10:30,M10.1.0/2,M4.1.0/3",
       "2024-01-10 01:30"},
      {14, false, 0, kUsBegin, kUsEnd, {2024, 12, 31, 23, 59, 0}, "CST0", "2024-12-31 23:59"},
      {99, false, 0, kUsBegin, kUsEnd, {2024, 6, 1, 12, 0, 0}, "", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const tagTALVEXSystemTimeInfo info = timeInfo(c.code, c.dst, c.bias, c.begin, c.end, c.local);
    std::string text;
    int32_t minutes = -1;
    EXPECT_EQ(CNetOnvif::buildTimeZoneText(info, text, minutes), c.utc != nullptr);
    EXPECT_EQ(text, c.text);
    if (c.utc == nullptr) continue;
    COnvifSystemTimeInfo out;
    CNetOnvif::localTimeToUtc(info, minutes, out);
    const time_t utc = utcOf(out);
    EXPECT_EQ(glibcLocal("UTC0", utc), c.utc);
    char local[32] = {};
    snprintf(local, sizeof(local), "%04d-%02d-%02d %02d:%02d", c.local.dwYear, c.local.dwMonth,
             c.local.dwDay, c.local.dwHour, c.local.dwMinute);
    EXPECT_EQ(glibcLocal(c.text, utc), local);
  }
  // The daylight zone text alone.
  EXPECT_EQ(CNetOnvif::formatDSTZoneText(300, 60), "CDT4:0");
  EXPECT_EQ(CNetOnvif::formatDSTZoneText(-345, 30), "CDT-6:15");
  EXPECT_EQ(CNetOnvif::formatDSTZoneText(30, 60), "CDT-0:30");
  int32_t rows = 0;
  const NumberTextRow *table = getOnvifTimeZoneTable(&rows);
  ASSERT_EQ(rows, 40);
  EXPECT_EQ(table[3].code, 34);
  EXPECT_STREQ(table[39].text, "CST-14");
}

class NetOnvifSettings : public OnvifSimSuite<NetOnvifSettings> {
 protected:
  void SetUp() override {
    OnvifSimSuite::SetUp();
    ASSERT_EQ(dev_.login(sim_->loginInfo(), 0, nullptr), 0);
  }
  void TearDown() override { dev_.logout(); }
  int count(const std::string &op) { return sim_->count(op); }
  std::string state(const char *key) { return sim_->state(key); }
  // The leaf elements of the device's imaging settings, in order.
  std::vector<std::pair<std::string, std::string>> imagingLeaves() {
    cJSON *root = cJSON_Parse(sim_->fetch("/__sim/state").c_str());
    const cJSON *xml = cJSON_GetObjectItem(root, "imaging_xml");
    std::string text = cJSON_IsString(xml) ? xml->valuestring : "";
    cJSON_Delete(root);
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex leaf("<(?:[A-Za-z0-9]+:)?([A-Za-z]+)>([^<]*)</");
    for (std::sregex_iterator it(text.begin(), text.end(), leaf), end; it != end; ++it) {
      out.emplace_back((*it)[1], (*it)[2]);
    }
    return out;
  }
  CNetOnvif dev_;
};

// Code 27 with daylight saving sends the full POSIX text and Manual; what
// was set reads back as it was set (12:00 in, 12:00 out).
TEST_F(NetOnvifSettings, SystemTimeRoundTripsThroughTheDevice) {
  tagTALVEXSystemTimeInfo in = timeInfo(27, true, 60, kUsBegin, kUsEnd, {2024, 6, 1, 12, 0, 0});
  ASSERT_EQ(dev_.setSystemTimeCfg(&in), 0);
  const std::string body = sim_->lastBody("SetSystemDateAndTime");
  EXPECT_NE(body.find(">CST-8CDT-9:0,M3.2.0/2,M11.1.0/2<"), std::string::npos) << body;
  EXPECT_NE(body.find(">Manual<"), std::string::npos);
  EXPECT_EQ(state("sys_utc"), "1717210800");  // 2024-06-01 03:00Z
  tagTALVEXSystemTimeInfo out;
  memset(&out, 0x5a, sizeof(out));
  ASSERT_EQ(dev_.getSystemTimeCfg(&out), 0);
  EXPECT_EQ(out.dwTimeZone, 27);
  EXPECT_EQ(out.bEnableDST, 1);
  EXPECT_EQ(out.dwDSTBias, 60);
  EXPECT_EQ(memcmp(&out.stDSTBeginTime, &kUsBegin, sizeof(kUsBegin)), 0);
  EXPECT_EQ(memcmp(&out.stDSTEndTime, &kUsEnd, sizeof(kUsEnd)), 0);
  EXPECT_EQ(out.stTime.dwHour, 12);
  EXPECT_EQ(out.stTime.dwMinute, 0);
  EXPECT_EQ(out.stTime.dwDay, 1);
  // Without daylight saving: the zone alone.
  in = timeInfo(27, false, 0, kUsBegin, kUsEnd, {2024, 6, 1, 12, 0, 0});
  ASSERT_EQ(dev_.setSystemTimeCfg(&in), 0);
  EXPECT_NE(sim_->lastBody("SetSystemDateAndTime").find(">CST-8<"), std::string::npos);
}

// Zone texts a device may hold, read.
TEST_F(NetOnvifSettings, DeviceZoneTextsRead) {
  const struct {
    const char *tz;
    bool dst;
    int32_t rc, code, bias;
  } cases[] = {
      {"CST", false, -1, 0, 0},
      {"CST-5:45", false, 0, 23, 0},
      {"XYZ+99", false, 0, 255, 0},
      {"CST-8CDT,M3.2.0/2,M11.1.0/2", true, 0, 27, 60},
      {"CST5CDT4:0,M3.2.0/2,M11.1.0/2", true, 0, 7, 60},
      {"CST-8CDT-9:0,Mx", true, -1, 27, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tz);
    sim_->config(std::string(R"({"sys_tz": ")") + c.tz + R"(", "sys_dst": )" +
                 (c.dst ? "true" : "false") + R"(, "sys_utc": 1717243200})");
    tagTALVEXSystemTimeInfo out = {};
    EXPECT_EQ(dev_.getSystemTimeCfg(&out), c.rc);
    EXPECT_EQ(out.dwTimeZone, c.code);
    EXPECT_EQ(out.dwDSTBias, c.bias);
  }
}

// Twenty protocols fill sixteen entries, a protocol without a port reads
// port 0; writing two sends two, each with one port.
TEST_F(NetOnvifSettings, ProtocolPorts) {
  std::string list = "[";
  for (int i = 0; i < 20; ++i) {
    const char *name = i % 3 == 0 ? "HTTP" : i % 3 == 1 ? "HTTPS" : "RTSP";
    list += std::string(i ? "," : "") + "[\"" + name + "\", " + (i % 2 ? "false" : "true") + ", [" +
            (i == 1 ? "" : std::to_string(8000 + i)) + "]]";
  }
  sim_->config(R"({"protocols": )" + list + "]}");
  tagTALVEXUpnpNatState st;
  memset(&st, 0x5a, sizeof(st));
  ASSERT_EQ(dev_.getUpnpNatState(&st), 0);
  EXPECT_EQ(st.size, 16);
  EXPECT_EQ(st.ports[0].protocolType, 0);
  EXPECT_EQ(st.ports[0].enable, 1);
  EXPECT_EQ(st.ports[0].port, 8000);
  EXPECT_EQ(st.ports[1].protocolType, 1);
  EXPECT_EQ(st.ports[1].enable, 0);
  EXPECT_EQ(st.ports[1].port, 0);
  EXPECT_EQ(st.ports[15].port, 8015);

  st.size = 2;
  st.ports[0] = {2, 0x101, 10554, {}};
  st.ports[1] = {0, 0x100, 8080, {}};
  ASSERT_EQ(dev_.setUpnpNatState(&st), 0);
  EXPECT_EQ(state("protocols"), R"([["RTSP",true,[10554]],["HTTP",false,[8080]]])");
}

TEST_F(NetOnvifSettings, ManualRecording) {
  tagTALVEXManualRecordCfg cfg = {1, 0};
  ASSERT_EQ(dev_.ctrlManualRecord(1, &cfg), 0);
  EXPECT_EQ(state("plus_recording"), R"({"source":"VSC_1","store":"Manual","enable":"true"})");
  cfg.dwRecordType = 1;
  ASSERT_EQ(dev_.ctrlManualRecord(2, &cfg), 0);
  EXPECT_EQ(state("plus_recording"), R"({"source":"VSC_1","store":"Normal","enable":"false"})");
  cfg.dwChannelID = 9;
  const int before = count("PlusSetRecordingControl");
  EXPECT_EQ(dev_.ctrlManualRecord(1, &cfg), 102);
  EXPECT_EQ(count("PlusSetRecordingControl"), before);
}

// Each imaging write changes one element of the device's settings.
TEST_F(NetOnvifSettings, ImagingWritesChangeOneElement) {
  tagTALVEXFocusInfo focus = {};
  ASSERT_EQ(dev_.getFocusInfo(1, &focus), 0);
  EXPECT_EQ(focus.dwFocusMode, 1);
  // Settle the device's text into the client's own writing first.
  ASSERT_EQ(dev_.setFocusInfo(1, &focus), 0);
  auto before = imagingLeaves();
  ASSERT_FALSE(before.empty());

  const struct {
    const char *what;
    std::function<int()> write;
    const char *element, *value;
  } cases[] = {
      {"focus",
       [&] {
         tagTALVEXFocusInfo f = {2, {}};
         return dev_.setFocusInfo(1, &f);
       },
       "AutoFocusMode", "MANUAL"},
      {"ir-cut",
       [&] {
         tagTALVEXIrCutFilterInfo f = {0, {}};
         return dev_.setIrCutFilterInfo(1, &f);
       },
       "IrCutFilter", "ON"},
      {"defogging",
       [&] {
         tagTALVEXDefoggingInfo f = {0, 10, {}};
         return dev_.setDefoggingInfo(1, &f);
       },
       "Mode", "ON"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.write(), 0);
    const auto after = imagingLeaves();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      EXPECT_EQ(after[i].first, c.element);
      EXPECT_EQ(after[i].second, c.value);
    }
    EXPECT_EQ(changed, 1);
    before = after;
  }
  ASSERT_EQ(dev_.getFocusInfo(1, &focus), 0);
  EXPECT_EQ(focus.dwFocusMode, 2);
  tagTALVEXIrCutFilterInfo ir = {};
  ASSERT_EQ(dev_.getIrCutFilterInfo(1, &ir), 0);
  EXPECT_EQ(ir.dwIrCutFilterMode, 0);
  tagTALVEXDefoggingInfo fog = {};
  ASSERT_EQ(dev_.getDefoggingInfo(1, &fog), 0);
  EXPECT_EQ(fog.dwDefoggingMode, 0);
  EXPECT_FLOAT_EQ(fog.fDefoggingLevel, 10);
  // Values outside the modes go nowhere.
  const int sets = count("SetImagingSettings");
  ir.dwIrCutFilterMode = 5;
  EXPECT_EQ(dev_.setIrCutFilterInfo(1, &ir), 102);
  fog.dwDefoggingMode = 2;
  EXPECT_EQ(dev_.setDefoggingInfo(1, &fog), 102);
  EXPECT_EQ(dev_.getFocusInfo(7, &focus), 102);
  EXPECT_EQ(count("SetImagingSettings"), sets);
}

TEST_F(NetOnvifSettings, DefoggingReadsOnlyOnAndOff) {
  const struct {
    const char *mode;
    int32_t rc, read;
    float level;
  } cases[] = {{"ON", 0, 0, 0.5f}, {"OFF", 0, 1, 9.0f}, {"AUTO", 102, 9, 9.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    sim_->config(std::string(R"({"imaging_xml": "<tt:Extension><tt:Extension><tt:Extension>)") +
                 "<tt:Defogging><tt:Mode>" + c.mode +
                 R"(</tt:Mode><tt:Level>0.5</tt:Level></tt:Defogging></tt:Extension>)" +
                 R"(</tt:Extension></tt:Extension>"})");
    tagTALVEXDefoggingInfo fog = {9, 9.0f, {}};
    EXPECT_EQ(dev_.getDefoggingInfo(1, &fog), c.rc);
    EXPECT_EQ(fog.dwDefoggingMode, c.read);
    EXPECT_FLOAT_EQ(fog.fDefoggingLevel, c.level);
  }
}

// 300 disks fill 256 entries; status texts compare exactly; a long maker
// name is cut to 31 characters.
TEST_F(NetOnvifSettings, DiskList) {
  std::string disks = "[";
  for (int i = 0; i < 300; ++i) {
    const char *status = i == 0 ? "Run" : i == 1 ? "run" : i == 2 ? "Hibernate" : "Empty";
    disks += std::string(i ? "," : "") + R"({"DiskCabinetIndex": 1, "SlotIndex": )" +
             std::to_string(i) + R"(, "TotalCapacity": 4000, "UsedCapacity": 7, "Status": ")" +
             status + R"(", "Manufacturer": ")" + (i == 0 ? std::string(40, 'M') : "Acme") + "\"}";
  }
  sim_->config(R"({"plus_disks": )" + disks + "]}");
  auto *list = new tagTALVEXDiskInfoList;
  memset(list, 0x5a, sizeof(*list));
  ASSERT_EQ(dev_.getDiskInfoList(list), 0);
  EXPECT_EQ(list->dwSize, 256);
  EXPECT_EQ(list->astDisks[0].dwStatus, 3);
  EXPECT_EQ(list->astDisks[1].dwStatus, 7);
  EXPECT_EQ(list->astDisks[2].dwStatus, 4);
  EXPECT_EQ(list->astDisks[255].dwSlotIndex, 255);
  EXPECT_EQ(list->astDisks[255].dwUsedCapacity, 7);
  EXPECT_EQ(std::string(list->astDisks[0].szManufacturer), std::string(31, 'M'));
  EXPECT_STREQ(list->astDisks[1].szManufacturer, "Acme");
  delete list;
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

TEST(NetOnvifAddress, AddressCutAndPorts) {
  CNetOnvif dev;
  CLoginInfo info;
  info.m_strServerIP = std::string(40, 'a') + ".example";
  dev.setLoginInfo(info);
  struct {
    char address[32];
    int32_t http, rtsp;
  } rec;
  memset(&rec, 0x5a, sizeof(rec));
  ASSERT_EQ(dev.getDevAddrInfo(&rec), 0);
  EXPECT_EQ(std::string(rec.address), std::string(31, 'a'));
  EXPECT_EQ(rec.http, 80);
  EXPECT_EQ(rec.rtsp, 554);
}

// Relay outputs of a recorder get the channel their token names; a camera
// keeps what the device service gave. The recording capability asks for
// the summary only on the maker's own devices.
TEST_F(NetOnvifSettings, RelayChannelsAndRecordingCapability) {
  const char *relays =
      R"({"replies": {"GetRelayOutputs": "<tds:RelayOutputs token=\"AlarmOutput_D3_1\"><tt:Properties><tt:Mode>Bistable</tt:Mode><tt:DelayTime>PT5S</tt:DelayTime><tt:IdleState>open</tt:IdleState></tt:Properties></tds:RelayOutputs><tds:RelayOutputs token=\"AlarmOutput_2\"><tt:Properties><tt:Mode>Bistable</tt:Mode><tt:DelayTime>PT5S</tt:DelayTime><tt:IdleState>open</tt:IdleState></tt:Properties></tds:RelayOutputs>"}})";
  sim_->config(relays);
  CAlarmOutputQryList camera;
  ASSERT_EQ(dev_.getAlarmOutputList(&camera), 0);
  ASSERT_EQ(camera.m_lstAlarmOutput.size(), 2u);
  const int32_t cameraFirst = camera.m_lstAlarmOutput.front().dwChannel;
  EXPECT_NE(cameraFirst, 3);
  bool support = false;
  ASSERT_EQ(dev_.getRecordingCap(&support), 0);
  EXPECT_TRUE(support);
  EXPECT_EQ(count("GetRecordingSummary"), 0);

  dev_.logout();
  sim_->reset();
  sim_->config(R"({"maker_paths": true, "scope_set": "maker_nvr"})");
  CNetOnvif recorder;
  ASSERT_EQ(recorder.login(sim_->loginInfo(), 0, nullptr), 0);
  sim_->config(relays);
  CAlarmOutputQryList list;
  ASSERT_EQ(recorder.getAlarmOutputList(&list), 0);
  ASSERT_EQ(list.m_lstAlarmOutput.size(), 2u);
  EXPECT_EQ(list.m_lstAlarmOutput.front().dwChannel, 3);
  EXPECT_EQ(list.m_lstAlarmOutput.back().dwChannel, camera.m_lstAlarmOutput.back().dwChannel);
  ASSERT_EQ(recorder.getRecordingCap(&support), 0);
  EXPECT_TRUE(support);
  EXPECT_EQ(count("GetRecordingSummary"), 1);
  sim_->config(
      R"({"replies": {"GetRecordingSummary": "<tse:Summary><tt:DataFrom>2024-01-01T00:00:00Z</tt:DataFrom><tt:DataUntil>2024-01-01T00:00:00Z</tt:DataUntil><tt:NumberRecordings>0</tt:NumberRecordings></tse:Summary>"}})");
  ASSERT_EQ(recorder.getRecordingCap(&support), 0);
  EXPECT_FALSE(support);
  // Serial number and activation code come from the ZEZE side.
  tagTALVEXDevManageInfo manage;
  memset(&manage, 0x5a, sizeof(manage));
  EXPECT_EQ(recorder.getDevManageInfo(&manage), 0);
  EXPECT_STREQ(manage.szSerialNumber, "SN0123456789");
  EXPECT_STREQ(manage.szActivationCode, "ACT-42");
  recorder.logout();
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

std::string commandLine(const std::string &cmd) {
  FILE *p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "";
  char line[256] = {};
  const bool got = fgets(line, sizeof(line), p) != nullptr;
  pclose(p);
  std::string out = got ? line : "";
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class NetOnvifUpgrade : public NetOnvifSettings {
 protected:
  void SetUp() override {
    NetOnvifSettings::SetUp();
    char name[] = "/tmp/onvif_fw_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
      bytes += static_cast<char>((static_cast<uint32_t>(i) * 7919u) >> 3);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    image_ = name;
    sha_ = commandLine("sha256sum " + image_).substr(0, 64);
  }
  void TearDown() override {
    unlink(image_.c_str());
    NetOnvifSettings::TearDown();
  }
  // The device hands out an upload address on another host, after `delay`.
  void startAnswer(const char *delay) {
    sim_->config(
        std::string(R"({"replies": {"StartFirmwareUpgrade": "<tds:UploadUri>http://127.0.0.2:)") +
        std::to_string(sim_->port) + R"(/onvif/upload</tds:UploadUri><tds:UploadDelay>)" + delay +
        R"(</tds:UploadDelay><tds:ExpectedDownTime>PT1M30S</tds:ExpectedDownTime>"}})");
  }
  std::string image_;
  std::string sha_;
};

// The image goes to the login host (the device named another) with Digest;
// the password never travels in clear.
TEST_F(NetOnvifUpgrade, FirmwareStreamsToTheLoginHostWithDigest) {
  startAnswer("PT0S");
  int32_t down = 0;
  ASSERT_EQ(dev_.upgradeDevFirmware(image_.c_str(), &down), 0);
  EXPECT_EQ(down, 90000);
  const std::string uploads = state("uploads");
  EXPECT_EQ(uploads.find("\"basic\""), std::string::npos) << uploads;
  EXPECT_EQ(uploads.find("\"bad\""), std::string::npos) << uploads;
  EXPECT_NE(uploads.find(R"({"auth":"digest","bytes":300000,"sha256":")" + sha_ + "\"}"),
            std::string::npos)
      << uploads;
}

TEST_F(NetOnvifUpgrade, LateOrRefusedUploadsGive19) {
  int32_t down = -5;
  startAnswer("PT21S");
  EXPECT_EQ(dev_.upgradeDevFirmware(image_.c_str(), &down), 19);
  EXPECT_EQ(down, -5);
  EXPECT_EQ(state("uploads"), "[]");
  startAnswer("PT0S");
  sim_->config(R"({"upload_status": 500})");
  EXPECT_EQ(dev_.upgradeDevFirmware(image_.c_str(), &down), 19);
  sim_->config(R"({"faults": {"StartFirmwareUpgrade": "ActionNotSupported"}})");
  EXPECT_NE(dev_.upgradeDevFirmware(image_.c_str(), &down), 0);
}

// The configuration file is asked over ONVIF first; ZEZE only when that fails.
TEST_F(NetOnvifUpgrade, ConfigFileTriesOnvifFirst) {
  const std::string path = image_ + ".cfg";
  const size_t zeze = sim_->zezeRequests().size();
  ASSERT_EQ(dev_.getConfigFile(path.c_str()), 0);
  EXPECT_EQ(count("GetSystemBackup"), 1);
  EXPECT_EQ(sim_->zezeRequests().size(), zeze);
  sim_->config(R"({"faults": {"GetSystemBackup": "ActionNotSupported"}})");
  dev_.getConfigFile(path.c_str());
  EXPECT_EQ(count("GetSystemBackup"), 2);
  EXPECT_GT(sim_->zezeRequests().size(), zeze);
  unlink(path.c_str());
}

}  // namespace
}  // namespace ns_RirIRE
