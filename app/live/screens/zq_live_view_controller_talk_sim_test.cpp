// The talk button end to end: the simulated camera hands out the replay
// server's talk address, the screen opens the channel's talk through the
// SDK, SDL's disk driver plays spoken words (espeak-ng through sox, in the
// capture format the audio unit opens) as the microphone and takes the
// phone's speaker into a file, and the server records its back channel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/files/zq_audio_unit_manager.h"
#include "app/live/screens/zq_live_view_talk_test_support.h"
#include "platform/audio/wav_file.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using live_talk_test::Device;
using ns_RirIRE::zeze_test::SimDevice;

constexpr int kTalkSimRate = 8000;

std::vector<int16_t> talkSimRaw(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  std::copy_n(bytes.data(), out.size() * 2, reinterpret_cast<char *>(out.data()));
  return out;
}

// Seconds from the first to the last 20 ms window louder than `level` (RMS).
double talkSimVoicedSeconds(const std::vector<int16_t> &s, double level) {
  constexpr size_t w = kTalkSimRate / 50;
  long first = -1, last = -1;
  for (size_t i = 0; i + w <= s.size(); i += w) {
    double sum = 0;
    for (size_t j = i; j < i + w; ++j) sum += double(s[j]) * s[j];
    if (std::sqrt(sum / w) < level) continue;
    if (first < 0) first = static_cast<long>(i);
    last = static_cast<long>(i + w);
  }
  return first < 0 ? 0 : double(last - first) / kTalkSimRate;
}

// 20 ms windows whose power at `hz` stands well above that at a frequency
// far from it.
int talkSimToneWindows(const std::vector<int16_t> &s, double hz) {
  constexpr size_t w = kTalkSimRate / 50;
  const auto power = [&](size_t at, double f) {
    double re = 0, im = 0;
    for (size_t j = 0; j < w; ++j) {
      re += s[at + j] * std::cos(2 * M_PI * f * j / kTalkSimRate);
      im += s[at + j] * std::sin(2 * M_PI * f * j / kTalkSimRate);
    }
    return re * re + im * im;
  };
  int n = 0;
  for (size_t i = 0; i + w <= s.size(); i += w) {
    const double at = power(i, hz);
    n += at > 1e9 && at > 20 * power(i, hz * 2.7);
  }
  return n;
}

class LiveTalkSim : public live_talk_test::LiveTalkTest {
 protected:
  // The logouts run on the caller, so that none is still in the SDK when the
  // suite cleans it up.
  static void SetUpTestSuite() {
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(TALVEX_Init());
  }
  static void TearDownTestSuite() {
    TALVEX_Cleanup();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("live_talk_sim_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The words, then silence: a second before (the talk settles) and two
    // after, 8000 Hz mono signed 16 bits as the unit captures.
    const std::string wav = (dir_ / "words.wav").string(), mic = (dir_ / "mic.raw").string();
    ASSERT_EQ(std::system(("espeak-ng -w '" + wav + "' 'open the garage door please'").c_str()), 0);
    ASSERT_EQ(std::system(("sox '" + wav + "' -r 8000 -c 1 -b 16 -e signed-integer -t raw '" + mic +
                           "' pad 1 2")
                              .c_str()),
              0);
    spoken_ = talkSimVoicedSeconds(talkSimRaw(mic), 300);
    ASSERT_GT(spoken_, 0.8);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", mic.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "speaker.raw").c_str(), 1);

    LiveTalkTest::SetUp();
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(server_.start({"/usr/bin/python3", script, "--user", "admin", "--password",
                               "admin123", "--record", (dir_ / "heard.wav").string()}));
    const int port = server_.waitPort();
    ASSERT_GT(port, 0) << server_.errors();
    ASSERT_TRUE(sim_.start());
    const std::string talk =
        R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", )"
        R"("Data": {"URL": "rtsp://127.0.0.1:)" +
        std::to_string(port) + R"(/talk"}}}})";
    sim_.config(R"({"live_rsa": "refuse",)"
                R"("family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}},)"
                R"("routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": )" +
                talk + R"(, "GET /ZEZE/V1.0/Channels/1/Media/Talk": )" + talk + "}}");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device_);

    // The app's own talk calls, this device the only one.
    auto s = zq_live::ZQVoiceIntercomManager::Services::facades();
    s.isPlentifulModel = [] { return false; };
    s.switchCopyIDToUserID = [](const auto &) { return false; };
    s.deviceInfoByDeviceId = [this](const std::string &) { return device_; };
    zqSetLiveTalkManagerForTests(nullptr);
    manager_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(s);
    host_ = zqInstallLiveTalkButtonHost(*manager_);
    zqSetLiveTalkManagerForTests(manager_.get());
  }
  void TearDown() override {
    if (manager_) manager_->closeCurrentVoiceIntercom();
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    if (auto unit = ZQAudioUnitManager::sharedInstance()) unit->stopRecordAndPlay();
    LiveTalkTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir_);
  }

  // What the server wrote, once it has stopped growing.
  std::vector<int16_t> heard() {
    const auto file = dir_ / "heard.wav";
    uintmax_t size = 0;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      platform::mainQueue()->drain();
      const uintmax_t now = fs::exists(file) ? fs::file_size(file) : 0;
      if (now > 44 && now == size) break;
      size = now;
    }
    platform::audio::WavData got;
    readWavFile(file.string(), got);
    return got.samples;
  }

  fs::path dir_;
  double spoken_ = 0;
  testsupport::PeerProcess server_;
  SimDevice sim_;
  Device device_;
};

TEST_F(LiveTalkSim, TheTalkButtonCarriesTheWordsToTheDeviceAndItsSoundToTheSpeaker) {
  ZQLiveViewController &s = screenWith({channel(device_->deviceId(), 1)});
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  if (!manager_->hasOpenVoiceIntercome()) {
    // The one refusal that is not a fault: no local port for the talk.
    ASSERT_EQ(device_->lastErrorCode(), 316) << server_.errors();
    GTEST_SKIP() << "no local port for the talk";
  }
  EXPECT_TRUE(s.liveModel->getAllStuffCell()[0]->isMicro.load());
  ASSERT_NE(host_->button(), nullptr);

  // The microphone file plays in real time; the server has it all once its
  // file stops growing.
  const std::vector<int16_t> got = heard();
  const double voiced = talkSimVoicedSeconds(got, 300);
  EXPECT_NEAR(voiced, spoken_, 0.5) << got.size() << " samples heard";

  // The talk button on its own talking pane closes the talk.
  s.talkPanel().onIntercomButtonClickWithSelected(false);
  settle();
  EXPECT_FALSE(manager_->hasOpenVoiceIntercome());
  ZQAudioUnitManager::sharedInstance()->stopRecordAndPlay();
  // A second of the device's 440 Hz tone reached the speaker (its first
  // buffers may be silence).
  EXPECT_GT(talkSimToneWindows(talkSimRaw(dir_ / "speaker.raw"), 440), 50);
}

}  // namespace
