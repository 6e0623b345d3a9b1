// The PCM players over a recording output device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/files/pcm_data_player.h"
#include "app/files/pcm_file_player.h"
#include "app/files/pcm_players_test_support.h"
#include "app/files/zq_wave_frame.h"

namespace {

std::vector<uint8_t> pcmBytes(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
  return out;
}

TEST(PcmPlayers, WaveFrameTypesGiveTheirRates) {
  const std::pair<int32_t, int32_t> table[] = {{0, 8000},  {1, 16000}, {2, 44100}, {3, 11025},
                                               {4, 8000},  {5, 8000},  {6, 48000}, {7, 8000},
                                               {-1, 8000}, {99, 8000}};
  for (auto [type, rate] : table) EXPECT_EQ(zqSampleRateForWaveFrameType(type), rate) << type;
}

TEST(PcmPlayers, DataPlayerSplitsLongBlocksOverItsBuffers) {
  struct Case {
    uint32_t length;
    std::vector<size_t> writes;
  };
  const Case cases[] = {
      {640, {640}}, {2000, {2000}}, {2048, {2000, 48}}, {4500, {2000, 2000, 500}}};
  for (const Case &c : cases) {
    RecordingPcmOutputScope out;
    out.record->keepQueued = true;  // nothing played: every buffer stays in use
    PCMDataPlayer player;
    const auto block = pcmBytes(c.length);
    player.play(block.data(), c.length, 4);
    EXPECT_EQ(out.writeBytes(), c.writes) << c.length;
    // Every byte reaches the device, in order.
    std::vector<uint8_t> played;
    for (const auto &w : out.record->writes) {
      const auto *b = reinterpret_cast<const uint8_t *>(w.data());
      played.insert(played.end(), b, b + w.size() * 2);
    }
    EXPECT_EQ(played, block) << c.length;
  }
}

TEST(PcmPlayers, DataPlayerOpensAtTheBlocksRateAndAgainWhenItChanges) {
  RecordingPcmOutputScope out;
  out.record->keepQueued = true;
  PCMDataPlayer player;
  EXPECT_EQ(player.rate(), 0);
  const auto block = pcmBytes(320);
  player.play(block.data(), 320, 4);
  player.play(block.data(), 320, 4);
  EXPECT_EQ(out.record->opens, (std::vector<int>{8000}));
  player.play(block.data(), 320, 2);
  EXPECT_EQ(out.record->opens, (std::vector<int>{8000, 44100}));
  EXPECT_EQ(player.rate(), 44100);
  player.stop();
  EXPECT_EQ(player.rate(), 0);
  player.play(block.data(), 320, 2);
  EXPECT_EQ(out.record->opens, (std::vector<int>{8000, 44100, 44100}));
}

TEST(PcmPlayers, DataPlayerReopensAfterTheDevicePlayedEverything) {
  RecordingPcmOutputScope out;
  out.record->keepQueued = true;
  PCMDataPlayer player;
  const auto block = pcmBytes(640);
  player.play(block.data(), 640, 4);
  player.play(block.data(), 640, 4);  // one buffer still in use
  EXPECT_EQ(out.record->opens.size(), 1u);
  out.record->queued = 0;  // the device played all it had
  player.play(block.data(), 640, 4);
  EXPECT_EQ(out.record->opens.size(), 2u);
  EXPECT_EQ(out.writeBytes().size(), 3u);
}

TEST(PcmPlayers, FilePlayerPlaysAFileInWholeBuffersThenStops) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pcm_file_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "clip.pcm").string();
  const auto bytes = pcmBytes(4500);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), 4500);
  {
    RecordingPcmOutputScope out;
    out.record->keepQueued = true;
    PCMFilePlayer player;
    EXPECT_EQ(player.rate(), 8000);
    player.playerwithFilePath(path);
    player.AudioQueuePause();  // no refills behind the test's back
    // Five buffers filled at once: the file, then two empty at its end.
    EXPECT_EQ(out.writeBytes(), (std::vector<size_t>{2000, 2000, 500, 0, 0}));
    // Started and paused again with nothing played, so that the pump's own
    // refill in between, if it comes, has nothing to do; then the device
    // plays everything while the player is paused.
    player.AudioQueueStart();
    player.AudioQueuePause();
    out.record->queued = 0;
    player.refillPlayedBuffers();  // paused: nothing
    EXPECT_EQ(out.writeBytes().size(), 5u);

    player.mSampleRateis16K = true;
    player.playerwithFilePath((dir / "missing.pcm").string());
    player.AudioQueuePause();
    EXPECT_EQ(player.rate(), 16000);
    EXPECT_EQ(out.writeBytes().size(), 5u);  // a missing file plays nothing
    player.playerwithFilePath("");           // nothing at all
    EXPECT_EQ(out.record->opens, (std::vector<int>{8000, 8000, 16000}));
  }
  std::filesystem::remove_all(dir);
}

TEST(PcmPlayers, FilePlayerRefillsWhatTheDevicePlayed) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pcm_refill_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "clip.pcm").string();
  const auto bytes = pcmBytes(14000);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), 14000);
  {
    RecordingPcmOutputScope out;
    out.record->keepQueued = true;
    PCMFilePlayer player;
    player.playerwithFilePath(path);
    // Nothing is played until the test says so, so the player's own
    // refills find nothing to do.
    EXPECT_EQ(out.writeBytes().size(), 5u);
    {
      std::lock_guard<std::mutex> lock(out.record->mutex);
      out.record->queued -= 4000;  // two buffers played
    }
    player.refillPlayedBuffers();  // the player's own step may have come first
    EXPECT_EQ(out.writeBytes(), (std::vector<size_t>{2000, 2000, 2000, 2000, 2000, 2000, 2000}));
  }
  std::filesystem::remove_all(dir);
}

// The screen's thread and another start and pause the player at once: each
// pump started is stopped and joined, none is left running or lost (a lost
// one ends the program when its thread object is dropped).
TEST(PcmPlayers, FilePlayerStartedAndPausedFromTwoThreads) {
  RecordingPcmOutputScope out;
  out.record->keepQueued = true;
  PCMFilePlayer player;
  std::thread starter([&] {
    for (int i = 0; i < 300; ++i) player.AudioQueueStart();
  });
  std::thread pauser([&] {
    for (int i = 0; i < 300; ++i) player.AudioQueuePause();
  });
  starter.join();
  pauser.join();
  player.AudioQueueStart();
  player.AudioQueueStop();
  EXPECT_EQ(player.rate(), 8000);
}

}  // namespace
