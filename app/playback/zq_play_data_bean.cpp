#include "app/playback/zq_play_data_bean.h"

ZQPlayDataBean::ZQPlayDataBean() : pictureData_(new uint8_t[kPictureBytes]) {
  std::lock_guard<std::mutex> guard(lock);
  pucDataY();
  pucDataU();
  pucDataV();
}

ZQPlayDataBean::~ZQPlayDataBean() { freeYUVBuff(); }

void ZQPlayDataBean::freeYUVBuff() {
  std::lock_guard<std::mutex> guard(lock);
  // The record borrows a hardware picture for the length of one copy and
  // never owns it: the pane picture's release must not reach it.
  pixelBufferRef.store(nullptr);
  freeYUVBuffHoldingLock();
  pictureData_.reset();
}

uint8_t *ZQPlayDataBean::pucPictureData() { return pictureData_.get(); }
