#pragma once
// The live screen's two picture buffers: the drawing's, which every pane's
// picture is scaled through, and the snapshot's. The settings store keeps
// them for the life of the app; each screen borrows them when it loads and
// clears them, so no picture of the last screen shows in the first frame
// of this one. Clearing gives their pages back: they cost only what the
// pictures drawn or taken since wrote (ZQScratchBytes). Main thread only.

#include <cstdint>

#include "app/live/screens/zq_live_panel_commands.h"

class ZQAppStorage;

class ZQLivePictureBuffersPanel : public ZQLivePictureBuffersCommands {
 public:
  explicit ZQLivePictureBuffersPanel(ZQAppStorage &store);

  // Makes the store's buffers if it has none of the right size, points at
  // them and clears them.
  void borrow();

  // Null before the first borrow().
  uint8_t *displayData = nullptr;
  uint8_t *snapPlayData = nullptr;
  // The two as the drawing and the capture read them.
  uint8_t *pictureBuffer() override { return displayData; }
  uint8_t *snapshotBuffer() override { return snapPlayData; }

 private:
  ZQAppStorage &store_;
};
