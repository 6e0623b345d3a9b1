// The recordings screen's fisheye shots: a notched phone upright with a
// ceiling camera's pane enlarged in fisheye mode and the panel open under
// the middle bar ("recordings.fisheye.portrait"), and the same turned, the
// mode's tool columns at the sides ("recordings.fisheye.landscape") or the
// panel slid in at the left ("recordings.fisheye.landscape_panel"). The
// screen fills a window of its own (the key window, so that its layout
// reads that size) over scratch settings; its pane holds a drawn fisheye
// picture as the stream callbacks leave one, and the render tick draws it.
// No fisheye command reaches a device.
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/panes/zq_live_pane_rules.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kFishEyeShotTall{390, 844};
constexpr int kFishEyeShotWidth = 640, kFishEyeShotHeight = 480;

// What a shot changes app-wide, given back when its window goes, so that
// the shots after it start afresh.
class FishEyeShotState : public QObject {
 public:
  using QObject::QObject;
  ~FishEyeShotState() override {
    zqSetVideoLandScreen(false);
    zqSetVideoFishEyeMode(false);
    zqSetFishEyeModeActive(false);
    zq_live::setFishEyeDeviceCalls(nullptr);
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
};

// A ceiling camera's round picture on black, as the stream delivers it
// undewarped: a room seen from above, the floor in the middle, the walls
// bent round the rim. I420, `w` x `h`.
std::vector<uint8_t> fishEyeShotPicture(int w, int h) {
  QImage rgb(w, h, QImage::Format_RGB32);
  rgb.fill(Qt::black);
  {
    QPainter p(&rgb);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, h / 2.0);
    const double r = std::min(w, h) * 0.48;
    // The walls round the rim, darker toward the lens's edge.
    QRadialGradient walls(c, r);
    walls.setColorAt(0.6, QColor(0xe6, 0xe9, 0xec));
    walls.setColorAt(0.93, QColor(0x9a, 0xa4, 0xad));
    walls.setColorAt(1, QColor(0x20, 0x24, 0x28));
    p.setPen(Qt::NoPen);
    p.setBrush(walls);
    p.drawEllipse(c, r, r);
    // A door, and the room's corners bent as the lens bends them.
    p.setBrush(QColor(0x7a, 0x52, 0x33));
    p.drawPie(QRectF(c.x() - r * 0.95, c.y() - r * 0.95, r * 1.9, r * 1.9), 80 * 16, 20 * 16);
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 2));
    for (int k = 0; k < 4; ++k) {
      const double a = (45 + 90 * k) * M_PI / 180;
      const QPointF towards(std::cos(a), std::sin(a));
      p.drawLine(c + towards * r * 0.6, c + towards * r * 0.98);
    }
    // The floor seen from above: a carpet's ring, a table and its chairs.
    QRadialGradient floor(c, r * 0.58);
    floor.setColorAt(0, QColor(0xd3, 0xc2, 0x9f));
    floor.setColorAt(1, QColor(0xa8, 0x94, 0x70));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawEllipse(c, r * 0.58, r * 0.58);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8e, 0x3b, 0x35), 3));
    p.drawEllipse(c, r * 0.45, r * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4a, 0x2f));
    p.drawRoundedRect(QRectF(c.x() - r * 0.22, c.y() - r * 0.12, r * 0.44, r * 0.24), 6, 6);
    p.setBrush(QColor(0x3d, 0x6f, 0x9e));
    for (int k = -1; k <= 1; k += 2) {
      p.drawEllipse(QPointF(c.x() + k * r * 0.32, c.y()), r * 0.07, r * 0.07);
      p.drawEllipse(QPointF(c.x(), c.y() + k * r * 0.22), r * 0.06, r * 0.06);
    }
  }
  // BT.601 studio range, as a decoder hands it over.
  std::vector<uint8_t> out(static_cast<size_t>(w * h * 3 / 2));
  uint8_t *y = out.data(), *u = y + w * h, *v = u + w * h / 4;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const QRgb px = rgb.pixel(col, row);
      const int R = qRed(px), G = qGreen(px), B = qBlue(px);
      y[row * w + col] = static_cast<uint8_t>(((66 * R + 129 * G + 25 * B + 128) >> 8) + 16);
      if (row % 2 == 0 && col % 2 == 0) {
        const int i = (row / 2) * (w / 2) + col / 2;
        u[i] = static_cast<uint8_t>(((-38 * R - 74 * G + 112 * B + 128) >> 8) + 128);
        v[i] = static_cast<uint8_t>(((112 * R - 94 * G - 18 * B + 128) >> 8) + 128);
      }
    }
  return out;
}

// The screen on a notched phone, four channels of a ceiling fisheye camera
// playing, the third selected and entered into fisheye mode.
QWidget *fishEyeShot(bool land, bool panel) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  static LiveShotFishEyeCalls *const calls = new LiveShotFishEyeCalls;
  zq_live::setFishEyeDeviceCalls(calls);
  zqSetVideoLandScreen(land);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  zqSetFishEyeModeActive(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  // The first-use guide was read long ago.
  ZQPublicUtil::storage().writeFisheyeGuideViewStep(3);

  const auto channels = liveShotChannels(4, 1, "大厅", ZQDeviceKind::SDK3, 1);
  const auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
  device->localDeviceInfo()->setProtocolKind(ZQDeviceKind::SDK3);
  for (const auto &channel : channels) channel->setIsSupportFishEye(true);
  const auto model = recordingsShotModel(channels);
  const auto panes = model->getRecordCellList();
  const QSize size = land ? kFishEyeShotTall.transposed() : kFishEyeShotTall;
  const RecordingsShot shot = recordingsShotWindow("recordingsFishEyeShot", size, model);
  new FishEyeShotState(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  // Shown, the screen starts its page afresh: the pictures come after.
  const std::vector<uint8_t> picture = fishEyeShotPicture(kFishEyeShotWidth, kFishEyeShotHeight);
  recordingsShotShowPictures(*screen, panes, std::vector(panes.size(), picture), kFishEyeShotWidth,
                             kFishEyeShotHeight);
  screen->gridPanel.didSelectedCellWithIndexPath({0, 2});
  recordingsShotDraw(shot);

  screen->head.onEnterFishEyeModelButtonClick(nullptr);
  // Entering blanks the pane until the stream's next picture.
  recordingsShotFill(*panes[2], picture, kFishEyeShotWidth, kFishEyeShotHeight);
  screen->render.updateRecordPlayer();
  if (panel) screen->fisheye.showFishEyeView();
  return shot.window;
}

}  // namespace

void registerRecordingsFisheyeShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.fisheye.portrait", [] { return fishEyeShot(false, true); },
                         kFishEyeShotTall});
  ShotRegistry::add(Shot{"recordings.fisheye.landscape", [] { return fishEyeShot(true, false); },
                         kFishEyeShotTall.transposed()});
  ShotRegistry::add(Shot{"recordings.fisheye.landscape_panel",
                         [] { return fishEyeShot(true, true); }, kFishEyeShotTall.transposed()});
}

// segment playing shots: the same round picture.
std::vector<uint8_t> recordingsShotFishEyePicture(int w, int h) { return fishEyeShotPicture(w, h); }
