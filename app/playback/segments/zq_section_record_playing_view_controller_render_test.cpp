// The segment playing screen's render tick: the pane's status texts and
// its controls, the loading label, a busy pane and a picture without size,
// and the full-screen buttons for tall and wide pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <mutex>

#include "app/foundation/zq_notification_names.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace {

using RenderScreen = ZQSectionRecordPlayingViewController;

// Each test sets up state on the shared pane and channel, calls updateRecordPlayer() by hand and
// reads the result from the cell, the pane's flags or pictures_, which counts the image
// notifications. screen() has to come first: it gives the grid a size, reloads it so that cell()
// has an item to return, and marks the pane as having a recording. picture() then stands in for a
// decoded frame.
class SectionRender : public section_playing_test::SectionPlayingTest {
 protected:
  void SetUp() override {
    SectionPlayingTest::SetUp();
    // The shared instance points at a member of this fixture, so TearDown() sets it back to null
    // before channels_ is destroyed; a later test would otherwise reach a dead object.
    ZQChannelInfoManger::setShareInstance(&channels_);
    channel_->channelDetailInfo()->setStatusCode(1);  // online
    channels_.addChannelInfoList({channel_});
    images_ = platform::NotificationCenter::defaultCenter().addObserver(
        zqnotice::kImageNotification, [this](const platform::Notification &) { ++pictures_; });
  }
  void TearDown() override {
    // The observer's block captures this fixture, so it has to go before the fixture does.
    images_.remove();
    SectionPlayingTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
  }
  RenderScreen &screen(QSize size = {390, 844}) {
    // Without a layout a 390 wide screen gets a pane 390 * 9 / 10 = 351 high, in integer
    // arithmetic.
    RenderScreen &s = makeScreen(size);
    // The pane where the portrait layout puts it, if no layout did.
    if (s.views().collectionView->size().isEmpty())
      s.views().collectionView->setGeometry(0, 88, size.width(), size.width() * 9 / 10);
    s.views().collectionView->reloadData();
    pane_->isHasVideoFile = true;
    return s;
  }
  ZQLiveCollectionViewCell *cell(RenderScreen &s) {
    return s.views().collectionView->cellForItem(0);
  }
  // A grey picture of `w` × `h` in the pane's planes.
  void picture(int w, int h) {
    // The size and the flag change under the pane's lock, so that a tick sees them together. The
    // mutex is not recursive: a test must not hold it when it calls this.
    std::lock_guard<std::mutex> hold(pane_->lock);
    pane_->picWith = w;
    pane_->picHeight = h;
    pane_->hasVideoData = true;
  }

  ZQChannelInfoManger channels_;
  platform::ObserverToken images_;
  int pictures_ = 0;
};

TEST_F(SectionRender, TheTickShowsThePanesStatusAndTakesItsControlsAwayOnAnError) {
  struct Case {
    const char *what;
    std::function<void()> make;
    const char *label;
    bool controls;
  };
  // The rows share one screen and their order counts. asCloudDevice() is not undone by the loop,
  // so the LAN row has to come before the cloud one, and "playing again" runs on the cloud device
  // with the network back.
  const Case cases[] = {
      {"playing", [] {}, "", true},
      {"record query failed", [this] { channel_->previewInfoBean()->setLastRecordErrorCode(253); },
       "查询失败！", false},
      {"no recording at its time", [this] { pane_->isHasVideoFile = false; }, "该时间点没有录像",
       false},
      // A recorder on a LAN without a gateway plays on; a cloud one does not.
      {"no network, on the LAN",
       [] { platform::Reachability::setStatus(platform::kReachabilityNotReachable); }, "", true},
      {"no network, from the cloud",
       [this] {
         asCloudDevice(device_);
         platform::Reachability::setStatus(platform::kReachabilityNotReachable);
       },
       "用户不在线(101200)", false},
      {"playing again", [] {}, "", true},
  };
  RenderScreen &s = screen();
  for (const Case &c : cases) {
    // Network, error code and file flag go back to the playing state before each row, so that a
    // row's message comes from its own change and not from the row before.
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    channel_->previewInfoBean()->setLastRecordErrorCode(0);
    pane_->isHasVideoFile = true;
    c.make();
    s.render().updateRecordPlayer();
    ZQLiveCollectionViewCell *v = cell(s);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->errorLabel->text().toStdString(), c.label) << c.what;
    // The cover is expected exactly when there is a text: an empty label means no cover.
    EXPECT_EQ(!v->coverView3->isHidden(), *c.label != '\0') << c.what;
    EXPECT_EQ(pane_->isSectionEnable.load(), c.controls) << c.what;
    EXPECT_EQ(pane_->isSectionPlaying.load(), c.controls) << c.what;
  }

  // An offline channel: the mark speaks, and the controls stay off.
  channel_->channelDetailInfo()->setStatusCode(0);
  // The last row left Wi-Fi, no error and a recording, so the status code 0 alone keeps the
  // controls off here.
  s.render().updateRecordPlayer();
  EXPECT_FALSE(cell(s)->deviceOffLineLabel->isHidden());
  EXPECT_FALSE(pane_->isSectionEnable.load());
}

TEST_F(SectionRender, TheLoadingLabelClimbsByFivePastSixtyUpTo95) {
  RenderScreen &s = screen();
  // Set once; after that the ticks alone move it. The first shows 61 + 5 = 66 and the sixth 91,
  // where the next step would give 96 and is held at 95.
  channel_->previewInfoBean()->setRecordCurrentPercentage(61);
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    s.render().updateRecordPlayer();
    shown.push_back(cell(s)->percentageLable->text().toStdString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"解码中66%", "解码中71%", "解码中76%", "解码中81%",
                                             "解码中86%", "解码中91%", "解码中95%", "解码中95%"}));
}

TEST_F(SectionRender, ABusyPaneIsSkippedAndAPictureWithoutSizeIsOnlyAnnounced) {
  RenderScreen &s = screen();
  picture(64, 36);
  {
    // The test's own thread holds the lock during the tick, so a tick that waited for it would
    // hang here. The scope ends before the next tick, which finds the same picture still pending
    // and announces it.
    std::lock_guard<std::mutex> busy(pane_->lock);
    s.render().updateRecordPlayer();  // returns at once: the tick never waits
  }
  EXPECT_EQ(pictures_, 0);
  s.render().updateRecordPlayer();
  EXPECT_EQ(pictures_, 1);
  // Also raises hasVideoData again, so the tick has something new to look at even though the
  // height is 0.
  picture(64, 0);
  s.render().updateRecordPlayer();
  EXPECT_EQ(pictures_, 2) << "announced, though nothing was drawn";
}

TEST_F(SectionRender, ATallPictureOffersFullScreenAndAWideOneDoesNot) {
  struct Case {
    const char *what;
    int w, h;
    QSize size;
    bool cellButton, screenButton;
  } cases[] = {
      {"tall, portrait", 1080, 1920, {390, 844}, true, false},
      {"wide, portrait", 1920, 1080, {390, 844}, false, false},
      {"tall, landscape", 1080, 1920, {844, 390}, false, true},
  };
  for (const Case &c : cases) {
    // The orientation flag is global and outlives a row, so it is set from the row's size before
    // the screen is made: 844 by 390 is landscape.
    zqSetVideoLandScreen(c.size.width() > c.size.height());
    RenderScreen &s = screen(c.size);
    picture(c.w, c.h);
    s.render().updateRecordPlayer();
    // Both buttons are checked in each row, since a tall picture gets just one of them: the cell's
    // in portrait, the screen's own in landscape.
    EXPECT_EQ(!cell(s)->fullScreenButton->isHidden(), c.cellButton) << c.what;
    EXPECT_EQ(!s.fullScreen().fullScreenButton()->isHidden(), c.screenButton) << c.what;
  }
}

}  // namespace
