#include "app/config/screens/zq_audio_import_to_device_view_controller.h"

#include <QMessageBox>
#include <QPointer>

#include "app/facade/zq_zeze_api.h"
#include "app/files/pcm_file_player.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_picker_support.h"
#include "app/live/screens/zq_record_permission.h"
#include "app/shell/zq_plugin.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/navigation_controller.h"

namespace {

const char *kAudioImportChoiceStyle =
    "QPushButton { color: $text; background: $white; border: 1px solid $fieldBorder;"
    " border-radius: $smallRadius; font-size: $detailSize; }"
    "QPushButton:checked { color: $white; background: $themeBlue; border-color: $themeBlue; }";

QPushButton *audioImportButton(QWidget *owner, const char *name, const char *key) {
  auto *b = new QPushButton(localizedText(key), owner);
  b->setObjectName(name);
  return b;
}

ZQAudioImportServices audioImportAppServices() {
  ZQAudioImportServices s;
  s.networkAvailable = [] { return QMTKNetworkUtil::currentNetworkStatus() != 0; };
  s.toast = [](const std::string &key, const std::string &suffix) {
    QMTKToast::showWithText(localizedText(key.c_str()).toStdString() + suffix);
  };
  s.showLoading = [] { QMTKProgressHUD::showLoading(); };
  s.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  s.exportStatus = [](const std::string &json) {
    if (auto plugin = ZQPlugin::shareInstance()) plugin->audioExportStatusCallBackWithJson(json);
  };
  s.background = [](std::function<void()> t) {
    platform::DispatchQueue::global()->async(std::move(t));
  };
  s.main = [](std::function<void()> t) { platform::mainQueue()->async(std::move(t)); };
  s.after = [](double seconds, std::function<void()> t) {
    platform::mainQueue()->after(seconds, std::move(t));
  };
  s.log = [](const std::string &line) {
    platform::Logger::log(platform::LogLevel::Info, "audioImport", __LINE__, line);
  };
  return s;
}

}  // namespace

ZQAudioImportServices &ZQAudioImportToDeviceViewController::services() {
  static ZQAudioImportServices s = audioImportAppServices();
  return s;
}

std::shared_ptr<platform::speech::SpeechSynthesizer>
    &ZQAudioImportToDeviceViewController::speechOverride() {
  static std::shared_ptr<platform::speech::SpeechSynthesizer> speech;
  return speech;
}

ZQAudioImportToDeviceViewController::PermissionGate &
ZQAudioImportToDeviceViewController::recordPermission() {
  static PermissionGate gate = [](platform::ui::ViewController *screen,
                                  std::function<void()> granted) {
    ZQRecordPermission::sharedInstance().hasGetRecordPermissionButNoBlock(screen,
                                                                          std::move(granted));
  };
  return gate;
}

bool ZQAudioImportToDeviceViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  return isCanBackToOtherController() &&
         ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}

ZQAudioImportToDeviceViewController::ZQAudioImportToDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQAudioImportToDeviceViewController");
  setStyleSheet(
      ZQKitStyle::sheet("ZQAudioImportToDeviceViewController { background: $groundSoft; }"));
  setAttribute(Qt::WA_StyledBackground);
}

ZQAudioImportToDeviceViewController::~ZQAudioImportToDeviceViewController() {
  if (recordTimer_) recordTimer_->invalidate();
}

int ZQAudioImportToDeviceViewController::channelIndex() const {
  auto detail = channelInfo ? channelInfo->channelDetailInfo() : nullptr;
  return detail ? detail->channelIndex() : 0;
}

void ZQAudioImportToDeviceViewController::initData() {
  ZQBaseViewController::initData();
  ZQAudioImportServices s = services();
  QPointer<ZQAudioImportToDeviceViewController> self(this);
  s.leave = [self] {
    if (self && self->navigationController())
      self->navigationController()->popViewControllerAnimated(true);
  };
  auto device = deviceInfo;
  if (!s.capabilities)
    s.capabilities = [device](int ch, ZQZezeApi::ResultHandler h) {
      if (device) ZQZezeApi::getExportAudioFileToChannelCapabilitiesWithDevice(device, ch, h);
    };
  if (!s.info)
    s.info = [device](int ch, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::getExportAudioFileInfoToChannelWithDevice(device, ch, h);
    };
  if (!s.upload)
    s.upload = [device](int ch, const ZQFileBean &f, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::exportAudioFileToChannelWithDevice(device, ch, f, h);
    };
  auto speech = speechOverride() ? speechOverride() : platform::speech::sharedSpeechSynthesizer();
  model_ = std::make_shared<ZQAudioImportModel>(platform::Paths::cachesPath() + "/TTSAudio", s,
                                                speech, ZQAudioUnitManager::sharedInstance());
  player_ = std::make_unique<PCMFilePlayer>();
  player_->mSampleRateis16K = false;
}

void ZQAudioImportToDeviceViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(localizedText("音频导入"));
  QPushButton *back = bar->backButton;
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { onBackButtonClick(); });

  textToAudioSelectButton = audioImportButton(this, "textToAudioSelectButton", "文字转语音");
  audioRecordSelectButton = audioImportButton(this, "audioRecordSelectButton", "录制语音");
  Man = audioImportButton(this, "Man", "男声");
  Woman = audioImportButton(this, "Woman", "女声");
  for (QPushButton *b : {textToAudioSelectButton, audioRecordSelectButton, Man, Woman}) {
    b->setCheckable(true);
    b->setStyleSheet(ZQKitStyle::sheet(kAudioImportChoiceStyle));
  }
  connect(textToAudioSelectButton, &QPushButton::clicked, this,
          [this] { textAudioSelectButtonClick(); });
  connect(audioRecordSelectButton, &QPushButton::clicked, this,
          [this] { audioRecordSelectButtonClick(); });
  connect(Man, &QPushButton::clicked, this, [this] { manVoiceButtonClick(); });
  connect(Woman, &QPushButton::clicked, this, [this] { womanVoiceButtonClick(); });

  audioTextFiled = new QLineEdit(this);
  audioTextFiled->setObjectName("audioTextFiled");
  audioTextFiled->setPlaceholderText(localizedText("请输入文本信息"));
  ZQInputLimit::limitTextField(audioTextFiled, ZQAudioImportModel::kTextLimit);
  connect(audioTextFiled, &QLineEdit::textChanged, this, [this](const QString &t) {
    // Pasted or set text is cut as typed text is held.
    const std::string text = t.toStdString();
    const std::string cut = ZQAudioImportModel::limitText(text, ZQAudioImportModel::kTextLimit);
    if (cut.size() != text.size()) return audioTextFiled->setText(QString::fromStdString(cut));
    model_->textChanged(cut);
  });
  connect(audioTextFiled, &QLineEdit::selectionChanged, this,
          [this] { textAudioSelectButtonClick(); });
  audioFileName = new QLineEdit(localizedText("报警音1"), this);
  audioFileName->setObjectName("audioFileName");
  ZQInputLimit::limitTextField(audioFileName, ZQAudioImportModel::kNameLimit);
  connect(audioFileName, &QLineEdit::textChanged, this, [this](const QString &t) {
    const std::string text = t.toStdString();
    const std::string cut = ZQAudioImportModel::limitText(text, ZQAudioImportModel::kNameLimit);
    if (cut.size() != text.size()) audioFileName->setText(QString::fromStdString(cut));
  });
  for (QLineEdit *f : {audioTextFiled, audioFileName})
    f->setStyleSheet(ZQKitStyle::sheet(
        "QLineEdit { background: $white; border: 1px solid $fieldBorder;"
        " border-radius: $smallRadius; padding: 0 8px; font-size: $detailSize; }"));

  const QString listenStyle =
      ZQKitStyle::sheet(
          "QPushButton { color: %1; background: $white; border: 1px solid %1;"
          " border-radius: $roundButtonRadius; font-size: $bodySize; }")
          .arg(zq_picker::themeColor("navigation.backgroundcolor.portrait").name());
  textAudioButton = audioImportButton(this, "textAudioButton", "试听");
  audioRecordListenButton = audioImportButton(this, "audioRecordListenButton", "试听");
  for (QPushButton *b : {textAudioButton, audioRecordListenButton}) b->setStyleSheet(listenStyle);
  connect(textAudioButton, &QPushButton::clicked, this, [this] { startUploadBtnHandlerClick(); });
  connect(audioRecordListenButton, &QPushButton::clicked, this,
          [this] { audioRecordStartUploadBtnHandlerClick(); });

  audioRecordButton = audioImportButton(this, "audioRecordButton", "按住录音");
  audioRecordButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { color: $white; background: $themeBlue; border: none; border-radius: "
      "$smallRadius;"
      " font-size: $bodySize; } QPushButton:pressed { background: $recordHeld; }"));
  connect(audioRecordButton, &QPushButton::pressed, this,
          [this] { beginAudioRecordVoiceButtonClick(); });
  connect(audioRecordButton, &QPushButton::released, this,
          [this] { endAudioRecordVoiceButtonClick(); });
  timeLable = new QLabel("00:00", this);
  timeLable->setObjectName("timeLable");
  timeLable->setAlignment(Qt::AlignCenter);
  zqSetRole(timeLable, "body");

  exportButton = audioImportButton(this, "exportButton", "导出到设备");
  exportButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; background: $themeBlue; border: none; "
                        "border-radius: $smallRadius;"
                        " font-size: $buttonSize; }"));
  connect(exportButton, &QPushButton::clicked, this, [this] { audioSaveButtonClick(); });
  for (const char *key : {"文件名称", "语音类型", "文本内容"}) {
    auto *l = new QLabel(localizedText(key), this);
    l->setObjectName(key);
    zqSetRole(l, "secondaryDetail");
  }
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::loadData() {
  ZQBaseViewController::loadData();
  model_->load(channelIndex());
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::refreshChoices() {
  const bool text = model_->mode() == ZQAudioImportModel::Mode::Text;
  textToAudioSelectButton->setChecked(text);
  audioRecordSelectButton->setChecked(!text);
  Man->setChecked(!model_->female());
  Woman->setChecked(model_->female());
  timeLable->setText(QString::fromStdString(model_->timeLabel()));
}

void ZQAudioImportToDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!exportButton) return;
  const int top = contentTop();
  const int w = width();
  const int half = (w - 45) / 2;
  auto label = [this](const char *key) { return findChild<QLabel *>(key); };
  label("文件名称")->setGeometry(15, top + 15, w - 30, 20);
  audioFileName->setGeometry(15, top + 40, w - 30, 40);
  textToAudioSelectButton->setGeometry(15, top + 95, half, 36);
  audioRecordSelectButton->setGeometry(30 + half, top + 95, half, 36);
  label("语音类型")->setGeometry(15, top + 146, w - 30, 20);
  Man->setGeometry(15, top + 171, half, 36);
  Woman->setGeometry(30 + half, top + 171, half, 36);
  label("文本内容")->setGeometry(15, top + 222, w - 30, 20);
  audioTextFiled->setGeometry(15, top + 247, w - 30, 40);
  textAudioButton->setGeometry(48, top + 302, w - 96, 44);
  audioRecordButton->setGeometry(48, top + 380, w - 96, 44);
  timeLable->setGeometry(15, top + 432, w - 30, 22);
  audioRecordListenButton->setGeometry(48, top + 462, w - 96, 44);
  exportButton->setGeometry(15, std::max(top + 530, height() - 74), w - 30, 44);
}

void ZQAudioImportToDeviceViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  if (recordTimer_) recordTimer_->invalidate();
  recordTimer_.reset();
}

void ZQAudioImportToDeviceViewController::textAudioSelectButtonClick() {
  model_->selectMode(ZQAudioImportModel::Mode::Text);
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::audioRecordSelectButtonClick() {
  model_->selectMode(ZQAudioImportModel::Mode::Record);
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::manVoiceButtonClick() {
  model_->setFemale(false);
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::womanVoiceButtonClick() {
  model_->setFemale(true);
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::startUploadBtnHandlerClick() {
  QPointer<ZQAudioImportToDeviceViewController> self(this);
  recordPermission()(this, [self] {
    if (!self) return;
    self->player_->AudioQueueStop();
    self->model_->listenText(self->audioTextFiled->text().toStdString());
    self->refreshChoices();
  });
}

void ZQAudioImportToDeviceViewController::audioRecordStartUploadBtnHandlerClick() {
  QPointer<ZQAudioImportToDeviceViewController> self(this);
  recordPermission()(this, [self] {
    if (!self) return;
    self->player_->AudioQueueStop();
    self->model_->listenRecording(
        [self](const std::string &path) { self->player_->playerwithFilePath(path); });
    self->refreshChoices();
  });
}

void ZQAudioImportToDeviceViewController::beginAudioRecordVoiceButtonClick() {
  if (recordTimer_) return;  // one count-down at a time
  model_->selectMode(ZQAudioImportModel::Mode::Record);
  refreshChoices();
  QPointer<ZQAudioImportToDeviceViewController> self(this);
  recordPermission()(this, [self] {
    if (!self || self->recordTimer_) return;
    self->player_->AudioQueueStop();
    self->model_->beginRecord();
    self->recordTimer_ = platform::Timer::scheduled(1, true, [self](platform::Timer &) {
      if (self) self->countVoiceTime();
    });
    self->refreshChoices();
  });
}

void ZQAudioImportToDeviceViewController::countVoiceTime() {
  model_->countVoiceTime();
  if (!model_->recording()) endAudioRecordVoiceButtonClick();
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::endAudioRecordVoiceButtonClick() {
  if (!recordTimer_) return;
  recordTimer_->invalidate();
  recordTimer_.reset();
  model_->endRecord();
  refreshChoices();
}

void ZQAudioImportToDeviceViewController::audioSaveButtonClick() {
  if (!deviceInfo) {
    QMTKToast::showWithText(localizedText("未知错误").toStdString());
    return;
  }
  player_->AudioQueueStop();
  model_->exportClip(audioFileName->text().toStdString(), audioTextFiled->text().toStdString());
}

void ZQAudioImportToDeviceViewController::onBackButtonClick() {
  platform::ui::NavigationController *nav = navigationController();
  if (isCanBackToOtherController()) {
    if (nav) nav->popViewControllerAnimated(true);
    return;
  }
  QPointer<ZQAudioImportToDeviceViewController> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("返回将不保留信息，是否返回？"), 1, this, localizedText("否"),
      nullptr, localizedText("是"),
      [self] {
        if (!self) return;
        self->model_->clearCurrentConfiguration();
        if (auto *n = self->navigationController()) n->popViewControllerAnimated(true);
      },
      ZQCustomAlertView::Action::Destroys);
}
