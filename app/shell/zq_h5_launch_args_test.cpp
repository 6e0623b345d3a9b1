#include "app/shell/zq_h5_launch_args.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/shell/zq_plugin.h"
#include "platform/foundation/logger.h"

namespace {

using nlohmann::json;

// Records read their online state from a scratch store with a network.
struct LaunchArgsTest : ::testing::Test {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQH5LaunchContext context;

  void SetUp() override {
    store.networkStatus = 2;
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner@example.test";
    user->password = "digest-of-secret";
    user->mobile = "13800000000";
    user->email = "owner@example.test";
    user->phoneCode = "+44";
    user->phoneForeignNoCode = "7700900123";
    user->secretTokenKey = "token-k";
    context.user = user;
    context.hostName = "cloud.example.test";
    context.bundleDisplayName = "Talvex";
    context.languageText = "1";
    context.dynamicPassword = [](const std::shared_ptr<ZQDeviceInfoBean> &) {
      return std::string("0123456789abcdef0123456789abcdef");
    };
    context.loginInfo = [](int32_t userId) -> std::optional<std::pair<std::string, int32_t>> {
      if (userId == 5) return std::make_pair(std::string("192.168.9.9"), 6036);
      return std::nullopt;
    };
  }
  void TearDown() override { ZQDeviceInfoBean::setEnvironment({}); }

  // The arguments as the web app receives them: the JSON text, parsed.
  static json handedOver(const platform::Value::Dict &args) {
    return json::parse(ZQPlugin::shareInstance()->jsonStringWithDict(args));
  }
};

std::shared_ptr<ZQDeviceInfoBean> lanDevice(int32_t port, int32_t dvrType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 12;
  row->deviceName = "Front Door";
  row->ip = port ? "192.168.1.20" : "cam.example.test";
  row->port = port;
  row->deviceTranslateIp = "203.0.113.7";
  row->deviceTranslateport = 8000;
  row->deviceUserName = "admin";
  row->password = "lan-pass";
  row->sdkVersion = "3.1";
  row->DVRType = dvrType;
  d->setLocalDeviceInfo(row);
  return d;
}

std::shared_ptr<ZQDeviceInfoBean> cloudDevice(bool quickAdd, int32_t dvrType) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = "SN0001";
  c->deviceName = "Garage";
  c->deviceJqName = "JQ77";
  c->deviceUserName = "admin2";
  c->dynamicPassword = "dyn-pass";
  c->sdkVersion = "2.0";
  c->keepLivingState = "true";
  c->isFastAddDevice = quickAdd;
  c->DVRType = dvrType;
  d->setCloudDeviceInfo(c);
  d->setDeviceIp("198.51.100.3");
  d->setDevicePort(9000);
  return d;
}

const json kCommon = {{"isSupportVoiceInput", 1},
                      {"navigationBarColor", "#7e7f7f"},
                      {"curLan", "1"},
                      {"defaultLan", "2"},
                      {"AppType", "5"},
                      {"hasNotchInScreen", "0"},
                      {"isCorridor", "0"},
                      {"username", "admin"}};

json withCommon(json specific) {
  json all = kCommon;
  all.update(specific);
  return all;
}

TEST_F(LaunchArgsTest, DeviceModeByKindOfDevice) {
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->channelDetailInfo()->setChannelIndex(3);
  channel->channelDetailInfo()->setChannelName("Lobby");
  auto sdk2 = cloudDevice(false, 0);
  sdk2->setSdkType("SDK2");
  sdk2->setUserId(5);
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    std::shared_ptr<ZQChannelInfoBean> channel;
    bool isNVRChannel;
    json want;
  } cases[] = {
      {"LAN by address", lanDevice(80, 0), nullptr, false,
       withCommon({{"deviceName", "Front Door"},
                   {"deviceType", "ipc"},
                   {"channelId", "0"},
                   {"status", "0"},
                   {"devID", "12"},
                   {"ip", "192.168.1.20"},
                   {"port", "80"},
                   {"LocalDeviceUname", "admin"},
                   {"LocalDevicePwd", "lan-pass"},
                   {"sdkVer", "3.1"},
                   {"LocalOrCloud", "0"}})},
      {"LAN by domain", lanDevice(0, 1), nullptr, false,
       withCommon({{"deviceName", "Front Door"},
                   {"deviceType", "nvr"},
                   {"channelId", "0"},
                   {"status", "0"},
                   {"devID", "12"},
                   {"ip", "203.0.113.7"},
                   {"port", "8000"},
                   {"LocalDeviceUname", "admin"},
                   {"LocalDevicePwd", "lan-pass"},
                   {"sdkVer", "3.1"},
                   {"LocalOrCloud", "0"}})},
      {"quick add", cloudDevice(true, 0), nullptr, false,
       withCommon({{"deviceName", "Garage"},
                   {"deviceType", "ipc"},
                   {"channelId", "0"},
                   {"status", "1"},
                   {"devID", "fastSN0001"},
                   {"ip", "198.51.100.3"},
                   {"port", "9000"},
                   {"LocalDeviceUname", "admin2"},
                   {"LocalDevicePwd", "dyn-pass"},
                   {"sdkVer", "2.0"},
                   {"LocalOrCloud", "0"}})},
      {"cloud", cloudDevice(false, 0), nullptr, false,
       withCommon({{"deviceName", "Garage"},
                   {"deviceType", "ipc"},
                   {"channelId", "0"},
                   {"status", "1"},
                   {"devID", "SN0001"},
                   {"ip", "198.51.100.3"},
                   {"port", "9000"},
                   {"JQDeviceName", "JQ77"},
                   {"cloudUserName", "owner@example.test"},
                   {"cloudPassword", "digest-of-secret"},
                   {"serverAddress", "cloud.example.test"},
                   {"devPWD", "0123456789abcdef0123456789abcdef"},
                   {"sdkVer", "2.0"},
                   {"LocalOrCloud", "1"}})},
      {"cloud over SDK2 takes the login's address", sdk2, nullptr, false,
       withCommon({{"deviceName", "Garage"},
                   {"deviceType", "ipc"},
                   {"channelId", "0"},
                   {"status", "1"},
                   {"devID", "SN0001"},
                   {"ip", "192.168.9.9"},
                   {"port", "6036"},
                   {"JQDeviceName", "JQ77"},
                   {"cloudUserName", "owner@example.test"},
                   {"cloudPassword", "digest-of-secret"},
                   {"serverAddress", "cloud.example.test"},
                   {"devPWD", "0123456789abcdef0123456789abcdef"},
                   {"sdkVer", "2.0"},
                   {"LocalOrCloud", "1"}})},
      {"recorder channel", cloudDevice(false, 1), channel, true,
       withCommon({{"deviceName", "Lobby"},
                   {"deviceType", "nvrgallery"},
                   {"channelId", "3"},
                   {"status", "1"},
                   {"devID", "SN0001"},
                   {"ip", "198.51.100.3"},
                   {"port", "9000"},
                   {"JQDeviceName", "JQ77"},
                   {"cloudUserName", "owner@example.test"},
                   {"cloudPassword", "digest-of-secret"},
                   {"serverAddress", "cloud.example.test"},
                   {"devPWD", "0123456789abcdef0123456789abcdef"},
                   {"sdkVer", "2.0"},
                   {"LocalOrCloud", "1"}})},
      {"platform device", lanDevice(80, 2), nullptr, false,
       withCommon({{"deviceName", "Front Door"},
                   {"deviceType", ""},
                   {"channelId", "0"},
                   {"status", "0"},
                   {"devID", "12"},
                   {"ip", "192.168.1.20"},
                   {"port", "80"},
                   {"LocalDeviceUname", "admin"},
                   {"LocalDevicePwd", "lan-pass"},
                   {"sdkVer", "3.1"},
                   {"LocalOrCloud", "0"}})},
  };
  for (const auto &c : cases)
    EXPECT_EQ(handedOver(zqh5::deviceLaunchArgs(context, c.device, c.channel, c.isNVRChannel)),
              c.want)
        << c.name;
}

TEST_F(LaunchArgsTest, MissingValuesLeaveTheirKeysOut) {
  auto bare = cloudDevice(false, 0);
  bare->cloudDeviceInfo()->sdkVersion.clear();
  bare->setDeviceIp("");
  context.user = nullptr;
  context.dynamicPassword = nullptr;
  const json got = handedOver(zqh5::deviceLaunchArgs(context, bare, nullptr, false));
  for (const char *key : {"sdkVer", "ip", "cloudUserName", "cloudPassword", "devPWD"})
    EXPECT_FALSE(got.contains(key)) << key;
  EXPECT_EQ(got["port"], "9000");
  EXPECT_EQ(got["LocalOrCloud"], "1");
}

TEST_F(LaunchArgsTest, AccountCancellationByAppModelAndLoginType) {
  struct Case {
    const char *name;
    int64_t appModel, loginType;
    json account;
  } cases[] = {
      {"app model 1",
       1,
       1,
       {{"cloudUserName", "13800000000"}, {"areaCode", ""}, {"accountType", 0}}},
      {"phone abroad",
       0,
       1,
       {{"cloudUserName", "7700900123"}, {"areaCode", "44"}, {"accountType", 0}}},
      {"e-mail",
       0,
       0,
       {{"cloudUserName", "owner@example.test"}, {"areaCode", ""}, {"accountType", 1}}},
  };
  for (const auto &c : cases) {
    context.appModel = c.appModel;
    context.loginType = c.loginType;
    json want = {{"isSupportVoiceInput", 1},
                 {"navigationBarColor", "#7e7f7f"},
                 {"curLan", "1"},
                 {"defaultLan", "2"},
                 {"cloudPassword", "digest-of-secret"},
                 {"ucsToken", "token-k"},
                 {"logInfo", ""},
                 {"entry", "3"},
                 {"serverAddress", "https://cloud.example.test:8088"},
                 {"hasNotchInScreen", "0"},
                 {"AppType", "5"}};
    want.update(c.account);
    EXPECT_EQ(handedOver(zqh5::accountCancellationLaunchArgs(context)), want) << c.name;
  }
}

TEST_F(LaunchArgsTest, CommonValuesAndTheirLogLinesCarryNoSecrets) {
  struct Case {
    const char *language, *wantLan;
    const char *displayName, *wantAppType;
  } cases[] = {
      {"1", "1", "JQView", "0"},
      {"", "2", "Keepsight", "0"},
      {"使用语言", "2", "Talvex", "5"},
  };
  for (const auto &c : cases) {
    context.languageText = c.language;
    context.bundleDisplayName = c.displayName;
    EXPECT_EQ(zqh5::getCurrentLanEnumValue(context), c.wantLan) << c.language;
    EXPECT_EQ(zqh5::appType(context), c.wantAppType) << c.displayName;
  }
  std::vector<std::string> lines;
  platform::Logger::setSink(
      [&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
  zqh5::deviceLaunchArgs(context, cloudDevice(false, 0), nullptr, false);
  zqh5::accountCancellationLaunchArgs(context);
  platform::Logger::setSink(nullptr);
  int args2Web = 0;
  for (const auto &line : lines) {
    args2Web += line.find("[Args2Web]") != std::string::npos;
    for (const char *secret : {"digest-of-secret", "0123456789abcdef", "token-k", "dyn-pass"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  EXPECT_EQ(args2Web, 4) << "two lines a mode";
  bool sawLanguage = false;
  for (const auto &line : lines)
    sawLanguage |= line.find("[Args2Web]curLan:2, defaultLan:2") != std::string::npos;
  EXPECT_TRUE(sawLanguage);
}

}  // namespace
