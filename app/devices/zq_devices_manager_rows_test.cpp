#include "app/devices/zq_devices_manager_rows.h"

#include <gtest/gtest.h>

#include "app/devices/zq_devices_manager_test_support.h"
#include "platform/foundation/localizer.h"

namespace {

using namespace zq_devices_manager;
using namespace devices_manager_test;

TEST(DevicesManagerRows, WifiSignalPicksItsBars) {
  const std::pair<int, const char *> cases[] = {
      {0, "WiFiSignal_6"},   {1, "WiFiSignal_5"},   {25, "WiFiSignal_5"}, {26, "WiFiSignal_4"},
      {50, "WiFiSignal_4"},  {51, "WiFiSignal_3"},  {76, "WiFiSignal_2"}, {99, "WiFiSignal_2"},
      {100, "WiFiSignal_1"}, {101, "WiFiSignal_6"}, {-1, "WiFiSignal_6"}};
  for (auto [signal, image] : cases) EXPECT_EQ(wifiSignalImage(signal), image) << signal;
}

TEST(DevicesManagerRows, EachKindAndStateHasItsIconColoursAndMarks) {
  struct Case {
    const char *name;
    Device device;
    const char *icon;
    bool online;
    std::uint32_t nameColor;
    bool offlineHidden;
  };
  const Case cases[] = {
      {"demo offline still black", makeDevice(Kind::Demo, 0, "Demo", false), "本地设备", true,
       kNameOnline, true},
      {"lan online", makeDevice(Kind::Lan, 0, "L"), "本地设备", true, kNameOnline, true},
      {"lan offline", makeDevice(Kind::Lan, 0, "L", false), "本地设备灰", false, kOffline, false},
      {"cloud online", makeDevice(Kind::Cloud, 1, "C"), "云设备", true, kNameOnline, true},
      {"cloud offline", makeDevice(Kind::Cloud, 1, "C", false), "云设备灰", false, kOffline, false},
      {"quick add", makeDevice(Kind::QuickAdd, 0, "Q"), "免注册添加设备", true, kNameOnline, true},
      {"quick add offline", makeDevice(Kind::QuickAdd, 0, "Q", false), "免注册添加设备灰", false,
       kOffline, false},
      {"shared", makeDevice(Kind::Shared, 0, "S"), "共享设备", true, kNameOnline, true},
      {"shared offline", makeDevice(Kind::Shared, 0, "S", false), "共享设备灰", false, kOffline,
       false},
  };
  for (const Case &c : cases) {
    const RowLook look = rowLookOf(*c.device);
    EXPECT_EQ(look.icon, c.icon) << c.name;
    EXPECT_EQ(look.online, c.online) << c.name;
    EXPECT_EQ(look.nameColor, c.nameColor) << c.name;
    EXPECT_EQ(look.detailColor, c.online ? kDetailOnline : kOffline) << c.name;
    EXPECT_EQ(look.offlineLabelHidden, c.offlineHidden) << c.name;
    EXPECT_EQ(look.name, c.device->getDeviceName()) << c.name;
  }
}

TEST(DevicesManagerRows, TypeWordFollowsAccessControlThenSingleShareThenDvrType) {
  Device acs = makeDevice(Kind::Lan, 1, "Door");
  acs->localDeviceInfo()->isACSDevice = true;
  const std::pair<Device, const char *> cases[] = {
      {makeDevice(Kind::Lan, 0, "a"), "IPC"},
      {makeDevice(Kind::Lan, 1, "b"), "NVR"},
      {makeDevice(Kind::Cloud, 2, "c"), "VMS"},
      {makeDevice(Kind::Cloud, 7, "d"), "未知"},
      {acs, "ACS"},
      {singleChannelShare("e", 1, 2), "IPC"},
      {makeDevice(Kind::Shared, 1, "f"), "NVR"},
  };
  for (const auto &[device, word] : cases) {
    EXPECT_EQ(typeWordOf(*device), word) << device->getDeviceName();
    EXPECT_EQ(rowLookOf(*device).typeText, std::string("类型:") + word);
  }
}

TEST(DevicesManagerRows, AnOfflineDeviceRefusedItsPasswordSaysSoOnItsTypeLine) {
  const std::string refusal = "用户安全登录锁定(11211)，您还能输入4次";
  Device locked = makeDevice(Kind::Lan, 1, "locked", false);
  locked->setLoginHold({11211, "", 600, 0});
  const struct {
    const char *name;
    Device device;
    std::string refusal, typeText;
  } cases[] = {
      {"refused", makeDevice(Kind::Lan, 1, "a", false), refusal, "密码错误，请编辑设备修改密码"},
      {"locked", locked, "用户安全登录锁定(11211)，请600秒后再试", "账号已锁定，请稍后再试"},
      {"offline, nothing held", makeDevice(Kind::Lan, 1, "b", false), "", "类型:NVR"},
      {"online", makeDevice(Kind::Lan, 1, "c"), refusal, "类型:NVR"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(rowLookOf(*c.device, c.refusal).typeText, c.typeText) << c.name;
}

TEST(DevicesManagerRows, RedDotOnlyForOnlineDevicesNotAddedByQuickAdd) {
  struct Case {
    Device device;
    bool dot;
  };
  Case cases[] = {{makeDevice(Kind::Lan, 0, "on"), true},
                  {makeDevice(Kind::Lan, 0, "off", false), false},
                  {makeDevice(Kind::QuickAdd, 0, "quick"), false},
                  {makeDevice(Kind::Cloud, 1, "cloud"), true}};
  for (Case &c : cases) {
    EXPECT_FALSE(rowLookOf(*c.device).redDot) << "no new firmware";
    c.device->upgradeInfo()->setIsNewFirmwareVersion(true);
    EXPECT_EQ(rowLookOf(*c.device).redDot, c.dot) << c.device->getDeviceName();
  }
}

TEST(DevicesManagerRows, WifiShowsOnlyWithAName) {
  Device d = makeDevice(Kind::Lan, 0, "cam");
  EXPECT_FALSE(rowLookOf(*d).wifiShown);
  EXPECT_EQ(rowLookOf(*d).wifiTitle, "Wi-Fi信号:");
  d->setWiFiSignal(26, "home");
  EXPECT_TRUE(rowLookOf(*d).wifiShown);
  EXPECT_EQ(rowLookOf(*d).wifiImage, "WiFiSignal_4");
}

TEST(DevicesManagerRows, CountTakesTotalThenOnlineAndATranslationsBarePercents) {
  EXPECT_EQ(countTextOf({}), "共0台，在线0台");
  EXPECT_EQ(countTextOf({makeDevice(Kind::Lan, 0, "a"), makeDevice(Kind::Cloud, 0, "b", false),
                         makeDevice(Kind::Demo, 0, "demo", false)}),
            "共3台，在线2台");
  platform::Localizer::setPreferredLanguages({"en"});
  platform::Localizer::setStringTable("en", {{"共%台，在线%台", "% devices, % online"}});
  EXPECT_EQ(countText(12, 5), "12 devices, 5 online");
  platform::Localizer::clearStringTables();
}

TEST(DevicesManagerRows, SearchIgnoresCaseAndDiacriticsAndKeepsTheListsOrder) {
  const DeviceList all = {makeDevice(Kind::Lan, 0, "Front Camera"),
                          makeDevice(Kind::Lan, 0, "Yard"), makeDevice(Kind::Cloud, 0, "Càmera 2"),
                          makeDevice(Kind::Cloud, 0, ""), nullptr};
  const DeviceList found = filterByKeyword(all, "cam");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], all[0]);
  EXPECT_EQ(found[1], all[2]);
  EXPECT_TRUE(filterByKeyword(all, "zzz").empty());
}

TEST(DevicesManagerRows, PullsWithinSixSecondsAreRefused) {
  EXPECT_TRUE(acceptsPull(1000.0, 0.0));
  EXPECT_FALSE(acceptsPull(1005.9, 1000.0));
  EXPECT_TRUE(acceptsPull(1006.0, 1000.0));
}

TEST(DevicesManagerRows, ReloadResultToastByResult) {
  EXPECT_EQ(reloadResultToast("Yard", 0), "Yard 更新通道成功");
  EXPECT_EQ(reloadResultToast("Yard", 1), "Yard 更新通道失败，请检视网络后重试");
  EXPECT_EQ(reloadResultToast("Yard", 2), "Yard 登录中，请稍后...");
  EXPECT_EQ(reloadResultToast("Yard", 3), "Yard 登录中，请稍后...");
  EXPECT_EQ(reloadResultToast("Yard", 5), "");
}

}  // namespace
