// The record strip offscreen: its set-up, the lists it rebuilds from
// records, the width setter, and pans and taps sent as mouse events.
#include "app/playback/widgets/zq_record_file_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "app/playback/zq_record_file_strip.h"
#include "platform/foundation/dates.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Turns each callback into one line of text in a single list, so a test can compare the order of
// calls across callbacks as well as their values.
class Recorder : public ZQRecordFileViewDelegate {
 public:
  std::vector<std::string> seen;
  void recordFileView(ZQRecordFileView *, QPointF t, int state) override {
    // The cast drops fractions towards zero, so the pan tests move by whole points.
    seen.push_back("drag " + std::to_string(static_cast<int>(t.x())) + " " + std::to_string(state));
  }
  void recordFileView(ZQRecordFileView *, double offset) override {
    seen.push_back("offset " + std::to_string(static_cast<int>(offset)));
  }
  void recordFileViewTapState(ZQRecordFileView *, int64_t state) override {
    seen.push_back("tap " + std::to_string(state));
  }
};

// The window is the strip's Qt parent and deletes it, so strip_ is a plain pointer. recorder_ is
// declared before window_ and therefore destroyed after it, which keeps the strip's delegate
// pointer valid to the end.
class RecordFileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    platform::ui::ScreenMetrics::setModePixelSize(QSize(1170, 2532));
    window_ = std::make_unique<QWidget>();
    window_->resize(390, 844);
    zqkit::setKeyWindow(window_.get());
    strip_ = new ZQRecordFileView(window_.get());
    // Attached before initialize(), and the pan test compares the whole log without clearing it
    // first, so the set-up must report nothing.
    strip_->delegate = &recorder_;
    strip_->setGeometry(0, 0, 390, 100);
    strip_->initialize();
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so window_ is still alive while the key window is let
    // go.
    zqkit::setKeyWindow(nullptr);
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::TimeZone::setSystem("");
  }
  // The times share one day on which Berlin does not change its clocks, so minutes since midnight
  // can be read straight off the clock text.
  static double at(const std::string &clock) {
    return *ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 " + clock);
  }
  static std::shared_ptr<ZQFindData> record(const std::string &from, const std::string &to) {
    auto r = std::make_shared<ZQFindData>();
    r->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(at(from)));
    r->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(at(to)));
    return r;
  }

  Recorder recorder_;
  std::unique_ptr<QWidget> window_;
  ZQRecordFileView *strip_ = nullptr;
};

TEST_F(RecordFileViewTest, ItsSlotIsAnEighthOfTheMiddleAndTheTickHeightIsNoWidth) {
  EXPECT_EQ(strip_->halfHourWidth(), 390.0 / 8);
  strip_->setHalfHourWidth(5);
  EXPECT_EQ(strip_->halfHourWidth(), 390.0 / 8);
  strip_->setHalfHourWidth(30);
  EXPECT_EQ(strip_->halfHourWidth(), 30);
  // A width once set stays through a layout.
  strip_->initialize();
  EXPECT_EQ(strip_->halfHourWidth(), 30);
  // In landscape on a notched screen the middle is 44 points left.
  auto *land = new ZQRecordFileView(window_.get());
  land->isLandScreen = true;
  land->setGeometry(0, 0, 756, 80);
  land->initialize();
  // The frame is the screen's length less 44 points at both ends: 844 - 88 = 756, which gives a
  // slot of 94.5.
  EXPECT_EQ(land->halfHourWidth(), (844 - 88) / 8.0);
  const auto labels = land->drawList().runs.labels;
  ASSERT_EQ(labels.size(), 5u);  // 189 points apart from 0
  EXPECT_EQ(labels[2].text, "0:00");
  // A label starts 6 points left of its tick. The third tick is at 2 * 189 = 378, which is both
  // half of 756 and 844 / 2 - 44.
  EXPECT_EQ(labels[2].x + 6, 378);
}

TEST_F(RecordFileViewTest, TheListsAreRebuiltFromTheSearchTheSegmentAndTheRange) {
  strip_->sectionDate = at("12:00:00");
  strip_->gradutionState = 30;
  strip_->setHalfHourWidth(60);  // 2 points a minute
  auto segment = std::make_shared<ZQPlayDataBean>();
  segment->videoRecordList.addObject(record("01:00:00", "01:30:00"));
  segment->offsetRecordList = {1, 2};
  auto mask = std::make_shared<ZQPlayDataBean>();
  mask->videoRecordList.addObject(record("02:00:00", "02:10:00"));
  strip_->changeRecordFileViewColor(segment, mask, {record("00:30:00", "00:45:00")});
  // A pair is a start offset and a width. 00:30 is 30 minutes past midnight, so 60 points,
  // negative because the scale moves left to bring a later time to the middle; the 15 minutes
  // recorded are 30 points wide.
  EXPECT_EQ(strip_->autoSearchFileList, (std::vector<double>{-60, 30}));
  // The segment's own list is replaced, not added to: the {1, 2} from above is gone.
  EXPECT_EQ(segment->offsetRecordList, (std::vector<double>{-120, 60}));
  EXPECT_EQ(strip_->updateRecordList, (std::vector<double>{-240, 20}));
  EXPECT_EQ(strip_->playDataBean, segment);
  EXPECT_EQ(strip_->xOffsetFromAbsDate(at("03:00:00")), -360);
  // Cleared with three empty arguments.
  strip_->changeRecordFileViewColor(nullptr, nullptr, {});
  EXPECT_TRUE(strip_->autoSearchFileList.empty());
  EXPECT_TRUE(strip_->updateRecordList.empty());
  EXPECT_EQ(strip_->playDataBean, nullptr);

  // Drawn by the flags.
  strip_->videoRecordList = {0, 10};
  // The clearing above emptied the lists, so they are filled again before spans are counted.
  strip_->changeRecordFileViewColor(segment, mask, {record("00:30:00", "00:45:00")});
  strip_->isAutoSearch = true;
  // The one pair in videoRecordList gives one span and each flag adds one: 2 here, 3 with both
  // flags, 2 again with the focus alone.
  EXPECT_EQ(strip_->drawList().spans.size(), 2u);
  strip_->isFocus = true;
  EXPECT_EQ(strip_->drawList().spans.size(), 3u);
  strip_->isAutoSearch = false;
  const auto list = strip_->drawList();
  ASSERT_EQ(list.spans.size(), 2u);
  EXPECT_EQ(list.spans[0].color, zq_playback::kZQRecordFileVideoColor);
  EXPECT_EQ(list.spans[1].color, zq_playback::kZQTimeLineFocusColor);
  EXPECT_EQ(list.spans[0].height, 80);
  EXPECT_FALSE(strip_->grab().isNull());
}

TEST_F(RecordFileViewTest, PansAndTapsAreReported) {
  // Steps are measured from the previous x, not from the press: 20, 30 and 0 add up to the offset
  // of 50. The offset is reported before its drag, and the release sends a drag with state 3 but
  // no offset.
  time_line_test::drag(strip_, {100, 120, 150, 150});
  EXPECT_EQ(recorder_.seen,
            (std::vector<std::string>{"offset 20", "drag 20 1", "offset 50", "drag 30 2",
                                      "offset 50", "drag 0 2", "drag 0 3"}));
  EXPECT_EQ(strip_->xOffset(), 50);
  recorder_.seen.clear();
  time_line_test::drag(strip_, {200});
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"tap 3"}));
}

TEST_F(RecordFileViewTest, ADelegateThatAnswersNothingGetsNothingAndTheStripStillScrolls) {
  // The base class can be instantiated, so none of its callbacks is pure and a delegate may
  // override just those it needs.
  ZQRecordFileViewDelegate silent;
  strip_->delegate = &silent;
  time_line_test::drag(strip_, {100, 140});
  time_line_test::drag(strip_, {100});
  // The drag moved the strip by 40; the tap after it left the offset alone.
  EXPECT_EQ(strip_->xOffset(), 40);
  strip_->delegate = nullptr;
  time_line_test::drag(strip_, {100, 90});
  EXPECT_EQ(strip_->xOffset(), 30);
}

}  // namespace
