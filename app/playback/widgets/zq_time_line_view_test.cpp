// The time line under a pane, offscreen: what it draws for the selected
// pane (labels per graduation, colours, the focus segment, the device's
// daylight saving, the centre on a notched screen in landscape, the labels'
// colour on each bar), the zoom
// setter with its limits, and pans sent as mouse and touch events.
#include "app/playback/widgets/zq_time_line_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/foundation/zq_device_time_beans.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using recordings_view_test::RecordingModel;

class Recorder : public ZQTimeLineViewDelegate {
 public:
  std::vector<std::string> seen;
  void timeLine(ZQTimeLineView *, double offset) override {
    seen.push_back("offset " + number(offset));
  }
  void timeLine(ZQTimeLineView *, QPointF t, int state) override {
    seen.push_back("drag " + number(t.x()) + " " + std::to_string(state));
  }
  static std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
};

class TimeLineViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    ScreenMetrics::setModePixelSize(QSize(750, 1334));
    openIn(QSize(390, 844), 390);
  }
  void TearDown() override {
    platform::Logger::setSink({});
    zqkit::setKeyWindow(nullptr);
    ScreenMetrics::clearModePixelSize();
    zqSetVideoLandScreen(false);
  }
  // The line, `width` wide, in a key window of `screen`, laid out as the
  // owners lay it out: an empty frame first, then its own.
  void openIn(QSize screen, int width) {
    line_ = nullptr;
    window_ = std::make_unique<QWidget>();
    window_->resize(screen);
    zqkit::setKeyWindow(window_.get());
    line_ = new ZQTimeLineView(window_.get());
    line_->setRecordModel(model_);
    line_->setDelegate(&recorder_);
    line_->setGeometry(0, 0, width, 40);
    line_->initialize();
    recorder_.seen.clear();
  }
  RecordingModel::Pane pane() { return model_->getSelectRecordCell(); }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto &l : line_->drawList().runs.labels) out.push_back(l.text);
    return out;
  }
  std::string labelAt(double x) {
    for (const auto &l : line_->drawList().runs.labels)
      if (std::abs(l.x + 6 - x) < 1e-6) return l.text;
    return "(none)";
  }
  void captureLog() {
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      lines_.push_back(line.substr(line.find('\t') + 1));
    });
  }

  std::shared_ptr<RecordingModel> model_ = std::make_shared<RecordingModel>();
  Recorder recorder_;
  std::unique_ptr<QWidget> window_;
  ZQTimeLineView *line_ = nullptr;
  std::vector<std::string> lines_;
};

TEST_F(TimeLineViewTest, ItsLabelsFollowThePanesGraduationWithMidnightAtTheCentre) {
  struct Case {
    int32_t gradution;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{30, {"22:00", "23:00", "0:00", "1:00", "2:00"}},
                        {10, {"23:20", "23:40", "0:00", "0:20", "0:40"}},
                        {5, {"23:40", "23:50", "0:00", "0:10", "0:20"}},
                        {60, {"20:00", "22:00", "0:00", "2:00", "4:00"}}};
  EXPECT_EQ(line_->halfHourWidth(), 390.0 / 8);
  for (const Case &c : cases) {
    pane()->gradutionState = c.gradution;
    // Labels cut at the ends are left out: the ones at x 0 and 390.
    const std::vector<std::string> inner(c.labels.begin() + 1, c.labels.end() - 1);
    EXPECT_EQ(labels(), inner) << c.gradution;
    EXPECT_EQ(labelAt(195), "0:00") << c.gradution;
  }
  // Without a pane: 20 minutes a label.
  line_->setRecordModel(nullptr);
  EXPECT_EQ(labels(), (std::vector<std::string>{"23:40", "0:00", "0:20"}));
  EXPECT_FALSE(line_->grab().isNull());
}

TEST_F(TimeLineViewTest, SpansTakeTheirTypesColourOrOneColourInTheSegmentLook) {
  pane()->offsetRecordList = {100, 20, 2, 50, 20, 3, 0, 20, 4, -50, 20, 5};
  line_->focusOffsetRecordList = {60, 10};
  const zq_playback::ZQTimeLineColor blue{131, 169, 255, 1};
  const zq_playback::ZQTimeLineColor normal[] = {
      {255, 119, 109, 1}, {178, 96, 255, 1}, {255, 193, 96, 1}, blue};
  for (bool section : {false, true}) {
    line_->isSectionPlay = section;
    const auto list = line_->drawList();
    ASSERT_EQ(list.spans.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(list.spans[i].color, section ? blue : normal[i]) << i << " " << section;
      EXPECT_EQ(list.spans[i].height, 40);
    }
    EXPECT_DOUBLE_EQ(list.spans[0].x, 95);
    // The focus segment last, over the others.
    EXPECT_EQ(list.spans[4].color, zq_playback::kZQTimeLineFocusColor);
    EXPECT_DOUBLE_EQ(list.spans[4].x, 135);
  }
  // A new layout empties the focus list.
  line_->initialize();
  EXPECT_TRUE(line_->focusOffsetRecordList.empty());
}

TEST_F(TimeLineViewTest, TheDevicesDaylightSavingLabelsThePeriodInShiftedTime) {
  auto channel = std::make_shared<ZQChannelInfoBean>();
  auto bean = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  bean->deviceTimeDST = 1800;
  bean->beginTime = std::make_shared<ZQDSTTimeConfigBean>();
  bean->beginTime->hour = 2;
  bean->endTime = std::make_shared<ZQDSTTimeConfigBean>();
  bean->endTime->hour = 2;
  channel->setPreviewDstTimeBean(bean);
  model_->bind(0, channel);
  pane()->gradutionState = 10;
  line_->setHalfHourWidth(390.0 / 16);
  // The period starts at 2:00 (12 slots of ten minutes) under the centre
  // and lasts half a year.
  const double slot = line_->halfHourWidth();
  pane()->offsetDstStart = -12 * slot;
  pane()->offsetDstEnd = -12 * slot - 26000 * slot;
  line_->setXOffset(pane()->offsetDstStart);
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"1:00", "1:20", "1:40", "2:00", "2:50", "3:10", "3:30"}));
  // Without a shift the day is one scale.
  bean->deviceTimeDST = 0;
  EXPECT_EQ(labelAt(195), "2:00");
  EXPECT_EQ(labelAt(195 + 2 * slot), "2:20");
}

TEST_F(TimeLineViewTest, OnANotchedScreenInLandscapeTheCentreIs44PointsLeft) {
  zqSetVideoLandScreen(true);
  struct Case {
    QSize mode;
    double centre;
  };
  const Case cases[] = {{QSize(1170, 2532), 844 / 2.0 - 44}, {QSize(750, 1334), 844 / 2.0}};
  for (const Case &c : cases) {
    ScreenMetrics::setModePixelSize(c.mode);
    openIn(QSize(844, 390), 756);
    EXPECT_EQ(labelAt(c.centre), "0:00") << c.mode.width();
  }
}

TEST_F(TimeLineViewTest, ItsLabelsAreBlackInPortraitAndWhiteOnTheDarkBarOfLandscapeAndFullScreen) {
  struct Case {
    bool land, full;
    QRgb ink;
  };
  const Case cases[] = {{false, false, qRgb(0, 0, 0)},
                        {true, false, qRgb(255, 255, 255)},
                        {false, true, qRgb(255, 255, 255)}};
  for (const Case &c : cases) {
    zqSetVideoLandScreen(c.land);
    zqSetVideoFullScreen(c.full);
    // Drawn over a mid grey, which neither label colour is.
    QImage image(line_->size(), QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    line_->render(&image);
    // The label's pixel furthest from the grey is its ink.
    const auto list = line_->drawList();
    ASSERT_FALSE(list.runs.labels.empty());
    QRgb ink = qRgb(128, 128, 128);
    int far = 0;
    for (const auto &l : list.runs.labels)
      for (int x = std::max(0, int(l.x)); x < std::min(image.width(), int(l.x) + 24); ++x)
        for (int y = std::max(0, int(l.y)); y < std::min(image.height(), int(l.y) + 14); ++y) {
          const int d = std::abs(qGray(image.pixel(x, y)) - 128);
          if (d > far) far = d, ink = image.pixel(x, y);
        }
    EXPECT_EQ(ink & 0xffffff, c.ink & 0xffffff) << c.land << c.full;
  }
  zqSetVideoFullScreen(false);
}

TEST_F(TimeLineViewTest, ZoomRescalesByTheRatioAndRefusesAtBothLimits) {
  pane()->offsetRecordList = {100, 20, 2};
  line_->setXOffset(40);
  line_->setClipRecordStart(30);
  recorder_.seen.clear();
  captureLog();
  // Within the limits (a sixteenth of 390 is 24.375, a quarter 97.5).
  line_->setHalfHourWidth(390.0 / 4);
  EXPECT_EQ(pane()->offsetRecordList, (std::vector<double>{200, 40, 2}));
  EXPECT_EQ(line_->xOffset(), 80);
  EXPECT_EQ(line_->clipRecordStart(), 60);
  EXPECT_EQ(line_->clipRecordEnd(), 60);
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"offset 80"}));
  EXPECT_TRUE(lines_.empty());

  // From a quarter: stored, nothing rescaled, the line logged.
  recorder_.seen.clear();
  line_->setHalfHourWidth(80);
  EXPECT_EQ(line_->halfHourWidth(), 80);
  EXPECT_EQ(pane()->offsetRecordList, (std::vector<double>{200, 40, 2}));
  EXPECT_EQ(line_->xOffset(), 80);
  EXPECT_TRUE(recorder_.seen.empty());
  EXPECT_EQ(
      lines_,
      (std::vector<std::string>{"TimeLine:Gesture zoom out critical point does not zoom0.820513"}));
  // 80 is within again: back to a sixteenth rescales.
  lines_.clear();
  line_->setHalfHourWidth(390.0 / 16);
  EXPECT_DOUBLE_EQ(line_->xOffset(), 80 * 24.375 / 80);
  line_->setHalfHourWidth(48.75);
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "TimeLine:Gestures enlarge critical points without zoom in2.000000"}));
  EXPECT_DOUBLE_EQ(line_->xOffset(), 24.375);
  // The same width rescales by 1 and still tells the delegate.
  recorder_.seen.clear();
  line_->setHalfHourWidth(48.75);
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"offset 24.375"}));
  // The tick height is no width.
  line_->setHalfHourWidth(5);
  EXPECT_EQ(line_->halfHourWidth(), 48.75);
}

TEST_F(TimeLineViewTest, TheFirstWidthOfAnEmptyFrameAndOfItsOwnRescaleNothing) {
  pane()->offsetRecordList = {100, 20, 2};
  captureLog();
  auto *fresh = new ZQTimeLineView(window_.get());  // the empty frame: width 0, ignored
  fresh->setRecordModel(model_);
  fresh->setDelegate(&recorder_);
  EXPECT_EQ(fresh->halfHourWidth(), 0);
  fresh->setGeometry(0, 0, 390, 40);
  fresh->initialize();
  EXPECT_EQ(fresh->halfHourWidth(), 390.0 / 8);
  EXPECT_EQ(pane()->offsetRecordList, (std::vector<double>{100, 20, 2}));
  EXPECT_TRUE(recorder_.seen.empty());
  EXPECT_EQ(
      lines_,
      (std::vector<std::string>{"TimeLine:Gestures enlarge critical points without zoom ininf"}));
}

TEST_F(TimeLineViewTest, PansStepTheOffsetAndReportEachStep) {
  line_->setXOffset(10);
  recorder_.seen.clear();
  time_line_test::drag(line_, {100, 130, 150, 150});
  EXPECT_EQ(recorder_.seen,
            (std::vector<std::string>{"offset 40", "drag 30 1", "offset 60", "drag 20 2",
                                      "offset 60", "drag 0 2", "drag 0 3"}));
  EXPECT_EQ(line_->xOffset(), 60);
  EXPECT_EQ(line_->clipRecordEnd(), 60);

  // A release away from the last move reports that movement and leaves the
  // offset.
  recorder_.seen.clear();
  time_line_test::mouse(line_, QEvent::MouseButtonPress, 100);
  time_line_test::mouse(line_, QEvent::MouseMove, 90);
  time_line_test::mouse(line_, QEvent::MouseButtonRelease, 85);
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"offset 50", "drag -10 1", "drag -5 3"}));
  EXPECT_EQ(line_->xOffset(), 50);

  // A press without a move is no pan.
  recorder_.seen.clear();
  time_line_test::drag(line_, {100});
  EXPECT_TRUE(recorder_.seen.empty());
}

TEST_F(TimeLineViewTest, ACancelledPanOnlyMovesTheRecordingMarksEnd) {
  line_->setClipRecordStart(-300);
  time_line_test::mouse(line_, QEvent::MouseButtonPress, 100);
  time_line_test::mouse(line_, QEvent::MouseMove, 120);
  line_->setClipRecordEnd(-300);
  recorder_.seen.clear();
  QTouchEvent cancel(QEvent::TouchCancel);
  QCoreApplication::sendEvent(line_, &cancel);
  EXPECT_TRUE(recorder_.seen.empty());
  EXPECT_EQ(line_->xOffset(), 20);
  EXPECT_EQ(line_->clipRecordEnd(), 20);
  EXPECT_EQ(line_->clipRecordStart(), -300);
  // The cancelled pan is over: a release reports nothing.
  time_line_test::mouse(line_, QEvent::MouseButtonRelease, 120);
  EXPECT_TRUE(recorder_.seen.empty());
}

TEST_F(TimeLineViewTest, ASlotOfNoWidthDrawsSpansAndTheBaseLineButNoRuns) {
  pane()->offsetRecordList = {0, 20, 2};
  for (double width : {0.0, -10.0}) {
    line_->setHalfHourWidth(width);
    const auto list = line_->drawList();
    EXPECT_TRUE(list.runs.ticks.empty()) << width;
    EXPECT_TRUE(list.runs.labels.empty()) << width;
    EXPECT_EQ(list.spans.size(), 1u) << width;
    EXPECT_FALSE(line_->grab().isNull());  // and a drawing pass ends
  }
}

}  // namespace
