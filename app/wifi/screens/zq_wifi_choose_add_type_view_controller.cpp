#include "app/wifi/screens/zq_wifi_choose_add_type_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QFontMetrics>
#include <cmath>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/kit/zq_screen_inputs_wifi.h"

namespace {

QLabel *addTypeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font,
                     const QString &colour) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  label->setStyleSheet(ZQKitStyle::clearText(colour));
  return label;
}

QPushButton *addTypePictureButton(QWidget *parent, const char *name, const QString &picture) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  zqSetRole(button, "bare");
  button->setIcon(zqWiFiPicture(picture, {24, 24}));
  button->setIconSize({24, 24});
  return button;
}

}  // namespace

ZQWiFiChooseAddTypeViewController::Services &ZQWiFiChooseAddTypeViewController::services() {
  static Services s{[] { return ZQPublicUtil::storage().isLogin(); }};
  return s;
}

ZQWiFiChooseAddTypeViewController::ZQWiFiChooseAddTypeViewController(QWidget *parent)
    : ZQWiFiOlderFlowPage(parent) {
  setIdentifier("ZQWiFiChooseAddTypeViewController");
}

void ZQWiFiChooseAddTypeViewController::initViews() {
  ZQWiFiOlderFlowPage::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQWiFiChooseAddTypeViewController { background: $white; }"));
  installPageBar("添加方式", true, true);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
}

void ZQWiFiChooseAddTypeViewController::viewWillAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewWillAppear(animated);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

void ZQWiFiChooseAddTypeViewController::viewDidLayoutSubviews() {
  ZQWiFiOlderFlowPage::viewDidLayoutSubviews();
  // A turn of the window is the rotation: the layout follows it.
  if (!bottomView) return;
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

void ZQWiFiChooseAddTypeViewController::makeElements() {
  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  devAddTypeNoticeBgView = new QScrollArea(this);
  devAddTypeNoticeBgView->setObjectName("devAddTypeNoticeBgView");
  devAddTypeNoticeBgView->setFrameShape(QFrame::NoFrame);
  // Scrolled by wheel and drag, without bars, as the phone's notice.
  devAddTypeNoticeBgView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  devAddTypeNoticeBgView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(devAddTypeNoticeBgView, "panel");
  noticeContent_ = new QWidget;
  noticeContent_->setObjectName("noticeContent");
  devAddTypeNoticeBgView->setWidget(noticeContent_);
  // The app's own face, bold: a family of its own, absent from most
  // desktops, would leave the title's Chinese to the desktop's fallback.
  const QFont bold = systemFontOfSize(ZQKitPalette::kBodySize, true);
  devAddTypeTitle =
      addTypeLabel(noticeContent_, "devAddTypeTitle", localizedText("请将设备置于Wi-Fi环境下"),
                   bold, ZQKitStyle::hex(ZQKitPalette::kListText));
  devAddTypeTitle->setAlignment(Qt::AlignCenter);
  devAddTypeSubTitle =
      addTypeLabel(noticeContent_, "devAddTypeSubTitle",
                   localizedText("开机后请耐心等待约30秒，直到设备提示等待网络连接。"),
                   systemFontOfSize(13), ZQKitStyle::hex(ZQKitPalette::kBlack));
  devAddTypeSubTitle->setAlignment(Qt::AlignCenter);
  devAddTypeSubTitle->setWordWrap(true);
  devAddTypeImg = new QLabel(noticeContent_);
  devAddTypeImg->setObjectName("devAddTypeImg");
  devAddTypeImg->setAlignment(Qt::AlignCenter);

  const int64_t mode = wifiAddInfo ? wifiAddInfo->wifiDevAddMode : 0;
  checkLabel = addTypeLabel(bottomView, "checkLabel",
                            localizedText(ZQWiFiChooseAddTypeState::checkTextKey(mode)),
                            systemFontOfSize(14), ZQKitStyle::hex(ZQKitPalette::kListText));
  checkLabel->setWordWrap(true);
  checkButton = addTypePictureButton(bottomView, "checkButton", "marquee_Select");
  connect(checkButton, &QPushButton::clicked, this, [this] { checkButtonClick(); });
  exceptionButton = new QPushButton(localizedText("相机状态异常？"), bottomView);
  exceptionButton->setObjectName("exceptionButton");
  exceptionButton->setFlat(true);
  exceptionButton->setCursor(Qt::PointingHandCursor);
  exceptionButton->setFont(systemFontOfSize(14));
  zqSetRole(exceptionButton, "accentLink");
  connect(exceptionButton, &QPushButton::clicked, this, [this] { exceptionButtonClick(); });
  cloudDeviceButton = zqWiFiPagesFilledButton(bottomView, "cloudDeviceButton",
                                              localizedText("Wi-Fi单品添加为云设备"), 20);
  connect(cloudDeviceButton, &QPushButton::clicked, this, [this] { cloudDeviceButtonClick(); });
  cloudDeviceDescription = addTypePictureButton(bottomView, "cloudDeviceDescription", "wifi_help");
  connect(cloudDeviceDescription, &QPushButton::clicked, this,
          [this] { cloudDeviceDescriptionClick(); });
  localDeviceButton = zqWiFiPagesFilledButton(bottomView, "localDeviceButton",
                                              localizedText("Wi-Fi单品添加为本地设备"), 20);
  connect(localDeviceButton, &QPushButton::clicked, this, [this] { localDeviceButtonClick(); });
  localDeviceDescription = addTypePictureButton(bottomView, "localDeviceDescription", "wifi_help");
  connect(localDeviceDescription, &QPushButton::clicked, this,
          [this] { localDeviceDescriptionClick(); });
  refreshCheck();
  bottomView->show();
  devAddTypeNoticeBgView->show();
}

void ZQWiFiChooseAddTypeViewController::refreshCheck() {
  const bool on = state_.checked;
  checkButton->setProperty("selected", on);
  checkButton->setIcon(zqWiFiPicture(on ? "checked_selected" : "marquee_Select", {24, 24}));
  cloudDeviceButton->setEnabled(state_.addButtonsEnabled());
  localDeviceButton->setEnabled(state_.addButtonsEnabled());
}

void ZQWiFiChooseAddTypeViewController::setFrameWithIsLand(bool landscape) {
  if (!bottomView) makeElements();
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  m.isLand = landscape;
  ZQWiFiChooseAddTypeTexts texts;
  const QFontMetrics fm(systemFontOfSize(14));
  texts.exceptionTextWidth = fm.horizontalAdvance(exceptionButton->text());
  texts.checkTextWidth = fm.horizontalAdvance(checkLabel->text());
  texts.checkTextHeight = [this](double w) {
    return static_cast<double>(checkLabel->heightForWidth(static_cast<int>(w)));
  };
  const ZQWiFiChooseAddTypeFrames f = zqWiFiChooseAddTypeFrames(m, texts);
  setBarMetrics(f.navigationHeight, f.barSideInset, f.barSideInset);
  bottomView->setGeometry(zqWiFiRect(f.bottomView));
  devAddTypeNoticeBgView->setGeometry(zqWiFiRect(f.noticeView));
  noticeContent_->resize(static_cast<int>(f.noticeView.width),
                         static_cast<int>(std::ceil(f.noticeContentHeight)));
  devAddTypeTitle->setGeometry(zqWiFiRect(f.title));
  devAddTypeSubTitle->setGeometry(zqWiFiRect(f.subTitle));
  devAddTypeImg->setGeometry(zqWiFiRect(f.image));
  devAddTypeImg->setPixmap(zqWiFiPicture("addTypeImg", devAddTypeImg->size()));
  checkLabel->setGeometry(zqWiFiRect(f.checkLabel));
  checkButton->setGeometry(zqWiFiRect(f.checkButton));
  exceptionButton->setGeometry(zqWiFiRect(f.exceptionButton));
  cloudDeviceButton->setGeometry(zqWiFiRect(f.cloudButton));
  cloudDeviceDescription->setGeometry(zqWiFiRect(f.cloudHelp));
  localDeviceButton->setGeometry(zqWiFiRect(f.localButton));
  localDeviceDescription->setGeometry(zqWiFiRect(f.localHelp));
}

void ZQWiFiChooseAddTypeViewController::checkButtonClick() {
  state_.toggleCheck();
  refreshCheck();
}

void ZQWiFiChooseAddTypeViewController::localDeviceButtonClick() {
  if (!wifiAddInfo) return;
  ZQWiFiChooseAddTypeState::chooseLocal(*wifiAddInfo);
  jumpToWiFiSettingVC();
}

void ZQWiFiChooseAddTypeViewController::cloudDeviceButtonClick() {
  if (!wifiAddInfo) return;
  const bool loggedIn = services().isLogin && services().isLogin();
  if (ZQWiFiChooseAddTypeState::chooseCloud(*wifiAddInfo, loggedIn) ==
      ZQWiFiChooseAddTypeState::Next::OpenSettings) {
    jumpToWiFiSettingVC();
    return;
  }
  const QString message =
      QString("%1\n%2").arg(localizedText("添加设备需要登录云账号"), localizedText("是否去登录？"));
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), message, 1, this, localizedText("取消"), nullptr, localizedText("去登录"), [this] {
        ZQCloudLoginInput input;
        input.origin = ZQCloudLoginOrigin::WiFiCloud;
        input.wifiAddInfo = wifiAddInfo;
        pushScreen(ZQOpenOrStandIn(input));
      });
}

void ZQWiFiChooseAddTypeViewController::jumpToWiFiSettingVC() {
  pushScreen(ZQOpenOrStandIn(ZQWifiSetUpPageInput{ZQWifiSetUpPage::Setting, wifiAddInfo}));
}

void ZQWiFiChooseAddTypeViewController::cloudDeviceDescriptionClick() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("什么是云设备？"), localizedText("添加为云设备后，您可远程使用该设备"), 1, this,
      localizedText("我知道了"), nullptr, QString(), nullptr);
}

void ZQWiFiChooseAddTypeViewController::localDeviceDescriptionClick() {
  ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("什么是本地设备？"),
      localizedText("添加为本地设备后，您可在局域网内使用该设备"), 1, this,
      localizedText("我知道了"), nullptr, QString(), nullptr);
}

void ZQWiFiChooseAddTypeViewController::exceptionButtonClick() {
  platform::ui::ViewController *question =
      ZQOpenOrStandIn(ZQWifiQuestionInput{ZQWifiQuestion::DeviceAbnormal});
  if (!question) return;
  presentViewController(question, true);
}

void ZQWiFiChooseAddTypeViewController::onBack() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQWiFiChooseAddTypeViewController::onClose() {
  popToFirst("ZQAddDeviceTypeChooseViewController");
}
