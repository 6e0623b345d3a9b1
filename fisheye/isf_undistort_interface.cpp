// Entry points of the dewarp engine: creation, the per-frame work step,
// destruction and the version.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fisheye/ud.h"

namespace {

const char *const kFile = "isf_undistort_interface";
const char kVersion[] = "DSPRV500R035B01D008";

// The copy of `rows` rows of `rowBytes` from src (row 0 = picture row 0) to dst
// so that picture row p lands on dst row p + offset; rows that fall outside
// either side are skipped. The circle comes from the camera, so the offset
// may put part of the picture outside the band.
UD_COPY_S rows_clipped(uint8_t *dst, int dstRows, const uint8_t *src, int srcRows, int offset,
                       size_t rowBytes) {
  int first = offset < 0 ? -offset : 0;
  int last = srcRows;
  if (last + offset > dstRows) last = dstRows - offset;
  if (last <= first) return UD_COPY_S{dst, src, 0};
  return UD_COPY_S{dst + static_cast<size_t>(first + offset) * rowBytes,
                   src + static_cast<size_t>(first) * rowBytes,
                   static_cast<size_t>(last - first) * rowBytes};
}

// Points the band at the picture's own rows when all of the circle's rows,
// luma and chroma, lie inside the picture: the band would then be a plain
// copy of them, and copying two or three planes of the picture every frame
// costs about as much as sampling the output. False when part of the band
// lies outside the picture, or for modes that show nothing, whose band stays
// the copy.
bool view_band(ISF_UD_PARAM_S *h, const ISF_UD_FRAME_S *frame) {
  int32_t W = 0, H = 0;
  uint32_t count = 0;
  UD_LAYOUT_WINDOW_S windows[9];
  if (!UD_layout(frame->mode, h->sizes, &W, &H, &count, windows)) return false;
  const int r = static_cast<int>(h->radius);
  const int cy = h->centerY;
  const int height = static_cast<int>(h->height);
  const int offset = r - cy;
  const int chromaOffset = h->circleInside == 1 ? -((cy - r) >> 1) : (offset >> 1);
  if (offset > 0 || height + offset < 2 * r) return false;
  if (chromaOffset > 0 || height / 2 + chromaOffset < r) return false;
  const size_t s = h->stride;
  const size_t half = s / 2;
  h->bandY = frame->y + static_cast<size_t>(-offset) * s;
  h->bandChroma = frame->chroma + static_cast<size_t>(-chromaOffset) * half;
  h->bandPlaneHeight = h->height;
  return true;
}

void copy_band(ISF_UD_PARAM_S *h, const ISF_UD_FRAME_S *frame) {
  h->bandY = h->bandCopyY;
  h->bandChroma = h->bandCopyChroma;
  h->bandPlaneHeight = 2 * h->radius;
  const int r = static_cast<int>(h->radius);
  const int cy = h->centerY;
  const int height = static_cast<int>(h->height);
  const size_t s = h->stride;
  const size_t half = s / 2;
  // Picture row p goes to band row p + (r - cy); chroma rows follow with the
  // shifted offset (arithmetic shift, as the rows of a 4:2:0 picture pair).
  const int offset = r - cy;
  const int chromaOffset = h->circleInside == 1 ? -((cy - r) >> 1) : (offset >> 1);
  const uint8_t *srcU = frame->chroma;
  const uint8_t *srcV = frame->chroma + half * (height / 2);
  uint8_t *bandU = h->bandChroma;
  uint8_t *bandV = h->bandChroma + half * r;
  const int chromaRows = height / 2;
  const UD_COPY_S blocks[3] = {
      rows_clipped(h->bandY, 2 * r, frame->y, height, offset, s),
      rows_clipped(bandU, r, srcU, chromaRows, chromaOffset, half),
      rows_clipped(bandV, r, srcV, chromaRows, chromaOffset, half),
  };
  UD_copy_blocks(blocks, 3);
}

std::atomic<ISF_LOG_FN> g_logFn{nullptr};

}  // namespace

void ISF_SetLogCallBack(ISF_LOG_FN fn) { g_logFn.store(fn); }

void UD_Log(const char *format, ...) {
  const ISF_LOG_FN fn = g_logFn.load();
  if (fn == nullptr) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  fn(text);
}

int ISF_UDGetVersion(char *buffer) {
  if (buffer == nullptr) return ISF_UD_BAD_PARAM;
  std::memcpy(buffer, kVersion, sizeof kVersion);
  return ISF_UD_OK;
}

int ISF_UDParamFree(ISF_UD_PARAM_S *h) {
  if (h == nullptr) return ISF_UD_BAD_PARAM;
  UD_free_view_cache(h);
  std::free(h->bandCopyY);
  std::free(h->bandCopyChroma);
  std::free(h->coverage);
  std::free(h->sizes);
  std::free(h->acosTable);
  if (h->ceilGrid != nullptr) {
    std::free(h->ceilGrid->mapX);
    std::free(h->ceilGrid->mapY);
    std::free(h->ceilGrid->rowScratch);
    std::free(h->ceilGrid);
  }
  if (h->wallGrid != nullptr) {
    std::free(h->wallGrid->gridX);
    std::free(h->wallGrid->gridY);
    std::free(h->wallGrid);
  }
  if (h->ptzSetup != nullptr) {
    std::free(h->ptzSetup->dirX);
    std::free(h->ptzSetup->dirY);
    std::free(h->ptzSetup->dirZ);
    std::free(h->ptzSetup->winTableX);
    std::free(h->ptzSetup->winTableY);
    std::free(h->ptzSetup);
  }
  std::free(h->outY);
  std::free(h->outChroma);
  if (h->overlay != nullptr) {
    std::free(h->overlay->outlineThin);
    std::free(h->overlay->outlineBold);
    std::free(h->overlay->outlineColour);
    std::free(h->overlay->outlineCount);
    std::free(h->overlay->outlineX);
    std::free(h->overlay->outlineY);
    std::free(h->overlay);
  }
  std::free(h);
  return ISF_UD_OK;
}

int ISF_Undistort_InterfaceInit(const ISF_UD_INIT_PARAM_S *param, ISF_UD_PARAM_S **handle) {
  if (param == nullptr || handle == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int32_t width = static_cast<uint16_t>(param->width);
  const int32_t height = static_cast<uint16_t>(param->height);
  const int32_t stride = static_cast<uint16_t>(param->stride);
  const int32_t cx = param->centerX * width / 10000;
  const int32_t cy = param->centerY * height / 10000;
  const int32_t radius = param->radius;
  if (width == 0 || height == 0 || stride == 0 || radius == 0 || radius > 1500) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  // The circle comes from the camera: a negative radius, a centre outside the
  // picture or rows wider than the stride would make the band copy and the
  // samples reach outside their buffers.
  if (radius < 0 || cx >= width || cy >= height || width > stride) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const uint32_t circleInside =
      (cx >= radius && width - cx >= radius && cy >= radius && height - cy >= radius) ? 1 : 0;

  const size_t r = static_cast<size_t>(radius);
  auto *bandY = static_cast<uint8_t *>(std::malloc(stride * 2 * r));
  auto *bandChroma = static_cast<uint8_t *>(std::malloc(stride * r));
  auto *coverage = static_cast<uint8_t *>(std::malloc(UD_coverage_bytes(radius)));
  auto *h = static_cast<ISF_UD_PARAM_S *>(std::calloc(1, sizeof(ISF_UD_PARAM_S)));
  auto *sizes = static_cast<UD_MODE_SIZE_S *>(std::calloc(1, sizeof(UD_MODE_SIZE_S)));
  auto *acos = static_cast<float *>(std::calloc(UD_ACOS_ENTRIES, sizeof(float)));
  auto *ptz = static_cast<UD_PTZ_SETUP_S *>(std::calloc(1, sizeof(UD_PTZ_SETUP_S)));
  auto *wall = static_cast<UD_WALL_GRID_S *>(std::calloc(1, sizeof(UD_WALL_GRID_S)));
  auto *ceil = static_cast<UD_CEIL_GRID_S *>(std::calloc(1, sizeof(UD_CEIL_GRID_S)));
  auto *overlay = static_cast<UD_OVERLAY_S *>(std::calloc(1, sizeof(UD_OVERLAY_S)));
  auto *outY = static_cast<uint8_t *>(std::malloc(UD_OUT_Y_BYTES));
  auto *outChroma = static_cast<uint8_t *>(std::malloc(UD_OUT_CHROMA_BYTES));
  if (!bandY || !bandChroma || !coverage || !h || !sizes || !acos || !ptz || !wall || !ceil ||
      !overlay || !outY || !outChroma) {
    std::free(bandY);
    std::free(bandChroma);
    std::free(coverage);
    std::free(h);
    std::free(sizes);
    std::free(acos);
    std::free(ptz);
    std::free(wall);
    std::free(ceil);
    std::free(overlay);
    std::free(outY);
    std::free(outChroma);
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  std::memset(bandY, 0, stride * 2 * r);
  std::memset(bandChroma, 128, stride * r);
  std::memset(coverage, 10, UD_coverage_bytes(radius));
  std::memset(outY, 0, UD_OUT_Y_BYTES);
  std::memset(outChroma, 128, UD_OUT_CHROMA_BYTES);
  h->bandY = h->bandCopyY = bandY;
  h->bandChroma = h->bandCopyChroma = bandChroma;
  h->bandPlaneHeight = 2 * static_cast<uint32_t>(radius);
  h->coverage = coverage;
  h->sizes = sizes;
  h->acosTable = acos;
  h->ptzSetup = ptz;
  h->wallGrid = wall;
  h->ceilGrid = ceil;
  h->overlay = overlay;
  h->outY = outY;
  h->outChroma = outChroma;
  h->radius = static_cast<uint32_t>(radius);
  h->focal = static_cast<uint32_t>(radius * 2.0 / UD_PI);
  h->panoWidth = 4 * static_cast<uint32_t>(radius);
  h->circleInside = circleInside;
  h->centerX = cx;
  h->centerY = cy;
  h->width = static_cast<uint32_t>(width);
  h->height = static_cast<uint32_t>(height);
  h->stride = static_cast<uint32_t>(stride);

  int rc = UD_init_mode_sizes(param, sizes);
  if (rc == 0) rc = UD_init_acos_table(acos, UD_ACOS_ENTRIES);
  if (rc == 0) rc = UD_init_ptz_setup(ptz, h->radius, sizes);
  if (rc == 0) rc = UD_init_wall_grid(wall, h->radius);
  if (rc == 0) rc = UD_init_ceil_grid(ceil, h->radius);
  if (rc == 0) rc = UD_init_overlay(overlay);
  if (rc != 0) {
    UD_LOC(kFile);
    ISF_UDParamFree(h);
    return ISF_UD_STEP_FAILED;
  }
  h->queryCallback = param->queryCallback;
  h->userParam = param->userParam;
  *handle = h;
  return ISF_UD_OK;
}

int ISF_Undistort_InterfaceDestroy(ISF_UD_PARAM_S *handle) {
  if (handle == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  if (ISF_UDParamFree(handle) != 0) {
    UD_Log("ISF error: ISF_UDParamFree failed.");
    return ISF_UD_STEP_FAILED;
  }
  return ISF_UD_OK;
}

int ISF_Undistort_InterfaceWork(ISF_UD_PARAM_S *h, ISF_UD_FRAME_S *frame, ISF_UD_OUTPUT_S *output) {
  if (h == nullptr || frame == nullptr || output == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  if (h->ceilGrid == nullptr || h->wallGrid == nullptr || h->bandCopyY == nullptr ||
      h->bandCopyChroma == nullptr || h->outY == nullptr || h->outChroma == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  if (frame->y == nullptr || frame->chroma == nullptr || frame->width < 352 ||
      frame->height < 288 || frame->stride < 352) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  if (frame->width != h->width || frame->height != h->height || frame->stride != h->stride) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  output->y = h->outY;
  output->chroma = h->outChroma;
  if (UD_correct_work(output, frame->mode, h->sizes) != 0) {
    UD_Log("ISF error: UD_correct_work failed.");
    return ISF_UD_STEP_FAILED;
  }
  ISF_UD_WINDOW_S windows[9];
  std::memcpy(windows, output->windows, sizeof windows);
  if (UD_query_pointer(frame->pointX, frame->pointY, frame->installMode, output->windowCount,
                       windows, h) != 0) {
    UD_Log("ISF error: UD_correct_work failed.");
    return ISF_UD_STEP_FAILED;
  }
  if (!view_band(h, frame)) copy_band(h, frame);
  frame->y = h->bandY;
  frame->chroma = h->bandChroma;
  frame->height = 2 * h->radius;
  if (frame->installMode != h->lastInstallMode) {
    h->rebuild = 1;
    h->lastInstallMode = frame->installMode;
  }
  if (UD_build_mode_table(&frame->ptzCommand, h, frame->mode) != 0) {
    UD_Log("ISF error: UD_correct_work failed.");
    return ISF_UD_STEP_FAILED;
  }
  h->rebuild = 0;
  if (UD_fill_image(frame, output, h) != 0) {
    UD_Log("ISF error: UD_fill_image failed.");
    return ISF_UD_STEP_FAILED;
  }
  return ISF_UD_OK;
}
