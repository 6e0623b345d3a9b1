#pragma once
// How a decoded picture of the TalVEX and platform paths gets into a pane:
// the flat copy of the whole picture (or, for a live pane whose CPU view
// asked, the picture scaled to its size), the fisheye circle cut into a square
// for the bowl, and the circle's geometry asked of the device SDK. The live
// picture callbacks and the record player call the two copies for every
// picture, holding the pane's `lock` (taken with a try); the fisheye view
// forwards its reset here.
//
// A pane is the live or the playback pane record, both built on
// `ZQPanePicture`: the live one when given, else the playback one. Every
// size is checked in 64 bits against the planes and the source before a
// byte is copied; a picture that does not fit is dropped.

#include <cstdint>
#include <string>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "sdk/api/talvex_media_api.h"

class ZQFishEyePicture {
 public:
  // The largest bowl square whose luma fits the Y plane (a multiple of 16).
  static constexpr int32_t kMaxBowlWidth = 3536;

  // The play handle of a live pane's channel: the platform's when open, else
  // the TalVEX one; of a playback pane's likewise.
  static void *livePlayHandle(const ZQChannelInfoBean &channel);
  static void *recordPlayHandle(const ZQChannelInfoBean &channel);

  // YES when the picture can be copied: a hardware picture with a buffer, or
  // planes whose line sizes hold its width; and its size fits the planes.
  static bool pictureFits(const tagTALVEXPictureDataV30 &data);

  // The flat copy: YES at once when the bowl switch is "true" (nothing
  // copied); else the picture into the planes (a hardware picture handed
  // over under `hardLock`), the drop counter applied, and NO. With
  // `mayScale` (nothing wants this picture's planes), a live pane whose
  // view asked for its pictures scaled keeps it only scaled instead
  // (`ZQPanePicture::storeScaled`).
  static bool adjustFishEyeBowlModel(const std::string &bowlModel,
                                     const tagTALVEXPictureDataV30 &data, ZQPanePicture *liveCell,
                                     ZQPanePicture *recordCell, bool mayScale = false);
  // The bowl crop: YES when the circle of the picture was written into the
  // planes as a square; NO when the switch is not "true", for a hardware
  // picture, while new parameters are made or the drop counter runs, and
  // for a square larger than the planes.
  static bool fishEyeBowlModel(const std::string &bowlModel, ZQPanePicture *liveCell,
                               ZQPanePicture *recordCell, const tagTALVEXPictureDataV30 &data,
                               void *playHandle);
  // The circle of the stream on `playHandle` for the pane's current
  // picture size, kept as its `fisheyeBowlParam`; all zero and NO when the
  // SDK cannot tell.
  static bool getFishEyeParamWithHandle(void *playHandle, ZQPanePicture &cell);
  // The next bowl picture of the pane computes new parameters; with no pane
  // only logged.
  static void resetPictureWidthAndHeight(ZQPanePicture *cell);

  // Tests: the SDK call that gives the circle (nullptr: TALVEX_GetFishEyeParam).
  using FishEyeParamCall = BOOL (*)(void *, tagTALVEXPointInfo *, uint32_t *, void *);
  static void setFishEyeParamCallForTests(FishEyeParamCall call);
};
