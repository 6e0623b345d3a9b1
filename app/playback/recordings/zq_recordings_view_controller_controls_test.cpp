// The recordings screen's playback controls over the tests' model: the
// gate's refusals, the speed selector and the choice sent to the device,
// pause and resume, sound on one pane at 1X only (what SDL's disk driver
// played, one file per step), the speaker mark, the two-way-audio question
// and its never-ask box, and a phone call muting and giving back the sound.
#include <SDL2/SDL_thread.h>
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/playback/zq_record_player.h"
#include "app/files/pcm_data_player.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/notification_center.h"
#include "vextal/base/vextal_sdk_api.h"

namespace {

namespace fs = std::filesystem;
using recordings_grid_test::kNotched;
using recordings_grid_test::Pane;
using recordings_view_test::RecordingModel;

constexpr int32_t kControlsHandle[2] = {41, 42};
// Each pane's stream brings samples of one value: what the speaker played
// tells them apart.
constexpr int16_t kControlsSample[2] = {3000, -5000};

std::string ctext(const char *key) { return platform::Localizer::localizedString(key); }

// The model, noting whether the pane still recorded when its speed went out.
class ControlsModel : public RecordingModel {
 public:
  void playbackControl_SetSpeed(const Channel &c, int64_t speed) override {
    for (const auto &pane : getRecordCellList())
      if (pane->channelInfo == c) recordingAtSpeed.push_back(pane->isRecording.load());
    RecordingModel::playbackControl_SetSpeed(c, speed);
  }
  std::vector<bool> recordingAtSpeed;  // written on the global queue, read after settle
};

class RecordingsControls : public recordings_grid_test::RecordingsGridTest {
 protected:
  void SetUp() override {
    RecordingsGridTest::SetUp();
    talk_ = std::make_unique<zq_live::ZQVoiceIntercomManager>(recordingsShotTalkServices());
    zqSetLiveTalkManagerForTests(talk_.get());
  }
  void TearDown() override {
    settleAll();
    zqSetLiveTalkManagerForTests(nullptr);
    RecordingsGridTest::TearDown();
    talk_.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  recordings_view_test::Model makeModel() override {
    model_ = controls_ = std::make_shared<ControlsModel>();
    return model_;
  }

  // The notched phone's screen, `count` panes playing on streams of their
  // own, pane 0 selected.
  ZQRecordingsViewController &playing(int count) {
    ZQRecordingsViewController &s = screenOn(kNotched);
    bindPanes(count);
    for (int i = 0; i < count; ++i) {
      const Pane p = pane(i);
      p->delegate = s.paneDelegate_;
      p->videoRecord = recordings_view_test::segment(1e9, 1e9 + 600);
      p->channelInfo->previewInfoBean()->setRecordStreamHandleSDK2(kControlsHandle[i]);
      showPicture(i);
    }
    return s;
  }
  // Pane `i` selected, its covers down.
  void select(int i) {
    ASSERT_TRUE(model_->selectRecordCellWithIndex(i));
    showPicture(i);
  }
  void showPicture(int i) {
    view(i)->coverView->hide();
    view(i)->coverView3->hide();
  }
  static void settleAll() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  bool markShown(int i) { return !view(i)->intercomButton->isHidden(); }
  QPushButton &soundButton() { return *screen_->tools()->soundButton(); }
  zq_playback::ZQRecordPlayer &engine() { return *model_->player(); }

  // Both streams' sound as the SDK hands it over, about 0.75 s each; the
  // samples of each pane the speaker played, from a file of its own.
  std::pair<int, int> heard(const std::string &name) {
    if (dir_.empty()) {
      dir_ = fs::temp_directory_path() / ("recordings_sound_" + std::to_string(getpid()));
      fs::create_directories(dir_);
      setenv("SDL_AUDIODRIVER", "disk", 1);
    }
    const fs::path file = dir_ / (name + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::thread sdk([this] {
      std::vector<int16_t> blocks[2] = {std::vector<int16_t>(1000, kControlsSample[0]),
                                        std::vector<int16_t>(1000, kControlsSample[1])};
      for (int n = 0; n < 6; ++n)
        for (int i = 0; i < 2; ++i) {
          // Format 4: 8000 Hz.
          tagVEXTALWaveData wave{reinterpret_cast<const uint8_t *>(blocks[i].data()), 2000, 4};
          engine().callbackAudioData(wave, kControlsHandle[i], nullptr, nullptr);
        }
      SDL_TLSCleanup();  // SDL frees what it keeps per thread only for its own
    });
    sdk.join();
    // The device goes on with what it holds, then it is let go.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code error;
    while (fs::exists(file) && fs::file_size(file, error) < 12000 &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine().audioPlayer()->stop();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::pair<int, int> out{0, 0};
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2) {
      int16_t sample = 0;
      std::memcpy(&sample, bytes.data() + at, 2);
      out.first += sample == kControlsSample[0];
      out.second += sample == kControlsSample[1];
    }
    return out;
  }
  // A two-way audio with the panes' device.
  void openTalk() {
    const auto device = pane(0)->deviceInfo();
    device->setUserId(7);
    ASSERT_TRUE(talk_->startVoiceIntercomWithDeviceInfo(device, nullptr));
    ASSERT_TRUE(talk_->hasOpenVoiceIntercome());
  }

  std::shared_ptr<ControlsModel> controls_;
  std::unique_ptr<zq_live::ZQVoiceIntercomManager> talk_;
  fs::path dir_;
};

// The gate stands before the speed, pause and sound buttons; only pause
// works on a paused pane.
TEST_F(RecordingsControls, TheGateRefusesEmptyLoadingAndPausedPanes) {
  enum State { Empty, Loading, Failed, Paused, Playing };
  const std::string add = ctext("请添加设备！"), wait = ctext("正在加载中，请稍后");
  struct Case {
    State state;
    std::string speed, sound, pause;  // the toast each tap shows, "" none
  };
  const Case cases[] = {
      {Empty, add, add, add},   {Loading, wait, wait, wait}, {Failed, wait, wait, wait},
      {Paused, wait, wait, ""}, {Playing, "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    ZQRecordingsViewController &s = playing(1);
    if (c.state == Empty) {
      ASSERT_TRUE(model_->selectRecordCellWithIndex(2));
    }
    if (c.state == Loading) view(0)->coverView->show();
    if (c.state == Failed) view(0)->coverView3->show();
    if (c.state == Paused) pane(0)->isPause = true;
    const auto tap = [&](void (ZQRecordingsToolButtonsPanel::*button)()) {
      toasts_->clear();
      (s.toolButtons.*button)();
      settleAll();
      const auto shown = toastTexts();
      return shown.empty() || shown.front() == ctext("开始扬声器") ? std::string() : shown.front();
    };
    EXPECT_EQ(tap(&ZQRecordingsToolButtonsPanel::onSpeedSelectButtonClick), c.speed);
    EXPECT_EQ(s.speedPanel.graduationView()->isHidden(), !c.speed.empty());
    EXPECT_EQ(tap(&ZQRecordingsToolButtonsPanel::onSoundButtonClick), c.sound);
    EXPECT_EQ(pane(0)->isPlayAudio.load(), c.sound.empty() && c.state != Empty);
    EXPECT_EQ(tap(&ZQRecordingsToolButtonsPanel::onPauseButtonClick), c.pause);
    EXPECT_EQ(model_->count("pause") + model_->count("resume"), c.pause.empty() ? 1 : 0);
  }
}

TEST_F(RecordingsControls, ASpeedChosenGoesToTheDeviceAndTheLineStepsAnew) {
  ZQRecordingsViewController &s = playing(1);
  s.toolButtons.onSpeedSelectButtonClick();
  ZQGraduationView &selector = *s.speedPanel.graduationView();
  ASSERT_FALSE(selector.isHidden());
  EXPECT_TRUE(screen_->tools()->speedSelectButton()->isChecked());
  // A tap on the selector reaches it through the screen's tap recogniser.
  QTest::mouseClick(selector.speedFourBtn, Qt::LeftButton);
  EXPECT_TRUE(selector.isHidden());
  EXPECT_FALSE(screen_->tools()->speedSelectButton()->isChecked());
  EXPECT_EQ(pane(0)->currentSpeed.load(), 11);
  EXPECT_FALSE(s.timers.timeLineTimer) << "the line's timer waits for the device";
  settleAll();
  EXPECT_EQ(model_->asked("speed"), std::vector<std::string>{"speed 0 11"});
  ASSERT_TRUE(s.timers.timeLineTimer);
  EXPECT_DOUBLE_EQ(s.timers.timeLineTimer->interval(), 0.25);

  // With the zoom slider open a choice only closes the slider.
  model_->clearCalls();
  s.zoomSlider.pinchButtonOnClick();
  ASSERT_TRUE(s.zoomSlider.sliderButton()->isChecked());
  s.speedPanel.onClickSpeed(7);
  settleAll();
  EXPECT_FALSE(s.zoomSlider.sliderButton()->isChecked());
  EXPECT_FALSE(s.sidePanel.landBgViewShowed);
  EXPECT_EQ(pane(0)->currentSpeed.load(), 11);
  EXPECT_TRUE(model_->asked("speed").empty());
}

// In landscape the selector is the side panel: the speed button opens and
// closes it, and opening keeps the bars from hiding for a while.
TEST_F(RecordingsControls, InLandscapeTheSpeedButtonOpensAndClosesTheSidePanel) {
  ZQRecordingsViewController &s = screenOn(kNotched, true);
  ASSERT_TRUE(zqVideoLandScreen());
  bindPanes(1);
  pane(0)->delegate = s.paneDelegate_;
  showPicture(0);
  s.toolButtons.onSpeedSelectButtonClick();
  EXPECT_TRUE(s.sidePanel.landBgViewShowed);
  EXPECT_FALSE(s.speedPanel.graduationView()->isHidden());
  EXPECT_TRUE(screen_->tools()->speedSelectButton()->isChecked());
  EXPECT_TRUE(s.timers.hideViewTimer);
  s.toolButtons.onSpeedSelectButtonClick();
  EXPECT_FALSE(s.sidePanel.landBgViewShowed);
  EXPECT_TRUE(s.speedPanel.graduationView()->isHidden());
  EXPECT_FALSE(screen_->tools()->speedSelectButton()->isChecked());
}

TEST_F(RecordingsControls, FasterThanOneXWhileRecordingSavesTheRecordingFirst) {
  struct Case {
    int32_t speed;
    bool saved;
  } cases[] = {{11, true}, {7, true}, {9, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    ZQRecordingsViewController &s = playing(1);
    pane(0)->isRecording = true;
    s.speedPanel.onClickSpeed(c.speed);
    EXPECT_EQ(pane(0)->isRecording.load(), !c.saved);
    settleAll();
    EXPECT_EQ(controls_->recordingAtSpeed, std::vector<bool>{!c.saved});
  }
}

TEST_F(RecordingsControls, PauseAndResumeGoToTheDeviceAndTheCountStopsWithTheLastPane) {
  ZQRecordingsViewController &s = playing(2);
  tool().startCountPlayTime();
  ASSERT_TRUE(tool().isCounting());
  s.toolButtons.onSpeedSelectButtonClick();
  s.toolButtons.onPauseButtonClick();
  EXPECT_TRUE(s.speedPanel.graduationView()->isHidden()) << "pausing closes the selector";
  EXPECT_TRUE(pane(0)->isPause.load());
  EXPECT_TRUE(tool().isCounting()) << "pane 1 still plays";
  select(1);
  s.toolButtons.onPauseButtonClick();
  EXPECT_FALSE(tool().isCounting());
  settleAll();
  // Each pane's command runs on the global queue on its own: either may reach the device first.
  std::vector<std::string> paused = model_->asked("pause");
  std::sort(paused.begin(), paused.end());
  EXPECT_EQ(paused, (std::vector<std::string>{"pause 0", "pause 1"}));

  pane(1)->isLongTimeNoTouch = true;
  s.toolButtons.onPauseButtonClick();
  EXPECT_FALSE(pane(1)->isPause.load());
  EXPECT_FALSE(pane(1)->isLongTimeNoTouch.load());
  settleAll();
  EXPECT_EQ(model_->asked("resume"), std::vector<std::string>{"resume 1"});

  // A pane with no record to play takes no pause.
  pane(0)->videoRecord = nullptr;
  pane(0)->isPause = false;
  s.play.pausePlayingRecordCell(pane(0));
  settleAll();
  EXPECT_FALSE(pane(0)->isPause.load());
  EXPECT_EQ(model_->count("pause"), 2);
}

TEST_F(RecordingsControls, OnePaneIsHeardAndOnlyAtOneX) {
  ZQRecordingsViewController &s = playing(2);
  s.toolButtons.onSoundButtonClick();
  EXPECT_TRUE(soundButton().isChecked());
  settleAll();
  EXPECT_TRUE(markShown(0));
  EXPECT_EQ(view(0)->intercomButton->property("image.0").toString(), "speaker_ing");
  auto [a, b] = heard("first");
  EXPECT_GE(a, 3000) << "of the 6000 samples of pane 0";
  EXPECT_EQ(b, 0);

  // Sound on the second pane takes it from the first.
  select(1);
  soundButton().setChecked(false);
  s.toolButtons.onSoundButtonClick();
  settleAll();
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  EXPECT_FALSE(markShown(0));
  EXPECT_TRUE(markShown(1));
  std::tie(a, b) = heard("moved");
  EXPECT_EQ(a, 0);
  EXPECT_GE(b, 3000);

  // At 2X the pane keeps its wish but is not heard, and the button does
  // nothing; back at 1X it is heard again.
  s.speedPanel.onClickSpeed(10);
  settleAll();
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  EXPECT_FALSE(markShown(1));
  std::tie(a, b) = heard("fast");
  EXPECT_EQ(a + b, 0);
  toasts_->clear();
  s.toolButtons.onSoundButtonClick();
  EXPECT_TRUE(toastTexts().empty());
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  s.speedPanel.onClickSpeed(9);
  settleAll();
  EXPECT_TRUE(markShown(1));
  std::tie(a, b) = heard("normal");
  EXPECT_EQ(a, 0);
  EXPECT_GE(b, 3000);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{});

  soundButton().setChecked(true);
  s.toolButtons.onSoundButtonClick();
  EXPECT_FALSE(pane(1)->isPlayAudio.load());
  EXPECT_FALSE(soundButton().isChecked());
  EXPECT_EQ(toastTexts(), std::vector<std::string>{ctext("停止扬声器")});
}

// The question's box writes the flag the sound button reads: once ticked,
// the next time the talk is closed without asking.
TEST_F(RecordingsControls, TheTalkQuestionsNeverAskBoxIsTheOneTheButtonReads) {
  struct Case {
    bool tick, yes;
    bool flag, soundOn;
  } cases[] = {{false, false, false, false}, {false, true, false, true}, {true, true, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.tick) + std::to_string(c.yes));
    ZQRecordingsViewController &s = playing(1);
    openTalk();
    s.toolButtons.onSoundButtonClick();
    ASSERT_TRUE(s.sound.voiceIntercomAlertView);
    ZQCustomAlertView &alert = *s.sound.voiceIntercomAlertView;
    EXPECT_EQ(alert.alertFlag, 3);
    EXPECT_FALSE(alert.isHidden());
    EXPECT_EQ(alert.subtitleLabel->text().toStdString(),
              ctext("开启扬声器将关闭语音对讲，是否继续?"));
    EXPECT_FALSE(pane(0)->isPlayAudio.load()) << "nothing before the answer";
    if (c.tick) alert.knownButton->click();
    (c.yes ? alert.rightButton : alert.leftButton)->click();
    settleAll();
    EXPECT_EQ(store_.readRecordVoiceIntercomToSoundFlag(), c.flag);
    EXPECT_EQ(pane(0)->isPlayAudio.load(), c.soundOn);
    EXPECT_EQ(talk_->hasOpenVoiceIntercome(), !c.yes);
    if (talk_->hasOpenVoiceIntercome()) talk_->closeCurrentVoiceIntercom();
  }
  // The box was ticked: no question, the talk closes and the sound goes off.
  ZQRecordingsViewController &s = *screen_;
  openTalk();
  s.sound.voiceIntercomAlertView = nullptr;
  soundButton().setChecked(true);
  s.toolButtons.onSoundButtonClick();
  settleAll();
  EXPECT_FALSE(s.sound.voiceIntercomAlertView);
  EXPECT_FALSE(talk_->hasOpenVoiceIntercome());
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
}

TEST_F(RecordingsControls, APhoneCallMutesTheHeardPaneAndGivesItBackAtAnySpeed) {
  ZQRecordingsViewController &s = playing(2);
  select(1);
  s.toolButtons.onSoundButtonClick();
  s.speedPanel.onClickSpeed(8);
  select(0);
  // The call's notices come on another thread.
  const auto post = [](const char *name) {
    std::thread([name] { platform::NotificationCenter::defaultCenter().post(name); }).join();
    settleAll();
  };
  post(zqnotice::kEventCloseSoundCallBack);
  EXPECT_FALSE(pane(1)->isPlayAudio.load());
  EXPECT_EQ(s.sound.soundRecordCell, pane(1));
  EXPECT_FALSE(soundButton().isChecked());
  EXPECT_FALSE(engine().isStartAudio.load());

  post(zqnotice::kEventOpenSoundCallBack);
  EXPECT_TRUE(pane(1)->isPlayAudio.load());
  EXPECT_FALSE(s.sound.soundRecordCell);
  EXPECT_TRUE(soundButton().isChecked());
  EXPECT_EQ(engine().soundRecordCell, pane(1));
  EXPECT_TRUE(engine().isStartAudio.load()) << "at 1/2X too";

  // A call while nothing is heard remembers nothing.
  soundButton().setChecked(true);
  select(1);
  s.speedPanel.onClickSpeed(9);
  s.toolButtons.onSoundButtonClick();
  post(zqnotice::kEventCloseSoundCallBack);
  EXPECT_FALSE(s.sound.soundRecordCell);
  post(zqnotice::kEventOpenSoundCallBack);
  EXPECT_FALSE(pane(0)->isPlayAudio.load());
  EXPECT_FALSE(pane(1)->isPlayAudio.load());
}

}  // namespace
