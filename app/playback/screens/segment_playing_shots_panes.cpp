// The segment playing screen's fisheye shot ("playback.segment-playing.fisheye"):
// a notched phone upright, a ceiling camera's segment playing in fisheye
// mode, the mode's five tools in the tool bar and the panel open under it.
// The screen fills a window of its own (the key window, so that its layout
// reads that size) over scratch settings and the screens' fake model; its
// pane holds a drawn fisheye picture as the stream callbacks leave one,
// and the render tick draws it. No command reaches a device.
#include <QLayout>
#include <QTimer>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_fish_eye_apply.h"
#include "app/live/zq_live_pane_rules.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/screens/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

constexpr QSize kSegmentPanesShotSize{390, 844};
constexpr int kSegmentPanesPictureWidth = 640, kSegmentPanesPictureHeight = 480;

// What the shot changes app-wide, given back when its window goes.
class SegmentPanesShotState : public QObject {
 public:
  using QObject::QObject;
  ~SegmentPanesShotState() override {
    gIsLandScreen = false;
    gIsFishEyeModel = false;
    zqSetFishEyeModeActive(false);
    zqSetLiveFullScreen(false);
    zq_live::setFishEyeDeviceCalls(nullptr);
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
};

double segmentPanesAt(const char *clock) {
  return *ZQPublicUtil::getDateWithGregorianDateString(std::string("2024-03-10 ") + clock);
}

QWidget *segmentPanesFishEyeShot() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  static LiveShotFishEyeCalls *const calls = new LiveShotFishEyeCalls;
  zq_live::setFishEyeDeviceCalls(calls);
  gIsLandScreen = gIsFishEyeModel = false;
  zqSetLiveFullScreen(false);
  zqSetFishEyeModeActive(false);
  zq_live::ZQLivePaneGestures::shared().resetForTests();
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  // The first-use guide was read long ago.
  ZQPublicUtil::storage().writeFisheyeGuideViewStep(3);

  const auto channels = liveShotChannels(1, 1, "大厅", "SDK3", 1);
  const auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channels.front()->deviceId());
  device->localDeviceInfo()->sdkTypeProtocol = "SDK3";
  channels.front()->setIsSupportFishEye(true);
  const auto model = recordingsShotModel(channels, segmentPanesAt("10:20:00"));
  const auto pane = model->getRecordCellList().front();
  // The segment 10:00–12:00 as the overview hands it over.
  const ZQFindData::List records = {
      recordings_view_test::segment(segmentPanesAt("09:00:00"), segmentPanesAt("10:30:00")),
      recordings_view_test::segment(segmentPanesAt("10:40:00"), segmentPanesAt("12:00:00"))};
  model->deviceRecords = records;
  auto segment = std::make_shared<ZQPlayDataBean>();
  segment->sectionStartTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(segmentPanesAt("10:00:00"));
  segment->sectionEndTime =
      ZQPublicUtil::getGregorianTimeStructWithDate(segmentPanesAt("12:00:00"));
  segment->videoRecordList.addObjectsFromArray(records);
  pane->sectionRecordFrameImageList.addObject(segment);
  pane->sectionVideoRecordList.addObjectsFromArray(records);
  pane->sectionSelectTime = segment->sectionStartTime;
  pane->isSectionPlaying = pane->isSectionEnable = true;

  QWidget *window = liveShotWindow("segmentPlayingFishEyeShot", kSegmentPanesShotSize);
  new SegmentPanesShotState(window);
  auto *screen = new ZQSectionRecordPlayingViewController(window);
  screen->resize(kSegmentPanesShotSize);
  screen->setDeviceInfoBean(device);
  screen->setRecordCellBean(pane);
  screen->setRecordModel(model);
  screen->setPlayDataBean(segment);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();

  const std::vector<uint8_t> picture =
      recordingsShotFishEyePicture(kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  recordingsShotFill(*pane, picture, kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  screen->collectionView->reloadData();
  liveShotAwaitRenderers(*screen->collectionView);
  screen->updateRecordPlayer();
  // The first picture lifts the covers.
  if (ZQLiveCollectionViewCell *cell = screen->collectionView->cellForItem(0)) {
    cell->coverView->hide();
    cell->coverView3->hide();
  }
  screen->onEnterFishEyeModelButtonClick(nullptr);
  recordingsShotFill(*pane, picture, kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  screen->updateRecordPlayer();
  screen->showFishEyeView();
  auto *tick = new QTimer(window);
  QObject::connect(tick, &QTimer::timeout, screen, [screen] { screen->updateRecordPlayer(); });
  tick->start(1000 / 48);
  return window;
}

}  // namespace

void registerSegmentPlayingPanesShots() {
  platform::ui::ShotRegistry::add(platform::ui::Shot{"playback.segment-playing.fisheye",
                                                     [] { return segmentPanesFishEyeShot(); },
                                                     kSegmentPanesShotSize});
}
