// Talk end to end: the simulated camera hands out the replay server's talk
// address, the manager opens the talk through the SDK, the audio unit reads
// a WAV file as its microphone, and the server records what it received.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/files/zq_audio_unit_manager.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "platform/audio/wav_file.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using ns_RirIRE::zeze_test::SimDevice;

std::string talkEnvelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

// The best normalised correlation of `a` with a stretch of `b`.
double bestTalkCorrelation(const std::vector<int16_t> &a, const std::vector<int16_t> &b) {
  double best = 0;
  for (size_t shift = 0; shift + a.size() <= b.size(); ++shift) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < a.size() && i + shift < b.size(); ++i) {
      xy += double(a[i]) * b[i + shift];
      xx += double(a[i]) * a[i];
      yy += double(b[i + shift]) * b[i + shift];
    }
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

class VoiceIntercomTalk : public ::testing::Test {
 protected:
  // The logouts run where they are asked for, so none is still running on
  // the logout queue when the SDK is cleaned up.
  static void SetUpTestSuite() {
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ASSERT_TRUE(TALVEX_Init());
  }
  static void TearDownTestSuite() {
    TALVEX_Cleanup();
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
  }

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("voice_talk_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // A second of silence while the talk settles, then two seconds of
    // a voice-like sweep with a slow ramp: no stretch repeats. The sweep
    // keeps clear of the device's 440 Hz test tone, which the canceller
    // would otherwise take the near end for an echo of.
    platform::audio::WavData mic{8000, 1, std::vector<int16_t>(kLeadIn, 0)};
    for (int i = 0; i < kVoice; ++i)
      mic.samples.push_back(static_cast<int16_t>(
          6000 * std::sin(2 * M_PI * (900 + i * 0.025) * i / 8000.0) + 2000 * std::sin(i * 0.013)));
    ASSERT_TRUE(platform::audio::writeWavFile((dir_ / "mic.wav").string(), mic));
    voice_.assign(mic.samples.begin() + kLeadIn, mic.samples.end());
    const std::string micFile = (dir_ / "mic.wav").string();
    const std::string speaker = (dir_ / "speaker.wav").string();
    platform::audio::setPcmInputFactory(
        [micFile] { return std::make_unique<platform::audio::WavFileSource>(micFile, true); });
    platform::audio::setPcmOutputFactory(
        [speaker] { return std::make_unique<platform::audio::WavFileSink>(speaker); });

    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    ASSERT_TRUE(server_.start({"/usr/bin/python3", script, "--user", "admin", "--password",
                               "admin123", "--record", (dir_ / "heard.wav").string()}));
    const int port = server_.waitPort();
    ASSERT_GT(port, 0) << server_.errors();
    ASSERT_TRUE(sim_.start());
    const std::string talkRoute =
        R"({"json": )" +
        talkEnvelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/talk"})") + "}";
    sim_.config(R"({"live_rsa": "refuse",)"
                R"("family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}},)"
                R"("routes": {"GET /ZEZE/V1.0/Channels/0/Media/Talk": )" +
                talkRoute + R"(, "GET /ZEZE/V1.0/Channels/1/Media/Talk": )" + talkRoute + "}}");
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
  }
  void TearDown() override {
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    manager_.reset();
    if (auto unit = ZQAudioUnitManager::sharedInstance()) unit->stopRecordAndPlay();
    platform::audio::setPcmInputFactory(nullptr);
    platform::audio::setPcmOutputFactory(nullptr);
    platform::mainQueue()->drain();
    fs::remove_all(dir_);
  }
  // The facades without the device list: this device is the only one.
  zq_live::ZQVoiceIntercomManager::Services services() {
    auto s = zq_live::ZQVoiceIntercomManager::Services::facades();
    s.isPlentifulModel = [] { return false; };
    s.switchCopyIDToUserID = [](const auto &) { return false; };
    s.deviceInfoByDeviceId = [this](const std::string &) { return device_; };
    s.addTrafficBytes = [this](int64_t n) { traffic_ += n; };
    auto send = s.inputVoiceData;
    s.inputVoiceData = [this, send](void *handle, const uint8_t *data, uint32_t length) {
      send(handle, data, length);
      ++sentBlocks_;
    };
    return s;
  }

  static constexpr int kLeadIn = 8000, kVoice = 16000;
  fs::path dir_;
  std::vector<int16_t> voice_;
  std::unique_ptr<zq_live::ZQVoiceIntercomManager> manager_;
  testsupport::PeerProcess server_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::atomic<int64_t> traffic_{0};
  std::atomic<int> sentBlocks_{0};
};

// The unit runs on its own thread, in real time, as on a phone: the talk
// paces itself, and the device hears only what comes after its session
// plays. The device's own sound plays all the while, so the canceller
// works on every block the device hears.
TEST_F(VoiceIntercomTalk, TheDeviceHearsTheMicrophoneAndThePhonePlaysTheDevice) {
  manager_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(services());
  if (!manager_->startVoiceIntercomWithDeviceInfo(device_, nullptr)) {
    // The one refusal that is not a fault: no local port for the talk.
    ASSERT_EQ(device_->lastErrorCode(), 316);
    GTEST_SKIP() << "no local port for the talk";
  }
  auto unit = ZQAudioUnitManager::sharedInstance();
  ASSERT_TRUE(unit->isUnitWorking);

  // Every block of the file out (the bounds only end a broken run), then
  // what the server wrote once it has stopped growing.
  const int blocks = (kLeadIn + kVoice) / 320;
  for (int i = 0; i < 400 && sentBlocks_.load() < blocks; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(sentBlocks_.load(), blocks);
  const auto heard = dir_ / "heard.wav";
  uintmax_t size = 0;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uintmax_t now = fs::exists(heard) ? fs::file_size(heard) : 0;
    if (now > 44 && now == size) break;
    size = now;
  }
  platform::audio::WavData got;
  ASSERT_TRUE(platform::audio::readWavFile(heard.string(), got));
  // All but the first 0.2 s of the silence, which may go out before the
  // device's back channel plays.
  ASSERT_GE(got.samples.size(), size_t{kLeadIn + kVoice - 1600})
      << server_.output() << server_.errors();
  EXPECT_EQ(got.rate, 8000);
  // The voice less its last 0.1 s, which the canceller's own delay may
  // still hold when the file ends.
  const std::vector<int16_t> voice(voice_.begin(), voice_.end() - 800);
  EXPECT_GE(bestTalkCorrelation(voice, got.samples), 0.95);

  // The device's own audio (the server's test tone) was counted and
  // reached the speaker.
  EXPECT_GT(traffic_.load(), 0);
  EXPECT_TRUE(manager_->closeCurrentVoiceIntercom());
  platform::audio::WavData played;
  ASSERT_TRUE(platform::audio::readWavFile((dir_ / "speaker.wav").string(), played));
  // The player's noise suppressor takes a steady tone for noise: within a
  // second it is down to a twelfth (peaks near 530 of the server's 6500),
  // and only its first moments are louder, which a loaded machine may not
  // play at all. Silence gives nothing above 200; 5 ms of the tone is
  // enough to know it played.
  int loud = 0;
  for (int16_t v : played.samples) loud += std::abs(v) > 200;
  EXPECT_GT(loud, 40) << played.samples.size();
}

}  // namespace
