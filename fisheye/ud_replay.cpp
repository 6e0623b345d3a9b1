// Replays sample plans: every pane of a round gathers its samples from the
// source planes, in chunks of rows the workers and the caller take in turn.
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

namespace {

// dst[j] = src[at[j]] for j < n, eight samples to one eight-byte store.
// Plain loads, not the processor's vector gather: on AMD Zen 3 one gather
// of eight takes longer than eight loads (a steady frame's replay ran a
// quarter faster without it), on Zen 5 neither an eight- nor a sixteen-lane
// gather beat them on a panorama's pattern, and the microcode that guards
// Intel's gather against data sampling slows it there too. Reading only the sampled byte
// also keeps every read inside the plane, wherever the plane ends.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "gather_samples stores its samples low byte first");
template <class Offset>
void gather_samples(uint8_t *__restrict dst, const uint8_t *__restrict src,
                    const Offset *__restrict at, int32_t n) {
  int32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const uint64_t v = uint64_t{src[at[j]]} | uint64_t{src[at[j + 1]]} << 8 |
                       uint64_t{src[at[j + 2]]} << 16 | uint64_t{src[at[j + 3]]} << 24 |
                       uint64_t{src[at[j + 4]]} << 32 | uint64_t{src[at[j + 5]]} << 40 |
                       uint64_t{src[at[j + 6]]} << 48 | uint64_t{src[at[j + 7]]} << 56;
    std::memcpy(dst + j, &v, sizeof v);
  }
  for (; j < n; ++j) dst[j] = src[at[j]];
}

// du[j] = su[at[j]] and dv[j] = sv[at[j]] for j < n: the two chroma planes
// share their offsets, so each offset is read once for both (a replay's
// loads are most of its work).
template <class Offset>
void gather_pairs(uint8_t *__restrict du, uint8_t *__restrict dv, const uint8_t *__restrict su,
                  const uint8_t *__restrict sv, const Offset *__restrict at, int32_t n) {
  int32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    uint64_t u = 0, v = 0;
    for (int k = 0; k < 8; ++k) {
      const size_t o = at[j + k];
      u |= uint64_t{su[o]} << (8 * k);
      v |= uint64_t{sv[o]} << (8 * k);
    }
    std::memcpy(du + j, &u, sizeof u);
    std::memcpy(dv + j, &v, sizeof v);
  }
  for (; j < n; ++j) {
    du[j] = su[at[j]];
    dv[j] = sv[at[j]];
  }
}

// Asks for the source lines of a run of samples ahead of their gather, one
// sample in kPrefetchStep. A block's row reads only a few lines of each
// source row it crosses, too few for the processor's own prefetcher to pick
// up the stream before the row ends, so each such line was a full miss
// waited for in turn; two rows ahead the lines arrive while the rows between
// are sampled.
constexpr int32_t kPrefetchRows = 2;
constexpr int32_t kPrefetchStep = 8;
template <class Offset>
inline void prefetch_run(const uint8_t *src, const Offset *at, int32_t n) {
  for (int32_t j = 0; j < n; j += kPrefetchStep) __builtin_prefetch(src + at[j]);
}

// The byte picks below. g++ 12's AVX-512 casts, extracts and zero
// extensions build their results from a deliberately undefined value and
// warn of it wherever they are inlined; the bits left undefined are never
// read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Columns [lo, hi) of one row of a separable plan: dst and cols from column
// 0, `row` the row's part of the offsets. A group whose columns lie within
// 128 bytes is two loads of the source row and one pick, all its samples at
// once, where one load a sample would be its own step; the loads read only
// the bytes between the group's first and last sample, so no read leaves the
// source row. Other groups are read sample by sample.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) void gather_windows(
    uint8_t *__restrict dst, const uint8_t *row, const uint32_t *cols,
    const UD_SAMPLE_PLAN_S::ColumnWindows &w, int32_t lo, int32_t hi) {
  const int32_t G = w.columns;
  for (int32_t g = lo / G; g * G < hi; ++g) {
    const int32_t j0 = g * G;
    const int32_t a = std::max(lo, j0), b = std::min(hi, j0 + G);
    if (w.fits[g] == 0) {
      gather_samples(dst + a, row, cols + a, b - a);
      continue;
    }
    const uint8_t *p = row + w.base[g];
    const uint64_t first = w.mask[2 * static_cast<size_t>(g)];
    const uint64_t second = w.mask[2 * static_cast<size_t>(g) + 1];
    const __m512i low = _mm512_maskz_loadu_epi8(first, p);
    const __m512i high = _mm512_maskz_loadu_epi8(second, second != 0 ? p + 64 : p);
    const uint8_t *at = w.index.data() + static_cast<size_t>(j0);
    const __m512i index =
        G == 32 ? _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(at)))
                : _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
    const __m512i picked = _mm512_permutex2var_epi8(low, index, high);
    const uint32_t lanes = b - a == 32 ? ~0u : ((1u << (b - a)) - 1) << (a - j0);
    _mm256_mask_storeu_epi8(dst + j0, lanes, _mm512_castsi512_si256(picked));
  }
}

// The 32 bytes of `v` as rows of w (32, 16, 8 or 4) bytes, `stride` apart.
__attribute__((target("avx2"))) inline void store_rows(__m256i v, uint8_t *to, size_t stride,
                                                       int32_t w) {
  const __m128i lo = _mm256_castsi256_si128(v), hi = _mm256_extracti128_si256(v, 1);
  switch (w) {
    case 32: _mm256_storeu_si256(reinterpret_cast<__m256i *>(to), v); break;
    case 16:
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to), lo);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to + stride), hi);
      break;
    case 8:
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to), lo);
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to + stride), _mm_unpackhi_epi64(lo, lo));
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to + 2 * stride), hi);
      _mm_storel_epi64(reinterpret_cast<__m128i *>(to + 3 * stride), _mm_unpackhi_epi64(hi, hi));
      break;
    default:
      for (int k = 0; k < 2; ++k) {
        const __m128i h = k == 0 ? lo : hi;
        uint8_t *at = to + 4 * k * stride;
        const auto put = [&](int r, int32_t word) { std::memcpy(at + r * stride, &word, 4); };
        put(0, _mm_cvtsi128_si32(h));
        put(1, _mm_extract_epi32(h, 1));
        put(2, _mm_extract_epi32(h, 2));
        put(3, _mm_extract_epi32(h, 3));
      }
      break;
  }
}

// The 64 bytes of `v` as rows of w (64, 32, 16, 8 or 4) bytes, `stride`
// apart, stored straight from the register: a whole tile stored to memory
// and read back in rows waited on the store, and one core's replay of the
// ceiling panoramas (mode 1, radius 1000) took a fifth longer so.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) inline void store_tile_rows(
    __m512i v, uint8_t *to, size_t stride, int32_t w) {
  if (w == 64) {
    _mm512_storeu_si512(to, v);
    return;
  }
  store_rows(_mm512_castsi512_si256(v), to, stride, w);
  store_rows(_mm512_extracti64x4_epi64(v, 1), to + static_cast<size_t>(32 / w) * stride, stride, w);
}

// One tile of a picked plane (UD_SAMPLE_PLAN_S::TilePicks): its samples out
// of kPlanes source planes (luma, or the two chroma planes, which share
// their picks) into `rows` rows of `cols` columns of the destinations, one
// destination row `stride` bytes after another. The windows lie within the
// plane's sampled offsets, so no load leaves the plane.
template <int kPlanes>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) inline void pick_tile(
    const UD_SAMPLE_PLAN_S::TilePicks &p, size_t t, const uint8_t *const (&src)[kPlanes],
    uint8_t *const (&dst)[kPlanes], size_t stride, int32_t rows, int32_t cols) {
  const __m512i index = _mm512_loadu_si512(p.index.data() + 64 * t);
  const uint32_t *base = p.base.data();
  uint32_t k = p.first[t];
  const uint32_t end = p.first[t + 1];
  __m512i got[kPlanes];
  for (int n = 0; n < kPlanes; ++n)
    got[n] = _mm512_permutex2var_epi8(_mm512_loadu_si512(src[n] + base[2 * k]), index,
                                      _mm512_loadu_si512(src[n] + base[2 * k + 1]));
  // The first pair's picks stand where a later pair gives the lane.
  for (++k; k < end; ++k) {
    const __mmask64 lanes = p.lanes[k];
    for (int n = 0; n < kPlanes; ++n)
      got[n] = _mm512_mask_mov_epi8(
          got[n], lanes,
          _mm512_permutex2var_epi8(_mm512_loadu_si512(src[n] + base[2 * k]), index,
                                   _mm512_loadu_si512(src[n] + base[2 * k + 1])));
  }
  const int32_t W = p.tileW;
  for (int n = 0; n < kPlanes; ++n) {
    if (cols == W && rows == p.tileH) {
      store_tile_rows(got[n], dst[n], stride, W);
      continue;
    }
    alignas(64) uint8_t tile[64];
    _mm512_store_si512(tile, got[n]);
    for (int32_t r = 0; r < rows; ++r)
      std::memcpy(dst[n] + r * stride, tile + W * r, static_cast<size_t>(cols));
  }
}

// Rows [first, end) of a picked plane of w x h (first a multiple of its
// tiles' height): luma from one plane, chroma from two. While a row of
// tiles is sampled, the destination lines of the next one (within these
// rows: those past them are another thread's) are asked for, to be written.
// A picked tile is little work for the bytes it stores, and a pane's lines
// were written the frame before by whichever core took that chunk then, so
// each tile's stores waited on their lines in turn and filled the store
// queue: on two cores mode 10 at radius 1000 took 0.44 ms a frame, more
// than one core's 0.42, and 0.36 with the lines asked for ahead (one core:
// 0.44).
template <int kPlanes>
void gather_picked(const UD_SAMPLE_PLAN_S::TilePicks &p, const uint8_t *const (&src)[kPlanes],
                   uint8_t *const (&dst)[kPlanes], size_t stride, int32_t w, int32_t first,
                   int32_t end) {
  const int32_t TW = p.tileW, TH = p.tileH;
  for (int32_t top = first; top < end; top += TH) {
    const int32_t rows = std::min(TH, end - top);
    const size_t row = static_cast<size_t>(top / TH) * p.tilesAcross;
    for (int32_t r = top + TH; r < std::min(end, top + 2 * TH); ++r)
      for (int n = 0; n < kPlanes; ++n) {
        const uint8_t *at = dst[n] + r * stride;
        for (int32_t x = 0; x < w; x += 64) __builtin_prefetch(at + x, 1);
        __builtin_prefetch(at + w - 1, 1);  // the row's last line
      }
    for (int32_t tc = 0; tc < p.tilesAcross; ++tc) {
      const int32_t left = tc * TW;
      uint8_t *to[kPlanes];
      for (int n = 0; n < kPlanes; ++n) to[n] = dst[n] + top * stride + left;
      pick_tile<kPlanes>(p, row + tc, src, to, stride, rows, std::min(TW, w - left));
    }
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// 16 source bytes at `low` in the low lane, 16 at `high` in the high one.
__attribute__((target("avx2"))) inline __m256i load_halves(const uint8_t *low,
                                                           const uint8_t *high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(high)), 1);
}

// The samples of one tile of a shuffled plane (UD_SAMPLE_PLAN_S::TileShuffles)
// out of kPlanes source planes, as pick_tile picks them: step k of its
// `steps` (at most kShuffleWindows) loads the two halves' k-th windows
// (base[2k], base[2k + 1]) into the low and the high lane and shuffles them by
// the tile's index; the lanes of that step and of the steps after it (their
// index bytes above 16 times the step, less one) take its bytes, so each
// lane ends with its own window's.
template <int kPlanes>
__attribute__((target("avx2"), always_inline)) inline void shuffled_lanes(
    const uint8_t *index, const uint32_t *base, uint32_t steps,
    const uint8_t *const (&src)[kPlanes], __m256i (&got)[kPlanes]) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(index));
  // A lane's byte in its window (the shuffle reads the low four bits, and
  // gives 0 where the top one is set), and its window's place compared as
  // signed bytes (the index runs to 255).
  const __m256i at = _mm256_and_si256(bytes, _mm256_set1_epi8(15));
  const __m256i place = _mm256_xor_si256(bytes, _mm256_set1_epi8(static_cast<char>(0x80)));
  for (int n = 0; n < kPlanes; ++n)
    got[n] = _mm256_shuffle_epi8(load_halves(src[n] + base[0], src[n] + base[1]), at);
  __m256i edge = _mm256_set1_epi8(static_cast<char>(15 ^ 0x80));
  const __m256i step = _mm256_set1_epi8(16);
  for (uint32_t k = 1; k < steps; ++k) {
    const __m256i lanes = _mm256_cmpgt_epi8(place, edge);
    edge = _mm256_add_epi8(edge, step);
    for (int n = 0; n < kPlanes; ++n)
      got[n] = _mm256_blendv_epi8(
          got[n],
          _mm256_shuffle_epi8(load_halves(src[n] + base[2 * k], src[n] + base[2 * k + 1]), at),
          lanes);
  }
}

// A scattered tile of a shuffled plane: its `rows` x `cols` lanes' own
// offsets (`base`, W a row).
template <int kPlanes>
inline void scattered_lanes(const uint32_t *base, int32_t W, const uint8_t *const (&src)[kPlanes],
                            uint8_t *const (&dst)[kPlanes], size_t stride, int32_t rows,
                            int32_t cols) {
  for (int n = 0; n < kPlanes; ++n) {
    const uint8_t *from = src[n];
    uint8_t *to = dst[n];
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < cols; ++c) to[r * stride + c] = from[base[r * W + c]];
  }
}

// One tile of a shuffled plane cut by the pane's edge (`rows` x `cols` of
// its lanes are the pane's).
template <int kPlanes>
__attribute__((target("avx2"))) void shuffle_edge_tile(const UD_SAMPLE_PLAN_S::TileShuffles &p,
                                                       size_t t,
                                                       const uint8_t *const (&src)[kPlanes],
                                                       uint8_t *const (&dst)[kPlanes],
                                                       size_t stride, int32_t rows, int32_t cols) {
  const uint32_t *base = p.base.data() + p.first[t];
  const uint32_t entries = p.first[t + 1] - p.first[t];
  const int32_t W = p.tileW;
  if (entries > 2 * kShuffleWindows) {
    scattered_lanes<kPlanes>(base, W, src, dst, stride, rows, cols);
    return;
  }
  __m256i got[kPlanes];
  shuffled_lanes<kPlanes>(p.index.data() + 32 * t, base, entries / 2, src, got);
  for (int n = 0; n < kPlanes; ++n) {
    alignas(32) uint8_t tile[32];
    _mm256_store_si256(reinterpret_cast<__m256i *>(tile), got[n]);
    for (int32_t r = 0; r < rows; ++r)
      std::memcpy(dst[n] + r * stride, tile + W * r, static_cast<size_t>(cols));
  }
}

// Rows [first, end) of a shuffled plane of w x h (first a multiple of its
// tiles' height): luma from one plane, chroma from two. The whole tiles of a
// row of tiles go in one tight walk, each stored straight from its register
// (its bytes stored and read back in pieces would wait on the store); only
// the tiles the pane's edge cuts take the general way. As one walk for every
// tile, with the edge's cases in it, the loop kept its counters on the stack
// and spent about a fifth of a wall mode's replay on them.
template <int kPlanes>
__attribute__((target("avx2"))) void gather_shuffled(const UD_SAMPLE_PLAN_S::TileShuffles &p,
                                                     const uint8_t *const (&src)[kPlanes],
                                                     uint8_t *const (&dst)[kPlanes], size_t stride,
                                                     int32_t w, int32_t first, int32_t end) {
  const int32_t TW = p.tileW, TH = p.tileH;
  const int32_t whole = w / TW;  // tiles of a row of tiles that the edge does not cut
  const uint32_t *const bases = p.base.data();
  const uint32_t *const firsts = p.first.data();
  const uint8_t *const indexes = p.index.data();
  for (int32_t top = first; top < end; top += TH) {
    const int32_t rows = std::min(TH, end - top);
    const size_t row = static_cast<size_t>(top / TH) * p.tilesAcross;
    int32_t tc = 0;
    if (rows == TH) {
      const uint32_t *f = firsts + row;
      const uint8_t *index = indexes + 32 * row;
      uint8_t *to[kPlanes];
      for (int n = 0; n < kPlanes; ++n) to[n] = dst[n] + top * stride;
      for (; tc < whole; ++tc, index += 32) {
        const uint32_t k = f[tc], entries = f[tc + 1] - k;
        uint8_t *at[kPlanes];
        for (int n = 0; n < kPlanes; ++n) at[n] = to[n] + tc * TW;
        if (entries > 2 * kShuffleWindows) {
          scattered_lanes<kPlanes>(bases + k, TW, src, at, stride, TH, TW);
          continue;
        }
        __m256i got[kPlanes];
        shuffled_lanes<kPlanes>(index, bases + k, entries / 2, src, got);
        for (int n = 0; n < kPlanes; ++n) store_rows(got[n], at[n], stride, TW);
      }
    }
    for (; tc < p.tilesAcross; ++tc) {
      const int32_t left = tc * TW;
      uint8_t *to[kPlanes];
      for (int n = 0; n < kPlanes; ++n) to[n] = dst[n] + top * stride + left;
      shuffle_edge_tile<kPlanes>(p, row + tc, src, to, stride, rows, std::min(TW, w - left));
    }
  }
}

// Rows [firstRow, endRow) of a tiled pane (UD_SAMPLE_PLAN_S::tiled): column
// blocks down the chunk's rows rather than whole rows. Where the pane's rows
// run across the source (a panorama's rows are circles), a block's samples
// stay within a small patch of it, which the core's own cache keeps from one
// row to the next. The offsets `l` (luma) and `c` (chroma) are in the order
// they are read: from the chunk's first, one block's rows after another.
// With 16-bit offsets (UD_SAMPLE_PLAN_S::narrow) each run's samples are steps
// from its base in `lb` / `cb`; with 32-bit ones they are offsets into the
// planes and there are no bases.
template <class Offset>
void gather_tiled(const UD_SAMPLE_PLAN_S *plan, const UD_SOURCE_PLANES_S &src,
                  const UD_PANE_PLANES_S &out, int32_t firstRow, int32_t endRow, const Offset *l,
                  const Offset *c, const uint32_t *lb, const uint32_t *cb) {
  constexpr bool kStepped = sizeof(Offset) < sizeof(uint32_t);
  // Where run k (0: the current one) of a plane's runs is measured from.
  auto from = [](const uint8_t *plane, const uint32_t *bases, int32_t k) {
    if constexpr (kStepped)
      return plane + bases[k];
    else
      return plane;
  };
  const int32_t W = plan->width;
  const int32_t CW = (W + 1) / 2;
  const int32_t block = plan->blockColumns;
  const size_t chromaStride = out.stride / 2;
  for (int32_t x0 = 0; x0 < W; x0 += block) {
    const int32_t x1 = std::min(W, x0 + block);
    const int32_t n = x1 - x0;
    const int32_t c0 = x0 / 2, cn = std::min(CW, (x1 + 1) / 2) - c0;
    for (int32_t i = firstRow; i < endRow; ++i) {
      if (i + kPrefetchRows < endRow) {
        prefetch_run(from(src.y, lb, kPrefetchRows), l + kPrefetchRows * n, n);
        if ((i & 1) == 0) {
          prefetch_run(from(src.u, cb, 1), c + cn, cn);
          prefetch_run(from(src.v, cb, 1), c + cn, cn);
        }
      }
      gather_samples(out.y + static_cast<size_t>(i) * out.stride + x0, from(src.y, lb, 0), l, n);
      l += n;
      if constexpr (kStepped) ++lb;
      if ((i & 1) == 0) {
        const size_t ci = static_cast<size_t>(i / 2);
        // Both chroma planes' runs share their base and steps, so each step is
        // read once for both.
        gather_pairs(out.u + ci * chromaStride + c0, out.v + ci * chromaStride + c0,
                     from(src.u, cb, 0), from(src.v, cb, 0), c, cn);
        c += cn;
        if constexpr (kStepped) ++cb;
      }
    }
  }
}

// Rows [firstRow, endRow) of one pane: plain gathers, with no clamps and no
// per-pixel branches left.
void gather_rows(const UD_SAMPLE_PLAN_S *plan, const UD_SOURCE_PLANES_S &src,
                 const UD_PANE_PLANES_S &out, int32_t firstRow, int32_t endRow) {
  const int32_t W = plan->width;
  const int32_t CW = (W + 1) / 2;
  const int32_t *spans = plan->spans.empty() ? nullptr : plan->spans.data();
  if (plan->picked) {
    const uint8_t *const y[1] = {src.y};
    uint8_t *const dy[1] = {out.y};
    gather_picked<1>(plan->lumaPicks, y, dy, out.stride, W, firstRow, endRow);
    const uint8_t *const uv[2] = {src.u, src.v};
    uint8_t *const duv[2] = {out.u, out.v};
    const int32_t CH = (plan->height + 1) / 2;
    gather_picked<2>(plan->chromaPicks, uv, duv, out.stride / 2, CW, firstRow / 2,
                     std::min(CH, (endRow + 1) / 2));
    return;
  }
  if (plan->shuffled) {
    const uint8_t *const y[1] = {src.y};
    uint8_t *const dy[1] = {out.y};
    gather_shuffled<1>(plan->lumaShuffles, y, dy, out.stride, W, firstRow, endRow);
    const uint8_t *const uv[2] = {src.u, src.v};
    uint8_t *const duv[2] = {out.u, out.v};
    const int32_t CH = (plan->height + 1) / 2;
    gather_shuffled<2>(plan->chromaShuffles, uv, duv, out.stride / 2, CW, firstRow / 2,
                       std::min(CH, (endRow + 1) / 2));
    return;
  }
  if (spans == nullptr && !plan->separable && plan->narrow) {
    const int32_t blocks = (W + plan->blockColumns - 1) / plan->blockColumns;
    gather_tiled(plan, src, out, firstRow, endRow,
                 plan->lumaNear.data() + static_cast<size_t>(firstRow) * W,
                 plan->chromaNear.data() + static_cast<size_t>(firstRow / 2) * CW,
                 plan->lumaBase.data() + static_cast<size_t>(firstRow) * blocks,
                 plan->chromaBase.data() + static_cast<size_t>(firstRow / 2) * blocks);
    return;
  }
  if (spans == nullptr && !plan->separable && plan->tiled) {
    gather_tiled<uint32_t>(
        plan, src, out, firstRow, endRow, plan->luma.data() + static_cast<size_t>(firstRow) * W,
        plan->chroma.data() + static_cast<size_t>(firstRow / 2) * CW, nullptr, nullptr);
    return;
  }
  if (spans == nullptr && !plan->separable) {
    // The same walk with the offsets kept by rows (when memory was short for
    // their copy in reading order, or the blocks are whole rows).
    const int32_t block = plan->blockColumns > 0 ? plan->blockColumns : kTileColumns;
    for (int32_t x0 = 0; x0 < W; x0 += block) {
      const int32_t x1 = std::min(W, x0 + block);
      const int32_t c0 = x0 / 2, c1 = std::min(CW, (x1 + 1) / 2);
      for (int32_t i = firstRow; i < endRow; ++i) {
        const int32_t ahead = i + kPrefetchRows;
        if (ahead < plan->height) {
          prefetch_run(src.y, plan->luma.data() + static_cast<size_t>(ahead) * W + x0, x1 - x0);
          if ((ahead & 1) == 0) {
            const uint32_t *c = plan->chroma.data() + static_cast<size_t>(ahead / 2) * CW + c0;
            prefetch_run(src.u, c, c1 - c0);
            prefetch_run(src.v, c, c1 - c0);
          }
        }
        gather_samples(out.y + static_cast<size_t>(i) * out.stride + x0, src.y,
                       plan->luma.data() + static_cast<size_t>(i) * W + x0, x1 - x0);
        if ((i & 1) == 0) {
          const size_t ci = static_cast<size_t>(i / 2);
          const uint32_t *c = plan->chroma.data() + ci * CW;
          gather_pairs(out.u + ci * (out.stride / 2) + c0, out.v + ci * (out.stride / 2) + c0,
                       src.u, src.v, c + c0, c1 - c0);
        }
      }
    }
    return;
  }
  // By rows: a circle's spans, or a separable plan's rows.
  const bool split = plan->separable;
  const bool windows =
      split && !plan->lumaWindows.fits.empty() && !plan->chromaWindows.fits.empty() && byte_picks();
  for (int32_t i = firstRow; i < endRow; ++i) {
    const uint8_t *sy = split ? src.y + plan->rowAt[i] : src.y;
    const uint32_t *l =
        split ? plan->columnAt.data() : plan->luma.data() + static_cast<size_t>(i) * W;
    uint8_t *dy = out.y + static_cast<size_t>(i) * out.stride;
    int32_t lo = 0, hi = W;
    if (spans != nullptr) {
      lo = spans[2 * i];
      hi = spans[2 * i + 1];
      std::memset(dy, 0, static_cast<size_t>(lo));
      std::memset(dy + hi, 0, static_cast<size_t>(W - hi));
    }
    if (windows)
      gather_windows(dy, sy, l, plan->lumaWindows, lo, hi);
    else
      gather_samples(dy + lo, sy, l + lo, hi - lo);
    if ((i & 1) == 0) {
      const size_t ci = static_cast<size_t>(i / 2);
      const size_t at = split ? plan->chromaRowAt[ci] : 0;
      const uint32_t *c = split ? plan->chromaColumnAt.data() : plan->chroma.data() + ci * CW;
      uint8_t *du = out.u + ci * (out.stride / 2);
      uint8_t *dv = out.v + ci * (out.stride / 2);
      int32_t clo = 0, chi = CW;
      if (spans != nullptr) {
        // Chroma sample cj is that of pixel 2cj.
        clo = hi > lo ? (lo + 1) / 2 : 0;
        chi = hi > lo ? (hi + 1) / 2 : 0;
        std::memset(du, 128, static_cast<size_t>(clo));
        std::memset(dv, 128, static_cast<size_t>(clo));
        std::memset(du + chi, 128, static_cast<size_t>(CW - chi));
        std::memset(dv + chi, 128, static_cast<size_t>(CW - chi));
      }
      if (windows) {
        gather_windows(du, src.u + at, c, plan->chromaWindows, clo, chi);
        gather_windows(dv, src.v + at, c, plan->chromaWindows, clo, chi);
      } else {
        gather_pairs(du + clo, dv + clo, src.u + at, src.v + at, c + clo, chi - clo);
      }
    }
  }
}

struct UD_PLAN_ROUND_S {
  const UD_PLAN_JOB_S *jobs;
  int count;
  int32_t chunks;
  std::atomic<int32_t> next{0};
};

int UD_plan_worker(void *arg) {
  auto *round = *static_cast<UD_PLAN_ROUND_S **>(arg);
  for (;;) {
    int32_t c = round->next.fetch_add(1, std::memory_order_relaxed);
    if (c >= round->chunks) break;
    for (int n = 0; n < round->count; ++n) {
      const UD_PLAN_JOB_S &job = round->jobs[n];
      const int32_t mine = (job.plan->height + kChunkRows - 1) / kChunkRows;
      if (c >= mine) {
        c -= mine;
        continue;
      }
      const int32_t first = c * kChunkRows;
      gather_rows(job.plan, UD_source_planes(&job.source), UD_pane_planes(&job.pane), first,
                  std::min(first + kChunkRows, job.plan->height));
      break;
    }
  }
  return 0;
}

void run_plan_round(const UD_PLAN_JOB_S *jobs, int count, void (*between)(void *),
                    void *betweenArg) {
  UD_PLAN_ROUND_S round;
  round.jobs = jobs;
  round.count = count;
  round.chunks = 0;
  for (int n = 0; n < count; ++n)
    round.chunks += (jobs[n].plan->height + kChunkRows - 1) / kChunkRows;
  UD_PLAN_ROUND_S *const shared = &round;
  UD_BATCH_S batch;
  batch.body = UD_plan_worker;
  for (auto &record : batch.records) record = const_cast<UD_PLAN_ROUND_S **>(&shared);
  UD_run_batch(&batch, between, betweenArg);
}

}  // namespace

void UD_run_plan(const UD_SAMPLE_PLAN_S *plan, const UD_IMAGE_S *source, const UD_IMAGE_S *pane,
                 void (*between)(void *), void *betweenArg) {
  const UD_PLAN_JOB_S job{const_cast<UD_SAMPLE_PLAN_S *>(plan), *source, *pane};
  run_plan_round(&job, 1, between, betweenArg);
}

void UD_run_plans(const UD_PLAN_JOB_S *jobs, int count, void (*between)(void *), void *betweenArg) {
  if (count <= 0) {
    between(betweenArg);
    return;
  }
  run_plan_round(jobs, count, between, betweenArg);
  for (int n = 0; n < count; ++n) jobs[n].plan->sampled = true;
}
