// A saved recording played in the local files as a person plays it: a
// recording whose picture grows one step brighter every second (made by
// ffmpeg, so the picture tells the second it shows) is opened from the
// files manager; a click on the slider's groove and a drag of its knob each
// move the picture to the second they point at, not only the time beside
// it; at the end the time reads 00:00:00 over the recording's first
// picture, not its last, and ▶ plays it from there. A seek past the end,
// upright and in the landscape window, stops at the end showing its length.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/screens/zq_video_header_panel.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/files/zq_video_player_rules.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/kit/screens/zq_hud_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace recording_player_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;

constexpr int kSeconds = 12;
// The luma of second s is 40 + 16 s (the first second already grey, told
// from no picture): on the screen's full range about 19 grey levels a
// second from about 28.
constexpr double kGreyPerSecond = 16.0 * 255.0 / 219.0;
constexpr double kGreyAtStart = 24.0 * 255.0 / 219.0;

QWidget *top(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

template <typename T>
T *shown(FlowApp &app) {
  for (QWidget *w : top(app)->findChildren<QWidget *>())
    if (auto *t = dynamic_cast<T *>(w); t && t->isVisible()) return t;
  return nullptr;
}

// The recordings' cells the files manager shows.
ZQFileMangerCollectionViewCell *recordingCell(FlowApp &app) {
  for (QWidget *w : top(app)->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<ZQFileMangerCollectionViewCell *>(w);
    if (cell && cell->isVisible() && !cell->visibleRegion().isEmpty() && cell->fileBean.isVideo)
      return cell;
  }
  return nullptr;
}

bool waitForNoHud(FlowApp &app) {
  return app.waitUntil(
      [&] {
        for (QWidget *w : top(app)->findChildren<QWidget *>())
          if (dynamic_cast<ZQHudView *>(w) && w->isVisible()) return false;
        return true;
      },
      20);
}

// The second the player's picture shows, read from its grey (its middle,
// averaged), -1 without a picture view.
double secondShown(FlowApp &app, ZQVideoViewController *player) {
  const QWidget *view = shown<ZQPanePlayerView>(app);
  if (!view || !player) return -1;
  const QImage image = appflow::grabWindow(app);
  const QPoint c = view->mapTo(top(app), view->rect().center());
  int sum = 0, n = 0;
  for (int dy = -10; dy <= 10; dy += 5)
    for (int dx = -10; dx <= 10; dx += 5) {
      sum += qGray(image.pixel(c.x() + dx, c.y() + dy));
      ++n;
    }
  return (sum / double(n) - kGreyAtStart) / kGreyPerSecond;
}

std::string readAll(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingPlayerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path out = fs::path(scratch_.path()) / "steps.mp4";
    const std::string grey = "color=c=black:s=320x240:r=25:d=" + std::to_string(kSeconds) +
                             ",format=yuv420p,geq=lum='40+16*floor(T)':cb=128:cr=128";
    ASSERT_EQ(testsupport::runToEnd(
                  {"/usr/bin/ffmpeg",
                   "-v",
                   "error",
                   "-y",
                   "-f",
                   "lavfi",
                   "-i",
                   grey,
                   "-f",
                   "lavfi",
                   "-i",
                   "sine=frequency=440:sample_rate=8000:duration=" + std::to_string(kSeconds),
                   "-c:v",
                   "libx264",
                   "-profile:v",
                   "baseline",
                   "-g",
                   "25",
                   "-pix_fmt",
                   "yuv420p",
                   "-c:a",
                   "aac",
                   "-shortest",
                   out.string()}),
              0);
    recording_ = readAll(out);
    ASSERT_GT(recording_.size(), 1000u);
  }

  // A returning user whose local files hold the recording.
  FlowOptions withRecording() const {
    FlowOptions options;
    options.consented = true;
    options.files = {{"Documents/Save/20270102080000.mp4", recording_}};
    return options;
  }

  void seekPastTheEnd(const std::string &flow, const FlowOptions &options);

  foundation_test::ScratchFolder scratch_;
  std::string recording_;
};

}  // namespace recording_player_flow

using namespace recording_player_flow;

TEST_F(RecordingPlayerFlow, TheSliderMovesThePictureAndTheEndRestsOnTheFirstPicture) {
  FlowApp app("the recording player's slider and end", withRecording());
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(appflow::openSectionFromSideMenu(app, "文件管理")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return recordingCell(app); }, 20)) << app.screenText();
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
  app.shot("the local files");
  // Titled as the menu row that opened it.
  EXPECT_TRUE(app.shows("文件管理")) << app.screenText();
  EXPECT_FALSE(app.shows("图像管理")) << app.screenText();
  app.clickAt(appflow::centreIn(recordingCell(app), top(app)));
  ZQVideoViewController *player = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (player = shown<ZQVideoViewController>(app)); }, 10));
  ASSERT_NEAR(player->slider->maximum(), kSeconds, 1) << player->endTimeLabel->text().toStdString();
  auto time = [&] { return player->startTimeLabel->text().toStdString(); };
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:01"; }, 10)) << time();
  // The picture follows within a moment: on a busy machine the first
  // picture may still be up when the time says one second.
  EXPECT_TRUE(app.waitUntil([&] { return std::abs(secondShown(app, player) - 1) <= 1.0; }, 5))
      << "the picture shows second " << secondShown(app, player) << " at " << time();
  app.shot("playing from the start");

  // The controls fade; a tap below the picture brings them back.
  auto showControls = [&] {
    if (player->playControlView->isVisible()) return;
    ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
    const QRect screen(player->mapTo(top(app), QPoint(0, 0)), player->size());
    app.clickAt(QPoint(screen.center().x(), screen.top() + screen.height() * 4 / 5));
    ASSERT_TRUE(app.waitUntil([&] { return player->playControlView->isVisible(); }, 5));
  };
  auto groove = [&] {
    return QRect(player->slider->mapTo(top(app), QPoint(0, 0)), player->slider->size());
  };
  // The point of the groove at second s (the knob is 14 px wide).
  auto at = [&](int s) {
    const QRect g = groove();
    return QPoint(g.left() + 7 + (g.width() - 14) * s / player->slider->maximum(), g.center().y());
  };
  // The picture shows second s, or one just after it.
  auto showsAbout = [&](int s) {
    return app.waitUntil(
        [&] {
          const double shownNow = secondShown(app, player);
          return shownNow > s - 0.6 && shownNow < s + 2.6;
        },
        5);
  };

  // A click on the groove three quarters along: the picture goes there.
  showControls();
  app.clickAt(at(9));
  EXPECT_NEAR(player->slider->value(), 9, 1);
  EXPECT_TRUE(showsAbout(9)) << "the picture shows second " << secondShown(app, player) << " at "
                             << time();
  app.shot("clicked three quarters along");

  // The knob dragged back to a quarter: the picture follows it.
  showControls();
  const double knobAt = double(player->slider->value()) / player->slider->maximum();
  const QRect g = groove();
  const QPoint knob(g.left() + 7 + int(knobAt * (g.width() - 14)), g.center().y());
  app.drag(knob, at(3));
  EXPECT_NEAR(player->slider->value(), 3, 1);
  EXPECT_TRUE(showsAbout(3)) << "the picture shows second " << secondShown(app, player) << " at "
                             << time();
  app.shot("dragged back to a quarter");

  // Near the end, and played to it: the time and the picture both at the
  // start.
  showControls();
  app.clickAt(at(kSeconds - 1));
  ASSERT_TRUE(app.waitUntil([&] { return !player->isPlaying; }, 10)) << time();
  app.pump(0.5);
  showControls();
  app.shot("played to its end");
  EXPECT_EQ(time(), "00:00:00");
  EXPECT_EQ(player->slider->value(), 0);
  EXPECT_NEAR(secondShown(app, player), 0, 0.5) << "the last picture stayed";

  // ▶ plays it from there.
  app.clickAt(appflow::centreIn(player->pauseButton, top(app)));
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:02"; }, 10)) << time();
  EXPECT_TRUE(showsAbout(2)) << "the picture shows second " << secondShown(app, player);
  app.shot("playing again from the start");
}

// The player's bars hide by themselves, upright and in the landscape
// window: the pointer moved over the picture brings them back, and once
// they hid, the first click on ▶ (or on ‹) acts on it rather than only
// bringing them back. A click on the groove past its end shows the end's
// time, not 00:00:00.
TEST_F(RecordingPlayerFlow, ItsButtonsActOnTheFirstClickAfterTheBarsHid) {
  FlowOptions options = withRecording();
  options.args = {"--window", "600x712"};
  FlowApp app("the recording player's bars", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(appflow::openSectionFromSideMenu(app, "文件管理")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return recordingCell(app); }, 20)) << app.screenText();
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
  app.clickAt(appflow::centreIn(recordingCell(app), top(app)));
  ZQVideoViewController *player = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (player = shown<ZQVideoViewController>(app)); }, 10));
  auto time = [&] { return player->startTimeLabel->text().toStdString(); };
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:01"; }, 10)) << time();
  const auto barsShown = [&] { return player->playControlView->isVisible(); };
  const auto hideAtRest = [&](const std::string &step) {
    return appflow::land::barsHideAtRest(app, step, barsShown);
  };

  for (const QSize size : {QSize(600, 712), QSize(1280, 712)}) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    app.pump(1);
    // The pointer brings them back.
    ASSERT_TRUE(hideAtRest("at rest" + at));
    app.hover(QPoint(size.width() / 2 - 40, size.height() / 2 - 30));
    EXPECT_TRUE(app.waitUntil(barsShown, 5)) << "the pointer brings no bars" << at;
    app.shot("the pointer moved" + at);
    const QRect pause(player->pauseButton->mapTo(top(app), QPoint(0, 0)),
                      player->pauseButton->size());
    ASSERT_FALSE(pause.isEmpty());
    // ⏸ and ▶, each on the first click once the bars hid.
    ASSERT_TRUE(hideAtRest("before ⏸" + at));
    const bool wasPlaying = player->isPlaying;
    app.clickAt(pause.center());
    EXPECT_TRUE(app.waitUntil([&] { return player->isPlaying != wasPlaying; }, 5))
        << "the first click on ⏸ left the player as it was" << at;
    app.shot("⏸ clicked once" + at);
    ASSERT_TRUE(hideAtRest("before ▶" + at));
    app.clickAt(pause.center());
    EXPECT_TRUE(app.waitUntil([&] { return player->isPlaying == wasPlaying; }, 5))
        << "the first click on ▶ left the player as it was" << at;
    app.shot("▶ clicked once" + at);
    if (!player->isPlaying) {
      app.clickAt(pause.center());
      ASSERT_TRUE(app.waitUntil([&] { return player->isPlaying; }, 5));
    }
  }

  // ‹, once the bars hid, goes back to the files.
  QWidget *backButton = player->header->leftBarButton;
  const QRect backRect(backButton->mapTo(top(app), QPoint(0, 0)), backButton->size());
  ASSERT_TRUE(hideAtRest("before ‹"));
  app.clickAt(backRect.center());
  EXPECT_TRUE(app.waitUntil([&] { return !shown<ZQVideoViewController>(app); }, 10))
      << "the first click on ‹ stays in the player";
  app.pump(0.5);
  app.shot("‹ clicked once");
}

// A seek past the recording's end, by a click at the groove's far end and
// by the knob dragged beyond it, in the window `options` opens (upright or
// landscape, each a layout of its own): the player stops at the end, its
// time showing the recording's whole length and its picture the last
// second, never 00:00:00 as though nothing had played, and nothing left
// turning over it; ▶ then plays it from the start.
void RecordingPlayerFlow::seekPastTheEnd(const std::string &flow, const FlowOptions &options) {
  FlowApp app(flow, options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(appflow::openSectionFromSideMenu(app, "文件管理")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return recordingCell(app); }, 20)) << app.screenText();
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
  app.shot("the local files");
  app.clickAt(appflow::centreIn(recordingCell(app), top(app)));
  ZQVideoViewController *player = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (player = shown<ZQVideoViewController>(app)); }, 10));
  auto time = [&] { return player->startTimeLabel->text().toStdString(); };
  const std::string length = player->endTimeLabel->text().toStdString();
  ASSERT_EQ(length, ZQVideoPlayerRules::timeText(player->slider->maximum()));
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:02"; }, 10)) << time();
  app.shot("playing");
  auto showControls = [&] {
    if (player->playControlView->isVisible()) return;
    ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
    const QRect screen(player->mapTo(top(app), QPoint(0, 0)), player->size());
    app.clickAt(QPoint(screen.center().x(), screen.top() + screen.height() * 4 / 5));
    ASSERT_TRUE(app.waitUntil([&] { return player->playControlView->isVisible(); }, 5));
  };
  auto groove = [&] {
    return QRect(player->slider->mapTo(top(app), QPoint(0, 0)), player->slider->size());
  };
  // Stopped at the end: the time the length, the knob at the end, the
  // last second's picture, no busy sign over it, and so it stays.
  auto stoppedAtTheEnd = [&](const std::string &step) {
    EXPECT_TRUE(app.waitUntil([&] { return !player->isPlaying && time() == length; }, 10))
        << step << ": the time reads " << time() << ", playing " << player->isPlaying;
    app.pump(2);
    showControls();
    app.shot(step);
    EXPECT_EQ(time(), length) << step;
    EXPECT_EQ(player->slider->value(), player->slider->maximum()) << step;
    EXPECT_FALSE(player->isPlaying) << step;
    EXPECT_GT(secondShown(app, player), kSeconds - 2.6) << step << ": the picture is not the last";
    EXPECT_TRUE(waitForNoHud(app)) << step << ": a busy sign stays over the end";
    // The time and the length read whole beside the slider.
    const std::vector<appflow::Seen> seen = app.seen();
    EXPECT_EQ(appflow::textsCutOff(seen, top(app)), "") << step;
  };

  // A click on the groove's last pixel.
  showControls();
  app.clickAt(QPoint(groove().right(), groove().center().y()));
  stoppedAtTheEnd("clicked at the groove's end");

  // ▶ plays it from the start.
  app.clickAt(appflow::centreIn(player->pauseButton, top(app)));
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:02"; }, 10)) << time();
  EXPECT_LT(secondShown(app, player), 4.6) << "the picture after ▶ from the end";
  app.shot("playing again from the start");

  // The knob dragged beyond the groove's end.
  showControls();
  const double knobAt = double(player->slider->value()) / player->slider->maximum();
  const QRect g = groove();
  const QPoint knob(g.left() + 7 + int(knobAt * (g.width() - 14)), g.center().y());
  app.drag(knob, QPoint(g.right() + 40, g.center().y()));
  stoppedAtTheEnd("the knob dragged past the end");
}

TEST_F(RecordingPlayerFlow, ASeekPastTheEndStopsAtTheEndShowingItsLength) {
  seekPastTheEnd("the recording player's seek past the end", withRecording());
}

TEST_F(RecordingPlayerFlow, ASeekPastTheEndStopsAtTheEndShowingItsLengthInALandscapeWindow) {
  FlowOptions options = withRecording();
  options.args = {"--window", "1280x712"};
  seekPastTheEnd("the recording player's seek past the end in a landscape window", options);
}
