#include "app/wifi/screens/zq_wifi_choose_add_mode_view_controller.h"

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"

ZQWiFiChooseAddModeViewController::ZQWiFiChooseAddModeViewController(QWidget *parent)
    : ZQWiFiOlderFlowPage(parent) {
  setIdentifier("ZQWiFiChooseAddModeViewController");
}

void ZQWiFiChooseAddModeViewController::initViews() {
  ZQWiFiOlderFlowPage::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQWiFiChooseAddModeViewController { background: $background; }"));
  installPageBar("添加方式", true, false);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
}

void ZQWiFiChooseAddModeViewController::viewWillAppear(bool animated) {
  ZQWiFiOlderFlowPage::viewWillAppear(animated);
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

void ZQWiFiChooseAddModeViewController::viewDidLayoutSubviews() {
  ZQWiFiOlderFlowPage::viewDidLayoutSubviews();
  if (!devScan.bgView) return;
  isLandSpace = zqWiFiScreenMetrics(this).isLand;
  setFrameWithIsLand(isLandSpace);
}

ZQWiFiChooseAddModeViewController::Row ZQWiFiChooseAddModeViewController::makeRow(
    const char *prefix, const char *image, const char *titleKey, const char *subKey) {
  Row row;
  const QString p(prefix);
  row.bgView = new QWidget(this);
  row.bgView->setObjectName(p + "AddModeBgView");
  row.bgView->setAttribute(Qt::WA_StyledBackground);
  row.bgView->setStyleSheet(
      ZQKitStyle::sheet(QString("#%1AddModeBgView { background: $white; }")).arg(p));
  row.img = new QLabel(row.bgView);
  row.img->setObjectName(p + "Img");
  row.img->setProperty("pictureName", QString(image));
  row.title = new QLabel(localizedText(titleKey), row.bgView);
  row.title->setObjectName(p + "Title");
  row.title->setFont(systemFontOfSize(16));
  zqSetRole(row.title, "text");
  row.subTitle = new QLabel(localizedText(subKey), row.bgView);
  row.subTitle->setObjectName(p + "SubTitle");
  row.subTitle->setFont(systemFontOfSize(12));
  row.subTitle->setStyleSheet(ZQKitStyle::sheet("color: $hint; background: transparent;"));
  row.rightImg = new QLabel(row.bgView);
  row.rightImg->setObjectName(p + "RightImg");
  row.btn = new QPushButton(row.bgView);
  row.btn->setObjectName(p + "Btn");
  row.btn->setFlat(true);
  row.btn->setCursor(Qt::PointingHandCursor);
  zqSetRole(row.btn, "bare");
  row.bgView->show();
  return row;
}

void ZQWiFiChooseAddModeViewController::makeElements() {
  devScan = makeRow("devScan", "devScanAddModeImg", "设备扫码添加",
                    "通过设备扫描电脑屏幕上的二维码进行添加");
  apHotspot =
      makeRow("apHotspot", "apHotspotAddModeImg", "AP热点添加", "通过连接设备AP热点的方式进行添加");
  connect(devScan.btn, &QPushButton::clicked, this, [this] { onDeviceScanAddClicked(); });
  connect(apHotspot.btn, &QPushButton::clicked, this, [this] { onApHotspotAddClicked(); });
}

void ZQWiFiChooseAddModeViewController::placeRow(const Row &row,
                                                 const ZQWiFiChooseAddModeRowFrames &frames) {
  row.bgView->setGeometry(zqWiFiRect(frames.row));
  row.img->setGeometry(zqWiFiRect(frames.icon));
  row.img->setPixmap(zqWiFiPicture(row.img->property("pictureName").toString(), row.img->size()));
  row.title->setGeometry(zqWiFiRect(frames.title));
  row.subTitle->setGeometry(zqWiFiRect(frames.subTitle));
  row.rightImg->setGeometry(zqWiFiRect(frames.arrow));
  row.rightImg->setPixmap(zqWiFiPicture("箭头右", row.rightImg->size()));
  row.btn->setGeometry(zqWiFiRect(frames.button));
  row.btn->raise();
}

void ZQWiFiChooseAddModeViewController::setFrameWithIsLand(bool landscape) {
  if (!devScan.bgView) makeElements();
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  m.isLand = landscape;
  const ZQWiFiChooseAddModeLayout f = ZQWiFiChooseAddModeLayout::compute(m, width());
  setBarMetrics(f.navigationHeight, f.leftBarButtonLeft, 0);
  placeRow(devScan, f.devScan);
  placeRow(apHotspot, f.apHotspot);
}

void ZQWiFiChooseAddModeViewController::onDeviceScanAddClicked() {
  jumpToAddTypeVCWithWiFiAddInfo(zqWiFiAddInfoForMode(0));
}

void ZQWiFiChooseAddModeViewController::onApHotspotAddClicked() {
  jumpToAddTypeVCWithWiFiAddInfo(zqWiFiAddInfoForMode(1));
}

void ZQWiFiChooseAddModeViewController::jumpToAddTypeVCWithWiFiAddInfo(const ZQWiFiAddInfo &info) {
  pushScreen(ZQOpenOrStandIn(ZQWifiSetUpPageInput{ZQWifiSetUpPage::ChooseAddType, info}));
}

void ZQWiFiChooseAddModeViewController::onBack() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void registerWifiChooseAddModeScreen() {
  platform::ui::ScreenRegistry::add("ZQWiFiChooseAddModeViewController",
                                    [] { return new ZQWiFiChooseAddModeViewController; });
}
