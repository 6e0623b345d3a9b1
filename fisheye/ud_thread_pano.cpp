// Overview panes: a panorama grid scaled onto its pane, or the fisheye circle
// itself, with the PTZ windows' marks drawn over them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fisheye/ud.h"

namespace {

const char *const kFile = "UD_thread";

// Splits the rows into four bands for the workers. The last band also takes the remainder, so
// every row is covered once: 482 rows give 0-120, 120-240, 240-360 and 360-482. With fewer than 4
// rows the first three bands are empty.
void band_rows(int32_t rows, int k, int32_t *first, int32_t *end) {
  const int32_t step = rows / 4;
  *first = k * step;
  *end = k == 3 ? rows : (k + 1) * step;
}

// Clears the lowest bit, so it rounds down for negative values too: 101 gives 100 and -1 gives -2.
// Marks start on even positions so that their luma lines up with whole chroma samples, each shared
// by 2x2 pixels.
inline int32_t even(int32_t a) { return a & ~1; }

// Writes marks into a pane; samples outside the pane are dropped.
class Painter {
 public:
  // The colour table's rows are in the order Y, V, U. The index is not checked here, so callers
  // keep it in range: one takes it modulo 10, the other passes 0 to 7.
  Painter(const UD_IMAGE_S *pane, int colour)
      : o_(UD_pane_planes(pane)),
        W_(pane->width),
        H_(pane->height),
        Y_(UD_WINDOW_COLOURS[0][colour]),
        V_(UD_WINDOW_COLOURS[1][colour]),
        U_(UD_WINDOW_COLOURS[2][colour]) {}

  // Arguments are column first, then row.
  void y(int32_t j, int32_t i) const {
    if (j >= 0 && j < W_ && i >= 0 && i < H_) o_.y[static_cast<size_t>(i) * o_.stride + j] = Y_;
  }
  // Takes chroma coordinates, which are half the luma ones. The chroma planes are W/2 by H/2 with
  // half the luma stride.
  void c(int32_t cj, int32_t ci) const {
    if (cj >= 0 && cj < W_ / 2 && ci >= 0 && ci < H_ / 2) {
      const size_t at = static_cast<size_t>(ci) * (o_.stride / 2) + cj;
      o_.u[at] = U_;
      o_.v[at] = V_;
    }
  }
  // Paints 4x4 luma and the matching 2x2 chroma. For px = 101 the luma columns are 100 to 103 and
  // the chroma columns 50 and 51.
  void large_dot(int32_t px, int32_t py) const {
    for (int32_t i = even(py); i <= even(py) + 3; ++i)
      for (int32_t j = even(px); j <= even(px) + 3; ++j) y(j, i);
    for (int32_t ci = py / 2; ci <= py / 2 + 1; ++ci)
      for (int32_t cj = px / 2; cj <= px / 2 + 1; ++cj) c(cj, ci);
  }
  // Paints one 2x2 luma block and the single chroma sample it shares.
  void small_dot(int32_t px, int32_t py) const {
    for (int32_t i = even(py); i <= even(py) + 1; ++i)
      for (int32_t j = even(px); j <= even(px) + 1; ++j) y(j, i);
    c(px / 2, py / 2);
  }
  int32_t W() const { return W_; }
  int32_t H() const { return H_; }

 private:
  UD_PANE_PLANES_S o_;
  int32_t W_, H_;
  uint8_t Y_, V_, U_;
};

// Draws the outline points of windows 0..windows-1 through `place`, which
// turns a point into a pane position and says whether to draw it.
template <class Place>
void draw_outlines(const UD_IMAGE_S *pane, const UD_OVERLAY_S *ov, int windows, Place &&place) {
  // Start of the current window's points; all windows' points lie back to back in the same arrays.
  size_t at = 0;
  for (int k = 0; k < windows; ++k) {
    const int count = ov->outlineCount[k];
    const bool bold = ov->outlineBold[k] == 1;
    // Bold wins when both flags are set.
    const bool thin = !bold && ov->outlineThin[k] == 1;
    if (bold || thin) {
      Painter p(pane, ov->outlineColour[k] % 10);
      // The second test stops at the end of the point arrays, whatever the counts add up to.
      for (int n = 0; n < count && at + n < static_cast<size_t>(UD_OUTLINE_POINTS); ++n) {
        int32_t px, py;
        if (!place(ov->outlineX[at + n], ov->outlineY[at + n], &px, &py)) continue;
        if (bold) {
          // The limit of W - 3 keeps a 4-pixel dot on an even-sized pane: with W = 640 the largest
          // px is 637, which paints 636 to 639. The inner max keeps the clamp range valid on panes
          // narrower than 3.
          p.large_dot(std::clamp(px, 0, std::max(p.W() - 3, 0)),
                      std::clamp(py, 0, std::max(p.H() - 3, 0)));
        } else {
          p.small_dot(std::clamp(px, 0, p.W() - 1), std::clamp(py, 0, p.H() - 1));
        }
      }
    }
    // Advances for windows that are not drawn as well, or later windows would read the wrong
    // points. With counts 5, 3 and 7, window 2 starts at 8 even if window 1 is hidden.
    at += count;
  }
}

// Box of half size o around each window's mark point; colX / rowY place a
// mark coordinate on the pane.
template <class ColX, class RowY>
void draw_boxes(const UD_IMAGE_S *pane, const UD_OVERLAY_S *ov, int32_t o, bool circleRules,
                ColX &&colX, RowY &&rowY) {
  const int32_t H = pane->height;
  for (int k = 0; k < 8; ++k) {
    const bool bold = ov->outlineBold[k] == 1;
    const bool thin = ov->outlineThin[k] == 1;
    if (!bold && !thin) continue;
    Painter p(pane, k);
    const int32_t S = ov->markPoint[k][0], T = ov->markPoint[k][1];
    // The edges are computed in mark coordinates and then mapped, so the box is scaled along with
    // the picture.
    const int32_t t = rowY(T - o), b = rowY(T + o), l = colX(S - o), r = colX(S + o);
    // Skips a box that lies wholly above or below the pane. Bold boxes on the circle need a margin
    // of two rows at either end.
    if (bold && circleRules) {
      if (!(b >= 2 && t < H - 2)) continue;
    } else if (!(b >= 0 && t < H)) {
      continue;
    }
    // Steps through mark coordinates, not pane columns, so on a smaller pane several steps may
    // repaint the same column.
    for (int32_t cc = S - o; cc < S + o; ++cc) {
      const int32_t px = colX(cc);
      if (bold) {
        // Top and bottom edges are tested separately, so a box that is partly outside still shows
        // the edge that is inside.
        if (t >= 0) {
          for (int32_t i = even(t); i <= even(t) + 3; ++i) p.y(px, i);
          p.c(px / 2, t / 2);
          p.c(px / 2, t / 2 + 1);
        }
        if (b < H) {
          // The bottom edge reaches two rows upwards, so its thickness goes mostly into the box: b
          // = 101 paints rows 98 to 101 and chroma rows 49 and 50.
          for (int32_t i = even(b) - 2; i <= even(b) + 1; ++i) p.y(px, i);
          p.c(px / 2, b / 2 - 1);
          p.c(px / 2, b / 2);
        }
      } else {
        if (t >= 0) {
          p.y(px, even(t));
          p.y(px, even(t) + 1);
          p.c(px / 2, t / 2);
        }
        if (b < H) {
          p.y(px, even(b));
          p.y(px, even(b) + 1);
          p.c(px / 2, b / 2);
        }
      }
    }
    for (int32_t v = T - o; v < T + o; ++v) {
      const int32_t py = rowY(v);
      if (bold) {
        // On the circle, the bold sides leave out row 0 and the last three rows.
        if (circleRules && !(py > 0 && py < H - 3)) continue;
        for (int32_t j = even(l); j <= even(l) + 3; ++j) p.y(j, py);
        p.c(l / 2, py / 2);
        p.c(l / 2 + 1, py / 2);
        for (int32_t j = even(r) - 2; j <= even(r) + 1; ++j) p.y(j, py);
        p.c(r / 2 - 1, py / 2);
        p.c(r / 2, py / 2);
      } else {
        p.y(l, even(py));
        p.y(l, even(py) + 1);
        p.c(l / 2, py / 2);
        p.y(r, even(py));
        p.y(r, even(py) + 1);
        p.c(r / 2, py / 2);
      }
    }
  }
}

// Work order for one band of rows. The records are placed in zeroed raw memory without running
// constructors, so the members must stay plain values and pointers.
struct UD_PANO_FILL_BAND_S {
  int32_t firstColumn, endColumn, firstRow, endRow;
  int32_t offsetX, offsetY;
  int32_t mapStride;
  const int16_t *mapX, *mapY;
  uint16_t paneWidth;
  int32_t columns;
  uint16_t paneHeight;
  int32_t rows;
  UD_SOURCE_PLANES_S src;
  UD_PANE_PLANES_S out;
  // Non-zero rotates the picture by 180 degrees: rows and columns both run backwards.
  int32_t turn;
  const uint32_t *mapColumn;  // map column of each pane column, turn included
  UD_SAMPLE_PLAN_S *plan;     // recorded into when set
};

// Finds the map cell for each pane pixel and hands the source position and pane position to sink.
// Taking sink as a template parameter lets the caller choose between plain and recording fills
// once, not per pixel.
template <class Sink>
void panorama_rows(const UD_PANO_FILL_BAND_S *b, Sink &&sink) {
  const uint32_t H = b->paneHeight;
  const auto rows = static_cast<uint32_t>(b->rows);
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    const uint32_t ii = b->turn ? H - 1 - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
    // Nearest cell, rounded down. With H = 480 and 960 map rows, pane row 100 reads map row 200;
    // turned, it becomes row 379 and reads 758.
    const uint32_t row = ii * rows / H;
    const size_t base = static_cast<size_t>(row) * b->mapStride;
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const size_t n = base + b->mapColumn[j];
      // Map entries are relative to the circle's centre; the offsets move them to source
      // coordinates.
      sink(b->mapX[n] + b->offsetX, b->mapY[n] + b->offsetY, j, i);
    }
  }
}

int UD_panorama_worker(void *arg) {
  auto *b = static_cast<UD_PANO_FILL_BAND_S *>(arg);
  if (b->plan == nullptr) {
    panorama_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
    });
  } else {
    panorama_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
      UD_plan_record(b->plan, b->src, sx, sy, j, i);
    });
  }
  return 0;
}

// Work order for one band of the circle view, also kept in zeroed raw memory.
struct UD_CIRCLE_FILL_BAND_S {
  int32_t firstColumn, endColumn;
  uint16_t outCenterX;
  int32_t firstRow, endRow;
  uint16_t outCenterY;
  int32_t srcCenterX, srcCenterY;
  UD_SOURCE_PLANES_S src;
  UD_PANE_PLANES_S out;
  int32_t sourceRadius;
  uint16_t outRadius;
  UD_SAMPLE_PLAN_S *plan;  // recorded into when set
};

// Scales the source circle onto the pane's circle row by row and paints everything outside it
// black. With a plan it also stores each row's covered columns and each sample.
int UD_circle_worker(void *arg) {
  auto *b = static_cast<UD_CIRCLE_FILL_BAND_S *>(arg);
  const int32_t ro = b->outRadius;
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    const int32_t dy = i - b->outCenterY;
    const bool rowOutside = std::abs(dy) > ro;
    // Half the circle's width on this row: ro = 100 and dy = 60 give 80. The test for rows outside
    // comes first because the root of a negative number has no usable value.
    const int32_t h =
        rowOutside ? -1 : static_cast<int32_t>(std::sqrt(static_cast<double>(ro) * ro - dy * dy));
    if (b->plan != nullptr) {
      const int32_t W = b->plan->width;
      int32_t lo = 0, hi = 0;
      if (!rowOutside) {
        // The span is half-open, hence the + 1: centre 200 and h = 80 give 120 to 281. Using lo as
        // the lower bound for hi keeps the span from becoming negative; rows outside the circle
        // store 0, 0.
        lo = std::clamp(b->outCenterX - h, 0, W);
        hi = std::clamp(b->outCenterX + h + 1, lo, W);
      }
      // Each band writes only its own rows' entries, so the workers share the vector without
      // locking. It must already have its full size.
      b->plan->spans[2 * static_cast<size_t>(i)] = lo;
      b->plan->spans[2 * static_cast<size_t>(i) + 1] = hi;
    }
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const int32_t dx = j - b->outCenterX;
      if (rowOutside || dx < -h || dx > h) {
        b->out.y[static_cast<size_t>(i) * b->out.stride + j] = 0;
        // Chroma is written once per 2x2 block, at the pixel whose row and column are both even.
        // Luma 0 with chroma 128 is black.
        if (((i | j) & 1) == 0) {
          const size_t at = static_cast<size_t>(i / 2) * (b->out.stride / 2) + j / 2;
          b->out.u[at] = 128;
          b->out.v[at] = 128;
        }
        continue;
      }
      // Multiplies before dividing to keep precision: source radius 1000, ro = 250 and dx = 50
      // give 200 from the centre. A pane one pixel wide or high can have ro = 0, which then reads
      // the centre.
      const int32_t sx = ro ? b->sourceRadius * dx / ro + b->srcCenterX : b->srcCenterX;
      const int32_t sy = ro ? b->sourceRadius * dy / ro + b->srcCenterY : b->srcCenterY;
      UD_sample(b->src, b->out, sx, sy, j, i);
      if (b->plan != nullptr) UD_plan_record(b->plan, b->src, sx, sy, j, i);
    }
  }
  return 0;
}

void sample_panorama(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map,
                     int32_t turn, UD_SAMPLE_PLAN_S *plan) {
  const int32_t W = pane->width, H = pane->height;
  // One block: the four band records, then the map column of every pane
  // column (the same division for every row, so it is done once).
  const size_t recordBytes = 4 * sizeof(UD_PANO_FILL_BAND_S);
  // The column table follows the records directly; their size is a multiple of their own
  // alignment, which is enough for uint32_t.
  void *block = std::calloc(1, recordBytes + static_cast<size_t>(W) * sizeof(uint32_t));
  // On failure the pane is left unpainted and the plan is not marked ready.
  if (block == nullptr) return;
  auto *bands = static_cast<UD_PANO_FILL_BAND_S *>(block);
  auto *mapColumn = reinterpret_cast<uint32_t *>(static_cast<char *>(block) + recordBytes);
  for (int32_t j = 0; j < W; ++j) {
    const auto jj = static_cast<uint32_t>(turn ? W - 1 - j : j);
    mapColumn[j] = jj * static_cast<uint32_t>(map->columns) / static_cast<uint32_t>(W);
  }
  for (int k = 0; k < 4; ++k) {
    UD_PANO_FILL_BAND_S &b = bands[k];
    b.mapColumn = mapColumn;
    b.firstColumn = 0;
    b.endColumn = W;
    band_rows(H, k, &b.firstRow, &b.endRow);
    b.offsetX = map->centerX;
    b.offsetY = map->centerY;
    b.mapStride = map->stride;
    b.mapX = map->mapX;
    b.mapY = map->mapY;
    b.paneWidth = static_cast<uint16_t>(W);
    b.columns = map->columns;
    b.paneHeight = static_cast<uint16_t>(H);
    b.rows = map->rows;
    b.src = UD_source_planes(source);
    b.out = UD_pane_planes(pane);
    b.turn = turn;
    b.plan = plan;
  }
  // All four bands must be done when this returns, since the records and column table are freed
  // next.
  UD_run_four(bands, UD_panorama_worker);
  std::free(block);
  if (plan != nullptr) {
    // Runs after all bands have recorded; ready is set last, so that later calls replay only a
    // completed plan.
    plan->finish(source->stride);
    plan->ready = true;
  }
}

void draw_panorama_marks(const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map, int32_t turn,
                         int32_t kind, int32_t shift, const UD_FILL_WINDOW_S *window,
                         const UD_OVERLAY_S *overlay) {
  const int32_t W = pane->width, H = pane->height;

  const int32_t R = window->radius;
  if (overlay != nullptr) {
    if (kind == 2) {
      // Pixels per radian, with the radius spread over a quarter turn: R = 1000 gives 636. A
      // radius of 1 or less gives 0, and the outline points are then refused.
      const double f = std::trunc(2.0 * R / UD_PI);
      const int64_t stride = map->stride;
      draw_outlines(pane, overlay, 6, [&](int16_t x, int16_t y, int32_t *px, int32_t *py) {
        if (f <= 0) return false;
        // The direction around the centre becomes a panorama column, moved by shift and wrapped
        // into 0 to stride - 1. Point (318, 0) with f = 636 and no shift lands on column 1998.
        int64_t p = static_cast<int64_t>((std::atan2(y, x) + UD_PI) * f - shift);
        while (p < 0) p += stride;
        p %= stride;
        // Distance from the centre as an angle, at most a quarter turn. Its cosine gives the row:
        // the centre maps to row f and the rim to row 0. For (318, 0) the angle is 0.5 and the row
        // 558.
        float rr = static_cast<float>(
            std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y) / f);
        rr = std::clamp(rr, 0.0f, static_cast<float>(UD_HALF_PI));
        const auto q = static_cast<int64_t>(std::cos(rr) * f);
        int64_t col = p * W / stride;
        int64_t row = q * H / map->rows;
        if (turn) {
          // Column 0 becomes W here, one past the pane; the clamp in draw_outlines brings it back.
          col = W - col;
          row = H - row;
        }
        *px = static_cast<int32_t>(col);
        *py = static_cast<int32_t>(row);
        return true;
      });
    } else if (kind == 3 && !turn) {
      if (overlay->boxMode == 1) {
        // The fill checks stride and rows but not columns, so a zero is ruled out here before
        // dividing.
        const int32_t cols = std::max(map->columns, 1);
        draw_boxes(
            pane, overlay, R / 20, false, [&](int32_t c) { return c * W / cols; },
            [&](int32_t v) { return v * H / map->rows; });
      } else {
        // Outline points are relative to the centre, hence the added half pane; box marks count
        // from the top left corner.
        draw_outlines(pane, overlay, 8, [&](int16_t x, int16_t y, int32_t *px, int32_t *py) {
          *px = x * W / map->stride + W / 2;
          *py = y * H / map->rows + H / 2;
          return true;
        });
      }
    }
  }
  // Drawn last, over the other marks, and also when there is no overlay.
  if (window->selected == 1) UD_draw_border(pane, 8);
}

}  // namespace

// Fills the pane by replaying a ready plan or by sampling through the map, recording a plan if one
// is given, then draws the marks. Marks are not part of the plan, so they can change between
// calls.
void UD_fill_panorama(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map,
                      int32_t turn, int32_t kind, int32_t shift, const UD_FILL_WINDOW_S *window,
                      const UD_OVERLAY_S *overlay, UD_SAMPLE_PLAN_S *plan) {
  if (source == nullptr || pane == nullptr || map == nullptr || window == nullptr) {
    UD_LOC(kFile);
    return;
  }
  if (map->mapX == nullptr || map->mapY == nullptr) {
    UD_LOC(kFile);
    return;
  }
  const int32_t W = pane->width, H = pane->height;
  // The mapping code divides by these values.
  if (W <= 0 || H <= 0 || map->stride <= 0 || map->rows <= 0) return;
  // Only the pane size is compared. A plan recorded for another map or turn would be replayed as
  // it is, so the caller has to clear ready when those change.
  if (plan != nullptr && plan->ready && plan->width == W && plan->height == H) {
    // A set sampled flag skips the replay for this one call and is then cleared.
    if (!plan->sampled) UD_run_plan(plan, source, pane, [] {});
    plan->sampled = false;
  } else {
    // Without a prepared plan the pane is still filled, just not recorded.
    if (plan != nullptr && !plan->prepare(W, H)) plan = nullptr;
    sample_panorama(source, pane, map, turn, plan);
  }
  draw_panorama_marks(pane, map, turn, kind, shift, window, overlay);
}

namespace {

void draw_circle_marks(const UD_IMAGE_S *pane, int32_t sourceRadius, int32_t ro,
                       const UD_FILL_WINDOW_S *window, const UD_OVERLAY_S *overlay) {
  const int32_t W = pane->width, H = pane->height;

  const int32_t R = window->radius;
  // R is the divisor in the mappings below.
  if (overlay != nullptr && R > 0) {
    if (overlay->boxMode == 1) {
      // Box marks count from the corner of the circle's bounding square, so X = R falls on the
      // pane's middle. With R = 1000, ro = 240 and W = 640, X = 500 gives 120 - 240 + 320 = 200.
      draw_boxes(
          pane, overlay, sourceRadius / 20, true,
          [&](int32_t X) { return X * ro / R - ro + W / 2; },
          [&](int32_t Y) { return Y * ro / R - ro + H / 2; });
    } else {
      draw_outlines(pane, overlay, 8, [&](int16_t x, int16_t y, int32_t *px, int32_t *py) {
        // Drops points on or beyond the rim; the squares are compared in 64 bits so that a large
        // radius cannot overflow.
        if (static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y >=
            static_cast<int64_t>(R) * R)
          return false;
        *px = x * ro / R + W / 2;
        *py = y * ro / R + H / 2;
        return true;
      });
    }
  }
  if (window->selected == 1) UD_draw_border(pane, 8);
}

}  // namespace

// Same flow as the panorama fill, but positions come from the circle's geometry, with no map. A
// ready plan is again matched by pane size only, so a new centre, radius or cut needs ready
// cleared first.
void UD_fill_circle(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, int32_t centerX,
                    int32_t centerY, int32_t sourceRadius, int32_t cut,
                    const UD_FILL_WINDOW_S *window, const UD_OVERLAY_S *overlay,
                    UD_SAMPLE_PLAN_S *plan) {
  if (source == nullptr || pane == nullptr || window == nullptr) {
    UD_LOC(kFile);
    return;
  }
  const int32_t W = pane->width, H = pane->height;
  if (W <= 0 || H <= 0) return;
  // With cut set to 1 the circle spans the longer side and is cropped on the shorter one;
  // otherwise it fits whole. A 640x480 pane gives 320 or 240.
  const int32_t ro = cut == 1 ? std::max(W, H) / 2 : std::min(W, H) / 2;
  if (plan != nullptr && plan->ready && plan->width == W && plan->height == H) {
    if (!plan->sampled) UD_run_plan(plan, source, pane, [] {});
    plan->sampled = false;
    draw_circle_marks(pane, sourceRadius, ro, window, overlay);
    return;
  }
  if (plan != nullptr && !plan->prepare(W, H)) plan = nullptr;
  if (plan != nullptr) {
    try {
      // Sized before the workers start, as they write by index. If memory runs out, the fill goes
      // on without recording.
      plan->spans.resize(2 * static_cast<size_t>(H));
    } catch (...) {
      plan = nullptr;
    }
  }
  auto *bands = static_cast<UD_CIRCLE_FILL_BAND_S *>(std::calloc(4, sizeof(UD_CIRCLE_FILL_BAND_S)));
  if (bands == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    UD_CIRCLE_FILL_BAND_S &b = bands[k];
    b.firstColumn = 0;
    b.endColumn = W;
    b.outCenterX = static_cast<uint16_t>(W / 2);
    band_rows(H, k, &b.firstRow, &b.endRow);
    b.outCenterY = static_cast<uint16_t>(H / 2);
    b.srcCenterX = centerX;
    b.srcCenterY = centerY;
    b.src = UD_source_planes(source);
    b.out = UD_pane_planes(pane);
    b.sourceRadius = sourceRadius;
    b.outRadius = static_cast<uint16_t>(ro);
    b.plan = plan;
  }
  UD_run_four(bands, UD_circle_worker);
  std::free(bands);
  if (plan != nullptr) {
    plan->finish(source->stride);
    plan->ready = true;
  }
  draw_circle_marks(pane, sourceRadius, ro, window, overlay);
}
