/*
 * Checks the live screen's pictures from the outside, by drawing them and reading their pixels.
 * The cases cover the list of names, the default sizes, the colour rules, the difference between
 * related drawings, the refusal of unknown names and the pixel ratio. Colours are read from fully
 * opaque pixels, since the blended edges of a drawing do not show its colour alone. A running
 * QGuiApplication is needed, as pixmaps are made and its ratio is read.
 */
#include "app/panes/screens/zq_live_view_pictures.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <optional>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

// One fixed format, so that images can be compared pixel by pixel and the colours read are not
// premultiplied by alpha. An unknown name gives a null image.
QImage pictureImage(const std::string &name, QSize size = {}) {
  return zqLiveViewPicture(name, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour of the picture's fully opaque pixels (all one colour).
std::optional<QColor> opaqueColour(const QImage &image) {
  // Row by row, stopping at the first opaque pixel; one is enough, as a picture has a single
  // colour.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 255) return QColor(image.pixel(x, y));
  // Reached for a wholly transparent picture, and for a null image, whose height is 0.
  return std::nullopt;
}

// Repeats the fallback of livePicColour, so the expected colour holds with or without a visible
// theme colour. The literal must stay equal to the kit's theme blue.
QColor themeColour() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return theme.alpha() ? theme : QColor("#1b86fc");
}

TEST(ZQLiveViewPictures, EveryNameTheScreenSetsIsDrawnAtTheAskedSize) {
  const std::vector<std::string> &names = zqLiveViewPictureNames();
  // A sample from each group of names must be in the list; the loop below draws just what is
  // listed and would not notice a name dropped from it.
  for (const char *name : {"portrait_snapshot_normal",
                           "snapshot_selected_land",
                           "portrait_picture4_normal",
                           "picture9_portrait_selected",
                           "portrait_picture9_selected1",
                           "PTZ_disable_land",
                           "intercom_decive_selected",
                           "image_quality_fluency_normal1",
                           "_high_definition1",
                           "custom_normal",
                           "delete_camera_1.png",
                           "resume_normal_1",
                           "off_all_normal_land",
                           "adjust",
                           "remote_configuration_disable1",
                           "btn_navigation_menu",
                           "return",
                           "live_videoBarButton",
                           "rotate_canvas",
                           "eyefish_normal",
                           "playback1_normal"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string &name : names) {
    // Sizes other than the default, one of them not square, show that the asked size is used
    // rather than 44 x 44.
    for (QSize size : {QSize(44, 44), QSize(36, 36), QSize(49, 40)}) {
      const QPixmap picture = zqLiveViewPicture(name, size);
      // Stops the test at a null picture, as the size and pixel checks mean nothing without one.
      ASSERT_FALSE(picture.isNull()) << name;
      // Measured in device-independent units, so the check also holds on a screen with a ratio
      // above 1.
      EXPECT_EQ(picture.deviceIndependentSize().toSize(), size) << name;
      EXPECT_TRUE(opaqueColour(picture.toImage().convertToFormat(QImage::Format_ARGB32)))
          << name << " is blank";
    }
  }
}

// Grid names get 30 with "portrait_" before or after the number, whatever their state; the dustbin
// name also passes through the removal of ".png".
TEST(ZQLiveViewPictures, WithoutASizeChoicesAre30AndToolButtons44) {
  const struct {
    const char *name;
    QSize size;
  } cases[] = {{"portrait_picture16_normal1", {30, 30}},
               {"picture6_portrait_selected", {30, 30}},
               {"portrait_picture1_normal", {30, 30}},
               {"portrait_snapshot_normal", {44, 44}},
               {"delete_camera_3.png", {44, 44}}};
  for (const auto &c : cases)
    EXPECT_EQ(zqLiveViewPicture(c.name).deviceIndependentSize().toSize(), c.size) << c.name;
}

TEST(ZQLiveViewPictures, TheStateAndTheBarGiveTheColour) {
  // These literals mirror the kit's palette, so a change of its list text, white or faint colour
  // must be made here too.
  const QColor grey("#424242"), white(Qt::white), disabled("#b2b2b2");
  const struct {
    const char *name;
    QColor colour;
  } cases[] = {
      // White portrait bars and the light pop-over.
      {"portrait_snapshot_normal", grey},
      {"portrait_picture9_normal1", grey},
      {"image_quality_fluency_normal1", grey},
      {"custom_normal_portrait", grey},
      {"adjust", grey},
      // Dark bars, the head bar and the dustbin bar.
      {"snapshot_normal_land", white},
      {"picture9_portrait_normal", white},
      {"image_quality_fluency1", white},
      {"custom_normal", white},
      {"PTZ_normal", white},
      {"resume_normal_1", white},
      {"delete_camera_1.png", white},
      {"btn_navigation_menu", white},
      // Selected and disabled, whatever the bar.
      {"portrait_snapshot_selected", themeColour()},
      {"pzt_selected_land", themeColour()},
      {"portrait_picture9_selected", themeColour()},
      {"remote_configuration_selected", themeColour()},
      {"PTZ_disable", disabled},
      {"adjust_disable1", disabled},
      {"custom_disable", disabled},
  };
  for (const auto &c : cases) {
    const std::optional<QColor> colour = opaqueColour(pictureImage(c.name));
    // Stops before the empty optional would be read below, if the picture is null or has no opaque
    // pixel.
    ASSERT_TRUE(colour) << c.name;
    // Compares "#rrggbb" names, so differences in alpha or in how the QColor was built do not
    // count.
    EXPECT_EQ(colour->name(), c.colour.name()) << c.name;
  }
}

TEST(ZQLiveViewPictures, EachVariantOfAConceptHasItsOwnDrawing) {
  // The names within a group share one colour and size, so images that differ must differ in their
  // drawing. Mixing "_normal" and "_selected" in a group would let equal drawings pass.
  const char *groups[][3] = {
      {"picture1_portrait_normal", "picture4_portrait_normal", "picture6_portrait_normal"},
      {"picture9_portrait_normal", "picture12_portrait_normal", "picture16_portrait_normal"},
      {"portrait_volume_close_selected", "portrait_volume_selected", "favorites_selected"},
      {"intercom_close_selected", "intercom_selected", "intercom_decive_selected"},
      {"_high_definition1", "image_quality_standard_definition1", "image_quality_fluency1"},
      {"delete_camera_1.png", "delete_camera_3.png", "return"},
      {"resume_normal", "off_all_normal", "playback1_normal"},
  };
  // Compares the three pairs of a group: 0 with 1, 0 with 2 and 1 with 2.
  for (const auto &group : groups)
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b)
        EXPECT_NE(pictureImage(group[a]), pictureImage(group[b]))
            << group[a] << " and " << group[b];
}

// The first three names shrink to an empty key. "snapshotter" and "returns" have a known key but a
// bad tail, 7 has no grid, "picture_" has no number and 123 has too many digits.
TEST(ZQLiveViewPictures, UnknownNamesAreNull) {
  for (const char *name :
       {"", ".png", "portrait_", "no_such_picture", "snapshotter", "picture7_portrait_normal",
        "picture_portrait_normal", "picture123_portrait_normal", "returns", "delete_camera_2.png"})
    EXPECT_TRUE(zqLiveViewPicture(name, {44, 44}).isNull()) << name;
}

TEST(ZQLiveViewPictures, DrawnAtTheAppsPixelRatio) {
  const QPixmap picture = zqLiveViewPicture("rotate_canvas", {44, 44});
  // The same lower limit of 1 as in zqLiveViewPicture.
  const qreal ratio = std::max<qreal>(1.0, qGuiApp->devicePixelRatio());
  EXPECT_EQ(picture.devicePixelRatio(), ratio);
  // Pixels are rounded up when the product is not whole: 44 at a ratio of 1.5 gives 66, at 1.1 it
  // gives 49 from 48.4.
  EXPECT_EQ(picture.width(), qCeil(44 * ratio));
}

}  // namespace
