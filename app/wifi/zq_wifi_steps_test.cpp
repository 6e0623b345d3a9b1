// The step views' pieces without widgets: the QR code's text and picture
// (read back by zbarimg), the standard buttons' and labels' styles, and the
// frames of the step header, the settings row, the QR step and the reset
// step on a phone, a notched phone and a tablet in both orientations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"
#include "app/foundation/qr_code_generator.h"
#include "app/kit/zq_kit_palette.h"
#include "app/wifi/zq_wifi_qr_code.h"
#include "app/wifi/zq_wifi_layout_test_support.h"
#include "platform/foundation/main_queue.h"

namespace {

ZQWiFiFont stepsFont(double size) {
  ZQWiFiFont f;
  f.size = size;
  return f;
}

// Writes the picture to a temporary PNG and returns what zbarimg decodes from it. A picture
// without a PNG gives "<no png>" and a pipe that does not open gives "". Neither can equal a real
// text, which starts with "0" and a line break, so both show up as a failed comparison.
std::string stepsZbar(const ZQWiFiQRPicture &picture) {
  const auto png = picture.encodePNG();
  if (!png) return "<no png>";
  // The picture's address is part of the name, so two pictures alive at once in this process write
  // to different files.
  const auto path =
      std::filesystem::temp_directory_path() /
      ("wifi_qr_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<uintptr_t>(&picture)) + ".png");
  // The stream is a temporary and closes at the end of this statement, so the whole file is on
  // disk before zbarimg opens it.
  std::ofstream(path, std::ios::binary) << *png;
  // --raw drops the symbology prefix that zbarimg otherwise prints before the data.
  const std::string cmd = "zbarimg --raw -q -Sbinary '" + path.string() + "' 2>/dev/null";
  std::string out;
  if (FILE *pipe = popen(cmd.c_str(), "r")) {
    char buf[512];
    // Appending by count keeps line breaks and zero bytes as they came.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  // Only after pclose, which waits for zbarimg to end.
  std::filesystem::remove(path);
  return out;
}

}  // namespace

// Empty fields keep their line: no password still leaves the line break after the name, and no
// name leaves an empty second line. Names and passwords go in as UTF-8 bytes without escaping.
TEST(WiFiQRCode, TextIsTheDigitTheNameAndThePasswordOnLines) {
  struct Case {
    const char *ssid, *pwd, *text;
  } cases[] = {
      {"Home", "secret12", "0\nHome\nsecret12"},
      {"Home", "", "0\nHome\n"},
      {"", "pw", "0\n\npw"},
      {"家里的网络", "pä\nss", "0\n家里的网络\npä\nss"},
  };
  for (const Case &c : cases) EXPECT_EQ(zqWiFiQRCodeText(c.ssid, c.pwd), c.text);
}

TEST(WiFiQRCode, PictureHasWholePixelModulesNearTwoHundred) {
  // The last text is the longest: a 32-byte name and a 63-character password, the Wi-Fi maximums,
  // make 1 + 1 + 32 + 1 + 63 = 98 bytes.
  for (const std::string &text : {std::string("0\nA\n"), zqWiFiQRCodeText("Home-5G", "p@ss w0rd!"),
                                  zqWiFiQRCodeText(std::string(32, 'n'), std::string(63, 'p'))}) {
    const auto picture = zqWiFiQRCodePicture(text);
    ASSERT_TRUE(picture);
    // Side in modules, with the quiet zone counted on both edges.
    const int side = picture->modules + 2 * kZQWiFiQRQuietModules;
    EXPECT_EQ(picture->width, side * picture->moduleSide);
    EXPECT_EQ(picture->height, picture->width);
    // With whole pixels per module the width can only be a multiple of side, and the nearest
    // multiple is at most half a side from the target. The extra 1 is slack.
    EXPECT_LE(std::abs(picture->width - kZQWiFiQRTargetSide), side / 2 + 1);
    // Level M in 8-bit mode: the symbol libqrencode gives for those bytes.
    const auto code = QRCodeGenerator::encode(text, QR_ECLEVEL_M);
    ASSERT_TRUE(code);
    EXPECT_EQ(picture->modules, code->width);
    // Grey: only black and white, white in the quiet zone.
    for (uint8_t g : picture->grey) ASSERT_TRUE(g == 0 || g == 255);
    EXPECT_EQ(picture->at(0, 0), 255);
    // The quiet zone in pixels, so (q, q) is the first pixel of the symbol itself.
    const int q = kZQWiFiQRQuietModules * picture->moduleSide;
    EXPECT_EQ(picture->at(q, q), 0);  // the finder pattern's corner
  }
}

TEST(WiFiQRCode, ZbarReadsBackTheExactBytes) {
  // Without the tool the test is skipped, not failed.
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zbarimg";
  // Covers an empty password, an empty name, multi-byte characters and line breaks inside both
  // fields.
  for (const std::string &text :
       {zqWiFiQRCodeText("Home", ""), zqWiFiQRCodeText("家里的网络", "pässwörd"),
        zqWiFiQRCodeText("two\nlines", "pw\nwith\nbreaks"), zqWiFiQRCodeText("", "x")}) {
    const auto picture = zqWiFiQRCodePicture(text);
    ASSERT_TRUE(picture);
    // Binary mode: the symbol's bytes and nothing else.
    EXPECT_EQ(stepsZbar(*picture), text);
  }
}

TEST(WiFiQRCode, PictureIsMadeOffTheMainQueueAndHandedBackOnIt) {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiSSID = "Home";
  model->wifiPwd = "secret12";
  bool done = false, onMain = false;
  std::optional<ZQWiFiQRPicture> got;
  // The callback writes the locals by reference without a lock. That works because it runs on the
  // main queue, which this thread itself drives in runUntil below.
  zqWiFiMakeQRCodeImage(model, [&](std::optional<ZQWiFiQRPicture> picture) {
    onMain = platform::mainQueue()->isMainThread();
    got = std::move(picture);
    done = true;
  });
  EXPECT_FALSE(done);  // never inside the call
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done; }, 10));
  EXPECT_TRUE(onMain);
  ASSERT_TRUE(got);
  // Equal pixels show that the model's name and password were joined in the same three-line form
  // as zqWiFiQRCodeText gives.
  EXPECT_EQ(got->grey, zqWiFiQRCodePicture("0\nHome\nsecret12")->grey);
}

// The phone's sizes are the unscaled ones, and the tablet's are 1.5 times those, although its
// screen is more than twice as wide.
TEST(WiFiAddDevStyles, FactoriesScaleWithTheScreenUpToTheCap) {
  const auto phone = wifi_layout_test::Metrics(375, 667, 750, 1334, false);
  const auto tablet = wifi_layout_test::Metrics(768, 1024, 1536, 2048, false);
  const auto full = zqWiFiButtonStyle(ZQWiFiButtonKind::FullColor, phone);
  EXPECT_DOUBLE_EQ(full.font.size, 15);
  EXPECT_DOUBLE_EQ(full.cornerRadius, 20);
  EXPECT_EQ(full.fillColor, ZQKitPalette::kAccent);
  EXPECT_EQ(full.disabledFillColor, ZQKitPalette::kFaint);
  // Each size is the phone's times 1.5: font 15 to 22.5, radius 20 to 30. The picture is 230 x 40
  // scaled the same way, the size of the QR step's next button.
  const auto big = zqWiFiButtonStyle(ZQWiFiButtonKind::FullColor, tablet);
  EXPECT_DOUBLE_EQ(big.font.size, 22.5);
  EXPECT_DOUBLE_EQ(big.cornerRadius, 30);
  EXPECT_DOUBLE_EQ(big.pictureWidth, 345);
  EXPECT_DOUBLE_EQ(big.pictureHeight, 60);
  const auto line = zqWiFiButtonStyle(ZQWiFiButtonKind::LineBorder, phone);
  EXPECT_DOUBLE_EQ(line.borderWidth, 2);
  // The outlined button shows its disabled state by the title colour, the filled one above by its
  // fill.
  EXPECT_EQ(line.disabledTitleColor, ZQKitPalette::kFaint);
  EXPECT_EQ(line.borderColor, ZQKitPalette::kAccent);
  EXPECT_DOUBLE_EQ(zqWiFiButtonStyle(ZQWiFiButtonKind::Notice, tablet).font.size, 21);
  const auto bold = zqWiFiLabelStyle(ZQWiFiLabelKind::Bold, phone);
  EXPECT_TRUE(bold.font.bold && bold.centred);
  EXPECT_EQ(bold.font.family, "Helvetica-Bold");
  EXPECT_DOUBLE_EQ(zqWiFiLabelStyle(ZQWiFiLabelKind::LightNormal, phone).font.size, 13);
  EXPECT_EQ(zqWiFiLabelStyle(ZQWiFiLabelKind::Gray, phone).textColor, ZQKitPalette::kHint);
  // Measures add one point to the box.
  EXPECT_DOUBLE_EQ(zqWiFiLabelWidth(wifi_layout_test::Measure, "abcd", stepsFont(10), 44), 21);
  // The test measure takes half the font size per character and 1.2 times the size per line. At
  // size 10 "abcd" is 20 wide, so a width of 10 breaks it into two lines of 12.
  EXPECT_DOUBLE_EQ(zqWiFiLabelHeight(wifi_layout_test::Measure, "abcd", stepsFont(10), 10),
                   12 * 2 + 1);
}

// Only the notched phone in portrait gets the 88-point bar; the other cases get 64. Each case
// gives the portrait size, and Metrics turns it when land is set.
TEST(WiFiAddDevLayouts, HeaderBarByScreenAndOrientation) {
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    double barW, barH;
  } cases[] = {
      {375, 812, 1125, 2436, false, 375, 88},  {375, 812, 1125, 2436, true, 812, 64},
      {375, 667, 750, 1334, false, 375, 64},   {375, 667, 750, 1334, true, 667, 64},
      {834, 1194, 1668, 2388, false, 834, 64}, {834, 1194, 1668, 2388, true, 1194, 64},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mw << (c.land ? " landscape" : ""));
    const auto l = zqWiFiNavHeaderLayout(wifi_layout_test::Metrics(c.w, c.h, c.mw, c.mh, c.land));
    EXPECT_EQ(l.bar, (ZQWiFiRect{0, 0, c.barW, c.barH}));
    // Placed from the bar's bottom: the 36-point buttons end 4 points above it, at y 48 in an
    // 88-point bar and y 24 in a 64-point one. The notch's extra height thus lies above them.
    EXPECT_EQ(l.back, (ZQWiFiRect{4, c.barH - 40, 36, 36}));
    EXPECT_EQ(l.close, (ZQWiFiRect{c.barW - 40, c.barH - 40, 36, 36}));
    EXPECT_EQ(l.title, (ZQWiFiRect{44, c.barH - 40, c.barW - 80, 36}));
    // The title's middle is 4 points right of the bar's: at 375 wide, 44 + 295 / 2 = 191.5 against
    // 187.5.
    EXPECT_DOUBLE_EQ(l.title.x + l.title.width / 2, c.barW / 2 + 4);
  }
}

// Rows 0 to 3 have a text limit, and row 0 has one without having a button. Numbers outside that
// range, negative ones included, give no button, -1 and empty picture names. Only the password row
// has a selected picture, since its button toggles.
TEST(WiFiAddDevLayouts, SettingRowsByNumber) {
  struct Case {
    long row;
    ZQWiFiSettingRowButton button;
    long limit;
    const char *normal, *selected;
  } cases[] = {
      {0, ZQWiFiSettingRowButton::None, 64, "", ""},
      {1, ZQWiFiSettingRowButton::GoSettings, 32, "playback_calendar_right", ""},
      {2, ZQWiFiSettingRowButton::ShowPassword, 63, "dark_text", "open_eye"},
      {3, ZQWiFiSettingRowButton::Scan, 25, "scan", ""},
      {4, ZQWiFiSettingRowButton::None, -1, "", ""},
      {-1, ZQWiFiSettingRowButton::None, -1, "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqWiFiSettingRowButton(c.row), c.button) << c.row;
    EXPECT_EQ(zqWiFiSettingRowLimit(c.row), c.limit) << c.row;
    EXPECT_EQ(zqWiFiSettingRowPictures(c.row).normal, c.normal) << c.row;
    EXPECT_EQ(zqWiFiSettingRowPictures(c.row).selected, c.selected) << c.row;
  }
}

// Title widths count characters, not bytes: "Wi-Fi密码" is 7 characters of 7 points plus 1, so 50.
// The 36-character title would need 253 points on the phone and is cut to 150.
TEST(WiFiAddDevLayouts, SettingRowFramesAndTheTitleCap) {
  struct Case {
    double w, h;
    int mw, mh;
    const char *title;
    double titleW;
  } cases[] = {
      {375, 667, 750, 1334, "Wi-Fi", 5 * 7 + 1},
      {375, 812, 1125, 2436, "Wi-Fi密码", 7 * 7 + 1},
      {834, 1194, 1668, 2388, "Wi-Fi", 5 * 10.5 + 1},
      // A long title stops at h(150).
      {375, 667, 750, 1334, "A very long camera name title indeed", 150},
      {834, 1194, 1668, 2388, "A very long camera name title indeed", 225},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    const auto m = wifi_layout_test::Metrics(c.w, c.h, c.mw, c.mh, false);
    const double rowH = zqWiFiSettingRowHeight(m);
    // Heights follow v and side margins follow h, so the row is 44 points on the 667-point phone
    // but about 53.6 on the 812-point one, while the margins stay at 15.
    EXPECT_DOUBLE_EQ(rowH, m.v(44));
    const auto l = zqWiFiSettingRowLayout(m, c.w, rowH, c.title, stepsFont(m.h(14)),
                                          wifi_layout_test::Measure);
    EXPECT_EQ(l.mainLab, (ZQWiFiRect{m.h(15), 0, c.titleW, rowH}));
    EXPECT_EQ(l.rightBtn,
              (ZQWiFiRect{c.w - m.h(15) - m.v(43), (rowH - m.v(43)) / 2, m.v(43), m.v(43)}));
    // The value label fills what the title and the button leave. With "Wi-Fi" on the small phone
    // the title ends at 51, the label starts at 61 and the button at 317, leaving 256 points.
    EXPECT_DOUBLE_EQ(l.subLab.x, l.mainLab.right() + m.h(10));
    EXPECT_DOUBLE_EQ(l.subLab.right(), l.rightBtn.x);
    EXPECT_EQ(l.sepLine, (ZQWiFiRect{m.h(15), rowH - 1, c.w - m.h(15), 1}));
  }
}

TEST(WiFiAddDevLayouts, QRStepOnAPhoneInPortrait) {
  const auto m = wifi_layout_test::Metrics(375, 667, 750, 1334, false);
  const auto normal =
      zqWiFiQRCodeLayout(m, 375, false, "abcdefghij", stepsFont(14), wifi_layout_test::Measure);
  EXPECT_TRUE(normal.clickButtonShown && normal.titleShown && normal.remindShown);
  EXPECT_EQ(normal.clickTitle, "点击放大");
  // The parts stack downwards: the title ends at 70, the click button runs from 80 to 110, the
  // code from 120 to 380, the reminder from 390 to 500, and next starts 19 points below that.
  EXPECT_EQ(normal.title, (ZQWiFiRect{8, 30, 359, 40}));
  EXPECT_EQ(normal.clickButton, (ZQWiFiRect{8, 80, 359, 30}));
  EXPECT_EQ(normal.qrBg, (ZQWiFiRect{57.5, 120, 260, 260}));
  EXPECT_EQ(normal.remind, (ZQWiFiRect{13, 390, 349, 110}));
  EXPECT_EQ(normal.next, (ZQWiFiRect{72.5, 519, 230, 40}));
  // The problem button hugs its text: 10 characters of 7 points plus 1 make 71.
  EXPECT_EQ(normal.problem, (ZQWiFiRect{(375 - 71) / 2.0, 569, 71, 20}));
  EXPECT_DOUBLE_EQ(normal.contentHeight, 609);
  const auto big =
      zqWiFiQRCodeLayout(m, 375, true, "abcdefghij", stepsFont(14), wifi_layout_test::Measure);
  EXPECT_TRUE(big.clickButtonShown);
  EXPECT_FALSE(big.titleShown || big.remindShown);
  EXPECT_EQ(big.clickTitle, "点击缩小");
  EXPECT_EQ(big.qrBg, (ZQWiFiRect{20, 120, 335, 335}));
  // The hidden reminder shrinks to a 1-point strip just below the code, which ends at 455. The
  // parts after it still hang from its bottom, so next moves up from 519 to 476.
  EXPECT_EQ(big.remind, (ZQWiFiRect{13, 456, 349, 1}));
  EXPECT_DOUBLE_EQ(big.next.y, 476);
}

TEST(WiFiAddDevLayouts, QRStepByScreenAndOrientation) {
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    double qrSide, titleRightInset, home;
  } cases[] = {
      {375, 667, 750, 1334, false, 260, 8, 0},
      {375, 667, 750, 1334, true, 667 / 2.0 - 80, 40, 0},
      {375, 812, 1125, 2436, false, 260, 8, 34},
      {375, 812, 1125, 2436, true, (812 - 88) / 2.0 - 80 * 812 / 667.0, 40 * 812 / 667.0 + 44, 21},
      {834, 1194, 1668, 2388, false, 390, 12, 20},
      {834, 1194, 1668, 2388, true, 1194 / 2.0 - 120, 60, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mw << (c.land ? " landscape" : ""));
    const auto m = wifi_layout_test::Metrics(c.w, c.h, c.mw, c.mh, c.land);
    // The layout takes the width of the screen as turned, so landscape passes the long side.
    const double width = c.land ? c.h : c.w;
    // Big mode changes nothing in landscape.
    for (bool big : {false, true}) {
      const auto l =
          zqWiFiQRCodeLayout(m, width, big, "abcdefghij", stepsFont(14), wifi_layout_test::Measure);
      const bool bigHere = big && !c.land;
      EXPECT_EQ(l.clickButtonShown, !c.land);
      EXPECT_EQ(l.titleShown, !bigHere);
      // Compared with a tolerance because the expected sides are computed in another order than
      // the layout's, and 812 / 667 is not exact in binary.
      EXPECT_NEAR(l.qrBg.width, bigHere ? m.h(335) : c.qrSide, 1e-9);
      EXPECT_EQ(l.qrBg.width, l.qrBg.height);
      // The enlarged portrait code hides the title, so the remaining frames are checked only for
      // the normal form.
      if (bigHere) continue;
      EXPECT_NEAR(width - l.title.right(), c.titleRightInset, 1e-9);
      EXPECT_DOUBLE_EQ(l.contentHeight, l.problem.bottom() + m.v(20) + c.home);
      EXPECT_DOUBLE_EQ(l.next.width, m.h(230));
      if (c.land) {
        // Landscape puts the code on the left and the texts to its right. The code starts at v(40)
        // on the notched phone too; the 44-point inset is expected at the title's right edge.
        EXPECT_EQ(l.qrBg.x, m.v(40));
        EXPECT_DOUBLE_EQ(l.title.x, l.qrBg.right() + m.v(40));
        EXPECT_DOUBLE_EQ(l.problem.width, m.h(230));
        EXPECT_DOUBLE_EQ(l.next.x + l.next.width / 2, l.remind.x + l.remind.width / 2);
      }
    }
  }
}

// Portrait stacks picture, texts and button; landscape puts the main text beside the picture and
// the button beside the second text, each pair sharing a centre line. The side inset is nonzero
// only for the notched phone in landscape.
TEST(WiFiAddDevLayouts, ResetStepByScreenAndOrientation) {
  const std::string mainText(40, 'm'), subText(10, 's');
  struct Case {
    double w, h;
    int mw, mh;
    bool land;
    double side, home;
  } cases[] = {
      {375, 667, 750, 1334, false, 0, 0},    {375, 667, 750, 1334, true, 0, 0},
      {375, 812, 1125, 2436, false, 0, 34},  {375, 812, 1125, 2436, true, 44, 21},
      {834, 1194, 1668, 2388, false, 0, 20}, {834, 1194, 1668, 2388, true, 0, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.mw << (c.land ? " landscape" : ""));
    const auto m = wifi_layout_test::Metrics(c.w, c.h, c.mw, c.mh, c.land);
    const ZQWiFiFont font = stepsFont(m.h(13));
    const auto l = zqWiFiRecoverLayout(m, mainText, subText, font, wifi_layout_test::Measure);
    const double W = m.screen.width;
    if (!c.land) {
      EXPECT_DOUBLE_EQ(l.mainRemind.x, m.h(38.5));
      EXPECT_DOUBLE_EQ(l.mainRemind.width, W - m.h(77));
      EXPECT_DOUBLE_EQ(l.mainRemind.height,
                       zqWiFiLabelHeight(wifi_layout_test::Measure, mainText, font, W - m.h(77)));
      EXPECT_DOUBLE_EQ(l.remindImg.width, m.h(240));
      EXPECT_DOUBLE_EQ(l.recoveredBtn.y, l.subRemind.bottom() + m.v(65));
    } else {
      EXPECT_DOUBLE_EQ(l.remindImg.x, c.side + m.h(50));
      // On the 667-point phone this is 667 - (230 + 40) = 397: the text runs from 250 to 647, with
      // v(20) free at its right.
      const double mainW = W - (2 * c.side + m.h(230) + m.v(40));
      EXPECT_DOUBLE_EQ(l.mainRemind.width, mainW);
      EXPECT_DOUBLE_EQ(W - l.mainRemind.right(), m.v(20) + c.side);
      EXPECT_DOUBLE_EQ(l.mainRemind.height,
                       zqWiFiLabelHeight(wifi_layout_test::Measure, mainText, font, mainW));
      EXPECT_DOUBLE_EQ(l.mainRemind.centerY(), l.remindImg.centerY());
      EXPECT_DOUBLE_EQ(l.recoveredBtn.centerY(), l.subRemind.centerY());
    }
    EXPECT_DOUBLE_EQ(l.contentHeight, l.recoveredBtn.bottom() + m.v(40) + c.home);
  }
  // At the cap: a 360-point picture, 57.75-point insets, labels measured at
  // W - 115.5.
  const auto cap =
      zqWiFiRecoverLayout(wifi_layout_test::Metrics(834, 1194, 1668, 2388, false), mainText,
                          subText, stepsFont(19.5), wifi_layout_test::Measure);
  // The plain ratio of 834 to 375, about 2.22, would make the picture 534 points wide; the cap of
  // 1.5 keeps it at 360.
  EXPECT_DOUBLE_EQ(cap.remindImg.width, 360);
  EXPECT_DOUBLE_EQ(cap.mainRemind.x, 57.75);
  EXPECT_DOUBLE_EQ(cap.mainRemind.width, 834 - 115.5);
}
