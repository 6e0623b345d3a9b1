// The segment overview on a navigation stack, over the screens' fake model
// (recordings 2024-03-10 09:00–10:30 and 10:40–12:00, the device's clock at
// 12:00:30) on a notched phone, opened at 10:00: the first range and its
// search, the picture pass as a stand-in player answers it, the levels,
// the count buttons, the hand-off, leaving, the frames and the strip.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/kit/ui/zq_base_navigation_button.h"
#include "app/kit/ui/zq_base_navigation_controller.h"
#include "app/kit/ui/zq_base_navigation_item_view.h"
#include "app/kit/ui/zq_storyboard.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_section_playing_test_support.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/system/qmtk_file_util.h"
#include "platform/ui/screen_metrics.h"

namespace {

using section_playing_test::at;
using section_playing_test::timeAt;
using Overview = ZQSectionRecordingViewController;

// Keeps just the time of day. The date is dropped, so two times a day apart come out equal, and
// tests that care about the day compare the model's query text or the button title instead.
std::string hms(const tagVEXTALTime &t) {
  char out[16];
  std::snprintf(out, sizeof out, "%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond);
  return out;
}

class SectionOverview : public section_playing_test::SectionPlayingTest {
 protected:
  // The base SetUp goes first because clock_ and pane_ are used right after it. The wall clock at
  // 12:00:30 is what makes 12:10:00 a future end in the strip test, and the frame list starts
  // empty so that positions in it belong to this overview.
  void SetUp() override {
    SectionPlayingTest::SetUp();
    clock_->setWall(at("12:00:30"));
    pane_->sectionRecordFrameImageList.removeAllObjects();
    // 1125 by 2436 pixels are the 375 by 812 of open() at three pixels to the point.
    platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  }
  // nav_ is a child of the window and goes with it, so the pointer is merely cleared. The window
  // is destroyed before the base TearDown, so that the screens are gone before the fakes they were
  // given.
  void TearDown() override {
    nav_ = nullptr;
    navWindow_.reset();
    zqkit::setKeyWindow(nullptr);
    SectionPlayingTest::TearDown();
  }

  // The overview pushed over a root screen, as the recordings screen opens
  // it, its first search done.
  Overview &open(QSize size = {375, 812}) {
    navWindow_ = std::make_unique<QWidget>();
    navWindow_->resize(size);
    zqkit::setKeyWindow(navWindow_.get());
    // Set before the controllers exist, so that the first layout already sees the orientation that
    // fits the window's size.
    platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf(size));
    auto *layout = new QVBoxLayout(navWindow_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    nav_ = new ZQBaseNavigationController(navWindow_.get());
    layout->addWidget(nav_);
    // A screen underneath gives the overview's back button somewhere to return to.
    nav_->pushViewController(new ZQStubViewController("root"), false);
    auto *overview = new Overview;
    // The model, the pane and the play time go in before the push. The title, for one, is read
    // from the pane once, while the views are made, and is not read again there.
    overview->setRecordModel(model_);
    overview->setRecordCellBean(pane_);
    overview->setPlaybackTime(timeAt("10:00:00"));
    overview->setBackRecordingBlock([this] { ++backs_; });
    nav_->pushViewController(overview, false);
    navWindow_->show();
    settle();
    return *overview;
  }
  // Qt events and main-queue blocks can post to each other, so the two are drained in turn. Five
  // rounds bound the work if something keeps posting. Work on other threads is not waited for, so
  // callers that need it loop around this.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::mainQueue()->drain();
    }
  }
  // The stand-in player: each picture asked for is written to Save and
  // the pass told, until the pass has finished; `noPicture` positions get
  // none. The test clock moves only after an answer, to wake the pass's
  // poll: moved while the pass thread is starved of CPU it would give up
  // on segments the player answered.
  void answerPictures(Overview &o, std::set<int32_t> noPicture = {}) {
    // Real time, because the loop itself moves the test clock. When the minute runs out the
    // function returns without failing, which is why tests that rely on the pictures assert
    // isEndSetProgress afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool answered = false;
    while (!o.isEndSetProgress.load() && std::chrono::steady_clock::now() < deadline) {
      if (pane_->hasSectionCopyYUV.load()) {
        const auto list = pane_->sectionRecordFrameImageList.snapshot();
        // The position is one in the frame list, which is in grid order and not in time order.
        // With four segments position 1 is the 10:00 one, and noPicture counts the same way.
        const int32_t p = pane_->sectionCopyIndex.load();
        ZQPlayDataBean &segment = *list.at(static_cast<size_t>(p));
        if (!noPicture.count(p)) {
          const std::string file =
              QMTKFileUtil::documentsPath() + "/Save/" +
              ZQPublicUtil::getDateStringWithTimeStruct(segment.sectionStartTime) + ".png";
          QImage picture(64, 36, QImage::Format_RGB32);
          picture.fill(Qt::darkCyan);
          picture.save(QString::fromStdString(file));
          segment.sectionPictureFile = file;
        }
        // Set with or without a picture, since it says that the request was answered. The segment
        // is filled in before the request flag drops, because the pass on its own thread may go on
        // as soon as it sees the flag fall.
        segment.hasCopyYUV = true;
        pane_->hasSectionCopyYUV = false;
        answered = true;
      }
      if (answered) seconds(0.1);
      // A short real sleep lets the pass thread run. Without it this loop would spin and compete
      // for the CPU.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      settle();
    }
  }
  // The order is the grid's, row by row, while time runs down the columns. For a 2 by 2 grid the
  // list therefore reads first, third, second, fourth.
  std::vector<std::string> starts(const Overview &o) const {
    std::vector<std::string> out;
    for (const auto &s : o.segments()) out.push_back(hms(s->sectionStartTime));
    return out;
  }
  ZQLiveCollectionViewCell *cell(Overview &o, int64_t item) {
    return o.collectionView->cellForItem(item);
  }

  std::unique_ptr<QWidget> navWindow_;
  // Owned by navWindow_ through the parent chain.
  ZQBaseNavigationController *nav_ = nullptr;
  int backs_ = 0;
};

TEST_F(SectionOverview, OpensOnTwoHoursAroundThePlayTimeAndPicturesThemInTimeOrder) {
  Overview &o = open();
  EXPECT_EQ(model_->asked("query"),
            std::vector<std::string>{"query 0 2024-03-10 09:00:00 2024-03-10 11:30:00"})
      << "one search, half an hour past the range";
  // Grid positions read row by row in time order.
  EXPECT_EQ(starts(o), (std::vector<std::string>{"09:00:00", "10:00:00", "09:30:00", "10:30:00"}))
      << "the recording that ends at 10:30 touches the last segment";
  // The segment keeps its full half hour, although the recordings have a gap from 10:30 to 10:40
  // inside it.
  EXPECT_EQ(hms(o.segments()[3]->sectionEndTime), "11:00:00");
  // The pane keeps the searched window, which ends at 11:30, and not the shown range, which ends
  // at 11:00.
  EXPECT_EQ(hms(pane_->sectionRecordStartTime), "09:00:00");
  EXPECT_EQ(hms(pane_->sectionRecordEndTime), "11:30:00");
  EXPECT_FALSE(o.sectionAgainButton->isEnabled()) << "no cut again while the pictures come";

  answerPictures(o);
  // The seeks go in time order although the segments are stored in grid order. The fifth is no
  // segment's start but the move to the range's end.
  EXPECT_EQ(model_->asked("seek"),
            (std::vector<std::string>{"seek 0 2024-3-10 09:00:00", "seek 0 2024-3-10 09:30:00",
                                      "seek 0 2024-3-10 10:00:00", "seek 0 2024-3-10 10:30:00",
                                      "seek 0 2024-3-10 11:00:00"}));
  ASSERT_TRUE(o.isEndSetProgress.load());
  EXPECT_EQ(o.levels.count(), 1u);
  for (int64_t item = 0; item < 4; ++item) {
    ZQLiveCollectionViewCell *c = cell(o, item);
    ASSERT_TRUE(c);
    // A cell with a picture has a pixmap and no cover. The test below checks the opposite state.
    EXPECT_FALSE(ZQLivePaneGrid::cellPictures(c).startLiveImage->pixmap().isNull()) << item;
    EXPECT_TRUE(c->coverView3->isHidden());
  }
  EXPECT_EQ(cell(o, 1)->infoLabel->text(), "2024/03/10 10:00:00");
  for (QPushButton *b :
       {o.sectionAgainButton, o.sectionPlayButton, o.sectionSaveButton, o.screenButton_9})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  // The title is read from the property because the visible text is rich text in a label. It shows
  // the range and leaves out the extra half hour of the search.
  EXPECT_EQ(o.timeSelectButton->property("title").toString().toStdString(),
            "2024/03/10 09:00 - 2024/03/10 11:00");
}

TEST_F(SectionOverview, SegmentsWithoutPicturesShowTheNoPictureCoverAndDisableTheButtons) {
  // Replaced before open(), which runs the search. The recording lies inside 10:00 to 10:30, which
  // is grid position 1, and the other three segments have none. The seek goes to 10:05, where the
  // recording starts, and not to the segment's start at 10:00.
  model_->deviceRecords = {recordings_view_test::segment(at("10:05:00"), at("10:20:00"))};
  Overview &o = open();
  answerPictures(o, {1});  // the one segment with recordings gets no picture either
  ASSERT_TRUE(o.isEndSetProgress.load());
  for (int64_t item : {0, 2, 3}) EXPECT_EQ(o.segments()[item]->lastSectionErrorCode, -1);
  ZQLiveCollectionViewCell *c = cell(o, 0);
  EXPECT_FALSE(c->coverView3->isHidden());
  EXPECT_EQ(c->errorLabel->text().toStdString(), "当前时间无画面");
  EXPECT_FALSE(o.sectionPlayButton->isEnabled());
  EXPECT_FALSE(o.sectionSaveButton->isEnabled());
  // Only the final move to the range's end besides the one segment's.
  EXPECT_EQ(model_->asked("seek"),
            (std::vector<std::string>{"seek 0 2024-3-10 10:05:00", "seek 0 2024-3-10 11:00:00"}));
}

TEST_F(SectionOverview, CutAgainBackAndCloseWalkTheLevelsToTheRememberedRows) {
  Overview &o = open();
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 2});  // 09:30–10:00
  o.onSectionAgainButtonClick(o.sectionAgainButton);
  EXPECT_FALSE(o.rightBarButton->isHidden());
  // Thirty minutes cut in four give 7.5 minutes each. In time order the starts are 09:30:00,
  // 09:37:30, 09:45:00 and 09:52:30, and the grid swaps the middle two.
  EXPECT_EQ(starts(o), (std::vector<std::string>{"09:30:00", "09:45:00", "09:37:30", "09:52:30"}));
  // A cut opens a level with a picture pass of its own, which is answered before the next cut.
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 3});
  o.onSectionAgainButtonClick(o.sectionAgainButton);
  answerPictures(o);
  // The count is the depth below the first level: 0 on opening and 2 after two cuts.
  EXPECT_EQ(o.sectionCount(), 2);
  EXPECT_EQ(starts(o).front(), "09:52:30");

  // Below the first level back drops one level and the screen stays. On the first level the same
  // button leaves it, as the leaving test shows.
  o.onLeftBarBackButtonClick(o.leftBarButton);
  EXPECT_EQ(o.sectionCount(), 1);
  EXPECT_EQ(o.currentSectionIndexPath.row, 3) << "the row selected there before the cut";
  EXPECT_FALSE(o.rightBarButton->isHidden());
  o.onRightBarButtonClick(o.rightBarButton);
  EXPECT_EQ(o.sectionCount(), 0);
  EXPECT_EQ(o.currentSectionIndexPath.row, 2);
  // The close button is there just while a deeper level is shown.
  EXPECT_TRUE(o.rightBarButton->isHidden());
  EXPECT_EQ(starts(o).front(), "09:00:00");
  EXPECT_EQ(nav_->topViewController(), &o);
}

TEST_F(SectionOverview, TheCountButtonsCutTheLevelAgainInPlace) {
  Overview &o = open();
  EXPECT_FALSE(o.screenButton_9->isEnabled()) << "not while the pictures come";
  answerPictures(o);
  o.onScreen4ButtonClick(o.screenButton_4);  // already 4: nothing
  EXPECT_EQ(o.segments().size(), 4u);
  o.onScreen9ButtonClick(o.screenButton_9);
  EXPECT_EQ(o.screenNumbersState, 9u);
  ASSERT_EQ(o.segments().size(), 9u);
  // Two hours are 7200 s, and a ninth of that is 800 s, or 13 min 20 s. Index 3 is the first cell
  // of the second row in a 3 by 3 grid, so it holds the second segment in time.
  EXPECT_EQ(starts(o)[3], "09:13:20") << "800 s segments, column by column";
  // The other count is disabled again because the new cut has started its own picture pass.
  EXPECT_FALSE(o.screenButton_4->isEnabled());
  answerPictures(o);
  EXPECT_EQ(o.levels.count(), 1u) << "the level is replaced, not added";
  EXPECT_TRUE(o.screenButton_9->isChecked());
}

TEST_F(SectionOverview, PlayHandsTheSelectedSegmentToSegmentPlaying) {
  Overview &o = open();
  answerPictures(o);
  o.didSelectedCellWithIndexPath({0, 3});  // 10:30–11:00
  o.onSectionPlayButtonClick(o.sectionPlayButton);
  auto *playing = dynamic_cast<ZQSectionRecordPlayingViewController *>(nav_->topViewController());
  ASSERT_TRUE(playing);
  // Compared as pointers: the player works on the overview's own segment.
  EXPECT_EQ(playing->playDataBean, o.segments()[3]);
  EXPECT_EQ(playing->recordCellBean, pane_);
  EXPECT_EQ(playing->recordModel, model_);
  EXPECT_EQ(playing->deviceInfoBean, device_);
  EXPECT_EQ(hms(pane_->sectionSelectTime), "10:30:00");
  // The whole level's recordings, clipped to it.
  const auto records = pane_->sectionVideoRecordList.snapshot();
  // The recordings run 09:00 to 10:30 and 10:40 to 12:00. The second is cut at the level's end, so
  // it stops at 11:00.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(hms(records[0]->startTime()), "09:00:00");
  EXPECT_EQ(hms(records[1]->stopTime()), "11:00:00");
}

TEST_F(SectionOverview, LeavingDeletesOnlyThePicturesItWrote) {
  const std::string save = QMTKFileUtil::documentsPath() + "/Save/";
  // Files that were in the folder before the overview opened. One shares the .png ending of the
  // written pictures, so a clean-up by extension would fail here.
  for (const char *name : {"mine.png", "snapshot.jpg"})
    QFile(QString::fromStdString(save + name)).open(QIODevice::WriteOnly);
  Overview &o = open();
  answerPictures(o);
  // The path is copied while the overview still holds its segments, since it is needed after the
  // screen has been left.
  const std::string written = o.segments()[0]->sectionPictureFile;
  ASSERT_TRUE(std::filesystem::exists(written));
  o.onLeftBarBackButtonClick(o.leftBarButton);
  settle();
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
  // The grid is nine tenths of the width: 375 * 0.9 = 337.5. The tolerance of 1 allows for
  // rounding to whole pixels.
  EXPECT_NEAR(o.collectionView->height(), 337.5, 1);
  // The bar reaches the bottom of the window: 721 + 91 = 812.
  EXPECT_EQ(o.bottomTabBar->geometry(), QRect(0, 721, 375, 91));
  EXPECT_EQ(o.timeBgView()->y(), 646);
  // Records 09:00 to 11:00 on a two-hour strip: the sliders at W/4 and 3W/4.
  EXPECT_DOUBLE_EQ(o.leftButton()->property("centreX").toDouble(), 375.0 / 4);
  EXPECT_DOUBLE_EQ(o.rightButton()->property("centreX").toDouble(), 375.0 * 3 / 4);
  // An eighth of the width. The two hours between the sliders are four such halves, 187.5, which
  // is the distance from W/4 to 3W/4.
  EXPECT_DOUBLE_EQ(o.recordFileView()->halfHourWidth(), 46.875);
}

TEST_F(SectionOverview, TheStripsOkRefusesAnEndAfterNowAndKeepsAnUnchangedRange) {
  Overview &o = open();
  answerPictures(o);
  o.recordFileViewTapState(o.recordFileView(), 3);
  EXPECT_FALSE(o.maskView()->isHidden());
  EXPECT_FALSE(o.bottomBgView()->isHidden());

  const tagVEXTALTime left = o.leftSliderTime;
  // Later than the wall clock's 12:00:30, so the range must be refused.
  o.rightSliderTime = timeAt("12:10:00");
  o.rightOKButtonClick(o.bottomOKButton());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"结束时间不能大于当前时间"});
  EXPECT_FALSE(o.maskView()->isHidden()) << "the adjustment stays open";

  // Both sliders go back to 09:00 and 11:00, the range already on show.
  o.leftSliderTime = left;
  o.rightSliderTime = timeAt("11:00:00");
  // Counted here so that the search made on opening does not enter the comparison.
  const size_t queries = model_->asked("query").size();
  o.rightOKButtonClick(o.bottomOKButton());
  EXPECT_TRUE(o.maskView()->isHidden());
  EXPECT_EQ(o.levels.count(), 1u);
  EXPECT_EQ(model_->asked("query").size(), queries) << "an unchanged range searches nothing";
}

TEST_F(SectionOverview, ARunOfStripPansSearchesOnceHalfASecondLater) {
  Overview &o = open();
  answerPictures(o);
  // The opening search is already in this count, so what follows measures the pans alone.
  const size_t queries = model_->asked("query").size();
  for (int i = 0; i < 10; ++i)
    o.recordFileView(o.recordFileView(), QPointF(40, 0), i == 0 ? 1 : i == 9 ? 3 : 2);
  // 0.4 s after the last pan is still inside the half second, so nothing may have been asked yet.
  // The 0.2 s further down carries the clock to 0.6 s, past it.
  seconds(0.4);
  settle();
  EXPECT_EQ(model_->asked("query").size(), queries);
  seconds(0.2);
  // The search runs on its own queue.
  for (int i = 0; i < 400 && model_->asked("query").size() == queries; ++i) {
    // Real waiting, at most 400 times 5 ms or about two seconds, because moving the test clock
    // does not hurry another thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    settle();
  }
  EXPECT_EQ(model_->asked("query").size(), queries + 1) << "the day before the searched window";
}

}  // namespace
