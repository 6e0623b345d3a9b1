#include "app/live/screens/zq_live_picture_buffers_panel.h"

#include "app/foundation/zq_app_storage.h"

ZQLivePictureBuffersPanel::ZQLivePictureBuffersPanel(ZQAppStorage &store) : store_(store) {}

void ZQLivePictureBuffersPanel::borrow() {
  // The store makes both at once, so the one size tells of both.
  if (store_._snapPlayData.size() != ZQAppStorage::kSnapBufferBytes) store_.allocateSnapBuffers();
  displayData = store_._snapPlayData.data();
  snapPlayData = store_._snapDisplayData.data();
  store_._snapPlayData.zero();
  store_._snapDisplayData.zero();
}
