// The time-line frame and the zoom button offscreen: the line, the middle
// line and the labels either side of it; the pinch reaching the delegate;
// the button's looks and its slider's background and scale in both
// layouts, the slider where it is made and its every move reported.
#include "app/playback/screens/zq_time_bg_view.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <vector>

#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_bars_test_support.h"
#include "app/playback/widgets/zq_time_line_view.h"

namespace {

using record_bars_test::RecordBarsTest;

using TimeBgViewTest = RecordBarsTest;

TEST_F(TimeBgViewTest, TheLineTheMiddleLineAndTheLabels) {
  ZQTimeBgView frame(tools(), &screen(record_bars_test::kPlainLandscape));
  frame.resize(375, 50);
  frame.addView();
  frame.addDateLabe();
  EXPECT_EQ(frame.timeLineView->geometry(), QRect(0, 0, 375, 50));
  EXPECT_FALSE(frame.timeLineView->isSectionPlay);
  // 187.5, 89.5 and 196.5 points, to whole pixels.
  EXPECT_EQ(frame.middleLineView->geometry(), QRect(188, 0, 1, 50));
  EXPECT_EQ(zq_live_layout::viewColor(frame.middleLineView), QColor("#f52121"));
  QLabel *date = set().dateLabel(), *time = set().timeLabel();
  EXPECT_EQ(date->parentWidget(), &frame);
  EXPECT_EQ(date->geometry(), QRect(90, 5, 90, 14));
  EXPECT_EQ(time->geometry(), QRect(197, 5, 90, 14));
  EXPECT_TRUE(date->alignment() & Qt::AlignRight);
  EXPECT_TRUE(time->alignment() & Qt::AlignLeft);
  EXPECT_EQ(time->x() - (date->x() + date->width()), 17);
  // The middle line over the line, the labels over both.
  const QList<QObject *> order = frame.children();
  EXPECT_LT(order.indexOf(frame.timeLineView), order.indexOf(frame.middleLineView));
  EXPECT_LT(order.indexOf(frame.middleLineView), order.indexOf(date));
}

TEST_F(TimeBgViewTest, APinchGoesToTheDelegate) {
  struct Recorder : ZQTimeBgViewDelegate {
    std::vector<int> states;
    void handlePinchAction(ZQPinchGestureRecognizer &g) override { states.push_back(g.state); }
  } recorder;
  ZQTimeBgView frame(tools(), &screen(record_bars_test::kPlainPortrait));
  frame.resize(375, 50);
  ZQPinchGestureRecognizer pinch{1.5, 1};
  frame.handlePinch(pinch);
  EXPECT_TRUE(recorder.states.empty()) << "no delegate";
  frame.delegate = &recorder;
  frame.handlePinch(pinch);
  QWheelEvent wheel(QPointF(100, 25), frame.mapToGlobal(QPointF(100, 25)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&frame, &wheel);
  EXPECT_EQ(recorder.states, (std::vector<int>{1, 1, 2, 3}));
}

TEST_F(TimeBgViewTest, TheZoomButtonsLooksAndItsSliderBackground) {
  QWidget &window = screen(record_bars_test::kNotchedPortrait);
  ZQPinchButton button(&window);
  button.setGeometry(300, 700, 36, 36);
  button.updateFrameWith(true);
  QWidget *column = button.timeSliderBgView();
  EXPECT_EQ(column->geometry(), QRect(300, 700, 36, 36));
  EXPECT_EQ(button.sliderImageView()->property("image").toString(),
            "playback_cross_timeline_zoom_axis");
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Normal),
            "playback_cross_timeline_zoom_normal");
  button.updateFrameWith(false);
  EXPECT_EQ(column->geometry(), QRect(303, 700, 30, 30));
  EXPECT_EQ(button.sliderImageView()->geometry(), QRect(0, 0, 30, 30));
  EXPECT_EQ(button.sliderImageView()->property("image").toString(), "playback_timeline_zoom_axis3");
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Normal), "playback_timeline_zoom_normal");
  EXPECT_EQ(zqLiveButtonImage(&button, ZQControlState::Selected),
            "playback_timeline_zoom_selected");
  EXPECT_EQ(column->property("cornerRadius").toDouble(), 15);
}

TEST_F(TimeBgViewTest, TheSliderWhereItIsMadeAndItsMoves) {
  struct Recorder : ZQPinchButtonDelegate {
    int taps = 0;
    std::vector<int> values;
    void pinchButtonOnClick() override { ++taps; }
    void timeLineSliderValueChanged(QSlider *slider) override { values.push_back(slider->value()); }
  } recorder;
  QWidget &window = screen(record_bars_test::kNotchedPortrait);
  ZQPinchButton button(&window);
  button.setGeometry(300, 700, 36, 36);
  button.delegate = &recorder;
  // Read before any background: centred on (1, -10).
  QSlider *slider = button.timeLineSlider();
  EXPECT_FALSE(button.hasTimeSliderBgView());
  EXPECT_EQ(QRectF(slider->geometry()).center(), QPointF(1, -10));
  EXPECT_EQ(slider->size(), QSize(18, 100));
  EXPECT_EQ(slider->orientation(), Qt::Vertical);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 6);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(slider->property("thumbImage").toString(), "playback_timeline_zoom_handle");
  // Every step of a drag, to both ends.
  for (int v : {2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}) slider->setSliderPosition(v);
  EXPECT_EQ(recorder.values, (std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}));
  button.click();
  EXPECT_EQ(recorder.taps, 1);
  EXPECT_FALSE(button.isChecked()) << "selected or not is the owner's to say";
  button.resetSliderViews();
  EXPECT_FALSE(button.hasTimeLineSlider());
}

}  // namespace
