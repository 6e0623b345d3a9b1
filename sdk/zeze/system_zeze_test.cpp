// The system family's identity, channel and visible-range operations
// against the simulated device: what each sends (method, path, body in member
// order), every field it fills, and its codes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <type_traits>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

class SystemZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sys_.init(&cache_);
    sys_.setLoginInfo(sim_.loginInfo());
  }
  // The system family's state in the simulator ("key": JSON value, ...).
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"system":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  // Method, path?query and body of the last request the device saw.
  struct Seen {
    std::string method, target, body;
  };
  Seen last() {
    cJSON *log = sim_.log();
    const cJSON *e = cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1);
    Seen s;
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

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSystemZEZE sys_;
};

// The subscription ID is read by the keep-alive thread while another thread
// may cancel the subscription.
static_assert(std::is_same_v<decltype(CSystemZEZE::m_udwSubscriptionID), std::atomic<uint32_t>>);

TEST(SystemZezeObject, StartsWithoutSubscription) {
  CSystemZEZE sys;
  EXPECT_EQ(sys.m_udwSubscriptionID.load(), 0xFFFFFFFFu);
}

// ---- what every operation sends, and its codes ----

TEST_F(SystemZeze, RequestsAndCodes) {
  tagTALVEXDeviceBaseInfo base{};
  tagTALVEXDevRunInfo run{};
  tagTALVEXVisibleRangeInfo range{};
  CChlDeviceInfo chl;
  char serial[64];
  CDevChlInfoQryList chls;
  std::list<tagTALVEXSDKInfo> sdks;
  std::list<tagTALVEXVideoChlDetailInfoEx> details;
  std::list<tagstTALVEXOrgChnInfo> orgs;
  auto freeDetails = [&] {
    for (auto &d : details) delete d.pstExtendInfo;
    details.clear();
  };
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;     // null: no body
    const char *missing;  // the state member whose absence ends a list, or null
    int missingRc;
    const char *empty;  // the state that empties the list, or null
    int emptyRc;
  };
  const Op ops[] = {
      {"getDeviceInfo", [&] { return sys_.getDeviceInfo(&base); }, "GET",
       "/ZEZE/V1.0/System/DeviceInfo", nullptr, nullptr, 0, nullptr, 0},
      {"getDevSerailNum", [&] { return sys_.getDevSerailNum(serial); }, "GET",
       "/ZEZE/V1.0/System/DeviceInfo", nullptr, nullptr, 0, nullptr, 0},
      {"getDevRunInfo", [&] { return sys_.getDevRunInfo(&run); }, "GET",
       "/ZEZE/V1.0/System/RunInfo", nullptr, nullptr, 0, nullptr, 0},
      {"getDevChlBasicInfo", [&] { return sys_.getDevChlBasicInfo(7, &chl); }, "GET",
       "/ZEZE/V1.0/Channels/7/System/DeviceInfo", nullptr, nullptr, 0, nullptr, 0},
      {"getSDKInfoList", [&] { return sys_.getSDKInfoList(sdks); }, "GET",
       "/ZEZE/V1.0/System/IntegrationInfo", nullptr, "SDKInfoList", -1, R"("sdk_infos":[])", 11},
      {"getDevChlBasicInfoList", [&] { return sys_.getDevChlBasicInfoList(&chls); }, "GET",
       "/ZEZE/V1.0/Channels/System/DeviceInfos", nullptr, "DeviceInfos", -1,
       R"("channel_devices":[])", 11},
      {"getDevChnDetailList",
       [&] {
         const int rc = sys_.getDevChnDetailList(details);
         freeDetails();
         return rc;
       },
       "GET", "/ZEZE/V1.0/Channels/System/ChannelDetailInfos", nullptr, "DetailInfos", -1,
       R"("channels":[])", 11},
      {"getVisibleRangeInfo", [&] { return sys_.getVisibleRangeInfo(3, &range); }, "GET",
       "/ZEZE/V1.0/Channels/3/System/VisibleRangeInfo", nullptr, nullptr, 0, nullptr, 0},
      {"setVisibleRangeInfo", [&] { return sys_.setVisibleRangeInfo(3, &range); }, "PUT",
       "/ZEZE/V1.0/Channels/3/System/VisibleRangeInfo",
       "{\n\t\"AzimuthHorizontal\":\t0,\n\t\"AzimuthVertical\":\t0,\n\t\"InclinationHorizontal\":"
       "\t0,"
       "\n\t\"AngelHorizontal\":\t0,\n\t\"AngelVertical\":\t0,\n\t\"Distance\":\t0,"
       "\n\t\"InstallationHeight\":\t0\n}",
       nullptr, 0, nullptr, 0},
      {"getOrgChnList", [&] { return sys_.getOrgChnList(3, 1, orgs); }, "GET",
       "/ZEZE/V1.0/System/Qry/ChlInfos?OrgID=3&ChlType=1", nullptr, "ChlInfos", 204,
       R"("org_channels":[])", 0},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    sim_.reset();
    state(R"("channels":2)");
    EXPECT_EQ(op.call(), 0);
    const Seen seen = last();
    EXPECT_EQ(seen.method, op.method);
    EXPECT_EQ(seen.target, op.target);
    EXPECT_EQ(seen.body, op.body ? op.body : "");
    // The device's status, also with "Data" beside it, is the result.
    for (int status : {11201, 3, 60068}) {
      knobs(R"("status":)" + std::to_string(status));
      EXPECT_EQ(op.call(), status);
    }
    knobs("");
    if (op.missing != nullptr) {
      knobs(R"("missing":[")" + std::string(op.missing) + R"("])");
      EXPECT_EQ(op.call(), op.missingRc);
      knobs("");
      state(op.empty);
      EXPECT_EQ(op.call(), op.emptyRc);
    }
  }
  // Null records are refused before anything is sent.
  sim_.reset();
  EXPECT_EQ(sys_.getDeviceInfo(nullptr), 102);
  EXPECT_EQ(sys_.getDevSerailNum(nullptr), 102);
  EXPECT_EQ(sys_.getDevRunInfo(nullptr), 102);
  EXPECT_EQ(sys_.getDevChlBasicInfo(1, nullptr), 102);
  EXPECT_EQ(sys_.getDevChlBasicInfoList(nullptr), 102);
  EXPECT_EQ(sys_.getVisibleRangeInfo(1, nullptr), 102);
  EXPECT_EQ(sys_.setVisibleRangeInfo(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), 0u);
}

// ---- the key refresh around an operation that sends a secret ----

TEST_F(SystemZeze, KeyRefreshFetchesOnceAndRetriesOnce) {
  const std::string range = "/ZEZE/V1.0/Channels/0/System/VisibleRangeInfo";
  const std::string v11 = "/ZEZE/V1.1/System/Security/RSA";
  const std::string v10 = "/ZEZE/V1.0/System/Security/RSA";
  struct Case {
    const char *name;
    const char *config;
    int rc;
    std::vector<std::string> paths;
    int32_t mode;
  };
  const Case cases[] = {
      {"refused once",
       R"({"knobs":{"refuse_key_once":true,"knobs_path":"VisibleRange"}})",
       0,
       {range, v11, range},
       2},
      {"no V1.1 key",
       R"({"rsa_v11":false,"knobs":{"refuse_key_once":true,"knobs_path":"VisibleRange"}})",
       0,
       {range, v11, v10, range},
       0},
      {"refused again",
       R"({"knobs":{"status":60068,"knobs_path":"VisibleRange"}})",
       60068,
       {range, v11, range},
       2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    sys_.setLoginInfo(sim_.loginInfo());
    sim_.config(c.config);
    tagTALVEXVisibleRangeInfo info{};
    EXPECT_EQ(sys_.runWithSystemKeyRefresh([&] { return sys_.getVisibleRangeInfo(0, &info); },
                                           "modifyChannel"),
              c.rc);
    // The requests, each once (a challenge round sends one twice in a row).
    std::vector<std::string> paths;
    for (const auto &r : sim_.requests()) {
      if (paths.empty() || paths.back() != r.first) paths.push_back(r.first);
    }
    EXPECT_EQ(paths, c.paths);
    const CLoginInfo after = sys_.getLoginInfo();
    EXPECT_EQ(after.m_enAuthMode, c.mode);
    EXPECT_FALSE(after.m_strRSAPublicKeyN.empty());
  }
}

// ---- identity ----

TEST_F(SystemZeze, DeviceInfoFillsEveryField) {
  tagTALVEXClientVersionInfo versions[4] = {};
  tagTALVEXDeviceBaseInfo info{};
  std::memset(info.byRes1, 0x5A, sizeof info.byRes1);
  info.dwClientVersionNum = 4;
  info.pstClientVersions = versions;
  state(R"("device_info":{"ID":9,"DeviceName":"Hall","DeviceType":3,"DeviceCode":12,
      "DeviceModel":"M-1","SerialNumber":"0123456789012345678901234567890123456789",
      "VIIDVersion":"v","CurrentLang":2,"SoftwareVersion":"S","FirmwareVersion":"F",
      "HardewareID":"H","Manufacturer":"Acme","UbootVersion":"U",
      "BuildDate":{"Year":2026,"Month":1,"Day":2,"Hour":3,"Minute":4},
      "ClientVersionsInfo":{"Num":10,"ClientVersionList":[{"Type":1,"Version":"a"},
      {"Type":2,"Version":"b"},{"Type":3,"Version":"c"},{"Type":4,"Version":"d"},
      {"Type":5,"Version":"e"}]}})");
  ASSERT_EQ(sys_.getDeviceInfo(&info), 0);
  EXPECT_EQ(info.dwDeviceID, 9);
  EXPECT_EQ(info.dwDeviceType, 501);
  EXPECT_EQ(info.dwDeviceCode, 12);
  EXPECT_EQ(info.dwCurrentLang, 2);
  EXPECT_EQ(info.stBuildDate.dwYear, 2026);
  EXPECT_EQ(info.stBuildDate.dwMonth, 1);
  EXPECT_EQ(info.stBuildDate.dwDay, 2);
  EXPECT_EQ(info.stBuildDate.dwHour, 3);
  EXPECT_EQ(info.stBuildDate.dwMinute, 4);
  EXPECT_STREQ(info.szSerialNumber, "0123456789012345678901234567890");  // 31 of 40
  EXPECT_STREQ(info.szDeviceName, "Hall");
  EXPECT_STREQ(info.szDeviceModel, "M-1");
  EXPECT_STREQ(info.szVIIDVersion, "v");
  EXPECT_STREQ(info.szSoftwareVersion, "S");
  EXPECT_STREQ(info.szFirmwareVersion, "F");
  EXPECT_STREQ(info.szHardwareID, "H");
  EXPECT_STREQ(info.szManufacturer, "Acme");
  EXPECT_STREQ(info.szUbootVersion, "U");
  EXPECT_EQ(info.byRes1[0], 0x5A);  // fields the reply does not fill stay
  // "Num" 10, room for 4: four entries.
  EXPECT_EQ(info.dwClientVersionNum, 4);
  EXPECT_EQ(versions[3].udwType, 4u);
  EXPECT_STREQ(versions[3].szVersion, "d");

  // The serial number alone fits 63 characters.
  char serial[64];
  ASSERT_EQ(sys_.getDevSerailNum(serial), 0);
  EXPECT_EQ(std::strlen(serial), 40u);
}

TEST_F(SystemZeze, DeviceTypeAndClientVersionCounts) {
  struct Case {
    const char *members;
    int32_t type;
    int32_t capacity;
    bool list;
    int32_t count;
  };
  const Case cases[] = {
      {R"("DeviceType":0)", 1, 4, true, 4},
      {R"("DeviceType":1)", 101, 4, true, 4},
      {R"("DeviceType":3)", 501, 4, true, 4},
      {R"("DeviceType":4)", 103, 4, true, 4},
      // A kind this SDK does not know is stored as 0.
      {R"("DeviceType":2)", 0, 4, true, 4},
      {R"("DeviceType":77)", 0, 4, true, 4},
      {R"("DeviceType":-1)", 0, 4, true, 4},
      // No "DeviceType": the caller's value stays.
      {R"("ID":1)", 55, 4, true, 4},
      // A null list with "Num" 2: the count, nothing written.
      {R"("ClientVersionsInfo":{"Num":2,"ClientVersionList":[{"Type":1},{"Type":2}]})", 55, 4,
       false, 2},
      // "Num" beyond the array: only what the reply holds is counted.
      {R"("ClientVersionsInfo":{"Num":3,"ClientVersionList":[{"Type":1}]})", 55, 4, true, 1},
      {R"("ClientVersionsInfo":{"ClientVersionList":[{"Type":1}]})", 55, 4, true, 0},
      {R"("ClientVersionsInfo":{"Num":2})", 55, 4, true, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.members);
    const std::string info = std::string(R"("device_info":{)") + c.members + "}";
    state(info);
    if (std::strstr(c.members, "ClientVersionsInfo") == nullptr) {
      state(info.substr(0, info.size() - 1) +
            R"(,"ClientVersionsInfo":{"Num":4,"ClientVersionList":[{},{},{},{}]}})");
    }
    tagTALVEXClientVersionInfo versions[4] = {};
    tagTALVEXDeviceBaseInfo base{};
    base.dwDeviceType = 55;
    base.dwClientVersionNum = c.capacity;
    base.pstClientVersions = c.list ? versions : nullptr;
    ASSERT_EQ(sys_.getDeviceInfo(&base), 0);
    EXPECT_EQ(base.dwDeviceType, c.type);
    EXPECT_EQ(base.dwClientVersionNum, c.count);
  }
}

TEST_F(SystemZeze, RunInfoInterfacesAreBounded) {
  auto ifaces = [](int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
      out += std::string(i ? "," : "") + R"({"Name":"eth)" + std::to_string(i) +
             R"(","InboundRate":)" + std::to_string(i) + R"(,"OutboundRate":4294967295})";
    return out + "]";
  };
  struct Case {
    std::string members;
    uint32_t count;
  };
  const Case cases[] = {
      {R"("NetInterfaceNum":12,"NetInterfaceInfoList":)" + ifaces(12), 8},
      {R"("NetInterfaceNum":5,"NetInterfaceInfoList":)" + ifaces(3), 3},
      {R"("NetInterfaceNum":0,"NetInterfaceInfoList":)" + ifaces(3), 99},
      {R"("NetInterfaceInfoList":)" + ifaces(3), 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.members);
    state(R"("run_info":{"Runtime":1,"CPUUsage":2,"MemUsage":3,)" + c.members + "}");
    tagTALVEXDevRunInfo run{};
    run.udwNetInterfaceNum = 99;
    ASSERT_EQ(sys_.getDevRunInfo(&run), 0);
    EXPECT_EQ(run.udwRuntime, 1u);
    EXPECT_EQ(run.udwCPUUsage, 2u);
    EXPECT_EQ(run.udwMemUsage, 3u);
    EXPECT_EQ(run.udwNetInterfaceNum, c.count);
    if (c.count != 99) {
      EXPECT_STREQ(run.astNetInterfaceList[c.count - 1].szName,
                   ("eth" + std::to_string(c.count - 1)).c_str());
      EXPECT_EQ(run.astNetInterfaceList[c.count - 1].udwInboundRate, c.count - 1);
      EXPECT_EQ(run.astNetInterfaceList[0].udwOutboundRate, 4294967295u);
    }
  }
}

TEST_F(SystemZeze, ChannelDevicesAndSdks) {
  CChlDeviceInfo chl;
  chl.dwChannelID = 5;
  ASSERT_EQ(sys_.getDevChlBasicInfo(2, &chl), 0);
  EXPECT_EQ(chl.dwChannelID, 5);  // not the operation's to write
  EXPECT_EQ(chl.strDeviceModel, "IPC-2");
  EXPECT_EQ(chl.strSerialNumber, "C2");
  EXPECT_EQ(chl.strFirmwareVersion, "1.1");
  EXPECT_EQ(chl.strHardwareID, "H2");
  EXPECT_EQ(chl.strUbootVersion, "U2");

  CDevChlInfoQryList list;
  ASSERT_EQ(sys_.getDevChlBasicInfoList(&list), 0);
  ASSERT_EQ(list.m_lstChlInfo.size(), 3u);
  const tagTALVEXChlDeviceInfo &third = list.m_lstChlInfo.back();
  EXPECT_EQ(third.dwChannelID, 3);
  EXPECT_STREQ(third.szDeviceModel, "IPC-3");
  EXPECT_STREQ(third.szSerialNumber, "C3");
  EXPECT_STREQ(third.szFirmwareVersion, "1.2");
  EXPECT_STREQ(third.szHardwareID, "H3");
  EXPECT_STREQ(third.szUbootVersion, "U3");

  std::list<tagTALVEXSDKInfo> sdks;
  ASSERT_EQ(sys_.getSDKInfoList(sdks), 0);
  ASSERT_EQ(sdks.size(), 2u);
  EXPECT_STREQ(sdks.front().szType, "ONVIF");
  EXPECT_STREQ(sdks.front().szVersion, "2.6");
  EXPECT_STREQ(sdks.back().szType, "GB28181");

  // Texts of any length; a member the reply lacks, or one that is not a
  // text, leaves its text as it was.
  const std::string model(300, 'm');
  state(R"("channel_devices":[{"ID":2,"DeviceModel":")" + model +
        R"(","SerialNumber":7,"HardewareID":null}])");
  chl.strFirmwareVersion = "kept";
  ASSERT_EQ(sys_.getDevChlBasicInfo(2, &chl), 0);
  EXPECT_EQ(chl.strDeviceModel, model);
  EXPECT_EQ(chl.strSerialNumber, "C2");
  EXPECT_EQ(chl.strFirmwareVersion, "kept");
  EXPECT_EQ(chl.strHardwareID, "H2");
  EXPECT_EQ(chl.strUbootVersion, "U2");
}

// ---- video channel details ----

TEST_F(SystemZeze, ChannelDetailsByStatusAndAddress) {
  const std::string longAddress(64, 'a');
  const std::string gbid(40, 'g');
  state(R"("channels":[
    {"ID":"12","Status":1,"ChannelType":4,"AllowDistribution":1,"VideoFormat":2,"Name":"one",
     "Manufacturer":"M","DeviceModel":"D","AccessProtocol":3,"OffReason":0,"PtzSupport":true,
     "StreamNums":2,"DeviceType":1,"AddressInfo":{"AddressType":1,"Address":")" +
        longAddress + R"(","Port":8000,"AccessAddress":"acc","MAC":"mac"},"DDNSAddress":"dd",
     "RemoteIndex":5,"GBID":")" +
        gbid + R"(","AddType":6,"OrgID":7,"DevID":8,"ChlIndex":9,
     "AudioResID":10,"IsPoEPort":1,"PoEStatus":2},
    {"ID":2,"Status":2,"Name":"off","OffReason":4,"PtzSupport":1,"StreamNums":2,"DeviceType":1,
     "AddressInfo":{"Address":"192.0.2.1","Port":80},"AudioResID":11},
    {"ID":3,"Status":1,"Name":"bare","PtzSupport":1,"StreamNums":3,"DeviceType":0,"OffReason":5,
     "AudioResID":12}])");
  std::list<tagTALVEXVideoChlDetailInfoEx> list;
  ASSERT_EQ(sys_.getDevChnDetailList(list), 0);
  ASSERT_EQ(list.size(), 3u);
  std::vector<tagTALVEXVideoChlDetailInfoEx> v(list.begin(), list.end());
  for (const auto &r : v) ASSERT_NE(r.pstExtendInfo, nullptr);

  const auto &a = v[0];
  const auto &ax = *a.pstExtendInfo;
  EXPECT_EQ(a.dwChannelID, 12);   // numeric text
  EXPECT_EQ(a.bPtzSupported, 1);  // the JSON word true reads as 1
  EXPECT_EQ(a.enStatus, 1);
  EXPECT_EQ(a.dwStreamNum, 2);
  EXPECT_EQ(a.enChannelType, 4);
  EXPECT_EQ(a.enVideoFormat, 2);
  EXPECT_EQ(a.enAddressType, 1);
  EXPECT_EQ(std::string(a.szAddress), longAddress.substr(0, 63));
  EXPECT_EQ(a.dwPort, 8000);
  EXPECT_STREQ(a.szChnName, "one");
  EXPECT_EQ(a.bAllowDistribution, 1);
  EXPECT_EQ(a.dwDeviceType, 1);
  EXPECT_STREQ(a.szManufacturer, "M");
  EXPECT_STREQ(a.szDeviceModel, "D");
  EXPECT_EQ(a.enAccessProtocol, 3);
  EXPECT_EQ(ax.bIsPoEPort, 1);
  EXPECT_EQ(ax.dwPoEStatus, 2);
  EXPECT_STREQ(ax.szExtText1, "acc");
  EXPECT_STREQ(ax.szExtText2, "mac");
  EXPECT_STREQ(ax.szExtText3, "dd");
  EXPECT_EQ(ax.dwOffReason, 0);
  EXPECT_EQ(ax.dwRemoteIndex, 5);
  EXPECT_EQ(std::string(ax.szExtText4), gbid.substr(0, 31));
  EXPECT_EQ(ax.dwAddType, 6);
  EXPECT_EQ(ax.dwOrgID, 7);
  EXPECT_EQ(ax.dwDevID, 8);
  EXPECT_EQ(std::string(ax.szExtText5), gbid);
  EXPECT_EQ(ax.dwChlIndex, 9);
  EXPECT_EQ(ax.dwAudioResID, 10);

  // Offline: nothing beyond the first reads; its block holds only the reason.
  const auto &b = v[1];
  EXPECT_EQ(b.enStatus, 2);
  EXPECT_STREQ(b.szChnName, "off");
  EXPECT_EQ(b.bPtzSupported, 0);
  EXPECT_EQ(b.dwStreamNum, 0);
  EXPECT_EQ(b.dwDeviceType, 0);
  EXPECT_STREQ(b.szAddress, "");
  EXPECT_EQ(b.dwPort, 0);
  EXPECT_EQ(b.pstExtendInfo->dwOffReason, 4);
  EXPECT_EQ(b.pstExtendInfo->dwAudioResID, 0);

  // No "AddressInfo": the online fields, no address, a block of the reason.
  const auto &c = v[2];
  EXPECT_EQ(c.bPtzSupported, 1);
  EXPECT_EQ(c.dwStreamNum, 3);
  EXPECT_EQ(c.dwDeviceType, 0);
  EXPECT_STREQ(c.szAddress, "");
  EXPECT_EQ(c.pstExtendInfo->dwOffReason, 5);
  EXPECT_EQ(c.pstExtendInfo->dwAudioResID, 0);

  for (auto &r : list) delete r.pstExtendInfo;
}

// ---- visible range, organisation channels ----

TEST_F(SystemZeze, VisibleRangeRoundTrip) {
  tagTALVEXVisibleRangeInfo set{};
  set.dbAzimuthHorizontal = 1.5;
  set.dbAzimuthVertical = -2;
  set.dbInclinationHorizontal = 3.25;
  set.dbAngelHorizontal = 90;
  set.dbAngelVertical = 45.5;
  set.dbDistance = 120;
  set.dbInstallationHeight = 4.75;
  ASSERT_EQ(sys_.setVisibleRangeInfo(0, &set), 0);
  tagTALVEXVisibleRangeInfo got{};
  std::memset(got.byRes, 0x33, sizeof got.byRes);
  ASSERT_EQ(sys_.getVisibleRangeInfo(0, &got), 0);
  EXPECT_EQ(std::memcmp(&got, &set, offsetof(tagTALVEXVisibleRangeInfo, byRes)), 0);
  EXPECT_EQ(got.byRes[0], 0x33);
  // Numbers sent as text are read; members the reply lacks stay.
  knobs(R"("strings":true,"missing":["AngelVertical"])");
  tagTALVEXVisibleRangeInfo again{};
  again.dbAngelVertical = 7;
  ASSERT_EQ(sys_.getVisibleRangeInfo(0, &again), 0);
  EXPECT_DOUBLE_EQ(again.dbDistance, 120);
  EXPECT_DOUBLE_EQ(again.dbInstallationHeight, 4.75);
  EXPECT_DOUBLE_EQ(again.dbAngelVertical, 7);
}

TEST_F(SystemZeze, OrganisationChannels) {
  std::list<tagstTALVEXOrgChnInfo> list;
  ASSERT_EQ(sys_.getOrgChnList(3, 1, list), 0);
  ASSERT_EQ(list.size(), 1u);
  const tagstTALVEXOrgChnInfo &c = list.front();
  EXPECT_EQ(c.dwOrgID, 3);
  EXPECT_EQ(c.dwChlID, 11);
  EXPECT_STREQ(c.szChlName, "Gate");
  EXPECT_EQ(c.dwChlIndex, 0);
  EXPECT_EQ(c.dwChlType, 1);
  EXPECT_EQ(c.dwStatus, 1);
  EXPECT_EQ(c.dwDevID, 5);
  EXPECT_STREQ(c.szDevName, "Door box");
  list.clear();
  EXPECT_EQ(sys_.getOrgChnList(9, 1, list), 0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace ns_RirIRE
