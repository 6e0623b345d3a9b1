#pragma once
// The bridge between the hardware decoder's pictures (bi-planar 4:2:0 pixel
// buffers) and the panes, which draw from three I420 planes:
// - decode side: a copy of the decoder's buffer that the pane owns, stored
//   while the decode side holds the pane's `hardLock`;
// - drawing side: the waiting buffer copied into the pane's planes and let
//   go, and the hand-over token given back;
// - the channel thumbnails and the thumbnail of an H.265 recording, written
//   by the snapshot JPEG writer.
// The panes here are the live pane, the playback pane and the play-data
// record of the file player, all built on `ZQPanePicture`; a play-data
// record borrows the decoder's buffer and never owns it.

#include <cstdint>
#include <memory>
#include <string>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_channel_info_bean.h"

class ZQHardDecodeUtil {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // Decode side, under the pane's `hardLock`: a new buffer of the source's
  // size and format, copied row by row with both buffers' row lengths, kept
  // as `pixelBufferRef` of each pane given (a buffer still there is let go);
  // none when it cannot be made. `type` is not read.
  static void copyOldPstPictureDataToLiveCellPstPictureData(VtPixelBuffer *source,
                                                            ZQPanePicture *liveCell,
                                                            ZQPanePicture *recordCell,
                                                            int32_t type);
  // Drawing side: YES when the pane's planes hold its current picture. A
  // pane whose picture is a waiting buffer (`dwDataType` 2) gets it copied
  // into the planes and released, and its `hardLock` back.
  static bool isCreateYUVDateWithLiveCell(ZQPanePicture *liveCell);
  static bool isCreateYUVDatewithRecordCell(ZQPanePicture *recordCell);
  // The buffer into the planes of the first record given (live pane,
  // playback pane, play-data record), `picWith` x `picHeight` of it; NO when
  // there is no buffer or plane, or the picture does not fit the buffer or
  // the planes. A pane (not a play-data record) lets its held buffer go.
  static bool dataTranstlant(VtPixelBuffer *buffer, ZQPanePicture *liveCell,
                             ZQPanePicture *recordCell, ZQPanePicture *playData);

  // A due channel thumbnail: "CameraThumb/<device id>/<channel index>.jpg"
  // in the documents folder, its path kept as the channel's `cameraThumFile`
  // (cleared when it fails), then "GetLiveChannelScreenShotEnd" on the main
  // queue; then a due H.265 recording thumbnail. The notice goes only with a
  // channel thumbnail: a snapshot waiting for one takes any such notice as
  // its end. Nothing at all unless cameraThumPictureWanted.
  static void cameraThumPictureData(const uint8_t *yuv420, const Channel &channel, int32_t width,
                                    int32_t height);
  // Whether cameraThumPictureData does anything with the channel's next
  // picture: a caller that must copy the picture for it asks first, so that
  // the pictures no thumbnail wants are not copied. An H.265 stream wants
  // one only while a recording's thumbnail is due.
  static bool cameraThumPictureWanted(const Channel &channel);
  // A due H.265 recording thumbnail alone: "ThumbH265/<H265ThumbStartTime>.jpg"
  // in the caches folder.
  static void cameraThumH265PictureData(const uint8_t *yuv420, const Channel &channel,
                                        int32_t width, int32_t height);
  // The JPEG writer's result (1 written, -1 not written, -2 not encodable).
  static int32_t cameraThumPictureData(const uint8_t *yuv420, const std::string &path,
                                       int32_t width, int32_t height);
};
