/*
 * Runs the edit screen of a LAN device, which holds an address form and a DDNS form and shows the
 * one that fits the device. loadData turns the device into a form and fills the visible panel;
 * stream codes live in the screen and are shown in both panels. A save reads the visible form
 * back, has Rules check it, asks before closing a running voice talk, and hands the resulting row
 * to ZQModifyLocalDeviceSaver. The saver's answer either closes the screen or shows the refusal on
 * it. With isAutoChangeSDK_ set, the confirmed path updates the device without reading the form.
 */
#include "app/devices/screens/zq_modify_local_device_view_controller.h"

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
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_plain_basic_question.h"
#include "platform/foundation/logger.h"

namespace {

using Rules = ZQModifyLocalDeviceRules;

QString lanQs(const std::string &s) { return QString::fromStdString(s); }

constexpr int kMinimumContentHeight = 460;
// The device offered only Basic where its password may not go in clear.
constexpr int32_t kBasicRefusedCode = 11220;

}  // namespace

// The forms' choosers open the screen's sheets, whose choices both forms
// show; the DDNS form's host is the address form's with its server sheet.
class ZQModifyLocalDeviceViewController::FormHost : public ZQModifyLocalDeviceDdnsPanel::Host {
 public:
  explicit FormHost(ZQModifyLocalDeviceViewController &screen) : s_(screen) {}
  void liveChooserTapped() override { s_.onLiveButtonClick(); }
  void playbackChooserTapped() override { s_.onPlaybackButtonClick(); }
  void protocolChooserTapped() override { s_.onProtocolButtonClick(); }
  // The server label was already set by the panel; this only writes the stream labels again.
  void serverSheetClosed() override { s_.updateStreamType(); }

 private:
  ZQModifyLocalDeviceViewController &s_;
};

// Both panels are given *formHost_, so it has to be initialised before them. C++ initialises
// members in the order the class declares them, not in the order of this list.
ZQModifyLocalDeviceViewController::ZQModifyLocalDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent),
      formHost_(std::make_unique<FormHost>(*this)),
      addressPanel_(std::make_unique<ZQModifyLocalDeviceAddressPanel>(*formHost_)),
      ddnsPanel_(std::make_unique<ZQModifyLocalDeviceDdnsPanel>(*formHost_)) {
  setIdentifier("ZQModifyLocalDeviceViewController");
}

ZQModifyLocalDeviceViewController::~ZQModifyLocalDeviceViewController() = default;

void ZQModifyLocalDeviceViewController::setDeviceInfo(Device device) {
  deviceInfo_ = std::move(device);
  // Before the views are loaded there are no fields to fill, so only the device is kept.
  if (isViewLoaded()) loadData();
}

void ZQModifyLocalDeviceViewController::setServices(ZQModifyLocalDeviceServices services) {
  services_ = std::move(services);
}

void ZQModifyLocalDeviceViewController::openWith(const ZQModifyLocalDeviceInput &input) {
  // A device handed over directly wins; the id is looked up only when there is none. The result
  // may still be null, which loadData handles by hiding both forms.
  setDeviceInfo(input.device ? input.device : zqDeviceOfId(input.deviceId));
  if (input.switchSdkAutomatically) setIsAutoChangeSDK(true);
}

void ZQModifyLocalDeviceViewController::initData() {
  // Starting values for a screen without a usable device; loadData replaces all three from the
  // device's form.
  liveStreamType = 4;
  recordingStreamType = 3;
  sdkTypeProtocol = "Default";
  zqInstallFormToasts();
}

void ZQModifyLocalDeviceViewController::initViews() {
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("修改设备"));
  saveButton = zqMakeEditSaveButton(navigationBar());
  // Removes the connections the back button already has to this screen, so a tap runs only the
  // handler below, which can ask about unsaved changes first.
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { onNavigationBackButtonClick(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });

  scrollView = new QScrollArea(this);
  QVBoxLayout *column = zqMakeEditContent(
      scrollView, "modifyLocalDeviceContent",
      ZQKitStyle::sheet("QWidget#modifyLocalDeviceContent { background: $formGround; }"),
      &deviceName);
  QWidget *content = column->parentWidget();
  // What the device said to the last save, until the next: the account is
  // mended here, so the refusal stays in sight while it is.
  refusalLabel = new QLabel(content);
  refusalLabel->setObjectName("refusalLabel");
  refusalLabel->setWordWrap(true);
  refusalLabel->setAlignment(Qt::AlignCenter);
  refusalLabel->setContentsMargins(16, 0, 16, 8);
  refusalLabel->setStyleSheet(ZQKitStyle::sheet("color: $alertRed; font-size: $detailSize;"));
  refusalLabel->hide();
  column->addWidget(refusalLabel);

  column->addWidget(addressPanel_->makeViews(content));
  // Both forms are built whatever the device is, because the device may be set or replaced later;
  // loadData decides which one is visible.
  column->addWidget(
      ddnsPanel_->makeViews(content, ZQCloudServiceSettings::ddnsServers(ZQPublicUtil::storage())));
  plainBasicView = new QWidget(content);
  plainBasicView->setObjectName("plainBasicView");
  plainBasicView->setAttribute(Qt::WA_StyledBackground);
  plainBasicView->setStyleSheet(
      ZQKitStyle::sheet("QWidget#plainBasicView { background: $white; }"));
  auto *plainRow = new QVBoxLayout(plainBasicView);
  plainRow->setContentsMargins(16, 10, 16, 10);
  plainBasicBox =
      new QCheckBox(localizedText("允许以明文发送密码（Basic，不加密）"), plainBasicView);
  plainBasicBox->setObjectName("plainBasicBox");
  plainBasicBox->setStyleSheet(ZQKitStyle::sheet("font-size: $bodySize; color: $text;"));
  plainRow->addWidget(plainBasicBox);
  plainBasicView->hide();
  column->addSpacing(10);
  column->addWidget(plainBasicView);
  // Listens to clicked, which setChecked does not emit, so the box can be set from code here and
  // in loadData without asking the question again.
  connect(plainBasicBox, &QCheckBox::clicked, this, [this](bool ticked) {
    if (!ticked) return;
    // Only the question's confirm gives the leave; 取消 and Esc leave it off.
    plainBasicBox->setChecked(false);
    // The answer may arrive after the screen is gone; the QPointer is null by then and the answer
    // is dropped.
    QPointer<ZQModifyLocalDeviceViewController> self(this);
    plainBasicAlert = zqAskPlainBasic(this, [self] {
      if (self) self->plainBasicBox->setChecked(true);
    });
  });
  column->addStretch(1);
  scrollView->setWidget(content);
}

// Can run again for another device: each run sets the visibility of both forms and overwrites the
// codes kept in the screen.
void ZQModifyLocalDeviceViewController::loadData() {
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo()) {
    APP_LOG_INFO("Load data=>Data is empty");
    addressPanel_->localDeviceView->hide();
    ddnsPanel_->jqDDNSDeviceView->hide();
    return;
  }
  deviceName->setText(lanQs(deviceInfo_->getDeviceName()));
  const ZQModifyLocalDeviceForm form = Rules::formOf(*deviceInfo_);
  isJQDDNS = form.isJQDDNS;
  addressPanel_->localDeviceView->setVisible(!isJQDDNS);
  ddnsPanel_->jqDDNSDeviceView->setVisible(isJQDDNS);
  if (isJQDDNS) {
    ddnsPanel_->show(form);
  } else {
    addressPanel_->show(form);
  }
  liveStreamType = form.liveStreamType;
  recordingStreamType = form.recordingStreamType;
  sdkTypeProtocol = form.sdkTypeProtocol;
  // The leave's row is visible from the start only if the device already has it; otherwise
  // showRefusal brings it up once the device has refused.
  plainBasicBox->setChecked(form.allowPlainBasic);
  plainBasicView->setVisible(form.allowPlainBasic);
  // Has to follow the two code assignments above, since the labels are made from them.
  updateStreamType();
  // The label on load depends on the device's current SDK type as well as on the stored protocol,
  // unlike the label after a choice in the sheet.
  const QString label = lanQs(Rules::protocolLabelOnLoad(sdkTypeProtocol, deviceInfo_->sdkType()));
  addressPanel_->showProtocol(label);
  ddnsPanel_->showProtocol(label);
  applyLayout();
}

void ZQModifyLocalDeviceViewController::applyLayout() {
  // Dereferences deviceInfo_ unchecked, so it may be called only once loadData has made sure there
  // is a device.
  const ZQModifyLocalDeviceLayout layout = Rules::layoutOf(*deviceInfo_);
  addressPanel_->applyLayout(layout);
  ddnsPanel_->applyLayout(layout);
}

void ZQModifyLocalDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = zqFitFormBar(this);
  ZQBaseViewController::viewDidLayoutSubviews();
  // Layout can run before the bar, the button or the scroll view exists; there is nothing to place
  // until then.
  if (!bar || !saveButton || !scrollView) return;
  zqPlaceFormSaveAndScroll(this, bar, saveButton, scrollView, contentTop());
  const int inset = bar->leftInset();
  addressPanel_->setInset(inset);
  ddnsPanel_->setInset(inset);
  // Keeps the content tall enough to fill the screen: a height of 844 gives 844 - 64 = 780, and a
  // height of 400 gives the minimum of 460.
  const int contentHeight =
      height() < kMinimumContentHeight ? kMinimumContentHeight : height() - 64;
  if (QWidget *content = scrollView->widget()) content->setMinimumHeight(contentHeight);
}

// Writes to both panels, the hidden one included, so they can't disagree. It reads the two codes,
// so it has to be called after they change.
void ZQModifyLocalDeviceViewController::updateStreamType() {
  const QString live = lanQs(app::ZQCodeManager::streamTypeStringByCode(liveStreamType));
  const QString playback =
      lanQs(app::ZQCodeManager::playBackStreamTypeStringByCode(recordingStreamType));
  addressPanel_->showStreams(live, playback);
  ddnsPanel_->showStreams(live, playback);
}

void ZQModifyLocalDeviceViewController::onLiveButtonClick() {
  // The first callback only stores the chosen code; the labels change when the second one runs.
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
        // The label matters beyond display: the panel's read derives the form's protocol from it,
        // and visibleForm does not copy sdkTypeProtocol. Changing the field without the labels
        // would therefore not reach a save.
        sdkTypeProtocol = protocol;
        const QString label = lanQs(Rules::protocolLabel(sdkTypeProtocol));
        addressPanel_->showProtocol(label);
        ddnsPanel_->showProtocol(label);
      },
      [this] { updateStreamType(); });
}

// Combines two sources: typed text, and the protocol behind the label, come from the visible
// panel, while stream codes and the Basic leave come from the screen. The hidden panel is not
// read.
ZQModifyLocalDeviceForm ZQModifyLocalDeviceViewController::visibleForm() const {
  ZQModifyLocalDeviceForm form;
  form.isJQDDNS = isJQDDNS;
  if (isJQDDNS) {
    ddnsPanel_->read(form);
  } else {
    addressPanel_->read(form);
  }
  form.liveStreamType = liveStreamType;
  form.recordingStreamType = recordingStreamType;
  form.allowPlainBasic = plainBasicBox && plainBasicBox->isChecked();
  return form;
}

ZQModifyLocalDeviceViewController::Row ZQModifyLocalDeviceViewController::localCheck() {
  return Rules::localCheck(visibleForm());
}

// A demo device is never saved. A null row from localCheck means the form was not accepted, and
// the screen stays as it is.
void ZQModifyLocalDeviceViewController::onSaveButtonClick() {
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo() || deviceInfo_->isDemoDevice()) return;
  Row fresh = localCheck();
  if (!fresh) return;
  // Compares the device with the row about to be saved; without a talk in the way the save goes
  // ahead, otherwise it waits for the user's confirmation.
  if (!ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(*deviceInfo_, fresh)) {
    updateDevice();
    return;
  }
  stopVoiceIntercomAlert =
      zqConfirmClosingTalk(this, "继续", deviceInfo_, [this] { saveDeviceInfo(); });
}

void ZQModifyLocalDeviceViewController::saveDeviceInfo() {
  // The ordinary edit goes through updateDevice and the form; only the automatic SDK switch takes
  // the path below.
  if (!isAutoChangeSDK_) {
    updateDevice();
    return;
  }
  const ZQModifyLocalDeviceSaver saver(services_ ? *services_ : ZQModifyLocalDeviceServices::app());
  const Device device = deviceInfo_;
  // Captures the saver and the device by value and not the screen, so the update does not depend
  // on this object still existing once play has stopped.
  auto update = [saver, device] { saver.updateDeviceInfo(device); };
  zqAfterStoppingPlay(fisheyeStopPlay_, device, update);
}

void ZQModifyLocalDeviceViewController::updateDevice() {
  // Reads the form again instead of taking the row onSaveButtonClick checked, because the
  // confirmation about the talk may have come in between.
  Row fresh = localCheck();
  if (!fresh) return;
  // Both callbacks can arrive after the user has left the screen; self is null then and they do
  // nothing.
  QPointer<ZQModifyLocalDeviceViewController> self(this);
  // A refusal from the previous save must not stay visible while the new one is running.
  if (refusalLabel) refusalLabel->hide();
  ZQModifyLocalDeviceSaver(services_ ? *services_ : ZQModifyLocalDeviceServices::app())
      .updateDevice(
          deviceInfo_, fresh, liveStreamType, recordingStreamType,
          [self] {
            if (self) self->closeScreen();
          },
          [self](const std::string &refusal) {
            if (self) self->showRefusal(refusal);
          });
}

void ZQModifyLocalDeviceViewController::showRefusal(const std::string &refusal) {
  // The name and streams were kept before the login was tried: the header
  // names the device as it is called now.
  if (deviceInfo_ && deviceName) deviceName->setText(lanQs(deviceInfo_->getDeviceName()));
  if (!refusalLabel) return;
  // A device that offers only Basic: why, what to do on the device, and
  // the leave it can be given here.
  const bool basicOnly = deviceInfo_ && deviceInfo_->lastErrorCode() == kBasicRefusedCode;
  // For the Basic-only code the fixed note replaces the device's own message, and the row with the
  // leave appears, so the user can tick it and save again.
  refusalLabel->setText(basicOnly ? zqBasicRefusedNote() : QString::fromStdString(refusal));
  refusalLabel->show();
  if (basicOnly && plainBasicView) plainBasicView->show();
}

// Leaves at once when there is nothing to lose: no device, a demo device, or a form equal to what
// the device holds.
void ZQModifyLocalDeviceViewController::onNavigationBackButtonClick() {
  if (!deviceInfo_ || !deviceInfo_->localDeviceInfo() || deviceInfo_->isDemoDevice() ||
      !Rules::isFormChanged(visibleForm(), *deviceInfo_)) {
    closeScreen();
    return;
  }
  // Choosing to save runs the same path as the save button, so a form that is not accepted keeps
  // the screen open.
  saveAlertView = zqAskSavingChanges(
      this, [this] { closeScreen(); }, [this] { onSaveButtonClick(); });
}

// Sets deviceInfo_ directly and not through setDeviceInfo, so a loaded form is not refilled. The
// generated device serves only the talk check; saveDeviceInfo works on the one passed in.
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
