/*
 * Prepares live screens for shots, puts test pictures into their panes and draws them once the GL
 * renderers are ready. Storage, app folder, layout flags and key window are process-wide, so they
 * are set before a screen is built on them. Panes are filled first and drawn afterwards, in one of
 * two ways: liveShotDrawLater returns at once and retries from a timer, while liveShotDrawNow runs
 * the event loop until the renderers are valid or time is up.
 */
#include "app/panes/zq_video_screen_modes.h"
#include "app/live/shots/live_shots_support.h"

#include <QImage>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"

// The storage is passed by address, so this object has to outlive its use as the current one. The
// app folder is set before documentsPath() is asked for, and the panes are cleared only after both
// switches. Calling it again is fine, as create_directories accepts a folder that exists.
void LiveShotScratch::use() {
  ZQPublicUtil::useStorage(&storage);
  platform::Paths::setAppHome(scratch.folder.path());
  std::filesystem::create_directories(platform::Paths::documentsPath() + "/Save");
  // Each shot opens as a first visit: no panes kept from the shot before.
  ZQLiveFavorites::clearAutoFavorites();
  ZQLiveFavorites::clearTempFavorites();
}

// The flags outlive a shot, so a fisheye or landscape one before this would otherwise shape the
// new screen. The window owns the screen and is returned without being shown.
LiveShotWindow liveShotScreenInWindow(const char *name, QSize size) {
  zq_live_orientation::forgetDeviceOrientation();
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  zqSetVideoFishEyeMode(false);
  QWidget *window = liveShotWindow(name, size);
  auto *screen = new ZQLiveViewController(window);
  // A layout does not size its widgets until the window shows, so the screen gets its size by hand
  // before its view loads.
  screen->resize(size);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  return {window, screen};
}

QWidget *liveShotInEnglish(const std::function<QWidget *()> &make) {
  // A copy of the list, taken before it is replaced, to be set again at the end.
  const std::vector<std::string> languages = platform::Localizer::preferredLanguages();
  platform::Localizer::setPreferredLanguages({"en"});
  platform::Localizer::setStringTable(
      "en",
      {{"高清", "High Definition"}, {"标清", "Standard Definition"}, {"流畅", "Smooth Playback"}});
  QWidget *shot = make();
  // The table was for this shot only.
  platform::Localizer::clearStringTables();
  platform::Localizer::setPreferredLanguages(languages);
  return shot;
}

QWidget *liveShotWindow(const char *name, QSize size) {
  auto *window = new QWidget;
  window->setObjectName(name);
  window->resize(size);
  zqkit::setKeyWindow(window);
  // Given the window as parent, the layout installs itself there, which is how
  // liveShotScreenInWindow finds it through layout().
  auto *layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  return window;
}

void liveShotFillPage(ZQLiveViewController &screen, int width, int height) {
  const auto page = screen.liveModel->getCurrentPageCellList();
  // One picture is made for each pane, so pictures[i] below stays in range.
  const auto pictures = zq_pane_pictures::testPattern(width, height, static_cast<int>(page.size()));
  for (size_t i = 0; i < page.size(); ++i) {
    const auto named = zq_live_pane_test::paneWithChannel("大门", "通道" + std::to_string(i + 1));
    // The pane shares this channel object and does not copy it, so marking it online on the next
    // line reaches the pane too.
    page[i]->channelInfo = named->channelInfo;
    liveShotChannelOnline(named->channelInfo);
    page[i]->setDeviceInfo(named->deviceInfo());
    page[i]->cellStatus = 1;
    zq_pane_pictures::fill(*page[i], pictures[i], width, height);
  }
  // Drops the cached page, so that it is not served as it was before the panes were filled.
  screen.liveModel->clearCachePageCellList();
}

// The guarded pointer turns null if the screen is deleted between two tries, and the timer is tied
// to the screen as well. With `tries` at 20 there are at most 21 passes, about 200 ms in all. With
// no pane in view nothing counts as undrawn, so there is no retry.
void liveShotDrawLater(QPointer<ZQLiveViewController> screen, int tries, bool liftBadges) {
  if (!screen || !screen->layoutPanel().collectionView) return;
  bool drawn = true;
  for (ZQLiveCollectionViewCell *cell : screen->layoutPanel().collectionView->visibleCells()) {
    cell->coverView->hide();
    if (liftBadges) cell->coverView3->hide();
    // The picture fitted to its pane as the screen's tick fits it.
    screen->renderPanel().updatePlayerViewWithLiveCell(cell->liveCellBean(), cell);
    // The draw call stands before the && on purpose: the other way round, one failed pane would
    // keep the rest from being drawn in this pass.
    drawn = cell->drawCurrentPicture() && drawn;
  }
  if (!drawn && tries > 0)
    QTimer::singleShot(10, screen, [screen, tries, liftBadges] {
      liveShotDrawLater(screen, tries - 1, liftBadges);
    });
}

void liveShotAwaitRenderers(const ZQLivePaneGrid &grid) {
  platform::ui::pumpUntil(
      [&grid] {
        // The panes are listed anew on each round, so one that comes into view meanwhile is waited
        // for too. A pane without a renderer does not hold up the wait.
        for (auto *cell : grid.visibleCells()) {
          OpenGLView20 *gl = cell->playerView->renderer();
          if (gl && !gl->isValid()) return false;
        }
        return true;
      },
      10.0);
}

void liveShotDrawNow(ZQLiveViewController &screen) {
  liveShotAwaitRenderers(*screen.layoutPanel().collectionView);
  for (auto *cell : screen.layoutPanel().collectionView->visibleCells()) {
    // A pane without a picture keeps its cover.
    if (!cell->liveCellBean() || !cell->liveCellBean()->hasFrameData.load()) continue;
    cell->coverView->hide();
    for (int tries = 0; tries < 3 && !cell->drawCurrentPicture(); ++tries) {
    }
  }
}

namespace {

// The picture as the I420 planes it came in, to an RGB image.
QImage liveShotRgbImage(const std::vector<uint8_t> &i420, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  // Expects tightly packed planes and even sides, as the picture makers here leave them.
  const uint8_t *y = i420.data(), *u = y + w * h, *v = u + (w / 2) * (h / 2);
  // Some YUV values fall outside RGB: Y = 0 gives c = -16 and a negative grey, which becomes 0. Y
  // = 235 with neutral chroma gives (298 * 219 + 128) >> 8 = 255.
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

}  // namespace

// The recording and its thumbnail share one base name, which is what pairs them. The .mp4 holds
// only a short text, not video.
void liveShotSavedRecording(const std::vector<uint8_t> &i420, int width, int height) {
  const std::string name = "2026-12-29 10-00-00-000";
  // The "Save" folder has to exist already, since ofstream creates none. The temporary stream
  // closes the file at the end of this statement.
  std::ofstream(QMTKFileUtil::documentsPath() + "/Save/" + name + ".mp4") << "recording";
  const std::string thumbs = QMTKFileUtil::cachesPath() + "/ThumbH265";
  std::filesystem::create_directories(thumbs);
  liveShotRgbImage(i420, width, height).save(QString::fromStdString(thumbs + "/" + name + ".jpg"));
}
