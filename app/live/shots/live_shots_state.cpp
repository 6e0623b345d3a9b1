// The live view screen's fisheye mode as a named shot ("live.fisheye"): one
// pane showing a fisheye camera's round picture, the fisheye bars, and the
// fisheye panel open in portrait. The panel's device calls answer success
// without a device.
#include <QPainter>
#include <QRadialGradient>
#include <memory>
#include <vector>

#include "app/panes/zq_video_screen_modes.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/live/zq_live_model.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// Both sides are even, which the I420 code below relies on when it halves them for the chroma
// planes.
constexpr int kStateShotPictureWidth = 640;
constexpr int kStateShotPictureHeight = 480;

// The window the shot draws; it puts back what the shot changed of the
// process when the tool is done with it.
class StateShotHost : public QWidget {
 public:
  // The guide step is read in the initialiser list, before the body overwrites it with 3, so that
  // the destructor can write back the value found here. The fisheye calls are registered by
  // address and stay registered until the destructor takes them out.
  StateShotHost() : guideStep_(ZQAppStorage::sharedInstance().readFisheyeGuideFlag()) {
    zq_live::setFishEyeDeviceCalls(&calls_);
    ZQAppStorage::sharedInstance().writeFisheyeGuideViewStep(3);  // the guide was seen
  }
  // The order matters: the screen is a child widget, which QWidget's own destructor would delete
  // only after calls_ and the other members are gone. Deleting it here lets it go while the
  // registered calls still exist; the flags, the calls and the guide step are reset after that.
  ~StateShotHost() override {
    delete screen;
    zqSetVideoFishEyeMode(false);
    zqSetFishEyeModeActive(false);
    zq_live::setFishEyeDeviceCalls(nullptr);
    ZQAppStorage::sharedInstance().writeFisheyeGuideViewStep(guideStep_);
    // The device is null if the host goes before stateShotFishEye has given it one.
    if (device) ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
    // A window that has become the key window since then keeps its place.
    if (zqkit::keyWindow() == this) zqkit::setKeyWindow(nullptr);
  }
  ZQLiveViewController *screen = nullptr;
  // Kept so that the destructor can take the device out of the shared list again.
  std::shared_ptr<ZQDeviceInfoBean> device;

 private:
  LiveShotFishEyeCalls calls_;
  int64_t guideStep_;
};

// A fisheye camera's round picture on black, as I420.
std::vector<uint8_t> stateShotFishEyePicture(int w, int h) {
  QImage rgb(w, h, QImage::Format_RGB32);
  rgb.fill(Qt::black);
  QPainter painter(&rgb);
  painter.setRenderHint(QPainter::Antialiasing);
  // For a height of 480 the radius is 225.6, which leaves about 14 black pixels above and below
  // the circle.
  const double r = h * 0.47;
  const QPointF c(w / 2.0, h / 2.0);
  QRadialGradient g(c, r);
  g.setColorAt(0, QColor(0xd8, 0xe6, 0xf0));
  g.setColorAt(0.5, QColor(0x8a, 0xa8, 0x8c));
  g.setColorAt(0.85, QColor(0x4b, 0x5e, 0x48));
  g.setColorAt(1, QColor(0x14, 0x18, 0x14));
  painter.setBrush(g);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(c, r, r);
  painter.setBrush(QColor(0x9b, 0x6b, 0x43));  // a table seen from above
  painter.drawRoundedRect(QRectF(c.x() - r * 0.3, c.y() - r * 0.2, r * 0.6, r * 0.4), 8, 8);
  // Painting has to be finished before the pixels are read back.
  painter.end();
  // I420 takes one and a half bytes a pixel: 640 x 480 gives 460800, with Y in the first 307200,
  // then U and V in 76800 each, starting at 307200 and 384000. The rows have no padding.
  std::vector<uint8_t> out(static_cast<size_t>(w * h * 3 / 2));
  uint8_t *y = out.data(), *u = y + w * h, *v = u + (w / 2) * (h / 2);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const QRgb p = rgb.pixel(col, row);
      const int R = qRed(p), G = qGreen(p), B = qBlue(p);
      // Integer BT.601 in limited range: black gives 16 and white (56100 + 128) / 256 + 16 = 235,
      // so the cast to a byte cannot overflow.
      y[row * w + col] = static_cast<uint8_t>((66 * R + 129 * G + 25 * B + 128) / 256 + 16);
      // Chroma comes from the top-left pixel of each 2 x 2 block, without averaging. In a 640-wide
      // picture the pixel at row 2, column 4 fills chroma index 1 * 320 + 2 = 322.
      if (row % 2 == 0 && col % 2 == 0) {
        const int i = (row / 2) * (w / 2) + col / 2;
        u[i] = static_cast<uint8_t>((-38 * R - 74 * G + 112 * B + 128) / 256 + 128);
        v[i] = static_cast<uint8_t>((112 * R - 94 * G - 18 * B + 128) / 256 + 128);
      }
    }
  return out;
}

// The key window, the device and its online channel are in place before the screen is made, and
// the screen has its channel list before its view loads. The picture goes in last, once the
// fisheye mode has settled the panes.
QWidget *stateShotFishEye() {
  auto *host = new StateShotHost;
  host->resize(390, 844);
  zqkit::setKeyWindow(host);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 9001;
  row->deviceName = "大厅鱼眼";
  row->setProtocolKind(ZQDeviceKind::SDK3);
  device->setLocalDeviceInfo(row);
  device->setSdkKind(ZQDeviceKind::SDK3);
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  host->device = device;
  auto channel = std::make_shared<ZQChannelInfoBean>();
  // The channel is tied to its device by this id alone.
  channel->setDeviceId(device->deviceId());
  channel->channelDetailInfo()->setChannelIndex(1);
  channel->channelDetailInfo()->setChannelName("鱼眼 1");
  channel->channelDetailInfo()->setIsSupportPTZ(true);
  liveShotChannelOnline(channel);

  auto *screen = new ZQLiveViewController(host);
  host->screen = screen;
  screen->resize(host->size());
  screen->setInitialList({channel});
  screen->loadViewIfNeeded();
  auto &model = *screen->liveModel;
  // No stream reaches a device: the picture is put into the pane below.
  model.paneStreamRequestsForTests = [](bool, const zq_live::ZQLiveModel::Cells &) {};
  screen->screenState().setPaneCount(1);
  screen->screenState().setPreviousPaneCount(screen->screenState().paneCount());
  model.updateScreenWithNewModel(1, false);
  screen->reloadAllView();
  host->show();
  if (ZQLiveCollectionViewCell *cell = screen->gridPanel().selectCell()) {
    cell->coverView->hide();
    cell->coverView3->hide();
  }
  screen->fishEyePanel().onEnterFishEyeModelButtonClick();
  if (!zqVideoFishEyeMode()) {
    // Without the grid's selection check the mode is entered by hand.
    zqSetVideoFishEyeMode(true);
    zqSetFishEyeModeActive(true);
    screen->fishEyePanel().fishEyeView()->supportFisheyeModelWithDeviceInfo(device, channel);
    screen->fishEyePanel().setFishEyeModelWithIsFishEyeModel(true);
    screen->fishEyePanel().fishEyeView()->setFrameWithIsPortrait(true);
    screen->barStatePanel().updateBarStatus();
  }
  screen->fishEyePanel().showFishEyeView();

  const auto picture = stateShotFishEyePicture(kStateShotPictureWidth, kStateShotPictureHeight);
  const auto pane = model.getSelectLiveCell();
  if (pane) zq_pane_pictures::fill(*pane, picture, kStateShotPictureWidth, kStateShotPictureHeight);
  for (ZQLiveCollectionViewCell *cell : screen->layoutPanel().collectionView->visibleCells()) {
    cell->coverView->hide();
    // The renderer is asked for again on each round. A pane without one counts as ready, and after
    // ten seconds the shot goes on regardless.
    platform::ui::pumpUntil(
        [&] {
          OpenGLView20 *gl = cell->playerView->renderer();
          return !gl || gl->isValid();
        },
        10.0);
    // The drawing happens in the loop's condition: it stops at the first success and gives up
    // after three tries.
    for (int tries = 0; tries < 3 && !cell->drawCurrentPicture(); ++tries) {
    }
  }
  return host;
}

}  // namespace

void registerLiveStateShots() {
  platform::ui::ShotRegistry::add({"live.fisheye", &stateShotFishEye, QSize(390, 844)});
}
