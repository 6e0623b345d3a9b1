/*
 * Shows a Wi-Fi record as a QR code and leads on to the search, the troubleshooting answers or
 * back down the stack. Appearing, a new layout and a zoom tap all end in
 * setConstraintsWithIsLandFrame, which builds the widgets on its first run and places them on each
 * run. That first run also requests the picture from wifiAddInfo, so the record has to be set by
 * then. The picture arrives later through a callback, is kept in qrImage_ at its own size, and is
 * stretched again for each layout. The zoom lives in state_, which decides visibility and button
 * text together with the orientation.
 */
#include "app/wifi/screens/zq_wifi_qr_code_view_controller.h"

#include <QFontMetrics>
#include <QPointer>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_add_dev_qr_code_view.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "app/wifi/zq_wifi_qr_code.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

// Sets just the identifier, by which the page is found in a stack. The child widgets stay null
// until the first setConstraintsWithIsLandFrame.
ZQWifiQRCodeViewController::ZQWifiQRCodeViewController(QWidget *parent)
    : ZQWiFiOlderFlowPage(parent) {
  setIdentifier("ZQWifiQRCodeViewController");
}

void ZQWifiQRCodeViewController::initViews() {
  ZQWiFiOlderFlowPage::initViews();
  // A QWidget subclass does not paint a style sheet background by itself without this attribute.
  // The class selector below keeps the colour from spreading to the children.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQWifiQRCodeViewController { background: $background; }"));
  installPageBar("设备扫码添加", true, true);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
}

// Reads the orientation anew, as the window may have turned while another page was in front. On
// the first appearance this call builds the widgets.
void ZQWifiQRCodeViewController::viewWillAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewWillAppear(animated);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setConstraintsWithIsLandFrame(isLandSpace);
}

void ZQWifiQRCodeViewController::viewDidLayoutSubviews() {
  ZQWiFiOlderFlowPage::viewDidLayoutSubviews();
  // A turn of the window is the rotation.
  if (!bottomView) return;
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setConstraintsWithIsLandFrame(isLandSpace);
}

// Must run once per page. bottomView doubles as the mark that this has happened, as
// setConstraintsWithIsLandFrame checks it for null. Positions are left to that method.
void ZQWifiQRCodeViewController::makeElements() {
  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  nextButton =
      zqWiFiPagesFilledButton(bottomView, "nextButton", localizedText("扫描成功，下一步"), 20);
  connect(nextButton, &QPushButton::clicked, this, [this] { onNextButtonClick(); });
  problemButton = new QPushButton(localizedText("扫描失败？问题诊断"), bottomView);
  problemButton->setObjectName("problemButton");
  problemButton->setFlat(true);
  problemButton->setCursor(Qt::PointingHandCursor);
  problemButton->setFont(systemFontOfSize(14));
  zqSetRole(problemButton, "accentLink");
  connect(problemButton, &QPushButton::clicked, this, [this] { onProblemButtonClick(); });

  devScanNoticeView = new QWidget(this);
  devScanNoticeView->setObjectName("devScanNoticeView");
  devScanNoticeView->setAttribute(Qt::WA_StyledBackground);
  devScanNoticeView->setStyleSheet(ZQKitStyle::sheet("#devScanNoticeView { background: $white; }"));
  devScanNoticeTextView = new QTextEdit(devScanNoticeView);
  devScanNoticeTextView->setObjectName("devScanNoticeTextView");
  devScanNoticeTextView->setReadOnly(true);
  devScanNoticeTextView->setFrameShape(QFrame::NoFrame);
  devScanNoticeTextView->setFont(systemFontOfSize(14));
  devScanNoticeTextView->setStyleSheet(ZQKitStyle::sheet("color: $listText; background: $white;"));
  // Scrolled by wheel or drag where it does not fit, without a bar.
  devScanNoticeTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  devScanNoticeTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  devScanNoticeTextView->document()->setDocumentMargin(2);
  devScanNoticeTextView->setPlainText(
      localizedText("将电脑屏幕放置在镜头前10-"
                    "15CM处扫描，听到设备提示网络连接成功后点击下一步。如果设备提示网络连"
                    "接失败，请返回上一步配置WiFi信息，直到设备提示等待网络连接后重试"));

  QRBgView = new QWidget(this);
  QRBgView->setObjectName("QRBgView");
  QRImageView = new QLabel(QRBgView);
  QRImageView->setObjectName("QRImageView");
  // showQRImage has already stretched the picture to the label's size with hard edges; scaling by
  // the label itself would smooth them.
  QRImageView->setScaledContents(false);
  QRImageView->setAlignment(Qt::AlignCenter);
  // Lies over the picture without a look of its own, so a tap on the code zooms just as
  // clickButton does.
  QRBtn = new QPushButton(QRBgView);
  QRBtn->setObjectName("QRBtn");
  QRBtn->setFlat(true);
  QRBtn->setCursor(Qt::PointingHandCursor);
  zqSetRole(QRBtn, "bare");
  connect(QRBtn, &QPushButton::clicked, this, [this] { onQRCodeBtnClick(); });

  clickButton = new QPushButton(this);
  clickButton->setObjectName("clickButton");
  clickButton->setFlat(true);
  clickButton->setCursor(Qt::PointingHandCursor);
  clickButton->setFont(systemFontOfSize(14));
  zqSetRole(clickButton, "accentLink");
  connect(clickButton, &QPushButton::clicked, this, [this] { onQRCodeBtnClick(); });

  titleWarningLabel = new QLabel(localizedText("将二维码正对摄像头进行扫描"), this);
  titleWarningLabel->setObjectName("titleWarningLabel");
  titleWarningLabel->setFont(systemFontOfSize(15, true));
  titleWarningLabel->setAlignment(Qt::AlignCenter);
  titleWarningLabel->setWordWrap(true);
  zqSetRole(titleWarningLabel, "text");
  // Qt does not show children added to a parent that is already visible, so they are shown here.
  // updateViewsHidden follows at once and hides those the state rules out.
  for (QWidget *w : std::initializer_list<QWidget *>{bottomView, devScanNoticeView, QRBgView,
                                                     clickButton, titleWarningLabel})
    w->show();

  // Drawn once per page, off the main thread.
  QPointer<ZQWifiQRCodeViewController> self(this);
  // Takes the record as it is now; a later change of wifiAddInfo draws nothing new. The page may
  // be gone before the answer comes, and self is then null. If there is no picture, qrImage_ stays
  // null and the square stays empty.
  zqWiFiMakeQRCodeImage(wifiAddInfo, [self](std::optional<ZQWiFiQRPicture> picture) {
    if (!self || !picture) return;
    self->qrImage_ = ZQWiFiAddDevQRCodeView::imageOf(*picture);
    self->showQRImage();
  });
}

// Called both when the picture arrives and at the end of a layout, so either may come first. It
// scales from qrImage_ and not from the pixmap on show, so repeated zooms and turns do not wear
// the code down.
void ZQWifiQRCodeViewController::showQRImage() {
  if (!QRImageView || qrImage_.isNull()) return;
  // Every module stays a solid block: no smoothing when stretched.
  const QSize side = QRImageView->size();
  QRImageView->setPixmap(
      QPixmap::fromImage(qrImage_.scaled(side, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void ZQWifiQRCodeViewController::updateViewsHidden() {
  const bool hide = state_.titleAndNoticeHidden(isLandSpace);
  titleWarningLabel->setHidden(hide);
  devScanNoticeView->setHidden(hide);
  clickButton->setHidden(state_.clickButtonHidden(isLandSpace));
  clickButton->setText(localizedText(state_.clickButtonTitleKey()));
}

void ZQWifiQRCodeViewController::setConstraintsWithIsLandFrame(bool landscape) {
  if (!bottomView) makeElements();
  isLandSpace = landscape;
  // Has to come before the layout is computed: it sets clickButton's text, whose width is measured
  // below.
  updateViewsHidden();
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  m.isLand = landscape;
  m.screen.deviceName = ZQPublicUtil::deviceStr();
  // The same font as problemButton and clickButton, so the measured widths fit their texts.
  const QFontMetrics fm(systemFontOfSize(14));
  const ZQWifiQRCodeLayout f = ZQWifiQRCodeLayout::compute(
      m, width(), height(), state_.isBigQRCode, fm.horizontalAdvance(problemButton->text()),
      fm.horizontalAdvance(clickButton->text()));
  setBarMetrics(f.navigationHeight, f.leftBarButtonLeft, f.rightBarButtonRight);
  bottomView->setGeometry(zqWiFiRect(f.bottomView));
  titleWarningLabel->setGeometry(zqWiFiRect(f.titleWarningLabel));
  nextButton->setGeometry(zqWiFiRect(f.nextButton));
  problemButton->setGeometry(zqWiFiRect(f.problemButton));
  devScanNoticeView->setGeometry(zqWiFiRect(f.devScanNoticeView));
  // Insets the text by 4 at the sides and 2 above and below: a 300 x 80 box leaves 292 x 76.
  devScanNoticeTextView->setGeometry(devScanNoticeView->rect().adjusted(4, 2, -4, -2));
  QRBgView->setGeometry(zqWiFiRect(f.QRBgView));
  // The label and button are children of QRBgView, so they take its rect(), which starts at 0,0,
  // and not its place on the page. The button is then raised above the label to receive the taps.
  QRImageView->setGeometry(QRBgView->rect());
  QRBtn->setGeometry(QRBgView->rect());
  QRBtn->raise();
  clickButton->setGeometry(zqWiFiRect(f.clickButton));
  // Comes last because it scales to the size the label has just been given.
  showQRImage();
}

// toggle refuses in landscape and leaves the zoom as it was, so turning back restores it. After a
// change the layout is called directly, since the page's own size stays the same and no layout
// pass would follow from it.
void ZQWifiQRCodeViewController::onQRCodeBtnClick() {
  if (!state_.toggle(isLandSpace)) return;
  setConstraintsWithIsLandFrame(isLandSpace);
}

// Hands on the shared record itself, so the search page works with the same object as this one.
void ZQWifiQRCodeViewController::onNextButtonClick() {
  pushScreen(ZQOpenOrStandIn(ZQWifiSetUpPageInput{ZQWifiSetUpPage::AutoSearch, wifiAddInfo}));
}

void ZQWifiQRCodeViewController::onProblemButtonClick() {
  platform::ui::ViewController *question =
      ZQOpenOrStandIn(ZQWifiQuestionInput{ZQWifiQuestion::ScanFailed});
  // Without a page to present, the tap does nothing.
  if (!question) return;
  presentViewController(question, true);
}

void ZQWifiQRCodeViewController::onBack() {
  // Back to the Wi-Fi settings to correct the name or password; without one
  // in the stack, one step back.
  if (popToLast("ZQWifiSettingViewController")) return;
  // A page outside a navigation stack has no controller, and back then does nothing.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// Drops the settings pages too: from menu, settings, settings and this page, just the menu
// remains.
void ZQWifiQRCodeViewController::onClose() { popToFirst("ZQAddDeviceTypeChooseViewController"); }

// The name matches the identifier set in the constructor. The factory makes a new page per call,
// so the zoom and picture start afresh.
void registerWifiQRCodeScreen() {
  platform::ui::ScreenRegistry::add("ZQWifiQRCodeViewController",
                                    [] { return new ZQWifiQRCodeViewController; });
}
