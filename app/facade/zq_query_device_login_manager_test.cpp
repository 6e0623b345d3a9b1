// The protocol detection before a login: the version, platform, firmware
// and newer-SDK rules as tables, a LAN device's integration replies and a
// cloud device's record turned into its path and capabilities, the address
// translation (dotted, "localhost", a name that does not resolve, DDNS), and
// the LAN detection against the simulated device.
#include "app/facade/zq_query_device_login_manager.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_settings.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

namespace M = ZQQueryDeviceLoginManager;
using json = nlohmann::json;
using ns_RirIRE::zeze_test::SimDevice;

// Exceptions and newer-SDK versions the server may deliver; nullptr: none.
struct Configuration {
  // Position gives the meaning in the tables below: the camera's and recorder's exceptions come
  // first, then the camera's and recorder's newer-SDK versions. An exception text may hold several
  // fragments joined by ";", as "SIM-7;OLD" does.
  const char *ipcExcept = nullptr, *nvrExcept = nullptr;
  const char *ipcSDK3 = nullptr, *nvrSDK3 = nullptr;
};

// Holds one scratch store and one captured log per test. A test fills the store with configure(),
// builds a record with lanDevice() or cloudDevice(), runs one function of the manager and compares
// the whole record. Tests that loop over a table share the store and the log between their cases,
// so a case has to clear what the previous one left.
class QueryDeviceLoginManager : public ::testing::Test {
 protected:
  // The same store goes to two places, because the configuration and the device record each have
  // their own hook for it.
  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    // The environment is read, changed in one member and written back, so that its other members
    // keep their values.
    ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
    env.storage = &store_;
    ZQDeviceInfoBean::setEnvironment(env);
    // The sink captures the fixture itself, so it has to be removed before the fixture is
    // destroyed; TearDown does that first. The lock is there because some tests run a detection on
    // a thread of their own while the main queue runs on another.
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> hold(logLock_);
      log_ += line + "\n";
    });
  }
  void TearDown() override {
    platform::Logger::setSink(nullptr);
    M::setTranslateDomianNameWithDeviceIp(nullptr);
    // The global hooks still point into this fixture's store, which is destroyed right after
    // TearDown, so both are set back to null here.
    ZQPublicUtil::useStorage(nullptr);
    ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
    env.storage = nullptr;
    ZQDeviceInfoBean::setEnvironment(env);
    // No device password reaches the app log.
    EXPECT_EQ(logText().find("admin123"), std::string::npos);
  }

  // Both entries are removed before anything is written. Without that, a case with an empty
  // configuration would be judged by the exceptions or versions of the case before it.
  void configure(const Configuration &c) {
    store_.defaults().remove("STORAGE_ZEZE_CFG_INFO");
    store_.defaults().remove("STORAGE_SDK_CFG_INFO");
    // One text is enough to write the entry, and the other kind then gets an empty text. {"SIM-7",
    // ""} thus means that exceptions are configured, with none for recorders, which differs from
    // having no entry at all.
    if (c.ipcExcept || c.nvrExcept) {
      ZQZezeCfg z;
      z.ipcFwvExceptString = c.ipcExcept ? c.ipcExcept : "";
      z.nvrFwvExceptString = c.nvrExcept ? c.nvrExcept : "";
      store_.writeZEZECfgInfo(&z);
    }
    if (c.ipcSDK3 || c.nvrSDK3) {
      ZQSDKCfg s;
      s.ipcSDK3Version = c.ipcSDK3 ? c.ipcSDK3 : "";
      s.nvrSDK3Version = c.nvrSDK3 ? c.nvrSDK3 : "";
      store_.writeSDKCfgInfo(&s);
    }
  }

  // Returns a copy taken under the lock, so a test can search it while other threads may still be
  // logging.
  std::string logText() {
    std::lock_guard<std::mutex> hold(logLock_);
    return log_;
  }
  void clearLog() {
    std::lock_guard<std::mutex> hold(logLock_);
    log_.clear();
  }

  // A LAN device whose earlier answers are all set, so that every answer a
  // detection leaves is seen.
  static std::shared_ptr<ZQDeviceInfoBean> lanDevice(const std::string &choice) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->deviceName = "Porch";
    l->ip = "127.0.0.1";
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = choice;
    // "old" is no version, so a test can tell a detection that left the versions alone, as a
    // platform reply does, from one that rewrote them.
    l->sdkVersion = "old";
    // No reply in the tables yields 5, so a 5 afterwards means that the kind was not written; the
    // reply without "Data" is checked that way.
    l->DVRType = 5;
    d->setLocalDeviceInfo(l);
    // With no kind set, sdkType() reads as an empty text, which is what the reply without "Data"
    // is expected to leave.
    d->setSdkKind(ZQDeviceKind::None);  // no kind until the detection writes one
    // The three flags start as true so that a detection that clears one is visible. A true
    // afterwards can mean either that the flag was written or that it was left alone.
    d->setIsSupportZEZE(true);
    d->setIsSupportFastplay(true);
    d->setIsNeedSetProgress(true);
    return d;
  }

  static std::shared_ptr<ZQDeviceInfoBean> cloudDevice(int32_t kind, const std::string &kinds,
                                                       const std::string &versions,
                                                       const std::string &choice,
                                                       int32_t distributed,
                                                       const std::string &fwv) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->deviceJqName = "JQ0000001";
    c->DVRType = kind;
    // Kinds and versions are two lists joined by ";" and matched by position: with "SDK2;SDK3" and
    // "1.0.0;1.8.0" the version of SDK3 is 1.8.0. A kind beyond the end of the versions has none.
    c->sdkTypeProtocolAll = kinds;
    c->sdkVersion = versions;
    c->sdkTypeProtocol = choice;
    c->distributeStatus = distributed;
    c->firmwareVersion = fwv;
    d->setCloudDeviceInfo(c);
    d->setSdkKind(ZQDeviceKind::None);  // no kind until the detection writes one
    d->setIsSupportZEZE(true);
    d->setIsSupportFastplay(true);
    d->setIsNeedSetProgress(true);
    return d;
  }

  ScratchStorage s_;
  // Refers to the defaults owned by s_, so s_ has to stay declared above it: members are
  // constructed in order of declaration and destroyed in reverse.
  ZQAppStorage store_{*s_.defaults};
  std::mutex logLock_;
  std::string log_;
};

TEST_F(QueryDeviceLoginManager, VersionAgainstStandard) {
  // The two limits the manager applies to SDK3: 1.7.0 for fast play and 1.9.0 for direct ZEZE
  // calls.
  const M::Texts v170 = {"1", "7", "0"}, v190 = {"1", "9", "0"};
  struct Case {
    const char *version;
    M::Texts standard;
    bool atLeast;
    bool logged;  // "version str error"
  } cases[] = {
      {"1.9.0", v190, true, false},    {"1.8.9", v190, false, false},
      {"1.6", v170, false, true},      {"1.10.0", v190, true, false},
      {"1.9.0.5", v190, true, false},  {"2.0", v190, false, true},
      {"", v190, false, true},         {"2.0.0", v190, true, false},
      {"1.9.1", v190, true, false},    {"1.7.0", v170, true, false},
      {"0.99.99", v170, false, false}, {"1.9.x", v190, true, false},
      {"v2.0.0", v190, false, false},  {"1.9", {"1", "9"}, true, false},
      {"3", {"3"}, true, false},       {"2.9.9", {"3", "0", "0"}, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    // The text looked for with an empty version is just the bare prefix, which the line logged for
    // "1.6" contains as well. The log therefore has to start empty for each case.
    clearLog();
    EXPECT_EQ(M::isVersionGreaterThanStandard(c.version, c.standard), c.atLeast);
    EXPECT_EQ(logText().find(std::string("version str error:") + c.version) != std::string::npos,
              c.logged);
  }
}

TEST_F(QueryDeviceLoginManager, PlatformProgressRule) {
  // Strictly later than 1.7.0, so 1.7.0 itself is refused. Unlike the check against a standard, a
  // short version is not refused for its length: 1.8 and 3 are later, 1.7 and 1 are not.
  struct Case {
    const char *version;
    bool later;
  } cases[] = {{"", false},   {"1.7.0", false}, {"1.7.1", true}, {"2.0.0", true},
               {"1.8", true}, {"1.7", false},   {"1", false},    {"0.9.9", false},
               {"3", true},   {"1.6.9", false}, {"x.8.0", false}};
  for (const auto &c : cases)
    EXPECT_EQ(M::comperVMSDeviceVersionNumber(c.version), c.later) << c.version;
}

TEST_F(QueryDeviceLoginManager, FirmwareExceptions) {
  // One matching fragment is enough to refuse, wherever it stands in the list. An empty fragment
  // must be skipped, because an empty text is found in every text and would refuse each firmware.
  // An empty firmware is refused even when there are no fragments.
  struct Case {
    const char *fwv;
    M::Texts fragments;
    bool allowed;
  } cases[] = {
      {"", {}, false},
      {"", {"X"}, false},
      {"V5.1.0 build 7", {}, true},
      {"V5.1.0 build 7", {"5.1"}, false},
      {"V5.1.0 build 7", {"6.0", "build 7"}, false},
      {"V5.1.0 build 7", {"", "6.0"}, true},
      {"V5.1.0", {"v5.1"}, true},  // fragments match as they are written
  };
  for (const auto &c : cases)
    EXPECT_EQ(M::isSupportZezeWithdeviceFwv(c.fwv, c.fragments), c.allowed) << c.fwv;
}

TEST_F(QueryDeviceLoginManager, FastPlayByTheLastNewerSDKKind) {
  // Later SDK3 entries replace earlier ones, so 1.7.0 followed by 1.6.0 is refused, while an SDK2
  // entry after the SDK3 one changes nothing. When the last SDK3 has no version at its position
  // the answer is no, and the version of an earlier entry is not borrowed.
  struct Case {
    M::Texts kinds, versions;
    bool fast;
  } cases[] = {
      {{}, {}, false},
      {{"SDK3"}, {}, false},
      {{"SDK3"}, {"1.7.0"}, true},
      {{"SDK2", "SDK3"}, {"1.0.0", "1.7.0"}, true},
      {{"SDK3", "SDK2"}, {"1.7.0", "1.0.0"}, true},
      {{"SDK3", "SDK3"}, {"1.7.0", "1.6.0"}, false},
      {{"SDK3", "SDK3"}, {"1.6.0"}, false},
      {{"SDK2"}, {"2.0.0"}, false},
  };
  // These cases have no name, so the index is printed to tell which one failed.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(M::isSupportFastPlayWithSDKTypeArr(cases[i].kinds, cases[i].versions), cases[i].fast)
        << i;
}

// What a LAN device's answer to the integration request makes of its record.
// Only a platform answer or the fallback write the progress flag; the
// record starts with it set.
TEST_F(QueryDeviceLoginManager, IntegrationRepliesOfALanDevice) {
  struct Case {
    const char *name;
    Configuration cfg;
    // The protocol stored for the user. "Default" leaves the path to the detection; "SDK2" or
    // "SDK3" is kept unless the device turns out to be a platform or an access-control device.
    const char *choice;
    // A nonzero code takes the fallback, which leaves kind 6 and clears fast play and progress.
    // The code still matters there: 401 keeps ZEZE on and opens a "Default" device with SDK3,
    // whereas -1 clears ZEZE and opens it with SDK2.
    int64_t code;
    // Matters where a successful reply names no firmware. With exceptions configured, "V-before"
    // is not judged in its place: the reply leaves the record without firmware, and so ZEZE is
    // refused.
    const char *fwvBefore;  // the record's firmware before the reply
    const char *reply;
    // What the record holds afterwards.
    const char *sdkType;
    // Not simply the number in the reply: a platform becomes 2 whatever "DeviceType" says, and 10
    // becomes 0 with the access-control flag set. Other numbers, such as 6, are kept.
    int32_t dvrType;
    // For SDK3, fast play starts at 1.7.0 and ZEZE at 1.9.0, so 1.8.9 gives the first without the
    // second. For a platform, fast play starts at 1.7.0 but progress needs a later version: 1.6.0
    // gives neither, 1.7.0 gives fast play and 1.7.1 gives both.
    bool zeze, fast, progress, acs;
    // The version text has three places, for SDK1, SDK2 and SDK3 in that order, whatever the order
    // of the reply. A kind the reply does not list is filled in as 1.0.0, so a lone SDK3 at 1.9.0
    // gives "1.0.0;1.0.0;1.9.0". Entries without a type, or that are no objects, are passed over.
    const char *sdkVersion, *choiceAfter;
  } cases[] = {
      // clang-format off
      {"ZEZE from 1.9.0, no table: the newer SDK", {}, "Default", 0, "",
       R"({"Data":{"DeviceType":0,"SDKInfoList":[{"Type":"SDK3","Version":"1.9.0"}]}})",
       "SDK3", 0, true, true, true, false, "1.0.0;1.0.0;1.9.0", "Default"},
      {"1.8.9: fast play only", {}, "Default", 0, "",
       R"({"Data":{"DeviceType":0,"SDKInfoList":[{"Type":"SDK3","Version":"1.8.9"}]}})",
       "SDK2", 0, false, true, true, false, "1.0.0;1.0.0;1.8.9", "Default"},
      {"1.6: neither", {}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":1,"SDKInfoList":[{"Type":"SDK3","Version":"1.6"}]}})",
       "SDK3", 1, false, false, true, false, "1.0.0;1.0.0;1.6", "SDK3"},
      {"newer SDK, then a platform", {}, "Default", 0, "",
       R"({"Data":{"DeviceType":1,"SDKInfoList":[{"Type":"SDK3","Version":"1.9.0"},{"Type":"VMSSDK","Version":"1.7.0"}]}})",
       "VMSSDK", 2, true, true, false, false, "old", "Default"},
      {"platform 1.7.1", {}, "SDK2", 0, "",
       R"({"Data":{"SDKInfoList":[{"Type":"VMSSDK","Version":"1.7.1"}]}})",
       "VMSSDK", 2, true, true, true, false, "old", "SDK2"},
      {"platform 2.0.0", {}, "Default", 0, "",
       R"({"Data":{"SDKInfoList":[{"Type":"VMSSDK","Version":"2.0.0"}]}})",
       "VMSSDK", 2, true, true, true, false, "old", "Default"},
      {"platform 1.6.0", {}, "Default", 0, "",
       R"({"Data":{"SDKInfoList":[{"Type":"VMSSDK","Version":"1.6.0"}]}})",
       "VMSSDK", 2, true, false, false, false, "old", "Default"},
      {"versions of all three, the later SDK3 entry counts", {}, "SDK2", 0, "",
       R"({"Data":{"DeviceType":1,"SDKInfoList":[{"Type":"SDK1","Version":"1.1.0"},{"Version":"9.9.9"},{"Type":"SDK3","Version":"2.0.0"},"junk",{"Type":"SDK2","Version":"1.2.0"},{"Type":"SDK3","Version":"1.8.0"}]}})",
       "SDK2", 1, false, true, true, false, "1.1.0;1.2.0;1.8.0", "SDK2"},
      {"access control chosen as SDK2", {}, "SDK2", 0, "",
       R"({"Data":{"DeviceType":10,"SDKInfoList":[{"Type":"SDK3","Version":"2.1.0"}]}})",
       "SDK3", 0, true, true, true, true, "1.0.0;1.0.0;2.1.0", "SDK3"},
      {"camera firmware excepted", {"SIM-7;OLD", "NVRFW"}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":0,"FirmwareVersion":"V3 SIM-7 b2","SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 0, false, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"the same firmware on a recorder", {"SIM-7;OLD", "NVRFW"}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":1,"FirmwareVersion":"V3 SIM-7 b2","SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 1, true, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"recorder firmware excepted", {"SIM-7;OLD", "NVRFW"}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":1,"FirmwareVersion":"NVRFW-2","SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 1, false, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"exceptions and no firmware", {"SIM-7", ""}, "SDK3", 0, "V-before",
       R"({"Data":{"DeviceType":1,"SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 1, false, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"other kind, no exceptions", {}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":6,"SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 6, true, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"other kind with exceptions", {"X", "Y"}, "SDK3", 0, "",
       R"({"Data":{"DeviceType":6,"FirmwareVersion":"F","SDKInfoList":[{"Type":"SDK3","Version":"3.0.0"}]}})",
       "SDK3", 6, false, true, true, false, "1.0.0;1.0.0;3.0.0", "SDK3"},
      {"camera reaches the newer-SDK version", {nullptr, nullptr, "2.0.0", "3.0.0"}, "Default", 0, "",
       R"({"Data":{"DeviceType":0,"SDKInfoList":[{"Type":"SDK3","Version":"2.0.0"}]}})",
       "SDK3", 0, true, true, true, false, "1.0.0;1.0.0;2.0.0", "Default"},
      {"recorder below it", {nullptr, nullptr, "2.0.0", "3.0.0"}, "Default", 0, "",
       R"({"Data":{"DeviceType":1,"SDKInfoList":[{"Type":"SDK3","Version":"2.0.0"}]}})",
       "SDK2", 1, true, true, true, false, "1.0.0;1.0.0;2.0.0", "Default"},
      {"no SDK entries at all", {nullptr, nullptr, "1.0.0", "1.0.0"}, "Default", 0, "",
       R"({"Data":{"DeviceType":0}})",
       "SDK2", 0, false, false, true, false, "1.0.0;1.0.0;1.0.0", "Default"},
      {"success without Data", {}, "Default", 0, "V-before",
       R"({"StatusString":"OK"})",
       "", 5, true, true, true, false, "old", "Default"},
      {"unreachable, left to the app", {}, "Default", -1, "",
       R"(null)",
       "SDK2", 6, false, false, false, false, "old", "Default"},
      {"refused, newer SDK chosen", {}, "SDK3", 401, "",
       R"(null)",
       "SDK3", 6, true, false, false, false, "old", "SDK3"},
      {"refused, left to the app", {}, "Default", 401, "",
       R"(null)",
       "SDK3", 6, true, false, false, false, "old", "Default"},
      {"refused, older SDK chosen", {}, "SDK2", 401, "",
       R"(null)",
       "SDK2", 6, true, false, false, false, "old", "SDK2"},
      // clang-format on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The configuration has to be in the store before the reply is applied, since the exceptions
    // and newer-SDK versions are looked up while the reply is judged.
    configure(c.cfg);
    auto d = lanDevice(c.choice);
    d->setFirmwareVersion(c.fwvBefore);
    // The reply is handed over directly, without a network. The text "null" parses to a JSON null,
    // which stands for the missing body of a failed request.
    M::applyDeviceIntergrationInfo(d, c.code, json::parse(c.reply));
    auto l = d->localDeviceInfo();
    EXPECT_EQ(d->sdkType(), c.sdkType);
    EXPECT_EQ(d->DVRType(), c.dvrType);
    EXPECT_EQ(d->isSupportZEZE(), c.zeze);
    EXPECT_EQ(d->isSupportFastplay(), c.fast);
    EXPECT_EQ(d->isNeedSetProgress(), c.progress);
    EXPECT_EQ(d->isACSDevice(), c.acs);
    EXPECT_EQ(l->sdkVersion, c.sdkVersion);
    // The stored choice changes in one case of this table: an access-control device set to "SDK2"
    // is rewritten to "SDK3", so that its record agrees with the path it is opened on.
    EXPECT_EQ(l->sdkTypeProtocol, c.choiceAfter);
  }
}

TEST_F(QueryDeviceLoginManager, IntegrationReplyFillsTheDeviceRecords) {
  auto d = lanDevice("SDK3");
  // Numbers may come as text: "7" is read as 7 and "1" as 1. A support flag is set by 1 or "1";
  // the 2 sent for vehicle recognition does not set it.
  M::applyDeviceIntergrationInfo(d, 0, json::parse(R"({"Data":{
      "ManufacturerInfo":{"Name":"7","Type":3},"DeviceType":"1","FirmwareVersion":"V2.1.0 b9",
      "SupportFaceRecognition":1,"SupportSearchByRecordType":"1","SupportVehicleRecognition":2,
      "SDKInfoList":[{"Type":"SDK2","Version":"1.4.0"},{"Type":"SDK3","Version":"2.0.0"}]}})"));
  // Fetched once and read again after the second reply, which works because a reply is written
  // into the existing LAN record and does not replace it.
  auto l = d->localDeviceInfo();
  EXPECT_EQ(d->manufacturerName(), 7);
  EXPECT_EQ(d->manufacturerType(), 3);
  EXPECT_EQ(d->firmwareVersion(), "V2.1.0 b9");
  EXPECT_EQ(l->deviceType, 1);
  EXPECT_EQ(l->DVRType, 1);
  EXPECT_TRUE(l->isSupportFaceImport);
  EXPECT_TRUE(l->isSupportSearchByRecordType);
  EXPECT_FALSE(l->isSupportCarImport);
  EXPECT_EQ(l->sdkVersion, "1.0.0;1.4.0;2.0.0");

  // Members of the wrong types read as nothing.
  M::applyDeviceIntergrationInfo(d, 0, json::parse(R"({"Data":{
      "ManufacturerInfo":[1],"DeviceType":{},"FirmwareVersion":[],"SupportVehicleRecognition":1,
      "SDKInfoList":{"Type":"SDK3","Version":"2.0.0"}}})"));
  EXPECT_EQ(d->manufacturerName(), 0);
  EXPECT_EQ(d->manufacturerType(), 0);
  EXPECT_EQ(l->deviceType, 0);
  EXPECT_EQ(d->firmwareVersion(), "");
  EXPECT_TRUE(l->isSupportCarImport);
  EXPECT_FALSE(l->isSupportFaceImport);
  EXPECT_EQ(l->sdkVersion, "1.0.0;1.0.0;1.0.0");
  // The path is still SDK3 because the user chose it, while ZEZE is refused because the version
  // now reads as 1.0.0, below 1.9.0.
  EXPECT_EQ(d->sdkType(), "SDK3");
  EXPECT_FALSE(d->isSupportZEZE());
}

TEST_F(QueryDeviceLoginManager, FallbackOfAnAccessControlDevice) {
  for (const char *choice : {"Default", "SDK2", "SDK3"}) {
    SCOPED_TRACE(choice);
    auto d = lanDevice(choice);
    // The mark on the LAN record is what sends the fallback down its own branch: kind 0 where
    // other devices get 6, and SDK3 even when the user had chosen SDK2.
    d->localDeviceInfo()->isACSDevice = true;
    M::queryDeviceIntergrationInfoDefaultErrorWithDeviceInfo(d);
    EXPECT_EQ(d->sdkType(), "SDK3");
    EXPECT_EQ(d->DVRType(), 0);
    EXPECT_EQ(d->localDeviceInfo()->sdkTypeProtocol, "SDK3");
    EXPECT_FALSE(d->isSupportZEZE());
    EXPECT_FALSE(d->isSupportFastplay());
    EXPECT_FALSE(d->isNeedSetProgress());
  }
}

TEST_F(QueryDeviceLoginManager, CloudRecords) {
  struct Case {
    const char *name;
    Configuration cfg;
    // As in the LAN table, 10 stands for an access-control device and ends as kind 0, and a
    // platform among the kinds turns any number into 2.
    int32_t kind;  // the cloud record's DVR type
    const char *kinds, *versions, *choice;
    // A distributed device left to the app opens with SDK3 even below the configured version: the
    // recorder at 2.0.0 against 3.0.0 gets SDK2 when the value is 0 and SDK3 when it is 1. This
    // needs an SDK3 kind in the record, and it does not override a user's "SDK2".
    int32_t distributed;
    // Judged against the exceptions of the device's own kind: "F-B7" is refused for a camera,
    // whose list has "B7", and accepted for a recorder, whose list has "C9".
    const char *fwv;
    const char *sdkType;
    int32_t dvrType;
    // The path and the flags are judged apart. A camera opened with SDK2 for want of a configured
    // version still gets ZEZE and fast play from its SDK3 entry at 2.0.0.
    bool zeze, fast, progress;
    const char *choiceAfter;
  } cases[] = {
      // clang-format off
      {"recorder below the newer-SDK version", {nullptr, nullptr, "2.0.0", "3.0.0"},
       1, "SDK2;SDK3", "1.0.0;2.0.0", "Default", 0, "", "SDK2", 1, true, true, true, "Default"},
      {"the same recorder distributed", {nullptr, nullptr, "2.0.0", "3.0.0"},
       1, "SDK2;SDK3", "1.0.0;2.0.0", "Default", 1, "", "SDK3", 1, true, true, true, "Default"},
      {"camera at the newer-SDK version", {nullptr, nullptr, "2.0.0", "3.0.0"},
       0, "SDK2;SDK3", "1.0.0;2.0.0", "Default", 0, "", "SDK3", 0, true, true, true, "Default"},
      {"chosen SDK2, distributed", {nullptr, nullptr, "1.0.0", "1.0.0"},
       1, "SDK2;SDK3", "1.0.0;2.0.0", "SDK2", 1, "", "SDK2", 1, true, true, true, "SDK2"},
      {"no newer-SDK configuration", {},
       0, "SDK2;SDK3", "1.0.0;2.0.0", "Default", 0, "", "SDK2", 0, true, true, true, "Default"},
      {"no SDK3 kind, distributed", {},
       1, "SDK2", "1.0.0", "Default", 1, "", "SDK2", 1, false, false, true, "Default"},
      {"SDK3 without versions", {},
       1, "SDK3", "", "SDK3", 0, "", "SDK3", 1, false, false, true, "SDK3"},
      {"chosen SDK3, 1.8.0", {},
       1, "SDK2;SDK3", "1.0.0;1.8.0", "SDK3", 0, "", "SDK3", 1, false, true, true, "SDK3"},
      {"no kinds", {},
       0, "", "", "Default", 1, "", "SDK2", 0, false, false, true, "Default"},
      {"camera firmware excepted", {"B7", "C9"},
       0, "SDK3", "3.0.0", "SDK3", 0, "F-B7", "SDK3", 0, false, true, true, "SDK3"},
      {"recorder judged by its own list", {"B7", "C9"},
       1, "SDK3", "3.0.0", "SDK3", 0, "F-B7", "SDK3", 1, true, true, true, "SDK3"},
      {"exceptions, firmware unknown", {"B7", "C9"},
       1, "SDK3", "3.0.0", "SDK3", 0, "", "SDK3", 1, false, true, true, "SDK3"},
      {"access control", {},
       10, "SDK2;SDK3", "1.0.0;1.9.0", "Default", 0, "", "SDK3", 0, true, true, true, "SDK3"},
      {"platform", {},
       1, "SDK3;VMSSDK", "2.0.0;1.7.1", "Default", 0, "", "VMSSDK", 2, true, true, true, "Default"},
      {"platform 1.7.0", {},
       1, "VMSSDK;SDK3", "1.7.0;2.0.0", "SDK3", 0, "", "VMSSDK", 2, true, true, false, "SDK3"},
      {"platform without version", {},
       1, "SDK3;VMSSDK", "2.0.0", "Default", 0, "", "VMSSDK", 2, true, false, false, "Default"},
      // clang-format on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    configure(c.cfg);
    // The record is built afresh for each case, because the detection writes its answers, and for
    // access control also the choice, back into it.
    auto d = cloudDevice(c.kind, c.kinds, c.versions, c.choice, c.distributed, c.fwv);
    M::cloudDetectSDKTypeAndFastplayWithDeviceInfo(d);
    EXPECT_EQ(d->sdkType(), c.sdkType);
    EXPECT_EQ(d->DVRType(), c.dvrType);
    EXPECT_EQ(d->isSupportZEZE(), c.zeze);
    EXPECT_EQ(d->isSupportFastplay(), c.fast);
    EXPECT_EQ(d->isNeedSetProgress(), c.progress);
    EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, c.choiceAfter);
  }
}

TEST_F(QueryDeviceLoginManager, RecordWithoutLanOrCloudRecordIsLeftAlone) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  // A kind the detection would have no reason to leave behind here, so finding it again shows that
  // the record was not touched.
  d->setSdkKind(ZQDeviceKind::VMSSDK);
  EXPECT_EQ(M::queryDeviceInfo(d), d);
  EXPECT_EQ(d->sdkKind(), ZQDeviceKind::VMSSDK);
  // The summary line is logged for a detection that ran, so its absence shows that neither path
  // was taken. A null record is handed back as null.
  EXPECT_EQ(logText().find("Device Detection"), std::string::npos);
  EXPECT_EQ(M::queryDeviceInfo(nullptr), nullptr);
}

TEST_F(QueryDeviceLoginManager, CloudDetectionIsLogged) {
  auto d = cloudDevice(0, "SDK3", "1.9.0", "SDK3", 0, "FW-1");
  EXPECT_EQ(M::queryDeviceInfo(d), d);
  // "Manual Protocol" prints the user's choice and "Protocol" the path the detection decided on.
  // The name is taken from the record because cloudDevice() sets none. 1.9.0 is the lowest version
  // that gives 1 for both flags.
  EXPECT_NE(logText().find("Device Detection: Device Name:" + d->getDeviceName() +
                           ", Manual Protocol:SDK3, Protocol:SDK3, whether to support ZEZE:1, "
                           "whether to go fast:1 fwv = FW-1"),
            std::string::npos)
      << logText();
}

// A port nothing listens on.
int closedPort() {
  // Bound but never put into the listening state, so a connection to the port is refused at once
  // and the test need not sit out a timeout.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // The address was zero-initialised, so its port is 0 and the system picks a free one;
  // getsockname() then reads which. If either call fails the result stays 0.
  if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// The detection goes on whatever the address translation answered: a name
// that does not resolve keeps the translated address it had.
TEST_F(QueryDeviceLoginManager, UnreachableLanDeviceFallsBack) {
  struct Case {
    const char *address;
    const char *translated;
    bool resolveLogged;
  } cases[] = {{"127.0.0.1", "127.0.0.1", false}, {"camera.invalid", "127.0.0.1", true}};
  const int port = closedPort();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    clearLog();
    auto d = lanDevice("Default");
    d->localDeviceInfo()->ip = c.address;
    d->localDeviceInfo()->port = port;
    // Set beforehand because the detection connects to the translated address. "camera.invalid"
    // cannot resolve, as the ending is reserved for that, so this value stays and the request
    // still goes to the closed port on this machine.
    d->localDeviceInfo()->deviceTranslateIp = "127.0.0.1";
    EXPECT_EQ(M::queryDeviceInfo(d), d);
    // The user's choice is "Default", and a device that does not answer at all falls back to the
    // older SDK.
    EXPECT_EQ(d->sdkType(), "SDK2");
    EXPECT_EQ(d->DVRType(), 6);
    EXPECT_FALSE(d->isSupportZEZE());
    EXPECT_FALSE(d->isSupportFastplay());
    EXPECT_FALSE(d->isNeedSetProgress());
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateIp, c.translated);
    // The failed name lookup leaves a trace in the log but does not end the detection, whose own
    // summary line is expected in both cases.
    EXPECT_EQ(logText().find("[SDK3]:gethostbyname") != std::string::npos, c.resolveLogged);
    EXPECT_NE(logText().find("Device Detection: Device Name:Porch, Manual Protocol:Default, "
                             "Protocol:SDK2, whether to support ZEZE:0, whether to go fast:0 "
                             "fwv = "),
              std::string::npos)
        << logText();
  }
}

TEST_F(QueryDeviceLoginManager, AddressesAndHostNames) {
  struct Case {
    const char *address;
    int32_t answer;
    const char *translated;
    const char *logged;  // nullptr: nothing logged
  } cases[] = {
      {"192.168.1.20", 0, "192.168.1.20", nullptr},
      {"localhost", 0, "127.0.0.1", nullptr},
      {"camera.invalid", 200, "10.9.9.9", "[SDK3]:gethostbyname camera.invalid, phost (nil)"},
      {"", 200, "10.9.9.9", "[SDK3]:gethostbyname , phost (nil)"},
      // A name with "/" but no lookup installed stays as it was.
      {"ddns.example/cam1", 0, "10.9.9.9", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    clearLog();
    auto d = lanDevice("Default");
    d->localDeviceInfo()->deviceTranslateIp = "10.9.9.9";
    EXPECT_EQ(M::getHostByDomain(c.address, d), c.answer);
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateIp, c.translated);
    // The failing cases look for their exact line; the others check that the translation logged
    // nothing under its own tag.
    if (c.logged)
      EXPECT_NE(logText().find(c.logged), std::string::npos) << logText();
    else
      EXPECT_EQ(logText().find("[SDK3]:"), std::string::npos) << logText();
  }
}

TEST_F(QueryDeviceLoginManager, DynamicDnsNames) {
  // Builds the reply of a successful lookup: the info text "Ok" and a device record as data, from
  // which the address and port are taken.
  auto okWith = [](const std::string &ip, int32_t port) {
    auto found = std::make_shared<ZQLocalDeviceInfoBean>();
    found->ip = ip;
    found->port = port;
    QMTKHttpResponse r;
    r.info = "Ok";
    r.data = YYRecordPtr(found);
    return r;
  };
  const QMTKHttpResponse ok = okWith("10.0.0.5", 8000);
  // Carries the same usable record as the good reply, so this case shows that the info text alone
  // can turn a reply down.
  QMTKHttpResponse otherInfo = ok;
  otherInfo.info = "not found";
  // The reverse: the info text is right, but the data is a plain JSON text and no device record,
  // so there is nothing to take the address from.
  QMTKHttpResponse noRecord;
  noRecord.info = "Ok";
  noRecord.data = json("10.0.0.5");
  // Where the lookup answers; on the main queue the detection is asked from
  // a main-queue task, whose wait must keep the main loop running.
  enum class Answer { Inline, OtherThread, MainQueue };
  struct Case {
    const char *name;
    bool success;
    QMTKHttpResponse reply;
    Answer answer;
    // Address and port are taken together or not at all: where the address is turned down, the
    // earlier port 81 stays too, and a bad port keeps the earlier address. The limits are tried
    // one step beyond: 254 characters where a host name may have 253, and 65536 where the highest
    // port is 65535.
    const char *ip;
    int32_t port;
  } cases[] = {
      {"found", true, ok, Answer::Inline, "10.0.0.5", 8000},
      {"found, answered from another thread", true, ok, Answer::OtherThread, "10.0.0.5", 8000},
      {"found, asked and answered on the main queue", true, ok, Answer::MainQueue, "10.0.0.5",
       8000},
      {"other info", true, otherInfo, Answer::Inline, "10.9.9.9", 81},
      {"no record", true, noRecord, Answer::Inline, "10.9.9.9", 81},
      {"a name found", true, okWith("cam1.example.net", 37777), Answer::Inline, "cam1.example.net",
       37777},
      {"an address with a path", true, okWith("10.0.0.5/x", 80), Answer::Inline, "10.9.9.9", 81},
      {"an address with user information", true, okWith("u@10.0.0.5", 80), Answer::Inline,
       "10.9.9.9", 81},
      {"an address with a blank", true, okWith("10.0.0.5 x", 80), Answer::Inline, "10.9.9.9", 81},
      {"a name too long", true, okWith(std::string(254, 'a'), 80), Answer::Inline, "10.9.9.9", 81},
      {"a port too large", true, okWith("10.0.0.5", 65536), Answer::Inline, "10.9.9.9", 81},
      {"error", false, ok, Answer::OtherThread, "10.9.9.9", 81},
      {"error on the main queue", false, ok, Answer::MainQueue, "10.9.9.9", 81},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    // Captures the case and the list by reference, which is sound because the lookup is called
    // while getHostByDomain() runs, within this turn of the loop.
    M::setTranslateDomianNameWithDeviceIp(
        [&](const std::string &ip, M::ResponseHandler e, M::ResponseHandler s) {
          asked.push_back(ip);
          // One of the two handlers is called, never both. The error cases carry the good reply on
          // purpose: what arrives through the error handler must not be used.
          M::ResponseHandler h = c.success ? s : e;
          QMTKHttpResponse r = c.reply;
          // The handler and the reply are captured by value, because the thread or queued task may
          // run after this function has returned and its locals are gone.
          if (c.answer == Answer::OtherThread)
            std::thread([h, r] { h(r); }).detach();
          else if (c.answer == Answer::MainQueue)
            platform::mainQueue()->async([h, r] { h(r); });
          else
            h(r);
        });
    auto d = lanDevice("Default");
    d->localDeviceInfo()->deviceTranslateIp = "10.9.9.9";
    d->localDeviceInfo()->deviceTranslateport = 81;
    int32_t answer = -1;
    // The detection is itself a main-queue task here, and the answer is queued behind it. The
    // answer can arrive only if the wait inside getHostByDomain() runs the loop; a plain blocking
    // wait would hold up the very task it waits for.
    if (c.answer == Answer::MainQueue) {
      // A plain bool is enough, since the task that sets it and the loop that reads it run on the
      // same thread.
      bool done = false;
      platform::mainQueue()->async([&] {
        answer = M::getHostByDomain("ddns.example/cam1", d);
        done = true;
      });
      EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 30));
    } else {
      answer = M::getHostByDomain("ddns.example/cam1", d);
    }
    // A lookup that fails or gives an unusable reply still answers 0; 200 is kept for host names
    // that do not resolve. What tells success here is the address and port.
    EXPECT_EQ(answer, 0);
    // The name reaches the lookup unchanged, with its "/", and is asked once.
    EXPECT_EQ(asked, std::vector<std::string>{"ddns.example/cam1"});
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateIp, c.ip);
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateport, c.port);
  }
}

// The LAN detection against the simulated device: its integration replies
// reach the record through the app's ZEZE client.
class QueryDeviceLoginManagerOnSim : public QueryDeviceLoginManager {
 protected:
  // One simulated device serves the whole suite, so that it is not started for each test. What a
  // test configures on it is cleared by reset().
  static void SetUpTestSuite() {
    sim_ = new SimDevice;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    // The base comes first, since it installs the store and the log sink that the detection uses.
    QueryDeviceLoginManager::SetUp();
    sim_->reset();
  }
  std::shared_ptr<ZQDeviceInfoBean> simLanDevice(const std::string &choice) {
    auto d = lanDevice(choice);
    d->localDeviceInfo()->port = sim_->port;
    return d;
  }
  static SimDevice *sim_;
};
SimDevice *QueryDeviceLoginManagerOnSim::sim_ = nullptr;

TEST_F(QueryDeviceLoginManagerOnSim, IntegrationInfoVariants) {
  struct Case {
    const char *name;
    const char *route;  // the route of GET .../IntegrationInfo
    const char *sdkType;
    int32_t dvrType;
    bool zeze, fast, progress;
    const char *sdkVersion;
    // A missing page alone does not make the port one without ZEZE: the login path is looked at as
    // well. If it challenges, the device is taken as speaking ZEZE; if it answers 404 too, ZEZE is
    // marked absent.
    bool absent = false;
    const char *login = nullptr;  // a route of PUT .../Security/Login
  } cases[] = {
      // clang-format off
      {"recorder with the newer SDK",
       R"({"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"ManufacturerInfo":{"Name":2,"Type":1},"DeviceType":1,"FirmwareVersion":"F2.1","SDKInfoList":[{"Type":"SDK2","Version":"1.3.0"},{"Type":"SDK3","Version":"2.0.0"}]}}}})",
       "SDK3", 1, true, true, true, "1.0.0;1.3.0;2.0.0"},
      {"platform",
       R"({"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":{"SDKInfoList":[{"Type":"VMSSDK","Version":"1.7.1"}]}}}})",
       "VMSSDK", 2, true, true, true, "old"},
      // A ZEZE envelope, and a page missing on a port whose login
      // challenges: a device that speaks ZEZE without the page.
      {"the device's own failure",
       R"({"json":{"Response":{"ResponseCode":0,"StatusCode":60001,"Data":{}}}})",
       "SDK3", 6, true, false, false, "old"},
      {"no such path",
       R"({"status":404,"body":"none"})",
       "SDK3", 6, true, false, false, "old"},
      {"no such path, nor a ZEZE login",
       R"({"status":404,"body":"none"})",
       "SDK3", 6, false, false, false, "old", true,
       R"({"noauth":true,"status":404,"body":"none"})"},
      // clang-format on
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    sim_->reset();
    // Served without credentials: the detection asks without them.
    std::string route = c.route;
    // Position 1 is just behind the opening brace, so {"status":404} becomes
    // {"noauth":true,"status":404}. Without the member the simulator would challenge the request,
    // and the detection would see a 401 in place of the reply under test.
    route.insert(1, R"("noauth":true,)");
    sim_->config(std::string(R"({"routes":{"GET /ZEZE/V1.0/System/IntegrationInfo":)") + route +
                 "}}");
    if (c.login)
      sim_->config(std::string(R"({"routes":{"PUT /ZEZE/V1.0/System/Security/Login":)") + c.login +
                   "}}");
    auto d = simLanDevice("SDK3");
    M::queryDeviceInfo(d);
    // The record's choice is "SDK3", so the fallback rows keep that path; what tells them apart is
    // the ZEZE flag and the mark for an absent ZEZE.
    EXPECT_EQ(d->sdkType(), c.sdkType);
    EXPECT_EQ(d->DVRType(), c.dvrType);
    EXPECT_EQ(d->isSupportZEZE(), c.zeze);
    EXPECT_EQ(d->isSupportFastplay(), c.fast);
    EXPECT_EQ(d->isNeedSetProgress(), c.progress);
    EXPECT_EQ(d->localDeviceInfo()->sdkVersion, c.sdkVersion);
    EXPECT_FALSE(sim_->requestsTo("/ZEZE/V1.0/System/IntegrationInfo").empty());
    // The page is owed after a challenge, and no case here is challenged for it.
    EXPECT_FALSE(d->integrationInfoOwed());
    EXPECT_EQ(d->isZezeAbsent(), c.absent);
  }
}

// The device challenged its ZEZE path: a ZEZE device of a kind not known
// yet, asked without the password, whose own login then says whether the
// password holds (and how many tries are left); what it is is read after.
TEST_F(QueryDeviceLoginManagerOnSim, AChallengeIsAZezeDeviceAskedWithoutThePassword) {
  auto d = simLanDevice("Default");
  // A wrong password makes the point checkable: had the detection sent it, the device would have
  // counted a refusal.
  d->localDeviceInfo()->password = "not-the-password";
  M::queryDeviceInfo(d);
  // The user left the path to the app, and the challenge alone settles it as SDK3. The kind stays
  // unknown at 6, because the page that would name it has not been read yet.
  EXPECT_EQ(d->sdkType(), "SDK3");
  EXPECT_EQ(d->DVRType(), 6);
  EXPECT_TRUE(d->isSupportZEZE());
  EXPECT_TRUE(d->integrationInfoOwed());
  EXPECT_FALSE(d->isZezeAbsent());
  EXPECT_TRUE(sim_->answeredUnder("/ZEZE/").empty());
  // No refusal counted means that the detection used up none of the user's login tries.
  EXPECT_EQ(sim_->refusedCount(), 0);
  EXPECT_EQ(logText().find("not-the-password"), std::string::npos);
}

// A DDNS name through the cloud client the app installs, against the
// simulated DDNS server (HTTPS with a CA made here); its answer comes on the
// main queue, which this thread runs while the detection waits on another.
TEST_F(QueryDeviceLoginManager, DynamicDnsNameThroughTheCloudClient) {
  testsupport::TestCertificates certs("zq_query_device_login_manager_test");
  ASSERT_TRUE(certs.ok());
  testsupport::PeerProcess cloud;
  ASSERT_TRUE(
      cloud.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py", "--services-only",
                   "--services-tls", certs.path("local.pem"), certs.path("local.key"),
                   "--services-ports", "1", "--ddns-key", "ddns-key"}));
  // The simulator prints this line once its services are up, with the port after the first blank.
  // Waiting for it gives the port and also keeps the test from connecting too early.
  auto line = cloud.waitLine("SERVICES ");
  ASSERT_TRUE(line);
  const std::string server = "127.0.0.1:" + line->substr(line->find(' ') + 1);
  zqcloud::ZQHttpApi::useStorage(&store_);
  // The client is given the CA made for this test, so that it accepts the simulator's certificate.
  // The manager is a local object installed through a pointer and has to be uninstalled before the
  // test ends.
  ZQAfnetWorkManager manager(ZQAfnetWorkManager::configuration(certs.path("ca.pem")));
  ZQAfnetWorkManager::useManager(&manager);
  // The lookup sends only to servers in this list. The port is known just now, so the entry can be
  // written only after the simulator has started.
  store_.defaults().set(ZQCloudServiceSettings::kDdnsServersKey, platform::Value::Array{server});
  // The same key the simulator was started with.
  ZQKeyChain::save(ZQCloudServiceSettings::kDdnsKeyService, "ddns-key");
  M::setTranslateDomianNameWithDeviceIp(&zqcloud::ZQHttpApi::translateDomianNameWithDeviceIp);

  struct Case {
    std::string address;
    const char *ip;
    int32_t port;
  } cases[] = {
      {"cam1/" + server, "10.0.0.5", 8000},
      // Not a configured DDNS server: refused before anything is sent.
      {"cam1/127.0.0.1:1", "10.9.9.9", 81},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    auto d = lanDevice("Default");
    d->localDeviceInfo()->deviceTranslateIp = "10.9.9.9";
    d->localDeviceInfo()->deviceTranslateport = 81;
    // Atomic because this thread polls it while the detection's thread sets it. The answer beside
    // it can be a plain integer, since it is read after join().
    std::atomic<bool> done{false};
    int32_t answer = -1;
    std::thread detection([&] {
      answer = M::getHostByDomain(c.address, d);
      done = true;
    });
    // The client delivers its answer on the main queue, so this thread has to keep running that
    // queue; going straight to join() would leave the detection waiting for an answer nobody
    // delivers.
    platform::mainQueue()->runUntil([&] { return done.load(); }, 30);
    detection.join();
    // A server that is not configured counts like any other failed lookup: the answer is 0 and the
    // earlier address and port stay.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateIp, c.ip);
    EXPECT_EQ(d->localDeviceInfo()->deviceTranslateport, c.port);
  }
  // The manager is destroyed at the end of this test and the store with the fixture, so both
  // pointers are taken back here; the base TearDown() removes the lookup but does not know of
  // these two.
  ZQAfnetWorkManager::useManager(nullptr);
  zqcloud::ZQHttpApi::useStorage(nullptr);
}

}  // namespace
