// Builds sample plans: how a pane's samples are laid out for the replay
// (by rows, tiles, 16-bit steps, byte picks or shuffles), judged once when
// the plan is made.
#include <algorithm>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <iterator>
#include <utility>

#include "fisheye/ud.h"
#include "fisheye/ud_plan_shared.h"

using namespace ud_plan;

// ---------------------------------------------------------------- sample plans

bool UD_SAMPLE_PLAN_S::prepare(int32_t w, int32_t h) noexcept {
  ready = false;
  width = 0;
  height = 0;
  if (w <= 0 || h <= 0) return false;
  try {
    luma.resize(static_cast<size_t>(w) * h);
    chroma.resize(static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2));
  } catch (...) {
    luma = {};
    chroma = {};
    return false;
  }
  spans.clear();
  outlineRoom = -1;
  blockColumns = 0;
  tiled = false;
  narrow = false;
  shuffled = false;
  separable = false;
  picked = false;
  width = w;
  height = h;
  return true;
}

namespace {

// Builds the column windows of a separable plane of w columns whose rows
// sample within columns [lo, hi) (`cols` from column 0), in groups of 32
// where every group's columns lie within 128 bytes, else of 16 (a picture
// scaled down more than four times); empty when memory is short.
void build_windows(const std::vector<uint32_t> &cols, int32_t w, int32_t lo, int32_t hi,
                   UD_SAMPLE_PLAN_S::ColumnWindows *out) noexcept {
  for (const int32_t G : {32, 16}) {
    const size_t groups = static_cast<size_t>((w + G - 1) / G);
    try {
      out->base.assign(groups, 0);
      out->index.assign(groups * G, 0);
      out->mask.assign(2 * groups, 0);
      out->fits.assign(groups, 0);
    } catch (...) {
      *out = {};
      return;
    }
    out->columns = G;
    bool all = true;
    for (size_t g = 0; g < groups; ++g) {
      const int32_t j0 = static_cast<int32_t>(g) * G;
      const int32_t a = std::max(lo, j0), b = std::min({hi, w, j0 + G});
      if (b <= a) continue;
      const auto [least, most] = std::minmax_element(cols.begin() + a, cols.begin() + b);
      const uint32_t extent = *most - *least;  // the last byte the group reads
      if (extent >= 128) {
        all = false;
        continue;
      }
      out->base[g] = *least;
      for (int32_t j = a; j < b; ++j)
        out->index[static_cast<size_t>(j)] = static_cast<uint8_t>(cols[j] - *least);
      auto bytes = [](uint32_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; };
      out->mask[2 * g] = bytes(std::min<uint32_t>(extent + 1, 64));
      out->mask[2 * g + 1] = extent >= 64 ? bytes(extent + 1 - 64) : 0;
      out->fits[g] = 1;
    }
    if (all) return;
  }
}

// Splits the offsets of a plane (rows of w; row i sampled at columns
// [span(i).first, span(i).second)) into a part per row and a part per column
// whose sums give every sampled offset exactly; false when they do not split
// so. The columns are measured from the widest row, which must hold every
// other row's span.
template <class Span>
bool split_offsets(const std::vector<uint32_t> &at, int32_t w, int32_t h, Span &&span,
                   std::vector<uint32_t> *rows, std::vector<uint32_t> *cols) {
  int32_t widest = -1, most = 0;
  for (int32_t i = 0; i < h; ++i) {
    const auto [lo, hi] = span(i);
    if (hi - lo > most) {
      most = hi - lo;
      widest = i;
    }
  }
  if (widest < 0) return false;
  const auto [mlo, mhi] = span(widest);
  const uint32_t *m = at.data() + static_cast<size_t>(widest) * w;
  const uint32_t least = *std::min_element(m + mlo, m + mhi);
  try {
    rows->assign(static_cast<size_t>(h), 0);
    cols->assign(static_cast<size_t>(w), 0);
  } catch (...) {
    return false;
  }
  for (int32_t j = mlo; j < mhi; ++j) (*cols)[j] = m[j] - least;
  for (int32_t i = 0; i < h; ++i) {
    const auto [lo, hi] = span(i);
    if (hi <= lo) continue;
    if (lo < mlo || hi > mhi) return false;
    const uint32_t *row = at.data() + static_cast<size_t>(i) * w;
    if (row[lo] < (*cols)[lo]) return false;
    const uint32_t r = row[lo] - (*cols)[lo];
    for (int32_t j = lo; j < hi; ++j)
      if (row[j] - (*cols)[j] != r || row[j] < (*cols)[j]) return false;
    (*rows)[i] = r;
  }
  return true;
}

// Columns of a pane's blocks. The blocks are narrow: a block's rows then read
// a small patch of the source that the core's first-level cache and address
// cache keep from one row to the next, and its offsets are kept in reading
// order (UD_SAMPLE_PLAN_S::finish), so narrow blocks still read them as one
// stream. Where a pane's rows run down the source (a view turned towards the
// circle's side), each sample along a row is on another source row, and a
// few rows on, on another page, so such panes go in the narrowest blocks.
// Where the rows run across the source (a wall panorama, views near the
// horizon), a row reads along a few source rows, so such panes go in wide
// ones. Judged from a grid of the plan's samples: how often a step along a
// row changes source row, against a step down a column. (On the ceiling
// panoramas and PTZ views, blocks of 32 columns took a fifth to a quarter
// less time than blocks of 256 with the offsets kept by rows.)
int32_t block_columns(const UD_SAMPLE_PLAN_S *plan, int32_t stride) {
  if (stride <= 0 || !plan->spans.empty()) return kTileColumns;
  const int32_t W = plan->width, H = plan->height;
  const auto s = static_cast<uint32_t>(stride);
  long along = 0, down = 0;
  for (int32_t i = 0; i + 1 < H; i += 7) {
    const uint32_t *row = plan->luma.data() + static_cast<size_t>(i) * W;
    for (int32_t j = 0; j + 1 < W; j += 7) {
      const uint32_t sourceRow = row[j] / s;
      along += row[j + 1] / s != sourceRow;
      down += row[j + W] / s != sourceRow;
    }
  }
  if (along > 2 * down) return kNarrowTileColumns;
  return 2 * along < down ? kAcrossTileColumns : kTileColumns;
}

}  // namespace

namespace {

// Copies the offsets of chunks [first, end) of a plan, kept by rows, into
// reading order (as the tiled walk of gather_rows reads them).
struct UD_TILE_BAND_S {
  const UD_SAMPLE_PLAN_S *plan;
  uint32_t *luma;
  uint32_t *chroma;
  int32_t first, end;
};

int UD_tile_worker(void *arg) {
  auto *b = static_cast<UD_TILE_BAND_S *>(arg);
  const UD_SAMPLE_PLAN_S &p = *b->plan;
  const int32_t W = p.width, H = p.height, CW = (W + 1) / 2, block = p.blockColumns;
  for (int32_t chunk = b->first; chunk < b->end; ++chunk) {
    const int32_t top = chunk * kChunkRows, bottom = std::min(H, top + kChunkRows);
    // A chunk's offsets start where the rows above it end, as they do by rows.
    uint32_t *l = b->luma + static_cast<size_t>(top) * W;
    uint32_t *c = b->chroma + static_cast<size_t>(top / 2) * CW;
    for (int32_t x0 = 0; x0 < W; x0 += block) {
      const int32_t x1 = std::min(W, x0 + block);
      const int32_t c0 = x0 / 2, c1 = std::min(CW, (x1 + 1) / 2);
      for (int32_t i = top; i < bottom; ++i) {
        const uint32_t *row = p.luma.data() + static_cast<size_t>(i) * W;
        l = std::copy(row + x0, row + x1, l);
        if ((i & 1) == 0) {
          const uint32_t *crow = p.chroma.data() + static_cast<size_t>(i / 2) * CW;
          c = std::copy(crow + c0, crow + c1, c);
        }
      }
    }
  }
  return 0;
}

// Whether every run of a plane kept by rows (rows of w; blocks of `block`
// columns) spans at most 16 bits of offsets.
bool runs_fit(const std::vector<uint32_t> &at, int32_t w, int32_t h, int32_t block) {
  for (int32_t i = 0; i < h; ++i) {
    const uint32_t *row = at.data() + static_cast<size_t>(i) * w;
    for (int32_t x0 = 0; x0 < w; x0 += block) {
      const auto [lo, hi] = std::minmax_element(row + x0, row + std::min(w, x0 + block));
      if (*hi - *lo > 0xFFFF) return false;
    }
  }
  return true;
}

// Writes the narrow form of chunks [first, end) of a plan kept by rows, as
// the narrow walk of gather_rows reads it.
struct UD_NARROW_BAND_S {
  UD_SAMPLE_PLAN_S *plan;
  int32_t first, end;
};

int UD_narrow_worker(void *arg) {
  auto *b = static_cast<UD_NARROW_BAND_S *>(arg);
  UD_SAMPLE_PLAN_S &p = *b->plan;
  const int32_t W = p.width, H = p.height, CW = (W + 1) / 2, block = p.blockColumns;
  const int32_t blocks = (W + block - 1) / block;
  // One run: its base, then its steps.
  auto run = [](const uint32_t *from, int32_t n, uint32_t *base, uint16_t *steps) {
    const uint32_t least = n > 0 ? *std::min_element(from, from + n) : 0;
    *base = least;
    for (int32_t k = 0; k < n; ++k) steps[k] = static_cast<uint16_t>(from[k] - least);
  };
  for (int32_t chunk = b->first; chunk < b->end; ++chunk) {
    const int32_t top = chunk * kChunkRows, bottom = std::min(H, top + kChunkRows);
    // A chunk's runs start where the rows above it end, as they do by rows.
    uint16_t *l = p.lumaNear.data() + static_cast<size_t>(top) * W;
    uint32_t *lb = p.lumaBase.data() + static_cast<size_t>(top) * blocks;
    uint16_t *c = p.chromaNear.data() + static_cast<size_t>(top / 2) * CW;
    uint32_t *cb = p.chromaBase.data() + static_cast<size_t>(top / 2) * blocks;
    for (int32_t x0 = 0; x0 < W; x0 += block) {
      const int32_t x1 = std::min(W, x0 + block);
      const int32_t c0 = x0 / 2, c1 = std::min(CW, (x1 + 1) / 2);
      for (int32_t i = top; i < bottom; ++i) {
        run(p.luma.data() + static_cast<size_t>(i) * W + x0, x1 - x0, lb++, l);
        l += x1 - x0;
        if ((i & 1) == 0) {
          run(p.chroma.data() + static_cast<size_t>(i / 2) * CW + c0, c1 - c0, cb++, c);
          c += c1 - c0;
        }
      }
    }
  }
  return 0;
}

// Keeps a plan narrow (UD_SAMPLE_PLAN_S::narrow) in its blocks; false,
// leaving the plan by rows, when a run spans more than 16 bits of offsets or
// memory is short.
bool make_narrow(UD_SAMPLE_PLAN_S *p) noexcept {
  const int32_t W = p->width, H = p->height, CW = (W + 1) / 2, block = p->blockColumns;
  if (block <= 0 || !runs_fit(p->luma, W, H, block) ||
      !runs_fit(p->chroma, CW, (H + 1) / 2, std::max(block / 2, 1)))
    return false;
  const int32_t blocks = (W + block - 1) / block;
  try {
    p->lumaNear.resize(p->luma.size());
    p->chromaNear.resize(p->chroma.size());
    p->lumaBase.resize(static_cast<size_t>(H) * blocks);
    p->chromaBase.resize(static_cast<size_t>((H + 1) / 2) * blocks);
  } catch (...) {
    std::vector<uint16_t>().swap(p->lumaNear);
    std::vector<uint16_t>().swap(p->chromaNear);
    std::vector<uint32_t>().swap(p->lumaBase);
    std::vector<uint32_t>().swap(p->chromaBase);
    return false;
  }
  const int32_t chunks = (H + kChunkRows - 1) / kChunkRows;
  UD_NARROW_BAND_S bands[4];
  for (int k = 0; k < 4; ++k) {
    bands[k] = UD_NARROW_BAND_S{p, 0, 0};
    band_rows(chunks, k, &bands[k].first, &bands[k].end);
  }
  UD_run_four(bands, UD_narrow_worker);
  std::vector<uint32_t>().swap(p->luma);
  std::vector<uint32_t>().swap(p->chroma);
  p->narrow = true;
  return true;
}

// A tile's windows (UD_SAMPLE_PLAN_S::TilePicks): its samples' offsets
// (plane `at` of w x h, tile t of `p`'s shape) in order, each window opened
// at the least offset it must hold and moved back where it would reach past
// `last`, the plane's last sampled offset (so that its 64 bytes stay inside
// the plane). Returns the windows; when `index` is set,
// also writes the tile's index, its pairs' bases (two a pair; an odd window
// out is paired with itself) and their lanes.
int32_t tile_windows(const uint32_t *at, int32_t w, int32_t h, const UD_SAMPLE_PLAN_S::TilePicks &p,
                     size_t t, uint32_t last, uint8_t *index, uint32_t *base, uint64_t *lanes) {
  const int32_t top = static_cast<int32_t>(t / p.tilesAcross) * p.tileH;
  const int32_t left = static_cast<int32_t>(t % p.tilesAcross) * p.tileW;
  uint64_t keys[64];
  int32_t n = 0;
  for (int32_t r = 0; r < p.tileH && top + r < h; ++r)
    for (int32_t c = 0; c < p.tileW && left + c < w; ++c)
      keys[n++] = uint64_t{at[static_cast<size_t>(top + r) * w + left + c]} << 6 |
                  static_cast<uint64_t>(r * p.tileW + c);
  std::sort(keys, keys + n);
  int32_t windows = 0;
  uint32_t opened = 0, from = 0;
  if (index != nullptr) std::memset(index, 0, 64);
  for (int32_t k = 0; k < n; ++k) {
    const auto offset = static_cast<uint32_t>(keys[k] >> 6);
    const auto lane = static_cast<uint32_t>(keys[k] & 63);
    if (windows == 0 || offset > opened + 63) {
      opened = offset;
      from = std::min(offset, last - 63);
      if (index != nullptr) {
        const int32_t pair = windows / 2;
        if ((windows & 1) == 0) {
          base[2 * pair] = base[2 * pair + 1] = from;
          lanes[pair] = 0;
        } else {
          base[2 * pair + 1] = from;
        }
      }
      ++windows;
    }
    if (index != nullptr) {
      const int32_t wnd = windows - 1;
      index[lane] = static_cast<uint8_t>(offset - from + ((wnd & 1) ? 64 : 0));
      lanes[wnd / 2] |= uint64_t{1} << lane;
    }
  }
  return windows;
}

// Tiles [first, end) of a picked plane: with `count` set, each tile's pairs
// into first[t + 1]; else each tile's index, bases and lanes from first[t].
struct UD_PICK_BAND_S {
  const uint32_t *at;
  int32_t w, h;
  uint32_t last;
  UD_SAMPLE_PLAN_S::TilePicks *p;
  size_t first, end;
  bool count;
};

int UD_pick_worker(void *arg) {
  auto *b = static_cast<UD_PICK_BAND_S *>(arg);
  UD_SAMPLE_PLAN_S::TilePicks &p = *b->p;
  for (size_t t = b->first; t < b->end; ++t) {
    if (b->count) {
      const int32_t windows =
          tile_windows(b->at, b->w, b->h, p, t, b->last, nullptr, nullptr, nullptr);
      p.first[t + 1] = static_cast<uint32_t>((windows + 1) / 2);
    } else {
      const uint32_t pair = p.first[t];
      tile_windows(b->at, b->w, b->h, p, t, b->last, p.index.data() + 64 * t,
                   p.base.data() + 2 * static_cast<size_t>(pair), p.lanes.data() + pair);
    }
  }
  return 0;
}

// The tile shape of a plane's picks (rows of w, h rows; tiles at most
// `chunk` rows high, so that a chunk of rows is whole tiles) that needs the
// fewest windows, judged on every fourth row of tiles; *perSample is its
// windows a sample. tileW is 0 when the plane cannot be picked (its
// offsets span less than a window).
UD_SAMPLE_PLAN_S::TilePicks pick_shape(const std::vector<uint32_t> &at, int32_t w, int32_t h,
                                       int32_t chunk, double *perSample) {
  UD_SAMPLE_PLAN_S::TilePicks p;
  *perSample = 1;
  if (w <= 0 || h <= 0 || at.empty()) return p;
  const uint32_t last = *std::max_element(at.begin(), at.end());
  if (last < 63) return p;
  constexpr int32_t kShapes[][2] = {{64, 1}, {32, 2}, {16, 4}, {8, 8}, {4, 16}};
  for (const auto &shape : kShapes) {
    if (shape[1] > chunk) continue;
    UD_SAMPLE_PLAN_S::TilePicks trial;
    trial.tileW = shape[0];
    trial.tileH = shape[1];
    trial.tilesAcross = (w + shape[0] - 1) / shape[0];
    const size_t down = static_cast<size_t>((h + shape[1] - 1) / shape[1]);
    long windows = 0, samples = 0;
    for (size_t tr = 0; tr < down; tr += 4)
      for (int32_t tc = 0; tc < trial.tilesAcross; ++tc) {
        windows += tile_windows(at.data(), w, h, trial, tr * trial.tilesAcross + tc, last, nullptr,
                                nullptr, nullptr);
        samples += std::min(shape[1], h - static_cast<int32_t>(tr) * shape[1]) *
                   std::min(shape[0], w - tc * shape[0]);
      }
    const double per = samples > 0 ? static_cast<double>(windows) / samples : 1;
    if (p.tileW == 0 || per < *perSample) {
      *perSample = per;
      p = trial;
    }
  }
  return p;
}

// Builds the picks of a plane (rows of w, h rows) in the shape `p` has;
// false when memory is short.
bool build_picks(const std::vector<uint32_t> &at, int32_t w, int32_t h,
                 UD_SAMPLE_PLAN_S::TilePicks p, UD_SAMPLE_PLAN_S::TilePicks *out) noexcept {
  const uint32_t last = *std::max_element(at.begin(), at.end());
  const size_t tiles = static_cast<size_t>(p.tilesAcross) * ((h + p.tileH - 1) / p.tileH);
  try {
    p.first.assign(tiles + 1, 0);
    p.index.resize(64 * tiles);
  } catch (...) {
    return false;
  }
  UD_PICK_BAND_S bands[4];
  for (int k = 0; k < 4; ++k) {
    int32_t a, b;
    band_rows(static_cast<int32_t>(tiles), k, &a, &b);
    bands[k] = UD_PICK_BAND_S{
        at.data(), w, h, last, &p, static_cast<size_t>(a), static_cast<size_t>(b), true};
  }
  UD_run_four(bands, UD_pick_worker);
  for (size_t t = 0; t < tiles; ++t) p.first[t + 1] += p.first[t];
  try {
    p.base.resize(2 * static_cast<size_t>(p.first[tiles]));
    p.lanes.resize(p.first[tiles]);
  } catch (...) {
    return false;
  }
  for (UD_PICK_BAND_S &b : bands) b.count = false;
  UD_run_four(bands, UD_pick_worker);
  *out = std::move(p);
  return true;
}

constexpr double kPicksSparse = 1.0 / 3;

// At most a window for eleven samples: a pane this dense is picked even
// where its rows run across the source and 16-bit steps would fit it. Steps
// cost a two-byte read and a load a sample however few source lines the
// samples come from, where picks cost a byte of index and a share of a
// window that shrinks as the samples crowd. A wall mode's PTZ views are this
// dense (a window for 11.5 to 18 samples at radius 300 to 1500, in tiles of
// 32 x 2), and their runs fit 16-bit steps (all of them at radius 1000,
// half at 1500): picked, the wall modes 10-12 at radius 1000 (their wall
// panorama included, which was picked already) replayed a frame in 0.25,
// 0.18 and 0.24 ms where their steps took 0.33, 0.22 and 0.36 (Zen 5, four
// threads on two cores), and one core's whole replay of mode 10 took
// 0.42 ms where it took 0.61.
// Sparser panes whose rows run across the source (a ceiling mode's small
// PTZ views, a window for five to nine samples) keep their steps as before.
constexpr double kPicksDense = 1.0 / 11;

// How a plan's planes would be picked: their shapes, and the more
// scattered plane's windows a sample (1 where they cannot be picked).
struct UD_PICK_JUDGED_S {
  UD_SAMPLE_PLAN_S::TilePicks luma, chroma;
  double perSample = 1;
};

UD_PICK_JUDGED_S judge_picks(const UD_SAMPLE_PLAN_S *p) {
  UD_PICK_JUDGED_S j;
  if (!byte_picks()) return j;
  double l = 1, c = 1;
  j.luma = pick_shape(p->luma, p->width, p->height, kChunkRows, &l);
  j.chroma = pick_shape(p->chroma, (p->width + 1) / 2, (p->height + 1) / 2, kChunkRows / 2, &c);
  if (j.luma.tileW != 0 && j.chroma.tileW != 0) j.perSample = std::max(l, c);
  return j;
}

// Keeps a plan picked (UD_SAMPLE_PLAN_S::picked) in the shapes judged;
// false, leaving the plan as it was, when memory is short.
bool make_picks(UD_SAMPLE_PLAN_S *p, const UD_PICK_JUDGED_S &judged) noexcept {
  const int32_t W = p->width, H = p->height;
  UD_SAMPLE_PLAN_S::TilePicks luma, chroma;
  if (!build_picks(p->luma, W, H, judged.luma, &luma) ||
      !build_picks(p->chroma, (W + 1) / 2, (H + 1) / 2, judged.chroma, &chroma))
    return false;
  p->lumaPicks = std::move(luma);
  p->chromaPicks = std::move(chroma);
  std::vector<uint32_t>().swap(p->luma);
  std::vector<uint32_t>().swap(p->chroma);
  p->picked = true;
  return true;
}

// A tile's windows of a shuffled plane (UD_SAMPLE_PLAN_S::TileShuffles): each
// half of the tile (its lanes 0-15 and 16-31) opens its own windows, as
// tile_windows opens them, 16 bytes wide. Returns the steps, the windows of
// the half that needs more; when `index` is set (and they are at most
// kShuffleWindows), also writes the tile's index and two bases a step (the
// low half's window, then the high half's; a half with fewer windows repeats
// its last, or takes the other half's where it has no sample).
int32_t shuffle_windows(const uint32_t *at, int32_t w, int32_t h,
                        const UD_SAMPLE_PLAN_S::TileShuffles &p, size_t t, uint32_t last,
                        uint8_t *index, uint32_t *base, int32_t *opened = nullptr) {
  const int32_t top = static_cast<int32_t>(t / p.tilesAcross) * p.tileH;
  const int32_t left = static_cast<int32_t>(t % p.tilesAcross) * p.tileW;
  uint64_t keys[2][16];
  int32_t n[2] = {0, 0};
  for (int32_t r = 0; r < p.tileH && top + r < h; ++r)
    for (int32_t c = 0; c < p.tileW && left + c < w; ++c) {
      const int32_t lane = r * p.tileW + c;
      keys[lane >> 4][n[lane >> 4]++] = uint64_t{at[static_cast<size_t>(top + r) * w + left + c]}
                                            << 5 |
                                        static_cast<uint64_t>(lane);
    }
  if (index != nullptr) std::memset(index, 0, 32);
  int32_t windows[2] = {0, 0};
  for (int half = 0; half < 2; ++half) {
    std::sort(keys[half], keys[half] + n[half]);
    uint32_t start = 0, from = 0;
    int32_t &opens = windows[half];
    for (int32_t k = 0; k < n[half]; ++k) {
      const auto offset = static_cast<uint32_t>(keys[half][k] >> 5);
      const auto lane = static_cast<uint32_t>(keys[half][k] & 31);
      if (opens == 0 || offset > start + 15) {
        start = offset;
        from = std::min(offset, last - 15);
        if (index != nullptr && opens < static_cast<int32_t>(kShuffleWindows))
          base[2 * opens + half] = from;
        ++opens;
      }
      if (index != nullptr && opens <= static_cast<int32_t>(kShuffleWindows))
        index[lane] = static_cast<uint8_t>(16 * (opens - 1) + (offset - from));
    }
  }
  const int32_t steps = std::max(windows[0], windows[1]);
  if (opened != nullptr) {
    // The windows the whole tile's samples gather in, both halves together.
    uint64_t all[32];
    std::merge(keys[0], keys[0] + n[0], keys[1], keys[1] + n[1], all);
    int32_t shared = 0;
    uint32_t start = 0;
    for (int32_t k = 0; k < n[0] + n[1]; ++k) {
      const auto offset = static_cast<uint32_t>(all[k] >> 5);
      if (shared == 0 || offset > start + 15) {
        start = offset;
        ++shared;
      }
    }
    *opened = shared;
  }
  if (index != nullptr && steps <= static_cast<int32_t>(kShuffleWindows)) {
    for (int half = 0; half < 2; ++half)
      for (int32_t k = windows[half]; k < steps; ++k)
        base[2 * k + half] =
            windows[half] > 0 ? base[2 * (windows[half] - 1) + half] : base[2 * k + 1 - half];
  }
  return steps;
}

// The entries of base a tile of a shuffled plane takes for `steps` steps: two
// a step, or where they are more than kShuffleWindows, one a lane (a
// scattered tile).
uint32_t shuffle_entries(const UD_SAMPLE_PLAN_S::TileShuffles &p, int32_t steps) {
  return steps > static_cast<int32_t>(kShuffleWindows) ? static_cast<uint32_t>(p.tileW * p.tileH)
                                                       : static_cast<uint32_t>(2 * steps);
}

// Tiles [first, end) of a shuffled plane: with `count` set, each tile's
// entries into first[t + 1]; else each tile's index and bases (or a
// scattered tile's offsets, a lane's past the plane's edge 0) from first[t].
struct UD_SHUFFLE_BAND_S {
  const uint32_t *at;
  int32_t w, h;
  uint32_t last;
  UD_SAMPLE_PLAN_S::TileShuffles *p;
  size_t first, end;
  bool count;
};

int UD_shuffle_worker(void *arg) {
  auto *b = static_cast<UD_SHUFFLE_BAND_S *>(arg);
  UD_SAMPLE_PLAN_S::TileShuffles &p = *b->p;
  for (size_t t = b->first; t < b->end; ++t) {
    if (b->count) {
      p.first[t + 1] =
          shuffle_entries(p, shuffle_windows(b->at, b->w, b->h, p, t, b->last, nullptr, nullptr));
    } else if (p.first[t + 1] - p.first[t] > 2 * kShuffleWindows) {
      const int32_t top = static_cast<int32_t>(t / p.tilesAcross) * p.tileH;
      const int32_t left = static_cast<int32_t>(t % p.tilesAcross) * p.tileW;
      uint32_t *lanes = p.base.data() + p.first[t];
      for (int32_t r = 0; r < p.tileH; ++r)
        for (int32_t c = 0; c < p.tileW; ++c)
          lanes[r * p.tileW + c] = top + r < b->h && left + c < b->w
                                       ? b->at[static_cast<size_t>(top + r) * b->w + left + c]
                                       : 0;
    } else {
      shuffle_windows(b->at, b->w, b->h, p, t, b->last, p.index.data() + 32 * t,
                      p.base.data() + p.first[t]);
    }
  }
  return 0;
}

// The tile shape of a plane's shuffles (judged as pick_shape judges picks)
// that needs the fewest windows a sample, a scattered tile's samples each
// counted as a window (one read on its own costs about what a window does);
// tileW is 0 when the plane cannot be shuffled (its offsets span less than
// a window).
UD_SAMPLE_PLAN_S::TileShuffles shuffle_shape(const std::vector<uint32_t> &at, int32_t w, int32_t h,
                                             int32_t chunk, double *perSample) {
  UD_SAMPLE_PLAN_S::TileShuffles p;
  *perSample = 1;
  if (w <= 0 || h <= 0 || at.empty()) return p;
  const uint32_t last = *std::max_element(at.begin(), at.end());
  if (last < 15) return p;
  constexpr int32_t kShapes[][2] = {{32, 1}, {16, 2}, {8, 4}, {4, 8}};
  for (const auto &shape : kShapes) {
    if (shape[1] > chunk) continue;
    UD_SAMPLE_PLAN_S::TileShuffles trial;
    trial.tileW = shape[0];
    trial.tileH = shape[1];
    trial.tilesAcross = (w + shape[0] - 1) / shape[0];
    const size_t down = static_cast<size_t>((h + shape[1] - 1) / shape[1]);
    long windows = 0, samples = 0;
    for (size_t tr = 0; tr < down; tr += 4)
      for (int32_t tc = 0; tc < trial.tilesAcross; ++tc) {
        int32_t opened = 0;
        const int32_t n = shuffle_windows(at.data(), w, h, trial, tr * trial.tilesAcross + tc, last,
                                          nullptr, nullptr, &opened);
        const int32_t lanes = std::min(shape[1], h - static_cast<int32_t>(tr) * shape[1]) *
                              std::min(shape[0], w - tc * shape[0]);
        windows += n > static_cast<int32_t>(kShuffleWindows) ? lanes : opened;
        samples += lanes;
      }
    const double per = samples > 0 ? static_cast<double>(windows) / samples : 1;
    if (p.tileW == 0 || per < *perSample) {
      *perSample = per;
      p = trial;
    }
  }
  return p;
}

// Builds the shuffles of a plane in the shape `p` has; false when memory is
// short.
bool build_shuffles(const std::vector<uint32_t> &at, int32_t w, int32_t h,
                    UD_SAMPLE_PLAN_S::TileShuffles p,
                    UD_SAMPLE_PLAN_S::TileShuffles *out) noexcept {
  const uint32_t last = *std::max_element(at.begin(), at.end());
  const size_t tiles = static_cast<size_t>(p.tilesAcross) * ((h + p.tileH - 1) / p.tileH);
  try {
    p.first.assign(tiles + 1, 0);
    p.index.resize(32 * tiles);
  } catch (...) {
    return false;
  }
  UD_SHUFFLE_BAND_S bands[4];
  for (int k = 0; k < 4; ++k) {
    int32_t a, b;
    band_rows(static_cast<int32_t>(tiles), k, &a, &b);
    bands[k] = UD_SHUFFLE_BAND_S{
        at.data(), w, h, last, &p, static_cast<size_t>(a), static_cast<size_t>(b), true};
  }
  UD_run_four(bands, UD_shuffle_worker);
  for (size_t t = 0; t < tiles; ++t) p.first[t + 1] += p.first[t];
  try {
    p.base.resize(p.first[tiles]);
  } catch (...) {
    return false;
  }
  for (UD_SHUFFLE_BAND_S &b : bands) b.count = false;
  UD_run_four(bands, UD_shuffle_worker);
  *out = std::move(p);
  return true;
}

// At most two windows for five samples, in place of 16-bit steps or 32-bit
// offsets (a step or an offset read and a load a sample, two or four bytes
// of plan where a shuffle keeps one and a share of a window's base).
// Ceiling panoramas and PTZ views whose runs cross too many source rows for
// 16-bit steps gather so (a window for three to seven samples) and replayed
// up to a third faster on a Zen 3, and so does a wall panorama (a window for
// three to six samples; its rows run across the source, along circles in it,
// and its runs are too long for 16-bit steps): a fifth faster there. A wall
// mode's PTZ views, whose rows run across the source in runs that fit 16-bit
// steps, gather in a window for eight samples: shuffled they replayed a
// fifth to a third faster than through their steps, and a ceiling mode's
// PTZ views, at a window for four samples, about a fifth faster.
constexpr double kShufflesGathered = 0.4;

// Keeps a plan shuffled (UD_SAMPLE_PLAN_S::shuffled) where the processor
// shuffles bytes but has no byte picks and both planes' samples gather in
// at most `dense` windows a sample; false, leaving the plan as it was,
// otherwise or when memory is short.
bool make_shuffles(UD_SAMPLE_PLAN_S *p, double dense) noexcept {
  if (byte_picks() || !byte_shuffles()) return false;
  const int32_t W = p->width, H = p->height, CW = (W + 1) / 2, CH = (H + 1) / 2;
  double l = 1, c = 1;
  const UD_SAMPLE_PLAN_S::TileShuffles lumaShape = shuffle_shape(p->luma, W, H, kChunkRows, &l);
  const UD_SAMPLE_PLAN_S::TileShuffles chromaShape =
      shuffle_shape(p->chroma, CW, CH, kChunkRows / 2, &c);
  if (lumaShape.tileW == 0 || chromaShape.tileW == 0 || std::max(l, c) > dense) return false;
  UD_SAMPLE_PLAN_S::TileShuffles luma, chroma;
  if (!build_shuffles(p->luma, W, H, lumaShape, &luma) ||
      !build_shuffles(p->chroma, CW, CH, chromaShape, &chroma))
    return false;
  p->lumaShuffles = std::move(luma);
  p->chromaShuffles = std::move(chroma);
  std::vector<uint32_t>().swap(p->luma);
  std::vector<uint32_t>().swap(p->chroma);
  p->shuffled = true;
  return true;
}

}  // namespace

void UD_SAMPLE_PLAN_S::finish(int32_t sourceStride) noexcept {
  blockColumns = block_columns(this, sourceStride);
  lumaWindows = {};
  chromaWindows = {};
  lumaPicks = {};
  chromaPicks = {};
  lumaShuffles = {};
  chromaShuffles = {};
  tiled = false;
  narrow = false;
  shuffled = false;
  separable = false;
  picked = false;
  const int32_t W = width, CW = (width + 1) / 2;
  auto lumaSpan = [&](int32_t i) {
    return spans.empty() ? std::pair<int32_t, int32_t>{0, W}
                         : std::pair<int32_t, int32_t>{spans[2 * i], spans[2 * i + 1]};
  };
  auto chromaSpan = [&](int32_t ci) {
    if (spans.empty()) return std::pair<int32_t, int32_t>{0, CW};
    // Chroma sample cj is that of pixel 2cj.
    const int32_t lo = spans[4 * ci], hi = spans[4 * ci + 1];
    return hi > lo ? std::pair<int32_t, int32_t>{(lo + 1) / 2, (hi + 1) / 2}
                   : std::pair<int32_t, int32_t>{0, 0};
  };
  if (split_offsets(luma, W, height, lumaSpan, &rowAt, &columnAt) &&
      split_offsets(chroma, CW, (height + 1) / 2, chromaSpan, &chromaRowAt, &chromaColumnAt)) {
    separable = true;
    std::vector<uint32_t>().swap(luma);
    std::vector<uint32_t>().swap(chroma);
    if (byte_picks()) {
      // Every column any row samples: the rows' spans all lie in the widest.
      auto bounds = [](int32_t rows, auto &&span) {
        int32_t lo = INT32_MAX, hi = 0;
        for (int32_t i = 0; i < rows; ++i) {
          const auto [a, b] = span(i);
          if (b > a) lo = std::min(lo, a), hi = std::max(hi, b);
        }
        return std::pair<int32_t, int32_t>{std::min(lo, hi), hi};
      };
      const auto [lumaLo, lumaHi] = bounds(height, lumaSpan);
      const auto [chromaLo, chromaHi] = bounds((height + 1) / 2, chromaSpan);
      build_windows(columnAt, W, lumaLo, lumaHi, &lumaWindows);
      build_windows(chromaColumnAt, CW, chromaLo, chromaHi, &chromaWindows);
    }
    return;
  }
  // Whole-row blocks and the circle's spans are read by rows already.
  if (!spans.empty() || blockColumns >= width) return;
  // A pane whose rows run down the source (in the narrowest blocks) is
  // picked where its samples gather in windows: 16-bit steps read such a
  // pane a cache line a sample. So is any pane whose samples gather densely
  // (kPicksDense). Others keep 16-bit steps where every run fits them (with
  // their rows across the source those were as quick as picks or quicker),
  // else are picked. Samples more scattered than a window for three samples
  // keep their offsets. Where the processor has no byte
  // picks but shuffles bytes in 16-byte lanes, any pane whose samples gather
  // in such windows at all is shuffled in their place, its scattered tiles
  // read sample by sample: a shuffle reads a byte of index a sample where a
  // step or an offset is a read and a load of its own. Only panes too
  // scattered for the windows keep their steps or offsets.
  const UD_PICK_JUDGED_S judged = judge_picks(this);
  const bool gathered = judged.perSample <= kPicksSparse;
  const bool down = blockColumns == kNarrowTileColumns;
  const bool dense = judged.perSample <= kPicksDense;
  if ((gathered && (down || dense) && make_picks(this, judged)) ||
      make_shuffles(this, kShufflesGathered) || make_narrow(this) ||
      (gathered && make_picks(this, judged))) {
    tiled = true;
    return;
  }
  std::vector<uint32_t> l, c;
  try {
    l.resize(luma.size());
    c.resize(chroma.size());
  } catch (...) {
    return;  // replayed by rows
  }
  const int32_t chunks = (height + kChunkRows - 1) / kChunkRows;
  UD_TILE_BAND_S bands[4];
  for (int k = 0; k < 4; ++k) {
    bands[k] = UD_TILE_BAND_S{this, l.data(), c.data(), 0, 0};
    band_rows(chunks, k, &bands[k].first, &bands[k].end);
  }
  UD_run_four(bands, UD_tile_worker);
  luma.swap(l);
  chroma.swap(c);
  tiled = true;
}
