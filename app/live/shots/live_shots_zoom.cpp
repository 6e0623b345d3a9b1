#include <QApplication>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/live/shots/live_shots.h"
#include "app/panes/screens/zq_air_player_view.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "app/panes/zq_live_cell_bean.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr int kZoomShotWidth = 640;
constexpr int kZoomShotHeight = 360;

// The pane's video view with colour bars, pinched (Ctrl + wheel) to 2 with
// the fingers right of and above the middle: the picture zooms toward them.
QWidget *zoomViewShot() {
  auto *view = ZQAirPlayerView::create();
  if (!view) return new QWidget;
  auto *host = new QWidget;
  auto *layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  host->resize(kZoomShotWidth, kZoomShotHeight);
  host->show();
  platform::ui::pumpUntil([view] { return view->isValid(); }, 10.0);
  auto cell = std::make_shared<ZQLiveCellBean>();
  cell->cellStatus = 1;
  view->setLiveCellBean(zqAirPlayerPaneRecord(cell));
  view->zoom().setPlayStyleReader([] { return int64_t{0}; });
  view->zoom().setFishEyeModeReader([] { return false; });
  view->airResumeZoom();
  const QPointF fingers(kZoomShotWidth * 0.75, kZoomShotHeight * 0.3);
  for (int i = 0; i < 20; ++i) {
    QWheelEvent e(fingers, view->mapToGlobal(fingers), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }
  view->endWheelPinch();
  const std::vector<uint8_t> picture = zq_yuv_pictures::bars(kZoomShotWidth, kZoomShotHeight);
  for (int tries = 0;
       tries < 3 && !view->displayYUV420pData(picture.data(), picture.size(), kZoomShotWidth,
                                              kZoomShotHeight, false);
       ++tries) {
  }
  return host;
}

}  // namespace

void registerZoomShots() {
  platform::ui::ShotRegistry::add(
      {"live.zoom_view", zoomViewShot, QSize(kZoomShotWidth, kZoomShotHeight)});
}
