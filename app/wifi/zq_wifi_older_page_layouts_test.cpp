// The frames of the LAN search page and the finished page for the screens
// and orientations whose insets differ.
#include "app/wifi/zq_wifi_older_page_layouts.h"

#include <gtest/gtest.h>

namespace {

ZQWiFiAddDevMetrics olderMetrics(double w, double h, int mw, int mh, bool land) {
  ZQWiFiAddDevMetrics m;
  m.screen = {w, h, mw, mh, "iPhone"};
  m.isLand = land;
  return m;
}

}  // namespace

TEST(WiFiAutoSearchLayout, AreasAndButtonsPerScreenAndOrientation) {
  const double r = 812 / 667.0;
  struct Case {
    const char *name;
    double w, h;
    int mw, mh;
    bool land;
    double bar, side, addAreaHeight, statusTop, addW, addH;
  } cases[] = {
      {"750x1334 portrait", 375, 667, 750, 1334, false, 64, 0, 131, 204, 230, 44},
      {"750x1334 landscape", 667, 375, 750, 1334, true, 64, 0, 131, 104, 230, 44},
      {"1125x2436 portrait", 375, 812, 1125, 2436, false, 88, 0, 131 * r + 34, 88 + 140 * r, 230,
       44 * r},
      {"1125x2436 landscape", 812, 375, 1125, 2436, true, 64, 44, 131 * r + 21, 64 + 40 * r, 230,
       44 * r},
      {"2048x2732 portrait", 1024, 1366, 2048, 2732, false, 64, 0, 216.5, 64 + 210, 345, 66},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto l =
        ZQWiFiAutoSearchLayout::compute(olderMetrics(c.w, c.h, c.mw, c.mh, c.land), c.w, c.h);
    EXPECT_DOUBLE_EQ(l.barHeight, c.bar);
    EXPECT_DOUBLE_EQ(l.barSide, c.side);
    EXPECT_NEAR(l.addArea.height, c.addAreaHeight, 1e-9);
    EXPECT_NEAR(l.addArea.bottom(), c.h, 1e-9);
    EXPECT_NEAR(l.statusArea.y, c.statusTop, 1e-9);
    EXPECT_NEAR(l.addButton.width, c.addW, 1e-9);
    EXPECT_NEAR(l.addButton.height, c.addH, 1e-9);
    EXPECT_NEAR(l.addButton.x * 2 + l.addButton.width, c.w, 1e-9);
    // The side inset moves the texts, the not-found button and the table in.
    const double inset = (c.addW / 230) * 30 + c.side;
    EXPECT_NEAR(l.statusTitle.x, inset, 1e-9);
    EXPECT_NEAR(l.statusSubTitle.right(), c.w - inset, 1e-9);
    EXPECT_NEAR(l.unfindButton.x, inset, 1e-9);
    EXPECT_DOUBLE_EQ(l.table.x, c.side);
    EXPECT_NEAR(l.table.right(), c.w - c.side, 1e-9);
    // The list fills what the bar and the add area leave.
    EXPECT_DOUBLE_EQ(l.listArea.y, c.bar);
    EXPECT_NEAR(l.listArea.bottom(), l.addArea.y, 1e-9);
    EXPECT_NEAR(l.table.bottom(), l.listArea.height, 1e-9);
    EXPECT_NEAR(l.listTitle.centerY(), l.indicator.centerY(), 1e-9);
  }
  // 750x1334 portrait: the status area reaches 505 below the page's top.
  const auto p =
      ZQWiFiAutoSearchLayout::compute(olderMetrics(375, 667, 750, 1334, false), 375, 667);
  EXPECT_DOUBLE_EQ(p.statusArea.bottom(), 505);
  EXPECT_DOUBLE_EQ(p.addButton.y, 22);
}

TEST(WiFiAutoSearchLayout, TheRetryButtonStaysOnALowLandscapePage) {
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    bool moved;
  } cases[] = {
      {375, 812, 1125, 2436, false, false},
      {812, 375, 1125, 2436, true, true},
      {667, 375, 750, 1334, true, true},
      {1366, 1024, 2048, 2732, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const auto m = olderMetrics(c.w, c.h, c.mw, c.mh, c.land);
    const auto l = ZQWiFiAutoSearchLayout::compute(m, c.w, c.h);
    EXPECT_LE(l.statusArea.y + l.retryButton.bottom(), c.h);
    EXPECT_GE(l.retryButton.y, l.statusSubTitle.bottom());
    EXPECT_EQ(l.retryButton.y < l.statusSubTitle.bottom() + m.v(95) - 1e-9, c.moved);
    EXPECT_DOUBLE_EQ(l.statusArea.height, c.moved ? l.retryButton.bottom() : m.v(301));
  }
}

TEST(WiFiAutoSearchLayout, APassAfterRotationsEqualsTheFirst) {
  const auto m = olderMetrics(375, 812, 1125, 2436, false);
  const auto first = ZQWiFiAutoSearchLayout::compute(m, 375, 812);
  for (int i = 0; i < 3; ++i)
    ZQWiFiAutoSearchLayout::compute(olderMetrics(812, 375, 1125, 2436, true), 812, 375);
  const auto again = ZQWiFiAutoSearchLayout::compute(m, 375, 812);
  EXPECT_EQ(again.statusArea, first.statusArea);
  EXPECT_EQ(again.table, first.table);
  EXPECT_EQ(again.addButton, first.addButton);
}

TEST(WifiAddDeviceLayout, PictureTextsAndButtonPerOrientation) {
  const double r = 812 / 667.0;
  struct Case {
    const char *name;
    double w, h;
    int mw, mh;
    bool land;
    double bar, side, imageTop, buttonGap, scaleV, scaleH;
  } cases[] = {
      {"750x1334 portrait", 375, 667, 750, 1334, false, 64, 0, 120, 110, 1, 1},
      {"1125x2436 portrait", 375, 812, 1125, 2436, false, 88, 0, 120 * r, 110 * r, r, 1},
      {"1125x2436 landscape", 812, 375, 1125, 2436, true, 64, 44, 20 * r, 20 * r, r, 1},
      {"2048x2732 landscape", 1366, 1024, 2048, 2732, true, 64, 0, 30, 30, 1.5, 1.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto l =
        ZQWifiAddDeviceLayout::compute(olderMetrics(c.w, c.h, c.mw, c.mh, c.land), c.w, c.h);
    EXPECT_DOUBLE_EQ(l.barHeight, c.bar);
    EXPECT_DOUBLE_EQ(l.barSide, c.side);
    EXPECT_DOUBLE_EQ(l.content.y, c.bar);
    EXPECT_DOUBLE_EQ(l.content.bottom(), c.h);
    EXPECT_NEAR(l.image.y, c.imageTop, 1e-9);
    EXPECT_NEAR(l.image.width, 100 * c.scaleH, 1e-9);
    EXPECT_NEAR(l.title.y, l.image.bottom() + 20 * c.scaleV, 1e-9);
    EXPECT_NEAR(l.title.x, 30 * c.scaleH + c.side, 1e-9);
    EXPECT_NEAR(l.subTitle.y, l.title.bottom(), 1e-9);
    EXPECT_NEAR(l.finishButton.y, l.subTitle.bottom() + c.buttonGap, 1e-9);
    EXPECT_NEAR(l.finishButton.width, 227 * c.scaleH, 1e-9);
    EXPECT_NEAR(l.finishButton.height, 44 * c.scaleV, 1e-9);
    EXPECT_NEAR(l.finishButton.x * 2 + l.finishButton.width, c.w, 1e-9);
  }
}
