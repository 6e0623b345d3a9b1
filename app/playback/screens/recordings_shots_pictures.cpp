// The recordings screen with the saved-file toast over the bottom of its
// pane area: after a snapshot ("recordings.pictures.toast_picture"), after
// a local recording ("recordings.pictures.toast_recording"), and after a
// snapshot on a notched phone turned on its side
// ("recordings.pictures.toast_landscape"). Four channels play ffmpeg's test
// pattern over the shots' own scratch app folder; the saved files are
// written there, the picture by the engine's snapshot writer.
#include <QImage>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/live/screens/live_shots_support.h"
#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_pane_pictures.h"
#include "app/live/screens/zq_pane_player_view.h"
#include "app/live/zq_live_screen_flags.h"
#include "app/playback/screens/recordings_screens.h"
#include "app/playback/screens/recordings_shots_support.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/zq_record_player.h"
#include "app/system/qmtk_file_util.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::ScreenMetrics;

constexpr int kPicturesShotWidth = 640, kPicturesShotHeight = 360;

// The display mode and layout flags a shot sets, given back when its
// window goes.
class RecordingsPicturesShotState : public QObject {
 public:
  using QObject::QObject;
  ~RecordingsPicturesShotState() override {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    gIsLandScreen = false;
  }
};

// The picture as the I420 planes it came in, to an RGB image.
QImage picturesShotImage(const std::vector<uint8_t> &i420, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  const uint8_t *y = i420.data(), *u = y + w * h, *v = u + (w / 2) * (h / 2);
  const auto clip = [](int x) { return std::clamp(x, 0, 255); };
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int c = y[row * w + col] - 16, d = u[(row / 2) * (w / 2) + col / 2] - 128,
                e = v[(row / 2) * (w / 2) + col / 2] - 128;
      image.setPixel(
          col, row,
          qRgb(clip((298 * c + 409 * e + 128) >> 8), clip((298 * c - 100 * d - 208 * e + 128) >> 8),
               clip((298 * c + 516 * d + 128) >> 8)));
    }
  return image;
}

QWidget *picturesToastShot(bool picture, bool landscape) {
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  const std::string save = QMTKFileUtil::documentsPath() + "/Save";
  fs::remove_all(save);
  fs::create_directories(save);
  gIsLandScreen = gIsFullScreen = gIsFishEyeModel = false;
  const QSize size = landscape ? QSize(844, 390) : QSize(390, 844);
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);

  const auto channels = liveShotChannels(4, 1, "大门");
  auto model = std::make_shared<recordings_view_test::RecordingModel>();
  const auto panes = model->getRecordCellList();
  for (size_t i = 0; i < panes.size(); ++i) {
    model->bind(i, channels[i]);
    channels[i]->setIsSetProgressSucceed(true);
  }
  const RecordingsShot shot = recordingsShotWindow("recordingsPicturesShot", size, model);
  new RecordingsPicturesShotState(shot.window);
  ZQRecordingsViewController *const screen = shot.screen;
  shot.window->show();
  // Shown, the screen lays itself out for the status bar's orientation and
  // starts its page afresh: the pictures come after.
  screen->beginAppearance(true, false);
  screen->endAppearance(true, false);
  const auto pictures = zq_pane_pictures::testPattern(kPicturesShotWidth, kPicturesShotHeight, 4);
  for (size_t i = 0; i < panes.size(); ++i)
    recordingsShotFill(*panes[i], pictures[i], kPicturesShotWidth, kPicturesShotHeight);
  screen->collectionView()->reloadData();
  platform::ui::pumpUntil(
      [screen] {
        for (auto *cell : screen->collectionView()->visibleCells()) {
          OpenGLView20 *gl = cell->playerView->renderer();
          if (gl && !gl->isValid()) return false;
        }
        return true;
      },
      10.0);
  screen->updateRecordPlayer();

  if (picture) {
    model->player()->snapPictureWithWidth(kPicturesShotWidth, kPicturesShotHeight,
                                          pictures[0].data(), false, nullptr);
  } else {
    // A recording and the thumbnail its first picture left.
    const std::string name = "2026-12-29 10-00-00-000";
    std::ofstream(save + "/" + name + ".mp4") << "recording";
    const std::string thumbs = QMTKFileUtil::cachesPath() + "/ThumbH265";
    fs::create_directories(thumbs);
    picturesShotImage(pictures[1], kPicturesShotWidth, kPicturesShotHeight)
        .save(QString::fromStdString(thumbs + "/" + name + ".jpg"));
  }
  screen->showToastViewWithIsPicture(picture);
  screen->updateRecordPlayer();
  platform::ui::pumpFor(0.1);
  return shot.window;
}

}  // namespace

void registerRecordingsPicturesShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.pictures.toast_picture",
                         [] { return picturesToastShot(true, false); }, QSize(390, 844)});
  ShotRegistry::add(Shot{"recordings.pictures.toast_recording",
                         [] { return picturesToastShot(false, false); }, QSize(390, 844)});
  ShotRegistry::add(Shot{"recordings.pictures.toast_landscape",
                         [] { return picturesToastShot(true, true); }, QSize(844, 390)});
}
