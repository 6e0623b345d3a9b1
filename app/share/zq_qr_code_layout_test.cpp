/*
 * Checks the layout functions with fixed numbers for an ordinary phone, notched phones and a large
 * tablet. The expected card positions are written out as sums, so each bar's share can be seen.
 */
#include "app/share/zq_qr_code_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace zqshare;

TEST(QRCodeLayout, BarsByScreenAndOrientation) {
  struct Case {
    ZQModeSize mode;
    int orientation;
    ZQQRBars want;
  };
  const ZQModeSize phone{{750, 1334}}, notched{{1170, 2532}}, tablet{{2048, 2732}};
  // Wanted values are in the order navigation, left inset, right space, bottom. The last case has
  // no mode and must equal the ordinary phone.
  const Case cases[] = {
      {phone, 1, {64, 0, 0, 49}},          {phone, 3, {64, 0, 0, 49}},
      {notched, 1, {88, 0, 0, 83}},        {notched, 4, {64, 44, 44, 70}},
      {{{1125, 2436}}, 1, {88, 0, 0, 83}}, {tablet, 2, {64, 0, 0, 69}},
      {tablet, 3, {64, 0, 0, 69}},         {std::nullopt, 1, {64, 0, 0, 49}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.orientation);
    EXPECT_EQ(zqQRBars(c.orientation, c.mode), c.want);
  }
  // Just below and just above the known orientations 1 to 4.
  EXPECT_FALSE(zqQRBars(0, phone));
  EXPECT_FALSE(zqQRBars(5, notched));
}

TEST(QRCodeLayout, CardBySizeAndPlace) {
  EXPECT_TRUE(zqQRHasTabletProportions(1024, 1366));
  EXPECT_TRUE(zqQRHasTabletProportions(1366, 1024));
  EXPECT_FALSE(zqQRHasTabletProportions(390, 844));
  // The near miss: about 1.78 against the limit of 1.7.
  EXPECT_FALSE(zqQRHasTabletProportions(375, 667));
  EXPECT_EQ(zqQRCardLayout(true), (ZQQRCardLayout{420, 540, 255, 55, 68}));
  EXPECT_EQ(zqQRCardLayout(false), (ZQQRCardLayout{280, 360, 170, 40, 22}));
  const ZQModeSize phone{{750, 1334}}, notched{{1125, 2436}}, tablet{{2048, 2732}};
  EXPECT_DOUBLE_EQ(zqQRCardTop(667, 360, false, phone), (667 - 64 - 49 - 360) / 2.0);
  // Dividing by 2.0 keeps the half: 281 / 2.0 is 140.5.
  EXPECT_DOUBLE_EQ(zqQRCardTop(812, 360, false, notched), (812 - 88 - 34 - 49 - 360) / 2.0);
  EXPECT_DOUBLE_EQ(zqQRCardTop(1366, 540, false, tablet), (1366 - 64 - 20 - 49 - 540) / 2.0);
  // Too short in landscape: the card starts at the top.
  EXPECT_DOUBLE_EQ(zqQRCardTop(375, 360, true, notched), 0);
  // Here 891 points are left for a card of 540, so it is centred at 175.5.
  EXPECT_DOUBLE_EQ(zqQRCardTop(1024, 540, true, tablet), (1024 - 64 - 20 - 49 - 540) / 2.0);
}

}  // namespace
