#include "app/devices/screens/zq_device_network_test_overlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/devices/zq_device_network_delete_services.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

std::shared_ptr<ZQDeviceNetworkTestServices> &networkTestServicesInUse() {
  static std::shared_ptr<ZQDeviceNetworkTestServices> services;
  return services;
}

void networkTestToastOnMain(const char *key) {
  const std::string text = localizedText(key).toStdString();
  platform::mainQueue()->async([text] { QMTKToast::showWithText(text); });
}

}  // namespace

void zqUseDeviceNetworkTestServices(std::shared_ptr<ZQDeviceNetworkTestServices> services) {
  networkTestServicesInUse() = std::move(services);
}

ZQDeviceNetworkTestOverlay::ZQDeviceNetworkTestOverlay(
    ZQDevicesManagerHost *host, std::shared_ptr<ZQDeviceInfoBean> device,
    std::shared_ptr<ZQDeviceNetworkTestServices> services)
    : QWidget(host->managerViewController()), host_(host) {
  setObjectName("networkTextView");
  setAttribute(Qt::WA_StyledBackground);
  test_ = std::make_unique<ZQDeviceNetworkTest>(std::move(services), device);
  netView = ZQTestSpeedView::loadFromNib(this);
  netView->setObjectName("netView");
  netView->titleLabel->setText(QString::fromStdString(device->getDeviceName()));
  netView->startTestButton->disconnect();
  connect(netView->startTestButton, &QPushButton::clicked, this, [this] { startNetworkTest(); });
  netView->onDismiss = [this] { closeOverlay(); };
  test_->onChange = [this](const ZQDeviceNetworkTest::View &view) { netView->showState(view); };
  parentWidget()->installEventFilter(this);
  setFrame();
  show();
  raise();
}

ZQDeviceNetworkTestOverlay::~ZQDeviceNetworkTestOverlay() {
  if (test_) test_->close();
}

void ZQDeviceNetworkTestOverlay::startNetworkTest() { test_->start(); }

void ZQDeviceNetworkTestOverlay::setFrame() {
  if (!parentWidget()) return;
  setGeometry(parentWidget()->rect());
  const bool landscape = width() > height();
  const int h = std::min(
      height(), landscape ? ZQTestSpeedView::kLandscapeHeight : ZQTestSpeedView::kPortraitHeight);
  const int w = landscape ? std::min(width(), 560) : width();
  netView->setGeometry((width() - w) / 2, height() - h, w, h);
  netView->setLandscape(landscape);
}

void ZQDeviceNetworkTestOverlay::closeOverlay() {
  if (closed_) return;
  closed_ = true;
  test_->close();
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  host_->setNetworkTestOverlay(nullptr);
  deleteLater();
}

void ZQDeviceNetworkTestOverlay::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ZQDeviceNetworkTestOverlay::mouseReleaseEvent(QMouseEvent *event) {
  // A tap inside the test view is the view's own, even on its empty parts.
  if (netView->geometry().contains(event->position().toPoint())) return;
  closeOverlay();
}

bool ZQDeviceNetworkTestOverlay::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setFrame();
  return QWidget::eventFilter(watched, event);
}

void ZQDeviceNetworkTestOverlay::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, ZQKitPalette::kDimAlpha));
}

void zqStartDeviceNetworkTest(ZQDevicesManagerHost *host,
                              const std::shared_ptr<ZQDeviceInfoBean> &device) {
  APP_LOG_INFO("onNetworkTestButtonClickWithDeviceInfo");
  if (!host) return;
  host->removeDeviceManagerListView();
  auto services =
      networkTestServicesInUse() ? networkTestServicesInUse() : zqMakeDeviceNetworkTestServices();
  if (services->currentNetworkStatus() == 0) {
    networkTestToastOnMain("网络不可用，请检查网络设置");
    return;
  }
  if (!device || !device->isDeviceSDKLoggedIn()) {
    networkTestToastOnMain("请确认设备是否正常在线");
    return;
  }
  auto *overlay = new ZQDeviceNetworkTestOverlay(host, device, services);
  host->setNetworkTestOverlay(overlay);
}
