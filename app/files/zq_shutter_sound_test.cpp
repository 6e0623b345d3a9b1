#include "app/files/zq_shutter_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/paths.h"
#include "player/core/codec_test_support.h"

namespace {

class ShutterSound : public ::testing::Test {
 protected:
  void SetUp() override { platform::Paths::setResourcePath(dir_.File("")); }
  void TearDown() override { platform::Paths::setResourcePath(""); }
  void clip(const std::vector<uint8_t> &bytes) {
    std::ofstream f(dir_.File("shutter.pcm"), std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  codec_test::TempDir dir_;
};

// Without a clip in the resource folder (or with one that holds not one
// whole sample) the program's own clip plays: the committed file's samples,
// a short sound that is heard.
TEST_F(ShutterSound, TheBuiltInClipPlaysWithoutOneInTheResources) {
  std::ifstream committed(std::string(TALVEX_SOURCE_DIR) + "/data/sounds/shutter.pcm",
                          std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(committed)), {});
  ASSERT_GT(bytes.size(), 2000u);
  std::vector<int16_t> want(bytes.size() / 2);
  std::memcpy(want.data(), bytes.data(), want.size() * 2);
  ASSERT_EQ(ZQShutterSound::builtInClip(), want);
  int peak = 0;
  for (int16_t s : want) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 8000);
  EXPECT_LT(want.size(), size_t{ZQShutterSound::kRate});  // under a second

  for (const std::vector<uint8_t> &resource : {std::vector<uint8_t>{}, {0x01}}) {
    if (!resource.empty()) clip(resource);
    auto player = ZQShutterSound::screenShotAudioPlayer();
    ASSERT_NE(player, nullptr);
    player->numberOfLoops = 0;
    EXPECT_EQ(player->playedSamples(), want);
  }
}

TEST_F(ShutterSound, PlaysTheClipTwice) {
  clip({0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80});
  auto player = ZQShutterSound::screenShotAudioPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->numberOfLoops, 1);
  EXPECT_EQ(player->volume, 1.0f);
  EXPECT_EQ(player->playedSamples(), (std::vector<int16_t>{1, 32767, -32768, 1, 32767, -32768}));
  player->numberOfLoops = 0;
  EXPECT_EQ(player->playedSamples().size(), 3u);

  // Into a sink on SDL's silent driver, which takes the samples at once.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::audio::PcmSink sink;
  EXPECT_TRUE(player->play(sink));
  EXPECT_EQ(sink.rate(), ZQShutterSound::kRate);
  EXPECT_EQ(sink.channels(), 1);
  sink.close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
