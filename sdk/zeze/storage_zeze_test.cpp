// The storage family's operations, one table row per case against the
// simulated device: the request (method, path, body with its members in
// order), every field read from the reply, the result codes and log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

const auto *const kStorageCurlEnv =
    ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr unsigned char kUntouched = 0x5A;
constexpr uint32_t kUntouched32 = 0x5A5A5A5A;

// Every record an operation of the table reads or fills, set to one byte
// pattern before each row so that a field nobody wrote is seen as such. It
// is large: it lives on the heap.
struct Records {
  tagstTALVEXHDDInfoList hdd;
  tagstTALVEXStorageContainerInfoList cont;
  tagstTALVEXHDDSmartInfo smart;
  tagstTALVEXHDDSmartCheckCfg check;
  tagstTALVEXRAIDStatus raid;
  tagstTALVEXDiskQuotaCfg quotaCfg;
  tagstTALVEXDiskQuotaList quotaList;
  tagstTALVEXChlStorageQuotaInfo chlQuota;
  tagstTALVEXChlStorageStrategy strategy;
  uint32_t value;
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
  CStorageZEZE &st;
  Records &r;
};

// Body forms: 'F' printed formatted, 'C' on one line, 'N' none.
struct Row {
  const char *name;
  std::string data;  // "Data" of the reply ("" = the simulator's own answer)
  std::function<int(Ops &)> call;
  int rc;
  std::string method;
  std::string target;
  char form;
  std::string body;  // the body printed on one line
  std::function<void(Ops &)> check;
  std::string log = {};  // a text the operation's log lines hold
};

std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *out = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = out ? out : "<not JSON>";
  cJSON_free(out);
  cJSON_Delete(doc);
  return s;
}

// A JSON array of n items made by `item(i)`.
std::string items(int n, const std::function<std::string(int)> &item) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + item(i);
  return s + "]";
}

std::string disk(int i) {
  return R"({"ID":)" + std::to_string(i) +
         R"(,"Type":2,"WorkMode":3,"TotalCapacity":4294967295,"RAIDName":")" +
         std::string(70, 'r') + R"(","Status":"7","Manufacturer":"M)" + std::to_string(i) + "\"}";
}

std::string container(int i) {
  return R"({"ID":)" + std::to_string(i) +
         R"(,"RemainCapacity":10,"TotalCapacity":20,"Manufacturer":"maker","Status":1,)"
         R"("Property":2,"FormatProgress":3,"GroupID":4,"Temperature":40})";
}

std::string addrContainer(int i) {
  return R"({"ID":)" + std::to_string(i) +
         R"(,"RemainCapacity":11,"TotalCapacity":22,"AddressType":1,"IPAddress":"192.0.2.7",)"
         R"("Path":")" +
         std::string(300, 'p') +
         R"(","UsageType":5,"Status":6,"Property":7,"FormatProgress":8,"GroupID":9})";
}

std::string attr(int i) {
  return R"({"AttributeID":)" + std::to_string(i) +
         R"(,"AttributeName":"Temperature_Celsius","Status":1,"Hex":2,"Thresh":3,)"
         R"("CurrentValue":4,"WorstValue":5,"ActualValue":6})";
}

class StorageZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    st_.init(&cache_);
    st_.setLoginInfo(sim_.loginInfo());
  }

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

  void runRow(const Row &row, bool fail);
  void runAll(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
      runRow(row, false);
      if (!row.method.empty()) runRow(row, true);
    }
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CStorageZEZE st_;
};

void StorageZezeTest::runRow(const Row &row, bool fail) {
  SCOPED_TRACE(std::string(row.name) + (fail ? " (device refuses)" : ""));
  sim_.reset();
  if (!row.method.empty() && (fail || !row.data.empty())) {
    const std::string reply = fail ? R"({"Response":{"StatusCode":11201,"Data":{}}})"
                                   : R"({"Response":{"StatusCode":0,"Data":)" + row.data + "}}";
    sim_.config(R"({"routes":{")" + row.method + " " + row.target + R"(":{"json":)" + reply +
                "}}}");
  }
  auto r = std::make_unique<Records>();
  std::memset(r.get(), kUntouched, sizeof *r);
  Ops ops{st_, *r};
  testing::internal::CaptureStdout();
  const int rc = row.call(ops);
  const std::string log = testing::internal::GetCapturedStdout();
  const Seen seen = last();
  EXPECT_EQ(seen.method, row.method);
  EXPECT_EQ(seen.target, row.target);
  if (fail) {
    EXPECT_EQ(rc, 11201);
    EXPECT_NE(log.find("operation fail, retcode : 11201"), std::string::npos) << log;
    if (row.method == "GET") {
      // The inputs the call set are the only bytes that may differ.
      std::memset(&r->smart.udwContainerID, kUntouched, sizeof r->smart.udwContainerID);
      EXPECT_TRUE(untouched(r.get(), sizeof *r)) << "a refused read wrote a field";
    }
    return;
  }
  EXPECT_EQ(rc, row.rc);
  switch (row.form) {
    case 'F':
      EXPECT_NE(seen.body.find('\n'), std::string::npos) << seen.body;
      EXPECT_EQ(compact(seen.body), row.body);
      break;
    case 'C': EXPECT_EQ(seen.body, row.body); break;
    case 'N': EXPECT_EQ(seen.body, ""); break;
  }
  if (!row.log.empty()) {
    EXPECT_NE(log.find(row.log), std::string::npos) << log;
  }
  if (row.check) row.check(ops);
}

const char *const kHDD = "/ZEZE/V1.0/Storage/Containers/HDD";
const char *const kRAIDHDD = "/ZEZE/V1.0/Storage/Containers/RAID/HDD";
const char *const kDetail = "/ZEZE/V1.0/Storage/Containers/DetailInfos";

std::vector<Row> diskRows() {
  auto local = [](Ops &o) { return o.st.getHDDInfoList(&o.r.hdd); };
  auto raid = [](Ops &o) { return o.st.getRAIDHDDInfoList(&o.r.hdd); };
  return {
      {"getHDDInfoList 40 disks fill 32", R"({"Num":40,"LocalHDDList":)" + items(40, disk) + "}",
       local, 0, "GET", kHDD, 'N', "",
       [](Ops &o) {
         const tagstTALVEXHDDInfo &d = o.r.hdd.astHDDInfo[0];
         EXPECT_EQ(o.r.hdd.udwNum, 32u);
         EXPECT_EQ(d.udwID, 0u);
         EXPECT_EQ(d.udwType, 2u);
         EXPECT_EQ(d.udwWorkMode, 3u);
         EXPECT_EQ(d.udwTotalCapacity, 4294967295u);  // the whole unsigned range
         EXPECT_EQ(std::string(d.szRAIDName), std::string(63, 'r'));
         EXPECT_EQ(d.udwStatus, 0u);  // a string reads as 0
         EXPECT_STREQ(d.szManufacturer, "M0");
         EXPECT_EQ(o.r.hdd.astHDDInfo[31].udwID, 31u);
         EXPECT_TRUE(UNTOUCHED(d.szRes) && UNTOUCHED(o.r.hdd.szRes));
       }},
      {"getRAIDHDDInfoList Num 5, three disks", R"({"Num":5,"RAIDHDDList":)" + items(3, disk) + "}",
       raid, 0, "GET", kRAIDHDD, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.hdd.udwNum, 3u);
         EXPECT_STREQ(o.r.hdd.astHDDInfo[2].szManufacturer, "M2");
         EXPECT_TRUE(UNTOUCHED(o.r.hdd.astHDDInfo[3]));
       }},
      {"getHDDInfoList Num 0", R"({"Num":0,"LocalHDDList":[]})", local, 11, "GET", kHDD, 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.hdd.udwNum, kUntouched32); }, "LocalHDDList Num is NULL"},
      {"getRAIDHDDInfoList without Num", R"({"RAIDHDDList":[]})", raid, 11, "GET", kRAIDHDD, 'N',
       "", nullptr, "RAIDHDDList Num is NULL"},
      {"getHDDInfoList without the list", R"({"Num":2})", local, 204, "GET", kHDD, 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.hdd.udwNum, kUntouched32); }, "LocalHDDList is NULL"},
      {"getRAIDHDDInfoList without the list", R"({"Num":2})", raid, 204, "GET", kRAIDHDD, 'N', "",
       nullptr, "RAIDHDDList is NULL"},
      {"getHDDInfoList from the simulator", "", local, 0, "GET", kHDD, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.hdd.udwNum, 2u);
         EXPECT_STREQ(o.r.hdd.astHDDInfo[1].szManufacturer, "SIM-2");
       }},
  };
}

std::vector<Row> containerRows() {
  auto call = [](Ops &o) { return o.st.getStorageContainerInfoList(&o.r.cont); };
  return {
      {"every kind",
       R"({"LocalHDDNum":40,"LocalHDDList":)" + items(40, container) + R"(,"SDNum":1,"SDList":)" +
           items(1, container) + R"(,"ArrayNum":2,"ArrayList":)" + items(2, container) +
           R"(,"ExtendCabinet1HDDNum":1,"ExtendCabinet1HDDList":)" + items(1, container) +
           R"(,"ExtendCabinet2HDDNum":3,"ExtendCabinetHDDList":)" + items(3, container) +
           R"(,"NASNum":20,"NASList":)" + items(20, addrContainer) +
           R"(,"eSATANum":9,"eSATAList":)" + items(2, addrContainer) +
           R"(,"IPSANNum":3,"IPSANList":)" + items(6, addrContainer) + "}",
       call, 0, "GET", kDetail, 'N', "",
       [](Ops &o) {
         const tagstTALVEXStorageContainerInfoList &c = o.r.cont;
         EXPECT_EQ(c.udwLocalHDDNum, 32u);
         EXPECT_EQ(c.udwSDNum, 1u);
         EXPECT_EQ(c.udwArrayNum, 2u);
         EXPECT_EQ(c.udwExtendCabinet1HDDNum, 1u);
         EXPECT_EQ(c.udwExtendCabinet2HDDNum, 3u);
         EXPECT_EQ(c.udwNASNum, 16u);
         EXPECT_EQ(c.udweSATANum, 2u);
         EXPECT_EQ(c.udwIPSANNum, 4u);  // the list's size, capped, not "IPSANNum"
         const tagstTALVEXContainerInfo &d = c.astLocalHDD[31];
         EXPECT_EQ(d.udwID, 31u);
         EXPECT_EQ(d.udwRemainCapacity, 10u);
         EXPECT_EQ(d.udwTotalCapacity, 20u);
         EXPECT_STREQ(d.szManufacturer, "maker");
         EXPECT_EQ(d.udwStatus, 1u);
         EXPECT_EQ(d.udwProperty, 2u);
         EXPECT_EQ(d.udwFormatProgress, 3u);
         EXPECT_EQ(d.udwGroupID, 4u);
         EXPECT_EQ(d.udwTemperature, 40u);
         EXPECT_TRUE(UNTOUCHED(d.szRes));
         EXPECT_EQ(c.astExtendCabinet2HDD[2].udwID, 2u);
         EXPECT_TRUE(UNTOUCHED(c.astSD[1]));
         const tagstTALVEXAddrContainerInfo &a = c.astIPSAN[3];
         EXPECT_EQ(a.udwID, 3u);
         EXPECT_EQ(a.udwRemainCapacity, 11u);
         EXPECT_EQ(a.udwTotalCapacity, 22u);
         EXPECT_EQ(a.udwAddressType, 1u);
         EXPECT_STREQ(a.szIPAddress, "192.0.2.7");
         EXPECT_EQ(std::string(a.szPath), std::string(255, 'p'));
         EXPECT_EQ(a.udwUsageType, 5u);
         EXPECT_EQ(a.udwStatus, 6u);
         EXPECT_EQ(a.udwProperty, 7u);
         EXPECT_EQ(a.udwFormatProgress, 8u);
         EXPECT_EQ(a.udwGroupID, 9u);
         EXPECT_TRUE(UNTOUCHED(a.szRes) && UNTOUCHED(c.szRes));
         EXPECT_EQ(c.astNAS[15].udwID, 15u);
       }},
      {"NAS count without its list",
       R"({"NASNum":2,"eSATANum":1,"eSATAList":)" + items(1, addrContainer) + "}", call, 0, "GET",
       kDetail, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.cont.udwNASNum, kUntouched32);
         EXPECT_TRUE(UNTOUCHED(o.r.cont.astNAS));
         EXPECT_EQ(o.r.cont.udweSATANum, 1u);
         EXPECT_EQ(o.r.cont.udwLocalHDDNum, kUntouched32);
         EXPECT_EQ(o.r.cont.udwIPSANNum, 0u);  // never above the entries filled
       },
       "NAS Info,udwSize: 2,pJsDataArray: (nil)"},
      {"second cabinet under the digit's name",
       R"({"ExtendCabinet2HDDNum":1,"ExtendCabinet2HDDList":)" + items(1, container) + "}", call, 0,
       "GET", kDetail, 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.cont.udwExtendCabinet2HDDNum, kUntouched32); },
       "extend Cabinet2 Info,udwSize: 1,pJsDataArray: (nil)"},
      {"IP SAN count without its list", R"({"IPSANNum":3})", call, 0, "GET", kDetail, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.cont.udwIPSANNum, 0u);
         EXPECT_TRUE(UNTOUCHED(o.r.cont.astIPSAN));
       },
       "IPSAN Info,udwIPSANNum: 3,pJsDataArray: (nil) "},
      {"zero counts", R"({"SDNum":0,"SDList":[{"ID":1}],"eSATANum":"2","eSATAList":[{"ID":1}]})",
       call, 0, "GET", kDetail, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.cont.udwSDNum, kUntouched32);
         EXPECT_EQ(o.r.cont.udweSATANum, kUntouched32);  // a count as text reads as 0
       },
       "SD Info,udwSize: 0,pJsDataArray: 0x"},
      {"from the simulator", "", call, 0, "GET", kDetail, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.cont.udwLocalHDDNum, 1u);
         EXPECT_EQ(o.r.cont.udwNASNum, 1u);
         EXPECT_EQ(o.r.cont.udwIPSANNum, 1u);
         EXPECT_STREQ(o.r.cont.astIPSAN[0].szIPAddress, "192.0.2.9");
       }},
  };
}

std::vector<Row> healthRaidRows() {
  auto smart = [](Ops &o) {
    o.r.smart.udwContainerID = 4000000000u;
    return o.st.getHDDSmartInfo(&o.r.smart);
  };
  const char *const kSmart = "/ZEZE/V1.0/Storage/Containers/4000000000/SmartInfo";
  return {
      {"getHDDSmartInfo 200 attributes fill 128",
       R"({"Manufacturer":"maker","DeviceModel":")" + std::string(80, 'm') +
           R"(","Firmware":"fw1","Temperature":41,"UsedDays":300,"HealthAssessment":2,)"
           R"("CheckResult":true,"CheckPrograss":50,"CheckStatus":1,"CheckType":2,"Num":200,)"
           R"("SmartDetailsInfoList":)" +
           items(200, attr) + "}",
       smart, 0, "GET", kSmart, 'N', "",
       [](Ops &o) {
         const tagstTALVEXHDDSmartInfo &s = o.r.smart;
         EXPECT_STREQ(s.szManufacturer, "maker");
         EXPECT_EQ(std::string(s.szDeviceModel), std::string(63, 'm'));
         EXPECT_STREQ(s.szFirmware, "fw1");
         EXPECT_EQ(s.udwTemperature, 41u);
         EXPECT_EQ(s.udwUsedDays, 300u);
         EXPECT_EQ(s.udwHealthAssessment, 2u);
         EXPECT_EQ(s.bCheckResult, 1);  // true reads as 1
         EXPECT_EQ(s.udwCheckProgress, 50u);
         EXPECT_EQ(s.udwCheckStatus, 1u);
         EXPECT_EQ(s.udwCheckType, 2u);
         EXPECT_EQ(s.udwAttrNum, 128u);
         const tagstTALVEXHDDSmartAttrInfo &a = s.astAttr[127];
         EXPECT_EQ(a.udwAttributeID, 127u);
         EXPECT_STREQ(a.szAttributeName, "Temperature_Celsius");
         EXPECT_EQ(a.udwStatus, 1u);
         EXPECT_EQ(a.udwHex, 2u);
         EXPECT_EQ(a.udwThresh, 3u);
         EXPECT_EQ(a.udwCurrentValue, 4u);
         EXPECT_EQ(a.udwWorstValue, 5u);
         EXPECT_EQ(a.udwActualValue, 6u);
         EXPECT_TRUE(UNTOUCHED(a.szRes) && UNTOUCHED(s.szRes));
       }},
      {"getHDDSmartInfo without the attribute list", R"({"Num":3,"Temperature":30})", smart, 0,
       "GET", kSmart, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.smart.udwTemperature, 30u);
         EXPECT_EQ(o.r.smart.udwAttrNum, kUntouched32);
         EXPECT_TRUE(UNTOUCHED(o.r.smart.szManufacturer));
       },
       "Smart Details Info, Num: 3,pJsDataArray: (nil) "},
      {"setHDDSmartCheckInfo", "{}",
       [](Ops &o) {
         o.r.check.udwContainerID = 7;
         o.r.check.udwCheckType = 2;
         return o.st.setHDDSmartCheckInfo(&o.r.check);
       },
       0, "PUT", "/ZEZE/V1.0/Storage/Containers/7/SmartInfo", 'F', R"({"Type":2})", nullptr},
      {"getRAIDStatusV30 on", R"({"Enabled":true})",
       [](Ops &o) { return o.st.getRAIDStatusV30(&o.r.raid); }, 0, "GET",
       "/ZEZE/V1.0/Storage/Containers/RAID/Status", 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.raid.bEnabled, 1);
         EXPECT_TRUE(UNTOUCHED(o.r.raid.szRes));
       }},
      {"getRAIDStatusV30 without Enabled reads off", "{}",
       [](Ops &o) { return o.st.getRAIDStatusV30(&o.r.raid); }, 0, "GET",
       "/ZEZE/V1.0/Storage/Containers/RAID/Status", 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.raid.bEnabled, 0); }},
      {"getRAIDStatus", R"({"Enabled":2})", [](Ops &o) { return o.st.getRAIDStatus(&o.r.raid); }, 0,
       "GET", "/ZEZE/V1.0/Storage/RAID", 'N', "", [](Ops &o) { EXPECT_EQ(o.r.raid.bEnabled, 1); }},
      {"getRAIDStatus without Enabled keeps the flag", "{}",
       [](Ops &o) { return o.st.getRAIDStatus(&o.r.raid); }, 0, "GET", "/ZEZE/V1.0/Storage/RAID",
       'N', "", [](Ops &o) { EXPECT_EQ(o.r.raid.bEnabled, kUntouched); }},
      {"setRAIDStatusV30 sends a number", "{}",
       [](Ops &o) {
         o.r.raid.bEnabled = 1;
         return o.st.setRAIDStatusV30(&o.r.raid);
       },
       0, "PUT", "/ZEZE/V1.0/Storage/Containers/RAID/Status", 'F', R"({"Enabled":1})", nullptr},
      {"setRAIDStatusV30 off", "{}",
       [](Ops &o) {
         o.r.raid.bEnabled = 0;
         return o.st.setRAIDStatusV30(&o.r.raid);
       },
       0, "PUT", "/ZEZE/V1.0/Storage/Containers/RAID/Status", 'F', R"({"Enabled":0})", nullptr},
  };
}

std::string quota(int i) {
  return R"({"ChannelID":)" + std::to_string(i) + R"(,"ChannelName":")" + std::string(70, 'c') +
         R"(","DeviceName":"dev","RecordQuota":4000000000,"PictureQuota":2,"GroupID":3,)"
         R"("OrgID":4})";
}

const char *const kQuota = "/ZEZE/V1.0/Channels/Storage/Quota";
const std::string kChlQuotaBody =
    R"({"StoreCapacityUnit":1,"RecordUsedCapability":-2,"PictureUsedCapability":3,)"
    R"("AIPictureUsedCapacity":4,"UsedCapacity":5,"TotalCapability":6,"RecordQuota":7,)"
    R"("PictureQuota":8,"AIPictureQuota":9,"GroupID":10,"GroupTotalCapability":2147483647})";
const std::string kStrategyBody =
    R"({"StoreResource":-1,"RecordStrategy":{"StoreEnabled":1,"FullStrategy":2,)"
    R"("PlanStreamType":3,"ManualStreamType":4,"EventStreamType":5},)"
    R"("PictureStrategy":{"StoreMode":6,"FullStrategy":7},)"
    R"("AIPictureStrategy":{"StoreMode":8,"FullStrategy":9}})";

std::vector<Row> quotaRows() {
  auto list = [](Ops &o) { return o.st.getDiskCapacity(&o.r.quotaList); };
  auto cfg = [](uint32_t n) {
    return [n](Ops &o) {
      o.r.quotaCfg.udwRecordQuota = 10;
      o.r.quotaCfg.udwPictureQuota = 2;
      o.r.quotaCfg.udwGroupID = 1;
      o.r.quotaCfg.udwChlNum = n;
      o.r.quotaCfg.audwChannels[0] = 1;
      o.r.quotaCfg.audwChannels[1] = 2;
      o.r.quotaCfg.audwChannels[2] = 4000000000u;
      return o.st.setDiskCapacity(&o.r.quotaCfg);
    };
  };
  auto setQuota = [](Ops &o) {
    tagstTALVEXChlStorageQuotaInfo &q = o.r.chlQuota;
    q = {1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 2147483647, {}};
    return o.st.setChlStorageQuota(5, &q);
  };
  auto setStrategy = [](Ops &o) {
    tagstTALVEXChlStorageStrategy &s = o.r.strategy;
    s.dwStoreResource = -1;
    s.stRecordStrategy.bStoreEnabled = 1;
    s.stRecordStrategy.dwFullStrategy = 2;
    s.stRecordStrategy.dwPlanStreamType = 3;
    s.stRecordStrategy.dwManualStreamType = 4;
    s.stRecordStrategy.dwEventStreamType = 5;
    s.stPictureStrategy = {6, 7};
    s.stAIPictureStrategy = {8, 9};
    return o.st.setChlStorageStrategy(0, &s);
  };
  return {
      {"setDiskCapacity three channels", "{}", cfg(3), 0, "PUT", kQuota, 'C',
       R"({"RecordQuota":10,"PictureQuota":2,"GroupID":1,"CopyTo":{"Nums":3,)"
       R"("Channels":[1,2,4000000000]}})",
       nullptr},
      {"setDiskCapacity no channel", "{}", cfg(0), 0, "PUT", kQuota, 'C',
       R"({"RecordQuota":10,"PictureQuota":2,"GroupID":1,"CopyTo":{"Nums":0,"Channels":[]}})",
       nullptr},
      {"setDiskCapacity more channels than the record holds", "", cfg(257), 102, "", "", 'N', "",
       nullptr},
      {"getDiskCapacity", R"({"Nums":2,"Quotas":)" + items(2, quota) + "}", list, 0, "GET", kQuota,
       'N', "",
       [](Ops &o) {
         const tagstTALVEXChlQuotaInfo &q = o.r.quotaList.astQuotas[1];
         EXPECT_EQ(o.r.quotaList.udwNum, 2u);
         EXPECT_EQ(q.udwChannelID, 1u);
         EXPECT_EQ(std::string(q.szChannelName), std::string(63, 'c'));
         EXPECT_STREQ(q.szDeviceName, "dev");
         EXPECT_EQ(q.udwRecordQuota, 4000000000u);
         EXPECT_EQ(q.udwPictureQuota, 2u);
         EXPECT_EQ(q.udwGroupID, 3u);
         EXPECT_EQ(q.udwOrgID, 4u);
         EXPECT_TRUE(UNTOUCHED(o.r.quotaList.astQuotas[2]));
       }},
      {"getDiskCapacity more channels than the record holds",
       R"({"Nums":300,"Quotas":)" + items(300, quota) + "}", list, 0, "GET", kQuota, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.quotaList.udwNum, 256u);
         EXPECT_EQ(o.r.quotaList.astQuotas[255].udwChannelID, 255u);
       }},
      {"getDiskCapacity Nums 3, two quotas", R"({"Nums":3,"Quotas":)" + items(2, quota) + "}", list,
       -1, "GET", kQuota, 'N', "", [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.quotaList.astQuotas)); },
       "Quotas Info arry nums is erro"},
      {"getDiskCapacity without Quotas", R"({"Nums":1})", list, -1, "GET", kQuota, 'N', "",
       [](Ops &o) { EXPECT_TRUE(UNTOUCHED(o.r.quotaList.astQuotas)); }, "Quotas Info is NULL"},
      {"getDiskCapacity Nums 0", R"({"Nums":0})", list, 0, "GET", kQuota, 'N', "",
       [](Ops &o) {
         EXPECT_EQ(o.r.quotaList.udwNum, 0u);
         EXPECT_TRUE(UNTOUCHED(o.r.quotaList.astQuotas));
       }},
      {"setDiskFullStrategy", "{}", [](Ops &o) { return o.st.setDiskFullStrategy(0); }, 0, "PUT",
       "/ZEZE/V1.0/Storage/StoreStrategy", 'C', R"({"StoreStrategy":0})", nullptr},
      {"getDiskFullStrategy", R"({"StoreStrategy":4294967295})",
       [](Ops &o) { return o.st.getDiskFullStrategy(&o.r.value); }, 0, "GET",
       "/ZEZE/V1.0/Storage/StoreStrategy", 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.value, 4294967295u); }},
      {"getDiskFullStrategy without the member", "{}",
       [](Ops &o) { return o.st.getDiskFullStrategy(&o.r.value); }, 0, "GET",
       "/ZEZE/V1.0/Storage/StoreStrategy", 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.value, kUntouched32); }},
      {"getChlStorageQuota",
       R"({"StoreCapacityUnit":1,"RecordUsedCapability":"-2","PictureUsedCapability":3,)"
       R"("AIPictureUsedCapacity":4,"UsedCapacity":5,"TotalCapability":6,"RecordQuota":7,)"
       R"("PictureQuota":8,"AIPictureQuota":9,"GroupID":10,"GroupTotalCapability":2147483647})",
       [](Ops &o) { return o.st.getChlStorageQuota(-3, &o.r.chlQuota); }, 0, "GET",
       "/ZEZE/V1.0/Channels/-3/Storage/Quota", 'N', "",
       [](Ops &o) {
         const tagstTALVEXChlStorageQuotaInfo &q = o.r.chlQuota;
         EXPECT_EQ(q.dwStoreCapacityUnit, 1);
         EXPECT_EQ(q.dwRecordUsedCapability, -2);  // a numeric string
         EXPECT_EQ(q.dwPictureUsedCapability, 3);
         EXPECT_EQ(q.dwAIPictureUsedCapacity, 4);
         EXPECT_EQ(q.dwUsedCapacity, 5);
         EXPECT_EQ(q.dwTotalCapability, 6);
         EXPECT_EQ(q.dwRecordQuota, 7);
         EXPECT_EQ(q.dwPictureQuota, 8);
         EXPECT_EQ(q.dwAIPictureQuota, 9);
         EXPECT_EQ(q.dwGroupID, 10);
         EXPECT_EQ(q.dwGroupTotalCapability, 2147483647);
         EXPECT_TRUE(UNTOUCHED(q.szRes));
       }},
      {"setChlStorageQuota", "{}", setQuota, 0, "PUT", "/ZEZE/V1.0/Channels/5/Storage/Quota", 'C',
       kChlQuotaBody, nullptr},
      {"getChlStorageStrategy",
       R"({"StoreResource":-1,"RecordStrategy":{"StoreEnabled":true,)"
       R"("FullStrategy":2,"PlanStreamType":3,"ManualStreamType":4,)"
       R"("EventStreamType":5},"PictureStrategy":{"StoreMode":6,)"
       R"("FullStrategy":7},"AIPictureStrategy":{"StoreMode":8,)"
       R"("FullStrategy":9}})",
       [](Ops &o) { return o.st.getChlStorageStrategy(1, &o.r.strategy); }, 0, "GET",
       "/ZEZE/V1.0/Channels/1/Storage/StoreStrategy", 'N', "",
       [](Ops &o) {
         const tagstTALVEXChlStorageStrategy &s = o.r.strategy;
         EXPECT_EQ(s.dwStoreResource, -1);
         EXPECT_EQ(s.stRecordStrategy.bStoreEnabled, 1);
         EXPECT_EQ(s.stRecordStrategy.dwFullStrategy, 2);
         EXPECT_EQ(s.stRecordStrategy.dwPlanStreamType, 3);
         EXPECT_EQ(s.stRecordStrategy.dwManualStreamType, 4);
         EXPECT_EQ(s.stRecordStrategy.dwEventStreamType, 5);
         EXPECT_EQ(s.stPictureStrategy.dwStoreMode, 6);
         EXPECT_EQ(s.stPictureStrategy.dwFullStrategy, 7);
         EXPECT_EQ(s.stAIPictureStrategy.dwStoreMode, 8);
         EXPECT_EQ(s.stAIPictureStrategy.dwFullStrategy, 9);
         EXPECT_TRUE(UNTOUCHED(s.stRecordStrategy.szRes) && UNTOUCHED(s.szRes1) &&
                     UNTOUCHED(s.szRes));
       }},
      {"getChlStorageStrategy without the record strategy",
       R"({"StoreResource":2,"PictureStrategy":{"StoreMode":6},"AIPictureStrategy":{"FullStrategy":9}})",
       [](Ops &o) { return o.st.getChlStorageStrategy(1, &o.r.strategy); }, 0, "GET",
       "/ZEZE/V1.0/Channels/1/Storage/StoreStrategy", 'N', "",
       [](Ops &o) {
         const tagstTALVEXChlStorageStrategy &s = o.r.strategy;
         EXPECT_EQ(s.dwStoreResource, 2);
         EXPECT_TRUE(UNTOUCHED(s.stRecordStrategy));
         EXPECT_EQ(s.stPictureStrategy.dwStoreMode, 6);
         EXPECT_TRUE(UNTOUCHED(s.stPictureStrategy.dwFullStrategy));
         EXPECT_EQ(s.stAIPictureStrategy.dwFullStrategy, 9);
       }},
      {"setChlStorageStrategy", "{}", setStrategy, 0, "PUT",
       "/ZEZE/V1.0/Channels/0/Storage/StoreStrategy", 'C', kStrategyBody, nullptr},
      {"getRecordStreamType", R"({"StreamType":2})",
       [](Ops &o) { return o.st.getRecordStreamType(2, &o.r.value); }, 0, "GET",
       "/ZEZE/V1.0/Channels/2/Storage/Record/StreamInfo", 'N', "",
       [](Ops &o) { EXPECT_EQ(o.r.value, 2u); }},
      {"setRecordStreamType", "{}", [](Ops &o) { return o.st.setRecordStreamType(2, 1); }, 0, "PUT",
       "/ZEZE/V1.0/Channels/2/Storage/Record/StreamInfo", 'F', R"({"StreamType":1})", nullptr},
  };
}

TEST_F(StorageZezeTest, DiskLists) { runAll(diskRows()); }
TEST_F(StorageZezeTest, StorageContainers) { runAll(containerRows()); }
TEST_F(StorageZezeTest, DiskHealthAndRaid) { runAll(healthRaidRows()); }

TEST_F(StorageZezeTest, QuotasAndStrategies) { runAll(quotaRows()); }

// What was set is read back from the simulated device.
TEST_F(StorageZezeTest, QuotasReadBack) {
  tagstTALVEXDiskQuotaCfg cfg{};
  cfg.udwRecordQuota = 30;
  cfg.udwPictureQuota = 5;
  cfg.udwGroupID = 2;
  cfg.udwChlNum = 2;
  cfg.audwChannels[0] = 1;
  cfg.audwChannels[1] = 7;
  ASSERT_EQ(st_.setDiskCapacity(&cfg), 0);
  auto list = std::make_unique<tagstTALVEXDiskQuotaList>();
  std::memset(list.get(), 0, sizeof *list);
  ASSERT_EQ(st_.getDiskCapacity(list.get()), 0);
  ASSERT_EQ(list->udwNum, 2u);
  EXPECT_EQ(list->astQuotas[0].udwRecordQuota, 30u);
  EXPECT_EQ(list->astQuotas[1].udwChannelID, 7u);
  EXPECT_EQ(list->astQuotas[1].udwGroupID, 2u);

  ASSERT_EQ(st_.setDiskFullStrategy(1), 0);
  uint32_t strategy = 0;
  ASSERT_EQ(st_.getDiskFullStrategy(&strategy), 0);
  EXPECT_EQ(strategy, 1u);

  tagstTALVEXChlStorageStrategy set{};
  set.stRecordStrategy.bStoreEnabled = 1;
  set.stAIPictureStrategy.dwFullStrategy = 3;
  ASSERT_EQ(st_.setChlStorageStrategy(4, &set), 0);
  tagstTALVEXChlStorageStrategy got{};
  ASSERT_EQ(st_.getChlStorageStrategy(4, &got), 0);
  EXPECT_EQ(got.stRecordStrategy.bStoreEnabled, 1);
  EXPECT_EQ(got.stAIPictureStrategy.dwFullStrategy, 3);

  ASSERT_EQ(st_.setRecordStreamType(4, 2), 0);
  uint32_t stream = 0;
  ASSERT_EQ(st_.getRecordStreamType(4, &stream), 0);
  EXPECT_EQ(stream, 2u);
}

// The simulator keeps what was set: the RAID switch and a started health
// check are read back.
TEST_F(StorageZezeTest, SettingsReadBack) {
  tagstTALVEXRAIDStatus raid{};
  raid.bEnabled = 1;
  ASSERT_EQ(st_.setRAIDStatusV30(&raid), 0);
  raid.bEnabled = 0;
  ASSERT_EQ(st_.getRAIDStatusV30(&raid), 0);
  EXPECT_EQ(raid.bEnabled, 1);

  tagstTALVEXHDDSmartCheckCfg check{};
  check.udwContainerID = 3;
  check.udwCheckType = 1;
  ASSERT_EQ(st_.setHDDSmartCheckInfo(&check), 0);
  auto smart = std::make_unique<tagstTALVEXHDDSmartInfo>();
  std::memset(smart.get(), 0, sizeof *smart);
  smart->udwContainerID = 3;
  ASSERT_EQ(st_.getHDDSmartInfo(smart.get()), 0);
  EXPECT_EQ(smart->udwCheckType, 1u);
  EXPECT_EQ(smart->udwCheckStatus, 1u);
  EXPECT_EQ(smart->udwAttrNum, 2u);
  EXPECT_STREQ(smart->astAttr[1].szAttributeName, "Temperature_Celsius");
}

}  // namespace
}  // namespace ns_RirIRE
