/*
 * Draws icons through ZQKitPictures::icon and checks their size, their ink and what the set keeps
 * afterwards. Two tests walk the whole enum by number and use keptIcon to know whether a request
 * should leave an entry in the cache. The others read single pixels at fixed points, or look at
 * chosen sizes, unsmoothed edges and refused requests. The cache is shared by all the tests, so
 * those that count entries call clearCache first. Pixel checks go through QImage, where positions
 * are device pixels and not the size that was asked for.
 */
#include "app/kit/screens/zq_kit_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/kit/zq_kit_palette.h"

namespace zq_kit_pictures_test {

// The icons drawn on each request, not kept: those with a text in them.
bool keptIcon(ZQKitIcon name) {
  // An icon not listed here counts as kept, so a new icon that is drawn afresh each time must be
  // added, or both counting tests expect four entries for it and find none.
  for (const ZQKitIcon drawn : {ZQKitIcon::kLiveQualityHd,
                                ZQKitIcon::kLiveQualitySd,
                                ZQKitIcon::kLiveQualityLd,
                                ZQKitIcon::kRecordSpeedQuarter,
                                ZQKitIcon::kRecordSpeedHalf,
                                ZQKitIcon::kRecordSpeedOne,
                                ZQKitIcon::kRecordSpeedTwo,
                                ZQKitIcon::kRecordSpeedFour,
                                ZQKitIcon::kImageSetBrightness,
                                ZQKitIcon::kImageSetContrast,
                                ZQKitIcon::kImageSetSaturation,
                                ZQKitIcon::kImageSetSharpness,
                                ZQKitIcon::kImageSetNoise2d,
                                ZQKitIcon::kImageSetNoise3d,
                                ZQKitIcon::kImageSetPicture,
                                ZQKitIcon::kImageSetMirror,
                                ZQKitIcon::kImageSetFlip,
                                ZQKitIcon::kImageSetMirrorFlip,
                                ZQKitIcon::kImageSetTurnLeft,
                                ZQKitIcon::kImageSetTurnRight,
                                ZQKitIcon::kPageHelp,
                                ZQKitIcon::kStepActivationLabel,
                                ZQKitIcon::kDeviceKindLocal,
                                ZQKitIcon::kDeviceKindCloud,
                                ZQKitIcon::kDeviceKindShared,
                                ZQKitIcon::kDeviceKindQuick,
                                ZQKitIcon::kDeviceActionUpdate,
                                ZQKitIcon::kDeviceActionLive,
                                ZQKitIcon::kDeviceActionEdit,
                                ZQKitIcon::kDeviceActionNetwork,
                                ZQKitIcon::kDeviceActionUpgrade,
                                ZQKitIcon::kDeviceActionCloud,
                                ZQKitIcon::kDeviceActionAlarmOut,
                                ZQKitIcon::kDeviceActionExport,
                                ZQKitIcon::kDeviceActionFaces,
                                ZQKitIcon::kDeviceActionPlates,
                                ZQKitIcon::kDeviceActionShare,
                                ZQKitIcon::kDeviceActionRename,
                                ZQKitIcon::kDeviceActionDelete,
                                ZQKitIcon::kDeviceActionOther})
    if (name == drawn) return false;
  return true;
}

// Counts the pixels that are not fully clear, so even a faint smoothed edge counts as ink. The
// count is in device pixels: a 48 by 48 picture at ratio 2 is scanned as 96 by 96. A null picture
// gives an image of no height and so a count of 0.
int inkedPixels(const QPixmap &picture) {
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++inked;
  return inked;
}

// The set is emptied before each icon, so that what one icon keeps is
// counted alone, however many icons the set holds against its cap.
TEST(ZQKitPictures, EveryIconDrawsAtEachSizeAndRatio) {
  // The cast back to ZQKitIcon relies on the icons being numbered from 0 without gaps, with kCount
  // one past the last.
  for (int i = 0; i < static_cast<int>(ZQKitIcon::kCount); ++i) {
    ZQKitPictures::clearCache();
    // Two sizes by two ratios make four different requests for each icon, which is where the 4 in
    // the count after these loops comes from.
    for (const QSize size : {QSize(48, 48), QSize(96, 80)}) {
      for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "icon #" << i << " at " << size.width() << "x"
                                        << size.height() << " x" << dpr);
        const QPixmap picture =
            ZQKitPictures::icon(static_cast<ZQKitIcon>(i), size, QColor(0x26, 0x8c, 0xf8), dpr);
        // An ASSERT leaves the test at once, since the size and ink checks below would say nothing
        // useful about a null picture.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.devicePixelRatio(), dpr);
        // QPixmap::size is in device pixels, so 96 by 80 at ratio 2 must come as 192 by 160. The
        // next check divides the ratio out again and must get back the 96 by 80 asked for.
        EXPECT_EQ(picture.size(), size * dpr);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), size);
        EXPECT_GT(inkedPixels(picture), 0);
      }
    }
    // Read after all four requests: a kept icon leaves one entry for each size and ratio, an icon
    // drawn on request leaves none.
    EXPECT_EQ(ZQKitPictures::cachedCount(), keptIcon(static_cast<ZQKitIcon>(i)) ? 4 : 0)
        << "icon #" << i;
  }
}

// Copies of one QPixmap share a cacheKey, while pixmaps drawn separately have different ones.
// Comparing keys therefore tells a kept picture from a new one that merely looks the same.
TEST(ZQKitPictures, ASecondRequestIsTheKeptPictureAndEachKeyPartMakesAnother) {
  const QSize size(48, 48);
  const QColor blue(0x26, 0x8c, 0xf8), grey(0x9a, 0x9a, 0x9a);
  for (int i = 0; i < static_cast<int>(ZQKitIcon::kCount); ++i) {
    SCOPED_TRACE(testing::Message() << "icon #" << i);
    ZQKitPictures::clearCache();
    const auto name = static_cast<ZQKitIcon>(i);
    // No ratio is passed, so this is the default one. The later request at 2.0 counts as a new key
    // because it differs from that default.
    const QPixmap first = ZQKitPictures::icon(name, size, blue);
    if (keptIcon(name))
      EXPECT_EQ(ZQKitPictures::icon(name, size, blue).cacheKey(), first.cacheKey());
    else
      EXPECT_NE(ZQKitPictures::icon(name, size, blue).cacheKey(), first.cacheKey());
    const QPixmap other = ZQKitPictures::icon(name, size, grey);
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    // Different cache keys would also come from two identical drawings, so the pixels themselves
    // are compared to show that the colour reached the drawing.
    EXPECT_NE(other.toImage(), first.toImage()) << "the colour is the glyph's ink";
    EXPECT_NE(ZQKitPictures::icon(name, size, blue, 2.0).cacheKey(), first.cacheKey());
    // One pixel more in width is enough to need a picture of its own; a near size must not be
    // served from the kept one.
    EXPECT_NE(ZQKitPictures::icon(name, QSize(49, 48), blue).cacheKey(), first.cacheKey());
    // The four are blue, grey, blue at ratio 2 and blue at 49 wide. The repeated blue request adds
    // no fifth entry.
    EXPECT_EQ(ZQKitPictures::cachedCount(), keptIcon(name) ? 4 : 0);
  }
  // Empties what the last icon of the loop left, so that the final count of 2 covers just the two
  // chevrons.
  ZQKitPictures::clearCache();
  // Two icons are two pictures even at one size and colour.
  EXPECT_NE(ZQKitPictures::icon(ZQKitIcon::kChevronDown, size, grey).toImage(),
            ZQKitPictures::icon(ZQKitIcon::kChevronUp, size, grey).toImage());
  EXPECT_EQ(ZQKitPictures::cachedCount(), 2);
}

// The talk chooser's device kinds take the device's colour as their ink;
// the badge in their corner keeps its own orange whatever the ink.
TEST(ZQKitPictures, TheTalkDevicesBadgeKeepsItsOwnColour) {
  // The palette holds plain numbers, so the badge's is turned into a QColor to compare with what
  // pixelColor returns.
  const QColor badge = QColor::fromRgb(ZQKitPalette::kTalkBadge);
  for (const ZQKitIcon kind : {ZQKitIcon::kTalkDeviceLocal, ZQKitIcon::kTalkDeviceQuick,
                               ZQKitIcon::kTalkDeviceShared, ZQKitIcon::kTalkDeviceCloud}) {
    // With two inks a badge that followed the ink could not match its own colour both times.
    for (const QColor &ink : {QColor(0x5b, 0x8d, 0xef), QColor(Qt::black)}) {
      // The points below are pixels of a 30 by 25 image at the default ratio; another size or
      // ratio would move the badge away from them.
      const QImage picture = ZQKitPictures::icon(kind, QSize(30, 25), ink).toImage();
      SCOPED_TRACE(testing::Message() << "icon #" << static_cast<int>(kind));
      // Inside the badge, clear of its white mark, and on the body.
      EXPECT_EQ(picture.pixelColor(23, 18), badge);
      // The comparison is exact, so the point has to lie where the shape covers the whole pixel. A
      // point on a smoothed edge would give a blend.
      EXPECT_EQ(picture.pixelColor(8, 8), ink);
    }
  }
}

// The pictures the screens drew for themselves before the set drew them, at
// the sizes and ratios the screens ask: each comes at that size, inked.
TEST(ZQKitPictures, TheScreensOwnSizesAreDrawn) {
  // Each row is one request: the icon, its size before scaling, and the ratio.
  const struct {
    ZQKitIcon name;
    QSize size;
    qreal dpr;
  } cases[] = {
      {ZQKitIcon::kOptionArrow, {10, 16}, 2.0},
      {ZQKitIcon::kGuidePlay, {100, 100}, 2.0},
      {ZQKitIcon::kGuideClose, {33, 35}, 2.0},
      {ZQKitIcon::kDiagnosisLoading, {90, 88}, 3.0},
      {ZQKitIcon::kDiagnosisSuccess, {90, 88}, 3.0},
      {ZQKitIcon::kDiagnosisFailure, {90, 88}, 3.0},
      {ZQKitIcon::kDiagnosisPack, {20, 20}, 3.0},
      {ZQKitIcon::kDiagnosisNoHistory, {315, 230}, 3.0},
      {ZQKitIcon::kAddDeviceArt, {120, 84}, 1.0},
      {ZQKitIcon::kResetGuide, {180, 120}, 1.0},
      {ZQKitIcon::kPresetCross, {22, 22}, 1.0},
      {ZQKitIcon::kPresetTicked, {22, 22}, 1.0},
      {ZQKitIcon::kPresetRing, {22, 22}, 1.0},
      {ZQKitIcon::kPagerPlaceholder, {375, 250}, 1.0},
      {ZQKitIcon::kPagerGuide, {95, 60}, 1.0},
      {ZQKitIcon::kFishEyeGuideKey, {80, 74}, 1.0},
      {ZQKitIcon::kFishEyeGuideKeyLarge, {80, 74}, 1.0},
      {ZQKitIcon::kFishEyeGuideDrag, {160, 60}, 1.0},
      {ZQKitIcon::kFishEyeGuideSpread, {80, 80}, 1.0},
      {ZQKitIcon::kFishEyeGuideModes, {200, 60}, 1.0},
      {ZQKitIcon::kFishEyeGuideArrowDown, {30, 120}, 1.0},
      {ZQKitIcon::kPageCamera, {200, 200}, 1.0},
      {ZQKitIcon::kStepCameraBack, {250, 180}, 1.0},
      {ZQKitIcon::kStepCameraFront, {250, 180}, 1.0},
      {ZQKitIcon::kFeedbackPlus, {22, 22}, 2.0},
      {ZQKitIcon::kReloadRing, {30, 30}, 2.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "icon #" << static_cast<int>(c.name));
    const QPixmap picture = ZQKitPictures::icon(c.name, c.size, QColor(0x26, 0x8c, 0xf8), c.dpr);
    // A null picture ends the whole test here, so the rows after it are not tried in that run.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), c.size);
    // The size is scaled in both directions: 315 by 230 at ratio 3 must come as 945 by 690 device
    // pixels.
    EXPECT_EQ(picture.size(), c.size * c.dpr);
    EXPECT_GT(inkedPixels(picture), 0);
  }
}

// What those pictures keep of their own whatever their ink: a ground, a
// card, a mark in a second colour.
TEST(ZQKitPictures, TheMovedPicturesKeepTheirOwnColours) {
  // The point belongs to the size in its own row, so changing one means finding the other again.
  // The colour is compared with its alpha, which is why the play icon's ground is written as white
  // at 220.
  const struct {
    ZQKitIcon name;
    QSize size;
    QPoint at;
    QColor own;
  } cases[] = {
      {ZQKitIcon::kAddDeviceArt, {120, 84}, {100, 30}, QColor::fromRgb(ZQKitPalette::kAddArtPlus)},
      {ZQKitIcon::kResetGuide, {180, 120}, {30, 50}, QColor::fromRgb(ZQKitPalette::kGuideCard)},
      {ZQKitIcon::kGuidePlay, {100, 100}, {30, 50}, QColor(255, 255, 255, 220)},
      {ZQKitIcon::kPagerPlaceholder, {375, 250}, {2, 2}, QColor(0x2a, 0x2d, 0x33)},
      {ZQKitIcon::kStepCameraFront, {100, 100}, {50, 5}, QColor::fromRgb(ZQKitPalette::kWhite)},
      {ZQKitIcon::kPageCamera, {100, 100}, {15, 50}, QColor::fromRgb(ZQKitPalette::kAccentWash)},
  };
  for (const auto &c : cases) {
    for (const QColor &ink : {QColor(0x5b, 0x8d, 0xef), QColor(Qt::black)}) {
      SCOPED_TRACE(testing::Message() << "icon #" << static_cast<int>(c.name));
      // Makes each picture a fresh drawing for this ink, so an entry kept from an earlier request
      // cannot stand in for it.
      ZQKitPictures::clearCache();
      const QImage picture = ZQKitPictures::icon(c.name, c.size, ink).toImage();
      EXPECT_EQ(picture.pixelColor(c.at), c.own);
    }
  }
}

// The feedback's plus is drawn unsmoothed, as the dashed frame the cell
// draws round it is: each pixel wholly inked or clear, at either ratio.
TEST(ZQKitPictures, TheFeedbackPlusIsNotSmoothed) {
  // Ratio 2 is tried as well because scaling could put an edge between pixels, which smoothing
  // would show as a partial alpha.
  for (const qreal dpr : {1.0, 2.0}) {
    const QImage picture =
        ZQKitPictures::icon(ZQKitIcon::kFeedbackPlus, QSize(22, 22), Qt::black, dpr)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        // Only the ends of the range pass; a value such as 128 would be a half-covered, smoothed
        // pixel. At ratio 2 the loops look at 44 by 44 pixels.
        const int alpha = qAlpha(picture.pixel(x, y));
        EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y << " at x" << dpr;
      }
  }
}

// Each refused request has one bad part: a default QSize, which is -1 by -1, a zero width, the
// enum's end value, and a ratio of 0. The last line asks for the same cross at a good size through
// qicon, which shows that the nulls come from the bad parts and not from the icon.
TEST(ZQKitPictures, NoPictureForAnEmptySizeOrAnIconOutsideTheSet) {
  EXPECT_TRUE(ZQKitPictures::icon(ZQKitIcon::kCross, QSize(), Qt::black).isNull());
  EXPECT_TRUE(ZQKitPictures::icon(ZQKitIcon::kCross, QSize(0, 10), Qt::black).isNull());
  EXPECT_TRUE(ZQKitPictures::icon(ZQKitIcon::kCount, QSize(10, 10), Qt::black).isNull());
  EXPECT_TRUE(ZQKitPictures::icon(ZQKitIcon::kCross, QSize(10, 10), Qt::black, 0).isNull());
  EXPECT_FALSE(ZQKitPictures::qicon(ZQKitIcon::kCross, QSize(10, 10), Qt::black).isNull());
}

}  // namespace zq_kit_pictures_test
