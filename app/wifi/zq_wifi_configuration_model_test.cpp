// The multicast configuration screen's model: the block, the checks before a
// start and their toasts, the start / stop state, the encryption type, the
// remembered passwords and the question before leaving a running burst.
#include "app/wifi/zq_wifi_configuration_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/foundation/qmtk_presenter.h"
#include "app/wifi/ulink_recording_sink.h"
#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "app/wifi/zq_wifi_system_settings.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/secure_store.h"

namespace {

using Block = std::vector<uint8_t>;

class WiFiConfigurationModelTest : public testing::Test {
 protected:
  foundation_test::ScratchFolder dir;
  platform::SecureStore store{dir / "keychain"};
  platform::Defaults plain{dir / "settings.json"};
  ZQWiFiPasswordCache cache{store, dir / "wifiInfoList.plist", &plain};
  std::shared_ptr<ScriptedWiFiInfo> wifi = ScriptedWiFiInfo::install();
  std::shared_ptr<QMTKRecordingPresenter> toasts = std::make_shared<QMTKRecordingPresenter>();
  UlinkRecording sent;
  std::unique_ptr<ZQWiFiConfigurationModel> model;

  void SetUp() override {
    setQMTKPresenter(toasts);
    wifi->setSSID("home");
    wifi->setInterface("wl0", "10.78.0.20");
    model = makeModel();
  }
  std::unique_ptr<ZQWiFiConfigurationModel> makeModel() {
    return std::make_unique<ZQWiFiConfigurationModel>(cache, sent.factory());
  }
  void TearDown() override {
    model.reset();
    WiFiInfoTool::setBackend(nullptr);
    setQMTKPresenter(nullptr);
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const auto &c : toasts->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  bool sentAtLeast(size_t n) { return sent.waitForCount(n); }
  bool saw(const std::string &group) {
    const auto groups = sent.groups();
    return std::find(groups.begin(), groups.end(), group) != groups.end();
  }
};

TEST(WiFiConfigurationBlock, NameAndPasswordLaidOutWithTheirByteCounts) {
  struct Case {
    const char *ssid, *password;
    Block expected;
  } cases[] = {
      // An open network: the block ends with two zero bytes.
      {"home", "", {0x01, 0x03, 0x04, 'h', 'o', 'm', 'e', 0x00, 0x00}},
      {"home",
       "12345678",
       {0x01, 0x03, 0x04, 'h', 'o', 'm', 'e', 0x08, '1', '2', '3', '4', '5', '6', '7', '8', 0x00}},
      {"", "", {0x01, 0x03, 0x00, 0x00, 0x00}},
      // Multi-byte passwords count bytes.
      {"ab", "密码", {0x01, 0x03, 0x02, 'a', 'b', 0x06, 0xe5, 0xaf, 0x86, 0xe7, 0xa0, 0x81, 0x00}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ssid + std::string("/") + c.password);
    const Block block = zqWiFiConfigurationBlock(c.ssid, c.password);
    EXPECT_EQ(block, c.expected);
  }
  const Block seventeen = zqWiFiConfigurationBlock("home", "12345678");
  ASSERT_EQ(seventeen.size(), 17u);
  EXPECT_EQ(seventeen[7], 8);
  EXPECT_EQ(seventeen.back(), 0);
  EXPECT_TRUE(ZQWiFiConfigurationModel::isASCIICode(""));
  EXPECT_TRUE(ZQWiFiConfigurationModel::isASCIICode("Home-5G_!~"));
  EXPECT_FALSE(ZQWiFiConfigurationModel::isASCIICode("Café"));
}

TEST_F(WiFiConfigurationModelTest, EachRefusedStartToastsAndSendsNothing) {
  std::string longName(63, 'n');
  std::string longPassword;
  for (int i = 0; i < 63; ++i) longPassword += "码";  // 189 bytes: a 257-byte block
  ASSERT_EQ(zqWiFiConfigurationBlock(longName, longPassword).size(), 257u);
  struct Case {
    int type;
    std::string ssid, password;
    bool wifiInterface;
    const char *toast;
  } cases[] = {
      {0, "", "12345678", true, "输入项不能为空"},
      {0, "home", "", true, "输入项不能为空"},
      {0, "home", "1234567", true, "密码不能少于8位字符"},
      {0, "Café", "12345678", true, "配置失败，设备仅支持名称为英文、数字、符号的Wi-Fi"},
      {1, "Café", "", true, "配置失败，设备仅支持名称为英文、数字、符号的Wi-Fi"},
      {0, longName, longPassword, true, "密码过长"},
      // Off Wi-Fi: that this computer has no Wi-Fi (there is none here).
      {0, "home", "12345678", false, ZQWiFiSystemSettings::kNoWiFiHardwareText},
  };
  ZQWiFiSystemSettings::setNetClassFolder("/proc/no-such-net-class");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ssid + " / " + c.password);
    toasts->clear();
    wifi->setInterface(c.wifiInterface ? "wl0" : "", "10.78.0.20");
    model = makeModel();
    if (c.type == 1) model->chooseType(1);
    model->setSSIDText(c.ssid);
    if (c.type == 0) model->setPasswordText(c.password);
    model->startOrStop();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_FALSE(model->look().isStart);
    EXPECT_TRUE(model->look().inputsEnabled);
    EXPECT_FALSE(model->sender().isRunning());
  }
  ZQWiFiSystemSettings::setNetClassFolder("");
  EXPECT_EQ(sent.count(), 0u);
  EXPECT_FALSE(cache.password("home"));
}

TEST_F(WiFiConfigurationModelTest, AStartSendsTheBlockLocksTheInputsAndAStopUnlocksThem) {
  model->loadData();
  EXPECT_EQ(model->look().ssidText, "home");
  model->setPasswordText("12345678");
  model->startOrStop();
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_TRUE(model->look().isStart);
  EXPECT_FALSE(model->look().inputsEnabled);
  EXPECT_EQ(model->ssidString(), "home");
  EXPECT_EQ(model->passwordString(), "12345678");
  // One whole cycle: the header 239.0.17.X, then nine pairs: 01 03, 04 'h', ...,
  // the last byte alone.
  ASSERT_TRUE(sentAtLeast(10));
  EXPECT_TRUE(saw("239.1.1.3"));
  EXPECT_TRUE(saw("239.2.4.104"));
  EXPECT_TRUE(saw("239.9.0.0"));
  EXPECT_EQ(sent.openedOn(), std::vector<std::string>{"10.78.0.20"});
  EXPECT_EQ(model->back(), ZQWiFiConfigurationModel::BackAction::AskToStop);
  // The type sheet waits while the burst goes out.
  model->chooseType(1);
  EXPECT_EQ(model->look().type, ZQWiFiEncryptionType::WPA);

  model->startOrStop();
  EXPECT_FALSE(model->look().isStart);
  EXPECT_TRUE(model->look().inputsEnabled);
  EXPECT_FALSE(model->sender().isRunning());
  EXPECT_EQ(model->back(), ZQWiFiConfigurationModel::BackAction::Pop);
  const size_t afterStop = sent.count();
  platform::mainQueue()->drain();
  EXPECT_EQ(sent.count(), afterStop);
}

TEST_F(WiFiConfigurationModelTest, AnOpenNetworkSendsTheNineByteBlockWithoutTouchingTheCache) {
  model->setSSIDText("cafe");
  model->setPasswordText("not-sent");
  model->chooseType(1);
  EXPECT_FALSE(model->look().passwordVisible);
  EXPECT_EQ(model->look().passwordText, "");
  model->startOrStop();
  ASSERT_TRUE(model->look().isStart);
  ASSERT_TRUE(sentAtLeast(6));
  // 01 03 04 'c' 'a' 'f' 'e' 00 00: the check byte is 7, the last byte alone.
  EXPECT_TRUE(saw("239.0.9.7"));
  EXPECT_TRUE(saw("239.5.0.0"));
  EXPECT_FALSE(cache.password("cafe"));
  // Under "无" even an empty name goes out.
  model->startOrStop();
  model->setSSIDText("");
  model->startOrStop();
  EXPECT_TRUE(model->look().isStart);
  EXPECT_TRUE(toastTexts().empty());
  model->leave();
  EXPECT_FALSE(model->look().isStart);
  EXPECT_TRUE(model->look().inputsEnabled);
  EXPECT_FALSE(model->sender().isRunning());
}

TEST_F(WiFiConfigurationModelTest, PasswordsAreRememberedPerNetworkAndFilledInMasked) {
  model->loadData();
  model->setPasswordText("home-pass");
  model->startOrStop();
  ASSERT_TRUE(model->look().isStart);
  model->leave();
  EXPECT_EQ(cache.password("home"), "home-pass");
  ASSERT_TRUE(cache.save("office", "office-pass"));

  // A new screen on the same network: filled in, masked, not revealable.
  wifi->setSSID("office");
  ZQWiFiConfigurationModel again(cache);
  again.loadData();
  EXPECT_EQ(again.look().passwordText, "office-pass");
  EXPECT_FALSE(again.look().revealButtonVisible);
  again.toggleReveal();
  EXPECT_FALSE(again.look().passwordRevealed);
  // An edit makes it revealable.
  again.setPasswordText("office-pass2");
  EXPECT_TRUE(again.look().revealButtonVisible);
  again.toggleReveal();
  EXPECT_TRUE(again.look().passwordRevealed);

  // Choosing "WPA/WPA2" fills the current name's password, masked.
  again.setSSIDText("home");
  again.chooseType(0);
  EXPECT_EQ(again.look().passwordText, "home-pass");
  EXPECT_FALSE(again.look().revealButtonVisible);
  EXPECT_FALSE(again.look().passwordRevealed);
  EXPECT_TRUE(again.look().startEnabled);
  // A name with none: empty, and the start button waits for a password.
  again.setSSIDText("elsewhere");
  again.chooseType(0);
  EXPECT_EQ(again.look().passwordText, "");
  EXPECT_TRUE(again.look().revealButtonVisible);
  EXPECT_FALSE(again.look().startEnabled);
  again.startOrStop();
  EXPECT_FALSE(again.look().isStart);
  again.setPasswordText("typed-in-now");
  EXPECT_TRUE(again.look().startEnabled);
  // The cancel button changes nothing.
  const ZQWiFiConfigurationLook before = again.look();
  again.chooseType(2);
  EXPECT_EQ(again.look(), before);
}

}  // namespace

namespace {

TEST(WiFiConfigurationInsets, ByOrientationAndScreenKind) {
  struct Case {
    int orientation, mw, mh;
    std::optional<ZQWiFiConfigurationInsets> expected;
  } cases[] = {
      {1, 1125, 2436, ZQWiFiConfigurationInsets{88, 0, 15, 34}},
      {2, 1125, 2436, ZQWiFiConfigurationInsets{88, 0, 15, 34}},
      {3, 1125, 2436, ZQWiFiConfigurationInsets{64, 44, 44, 21}},
      {4, 828, 1792, ZQWiFiConfigurationInsets{64, 44, 44, 21}},
      {1, 2048, 2732, ZQWiFiConfigurationInsets{64, 0, 15, 20}},
      {3, 1668, 2388, ZQWiFiConfigurationInsets{64, 0, 0, 20}},
      {1, 750, 1334, ZQWiFiConfigurationInsets{64, 0, 15, 0}},
      {4, 750, 1334, ZQWiFiConfigurationInsets{64, 0, 0, 0}},
      {1, 0, 0, ZQWiFiConfigurationInsets{64, 0, 15, 0}},
      {0, 1125, 2436, std::nullopt},
      {5, 1125, 2436, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << " " << c.mw << "x" << c.mh);
    zq_live::ZQLiveScreenProfile screen{375, 812, c.mw, c.mh, "iPhone"};
    EXPECT_EQ(ZQWiFiConfigurationModel::insetsFor(c.orientation, screen), c.expected);
  }
}

}  // namespace
