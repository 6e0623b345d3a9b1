/*
 * Shows a hint text and an example picture, placed from one layout that is computed on demand. One
 * override positions the two labels and the other sets the scrolling height, both from the same
 * calculation, so the height fits what was placed.
 */
#include "app/wifi/screens/zq_wifi_add_dev_find_actcode_view.h"

#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "app/wifi/screens/zq_wifi_step_support.h"

ZQWiFiAddDevFindActcodeView::ZQWiFiAddDevFindActcodeView(QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  remindLab_ = creatLightNormalLabel();
  remindLab_->setObjectName("remindLab");
  remindLab_->setAlignment(Qt::AlignCenter);
  remindLab_->setText(localizedText("您可以在快速入门封面或设备机身上找到注册码标签。"));
  remindImg_ = new QLabel;
  remindImg_->setObjectName("remindImg");
  // The label stretches the pixmap to its own rectangle, so a new size needs no new picture.
  remindImg_->setScaledContents(true);
  remindImg_->setProperty("imageName", remindImgName());
  remindImg_->setPixmap(zqWiFiPicture(remindImgName(), QSize(500, 400)));
  // The scrolling content is the content view here: the elements lie at
  // the same offsets from its edges as from the view's.
  remindLab_->setParent(contentView());
  remindImg_->setParent(contentView());
}

ZQWiFiAddDevFindActcodeView *ZQWiFiAddDevFindActcodeView::wifiFindActcodeView() {
  return new ZQWiFiAddDevFindActcodeView;
}

// Nothing is cached: the current metrics, width, text and label font go in each time, so a resize
// or rotation is picked up by the next pass.
ZQWiFiFindActcodeLayout ZQWiFiAddDevFindActcodeView::layoutNow() const {
  return zqWiFiFindActcodeLayout(
      metrics(), width(),
      ZQWiFiMeasuredText{remindLab_->text().toStdString(), styleFontOf(remindLab_)},
      zq_wifi_steps::textMeasure());
}

void ZQWiFiAddDevFindActcodeView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiFindActcodeLayout l = layoutNow();
  zqWiFiPlace(remindLab_, l.remindLab);
  zqWiFiPlace(remindImg_, l.remindImg);
  // Set again on each pass because the layout may switch between centred and left-aligned text;
  // the constructor's centring is only the starting value.
  remindLab_->setAlignment(l.remindCentred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void ZQWiFiAddDevFindActcodeView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(layoutNow().contentHeight);
}
