#include "app/share/screens/zq_share_send_panel.h"

#include <QPointer>

#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_share_device_view_parts.h"
#include "app/share/zq_share_device_model.h"

using namespace zqshareui;

ZQShareSendPanel::ZQShareSendPanel(QWidget *screen, ZQShareDeviceModel &model,
                                   std::unique_ptr<Host> host)
    : screen_(screen), model_(model), host_(std::move(host)) {
  shareBtnBgView = shareBox(screen, "shareBtnBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareButton = shareBarButton(shareBtnBgView, "shareButton", localizedText("共享"));
  cancelShareBtn = shareBarButton(shareBtnBgView, "cancelShareBtn", localizedText("取消共享"));
  cancelShareBtn->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: none; border-left: 1px solid $paleBlue; color: $removeRed;"
      " background: $white; }"));
  connect(shareButton, &QPushButton::clicked, this, &ZQShareSendPanel::onShareButtonClick);
  connect(cancelShareBtn, &QPushButton::clicked, this, &ZQShareSendPanel::onCancelShareButtonClick);
}

void ZQShareSendPanel::refresh(bool shown, const QString &theme) {
  const ZQShareDeviceModel::Controls &c = model_.controls();
  shareBtnBgView->setVisible(shown);
  // In change mode the share button saves; its title is the laid-out one.
  shareButton->setText(c.shareTitle.empty() ? localizedText(model_.changeMode() ? "保存" : "共享")
                                            : shareText(c.shareTitle));
  shareButton->setStyleSheet(
      ZQKitStyle::sheet(QString("QPushButton { border: none; background: $white; color: %1; }"
                                " QPushButton:pressed { color: %2; }"))
          .arg(ZQKitStyle::hex(c.shareTitleColor.value_or(ZQKitPalette::kListText)), theme));
  cancelShareBtn->setVisible(c.cancelShareShown);
}

void ZQShareSendPanel::layout(const QRect &bar, int shareWidth) {
  shareBtnBgView->setGeometry(bar);
  shareButton->setGeometry(0, 0, shareWidth, kShareRowHeight);
  cancelShareBtn->setGeometry(shareWidth, 0, bar.width() - shareWidth, kShareRowHeight);
}

void ZQShareSendPanel::onShareButtonClick() {
  model_.onShareButtonClick();
  host_->modelChanged();
}

void ZQShareSendPanel::onCancelShareButtonClick() {
  QPointer<ZQShareSendPanel> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定取消共享吗"), 1, screen_, localizedText("否"), nullptr,
      localizedText("是"),
      [self] {
        if (!self) return;
        self->model_.cancelShareDevice();
        self->host_->modelChanged();
      },
      ZQCustomAlertView::Action::Destroys);
}
