// Threaded builders (direction planes, window tables) and the window fills:
// each splits its rows into four bands, one thread per band, and joins them
// before it returns.
#include <algorithm>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <iterator>
#include <utility>

#include "fisheye/ud.h"

const uint8_t UD_WINDOW_COLOURS[3][10] = {
    {76, 28, 227, 150, 178, 104, 152, 66, 255, 76},
    {219, 112, 145, 183, 38, 74, 182, 93, 128, 255},
    {156, 232, 25, 125, 100, 132, 90, 54, 128, 85},
};

namespace {

// The worker threads every engine shares. Batches wait in `queue` until
// their last band is taken; a batch's counters change only under `lock`,
// and a worker's count of its finished band is the last it touches of the
// batch, so a caller that sees all its bands done (under the lock or not)
// knows no worker will touch the batch again.
struct UdPool {
  std::mutex lock;
  std::condition_variable work;
  std::condition_variable finished;
  std::deque<UD_BATCH_S *> queue;
  int workers = 0;
  int sleeping = 0;            // workers waiting on `work`
  std::atomic<int> queued{0};  // queue.size(), readable without the lock
};

// A worker that runs out of bands polls the queue this long before it
// sleeps: the steps of a frame follow each other within microseconds, and
// waking a sleeping thread costs more than the step itself.
constexpr auto kSpin = std::chrono::microseconds(300);

// Takes the next band of the front batch; false when there is none. Called
// under the pool's lock.
bool UdTakeBand(UdPool &pool, UD_BATCH_S *only, UD_BATCH_S *&batch, int &band) {
  if (only != nullptr) {
    if (only->claimed >= 4) return false;
    batch = only;
  } else {
    if (pool.queue.empty()) return false;
    batch = pool.queue.front();
  }
  band = batch->claimed++;
  if (batch->claimed == 4) {
    // Its last band is taken: nobody looks it up in the queue again.
    for (auto it = pool.queue.begin(); it != pool.queue.end(); ++it) {
      if (*it == batch) {
        pool.queue.erase(it);
        break;
      }
    }
    pool.queued.store(static_cast<int>(pool.queue.size()), std::memory_order_relaxed);
  }
  return true;
}

void UdRunBand(UdPool &pool, UD_BATCH_S *batch, int band) {
  batch->body(batch->records[band]);
  std::lock_guard<std::mutex> guard(pool.lock);
  if (++batch->done == 4) pool.finished.notify_all();
}

UdPool &UdThePool() {
  // Never destroyed: its threads wait for work for the life of the process.
  static UdPool *const pool = [] {
    auto *p = new UdPool;
    // Three workers and the caller, who always helps: four threads on a
    // batch of four bands, and never more than four busy at once.
    for (int k = 0; k < 3; ++k) {
      try {
        std::thread([p] {
          std::unique_lock<std::mutex> held(p->lock);
          for (;;) {
            UD_BATCH_S *batch = nullptr;
            int band = 0;
            if (!UdTakeBand(*p, nullptr, batch, band)) {
              held.unlock();
              const auto until = std::chrono::steady_clock::now() + kSpin;
              while (p->queued.load(std::memory_order_relaxed) == 0 &&
                     std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
              held.lock();
              if (!p->queue.empty()) continue;
              ++p->sleeping;
              p->work.wait(held);
              --p->sleeping;
              continue;
            }
            held.unlock();
            UdRunBand(*p, batch, band);
            held.lock();
          }
        }).detach();
        ++p->workers;
      } catch (...) {
        // Fewer workers: callers do the bands left over themselves.
      }
    }
    return p;
  }();
  return *pool;
}

}  // namespace

void UD_run_batch(UD_BATCH_S *batch, void (*between)(void *), void *betweenArg) {
  UdPool &pool = UdThePool();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.workers > 0) {
      pool.queue.push_back(batch);
      pool.queued.store(static_cast<int>(pool.queue.size()), std::memory_order_relaxed);
      if (pool.sleeping > 0) pool.work.notify_all();
    }
  }
  between(betweenArg);
  std::unique_lock<std::mutex> held(pool.lock);
  bool waited = false;
  for (;;) {
    UD_BATCH_S *mine = nullptr;
    int band = 0;
    if (UdTakeBand(pool, batch, mine, band)) {
      held.unlock();
      UdRunBand(pool, mine, band);
      held.lock();
      continue;
    }
    if (batch->done.load(std::memory_order_relaxed) == 4) break;
    if (!waited) {
      // Every band is taken and the last ones end within microseconds, far
      // sooner than a sleeping caller is woken: wait for them awake first.
      waited = true;
      held.unlock();
      const auto until = std::chrono::steady_clock::now() + kSpin;
      while (batch->done.load(std::memory_order_acquire) < 4 &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      if (batch->done.load(std::memory_order_acquire) == 4) return;
      held.lock();
      continue;
    }
    pool.finished.wait(held);
  }
}

namespace {

struct UD_COPY_PART_S {
  const UD_COPY_S *blocks;
  int count;
  int part;
};

int UD_copy_worker(void *arg) {
  auto *p = static_cast<UD_COPY_PART_S *>(arg);
  for (int n = 0; n < p->count; ++n) {
    const UD_COPY_S &b = p->blocks[n];
    const size_t step = (b.bytes / 4 + 63) & ~size_t{63};
    const size_t at = std::min(b.bytes, step * p->part);
    const size_t end = p->part == 3 ? b.bytes : std::min(b.bytes, at + step);
    if (end > at) std::memcpy(b.dst + at, b.src + at, end - at);
  }
  return 0;
}

}  // namespace

void UD_copy_blocks(const UD_COPY_S *blocks, int count) {
  size_t total = 0;
  for (int n = 0; n < count; ++n) total += blocks[n].bytes;
  // Below this a copy is quicker than waking the workers.
  if (total < (size_t{1} << 18)) {
    for (int n = 0; n < count; ++n)
      if (blocks[n].bytes > 0) std::memcpy(blocks[n].dst, blocks[n].src, blocks[n].bytes);
    return;
  }
  UD_COPY_PART_S parts[4];
  for (int k = 0; k < 4; ++k) parts[k] = UD_COPY_PART_S{blocks, count, k};
  UD_run_four(parts, UD_copy_worker);
}

namespace {

const char *const kFile = "UD_thread";

// Rows [first, end) of band k of a pane `rows` high.
void band_rows(int32_t rows, int k, int32_t *first, int32_t *end) {
  const int32_t step = rows / 4;
  *first = k * step;
  *end = k == 3 ? rows : (k + 1) * step;
}

// Sets bit `bit` of a coverage byte shared by the threads of one fill.
inline void cover(uint8_t *coverage, size_t index, uint8_t bit) {
  std::atomic_ref<uint8_t> cell(coverage[index]);
  if ((cell.load(std::memory_order_relaxed) & bit) == 0)
    cell.fetch_or(bit, std::memory_order_relaxed);
}

// Blocks one fill thread has already marked: the coverage map is shared by
// the four threads, and reading a byte another core has just written costs a
// cache miss, while neighbouring pixels and rows mostly fall in the same
// 4 x 4 block. A small direct-mapped memory of blocks avoids most of those
// reads.
class CoverageMarker {
 public:
  CoverageMarker(uint8_t *coverage, size_t cells, uint8_t bit)
      : coverage_(coverage), cells_(cells), bit_(bit) {
    std::fill(std::begin(seen_), std::end(seen_), SIZE_MAX);
  }
  void mark(size_t at) {
    size_t &slot = seen_[at & (kSlots - 1)];
    if (slot == at || at >= cells_) return;
    slot = at;
    cover(coverage_, at, bit_);
  }

 private:
  static constexpr size_t kSlots = 2048;
  uint8_t *coverage_;
  size_t cells_;
  uint8_t bit_;
  size_t seen_[kSlots];
};

// ---------------------------------------------------------------- planes

struct UD_DIRECTION_BAND_S {
  int32_t firstColumn, endColumn, firstRow, endRow;
  int32_t width, height;
  float fb, focalZoom;
  int16_t *dirX, *dirY, *dirZ;
};

int UD_direction_worker(void *arg) {
  auto *b = static_cast<UD_DIRECTION_BAND_S *>(arg);
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const float u = static_cast<float>(b->height / 2 - i);
      const float v = static_cast<float>(b->width / 2 - j);
      double phi;
      if (u == 0.0f)
        phi = v > 0 ? UD_HALF_PI : -UD_HALF_PI;
      else
        phi = std::atan2(v, u);
      const float theta = static_cast<float>(std::atan(std::sqrt(u * u + v * v) / b->focalZoom));
      const size_t e = static_cast<size_t>(i) * b->width + j;
      const double fb = b->fb;
      b->dirX[e] = static_cast<int16_t>(std::trunc(fb * std::sin(theta) * std::cos(phi) * 10));
      b->dirY[e] = static_cast<int16_t>(std::trunc(fb * std::sin(theta) * std::sin(phi) * 10));
      b->dirZ[e] = static_cast<int16_t>(std::trunc(fb * std::cos(theta) * 10));
    }
  }
  return 0;
}

// ---------------------------------------------------------------- window tables

struct UD_WINDOW_BAND_S {
  const float *rotation;
  const int16_t *dirX, *dirY, *dirZ;
  int16_t *tableX, *tableY;
  int32_t width, rows, dirStride;
  uint16_t radius;
  const float *acosTable;
};

int UD_window_table_worker(void *arg) {
  auto *b = static_cast<UD_WINDOW_BAND_S *>(arg);
  const float F =
      static_cast<float>(static_cast<double>(static_cast<float>(b->radius) * 2) / UD_PI);
  const float K = 10000 / F;
  const float G = static_cast<float>(static_cast<double>(K) * 0.0001);
  const float *M = b->rotation;
  const float lim = static_cast<float>(b->radius) - 1;
  // Below about 20 degrees from the axis the table's step exceeds half a
  // pixel at the largest radius.
  const float nearAxis = F * 0.94f;
  const int32_t groups = b->width / 8;
  for (int32_t row = 0; row < b->rows; ++row) {
    const size_t dirRow = static_cast<size_t>(row) * b->dirStride;
    int16_t *tx = b->tableX + static_cast<size_t>(row) * b->width;
    int16_t *ty = b->tableY + static_cast<size_t>(row) * b->width;
    for (int32_t g = 0; g < groups; ++g) {
      for (int32_t c = g * 8; c < g * 8 + 8; ++c) {
        const float u = b->dirX[dirRow + c];
        const float v = b->dirY[dirRow + c];
        const float w = b->dirZ[dirRow + c];
        const float z = (u * M[6] + v * M[7] + w * M[8]) * 0.1f;
        const double rest = static_cast<double>(F) * F - static_cast<double>(z) * z;
        float X = 0, Y = 0;
        if (rest > 0) {
          float theta;
          if (z < nearAxis) {
            int idx = static_cast<int>(std::min(z, F) * K);
            idx = std::clamp(idx, 0, UD_ACOS_ENTRIES - 1);
            theta = b->acosTable[idx];
          } else {
            // Near the lens axis one step of the table is several pixels
            // (acos is steep next to 1), so the angle is computed exactly.
            theta = static_cast<float>(std::atan2(std::sqrt(rest), static_cast<double>(z)));
          }
          const float s =
              static_cast<float>(-static_cast<double>(theta) / (std::sqrt(rest) * G) * 0.1);
          X = std::clamp(s * (u * M[0] + v * M[1] + w * M[2]), -lim, lim);
          Y = std::clamp(s * (u * M[3] + v * M[4] + w * M[5]), -lim, lim);
          if (std::isnan(X)) X = 0;
          if (std::isnan(Y)) Y = 0;
        }
        // Rounded rather than truncated: truncation pulls every sample
        // towards the centre by up to a pixel.
        tx[c] = static_cast<int16_t>(std::lround(X));
        ty[c] = static_cast<int16_t>(std::lround(Y));
      }
    }
  }
  return 0;
}

struct UD_WALL_BAND_S {
  int32_t firstColumn, endColumn, centreColumn, firstRow, endRow, centreRow, vertical;
  float cosPhi, sinPhi, focalZoom;
  int16_t *tableX, *tableY;
  int32_t tableStride;
  uint16_t focal;
  float lens;
};

// Grid cell offset of a position x on the wall grid's axis. The grid holds
// offset j at cell origin + j and offset -j at cell origin - 1 - j (it is
// mirrored about its centre), so negative positions step one cell further.
inline int16_t grid_offset(double x) {
  const double cell = x >= 0 ? std::round(x) : -1 - std::round(-x);
  return static_cast<int16_t>(std::clamp(cell, -32768.0, 32767.0));
}

int UD_wall_window_table_worker(void *arg) {
  auto *b = static_cast<UD_WALL_BAND_S *>(arg);
  const float F0 = std::trunc(b->focalZoom);
  const double lens = b->lens;
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const float u = static_cast<float>(j - b->centreColumn);
      const float v = static_cast<float>(i - b->centreRow);
      const float y = b->cosPhi * u - b->sinPhi * F0;
      const float x = b->sinPhi * u + b->cosPhi * F0;
      const double len = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
      const double X = std::atan2(y, x) * lens;
      const double Y = len > 0 ? lens * (v + b->vertical) / len : 0;
      const size_t e = static_cast<size_t>(i) * b->tableStride + j;
      b->tableX[e] = grid_offset(X);
      b->tableY[e] = grid_offset(Y);
    }
  }
  return 0;
}

}  // namespace

int UD_build_direction_planes(int16_t *dirX, int16_t *dirY, int16_t *dirZ, int width, int height,
                              int zoom, float fb) {
  if (dirX == nullptr || dirY == nullptr || dirZ == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  auto *bands = static_cast<UD_DIRECTION_BAND_S *>(std::calloc(4, sizeof(UD_DIRECTION_BAND_S)));
  if (bands == nullptr) return ISF_UD_NO_MEMORY;
  const float e = static_cast<float>(fb + (zoom - 3) * 0.18 * fb);
  for (int k = 0; k < 4; ++k) {
    UD_DIRECTION_BAND_S &b = bands[k];
    b.firstColumn = 0;
    b.endColumn = width;
    band_rows(height, k, &b.firstRow, &b.endRow);
    b.width = width;
    b.height = height;
    b.fb = fb;
    b.focalZoom = e;
    b.dirX = dirX;
    b.dirY = dirY;
    b.dirZ = dirZ;
  }
  UD_run_four(bands, UD_direction_worker);
  std::free(bands);
  return ISF_UD_OK;
}

int UD_rotation_matrix(float *out, float pan, float tilt) {
  if (out == nullptr) {
    UD_Log("ISF error loc: file[%s], line[%d]", "UD", __LINE__);
    return ISF_UD_BAD_PARAM;
  }
  const double cp = std::cos(pan), sp = std::sin(pan), ct = std::cos(tilt), st = std::sin(tilt);
  const double m[9] = {cp * ct, -sp, cp * st, sp * ct, cp, sp * st, -st, 0, ct};
  for (int k = 0; k < 9; ++k) out[k] = static_cast<float>(m[k]);
  return ISF_UD_OK;
}

void UD_build_window_table(const UD_WINDOW_TABLE_S *job, int32_t width, int32_t height,
                           int32_t dirStride, uint16_t radius, const float *acosTable) {
  if (job == nullptr || acosTable == nullptr) {
    UD_LOC(kFile);
    return;
  }
  auto *bands = static_cast<UD_WINDOW_BAND_S *>(std::calloc(4, sizeof(UD_WINDOW_BAND_S)));
  if (bands == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    int32_t first, end;
    band_rows(height, k, &first, &end);
    UD_WINDOW_BAND_S &b = bands[k];
    const size_t dirAt = static_cast<size_t>(first) * dirStride;
    const size_t tabAt = static_cast<size_t>(first) * width;
    b.rotation = job->rotation;
    b.dirX = job->dirX + dirAt;
    b.dirY = job->dirY + dirAt;
    b.dirZ = job->dirZ + dirAt;
    b.tableX = job->tableX + tabAt;
    b.tableY = job->tableY + tabAt;
    b.width = width;
    b.rows = end - first;
    b.dirStride = dirStride;
    b.radius = radius;
    b.acosTable = acosTable;
  }
  UD_run_four(bands, UD_window_table_worker);
  std::free(bands);
}

void UD_build_wall_window_table(const UD_WALL_WINDOW_S *job, int32_t width, int32_t height,
                                uint16_t focal) {
  if (job == nullptr) {
    UD_LOC(kFile);
    return;
  }
  auto *bands = static_cast<UD_WALL_BAND_S *>(std::calloc(4, sizeof(UD_WALL_BAND_S)));
  if (bands == nullptr) return;
  const float f = focal;
  const float Fz = static_cast<float>(f + f * 0.18 * (job->zoom - 3));
  const auto Vz = static_cast<int32_t>(std::trunc(job->ver * (1 + 0.18 * (job->zoom - 3))));
  const float phi = static_cast<float>(job->hor) / f;
  const float cosPhi = static_cast<float>(std::cos(phi));
  const float sinPhi = static_cast<float>(std::sin(phi));
  for (int k = 0; k < 4; ++k) {
    UD_WALL_BAND_S &b = bands[k];
    b.firstColumn = 0;
    b.endColumn = width;
    b.centreColumn = width / 2;
    band_rows(height, k, &b.firstRow, &b.endRow);
    b.centreRow = height / 2;
    b.vertical = Vz;
    b.cosPhi = cosPhi;
    b.sinPhi = sinPhi;
    b.focalZoom = Fz;
    b.tableX = job->tableX;
    b.tableY = job->tableY;
    b.tableStride = width;
    b.focal = focal;
    b.lens = job->lens > 0 ? job->lens : static_cast<float>(focal);
  }
  UD_run_four(bands, UD_wall_window_table_worker);
  std::free(bands);
}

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

// Whether the processor picks bytes out of two 64-byte registers by index
// (and loads and stores bytes under a mask).
bool byte_picks() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return yes;
}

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

// Whether the processor shuffles bytes within 16-byte lanes of 32-byte
// registers (and blends them by byte).
bool byte_shuffles() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Windows either half of a shuffled tile reads at most; a tile whose samples
// need more keeps one offset a lane.
constexpr uint32_t kShuffleWindows = 15;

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

// Columns of a pane's blocks (see block_columns).
constexpr int32_t kTileColumns = 32;
constexpr int32_t kNarrowTileColumns = 16;
constexpr int32_t kAcrossTileColumns = 128;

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

// A round's panes cut into chunks of rows that the workers and the caller
// take in turn, so that a worker the machine holds back delays no one.
constexpr int32_t kChunkRows = 32;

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

// ---------------------------------------------------------------- fills

UD_SOURCE_PLANES_S UD_source_planes(const UD_IMAGE_S *s) {
  const size_t half = s->stride / 2;
  return UD_SOURCE_PLANES_S{s->y,      s->chroma, s->chroma + half * (s->planeHeight / 2),
                            s->stride, s->width,  s->height};
}

UD_PANE_PLANES_S UD_pane_planes(const UD_IMAGE_S *p) {
  const size_t half = p->stride / 2;
  return UD_PANE_PLANES_S{p->y, p->chroma, p->chroma + half * (p->planeHeight / 2), p->stride};
}

void UD_draw_border(const UD_IMAGE_S *pane, int c) {
  const UD_PANE_PLANES_S o = UD_pane_planes(pane);
  const int32_t W = pane->width, H = pane->height;
  const uint8_t Y = UD_WINDOW_COLOURS[0][c], V = UD_WINDOW_COLOURS[1][c],
                U = UD_WINDOW_COLOURS[2][c];
  // Rectangles [r0, r1) x [c0, c1), clipped to the pane.
  auto lumaRect = [&](int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
    r0 = std::max(r0, 0), c0 = std::max(c0, 0), r1 = std::min(r1, H), c1 = std::min(c1, W);
    for (int32_t i = r0; i < r1; ++i)
      for (int32_t j = c0; j < c1; ++j) o.y[static_cast<size_t>(i) * o.stride + j] = Y;
  };
  const int32_t CW = W / 2, CH = H / 2;
  auto chromaRect = [&](int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
    r0 = std::max(r0, 0), c0 = std::max(c0, 0), r1 = std::min(r1, CH), c1 = std::min(c1, CW);
    for (int32_t i = r0; i < r1; ++i)
      for (int32_t j = c0; j < c1; ++j) {
        const size_t at = static_cast<size_t>(i) * (o.stride / 2) + j;
        o.u[at] = U;
        o.v[at] = V;
      }
  };
  lumaRect(0, 4, 0, W);
  lumaRect(H - 4, H, 0, W);
  lumaRect(0, H, 0, 4);
  lumaRect(0, H, W - 4, W);
  chromaRect(0, 2, 0, CW);
  chromaRect(CH - 2, CH, 0, CW);
  chromaRect(0, CH, 0, 2);
  chromaRect(0, CH, CW - 2, CW);
}

int32_t UD_angle_outside_window(int16_t angle, int32_t cx, int32_t cy,
                                const int32_t corners[4][2]) {
  if (angle < 0 || angle > 360) return 1;
  const double toDeg = 180 / UD_PI;
  int a[4];
  for (int k = 0; k < 4; ++k) {
    const int32_t x = corners[k][0], y = corners[k][1];
    if (x < cx) {
      if (y < cy)
        a[k] = static_cast<int>(std::atan(static_cast<double>(cy - y) / (cx - x)) * toDeg);
      else if (y > cy)
        a[k] = 360 - static_cast<int>(std::atan(static_cast<double>(y - cy) / (cx - x)) * toDeg);
      else
        a[k] = 0;
    } else if (x > cx) {
      if (y < cy)
        a[k] = 180 - static_cast<int>(std::atan(static_cast<double>(cy - y) / (x - cx)) * toDeg);
      else if (y > cy)
        a[k] = 180 + static_cast<int>(std::atan(static_cast<double>(y - cy) / (x - cx)) * toDeg);
      else
        a[k] = 180;
    } else {
      a[k] = y < cy ? 90 : 270;
    }
  }
  const int pairs[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
  for (const auto &p : pairs) {
    const int lo = std::min(a[p[0]], a[p[1]]);
    const int hi = std::max(a[p[0]], a[p[1]]);
    const bool inside = hi - lo < 180 ? (lo <= angle && angle <= hi) : (angle <= lo || angle >= hi);
    if (inside) return 0;
  }
  return 1;
}

namespace {

struct UD_WND_FILL_BAND_S {
  int32_t firstColumn, endColumn, firstRow, endRow;
  int32_t centerX, centerY;
  uint16_t radius;
  int32_t windowId;
  const int16_t *tableX, *tableY;
  UD_SOURCE_PLANES_S src;
  UD_PANE_PLANES_S out;
  uint8_t *coverage;
  int32_t turn;
  UD_SAMPLE_PLAN_S *plan;  // recorded into when set
};

template <class Sink>
void window_rows(const UD_WND_FILL_BAND_S *b, Sink &&sink) {
  const int32_t R = b->radius;
  const auto bit = static_cast<uint8_t>(1u << (b->windowId & 7));
  CoverageMarker marker(b->coverage, UD_coverage_bytes(static_cast<uint32_t>(R)), bit);
  const int step = b->turn ? -1 : 1;
  const int16_t *tx = b->tableX;
  const int16_t *ty = b->tableY;
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j, tx += step, ty += step) {
      const int32_t dx = *tx, dy = *ty;
      const int32_t cxs = dx + R, cys = R - dy;
      if (cxs >= 0 && cys >= 0 && cxs < 2 * R && cys < 2 * R) {
        marker.mark(static_cast<size_t>(cys / 4) * (R / 2) + cxs / 4);
      }
      sink(b->centerX + dx, b->centerY - dy, j, i);
    }
  }
}

int UD_window_worker(void *arg) {
  auto *b = static_cast<UD_WND_FILL_BAND_S *>(arg);
  if (b->plan == nullptr) {
    window_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
    });
  } else {
    window_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
      UD_plan_record(b->plan, b->src, sx, sy, j, i);
    });
  }
  return 0;
}

struct UD_GRID_FILL_BAND_S {
  int32_t firstColumn, endColumn, firstRow, endRow;
  uint16_t originX, originY, gridWidth, gridHeight;
  int32_t centerX, centerY;
  const int16_t *tableX, *tableY;
  const int16_t *gridX, *gridY;
  int32_t windowId;
  uint8_t *coverage;
  size_t coverageBytes;
  UD_SOURCE_PLANES_S src;
  UD_PANE_PLANES_S out;
  int32_t paneWidth;
  UD_SAMPLE_PLAN_S *plan;  // recorded into when set
};

// Wall grid cell of a window-table entry, kept inside the grid.
inline void grid_cell(const UD_GRID_FILL_BAND_S *b, size_t n, int32_t *u, int32_t *v) {
  *u = std::clamp<int32_t>(b->tableX[n] + b->originX, 0, b->gridWidth - 1);
  *v = std::clamp<int32_t>(b->tableY[n] + b->originY, 0, std::max(b->gridHeight - 1, 0));
}

template <class Sink>
void grid_window_rows(const UD_GRID_FILL_BAND_S *b, Sink &&sink) {
  const auto bit = static_cast<uint8_t>(1u << (b->windowId & 7));
  const int32_t rowLen = b->gridWidth / 4;
  CoverageMarker marker(b->coverage, b->coverageBytes, bit);
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const size_t n = static_cast<size_t>(i) * b->paneWidth + j;
      int32_t u, v;
      grid_cell(b, n, &u, &v);
      const size_t g = static_cast<size_t>(v) * b->gridWidth + u;
      marker.mark(static_cast<size_t>(v / 4) * rowLen + u / 4);
      sink(b->gridX[g] + b->centerX, b->gridY[g] + b->centerY, j, i);
    }
  }
}

int UD_grid_window_worker(void *arg) {
  auto *b = static_cast<UD_GRID_FILL_BAND_S *>(arg);
  if (b->plan == nullptr) {
    grid_window_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
    });
  } else {
    grid_window_rows(b, [b](int32_t sx, int32_t sy, int32_t j, int32_t i) {
      UD_sample(b->src, b->out, sx, sy, j, i);
      UD_plan_record(b->plan, b->src, sx, sy, j, i);
    });
  }
  return 0;
}

void append_point(UD_OUTLINE_S *o, int16_t x, int16_t y) {
  if (o->room <= 0) return;
  *o->x++ = x;
  *o->y++ = y;
  ++o->count;
  --o->room;
}

// Outline of a window in stored table order: top and bottom rows column by
// column, then left and right columns row by row.
template <class Point>
void walk_outline(int32_t W, int32_t H, Point &&point) {
  for (int32_t j = 0; j < W; ++j) {
    point(static_cast<size_t>(j));
    point(static_cast<size_t>(H - 1) * W + j);
  }
  for (int32_t i = 0; i < H; ++i) {
    point(static_cast<size_t>(i) * W);
    point(static_cast<size_t>(i) * W + W - 1);
  }
}

// Appends a window's outline through `walk`. The points come from the same
// tables as the window's samples, so a ready plan keeps those its view's
// first frame appended and hands them out again, while the list has the same
// room left: the walk reads two columns of the tables, a cache miss a point.
template <class Walk>
void outline_of(UD_OUTLINE_S *o, UD_SAMPLE_PLAN_S *plan, Walk &&walk) {
  if (o == nullptr) return;
  if (plan != nullptr && plan->ready && plan->outlineRoom == o->room) {
    const size_t n = plan->outlineX.size();
    if (n > 0) {
      std::memcpy(o->x, plan->outlineX.data(), n * sizeof(int16_t));
      std::memcpy(o->y, plan->outlineY.data(), n * sizeof(int16_t));
    }
    o->x += n;
    o->y += n;
    o->count = static_cast<int16_t>(o->count + static_cast<int32_t>(n));
    o->room -= static_cast<int32_t>(n);
    return;
  }
  int16_t *const x0 = o->x;
  int16_t *const y0 = o->y;
  const int32_t room0 = o->room;
  walk();
  if (plan == nullptr) return;
  try {
    plan->outlineX.assign(x0, o->x);
    plan->outlineY.assign(y0, o->y);
    plan->outlineRoom = room0;
  } catch (...) {
    plan->outlineRoom = -1;
  }
}

void finish_window(const UD_IMAGE_S *pane, const UD_FILL_WINDOW_S *window, bool voiceInside) {
  if (voiceInside)
    UD_draw_border(pane, 9);
  else if (window->selected == 1)
    UD_draw_border(pane, window->windowId);
}

}  // namespace

void UD_fill_window(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map,
                    int32_t turn, UD_FILL_WINDOW_S *window, UD_OUTLINE_S *outline,
                    UD_SAMPLE_PLAN_S *plan) {
  if (source == nullptr || pane == nullptr || map == nullptr || window == nullptr) {
    UD_LOC(kFile);
    return;
  }
  if (map->mapX == nullptr || map->mapY == nullptr) {
    UD_LOC(kFile);
    return;
  }
  const int32_t W = pane->width, H = pane->height, R = window->radius;
  if (W <= 0 || H <= 0) return;
  const size_t c = static_cast<size_t>(H / 2) * W + W / 2;
  window->markX = static_cast<int16_t>(std::clamp<int32_t>(R + map->mapX[c], 0, 2 * R));
  window->markY = static_cast<int16_t>(std::clamp<int32_t>(R - map->mapY[c], 0, 2 * R));
  const size_t last = static_cast<size_t>(W) * H - 1;
  bool voiceInside = false;
  auto edges = [&] {
    const size_t px[4] = {0, static_cast<size_t>(W) - 1, last, static_cast<size_t>(H - 1) * W};
    int32_t corners[4][2];
    for (int k = 0; k < 4; ++k) {
      const size_t e = turn ? last - px[k] : px[k];
      corners[k][0] = map->centerX + map->mapX[e];
      corners[k][1] = map->centerY - map->mapY[e];
    }
    voiceInside = UD_angle_outside_window(static_cast<int16_t>(window->voiceAngle), map->centerX,
                                          map->centerY, corners) == 0;
    outline_of(outline, plan, [&] {
      walk_outline(W, H, [&](size_t e) {
        append_point(outline, map->mapX[e], static_cast<int16_t>(-map->mapY[e]));
      });
    });
  };
  if (plan != nullptr && plan->ready && plan->width == W && plan->height == H) {
    if (plan->sampled)
      edges();
    else
      UD_run_plan(plan, source, pane, edges);
    plan->sampled = false;
    finish_window(pane, window, voiceInside);
    return;
  }
  if (plan != nullptr && !plan->prepare(W, H)) plan = nullptr;

  auto *bands = static_cast<UD_WND_FILL_BAND_S *>(std::calloc(4, sizeof(UD_WND_FILL_BAND_S)));
  if (bands == nullptr) return;
  for (int k = 0; k < 4; ++k) {
    UD_WND_FILL_BAND_S &b = bands[k];
    b.firstColumn = 0;
    b.endColumn = W;
    band_rows(H, k, &b.firstRow, &b.endRow);
    b.centerX = map->centerX;
    b.centerY = map->centerY;
    b.radius = window->radius;
    b.windowId = window->windowId;
    const size_t start =
        turn ? last - static_cast<size_t>(b.firstRow) * W : static_cast<size_t>(b.firstRow) * W;
    b.tableX = map->mapX + start;
    b.tableY = map->mapY + start;
    b.src = UD_source_planes(source);
    b.out = UD_pane_planes(pane);
    b.coverage = window->coverage;
    b.turn = turn;
    b.plan = plan;
  }
  UD_run_four(bands, UD_window_worker, edges);
  std::free(bands);
  if (plan != nullptr) {
    plan->finish(source->stride);
    plan->ready = true;
  }
  finish_window(pane, window, voiceInside);
}

void UD_fill_grid_window(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const int16_t *tableX,
                         const int16_t *tableY, const UD_FILL_MAP_S *map, UD_FILL_WINDOW_S *window,
                         UD_OUTLINE_S *outline, UD_SAMPLE_PLAN_S *plan) {
  if (source == nullptr || pane == nullptr || tableX == nullptr || tableY == nullptr ||
      map == nullptr || window == nullptr || outline == nullptr) {
    UD_LOC(kFile);
    return;
  }
  if (map->mapX == nullptr || map->mapY == nullptr) {
    UD_LOC(kFile);
    return;
  }
  const int32_t W = pane->width, H = pane->height, R = window->radius;
  if (W <= 0 || H <= 0) return;
  const bool replay = plan != nullptr && plan->ready && plan->width == W && plan->height == H;
  if (plan != nullptr && !replay && !plan->prepare(W, H)) plan = nullptr;
  auto *bands = static_cast<UD_GRID_FILL_BAND_S *>(std::calloc(4, sizeof(UD_GRID_FILL_BAND_S)));
  if (bands == nullptr) return;
  const int32_t n = static_cast<int32_t>(std::trunc(0.8 * R));
  for (int k = 0; k < 4; ++k) {
    UD_GRID_FILL_BAND_S &b = bands[k];
    b.firstColumn = 0;
    b.endColumn = W;
    band_rows(H, k, &b.firstRow, &b.endRow);
    b.originX = static_cast<uint16_t>(R);
    b.originY = static_cast<uint16_t>(n);
    b.gridWidth = static_cast<uint16_t>(2 * R);
    b.gridHeight = static_cast<uint16_t>(2 * n);
    b.centerX = map->centerX;
    b.centerY = map->centerY;
    b.tableX = tableX;
    b.tableY = tableY;
    b.gridX = map->mapX;
    b.gridY = map->mapY;
    b.windowId = window->windowId;
    b.coverage = window->coverage;
    b.coverageBytes = UD_coverage_bytes(static_cast<uint32_t>(R));
    b.src = UD_source_planes(source);
    b.out = UD_pane_planes(pane);
    b.paneWidth = W;
    b.plan = plan;
  }
  bool voiceInside = false;
  auto edges = [&] {
    const size_t c = static_cast<size_t>(H / 2) * W + W / 2;
    window->markX = static_cast<int16_t>(std::clamp<int32_t>(tableX[c] + R, 0, 2 * R));
    window->markY = static_cast<int16_t>(std::trunc(std::clamp(tableY[c] + 0.8 * R, 0.0, 1.6 * R)));
    const size_t last = static_cast<size_t>(W) * H - 1;
    const size_t px[4] = {0, static_cast<size_t>(W) - 1, last, static_cast<size_t>(H - 1) * W};
    int32_t corners[4][2];
    for (int k = 0; k < 4; ++k) {
      int32_t u, v;
      grid_cell(&bands[0], px[k], &u, &v);
      const size_t g = static_cast<size_t>(v) * (2 * R) + u;
      corners[k][0] = map->mapX[g] + map->centerX;
      corners[k][1] = map->mapY[g] + map->centerY;
    }
    voiceInside = UD_angle_outside_window(static_cast<int16_t>(window->voiceAngle), map->centerX,
                                          map->centerY, corners) == 0;
    outline_of(outline, plan, [&] {
      walk_outline(W, H, [&](size_t e) { append_point(outline, tableX[e], tableY[e]); });
    });
  };
  if (replay) {
    if (plan->sampled)
      edges();
    else
      UD_run_plan(plan, source, pane, edges);
    plan->sampled = false;
  } else {
    UD_run_four(bands, UD_grid_window_worker, edges);
    if (plan != nullptr) {
      plan->finish(source->stride);
      plan->ready = true;
    }
  }
  std::free(bands);
  finish_window(pane, window, voiceInside);
}
