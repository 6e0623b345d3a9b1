#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/config/screens/config_screens.h"
#include "app/config/screens/zq_audio_import_to_device_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/speech/scripted_speech_synthesizer.h"
#include "platform/ui/registry.h"

namespace {

class AudioImportScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ZQAudioImportToDeviceViewController::services();
    ZQAudioImportServices s;
    s.networkAvailable = [] { return true; };
    s.toast = [this](const std::string &k, const std::string &suffix) {
      toasts_.push_back(k + suffix);
    };
    s.showLoading = [] {};
    s.dismissLoading = [] {};
    s.exportStatus = [](const std::string &) {};
    s.capabilities = [](int, ZQZezeApi::ResultHandler) {};
    s.info = [](int, ZQZezeApi::ResultHandler) {};
    s.upload = [](int, const ZQFileBean &, ZQZezeApi::ResultHandler) {};
    s.background = [](std::function<void()>) {};
    s.main = [](std::function<void()> t) { t(); };
    s.after = [](double, std::function<void()>) {};
    ZQAudioImportToDeviceViewController::services() = s;
    savedGate_ = ZQAudioImportToDeviceViewController::recordPermission();
    ZQAudioImportToDeviceViewController::recordPermission() =
        [](platform::ui::ViewController *, std::function<void()> granted) { granted(); };
    speech_ = std::make_shared<platform::speech::ScriptedSpeechSynthesizer>();
    ZQAudioImportToDeviceViewController::speechOverride() = speech_;
    nav_ = new ZQBaseNavigationController;
    nav_->resize(375, 667);
    screen_ = new ZQAudioImportToDeviceViewController;
    screen_->deviceInfo = std::make_shared<ZQDeviceInfoBean>();
    nav_->pushViewController(screen_, false);
    screen_->loadViewIfNeeded();
  }
  void TearDown() override {
    delete nav_;
    ZQAudioImportToDeviceViewController::services() = saved_;
    ZQAudioImportToDeviceViewController::recordPermission() = savedGate_;
    ZQAudioImportToDeviceViewController::speechOverride().reset();
  }
  ZQAudioImportServices saved_;
  ZQAudioImportToDeviceViewController::PermissionGate savedGate_;
  std::shared_ptr<platform::speech::ScriptedSpeechSynthesizer> speech_;
  ZQBaseNavigationController *nav_ = nullptr;
  ZQAudioImportToDeviceViewController *screen_ = nullptr;
  std::vector<std::string> toasts_;
};

TEST_F(AudioImportScreen, OpensInTextModeWithTheMaleVoiceAndDefaultName) {
  registerConfigScreens();
  EXPECT_TRUE(screen_->textToAudioSelectButton->isChecked());
  EXPECT_FALSE(screen_->audioRecordSelectButton->isChecked());
  EXPECT_TRUE(screen_->Man->isChecked());
  EXPECT_FALSE(screen_->Woman->isChecked());
  EXPECT_EQ(screen_->audioFileName->text(), QString::fromUtf8("报警音1"));
  EXPECT_EQ(screen_->timeLable->text(), "00:00");
  EXPECT_EQ(screen_->textAudioButton->geometry().x(), 48);
  EXPECT_EQ(screen_->audioRecordButton->width(), screen_->width() - 96);
}

TEST_F(AudioImportScreen, ChoicesAndListeningGoThroughTheModel) {
  screen_->Woman->click();
  EXPECT_TRUE(screen_->Woman->isChecked());
  EXPECT_FALSE(screen_->Man->isChecked());
  EXPECT_EQ(speech_->parameters.back().second, "0");
  screen_->audioTextFiled->setText(QString::fromUtf8("门口有人"));
  screen_->textAudioButton->click();
  ASSERT_EQ(speech_->calls.size(), 1u);
  EXPECT_TRUE(speech_->calls[0].play);
  EXPECT_EQ(speech_->calls[0].text, "门口有人");
  screen_->audioRecordListenButton->click();
  EXPECT_TRUE(screen_->audioRecordSelectButton->isChecked());
  EXPECT_EQ(toasts_.back(), "请您长按录音按钮进行音频录制");
  // The text is held to 25 characters.
  screen_->audioTextFiled->setText(QString(30, 'a'));
  EXPECT_EQ(screen_->audioTextFiled->text().size(), 25);
}

TEST_F(AudioImportScreen, NothingRecordsWithoutTheMicrophone) {
  ZQAudioImportToDeviceViewController::recordPermission() = [](platform::ui::ViewController *,
                                                               std::function<void()>) {};
  screen_->beginAudioRecordVoiceButtonClick();
  EXPECT_FALSE(screen_->model().recording());
  EXPECT_TRUE(screen_->audioRecordSelectButton->isChecked());
  screen_->audioTextFiled->setText("x");
  screen_->textAudioButton->click();
  EXPECT_TRUE(speech_->calls.empty());
}

TEST_F(AudioImportScreen, ARecordingEndsBySixthCount) {
  screen_->beginAudioRecordVoiceButtonClick();
  EXPECT_EQ(screen_->timeLable->text(), "00:01");
  for (int i = 0; i < 5; ++i) screen_->countVoiceTime();
  EXPECT_EQ(screen_->timeLable->text(), "00:06");
  EXPECT_FALSE(screen_->model().recording());
  EXPECT_FALSE(screen_->isCanBackToOtherController());  // the recording's file is there
  EXPECT_FALSE(screen_->gestureRecognizerShouldBegin(nullptr));
}

}  // namespace
