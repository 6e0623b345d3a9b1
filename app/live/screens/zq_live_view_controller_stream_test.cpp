// The stream button's options in their three containers, and a choice
// restarting the selected pane (or not) — offscreen, the paths' calls
// written down instead of reaching a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/live/screens/zq_live_option_button.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_capture.h"
#include "app/live/zq_live_paths.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using live_view_test::Channel;
using live_view_test::Channels;
using zq_live::ZQLivePath;
using zq_live::ZQLivePathCalls;

class LiveStreamChoiceTest : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    zq_live_orientation::forgetDeviceOrientation();
    platform::ui::ScreenMetrics::setModePixelSize(std::nullopt);
    ZQLivePathCalls calls;
    calls.start = [this](ZQLivePath, const Channel &c, const live_view_test::Device &) {
      std::lock_guard<std::mutex> lock(startsLock_);
      starts_.push_back(c.get());
    };
    calls.stop = [](ZQLivePath, const Channel &, const live_view_test::Device &) {};
    ZQLivePathCalls::install(calls);
  }
  void TearDown() override {
    if (screen_ && screen_->liveModel) screen_->liveModel->waitUntilIdle(10);
    platform::DispatchQueue::global()->waitUntilEmpty();
    ZQLivePathCalls::install({});
    LiveViewTest::TearDown();
  }

  // The screen with one channel of `device` in its first pane, selected.
  ZQLiveViewController &screenWith(QSize size, const Channel &channel) {
    ZQLiveViewController &s = makeScreen(size);
    s.liveModel->addLiveCellListWithChannelInfoList({channel}, false);
    s.liveModel->selectLiveCellWithIndex(0);
    s.reloadAllView();
    s.barStatePanel().updateStreamAndBottomBarStatus();  // as a pane gaining focus does
    return s;
  }
  std::vector<const ZQChannelInfoBean *> starts() {
    std::lock_guard<std::mutex> lock(startsLock_);
    return starts_;
  }

  std::mutex startsLock_;
  std::vector<const ZQChannelInfoBean *> starts_;
};

TEST_F(LiveStreamChoiceTest, PortraitOptionsOpenInAPopOverOnTheStreamButton) {
  struct Case {
    QSize window;
    QSize popover;
    QRect custom;
    const char *title, *customPicture;
  } cases[] = {
      {{390, 844}, {390, 45}, {0, 0, 0, 0}, "#ffffff", "custom_normal"},
      // Not a long screen: one column, the user-defined option over the third.
      {{375, 600}, {72, 109}, {30, 68, 48, 34}, "#424242", "custom_normal_portrait"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window.height());
    ZQLiveViewController &s = screenWith(c.window, lanChannels(1)[0]);
    s.streamPanel().onStreamButtonClick();
    ASSERT_TRUE(s.presentedViewController());
    EXPECT_EQ(s.streamPanel().streamPopVC->parentWidget(), s.presentedViewController());
    EXPECT_TRUE(s.streamPanel().streamPopVC->isVisible() || !window_->isVisible());
    EXPECT_EQ(s.streamPanel().streamPopVC->size(), c.popover);
    for (QPushButton *option : {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                                s.streamPanel().streamButton3, s.streamPanel().streamButton4})
      EXPECT_EQ(option->parentWidget(), s.streamPanel().streamPopVC);
    if (!c.custom.isNull()) {
      EXPECT_EQ(s.streamPanel().streamButton4->geometry(), c.custom);
    }
    // The pop-over points at the button from above it.
    const QRect anchor(s.streamPanel().streamButton->mapTo(window_.get(), QPoint()),
                       s.streamPanel().streamButton->size());
    EXPECT_LE(s.streamPanel().streamPopVC->geometry().bottom(), anchor.top());
    EXPECT_EQ(s.streamPanel().streamButton1->property("titleColor.0").value<QColor>().name(),
              c.title);
    EXPECT_EQ(zqLiveButtonImage(s.streamPanel().streamButton4, ZQControlState::Normal),
              c.customPicture);
    EXPECT_EQ(s.streamPanel().streamButton1->text(), "高清");
    EXPECT_EQ(s.streamPanel().streamButton3->text(), "流畅");
    s.dismissViewControllerAnimated(false);
    screen_.reset();
  }
}

// What a title leaves on its button: the box of the pixels it draws over a
// clear button.
QRect titleInk(QPushButton *button) {
  QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 40) ink |= QRect(x, y, 1, 1);
  return ink;
}

// Every option's title stays inside its button, in each container and in
// Chinese and a longer English: drawn, its pixels keep off the button's
// sides; as laid out, each line is no wider than the button and no more
// lines than its height holds (one at least).
TEST_F(LiveStreamChoiceTest, EveryTitleFitsItsOptionInBothLanguages) {
  const std::vector<std::string> languages = platform::Localizer::preferredLanguages();
  const struct {
    const char *language;
    const char *titles[3];
  } languageCases[] = {
      {"zh-Hans-CN", {"高清", "标清", "流畅"}},
      {"en", {"High Definition", "Standard Definition", "Smooth Playback"}},
  };
  enum class Container { Popover, Side, Box };
  const struct {
    const char *what;
    QSize window;
    Container container;
  } containerCases[] = {
      {"pop-over, long screen", {390, 844}, Container::Popover},
      {"pop-over, other screen", {375, 600}, Container::Popover},
      {"landscape side view", {844, 390}, Container::Side},
      {"full-screen box", {390, 844}, Container::Box},
  };
  using zq_live_layout::ZQLiveOptionButton;
  using zq_live_layout::ZQTitleFit;
  for (const auto &l : languageCases) {
    platform::Localizer::setPreferredLanguages({l.language});
    platform::Localizer::setStringTable(
        "en", {{"高清", l.titles[0]}, {"标清", l.titles[1]}, {"流畅", l.titles[2]}});
    for (const auto &c : containerCases) {
      SCOPED_TRACE(std::string(l.language) + ", " + c.what);
      ZQLiveViewController &s = screenWith(c.window, lanChannels(1)[0]);
      if (c.container == Container::Box) s.barsPanel().fullScreenModel();
      s.streamPanel().onStreamButtonClick();
      QPushButton *options[] = {s.streamPanel().streamButton1, s.streamPanel().streamButton2,
                                s.streamPanel().streamButton3};
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        QPushButton *option = options[i];
        ASSERT_EQ(option->text().toStdString(), l.titles[i]);
        const QRect ink = titleInk(option);
        ASSERT_FALSE(ink.isNull()) << "the title draws";
        EXPECT_GT(ink.left(), 0) << "runs out on the left of " << option->width();
        EXPECT_LT(ink.right(), option->width() - 1) << "runs out on the right";
        auto *fitted = dynamic_cast<ZQLiveOptionButton *>(option);
        ASSERT_TRUE(fitted) << "a button that fits its title";
        EXPECT_EQ(fitted->titleFit(), i < 2 ? ZQTitleFit::Wrap : ZQTitleFit::TruncateTail);
        const auto title = fitted->fittedTitle();
        const QFontMetrics metrics(title.font);
        ASSERT_FALSE(title.lines.isEmpty());
        for (const QString &line : title.lines)
          EXPECT_LE(metrics.horizontalAdvance(line), option->width()) << line.toStdString();
        const int block =
            metrics.height() + static_cast<int>(title.lines.size() - 1) * metrics.lineSpacing();
        if (title.lines.size() > 1) {
          EXPECT_LE(block, option->height());
        }
        if (i == 2) {
          EXPECT_EQ(title.lines.size(), 1);
        }
        // Nothing lost but what the ellipsis stands for.
        const QString shown = title.lines.join(' ');
        if (!shown.endsWith(QChar(0x2026))) {
          EXPECT_EQ(QString(shown).remove(' '), QString(l.titles[i]).remove(' '));
        }
      }
      if (s.presentedViewController()) s.dismissViewControllerAnimated(false);
      screen_.reset();
    }
  }
  platform::Localizer::clearStringTables();
  platform::Localizer::setPreferredLanguages(languages);
}

TEST_F(LiveStreamChoiceTest, LandscapeAndFullScreenContainers) {
  ZQLiveViewController &land = screenWith({844, 390}, lanChannels(1)[0]);
  ASSERT_TRUE(zqVideoLandScreen());
  EXPECT_EQ(land.streamPanel().streamButton1->parentWidget(), land.streamPanel().streamView);
  EXPECT_EQ(land.streamPanel().streamView->geometry(), QRect(844 + 120, 0, 120, 390));
  EXPECT_EQ(land.streamPanel().streamButton2->geometry(), QRect(0, 105 + 55, 120, 15));
  EXPECT_TRUE(land.streamPanel().streamView->isHidden());
  EXPECT_EQ(land.streamPanel().streamButton->parentWidget(), land.layoutPanel().rightToolView());
  screen_.reset();

  ZQLiveViewController &s = screenWith({390, 844}, lanChannels(1)[0]);
  s.barsPanel().fullScreenModel();
  EXPECT_EQ(s.streamPanel().streamView->parentWidget(), &s);
  EXPECT_EQ(s.streamPanel().streamView->geometry(), QRect(310, 429, 80, 200));
  EXPECT_EQ(s.streamPanel().streamButton4->geometry(), QRect(0, 150, 80, 50));
  EXPECT_TRUE(s.streamPanel().streamView->isHidden());
  EXPECT_TRUE(s.layoutPanel().middleView->isHidden());
  s.streamPanel().onStreamButtonClick();
  EXPECT_FALSE(s.streamPanel().streamView->isHidden());
  EXPECT_TRUE(s.layoutPanel().headView->isHidden());
  EXPECT_TRUE(s.layoutPanel().rightToolView()->isHidden());
  // A fixed option closes the box and brings the bars back.
  s.streamPanel().onstreamButton2Click();
  EXPECT_TRUE(s.streamPanel().streamView->isHidden());
  EXPECT_FALSE(s.layoutPanel().headView->isHidden());
  EXPECT_FALSE(s.layoutPanel().rightToolView()->isHidden());
}

TEST_F(LiveStreamChoiceTest, AChoiceRestartsThePaneUnlessItIsRunning) {
  struct Case {
    const char *name;
    bool demo;
    int32_t channelIndex, running, chosen;
    bool restarts;
    int64_t state = 3;  // the channel's stream: playing, no start or stop running
  } cases[] = {
      {"the running stream", false, 1, 2, 2, false},
      {"another stream", false, 1, 2, 1, true},
      // The demo device's channel 4 runs the option one below the one asked.
      {"demo channel 4 one above", true, 4, 1, 2, false},
      {"demo channel 4 the same", true, 4, 1, 1, false},
      {"demo channel 4 another", true, 4, 1, 3, true},
      // The type last played, on a pane whose stream is not playing (its
      // start failed, or another is opening): the choice starts the pane.
      {"the type last played, not playing now", false, 1, 2, 2, true, 0},
  };
  int32_t rowid = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The starts are told by the channel's address, which a later case's
    // channel may be given once an earlier one's is freed.
    {
      std::lock_guard<std::mutex> lock(startsLock_);
      starts_.clear();
    }
    const live_view_test::Device device = addLanDevice(rowid++, c.demo);
    const Channel channel = this->channel(device->deviceId(), c.channelIndex);
    ZQLiveViewController &s = screenWith({390, 844}, channel);
    channel->previewInfoBean()->setLiveStreamType(c.running);
    channel->previewInfoBean()->setLiveStreamTypePlaying(c.running);
    channel->setStreamState(c.state);
    const auto cell = s.liveModel->selectLiveCell();
    ASSERT_TRUE(cell);
    cell->frameCount = 3;
    cell->isPlaying = true;
    s.layoutPanel().soundButton->setChecked(true);
    s.streamPanel().onStreamButtonClick();
    ASSERT_TRUE(s.presentedViewController());
    // The actions themselves: the plain demo device's high-definition option
    // is disabled, so its button takes no click.
    void (ZQLiveStreamPanel::*options[])() = {&ZQLiveStreamPanel::onstreamButton1Click,
                                              &ZQLiveStreamPanel::onstreamButton2Click,
                                              &ZQLiveStreamPanel::onstreamButton3Click};
    (s.streamPanel().*options[c.chosen - 1])();
    // Whatever the choice: the pop-over closes, sound and the pane's
    // picture state start over.
    EXPECT_FALSE(s.presentedViewController());
    EXPECT_FALSE(s.layoutPanel().soundButton->isChecked());
    EXPECT_EQ(cell->frameCount.load(), 8);
    EXPECT_FALSE(cell->isPlaying.load());
    EXPECT_EQ(channel->previewInfoBean()->liveStreamType(), c.restarts ? c.chosen : c.running);
    ASSERT_TRUE(s.liveModel->waitUntilIdle(10));
    platform::mainQueue()->drain();
    const auto started = starts();
    EXPECT_EQ(std::count(started.begin(), started.end(), channel.get()), c.restarts ? 1 : 0);
    screen_.reset();
  }
}

TEST_F(LiveStreamChoiceTest, ARecordingStopsBeforeTheStreamChanges) {
  const live_view_test::Device device = addLanDevice(1);
  device->setSdkType("SDK3");
  const Channel channel = this->channel(device->deviceId(), 1);
  ZQLiveViewController &s = screenWith({390, 844}, channel);
  channel->previewInfoBean()->setLiveStreamType(2);
  channel->previewInfoBean()->setLiveStreamTypePlaying(2);
  const auto cell = s.liveModel->selectLiveCell();
  ASSERT_TRUE(cell);
  // As a running recording leaves the bar: the record button selected.
  cell->isRecording = true;
  s.barStatePanel().updateBarStatus();
  ASSERT_TRUE(s.layoutPanel().videoButton->isChecked());
  int closes = 0;
  size_t startsAtClose = 99;
  zq_live::ZQLiveCaptureCalls calls = zq_live::ZQLiveCaptureCalls::facades();
  calls.closeMp4SDK3 = [&](void *) {
    ++closes;
    startsAtClose = starts().size();
    return true;
  };
  zq_live::setLiveCaptureCallsForTests(calls);
  s.streamPanel().onstreamButton1Click();
  ASSERT_TRUE(s.liveModel->waitUntilIdle(10));
  platform::mainQueue()->drain();
  zq_live::setLiveCaptureCallsForTests(std::nullopt);
  EXPECT_FALSE(cell->isRecording.load());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(startsAtClose, 0u);
  EXPECT_EQ(starts().size(), 1u);
}

}  // namespace
