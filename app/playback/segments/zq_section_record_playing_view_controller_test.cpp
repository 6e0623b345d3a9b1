// The segment playing screen's set-up: its state, the fisheye flag it takes over, the first layout
// from the status bar, its lazily made views, the network change, and its
// going.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/foundation/zq_notification_names.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/recordings/recordings_screens.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/ui/registry.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"

namespace {

using platform::ui::Orientation;
using section_playing_test::SectionPlayingTest;
using section_playing_test::timeAt;

// Shared fixture plus a log capture. GoogleTest builds a new fixture object for each test, so
// lines_ starts empty every time, while the logger's sink belongs to the whole process and has to
// be put back by hand.
class SectionPlayingSetUp : public SectionPlayingTest {
 protected:
  // The sink set by captureLog holds a pointer to this fixture. It is replaced before the base
  // teardown, since a line logged later would otherwise be pushed into a destroyed lines_.
  void TearDown() override {
    platform::Logger::setSink({});
    SectionPlayingTest::TearDown();
  }
  // The info lines written since the sink was set.
  void captureLog() {
    // Other levels are dropped here, so a count of lines speaks of Info lines alone.
    platform::Logger::setSink([this](platform::LogLevel level, const std::string &line) {
      if (level == platform::LogLevel::Info) lines_.push_back(line);
    });
  }
  // The size check has to come first: the sizes are unsigned, so for a line shorter than the tail
  // the subtraction would wrap to a huge offset and compare would throw. The matches are copies
  // and outlive a later clear of lines_.
  std::vector<std::string> linesEndingIn(const std::string &tail) const {
    std::vector<std::string> out;
    for (const std::string &line : lines_)
      if (line.size() >= tail.size() &&
          line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        out.push_back(line);
    return out;
  }
  std::vector<std::string> lines_;
};

TEST_F(SectionPlayingSetUp, StartsWithItsStateAndTheChannelAsTitle) {
  // The empty name shows that the title takes the channel's name as it is, with no substitute
  // text.
  for (const char *name : {"CH 1", ""}) {
    SCOPED_TRACE(name);
    channel_->channelDetailInfo()->setChannelName(name);
    Screen &s = makeScreen();
    EXPECT_EQ(s.views().titleLabel->text(), name);
    EXPECT_EQ(s.render().displayData.size(), Screen::kDisplayBytes);
    EXPECT_EQ(s.pictures().snapDisplayData.size(), Screen::kDisplayBytes);
    EXPECT_EQ(s.render().displayData[Screen::kDisplayBytes - 1], 0);
    EXPECT_EQ(s.records().halfScreenWidthOfTime, 7200.0);
    EXPECT_FALSE(s.drive().pauseTime);
    // Joined with ||, so one raised flag fails the check, though the failure does not say which.
    EXPECT_FALSE(s.stream().isChangingStream || s.drive().isDragMargin ||
                 s.controls().isPausePlaying || s.controls().isStopStream ||
                 s.sound().isCallPhone || s.render().isCorridorModel);
    EXPECT_FALSE(zqVideoFullScreen());
    EXPECT_EQ(s.sound().liveController, &zqLiveTalkManager())
        << "two-way audio is the talk manager's";
  }
}

// Whatever screen it came from, it starts outside fisheye mode and keeps
// the flag for the way back.
TEST_F(SectionPlayingSetUp, TakesOverTheFishEyeFlag) {
  // Both values are needed: true proves that the shared flag is cleared, false that the screen
  // keeps a copy and does not simply set its own to true. The flag is set before the screen is
  // made because the making takes it over.
  for (bool before : {true, false}) {
    SCOPED_TRACE(before);
    zqSetVideoFishEyeMode(before);
    Screen &s = makeScreen();
    EXPECT_FALSE(zqVideoFishEyeMode());
    EXPECT_EQ(s.controls().recordFishEyeModel, before);
  }
}

// The rows with a known orientation start from the opposite flag, so a right result must come from
// the layout: portrait begins with true and has to end at false. The unknown rows start from each
// value and must leave it alone. Their sizes are landscape and portrait, which shows that size
// alone triggers no layout.
TEST_F(SectionPlayingSetUp, TheStatusBarPicksTheFirstLayout) {
  struct Row {
    const char *what;
    std::optional<Orientation> orientation;
    QSize size;
    bool landBefore;
    bool landAfter;
    const char *background;  // "" when nothing was laid out
  };
  const Row rows[] = {
      {"portrait", Orientation::Portrait, {390, 844}, true, false, "#f2f3f7"},
      {"upside down", Orientation::PortraitUpsideDown, {390, 844}, true, false, "#f2f3f7"},
      {"landscape left", Orientation::LandscapeLeft, {844, 390}, false, true, "#000000"},
      {"landscape right", Orientation::LandscapeRight, {844, 390}, false, true, "#000000"},
      {"unknown, flag kept", Orientation::Unknown, {844, 390}, true, true, ""},
      {"unknown, flag kept off", Orientation::Unknown, {390, 844}, false, false, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    zqSetVideoLandScreen(row.landBefore);
    Screen &s = makeScreen(row.size, [&](Screen &) {
      platform::ui::ScreenMetrics::setStatusBarOrientation(row.orientation);
    });
    EXPECT_EQ(zqVideoLandScreen(), row.landAfter);
    const QColor background = zq_live_layout::viewColor(&s);
    // Tests the first character: for "" that is the terminating zero, which leads to the branch
    // for a screen not laid out.
    if (*row.background) {
      EXPECT_EQ(background, QColor(row.background));
      EXPECT_EQ(s.views().headView->height(), row.landAfter ? 44 : 64);
    } else {
      EXPECT_EQ(background.alpha(), 0) << "nothing laid out";
      // A new child widget that was never placed supplies Qt's default geometry, so the default
      // need not be written here as numbers.
      QWidget unplaced(&s);
      EXPECT_EQ(s.views().headView->geometry(), unplaced.geometry());
    }
  }
}

TEST_F(SectionPlayingSetUp, MakesItsLazyViewsOnce) {
  // The second size is there for its height of 480, the one case where the fisheye button is
  // expected smaller, 69 a side and not 76.
  for (QSize size : {QSize(390, 844), QSize(320, 480)}) {
    SCOPED_TRACE(size.height());
    Screen &s = makeScreen(size);
    // Asking twice and comparing the pointers proves that the getter keeps its view; a getter that
    // built a new one each time would fail.
    EXPECT_EQ(s.views().toastView(), s.views().toastView());
    EXPECT_EQ(s.views().toastView()->alpha(), 0);
    ZQCustomPickerView *picker = s.search().datePickerView();
    EXPECT_EQ(picker, s.search().datePickerView());
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(picker->delegate(), static_cast<ZQCustomPickerViewDelegate *>(&s.search()));
    EXPECT_EQ(picker->selectTime(), "2024-03-10 10:00:00") << "set to the segment's start";
    // The dimming view lies just below the picker.
    const auto siblings = s.children();
    // Qt keeps sibling widgets in stacking order, later ones drawn on top, so neighbouring indexes
    // mean that no other view lies between the two.
    EXPECT_EQ(siblings.indexOf(s.views().blackView) + 1, siblings.indexOf(picker));
    // Black at alpha 128 of 255, about half see-through.
    EXPECT_EQ(zq_live_layout::viewColor(s.views().blackView), QColor(0, 0, 0, 128));
    EXPECT_EQ(s.speed().graduationView(), s.speed().graduationView());
    EXPECT_EQ(s.speed().graduationView()->delegate,
              static_cast<ZQGraduationViewDelegate *>(&s.speed()));
    EXPECT_TRUE(s.speed().graduationView()->isHidden());
    QPushButton *mode = s.fishEye().fishEyeModelButton();
    EXPECT_EQ(mode->size(), QSize(44, 44));
    EXPECT_TRUE(mode->isHidden());
    EXPECT_EQ(zqLiveButtonImage(mode, ZQControlState::Normal), "eyefish_normal");
    EXPECT_EQ(zqLiveButtonImage(mode, ZQControlState::Highlighted), "eyefish_selected");
    const int side = size.height() == 480 ? 69 : 76;
    EXPECT_EQ(s.fishEye().fishEyeButton()->size(), QSize(side, side));
    EXPECT_EQ(zqLiveButtonImage(s.fishEye().fishEyeButton(), ZQControlState::Selected),
              "eyefish_selected");
    EXPECT_EQ(s.views().leftToolView(), s.views().leftToolView());
    EXPECT_EQ(s.views().rightToolView(), s.views().rightToolView());
  }
}

// Only a lost network changes the pane; each change writes its line.
TEST_F(SectionPlayingSetUp, NetworkChangesWriteTheirLines) {
  makeScreen();
  // Capture starts after the screen is made, which keeps the lines of its set-up out of the
  // counts.
  captureLog();
  pane_->isSectionEnable = pane_->isSectionPlaying = true;
  struct Row {
    int status;
    const char *line;
    bool playable;
  };
  // The order matters because the rows share one pane whose flags are never reset. Mobile data
  // leaves both true, the loss turns them off, and the Wi-Fi row then expects false: a network
  // that returns does not make the pane playable again.
  const Row rows[] = {{platform::kReachabilityViaWWAN, "Connect to network 3g/2G", true},
                      {platform::kReachabilityNotReachable, "No network", false},
                      {platform::kReachabilityViaWiFi, "Connect Network WIFI", false},
                      {platform::kReachabilityUnknown, "No network", false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    // Cleared for each row, so the count below covers this one change.
    lines_.clear();
    platform::Reachability::setStatus(row.status);
    // The tail begins with the bracket that closes the line's prefix, so the whole message has to
    // match and not just its last words.
    const auto written = linesEndingIn(std::string("]\n\t") + row.line);
    // Exactly one line also rules out a second observer answering the same change. It is an ASSERT
    // because written[0] is read next.
    ASSERT_EQ(written.size(), 1u);
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(written[0].rfind("reachabilityChanged [Line ", 0), 0u) << written[0];
    EXPECT_EQ(pane_->isSectionEnable, row.playable);
    EXPECT_EQ(pane_->isSectionPlaying, row.playable);
  }
}

// A theme change leaves the pictures the layouts chose.
TEST_F(SectionPlayingSetUp, AThemeChangeKeepsItsPictures) {
  Screen &s = makeScreen();
  const std::string before = zqLiveButtonImage(s.views().cameraButton, ZQControlState::Highlighted);
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventThemeChange);
  // Runs what the notice may have queued on the main queue, so that a late change of picture would
  // show below.
  platform::mainQueue()->drain();
  EXPECT_EQ(zqLiveButtonImage(s.views().cameraButton, ZQControlState::Highlighted), before);
  // Without this, two empty names would pass as equal and prove nothing.
  EXPECT_FALSE(before.empty());
}

// Once gone it hears no notice and no network change.
TEST_F(SectionPlayingSetUp, AGoneScreenHearsNothing) {
  makeScreen();
  // The screen goes before the capture starts, so what it logs while leaving is not collected.
  screen_.reset();
  captureLog();
  for (const char *name : {zqnotice::kEventModifyDevice, zqnotice::kEventCloseSoundCallBack,
                           zqnotice::kEventOpenSoundCallBack, zqnotice::kImageNotification})
    platform::NotificationCenter::defaultCenter().post(name);
  // A living screen answers this status with "No network", as the network test shows, so the
  // missing line is the sign that nobody listens. The queue is drained first to let a deferred
  // answer appear.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  platform::mainQueue()->drain();
  EXPECT_TRUE(linesEndingIn("No network").empty());
}

TEST_F(SectionPlayingSetUp, IsRegisteredByName) {
  const platform::ui::ScreenRegistry::Scoped registrations;
  registerRecordingsScreens();
  std::unique_ptr<platform::ui::ViewController> made(
      platform::ui::ScreenRegistry::make("ZQSectionRecordPlayingViewController"));
  // The registry returns the base type, so the cast checks the concrete class. A name it could not
  // make fails here too, since casting null gives null.
  EXPECT_NE(dynamic_cast<ZQSectionRecordPlayingViewController *>(made.get()), nullptr);
}

}  // namespace
