/*
 * Checks the drawn pictures by their pixels: each listed name gives a picture of the size asked
 * for, and its colour follows the words in the name. The search panels' pictures are compared with
 * the tool bar's, and the button setter is checked through the names and images read back from a
 * button.
 */
#include "app/playback/widgets/zq_record_bar_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <optional>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"

namespace {

// The colour of the picture's fully opaque pixels.
std::optional<QColor> recordPicOpaqueColour(const QPixmap &picture) {
  // ARGB32 is not premultiplied, so the channels read are the true colour. Pixels on soft edges
  // are passed over because only full alpha counts; a null or blank picture gives nullopt.
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 255) return QColor(image.pixel(x, y));
  return std::nullopt;
}

TEST(ZQRecordBarPictures, EveryNameTheScreenUsesIsDrawn) {
  for (const std::string &name : zqRecordBarPictureNames()) {
    // The last size is not square, which shows that the picture fills the size asked for and is
    // not cut down to a square.
    for (QSize size : {QSize(44, 44), QSize(36, 36), QSize(57, 50)}) {
      const QPixmap picture = zqRecordBarPicture(name, size);
      ASSERT_FALSE(picture.isNull()) << name;
      // The logical size is compared, so the check holds at any pixel ratio of the screen.
      EXPECT_EQ(picture.deviceIndependentSize().toSize(), size) << name;
      EXPECT_TRUE(recordPicOpaqueColour(picture)) << name << " is blank";
    }
  }
  EXPECT_TRUE(zqRecordBarPicture("no_such_picture").isNull());
}

// Dark on the light portrait bars, white on the dark ones, the theme's
// colour when selected, grey when disabled.
TEST(ZQRecordBarPictures, ColourFollowsTheGroundTheNameIsFor) {
  const QColor dark("#424242"), white(Qt::white), grey("#b2b2b2");
  // The expected colour follows the same fallback as the drawing code, so the test passes with a
  // theme that has a bar colour and with one that has none.
  const QColor themed = themeColorWithName("navigation.backgroundcolor.portrait").alpha()
                            ? themeColorWithName("navigation.backgroundcolor.portrait")
                            : QColor("#1b86fc");
  const struct {
    const char *name;
    QColor colour;
  } cases[] = {
      {"portrait_videotape_normal", dark},
      {"videotape_normal_land", white},
      {"multiple1_normal", white},
      {"multiple_4_normal_land", white},
      {"-4multiple_normal", dark},
      {"2multiple_selected", themed},
      {"play_disable", grey},
      {"pause_normal_section_Land", white},
      {"alarm_normal1", dark},
      {"alarm_normal2", white},
      {"image_quality_fluency_normal1", dark},
      {"_high_definition_playback1", white},
      {"portrait_speaker_close_disable", grey},
      {"live_view1_selected", themed},
      {"timeline_zoom_normal", dark},
      {"timeline_zoom_normal_land", white},
      {"time_select_normal1", dark},  // the white date chooser's
      {"time_select_normal2", white},
      {"time_select_selected", themed},
  };
  for (const auto &c : cases) {
    const auto colour = recordPicOpaqueColour(zqRecordBarPicture(c.name));
    // This has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(colour) << c.name;
    EXPECT_EQ(colour->rgb(), c.colour.rgb()) << c.name;
  }
}

// The search panels draw the search button's pictures as the tool bar does.
TEST(ZQRecordBarPictures, TheSearchPanelsShareTheSearchButtonsPictures) {
  // The panels ask the theme or the bundle before drawing, so the images are equal only while
  // neither supplies these names.
  for (const char *name : {"time_select_normal1", "time_select_normal2", "time_select_selected"}) {
    const QImage bar = zqRecordBarPicture(name, {24, 24}).toImage();
    const QImage panel = zqRecordCalendarPicture(name, {24, 24}).toImage();
    EXPECT_EQ(panel, bar) << name;
  }
}

TEST(ZQRecordBarPictures, TheButtonKeepsTheNameOfEachState) {
  QPushButton button;
  // The setter reads the button's size to fit the icon, so the size is set first. At 44 by 44 the
  // default icon fits without shrinking.
  button.resize(44, 44);
  zqRecordSetButtonImage(&button, ZQControlState::Normal, "play_normal");
  zqRecordSetButtonImage(&button, ZQControlState::Selected, "play_selected", true);
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Normal), "play_normal");
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Selected), "play_selected");
  EXPECT_FALSE(ZQButtonCategory::currentImage(&button).isNull());
  // An empty name must remove the old picture as well as the old name.
  zqRecordSetButtonImage(&button, ZQControlState::Normal, "");
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Normal), "");
  EXPECT_TRUE(ZQButtonCategory::currentImage(&button).isNull());
}

}  // namespace
