#include "app/devices/screens/zq_modify_local_device_view_controller.h"

#include <QDynamicPropertyChangeEvent>
#include <QVBoxLayout>

#include "app/cloud/zq_cloud_service_settings.h"
#include "app/codes/zq_code_manager.h"
#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

namespace {

using Rules = ZQModifyLocalDeviceRules;

QString lanQs(const std::string &s) { return QString::fromStdString(s); }
std::string ss(const QString &s) { return s.toStdString(); }

constexpr int kCaptionWidth = 96;
constexpr int kMinimumContentHeight = 460;

// A row named by its caption, its chooser the edits' arrow.
QWidget *makeRow(QWidget *form, const char *captionKey, QWidget *control,
                 QPushButton *chooser = nullptr) {
  return zqFormRow(form, QString("row_") + captionKey, captionKey, kCaptionWidth, control,
                   chooser ? zqFormChooser(chooser) : nullptr);
}

}  // namespace

ZQModifyLocalDeviceViewController::ZQModifyLocalDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQModifyLocalDeviceViewController");
}

ZQModifyLocalDeviceViewController::~ZQModifyLocalDeviceViewController() = default;

void ZQModifyLocalDeviceViewController::setDeviceInfo(Device device) {
  deviceInfo_ = std::move(device);
  if (isViewLoaded()) loadData();
}

void ZQModifyLocalDeviceViewController::setServices(ZQModifyLocalDeviceServices services) {
  services_ = std::move(services);
}

bool ZQModifyLocalDeviceViewController::event(QEvent *e) {
  if (e->type() == QEvent::DynamicPropertyChange) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
    const QVariant value = property(name.constData());
    if (name == "deviceInfo") {
      setDeviceInfo(zqDeviceOfProperty(value));
    } else if (name == "isAutoChangeSDK") {
      setIsAutoChangeSDK(value.toBool());
    }
  }
  return ZQBaseViewController::event(e);
}

void ZQModifyLocalDeviceViewController::initData() {
  liveStreamType = 4;
  recordingStreamType = 3;
  sdkTypeProtocol = "Default";
  zqInstallFormToasts();
  ddnsServers_ = ZQCloudServiceSettings::ddnsServers(ZQPublicUtil::storage());
}

void ZQModifyLocalDeviceViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("修改设备"));
  saveButton = zqMakeEditSaveButton(navigationBar());
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavigationBackButtonClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });

  scrollView = new QScrollArea(this);
  QVBoxLayout *column =
      zqMakeEditContent(scrollView, "modifyLocalDeviceContent",
                        "QWidget#modifyLocalDeviceContent { background: #F4F4F4; }", &deviceName);
  QWidget *content = column->parentWidget();

  localDeviceView = zqFormColumn("localDeviceView", content);
  deviceNameTextField = zqFormField("deviceNameTextField", "请输入设备名称");
  makeRow(localDeviceView, "设备名称", deviceNameTextField);
  deviceAddressTextField = zqFormField("deviceAddressTextField", "请输入IP地址/域名");
  makeRow(localDeviceView, "地址", deviceAddressTextField);
  devicePortTextField = zqFormField("devicePortTextField", "请输入端口");
  makeRow(localDeviceView, "端口", devicePortTextField);
  deviceUserNameTextField = zqFormField("deviceUserNameTextField", "请输入用户名");
  makeRow(localDeviceView, "用户名", deviceUserNameTextField);
  passwordTextField = zqFormField("passwordTextField", "请输入密码");
  passwordTextField->setEchoMode(QLineEdit::Password);
  makeRow(localDeviceView, "密码", passwordTextField);
  liveLabel = zqFormValue("liveLabel");
  liveButton = new QPushButton;
  liveRow = makeRow(localDeviceView, "预览码流", liveLabel, liveButton);
  playbackLabel = zqFormValue("playbackLabel");
  playbackButton = new QPushButton;
  playbackRow = makeRow(localDeviceView, "回放码流", playbackLabel, playbackButton);
  protocolLabel = zqFormValue("protocolLabel");
  protocolButton = new QPushButton;
  protocolRow = makeRow(localDeviceView, "媒体流协议", protocolLabel, protocolButton);
  column->addWidget(localDeviceView);

  jqDDNSDeviceView = zqFormColumn("jqDDNSDeviceView", content);
  addJQDDNSDeviceName = new QLabel(jqDDNSDeviceView);
  addJQDDNSDeviceName->setObjectName("addJQDDNSDeviceName");
  addJQDDNSDeviceName->setContentsMargins(16, 8, 16, 8);
  zqSetRole(addJQDDNSDeviceName, "hint");
  jqDDNSDeviceView->layout()->addWidget(addJQDDNSDeviceName);
  jqDDNSDeviceNameTextField = zqFormField("jqDDNSDeviceNameTextField", "请输入设备名称");
  makeRow(jqDDNSDeviceView, "设备名称", jqDDNSDeviceNameTextField);
  jqDDNSServerAddressTextField = zqFormValue("jqDDNSServerAddressTextField");
  jqDDNSServiceButton = new QPushButton;
  makeRow(jqDDNSDeviceView, "服务器地址", jqDDNSServerAddressTextField, jqDDNSServiceButton);
  jqDDNSDeviceDomainTextField = zqFormField("jqDDNSDeviceDomainTextField", "请输入域名");
  makeRow(jqDDNSDeviceView, "域名", jqDDNSDeviceDomainTextField);
  jqDDNSDeviceUserNameTextField = zqFormField("jqDDNSDeviceUserNameTextField", "请输入用户名");
  makeRow(jqDDNSDeviceView, "用户名", jqDDNSDeviceUserNameTextField);
  jqDDNSPasswordTextField = zqFormField("jqDDNSPasswordTextField", "请输入密码");
  jqDDNSPasswordTextField->setEchoMode(QLineEdit::Password);
  makeRow(jqDDNSDeviceView, "密码", jqDDNSPasswordTextField);
  jqDDNSLiveLabel = zqFormValue("jqDDNSLiveLabel");
  jqDDNSLiveButton = new QPushButton;
  jqddnsLiveRow = makeRow(jqDDNSDeviceView, "预览码流", jqDDNSLiveLabel, jqDDNSLiveButton);
  jqDDNSPlaybackLabel = zqFormValue("jqDDNSPlaybackLabel");
  jqDDNSPlaybackButton = new QPushButton;
  jqddnsPlaybackRow =
      makeRow(jqDDNSDeviceView, "回放码流", jqDDNSPlaybackLabel, jqDDNSPlaybackButton);
  jqddnsProtocolabel = zqFormValue("jqddnsProtocolabel");
  jqDDNSProtocolButton = new QPushButton;
  jqddnsProtocolRow =
      makeRow(jqDDNSDeviceView, "媒体流协议", jqddnsProtocolabel, jqDDNSProtocolButton);
  column->addWidget(jqDDNSDeviceView);
  column->addStretch(1);
  scrollView->setWidget(content);

  for (QLineEdit *name : {deviceNameTextField, jqDDNSDeviceNameTextField})
    zqLimitNameField(name, Rules::kNameLimit);
  zqLimitAddressField(deviceAddressTextField, Rules::kAddressLimit);
  ZQInputLimit::limitTextField(devicePortTextField, Rules::kPortLimit);
  for (QLineEdit *f : {deviceUserNameTextField, passwordTextField, jqDDNSDeviceUserNameTextField,
                       jqDDNSPasswordTextField})
    ZQInputLimit::limitTextField(f, Rules::kUserLimit);
}

void ZQModifyLocalDeviceViewController::initListener() {
  ZQBaseViewController::initListener();
  for (QPushButton *b : {liveButton, jqDDNSLiveButton})
    connect(b, &QPushButton::clicked, this, [this] { onLiveButtonClick(); });
  for (QPushButton *b : {playbackButton, jqDDNSPlaybackButton})
    connect(b, &QPushButton::clicked, this, [this] { onPlaybackButtonClick(); });
  for (QPushButton *b : {protocolButton, jqDDNSProtocolButton})
    connect(b, &QPushButton::clicked, this, [this] { onProtocolButtonClick(); });
  connect(jqDDNSServiceButton, &QPushButton::clicked, this,
          [this] { onSwitchServerButtonClick(); });
}

void ZQModifyLocalDeviceViewController::loadData() {
  addJQDDNSDeviceName->setText("HomeDNS");
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo()) {
    APP_LOG_INFO("Load data=>Data is empty");
    localDeviceView->hide();
    jqDDNSDeviceView->hide();
    return;
  }
  deviceName->setText(lanQs(deviceInfo_->getDeviceName()));
  const ZQModifyLocalDeviceForm form = Rules::formOf(*deviceInfo_);
  isJQDDNS = form.isJQDDNS;
  localDeviceView->setVisible(!isJQDDNS);
  jqDDNSDeviceView->setVisible(isJQDDNS);
  if (isJQDDNS) {
    jqDDNSDeviceDomainTextField->setText(lanQs(form.domain));
    jqDDNSServerAddressTextField->setText(lanQs(form.server));
    jqDDNSDeviceNameTextField->setText(lanQs(form.name));
    jqDDNSDeviceUserNameTextField->setText(lanQs(form.userName));
    jqDDNSPasswordTextField->setText(lanQs(form.password));
  } else {
    deviceNameTextField->setText(lanQs(form.name));
    deviceAddressTextField->setText(lanQs(form.address));
    devicePortTextField->setText(lanQs(form.port));
    deviceUserNameTextField->setText(lanQs(form.userName));
    passwordTextField->setText(lanQs(form.password));
  }
  liveStreamType = form.liveStreamType;
  recordingStreamType = form.recordingStreamType;
  sdkTypeProtocol = form.sdkTypeProtocol;
  updateStreamType();
  const QString label = lanQs(Rules::protocolLabelOnLoad(sdkTypeProtocol, deviceInfo_->sdkType()));
  protocolLabel->setText(label);
  jqddnsProtocolabel->setText(label);
  applyLayout();
}

void ZQModifyLocalDeviceViewController::applyLayout() {
  const ZQModifyLocalDeviceLayout layout = Rules::layoutOf(*deviceInfo_);
  playbackRow->setVisible(layout.playbackRowShown);
  jqddnsPlaybackRow->setVisible(layout.playbackRowShown);
  protocolRow->setVisible(layout.protocolRowShown);
  jqddnsProtocolRow->setVisible(layout.ddnsProtocolRowShown);
  for (QWidget *live : {liveRow, jqddnsLiveRow}) {
    QMargins m = live->contentsMargins();
    m.setTop(layout.liveRowTopOffset);
    live->setContentsMargins(m);
  }
  for (QWidget *w : std::initializer_list<QWidget *>{deviceNameTextField, deviceAddressTextField,
                                                     devicePortTextField, deviceUserNameTextField,
                                                     passwordTextField, liveLabel, playbackLabel,
                                                     liveButton, playbackButton})
    w->setEnabled(layout.editable);
}

void ZQModifyLocalDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = zqFitFormBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !saveButton || !scrollView) return;
  zqPlaceFormSaveAndScroll(this, bar, saveButton, scrollView, contentTop());
  const int inset = bar->leftInset();
  localDeviceView->setContentsMargins(inset, 0, inset, 0);
  jqDDNSDeviceView->setContentsMargins(inset, 0, inset, 0);
  const int contentHeight =
      height() < kMinimumContentHeight ? kMinimumContentHeight : height() - 64;
  if (QWidget *content = scrollView->widget()) content->setMinimumHeight(contentHeight);
}

void ZQModifyLocalDeviceViewController::updateStreamType() {
  const QString live = lanQs(app::ZQCodeManager::streamTypeStringByCode(liveStreamType));
  const QString playback =
      lanQs(app::ZQCodeManager::playBackStreamTypeStringByCode(recordingStreamType));
  liveLabel->setText(live);
  jqDDNSLiveLabel->setText(live);
  playbackLabel->setText(playback);
  jqDDNSPlaybackLabel->setText(playback);
}

void ZQModifyLocalDeviceViewController::onLiveButtonClick() {
  liveSheet = zqShowLiveStreamSheet(
      this, [this](int v) { liveStreamType = v; }, [this] { updateStreamType(); });
}

void ZQModifyLocalDeviceViewController::onPlaybackButtonClick() {
  playbackSheet = zqShowPlaybackStreamSheet(
      this, [this](int v) { recordingStreamType = v; }, [this] { updateStreamType(); });
}

void ZQModifyLocalDeviceViewController::onProtocolButtonClick() {
  protocolSheet = zqShowProtocolSheet(
      this,
      [this](const char *protocol) {
        sdkTypeProtocol = protocol;
        const QString label = lanQs(Rules::protocolLabel(sdkTypeProtocol));
        protocolLabel->setText(label);
        jqddnsProtocolabel->setText(label);
      },
      [this] { updateStreamType(); });
}

void ZQModifyLocalDeviceViewController::onSwitchServerButtonClick() {
  std::vector<std::pair<QString, int>> options;
  for (size_t i = 0; i < ddnsServers_.size(); ++i)
    options.push_back({lanQs(ddnsServers_[i]), static_cast<int>(i)});
  switchServerAddressSheet = zqShowChoiceSheet(
      this, localizedText("选择服务器地址"), options,
      [this](int v) {
        jqDDNSServerAddressTextField->setText(lanQs(ddnsServers_[static_cast<size_t>(v)]));
      },
      [this] { updateStreamType(); });
}

ZQModifyLocalDeviceForm ZQModifyLocalDeviceViewController::visibleForm() const {
  ZQModifyLocalDeviceForm form;
  form.isJQDDNS = isJQDDNS;
  if (isJQDDNS) {
    form.name = ss(jqDDNSDeviceNameTextField->text());
    form.server = ss(jqDDNSServerAddressTextField->text());
    form.domain = ss(jqDDNSDeviceDomainTextField->text());
    form.userName = ss(jqDDNSDeviceUserNameTextField->text());
    form.password = ss(jqDDNSPasswordTextField->text());
  } else {
    form.name = ss(deviceNameTextField->text());
    form.address = ss(deviceAddressTextField->text());
    form.port = ss(devicePortTextField->text());
    form.userName = ss(deviceUserNameTextField->text());
    form.password = ss(passwordTextField->text());
  }
  form.liveStreamType = liveStreamType;
  form.recordingStreamType = recordingStreamType;
  form.sdkTypeProtocol =
      Rules::protocolOfLabel(ss((isJQDDNS ? jqddnsProtocolabel : protocolLabel)->text()));
  return form;
}

ZQModifyLocalDeviceViewController::Row ZQModifyLocalDeviceViewController::localCheck() {
  return Rules::localCheck(visibleForm());
}

void ZQModifyLocalDeviceViewController::onSaveButtonClick() {
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo() || deviceInfo_->isDemoDevice()) return;
  Row fresh = localCheck();
  if (!fresh) return;
  if (!ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*deviceInfo_, fresh)) {
    updateDevice();
    return;
  }
  stopVoiceIntercomAlert =
      zqConfirmClosingTalk(this, "继续", deviceInfo_, [this] { saveDeviceInfo(); });
}

void ZQModifyLocalDeviceViewController::saveDeviceInfo() {
  if (!isAutoChangeSDK_) {
    updateDevice();
    return;
  }
  const ZQModifyLocalDeviceSaver saver(services_ ? *services_ : ZQModifyLocalDeviceServices::app());
  const Device device = deviceInfo_;
  auto update = [saver, device] { saver.updateDeviceInfo(device); };
  zqAfterStoppingPlay(fisheyeStopPlay_, device, update);
}

void ZQModifyLocalDeviceViewController::updateDevice() {
  Row fresh = localCheck();
  if (!fresh) return;
  QPointer<ZQModifyLocalDeviceViewController> self(this);
  ZQModifyLocalDeviceSaver(services_ ? *services_ : ZQModifyLocalDeviceServices::app())
      .updateDevice(deviceInfo_, fresh, liveStreamType, recordingStreamType, [self] {
        if (self) self->closeScreen();
      });
}

void ZQModifyLocalDeviceViewController::onNavigationBackButtonClick() {
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo() || deviceInfo_->isDemoDevice() ||
      !Rules::isFormChanged(visibleForm(), *deviceInfo_)) {
    closeScreen();
    return;
  }
  saveAlertView = zqAskSavingChanges(
      this, [this] { closeScreen(); }, [this] { onSaveButtonClick(); });
}

void ZQModifyLocalDeviceViewController::switchSDKToSDK3WithDeviceInfo(const Device &device) {
  if (!device || !device->localDeviceInfo()) return;
  deviceInfo_ = device;
  const Device fresh = ZQModifyLocalDeviceSaver::generateNewDevice(device);
  if (!ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*device,
                                                                    fresh->localDeviceInfo())) {
    saveDeviceInfo();
    return;
  }
  stopVoiceIntercomAlert =
      zqConfirmClosingTalk(this, "确定", deviceInfo_, [this] { saveDeviceInfo(); });
}

void ZQModifyLocalDeviceViewController::closeScreen() { zqCloseFormScreen(this); }
