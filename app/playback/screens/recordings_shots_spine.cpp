// The recordings screen's shots of its openers' results: four panes in
// portrait, the same in landscape, and one tall picture in full screen.
// Each screen sits in a window of its own (the key window, so that its
// layout reads that size) over scratch settings, its panes filled as the
// model and the stream callbacks would leave them.
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/screens/zq_yuv_flat_gl.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "platform/ui/registry.h"

namespace {

void recordingsShotScratch() {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
}

// The picture into the pane's planes, as a decoded picture lands there.
void recordingsShotFill(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &picture,
                        int width, int height) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::lock_guard<std::mutex> lock(pane.lock);
  std::memcpy(pane.pucDataY(), picture.data(), l.uOffset);
  std::memcpy(pane.pucDataU(), picture.data() + l.uOffset, l.vOffset - l.uOffset);
  std::memcpy(pane.pucDataV(), picture.data() + l.vOffset, l.frameSize - l.vOffset);
  pane.picWith = width;
  pane.picHeight = height;
  pane.hasVideoData = true;
}

enum class RecordingsSpineShot { PortraitFour, Landscape, FullScreen };

QWidget *recordingsSpineShot(RecordingsSpineShot kind, QSize size) {
  recordingsShotScratch();
  gIsLandScreen = gIsFullScreen = gIsFishEyeModel = false;
  const bool one = kind == RecordingsSpineShot::FullScreen;
  const int panes = one ? 1 : 4;
  const int width = one ? 1080 : 640, height = one ? 1920 : 360;
  const auto channels = liveShotChannels(panes, 1, "大门");
  auto model = std::make_shared<recordings_view_test::RecordingsModelFake>();
  const auto pictures = zq_pane_pictures::testPattern(width, height, panes);
  for (int i = 0; i < panes; ++i) {
    model->bind(i, channels[i]);
    recordingsShotFill(*model->panes()[i], pictures[i], width, height);
  }

  auto *window = new QWidget;
  window->setObjectName("recordingsSpineShot");
  window->resize(size);
  zqkit::setKeyWindow(window);
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  ZQRecordingsViewController::setModelFactoryForTesting([model] { return model; });
  auto *screen = new ZQRecordingsViewController(window);
  screen->resize(size);
  layout->addWidget(screen);
  screen->loadViewIfNeeded();
  ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
  if (one) {
    screen->recordScreenNumberState = 1;
    screen->fullScreenModel();
  }
  screen->beginAppearance(true, false);
  screen->endAppearance(true, false);
  return window;
}

}  // namespace

void registerRecordingsSpineShots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add({"recordings.portrait_four",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::PortraitFour, {390, 844});
                     },
                     {390, 844}});
  ShotRegistry::add({"recordings.landscape",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::Landscape, {844, 390});
                     },
                     {844, 390}});
  ShotRegistry::add({"recordings.full_screen",
                     [] {
                       return recordingsSpineShot(RecordingsSpineShot::FullScreen, {390, 844});
                     },
                     {390, 844}});
}
