// The segment overview's strip panel over a stand-in screen: what its
// adjustment asks of the screen as it opens and as OK or cancel close it.
#include "app/playback/segments/zq_section_strip_panel.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_play_data_bean.h"

namespace zq_section_strip_panel_test {

// The result is dereferenced unchecked, so `hms` must be a full "HH:mm:ss" text that parses. The
// fixed day keeps each time of the test on one date: "09:30:00" is read as "2024-03-10 09:30:00".
double dateAt(const std::string &hms) {
  return *ZQPublicUtil::getDateWithGregorianDateString("2024-03-10 " + hms);
}

tagVEXTALTime timeAt(const std::string &hms) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(dateAt(hms));
}

// Four half-hour segments from 09:00, the device's clock at 12:00.
class StandInScreen : public ZQSectionStripHost {
 public:
  StandInScreen() {
    for (const char *start : {"09:00:00", "09:30:00", "10:00:00", "10:30:00"}) {
      auto segment = std::make_shared<ZQPlayDataBean>();
      segment->sectionStartTime = timeAt(start);
      // 1800 seconds make each segment end where the next one starts: 09:00 to 09:30, then 09:30
      // to 10:00. The last ends at 11:00, the end of the range that stripLevel() reports, so the
      // two must change together.
      segment->sectionEndTime = ZQPublicUtil::getGregorianTimeStructWithDate(dateAt(start) + 1800);
      list.push_back(segment);
    }
  }
  Level stripLevel() const override {
    return {timeAt("09:00:00"), timeAt("11:00:00"), 4, dateAt("00:00:00"), 1, false};
  }
  Segments segments() const override { return list; }
  std::optional<Records> stripLevelRecords() const override { return std::nullopt; }
  Records autoSearchFileList() const override { return {}; }
  void stripScheduleSearch(zq_playback::ZQSectionRecordSearch::Window,
                           std::function<void()>) override {
    // Only counted: `done` is never called, so no search answer reaches the strip during the test.
    ++searches;
  }
  Date deviceNow() const override { return dateAt("12:00:00"); }
  void stripAdjustmentShown(bool shown) override { adjustments.push_back(shown); }
  void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) override {
    ranges.emplace_back(start, end);
  }

  Segments list;
  int searches = 0;
  std::vector<bool> adjustments;
  std::vector<std::pair<std::string, std::string>> ranges;
};

}  // namespace zq_section_strip_panel_test

TEST(SectionStripPanel, OkHandsAMovedRangeToTheScreenAndCloseOnlyGivesTheBarsBack) {
  using zq_section_strip_panel_test::timeAt;
  // The strip keeps the view's pointer and a reference to the screen, so both are declared first
  // and outlive it.
  QWidget view;
  view.resize(375, 812);
  zq_section_strip_panel_test::StandInScreen screen;
  ZQSectionStripPanel strip(&view, screen);
  strip.setRecordFileAndTimeFrameWithIsPortrait(true);
  strip.setMaskViewFrameWithIsPortrait(true);

  const struct {
    const char *name;
    const char *left, *right;
    bool ok;  // OK, else cancel
    std::vector<std::pair<std::string, std::string>> ranges;
  } cases[] = {
      {"the level's own range", "09:00:00", "11:00:00", true, {}},
      {"a moved start",
       "09:30:00",
       "11:00:00",
       true,
       {{"2024-03-10 09:30:00", "2024-03-10 11:00:00"}}},
      {"cancelled", "09:30:00", "10:30:00", false, {}},
  };
  for (const auto &c : cases) {
    // One strip and one screen serve all cases, so the records are emptied here. The search count
    // runs on and is compared with its value before the tap.
    screen.adjustments.clear();
    screen.ranges.clear();
    const int searches = screen.searches;
    strip.recordFileViewTapState(strip.recordFileView(), 3);  // a tap opens the adjustment
    // isHidden() is asked because `view` is never shown: isVisible() would be false for its
    // children even after they were opened.
    EXPECT_FALSE(strip.maskView()->isHidden()) << c.name;
    EXPECT_FALSE(strip.bottomBgView()->isHidden()) << c.name;
    EXPECT_EQ(screen.searches, searches + 1) << c.name << ": the shown window is searched";
    // The times are written straight into the strip in place of slider drags, after the tap has
    // opened the adjustment and before the button reads them.
    strip.leftSliderTime = timeAt(c.left);
    strip.rightSliderTime = timeAt(c.right);
    if (c.ok)
      strip.rightOKButtonClick(strip.bottomOKButton());
    else
      strip.leftCancleButtonClick(strip.bottomCancleButton());
    EXPECT_TRUE(strip.maskView()->isHidden()) << c.name;
    EXPECT_TRUE(strip.bottomBgView()->isHidden()) << c.name;
    // One opening and one closing, in that order, whichever button ended the adjustment.
    EXPECT_EQ(screen.adjustments, (std::vector<bool>{true, false})) << c.name;
    // A range is expected only from OK with a changed time: 09:30 to 11:00 gives one pair of
    // texts, while the untouched 09:00 to 11:00 and the cancelled 09:30 to 10:30 give none.
    EXPECT_EQ(screen.ranges, c.ranges) << c.name;
  }
}
