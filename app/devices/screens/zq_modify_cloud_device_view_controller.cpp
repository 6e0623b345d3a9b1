/*
 * Builds and runs the form that edits a cloud device, whether the account's own, shared or
 * quick-added. loadData() fills the fields from the device and hides the rows its kind lacks. Taps
 * on the choosers change members, not the device, and visibleForm() joins these with the typed
 * text for saving and for the unsaved-changes question. A save checks the input, asks before
 * closing an open talk, and hands the form to a saver built from the injected or the app's
 * services. The widgets exist only after initViews(), so work on them needs a loaded view.
 */
#include "app/devices/screens/zq_modify_cloud_device_view_controller.h"

#include <QVBoxLayout>

#include "app/codes/zq_code_manager.h"
#include "app/devices/screens/zq_device_form_common.h"
#include "app/devices/screens/zq_device_form_sheets.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"

namespace {

using CloudRules = ZQModifyCloudDeviceRules;

QString cloudQs(const std::string &s) { return QString::fromStdString(s); }
std::string cloudSs(const QString &s) { return s.toStdString(); }

// Passed to every row, so all the controls start at the same horizontal position.
constexpr int kCloudCaptionWidth = 104;
constexpr int kCloudMinimumContentHeight = 426;

QLineEdit *cloudEditField(const char *objectName, const char *placeholderKey) {
  return zqFormField(objectName, placeholderKey, true);
}

// A row without a chooser gets no arrow. The control may be null as well, as in the
// channel-version row, which has only its chooser.
QWidget *cloudEditRow(QWidget *form, const char *objectName, const char *captionKey,
                      QWidget *control, QPushButton *chooser = nullptr) {
  return zqFormRow(form, objectName, captionKey, kCloudCaptionWidth, control,
                   chooser ? zqFormChooser(chooser) : nullptr);
}

// How the device came into the list, for the add-type row.
const char *cloudEditAddTypeKey(const ZQDeviceInfoBean &device) {
  // Quick add is tested first, so a device that answers yes to both questions is shown as
  // quick-added.
  if (device.isQuickAddDevice()) return "免注册添加";
  if (device.isShareDevice()) return "分享添加";
  return "云账号添加";
}

}  // namespace

ZQModifyCloudDeviceViewController::ZQModifyCloudDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQModifyCloudDeviceViewController");
}

ZQModifyCloudDeviceViewController::~ZQModifyCloudDeviceViewController() = default;

// Before the view is loaded the device is only kept, as there are no fields to fill yet. On a
// loaded view the form is refilled at once, which replaces anything typed.
void ZQModifyCloudDeviceViewController::setDeviceInfo(Device device) {
  deviceInfo_ = std::move(device);
  if (isViewLoaded()) loadData();
}

void ZQModifyCloudDeviceViewController::setServices(ZQModifyCloudDeviceServices services) {
  services_ = std::move(services);
}

// Built anew on each call from the services set by setServices(), or from the app's own when none
// were set.
ZQModifyCloudDeviceSaver ZQModifyCloudDeviceViewController::saver() const {
  return ZQModifyCloudDeviceSaver(services_ ? *services_ : ZQModifyCloudDeviceServices::app());
}

// A device handed over directly wins. The lookup by id is only for callers that pass no device.
void ZQModifyCloudDeviceViewController::openWith(const ZQModifyCloudDeviceInput &input) {
  setDeviceInfo(input.device ? input.device : zqDeviceOfId(input.deviceId));
  if (input.switchSdkAutomatically) setIsAutoChangeSDK(true);
}

// Adds the rows in the order they appear on the screen, since the form column stacks them as they
// are made. Rows are hidden later by loadData(), not left out here.
void ZQModifyCloudDeviceViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("修改设备"));
  saveButton = zqMakeEditSaveButton(navigationBar());
  // Drops the connections made so far from the back button to this screen, so a tap runs only the
  // handler added in initListener(), which asks about unsaved changes before closing.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);

  mainScrollView = new QScrollArea(this);
  mainScrollView->setObjectName("mainScrollView");
  QVBoxLayout *column = zqMakeEditContent(
      mainScrollView, "modifyCloudDeviceContent",
      ZQKitStyle::sheet("QWidget#modifyCloudDeviceContent { background: $groundPale; }"),
      &deviceName);
  // The layout's parent is the content widget, which must carry the form and be given to the
  // scroll area below.
  QWidget *content = column->parentWidget();

  cloudDeviceView = zqFormColumn("cloudDeviceView", content);
  deviceNameTextField = cloudEditField("deviceNameTextField", "请输入设备名称");
  cloudEditRow(cloudDeviceView, "deviceNameView", "设备名称", deviceNameTextField);
  QrCodeTextField = cloudEditField("QrCodeTextField", "");
  // The registration code is shown but can't be edited. It still goes into visibleForm() with the
  // other fields.
  QrCodeTextField->setEnabled(false);
  registrationCodeView =
      cloudEditRow(cloudDeviceView, "registrationCodeView", "注册码", QrCodeTextField);
  addTypeLabel = zqFormValue("addTypeLabel");
  addTypeView = cloudEditRow(cloudDeviceView, "addTypeView", "添加方式", addTypeLabel);
  quickAdddeviceAccount = cloudEditField("quickAdddeviceAccount", "请输入用户名");
  quickAddDeviceAccountView =
      cloudEditRow(cloudDeviceView, "quickAddDeviceAccountView", "用户名", quickAdddeviceAccount);
  quickAddDevicePasswd = cloudEditField("quickAddDevicePasswd", "请输入密码");
  quickAddDevicePasswd->setEchoMode(QLineEdit::Password);
  quickAddDevicePwdView =
      cloudEditRow(cloudDeviceView, "quickAddDevicePwdView", "密码", quickAddDevicePasswd);
  liveLabel = zqFormValue("liveLabel");
  liveButton = new QPushButton;
  liveButton->setObjectName("liveButton");
  liveView = cloudEditRow(cloudDeviceView, "liveView", "预览码流", liveLabel, liveButton);
  playbackLabel = zqFormValue("playbackLabel");
  playbackButton = new QPushButton;
  playbackButton->setObjectName("playbackButton");
  playBackView =
      cloudEditRow(cloudDeviceView, "playBackView", "回放码流", playbackLabel, playbackButton);
  sdkTypeLabel = zqFormValue("sdkTypeLabel");
  protocolButton = new QPushButton;
  protocolButton->setObjectName("protocolButton");
  sdkTypeView =
      cloudEditRow(cloudDeviceView, "sdkTypeView", "媒体流协议", sdkTypeLabel, protocolButton);
  deviceVersionLabel = zqFormValue("deviceVersionLabel");
  deviceVersionView =
      cloudEditRow(cloudDeviceView, "deviceVersionView", "固件版本", deviceVersionLabel);
  deviceChannelVersionButton = new QPushButton;
  deviceChannelVersionButton->setObjectName("deviceChannelVersionButton");
  deviceChannelVersionView = cloudEditRow(cloudDeviceView, "deviceChannelVersionView",
                                          "通道固件版本", nullptr, deviceChannelVersionButton);
  column->addWidget(cloudDeviceView);
  column->addStretch(1);
  mainScrollView->setWidget(content);

  // Limits what can be typed, apart from the checks made on saving.
  zqLimitNameField(deviceNameTextField, CloudRules::kNameLimit);
  ZQInputLimit::limitTextField(QrCodeTextField, CloudRules::kRegistrationCodeLimit);
  // Starting choices, which hold until loadData() takes over the device's own. Without a device
  // they stay.
  liveStreamType = 4;
  recordingStreamType = 3;
  sdkTypeProtocol = "Default";
  isAutoChangeSDK = false;
  // Gives the heading its name early. loadData() sets it again whenever the device changes.
  if (deviceInfo_) deviceName->setText(cloudQs(deviceInfo_->getDeviceName()));
}

// Runs the base's listeners first, then connects the buttons. All of them must exist by now, so
// this depends on initViews() having run.
void ZQModifyCloudDeviceViewController::initListener() {
  ZQBaseViewController::initListener();
  zqInstallFormToasts();
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavigationBackButtonClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });
  connect(liveButton, &QPushButton::clicked, this, [this] { onLiveButtonClick(); });
  connect(playbackButton, &QPushButton::clicked, this, [this] { onPlaybackButtonClick(); });
  connect(protocolButton, &QPushButton::clicked, this, [this] { onProtocolButtonClick(); });
  connect(deviceChannelVersionButton, &QPushButton::clicked, this,
          [this] { onDeviceVersionButtonClick(); });
}

void ZQModifyCloudDeviceViewController::loadData() {
  // Without a device the form keeps its starting values. A device without a cloud record is only
  // logged and still shown, but onSaveButtonClick() will not save it.
  if (!deviceInfo_) {
    APP_LOG_INFO("%s [Line %d]\n\tdata is invalid", __func__, __LINE__);
    return;
  }
  if (!deviceInfo_->cloudDeviceInfo())
    APP_LOG_INFO("%s [Line %d]\n\tdata is invalid", __func__, __LINE__);
  const ZQModifyCloudDeviceForm form = CloudRules::formOf(*deviceInfo_);
  deviceName->setText(cloudQs(deviceInfo_->getDeviceName()));
  deviceNameTextField->setText(cloudQs(form.name));
  QrCodeTextField->setText(cloudQs(form.registrationCode));
  quickAdddeviceAccount->setText(cloudQs(form.account));
  quickAddDevicePasswd->setText(cloudQs(form.password));
  addTypeLabel->setText(localizedText(cloudEditAddTypeKey(*deviceInfo_)));
  liveStreamType = form.liveStreamType;
  recordingStreamType = form.recordingStreamType;
  sdkTypeProtocol = form.sdkTypeProtocol;
  // Without upgrade information the version label keeps its present text.
  if (auto upgrade = deviceInfo_->upgradeInfo())
    deviceVersionLabel->setText(cloudQs(upgrade->firmwareVersion()));
  // The rules decide from the device alone which rows it has. Each call sets every optional row
  // again, so a row hidden for one device comes back for another that needs it.
  const ZQModifyCloudDeviceLayout layout = CloudRules::layoutOf(*deviceInfo_);
  // A hidden row collapses: the rows below it move up.
  sdkTypeView->setVisible(layout.protocolRowShown);
  deviceVersionView->setVisible(layout.deviceVersionRowShown);
  quickAddDeviceAccountView->setVisible(layout.quickAddRowsShown);
  quickAddDevicePwdView->setVisible(layout.quickAddRowsShown);
  deviceChannelVersionView->setVisible(layout.channelVersionRowShown);
  playBackView->setVisible(layout.playbackRowShown);
  addTypeView->setVisible(layout.addTypeRowShown);
  // Comes last, because the labels are worked out from the choices taken over above.
  updateStreamType();
}

// The bar is fitted before the base lays out, and the rest is placed from its result. A layout
// pass may come before the widgets are made, hence the early return.
void ZQModifyCloudDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = zqFitFormBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !saveButton || !mainScrollView) return;
  zqPlaceFormSaveAndScroll(this, bar, saveButton, mainScrollView, contentTop());
  const int inset = bar->leftInset();
  // The side insets follow the bar's, which keeps the rows clear of a notch in landscape.
  cloudDeviceView->setContentsMargins(inset, 0, inset, 0);
  // A screen 400 high gets content of 426 and scrolls; one 844 high with a bar of 88 gets 756, so
  // the form fills the space below the bar.
  const int contentHeight = height() < kCloudMinimumContentHeight ? kCloudMinimumContentHeight
                                                                  : height() - bar->barHeight();
  if (QWidget *content = mainScrollView->widget()) content->setMinimumHeight(contentHeight);
}

// Turns the three stored choices into label text. It must run after each change to them, as
// nothing else refreshes the labels.
void ZQModifyCloudDeviceViewController::updateStreamType() {
  liveLabel->setText(cloudQs(app::ZQCodeManager::streamTypeStringByCode(liveStreamType)));
  playbackLabel->setText(
      cloudQs(app::ZQCodeManager::playBackStreamTypeStringByCode(recordingStreamType)));
  // The text for a protocol can depend on the device's SDK type. With no device, an empty optional
  // is passed in its place.
  sdkTypeLabel->setText(cloudQs(app::ZQCodeManager::sdkTypeStringByProtocolType(
      sdkTypeProtocol,
      deviceInfo_ ? std::optional<std::string>(deviceInfo_->sdkType()) : std::nullopt)));
}

// The first callback stores the choice and the second refreshes the labels. The device itself is
// not touched until a save, so leaving without saving drops the choice.
void ZQModifyCloudDeviceViewController::onLiveButtonClick() {
  liveSheet = zqShowLiveStreamSheet(
      this, [this](int v) { liveStreamType = v; }, [this] { updateStreamType(); });
}

void ZQModifyCloudDeviceViewController::onPlaybackButtonClick() {
  playbackSheet = zqShowPlaybackStreamSheet(
      this, [this](int v) { recordingStreamType = v; }, [this] { updateStreamType(); });
}

void ZQModifyCloudDeviceViewController::onProtocolButtonClick() {
  // The protocol arrives as a C string and is copied into the member, so the sheet's text need not
  // outlive the sheet.
  protocolSheet = zqShowProtocolSheet(
      this, [this](const char *protocol) { sdkTypeProtocol = protocol; },
      [this] { updateStreamType(); });
}

void ZQModifyCloudDeviceViewController::onDeviceVersionButtonClick() {
  if (!deviceInfo_) return;
  // Hands the next screen only the channels that are online at the time of the tap.
  platform::ui::ViewController *screen = ZQOpenOrStandIn(ZQUpgradeChannelVersionInput{
      ZQChannelInfoManger::sharedInstance().onlineChannelInfoListByDeviceId(
          deviceInfo_->deviceId())});
  if (!screen) return;
  // A pushed screen belongs to the navigation stack. Without a stack nobody would own it, so it is
  // deleted here.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
  else
    delete screen;
}

// Reads text from the fields but streams and protocol from the members, because the labels hold
// translated text, not codes. Needs a loaded view.
ZQModifyCloudDeviceForm ZQModifyCloudDeviceViewController::visibleForm() const {
  ZQModifyCloudDeviceForm form;
  form.name = cloudSs(deviceNameTextField->text());
  form.registrationCode = cloudSs(QrCodeTextField->text());
  form.account = cloudSs(quickAdddeviceAccount->text());
  form.password = cloudSs(quickAddDevicePasswd->text());
  form.liveStreamType = liveStreamType;
  form.recordingStreamType = recordingStreamType;
  form.sdkTypeProtocol = sdkTypeProtocol;
  return form;
}

// The checks run from cheap to disruptive: the name, then for quick-added devices the credentials,
// then whether a talk is open. A failed check returns with the screen open and the input kept.
void ZQModifyCloudDeviceViewController::onSaveButtonClick() {
  if (!deviceInfo_ || !deviceInfo_->cloudDeviceInfo()) return;
  const ZQModifyCloudDeviceForm form = visibleForm();
  if (!ZQVerifyInputUtil::verifyDeviceName(form.name)) return;
  if (deviceInfo_->isQuickAddDevice()) {
    // Both credentials are required, and this is tested before the password rule, which compares
    // the password with the account.
    if (form.password.empty() || form.account.empty()) {
      QMTKToast::showWarnWithText(cloudSs(localizedText("不能为空")));
      return;
    }
    if (!ZQVerifyInputUtil::verifyisQuickAddPasswordNewPassword(form.password, form.account))
      return;
  }
  // The check gets the chosen protocol as well as the device, so its answer belongs to this save.
  // When it is false, saving starts without a question.
  if (!saver().checkIsVoiceIntercomOpenWithDevice(*deviceInfo_, sdkTypeProtocol)) {
    saveModify();
    return;
  }
  // Saving goes on only from the confirmation's callback. If the user declines, nothing has been
  // changed yet.
  stopVoiceIntercomAlert =
      zqConfirmClosingTalk(this, "继续", deviceInfo_, [this] { saveDeviceInfo(); });
}

// With automatic SDK switching the form's text is not used: only the streams and the protocol are
// handed on, once play has stopped. Otherwise this is an ordinary save.
void ZQModifyCloudDeviceViewController::saveDeviceInfo() {
  if (!isAutoChangeSDK) {
    saveModify();
    return;
  }
  const ZQModifyCloudDeviceSaver s = saver();
  // Saver, device and choices are copied into the callback, so the update doesn't touch this
  // screen if it runs after the screen has gone.
  const Device device = deviceInfo_;
  const ZQCloudDeviceChoices choices{liveStreamType, recordingStreamType, sdkTypeProtocol};
  auto update = [s, device, choices] { s.updateDeviceInfoForFisheye(device, choices); };
  zqAfterStoppingPlay(fisheyeStopPlay_, device, update);
}

void ZQModifyCloudDeviceViewController::saveModify() {
  QMTKProgressHUD::showLoading();
  // The save may finish after the screen was deleted. The guarded pointer is then null and the
  // closing step is skipped.
  QPointer<ZQModifyCloudDeviceViewController> self(this);
  saver().saveModify(deviceInfo_, visibleForm(), progressHudErrorHandler, [self] {
    if (self) self->closeScreen();
  });
}

void ZQModifyCloudDeviceViewController::onNavigationBackButtonClick() {
  // Compares the form with the device as it is now. With no device there is nothing to lose, so
  // the screen closes at once.
  if (!deviceInfo_ || !CloudRules::isFormChanged(visibleForm(), *deviceInfo_)) {
    closeScreen();
    return;
  }
  // The save answer goes through onSaveButtonClick(), so it meets the same checks as the button
  // and can leave the screen open.
  saveAlertView = zqAskSavingChanges(
      this, [this] { closeScreen(); }, [this] { onSaveButtonClick(); });
}

// Switches a device to SDK3 without the user editing anything: streams are taken from the device
// and only the protocol is new. Unless isAutoChangeSDK is set, the save reads the text fields, so
// the view must be loaded by then.
void ZQModifyCloudDeviceViewController::switchSDKToSDK3WithDeviceInfo(const Device &device) {
  if (!device || !device->cloudDeviceInfo()) return;
  // Replaces the member directly, without setDeviceInfo(), so the form isn't refilled and the
  // protocol set next isn't overwritten by loadData().
  deviceInfo_ = device;
  sdkTypeProtocol = zqDeviceKindText(ZQDeviceKind::SDK3);
  liveStreamType = device->liveStreamType();
  recordingStreamType = device->recordingStreamType();
  const ZQModifyCloudDeviceSaver s = saver();
  if (!s.checkIsVoiceIntercomOpenWithDevice(*device, sdkTypeProtocol)) {
    saveDeviceInfo();
    return;
  }
  stopVoiceIntercomAlert =
      zqConfirmClosingTalk(this, "确定", deviceInfo_, [this] { saveDeviceInfo(); });
}

// The one way out, shared by a finished save, an unchanged form and the answer that discards
// changes.
void ZQModifyCloudDeviceViewController::closeScreen() { zqCloseFormScreen(this); }
