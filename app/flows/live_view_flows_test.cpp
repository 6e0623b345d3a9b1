// Live view as a person uses it on the simulated four-channel recorder
// (tools/liveview/sim_app_camera.sh, each channel its own test picture): a
// click inside a pane's picture picks the pane the tools work on, a double
// click enlarges it to one pane and back (its pages turned by the keys and
// a swipe meanwhile), the image panel leaves the four panes the user had,
// and remote configuration opens the device's own configuration page; the
// recordings screen opens on the picked channel and its segment screen
// plays the segment picked, and live view comes back from them on the
// layout, the stream and the sound the user had; the panes the bar's ⏻
// closed come back on its ↻.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace live_view_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::grabWindow;
using appflow::startAppCamera;
using namespace std::chrono_literals;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

using PaneShown = appflow::LivePaneShown;

std::vector<PaneShown> panesShown(FlowApp &app) { return appflow::livePanesShown(app); }

std::string describe(FlowApp &app) {
  std::string s;
  for (const PaneShown &p : panesShown(app))
    s += "  pane " + std::to_string(p.rect.width()) + "x" + std::to_string(p.rect.height()) +
         " at " + std::to_string(p.rect.x()) + "," + std::to_string(p.rect.y()) + ": \"" +
         p.title.toStdString() + "\"\n";
  return s;
}

// The shown pane whose title starts with `camera`; null if none.
const PaneShown *paneOf(const std::vector<PaneShown> &panes, const QString &camera) {
  for (const PaneShown &p : panes)
    if (p.title.startsWith(camera)) return &p;
  return nullptr;
}

// `count` panes shown, one of them titled `camera` first when given.
bool waitForPanes(FlowApp &app, size_t count, const QString &camera = {}, double seconds = 30) {
  return app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        if (panes.size() != count) return false;
        return camera.isEmpty() || paneOf(panes, camera) != nullptr;
      },
      seconds);
}

// The camera of the pane that shows the speaker mark (its sound on); empty
// when none does.
std::string soundShownOn(FlowApp &app) {
  for (const PaneShown &p : panesShown(app))
    if (p.cell->intercomButton->isVisible() &&
        p.cell->intercomButton->objectName() == "speaker_ing")
      return p.title.section('(', 0, 0).toStdString();
  return {};
}

// The pane a click at `point` reaches: none while something lies over it.
ZQLiveCollectionViewCell *paneUnder(FlowApp &app, QPoint point) {
  for (QWidget *w = topOf(app)->childAt(point); w; w = w->parentWidget())
    if (auto *cell = dynamic_cast<ZQLiveCollectionViewCell *>(w)) return cell;
  return nullptr;
}

// Whether the pane's edge is drawn in the selection frame's yellow: most
// of its top row, read on the screen.
bool framedOnScreen(const QImage &image, const QRect &pane) {
  int yellow = 0, seen = 0;
  for (int x = pane.left() + 4; x < pane.right() - 4; x += 2) {
    const QRgb c = image.pixel(x, pane.top());
    ++seen;
    if (qRed(c) > 200 && qGreen(c) > 170 && qBlue(c) < 160) ++yellow;
  }
  return seen > 0 && yellow * 10 > seen * 8;
}

// The titles of the panes framed as selected on the screen now.
QStringList framedPanes(FlowApp &app) {
  const QImage image = grabWindow(app);
  QStringList out;
  for (const PaneShown &p : panesShown(app))
    if (framedOnScreen(image, p.rect)) out << p.title;
  return out;
}

class LiveViewFlow : public appflow::AppCameraFlow {
 protected:
  // The program's own add of the recorder (as scripts/run.sh starts it):
  // live view on its channels, set to four panes by the layout button.
  void fourPanes(FlowApp &app) {
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_4"); }, 30));
    ASSERT_TRUE(waitForPanes(app, 4)) << describe(app);
  }
};

TEST_F(LiveViewFlow, AClickPicksThePaneTheToolsWorkOnAndADoubleClickEnlargesIt) {
  FlowApp app("a click picks the pane the tools work on", onTheRecorder());
  fourPanes(app);
  ASSERT_TRUE(app.waitUntil([&] { return framedPanes(app).size() == 1; }, 20)) << describe(app);
  app.shot("four panes, the first framed");
  EXPECT_TRUE(framedPanes(app).first().startsWith("Demo camera 1")) << describe(app);

  // A click inside the third channel's picture moves the frame there; its
  // title keeps the camera's name (the rate after it).
  {
    const std::vector<PaneShown> panes = panesShown(app);
    const PaneShown *third = paneOf(panes, "Demo camera 3");
    ASSERT_TRUE(third) << describe(app);
    app.clickAt(third->rect.center());
  }
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QStringList framed = framedPanes(app);
        return framed.size() == 1 && framed.first().startsWith("Demo camera 3");
      },
      30))
      << describe(app);
  app.shot("the third pane picked");
  // The title drawn over the picture leaves off its rate and stream, or is
  // cut with an ellipsis, where the pane is narrower than it, never hard.
  for (const PaneShown &p : panesShown(app)) {
    const QString shown = static_cast<ZQPaneTitleLabel *>(p.cell->infoLabel)->shownText();
    EXPECT_TRUE(shown == p.title || appflow::paneTitleShortAtAPart(shown, p.title) ||
                shown.endsWith(QChar(0x2026)))
        << "\"" << shown.toStdString() << "\" of \"" << p.title.toStdString() << "\"";
  }

  // A double click enlarges the picked pane to one; another goes back.
  {
    const std::vector<PaneShown> panes = panesShown(app);
    app.doubleClickAt(paneOf(panes, "Demo camera 3")->rect.center());
  }
  // One pane plays the main stream: its title says so once it does. The
  // main stream starts again from its next key frame, which on two loaded
  // cores took longer than 20 s.
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 3(高清)", 60)) << describe(app);
  app.pump(0.6);  // a person looks before the next double click
  app.shot("the third pane enlarged");
  // One pane a page: Page Down turns to the fourth channel, a swipe to the
  // right back to the third.
  app.key(Qt::Key_PageDown);
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 4", 30)) << describe(app);
  app.shot("Page Down, the fourth channel");
  {
    const QRect pane = panesShown(app).front().rect;
    app.drag(QPoint(pane.left() + 40, pane.center().y()),
             QPoint(pane.right() - 40, pane.center().y()));
  }
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 3(高清)", 60)) << describe(app);
  app.shot("a swipe back to the third");
  app.pump(0.6);
  app.doubleClickAt(panesShown(app).front().rect.center());
  ASSERT_TRUE(waitForPanes(app, 4, {}, 30)) << describe(app);
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QStringList framed = framedPanes(app);
        return framed.size() == 1 && framed.first().startsWith("Demo camera 3");
      },
      30))
      << describe(app);
  // Playing again: no cover over its picture.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        const PaneShown *third = paneOf(panes, "Demo camera 3");
        return panes.size() == 4 && third && third->cell->coverView->isHidden() &&
               third->cell->coverView3->isHidden();
      },
      20))
      << describe(app);
  app.shot("back on four panes");

  // The image panel works on the picked pane alone, and closing it leaves
  // the four panes the user had. A pane still starting says so, and the
  // person asks again once it plays.
  auto openImagePanel = [&] {
    for (int tries = 0; tries < 5; ++tries) {
      if (!app.clickNamed("imageSettingButton")) return false;
      if (!app.waitUntil([&] { return app.shows("亮度") || app.shows("正在加载中，请稍后"); }, 20))
        return false;
      if (app.shows("亮度")) return true;
      app.waitGone("正在加载中，请稍后", 10);
      app.pump(1);
    }
    return false;
  };
  ASSERT_TRUE(openImagePanel()) << app.screenText();
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 3", 30)) << describe(app);
  app.shot("the image panel on the third channel");
  ZQImageSettingView *panel = nullptr;
  for (auto *p : topOf(app)->findChildren<ZQImageSettingView *>())
    if (p->isVisible()) panel = p;
  ASSERT_TRUE(panel && panel->closeButton);
  app.clickAt(appflow::centreIn(panel->closeButton, topOf(app)));
  ASSERT_TRUE(waitForPanes(app, 4, {}, 30)) << describe(app);
  app.shot("the image panel closed");
  // And by Esc, as the other panels over the panes are.
  ASSERT_TRUE(openImagePanel()) << app.screenText();
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 3", 30)) << describe(app);
  app.key(Qt::Key_Escape);
  EXPECT_TRUE(app.waitGone("亮度", 5)) << "Esc leaves the image panel open";
  ASSERT_TRUE(waitForPanes(app, 4, {}, 30)) << describe(app);
  app.shot("the image panel left by Esc");

  // Remote configuration opens the channel's configuration page at once:
  // no HTML5 runtime to wait ten seconds for.
  ASSERT_TRUE(app.clickNamed("remoteConfigButton"));
  ASSERT_TRUE(app.waitFor("录像计划", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("Demo camera 3")) << app.screenText();
  app.shot("the third channel's configuration");
  app.pump(1);
  EXPECT_FALSE(app.shows("加载失败，请稍后再试"));
}

// The pane framed on the screen; null when not one pane is.
ZQLiveCollectionViewCell *framedPane(FlowApp &app) {
  const QImage image = grabWindow(app);
  ZQLiveCollectionViewCell *out = nullptr;
  for (const PaneShown &p : panesShown(app)) {
    if (!framedOnScreen(image, p.rect)) continue;
    if (out) return nullptr;
    out = p.cell;
  }
  return out;
}

// What is wrong with the framed pane's title for `camera`: "" when it draws
// the camera's name whole (no "…"), followed by its stream and rate or as
// much of them as fits, and its letters stay clear of the pane's marks.
std::string framedTitleFault(FlowApp &app, const QString &camera) {
  ZQLiveCollectionViewCell *cell = framedPane(app);
  if (!cell) return "not one pane framed";
  const ZQPaneTitleLabel *title = cell->infoLabel;
  const QString shown = title->shownText();
  const std::string said =
      "\"" + shown.toStdString() + "\" of \"" + title->text().toStdString() + "\"";
  if (!title->text().startsWith(camera + "(")) return "another camera's title: " + said;
  if (!shown.startsWith(camera) || shown.contains(QChar(0x2026))) return "the name cut: " + said;
  if (shown != title->text() && !appflow::paneTitleShortAtAPart(shown, title->text()))
    return "cut in the middle of a part: " + said;
  // The letters, two pixels in from the label's left, against the marks
  // shown on the same pane.
  const QRect letters(title->mapTo(cell, QPoint(2, 0)),
                      QSize(title->fontMetrics().horizontalAdvance(shown), title->height()));
  if (letters.right() > cell->width()) return "past the pane's edge: " + said;
  for (const QWidget *mark :
       {static_cast<QWidget *>(cell->fullScreenButton),
        static_cast<QWidget *>(cell->fishEyeModelButton),
        static_cast<QWidget *>(cell->intercomButton), static_cast<QWidget *>(cell->videoButton)})
    if (mark->isVisible() && mark->geometry().intersects(letters))
      return "under " + mark->objectName().toStdString() + ": " + said;
  return "";
}

// In the phone's portrait (as scripts/run.sh opens it), on the panes the
// program opens and at four panes, the picked pane's title reads its
// camera's name whole: the rate that comes after the name once the pane
// plays gives way first.
TEST_F(LiveViewFlow, ThePickedPanesTitleReadsItsCameraWholeAtFourPanesInPortrait) {
  FlowApp app("the picked pane's title at four panes in portrait", onTheRecorder());
  ASSERT_LT(topOf(app)->width(), topOf(app)->height());
  // Framed, playing, its rate in its title; then as the window shows it.
  const auto picked = [&](const QString &camera, const std::string &step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(app.waitUntil(
        [&] {
          const ZQLiveCollectionViewCell *pane = framedPane(app);
          return pane && pane->infoLabel->text().startsWith(camera + "(") &&
                 pane->infoLabel->text().contains("bps");
        },
        60))
        << describe(app);
    app.pump(0.5);
    app.shot(step);
    EXPECT_EQ(framedTitleFault(app, camera), "") << describe(app);
  };
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  picked("Demo camera 1", "the panes the program opens, the first picked");
  fourPanes(app);
  picked("Demo camera 1", "four panes, the first picked");
  {
    const std::vector<PaneShown> panes = panesShown(app);
    const PaneShown *fourth = paneOf(panes, "Demo camera 4");
    ASSERT_TRUE(fourth) << describe(app);
    app.clickAt(fourth->rect.center());
  }
  picked("Demo camera 4", "four panes, the fourth picked");
}

TEST_F(LiveViewFlow, PlaybackOpensOnThePickedChannelAndLiveComesBackAsItWas) {
  // Every channel's one recording (640x360), from a minute and a half
  // ago, served by the replay server at the recorder's replay addresses.
  testsupport::PlaybackRecording recording("h264", 120);
  ASSERT_FALSE(recording.path().empty());
  const long base = static_cast<long>(std::time(nullptr)) - 90;
  testsupport::PeerProcess replay;
  ASSERT_TRUE(appflow::startReplayServer(replay, recording.path(), base, 0));
  const int replayPort = replay.waitPort();
  ASSERT_GT(replayPort, 0) << replay.errors();

  FlowOptions options = onTheRecorder();
  options.env.push_back("SDL_AUDIODRIVER=dummy");  // a sound output to turn on
  FlowApp app("playback opens on the picked channel", options);
  fourPanes(app);
  // The second channel picked, and its stream set to 高清.
  {
    const std::vector<PaneShown> panes = panesShown(app);
    const PaneShown *second = paneOf(panes, "Demo camera 2");
    ASSERT_TRUE(second) << describe(app);
    app.clickAt(second->rect.center());
  }
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QStringList framed = framedPanes(app);
        return framed.size() == 1 && framed.first().startsWith("Demo camera 2");
      },
      30))
      << describe(app);
  // The four panes started again for the new layout: a pane still loading
  // answers the stream choice with 正在加载中，请稍后, so the choice waits
  // for the pane to play (it shows the stream's rate).
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        const PaneShown *second = paneOf(panes, "Demo camera 2");
        return second && second->title.contains("bps");
      },
      30))
      << describe(app);
  ASSERT_TRUE(app.clickNamed("streamButton"));
  // The choice slides in: clicked once it stands still.
  ASSERT_TRUE(appflow::settled(app, "高清", 30)) << app.screenText();
  ASSERT_TRUE(app.click("高清"));
  ASSERT_TRUE(waitForPanes(app, 4, "Demo camera 2(高清)", 60)) << describe(app);
  // And its sound on, once the pane plays the new stream (it shows the
  // stream's rate): a pane that is still starting takes no sound. The pane
  // shows the speaker.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        const PaneShown *second = paneOf(panes, "Demo camera 2(高清)");
        return second && second->title.contains("bps");
      },
      60))
      << describe(app);
  ASSERT_TRUE(app.clickNamed("soundButton"));
  ASSERT_TRUE(app.waitUntil([&] { return soundShownOn(app) == "Demo camera 2"; }, 30))
      << soundShownOn(app) << "\n"
      << app.screenText();
  app.shot("the second channel on 高清, its sound on");

  // From here the recorder hands out the replay server's addresses and its
  // recordings; its own live address goes back before live view does.
  const std::string device = "http://127.0.0.1:" + std::to_string(port_) + "/__sim/config";
  const std::string settings = peers_.run("curl -sf -X PUT --data-binary '{}' " + device);
  const std::string key = "\"stream_base\": \"";
  const size_t at = settings.find(key);
  ASSERT_NE(at, std::string::npos) << settings;
  const std::string liveBase =
      settings.substr(at + key.size(), settings.find('"', at + key.size()) - at - key.size());
  const auto simConfig = [&](const std::string &json) {
    int status = -1;
    peers_.run("curl -sf -X PUT --data-binary '" + json + "' " + device, &status);
    return status == 0;
  };
  ASSERT_TRUE(simConfig("{\"stream_base\": \"rtsp://127.0.0.1:" + std::to_string(replayPort) +
                        "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, "
                        "\"Begin\": " +
                        std::to_string(base) + ", \"End\": " + std::to_string(base + 120) + "}]}"));

  // 查看回放 opens the recordings screen on the picked channel, playing.
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  ASSERT_TRUE(waitForPanes(app, 1, "Demo camera 2", 20)) << describe(app) << app.screenText();
  // Its recording plays: the pane's covers are gone.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        return panes.size() == 1 && panes[0].cell->coverView->isHidden() &&
               panes[0].cell->coverView3->isHidden();
      },
      30))
      << app.screenText();
  app.pump(2);
  app.shot("its recording playing");
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("sectionRecordButton"); }, 30))
      << app.screenText();
  // The segments of the hour, the recorded one last: a click picks it (the
  // frame moves there), and the play button plays the picked one.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<PaneShown> panes = panesShown(app);
        return panes.size() == 4 && !panes.front().title.isEmpty();
      },
      20))
      << describe(app);
  app.shot("its segments");
  QRect last;
  {
    const std::vector<PaneShown> panes = panesShown(app);
    // The latest start is the segment with the recording.
    QString latest;
    for (const PaneShown &p : panes)
      if (p.title > latest) {
        latest = p.title;
        last = p.rect;
      }
  }
  // The segments load under the loading indicator, which takes the clicks
  // meanwhile.
  ASSERT_TRUE(app.waitUntil([&] { return paneUnder(app, last.center()); }, 30));
  app.clickAt(last.center());
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QImage image = grabWindow(app);
        return framedOnScreen(image, last);
      },
      30))
      << describe(app);
  app.shot("the recorded segment picked");
  // The play button is on once the picked segment's picture is in.
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("sectionPlayButton"); }, 30))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (QWidget *w : topOf(app)->findChildren<QWidget *>())
          if (w->objectName() == "ZQSectionRecordPlayingViewController" && w->isVisible())
            return true;
        return false;
      },
      30))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("Demo camera 2", 30)) << app.screenText();
  app.pump(2);
  app.shot("the segment playing");

  // Back through the segments to the recordings, and to live view by the
  // menu: the four panes, the second channel still on 高清.
  ASSERT_TRUE(simConfig("{\"stream_base\": \"" + liveBase + "\"}"));
  ASSERT_TRUE(app.clickNamed("leftBarButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("四分段", 30)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("leftBarButton")) << app.screenText();
  ASSERT_TRUE(app.waitGone("四分段", 30)) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 30)) << app.screenText();
  app.pump(1);
  app.clickAt(QPoint(22, 42));
  ASSERT_TRUE(app.waitFor("实时预览", 30)) << app.screenText();
  app.shot("the menu");
  ASSERT_TRUE(app.click("实时预览"));
  ASSERT_TRUE(waitForPanes(app, 4, "Demo camera 2(高清)", 30)) << describe(app);
  ASSERT_TRUE(app.waitUntil([&] { return soundShownOn(app) == "Demo camera 2"; }, 30))
      << soundShownOn(app);
  app.shot("live view as it was");
  replay.closeInput();
}

// The bar's ⏻ closes every pane; the same button, now ↻, brings back the
// panes it closed, each on its camera, playing, without filling any again.
TEST_F(LiveViewFlow, ThePanesStoppedAllComeBackOnTheResumeButton) {
  FlowApp app("the panes stopped all come back", onTheRecorder());
  fourPanes(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << describe(app);
  app.shot("four panes playing");
  const auto camerasShown = [&] {
    QStringList cameras;
    for (const PaneShown &p : panesShown(app))
      if (!p.title.isEmpty()) cameras << p.title.section('(', 0, 0);
    cameras.sort();
    return cameras;
  };
  const QStringList before = camerasShown();
  ASSERT_EQ(before.size(), 4) << describe(app);

  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  // Closing every pane at once is asked first.
  ASSERT_TRUE(app.waitFor("确认关闭所有画面？", 10)) << app.screenText();
  app.shot("asked before every pane is closed");
  ASSERT_TRUE(app.click("关闭")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return camerasShown().isEmpty(); }, 20)) << describe(app);
  app.shot("every pane stopped");

  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "remenberButton"); }, 20))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return camerasShown() == before; }, 20)) << describe(app);
  ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << describe(app);
  app.shot("the stopped panes back, playing");
}

}  // namespace live_view_flow
