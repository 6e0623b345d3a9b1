#pragma once
// The recordings screen's grid and render tests: the screen on the tests'
// recording model in a key window of a phone's or a tablet's shape, shown,
// the grid's cells made and what showing asked of the model forgotten;
// channels bound to panes and pictures put into them as the model and the
// stream callbacks leave them.

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <vector>

#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/screen_metrics.h"

namespace recordings_grid_test {

using Pane = zq_playback::ZQPlaybackModel::Pane;
using Panes = zq_playback::ZQPlaybackModel::Panes;

// Screens of the three shapes the layouts know, in points and in their
// mode's pixels.
struct Shape {
  const char *name;
  QSize points;
  QSize pixels;
};
inline const Shape kPlain{"plain", {375, 667}, {750, 1334}};
inline const Shape kNotched{"notched", {390, 844}, {1170, 2532}};
inline const Shape kTablet{"tablet", {1024, 1366}, {2048, 2732}};

class RecordingsGridTest : public recordings_view_test::RecordingsViewTest {
 protected:
  // The screen on a screen of `shape`, turned to landscape when `land`.
  ZQRecordingsViewController &screenOn(const Shape &shape, bool land = false) {
    platform::ui::ScreenMetrics::setModePixelSize(shape.pixels);
    const QSize size = land ? shape.points.transposed() : shape.points;
    ZQRecordingsViewController &screen = makeScreen(size);
    window_->show();
    QCoreApplication::processEvents();
    screen.views.collectionView()->reloadData();
    model_->clearCalls();
    return screen;
  }

  // `count` panes from the first hold a channel each, "CH 1" …
  void bindPanes(int count) {
    const recordings_view_test::Channels channels = lanChannels(count);
    const Panes panes = model_->getRecordCellList();
    for (int i = 0; i < count; ++i) {
      panes[i]->channelInfo = channels[i];
      panes[i]->cellStatus = 1;
    }
    if (screen_) screen_->views.collectionView()->reloadData();
  }

  // A picture of `w` x `h` in the pane, Y rising by the row, as a
  // decoder leaves it.
  static void givePicture(const Pane &pane, int w, int h) {
    std::lock_guard<std::mutex> hold(pane->lock);
    pane->picWith = w;
    pane->picHeight = h;
    const int64_t luma = static_cast<int64_t>(w) * h;
    if (w > 0 && h > 0 && luma <= static_cast<int64_t>(ZQPanePicture::kPlaneYBytes)) {
      for (int row = 0; row < h; ++row) std::memset(pane->pucDataY() + row * w, row % 256, w);
      std::memset(pane->pucDataU(), 100, static_cast<size_t>(luma / 4));
      std::memset(pane->pucDataV(), 150, static_cast<size_t>(luma / 4));
    }
    pane->pictureChanged();
    pane->hasVideoData = true;
  }

  ZQLivePaneGrid &grid() { return *screen_->views.collectionView(); }
  ZQLiveCollectionViewCell *view(int64_t item) { return grid().cellForItem(item); }
  Pane pane(int64_t item) { return model_->getRecordCellList()[static_cast<size_t>(item)]; }
  // Lets the global queue's work end.
  static void settle() { platform::DispatchQueue::global()->waitUntilEmpty(); }
  // Lets both queues' work end, also what each hands the other.
  static void settleBoth() {
    for (int i = 0; i < 3; ++i) {
      settle();
      platform::mainQueue()->drain();
    }
  }
};

}  // namespace recordings_grid_test
