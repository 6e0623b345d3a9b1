// The shared pieces of the set-up flows: the access point's name, the
// settings' defaults, the scaled lengths and insets of the step views, and
// the Wi-Fi information seam's null and scripted back ends.
#include <gtest/gtest.h>

#include "app/wifi/wifi_info_fake.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_dev_model.h"

TEST(WiFiAddDevModel, TheAccessPointIsNamedAfterTheRegistrationCode) {
  ZQWiFiAddDevModel model;
  EXPECT_EQ(model.apSSID(), "IPCWiFi");
  model.wifiDevActCode = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  EXPECT_EQ(model.apSSID(), "IPCWiFiABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST(WiFiAddDevMetrics, ScaledLengthsAndInsetsByScreen) {
  struct Case {
    double w, hgt;
    int mw, mh;
    bool land;
    double side, home, header, h15, v44;
  } cases[] = {
      {375, 812, 1125, 2436, false, 0, 34, 88, 15, 44 * 812 / 667.0},
      {812, 375, 1125, 2436, true, 44, 21, 64, 15, 44 * 812 / 667.0},
      {375, 667, 750, 1334, false, 0, 0, 64, 15, 44},
      {375, 667, 750, 1334, true, 0, 0, 64, 15, 44},
      {834, 1194, 1668, 2388, false, 0, 20, 64, 22.5, 44 * 1.5},
      {1194, 834, 1668, 2388, true, 0, 20, 64, 22.5, 44 * 1.5},
      {768, 1024, 1536, 2048, false, 0, 0, 64, 22.5, 44 * 1.5},
      {375, 667, 0, 0, true, 0, 0, 64, 15, 44},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mw << "x" << c.mh << (c.land ? " landscape" : ""));
    ZQWiFiAddDevMetrics m;
    m.screen = {c.w, c.hgt, c.mw, c.mh, "iPhone"};
    m.isLand = c.land;
    EXPECT_DOUBLE_EQ(m.sideSpace(), c.side);
    EXPECT_DOUBLE_EQ(m.homeIndicator(), c.home);
    EXPECT_DOUBLE_EQ(m.headerHeight(), c.header);
    EXPECT_DOUBLE_EQ(m.h(15), c.h15);
    EXPECT_NEAR(m.v(44), c.v44, 1e-9);
  }
}

TEST(WiFiInfoTool, NullBackEndIsNoWiFiAndTheScriptedOneRepeatsItsLastReading) {
  WiFiInfoTool::setBackend(nullptr);
  EXPECT_FALSE(WiFiInfoTool::fetchWiFiName());
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "0.0.0.0");
  EXPECT_FALSE(WiFiInfoTool::getLocalIPAddressForCurrentWiFi());

  auto fake = ScriptedWiFiInfo::install();
  fake->setSSID("IPCWiFiX");
  fake->setInterface("wl0", "10.77.0.20");
  fake->setGatewayReadings({"0.0.0.0", "10.77.0.1"});
  EXPECT_EQ(WiFiInfoTool::fetchWiFiName(), "IPCWiFiX");
  EXPECT_EQ(WiFiInfoTool::getLocalIPAddressForCurrentWiFi(), "10.77.0.20");
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "0.0.0.0");
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "10.77.0.1");
  EXPECT_EQ(WiFiInfoTool::getGatewayIpForCurrentWiFi(), "10.77.0.1");
  EXPECT_EQ(fake->gatewayReads(), 3u);
  WiFiInfoTool::setBackend(nullptr);
}
