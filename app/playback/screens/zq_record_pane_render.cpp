#include "app/playback/screens/zq_record_pane_render.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "app/files/zq_hard_decode_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_screen_play.h"
#include "app/playback/zq_record_player_placement.h"
#include "app/playback/zq_recordings_screen_render.h"
#include "platform/foundation/logger.h"

namespace zq_playback_screens {

namespace {

bool recordPaneIsHnvr(const Pane &pane) {
  const auto device = pane->deviceInfo();
  return device && device->isHNVRDevice();
}

void recordPaneFullScreenButtons(const Pane &pane, ZQLiveCollectionViewCell *view, int64_t w,
                                 int64_t h, const RecordPaneTick &tick) {
  zq_live::ZQLiveFullScreenInput in;
  in.width = w;
  in.height = h;
  in.panes = tick.panesPerPage;
  in.fishEyeMode = tick.fishEyeMode;
  in.hnvrDevice = recordPaneIsHnvr(pane);
  in.landscape = tick.landscape;
  in.fullScreen = tick.fullScreen;
  const zq_live::ZQLiveFullScreenOffer offer = zq_live::zqLiveFullScreenOffer(in);
  view->fullScreenButton->setVisible(offer.cellButton);
  if (tick.headFullScreenButton) tick.headFullScreenButton->setVisible(offer.headButton);
}

// The player view inside its pane for a w x h picture, by the engine's
// placement; the view's edges as they stand are what it compares with.
void recordPanePlace(ZQLiveCollectionViewCell *view, int64_t w, int64_t h, bool hnvr,
                     bool fullScreen) {
  if (w > INT32_MAX || h > INT32_MAX) return;
  const QRect now = view->playerView->geometry();
  const zq_playback::ZQPlayerPlacement current{
      static_cast<double>(now.left()), static_cast<double>(view->width() - now.right() - 1),
      static_cast<double>(now.top()), static_cast<double>(view->height() - now.bottom() - 1)};
  const auto placed =
      zq_playback::playerPlacement(static_cast<int32_t>(w), static_cast<int32_t>(h), view->width(),
                                   view->height(), hnvr, fullScreen, current);
  if (!placed) return;
  // Half a point rounds up to a pixel, as the pane's own border does.
  const int left = static_cast<int>(std::ceil(placed->left));
  const int right = static_cast<int>(std::ceil(placed->right));
  const int top = static_cast<int>(std::ceil(placed->top));
  const int bottom = static_cast<int>(std::ceil(placed->bottom));
  const QRect wanted(left, top, std::max(0, view->width() - left - right),
                     std::max(0, view->height() - top - bottom));
  if (now != wanted) view->playerView->setGeometry(wanted);
  // How the still picture fills it (the pane view's still, where it has one).
  if (QWidget *still = view->coverView->findChild<QWidget *>("startLiveImage"))
    still->setProperty("contentMode",
                       placed->contentMode == zq_playback::ZQPlayerContentMode::AspectFit
                           ? "aspectFit"
                           : "scaleToFill");
}

}  // namespace

RecordPaneDraw renderRecordPane(const Pane &pane, ZQLiveCollectionViewCell *view,
                                const RecordPaneTick &tick) {
  if (!pane) return RecordPaneDraw::NoPicture;
  // The hardware picture's conversion takes the pane's lock itself, so it
  // comes before the tick's own try.
  if (!ZQHardDecodeUtil::isCreateYUVDatewithRecordCell(pane.get()))
    return RecordPaneDraw::HardwareFailed;
  std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
  if (!lock.owns_lock()) return RecordPaneDraw::Busy;

  QWidget *cover = nullptr;
  if (view) {
    view->setOffLineLabelSize(tick.panesPerPage);
    if (tick.errorLabel) tick.errorLabel(view, pane);
    cover = zqkit::viewWithTag(view, 1001);
    if (tick.updateFishEyeButton) tick.updateFishEyeButton(pane, view);
  }
  if (pane->cellStatus.load() == 0 || !pane->hasVideoData.load()) return RecordPaneDraw::NoPicture;
  if (!view) {
    APP_LOG_INFO("%s [Line %d]\n\tPlayback=> cellView not found", __func__, __LINE__);
    return RecordPaneDraw::NoView;
  }

  const int64_t h = pane->picHeight, w = pane->picWith;
  view->playerView->bowl().autoRotateBowl();
  recordPaneFullScreenButtons(pane, view, w, h, tick);
  recordPanePlace(view, w, h, recordPaneIsHnvr(pane), tick.fullScreen);

  RecordPaneDraw result = RecordPaneDraw::Unsized;
  if (h > 0 && w > 0) {
    // The size is the decoder's: it is checked against the buffer and the
    // planes before a byte is copied.
    const auto layout =
        zq_live::zqLivePictureFits(w, h, tick.displayData ? tick.displayBytes : 0,
                                   ZQPanePicture::kPlaneYBytes, ZQPanePicture::kPlaneUVBytes);
    const uint64_t serial = pane->pictureSerial();
    if (layout && view->playerView->shownPicture() == serial) {
      result = RecordPaneDraw::Unchanged;
    } else if (layout) {
      uint8_t *out = tick.displayData;
      std::memcpy(out, pane->pucDataY(), static_cast<size_t>(layout->ySize));
      std::memcpy(out + layout->ySize, pane->pucDataU(), static_cast<size_t>(layout->uSize));
      std::memcpy(out + layout->ySize + layout->uSize, pane->pucDataV(),
                  static_cast<size_t>(layout->vSize));
      // A picture the view refused (hidden, or changing its model) is
      // offered again on the next tick.
      const bool shown = view->playerView->displayPicture(
          out, static_cast<size_t>(layout->frameSize()), w, h, pane->isFishEyeBowl.load(),
          zqPaneSampleAspect(w, h, recordPaneIsHnvr(pane)));
      if (shown) view->playerView->setShownPicture(serial);
      result = RecordPaneDraw::Drawn;
    } else {
      result = RecordPaneDraw::Misfit;
    }
  }
  // Only a picture copied by this tick is in the buffer for a thumbnail.
  if (tick.thumbnail && result == RecordPaneDraw::Drawn)
    tick.thumbnail(tick.displayData, pane, static_cast<int32_t>(w), static_cast<int32_t>(h));
  if (tick.pictureReached) tick.pictureReached();
  lock.unlock();

  const auto channel = pane->channelInfo;
  const std::optional<bool> coverShown =
      zq_playback::zqRecordLoadingCoverShown(w, h, channel && channel->isSetProgressSucceed(),
                                             tick.fishEyeMode, pane->hasFrameData.load());
  if (cover && coverShown) cover->setVisible(*coverShown);
  return result;
}

void updatePlayerViewWithRecord(const Pane &pane, ZQLiveCollectionViewCell *view,
                                bool isFullScreenModel) {
  if (!pane || !view) return;
  int64_t w = 0, h = 0;
  {
    std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    w = pane->picWith;
    h = pane->picHeight;
  }
  recordPanePlace(view, w, h, recordPaneIsHnvr(pane), isFullScreenModel);
}

}  // namespace zq_playback_screens
