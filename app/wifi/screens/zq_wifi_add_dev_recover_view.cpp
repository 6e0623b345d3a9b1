/*
 * Builds the reset step's labels, picture and button inside the scrolling content, then places
 * them from a layout computed afresh on demand. The two layout overrides call layoutNow()
 * separately, one for the frames and one for the content height, so both follow the label texts
 * and metrics of the moment. A press on the button goes through onRecoveredButtonClicked to the
 * delegate.
 */
#include "app/wifi/screens/zq_wifi_add_dev_recover_view.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include "app/kit/screens/zq_kit_text.h"

ZQWiFiAddDevRecoverView::ZQWiFiAddDevRecoverView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  setAddDevModel(std::move(model));
  // The scrolling content is the content view's widget here: the elements
  // go beside what a derived view would put into it, at the same offsets.
  QWidget *scrolled = contentView();
  mainRemindLab_ = creatLightNormalLabel();
  mainRemindLab_->setObjectName("mainRemindLab");
  mainRemindLab_->setAlignment(Qt::AlignCenter);
  mainRemindLab_->setText(
      localizedText("长按复位键约10s，直到看到指示灯慢闪（每秒1次）或关闭，表示设备等待网络连接"));
  subRemindLab_ = creatLightNormalLabel();
  subRemindLab_->setObjectName("subRemindLab");
  subRemindLab_->setAlignment(Qt::AlignCenter);
  subRemindLab_->setText(localizedText("复位键位置以实际为准"));
  remindImg_ = new QLabel;
  remindImg_->setObjectName("remindImg");
  remindImg_->setScaledContents(true);  // stretched to the view
  remindImg_->setProperty("imageName", remindImgName());
  remindImg_->setPixmap(zqWiFiPicture(remindImgName(), QSize(480, 480)));
  recoveredBtn_ =
      creatLineBorderButtonWithAction([this](QPushButton *b) { onRecoveredButtonClicked(b); });
  recoveredBtn_->setObjectName("recoveredBtn");
  recoveredBtn_->setText(localizedText("我已恢复出厂设置"));
  // The casts give the braced list one element type, which the loop needs to deduce it. The
  // picture label had no parent until here.
  for (QWidget *w : {static_cast<QWidget *>(mainRemindLab_), static_cast<QWidget *>(subRemindLab_),
                     static_cast<QWidget *>(remindImg_), static_cast<QWidget *>(recoveredBtn_)})
    w->setParent(scrolled);
}

// The view comes back without a parent, so the caller has to give it one or delete it.
ZQWiFiAddDevRecoverView *ZQWiFiAddDevRecoverView::wifiRecoverViewWithDelegate(
    ZQWiFiAddDevRecoverViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevRecoverView(std::move(model));
  view->setWifiRecoverViewDelegate(delegate);
  return view;
}

// Both texts are measured with the main label's font. That holds while both labels come from the
// same factory; a different font on the lower one would need its own measure.
ZQWiFiRecoverLayout ZQWiFiAddDevRecoverView::layoutNow() const {
  return zqWiFiRecoverLayout(metrics(), mainRemindLab_->text().toStdString(),
                             subRemindLab_->text().toStdString(), styleFontOf(mainRemindLab_),
                             zq_wifi_steps::textMeasure());
}

void ZQWiFiAddDevRecoverView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiRecoverLayout l = layoutNow();
  zqWiFiPlace(mainRemindLab_, l.mainRemind);
  zqWiFiPlace(remindImg_, l.remindImg);
  zqWiFiPlace(subRemindLab_, l.subRemind);
  zqWiFiPlace(recoveredBtn_, l.recoveredBtn);
}

void ZQWiFiAddDevRecoverView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(layoutNow().contentHeight);
}

void ZQWiFiAddDevRecoverView::onRecoveredButtonClicked(QPushButton *button) {
  // With the delegate gone or never set, the press does nothing.
  if (auto *d = delegate_.get()) d->onWiFiRecoverViewRecoveredButtonClicked(button);
}
