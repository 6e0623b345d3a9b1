#include "app/devices/screens/zq_scan_qrcode_guide_panel.h"

#include <QFile>
#include <QLayout>
#include <QUrl>
#include <string>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/logger.h"

ZQScanQRCodeGuidePanel::ZQScanQRCodeGuidePanel(std::unique_ptr<Host> host, bool recovery)
    : host_(std::move(host)), recovery_(recovery) {}

void ZQScanQRCodeGuidePanel::showGuideView() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (recovery_ ? store.isNeverPromptPsdGuide : store.isPushPsdGuide) return;
  QWidget *parent = host_->panelParent();
  ZQReSetDevicePwdTipView *tip = ZQReSetDevicePwdTipView::instanceView();
  tip->setParent(parent);
  tip->delegate = this;
  tip->titleLable->setText(localizedText(recovery_ ? "在NVR人机或Web界面点击<忘记密码>后扫描"
                                                   : "请扫描设备机身二维码或登录设备扫描"));
  tip->describeButton->setText(localizedText("更多二维码信息 请见帮助>FAQ"));
  tip->describeButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $scanBlue; border: none; background: transparent; "
                        "font-size: $smallSize; }"));
  tip->neverPromptLabel->setText(localizedText("不再提示"));
  tip->sureButton->setText(localizedText("我知道了"));
  tip->setCardCornerRadius(6);
  tip->setGeometry(parent->rect());
  tip->show();
  tip->raise();
  hintv = tip;
}

void ZQScanQRCodeGuidePanel::warnningView() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (store.readCamerGuideFlag()) return;
  store.writeCamerGuideFlag(true);
  QWidget *parent = host_->panelParent();
  auto *container = new QWidget(parent);
  container->setObjectName("warnningContainer");
  container->setGeometry(parent->rect());
  auto *card = new ZQScanWarnningView(container);
  // The tip wraps: the card's height follows from its width.
  card->resize(card->width(), card->layout()->totalHeightForWidth(card->width()));
  card->move((parent->width() - card->width()) / 2, (parent->height() - card->height()) / 2);
  QPointer<QWidget> box(container);
  card->complete = [box] {
    if (box) box->deleteLater();
  };
  container->show();
  container->raise();
  warnningContainer = container;
}

void ZQScanQRCodeGuidePanel::fit(const QRect &area) {
  if (hintv) hintv->setGeometry(area);
  if (warnningContainer) warnningContainer->setGeometry(area);
}

void ZQScanQRCodeGuidePanel::hideGuide() {
  if (hintv) hintv->hide();
}

void ZQScanQRCodeGuidePanel::keepGuideOnTop() {
  if (hintv && !hintv->isHidden()) hintv->raise();
}

void ZQScanQRCodeGuidePanel::showProblemHelp() {
  hideGuide();
  const std::string path = ZQThemeManager::sharedInstance().themeHtmlPathWithName("08-faq");
  if (path.empty() || !QFile::exists(QString::fromStdString(path))) {
    APP_LOG_INFO("Help file does not exist => %@", path);
    return;
  }
  host_->pushWebPage({localizedText("常见问题帮助").toStdString(),
                      QUrl::toPercentEncoding(QString::fromStdString(path), "/:").toStdString(),
                      ZQWebPageSource::Local});
}

void ZQScanQRCodeGuidePanel::writePsdGuideFlag(QPushButton *neverPromptButton) {
  if (!neverPromptButton || !neverPromptButton->isChecked()) return;
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (recovery_)
    store.isNeverPromptPsdGuide = true;
  else
    store.isPushPsdGuide = true;
}
