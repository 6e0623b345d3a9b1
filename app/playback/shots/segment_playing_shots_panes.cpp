// The segment playing screen's pane shots on a notched phone upright: the
// segment of a ceiling fisheye camera playing in fisheye mode, the mode's
// five tools in the tool bar and the panel open under it
// ("playback.segment-playing.fisheye"; the pane holds a drawn fisheye
// picture as the stream callbacks leave one, the render tick draws it, and
// no fisheye command reaches a device); and the render tick's status texts:
// a time without a recording (".no-recording") and a stream still loading
// (".loading").
#include <functional>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_fish_eye_apply.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/shots/segment_playing_shots_support.h"
#include "platform/ui/registry.h"

namespace {

constexpr QSize kSegmentPanesShotSize{390, 844};
constexpr int kSegmentPanesPictureWidth = 640, kSegmentPanesPictureHeight = 480;

// The fisheye flags and device calls the shot sets, given back when its
// window goes.
class SegmentPanesShotState : public QObject {
 public:
  using QObject::QObject;
  ~SegmentPanesShotState() override {
    zqSetVideoFishEyeMode(false);
    zqSetFishEyeModeActive(false);
    zq_live::setFishEyeDeviceCalls(nullptr);
  }
};

QWidget *segmentPanesFishEyeShot() {
  static LiveShotFishEyeCalls *const calls = new LiveShotFishEyeCalls;
  const SegmentPlayingShot shot = segmentPlayingShotWindow(
      "segmentPlayingFishEyeShot", kSegmentPanesShotSize, QSize(1170, 2532));
  new SegmentPanesShotState(shot.window);
  zq_live::setFishEyeDeviceCalls(calls);
  zqSetFishEyeModeActive(false);
  // The first-use guide was read long ago.
  ZQPublicUtil::storage().writeFisheyeGuideViewStep(3);
  ZQSectionRecordPlayingViewController &screen = *shot.screen;
  const auto pane = screen.entries().recordCellBean;
  pane->channelInfo->setIsSupportFishEye(true);

  const std::vector<uint8_t> picture =
      recordingsShotFishEyePicture(kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  recordingsShotFill(*pane, picture, kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  screen.render().updateRecordPlayer();
  // The first picture has lifted the covers.
  if (ZQLiveCollectionViewCell *cell = screen.views().collectionView->cellForItem(0)) {
    cell->coverView->hide();
    cell->coverView3->hide();
  }
  screen.grid().onEnterFishEyeModelButtonClick(nullptr);
  // Entering redraws the pane from the stream's next picture.
  recordingsShotFill(*pane, picture, kSegmentPanesPictureWidth, kSegmentPanesPictureHeight);
  screen.render().updateRecordPlayer();
  screen.fishEye().showFishEyeView();
  return shot.window;
}

// The render tick's text over the pane: `prepare` sets the pane's state,
// three ticks follow.
QWidget *segmentPanesStatusShot(const char *name,
                                const std::function<void(ZQRecordingViewDataBean &)> &prepare) {
  const SegmentPlayingShot shot =
      segmentPlayingShotWindow(name, kSegmentPanesShotSize, QSize(1170, 2532));
  ZQSectionRecordPlayingViewController &screen = *shot.screen;
  prepare(*screen.entries().recordCellBean);
  for (int i = 0; i < 3; ++i) screen.render().updateRecordPlayer();
  return shot.window;
}

}  // namespace

void registerSegmentPlayingPanesShots() {
  platform::ui::ShotRegistry::add(
      platform::ui::Shot{"playback.segment-playing.no-recording",
                         [] {
                           return segmentPanesStatusShot(
                               "segmentPlayingNoRecordingShot",
                               [](ZQRecordingViewDataBean &pane) { pane.isHasVideoFile = false; });
                         },
                         kSegmentPanesShotSize});
  platform::ui::ShotRegistry::add(platform::ui::Shot{
      "playback.segment-playing.loading",
      [] {
        return segmentPanesStatusShot(
            "segmentPlayingLoadingShot", [](ZQRecordingViewDataBean &pane) {
              pane.hasVideoData = false;
              pane.channelInfo->previewInfoBean()->setRecordCurrentPercentage(61);
            });
      },
      kSegmentPanesShotSize});
  platform::ui::ShotRegistry::add(platform::ui::Shot{"playback.segment-playing.fisheye",
                                                     [] { return segmentPanesFishEyeShot(); },
                                                     kSegmentPanesShotSize});
}
