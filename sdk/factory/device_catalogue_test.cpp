#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/onvif/net_onvif.h"
#include "sdk/factory/device_factory.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/zeze/catalogue/refusal_calls.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

bool hasMark(const char *marks, const char *m) {
  std::string s = std::string(",") + marks + ",";
  return s.find(std::string(",") + m + ",") != std::string::npos;
}

TEST(DeviceCatalogue, SlotsCountsAndGroups) {
  ASSERT_EQ(kCatalogueDeviceOpCount, 1011u);
  int a = 0, o = 0, m = 0;
  std::map<int, int> groups;
  for (size_t i = 0; i < kCatalogueDeviceOpCount; ++i) {
    const auto &op = kCatalogueDeviceOps[i];
    EXPECT_EQ(op.slot, static_cast<int>(i) + 2);
    a += std::strchr(op.marks, 'a') != nullptr;
    o += std::strchr(op.marks, 'o') != nullptr;
    m += std::strchr(op.marks, 'm') != nullptr;
    ++groups[op.group];
  }
  EXPECT_EQ(a, 77);
  EXPECT_EQ(o, 228);
  EXPECT_EQ(m, 523);
  const int sizes[22] = {12, 24, 24, 31, 25, 100, 14, 28,  9,  90, 16,
                         47, 23, 47, 46, 23, 76,  25, 198, 90, 8,  55};
  for (int g = 1; g <= 22; ++g) EXPECT_EQ(groups[g], sizes[g - 1]) << "group " << g;
  EXPECT_STREQ(kCatalogueDeviceOps[0].name, "login");
  EXPECT_STREQ(kCatalogueDeviceOps[78 - 2].name, "getCloudLiveID");
  EXPECT_STREQ(kCatalogueDeviceOps[713 - 2].name, "sendPassiveData");
  EXPECT_STREQ(kCatalogueDeviceOps[918 - 2].name, "getLoginInfo");
}

TEST(DeviceCatalogue, FamilySizes) {
  ASSERT_EQ(kCatalogueFamilyOpCount, 849u);
  std::map<std::string, int> perClass;
  int mapped = 0;
  for (size_t i = 0; i < kCatalogueFamilyOpCount; ++i) {
    const auto &op = kCatalogueFamilyOps[i];
    ++perClass[op.cls];
    mapped += hasMark(op.marks, "ch") || hasMark(op.marks, "rec");
  }
  EXPECT_EQ(mapped, 93);
  const std::map<std::string, int> expected = {
      {"CAlarmZEZE", 26},     {"CDisplayZEZE", 166}, {"CEventZEZE", 3},     {"CImageZEZE", 23},
      {"CIOZEZE", 22},        {"CMediaZEZE", 61},    {"CNetworkZEZE", 27},  {"CPACSZEZE", 51},
      {"CPeopleLibZEZE", 29}, {"CPTZZEZE", 32},      {"CSecurityZEZE", 30}, {"CSmartZEZE", 94},
      {"CStorageZEZE", 24},   {"CSystemZEZE", 105},  {"CWanAlarm", 6},      {"CUnfiledZEZE", 91},
      {"CPOSZEZE", 4},        {"CIPMZEZE", 55}};
  EXPECT_EQ(perClass, expected);
}

// Every refused operation answers 203 and leaves its arguments alone.
TEST(DeviceCatalogue, RefusedOperationsAnswer203AndTouchNothing) {
  std::unique_ptr<CZevAdoice> zeze(createDeviceObject(1, 0));
  std::unique_ptr<CZevAdoice> onvif(createDeviceObject(0, 0));
  size_t calls = 0;
  for (size_t i = 0; i < kRefusalCallCount; ++i) {
    const RefusalCall &c = kRefusalCalls[i];
    auto k = std::make_unique<RefusalCanary>();
    c.call(std::string(c.cls) == "CNetZEZE" ? zeze.get() : onvif.get(), *k);
    EXPECT_EQ(k->result, 203) << c.cls << "::" << c.name << " slot " << c.slot;
    EXPECT_TRUE(k->intact) << c.cls << "::" << c.name << " slot " << c.slot;
    ++calls;
  }
  std::printf("refused operations called: %zu\n", calls);
  EXPECT_GT(calls, 0u);
  // Zero-count objects from the factory: the unique_ptrs delete them.
}

// The unserved operations may only shrink: each one must be on the list.
TEST(DeviceCatalogue, UnservedOperationsAreListed) {
  std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/sdk/zeze/catalogue/unserved_expected.txt");
  ASSERT_TRUE(in.good());
  std::set<std::string> listed;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') listed.insert(line);
  std::printf("unserved operations: %zu\n", kCatalogueUnservedOpCount);
  for (size_t i = 0; i < kCatalogueUnservedOpCount; ++i) {
    EXPECT_TRUE(listed.count(kCatalogueUnservedOps[i].name))
        << kCatalogueUnservedOps[i].name
        << " answers 203 but is not in unserved_expected.txt (the build writes the "
           "current list to sdk/catalogue/gen/sdk/zeze/catalogue/unserved_current.txt)";
  }
}

TEST(DeviceFactory, ProtocolPicksTheClass) {
  for (int devType : {0, 1, 101}) {
    CZevAdoice *onvif = createDeviceObject(0, devType);
    CZevAdoice *zeze = createDeviceObject(1, devType);
    EXPECT_NE(dynamic_cast<CNetOnvif *>(onvif), nullptr);
    EXPECT_NE(dynamic_cast<CNetZEZE *>(zeze), nullptr);
    EXPECT_EQ(zeze->GetRefCount(), 1);
    onvif->ReleaseRef();
    zeze->ReleaseRef();
  }
  EXPECT_EQ(createDeviceObject(2, 1), nullptr);
  EXPECT_EQ(createDeviceObject(-1, 1), nullptr);
}

std::atomic<int> g_destroyed{0};
struct CountedQuery : CBaseQuery {
  ~CountedQuery() override { ++g_destroyed; }
};

TEST(DeviceFactory, LastReleaseOnAnyThreadDestroys) {
  CZevAdoice *dev = createDeviceObject(1, 0);
  // The destructor of the device object frees its find objects: a way to
  // see that the implementation class's destructor ran.
  dev->insertFindHandle(dev, new CountedQuery);
  g_destroyed = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    dev->AddRef();
    threads.emplace_back([dev] {
      for (int i = 0; i < 1000; ++i) {
        dev->AddRef();
        dev->ReleaseRef();
      }
      dev->ReleaseRef();
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(dev->GetRefCount(), 1);
  dev->ReleaseRef();
  EXPECT_EQ(g_destroyed, 1);
}

TEST(DeviceState, ZezeKeepsStateAndFindHandles) {
  std::unique_ptr<CZevAdoice> dev(createDeviceObject(1, 0));
  int user = 0;
  TALVEXAlarmCallBackV2 cbV2 = +[](void *, tagTALVEXAlarmInfoV2 *, void *) {};
  auto cb =
      reinterpret_cast<TALVEXEventCallBack>(+[](void *, int32_t, void *, uint32_t, void *) {});
  dev->setEventCallBack2(cbV2, &user);
  dev->setEventCallBack6(cb, &user);  // not kept by ZEZE devices
  EXPECT_EQ(dev->getEventCallBack2(), cbV2);
  EXPECT_EQ(dev->getEventUserData2(), &user);
  EXPECT_EQ(dev->getEventCallBack6(), nullptr);
  EXPECT_EQ(dev->setCloudDevSN(nullptr), 101);
  EXPECT_EQ(dev->setLoginContext(nullptr), 101);
  dev->setKeepAliveData("abc");
  EXPECT_EQ(dev->getKeepAliveData(), "abc");
  CLoginInfo info;
  info.m_strServerIP = "10.0.0.9";
  info.m_dwConnectMode = 3;
  dev->setLoginInfo(info);
  EXPECT_EQ(dev->getLoginInfo().m_strServerIP, "10.0.0.9");
  uint32_t mode = 0;
  dev->getConnectMode(&mode);
  EXPECT_EQ(mode, 3u);
  auto *q = new CountedQuery;
  g_destroyed = 0;
  dev->insertFindHandle(q, q);
  EXPECT_EQ(dev->getFindHandle(q), q);
  dev->eraseFindHandle(q);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(dev->getFindHandle(q), nullptr);
}

}  // namespace
}  // namespace ns_RirIRE
