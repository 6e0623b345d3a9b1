#pragma once
// The audio import page: makes a short clip by speech synthesis of a text or
// by recording, and stores it on a device channel (ZQAudioImportModel holds
// the rules; this screen shows them).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/config/zq_audio_import_model.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "platform/foundation/timer.h"

class PCMFilePlayer;

class ZQAudioImportToDeviceViewController : public ZQBaseViewController,
                                            public ZQOpensWith<ZQAudioImportInput> {
  Q_OBJECT

 public:
  explicit ZQAudioImportToDeviceViewController(QWidget *parent = nullptr);
  ~ZQAudioImportToDeviceViewController() override;
  // The page stores its clip through the records its opener hands.
  void openWith(const ZQAudioImportInput &input) override {
    deviceInfo = input.device;
    channelInfo = input.channel;
  }

  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQChannelInfoBean> channelInfo;
  // The model's services (tests and shots replace the app's).
  static ZQAudioImportServices &services();
  static std::shared_ptr<platform::speech::SpeechSynthesizer> &speechOverride();
  // The microphone check before listening and recording (ZQRecordPermission).
  using PermissionGate =
      std::function<void(platform::ui::ViewController *, std::function<void()> granted)>;
  static PermissionGate &recordPermission();
  // The edge swipe leaves only when no clip would be lost.
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

  QPushButton *textToAudioSelectButton = nullptr;
  QPushButton *audioRecordSelectButton = nullptr;
  QPushButton *Man = nullptr;
  QPushButton *Woman = nullptr;
  QLineEdit *audioTextFiled = nullptr;
  QLineEdit *audioFileName = nullptr;
  QPushButton *textAudioButton = nullptr;
  QPushButton *audioRecordButton = nullptr;
  QPushButton *audioRecordListenButton = nullptr;
  QPushButton *exportButton = nullptr;
  QLabel *timeLable = nullptr;

  ZQAudioImportModel &model() { return *model_; }
  void textAudioSelectButtonClick();
  void audioRecordSelectButtonClick();
  void manVoiceButtonClick();
  void womanVoiceButtonClick();
  void startUploadBtnHandlerClick();
  void audioRecordStartUploadBtnHandlerClick();
  void beginAudioRecordVoiceButtonClick();
  void endAudioRecordVoiceButtonClick();
  void countVoiceTime();
  void audioSaveButtonClick();
  void onBackButtonClick();
  bool isCanBackToOtherController() const { return model_->isCanBackToOtherController(); }
  void refreshChoices();

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;

 private:
  int channelIndex() const;
  std::shared_ptr<ZQAudioImportModel> model_;
  std::shared_ptr<platform::Timer> recordTimer_;
  std::unique_ptr<PCMFilePlayer> player_;
};
