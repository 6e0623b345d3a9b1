// The recordings screen's time line as a person uses it on the simulated
// recorder (tools/liveview/sim_app_camera.sh) whose one recording, from a
// minute and a half ago, the replay server plays: a drag either way along
// the line seeks there and never opens the side menu; and the time the
// screen shows for the recording is the same moment on the desktop's clock
// in the run that added the recorder and in a run after a restart; a
// stream whose server goes away and comes back plays again by itself from
// the time it had reached. Ctrl and the wheel zoom the line in and out.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/ui/wheel_picker.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace playback_time_line_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;
using namespace std::chrono_literals;

// The desktop's zone: three hours behind UTC all year, far from the
// recorder's own.
constexpr const char *kDesktopZone = "TZ=America/Sao_Paulo";

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

// The visible time line of the recordings screen; null when none shows.
ZQTimeLineView *timeLineShown(FlowApp &app) {
  for (auto *line : topOf(app)->findChildren<ZQTimeLineView *>())
    if (line->isVisible() && line->width() > 0) return line;
  return nullptr;
}

bool menuOut(FlowApp &app) { return app.window()->root()->isMenuVisible(); }

// The moment a Range's clock time starts at ("clock=20270103T045300Z-..."),
// in seconds since 1970; -1 for another text.
long rangeStart(const std::string &range) {
  std::tm t{};
  std::istringstream in(range);
  in >> std::get_time(&t, "clock=%Y%m%dT%H%M%SZ");
  if (in.fail()) return -1;
  return static_cast<long>(timegm(&t));
}

// The Range of the last PLAY the replay server printed with this scale
// ("PLAY range=<Range> scale=<Scale>"); empty when none came.
std::string lastRangeAtScale(const std::string &printed, double scale) {
  std::istringstream lines(printed);
  std::string line, found;
  while (std::getline(lines, line)) {
    const size_t r = line.find("PLAY range="), sc = line.find(" scale=");
    if (r != 0 || sc == std::string::npos) continue;
    if (std::atof(line.c_str() + sc + 7) == scale) found = line.substr(11, sc - 11);
  }
  return found;
}

// The rows the time wheel of the calendar panel shows in its middle
// ("HH:mm:ss"); empty while it shows none.
std::string wheelShown(FlowApp &app) {
  for (auto *wheel : topOf(app)->findChildren<platform::ui::WheelPicker *>("timePickView")) {
    if (!wheel->isVisible() || wheel->numberOfComponents() < 3) continue;
    std::string out;
    for (int c = 0; c < 3; ++c) {
      auto *row = qobject_cast<QLabel *>(wheel->viewForRow(wheel->selectedRowInComponent(c), c));
      if (!row) return {};
      out += (c ? ":" : "") + row->text().toStdString();
    }
    return out;
  }
  return {};
}

class PlaybackTimeLineFlow : public appflow::AppCameraFlow {
 protected:
  void SetUp() override {
    AppCameraFlow::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(recording_.path().empty());
    ASSERT_TRUE(startReplay(0));
    replayPort_ = replay_.waitPort();
    ASSERT_GT(replayPort_, 0) << replay_.errors();
  }
  // The replay server of the recording on `port` (0: a free one).
  bool startReplay(int port) {
    return appflow::startReplayServer(replay_, recording_.path(), base_, port);
  }
  void TearDown() override {
    replay_.closeInput();
    AppCameraFlow::TearDown();
  }

  // The program's own add of the recorder, on the desktop's zone; in the
  // window a desktop opens (landscape) or the phone's portrait.
  FlowOptions addedByTheProgram(bool desktopWindow = false) const {
    FlowOptions options = appflow::addedByTheProgram(port_);
    options.env.push_back(kDesktopZone);
    options.desktopWindow = desktopWindow;
    return options;
  }
  // A click on the control of that name; the landscape window's bars,
  // hidden a while after the last action, brought back first by a click
  // on the picture.
  static bool clickControl(FlowApp &app, const QString &name) {
    if (app.clickNamed(name)) return true;
    app.clickAt(topOf(app)->rect().center());
    return app.waitUntil([&] { return app.clickNamed(name); }, 5);
  }
  void twiceAsFastGoesOnFromTheTimeReached(bool desktopWindow);
  void theCalendarsTimeWheelStartsAtTheTimePlaying(bool desktopWindow);

  // From live view to the recordings screen playing the recording: 查看回放
  // on the selected pane.
  void openPlayback(FlowApp &app) {
    ASSERT_TRUE(app.waitFor("查看回放", 60)) << app.screenText();
    ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
    // From here the recorder hands out the replay server's addresses, and
    // its recording.
    int status = -1;
    peers_.run("curl -sf -X PUT --data-binary '{\"stream_base\": \"rtsp://127.0.0.1:" +
                   std::to_string(replayPort_) +
                   "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, "
                   "\"Begin\": " +
                   std::to_string(base_) + ", \"End\": " + std::to_string(base_ + 120) +
                   "}]}' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
               &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(app.click("查看回放")) << app.screenText();
    ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
    playing(app);
  }

  // Until the recordings screen plays: its pane's covers gone, its time bar
  // showing a time.
  void playing(FlowApp &app, double seconds = 60) {
    ASSERT_TRUE(app.waitUntil([&] { return playsNow(app); }, seconds)) << paneMessage(app);
    app.pump(2);
  }
  static bool playsNow(FlowApp &app) {
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    return panes.size() == 1 && panes[0].cell->coverView->isHidden() &&
           panes[0].cell->coverView3->isHidden() && timeLineShown(app) &&
           !appflow::recordingsTimeShown(app).empty();
  }
  // What the one pane's message cover says; empty while it is hidden.
  static std::string paneMessage(FlowApp &app) {
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    if (panes.size() != 1) return "(" + std::to_string(panes.size()) + " panes)";
    return panes[0].cell->coverView3->isVisible() ? panes[0].cell->errorLabel->text().toStdString()
                                                  : std::string();
  }

  // The time the screen shows lies within the recording, on the desktop's
  // clock.
  void expectTheRecordingsMoment(FlowApp &app) {
    const std::string shown = appflow::recordingsTimeShown(app);
    const long moment = appflow::desktopMoment(shown);
    EXPECT_GE(moment, base_ - 5) << shown << "; the recording starts at " << base_;
    EXPECT_LE(moment, base_ + 125) << shown << "; the recording starts at " << base_;
  }

  testsupport::PeerProcess replay_;
  testsupport::PlaybackRecording recording_{"h264", 120};
  const long base_ = static_cast<long>(std::time(nullptr)) - 90;
  int replayPort_ = 0;
};

}  // namespace playback_time_line_flow

using playback_time_line_flow::PlaybackTimeLineFlow;

// A drag from the line's left part to the right goes back in time, one
// from its right part to the left forward: each ends on the line, which
// seeks there, and the side menu stays shut.
TEST_F(PlaybackTimeLineFlow, ADragAlongTheTimeLineSeeksEitherWay) {
  using namespace playback_time_line_flow;
  FlowApp app("a drag along the time line seeks either way", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  app.shot("the recording playing");
  ZQTimeLineView *line = timeLineShown(app);
  ASSERT_TRUE(line);
  const QRect rect(line->mapTo(topOf(app), QPoint(0, 0)), line->size());
  const int y = rect.center().y();
  // Longer than a third of the window, from within its left third: the
  // side menu's own pan, were the line not holding its drags.
  const int reach = topOf(app)->width() / 3 + 60;

  const std::string before = appflow::recordingsTimeShown(app);
  app.drag(QPoint(rect.left() + 60, y), QPoint(rect.left() + 60 + reach, y));
  EXPECT_FALSE(menuOut(app)) << "the drag opened the side menu";
  const std::string earlier = appflow::recordingsTimeShown(app);
  EXPECT_LT(appflow::desktopMoment(earlier), appflow::desktopMoment(before))
      << before << " -> " << earlier;
  app.pump(3);
  EXPECT_FALSE(menuOut(app));
  EXPECT_TRUE(timeLineShown(app)) << app.screenText();
  // Nothing recorded that early: the screen says so and stays there, not
  // back where it played.
  EXPECT_LT(appflow::desktopMoment(appflow::recordingsTimeShown(app)),
            appflow::desktopMoment(before))
      << before << " -> " << appflow::recordingsTimeShown(app);
  app.shot("dragged towards earlier times");

  const std::string from = appflow::recordingsTimeShown(app);
  app.drag(QPoint(rect.right() - 60, y), QPoint(rect.right() - 60 - reach, y));
  EXPECT_FALSE(menuOut(app)) << "the drag opened the side menu";
  EXPECT_GT(appflow::desktopMoment(appflow::recordingsTimeShown(app)), appflow::desktopMoment(from))
      << from << " -> " << appflow::recordingsTimeShown(app);
  app.pump(1);
  EXPECT_FALSE(menuOut(app));
  app.shot("dragged towards later times");
}

namespace playback_time_line_flow {

// Seconds of the recording per point of the shown time line, between its
// first two drawn hour labels ("HH:mm"; "00:00" after "23:00" is the next
// day's); 0 while fewer than two show.
double secondsPerPoint(ZQTimeLineView *line) {
  const auto labels = line->drawList().runs.labels;
  const auto minutes = [](const std::string &t) {
    int h = 0, m = 0;
    return std::sscanf(t.c_str(), "%d:%d", &h, &m) == 2 ? h * 60 + m : -1;
  };
  for (size_t i = 0; i + 1 < labels.size(); ++i) {
    const int a = minutes(labels[i].text);
    int b = minutes(labels[i + 1].text);
    if (b >= 0 && b <= a) b += 24 * 60;
    if (a < 0 || b <= a || labels[i + 1].x <= labels[i].x) continue;
    return (b - a) * 60.0 / (labels[i + 1].x - labels[i].x);
  }
  return 0;
}

}  // namespace playback_time_line_flow

// The desktop's zoom of the time line: the wheel turned with Ctrl over the
// line, away from the user, spreads its hours (fewer seconds a point
// between the hour labels drawn), and towards the user gathers them again;
// the wheel alone zooms nothing, and the recording plays on through it all.
TEST_F(PlaybackTimeLineFlow, CtrlAndTheWheelZoomTheTimeLineInAndOut) {
  using namespace playback_time_line_flow;
  FlowApp app("the time line zoomed by Ctrl and the wheel", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  ZQTimeLineView *line = timeLineShown(app);
  ASSERT_TRUE(line);
  const QRect rect(line->mapTo(topOf(app), QPoint(0, 0)), line->size());
  const double at = secondsPerPoint(line);
  ASSERT_GT(at, 0) << "no two hour labels on the line";
  app.shot("the time line as it opened");

  // A third closer (three notches of a tenth each): the hours still two
  // labels apart on the line at any moment of the day.
  app.wheelAt(rect.center(), 3, Qt::ControlModifier);
  ASSERT_TRUE(app.waitUntil(
      [&] { return secondsPerPoint(line) > 0 && secondsPerPoint(line) < at * 0.85; }, 10))
      << "Ctrl and the wheel away leave the line at " << secondsPerPoint(line) << " s a point, was "
      << at;
  app.pump(0.5);
  app.shot("zoomed in");
  const double in = secondsPerPoint(line);
  EXPECT_FALSE(menuOut(app));
  EXPECT_TRUE(playsNow(app)) << paneMessage(app);

  app.wheelAt(rect.center(), -9, Qt::ControlModifier);
  EXPECT_TRUE(app.waitUntil([&] { return secondsPerPoint(line) > in * 1.25; }, 10))
      << "Ctrl and the wheel towards the user leave the line at " << secondsPerPoint(line)
      << " s a point, was " << in;
  app.pump(0.5);
  app.shot("zoomed out");
  // The wheel without Ctrl zooms nothing.
  const double out = secondsPerPoint(line);
  app.wheelAt(rect.center(), 3);
  app.pump(1);
  EXPECT_DOUBLE_EQ(secondsPerPoint(line), out);
  EXPECT_TRUE(playsNow(app)) << paneMessage(app);
  expectTheRecordingsMoment(app);
}

// In the run that added the recorder, the recording shows at its moment on
// the desktop's clock.
TEST_F(PlaybackTimeLineFlow, TheRecordingShowsOnTheDesktopsClockInTheRunThatAddedIt) {
  using namespace playback_time_line_flow;
  FlowApp app("the recording on the desktop's clock in the run that added it", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  app.shot("the recording playing");
  expectTheRecordingsMoment(app);
}

// A first run of the program adds the recorder and ends; the next starts on
// what it stored, and the same recording shows at the same moment on the
// desktop's clock, not moved into a zone the recorder never told.
TEST_F(PlaybackTimeLineFlow, TheRecordingShowsOnTheDesktopsClockAfterARestart) {
  using namespace playback_time_line_flow;
  const fs::path first = fs::path(peers_.path()) / "first";
  fs::create_directories(first / "home");
  {
    testsupport::PeerProcess run;
    testsupport::PeerProcess::Options options;
    options.env = {"TALVEX_PASSWORD=admin123",
                   "TALVEX_KEYCHAIN_DIR=" + (first / "keychain").string(), "LANG=zh_CN.UTF-8",
                   kDesktopZone};
    ASSERT_TRUE(run.start({TALVEX_APP_PATH, "--home", (first / "home").string(), "--add-device",
                           "127.0.0.1:" + std::to_string(port_), "--user", "admin"},
                          options));
    ASSERT_TRUE(run.waitLine("device added:", 90s)) << run.output() << run.errors();
    // What the add stored is on disk once it said so; SIGTERM ends the run
    // as the desktop's log-out does.
    run.stop(10s);
  }
  FlowOptions options;
  for (const auto &entry : fs::recursive_directory_iterator(first / "home")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    options.files.emplace_back(fs::relative(entry.path(), first / "home").string(), bytes.str());
  }
  options.env = {"TALVEX_KEYCHAIN_DIR=" + (first / "keychain").string(), kDesktopZone};
  FlowApp app("the recording on the desktop's clock after a restart", options);
  app.shot("the start after the restart");
  openPlayback(app);
  if (HasFatalFailure()) return;
  app.shot("the recording playing");
  expectTheRecordingsMoment(app);
}

// A snapshot of the playing recording, with the tool bar's camera button:
// the picture is saved beside the program's other snapshots, at the
// recording's size, and it is the recording's colourful picture, not a
// black or grey one.
TEST_F(PlaybackTimeLineFlow, ASnapshotOfThePlayingRecordingHoldsItsPicture) {
  using namespace playback_time_line_flow;
  FlowApp app("a snapshot of the playing recording", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  auto saved = [&] {
    std::vector<fs::path> out;
    for (const auto &entry : fs::recursive_directory_iterator(app.home()))
      if (entry.is_regular_file() && entry.path().extension() == ".jpg" &&
          entry.path().parent_path().filename() == "Save")
        out.push_back(entry.path());
    return out;
  };
  const size_t before = saved().size();
  ASSERT_TRUE(app.clickNamed("cameraButton")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return saved().size() > before; }, 20)) << app.screenText();
  app.pump(1);
  app.shot("the snapshot taken");
  const fs::path file = saved().back();
  const QImage picture(QString::fromStdString(file.string()));
  ASSERT_FALSE(picture.isNull()) << file;
  EXPECT_EQ(picture.size(), QSize(testsupport::kRecordingWidth, testsupport::kRecordingHeight));
  // The test pattern's colours: a black, grey or one-coloured picture has
  // little spread between its pixels' channels.
  double spread = 0;
  int n = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) {
      const QRgb c = picture.pixel(x, y);
      spread += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
      ++n;
    }
  EXPECT_GT(spread / n, 30) << file << " looks colourless";
}

// The recording's stream server goes away for five seconds while it plays
// and comes back on its port: the pane says that it reconnects, then plays
// again by itself from the time it had reached, not from the recording's
// start nor from where it was first opened.
TEST_F(PlaybackTimeLineFlow, AStreamAwayFiveSecondsPlaysAgainFromTheTimeReached) {
  using namespace playback_time_line_flow;
  FlowApp app("a playback stream away five seconds plays again", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  // Played a while: past the screen's reading of the stream's position.
  app.pump(8);
  const long reached = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  ASSERT_GT(reached, 0) << appflow::recordingsTimeShown(app);
  app.shot("playing");
  replay_.stop();
  ASSERT_TRUE(app.waitUntil([&] { return paneMessage(app) == "重新连接中"; }, 30))
      << paneMessage(app);
  app.pump(5);
  app.shot("the stream away, the pane reconnects");
  EXPECT_EQ(paneMessage(app), "重新连接中");
  ASSERT_TRUE(startReplay(replayPort_)) << replay_.errors();
  ASSERT_EQ(replay_.waitPort(), replayPort_) << replay_.errors();
  const auto back = std::chrono::steady_clock::now();
  playing(app, 30);
  if (HasFatalFailure()) return;
  RecordProperty(
      "secondsToPicture",
      std::to_string(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count()));
  app.shot("the stream back, the pane plays");
  const long again = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  EXPECT_GE(again, reached - 6) << appflow::recordingsTimeShown(app);
  EXPECT_LE(again, reached + 30) << appflow::recordingsTimeShown(app);
}

// The recorder restarts while its recording plays: its control service
// and its stream server away five seconds, then back on their ports. The
// pane says that it reconnects (or that the device is away), then plays
// again by itself at the time it had reached.
TEST_F(PlaybackTimeLineFlow, ARecorderRestartedWhilePlayingPlaysAgainFromTheTimeReached) {
  using namespace playback_time_line_flow;
  FlowApp app("a recorder restarted while playing plays again", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  app.pump(8);
  const long reached = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  ASSERT_GT(reached, 0) << appflow::recordingsTimeShown(app);
  app.shot("playing");
  int status = -1;
  peers_.run("curl -sf -X POST --data-binary '{\"seconds\": 5}' http://127.0.0.1:" +
                 std::to_string(port_) + "/__sim/reboot",
             &status);
  ASSERT_EQ(status, 0);
  replay_.stop();
  const auto restarted = std::chrono::steady_clock::now();
  // What the pane says until it plays again, each text once.
  std::vector<std::string> said;
  const auto note = [&] {
    const std::string now = paneMessage(app);
    if (!now.empty() && std::find(said.begin(), said.end(), now) == said.end()) {
      said.push_back(now);
      app.shot("the recorder away: " + now);
    }
  };
  app.waitUntil(
      [&] {
        note();
        return std::chrono::steady_clock::now() - restarted > 5s;
      },
      10);
  ASSERT_TRUE(startReplay(replayPort_)) << replay_.errors();
  ASSERT_EQ(replay_.waitPort(), replayPort_) << replay_.errors();
  const auto back = std::chrono::steady_clock::now();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        note();
        return playsNow(app);
      },
      45))
      << paneMessage(app);
  RecordProperty(
      "secondsToPicture",
      std::to_string(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count()));
  app.pump(2);
  app.shot("the recorder back, the pane plays");
  std::string all;
  for (const std::string &s : said) all += "\"" + s + "\" ";
  RecordProperty("saidMeanwhile", all);
  ASSERT_FALSE(said.empty());
  for (const std::string &s : said)
    EXPECT_TRUE(s == "重新连接中" || s == "用户不在线(101200)") << all;
  const long again = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  EXPECT_GE(again, reached - 6) << appflow::recordingsTimeShown(app);
  EXPECT_LE(again, reached + 30) << appflow::recordingsTimeShown(app);
}

// A recorder that stays away over a minute: its pane says that it
// reconnects, and once the keep-alive counts the recorder away, that it is
// offline, with its retry button, never a stream error; back, it plays
// again by itself.
TEST_F(PlaybackTimeLineFlow, ARecorderThatStaysAwaySaysSoAndPlaysAgainWhenBack) {
  using namespace playback_time_line_flow;
  FlowApp app("a recorder that stays away says so", addedByTheProgram());
  openPlayback(app);
  if (HasFatalFailure()) return;
  // What the pane says: its message, or the offline mark that speaks for
  // an offline channel.
  const auto says = [&]() -> std::string {
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    if (panes.size() != 1 || !panes[0].cell->coverView3->isVisible()) return {};
    if (!panes[0].cell->errorLabel->text().isEmpty())
      return panes[0].cell->errorLabel->text().toStdString();
    return panes[0].cell->deviceOffLineLabel->isVisible()
               ? panes[0].cell->deviceOffLineLabel->text().toStdString()
               : std::string();
  };
  int status = -1;
  peers_.run("curl -sf -X POST --data-binary '{\"seconds\": 75}' http://127.0.0.1:" +
                 std::to_string(port_) + "/__sim/reboot",
             &status);
  ASSERT_EQ(status, 0);
  replay_.stop();
  ASSERT_TRUE(app.waitUntil([&] { return says() == "重新连接中"; }, 30)) << says();
  std::vector<std::string> said;
  app.waitUntil(
      [&] {
        const std::string now = says();
        if (std::find(said.begin(), said.end(), now) == said.end()) said.push_back(now);
        return false;
      },
      60);
  std::string all;
  for (const std::string &s : said) all += "\"" + s + "\" ";
  for (const std::string &s : said) EXPECT_TRUE(s == "重新连接中" || s == "离线") << all;
  EXPECT_EQ(says(), "离线") << all;
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_TRUE(panes[0].cell->refreshButton->isVisible());
  app.shot("the recorder away a minute, the pane says so");
  ASSERT_TRUE(startReplay(replayPort_)) << replay_.errors();
  ASSERT_EQ(replay_.waitPort(), replayPort_) << replay_.errors();
  playing(app, 90);
  if (HasFatalFailure()) return;
  app.shot("the recorder back, the pane plays");
}

// Played on a while after a seek, the recording goes twice as fast from
// the time it had reached: the faster PLAY asks for that time, not for the
// one the seek asked for, and the time shown goes on from there.
void playback_time_line_flow::PlaybackTimeLineFlow::twiceAsFastGoesOnFromTheTimeReached(
    bool desktopWindow) {
  using namespace playback_time_line_flow;
  FlowApp app(std::string("twice as fast goes on from the time reached") +
                  (desktopWindow ? ", landscape" : ""),
              addedByTheProgram(desktopWindow));
  openPlayback(app);
  if (HasFatalFailure()) return;
  // A seek a minute or so on (two pixels of the line's hours), then
  // played on past it.
  app.pump(4);
  ZQTimeLineView *line = timeLineShown(app);
  ASSERT_TRUE(line);
  const QRect rect(line->mapTo(topOf(app), QPoint(0, 0)), line->size());
  app.drag(rect.center(), rect.center() - QPoint(2, 0));
  app.pump(1);
  app.shot("after the seek");
  playing(app, 30);
  if (HasFatalFailure()) return;
  app.pump(12);
  const long reached = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  ASSERT_GT(reached, 0) << appflow::recordingsTimeShown(app);
  app.shot("played on after a seek");
  ASSERT_TRUE(app.clickNamed("speedSelectButton")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("speedTwoBtn"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !lastRangeAtScale(replay_.output(), 2).empty(); }, 20))
      << replay_.output();
  const std::string range = lastRangeAtScale(replay_.output(), 2);
  EXPECT_GE(rangeStart(range), reached - 2)
      << range << "; reached " << appflow::recordingsTimeShown(app);
  EXPECT_LE(rangeStart(range), reached + 6) << range;
  app.pump(3);
  app.shot("twice as fast");
  EXPECT_GE(appflow::desktopMoment(appflow::recordingsTimeShown(app)), reached)
      << appflow::recordingsTimeShown(app);
}

TEST_F(PlaybackTimeLineFlow, TwiceAsFastGoesOnFromTheTimeReached) {
  twiceAsFastGoesOnFromTheTimeReached(false);
}

// The calendar opened while the recording plays: its time wheel shows the
// time playing, hour and all; 确定 plays from there.
void playback_time_line_flow::PlaybackTimeLineFlow::theCalendarsTimeWheelStartsAtTheTimePlaying(
    bool desktopWindow) {
  using namespace playback_time_line_flow;
  FlowApp app(std::string("the calendar's time wheel starts at the time playing") +
                  (desktopWindow ? ", landscape" : ""),
              addedByTheProgram(desktopWindow));
  openPlayback(app);
  if (HasFatalFailure()) return;
  app.pump(3);
  ASSERT_TRUE(clickControl(app, "searchButton")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !wheelShown(app).empty(); }, 10)) << app.screenText();
  app.pump(1);
  app.shot("the calendar open");
  const std::string wheel = wheelShown(app);
  const long shown = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  ASSERT_GT(shown, 0) << appflow::recordingsTimeShown(app);
  const std::string day = appflow::recordingsTimeShown(app).substr(0, 10);
  const long picked = appflow::desktopMoment(day + " " + wheel);
  EXPECT_GE(picked, shown - 15) << wheel << " against " << appflow::recordingsTimeShown(app);
  EXPECT_LE(picked, shown + 2) << wheel << " against " << appflow::recordingsTimeShown(app);
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return wheelShown(app).empty(); }, 10)) << app.screenText();
  playing(app, 30);
  if (HasFatalFailure()) return;
  app.shot("played from the wheel's time");
  EXPECT_GE(appflow::desktopMoment(appflow::recordingsTimeShown(app)), picked - 3)
      << appflow::recordingsTimeShown(app) << " from " << wheel;
  EXPECT_LE(appflow::desktopMoment(appflow::recordingsTimeShown(app)), picked + 15)
      << appflow::recordingsTimeShown(app) << " from " << wheel;
}

TEST_F(PlaybackTimeLineFlow, TheCalendarsTimeWheelStartsAtTheTimePlaying) {
  theCalendarsTimeWheelStartsAtTheTimePlaying(false);
}

// On a desktop on New York time, the replay address the recording is
// asked by (its "/b<begin>/e<end>/" window) covers the day being played,
// from its first to its last second on the desktop's clock, both ends on
// the same clock.
TEST_F(PlaybackTimeLineFlow, TheReplayAddressCoversTheDayPlayedInOneZone) {
  using namespace playback_time_line_flow;
  FlowOptions options = addedByTheProgram();
  options.env.back() = "TZ=America/New_York";
  FlowApp app("the replay address covers the day played", options);
  openPlayback(app);
  if (HasFatalFailure()) return;
  const long played = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  ASSERT_GT(played, 0) << appflow::recordingsTimeShown(app);
  app.shot("the recording playing");
  std::vector<std::pair<long, long>> asked;
  const QRegularExpression window("/c[0-9]+/b([0-9]+)/e([0-9]+)/");
  for (const QString &line : QString::fromStdString(replay_.output()).split('\n')) {
    const QRegularExpressionMatch m = window.match(line);
    if (line.startsWith("DESCRIBE ") && m.hasMatch())
      asked.emplace_back(m.captured(1).toLong(), m.captured(2).toLong());
  }
  ASSERT_FALSE(asked.empty()) << replay_.output();
  tzset();
  for (const auto &[begin, end] : asked) {
    EXPECT_EQ(end - begin, 86399) << begin << " to " << end;
    EXPECT_LE(begin, played) << begin << " to " << end << ", playing " << played;
    EXPECT_GE(end, played) << begin << " to " << end << ", playing " << played;
    // The day's first second on the desktop's clock.
    const time_t first = static_cast<time_t>(begin);
    std::tm local{};
    localtime_r(&first, &local);
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 0) << begin;
  }
}

namespace playback_time_line_flow {

// A recording of ten minutes from a minute and a half ago: long enough for
// drags both ways along the zoomed-in line to stay on it.
class PlaybackTimeLineDragFlow : public appflow::land::RecorderReplayFlow {
 protected:
  PlaybackTimeLineDragFlow() : RecorderReplayFlow(600) {}
  // In a window of that size: first the drags `atFirst` at the scale the
  // screen opens at (ten minutes of it hold them), then `zoomedIn` on the
  // line zoomed in.
  void dragsMoveTheTimeByTheScale(QSize window, const std::vector<int> &atFirst,
                                  const std::vector<int> &zoomedIn);
};

// The start of the Range of the replay server's last PLAY, in seconds
// since 1970; -1 before any.
long lastPlayStart(const std::string &printed) {
  std::istringstream lines(printed);
  long start = -1;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("PLAY range=clock=", 0) == 0) start = rangeStart(line.substr(11));
  return start;
}

}  // namespace playback_time_line_flow

// Drags along the time line, short and long, forward and back: the time
// under the middle line moves by the drag's pixels times the seconds a
// pixel the line's hour labels show, the same either way, and the
// recording then plays from that time: the stream is asked for it and the
// time goes on from there.
void playback_time_line_flow::PlaybackTimeLineDragFlow::dragsMoveTheTimeByTheScale(
    QSize window, const std::vector<int> &atFirst, const std::vector<int> &zoomedIn) {
  const std::string at = std::to_string(window.width()) + "x" + std::to_string(window.height());
  // Opened in the narrow window, where live view offers 查看回放, then
  // widened to the landscape window's size.
  // Each test's steps in a folder of its own: two of these run side by
  // side at one window size.
  FlowApp app(
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ", at " + at,
      options("390x712"));
  ASSERT_TRUE(recordingsFromLiveView(app));
  if (window != app.window()->size()) {
    app.window()->resize(window);
    ASSERT_TRUE(app.waitUntil([&] { return app.window()->size() == window; }, 10));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::land::aRecordingPanePlays(app); }, 60))
        << appflow::land::paneMessages(app);
  }
  const auto timeNow = [&] {
    return appflow::desktopMoment(appflow::land::recordingsTimeEvenHidden(app));
  };
  // The line, its bars brought back by the pointer where they hide.
  const auto lineShown = [&]() -> ZQTimeLineView * {
    const QPoint middle(topOf(app)->width() / 2, topOf(app)->height() / 2);
    ZQTimeLineView *line = nullptr;
    app.waitUntil(
        [&] {
          if ((line = timeLineShown(app))) return true;
          app.hover(middle + QPoint(line ? 0 : 7, 0));
          return false;
        },
        10);
    return line;
  };
  ZQTimeLineView *line = lineShown();
  ASSERT_TRUE(line);
  const auto lineRect = [&] { return QRect(line->mapTo(topOf(app), QPoint(0, 0)), line->size()); };
  // Each drag's pixels, right (towards earlier times) or left, from the
  // line's middle.
  double lastScale = 0;  // seconds a point, as last read from the hour labels
  const auto dragEach = [&](const std::vector<int> &drags, const std::string &scaleName) {
    // Drags keep the zoom: zoomed in, the part of the day shown may hold
    // one hour label only, and then the scale is the one read before.
    double &scale = lastScale;
    for (const int px : drags) {
      const std::string step = std::to_string(px) + " px " + scaleName;
      SCOPED_TRACE(step);
      ASSERT_TRUE(lineShown());
      if (const double read = secondsPerPoint(line); read > 0) scale = read;
      ASSERT_GT(scale, 0) << "no two hour labels on the line";
      const QRect r = lineRect();
      const long before = timeNow();
      ASSERT_GT(before, 0) << appflow::land::recordingsTimeEvenHidden(app);
      const size_t printed = replay_.output().size();
      app.drag(r.center(), r.center() + QPoint(px, 0));
      const long shown = timeNow();
      const double wanted = before - px * scale;
      EXPECT_NEAR(shown, wanted, 2.5) << "from " << before << " by " << px << " px at " << scale
                                      << " s a pixel; moved " << shown - before << " s";
      app.shot("dragged " + step);
      const auto askedShown = [&] {
        const long asked = lastPlayStart(replay_.output().substr(printed));
        return asked > 0 && std::abs(asked - shown) <= 2;
      };
      // Off the recording: the screen says there is none there, and
      // nothing is asked; within two seconds of either end, either.
      const bool off = shown < base_ - 2 || shown > base_ + seconds_ + 2;
      const bool atAnEnd = !off && (shown <= base_ + 2 || shown >= base_ + seconds_ - 2);
      if (off || atAnEnd) {
        const bool said = app.waitUntil(
            [&] { return app.screenText().find("该时间点没有录像") != std::string::npos; }, 20);
        app.shot("said so, " + step);
        if (off || said) {
          EXPECT_TRUE(said) << shown << " off the recording from " << base_ << "; "
                            << app.screenText();
          EXPECT_EQ(lastPlayStart(replay_.output().substr(printed)), -1) << shown;
          continue;
        }
      }
      // Played from there: the stream asked for the time shown, and the
      // time goes on from it.
      EXPECT_TRUE(app.waitUntil(askedShown, 20))
          << "asked " << lastPlayStart(replay_.output().substr(printed)) << ", shown " << shown;
      EXPECT_TRUE(app.waitUntil([&] { return timeNow() >= shown + 3; }, 20))
          << "the time stays at " << timeNow() << " from " << shown;
      app.pump(6);
      EXPECT_GE(timeNow(), shown + 3) << "back from " << shown;
      EXPECT_LE(timeNow(), shown + 25) << "on from " << shown;
    }
  };
  // At the scale the screen opens at, from near the recording's start,
  // forward first.
  app.shot("as opened");
  dragEach(atFirst, "as opened");
  if (HasFatalFailure()) return;

  // Zoomed in as far as the line goes, about six seconds a pixel upright.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const double read = secondsPerPoint(line);
        if (read > 0 && read <= 6.5) {
          lastScale = read;
          return true;
        }
        if (lineShown()) app.wheelAt(lineRect().center(), 2, Qt::ControlModifier);
        app.pump(0.3);
        return false;
      },
      30))
      << secondsPerPoint(line) << " s a pixel";
  app.pump(1);
  app.shot("zoomed in");
  dragEach(zoomedIn, "zoomed in");
}

using playback_time_line_flow::PlaybackTimeLineDragFlow;

// Zoomed in first, then from near the recording's start forward, and back
// and forth on it.
TEST_F(PlaybackTimeLineDragFlow, DragsMoveTheTimeByTheScaleUpright) {
  dragsMoveTheTimeByTheScale(QSize(390, 712), {}, {-60, 3, 5, 12, 30, -30, -8});
}

TEST_F(PlaybackTimeLineDragFlow, DragsMoveTheTimeByTheScaleInTheLandscapeWindow) {
  dragsMoveTheTimeByTheScale(QSize(1280, 712), {}, {-60, 3, 5, 12, 30, -30, -8});
}

// The drags at the scale the screen opens at, the first of them within a
// second of its first picture, while the loading box of the way in fades
// out; and drags off the recording's start, which say there is none there,
// and back onto it, which play from the time shown again.
TEST_F(PlaybackTimeLineDragFlow, DragsRightAfterOpeningMoveTheTimeByTheScaleUpright) {
  dragsMoveTheTimeByTheScale(QSize(390, 712), {-8, 3, -3}, {30, -30, 3, 5, 12, -8});
}

TEST_F(PlaybackTimeLineDragFlow, DragsRightAfterOpeningMoveTheTimeByTheScaleInTheLandscapeWindow) {
  dragsMoveTheTimeByTheScale(QSize(1280, 712), {-30, 5, 12, -12, -5}, {30, -30, 3, 5, 12, -8});
}

TEST_F(PlaybackTimeLineDragFlow, ADragOffTheRecordingAndBackPlaysOnFromTheTimeShown) {
  dragsMoveTheTimeByTheScale(QSize(390, 712), {}, {30, -30, 3, 5, 12, -8, -30});
}
