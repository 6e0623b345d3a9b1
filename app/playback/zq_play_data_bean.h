#pragma once
// One picture target with its own planes and lock, and the bookkeeping of
// one time segment: the segment overview keeps one per segment (the engine
// puts one picture of the segment in it and writes it to a file), and the
// local MP4 player keeps the file's latest picture in one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"

// The planes, their lock, the picture size and the borrowed pixel buffer
// are the pane picture's (the hardware copy fills any pane picture). The
// record makes all four buffers when it is made, so that a writer never
// allocates on a decoder thread, and frees them when it goes.
class ZQPlayDataBean : public ZQPanePicture {
 public:
  static constexpr std::size_t kPictureBytes = 0x1200000;  // 18,874,368

  ZQPlayDataBean();
  ~ZQPlayDataBean() override;

  // Under `lock` (waiting for it): frees the planes and `pucPictureData`;
  // a second call finds nothing left. A pixel buffer still named in
  // `pixelBufferRef` is the decoder's, only forgotten.
  void freeYUVBuff();
  // Y, U and V one after the other, for snapshots; null once freed.
  uint8_t *pucPictureData();

  std::atomic<bool> hasVideoData{false};
  std::string sectionPictureFile;  // empty: none written
  int32_t lastErrorCode = 0;
  int32_t lastSectionErrorCode = 0;  // -1: the segment has no recordings
  QMTKSaveMutableArray<ZQFindData> videoRecordList;
  // Pairs (start offset, width) of the segment's recordings, as the record
  // strip draws them.
  std::vector<double> offsetRecordList;
  // Set by the segment pass's thread, read by the player's picture thread
  // as the pictures come.
  std::atomic<bool> hasGetProgressSuccess{false};
  std::atomic<bool> hasCopyYUV{false};
  bool isEnadble = false;
  tagVEXTALTime sectionStartTime{};
  tagVEXTALTime sectionEndTime{};
  int32_t sectionFrameCount = 0;
  int32_t gradutionState = 30;

 private:
  std::unique_ptr<uint8_t[]> pictureData_;
};
