#include "app/wifi/screens/zq_wifi_add_dev_prepare_view.h"

#include <algorithm>

#include <QIcon>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

namespace {

QLabel *preparePicture(const char *objectName, const QString &name, QSize pixels) {
  auto *view = new QLabel;
  view->setObjectName(objectName);
  view->setScaledContents(true);  // stretched to the frame
  view->setProperty("imageName", name);
  view->setPixmap(zqWiFiPicture(name, pixels));
  return view;
}

}  // namespace

ZQWiFiAddDevPrepareView::ZQWiFiAddDevPrepareView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  setAddDevModel(std::move(model));
  mainRemindLab_ = creatBoldLabel();
  mainRemindLab_->setObjectName("mainRemindLab");
  mainRemindLab_->setText(localizedText("请将设备置于Wi-Fi环境下"));
  subRemindLab_ = creatLightNormalLabel();
  subRemindLab_->setObjectName("subRemindLab");
  subRemindLab_->setText(
      localizedText("开机后请耐心等待30秒，直到指示灯慢闪（每秒1次），表示设备等待网络连接。"));
  mainRemindImg_ = preparePicture("mainRemindImg", mainRemindImgName(), QSize(480, 480));
  subRemindImg_ = preparePicture("subRemindImg", "wifiSignal", QSize(70, 70));
  checkDevBtn_ = pictureButton("checkDevBtn", "checkBtn_normal",
                               &ZQWiFiAddDevPrepareView::onCheckDevButtonClicked);
  checkDevRemindLab_ = creatNormalLabel();
  checkDevRemindLab_->setObjectName("checkDevRemindLab");
  checkDevRemindLab_->setWordWrap(false);  // one line, cut to its room
  checkDevRemindLab_->setText(localizedText("相机处于等待连接状态"));
  exceptionBtn_ =
      creatNoticeButtonWithAction([this](QPushButton *b) { onExceptionButtonClicked(b); });
  exceptionBtn_->setObjectName("exceptionBtn");
  exceptionBtn_->setText(localizedText("相机状态异常？"));
  addLocalNextBtn_ =
      creatFullColorButtonWithAction([this](QPushButton *b) { onNextButtonClicked(b); });
  addLocalNextBtn_->setObjectName("addLocalNextBtn");
  addLocalNextBtn_->setText(localizedText("Wi-Fi单品添加为本地设备"));
  addCloudNextBtn_ =
      creatFullColorButtonWithAction([this](QPushButton *b) { onNextButtonClicked(b); });
  addCloudNextBtn_->setObjectName("addCloudNextBtn");
  addCloudNextBtn_->setText(localizedText("Wi-Fi单品添加为云设备"));
  otherModesBtn_ = creatNoticeButtonWithAction([this](QPushButton *b) {
    if (auto *d = delegate_.get()) d->onWiFiPrepareViewOtherModesButtonClicked(b);
  });
  otherModesBtn_->setObjectName("otherModesBtn");
  otherModesBtn_->setText(localizedText("其他添加方式：设备扫码或AP热点"));
  localDeviceDescription_ = pictureButton("localDeviceDescription", "wifi_help",
                                          &ZQWiFiAddDevPrepareView::onDescriptionClick);
  cloudDeviceDescription_ = pictureButton("cloudDeviceDescription", "wifi_help",
                                          &ZQWiFiAddDevPrepareView::onDescriptionClick);
  // Later ones above earlier ones.
  for (QWidget *w : std::initializer_list<QWidget *>{
           mainRemindLab_, subRemindLab_, mainRemindImg_, subRemindImg_, checkDevBtn_,
           checkDevRemindLab_, exceptionBtn_, addLocalNextBtn_, addCloudNextBtn_,
           localDeviceDescription_, cloudDeviceDescription_, otherModesBtn_}) {
    w->setParent(contentView());
    w->raise();
  }
  showCheckDevState();
}

ZQWiFiAddDevPrepareView *ZQWiFiAddDevPrepareView::wifiPrepareViewWithDelegate(
    ZQWiFiAddDevPrepareViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevPrepareView(std::move(model));
  view->setWifiPrepareViewDelegate(delegate);
  return view;
}

QPushButton *ZQWiFiAddDevPrepareView::pictureButton(
    const char *name, const QString &picture,
    void (ZQWiFiAddDevPrepareView::*action)(QPushButton *)) {
  auto *button = new QPushButton;
  button->setObjectName(name);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  zqSetRole(button, "plainButton");
  button->setProperty("imageName", picture);
  button->setIcon(QIcon(zqWiFiPicture(picture, QSize(72, 72))));
  connect(button, &QPushButton::clicked, this, [this, button, action] { (this->*action)(button); });
  return button;
}

void ZQWiFiAddDevPrepareView::showCheckDevState() {
  const QString picture = checkDevSelected_ ? "checkBtn_selected" : "checkBtn_normal";
  checkDevBtn_->setProperty("imageName", picture);
  checkDevBtn_->setIcon(QIcon(zqWiFiPicture(picture, QSize(72, 72))));
  addLocalNextBtn_->setEnabled(checkDevSelected_);
  addCloudNextBtn_->setEnabled(checkDevSelected_);
}

void ZQWiFiAddDevPrepareView::onCheckDevButtonClicked(QPushButton *button) {
  if (button != checkDevBtn_) return;
  checkDevSelected_ = !checkDevSelected_;
  showCheckDevState();
}

void ZQWiFiAddDevPrepareView::onExceptionButtonClicked(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiPrepareViewExceptionButtonClicked(button);
}

void ZQWiFiAddDevPrepareView::onNextButtonClicked(QPushButton *button) {
  auto *d = delegate_.get();
  if (!d) return;
  if (button == addLocalNextBtn_) d->onWiFiPrepareViewAddLocalNextButtonClicked(button);
  if (button == addCloudNextBtn_) d->onWiFiPrepareViewAddCloudNextButtonClicked(button);
}

void ZQWiFiAddDevPrepareView::onDescriptionClick(QPushButton *button) {
  auto *d = delegate_.get();
  if (!d) return;
  if (button == localDeviceDescription_) d->onWiFiPrepareViewLocalDescriptionButtonClicked(button);
  if (button == cloudDeviceDescription_) d->onWiFiPrepareViewCloudDescriptionButtonClicked(button);
}

ZQWiFiPrepareLayout ZQWiFiAddDevPrepareView::layoutNow() const {
  auto measured = [](const QWidget *view, const QString &text) {
    return ZQWiFiMeasuredText{text.toStdString(), styleFontOf(view)};
  };
  return zqWiFiPrepareLayout(metrics(), width(), measured(mainRemindLab_, mainRemindLab_->text()),
                             measured(subRemindLab_, subRemindLab_->text()),
                             measured(checkDevRemindLab_, checkDevRemindLab_->text()),
                             measured(exceptionBtn_, exceptionBtn_->text()),
                             zq_wifi_steps::textMeasure());
}

void ZQWiFiAddDevPrepareView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiPrepareLayout l = layoutNow();
  zqWiFiPlace(mainRemindLab_, l.mainRemindLab);
  zqWiFiPlace(subRemindLab_, l.subRemindLab);
  zqWiFiPlace(mainRemindImg_, l.mainRemindImg);
  zqWiFiPlace(subRemindImg_, l.subRemindImg);
  zqWiFiPlace(checkDevRemindLab_, l.checkDevRemindLab);
  zqWiFiPlace(checkDevBtn_, l.checkDevBtn);
  zqWiFiPlace(exceptionBtn_, l.exceptionBtn);
  zqWiFiPlace(addCloudNextBtn_, l.addCloudNextBtn);
  zqWiFiPlace(cloudDeviceDescription_, l.cloudDeviceDescription);
  zqWiFiPlace(addLocalNextBtn_, l.addLocalNextBtn);
  zqWiFiPlace(localDeviceDescription_, l.localDeviceDescription);
  zqWiFiPlace(otherModesBtn_, otherModesFrame(l));
  for (QPushButton *b : {checkDevBtn_, cloudDeviceDescription_, localDeviceDescription_})
    b->setIconSize(b->size());
  subRemindLab_->setAlignment(l.subRemindCentred ? Qt::AlignCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
}

void ZQWiFiAddDevPrepareView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  const ZQWiFiPrepareLayout l = layoutNow();
  setContentHeight(std::max(l.contentHeight, otherModesFrame(l).bottom() + 16));
}

// Under the last button, as wide as the content.
ZQWiFiRect ZQWiFiAddDevPrepareView::otherModesFrame(const ZQWiFiPrepareLayout &l) const {
  return {0, l.addLocalNextBtn.bottom() + 12, static_cast<double>(width()), 30};
}
