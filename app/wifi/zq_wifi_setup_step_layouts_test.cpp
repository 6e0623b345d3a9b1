// The prepare step's, the registration-code help's and the troubleshooting
// text's frames without widgets: sizes by screen (scaled, capped at 1.5),
// both orientations, the check line's width limit and the content heights.
#include "app/wifi/zq_wifi_setup_step_layouts.h"
#include "app/wifi/zq_wifi_layout_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

ZQWiFiMeasuredText setupText(const std::string &text, double size = 14) {
  ZQWiFiFont f;
  f.size = size;
  return {text, f};
}

ZQWiFiPrepareLayout prepareOn(const ZQWiFiAddDevMetrics &m, const std::string &check = "ready",
                              const std::string &sub = "Wait for the slow blink",
                              double linkFont = 10) {
  return zqWiFiPrepareLayout(m, m.screen.width, setupText("Put it near Wi-Fi", 18), setupText(sub),
                             setupText(check), setupText("Abnormal?", linkFont),
                             wifi_layout_test::Measure);
}

TEST(WiFiSetupStepLayouts, PrepareSizesScaleWithTheScreenUpToTheCap) {
  const struct {
    const char *name;
    ZQWiFiAddDevMetrics m;
    double picture, nextW, nextH, box;
  } cases[] = {
      {"375x667", wifi_layout_test::Metrics(375, 667, 750, 1334, false), 240, 230, 40, 24},
      {"tablet", wifi_layout_test::Metrics(1024, 1366, 2048, 2732, false), 360, 345, 60, 36},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto l = prepareOn(c.m);
    EXPECT_DOUBLE_EQ(l.mainRemindImg.width, c.picture);
    EXPECT_DOUBLE_EQ(l.mainRemindImg.height, c.picture);
    for (const auto &next : {l.addCloudNextBtn, l.addLocalNextBtn}) {
      EXPECT_DOUBLE_EQ(next.width, c.nextW);
      EXPECT_DOUBLE_EQ(next.height, c.nextH);
    }
    EXPECT_DOUBLE_EQ(l.checkDevBtn.width, c.box);
    EXPECT_DOUBLE_EQ(l.checkDevBtn.height, c.box);
  }
}

TEST(WiFiSetupStepLayouts, PreparePortraitStacksTheElements) {
  const auto m = wifi_layout_test::Metrics(375, 667, 750, 1334, false);
  const auto l = prepareOn(m);
  EXPECT_DOUBLE_EQ(l.mainRemindLab.y, 30);
  EXPECT_DOUBLE_EQ(l.mainRemindLab.x, 25);
  EXPECT_DOUBLE_EQ(l.mainRemindLab.width, 325);
  EXPECT_DOUBLE_EQ(l.subRemindLab.y, l.mainRemindLab.bottom() + 10);
  EXPECT_DOUBLE_EQ(l.mainRemindImg.y, l.subRemindLab.bottom() + 30);
  EXPECT_DOUBLE_EQ(l.mainRemindImg.x + 120, 187.5);
  // The signal inside the picture's top edge, 35 in from its right end.
  EXPECT_DOUBLE_EQ(l.subRemindImg.y, l.mainRemindImg.y);
  EXPECT_DOUBLE_EQ(l.subRemindImg.right(), l.mainRemindImg.right() - 35);
  EXPECT_DOUBLE_EQ(l.checkDevRemindLab.y, l.mainRemindImg.bottom() + 30);
  EXPECT_DOUBLE_EQ(l.checkDevBtn.right(), l.checkDevRemindLab.x);
  EXPECT_DOUBLE_EQ(l.checkDevBtn.centerY(), l.checkDevRemindLab.centerY());
  EXPECT_DOUBLE_EQ(l.exceptionBtn.y, l.checkDevRemindLab.bottom() + 2);
  EXPECT_DOUBLE_EQ(l.addCloudNextBtn.y, l.exceptionBtn.bottom() + 30);
  EXPECT_DOUBLE_EQ(l.addLocalNextBtn.y, l.addCloudNextBtn.bottom() + 15);
  EXPECT_DOUBLE_EQ(l.cloudDeviceDescription.x, l.addCloudNextBtn.right() + 9);
  EXPECT_DOUBLE_EQ(l.localDeviceDescription.centerY(), l.addLocalNextBtn.centerY());
  EXPECT_TRUE(l.subRemindCentred);
  EXPECT_DOUBLE_EQ(l.contentHeight, l.addLocalNextBtn.bottom() + 40);
}

TEST(WiFiSetupStepLayouts, PrepareCheckLineKeepsWithinItsLimit) {
  const std::string longText(200, 'x');
  const struct {
    bool land;
    double limit;
  } cases[] = {{false, 375 - 106}, {true, 667.0 / 2 - 10 - 24}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.land);
    const auto l = prepareOn(wifi_layout_test::Metrics(375, 667, 750, 1334, c.land), longText);
    EXPECT_DOUBLE_EQ(l.checkDevRemindLab.width, c.limit);
    EXPECT_DOUBLE_EQ(l.checkDevRemindLab.height, 24);
    EXPECT_DOUBLE_EQ(l.checkDevBtn.right(), l.checkDevRemindLab.x);
  }
  // A short text takes only its own width.
  const auto shortText = prepareOn(wifi_layout_test::Metrics(375, 667, 750, 1334, false), "ok");
  EXPECT_DOUBLE_EQ(shortText.checkDevRemindLab.width, 2 * 7 + 1);
}

TEST(WiFiSetupStepLayouts, PrepareLandscapePutsThePictureLeftAndTheButtonsSideBySide) {
  // A notched phone on its side: the side inset on both ends.
  const auto m = wifi_layout_test::Metrics(390, 844, 1170, 2532, true);
  const auto l = prepareOn(m);
  const double h = 390.0 / 375, v = std::min(844.0 / 667, 1.5), centre = 844.0 / 2;
  EXPECT_DOUBLE_EQ(l.mainRemindImg.x, 30 * h + 44);
  EXPECT_DOUBLE_EQ(l.mainRemindImg.width, 180 * h);
  EXPECT_DOUBLE_EQ(l.mainRemindLab.x, l.mainRemindImg.right() + 50 * h);
  EXPECT_DOUBLE_EQ(l.mainRemindLab.right(), 844 - (50 * h + 44));
  EXPECT_DOUBLE_EQ(l.subRemindLab.y, l.mainRemindLab.bottom() + 20 * v);
  EXPECT_DOUBLE_EQ(l.checkDevRemindLab.right(), centre);
  EXPECT_DOUBLE_EQ(l.checkDevBtn.y, l.checkDevRemindLab.y);
  EXPECT_DOUBLE_EQ(l.exceptionBtn.right(), l.mainRemindLab.right());
  EXPECT_DOUBLE_EQ(l.addLocalNextBtn.x, centre);
  EXPECT_DOUBLE_EQ(l.addCloudNextBtn.right(), centre - (18 * h + 24 * v));
  EXPECT_DOUBLE_EQ(l.addCloudNextBtn.y, l.addLocalNextBtn.y);
  EXPECT_FALSE(l.subRemindCentred);
  EXPECT_DOUBLE_EQ(l.contentHeight, l.addLocalNextBtn.bottom() + 40 * v + 21);
}

TEST(WiFiSetupStepLayouts, PrepareHintAndLinkKeepTheHeightTheirTextNeeds) {
  const auto m = wifi_layout_test::Metrics(375, 667, 750, 1334, true);
  // Short texts in small fonts keep the drawn heights.
  const auto fits = prepareOn(m);
  EXPECT_DOUBLE_EQ(fits.subRemindLab.height, 32);
  const auto portrait = prepareOn(wifi_layout_test::Metrics(375, 667, 750, 1334, false));
  EXPECT_DOUBLE_EQ(portrait.exceptionBtn.height, 14);
  // Three lines of hint at 14 need 51.4; a 14-point link needs 17.8.
  const auto tall = prepareOn(m, "ready", std::string(120, 'x'), 14);
  EXPECT_DOUBLE_EQ(tall.subRemindLab.height, 3 * 14 * 1.2 + 1);
  const auto tallLink =
      prepareOn(wifi_layout_test::Metrics(375, 667, 750, 1334, false), "ready", "Wait", 14);
  EXPECT_DOUBLE_EQ(tallLink.exceptionBtn.height, 14 * 1.2 + 1);
  EXPECT_DOUBLE_EQ(tallLink.addCloudNextBtn.y, tallLink.exceptionBtn.bottom() + 30);
}

TEST(WiFiSetupStepLayouts, FindActcodeByScreenAndOrientation) {
  const auto remind = setupText("The label is on the cover or on the camera");
  const auto portrait =
      zqWiFiFindActcodeLayout(wifi_layout_test::Metrics(375, 667, 750, 1334, false), 375, remind,
                              wifi_layout_test::Measure);
  EXPECT_DOUBLE_EQ(portrait.remindLab.y, 106);
  EXPECT_DOUBLE_EQ(portrait.remindLab.x, 39);
  EXPECT_DOUBLE_EQ(portrait.remindLab.right(), 375 - 39);
  EXPECT_DOUBLE_EQ(portrait.remindImg.y, portrait.remindLab.bottom() + 10);
  EXPECT_DOUBLE_EQ(portrait.remindImg.width, 250);
  EXPECT_DOUBLE_EQ(portrait.remindImg.height, 200);
  EXPECT_DOUBLE_EQ(portrait.remindImg.x + 125, 187.5);
  EXPECT_TRUE(portrait.remindCentred);
  EXPECT_DOUBLE_EQ(portrait.contentHeight, portrait.remindImg.bottom() + 40);
  for (bool land : {false, true}) {
    const auto big =
        zqWiFiFindActcodeLayout(wifi_layout_test::Metrics(1024, 1366, 2048, 2732, land),
                                land ? 1366 : 1024, remind, wifi_layout_test::Measure);
    EXPECT_DOUBLE_EQ(big.remindImg.width, 375);
    EXPECT_DOUBLE_EQ(big.remindImg.height, 300);
  }
  // On its side with an inset: the picture keeps its plain margin, the text
  // keeps the inset on the right and sits centred on the picture.
  const auto land = zqWiFiFindActcodeLayout(wifi_layout_test::Metrics(390, 844, 1170, 2532, true),
                                            844, remind, wifi_layout_test::Measure);
  const double h = 390.0 / 375;
  EXPECT_DOUBLE_EQ(land.remindImg.x, 60 * h);
  EXPECT_DOUBLE_EQ(land.remindLab.x, land.remindImg.right() + 10 * h);
  EXPECT_DOUBLE_EQ(land.remindLab.right(), 844 - (10 * h + 44));
  EXPECT_DOUBLE_EQ(land.remindLab.centerY(), land.remindImg.centerY());
  EXPECT_FALSE(land.remindCentred);
}

TEST(WiFiSetupStepLayouts, QuestionTextFillsTheScreenUnderTheHeader) {
  const struct {
    const char *name;
    ZQWiFiAddDevMetrics m;
    double width, top, left, height;
  } cases[] = {
      {"375x667", wifi_layout_test::Metrics(375, 667, 750, 1334, false), 375, 25, 16,
       667 - 64 - 25},
      {"notched", wifi_layout_test::Metrics(390, 844, 1170, 2532, false), 390, 25 * 844.0 / 667,
       16 * 390.0 / 375, 844 - 88 - 25 * 844.0 / 667 - 34},
      {"notched on its side", wifi_layout_test::Metrics(390, 844, 1170, 2532, true), 844,
       25 * 844.0 / 667, 16 * 390.0 / 375 + 44, 390 - 88 - 25 * 844.0 / 667 - 21},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto l = zqWiFiQuestionLayout(c.m, c.width);
    EXPECT_DOUBLE_EQ(l.remindTextView.y, c.top);
    EXPECT_DOUBLE_EQ(l.remindTextView.x, c.left);
    EXPECT_DOUBLE_EQ(l.remindTextView.right(), c.width - c.left);
    EXPECT_NEAR(l.remindTextView.height, c.height, 1e-9);
    EXPECT_NEAR(l.contentHeight, l.remindTextView.bottom() + c.m.homeIndicator(), 1e-9);
  }
}

}  // namespace
