// The device account screen's batch with fake services: which devices are
// bound and which go on the LAN, the cloud serial number of a bound one,
// the row port, at most ten logins at once, a failed binding ending as a
// LAN add, and the totals.
#include "app/devices/zq_device_account_batch.h"

#include <gtest/gtest.h>

#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/main_queue.h"

namespace {

using batch_test::found;
using batch_test::Found;

// The fixture pairs a recording presenter with the fake world, so a test can check both what the
// user is shown and which services were called.
class DeviceAccountBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { setQMTKPresenter(presenter); }
  // The release comes first: a test that stops early at an assertion may leave adds held, and the
  // waits below it should not depend on them. The presenter is removed after the main queue is
  // drained, so late toasts still find it.
  void TearDown() override {
    world.release();
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    setQMTKPresenter(nullptr);
  }
  // Runs a whole batch and returns its totals text. The callback writes to locals of this method,
  // and a separate flag marks the end so that even an empty text would count as finished.
  std::string run(ZQDeviceAccountBatch &batch, const std::string &user = "admin",
                  const std::string &password = "580294") {
    std::string totals;
    bool done = false;
    batch.batchLoginDevices(user, password, [&](const std::string &t) {
      totals = t;
      done = true;
    });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
    return totals;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  std::shared_ptr<QMTKRecordingPresenter> presenter = std::make_shared<QMTKRecordingPresenter>();
  batch_test::FakeBatchWorld world;
};

TEST_F(DeviceAccountBatchTest, SignedInOnlyUnboundRecordersAndPlatformsWithACodeAreBound) {
  // Apart from the first and fourth, each device misses one condition: a camera, a recorder
  // already bound to bob, one without a code, and one without a category.
  const std::vector<Found> devices = {
      found("10.0.0.1", "NVR", "CODE1"),
      found("10.0.0.2", "IPC", "CODE2"),
      found("10.0.0.3", "NVR", "CODE3", "bob"),
      found("10.0.0.4", "VMS", "CODE4"),
      found("10.0.0.5", "NVR", ""),
      found("10.0.0.6", "", "CODE6"),
  };
  ZQDeviceAccountBatch batch(world.services());
  batch.loadData(devices);
  EXPECT_TRUE(batch.cloudDeviceInfoArray().empty()) << "signed out: all on the LAN";
  EXPECT_EQ(batch.localDeviceInfoArray().size(), devices.size());

  world.signIn();
  // Loading the same batch again has to replace both lists. If it appended, the LAN list would
  // hold ten entries here and not four.
  batch.loadData(devices);
  ASSERT_EQ(batch.cloudDeviceInfoArray().size(), 2u);
  EXPECT_EQ(batch.cloudDeviceInfoArray()[0], devices[0]);
  EXPECT_EQ(batch.cloudDeviceInfoArray()[1], devices[3]);
  EXPECT_EQ(batch.localDeviceInfoArray(),
            (std::vector<Found>{devices[1], devices[2], devices[4], devices[5]}));
}

// The suffix counts characters, not byte pairs. "00:11:22:33:44:55" has 17 characters, so the last
// ten begin in the middle of a pair and give "2:33:44:55". A MAC of ten or fewer is appended
// whole.
TEST_F(DeviceAccountBatchTest, TheMacSuffixNeverReachesPastTheMac) {
  struct Case {
    const char *mac;
    const char *serial;
  } cases[] = {
      {"00:11:22:33:44:55", "SN2:33:44:55"},
      {"0123456789", "SN0123456789"},
      {"ABCDE", "SNABCDE"},
      {"", "SN"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQDeviceAccountBatch::cloudSerialNumber("SN", c.mac), c.serial) << c.mac;
}

// 8000 passes through, while 0, -1 and 70000 become 80; the last lies above 65535, the highest TCP
// port.
TEST_F(DeviceAccountBatchTest, TheRowPortIsTheAnnouncedOneOr80) {
  const std::pair<int64_t, int32_t> cases[] = {
      {0, 80}, {8000, 8000}, {80, 80}, {-1, 80}, {70000, 80}};
  for (const auto &[in, out] : cases) EXPECT_EQ(ZQDeviceAccountBatch::rowPort(in), out) << in;
}

TEST_F(DeviceAccountBatchTest, AtMostTenLoginsRunAtOnce) {
  std::vector<Found> devices;
  // Nobody is signed in, so the 15 cameras all take the LAN path and each one costs a login.
  for (int i = 1; i <= 15; ++i) devices.push_back(found("10.0.1." + std::to_string(i), "IPC"));
  ZQDeviceAccountBatch batch(world.services());
  batch.loadData(devices);
  // Holding has to be switched on before the batch starts, or the first adds could finish before
  // ten of them overlap.
  world.hold = true;
  std::string totals;
  bool done = false;
  batch.batchLoginDevices("admin", "pw", [&](const std::string &t) {
    totals = t;
    done = true;
  });
  // While held, no add can finish, so the in-flight count only grows and stays at its limit once
  // it gets there.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return world.inFlight == 10; }, 20));
  EXPECT_EQ(world.started, 10) << "the other five wait for a free slot";
  world.release();
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 20));
  // The peak covers the whole run, so it also shows that the five adds started after the release
  // did not push the count past ten.
  EXPECT_EQ(world.peak, 10);
  EXPECT_EQ(world.started, 15);
  EXPECT_EQ(totals, "15台成功，0台失败");
  EXPECT_EQ(toasts(), std::vector<std::string>{"15台成功，0台失败"});
  EXPECT_EQ(world.count("post ADDDEVICE_FINISH"), 1u);
}

TEST_F(DeviceAccountBatchTest, BindsRecordersAndAddsTheRestWithTheTypedAccount) {
  world.signIn();
  const Found nvr = found("10.0.0.1", "NVR", "CODE1");
  nvr->deviceMAC = "AA:BB:CC:DD:EE:FF";
  const Found ipc = found("10.0.0.2", "IPC", "CODE2", "", 8000);
  const Found failing = found("10.0.0.3", "IPC");
  // The failure is entered before the batch starts because the workers read this table without a
  // lock.
  world.addErrors["10.0.0.3"] = -1000;
  ZQDeviceAccountBatch batch(world.services());
  batch.loadData({nvr, ipc, failing});
  EXPECT_EQ(run(batch, "root", "typed"), "2台成功，1台失败");

  EXPECT_EQ(world.count("bind CODE1 10.0.0.1(NVR)"), 1u);
  EXPECT_TRUE(nvr->isAdd);
  EXPECT_EQ(nvr->deviceAddStatus, "已添加");
  EXPECT_EQ(world.count("add 10.0.0.1"), 0u) << "a bound recorder is not added here";
  ZQDeviceInfoBean bound;
  auto record = std::make_shared<ZQCloudDeviceInfoBean>();
  record->serialNumber = "SN-10.0.0.1C:DD:EE:FF";
  bound.setCloudDeviceInfo(record);
  // The setting is read through a fresh record that holds nothing but the cloud serial number, so
  // it can be found only if the batch stored it under that exact serial.
  EXPECT_EQ(world.storage.readCloudDeviceLiveStreamWithDeviceInfo(bound), 4);

  EXPECT_EQ(world.count("add 10.0.0.2:8000 code= user=root"), 1u) << "its port, its code cleared";
  EXPECT_TRUE(ipc->isAdd);
  EXPECT_EQ(ipc->activeCode, "");
  EXPECT_FALSE(failing->isAdd);
  EXPECT_EQ(failing->deviceAddError, "device error -1000/0");
  // The space after 80 keeps the text from also matching a longer port such as 8000.
  EXPECT_EQ(world.count("add 10.0.0.3:80 "), 1u) << "no announced port: 80";
}

// Each device is counted once, by its LAN add: two failed bindings followed by one good and one
// refused add give one success and one failure, not three failures.
TEST_F(DeviceAccountBatchTest, AFailedBindingEndsAsALanAdd) {
  world.signIn();
  const Found nvr = found("10.0.0.1", "NVR", "CODE1");
  const Found offline = found("10.0.0.2", "VMS", "CODE2");
  world.bindFailures["CODE1"] = zqFailedReply(17);
  world.bindFailures["CODE2"] = zqFailedReply(0, 2, "网络超时");
  world.addErrors["10.0.0.2"] = 34;
  ZQDeviceAccountBatch batch(world.services());
  batch.loadData({nvr, offline});
  EXPECT_EQ(run(batch), "1台成功，1台失败");
  EXPECT_TRUE(nvr->isAdd) << "its LAN add succeeded";
  EXPECT_EQ(nvr->deviceAddStatus, "添加失败");
  EXPECT_EQ(nvr->deviceAddError, "") << "the LAN add's outcome replaces the reason";
  EXPECT_EQ(world.count("add 10.0.0.1:80 code=CODE1"), 1u) << "a recorder keeps its code";
  EXPECT_FALSE(offline->isAdd);
  EXPECT_EQ(offline->deviceAddStatus, "添加失败");
  // The fake text is built as code/type, so the 1 after the slash shows which code type was asked
  // for. The failing camera in the test above gets 0.
  EXPECT_EQ(offline->deviceAddError, "device error 34/1") << "a platform reads the SDK table";
}

}  // namespace
