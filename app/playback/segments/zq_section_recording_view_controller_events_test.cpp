// The segment overview answering the window system: drags of the record
// strip and of its sliders, a long press on a slider, a two-finger pinch
// and Ctrl+wheel on the strip, the window turned to landscape and back,
// and the save button with the player's notice.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <memory>
#include <thread>

#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/widgets/zq_record_file_view.h"
#include "app/playback/segments/zq_section_recording_test_support.h"
#include "app/playback/segments/zq_section_time_select_view_controller.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

using section_overview_test::hms;
using Overview = ZQSectionRecordingViewController;
using SectionOverviewEvents = section_overview_test::OverviewTest;

double centreOf(QPushButton *slider) { return slider->property("centreX").toDouble(); }
QString imageOf(QPushButton *slider) { return slider->property("image.0").toString(); }

// A press on `slider` at its centre, held, the mouse then moved by `steps`
// points at a time, released where it stopped.
void dragSlider(QPushButton *slider, std::initializer_list<double> steps) {
  const double y = slider->height() / 2.0;
  double x = slider->width() / 2.0;
  time_line_test::mouse(slider, QEvent::MouseButtonPress, x, y);
  for (double step : steps) time_line_test::mouse(slider, QEvent::MouseMove, x += step, y);
  time_line_test::mouse(slider, QEvent::MouseButtonRelease, x, y);
}

TEST_F(SectionOverviewEvents, StripDragsMoveItWithTheFingerAndSearchOnceHalfASecondLater) {
  Overview &o = open();
  answerPictures(o);
  ZQRecordFileView *strip = o.strip().recordFileView();
  const double before = strip->xOffset();
  time_line_test::drag(strip, {100, 140, 180});
  EXPECT_DOUBLE_EQ(strip->xOffset(), before + 80) << "the strip follows the finger, once";
  // 38.4 s a point on the two-hour strip: 80 points earlier is 51:12 earlier.
  ASSERT_TRUE(o.strip().middleDate);
  EXPECT_EQ(hms(ZQPublicUtil::getGregorianTimeStructWithDate(*o.strip().middleDate)), "09:08:48");
  EXPECT_FALSE(o.strip().maskView()->isHidden()) << "a drag opens the adjustment";

  const size_t queries = model_->asked("query").size();
  for (int i = 0; i < 9; ++i) time_line_test::drag(strip, {100, 140, 180});
  seconds(0.4);
  settle();
  EXPECT_EQ(model_->asked("query").size(), queries);
  seconds(0.2);
  // The search runs on its own queue.
  for (int i = 0; i < 400 && model_->asked("query").size() == queries; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    settle();
  }
  EXPECT_EQ(model_->asked("query").size(), queries + 1) << "the day before the searched window";
}

TEST_F(SectionOverviewEvents, SliderDragsMoveTheirTimesAndStopTheSegmentsMinutesShort) {
  Overview &o = open();
  answerPictures(o);
  QPushButton *left = o.strip().leftButton();
  QPushButton *right = o.strip().rightButton();
  // 38.4 s a point: 40 points is 25:36.
  dragSlider(left, {10, 10, 20});
  EXPECT_DOUBLE_EQ(centreOf(left), 375.0 / 4 + 40);
  EXPECT_EQ(hms(o.strip().leftSliderTime), "09:25:36");
  EXPECT_EQ(imageOf(left), "split_timeline_sliders1") << "released";
  EXPECT_FALSE(o.strip().maskView()->isHidden());

  // Pushed into the other slider, a slider stops four minutes before it.
  dragSlider(left, {50, 50, 45, 10});
  EXPECT_EQ(hms(o.strip().leftSliderTime), "10:56:00");
  EXPECT_EQ(hms(o.strip().rightSliderTime), "11:00:00");
  dragSlider(right, {-100, -100});
  EXPECT_EQ(hms(o.strip().rightSliderTime), "11:00:00") << "the right one cannot pass it either";
  dragSlider(right, {30});
  EXPECT_EQ(hms(o.strip().rightSliderTime), "11:19:12");
  EXPECT_EQ(hms(o.strip().leftSliderTime), "10:56:00");
}

TEST_F(SectionOverviewEvents, ALongPressOnASliderEnlargesItUntilReleased) {
  Overview &o = open();
  answerPictures(o);
  QPushButton *right = o.strip().rightButton();
  const QPointF at(right->width() / 2.0, right->height() / 2.0);
  time_line_test::mouse(right, QEvent::MouseButtonPress, at.x(), at.y());
  EXPECT_EQ(imageOf(right), "split_timeline_sliders1") << "not yet a long press";
  QTest::qWait(700);
  EXPECT_EQ(imageOf(right), "split_timeline_sliders2");
  EXPECT_NEAR(o.strip().rightLineImageView()->geometry().center().x(), 375.0 * 3 / 4, 1)
      << "its line shown under it";
  EXPECT_FALSE(o.strip().maskView()->isHidden());
  time_line_test::mouse(right, QEvent::MouseButtonRelease, at.x(), at.y());
  EXPECT_EQ(imageOf(right), "split_timeline_sliders1");
  EXPECT_EQ(hms(o.strip().rightSliderTime), "11:00:00") << "a press alone moves nothing";
}

TEST_F(SectionOverviewEvents, TwoFingerPinchesAndCtrlWheelStepTheStripsScale) {
  Overview &o = open();
  answerPictures(o);
  ZQRecordFileView *strip = o.strip().recordFileView();
  ASSERT_EQ(strip->gradutionState, 30);
  // Deleting the device takes it off the window system's list again.
  const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
  QPointingDevice *touch = device.get();
  const int y = strip->height() / 2;
  // The first move of two fingers starts the pinch at scale 1. Fingers
  // from 60 to 160 points apart pass twice the standard width: five
  // minutes a graduation, the width back to standard.
  QTest::touchEvent(strip, touch).press(0, {150, y}, strip).press(1, {200, y}, strip);
  for (int d : {30, 50, 80})
    QTest::touchEvent(strip, touch).move(0, {175 - d, y}, strip).move(1, {175 + d, y}, strip);
  QTest::touchEvent(strip, touch).release(0, {95, y}, strip).release(1, {255, y}, strip);
  settle();
  EXPECT_EQ(strip->gradutionState, 5);
  EXPECT_DOUBLE_EQ(strip->halfHourWidth(), 46.875);

  // Fingers closing from 140 to 60 points apart, under half: thirty minutes.
  QTest::touchEvent(strip, touch).press(0, {100, y}, strip).press(1, {250, y}, strip);
  for (int d : {70, 50, 30})
    QTest::touchEvent(strip, touch).move(0, {175 - d, y}, strip).move(1, {175 + d, y}, strip);
  QTest::touchEvent(strip, touch).release(0, {145, y}, strip).release(1, {205, y}, strip);
  settle();
  EXPECT_EQ(strip->gradutionState, 30);

  // Ctrl+wheel: four notches out reach under half, an hour a graduation.
  const QPointF centre(strip->width() / 2.0, y);
  QWheelEvent wheel(centre, strip->mapToGlobal(centre), {}, QPoint(0, -480), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(strip, &wheel);
  EXPECT_EQ(strip->gradutionState, 60);
  EXPECT_FALSE(o.strip().maskView()->isHidden()) << "a pinch opens the adjustment";
}

TEST_F(SectionOverviewEvents, AWindowTurnedToLandscapeHidesTheBarsAfterFiveSecondsAndBack) {
  Overview &o = open();
  answerPictures(o);
  navWindow_->resize(812, 375);
  platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf({812, 375}));
  settle();
  EXPECT_TRUE(o.layout().isLandScreen);
  EXPECT_TRUE(o.layout().statusBarHidden);
  EXPECT_FALSE(o.headView->isHidden());
  EXPECT_GT(o.collectionView->width(), o.collectionView->height()) << "the grid turned with it";
  seconds(4.9);
  EXPECT_FALSE(o.tabBar().bottomTabBar->isHidden());
  seconds(0.2);
  EXPECT_TRUE(o.headView->isHidden());
  EXPECT_TRUE(o.tabBar().bottomTabBar->isHidden());
  EXPECT_TRUE(o.strip().timeBgView()->isHidden());

  navWindow_->resize(375, 812);
  platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf({375, 812}));
  settle();
  EXPECT_FALSE(o.layout().isLandScreen);
  EXPECT_FALSE(o.layout().statusBarHidden);
  EXPECT_FALSE(o.headView->isHidden());
  EXPECT_EQ(o.headView->geometry(), QRect(0, 0, 375, 88));
  EXPECT_EQ(o.tabBar().bottomTabBar->geometry(), QRect(0, 721, 375, 91));
  seconds(6);
  EXPECT_FALSE(o.tabBar().bottomTabBar->isHidden()) << "portrait keeps its bars";
}

// The bars' countdown and the range chooser's answer hold the overview's
// panels weakly: after the overview goes, the late fire and the late
// answer reach nothing.
TEST_F(SectionOverviewEvents, TheCountdownAndTheChoosersAnswerEndWithTheOverview) {
  Overview &o = open({812, 375});
  answerPictures(o);
  const std::shared_ptr<platform::Timer> timer = o.tabBar().hideBottomTabBarTimer;
  ASSERT_TRUE(timer);
  EXPECT_TRUE(timer->isValid());
  o.range().timeSelectButton->click();
  settle();
  auto *chooser = dynamic_cast<ZQSectionTimeSelectViewController *>(nav_->topViewController());
  ASSERT_TRUE(chooser);
  const auto answer = chooser->timeBlock;
  ASSERT_TRUE(answer);
  nav_ = nullptr;
  navWindow_.reset();
  EXPECT_FALSE(timer->isValid());
  timer->fire();
  answer("2024-05-06 08:00:00", "2024-05-06 09:00:00");
  settle();
}

TEST_F(SectionOverviewEvents, SaveWritesTheSelectedSegmentsPictureAndTheNoticeShowsTheToast) {
  Overview &o = open();
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 1});
  ZQPlayDataBean &segment = *o.cut().segments()[1];
  {
    std::lock_guard<std::mutex> hold(segment.lock);
    const int w = 64, h = 36;
    std::fill_n(segment.pucDataY(), w * h, 120);
    std::fill_n(segment.pucDataU(), w * h / 4, 90);
    std::fill_n(segment.pucDataV(), w * h / 4, 160);
    segment.picWith = w;
    segment.picHeight = h;
  }
  const QDir save(QString::fromStdString(QMTKFileUtil::documentsPath() + "/Save"));
  const auto jpegs = [&] { return save.entryList({"*.jpg"}, QDir::Files).size(); };
  const qsizetype before = jpegs();
  ASSERT_TRUE(o.tabBar().sectionSaveButton->isEnabled());
  QTest::mouseClick(o.tabBar().sectionSaveButton, Qt::LeftButton);
  EXPECT_EQ(jpegs(), before + 1);
  EXPECT_DOUBLE_EQ(o.toastView()->alpha(), 0) << "shown on the notice, not before";
  settle();
  EXPECT_DOUBLE_EQ(o.toastView()->alpha(), 1);
  EXPECT_TRUE(o.toastView()->isPicture);
}

}  // namespace
