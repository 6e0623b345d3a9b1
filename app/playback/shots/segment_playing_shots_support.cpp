/*
 * Builds a window holding the segment playing screen, loaded, shown and with one test picture
 * drawn, and returns both. Global modes and screen metrics are set first, then the model and pane,
 * then the screen, and the picture goes in last. A timer keeps the render tick running for as long
 * as the window lives, since the window owns both timer and screen.
 */
#include "app/playback/shots/segment_playing_shots_support.h"

#include <QTimer>

#include "app/foundation/zq_public_util.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "platform/ui/screen_metrics.h"

SegmentPlayingShot segmentPlayingShotWindow(const char *name, QSize size, std::optional<QSize> mode,
                                            QSize picture) {
  using platform::ui::ScreenMetrics;
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  // These modes are global, so an earlier shot, such as a full screen one, may have left them set.
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  const bool landscape = size.width() > size.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);

  const auto channels = liveShotChannels(1, 1, "大门", ZQDeviceKind::SDK3, 1);
  auto at = [](const char *clock) {
    return *ZQPublicUtil::getDateWithGregorianDateString(std::string("2024-03-10 ") + clock);
  };
  const auto model = recordingsShotModel(channels, at("10:00:00"));
  const auto pane = model->getRecordCellList().front();
  model->selectRecordCellWithIndex(0);
  const ZQFindData::List records = {recordings_view_test::segment(at("09:00:00"), at("10:30:00")),
                                    recordings_view_test::segment(at("10:40:00"), at("12:00:00"))};
  model->deviceRecords = records;
  auto segment = std::make_shared<ZQPlayDataBean>();
  segment->sectionStartTime = ZQPublicUtil::getGregorianTimeStructWithDate(at("10:00:00"));
  segment->sectionEndTime = ZQPublicUtil::getGregorianTimeStructWithDate(at("12:00:00"));
  segment->videoRecordList.addObjectsFromArray(records);
  pane->sectionRecordFrameImageList.addObject(segment);
  pane->sectionVideoRecordList.addObjectsFromArray(records);
  // The segment starts at 10:00, inside the 09:00 to 10:30 record, so the first record is the one
  // playing.
  pane->sectionVideoRecord = records.front();
  pane->sectionSelectTime = segment->sectionStartTime;
  pane->isSectionPlaying = pane->isSectionEnable = true;

  QWidget *window = liveShotWindow(name, size);
  new RecordingsShotLayoutState(window);
  auto *screen = new ZQSectionRecordPlayingViewController(window);
  screen->resize(size);
  // The entries are filled before loadViewIfNeeded(), so the screen loads with its pane, model and
  // segment in place.
  screen->entries().deviceInfoBean = pane->deviceInfo();
  screen->entries().recordCellBean = pane;
  screen->entries().recordModel = model;
  screen->entries().playDataBean = segment;
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();

  const auto pictures = zq_pane_pictures::testPattern(picture.width(), picture.height(), 1);
  recordingsShotFill(*pane, pictures.front(), picture.width(), picture.height());
  screen->views().collectionView->reloadData();
  liveShotAwaitRenderers(*screen->views().collectionView);
  screen->render().updateRecordPlayer();
  auto *tick = new QTimer(window);
  // With the screen as context, the connection ends if the screen is destroyed before the timer.
  QObject::connect(tick, &QTimer::timeout, screen,
                   [screen] { screen->render().updateRecordPlayer(); });
  // Integer division gives 20 ms, so the timer aims at 50 ticks a second, not 48.
  tick->start(1000 / 48);
  return {window, screen};
}
