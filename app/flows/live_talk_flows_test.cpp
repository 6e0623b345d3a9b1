// Talk on a live pane of the simulated recorder (tools/liveview/
// sim_app_camera.sh, whose channels' talk address is a server that writes
// what it hears to talk.wav): the talk button opens the talk, the words SDL's
// disk driver plays as the microphone (espeak-ng through sox, in the format
// the program captures) reach the recorder, and the button again ends it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace live_talk_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;

constexpr int kRate = 8000;  // the talk's and the microphone file's

// The samples of a file of signed 16-bit samples after `skip` bytes (a WAV's
// header), as far as it is written.
std::vector<int16_t> samplesOf(const fs::path &path, size_t skip) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() <= skip) return {};
  std::vector<int16_t> out((bytes.size() - skip) / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[skip + 2 * i]) |
                                  (static_cast<uint8_t>(bytes[skip + 2 * i + 1]) << 8));
  return out;
}

// Seconds of 20 ms windows louder than `level` (RMS).
double voicedSeconds(const std::vector<int16_t> &s, double level) {
  constexpr size_t w = kRate / 50;
  int loud = 0;
  for (size_t i = 0; i + w <= s.size(); i += w) {
    double sum = 0;
    for (size_t j = i; j < i + w; ++j) sum += double(s[j]) * s[j];
    loud += std::sqrt(sum / w) >= level;
  }
  return loud / 50.0;
}

// The pane of channel 1 once it plays (its title shows the stream's rate).
bool playing(FlowApp &app) {
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    if (p.title.startsWith("Demo camera 1") && p.title.contains("bps") &&
        p.cell->coverView->isHidden() && p.cell->coverView3->isHidden())
      return true;
  return false;
}

TEST(LiveTalkFlow, TalkOnAPaneCarriesTheMicrophoneToTheRecorderUntilItIsTurnedOff) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = appflow::startAppCamera(camera, peers.path(), {"SIM_CHANNELS=1"});
  ASSERT_GT(port, 0) << camera.errors();

  // The microphone: words, then silence, 8000 Hz mono as the program
  // captures; played in real time, again and again while the talk lasts.
  const std::string wav = peers.path() + "/words.wav", mic = peers.path() + "/mic.raw";
  ASSERT_EQ(std::system(("espeak-ng -w '" + wav + "' 'open the garage door please'").c_str()), 0);
  ASSERT_EQ(std::system(("sox '" + wav + "' -r 8000 -c 1 -b 16 -e signed-integer -t raw '" + mic +
                         "' pad 1 1 repeat 20")
                            .c_str()),
            0);
  ASSERT_GT(voicedSeconds(samplesOf(mic, 0), 300), 5.0);

  FlowOptions options = appflow::addedByTheProgram(port);
  options.env.push_back("SDL_AUDIODRIVER=disk");
  options.env.push_back("SDL_DISKAUDIOFILEIN=" + mic);
  options.env.push_back("SDL_DISKAUDIOFILE=" + peers.path() + "/speaker.raw");
  FlowApp app("talk on a pane", options);
  ASSERT_TRUE(app.waitUntil([&] { return playing(app); }, 60)) << app.screenText();
  app.shot("the pane plays");

  const fs::path heard = fs::path(peers.path()) / "talk.wav";
  // The pane picked, its talk turned on.
  app.clickAt(appflow::livePanesShown(app).front().rect.center());
  app.pump(1);
  ASSERT_TRUE(app.clickNamed("voiceIntercomButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("开启语音对讲成功", 30)) << app.screenText();
  app.shot("talking");
  // The recorder hears the words: a few seconds of them in what it wrote.
  EXPECT_TRUE(app.waitUntil([&] { return voicedSeconds(samplesOf(heard, 44), 300) > 2.0; }, 30))
      << voicedSeconds(samplesOf(heard, 44), 300) << " s heard";

  // The button again ends the talk: the recorder hears no more.
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("开启语音对讲成功"); }, 10));
  ASSERT_TRUE(app.clickNamed("voiceIntercomButton")) << app.screenText();
  app.pump(2);  // what was on the way arrives
  const uintmax_t ended = fs::exists(heard) ? fs::file_size(heard) : 0;
  app.pump(2);
  EXPECT_EQ(fs::exists(heard) ? fs::file_size(heard) : 0, ended) << "still talking";
  EXPECT_FALSE(app.shows("关闭失败")) << app.screenText();
  app.shot("the talk ended");
  camera.closeInput();
}

}  // namespace live_talk_flow
