/*
 * Runs the audio import model against a simulated ZEZE device and a speech synthesizer that is
 * scripted in most tests, then compares what the device kept with the clip the model wrote. The
 * fixture stands in for the page: toasts, statuses and loading calls are recorded, while
 * background and main tasks wait in deques until pump() runs them on the test's thread. A test
 * sets the device's capabilities, loads a channel, makes a clip, exports it and pumps. Timers run
 * just when a test calls them, so the synthesis limit is tested without waiting.
 */
#include "app/config/zq_audio_import_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_test_support.h"
#include "app/files/zq_audio_unit_test_support.h"
#include "platform/speech/scripted_speech_synthesizer.h"
#include "player/core/codec_adapters.h"
#include "player/core/codec_test_support.h"

namespace {

using codec_test::ReadAll;
using nlohmann::json;

// Each character adds six bits, and a byte leaves as soon as eight are held; bits is the number
// held minus eight. For "TWFu", T (19) and W (22) make 19 * 64 + 22 = 1238 with bits at 4, and
// 1238 >> 4 gives 77, the letter M. The padding sign is not in the alphabet, so it ends the loop.
std::vector<uint8_t> base64Decode(const std::string &in) {
  static const std::string chars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> out;
  int val = 0, bits = -8;
  for (char c : in) {
    const auto p = chars.find(c);
    if (p == std::string::npos) break;
    val = (val << 6) + static_cast<int>(p);
    bits += 6;
    if (bits >= 0) {
      out.push_back(static_cast<uint8_t>((val >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// A-law of whole 160-byte blocks of `pcm`, by the coder the app uses.
std::vector<uint8_t> alawBlocks(const std::vector<uint8_t> &pcm) {
  std::vector<uint8_t> out;
  // A block of 160 bytes is 80 samples of 16 bits and becomes 80 A-law bytes. A shorter tail is
  // left out: 400 bytes of PCM give two blocks, so 160 bytes, and the last 80 are not coded.
  for (size_t at = 0; at + 160 <= pcm.size(); at += 160) {
    uint8_t b[80];
    int32_t n = 0;
    EXPECT_EQ(G711_Encode(pcm.data() + at, 160, b, &n, 0), 0);
    out.insert(out.end(), b, b + n);
  }
  return out;
}

class AudioImport : public ns_RirIRE::zeze_test::SimSuite<AudioImport> {
 protected:
  static void SetUpTestSuite() {
    // Set before the suite starts, because SDL reads the driver name when its audio is
    // initialised; the dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SimSuite::SetUpTestSuite();
  }
  void SetUp() override {
    SimSuite::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a simulator that did not start.
    if (HasFatalFailure()) return;
    device_ = zeze_app_test::deviceOn(*sim_);
    speech_ = std::make_shared<platform::speech::ScriptedSpeechSynthesizer>();
    ZQAudioImportServices s;
    s.networkAvailable = [this] { return network_; };
    s.toast = [this](const std::string &k, const std::string &suffix) {
      toasts_.push_back(k + suffix);
    };
    s.showLoading = [this] { ++loading_; };
    s.dismissLoading = [this] { --loading_; };
    s.leave = [this] { ++left_; };
    s.exportStatus = [this](const std::string &j) { statuses_.push_back(j); };
    // The request lambdas hold their own shared pointer to the device, so they don't depend on the
    // fixture's member.
    auto dev = device_;
    s.capabilities = [dev](int ch, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::getExportAudioFileToChannelCapabilitiesWithDevice(dev, ch, h);
    };
    s.info = [dev](int ch, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::getExportAudioFileInfoToChannelWithDevice(dev, ch, h);
    };
    s.upload = [dev](int ch, const ZQFileBean &f, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::exportAudioFileToChannelWithDevice(dev, ch, f, h);
    };
    // The background queue runs at once, on the test's thread; the main
    // queue and its timers when the test says.
    s.background = [this](std::function<void()> t) { background_.push_back(std::move(t)); };
    s.main = [this](std::function<void()> t) { main_.push_back(std::move(t)); };
    // The delay is kept beside its task so that a test can check the seconds and then run the task
    // itself.
    s.after = [this](double seconds, std::function<void()> t) {
      timers_.emplace_back(seconds, std::move(t));
    };
    // Kept for the tests that build a second model with another audio unit, synthesizer or main
    // queue.
    services_ = s;
    model_ = std::make_shared<ZQAudioImportModel>(dir_.File("TTSAudio"), s, speech_,
                                                  std::make_shared<ZQAudioUnitManager>());
  }
  // Empties the background deque, runs one main task, and repeats until both are empty, so work
  // that a task queues is run in the same call. Each task is taken off its deque before it runs,
  // since it may push new ones.
  void pump() {
    while (!main_.empty() || !background_.empty()) {
      while (!background_.empty()) {
        auto b = std::move(background_.front());
        background_.pop_front();
        b();
      }
      if (main_.empty()) break;
      auto t = std::move(main_.front());
      main_.pop_front();
      t();
    }
  }
  void capabilities(const json &audioFile) {
    sim_->config(
        json{{"family_state", {{"audio_file", {{"capabilities", {{"AudioFile", audioFile}}}}}}}}
            .dump());
  }
  // Asks the device directly, not through the model, so the result is what really arrived. When
  // the reply lacks "Data" or "Files", the json lookups yield null, which iterates as empty, and
  // the list is empty.
  std::vector<json> kept(int channel) {
    json reply;
    ZQZezeApi::sendResquestWithDeviceInfo(
        device_, "",
        "/ZEZE/V1.0/Channels/" + std::to_string(channel) + "/System/AudioFile/SimFiles",
        ZQZezeApi::Body(), "GET", [&](int64_t, const json &r) { reply = r; });
    std::vector<json> out;
    for (const auto &f : reply["Data"]["Files"]) out.push_back(f);
    return out;
  }
  // Hands the PCM straight to the capture callback in pieces of 640 bytes, 40 ms at 8000 Hz. The
  // last piece may be shorter: 2049 bytes arrive as three full pieces and one of 129.
  void recordBytes(const std::vector<uint8_t> &pcm) {
    model_->beginRecord();
    for (size_t at = 0; at < pcm.size(); at += 640)
      model_->AudioCallBack(
          std::vector<uint8_t>(pcm.begin() + at, pcm.begin() + std::min(pcm.size(), at + 640)));
    model_->endRecord();
  }

  codec_test::TempDir dir_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<platform::speech::ScriptedSpeechSynthesizer> speech_;
  std::shared_ptr<ZQAudioImportModel> model_;
  ZQAudioImportServices services_;
  std::deque<std::function<void()>> main_, background_;
  std::vector<std::pair<double, std::function<void()>>> timers_;
  std::vector<std::string> toasts_, statuses_;
  bool network_ = true;
  // loading_ is shows minus dismissals, so zero after an export means that no indicator was left
  // open.
  int loading_ = 0, left_ = 0;
};

TEST_F(AudioImport, RecordingAndSpokenTextArriveAsAlaw) {
  // An 8 kHz recording and a 16 kHz spoken text, both made by espeak-ng.
  codec_test::Run("espeak-ng -w '" + dir_.File("say.wav") + "' 'alarm sound one' 2>&1");
  ASSERT_TRUE(codec_test::Ffmpeg("-i '" + dir_.File("say.wav") + "' -ar 8000 -ac 1 -f s16le",
                                 dir_.File("rec8k.pcm")));
  ASSERT_TRUE(codec_test::Ffmpeg("-i '" + dir_.File("say.wav") + "' -ar 16000 -ac 1 -f s16le",
                                 dir_.File("say16k.pcm")));
  const auto file = ReadAll(dir_.File("rec8k.pcm"));
  capabilities({{"FormatList", "g711a"}, {"MaxSize", 1024}, {"MaxNum", 8}});
  // The recording comes through the audio unit, its microphone fed from
  // the file, stepped by the test.
  ZQAudioUnitManager::setManualSteps(true);
  auto mic = std::make_shared<ScriptedPcm>();
  // Joins two little-endian bytes into one sample: 0x34 then 0x12 gives 0x1234.
  for (size_t i = 0; i + 1 < file.size(); i += 2)
    mic->ready.push_back(static_cast<int16_t>(file[i] | (file[i + 1] << 8)));
  platform::audio::setPcmInputFactory([mic] { return std::make_unique<ScriptedPcmInput>(mic); });
  model_ = std::make_shared<ZQAudioImportModel>(dir_.File("TTSAudio"), services_, speech_,
                                                ZQAudioUnitManager::sharedInstance());
  model_->load(3);
  model_->beginRecord();
  // One step takes 80 samples, 160 bytes. The two extra steps run past the end of the file, and
  // the size check below expects them to add nothing.
  ZQAudioUnitManager::sharedInstance()->runUnitSteps(static_cast<int>(file.size() / 160) + 2);
  model_->endRecord();
  ZQAudioUnitManager::sharedInstance()->stopRecordAndPlay();
  // Manual stepping and the input factory are process-wide, so both are put back for the tests
  // that follow.
  ZQAudioUnitManager::setManualSteps(false);
  platform::audio::setPcmInputFactory(nullptr);
  const auto rec = ReadAll(model_->recordPcmPath());
  EXPECT_EQ(rec.size(), file.size() / 160 * 160);  // whole 10 ms steps of the file
  model_->exportClip("报警音1", "");
  pump();
  EXPECT_EQ(toasts_, std::vector<std::string>{"音频下发成功"});
  EXPECT_EQ(statuses_, std::vector<std::string>{"0"});
  EXPECT_EQ(left_, 1);
  EXPECT_EQ(loading_, 0);
  auto files = kept(3);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]["FileName"], "报警音1.G711");
  // Compared inside EXPECT_TRUE, so a mismatch does not print both byte vectors.
  EXPECT_TRUE(base64Decode(files[0]["Data"]) == alawBlocks(rec));

  // Text mode: the export asks for the synthesis and waits for it.
  toasts_.clear();
  model_->selectMode(ZQAudioImportModel::Mode::Text);
  model_->exportClip("text", "alarm sound one");
  ASSERT_EQ(speech_->calls.size(), 1u);
  EXPECT_FALSE(speech_->calls[0].play);
  speech_->finish(ReadAll(dir_.File("say16k.pcm")));
  pump();
  EXPECT_EQ(toasts_, std::vector<std::string>{"音频下发成功"});
  const auto text8k = ReadAll(model_->textPcmPath());
  // Going from 16000 to 8000 Hz halves the samples and so the bytes; the resampler may differ by
  // 64 bytes, which is 32 samples.
  EXPECT_NEAR(static_cast<double>(text8k.size()), ReadAll(dir_.File("say16k.pcm")).size() / 2.0,
              64);
  files = kept(3);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1]["FileName"], "text.G711");
  EXPECT_TRUE(base64Decode(files[1]["Data"]) == alawBlocks(text8k));
}

TEST_F(AudioImport, EspeakClientTextArrivesAsAlaw) {
  capabilities({{"FormatList", "g711a"}, {"MaxSize", 1024}, {"MaxNum", 8}});
  // The synthesis ends on the client's thread: its main-queue task is
  // handed over under a lock.
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> handed;
  ZQAudioImportServices s = services_;
  s.main = [&](std::function<void()> t) {
    std::lock_guard<std::mutex> lock(m);
    handed.push_back(std::move(t));
    cv.notify_all();
  };
  model_ = std::make_shared<ZQAudioImportModel>(dir_.File("TTSAudio"), s,
                                                platform::speech::makeEspeakSpeechSynthesizer(),
                                                std::make_shared<ZQAudioUnitManager>());
  model_->load(1);
  model_->exportClip("spoken", "alarm sound one");
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return !handed.empty(); }));
  }
  // From here on every task runs on the test's thread.
  for (int round = 0; round < 5 && toasts_.empty(); ++round) {
    {
      // The lock covers just the handover. pump() must run outside it, because a task may call
      // s.main, which takes the same non-recursive mutex. Tasks handed over during a pump are
      // fetched in the next round.
      std::lock_guard<std::mutex> lock(m);
      main_.insert(main_.end(), handed.begin(), handed.end());
      handed.clear();
    }
    pump();
  }
  EXPECT_EQ(toasts_, std::vector<std::string>{"音频下发成功"});
  const auto text8k = ReadAll(model_->textPcmPath());
  EXPECT_GT(text8k.size(), 8000u);  // half a second or more at 8 kHz
  const auto files = kept(1);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]["FileName"], "spoken.G711");
  EXPECT_TRUE(base64Decode(files[0]["Data"]) == alawBlocks(text8k));
}

TEST_F(AudioImport, OtherFormatsGetThePcmWithinTheLimits) {
  // MaxSize counts units of 1024 bytes: with a limit of 2, 2048 bytes pass and 2049 are refused.
  // MaxNum 0 means the channel doesn't support the import, while 2 files already kept under a
  // MaxNum of 2 means it is full.
  struct Case {
    size_t bytes;
    int maxNum;
    int already;
    std::string toast;
  } cases[] = {
      {2048, 8, 0, "音频下发成功"},
      {2049, 8, 0, "文件大小超出限制，请重新录制"},
      {100, 0, 0, "该设备不支持此功能"},
      {100, 2, 2, "音频数量已达到上限，无法导入"},
  };
  for (const auto &c : cases) {
    // Drops the files of the previous case, which would otherwise count towards this one's MaxNum.
    sim_->reset();
    capabilities({{"FormatList", "pcm"}, {"MaxSize", 2}, {"MaxNum", c.maxNum}});
    for (int i = 0; i < c.already; ++i) {
      ZQFileBean f;
      // The same name is uploaded each time, and the device still counts every upload as a file of
      // its own.
      f.fileName = "old.pcm";
      f.audioData = {1};
      ZQZezeApi::exportAudioFileToChannelWithDevice(device_, 0, f, [](int64_t, const json &) {});
    }
    toasts_.clear();
    model_->load(0);
    recordBytes(std::vector<uint8_t>(c.bytes, 3));
    model_->exportClip("a", "");
    pump();
    EXPECT_EQ(toasts_, std::vector<std::string>{c.toast}) << c.bytes;
    EXPECT_EQ(loading_, 0);
    const auto files = kept(0);
    if (c.toast == "音频下发成功") {
      ASSERT_EQ(files.size(), 1u);
      EXPECT_EQ(files[0]["FileName"], "a.pcm");
      EXPECT_EQ(files[0]["Size"], c.bytes);
    } else {
      EXPECT_EQ(files.size(), static_cast<size_t>(c.already)) << c.bytes;
    }
  }
}

TEST_F(AudioImport, TextOrVoiceChangeDropsTheTextClip) {
  capabilities({{"FormatList", "pcm"}, {"MaxSize", 1024}, {"MaxNum", 8}});
  model_->load(0);
  const std::vector<uint8_t> clip(3200, 5);
  model_->listenText("one");
  speech_->finish(clip);
  pump();
  ASSERT_TRUE(std::filesystem::exists(model_->textPcmPath()));
  model_->textChanged("one");  // the same text keeps it
  EXPECT_TRUE(std::filesystem::exists(model_->textPcmPath()));
  model_->textChanged("two");
  EXPECT_FALSE(std::filesystem::exists(model_->textPcmPath()));
  model_->listenText("two");
  speech_->finish(clip);
  pump();
  ASSERT_TRUE(std::filesystem::exists(model_->textPcmPath()));
  model_->setFemale(true);
  EXPECT_FALSE(std::filesystem::exists(model_->textPcmPath()));
  // The export now synthesises the text again rather than sending the old clip.
  model_->exportClip("a", "two");
  EXPECT_EQ(speech_->calls.back().text, "two");
  EXPECT_FALSE(speech_->calls.back().play);
}

TEST_F(AudioImport, SynthesisWaitEndsAfterThirtySeconds) {
  capabilities({{"FormatList", "pcm"}, {"MaxSize", 1024}, {"MaxNum", 8}});
  model_->load(0);
  model_->exportClip("a", "never ends");
  ASSERT_EQ(timers_.size(), 1u);
  EXPECT_EQ(timers_[0].first, 30);
  // Fires the limit by hand; the toast and the dismissed indicator are expected at once, without a
  // pump.
  timers_[0].second();
  EXPECT_EQ(toasts_, std::vector<std::string>{"生成语音失败"});
  EXPECT_EQ(loading_, 0);
  // A late end releases nothing and sends nothing.
  speech_->finish(std::vector<uint8_t>(3200, 1));
  pump();
  EXPECT_EQ(toasts_.size(), 1u);
  EXPECT_TRUE(kept(0).empty());
  // A listen's synthesis ending does not release an export either.
}

// Each call fails at a later check than the one before: network, then name, then recording. A name
// of one space counts as empty. The model is never loaded here, so these refusals need no
// capabilities.
TEST_F(AudioImport, ChecksBeforeAnyWork) {
  network_ = false;
  model_->exportClip("a", "x");
  network_ = true;
  model_->exportClip(" ", "x");
  model_->selectMode(ZQAudioImportModel::Mode::Record);
  model_->exportClip("a", "");
  EXPECT_EQ(toasts_, (std::vector<std::string>{"网络不可用，请检查网络设置", "输入项不能为空",
                                               "请您长按录音按钮进行音频录制"}));
  EXPECT_EQ(loading_, 0);
  EXPECT_EQ(ZQAudioImportModel::limitText("abcdefghijklmnopqrstuvwxyz", 25).size(), 25u);
  // Each of these characters is one UTF-16 unit but three UTF-8 bytes, so a limit of 4 keeps four
  // characters, 12 bytes; a cut by bytes would fail here.
  EXPECT_EQ(ZQAudioImportModel::limitText("报警音报警音", 4), "报警音报");
}

}  // namespace
