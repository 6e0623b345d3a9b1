// The segment overview on a navigation stack, over the screens' fake model
// (recordings 2024-03-10 09:00–10:30 and 10:40–12:00, the device's clock at
// 12:00:30) on a notched phone, opened at 10:00: the first range and its
// search, the picture pass as a stand-in player answers it, the levels,
// the count buttons, the hand-off, leaving, the frames and the strip's OK.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/segments/zq_section_recording_test_support.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/widgets/zq_time_line_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/ui/screen_metrics.h"

namespace {

using section_overview_test::at;
using section_overview_test::hms;
using section_playing_test::at;
using section_playing_test::timeAt;
using Overview = ZQSectionRecordingViewController;
using SectionOverview = section_overview_test::OverviewTest;

TEST_F(SectionOverview, OpensOnTwoHoursAroundThePlayTimeAndPicturesThemInTimeOrder) {
  Overview &o = open();
  // Opened at 10:00, the range reaches an hour either way, 09:00 to 11:00; the search runs on to
  // 11:30.
  EXPECT_EQ(model_->asked("query"),
            std::vector<std::string>{"query 0 2024-03-10 09:00:00 2024-03-10 11:30:00"})
      << "one search, half an hour past the range";
  // Grid positions read row by row in time order.
  EXPECT_EQ(starts(o), (std::vector<std::string>{"09:00:00", "10:00:00", "09:30:00", "10:30:00"}))
      << "the recording that ends at 10:30 touches the last segment";
  // Two hours cut in four gives half-hour segments, so the last one, 10:30 to 11:00, ends with the
  // range.
  EXPECT_EQ(hms(o.cut().segments()[3]->sectionEndTime), "11:00:00");
  EXPECT_EQ(hms(pane_->sectionRecordStartTime), "09:00:00");
  // The pane carries the end of the search, 11:30, not the end of the range.
  EXPECT_EQ(hms(pane_->sectionRecordEndTime), "11:30:00");
  EXPECT_FALSE(o.tabBar().sectionAgainButton->isEnabled())
      << "no cut again while the pictures come";

  answerPictures(o);
  // The pass goes by time, not by grid position: it visits positions 0, 2, 1 and 3. The fifth
  // move, to 11:00, is the range's end and belongs to no segment.
  EXPECT_EQ(model_->asked("seek"),
            (std::vector<std::string>{"seek 0 2024-3-10 09:00:00", "seek 0 2024-3-10 09:30:00",
                                      "seek 0 2024-3-10 10:00:00", "seek 0 2024-3-10 10:30:00",
                                      "seek 0 2024-3-10 11:00:00"}));
  ASSERT_TRUE(o.cut().isEndSetProgress.load());
  // The finished first cut counts as one level, although sectionCount() is 0 there.
  EXPECT_EQ(o.cut().levels.count(), 1u);
  for (int64_t item = 0; item < 4; ++item) {
    ZQLiveCollectionViewCell *c = cell(o, item);
    ASSERT_TRUE(c);
    EXPECT_FALSE(ZQLivePaneGrid::cellPictures(c).startLiveImage->pixmap().isNull()) << item;
    EXPECT_TRUE(c->coverView3->isHidden());
  }
  // Position 1 is the top right cell. It shows 10:00 and not 09:30 because time runs down the
  // columns.
  EXPECT_EQ(cell(o, 1)->infoLabel->text(), "2024/03/10 10:00:00");
  for (QPushButton *b : {o.tabBar().sectionAgainButton, o.tabBar().sectionPlayButton,
                         o.tabBar().sectionSaveButton, o.count().screenButton_9})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(o.range().timeSelectButton->property("title").toString().toStdString(),
            "2024/03/10 09:00 - 2024/03/10 11:00");
}

TEST_F(SectionOverview, SegmentsWithoutPicturesShowTheNoPictureCoverAndDisableTheButtons) {
  // The one recording lies inside 10:00 to 10:30, which is grid position 1; the other three
  // segments have nothing to seek to.
  model_->deviceRecords = {recordings_view_test::segment(at("10:05:00"), at("10:20:00"))};
  Overview &o = open();
  answerPictures(o, {1});  // the one segment with recordings gets no picture either
  ASSERT_TRUE(o.cut().isEndSetProgress.load());
  // These three are marked with -1 without the player being asked, as the list of seeks below
  // confirms.
  for (int64_t item : {0, 2, 3}) EXPECT_EQ(o.cut().segments()[item]->lastSectionErrorCode, -1);
  ZQLiveCollectionViewCell *c = cell(o, 0);
  EXPECT_FALSE(c->coverView3->isHidden());
  EXPECT_EQ(c->errorLabel->text().toStdString(), "当前时间无画面");
  // No segment got a picture, so the buttons stay disabled even though the pass has ended.
  EXPECT_FALSE(o.tabBar().sectionPlayButton->isEnabled());
  EXPECT_FALSE(o.tabBar().sectionSaveButton->isEnabled());
  // Only the final move to the range's end besides the one segment's.
  EXPECT_EQ(model_->asked("seek"),
            (std::vector<std::string>{"seek 0 2024-3-10 10:05:00", "seek 0 2024-3-10 11:00:00"}));
}

TEST_F(SectionOverview, CutAgainBackAndCloseWalkTheLevelsToTheRememberedRows) {
  Overview &o = open();
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 2});  // 09:30–10:00
  o.levels().onSectionAgainButtonClick(o.tabBar().sectionAgainButton);
  EXPECT_FALSE(o.rightBarButton->isHidden());
  // Half an hour in four is 7:30 a segment: 09:30, 09:37:30, 09:45 and 09:52:30, listed by grid
  // position and so with 09:45 second.
  EXPECT_EQ(starts(o), (std::vector<std::string>{"09:30:00", "09:45:00", "09:37:30", "09:52:30"}));
  // The pass has to end before the next selection, since a row chosen while it runs is not
  // remembered for the way back.
  answerPictures(o);
  // Position 3 is 09:52:30, which becomes the start of the third level.
  o.didSelectedCellWithIndexPath({0, 3});
  o.levels().onSectionAgainButtonClick(o.tabBar().sectionAgainButton);
  answerPictures(o);
  // Counts the cuts made below the first level, so two cuts give 2.
  EXPECT_EQ(o.cut().sectionCount(), 2);
  EXPECT_EQ(starts(o).front(), "09:52:30");

  o.onLeftBarBackButtonClick(o.leftBarButton);
  EXPECT_EQ(o.cut().sectionCount(), 1);
  EXPECT_EQ(o.cut().currentSectionIndexPath.row, 3) << "the row selected there before the cut";
  EXPECT_FALSE(o.rightBarButton->isHidden());
  // One level down, close and back lead to the same place; here it is close that restores row 2,
  // the row chosen before the first cut.
  o.onRightBarButtonClick(o.rightBarButton);
  EXPECT_EQ(o.cut().sectionCount(), 0);
  EXPECT_EQ(o.cut().currentSectionIndexPath.row, 2);
  EXPECT_TRUE(o.rightBarButton->isHidden());
  EXPECT_EQ(starts(o).front(), "09:00:00");
  // Walking the levels has popped nothing.
  EXPECT_EQ(nav_->topViewController(), &o);
}

TEST_F(SectionOverview, TheCountButtonsCutTheLevelAgainInPlace) {
  Overview &o = open();
  EXPECT_FALSE(o.count().screenButton_9->isEnabled()) << "not while the pictures come";
  answerPictures(o);
  o.count().onScreen4ButtonClick(o.count().screenButton_4);  // already 4: nothing
  EXPECT_EQ(o.cut().segments().size(), 4u);
  o.count().onScreen9ButtonClick(o.count().screenButton_9);
  EXPECT_EQ(o.cut().screenNumbersState, 9u);
  ASSERT_EQ(o.cut().segments().size(), 9u);
  // 7200 s over nine segments is 800 s, or 13:20. Position 3 begins the second row of a three by
  // three grid, so it holds the second segment in time, 09:13:20.
  EXPECT_EQ(starts(o)[3], "09:13:20") << "800 s segments, column by column";
  // The new cut starts its own picture pass, which disables the count buttons again until it is
  // answered.
  EXPECT_FALSE(o.count().screenButton_4->isEnabled());
  answerPictures(o);
  EXPECT_EQ(o.cut().levels.count(), 1u) << "the level is replaced, not added";
  EXPECT_TRUE(o.count().screenButton_9->isChecked());
}

TEST_F(SectionOverview, PlayHandsTheSelectedSegmentToSegmentPlaying) {
  Overview &o = open();
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 3});  // 10:30–11:00
  o.hosts().onSectionPlayButtonClick(o.tabBar().sectionPlayButton);
  auto *playing = dynamic_cast<ZQSectionRecordPlayingViewController *>(nav_->topViewController());
  ASSERT_TRUE(playing);
  // Compares pointers: the playing screen works on the overview's own segment, not on a copy.
  EXPECT_EQ(playing->entries().playDataBean, o.cut().segments()[3]);
  EXPECT_EQ(playing->entries().recordCellBean, pane_);
  EXPECT_EQ(playing->entries().recordModel, model_);
  EXPECT_EQ(playing->entries().deviceInfoBean, device_);
  EXPECT_EQ(hms(pane_->sectionSelectTime), "10:30:00");
  // The whole level's recordings, clipped to it.
  const auto records = pane_->sectionVideoRecordList.snapshot();
  // Both recordings are handed over although the first, 09:00 to 10:30, ends where the selected
  // segment starts. The second runs to 12:00 and is cut off at the level's end, 11:00.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(hms(records[0]->startTime()), "09:00:00");
  EXPECT_EQ(hms(records[1]->stopTime()), "11:00:00");
}

TEST_F(SectionOverview, LeavingDeletesOnlyThePicturesItWrote) {
  const std::string save = QMTKFileUtil::documentsPath() + "/Save/";
  // Two files the overview did not write, in place before it opens, to show that leaving spares
  // them.
  for (const char *name : {"mine.png", "snapshot.jpg"})
    QFile(QString::fromStdString(save + name)).open(QIODevice::WriteOnly);
  Overview &o = open();
  answerPictures(o);
  // The path is copied now because leaving clears the levels.
  const std::string written = o.cut().segments()[0]->sectionPictureFile;
  ASSERT_TRUE(std::filesystem::exists(written));
  o.onLeftBarBackButtonClick(o.leftBarButton);
  settle();
  // Back and the disappearance that follows the pop both ask to leave, yet the callback has run
  // once.
  EXPECT_EQ(backs_, 1);
  EXPECT_EQ(nav_->topViewController()->objectName(), "root");
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_TRUE(std::filesystem::exists(save + "mine.png"));
  EXPECT_TRUE(std::filesystem::exists(save + "snapshot.jpg"));
  EXPECT_EQ(pane_->sectionRecordFrameImageList.count(), 0u);
}

TEST_F(SectionOverview, FramesOnANotchedPhoneAndTheSlidersOnTheRange) {
  Overview &o = open();
  EXPECT_EQ(o.headView->geometry(), QRect(0, 0, 375, 88));
  EXPECT_EQ(o.collectionView->geometry().top(), 88);
  // Widget heights are whole numbers, so 337.5 can be met only to within a point.
  EXPECT_NEAR(o.collectionView->height(), 337.5, 1);
  // 721 and 91 add up to 812, the height of the screen: the bar reaches the bottom edge.
  EXPECT_EQ(o.tabBar().bottomTabBar->geometry(), QRect(0, 721, 375, 91));
  EXPECT_EQ(o.strip().timeBgView()->y(), 646);
  // Records 09:00 to 11:00 on a two-hour strip: the sliders at W/4 and 3W/4.
  EXPECT_DOUBLE_EQ(o.strip().leftButton()->property("centreX").toDouble(), 375.0 / 4);
  EXPECT_DOUBLE_EQ(o.strip().rightButton()->property("centreX").toDouble(), 375.0 * 3 / 4);
  // The sliders are 187.5 points apart for two hours, which is four half hours of 46.875 points.
  EXPECT_DOUBLE_EQ(o.strip().recordFileView()->halfHourWidth(), 46.875);
}

TEST_F(SectionOverview, TheStripsOkRefusesAnEndAfterNowAndKeepsAnUnchangedRange) {
  Overview &o = open();
  answerPictures(o);
  time_line_test::drag(o.strip().recordFileView(), {100});  // a tap
  EXPECT_FALSE(o.strip().maskView()->isHidden());
  EXPECT_FALSE(o.strip().bottomBgView()->isHidden());

  const tagVEXTALTime left = o.strip().leftSliderTime;
  // The time is set directly, without a drag. The device's clock stands at 12:00:30, so 12:10 lies
  // in the future.
  o.strip().rightSliderTime = timeAt("12:10:00");
  o.strip().rightOKButtonClick(o.strip().bottomOKButton());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"结束时间不能大于当前时间"});
  EXPECT_FALSE(o.strip().maskView()->isHidden()) << "the adjustment stays open";

  // Both sliders are put back to the range already cut, 09:00 to 11:00, so the second OK has
  // nothing to change.
  o.strip().leftSliderTime = left;
  o.strip().rightSliderTime = timeAt("11:00:00");
  const size_t queries = model_->asked("query").size();
  o.strip().rightOKButtonClick(o.strip().bottomOKButton());
  // Accepted this time: the adjustment closes, while the level and the number of searches stay as
  // they were.
  EXPECT_TRUE(o.strip().maskView()->isHidden());
  EXPECT_EQ(o.cut().levels.count(), 1u);
  EXPECT_EQ(model_->asked("query").size(), queries) << "an unchanged range searches nothing";
}

}  // namespace
