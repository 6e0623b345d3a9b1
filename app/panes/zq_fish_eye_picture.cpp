/*
 * Turns decoded pictures into the pane's Y, U and V planes, either whole or as the square around
 * the fisheye circle. The caller holds the pane's lock, writes the picture's own size into the
 * pane, then calls adjustFishEyeBowlModel and fishEyeBowlModel with the same switch string; the
 * first copies for any value but "true", the second for "true" alone. The bowl path asks for the
 * circle when the pane's size differs from the one its parameters were made for, drops that
 * picture and the next, and then crops. fishEyeDataCount carries those drops from picture to
 * picture.
 */
#include "app/panes/zq_fish_eye_picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "app/files/zq_hard_decode_util.h"
#include "platform/foundation/logger.h"

namespace {

constexpr int32_t kFishEyeHardwarePicture = 2;
constexpr int64_t kFishEyeScale = 10000;  // the SDK's ten-thousandths
// Limited-range black: luma 16 with both chroma planes at the neutral 128. Zeros in all three
// planes would show as green.
constexpr uint8_t kFishEyeBlackY = 16, kFishEyeBlackUV = 128;

// Shared by the whole process and atomic, so it can be swapped while a picture thread loads it.
// Null selects the SDK's own call at the moment of each request.
std::atomic<ZQFishEyePicture::FishEyeParamCall> g_fishEyeParamCall{nullptr};

// Saturates instead of wrapping, so a huge circle keeps its sign and still fails the width check
// rather than turning into a small number that passes.
int32_t fishEyeClamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Works for negative rows too: -3 % 2 is -1, so -3 becomes -2, while 51 becomes 52. One chroma row
// serves two luma rows, so chroma has to start on an even one.
int64_t fishEyeRoundUpEven(int64_t v) { return v % 2 != 0 ? v + 1 : v; }

// The pane the operations work on; a playback pane has a new picture first.
ZQPanePicture *fishEyePaneOf(ZQPanePicture *liveCell, ZQPanePicture *recordCell) {
  if (liveCell) return liveCell;
  if (recordCell) recordCell->hasFrameData.store(true);
  return recordCell;
}

// A dropped picture: nothing of it is drawn, and no size of it is kept.
void fishEyeDrop(ZQPanePicture &pane) {
  pane.hasFrameData.store(false);
  pane.picWith = 0;
  pane.picHeight = 0;
}

// `len` destination bytes from a source row whose byte `sx` goes to the
// first of them; what lies left or right of the source's `srcWidth` bytes
// is black.
void fishEyeCopyClipped(uint8_t *dst, int64_t len, const uint8_t *srcRow, int64_t sx,
                        int64_t srcWidth, uint8_t black) {
  // d0 and d1 bound the part the source covers, and the clamps keep 0 <= d0 <= d1 <= len even when
  // nothing overlaps. With sx -615, len 1648 and srcWidth 2048 they are 615 and 1648: 615 black
  // bytes, then 1033 copied from source byte 0.
  const int64_t d0 = std::clamp<int64_t>(-sx, 0, len);
  const int64_t d1 = std::clamp<int64_t>(srcWidth - sx, d0, len);
  if (d0 > 0) std::memset(dst, black, static_cast<size_t>(d0));
  if (d1 > d0) std::memcpy(dst + d0, srcRow + sx + d0, static_cast<size_t>(d1 - d0));
  if (len > d1) std::memset(dst + d1, black, static_cast<size_t>(len - d1));
}

struct FishEyeSource {
  const uint8_t *y, *u, *v;
  int64_t lineY, lineU, lineV, width, height;
};

FishEyeSource fishEyeSourceOf(const tagTALVEXPictureDataV30 &d) {
  return {d.pucData[0],    d.pucData[1],    d.pucData[2], d.dwLineSize[0],
          d.dwLineSize[1], d.dwLineSize[2], d.dwPicWidth, d.dwPicHeight};
}

ZQStridedPicture fishEyeStridedOf(const tagTALVEXPictureDataV30 &d) {
  return ZQStridedPicture::of(d.dwPicWidth, d.dwPicHeight, d.pucData, d.dwLineSize);
}

void fishEyeFlatCopy(const FishEyeSource &s, ZQPanePicture &pane) {
  const int64_t w = s.width, h = s.height;
  uint8_t *y = pane.pucDataY(), *u = pane.pucDataU(), *v = pane.pucDataV();
  pane.pictureChanged();
  for (int64_t i = 0; i < h; ++i) std::memcpy(y + i * w, s.y + i * s.lineY, static_cast<size_t>(w));
  // A single row has no chroma row to copy, and pictureFits lets such a picture through without U
  // and V planes.
  if (h <= 1) return;
  // Chroma rows of w/2 bytes, packed: what the renderer and the thumbnails
  // read. At (j * w) / 2 an odd width would shear the colours row by row.
  for (int64_t j = 0; j < h / 2; ++j) {
    std::memcpy(u + j * (w / 2), s.u + j * s.lineU, static_cast<size_t>(w / 2));
    std::memcpy(v + j * (w / 2), s.v + j * s.lineV, static_cast<size_t>(w / 2));
  }
}

// The circle lies inside the picture: the square's rows from the picture's
// rows y0.., black where the square reaches past the picture.
void fishEyeCropFull(const FishEyeSource &s, const tagFishEyeBowlParam &c, ZQPanePicture &pane) {
  const int64_t side = c.width, half = side / 2;
  // Widened before subtracting, since the 32-bit fields may sit at their limits. Centre 1280 with
  // radius 960 starts the copy at column 320.
  const int64_t x0 = int64_t{c.centerX} - c.radius, y0 = int64_t{c.centerY} - c.radius;
  uint8_t *y = pane.pucDataY(), *u = pane.pucDataU(), *v = pane.pucDataV();
  pane.pictureChanged();
  for (int64_t i = 0; i < side; ++i) {
    const int64_t row = y0 + i;
    uint8_t *dst = y + i * side;
    // Even a circle inside the picture can give rows past its end, because the side is rounded up
    // to 16: radius 1001 in a picture of 2002 rows gives 2016 rows, the last 14 of them black.
    if (row < 0 || row >= s.height)
      std::memset(dst, kFishEyeBlackY, static_cast<size_t>(side));
    else
      fishEyeCopyClipped(dst, side, s.y + s.lineY * row, x0, s.width, kFishEyeBlackY);
  }
  const int64_t firstEven = fishEyeRoundUpEven(y0);
  for (int64_t i = 0; i < side; i += 2) {
    const int64_t chromaRow = (firstEven + i) / 2;
    // i is even and side a multiple of 16, so (i * side) / 4 is exactly chroma row i / 2 times
    // half bytes, with no remainder lost.
    uint8_t *du = u + (i * side) / 4, *dv = v + (i * side) / 4;
    if (firstEven + i < 0 || chromaRow >= s.height / 2) {
      std::memset(du, kFishEyeBlackUV, static_cast<size_t>(half));
      std::memset(dv, kFishEyeBlackUV, static_cast<size_t>(half));
      continue;
    }
    fishEyeCopyClipped(du, half, s.u + s.lineU * chromaRow, x0 / 2, s.width / 2, kFishEyeBlackUV);
    fishEyeCopyClipped(dv, half, s.v + s.lineV * chromaRow, x0 / 2, s.width / 2, kFishEyeBlackUV);
  }
}

// The circle reaches past the picture: the picture's rows centred in the
// square (made black when the parameters were computed); rows that would
// land outside the square are left out.
void fishEyeCropPartial(const FishEyeSource &s, const tagFishEyeBowlParam &c, ZQPanePicture &pane) {
  const int64_t side = c.width, half = side / 2, h = s.height;
  if (h < 1) return;
  const int64_t x0 = int64_t{c.centerX} - c.radius;
  // Rows are centred by the picture's height; centerY plays no part. Radius 819 with 1536 rows
  // puts the first at 51. Radius 600 with 3000 rows gives -900, so the first 900 source rows are
  // skipped.
  const int64_t top = c.radius - h / 2, topEven = fishEyeRoundUpEven(top);
  uint8_t *y = pane.pucDataY(), *u = pane.pucDataU(), *v = pane.pucDataV();
  pane.pictureChanged();
  for (int64_t i = 0; i < h; ++i) {
    const int64_t row = top + i;
    if (row < 0 || row >= side) continue;
    fishEyeCopyClipped(y + side * row, side, s.y + s.lineY * i, x0, s.width, kFishEyeBlackY);
  }
  // The second condition keeps an odd height from reading a chroma row that does not exist: with h
  // 361 the last i is 358, chroma row 179 of 180.
  for (int64_t i = 0; i < h && i / 2 < h / 2; i += 2) {
    const int64_t chromaRow = (topEven + i) / 2;
    if (topEven + i < 0 || chromaRow >= half) continue;
    const int64_t at = (side * (topEven + i)) / 4;
    fishEyeCopyClipped(u + at, half, s.u + (s.lineU * i) / 2, x0 / 2, s.width / 2, kFishEyeBlackUV);
    fishEyeCopyClipped(v + at, half, s.v + (s.lineV * i) / 2, x0 / 2, s.width / 2, kFishEyeBlackUV);
  }
}

}  // namespace

void *ZQFishEyePicture::livePlayHandle(const ZQChannelInfoBean &channel) {
  auto preview = channel.previewInfoBean();
  return preview->streamHandle2() ? preview->streamHandle2() : preview->streamHandle1();
}

void *ZQFishEyePicture::recordPlayHandle(const ZQChannelInfoBean &channel) {
  auto preview = channel.previewInfoBean();
  return preview->recordStreamHandleVMS() ? preview->recordStreamHandleVMS()
                                          : preview->recordStreamHandleSDK3();
}

bool ZQFishEyePicture::pictureFits(const tagTALVEXPictureDataV30 &data) {
  const int64_t w = data.dwPicWidth, h = data.dwPicHeight;
  if (w <= 0 || h <= 0 || w * h > static_cast<int64_t>(ZQPanePicture::kPlaneYBytes)) return false;
  if (data.dwPicType == kFishEyeHardwarePicture) return data.lpPixelBuffer != nullptr;
  // A negative line size fails here as well, since w is at least 1 by now. The copies rely on this
  // check and do not test the pointers again.
  if (!data.pucData[0] || data.dwLineSize[0] < w) return false;
  if (h == 1) return true;
  return data.pucData[1] && data.pucData[2] && data.dwLineSize[1] >= w / 2 &&
         data.dwLineSize[2] >= w / 2;
}

bool ZQFishEyePicture::adjustFishEyeBowlModel(const std::string &bowlModel,
                                              const tagTALVEXPictureDataV30 &data,
                                              ZQPanePicture *liveCell, ZQPanePicture *recordCell,
                                              bool mayScale) {
  if (bowlModel == "true") return true;
  ZQPanePicture *pane = fishEyePaneOf(liveCell, recordCell);
  if (!pane) return false;
  // Each picture moves the counter one step towards 0 and is hidden for it: 2 hides two pictures,
  // -1 hides one. A hidden picture is still copied below.
  if (pane->fishEyeDataCount.load() > 0) {
    pane->fishEyeDataCount.fetch_sub(1);
    pane->hasFrameData.store(false);
  }
  if (pane->fishEyeDataCount.load() < 0) {
    pane->fishEyeDataCount.fetch_add(1);
    pane->hasFrameData.store(false);
  }
  pane->isFishEyeBowl.store(false);
  if (!pictureFits(data)) {
    fishEyeDrop(*pane);
    return false;
  }
  if (data.dwPicType == kFishEyeHardwarePicture) {
    pane->dwDataType.store(kFishEyeHardwarePicture);
    // Held until the drawing side has converted the copy; a busy token
    // drops the picture.
    if (pane->hardLock.tryLock())
      ZQHardDecodeUtil::copyOldPstPictureDataToLiveCellPstPictureData(
          static_cast<VtPixelBuffer *>(data.lpPixelBuffer), liveCell, recordCell, data.dwPicType);
    return false;
  }
  // Only a live pane is offered the scaled path; when storeScaled returns false the full planes
  // are filled as usual.
  if (mayScale && pane == liveCell && liveCell->storeScaled(fishEyeStridedOf(data))) return false;
  fishEyeFlatCopy(fishEyeSourceOf(data), *pane);
  return false;
}

bool ZQFishEyePicture::fishEyeBowlModel(const std::string &bowlModel, ZQPanePicture *liveCell,
                                        ZQPanePicture *recordCell,
                                        const tagTALVEXPictureDataV30 &data, void *playHandle) {
  if (bowlModel != "true") return false;
  if (!pictureFits(data)) {
    if (ZQPanePicture *target = liveCell ? liveCell : recordCell) fishEyeDrop(*target);
    return false;
  }
  // Hardware-decoded pictures are never drawn on the bowl.
  if (data.dwPicType == kFishEyeHardwarePicture) return false;
  ZQPanePicture *pane = fishEyePaneOf(liveCell, recordCell);
  if (!pane) return false;
  pane->isFishEyeBowl.store(true);
  // picWith has to be the decoded picture's width here. The crop below overwrites it with the
  // square's side, so a caller that did not set it again would have the circle asked for anew and
  // computed from the wrong width.
  if (pane->fisheyeBowlParam.pictureWidth != pane->picWith ||
      pane->fisheyeBowlParam.pictureHeigth != pane->picHeight) {
    // The count of 2 covers this picture too: the check below takes it to 1, the next picture
    // takes it to 0, and the third is drawn.
    pane->fishEyeDataCount.store(2);
    pane->hasFrameData.store(false);
    const bool got = getFishEyeParamWithHandle(playHandle, *pane);
    APP_LOG_INFO("[FishEye]getFishEyeParamWithHandle:%d", got ? 1 : 0);
    // A failed request has zeroed the parameters, so the sizes still differ and the next picture
    // asks again.
    if (!got) return false;
  }
  if (pane->fishEyeDataCount.load() >= 1) {
    pane->fishEyeDataCount.fetch_sub(1);
    pane->hasFrameData.store(false);
    return false;
  }
  const tagFishEyeBowlParam c = pane->fisheyeBowlParam;
  // The parameters keep their picture size, so further pictures of that size are refused here
  // without another request.
  if (c.width <= 0 || c.width > kMaxBowlWidth) {
    APP_LOG_ERROR("[FishEye]bowl width %d refused", c.width);
    fishEyeDrop(*pane);
    return false;
  }
  // The rows are packed at the square's width, so whoever reads the planes needs this size and not
  // the decoded one.
  pane->picWith = c.width;
  pane->picHeight = c.width;
  if (c.bFullFlag)
    fishEyeCropFull(fishEyeSourceOf(data), c, *pane);
  else
    fishEyeCropPartial(fishEyeSourceOf(data), c, *pane);
  return true;
}

bool ZQFishEyePicture::getFishEyeParamWithHandle(void *playHandle, ZQPanePicture &cell) {
  FishEyeParamCall call = g_fishEyeParamCall.load();
  if (!call) call = &TALVEX_GetFishEyeParam;
  tagTALVEXPointInfo centre{0, 0};
  uint32_t radius = 0;
  if (!call(playHandle, &centre, &radius, nullptr)) {
    cell.fisheyeBowlParam = tagFishEyeBowlParam{};
    APP_LOG_ERROR("[FishEye]TALVEX_GetFishEyeParam failed:%d", TALVEX_GetLastError());
    return false;
  }
  const int64_t W = cell.picWith, H = cell.picHeight;
  const int64_t cx = int64_t{centre.dwX} * W / kFishEyeScale;
  const int64_t cy = int64_t{centre.dwY} * H / kFishEyeScale;
  // The radius is a share of the width even when the height is smaller: 4000 of 2048 gives 819.
  // The diameter 1638 is then rounded up to the next multiple of 16, 1648.
  const int64_t r = int64_t{radius} * W / kFishEyeScale;
  const int64_t side = (2 * r + 15) / 16 * 16;
  tagFishEyeBowlParam p;
  p.centerX = fishEyeClamp32(cx);
  p.centerY = fishEyeClamp32(cy);
  p.radius = fishEyeClamp32(r);
  p.width = fishEyeClamp32(side);
  // Judged on the circle, not on the rounded square; a circle that just touches an edge counts as
  // inside.
  p.bFullFlag = cx >= r && cy >= r && W - cx >= r && H - cy >= r;
  p.pictureWidth = cell.picWith;
  p.pictureHeigth = cell.picHeight;
  // Done once here because fishEyeCropPartial writes only the rows the picture covers and leaves
  // the bands above and below as they are.
  if (!p.bFullFlag) {
    std::memset(cell.pucDataY(), kFishEyeBlackY, ZQPanePicture::kPlaneYBytes);
    std::memset(cell.pucDataU(), kFishEyeBlackUV, ZQPanePicture::kPlaneUVBytes);
    std::memset(cell.pucDataV(), kFishEyeBlackUV, ZQPanePicture::kPlaneUVBytes);
    cell.pictureChanged();
    APP_LOG_INFO("[FishEye]circle beyond the picture, planes made black");
  }
  cell.fisheyeBowlParam = p;
  APP_LOG_INFO("[FishEye]param centerX:%d centerY:%d radius:%d width:%d full:%d", p.centerX,
               p.centerY, p.radius, p.width, p.bFullFlag ? 1 : 0);
  return true;
}

void ZQFishEyePicture::resetPictureWidthAndHeight(ZQPanePicture *cell) {
  if (!cell) {
    APP_LOG_INFO("[FishEye]resetPictureWidthAndHeight without a pane");
    return;
  }
  // The callbacks read the parameters under the pane's lock (they only
  // try it), so this short wait on the main thread never blocks them.
  std::lock_guard<std::mutex> hold(cell->lock);
  // Zero never equals the size of a picture that fits, so the sizes differ at the next bowl
  // picture. The circle itself is left in place.
  cell->fisheyeBowlParam.pictureWidth = 0;
  cell->fisheyeBowlParam.pictureHeigth = 0;
}

void ZQFishEyePicture::setFishEyeParamCallForTests(FishEyeParamCall call) {
  g_fishEyeParamCall.store(call);
}
