// The segment overview's shots, over the tests' model: one channel of a
// logged-in recorder with recordings of 2024-03-10 from 09:00 to 10:30
// and from 10:40 to 12:00, opened at 10:00, so the range runs 09:00–11:00.
// A stand-in for the player answers each picture the pass asks for with a
// drawn picture of the segment's start, so the panes fill as on a device.
// Shots: 4 segments upright on a notched phone ("playback.segment.four"),
// 9 (".nine"), the strip's adjustment mode open (".adjust"), and 4 turned
// on a notched phone (".landscape").
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

#include "app/foundation/zq_public_util.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

double sectionShotAt(const char *clock) {
  return *ZQPublicUtil::getDateWithGregorianDateString(std::string("2024-03-10 ") + clock);
}

// Where the stand-in player writes its pictures: a folder of the shots' own.
const QString &sectionShotFolder() {
  static const QString folder = [] {
    QString path = QDir::tempPath() + "/talvex-segment-shots-XXXXXX";
    QByteArray bytes = path.toLocal8Bit();
    return QString::fromLocal8Bit(mkdtemp(bytes.data()) ? bytes.constData() : "/tmp");
  }();
  return folder;
}

// A street at dusk, each segment's sky its own colour.
void sectionShotPicture(ZQPlayDataBean &segment, int32_t index) {
  QImage image(640, 360, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 360);
  sky.setColorAt(0, QColor::fromHsv((200 + index * 17) % 360, 120, 190));
  sky.setColorAt(1, QColor(40, 44, 52));
  p.fillRect(image.rect(), sky);
  p.fillRect(QRect(0, 250, 640, 110), QColor(70, 72, 76));
  for (int k = 0; k < 5; ++k)
    p.fillRect(QRect(40 + k * 120, 120 - (k % 2) * 40, 80, 130 + (k % 2) * 40),
               QColor(110 + k * 12, 100, 96));
  p.end();
  const QString file = sectionShotFolder() + QString("/%1.png").arg(index);
  if (image.save(file)) segment.sectionPictureFile = file.toStdString();
  segment.hasCopyYUV = true;
}

QWidget *sectionShot(QSize size, QSize mode, uint64_t segments, bool adjust) {
  using platform::ui::ScreenMetrics;
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  const bool landscape = size.width() > size.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  const auto channels = liveShotChannels(1, 1, "大门", ZQDeviceKind::SDK3, 1);
  const auto model = recordingsShotModel(channels, sectionShotAt("10:00:00"));
  const auto pane = model->getRecordCellList().front();
  model->selectRecordCellWithIndex(0);
  model->deviceRecords = {
      recordings_view_test::segment(sectionShotAt("09:00:00"), sectionShotAt("10:30:00")),
      recordings_view_test::segment(sectionShotAt("10:40:00"), sectionShotAt("12:00:00"))};

  QWidget *window = liveShotWindow("sectionShot", size);
  new RecordingsShotLayoutState(window);
  auto *screen = new ZQSectionRecordingViewController(window);
  screen->resize(size);
  screen->entries().recordModel = model;
  screen->entries().recordCellBean = pane;
  screen->entries().playbackTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(sectionShotAt("10:00:00"));
  // The stand-in player: each picture asked for comes at once.
  auto *player = new QTimer(window);
  QObject::connect(player, &QTimer::timeout, window, [pane] {
    if (!pane->hasSectionCopyYUV.load()) return;
    const auto list = pane->sectionRecordFrameImageList.snapshot();
    const int32_t at = pane->sectionCopyIndex.load();
    if (at >= 0 && at < static_cast<int32_t>(list.size()))
      sectionShotPicture(*list[static_cast<size_t>(at)], at);
    pane->hasSectionCopyYUV = false;
  });
  player->start(5);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();
  const auto settle = [screen] {
    for (int i = 0; i < 200 && !screen->cut().isEndSetProgress.load(); ++i)
      platform::ui::pumpFor(0.02);
  };
  settle();
  if (segments == 9) {
    screen->count().onScreen9ButtonClick(screen->count().screenButton_9);
    settle();
  }
  // A tap in landscape would hide the bars as well.
  if (!landscape) screen->didSelectedCellWithIndexPath({0, 1});
  if (adjust) screen->strip().recordFileViewTapState(screen->strip().recordFileView(), 3);
  return window;
}

}  // namespace

void registerSectionRecordingShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize tall(375, 812), wide(812, 375), notched(1125, 2436);
  ShotRegistry::add(
      Shot{"playback.segment.four", [=] { return sectionShot(tall, notched, 4, false); }, tall});
  ShotRegistry::add(
      Shot{"playback.segment.nine", [=] { return sectionShot(tall, notched, 9, false); }, tall});
  ShotRegistry::add(
      Shot{"playback.segment.adjust", [=] { return sectionShot(tall, notched, 4, true); }, tall});
  ShotRegistry::add(Shot{"playback.segment.landscape",
                         [=] { return sectionShot(wide, notched, 4, false); }, wide});
}
