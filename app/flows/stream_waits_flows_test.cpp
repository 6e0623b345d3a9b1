// Streams whose start cannot end in pictures, as a person watching sees
// them: a camera that sends sound and no picture says so in its pane and
// is not asked for the same stream every few seconds; a camera whose
// stream service came back half up (it answers "200 OK" to everything but
// with nothing a stream can start from) fails its start and the pane says
// it reconnects, never showing the picture from before the outage as live;
// a pane whose pictures the decoder refuses shows no picture from before
// nor the bit rate it had, and its 重试 says it connects at once; a
// recording whose PLAY is never answered ends within its start's
// deadline, the pane says why, and it is tried again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace stream_waits_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::LivePaneShown;

const QString kReconnectingText = QStringLiteral("重新连接中");

// What the first pane (the camera's) says: its message while its message
// cover shows, "<loading> <percentage>" while its loading cover shows,
// else "".
std::string onePaneSays(FlowApp &app) {
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
  if (panes.empty()) return "(no pane)";
  const auto *cell = panes[0].cell;
  if (cell->coverView3->isVisible()) return cell->errorLabel->text().toStdString();
  if (cell->coverView->isVisible())
    return "<loading> " + cell->percentageLable->text().toStdString();
  return "";
}

// Lines of a peer's output that start with `prefix`.
size_t linesStarting(const std::string &output, const std::string &prefix) {
  std::istringstream in(output);
  size_t n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Another maker's ONVIF camera (tools/onvif_sim.py) whose media profile
// hands out the stream of GStreamer's RTSP server (tools/rtsp_server.py,
// Digest with the camera's account), added by address with ZEZE/ONVIF and
// played from the form's 开始预览.
class StreamWaitsFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startStream(0)) << stream_.errors();
    ASSERT_TRUE(sim_.start());
    mount("/h264");
  }

  void mount(const std::string &path) {
    sim_.config(R"({"zeze": false, "stream_uri": "rtsp://127.0.0.1:)" +
                std::to_string(streamPort_) + path + R"("})");
  }

  // The RTSP server on `port` (0: a free one), with `more` options.
  bool startStream(int port, const std::vector<std::string> &more = {}) {
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py",
        "--auth",           "digest",
        "--user",           ns_RirIRE::onvif_test::kSimUser,
        "--password",       ns_RirIRE::onvif_test::kSimPassword,
        "--port",           std::to_string(port),
        "--pattern",        "smpte"};
    argv.insert(argv.end(), more.begin(), more.end());
    if (!stream_.start(argv)) return false;
    const int got = stream_.waitPort();
    if (got <= 0) return false;
    streamPort_ = got;
    return port == 0 || got == port;
  }

  void addAndOpen(FlowApp &app) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillOnvifAddressForm(app, sim_.port, ns_RirIRE::onvif_test::kSimUser,
                                              ns_RirIRE::onvif_test::kSimPassword));
    ASSERT_TRUE(app.shows("ZEZE/ONVIF")) << app.screenText();
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
  }

  // Everything the pane says for `seconds`, each text once, in order.
  std::vector<std::string> saidFor(FlowApp &app, double seconds) {
    std::vector<std::string> said;
    app.waitUntil(
        [&] {
          const std::string now = onePaneSays(app);
          if (said.empty() || said.back() != now) said.push_back(now);
          return false;
        },
        seconds);
    return said;
  }

  static std::string joined(const std::vector<std::string> &said) {
    std::string all;
    for (const std::string &s : said) all += "\"" + s + "\" ";
    return all;
  }

  static FlowOptions aReturningUser() {
    FlowOptions options;
    options.consented = true;
    return options;
  }

  ns_RirIRE::onvif_test::OnvifSim sim_;
  testsupport::PeerProcess stream_;
  int streamPort_ = 0;
};

// The camera's stream carries sound alone (AAC, no video track): the pane
// says that the stream has no video, with its code, and keeps saying it;
// the camera is not asked for the same stream again and again.
TEST_F(StreamWaitsFlow, AnAudioOnlyCameraSaysItsStreamHasNoVideoAndIsNotAskedAgain) {
  mount("/aac");
  FlowApp app("an audio-only camera says its stream has no video", aReturningUser());
  addAndOpen(app);
  if (HasFatalFailure()) return;
  const std::string reason = "码流中没有视频(2006)";
  ASSERT_TRUE(app.waitUntil([&] { return onePaneSays(app) == reason; }, 40))
      << onePaneSays(app) << "\n"
      << stream_.output();
  app.shot("the pane says the stream has no video");
  const size_t describes = linesStarting(stream_.output(), "DESCRIBE /aac");
  const std::vector<std::string> said = saidFor(app, 20);
  EXPECT_EQ(said, std::vector<std::string>{reason}) << joined(said);
  // Twenty seconds later: nothing asked again (a retry every few seconds
  // would have asked five times or more).
  EXPECT_LE(linesStarting(stream_.output(), "DESCRIBE /aac"), describes + 1) << stream_.output();
  app.shot("twenty seconds on, the same and not asked again");
}

// The camera plays; its stream service goes away and comes back half up
// (tools/hostile_rtsp_server.py --half-up): each start it answers fails,
// and the pane says it reconnects throughout, never the old picture
// without a word. Once the real service is back, the pane plays by itself.
TEST_F(StreamWaitsFlow, ACameraBackHalfUpFailsItsStartsAndThePaneSaysItReconnects) {
  FlowApp app("a camera back half up", aReturningUser());
  addAndOpen(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << onePaneSays(app);
  app.shot("playing");
  const int port = streamPort_;
  stream_.stop();
  ASSERT_TRUE(
      app.waitUntil([&] { return onePaneSays(app) == kReconnectingText.toStdString(); }, 30))
      << onePaneSays(app);
  testsupport::PeerProcess halfUp;
  ASSERT_TRUE(halfUp.start({"/usr/bin/python3",
                            std::string(TALVEX_SOURCE_DIR) + "/tools/hostile_rtsp_server.py",
                            "--port", std::to_string(port), "--half-up"}));
  ASSERT_EQ(halfUp.waitPort(), port) << halfUp.errors();
  // A try reached the half-up service.
  ASSERT_TRUE(
      app.waitUntil([&] { return linesStarting(halfUp.output(), "REQUEST DESCRIBE") >= 1; }, 30))
      << halfUp.output();
  const std::vector<std::string> said = saidFor(app, 12);
  app.shot("the service half up, the pane reconnects");
  // Over the message, the cover, not the picture from before the outage.
  ASSERT_FALSE(appflow::livePanesShown(app).empty());
  EXPECT_FALSE(
      appflow::holdsAPicture(appflow::grabWindow(app), appflow::livePanesShown(app)[0].rect))
      << "the picture from before shows through 重新连接中";
  EXPECT_EQ(said, std::vector<std::string>{kReconnectingText.toStdString()}) << joined(said) << "\n"
                                                                             << halfUp.output();
  // It is tried again meanwhile, at the pauses of a stream that was cut.
  EXPECT_GE(linesStarting(halfUp.output(), "REQUEST DESCRIBE"), 2u) << halfUp.output();
  halfUp.stop();
  ASSERT_TRUE(startStream(port)) << stream_.errors();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 30)) << onePaneSays(app);
  app.shot("the service back, the pane plays");
  EXPECT_EQ(onePaneSays(app), "");
}

// The camera plays; then its stream service comes back with its H.265
// encoder set up without a picture format, sending 4:4:4 12-bit pictures
// the decoder refuses. The pane says why without the bit rate it had; its
// 重试 says it connects at once, over no picture, rather than showing the
// last picture of the stream before (as if it were still coming) for the
// seconds its start takes.
TEST_F(StreamWaitsFlow, APaneWhosePicturesAreRefusedShowsNoOldPictureAndItsRetrySaysItConnects) {
  FlowApp app("a pane whose pictures are refused, then its retry", aReturningUser());
  addAndOpen(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << onePaneSays(app);
  const auto title = [&] {
    const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
    return panes.empty() ? std::string() : panes[0].cell->infoLabel->text().toStdString();
  };
  // Played a while: the selected pane's title has its bit rate.
  app.waitUntil([&] { return title().find("bps") != std::string::npos; }, 20);
  app.shot("playing");
  const int port = streamPort_;
  stream_.stop();
  ASSERT_TRUE(startStream(port, {"--format", "any"})) << stream_.errors();
  mount("/h265");
  const std::string reason = "解码器不支持此画面格式(1545)";
  ASSERT_TRUE(app.waitUntil([&] { return onePaneSays(app) == reason; }, 60)) << onePaneSays(app);
  // Within a few ticks of the message: on two loaded cores the title was
  // once read with its rate a second after the message showed.
  app.waitUntil([&] { return title().find("bps") == std::string::npos; }, 3);
  app.shot("the pane says why, without a bit rate");
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
  ASSERT_FALSE(panes.empty());
  EXPECT_EQ(title().find("bps"), std::string::npos) << title();

  QPushButton *retry = panes[0].cell->refreshButton;
  ASSERT_TRUE(retry->isVisible());
  app.clickAt(retry->mapTo(app.window(), retry->rect().center()));
  // At once, and until the start answers: it connects, then starts and
  // decodes, over no picture.
  const std::string atOnce = onePaneSays(app);
  app.shot("重试: the pane says it connects");
  // (连接中 at the click; the start may have moved it on to 启流中 by the
  // time the click returns.)
  EXPECT_EQ(atOnce.rfind("<loading> ", 0), 0u) << atOnce;
  EXPECT_FALSE(appflow::holdsAPicture(appflow::grabWindow(app), panes[0].rect))
      << "the picture of the stream before shows";
  EXPECT_EQ(title().find("bps"), std::string::npos) << title();
  std::vector<std::string> said;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::string now = onePaneSays(app);
        if (said.empty() || said.back() != now) said.push_back(now);
        return now == reason;
      },
      30))
      << joined(said);
  for (size_t i = 0; i + 1 < said.size(); ++i)
    EXPECT_EQ(said[i].rfind("<loading> ", 0), 0u) << joined(said);
  // The same stream again: the same reason.
  app.shot("the start answered: the same reason");
}

// The simulated recorder (tools/liveview/sim_app_camera.sh) whose
// recording's stream server answers up to SETUP and never answers the
// PLAY (tools/hostile_rtsp_server.py --stall-after SETUP; a server of the
// standard methods, which refuses FASTPLAY).
class PlaybackStartWaitsFlow : public appflow::AppCameraFlow {
 protected:
  void TearDown() override {
    stalled_.closeInput();
    AppCameraFlow::TearDown();
  }
  testsupport::PeerProcess stalled_;
  const long base_ = static_cast<long>(std::time(nullptr)) - 90;
};

TEST_F(PlaybackStartWaitsFlow, ARecordingWhosePlayIsNeverAnsweredEndsWithAReason) {
  ASSERT_TRUE(stalled_.start({"/usr/bin/python3",
                              std::string(TALVEX_SOURCE_DIR) + "/tools/hostile_rtsp_server.py",
                              "--port", "0", "--no-fastplay", "--stall-after", "SETUP"}));
  const int stalledPort = stalled_.waitPort();
  ASSERT_GT(stalledPort, 0) << stalled_.errors();
  FlowApp app("a recording whose PLAY is never answered", appflow::addedByTheProgram(port_));
  ASSERT_TRUE(app.waitFor("查看回放", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  int status = -1;
  peers_.run("curl -sf -X PUT --data-binary '{\"stream_base\": \"rtsp://127.0.0.1:" +
                 std::to_string(stalledPort) +
                 "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, "
                 "\"Begin\": " +
                 std::to_string(base_) + ", \"End\": " + std::to_string(base_ + 120) +
                 "}]}' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
             &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  ASSERT_TRUE(
      app.waitUntil([&] { return linesStarting(stalled_.output(), "REQUEST PLAY") >= 1; }, 40))
      << stalled_.output();
  const auto played = std::chrono::steady_clock::now();
  app.shot("the PLAY sent, unanswered");
  // The start's deadline is 15 s over all its steps; what is left of it
  // when the PLAY goes is less. A message, not a loading percentage.
  const auto saysWhy = [&] {
    const std::string now = onePaneSays(app);
    return !now.empty() && now.find("<loading>") == std::string::npos && now.find('(') != now.npos;
  };
  ASSERT_TRUE(app.waitUntil(saysWhy, 25)) << onePaneSays(app);
  RecordProperty(
      "secondsToReason",
      std::to_string(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count()));
  app.shot("the start ended, the pane says why");
  // Then it is tried again, as a failed start is, and says why meanwhile.
  const size_t describes = linesStarting(stalled_.output(), "REQUEST DESCRIBE");
  EXPECT_TRUE(app.waitUntil(
      [&] { return linesStarting(stalled_.output(), "REQUEST DESCRIBE") > describes; }, 30))
      << stalled_.output();
  EXPECT_TRUE(saysWhy()) << onePaneSays(app);
  app.shot("tried again, the pane still says why");
}

}  // namespace stream_waits_flow
