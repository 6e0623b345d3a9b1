// The desktop's Wi-Fi answers through the tool, over NetworkManager's
// dbusmock template and the kernel's own loopback.
#include "app/wifi/zq_desktop_wifi_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/wifi/wifi_info_tool.h"
#include "platform/wifi/nm_mock_test_support.h"

namespace {

class DesktopWiFiInfoBus : public testsupport::NmMockTest {
 protected:
  // The back end is process-wide, so it is reset before the mock bus goes; a later test would
  // otherwise read through this one's.
  void TearDown() override {
    WiFiInfoTool::setBackend(nullptr);
    NmMockTest::TearDown();
  }
};

TEST_F(DesktopWiFiInfoBus, TheJoinedNetworkGivesItsNameBssidAndBytes) {
  WiFiInfoTool::setBackend(std::make_shared<ZQDesktopWiFiInfo>());
  EXPECT_FALSE(WiFiInfoTool::fetchWiFiName());
  EXPECT_TRUE(WiFiInfoTool::fetchSSIDInfo().empty());
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "0.0.0.0");

  // Seven letters and one three-byte character make the 10 bytes; the added 0xFF can't occur in
  // valid UTF-8, so text and raw bytes must differ.
  const std::string name = std::string("IPCWiFi\xE6\x91\x84", 10) + '\xFF';
  Do("wifi wlan0 wlp2s0 100");
  Do("ap wlan0 cam " + testsupport::Hex(name) + " 02:11:22:33:44:55");
  Do("active wlan0 cam");
  const auto info = WiFiInfoTool::fetchSSIDInfo();
  // The stray byte becomes U+FFFD (EF BF BD) in the text, while SSIDDATA still ends in 0xFF.
  EXPECT_EQ(info.at(WiFiInfoTool::kSSIDKey), "IPCWiFi\xE6\x91\x84\xEF\xBF\xBD");
  EXPECT_EQ(info.at(ZQDesktopWiFiInfo::kSSIDDataKey), name);
  EXPECT_EQ(info.at(ZQDesktopWiFiInfo::kBSSIDKey), "02:11:22:33:44:55");
  EXPECT_EQ(WiFiInfoTool::fetchWiFiName(), "IPCWiFi\xE6\x91\x84\xEF\xBF\xBD");
  // NetworkManager's interface has no address on this machine.
  EXPECT_FALSE(WiFiInfoTool::getLocalIPAddressForCurrentWiFi());
}

TEST(DesktopWiFiInfo, ANamedInterfaceIsReadWithoutNetworkManager) {
  // No bus is expected at this path, so the addresses below have to come without NetworkManager.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/talvex-bus", 1);
  std::string named = "lo";
  // Captured by reference, so changing the variable changes the next reading; it must outlive the
  // back end's use.
  WiFiInfoTool::setBackend(std::make_shared<ZQDesktopWiFiInfo>([&named] { return named; }));
  EXPECT_FALSE(WiFiInfoTool::fetchWiFiName());
  const auto local = WiFiInfoTool::getLocalInfoForCurrentWiFi();
  EXPECT_EQ(local.at(WiFiInfoTool::kInterfaceKey), "lo");
  EXPECT_EQ(local.at(WiFiInfoTool::kLocalIpKey), "127.0.0.1");
  EXPECT_EQ(local.at(WiFiInfoTool::kNetmaskKey), "255.0.0.0");
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "0.0.0.0");
  // With no name the lookup falls back to the active access point, which this bus can't give, so
  // the record is empty.
  named.clear();
  EXPECT_TRUE(WiFiInfoTool::getLocalInfoForCurrentWiFi().empty());
  WiFiInfoTool::setBackend(nullptr);
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
