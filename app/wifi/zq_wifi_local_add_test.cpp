// Adding a found camera as a LAN device: the record it makes, and when an
// earlier entry of the camera at another port goes.
#include <gtest/gtest.h>

#include "app/device_manager/zq_default_device_credentials.h"
#include "app/devices/zq_device_add_batch_test_support.h"
#include "app/wifi/zq_wifi_local_add.h"
#include "app/wifi/zq_wifi_setup_services.h"

namespace {

using batch_test::FakeBatchWorld;

std::shared_ptr<ZQDeviceInfoBean> wifiLocalRecord(const std::string &ip, int32_t port) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = ip;
  row->port = port;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setLocalDeviceInfo(row);
  return d;
}

struct WiFiLocalAddWorld {
  FakeBatchWorld world;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> stored;
  std::vector<std::string> deleted;
  ZQWiFiSetupServices services() {
    ZQWiFiSetupServices s;
    s.device = world.services();
    s.localDevices = [this] { return stored; };
    s.deleteDevice = [this](const std::shared_ptr<ZQDeviceInfoBean> &d, bool favorites) {
      world.add("delete " + d->localDeviceInfo()->ip + ":" +
                std::to_string(d->localDeviceInfo()->port) + (favorites ? " +favorites" : ""));
    };
    return s;
  }
};

ZQDiscoveryDeviceInfoBean wifiFoundCamera(const std::string &ip, int64_t port) {
  ZQDiscoveryDeviceInfoBean f;
  f.ip = ip;
  f.port = port;
  f.deviceSN = "ABC123";
  f.cloudUserName = "cu";
  f.activeCode = "CODE";
  return f;
}

}  // namespace

TEST(WiFiLocalAdd, MakesTheLanRecordWithTheDefaultAccount) {
  WiFiLocalAddWorld w;
  w.world.storage.defaults().set(ZQDefaultDeviceCredentials::kPasswordKey, std::string("135790"));
  auto s = w.services();
  const auto out = zqWiFiAddFoundCamera(s, wifiFoundCamera("10.78.0.20", 8000), "Hall");
  ASSERT_TRUE(out.ok());
  const auto row = out.device->localDeviceInfo();
  EXPECT_EQ(row->deviceName, "Hall");
  EXPECT_EQ(row->ip, "10.78.0.20");
  EXPECT_EQ(row->port, 8000);
  EXPECT_EQ(row->serialNumber, "ABC123");
  EXPECT_EQ(row->cloudUserName, "cu");
  EXPECT_EQ(row->deviceUserName, "admin");
  EXPECT_EQ(row->password, "135790");
  EXPECT_EQ(row->sdkTypeProtocol, "Default");
  EXPECT_EQ(out.device->liveStreamType(), 4);
  EXPECT_EQ(out.device->recordingStreamType(), 3);
  EXPECT_FALSE(out.device->cloudDeviceInfo());
  EXPECT_EQ(w.world.calls, (std::vector<std::string>{"add 10.78.0.20:8000 code= user=admin"}));
}

TEST(WiFiLocalAdd, TheEarlierEntryAtAnotherPortGoesOnlyAfterASuccessfulAdd) {
  struct Case {
    bool addFails;
    std::vector<std::string> calls;
  } cases[] = {
      {false, {"add 10.78.0.20:8000 code= user=admin", "delete 10.78.0.20:80 +favorites"}},
      {true, {"add 10.78.0.20:8000 code= user=admin"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.addFails ? "add fails" : "add succeeds");
    WiFiLocalAddWorld w;
    // Two earlier entries at the address: the later one in the list goes;
    // one at the same port or another address stays.
    w.stored = {wifiLocalRecord("10.78.0.20", 81), wifiLocalRecord("10.78.0.21", 8000),
                wifiLocalRecord("10.78.0.20", 80)};
    if (c.addFails) w.world.addErrors["10.78.0.20"] = 7;
    auto s = w.services();
    const auto out = zqWiFiAddFoundCamera(s, wifiFoundCamera("10.78.0.20", 8000), "Hall");
    EXPECT_EQ(out.ok(), !c.addFails);
    EXPECT_EQ(out.errorCode, c.addFails ? 7 : 0);
    EXPECT_EQ(w.world.calls, c.calls);
  }
}
