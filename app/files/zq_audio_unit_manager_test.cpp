// The audio unit of two-way talk on scripted devices, stepped by the test.
#include "app/files/zq_audio_unit_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/files/pcm_players_test_support.h"
#include "app/files/zq_audio_unit_test_support.h"
#include "platform/foundation/call_center.h"

namespace {

class AudioUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::AudioSession::shared().reset();
    ZQAudioUnitManager::setManualSteps(true);
    auto s = scripted;
    platform::audio::setPcmInputFactory([s] { return std::make_unique<ScriptedPcmInput>(s); });
    ZQAudioUnitManager::setVoiceSender(
        [this](const uint8_t *data, uint32_t length) { sent.emplace_back(data, data + length); });
  }
  void TearDown() override {
    if (auto unit = ZQAudioUnitManager::sharedInstance()) unit->stopRecordAndPlay();
    ZQAudioUnitManager::setVoiceSender(nullptr);
    ZQAudioUnitManager::setInterruptionHandler(nullptr);
    ZQAudioUnitManager::setManualSteps(false);
    platform::audio::setPcmInputFactory(nullptr);
    platform::AudioSession::shared().reset();
  }
  void record(size_t samples) {
    std::lock_guard<std::mutex> lock(scripted->mutex);
    for (size_t i = 0; i < samples; ++i)
      scripted->ready.push_back(static_cast<int16_t>(3000 * std::sin(i * 0.3)));
  }

  RecordingPcmOutputScope out;
  std::shared_ptr<ScriptedPcm> scripted = std::make_shared<ScriptedPcm>();
  std::vector<std::vector<uint8_t>> sent;
};

TEST_F(AudioUnit, TalkStartsOnceAndEndsWithTheUnitReleased) {
  auto unit = ZQAudioUnitManager::sharedInstance();
  EXPECT_EQ(unit->currentRate(), 8000);
  unit->startRecordAndPlay();
  unit->startRecordAndPlay();  // already working: only logs
  EXPECT_TRUE(unit->isUnitWorking && unit->isRecording && unit->isPlaying);
  EXPECT_EQ(scripted->inputOpens, (std::vector<int>{8000}));
  EXPECT_EQ(out.record->opens, (std::vector<int>{8000}));
  EXPECT_EQ(platform::AudioSession::shared().category(), "playAndRecord");
  EXPECT_TRUE(platform::AudioSession::shared().isActive());

  unit->stopPlay();  // talk is on: nothing changes
  EXPECT_TRUE(unit->isUnitWorking && unit->isPlaying);

  unit->stopRecordAndPlay();
  EXPECT_FALSE(unit->isUnitWorking || unit->isRecording || unit->isPlaying);
  EXPECT_EQ(platform::AudioSession::shared().category(), "playback");
  auto next = ZQAudioUnitManager::sharedInstance();
  EXPECT_NE(next, unit);
  EXPECT_FALSE(next->isUnitWorking || next->isRecording || next->isPlaying);
  EXPECT_EQ(next->currentRate(), 8000);
}

TEST_F(AudioUnit, EveryWholeBlockIsSentAndTheRestWaits) {
  struct Case {
    size_t samples;  // recorded before one step
    size_t blocks;
    size_t kept;  // bytes
  };
  // A step takes up to eight 10 ms frames the input has ready.
  const Case cases[] = {{80, 0, 160}, {400, 1, 160}, {640, 2, 0}, {1000, 2, 0}};
  for (const Case &c : cases) {
    sent.clear();
    auto unit = ZQAudioUnitManager::sharedInstance();
    unit->startRecordAndPlay();
    record(c.samples);
    unit->runUnitSteps(1);
    EXPECT_EQ(sent.size(), c.blocks) << c.samples;
    for (const auto &block : sent) EXPECT_EQ(block.size(), 640u);
    EXPECT_EQ(unit->recordBufferBytes(), c.kept) << c.samples;
    unit->stopRecordAndPlay();
    std::lock_guard<std::mutex> lock(scripted->mutex);
    scripted->ready.clear();
  }
}

TEST_F(AudioUnit, CaptureStaysAt8000WhateverPlays) {
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->startRecordAndPlay();
  const std::vector<uint8_t> block(882 * 2, 0);
  unit->play(block.data(), static_cast<uint32_t>(block.size()), 2);
  EXPECT_EQ(unit->currentRate(), 44100);
  EXPECT_EQ(out.record->opens, (std::vector<int>{8000, 44100}));
  unit->play(block.data(), static_cast<uint32_t>(block.size()), 2);  // same rate: nothing
  EXPECT_EQ(out.record->opens.size(), 2u);
  record(320);
  unit->runUnitSteps(2);
  // 441 samples a step at the play rate; the capture still 8000 Hz blocks.
  EXPECT_EQ(out.writeBytes(), (std::vector<size_t>{882, 882}));
  EXPECT_EQ(scripted->inputOpens, (std::vector<int>{8000}));
  ASSERT_EQ(sent.size(), 1u);
  unit->play(block.data(), 100, 7);
  EXPECT_EQ(unit->currentRate(), 8000);
}

TEST_F(AudioUnit, PlayBufferDropsItsOldestHalfSecondPastTheLimit) {
  struct Case {
    size_t queued;
    size_t after;  // after 100 more bytes
  };
  for (const Case &c : {Case{16000, 8100}, Case{15999, 16099}, Case{0, 100}}) {
    auto unit = ZQAudioUnitManager::sharedInstance();
    unit->startRecordAndPlay();
    const std::vector<uint8_t> queued(c.queued, 1), more(100, 2);
    if (c.queued > 0) unit->play(queued.data(), static_cast<uint32_t>(c.queued), 4);
    unit->play(more.data(), 100, 4);
    EXPECT_EQ(unit->playBufferBytes(), c.after) << c.queued;
    unit->stopRecordAndPlay();
  }
}

TEST_F(AudioUnit, DeviceAudioReachesTheOutputAndShortQueuesPlaySilence) {
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->startRecordAndPlay();
  std::vector<uint8_t> audio(240);
  for (size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<uint8_t>(i + 1);
  unit->play(audio.data(), 240, 4);
  unit->runUnitSteps(2);  // 160 bytes a step: one played, 80 wait
  EXPECT_EQ(unit->playBufferBytes(), 80u);
  ASSERT_EQ(out.record->writes.size(), 2u);
  EXPECT_EQ(std::memcmp(out.record->writes[0].data(), audio.data(), 160), 0);
  EXPECT_EQ(out.record->writes[1], std::vector<int16_t>(80, 0));
}

// Silence, and sound while nobody talks, leave the echo canceller idle; it
// hears every step that plays sound while the microphone is captured.
TEST_F(AudioUnit, TheCancellerHearsOnlySoundWhileTalking) {
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->startRecordAndPlay();
  unit->runUnitSteps(50);  // nothing queued: silence
  EXPECT_EQ(unit->farFramesHeard(), 0u);
  std::vector<uint8_t> audio(160 * 10, 7);
  unit->play(audio.data(), static_cast<uint32_t>(audio.size()), 4);
  unit->runUnitSteps(10);
  EXPECT_EQ(unit->farFramesHeard(), 10u);
  unit->stopRecord();  // listening only
  unit->play(audio.data(), static_cast<uint32_t>(audio.size()), 4);
  unit->runUnitSteps(10);
  EXPECT_EQ(unit->farFramesHeard(), 10u);
  EXPECT_EQ(out.record->writes.size(), 70u);  // the output still gets every step
}

class ImportDelegate : public AudioCallBackDelegate {
 public:
  void AudioCallBack(const std::vector<uint8_t> &data) override { blocks.push_back(data); }
  std::vector<std::vector<uint8_t>> blocks;
};

TEST_F(AudioUnit, ImportRecordingGoesToTheDelegateOnly) {
  auto unit = ZQAudioUnitManager::sharedInstance();
  auto delegate = std::make_shared<ImportDelegate>();
  unit->setDelegate(delegate);
  unit->setIsAuidoTTSRecording(true);
  unit->startRecord();
  record(800);
  unit->runUnitSteps(2);
  EXPECT_EQ(delegate->blocks.size(), 10u);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(unit->recordBufferBytes(), 0u);
  for (const auto &w : out.record->writes) EXPECT_EQ(w, std::vector<int16_t>(80, 0));
  unit->stopAudioImportRecord();
  EXPECT_FALSE(unit->isUnitWorking || unit->isRecording || unit->isAuidoTTSRecording);
  EXPECT_EQ(platform::AudioSession::shared().category(), "playback");
}

TEST_F(AudioUnit, RouteKeepsHeadphonesElseTheLoudspeaker) {
  auto &session = platform::AudioSession::shared();
  const std::pair<std::vector<std::string>, platform::AudioPortOverride> table[] = {
      {{"Headphones"}, platform::AudioPortOverride::None},
      {{"Speaker", "Headphones"}, platform::AudioPortOverride::None},
      {{"Headphones", "Speaker"}, platform::AudioPortOverride::Speaker},
      {{"Receiver"}, platform::AudioPortOverride::Speaker},
      {{}, platform::AudioPortOverride::Speaker},
  };
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->startRecordAndPlay();
  const uint8_t block[2] = {};
  for (const auto &[outputs, expected] : table) {
    session.setCurrentOutputs(outputs);
    session.overrideOutputAudioPort(expected == platform::AudioPortOverride::None
                                        ? platform::AudioPortOverride::Speaker
                                        : platform::AudioPortOverride::None);
    unit->play(block, 2, 4);
    EXPECT_EQ(session.outputAudioPortOverride(), expected) << outputs.size();
  }
}

TEST_F(AudioUnit, InterruptionClosesTheTalkAndTheNextBlockStartsItAgain) {
  int closes = 0;
  ZQAudioUnitManager::setInterruptionHandler([&] { ++closes; });
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->startRecordAndPlay();
  platform::AudioSession::shared().postInterruption(1);
  platform::AudioSession::shared().postInterruption(0);
  EXPECT_EQ(closes, 2);
  // Stopped during talk: the flags still say talk, the unit does not work.
  unit->isUnitWorking = false;
  const uint8_t block[2] = {};
  unit->play(block, 2, 4);
  EXPECT_TRUE(unit->isUnitWorking);
}

// The device's audio played into a room that echoes it back into the
// microphone at half its level: what is sent holds the echo at least 10 dB
// down once the canceller has converged.
TEST_F(AudioUnit, EchoOfWhatPlaysIsCancelled) {
  scripted->echo = true;
  {
    std::lock_guard<std::mutex> lock(scripted->mutex);
    scripted->line.assign(160, 0);  // 20 ms on the way back
  }
  out.record.reset();
  platform::audio::setPcmOutputFactory(
      [s = scripted] { return std::make_unique<EchoLinePcmOutput>(s); });
  auto unit = ZQAudioUnitManager::sharedInstance();
  unit->setEchoDelayMs(20);
  unit->startRecordAndPlay();
  uint32_t noise = 12345;
  const int seconds = 8;
  for (int step = 0; step < seconds * 100; ++step) {
    std::vector<int16_t> far(80);
    for (auto &v : far) {
      noise = noise * 1103515245u + 12345u;
      v = static_cast<int16_t>(static_cast<int32_t>((noise >> 16) & 0x7FFF) / 4 - 4096);
    }
    unit->play(reinterpret_cast<const uint8_t *>(far.data()), 160, 4);
    unit->runUnitSteps(1);
  }
  // The last two seconds.
  const size_t tailSamples = 2 * 8000;
  std::vector<int16_t> sentSamples;
  for (const auto &b : sent) {
    const auto *s = reinterpret_cast<const int16_t *>(b.data());
    sentSamples.insert(sentSamples.end(), s, s + b.size() / 2);
  }
  ASSERT_GE(sentSamples.size(), tailSamples);
  ASSERT_GE(scripted->echoIn.size(), tailSamples);
  auto energy = [&](const std::vector<int16_t> &x) {
    double e = 0;
    for (size_t i = x.size() - tailSamples; i < x.size(); ++i) e += double(x[i]) * x[i];
    return e;
  };
  const double echoDb = 10 * std::log10(energy(scripted->echoIn) / (energy(sentSamples) + 1));
  EXPECT_GE(echoDb, 10.0);
  std::printf("echo down %.1f dB\n", echoDb);
}

}  // namespace
