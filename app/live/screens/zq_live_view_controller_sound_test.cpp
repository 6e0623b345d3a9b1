// The sound switch on SDL's disk audio driver: two panes' streams each bring
// a tone of their own through the stream callback, and what the speaker
// played (one file per step) holds only the sounding pane's tone.
#include <SDL2/SDL_thread.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/files/pcm_data_player.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

namespace fs = std::filesystem;
using live_view_test::Cell;

constexpr int kRate = 8000;  // wave frame type 0
constexpr double kToneOf[2] = {440, 1000};

std::vector<int16_t> soundTone(double hz, int samples) {
  std::vector<int16_t> out(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    out[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * hz * i / kRate)));
  return out;
}

// The share of a window's energy at `hz` (Goertzel).
double soundToneShare(const int16_t *x, int n, double hz) {
  const double k = 2 * std::cos(2 * M_PI * hz / kRate);
  double s1 = 0, s2 = 0, energy = 0;
  for (int i = 0; i < n; ++i) {
    const double s = x[i] + k * s1 - s2;
    s2 = s1;
    s1 = s;
    energy += double(x[i]) * x[i];
  }
  if (energy == 0) return 0;
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (energy * n / 2);
}

// 20 ms windows of the file that hold mostly `hz`.
int soundToneWindows(const fs::path &file, double hz) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> x(bytes.size() / 2);
  if (!x.empty()) std::memcpy(x.data(), bytes.data(), x.size() * 2);
  int found = 0;
  for (size_t at = 0; at + 160 <= x.size(); at += 160)
    if (soundToneShare(x.data() + at, 160, hz) > 0.9) ++found;
  return found;
}

class LiveSoundScreen : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    dir_ = fs::temp_directory_path() / ("live_sound_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The switch's look for an output before the steps name their files.
    setenv("SDL_DISKAUDIOFILE", (dir_ / "switch.raw").c_str(), 1);
    setQMTKPresenter(nullptr);
  }
  void TearDown() override {
    LiveViewTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir_);
  }

  // Two panes, each stream on a handle of its own; the first selected.
  ZQLiveViewController &screenOfTwo() {
    ZQLiveViewController &s = makeScreen();
    s.liveModel->addLiveCellListWithChannelInfoList(lanChannels(2), false);
    s.reloadAllView();
    for (int i = 0; i < 2; ++i)
      pane(i)->channelInfo->previewInfoBean()->setStreamHandle1(handle(i));
    select(0);
    return s;
  }
  // The i-th pane that holds a channel, and its item in the grid.
  int64_t item(int i) {
    const auto cells = screen_->liveModel->getLiveCellList();
    for (size_t at = 0; at < cells.size(); ++at)
      if (cells[at]->channelInfo && i-- == 0) return static_cast<int64_t>(at);
    return -1;
  }
  Cell pane(int i) {
    return screen_->liveModel->getLiveCellList().at(static_cast<size_t>(item(i)));
  }
  int64_t emptyItem() {
    const auto cells = screen_->liveModel->getLiveCellList();
    for (size_t at = 0; at < cells.size(); ++at)
      if (!cells[at]->channelInfo) return static_cast<int64_t>(at);
    return -1;
  }
  static void *handle(int i) { return reinterpret_cast<void *>(static_cast<intptr_t>(0x100 + i)); }
  void select(int i) {
    screen_->liveModel->selectLiveCellWithIndex(item(i));
    screen_->gridPanel().selectCell()->coverView->hide();
    screen_->gridPanel().selectCell()->coverView3->hide();
  }
  void pressSound() {
    screen_->soundPanel().onSoundButtonClickWithButton(screen_->layoutPanel().soundButton);
  }

  // 1.5 s of both streams' audio, as the SDK hands it over; what the
  // speaker played goes to a file of its own.
  fs::path play(const std::string &name) {
    const fs::path file = dir_ / (name + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::thread sdk([] {
      std::vector<int16_t> blocks[2] = {soundTone(kToneOf[0], 1000), soundTone(kToneOf[1], 1000)};
      for (int n = 0; n < 12; ++n)
        for (int i = 0; i < 2; ++i) {
          tagTALVEXWaveData data{reinterpret_cast<uint8_t *>(blocks[i].data()), 2000, 0};
          LIVE_TALVEX_AUDIO_CALLBACK(handle(i), &data, nullptr);
        }
      // SDL frees what it keeps per thread only for threads of its own.
      SDL_TLSCleanup();
    });
    sdk.join();
    // The device goes on with what it holds; then it is let go, and the
    // next step opens its own.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code error;
    while (fs::exists(file) && fs::file_size(file, error) < 24000 + 8000 &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    screen_->liveModel->player->stop();
    return file;
  }
  // Tone windows of each pane's tone in a step's file.
  std::pair<int, int> heard(const fs::path &file) {
    return {soundToneWindows(file, kToneOf[0]), soundToneWindows(file, kToneOf[1])};
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    if (recorder)
      for (const auto &call : recorder->calls())
        if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  static std::string text(const char *key) { return platform::Localizer::localizedString(key); }
  fs::path dir_;
};

TEST_F(LiveSoundScreen, OnlyTheSoundingPaneIsHeardAndAPhoneCallMutesIt) {
  ZQLiveViewController &s = screenOfTwo();
  pressSound();
  auto [a, b] = heard(play("first"));
  EXPECT_GE(a, 40) << "of the 75 windows pane 1's tone fills";
  EXPECT_EQ(b, 0);

  select(1);
  pressSound();
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  std::tie(a, b) = heard(play("moved"));
  EXPECT_EQ(a, 0);
  EXPECT_GE(b, 40);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{text("开始扬声器"), text("开始扬声器")}));

  // The call's notices come on another thread.
  std::thread([] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventCloseSoundCallBack);
  }).join();
  platform::mainQueue()->drain();
  EXPECT_FALSE(pane(1)->isPlayAudio.load());
  EXPECT_EQ(s.soundPanel().soundLiveCell, pane(1));
  std::tie(a, b) = heard(play("call"));
  EXPECT_EQ(a + b, 0);

  std::thread([] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventOpenSoundCallBack);
  }).join();
  platform::mainQueue()->drain();
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  EXPECT_FALSE(s.soundPanel().soundLiveCell);
  std::tie(a, b) = heard(play("after"));
  EXPECT_EQ(a, 0);
  EXPECT_GE(b, 40);
}

// A computer without a sound output (here a driver SDL does not have):
// the switch stays off and says why.
TEST_F(LiveSoundScreen, WithoutASoundOutputTheSwitchStaysOffAndSaysSo) {
  ZQLiveViewController &s = screenOfTwo();
  setenv("SDL_AUDIODRIVER", "talvex-no-such-driver", 1);
  pressSound();
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_FALSE(s.liveModel->isStartAudio.load());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{text("未检测到声音输出设备，无法播放声音")});
  setenv("SDL_AUDIODRIVER", "disk", 1);
  pressSound();
  EXPECT_TRUE(pane(0)->isPlayAudio.load());
}

// A stream whose sound the player cannot decode (the SDK's exception 1522
// naming its play handle): the pane keeps playing; a pane heard then says
// so, and so does turning the sound on later, for that pane's stream only.
TEST_F(LiveSoundScreen, APaneWhoseSoundCannotBeDecodedSaysSoWhenItIsHeard) {
  screenOfTwo();
  const std::string unplayable = "音频格式不支持(1522)";
  auto report = [](int i) {
    // As the app's exception callback posts it, on the SDK's thread.
    std::thread([i] {
      platform::NotificationCenter::defaultCenter().post(
          zqnotice::kEventAlarmMessageExceptionCallback, nullptr,
          {{"handle", platform::Value(std::to_string(reinterpret_cast<intptr_t>(handle(i))))},
           {"alarmType", platform::Value(std::string("1522"))}});
    }).join();
    platform::mainQueue()->drain();
  };
  struct Step {
    const char *what;
    int reported;  // the pane whose stream is reported first (-1: none)
    int pressed;   // the pane whose sound is turned on then
    std::vector<std::string> toasts;
  } steps[] = {
      {"heard when reported", 0, -1, {text("开始扬声器"), unplayable}},
      {"turned on after", -1, 1, {text("开始扬声器"), unplayable, text("开始扬声器")}},
      {"turned on again", -1, 0, {text("开始扬声器"), unplayable, text("开始扬声器"), unplayable}},
  };
  pressSound();  // pane 0 heard
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    if (step.reported >= 0) report(step.reported);
    if (step.pressed >= 0) {
      select(step.pressed);
      pressSound();
      EXPECT_TRUE(pane(step.pressed)->isPlayAudio.load());
    }
    EXPECT_EQ(toastTexts(), step.toasts);
    // The pane plays on: the report stops nothing.
    EXPECT_EQ(pane(0)->cellStatus.load(), 1u);
    EXPECT_EQ(pane(0)->channelInfo->previewInfoBean()->streamHandle1(), handle(0));
  }
  // Another stream on the pane is judged anew.
  pane(0)->channelInfo->previewInfoBean()->setStreamHandle1(handle(7));
  EXPECT_FALSE(ZQLiveSoundPanel::soundUnplayable(pane(0)));
}

TEST_F(LiveSoundScreen, TheButtonOnASoundingPaneOrAnEmptyOneTurnsTheSoundOff) {
  ZQLiveViewController &s = screenOfTwo();
  pressSound();
  pressSound();
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_FALSE(s.liveModel->isStartAudio.load());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{text("开始扬声器"), text("停止扬声器")}));

  // With an empty pane selected, the heard pane goes silent without a word.
  pressSound();
  ASSERT_TRUE(s.layoutPanel().soundButton->isChecked());
  s.liveModel->selectLiveCellWithIndex(emptyItem());
  pressSound();
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_FALSE(s.liveModel->isStartAudio.load());
  EXPECT_EQ(toastTexts().size(), 3u);

  // No pane heard: the empty pane's warning only, and a call remembers nothing.
  pressSound();
  EXPECT_EQ(toastTexts().back(), text("请选中通道"));
  s.soundPanel().closeSoundApplicationCallPhone();
  platform::mainQueue()->drain();
  EXPECT_FALSE(s.soundPanel().soundLiveCell);
  s.soundPanel().openSoundApplicationCallPhone();
  platform::mainQueue()->drain();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(pane(i)->isPlayAudio.load());
}

}  // namespace
