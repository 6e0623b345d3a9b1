// The connect step view's rules without widgets: looks, failure panel and
// main button per code, the guide for a join by hand, and the frames of
// each look on a design-sized screen and on a tablet.
#include "app/wifi/zq_wifi_connect_ap_looks.h"

#include <gtest/gtest.h>

#include "app/wifi/zq_wifi_setup_settings.h"

namespace {

ZQWiFiAddDevMetrics looksMetrics(double w, double h, bool land) {
  ZQWiFiAddDevMetrics m;
  m.screen.width = land ? h : w;
  m.screen.height = land ? w : h;
  m.isLand = land;
  return m;
}

ZQWiFiConnectApMeasure fixedHeights(double main, double detail, double notice) {
  return [=](ZQWiFiConnectApText t, double) {
    return t == ZQWiFiConnectApText::MainReason     ? main
           : t == ZQWiFiConnectApText::DetailReason ? detail
                                                    : notice;
  };
}

TEST(WiFiConnectApLooks, LookFailurePanelAndTapPerCode) {
  struct Case {
    int64_t code;
    int64_t portrait, landscape;
    bool applies;
    const char *title;
    bool extrasHidden;
    ZQWiFiConnectApTap::Kind tap;
    int64_t next;
  } cases[] = {
      {0, 0, 0, false, "", true, ZQWiFiConnectApTap::Nothing, -1},
      {5, 0, 0, false, "", true, ZQWiFiConnectApTap::Nothing, -1},
      {6, 3, 3, true, "结束添加", true, ZQWiFiConnectApTap::Stop, -1},
      {7, 3, 3, true, "重试", true, ZQWiFiConnectApTap::SetCode, 0},
      {8, 3, 3, true, "重试", true, ZQWiFiConnectApTap::SetCode, 1},
      {9, 3, 3, false, "", true, ZQWiFiConnectApTap::Nothing, -1},
      {10, 1, 2, true, "连接成功，下一步", false, ZQWiFiConnectApTap::SetCodeWhenJoined, 3},
      {11, 3, 3, true, "重试", true, ZQWiFiConnectApTap::SetCode, 3},
      {12, 3, 3, true, "重试", true, ZQWiFiConnectApTap::SetCode, 4},
      {13, 3, 3, false, "", true, ZQWiFiConnectApTap::Nothing, -1},
      {-1, 3, 3, false, "", true, ZQWiFiConnectApTap::Nothing, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(zqWiFiConnectApLook(c.code, false), c.portrait);
    EXPECT_EQ(zqWiFiConnectApLook(c.code, true), c.landscape);
    const ZQWiFiConnectApFailure f = zqWiFiConnectApFailure(c.code);
    EXPECT_EQ(f.applies, c.applies);
    EXPECT_EQ(f.titleKey, c.title);
    EXPECT_EQ(f.extrasHidden, c.extrasHidden);
    const ZQWiFiConnectApTap tap = zqWiFiConnectApTap(c.code);
    EXPECT_EQ(tap.kind, c.tap);
    if (c.next >= 0) {
      EXPECT_EQ(tap.code, c.next);
    }
  }
}

TEST(WiFiConnectApLooks, TheGuideNamesTheAccessPointAndThePassphraseSetting) {
  EXPECT_EQ(zqWiFiConnectApDetailReason(11, "IPCWiFiX", "12345678"), "");
  EXPECT_EQ(zqWiFiConnectApDetailReason(10, "IPCWiFiX", ZQWiFiSetupSettings::kApPassphraseDefault),
            "1.打开电脑的网络设置或桌面的网络菜单，找到名为IPCWiFiX的Wi-Fi\n"
            "2.连接该Wi-Fi，密码93071846。\n"
            "3.连接成功后回到本应用进行下一步");
  EXPECT_EQ(zqWiFiConnectApDetailReason(10, "IPCWiFiX", "s3cret-ap"),
            "1.打开电脑的网络设置或桌面的网络菜单，找到名为IPCWiFiX的Wi-Fi\n"
            "2.连接该Wi-Fi，密码s3cret-ap。\n"
            "3.连接成功后回到本应用进行下一步");
}

TEST(WiFiConnectApLooks, LoadingAndFailedFramesOnTheDesignScreenAndATablet) {
  const auto design = looksMetrics(375, 667, false);
  auto l = zqWiFiConnectApLayout(design, 375, kZQWiFiConnectApLoading, nullptr);
  EXPECT_EQ(l.loadingImage, (ZQWiFiRect{132.5, 117, 110, 90}));
  EXPECT_EQ(l.loadingLab, (ZQWiFiRect{20, 247, 335, 40}));
  EXPECT_EQ(l.loadingBg, (ZQWiFiRect{0, 0, 375, 287}));
  EXPECT_DOUBLE_EQ(l.contentHeight, 327);
  l = zqWiFiConnectApLayout(looksMetrics(375, 667, true), 667, kZQWiFiConnectApLoading, nullptr);
  EXPECT_DOUBLE_EQ(l.loadingImage.y, 41);

  const auto tablet = looksMetrics(1024, 1366, false);
  l = zqWiFiConnectApLayout(tablet, 1024, kZQWiFiConnectApLoading, nullptr);
  EXPECT_EQ(l.loadingImage, (ZQWiFiRect{512 - 82.5, 175.5, 165, 135}));
  l = zqWiFiConnectApLayout(tablet, 1024, kZQWiFiConnectApFailed, fixedHeights(30, 99, 99));
  EXPECT_FALSE(l.placesExtras);
  EXPECT_DOUBLE_EQ(l.next.width, 345);
  EXPECT_DOUBLE_EQ(l.next.height, 60);
  // picture 61.5 + 135, title +1.5 + 36, text +1.5 + 30, button +60.
  EXPECT_DOUBLE_EQ(l.mainReason.y, 61.5 + 135 + 1.5 + 36 + 1.5);
  EXPECT_DOUBLE_EQ(l.next.y, l.mainReason.bottom() + 60);
  EXPECT_DOUBLE_EQ(l.failedBg.height, l.next.bottom());
}

TEST(WiFiConnectApLooks, ManualPortraitStacksTheGuideAndTheQRSwitch) {
  const auto m = looksMetrics(375, 667, false);
  const auto l = zqWiFiConnectApLayout(m, 375, kZQWiFiConnectApManual, fixedHeights(20, 60, 40));
  EXPECT_TRUE(l.placesExtras);
  EXPECT_EQ(l.detailReason, (ZQWiFiRect{40, 41 + 90 + 1 + 24 + 1 + 20 + 1, 295, 60}));
  EXPECT_EQ(l.goSetting, (ZQWiFiRect{72.5, l.detailReason.bottom() + 9, 230, 40}));
  EXPECT_DOUBLE_EQ(l.next.y, l.goSetting.bottom() + 9);
  EXPECT_EQ(l.notice, (ZQWiFiRect{20, l.next.bottom() + 65, 335, 40}));
  EXPECT_DOUBLE_EQ(l.switchQrCode.y, l.notice.bottom() + 9);
  EXPECT_DOUBLE_EQ(l.contentHeight, l.switchQrCode.bottom() + 40);
}

TEST(WiFiConnectApLooks, ManualLandscapeColumnsEndLevel) {
  const auto m = looksMetrics(375, 667, true);
  // Left: 41 + 90 + 1 + 24 + 1 + N; right: 41 + M + 1 + D + 9 + 40.
  struct Case {
    double main, detail, notice;
    double switchExtra, goExtra;
  } cases[] = {
      {40, 86, 60, 0, 0},     // both 217: level at once
      {100, 60, 20, 74, 0},   // a long failure text: the QR switch moves down
      {10, 10, 100, 0, 146},  // a long notice: the right column moves down
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.main);
    const auto l = zqWiFiConnectApLayout(m, 667, kZQWiFiConnectApManualLand,
                                         fixedHeights(c.main, c.detail, c.notice));
    const double q = 667.0 / 2;
    EXPECT_DOUBLE_EQ(l.failedImage.x + 55, 667.0 / 2 - q / 2);
    EXPECT_DOUBLE_EQ(l.mainReason.x + l.mainReason.width / 2, 667.0 / 2 + q / 2);
    EXPECT_DOUBLE_EQ(l.switchQrCode.y, l.notice.bottom() + 9 + c.switchExtra);
    EXPECT_DOUBLE_EQ(l.goSetting.y, l.detailReason.bottom() + 9 + c.goExtra);
    EXPECT_DOUBLE_EQ(l.switchQrCode.bottom(), l.next.bottom());
    EXPECT_DOUBLE_EQ(l.failedBg.height, l.next.bottom());
  }
}

}  // namespace
