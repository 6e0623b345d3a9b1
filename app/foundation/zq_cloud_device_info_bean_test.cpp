#include "app/foundation/zq_cloud_device_info_bean.h"

#include <gtest/gtest.h>

#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"

namespace {

using platform_test::LogLines;

std::shared_ptr<ZQCloudDeviceInfoBean> parse(const std::string &json) {
  return YYJSONHelper::toModel<ZQCloudDeviceInfoBean>(json);
}

}  // namespace

TEST(ZQCloudDeviceInfoBean, BothServicesFillTheSameFields) {
  auto a = parse(R"({"sn":"S1","n2":"Porch","n":"J1","ip":"1.2.3.4","dvt":"1","os":"true",
                     "sc":[{"sp":"1;0;1;0;1;0","ch":3,"chn":"Gate","sdt":3600}]})");
  auto b = parse(R"({"DeviceSN":"S1","DeviceName":"Porch","DeviceIndex":"J1","DeviceIp":"1.2.3.4",
                     "DeviceVersionType":"1","OnlineStatus":"true",
                     "ShareChannel":[{"SharePrivilege":"1;0;1;0;1;0","ChannelId":3,
                                      "ChannelName":"Gate","ShareExpireDatetime":"3600"}]})");
  for (const auto &r : {a, b}) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->serialNumber, "S1");
    EXPECT_EQ(r->deviceName, "Porch");
    EXPECT_EQ(r->deviceJqName, "J1");
    EXPECT_EQ(r->ip, "1.2.3.4");
    EXPECT_EQ(r->DVRType, 1);
    EXPECT_EQ(r->keepLivingState, "true");
    ASSERT_EQ(r->permissionArray.size(), 1u);
    EXPECT_EQ(r->permissionArray[0]->channelIndex, 3);
  }
  EXPECT_EQ(*a->permissionArray[0], *b->permissionArray[0]);
}

TEST(ZQCloudDeviceInfoBean, KindText) {
  const struct {
    const char *json;
    int32_t kind;
  } cases[] = {{R"({"sn":"x"})", 0},    {R"({"dvt":""})", 6},
               {R"({"dvt":"  "})", 6},  {R"({"dvt":"1"})", 1},
               {R"({"dvt":"10"})", 10}, {R"({"dvt":"abc"})", 0},
               {R"({"dvt":null})", 0},  {R"({"DeviceVersionType":"2"})", 2}};
  for (const auto &c : cases) {
    auto r = parse(c.json);
    ASSERT_TRUE(r) << c.json;
    EXPECT_EQ(r->DVRType, c.kind) << c.json;
  }
}

TEST(ZQCloudDeviceInfoBean, ShareChannelsThatAreNotAListAreIgnored) {
  for (const char *json : {R"({"sn":"x","sc":"none"})", R"({"sn":"x","sc":{"ch":1}})",
                           R"({"sn":"x","ShareChannel":7})"}) {
    auto r = parse(json);
    ASSERT_TRUE(r) << json;
    EXPECT_TRUE(r->permissionArray.empty()) << json;
  }
  auto empty = parse(R"({"sc":[]})");
  EXPECT_TRUE(empty->permissionArray.empty());
}

TEST(ZQCloudDeviceInfoBean, PortPairing) {
  struct Case {
    const char *ports, *local, *key;
    int32_t answer;
    std::vector<const char *> logged;
  };
  const Case cases[] = {
      {"a;b;c",
       "80;554",
       "c",
       0,
       {"Port list does not match the number of local port lists", "Local port not found"}},
      {"a;b", "80;554", "b", 554, {}},
      {"a;b", "80;554", "z", 0, {"Local port not found"}},
      {"", "80", "a", 0, {"Port list does not exist"}},
      {"a", "", "a", 0, {"Local port list does not exist"}},
  };
  for (const auto &c : cases) {
    LogLines log;
    ZQCloudDeviceInfoBean r;
    r.ports = c.ports;
    r.localPorts = c.local;
    r.natPorts = c.local;
    EXPECT_EQ(r.localPortWithKey(c.key), c.answer) << c.ports << " " << c.key;
    for (const char *l : c.logged) EXPECT_TRUE(log.has(l)) << l;
    if (c.logged.empty()) {
      EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(r.natPortWithKey(c.key), c.answer);
  }
  LogLines log;
  ZQCloudDeviceInfoBean r;
  r.ports = "a;b";
  r.natPorts = "1";
  EXPECT_EQ(r.natPortWithKey("b"), 0);
  EXPECT_TRUE(log.has("Port list does not match Nat port list number"));
  EXPECT_TRUE(log.has("Nat port not found"));
}

TEST(ZQCloudDeviceInfoBean, UserNamesStorageAndIdentity) {
  const struct {
    const char *names, *answer;
  } names[] = {{"user1;admin", "admin"}, {"user1;user2", "user1"}, {"", ""}};
  for (const auto &n : names) {
    ZQCloudDeviceInfoBean r;
    r.deviceUserName = n.names;
    EXPECT_EQ(r.aUserName(), n.answer);
  }
  const struct {
    uint64_t cos;
    bool video, alarm;
  } storage[] = {{3, true, true}, {4, true, false}, {1, false, true}, {0, false, false}};
  for (const auto &s : storage) {
    ZQCloudDeviceInfoBean r;
    r.cloudStorageCapacity = s.cos;
    EXPECT_EQ(r.isSupportVideoStorage(), s.video) << s.cos;
    EXPECT_EQ(r.isSuportAlarmStorage(), s.alarm) << s.cos;
  }
  ZQCloudDeviceInfoBean quick, account;
  quick.isFastAddDevice = true;
  quick.sdkTypeProtocol = "SDK2";
  EXPECT_EQ(quick.sdkTypeProtocolValue(), "SDK3");
  quick.serialNumber = account.serialNumber = "S";
  quick.deviceJqName = "q";
  account.deviceJqName = "a";
  EXPECT_FALSE(quick.isSame(account));
  account.deviceJqName = "q";
  EXPECT_TRUE(quick.isSame(account));
  ZQCloudDeviceInfoBean twin = quick;
  twin.deviceJqName = "other";
  EXPECT_TRUE(quick.isSame(twin));
  EXPECT_EQ(quick.cloudDeviceUUID("U"), "U_q");

  ZQCloudDeviceInfoBean p;
  p.deviceName = "n";
  p.deviceUserName = "u";
  p.dynamicPassword = " \t";
  p.serialNumber = "s";
  EXPECT_FALSE(p.isProduct());
  p.dynamicPassword = "d";
  EXPECT_TRUE(p.isProduct());
  p.shareDeviceFlagString = "true";
  EXPECT_TRUE(p.isShareCloudDevice());
  p.setCloudTime("1700000000", 42);
  EXPECT_EQ(p.cloudTime(), std::make_pair(std::string("1700000000"), int64_t(42)));
}

TEST(ZQCloudDeviceBean, ShortKeys) {
  auto r = YYJSONHelper::toModel<ZQCloudDeviceBean>(R"({"sn":"S","n2":"N","n":"J","dt":"IPC"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->deviceType, "IPC");
  auto c = parse(R"({"dt":"2030-01-01"})");
  EXPECT_EQ(c->expired, "2030-01-01");
  EXPECT_EQ(c->deviceType, "");
}
