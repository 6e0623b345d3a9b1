#pragma once
// One playback pane drawn into its pane view: the routine the recordings
// screen's 48 Hz tick runs for every pane of its list (and the panes' CPU
// bench runs for its own). It never waits for the pane's lock: a decoder
// thread writing the planes makes it skip the pane until the next tick. The
// picture goes through the shared drawing buffer only when its size fits
// that buffer and the pane's planes; a size that does not is never drawn.
// A picture the pane's view already shows is not copied again: a paused or
// slow stream costs the tick nothing.
//
// Main thread only.

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace zq_playback_screens {

using Pane = std::shared_ptr<ZQRecordingViewDataBean>;

// What a tick knows of its screen.
struct RecordPaneTick {
  uint64_t panesPerPage = 4;
  bool landscape = false;
  bool fullScreen = false;
  bool fishEyeMode = false;
  QWidget *headFullScreenButton = nullptr;  // the head bar's; none for the bench
  uint8_t *displayData = nullptr;           // the shared drawing buffer
  size_t displayBytes = 0;
  // The screen's steps around the picture; each may be empty.
  std::function<void(ZQLiveCollectionViewCell *view, const Pane &pane)> errorLabel;
  std::function<void(const Pane &pane, ZQLiveCollectionViewCell *view)> updateFishEyeButton;
  // A due recording thumbnail from the buffer just filled.
  std::function<void(const uint8_t *yuv, const Pane &pane, int32_t width, int32_t height)>
      thumbnail;
  // Once per pane whose picture the tick reached ("imageNotification").
  std::function<void()> pictureReached;
};

enum class RecordPaneDraw {
  Busy,            // a decoder held the lock
  HardwareFailed,  // the hardware picture could not be turned into planes
  NoPicture,       // an empty pane, or no picture since its stream started
  NoView,          // the pane has no view in the grid
  Unsized,         // a picture without size: nothing drawn
  Misfit,          // larger than the buffer or the planes: nothing drawn
  Unchanged,       // the view already shows the pane's picture: nothing copied
  Drawn,
};

RecordPaneDraw renderRecordPane(const Pane &pane, ZQLiveCollectionViewCell *view,
                                const RecordPaneTick &tick);

// The pane's picture kept in its shape inside the view: the player view's
// edge insets. Nothing while the pane has no picture size.
void updatePlayerViewWithRecord(const Pane &pane, ZQLiveCollectionViewCell *view,
                                bool isFullScreenModel);

}  // namespace zq_playback_screens
