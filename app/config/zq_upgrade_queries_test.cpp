// The version queries on scripted fakes: which devices are asked, the four
// ways of asking, the recorder's channel cameras and the upgrade server's
// address, the tracked list and its prompts.

#include <gtest/gtest.h>

#include "app/config/zq_upgrade_queries_test_support.h"
#include "app/config/zq_upgrade_server_client.h"

namespace {

using namespace upgrade_test;

constexpr const char *kNewVersion = "EVENT_UPGRADE_NEW_VERSION";

std::string element(const std::string &body, const std::string &tag) {
  const auto open = body.find("<" + tag + ">");
  if (open == std::string::npos) return "";
  const auto from = open + tag.size() + 2;
  return body.substr(from, body.find("</" + tag + ">") - from);
}

// An upgrade server that answers a Query with `ua` and an Update with `uf`.
auto serverAnswering(const std::string &ua, const std::string &uf) {
  return [ua, uf](const std::string &body, const std::string &) -> std::optional<std::string> {
    if (element(body, "t") == "Query")
      return "<root><sn>" + element(body, "sn") + "</sn><ua>" + ua + "</ua></root>";
    return "<root><sn>" + element(body, "sn") + "</sn><uf>" + uf +
           "</uf><url>u</url><vd>d</vd><ev>9.0</ev></root>";
  };
}

TEST(UpgradeQueries, LocalSharedQuickAddAndPlatformDevicesSendNothing) {
  Rig rig;
  auto local = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 7;
  local->setLocalDeviceInfo(row);
  local->setSdkType("SDK3");
  auto shared = cloudDevice("S2", 0, "SDK3");
  shared->setShareDeviceInfo(std::make_shared<ZQShareDeviceInfoBean>());
  auto quick = cloudDevice("S3", 1, "SDK3");
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  auto platform = cloudDevice("S4", 2, "SDK3");
  for (const auto &d : {local, shared, quick, platform}) {
    rig.fakes.devices.push_back(d);
    rig.manager.queryUpgradeInfoWithBean(d);
  }
  rig.fakes.drainMain();
  EXPECT_TRUE(rig.fakes.calls.empty());
  EXPECT_TRUE(rig.fakes.posted.empty());
}

// Each of the four ways marks a device with newer firmware, tracks it and
// announces it once; the next answer without newer firmware clears the mark.
TEST(UpgradeQueries, FourPathsSetAndClearTheMark) {
  struct Case {
    int32_t dvrType;
    const char *sdk;
    const char *asked;  // the call that carries the answer
  };
  for (const Case &c : {Case{0, "SDK3", "sdk3.info"}, Case{0, "SDK2", "zeze.ipc"},
                        Case{1, "SDK3", "sdk3.info"}, Case{1, "SDK2", "vextal.check"}}) {
    SCOPED_TRACE(std::string(c.sdk) + " DVR type " + std::to_string(c.dvrType));
    Rig rig;
    auto device = cloudDevice("D1", c.dvrType, c.sdk);
    rig.fakes.devices.push_back(device);
    auto answer = [&](bool hasNew) {
      rig.fakes.sdk3Answer = ZQFirmwareAvailability{hasNew, hasNew ? "2.0" : ""};
      rig.fakes.vextalAnswer = rig.fakes.sdk3Answer;
      rig.fakes.zeze["zeze.ipc"] = {
          0, {{"Data", {{"HasNewVersion", hasNew ? 1 : 0}, {"NewFirmwareVersion", "2.0"}}}}};
      rig.fakes.zeze["zeze.deviceInfo"] = {
          0, {{"Data", {{"DeviceModel", "NVR-16"}, {"FirmwareVersion", "1.0"}}}}};
    };
    answer(true);
    rig.manager.queryUpgradeInfoWithBean(device);
    rig.fakes.drainMain();
    EXPECT_EQ(rig.fakes.count(c.asked), 1);
    EXPECT_TRUE(device->upgradeInfo()->isNewFirmwareVersion());
    EXPECT_EQ(device->upgradeInfo()->upgradeNewFirmwareVersion(), "2.0");
    EXPECT_EQ(rig.manager.hasNewVersionDeviceList().size(), 1u);
    EXPECT_EQ(rig.fakes.posted, std::vector<std::string>{kNewVersion});
    EXPECT_EQ(rig.fakes.prompts->registered, 1);

    answer(false);
    rig.manager.queryUpgradeInfoWithBean(device);
    rig.fakes.drainMain();
    EXPECT_FALSE(device->upgradeInfo()->isNewFirmwareVersion());
    EXPECT_EQ(rig.fakes.posted.size(), 1u);
  }
}

TEST(UpgradeQueries, FailedSdk3CallClearsTheMarkAndZezeFailuresLeaveIt) {
  Rig rig;
  auto sdk3 = cloudDevice("A", 0, "SDK3");
  sdk3->upgradeInfo()->setIsNewFirmwareVersion(true);
  rig.manager.queryUpgradeInfoWithBean(sdk3);  // no answer scripted: the call failed
  EXPECT_FALSE(sdk3->upgradeInfo()->isNewFirmwareVersion());

  auto zeze = cloudDevice("B", 0, "SDK2");
  zeze->upgradeInfo()->setIsNewFirmwareVersion(true);
  for (const auto &reply : {std::pair<int64_t, nlohmann::json>{-1, {}},
                            {0, {{"Other", 1}}},
                            {0, {{"Data", {{"NewFirmwareVersion", "3"}}}}}}) {
    rig.fakes.zeze["zeze.ipc"] = reply;
    rig.manager.queryUpgradeInfoWithBean(zeze);
    EXPECT_TRUE(zeze->upgradeInfo()->isNewFirmwareVersion());
  }
  // "HasNewVersion" 1 without a version text still marks and registers.
  rig.fakes.devices.push_back(zeze);
  zeze->upgradeInfo()->setUpgradeNewFirmwareVersion("old");
  rig.fakes.zeze["zeze.ipc"] = {0, {{"Data", {{"HasNewVersion", "1"}}}}};
  rig.manager.queryUpgradeInfoWithBean(zeze);
  EXPECT_TRUE(zeze->upgradeInfo()->isNewFirmwareVersion());
  EXPECT_EQ(zeze->upgradeInfo()->upgradeNewFirmwareVersion(), "");
  EXPECT_EQ(rig.manager.hasNewVersionDeviceList().size(), 1u);
}

// A recorder over the device SDK with ten online cameras and one offline,
// an account logged in and no address cached: one Query, ten Updates.
TEST(UpgradeQueries, TenOnlineChannelCamerasSendOneQueryAndTenUpdates) {
  Rig rig;
  auto nvr = cloudDevice("N1", 1, "SDK3");
  rig.fakes.devices.push_back(nvr);
  rig.fakes.sdk3Answer = ZQFirmwareAvailability{false, ""};
  rig.fakes.sdk3Identity = ZQFirmwareIdentity{0, "NVR-8", "N1", "5.0"};
  std::vector<ZQFirmwareIdentity> cams;
  for (int i = 1; i <= 11; ++i) {
    rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, i, i != 11));
    cams.push_back(
        {i, "IPC-" + std::to_string(i), "C" + std::to_string(i), "1." + std::to_string(i)});
  }
  rig.fakes.sdk3Channels = cams;
  rig.fakes.server = serverAnswering("up.test:443", "true");
  rig.manager.queryUpgradeInfoWithBean(nvr);
  rig.fakes.drainMain();

  int queries = 0, updates = 0;
  for (const auto &[body, url] : rig.fakes.posts) {
    if (element(body, "t") == "Query") {
      ++queries;
      EXPECT_EQ(url, "https://cloud.test:8443/u");
    } else {
      ++updates;
      EXPECT_EQ(url, "https://up.test:443/u");
    }
  }
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(rig.fakes.posted.size(), 10u);
  EXPECT_TRUE(nvr->upgradeInfo()->isNewChannelFirmwareVersion());
  EXPECT_EQ(nvr->upgradeInfo()->deviceExternalName(), "NVR-8");
  EXPECT_EQ(rig.fakes.defaults.stringFor("UPGRADE_CLOUD_SERVER_ADDRESS"), "up.test:443");
  const auto first = rig.fakes.channels[nvr->deviceId()][0]->channelDetailInfo()->upgradeInfo();
  EXPECT_TRUE(first->isNewFirmwareVersion());
  EXPECT_EQ(first->upgradeNewFirmwareVersion(), "9.0");
  EXPECT_EQ(first->serialNumber(), "C1");
  EXPECT_FALSE(rig.fakes.channels[nvr->deviceId()][10]
                   ->channelDetailInfo()
                   ->upgradeInfo()
                   ->isNewFirmwareVersion());
  // Channel cameras are never tracked.
  EXPECT_TRUE(rig.manager.hasNewVersionDeviceList().empty());
}

TEST(UpgradeQueries, OnlyAnExactTrueIsAnAnswer) {
  for (const char *uf : {"True", "false", "TRUE", "true "}) {
    SCOPED_TRACE(uf);
    Rig rig;
    auto nvr = cloudDevice("N2", 1, "SDK3");
    rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, 1, true));
    rig.fakes.sdk3Channels = std::vector<ZQFirmwareIdentity>{{1, "M", "C1", "1.0"}};
    rig.fakes.server = serverAnswering("up.test", uf);
    nvr->upgradeInfo()->setIsNewChannelFirmwareVersion(true);
    rig.manager.queryUpgradeInfoWithBean(nvr);
    rig.fakes.drainMain();
    EXPECT_EQ(rig.fakes.posts.size(), 2u);
    EXPECT_FALSE(nvr->upgradeInfo()->isNewChannelFirmwareVersion());
    EXPECT_TRUE(rig.fakes.posted.empty());
  }
}

// A camera the device SDK names only in part is not asked about on that
// path; over ZEZE the channel texts come from the "sz" members first.
TEST(UpgradeQueries, ChannelTextsByPath) {
  Rig rig;
  auto nvr = cloudDevice("N3", 1, "SDK3");
  rig.fakes.channels[nvr->deviceId()].push_back(channelOf(nvr, 1, true));
  rig.fakes.sdk3Channels = std::vector<ZQFirmwareIdentity>{{1, "M", "", "1.0"}};
  rig.fakes.server = serverAnswering("up.test", "true");
  rig.manager.queryUpgradeInfoWithBean(nvr);
  EXPECT_TRUE(rig.fakes.posts.empty());

  auto zezeNvr = cloudDevice("N4", 1, "SDK2");
  auto ch = channelOf(zezeNvr, 2, true);
  rig.fakes.channels[zezeNvr->deviceId()].push_back(ch);
  rig.fakes.zeze["zeze.channels"] = {0,
                                     {{"Data",
                                       {{"DeviceInfos",
                                         {{{"ID", 2},
                                           {"szFirmwareVersion", "sz-1"},
                                           {"FirmwareVersion", "plain-1"},
                                           {"DevModel", "<a&b>"},
                                           {"SerialNumber", "C9"}}}}}}}};
  rig.manager.queryUpgradeInfoWithBean(zezeNvr);
  const auto info = ch->channelDetailInfo()->upgradeInfo();
  EXPECT_EQ(info->firmwareVersion(), "sz-1");
  EXPECT_EQ(info->deviceExternalName(), "<a&b>");
  EXPECT_EQ(rig.fakes.count("store.update"), 1);
  ASSERT_EQ(rig.fakes.posts.size(), 2u);
  // The model arrives escaped.
  EXPECT_NE(rig.fakes.posts[1].first.find("<dt>&lt;a&amp;b&gt;</dt>"), std::string::npos);
  EXPECT_TRUE(info->isNewFirmwareVersion());
}

// An address that is not a host with an optional port is neither used nor
// cached: the next camera asks again. Without an account nothing is cached.
TEST(UpgradeQueries, UpgradeServerAddressIsCheckedAndCachedOnlyWhileLoggedIn) {
  for (const char *ua : {"evil/path", "a b", "h:99999", "x@y", ""}) {
    SCOPED_TRACE(ua);
    Rig rig;
    rig.fakes.server = serverAnswering(ua, "true");
    EXPECT_FALSE(rig.manager.readUpgradeCloudServerWithSerialNumber("C1"));
    EXPECT_FALSE(rig.manager.readUpgradeCloudServerWithSerialNumber("C2"));
    EXPECT_EQ(rig.fakes.posts.size(), 2u);
    for (const auto &[body, url] : rig.fakes.posts) EXPECT_EQ(element(body, "t"), "Query");
    EXPECT_FALSE(rig.fakes.defaults.has("UPGRADE_CLOUD_SERVER_ADDRESS"));
  }
  Rig rig;
  rig.fakes.loggedIn = false;
  rig.fakes.server = serverAnswering("up.test:8443", "true");
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C1"), "up.test:8443");
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C2"), "up.test:8443");
  EXPECT_EQ(rig.fakes.posts.size(), 2u);
  rig.fakes.loggedIn = true;
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C3"), "up.test:8443");
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C4"), "up.test:8443");
  EXPECT_EQ(rig.fakes.posts.size(), 3u);
  rig.manager.clearUpgradeCloudServer();
  EXPECT_EQ(rig.fakes.defaults.stringFor("UPGRADE_CLOUD_SERVER_ADDRESS"), "");
  EXPECT_EQ(rig.manager.readUpgradeCloudServerWithSerialNumber("C5"), "up.test:8443");
  EXPECT_EQ(rig.fakes.posts.size(), 4u);
}

TEST(UpgradeQueries, RegistrationTracksOnceAndPromptsWhileTheListHasDevices) {
  Rig rig;
  auto a = cloudDevice("A", 0, "SDK3");
  rig.fakes.devices.push_back(a);
  rig.manager.addHasNewVersionDeviceInfo(a);
  rig.manager.addHasNewVersionDeviceInfo(a);
  // The same cloud device in another record is represented already.
  auto again = cloudDevice("A", 0, "SDK3");
  rig.manager.addHasNewVersionDeviceInfo(again);
  rig.fakes.drainMain();
  EXPECT_EQ(rig.manager.allUpgradeDevices().count(), 1u);
  EXPECT_EQ(rig.fakes.prompts->registered, 1);

  // Not in the device list: not tracked, yet the prompts come up while
  // the list has devices.
  rig.manager.addHasNewVersionDeviceInfo(cloudDevice("Z", 0, "SDK3"));
  rig.fakes.drainMain();
  EXPECT_EQ(rig.manager.allUpgradeDevices().count(), 1u);
  EXPECT_EQ(rig.fakes.prompts->registered, 2);

  // Another account's device drops out of the current lists.
  rig.fakes.devices.clear();
  EXPECT_TRUE(rig.manager.hasNewVersionDeviceList().empty());
  rig.manager.addHasNewVersionDeviceInfo(cloudDevice("Y", 0, "SDK3"));
  rig.fakes.drainMain();
  EXPECT_EQ(rig.fakes.prompts->registered, 2);
}

TEST(UpgradeQueries, CurrentAccountListsShareTheTrackedRecord) {
  Rig rig;
  auto tracked = cloudDevice("A", 0, "SDK3");
  auto fresh = cloudDevice("A", 0, "SDK3");  // the list's record after a reload
  auto b = cloudDevice("B", 0, "SDK3");
  rig.fakes.devices = {tracked, b};
  rig.manager.addHasNewVersionDeviceInfo(tracked);
  rig.manager.addHasNewVersionDeviceInfo(b);
  rig.fakes.devices = {fresh, b};
  tracked->upgradeInfo()->setIsUpgrading(true);
  const auto upgrading = rig.manager.upgradingDeviceList();
  ASSERT_EQ(upgrading.size(), 1u);
  EXPECT_EQ(upgrading[0], fresh);
  EXPECT_EQ(fresh->upgradeInfo(), tracked->upgradeInfo());
  EXPECT_EQ(rig.manager.hasNewVersionDeviceList().size(), 2u);
}

TEST(UpgradeServerMessages, BodiesAreEscapedAndAddressesChecked) {
  EXPECT_EQ(
      zqupgrade::queryBody("S<1>"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><t>Query</t><sn>S&lt;1&gt;</sn></root>");
  EXPECT_EQ(zqupgrade::updateBody("S&", "v\"1'", "<a&b>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><t>Update</t><sn>S&amp;</sn>"
            "<ev>v&quot;1&apos;</ev><dt>&lt;a&amp;b&gt;</dt><uv>xx</uv><hv>xx</hv></root>");
  for (const char *good : {"up.test", "up.test:443", "10.0.0.1:8443", "[::1]:443", "a-b.c"})
    EXPECT_TRUE(zqupgrade::isServerAddress(good)) << good;
  for (const char *bad : {"", "evil/path", "a b", "h:", "h:0", "h:65536", "h:1:2", "u@h", "h?x",
                          "h#x", "-h", ".h", "[::1", "[zz]", "h:12a"})
    EXPECT_FALSE(zqupgrade::isServerAddress(bad)) << bad;
}

}  // namespace
