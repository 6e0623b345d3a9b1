// The system family's clock, upgrade and configuration operations and the
// unfiled family's device requests, one table row per case against the
// simulated device: the request (method, path and query, body with its
// members in order), every field read from the reply, and the result codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr unsigned char kUntouched = 0x5A;

// Every record an operation of the table reads or fills, set to one byte
// pattern before each row so that a field nobody wrote is seen as such.
struct Records {
  tagTALVEXSystemTimeInfo time;
  tagTALVEXTimeSyncModeInfo sync;
  tagTALVEXNTPCfgExInfo ntp;
  tagTALVEXDSTCfgInfo dst;
  tagTALVEXUpgradeAvailability avail;
  tagTALVEXUpgradeRequest req;
  tagTALVEXUpgradeStatus status;
  tagTALVEXPhotoServerCfgInfo photo;
  tagTALVEXCustomProtocolInfo proto;
  tagTALVEXCustomProtocolInfoList protoList;
  tagstTALVEXEnhancedConfigInfo enh;
  TALVEX_SYS_CAPABILITY_S cap;
  tagstTALVEXAudioOutputCfg audio;
  uint32_t dayNum;
  bool face;
  char picture[16];
};

bool untouched(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != kUntouched) return false;
  }
  return true;
}
#define UNTOUCHED(field) untouched(&(field), sizeof(field))

struct Ops {
  CSystemZEZE &sys;
  CUnfiledZEZE &unf;
  Records &r;
  std::string &task;
  CUpgradeStatusQryList &list;
  const std::string &file;  // a local file for the uploads
  const std::string &out;   // where a download goes
};

// Body forms: 'F' printed formatted, 'C' on one line, '-' empty, 'N' none
// at all, 'M' a multipart upload.
struct Row {
  const char *name;
  std::string data;  // "Data" of the reply ("" = the simulator's own answer)
  std::function<int(Ops &)> call;
  int rc;
  std::string method;  // "" = nothing may be sent
  std::string target;  // path and query
  char form;
  std::string body;  // the body printed on one line
  std::function<void(Ops &)> check;
  int failRc;  // result when the device answers StatusCode 11201 (0 = not tried)
};

std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *out = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = out ? out : "<not JSON>";
  cJSON_free(out);
  cJSON_Delete(doc);
  return s;
}

template <size_t N>
void put(char (&field)[N], const char *text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

class SystemZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_TRUE(sim_.start());
    sys_.init(&cache_);
    sys_.setLoginInfo(sim_.loginInfo());
    unf_.init(&cache_);
    unf_.setLoginInfo(sim_.loginInfo());
    dir_ = http_test::makeTempDir();
    file_ = dir_ + "/upload.bin";
    out_ = dir_ + "/export.cfg";
    http_test::writeFile(file_, std::string("fw\0\x01\xff-bytes", 12));
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    setenv("TZ", "UTC", 1);
    tzset();
  }

  // The last request the device saw as {method, target, body}; empty when
  // none arrived.
  struct Seen {
    std::string method, target, body;
  };
  Seen last() {
    Seen s;
    cJSON *log = sim_.log();
    const int n = cJSON_GetArraySize(log);
    const cJSON *e = n > 0 ? cJSON_GetArrayItem(log, n - 1) : nullptr;
    if (e != nullptr) {
      s.method = cJSON_GetObjectItem(e, "method")->valuestring;
      s.target = cJSON_GetObjectItem(e, "path")->valuestring;
      const char *q = cJSON_GetObjectItem(e, "query")->valuestring;
      if (*q) s.target += std::string("?") + q;
      s.body = cJSON_GetObjectItem(e, "body")->valuestring;
    }
    cJSON_Delete(log);
    return s;
  }

  // The simulator's settings as they are now.
  std::string settings() {
    std::string reply;
    EXPECT_EQ(httpPutAll(sim_.url("/__sim/config"), "", "{}", reply), 0);
    return reply;
  }

  void runRow(const Row &row, bool fail);

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSystemZEZE sys_;
  CUnfiledZEZE unf_;
  std::string dir_, file_, out_;
};

void SystemZezeTest::runRow(const Row &row, bool fail) {
  SCOPED_TRACE(std::string(row.name) + (fail ? " (device refuses)" : ""));
  sim_.reset();
  const std::string path = row.target.substr(0, row.target.find('?'));
  if (fail || !row.data.empty()) {
    const std::string reply = fail ? R"({"Response":{"StatusCode":11201,"Data":{}}})"
                                   : R"({"Response":{"StatusCode":0,"Data":)" + row.data + "}}";
    sim_.config(R"({"routes":{")" + row.method + " " + path + R"(":{"json":)" + reply + "}}}");
  }
  Records r;
  std::memset(&r, kUntouched, sizeof r);
  std::string task = "kept";
  CUpgradeStatusQryList list;
  Ops ops{sys_, unf_, r, task, list, file_, out_};
  const int rc = row.call(ops);
  const Seen seen = last();
  EXPECT_EQ(seen.method, row.method);
  EXPECT_EQ(seen.target, row.target);
  if (fail) {
    EXPECT_EQ(rc, row.failRc);
    std::memset(&r.proto.udwID, kUntouched, sizeof r.proto.udwID);  // an input, not a reply field
    EXPECT_TRUE(untouched(&r, sizeof r) || row.method != "GET") << "a refused read wrote a field";
    return;
  }
  EXPECT_EQ(rc, row.rc);
  if (row.method.empty()) return;
  switch (row.form) {
    case 'F':
      EXPECT_NE(seen.body.find('\n'), std::string::npos) << seen.body;
      EXPECT_EQ(compact(seen.body), row.body);
      break;
    case 'C': EXPECT_EQ(seen.body, row.body); break;
    case '-':
    case 'N': EXPECT_EQ(seen.body, ""); break;
    case 'M': EXPECT_NE(seen.body.find("name=\"file\""), std::string::npos); break;
  }
  if (row.check) row.check(ops);
}

const std::string kTimeBody2024 =
    R"({"TimeZone":"GMT+08:00","DeviceTime":1719835200,"DateFormat":1,"HourFormat":0})";

std::vector<Row> clockRows() {
  return {
      {"getSystemTimeCfg",
       R"({"TimeZone":"GMT+05:45","DeviceTime":0,"DateFormat":2,"HourFormat":1})",
       [](Ops &o) { return o.sys.getSystemTimeCfg(&o.r.time); }, 0, "GET", "/ZEZE/V1.0/System/Time",
       'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.time.dwTimeZone, 23);
         const tagTALVEXTime &t = o.r.time.stTime;
         EXPECT_EQ(t.dwYear, 1970);
         EXPECT_EQ(t.dwMonth, 1);
         EXPECT_EQ(t.dwDay, 1);
         EXPECT_EQ(t.dwHour + t.dwMinute + t.dwSecond, 0);
         EXPECT_EQ(o.r.time.udwDateFormat, 2u);
         EXPECT_EQ(o.r.time.udwHourFormat, 1u);
         EXPECT_TRUE(UNTOUCHED(o.r.time.bEnableDST) && UNTOUCHED(o.r.time.stDSTBeginTime));
       },
       11201},
      {"getSystemTimeCfgV30 channel", R"({"TimeZone":"gmt+08:00","DeviceTime":90061})",
       [](Ops &o) { return o.sys.getSystemTimeCfgV30(3, &o.r.time); }, 0, "GET",
       "/ZEZE/V1.0/Channels/3/System/Time", 'N', "",
       [](Ops &o) {
         EXPECT_TRUE(UNTOUCHED(o.r.time.dwTimeZone));  // case counts
         EXPECT_EQ(o.r.time.stTime.dwDay, 2);
         EXPECT_EQ(o.r.time.stTime.dwHour, 1);
         EXPECT_EQ(o.r.time.stTime.dwMinute, 1);
         EXPECT_EQ(o.r.time.stTime.dwSecond, 1);
         EXPECT_TRUE(UNTOUCHED(o.r.time.udwDateFormat));
       },
       11201},
      {"getSystemTimeCfgV30 device", R"({"TimeZone":"GMT+08:00"})",
       [](Ops &o) { return o.sys.getSystemTimeCfgV30(255, &o.r.time); }, 0, "GET",
       "/ZEZE/V1.0/System/Time", 'N', "", [](Ops &o) { EXPECT_EQ(o.r.time.dwTimeZone, 27); },
       11201},
      {"setSyncTime", "{}",
       [](Ops &o) {
         o.r.time.dwTimeZone = 27;
         o.r.time.stTime = {2024, 7, 1, 12, 0, 0};
         o.r.time.udwDateFormat = 1;
         o.r.time.udwHourFormat = 0;
         return o.sys.setSyncTime(&o.r.time);
       },
       0, "PUT", "/ZEZE/V1.0/System/Time", 'F', kTimeBody2024, nullptr, 11201},
      {"setSyncTimeV30 zone outside the table", "{}",
       [](Ops &o) {
         o.r.time.dwTimeZone = 40;
         o.r.time.stTime = {1970, 1, 1, 0, 0, 0};
         o.r.time.udwDateFormat = 0;
         o.r.time.udwHourFormat = 1;
         return o.sys.setSyncTimeV30(4, &o.r.time);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/4/System/Time", 'F',
       R"({"TimeZone":"","DeviceTime":0,"DateFormat":0,"HourFormat":1})", nullptr, 11201},
      {"getDeviceTimeSyncmode", R"({"Mode":2})",
       [](Ops &o) { return o.sys.getDeviceTimeSyncmode(&o.r.sync); }, 0, "GET",
       "/ZEZE/V1.0/System/Time/SyncMode", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.sync.udwMode, 2u);
         EXPECT_TRUE(UNTOUCHED(o.r.sync.byRes));
       },
       11201},
      {"getDeviceTimeSyncmodeV30 without Mode", "{}",
       [](Ops &o) { return o.sys.getDeviceTimeSyncmodeV30(2, &o.r.sync); }, 0, "GET",
       "/ZEZE/V1.0/Channels/2/System/Time/SyncMode", 'N', "",
       [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.sync)); }, 11201},
      {"setDeviceTimeSyncmode", "{}",
       [](Ops &o) {
         o.r.sync.udwMode = 5;
         return o.sys.setDeviceTimeSyncmode(&o.r.sync);
       },
       0, "PUT", "/ZEZE/V1.0/System/Time/SyncMode", 'F', R"({"Mode":5})", nullptr, 11201},
      {"setDeviceTimeSyncmodeV30 device", "{}",
       [](Ops &o) {
         o.r.sync.udwMode = 1;
         return o.sys.setDeviceTimeSyncmodeV30(255, &o.r.sync);
       },
       0, "PUT", "/ZEZE/V1.0/System/Time/SyncMode", 'F', R"({"Mode":1})", nullptr, 11201},
      {"getNTPCfgList six servers",
       R"({"Num":6,"NTPServerInfos":[)"
       R"({"Enabled":true,"AddressType":1,"IPAddress":")" +
           std::string(80, 'a') +
           R"(","DomainName":"ntp.example","Port":123,"SynchronizeInterval":"60"},)"
           R"({"Enabled":0},{"Enabled":1},{"Enabled":1},{"Enabled":1,"Port":9},{"Enabled":1,"Port":10}]})",
       [](Ops &o) { return o.sys.getNTPCfgList(&o.r.ntp); }, 0, "GET", "/ZEZE/V1.0/System/Time/NTP",
       'N', "",
       [](Ops &o) {
         const tagTALVEXNTPServerInfo &s = o.r.ntp.astNTPServerInfos[0];
         EXPECT_EQ(o.r.ntp.llNum, 6);
         EXPECT_EQ(s.bEnabled, 1);  // JSON true reads as 1
         EXPECT_EQ(s.llAddressType, 1);
         EXPECT_EQ(std::string(s.szIPAddress), std::string(63, 'a'));
         EXPECT_STREQ(s.szDomainName, "ntp.example");
         EXPECT_EQ(s.llPort, 123);
         EXPECT_EQ(s.llSynchronizeInterval, 60);  // a numeric string
         EXPECT_EQ(o.r.ntp.astNTPServerInfos[1].bEnabled, 0);
         EXPECT_TRUE(UNTOUCHED(o.r.ntp.astNTPServerInfos[1].llPort));
         EXPECT_EQ(o.r.ntp.astNTPServerInfos[4].llPort, 9);
         EXPECT_TRUE(UNTOUCHED(o.r.ntp.byRes));
       },
       11201},
      {"getNTPCfgListV30 empty list", R"({"Num":2,"NTPServerInfos":[]})",
       [](Ops &o) { return o.sys.getNTPCfgListV30(1, &o.r.ntp); }, 0, "GET",
       "/ZEZE/V1.0/Channels/1/System/Time/NTP", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.ntp.llNum, 2);
         EXPECT_TRUE(UNTOUCHED(o.r.ntp.astNTPServerInfos));
       },
       11201},
      {"getNTPCfgList without list", R"({"Num":3})",
       [](Ops &o) { return o.sys.getNTPCfgList(&o.r.ntp); }, 204, "GET",
       "/ZEZE/V1.0/System/Time/NTP", 'N', "", [](Ops &o) { EXPECT_EQ(o.r.ntp.llNum, 3); }, 11201},
      {"setNTPCfgList seven", "{}",
       [](Ops &o) {
         std::memset(&o.r.ntp, 0, sizeof o.r.ntp);
         o.r.ntp.llNum = 7;
         for (int i = 0; i < 5; ++i) {
           tagTALVEXNTPServerInfo &s = o.r.ntp.astNTPServerInfos[i];
           s.bEnabled = static_cast<uint8_t>(i == 0 ? 3 : 0);
           s.llAddressType = i;
           put(s.szIPAddress, "192.0.2.1");
           put(s.szDomainName, i == 0 ? "pool.ntp" : "");
           s.llPort = 123;
           s.llSynchronizeInterval = 30 + i;
         }
         return o.sys.setNTPCfgList(&o.r.ntp);
       },
       0, "PUT", "/ZEZE/V1.0/System/Time/NTP", 'F',
       R"({"Num":7,"NTPServerInfos":[)"
       R"({"Enabled":1,"AddressType":0,"IPAddress":"192.0.2.1","DomainName":"pool.ntp","Port":123,"SynchronizeInterval":30},)"
       R"({"Enabled":0,"AddressType":1,"IPAddress":"192.0.2.1","DomainName":"","Port":123,"SynchronizeInterval":31},)"
       R"({"Enabled":0,"AddressType":2,"IPAddress":"192.0.2.1","DomainName":"","Port":123,"SynchronizeInterval":32},)"
       R"({"Enabled":0,"AddressType":3,"IPAddress":"192.0.2.1","DomainName":"","Port":123,"SynchronizeInterval":33},)"
       R"({"Enabled":0,"AddressType":4,"IPAddress":"192.0.2.1","DomainName":"","Port":123,"SynchronizeInterval":34}]})",
       nullptr, 11201},
      {"setNTPCfgListV30 none", "{}",
       [](Ops &o) {
         o.r.ntp.llNum = 0;
         return o.sys.setNTPCfgListV30(2, &o.r.ntp);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/2/System/Time/NTP", 'F', R"({"Num":0,"NTPServerInfos":[]})",
       nullptr, 11201},
      {"getDSTCfg",
       R"({"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":7,"Hour":2},)"
       R"("EndTime":{"Month":10,"WeekNum":4,"WeekDay":3,"Hour":3},"DSTBias":60})",
       [](Ops &o) { return o.sys.getDSTCfg(&o.r.dst); }, 0, "GET", "/ZEZE/V1.0/System/Time/DST",
       'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.dst.bEnabled, 1);
         const tagTALVEXSystemTimeDST &b = o.r.dst.stDSTBeginTime, &e = o.r.dst.stDSTEndTime;
         EXPECT_EQ(b.dwMonth, 3);
         EXPECT_EQ(b.dwWeekNum, 5);
         EXPECT_EQ(b.dwWeekDay, 0);  // the device's Sunday
         EXPECT_EQ(b.dwHour, 2);
         EXPECT_EQ(e.dwMonth, 10);
         EXPECT_EQ(e.dwWeekNum, 4);
         EXPECT_EQ(e.dwWeekDay, 3);
         EXPECT_EQ(e.dwHour, 3);
         EXPECT_EQ(o.r.dst.dwDSTBias, 60);
         EXPECT_TRUE(UNTOUCHED(o.r.dst.byRes));
       },
       11201},
      {"getDSTCfg without EndTime", R"({"Enabled":0,"BeginTime":{"Month":4,"WeekDay":0}})",
       [](Ops &o) { return o.sys.getDSTCfg(&o.r.dst); }, 204, "GET", "/ZEZE/V1.0/System/Time/DST",
       'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.dst.bEnabled, 0);
         EXPECT_EQ(o.r.dst.stDSTBeginTime.dwMonth, 4);
         EXPECT_EQ(o.r.dst.stDSTBeginTime.dwWeekDay, 0);
         EXPECT_TRUE(UNTOUCHED(o.r.dst.stDSTBeginTime.dwHour));
         EXPECT_TRUE(UNTOUCHED(o.r.dst.stDSTEndTime) && UNTOUCHED(o.r.dst.dwDSTBias));
       },
       11201},
      {"setDSTCfg Sunday", "{}",
       [](Ops &o) {
         o.r.dst.bEnabled = 1;
         o.r.dst.stDSTBeginTime = {3, 5, 0, 2};
         o.r.dst.stDSTEndTime = {10, 5, 6, 3};
         o.r.dst.dwDSTBias = 30;
         return o.sys.setDSTCfg(&o.r.dst);
       },
       0, "PUT", "/ZEZE/V1.0/System/Time/DST", 'F',
       R"({"Enabled":1,"BeginTime":{"Month":3,"WeekNum":5,"WeekDay":7,"Hour":2},)"
       R"("EndTime":{"Month":10,"WeekNum":5,"WeekDay":6,"Hour":3},"DSTBias":30})",
       [](Ops &o) { EXPECT_EQ(o.r.dst.stDSTBeginTime.dwWeekDay, 0); }, 11201},
  };
}

std::vector<Row> upgradeRows() {
  return {
      {"getUpgradeInfo", R"({"HasNewVersion":1,"NewFirmwareVersion":"V2.0.1"})",
       [](Ops &o) { return o.sys.getUpgradeInfo(&o.r.avail); }, 0, "GET",
       "/ZEZE/V1.0/System/UpgradeInfo", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.avail.bHasNewVersion, 1);
         EXPECT_STREQ(o.r.avail.szNewFirmwareVersion, "V2.0.1");
         EXPECT_EQ(o.r.avail.szNewFirmwareVersion[63], '\0');  // padded with NULs
       },
       11201},
      {"getUpgradeInfo without version", R"({"HasNewVersion":true})",
       [](Ops &o) { return o.sys.getUpgradeInfo(&o.r.avail); }, 0, "GET",
       "/ZEZE/V1.0/System/UpgradeInfo", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.avail.bHasNewVersion, 1);
         EXPECT_STREQ(o.r.avail.szNewFirmwareVersion, "");
       },
       11201},
      {"upgradeDevice", R"({"UpgradeTaskID":"t-1"})",
       [](Ops &o) {
         o.r.req.dwUpgradeType = 1;
         return o.sys.upgradeDevice(&o.r.req, o.task);
       },
       0, "PUT", "/ZEZE/V1.0/System/Upgrade", 'C', R"({"UpgradeType":1})",
       [](Ops &o) { EXPECT_EQ(o.task, "t-1"); }, 11201},
      {"upgradeDevChl two channels", R"({})",
       [](Ops &o) {
         o.r.req.dwUpgradeType = 3;
         o.r.req.dwChannelNum = 2;
         o.r.req.adwChannelIDList[0] = 1;
         o.r.req.adwChannelIDList[1] = 4;
         return o.sys.upgradeDevChl(&o.r.req, o.task);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/System/Upgrade", 'C', R"({"Channels":[1,4],"UpgradeType":3})",
       [](Ops &o) { EXPECT_EQ(o.task, "kept"); }, 11201},
      {"upgradeDevChl no channel", R"({"UpgradeTaskID":"t 2"})",
       [](Ops &o) {
         o.r.req.dwUpgradeType = 1;
         o.r.req.dwChannelNum = 0;
         return o.sys.upgradeDevChl(&o.r.req, o.task);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/System/Upgrade", 'C', R"({"Channels":[],"UpgradeType":1})",
       [](Ops &o) { EXPECT_EQ(o.task, "t 2"); }, 11201},
      {"upgradeDevChl 513 channels", "",
       [](Ops &o) {
         o.r.req.dwChannelNum = 513;
         return o.sys.upgradeDevChl(&o.r.req, o.task);
       },
       102, "", "", 'N', "", nullptr, 0},
      {"upgradeDevChl -1 channels", "",
       [](Ops &o) {
         o.r.req.dwChannelNum = -1;
         return o.sys.upgradeDevChl(&o.r.req, o.task);
       },
       102, "", "", 'N', "", nullptr, 0},
      {"uploadDevFirmware", "{}",
       [](Ops &o) { return o.sys.uploadDevFirmware(o.file, "a b/c&d=e"); }, 0, "POST",
       "/ZEZE/V1.0/System/UploadFirmware?UpgradeTaskID=a%20b%2Fc%26d%3De", 'M', "", nullptr, 11201},
      {"uploadDevFirmware without task", "{}",
       [](Ops &o) { return o.sys.uploadDevFirmware(o.file, ""); }, 0, "POST",
       "/ZEZE/V1.0/System/UploadFirmware", 'M', "", nullptr, 11201},
      {"uploadFirmwareChl without task", "{}",
       [](Ops &o) { return o.sys.uploadFirmwareChl(o.file, ""); }, 0, "POST",
       "/ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=", 'M', "", nullptr, 11201},
      {"getUpgradeStatus", R"({"Status":1,"Percent":40})",
       [](Ops &o) { return o.sys.getUpgradeStatus(&o.r.status); }, 0, "GET",
       "/ZEZE/V1.0/System/UpgradeStatus", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.status.dwStatus, 1);
         EXPECT_EQ(o.r.status.dwPercent, 40);
         EXPECT_TRUE(UNTOUCHED(o.r.status.dwChannelID) && UNTOUCHED(o.r.status.byRes));
       },
       11201},
      {"getUpgradeStatusList",
       R"({"UpgradeStatuses":[{"ID":1,"Status":1,"Percent":10},{"ID":4,"Status":2},{"ID":7,"Status":3,"Percent":100}]})",
       [](Ops &o) { return o.sys.getUpgradeStatusList(&o.list); }, 0, "GET",
       "/ZEZE/V1.0/Channels/System/UpgradeStatuses", 'N', "",
       [](Ops &o) {
         ASSERT_EQ(o.list.m_lstStatus.size(), 3u);
         auto it = o.list.m_lstStatus.begin();
         EXPECT_EQ(it->dwChannelID, 1);
         EXPECT_EQ(it->dwPercent, 10);
         ++it;
         EXPECT_EQ(it->dwChannelID, 4);
         EXPECT_EQ(it->dwStatus, 2);
         EXPECT_EQ(it->dwPercent, 0);  // zeroed before it was filled
         EXPECT_EQ(o.list.m_lstStatus.back().dwChannelID, 7);
       },
       11201},
      {"getUpgradeStatusList without list", "{}",
       [](Ops &o) { return o.sys.getUpgradeStatusList(&o.list); }, -1, "GET",
       "/ZEZE/V1.0/Channels/System/UpgradeStatuses", 'N', "",
       [](Ops &o) { EXPECT_TRUE(o.list.m_lstStatus.empty()); }, 11201},
      {"getUpgradeStatusList empty", R"({"UpgradeStatuses":[]})",
       [](Ops &o) { return o.sys.getUpgradeStatusList(&o.list); }, 11, "GET",
       "/ZEZE/V1.0/Channels/System/UpgradeStatuses", 'N', "",
       [](Ops &o) { EXPECT_TRUE(o.list.m_lstStatus.empty()); }, 11201},
  };
}

std::vector<Row> configRows() {
  const std::string stream =
      R"({"StreamURL":"rtsp://x/1","Enabled":1,"PlaybackStreamURL":"rtsp://x/p"})";
  std::string many = R"({"Num":70,"CustomProtocolSimpleInfoList":[)";
  for (int i = 0; i < 70; ++i)
    many += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) + R"(,"Name":"p)" +
            std::to_string(i) + "\"}";
  many += "]}";
  return {
      {"uploadCustomFile", "{}", [](Ops &o) { return o.sys.uploadCustomFile(o.file, "0a1b&x=1"); },
       0, "POST", "/ZEZE/V1.0/System/Private/CustomizeCfg?Md5Data=0a1b%26x%3D1", 'M', "", nullptr,
       202},
      {"cleanDevConfig", "{}", [](Ops &o) { return o.sys.cleanDevConfig(); }, 0, "PUT",
       "/ZEZE/V1.0/System/Private/CleanInformation", '-', "", nullptr, 11201},
      {"deviceShutdown", "{}", [](Ops &o) { return o.sys.deviceShutdown(); }, 0, "PUT",
       "/ZEZE/V1.0/System/Shutdown", '-', "", nullptr, 11201},
      {"getPhotoServerConfigInfo",
       R"({"Protocol":1,"SubProtocol":2,"CameraID":"cam","TollgateID":"tg",)"
       R"("ServerAddr":{"Address":"10.0.0.9","Port":8080}})",
       [](Ops &o) { return o.sys.getPhotoServerConfigInfo(2, &o.r.photo); }, 0, "GET",
       "/ZEZE/V1.0/Channels/2/System/PhotoServer", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.photo.bValid, 1);
         EXPECT_EQ(o.r.photo.udwProtocol, 1u);
         EXPECT_EQ(o.r.photo.udwSubProtocol, 2u);
         EXPECT_STREQ(o.r.photo.szCameraID, "cam");
         EXPECT_STREQ(o.r.photo.szTollgateID, "tg");
         EXPECT_STREQ(o.r.photo.szAddress, "10.0.0.9");
         EXPECT_EQ(o.r.photo.udwPort, 8080u);
       },
       11201},
      {"getPhotoServerConfigInfo without server", R"({"Protocol":1})",
       [](Ops &o) { return o.sys.getPhotoServerConfigInfo(0, &o.r.photo); }, 0, "GET",
       "/ZEZE/V1.0/Channels/0/System/PhotoServer", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.photo.bValid, 1);
         EXPECT_TRUE(UNTOUCHED(o.r.photo.szAddress) && UNTOUCHED(o.r.photo.udwPort));
       },
       11201},
      {"setPhotoServerConfigInfo", "{}",
       [](Ops &o) {
         o.r.photo.udwProtocol = 1;
         o.r.photo.udwSubProtocol = 2;
         put(o.r.photo.szCameraID, "cam");
         put(o.r.photo.szTollgateID, "tg");
         put(o.r.photo.szAddress, "10.0.0.9");
         o.r.photo.udwPort = 8080;
         return o.sys.setPhotoServerConfigInfo(2, &o.r.photo);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/2/System/PhotoServer", 'F',
       R"({"Protocol":1,"SubProtocol":2,"CameraID":"cam","TollgateID":"tg","ServerAddr":{"Address":"10.0.0.9","Port":8080}})",
       nullptr, 11201},
      {"getCustomProtocolcfgInfo main stream only",
       R"({"Transport":1,"Port":554,"Name":"proto","MainStream":)" + stream + "}",
       [](Ops &o) {
         o.r.proto.udwID = 3;
         return o.sys.getCustomProtocolcfgInfo(9, &o.r.proto);
       },
       0, "GET", "/ZEZE/V1.0/System/CustomProtocols/3", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.proto.udwTransport, 1u);
         EXPECT_EQ(o.r.proto.udwPort, 554u);
         EXPECT_STREQ(o.r.proto.szName, "proto");
         EXPECT_EQ(o.r.proto.stMainStream.bEnabled, 1u);
         EXPECT_STREQ(o.r.proto.stMainStream.szStreamURL, "rtsp://x/1");
         EXPECT_STREQ(o.r.proto.stMainStream.szPlaybackStreamURL, "rtsp://x/p");
         EXPECT_TRUE(UNTOUCHED(o.r.proto.stSubStream) && UNTOUCHED(o.r.proto.stThirdStream));
       },
       11201},
      {"getCustomProtocolcfgInfoList seventy", many,
       [](Ops &o) { return o.sys.getCustomProtocolcfgInfoList(1, &o.r.protoList); }, 0, "GET",
       "/ZEZE/V1.0/System/CustomProtocols", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.protoList.udwNum, 64u);
         EXPECT_EQ(o.r.protoList.astProtocols[63].udwID, 63u);
         EXPECT_STREQ(o.r.protoList.astProtocols[63].szName, "p63");
         EXPECT_TRUE(UNTOUCHED(o.r.protoList.astProtocols[0].byRes));
       },
       11201},
      {"setCustomProtocolcfgInfo", "{}",
       [](Ops &o) {
         std::memset(&o.r.proto, 0, sizeof o.r.proto);
         o.r.proto.udwID = 3;
         put(o.r.proto.szName, "proto");
         o.r.proto.udwTransport = 1;
         o.r.proto.udwPort = 554;
         o.r.proto.stMainStream.bEnabled = 1;
         put(o.r.proto.stMainStream.szStreamURL, "rtsp://x/1");
         return o.sys.setCustomProtocolcfgInfo(9, &o.r.proto);
       },
       0, "PUT", "/ZEZE/V1.0/System/CustomProtocols/3", 'F',
       R"({"Name":"proto","Transport":1,"Port":554,)"
       R"("MainStream":{"StreamURL":"rtsp://x/1","Enabled":1,"PlaybackStreamURL":""},)"
       R"("SubStream":{"StreamURL":"","Enabled":0,"PlaybackStreamURL":""},)"
       R"("ThirdStream":{"StreamURL":"","Enabled":0,"PlaybackStreamURL":""}})",
       nullptr, 11201},
      {"getConfigFile", "", [](Ops &o) { return o.sys.getConfigFile(o.out); }, 0, "GET",
       "/ZEZE/V1.0/System/Configuration", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(http_test::readFile(o.out), "[device]\nname=sim\n");
         struct stat st = {};
         ASSERT_EQ(stat(o.out.c_str(), &st), 0);
         EXPECT_EQ(st.st_mode & 0777, 0600u);
       },
       0},
      {"setConfigFile", "{}", [](Ops &o) { return o.sys.setConfigFile(o.file); }, 0, "POST",
       "/ZEZE/V1.0/System/Configuration", 'M', "", nullptr, 202},
      {"reboot", "{}", [](Ops &o) { return o.sys.reboot(); }, 0, "PUT", "/ZEZE/V1.0/System/Reboot",
       'N', "", nullptr, 11201},
      {"resetSystemFactory", "{}", [](Ops &o) { return o.sys.resetSystemFactory(1); }, 0, "PUT",
       "/ZEZE/V1.0/System/FactoryReset", 'F', R"({"Mode":1})", nullptr, 11201},
      {"getEnhancedConfigInfo", R"({"StorageEnable":true})",
       [](Ops &o) { return o.sys.getEnhancedConfigInfo(&o.r.enh); }, 0, "GET",
       "/ZEZE/V1.0/System/EnhancedFeatures/Config", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.enh.bStorageEnable, 1);
         EXPECT_TRUE(UNTOUCHED(o.r.enh.byRes));
       },
       11201},
      {"setEnhancedConfigInfo 3", "{}",
       [](Ops &o) {
         o.r.enh.bStorageEnable = 3;
         return o.sys.setEnhancedConfigInfo(&o.r.enh);
       },
       0, "PUT", "/ZEZE/V1.0/System/EnhancedFeatures/Config", 'F', R"({"StorageEnable":true})",
       nullptr, 11201},
      {"setEnhancedConfigInfo 2", "{}",
       [](Ops &o) {
         o.r.enh.bStorageEnable = 2;
         return o.sys.setEnhancedConfigInfo(&o.r.enh);
       },
       0, "PUT", "/ZEZE/V1.0/System/EnhancedFeatures/Config", 'F', R"({"StorageEnable":false})",
       nullptr, 11201},
      {"getSystemPicture", R"("aGVsbG8=")",
       [](Ops &o) { return o.sys.getSystemPicture("/ZEZE/V1.0/System/Picture/1", 5, o.r.picture); },
       0, "GET", "/ZEZE/V1.0/System/Picture/1", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(std::string(o.r.picture, 5), "hello");
         EXPECT_TRUE(UNTOUCHED(o.r.picture[5]));
       },
       11201},
      {"getSystemPicture larger than the buffer", R"("aGVsbG8=")",
       [](Ops &o) { return o.sys.getSystemPicture("/ZEZE/V1.0/System/Picture/1", 4, o.r.picture); },
       130, "GET", "/ZEZE/V1.0/System/Picture/1", 'N', "",
       [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.picture)); }, 11201},
      {"getSystemPicture without text", R"({"Picture":1})",
       [](Ops &o) {
         return o.sys.getSystemPicture("/ZEZE/V1.0/System/Picture/1", 16, o.r.picture);
       },
       0, "GET", "/ZEZE/V1.0/System/Picture/1", 'N', "",
       [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.picture)); }, 11201},
      {"getSystemPicture path too long", "",
       [](Ops &o) {
         const std::string path = "/ZEZE/V1.0/" + std::string(501, 'p');
         return o.sys.getSystemPicture(path.c_str(), 16, o.r.picture);
       },
       102, "", "", 'N', "", nullptr, 0},
      {"getSysCapability",
       R"({"AudioFile":{"MaxNum":8,"MaxSize":"9","FormatNum":2,"FormatList":"mp3,wav"}})",
       [](Ops &o) { return o.sys.getSysCapability(&o.r.cap); }, 0, "GET",
       "/ZEZE/V1.0/System/Capabilities", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.cap.udwMaxNum, 8u);
         EXPECT_EQ(o.r.cap.udwMaxSize, 0u);  // a numeric string reads as 0 here
         EXPECT_EQ(o.r.cap.udwFormatNum, 2u);
         EXPECT_STREQ(o.r.cap.szFormatList, "mp3,wav");
         EXPECT_TRUE(UNTOUCHED(o.r.cap.byRes));
       },
       11201},
      {"getSysCapability without AudioFile", R"({"Other":1})",
       [](Ops &o) { return o.sys.getSysCapability(&o.r.cap); }, 0, "GET",
       "/ZEZE/V1.0/System/Capabilities", 'N', "", [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.cap)); },
       11201},
      {"importAudioFile", "{}", [](Ops &o) { return o.sys.importAudioFile(o.file.c_str()); }, 0,
       "POST", "/ZEZE/V1.0/System/AudioFile", 'M', "", nullptr, 202},
      {"getAudioOutputCfg", R"({"Type":2,"Gain":70})",
       [](Ops &o) { return o.sys.getAudioOutputCfg(1, &o.r.audio); }, 0, "GET",
       "/ZEZE/V1.0/Channels/1/Media/Audio/Output", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.audio.udwType, 2u);
         EXPECT_EQ(o.r.audio.udwGain, 70u);
       },
       11201},
      {"setAudioOutputCfg", "{}",
       [](Ops &o) {
         o.r.audio = {2, 70};
         return o.sys.setAudioOutputCfg(1, &o.r.audio);
       },
       0, "PUT", "/ZEZE/V1.0/Channels/1/Media/Audio/Output", 'F', R"({"Type":2,"Gain":70})",
       nullptr, 11201},
      {"resetPassengerFlow", "{}", [](Ops &o) { return o.unf.resetPassengerFlow(3); }, 0, "PUT",
       "/ZEZE/V1.0/Channels/3/Smart/PersonCount", 'C', R"({"ResetRule":{"Reset":1}})", nullptr,
       11201},
      {"getFaceRegcognizeCap", R"({"SupportFaceRecognition":1})",
       [](Ops &o) { return o.unf.getFaceRegcognizeCap(&o.r.face); }, 0, "GET",
       "/ZEZE/V1.0/Smart/FaceRecognition/Capabilities", 'N', "",
       [](Ops &o) { EXPECT_TRUE(o.r.face); }, 11201},
      {"getFaceRegcognizeCap true", R"({"SupportFaceRecognition":true})",
       [](Ops &o) { return o.unf.getFaceRegcognizeCap(&o.r.face); }, 0, "GET",
       "/ZEZE/V1.0/Smart/FaceRecognition/Capabilities", 'N', "",
       [](Ops &o) { EXPECT_TRUE(o.r.face); }, 11201},
      {"uploadFirmwareChl second try", "{}",
       [](Ops &o) { return o.unf.uploadFirmwareChl(o.file, "t 1"); }, 0, "POST",
       "/ZEZE/V1.0/Channels/System/UploadFirmware?UpdateTaskID=t%201", 'M', "", nullptr, 11201},
      {"getVideoDayNums", R"({"DayNum":30})",
       [](Ops &o) { return o.unf.getVideoDayNums(2, &o.r.dayNum); }, 0, "GET",
       "/ZEZE/V1.0/Channels/2/Media/Video/Records/DayNum", 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.dayNum, 30u); }, 11201},
  };
}

TEST_F(SystemZezeTest, ClockOperations) {
  for (const Row &row : clockRows()) {
    runRow(row, false);
    if (row.failRc) runRow(row, true);
  }
}

TEST_F(SystemZezeTest, UpgradeOperations) {
  for (const Row &row : upgradeRows()) {
    runRow(row, false);
    if (row.failRc) runRow(row, true);
  }
}

TEST_F(SystemZezeTest, ConfigurationOperations) {
  for (const Row &row : configRows()) {
    runRow(row, false);
    if (row.failRc) runRow(row, true);
  }
}

// A firmware upload answered without an envelope is done only when the HTTP
// status says so; other uploads need the envelope.
TEST_F(SystemZezeTest, UploadRepliesWithoutAnEnvelope) {
  struct Upload {
    const char *name;
    std::function<int()> call;
    bool firmware;
  };
  const Upload uploads[] = {
      {"uploadDevFirmware", [&] { return sys_.uploadDevFirmware(file_, ""); }, true},
      {"uploadFirmwareChl", [&] { return sys_.uploadFirmwareChl(file_, ""); }, true},
      {"unfiled uploadFirmwareChl", [&] { return unf_.uploadFirmwareChl(file_, ""); }, true},
      {"setConfigFile", [&] { return sys_.setConfigFile(file_); }, false},
  };
  struct Reply {
    const char *config;
    int firmwareRc, otherRc;
  };
  const Reply replies[] = {
      {R"({"family_state":{"system_config":{"upgrade":{"reply":"non_json_200"}}}})", 0, 202},
      {R"({"family_state":{"system_config":{"upgrade":{"reply":"html_500"}}}})", 202, 202},
      {R"({"family_state":{"system_config":{"upgrade":{"reply":"envelope"}}}})", 0, 0},
  };
  for (const Upload &u : uploads) {
    for (const Reply &r : replies) {
      SCOPED_TRACE(std::string(u.name) + " " + r.config);
      sim_.reset();
      sim_.config(r.config);
      if (!u.firmware) {
        // The configuration import has no such knob: the same replies by route.
        const std::string route =
            std::strstr(r.config, "non_json") ? R"({"status":200,"body":"done"})"
            : std::strstr(r.config, "html")   ? R"({"status":500,"body":"<html/>"})"
                                            : R"({"json":{"Response":{"StatusCode":0,"Data":{}}}})";
        sim_.config(R"({"routes":{"POST /ZEZE/V1.0/System/Configuration":)" + route + "}}");
      }
      ::testing::internal::CaptureStdout();
      const int rc = u.call();
      const std::string log = ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(rc, u.firmware ? r.firmwareRc : r.otherRc);
      // An upload taken as done is not a failure in the log either.
      EXPECT_EQ(log.find("operation fail") == std::string::npos, rc == 0) << log;
    }
    // A device code inside an envelope is the device's answer, not a bare page.
    sim_.reset();
    for (const char *path :
         {"/ZEZE/V1.0/System/UploadFirmware", "/ZEZE/V1.0/Channels/System/UploadFirmware",
          "/ZEZE/V1.0/System/Configuration"}) {
      sim_.config(std::string(R"({"routes":{"POST )") + path +
                  R"(":{"json":{"Response":{"StatusCode":17,"Data":{}}}}}})");
    }
    EXPECT_EQ(u.call(), u.firmware ? 17 : 202) << u.name;
  }
}

// The manager asks the unfiled family only after the first family failed;
// both second tries are requests of their own now.
TEST_F(SystemZezeTest, ManagerSecondTries) {
  CZezeManager m;
  m.init(&cache_);
  CLoginInfo info = sim_.loginInfo();
  info.m_dwDeviceType = 2;
  m.setLoginInfo(info);
  // The smart family's reset answers: no second try.
  EXPECT_EQ(m.resetPassengerFlow(4), 0);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/Channels/3/Smart/PassengerFlow/Reset").size(), 2u);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/Channels/3/Smart/PersonCount").size(), 0u);
  // It fails: the person-count reset of the unfiled family answers instead.
  sim_.config(R"({"family_state":{"smart":{"passenger_reset":60002}}})");
  EXPECT_EQ(m.resetPassengerFlow(4), 0);
  EXPECT_EQ(sim_.requestsTo("/ZEZE/V1.0/Channels/3/Smart/PersonCount").size(), 1u);

  sim_.reset();
  sim_.config(R"({"routes":{"POST /ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=t":)"
              R"({"json":{"Response":{"StatusCode":1,"Data":{}}}}}})");
  EXPECT_EQ(m.uploadFirmwareChl(file_, "t"), 0);
  std::vector<std::string> targets;
  for (auto &r : sim_.requests()) targets.push_back(r.first);
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.front(), "/ZEZE/V1.0/Channels/System/UploadFirmware?UpgradeTaskID=t");
  EXPECT_EQ(targets.back(), "/ZEZE/V1.0/Channels/System/UploadFirmware?UpdateTaskID=t");
}

// The time record's instant is the phone's wall clock: `date` in the same
// zone must print the fields back. A summer date is taken as standard time,
// on the way out and on the way back: the read gives what was set.
TEST_F(SystemZezeTest, TimeNtpAndDaylightSavingRoundTrip) {
  struct Zone {
    const char *tz;
    int hourShown;  // what the zone's clock shows for 12:00 standard time on 1 July
  } zones[] = {{"Asia/Kathmandu", 12}, {"Europe/Berlin", 13}};
  for (const Zone &z : zones) {
    SCOPED_TRACE(z.tz);
    setenv("TZ", z.tz, 1);
    tzset();
    tagTALVEXSystemTimeInfo set = {};
    set.dwTimeZone = 23;
    set.stTime = {2024, 7, 1, 12, 0, 0};
    set.udwDateFormat = 2;
    set.udwHourFormat = 1;
    ASSERT_EQ(sys_.setSyncTime(&set), 0);
    const auto puts = sim_.requestsTo("/ZEZE/V1.0/System/Time");
    ASSERT_FALSE(puts.empty());
    cJSON *entry = cJSON_Parse(puts.back().c_str());
    cJSON *body = cJSON_Parse(cJSON_GetObjectItem(entry, "body")->valuestring);
    const long long instant =
        static_cast<long long>(cJSON_GetObjectItem(body, "DeviceTime")->valuedouble);
    cJSON_Delete(body);
    cJSON_Delete(entry);
    std::string shown;
    ASSERT_EQ(testsupport::runToEnd({"/usr/bin/env", std::string("TZ=") + z.tz, "date", "-d",
                                     "@" + std::to_string(instant), "+%Y-%m-%d %H:%M:%S"},
                                    std::chrono::seconds(20), &shown),
              0);
    EXPECT_EQ(shown, "2024-07-01 " + std::to_string(z.hourShown) + ":00:00\n");

    tagTALVEXSystemTimeInfo got = {};
    got.dwTimeZone = -1;
    ASSERT_EQ(sys_.getSystemTimeCfg(&got), 0);
    EXPECT_EQ(got.dwTimeZone, 23);
    EXPECT_EQ(got.stTime.dwYear, 2024);
    EXPECT_EQ(got.stTime.dwMonth, 7);
    EXPECT_EQ(got.stTime.dwDay, 1);
    EXPECT_EQ(got.stTime.dwHour, 12);
    EXPECT_EQ(got.udwDateFormat, 2u);
    EXPECT_EQ(got.udwHourFormat, 1u);
  }

  tagTALVEXTimeSyncModeInfo mode = {}, modeBack = {};
  mode.udwMode = 3;
  ASSERT_EQ(sys_.setDeviceTimeSyncmodeV30(6, &mode), 0);
  ASSERT_EQ(sys_.getDeviceTimeSyncmodeV30(6, &modeBack), 0);
  EXPECT_EQ(modeBack.udwMode, 3u);

  tagTALVEXNTPCfgExInfo ntp = {}, ntpBack = {};
  ntp.llNum = 2;
  for (int i = 0; i < 2; ++i) {
    tagTALVEXNTPServerInfo &s = ntp.astNTPServerInfos[i];
    s.bEnabled = static_cast<uint8_t>(i);
    s.llAddressType = i + 1;
    put(s.szIPAddress, i ? "198.51.100.2" : "");
    put(s.szDomainName, i ? "" : "time.example");
    s.llPort = 123 + i;
    s.llSynchronizeInterval = 3600;
  }
  ASSERT_EQ(sys_.setNTPCfgList(&ntp), 0);
  ASSERT_EQ(sys_.getNTPCfgList(&ntpBack), 0);
  EXPECT_EQ(std::memcmp(&ntp, &ntpBack, sizeof ntp), 0);

  tagTALVEXDSTCfgInfo dst = {}, dstBack = {};
  dst.bEnabled = 1;
  dst.stDSTBeginTime = {3, 5, 0, 2};
  dst.stDSTEndTime = {10, 5, 0, 3};
  dst.dwDSTBias = 60;
  ASSERT_EQ(sys_.setDSTCfg(&dst), 0);
  ASSERT_EQ(sys_.setDSTCfg(&dst), 0);  // the record still says 0: the same request again
  ASSERT_EQ(sys_.getDSTCfg(&dstBack), 0);
  EXPECT_EQ(std::memcmp(&dst, &dstBack, sizeof dst), 0);
}

// The exported configuration from apache2 behind Digest: kept byte for byte
// and for its owner only; a 404 or a refused password leaves no file.
TEST_F(SystemZezeTest, ConfigurationFileFromApache) {
  http_test::Apache apache;
  apache.digestLocations.push_back("/ZEZE/");
  ASSERT_TRUE(apache.start());
  std::string content;
  for (int i = 0; i < 256; ++i) content += static_cast<char>(i);
  const std::string served = apache.docRoot() + "/ZEZE/V1.0/System/Configuration";
  std::filesystem::create_directories(apache.docRoot() + "/ZEZE/V1.0/System");
  http_test::writeFile(served, content);
  chmod(served.c_str(), 0644);

  CLoginInfo info = sim_.loginInfo();
  info.m_dwPort = static_cast<uint32_t>(apache.port);
  info.m_strUserName = "alice";
  info.m_strPassword = "s3cret";
  CZezeDigestCache cache;
  CSystemZEZE sys;
  sys.init(&cache);
  sys.setLoginInfo(info);
  http_test::writeFile(out_, "an older export");
  chmod(out_.c_str(), 0644);
  ASSERT_EQ(sys.getConfigFile(out_), 0);
  EXPECT_EQ(http_test::readFile(out_), content);
  struct stat st = {};
  ASSERT_EQ(stat(out_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A failed export creates no file and leaves the last good one whole.
  const std::string fresh = out_ + ".new";
  std::filesystem::remove(served);
  EXPECT_NE(sys.getConfigFile(out_), 0);
  EXPECT_NE(sys.getConfigFile(fresh), 0);
  EXPECT_EQ(http_test::readFile(out_), content);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  http_test::writeFile(served, content + "changed");
  info.m_strPassword = "wrong";
  sys.setLoginInfo(info);
  EXPECT_NE(sys.getConfigFile(out_), 0);
  EXPECT_NE(sys.getConfigFile(fresh), 0);
  EXPECT_EQ(http_test::readFile(out_), content);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  for (const auto &entry : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind(".talvex-download", 0), 0u) << entry.path();
}

// The simulator's reply knobs over the device's own state: flags as JSON
// true, numbers as text, members left out, a count off its array, a status
// code with "Data".
TEST_F(SystemZezeTest, RepliesBentByTheKnobs) {
  tagTALVEXNTPCfgExInfo ntp = {};
  ntp.llNum = 2;
  ntp.astNTPServerInfos[0].bEnabled = 1;
  ntp.astNTPServerInfos[0].llPort = 123;
  ntp.astNTPServerInfos[1].llPort = 124;
  ASSERT_EQ(sys_.setNTPCfgList(&ntp), 0);
  sim_.config(R"({"knobs":{"true":true,"strings":true}})");
  tagTALVEXNTPCfgExInfo back = {};
  ASSERT_EQ(sys_.getNTPCfgList(&back), 0);
  EXPECT_EQ(back.llNum, 2);                          // "2": signed numbers take text
  EXPECT_EQ(back.astNTPServerInfos[0].bEnabled, 1);  // JSON true reads as 1
  EXPECT_EQ(back.astNTPServerInfos[1].llPort, 124);

  tagTALVEXDSTCfgInfo dst = {};
  dst.dwDSTBias = -5;
  dst.stDSTBeginTime.dwHour = 77;
  sim_.config(R"({"knobs":{"missing":["DSTBias","Hour"]}})");
  ASSERT_EQ(sys_.getDSTCfg(&dst), 0);
  EXPECT_EQ(dst.dwDSTBias, -5);
  EXPECT_EQ(dst.stDSTBeginTime.dwMonth, 3);
  EXPECT_EQ(dst.stDSTBeginTime.dwWeekDay, 0);
  EXPECT_EQ(dst.stDSTBeginTime.dwHour, 77);

  sim_.config(R"({"knobs":{"strings":true}})");
  tagstTALVEXAudioOutputCfg audio = {7, 7};
  sim_.config(
      R"({"family_state":{"system_config":{"store":{"/ZEZE/V1.0/Channels/1/Media/Audio/Output":{"Type":2,"Gain":70}}}}})");
  ASSERT_EQ(sys_.getAudioOutputCfg(1, &audio), 0);
  EXPECT_EQ(audio.udwType, 0u);  // unsigned members given as text read as 0
  EXPECT_EQ(audio.udwGain, 0u);

  std::string list =
      R"({"family_state":{"system_config":{"store":{"/ZEZE/V1.0/System/CustomProtocols":{"Num":3,"CustomProtocolSimpleInfoList":[)";
  list += R"({"ID":1,"Name":"a"},{"ID":2,"Name":"b"},{"ID":3,"Name":"c"}]}}}}})";
  sim_.config(list);
  sim_.config(R"({"knobs":{"num_off":5}})");
  tagTALVEXCustomProtocolInfoList protocols = {};
  ASSERT_EQ(sys_.getCustomProtocolcfgInfoList(0, &protocols), 0);
  EXPECT_EQ(protocols.udwNum, 3u);  // a count beyond the array holds what the array holds
  EXPECT_STREQ(protocols.astProtocols[2].szName, "c");

  sim_.config(R"({"knobs":{"status":11201}})");
  tagTALVEXTimeSyncModeInfo mode = {};
  mode.udwMode = 9;
  EXPECT_EQ(sys_.getDeviceTimeSyncmode(&mode), 11201);
  EXPECT_EQ(mode.udwMode, 9u);
}

}  // namespace
}  // namespace ns_RirIRE
