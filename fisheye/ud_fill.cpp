// Composes one output picture: clears it, fills every window of the mode's
// layout, then the pane that shows the windows' marks.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

#include "fisheye/ud.h"

namespace {

const char *const kFile = "UD";

struct Dispatch {
  const ISF_UD_FRAME_S *frame;
  const ISF_UD_OUTPUT_S *output;
  ISF_UD_PARAM_S *h;
  UD_IMAGE_S source;
  int32_t planeHeight;
  int32_t turned;
  int32_t cut;
  int32_t total;           // outline points of the windows filled so far
  UD_VIEW_CACHE_S *cache;  // plans of this view's panes; null to sample from the tables

  UD_SAMPLE_PLAN_S *plan(int p) const { return cache != nullptr ? &cache->panes[p] : nullptr; }

  UD_IMAGE_S pane(int32_t x0, int32_t y0, int32_t w, int32_t hgt) const {
    const int32_t stride = output->stride;
    UD_IMAGE_S p{};
    p.width = static_cast<uint16_t>(w);
    p.height = static_cast<uint16_t>(hgt);
    p.stride = static_cast<uint16_t>(stride);
    p.planeHeight = static_cast<uint16_t>(planeHeight);
    p.y = output->y + static_cast<size_t>(y0) * stride + x0;
    p.chroma = output->chroma + static_cast<size_t>(y0 / 2) * (stride / 2) + x0 / 2;
    return p;
  }

  UD_FILL_WINDOW_S window_record(int32_t id) const {
    UD_FILL_WINDOW_S w{};
    w.coverage = h->coverage;
    w.radius = static_cast<uint16_t>(h->radius);
    w.windowId = id;
    w.selected = 0;
    w.voiceAngle = frame->voiceAngle;
    return w;
  }

  UD_FILL_MAP_S circle_map(const int16_t *mx, const int16_t *my) const {
    UD_FILL_MAP_S m{};
    m.mapX = mx;
    m.mapY = my;
    m.centerX = static_cast<uint16_t>(h->centerX);
    m.centerY = static_cast<uint16_t>(h->radius);
    return m;
  }

  void fill_window(int k, const UD_LAYOUT_WINDOW_S &l, bool wall) {
    UD_OVERLAY_S *ov = h->overlay;
    UD_IMAGE_S dst = pane(l.col, l.row, l.width, l.height);
    UD_FILL_WINDOW_S w = window_record(k);
    if (h->queryWindow == static_cast<uint32_t>(k) || h->queryMark == static_cast<uint32_t>(k)) {
      w.selected = 1;
      ov->outlineBold[k] = 1;
    }
    UD_OUTLINE_S cursor{0, ov->outlineX + total, ov->outlineY + total, UD_OUTLINE_POINTS - total};
    const size_t entry = static_cast<size_t>(k) * l.width * l.height;
    const int16_t *tx = h->ptzSetup->winTableX + entry;
    const int16_t *ty = h->ptzSetup->winTableY + entry;
    if (!wall) {
      UD_FILL_MAP_S m = circle_map(tx, ty);
      UD_fill_window(&source, &dst, &m, turned, &w, &cursor, plan(k));
    } else {
      UD_FILL_MAP_S m = circle_map(h->wallGrid->gridX, h->wallGrid->gridY);
      UD_fill_grid_window(&source, &dst, tx, ty, &m, &w, &cursor, plan(k));
    }
    h->markPoint[k][0] = w.markX;
    h->markPoint[k][1] = w.markY;
    ov->outlineColour[k] = static_cast<uint16_t>(k);
    ov->outlineCount[k] = static_cast<uint16_t>(cursor.count);
    total += cursor.count;
  }

  UD_FILL_WINDOW_S pane_record(int p, int windows) {
    UD_FILL_WINDOW_S w = window_record(p);
    if (h->queryWindow == static_cast<uint32_t>(p)) {
      w.selected = 1;
      for (int i = 0; i < windows; ++i) h->overlay->outlineThin[i] = 1;
    }
    return w;
  }

  void copy_marks_for_boxes() {
    h->overlay->boxMode = 1;
    std::memcpy(h->overlay->markPoint, h->markPoint, sizeof h->markPoint);
  }

  void circle_pane(int p, const UD_LAYOUT_WINDOW_S &l, int windows, bool boxes) {
    UD_IMAGE_S dst = pane(l.col, l.row, l.width, l.height);
    UD_FILL_WINDOW_S w = pane_record(p, windows);
    if (boxes) copy_marks_for_boxes();
    const auto r = static_cast<int32_t>(h->radius);
    UD_fill_circle(&source, &dst, h->centerX, r, r, cut, &w, h->overlay, plan(p));
  }

  void ceil_pane(int p, const UD_LAYOUT_WINDOW_S &l, int windows, int32_t shift) {
    UD_IMAGE_S dst = pane(l.col, l.row, l.width, l.height);
    UD_FILL_WINDOW_S w = pane_record(p, windows);
    UD_FILL_MAP_S m = circle_map(h->ceilGrid->mapX, h->ceilGrid->mapY);
    m.columns = static_cast<int32_t>(4 * h->radius);
    m.rows = static_cast<int32_t>(h->focal);
    m.stride = static_cast<int32_t>(4 * h->radius);
    UD_fill_panorama(&source, &dst, &m, turned, 2, shift, &w, h->overlay, plan(p));
  }

  void wall_pane(int p, const UD_LAYOUT_WINDOW_S &l, int windows, bool boxes, bool selectable) {
    UD_IMAGE_S dst = pane(l.col, l.row, l.width, l.height);
    UD_FILL_WINDOW_S w = selectable ? pane_record(p, windows) : window_record(p);
    if (boxes) copy_marks_for_boxes();
    UD_FILL_MAP_S m = circle_map(h->wallGrid->gridX, h->wallGrid->gridY);
    m.columns = h->wallGrid->width;
    m.rows = h->wallGrid->height;
    m.stride = h->wallGrid->stride;
    UD_fill_panorama(&source, &dst, &m, turned, 3, 0, &w, h->overlay, plan(p));
  }
};

// The handle's plans for this frame: current ones when the tables have not
// changed since they were built for this mode (the caller then restores the
// coverage map they leave, as the fills do not mark it), else emptied ones
// that the fills build. Null when memory is short: the fills then read the
// tables.
UD_VIEW_CACHE_S *view_cache(ISF_UD_PARAM_S *h, uint32_t mode, int32_t turned, bool *current) {
  *current = false;
  if (h->viewCache == nullptr) h->viewCache = new (std::nothrow) UD_VIEW_CACHE_S;
  UD_VIEW_CACHE_S *c = h->viewCache;
  if (c == nullptr) return nullptr;
  const size_t coverageBytes = UD_coverage_bytes(h->radius);
  if (c->valid && c->generation == h->tableGeneration && c->mode == mode && c->turned == turned &&
      c->coverage.size() == coverageBytes) {
    *current = true;
    return c;
  }
  c->valid = false;
  ++c->builds;
  for (UD_SAMPLE_PLAN_S &p : c->panes) p.ready = false;
  c->generation = h->tableGeneration;
  c->mode = mode;
  c->turned = turned;
  return c;
}

// Clears what no planned pane of the layout writes: the gaps between panes
// and the panes that could not be planned. Planned panes write every byte of
// their rectangles, so clearing those first would only cost memory traffic.
void clear_unplanned(const ISF_UD_OUTPUT_S *output, int32_t W, int32_t H,
                     const UD_LAYOUT_WINDOW_S *lw, uint32_t count, const UD_VIEW_CACHE_S *c) {
  struct Run {
    int32_t first, end;
  };
  auto clearRows = [&](uint8_t *plane, int32_t rows, int32_t cols, uint8_t value, bool chroma) {
    Run runs[9];
    for (int32_t i = 0; i < rows; ++i) {
      int n = 0;
      for (uint32_t p = 0; p < count && p < 9; ++p) {
        const UD_SAMPLE_PLAN_S &plan = c->panes[p];
        if (!plan.ready || plan.width != lw[p].width || plan.height != lw[p].height) continue;
        const int32_t top = chroma ? lw[p].row / 2 : lw[p].row;
        const int32_t tall = chroma ? (lw[p].height + 1) / 2 : lw[p].height;
        if (i < top || i >= top + tall) continue;
        const int32_t left = chroma ? lw[p].col / 2 : lw[p].col;
        const int32_t wide = chroma ? (lw[p].width + 1) / 2 : lw[p].width;
        runs[n++] = Run{left, left + wide};
      }
      std::sort(runs, runs + n, [](const Run &a, const Run &b) { return a.first < b.first; });
      uint8_t *row = plane + static_cast<size_t>(i) * cols;
      int32_t at = 0;
      for (int k = 0; k < n && at < cols; ++k) {
        if (runs[k].first > at)
          std::memset(row + at, value, static_cast<size_t>(runs[k].first - at));
        at = std::max(at, runs[k].end);
      }
      if (at < cols) std::memset(row + at, value, static_cast<size_t>(cols - at));
    }
  };
  clearRows(output->y, H, W, 0, false);
  const int32_t CW = W / 2, CH = H / 2;
  clearRows(output->chroma, CH, CW, 128, true);
  clearRows(output->chroma + static_cast<size_t>(CW) * CH, CH, CW, 128, true);
}

// Keeps the coverage map a newly planned view left, for the frames that
// replay the view.
void keep_view(ISF_UD_PARAM_S *h, UD_VIEW_CACHE_S *c) {
  const size_t coverageBytes = UD_coverage_bytes(h->radius);
  try {
    c->coverage.assign(h->coverage, h->coverage + coverageBytes);
  } catch (...) {
    return;
  }
  c->valid = true;
  c->coverageHeld = true;
}

}  // namespace

void UD_free_view_cache(ISF_UD_PARAM_S *h) {
  delete h->viewCache;
  h->viewCache = nullptr;
}

int UD_fill_image(const ISF_UD_FRAME_S *frame, const ISF_UD_OUTPUT_S *output, ISF_UD_PARAM_S *h) {
  if (frame == nullptr || output == nullptr || h == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  if (frame->y == nullptr || frame->chroma == nullptr || output->y == nullptr ||
      output->chroma == nullptr || h->ceilGrid == nullptr || h->ptzSetup == nullptr ||
      h->sizes == nullptr || h->wallGrid == nullptr || h->overlay == nullptr ||
      h->coverage == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  UD_OVERLAY_S *ov = h->overlay;
  std::memset(ov->outlineX, 0, UD_OUTLINE_POINTS * sizeof(int16_t));
  std::memset(ov->outlineY, 0, UD_OUTLINE_POINTS * sizeof(int16_t));
  for (uint16_t *a : {ov->outlineThin, ov->outlineBold, ov->outlineColour, ov->outlineCount})
    std::memset(a, 0, 9 * sizeof(uint16_t));
  ov->boxMode = 0;

  const uint32_t mode = frame->mode;
  int32_t W = 0, H = 0;
  uint32_t count = 0;
  UD_LAYOUT_WINDOW_S lw[9];
  const bool shown = UD_layout(mode, h->sizes, &W, &H, &count, lw);
  // Only the layout's own picture is cleared: it is all the caller can see,
  // and the whole work planes are six times larger than any layout.
  const size_t lumaBytes = shown ? static_cast<size_t>(W) * H : UD_OUT_Y_BYTES;
  const size_t chromaBytes = shown ? static_cast<size_t>(W / 2) * (H / 2) * 2 : UD_OUT_CHROMA_BYTES;
  const bool fits = shown && output->width == W && output->height == H && output->stride == W;
  const int32_t turned = frame->installMode == INSTALL_DESK ? 1 : 0;
  bool current = false;
  UD_VIEW_CACHE_S *cache = fits ? view_cache(h, mode, turned, &current) : nullptr;
  // A current view puts back the coverage its windows leave and clears only
  // what its panes do not cover, while its panes are sampled (below).
  if (!current) {
    if (h->viewCache != nullptr) h->viewCache->coverageHeld = false;
    std::memset(h->coverage, 0, UD_coverage_bytes(h->radius));
    std::memset(output->y, 0, lumaBytes);
    std::memset(output->chroma, 128, chromaBytes);
  }
  if (mode == MODE_FISH_MID_ON_4PTZ) {
    UD_Log("MODE_FISH_MID_ON_4PTZ IS NOT SUPPORTED RIGHT NOW.");
    return ISF_UD_OK;
  }
  if (mode == MODE_FISH_MID_OFF_4PTZ) {
    UD_Log("MODE_FISH_MID_OFF_4PTZ IS NOT SUPPORTED RIGHT NOW.");
    return ISF_UD_OK;
  }
  if (!shown) return ISF_UD_OK;
  // The caller's output record must describe this mode's layout.
  if (output->width != W || output->height != H || output->stride != W) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }

  Dispatch d{};
  d.frame = frame;
  d.output = output;
  d.h = h;
  d.source.width = static_cast<uint16_t>(frame->width);
  d.source.height = static_cast<uint16_t>(frame->height);
  d.source.stride = static_cast<uint16_t>(frame->stride);
  d.source.planeHeight = static_cast<uint16_t>(h->bandPlaneHeight);
  d.source.y = frame->y;
  d.source.chroma = frame->chroma;
  d.planeHeight = H;
  d.turned = turned;
  d.cut = h->circleInside == 0 ? 1 : 0;
  d.total = 0;
  const int isDesk = d.turned;
  d.cache = cache;
  if (current) {
    // Every planned pane in one round of the workers; the fills below then
    // only draw their marks. Plan p belongs to layout window p.
    UD_PLAN_JOB_S jobs[9];
    int n = 0;
    for (uint32_t p = 0; p < count && p < 9; ++p) {
      UD_SAMPLE_PLAN_S &plan = d.cache->panes[p];
      plan.sampled = false;
      if (!plan.ready || plan.width != lw[p].width || plan.height != lw[p].height) continue;
      jobs[n++] =
          UD_PLAN_JOB_S{&plan, d.source, d.pane(lw[p].col, lw[p].row, lw[p].width, lw[p].height)};
    }
    // The calling thread clears the gaps between the panes and restores the
    // coverage map while the workers sample: neither touches a pane. Gaps
    // this layout's last frame left cleared in these planes are clear still
    // (see UD_VIEW_CACHE_S::gapsClear). A map that still holds the view's
    // needs no copy; a pane sampled from the tables marks it again (the same
    // marks), so it is copied on every such frame.
    const bool replayed = static_cast<uint32_t>(n) == std::min(count, 9u);
    const bool gapsClear = replayed && cache->gapsClear && cache->gapsY == output->y &&
                           cache->gapsChroma == output->chroma;
    UD_run_plans(jobs, n, [&] {
      if (!gapsClear) clear_unplanned(output, W, H, lw, count, cache);
      if (!replayed || !cache->coverageHeld)
        std::memcpy(h->coverage, cache->coverage.data(), UD_coverage_bytes(h->radius));
      cache->coverageHeld = replayed;
    });
  }
  if (cache != nullptr) {
    // The gaps are clear now (cleared whole above when the view is new).
    cache->gapsClear = false;
    cache->gapsY = output->y;
    cache->gapsChroma = output->chroma;
  }

  switch (mode) {
    case MODE_FISH_2X180: {
      const auto r = static_cast<int32_t>(h->radius);
      for (int k = 0; k < 2; ++k) {
        UD_IMAGE_S dst = d.pane(lw[k].col, lw[k].row, lw[k].width, lw[k].height);
        UD_FILL_WINDOW_S w = d.window_record(k);
        UD_FILL_MAP_S m =
            d.circle_map(h->ceilGrid->mapX + k * 2 * r, h->ceilGrid->mapY + k * 2 * r);
        m.columns = 2 * r;
        m.rows = static_cast<int32_t>(h->focal);
        m.stride = 4 * r;
        UD_fill_panorama(&d.source, &dst, &m, d.turned, 2, 0, &w, ov, d.plan(k));
      }
      break;
    }
    case MODE_FISH_360_1PTZ:
      d.fill_window(0, lw[0], false);
      d.ceil_pane(1, lw[1], 1, h->panoShift[0 + isDesk]);
      break;
    case MODE_FISH_360_6PTZ:
      for (int k = 0; k < 6; ++k) d.fill_window(k, lw[k], false);
      d.ceil_pane(6, lw[6], 6, h->panoShift[2 + isDesk]);
      break;
    case MODE_FISH_3PTZ:
    case MODE_FISH_4PTZ:
    case MODE_FISH_8PTZ: {
      const int n = static_cast<int>(count) - 1;
      for (int k = 0; k < n; ++k) d.fill_window(k, lw[k], false);
      d.circle_pane(n, lw[n], n, mode == MODE_FISH_8PTZ);
      break;
    }
    case MODE_WALL_PANORAMA: d.wall_pane(0, lw[0], 0, false, false); break;
    case MODE_WALL_PANORAMA_3PTZ:
    case MODE_WALL_PANORAMA_4PTZ:
    case MODE_WALL_PANORAMA_8PTZ: {
      const int n = static_cast<int>(count) - 1;
      for (int k = 0; k < n; ++k) d.fill_window(k, lw[k], true);
      d.wall_pane(n, lw[n], n, mode == MODE_WALL_PANORAMA_8PTZ, true);
      break;
    }
    default: break;
  }
  if (d.cache != nullptr && !current) keep_view(h, d.cache);
  // Every pane of the layout is composed and nothing but the panes was
  // written: the gaps stay as cleared for the next frame of this view.
  if (d.cache != nullptr && d.cache->valid && d.cache->gapsY == output->y &&
      d.cache->gapsChroma == output->chroma)
    d.cache->gapsClear = true;
  return ISF_UD_OK;
}
