// The segment playing screen's time-line zoom, offscreen over the fake
// playback model: two-finger pinches and Ctrl+wheel on the line stepping
// the graduation, the slider's bands, the slider set from a pinch, and the
// slider's background growing from its button and closing on a tap beside
// it.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/segments/zq_section_playing_test_support.h"

namespace {

using section_playing_test::at;
using section_playing_test::SectionPlayingTest;

constexpr double kZoomW = 390;  // the portrait screen's width

class SectionZoomTest : public SectionPlayingTest {
 protected:
  // Ctrl and the wheel turned by `notches` over the line (negative: out).
  void ctrlWheel(Screen &s, int notches) {
    QWidget *line = s.views().timeLineView;
    const QPointF centre(line->width() / 2.0, line->height() / 2.0);
    QWheelEvent wheel(centre, line->mapToGlobal(centre), {}, QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(line, &wheel);
  }
  // The slider's background open, as a tap on its button opens it.
  QSlider *openSlider(Screen &s) {
    QTest::mouseClick(s.zoom().sliderButton(), Qt::LeftButton);
    return s.zoom().timeLineSlider_;
  }
  QWidget *catcher(Screen &s) { return zqkit::viewWithTag(&s, 103770); }
};

// Fingers spread at 30 minutes a graduation: past a quarter of the screen
// the line turns to 10 minutes at a twelfth, and the pinch goes on from
// scale 1 there.
TEST_F(SectionZoomTest, APinchOutTurnsThirtyToTenAtATwelfthAndStartsTheScaleAgain) {
  Screen &s = makeScreen({390, 844});
  window_->show();  // touches reach a shown window
  QCoreApplication::processEvents();
  ASSERT_EQ(pane_->gradutionState.load(), 30);
  ASSERT_DOUBLE_EQ(s.views().timeLineView->halfHourWidth(), kZoomW / 8);
  QWidget *line = s.views().timeLineView;
  QPointingDevice *touch = QTest::createTouchDevice();
  const int y = line->height() / 2;
  QTest::touchEvent(line, touch).press(0, {170, y}, line).press(1, {220, y}, line);
  for (int d : {30, 50, 80})
    QTest::touchEvent(line, touch).move(0, {195 - d, y}, line).move(1, {195 + d, y}, line);
  EXPECT_EQ(pane_->gradutionState.load(), 10);
  EXPECT_DOUBLE_EQ(s.views().timeLineView->halfHourWidth(), kZoomW / 12);
  EXPECT_DOUBLE_EQ(s.zoom().touchPinch_.scale, 1) << "the gesture goes on from the new step";
  EXPECT_DOUBLE_EQ(s.records().halfScreenWidthOfTime, kZoomW * 60 * 10 / (kZoomW / 12) * 0.5);
  // The slider (closed) follows: 10 minutes at a twelfth.
  EXPECT_NEAR(s.zoom().oldSliderValue, (kZoomW / 12 - kZoomW / 16) / (kZoomW / 32) + 2, 1e-9);
  EXPECT_FALSE(s.zoom().timeLineSlider_) << "a closed slider is not made for it";
  QTest::touchEvent(line, touch).release(0, {115, y}, line).release(1, {275, y}, line);
  EXPECT_EQ(pane_->gradutionState.load(), 10);
  EXPECT_DOUBLE_EQ(s.records().absDateFromXoffset(s.views().timeLineView->xOffset()),
                   at("10:00:00"))
      << "the fingers zoomed about the red line and did not pan it";
  delete touch;
}

// Ctrl+wheel is a whole pinch on a desktop; at the coarsest step a pinch
// in only puts the width back to an eighth, and the red line keeps its time.
TEST_F(SectionZoomTest, CtrlWheelPinchesAndSixtyPinchedInStaysAtAnEighth) {
  Screen &s = makeScreen({390, 844});
  s.drive().dateLabelString = "2024-03-10";
  s.drive().timeLabelString = "10:30:00";
  ctrlWheel(s, 8);  // 1.1⁸ ≈ 2.1: past a quarter
  EXPECT_EQ(pane_->gradutionState.load(), 10);
  EXPECT_DOUBLE_EQ(s.views().timeLineView->xOffset(),
                   s.records().xOffsetFromAbsDate(at("10:30:00")));
  EXPECT_EQ(ZQPublicUtil::getDateStringWithTimeStruct(pane_->sectionNowTime),
            ZQPublicUtil::getDateStringWithTimeStruct(section_playing_test::timeAt("10:30:00")));

  pane_->gradutionState = 60;
  s.views().timeLineView->setHalfHourWidth(60);
  ctrlWheel(s, -1);
  EXPECT_EQ(pane_->gradutionState.load(), 60);
  EXPECT_DOUBLE_EQ(s.views().timeLineView->halfHourWidth(), kZoomW * 0.125);
}

// The slider's bands: upwards the coarser graduation at up to twice an
// eighth, downwards the finer at down to half of it; 6 is 5 minutes at an
// eighth and down from there 5 minutes narrower.
TEST_F(SectionZoomTest, TheSliderMovesThroughTheBands) {
  Screen &s = makeScreen({390, 844});
  s.drive().dateLabelString = "2024-03-10";
  s.drive().timeLabelString = "10:30:00";
  QSlider *slider = openSlider(s);
  ASSERT_TRUE(slider);
  EXPECT_DOUBLE_EQ(s.zoom().oldSliderValue, 2) << "30 minutes at an eighth";
  struct Row {
    double to;
    int32_t state;
    double eighths;
  };
  const Row rows[] = {{1, 30, 0.75}, {3, 30, 1.5}, {1, 30, 0.75}, {6, 5, 1}, {5, 5, 0.75}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.to);
    slider->setValue(static_cast<int>(row.to * 100));
    EXPECT_EQ(pane_->gradutionState.load(), row.state);
    EXPECT_DOUBLE_EQ(s.views().timeLineView->halfHourWidth(), kZoomW / 8 * row.eighths);
    EXPECT_DOUBLE_EQ(s.zoom().oldSliderValue, row.to);
    EXPECT_DOUBLE_EQ(s.records().halfScreenWidthOfTime,
                     kZoomW * 60 * row.state / (kZoomW / 8 * row.eighths) * 0.5);
    EXPECT_DOUBLE_EQ(s.views().timeLineView->xOffset(),
                     s.records().xOffsetFromAbsDate(at("10:30:00")));
  }
  EXPECT_FALSE(s.fullScreen().hideViewTimer) << "upright, no countdown";
}

// The slider set from the graduation and the width a pinch left.
TEST_F(SectionZoomTest, TheSliderFollowsAPinch) {
  Screen &s = makeScreen({390, 844});
  const double W = kZoomW;
  struct Row {
    int32_t state;
    double width;
    std::optional<double> scale;
    double value;
  };
  const Row rows[] = {
      {5, W / 8, 2.0, 6},        {5, W / 16 * 1.5, 0.8, 5},
      {10, W / 8 * 1.5, 1.5, 5}, {10, W / 16, std::nullopt, 2},
      {30, W / 4, 2.0, 4},       {30, W / 8, std::nullopt, 2},
      {60, W / 8 * 1.5, 1.2, 1}, {60, W / 4, 0.9, 0},
      {15, W / 8, 2.0, 0},
  };
  for (bool open : {false, true}) {
    if (open) openSlider(s);
    for (const Row &row : rows) {
      SCOPED_TRACE(std::to_string(row.state) + " at " + std::to_string(row.width));
      pane_->gradutionState = row.state;
      s.views().timeLineView->setHalfHourWidth(row.width);
      ZQPinchGestureRecognizer pinch{row.scale.value_or(1), 2};
      s.zoom().updateTimelineSliderWithRecordingBean(pane_, row.scale ? &pinch : nullptr);
      EXPECT_NEAR(s.zoom().oldSliderValue, row.value, 1e-9);
      if (open) {
        EXPECT_NEAR(s.zoom().timeLineSlider_->value(), row.value * 100, 0.5);
      }
    }
    if (!open) {
      EXPECT_FALSE(s.zoom().timeLineSlider_);
    }
  }
}

// The slider's background grows upwards from its button, 137 points, and
// a tap beside it closes it again.
TEST_F(SectionZoomTest, TheSliderGrowsFromItsButtonAndATapBesideItClosesIt) {
  struct Row {
    QSize size;
    int side, dx;
  };
  for (const Row &row : {Row{{390, 844}, 30, 3}, Row{{844, 390}, 36, 0}}) {
    SCOPED_TRACE(row.side);
    Screen &s = makeScreen(row.size);
    const QRect button = s.zoom().sliderButton()->geometry();
    QSlider *slider = openSlider(s);
    ASSERT_TRUE(s.zoom().timeSliderBgView_);
    EXPECT_EQ(s.zoom().timeSliderBgView_->geometry(),
              QRect(button.x() + row.dx, button.y() - 137, row.side, row.side + 137));
    EXPECT_EQ(s.zoom().sliderImageView_->geometry(), s.zoom().timeSliderBgView_->rect());
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->isVisibleTo(&s));
    EXPECT_EQ(slider->parentWidget(), s.zoom().timeSliderBgView_);
    EXPECT_EQ(slider->size(), QSize(18, 100));
    EXPECT_NEAR(slider->geometry().center().x(), row.side * 0.5 + 1, 1);
    EXPECT_TRUE(s.zoom().sliderButton()->isChecked());
    EXPECT_TRUE(s.fullScreen().landBgViewShowed);
    ASSERT_TRUE(catcher(s));
    EXPECT_EQ(catcher(s)->geometry(), s.rect());

    QTest::mouseClick(catcher(s), Qt::LeftButton, {}, QPoint(40, 40));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.zoom().timeSliderBgView_);
    EXPECT_FALSE(s.zoom().timeLineSlider_);
    EXPECT_FALSE(catcher(s));
    EXPECT_FALSE(s.zoom().sliderButton()->isChecked());
    EXPECT_FALSE(s.fullScreen().landBgViewShowed);
  }
}

}  // namespace
