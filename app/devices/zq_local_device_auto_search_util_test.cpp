// The LAN search over fake SDK calls and a fake pass timer: records go in
// through the callback the search registered, passes end when the test says.
#include "app/devices/zq_local_device_auto_search_util.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace {

using Beans = std::vector<ZQDiscoveryDeviceInfoBean>;
using Result = std::shared_ptr<const Beans>;

// Zeroing the whole record first leaves the fields not set here empty, so a search sees no MAC or
// other stray bytes. snprintf cuts a value that is too long and still terminates it.
tagDiscoveryDevInfo Record(const std::string &ip, int32_t type, const std::string &code = "",
                           const std::string &cloudUser = "", const std::string &serial = "",
                           int32_t port = 80) {
  tagDiscoveryDevInfo r;
  std::memset(&r, 0, sizeof r);
  std::snprintf(r.szAddress, sizeof r.szAddress, "%s", ip.c_str());
  std::snprintf(r.szActiveCode, sizeof r.szActiveCode, "%s", code.c_str());
  std::snprintf(r.szCloudUserName, sizeof r.szCloudUserName, "%s", cloudUser.c_str());
  std::snprintf(r.szSerialNo, sizeof r.szSerialNo, "%s", serial.c_str());
  std::snprintf(r.szModel, sizeof r.szModel, "M-%d", type);
  r.dwDeviceType = type;
  r.dwPort = port;
  return r;
}

// Stands in for the SDK, the timer and both device lists. The search's start runs on the test's
// thread and leaves its pass in passEnds; nothing moves on until endPass runs that task, so a test
// can send records between two passes without any real waiting. The mutex is there for the test
// that starts a second search from another thread.
struct SearchRig {
  std::mutex mutex;
  std::condition_variable changed;
  fTALVEXDiscoveryCallBack callback = nullptr;
  int probes = 0;
  std::deque<std::function<void()>> passEnds;
  std::vector<std::string> localIps;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> devices;
  std::unique_ptr<ZQLocalDeviceAutoSearchUtil> search;

  SearchRig() {
    ZQLocalDeviceAutoSearchUtil::Seams s;
    s.setDiscoveryCallBack = [this](fTALVEXDiscoveryCallBack cb, void *user) {
      EXPECT_EQ(user, nullptr);
      std::lock_guard<std::mutex> lock(mutex);
      callback = cb;
      return BOOL(1);
    };
    s.discovery = [this](const char *begin, const char *end) {
      EXPECT_STREQ(begin, "0.0.0.0");
      EXPECT_STREQ(end, "0.0.0.0");
      std::lock_guard<std::mutex> lock(mutex);
      ++probes;
      changed.notify_all();
      return BOOL(1);
    };
    s.after = [this](double seconds, std::function<void()> task) {
      EXPECT_EQ(seconds, 3);
      std::lock_guard<std::mutex> lock(mutex);
      passEnds.push_back(std::move(task));
    };
    s.existLocalDeviceInfo = [this](const std::string &ip) {
      // Looks at the address alone, so a device counts as stored whatever port its record gives.
      return std::find(localIps.begin(), localIps.end(), ip) != localIps.end();
    };
    s.deviceInfoList = [this] { return devices; };
    search = std::make_unique<ZQLocalDeviceAutoSearchUtil>(std::move(s));
  }

  void send(const tagDiscoveryDevInfo &r) {
    // The callback gets a pointer to a non-const copy, which keeps the caller's record unchanged
    // whatever the callback does with it.
    tagDiscoveryDevInfo copy = r;
    ASSERT_NE(callback, nullptr);
    callback(&copy, nullptr);
  }
  // Ends the oldest pass; false when none is pending.
  bool endPass() {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (passEnds.empty()) return false;
      task = std::move(passEnds.front());
      passEnds.pop_front();
    }
    // Runs after the lock is released. The end of a pass may start the next one, which calls the
    // discovery and after seams; both lock the same non-recursive mutex and would deadlock if it
    // were still held.
    task();
    return true;
  }
  int probeCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return probes;
  }
  void waitForProbes(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers a probe that came before the wait began, so no notification can be
    // missed.
    changed.wait(lock, [&] { return probes >= n; });
  }
};

// Keeps the order of the list, so comparing its output checks the sorting along with the content.
// It dereferences the result and therefore needs a search that has delivered a list.
std::vector<std::string> Ips(const Result &r) {
  std::vector<std::string> ips;
  for (const auto &b : *r) ips.push_back(b.ip);
  return ips;
}

TEST(LocalDeviceAutoSearch, AllDevicesInAddressOrderMergedAndMarked) {
  SearchRig rig;
  rig.localIps = {"10.0.0.10"};  // stored with another port: still added
  Result result;
  rig.search->discoveryAllLocalDeviceWithResultHandle([&](Result r) { result = r; });
  EXPECT_EQ(rig.probeCount(), 1);
  rig.send(Record("192.168.0.1", 101));
  rig.send(Record("10.0.0.10", 1, "", "", "", 8000));
  rig.send(Record("10.0.0.2", 102));
  // This record and the next two must leave no entry: an all-zero address, one with three parts
  // and an IPv6 one. The expected list holds just the three full IPv4 addresses.
  rig.send(Record("0.0.0.0", 1));
  rig.send(Record("10.0.0", 1));
  rig.send(Record("fe80::1", 1));
  // The extension answer of the recorder carries its code and account.
  rig.send(Record("192.168.0.1", 0, "CODE-1", "owner@x"));
  // A second code for the same address must not replace the first. The merge fills only what is
  // still empty, so CODE-1 and owner@x stay.
  rig.send(Record("192.168.0.1", 0, "CODE-2", "other"));
  rig.search->handleDiscoveryDevice(nullptr);
  ASSERT_TRUE(rig.endPass());
  EXPECT_FALSE(rig.endPass());  // one pass only
  ASSERT_TRUE(result);
  EXPECT_EQ(Ips(result), (std::vector<std::string>{"10.0.0.2", "10.0.0.10", "192.168.0.1"}));
  EXPECT_EQ((*result)[0].deviceName, "10.0.0.2()");
  // Type 102 maps to no category, which also explains the empty brackets in the name above.
  EXPECT_EQ((*result)[0].deviceCategory, "");
  EXPECT_FALSE((*result)[0].isAdd);
  EXPECT_TRUE((*result)[1].isAdd);
  EXPECT_EQ((*result)[1].port, 8000);
  EXPECT_EQ((*result)[1].deviceName, "10.0.0.10(IPC)");
  EXPECT_EQ((*result)[2].deviceCategory, "NVR");  // the first answer's fields stay
  EXPECT_EQ((*result)[2].deviceType, "M-101");
  EXPECT_EQ((*result)[2].activeCode, "CODE-1");
  EXPECT_EQ((*result)[2].cloudUserName, "owner@x");
  // 192, 168, 0 and 1 are c0, a8, 00 and 01 in hex, with the first octet in the top byte.
  EXPECT_EQ((*result)[2].u32Ip, 0xc0a80001u);
}

// Each record but the two shown breaks one condition of the launch search, so a filter that stops
// working adds its own address to the result and names itself in the failure.
TEST(LocalDeviceAutoSearch, LaunchSearchKeepsOnlyUnboundNewRecordersWithACode) {
  SearchRig rig;
  rig.localIps = {"10.0.0.5"};
  auto cloud = std::make_shared<ZQDeviceInfoBean>();
  auto cloudRow = std::make_shared<ZQCloudDeviceInfoBean>();
  // Ten characters long, so it is neither of the two special lengths and is compared whole with
  // the serial number of the found device.
  cloudRow->serialNumber = "SN-CLOUD-1";
  cloud->setCloudDeviceInfo(cloudRow);
  rig.devices = {cloud};
  Result result;
  rig.search->discoveryLaunchSearchDeviceWithResultHandle([&](Result r) { result = r; });
  rig.send(Record("10.0.0.1", 1, "IPC-CODE"));                      // a camera: its code is ignored
  rig.send(Record("10.0.0.2", 101, "NVR-CODE"));                    // shown
  rig.send(Record("10.0.0.3", 101, "NVR-CODE", "bound"));           // bound to an account
  rig.send(Record("10.0.0.4", 101));                                // no code
  rig.send(Record("10.0.0.5", 101, "NVR-CODE"));                    // in the LAN table
  rig.send(Record("10.0.0.6", 101, "NVR-CODE", "", "SN-CLOUD-1"));  // a cloud device
  rig.send(Record("10.0.0.7", 501, "VMS-CODE"));                    // a platform: shown
  rig.send(Record("10.0.0.8", 102, "BACKUP-CODE"));                 // no category
  ASSERT_TRUE(rig.endPass());
  ASSERT_TRUE(result);
  EXPECT_EQ(Ips(result), (std::vector<std::string>{"10.0.0.2", "10.0.0.7"}));
  EXPECT_EQ((*result)[0].activeCode, "NVR-CODE");
  EXPECT_EQ((*result)[1].deviceName, "10.0.0.7(VMS)");
}

// How a found device is matched with a cloud one depends on the length of the stored serial: 30
// characters compare their first 20 with the found serial, 25 compare with the activation code,
// and other lengths compare whole with the found serial. A local row compares serials, and falls
// back to address and port only when the found record has no serial.
TEST(LocalDeviceAutoSearch, AddedTestFollowsTheSerialNumberForms) {
  const std::string sn30 = "ABCDEFGHIJKLMNOPQRST0123456789";
  const std::string sn25 = "CODE0CODE1CODE2CODE3CODE4";
  struct Case {
    const char *what;
    std::string cloudSerial;  // a cloud device when set
    // Chooses the row that is built. True uses the three fields below and ignores cloudSerial;
    // false builds a cloud row even when cloudSerial is empty, which the case of two empty values
    // relies on.
    bool localRow;
    std::string rowSerial, rowIp;
    int32_t rowPort;
    tagDiscoveryDevInfo found;
    bool added;
  } cases[] = {
      {"30: first 20 against the serial", sn30, false, "", "", 0,
       Record("1.1.1.1", 1, "", "", sn30.substr(0, 20)), true},
      {"30: the whole serial is no match", sn30, false, "", "", 0,
       Record("1.1.1.1", 1, "", "", sn30), false},
      {"25: against the code", sn25, false, "", "", 0, Record("1.1.1.1", 1, sn25), true},
      {"25: not against the serial", sn25, false, "", "", 0, Record("1.1.1.1", 1, "", "", sn25),
       false},
      {"other: against the serial", "SN7", false, "", "", 0, Record("1.1.1.1", 1, "", "", "SN7"),
       true},
      {"empty: nothing against no code", "", false, "", "", 0, Record("1.1.1.1", 1), false},
      {"local row: the serial", "", true, "SN9", "9.9.9.9", 1, Record("1.1.1.1", 1, "", "", "SN9"),
       true},
      {"local row: another serial", "", true, "SN9", "1.1.1.1", 80,
       Record("1.1.1.1", 1, "", "", "SN8"), false},
      {"local row, found without serial: address and port", "", true, "SN9", "1.1.1.1", 80,
       Record("1.1.1.1", 1), true},
      {"local row, found without serial: another port", "", true, "SN9", "1.1.1.1", 81,
       Record("1.1.1.1", 1), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case keeps the device list and results of one case out of the next.
    SearchRig rig;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    if (c.localRow) {
      auto row = std::make_shared<ZQLocalDeviceInfoBean>();
      row->serialNumber = c.rowSerial;
      row->ip = c.rowIp;
      row->port = c.rowPort;
      device->setLocalDeviceInfo(row);
    } else {
      auto row = std::make_shared<ZQCloudDeviceInfoBean>();
      row->serialNumber = c.cloudSerial;
      device->setCloudDeviceInfo(row);
    }
    rig.devices = {device};
    Result result;
    rig.search->discoveryAllLocalDeviceWithResultHandle([&](Result r) { result = r; });
    rig.send(c.found);
    ASSERT_TRUE(rig.endPass());
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ((*result)[0].isAdd, c.added);
  }
}

TEST(LocalDeviceAutoSearch, CameraSearchDeliversOnTheCodesPassElseEmptyAfterEleven) {
  {
    SearchRig rig;
    bool called = false;
    // Starts as a non-null list so that the later nullptr can only have come from the handler.
    Result result = std::make_shared<const Beans>();
    rig.search->discoveryWiFiDeviceWithActCode("", [&](Result r) {
      called = true;
      result = r;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(rig.probeCount(), 0);
  }
  {
    SearchRig rig;
    Result result;
    rig.search->discoveryWiFiDeviceWithActCode("WANTED", [&](Result r) { result = r; });
    // The first pass is already taken off when the start returns, so 10 remain out of 11.
    EXPECT_EQ(rig.search->repeatedCounts(), 10);
    ASSERT_TRUE(rig.endPass());
    ASSERT_TRUE(rig.endPass());
    EXPECT_FALSE(result);
    rig.send(Record("10.0.0.9", 1, "OTHER"));
    // The code matches but type 101 is an NVR, so the search must go on. The record before it is a
    // camera with the wrong code; neither may end the search.
    rig.send(Record("10.0.0.8", 101, "WANTED"));  // a recorder
    ASSERT_TRUE(rig.endPass());
    EXPECT_FALSE(result);
    rig.send(Record("10.0.0.7", 2, "WANTED"));
    ASSERT_TRUE(rig.endPass());  // the fourth pass delivers
    EXPECT_EQ(rig.probeCount(), 4);
    ASSERT_TRUE(result);
    EXPECT_EQ(Ips(result), (std::vector<std::string>{"10.0.0.7"}));
    // The search by code leaves the name empty, while the list searches build it from address and
    // category.
    EXPECT_EQ((*result)[0].deviceName, "");
    EXPECT_FALSE(rig.endPass());
  }
  {
    SearchRig rig;
    Result result;
    rig.search->discoveryWiFiDeviceWithActCode("WANTED", [&](Result r) { result = r; });
    // With no records sent, each ended pass queues the next until the eleventh delivers. The
    // result is then an empty list, not the null that an empty code gives.
    int passes = 0;
    while (rig.endPass()) ++passes;
    EXPECT_EQ(passes, 11);
    EXPECT_EQ(rig.probeCount(), 11);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
  }
}

TEST(LocalDeviceAutoSearch, CameraListTakesOnlyCameras) {
  SearchRig rig;
  Result result;
  rig.search->discoveryAllLocalIPCWithResultHandle([&](Result r) { result = r; });
  rig.send(Record("10.0.0.3", 3));
  rig.send(Record("10.0.0.2", 101));
  // Type 4 is ACS, so it is dropped although its code directly follows those of the cameras.
  rig.send(Record("10.0.0.1", 4));
  ASSERT_TRUE(rig.endPass());
  ASSERT_EQ(Ips(result), (std::vector<std::string>{"10.0.0.3"}));
  EXPECT_EQ((*result)[0].deviceName, "10.0.0.3(IPC)");
}

TEST(LocalDeviceAutoSearch, ListStopsAtItsCap) {
  SearchRig rig;
  Result result;
  rig.search->discoveryAllLocalDeviceWithResultHandle([&](Result r) { result = r; });
  for (int i = 0; i < 1100; ++i) {
    rig.send(Record("10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1", 1));
  }
  rig.send(Record("10.0.0.1", 1, "LATE"));  // a merge still reaches a kept entry
  ASSERT_TRUE(rig.endPass());
  ASSERT_EQ(result->size(), ZQLocalDeviceAutoSearchUtil::kMaxResultDevices);
  EXPECT_EQ(result->front().ip, "10.0.0.1");
  EXPECT_EQ(result->front().activeCode, "LATE");
}

TEST(LocalDeviceAutoSearch, TextThatIsNotUtf8GivesNoString) {
  SearchRig rig;
  Result result;
  rig.search->discoveryAllLocalDeviceWithResultHandle([&](Result r) { result = r; });
  tagDiscoveryDevInfo r = Record("10.0.0.1", 1, "OK");
  // Copies four characters and the terminating NUL. The bytes ff and fe never occur in valid
  // UTF-8, so the whole serial must become empty while the other fields of the record survive.
  std::memcpy(r.szSerialNo, "\xff\xfeSN", 5);
  std::memset(r.szMac, 'A', sizeof r.szMac);  // no terminating NUL
  rig.send(r);
  ASSERT_TRUE(rig.endPass());
  EXPECT_EQ((*result)[0].deviceSN, "");
  // The text must end after 64 characters even though no NUL stops it.
  EXPECT_EQ((*result)[0].deviceMAC, std::string(64, 'A'));
  EXPECT_EQ((*result)[0].activeCode, "OK");
}

TEST(LocalDeviceAutoSearch, SecondSearchWaitsForTheFirstToDeliver) {
  SearchRig rig;
  std::mutex m;
  std::vector<std::string> seen;
  rig.search->discoveryAllLocalDeviceWithResultHandle([&](Result r) {
    std::lock_guard<std::mutex> lock(m);
    seen.push_back("first:" + std::to_string(r->size()));
  });
  rig.send(Record("10.0.0.1", 1));
  // Needs its own thread because the start blocks its caller, and this thread is the one that has
  // to end the first pass.
  std::thread second([&] {
    rig.search->discoveryLaunchSearchDeviceWithResultHandle([&](Result r) {
      std::lock_guard<std::mutex> lock(m);
      seen.push_back("second:" + std::to_string(r->size()));
    });
  });
  // The second start waits at the gate: no probe yet, the list untouched.
  EXPECT_EQ(rig.probeCount(), 1);
  EXPECT_EQ(rig.search->autoSearchType(), 2);
  ASSERT_TRUE(rig.endPass());
  rig.waitForProbes(2);
  // The probe alone does not show that the start has finished. After the join its pass is surely
  // queued, so the endPass below finds it.
  second.join();
  EXPECT_EQ(rig.search->autoSearchType(), 3);
  // An NVR with a code passes the launch filter. The expected size of 1 also shows that the camera
  // found by the first search was not carried over.
  rig.send(Record("10.0.0.2", 101, "CODE"));
  ASSERT_TRUE(rig.endPass());
  EXPECT_EQ(seen, (std::vector<std::string>{"first:1", "second:1"}));
}

TEST(LocalDeviceAutoSearch, CategoriesAndAddresses) {
  // Codes are matched exactly, not by hundreds: 101 is an NVR while 102 has no category.
  const std::pair<int32_t, const char *> categories[] = {
      {1, "IPC"},   {2, "IPC"}, {3, "IPC"}, {4, "ACS"}, {101, "NVR"}, {201, "DC"}, {301, "EC"},
      {501, "VMS"}, {102, ""},  {202, ""},  {601, ""},  {801, ""},    {0, ""}};
  for (const auto &c : categories) {
    EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::descoveryDeviceCategory(c.first), c.second) << c.first;
  }
  EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::u32IpOf("192.168.1.9"), 0xc0a80109u);
  EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::u32IpOf("255.255.255.255"), 0xffffffffu);
  EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::u32IpOf("1.2.3"), 0u);
  EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::u32IpOf("0.0.0.0"), 0u);
  EXPECT_EQ(ZQLocalDeviceAutoSearchUtil::u32IpOf("::1"), 0u);
}

}  // namespace
