// The worker threads, the threaded builders (direction planes, window
// tables) and the window fills: each splits its rows into four bands, one
// thread per band, and joins them before it returns. Sample plans are built
// in ud_plan.cpp and replayed in ud_replay.cpp.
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
#include "fisheye/ud_plan_shared.h"

using ud_plan::band_rows;

// Runs the engine's row work on a shared pool of up to three detached workers plus the calling
// thread. A batch has four bands; the caller queues it, does its own small job, then takes bands
// nobody has claimed and waits for the rest. The table builders turn a view into offsets, and the
// fills turn those offsets into source positions, sample them, mark coverage bits and record a
// plan. Once a plan is ready, later fills of the same size replay it in place of the tables. Band
// records are heap or stack memory of the calling function, so they must outlive the last band.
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
  // Set while the pool is being built and constant afterwards; 0 means that callers do all the
  // work themselves.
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
  // With `only` set, the band comes from that batch wherever it stands in the queue, so a waiting
  // caller never gets held up by another caller's work.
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
      // The batch may stand behind others if its own caller took the last band, and it is not
      // queued at all when the pool has no workers, so finding nothing is normal.
      if (*it == batch) {
        pool.queue.erase(it);
        break;
      }
    }
    pool.queued.store(static_cast<int>(pool.queue.size()), std::memory_order_relaxed);
  }
  return true;
}

// The band itself runs without the lock; only the count is taken under it. The increment also
// publishes the band's results to a caller that reads `done` with acquire order and no lock.
void UdRunBand(UdPool &pool, UD_BATCH_S *batch, int band) {
  batch->body(batch->records[band]);
  std::lock_guard<std::mutex> guard(pool.lock);
  // Once the count is 4 the caller may return and the batch may be gone, so the signal goes
  // through the pool and not through the batch.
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
        // The thread captures `p` and not the static `pool`: it may start running before the
        // initialiser has returned, when `pool` has no value yet.
        std::thread([p] {
          std::unique_lock<std::mutex> held(p->lock);
          for (;;) {
            UD_BATCH_S *batch = nullptr;
            int band = 0;
            if (!UdTakeBand(*p, nullptr, batch, band)) {
              // The lock is released while polling; otherwise no caller could queue the batch this
              // worker is looking for.
              held.unlock();
              const auto until = std::chrono::steady_clock::now() + kSpin;
              // `queued` is just a hint, so relaxed order is enough: the decision is made again
              // below from the queue itself, under the lock.
              while (p->queued.load(std::memory_order_relaxed) == 0 &&
                     std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
              held.lock();
              // A batch may have arrived between the last poll and taking the lock. Going to sleep
              // without this look would miss it, since its caller saw no sleeper and sent no
              // signal.
              if (!p->queue.empty()) continue;
              // Counted before wait() gives up the lock, so a caller that queues a batch either
              // sees this sleeper or has its batch seen above. After waking, spurious or not, the
              // loop looks for a band afresh.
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

// Returns once `between` has run and all four bands are done. The batch must arrive with both
// counters at 0 and stay alive until then. `between` runs on the calling thread while workers may
// already be on the bands, so it must not depend on their results, and it must not throw, as the
// queue could keep a pointer to a dead batch.
void UD_run_batch(UD_BATCH_S *batch, void (*between)(void *), void *betweenArg) {
  UdPool &pool = UdThePool();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    // Without workers the batch stays out of the queue and the loop below takes bands 0 to 3
    // itself.
    if (pool.workers > 0) {
      pool.queue.push_back(batch);
      pool.queued.store(static_cast<int>(pool.queue.size()), std::memory_order_relaxed);
      // Workers that are still polling notice `queued` on their own, so the cost of a wake-up is
      // paid only when one is asleep.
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
    // Relaxed order is enough here, because the count changes under the lock that is held at this
    // point.
    if (batch->done.load(std::memory_order_relaxed) == 4) break;
    if (!waited) {
      // Every band is taken and the last ones end within microseconds, far
      // sooner than a sleeping caller is woken: wait for them awake first.
      waited = true;
      held.unlock();
      const auto until = std::chrono::steady_clock::now() + kSpin;
      // Read without the lock, so acquire order is needed: it makes the pixels and table entries
      // written by the other threads visible before the caller uses them.
      while (batch->done.load(std::memory_order_acquire) < 4 &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      if (batch->done.load(std::memory_order_acquire) == 4) return;
      held.lock();
      continue;
    }
    // `finished` serves all batches, so a wake-up may concern another one; the loop checks this
    // batch's own count again.
    pool.finished.wait(held);
  }
}

namespace {

struct UD_COPY_PART_S {
  const UD_COPY_S *blocks;
  int count;
  int part;
};

// Copies one quarter of each block. Quarters start at multiples of 64 bytes from the block's start
// and the last part takes the remainder: 1000 bytes split at 256, 512 and 768. With 100 bytes,
// parts 0 and 1 copy 64 and 36 and the others nothing; under 4 bytes the step is 0 and part 3
// copies it all.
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

// The threshold of 262144 bytes applies to the sum of the blocks, so many small blocks together
// can still go to the threads. Source and destination must not overlap, as memcpy is used on both
// paths.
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

// Sets bit `bit` of a coverage byte shared by the threads of one fill.
inline void cover(uint8_t *coverage, size_t index, uint8_t bit) {
  std::atomic_ref<uint8_t> cell(coverage[index]);
  // The bit is looked up before it is written, so bytes already marked are not pulled from core to
  // core by needless writes. The atomic OR keeps bits that other threads set in the same byte.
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
    // SIZE_MAX stands for an empty slot. Zeros would make block 0 look marked from the start, and
    // its bit would never be set.
    std::fill(std::begin(seen_), std::end(seen_), SIZE_MAX);
  }
  void mark(size_t at) {
    // Blocks 2048 apart share a slot: 904 and 5000 both use slot 904. The later one replaces the
    // earlier, which at worst costs a second look at the map, never a missed mark.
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

// Computes the viewing ray of each window pixel before pan and tilt. u counts up and v counts left
// from the window's centre, and atan(distance / focalZoom) is the angle off the window's axis. The
// ray has length fb and is stored in tenths, which the window table undoes with its factor 0.1; fb
// must stay below about 3276 for ten times its value to fit int16_t.
int UD_direction_worker(void *arg) {
  auto *b = static_cast<UD_DIRECTION_BAND_S *>(arg);
  for (int32_t i = b->firstRow; i < b->endRow; ++i) {
    for (int32_t j = b->firstColumn; j < b->endColumn; ++j) {
      const float u = static_cast<float>(b->height / 2 - i);
      const float v = static_cast<float>(b->width / 2 - j);
      double phi;
      // On the middle row the sign of v alone gives the direction. At the exact centre theta is 0,
      // so whichever phi is chosen drops out.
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

// Rotates each stored ray by the view's matrix and projects it with the equidistant lens. The
// third component z is F * cos(theta), `rest` is (F * sin(theta)) squared and G is 1 / F, so s
// rescales the sideways part from F * sin(theta) to F * theta and flips its sign. With radius
// 1000, F is 636.6; z = 318.3 reads about entry 5000, 1.047 rad, and lands 667 pixels from the
// centre.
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
  // Only whole groups of 8 columns are written, so the width has to be a multiple of 8: with a
  // width of 100, columns 96 to 99 would keep their old contents.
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
        // On the axis itself, or when rounding takes z past F, there is no sideways direction to
        // scale, and the entry stays at the centre.
        if (rest > 0) {
          float theta;
          if (z < nearAxis) {
            int idx = static_cast<int>(std::min(z, F) * K);
            // A ray more than 90 degrees off the axis has a negative z and is held at entry 0, 90
            // degrees, so it samples the rim in its own direction.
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
          // std::clamp lets NaN through, and lround has no defined result for it.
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

// Unlike the band of a PTZ table, the table pointers stay at the window's first entry and the rows
// are absolute, because the worker needs the distance to the centre row.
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
  // 3.4 gives 3, -3.4 gives -4 and -0.2 gives -1, the cell just left of the centre. Clamping comes
  // before the cast, since converting an out-of-range double to int16_t is undefined.
  const double cell = x >= 0 ? std::round(x) : -1 - std::round(-x);
  return static_cast<int16_t>(std::clamp(cell, -32768.0, 32767.0));
}

// Turns the flat window by phi around the vertical axis and projects it onto the cylinder of the
// wall grid: the angle times `lens` is the column offset, and the height is scaled by lens / len.
// With focal and lens 636, hor = 318 and zoom 3, phi is 0.5 and the centre column lands at -318,
// so a positive `hor` moves the view to the grid's left half.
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
      // `len` is 0 only where a zero focal length meets the centre column; the guard keeps that
      // from dividing by zero.
      const double Y = len > 0 ? lens * (v + b->vertical) / len : 0;
      const size_t e = static_cast<size_t>(i) * b->tableStride + j;
      b->tableX[e] = grid_offset(X);
      b->tableY[e] = grid_offset(Y);
    }
  }
  return 0;
}

}  // namespace

// Fills one zoom level of the three planes, with rows `width` entries long. If the band records
// cannot be allocated, it returns ISF_UD_NO_MEMORY and leaves the planes as they were.
int UD_build_direction_planes(int16_t *dirX, int16_t *dirY, int16_t *dirZ, int width, int height,
                              int zoom, float fb) {
  if (dirX == nullptr || dirY == nullptr || dirZ == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  auto *bands = static_cast<UD_DIRECTION_BAND_S *>(std::calloc(4, sizeof(UD_DIRECTION_BAND_S)));
  if (bands == nullptr) return ISF_UD_NO_MEMORY;
  // Zoom changes only the distance used for the angle, 292.8 at level 0 and 751.2 at level 4 for
  // fb = 636.6. The rays keep length fb, so the window table can treat all levels alike.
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

// Row-major product that applies the tilt first and then the pan, both in radians. With pan 0 and
// tilt pi/4 the window's axis (0, 0, 1) becomes (0.707, 0, 0.707), 45 degrees off the lens axis;
// for radius 1000 the window table then puts it at X = -500.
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

// Table rows are `width` long while direction rows are `dirStride` long, so a window may use part
// of a larger plane. With a null job or no memory for the bands the tables keep their old
// contents.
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

// Builds offsets into the wall grid, not into the picture; UD_fill_grid_window does the second
// lookup. `focal` has to be non-zero, as it divides `hor` to give the turn in radians.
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
  // The vertical offset grows with the zoom so that the window keeps its place on the grid: ver =
  // 101 at zoom 2 becomes trunc(82.82) = 82.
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
    // A job without a positive lens value uses the window's own focal length for the cylinder.
    b.lens = job->lens > 0 ? job->lens : static_cast<float>(focal);
  }
  UD_run_four(bands, UD_wall_window_table_worker);
  std::free(bands);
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

// Paints a frame 4 luma pixels wide, which is 2 chroma pixels at half resolution. `c` picks a
// column of UD_WINDOW_COLOURS, so it has to lie between 0 and 9.
void UD_draw_border(const UD_IMAGE_S *pane, int c) {
  const UD_PANE_PLANES_S o = UD_pane_planes(pane);
  const int32_t W = pane->width, H = pane->height;
  // The colour table's rows come in the order Y, V, U, while the planes are addressed as y, u, v.
  const uint8_t Y = UD_WINDOW_COLOURS[0][c], V = UD_WINDOW_COLOURS[1][c],
                U = UD_WINDOW_COLOURS[2][c];
  // Rectangles [r0, r1) x [c0, c1), clipped to the pane.
  auto lumaRect = [&](int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
    // Clipping matters for tiny panes: with H = 3 the bottom strip would begin at row -1.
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

// Returns 0 if the direction falls within the arc spanned by one of the window's four edges, and 1
// otherwise. Angles start at the left and run through the top (90), the right (180) and the bottom
// (270). A corner 100 left of and 50 above the centre has angle 26, the fraction being dropped.
// Values outside 0 to 360 count as no direction at all.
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
  // Neighbouring corners, so the caller has to pass them in order around the window.
  const int pairs[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
  for (const auto &p : pairs) {
    const int lo = std::min(a[p[0]], a[p[1]]);
    const int hi = std::max(a[p[0]], a[p[1]]);
    // A span of 180 degrees or more means that the edge crosses 0: for corners at 10 and 350, the
    // angles 355 and 5 are inside and 180 is not.
    const bool inside = hi - lo < 180 ? (lo <= angle && angle <= hi) : (angle <= lo || angle >= hi);
    if (inside) return 0;
  }
  return 1;
}

namespace {

// The table pointers stand on the entry of the band's first pixel, which for a turned window lies
// towards the table's end.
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

// Walks the table in step with the pane's pixels, backwards for a window turned by 180 degrees,
// and passes source and pane positions to `sink`. A single moving pointer works because table rows
// are exactly the pane's width and a band spans all columns.
template <class Sink>
void window_rows(const UD_WND_FILL_BAND_S *b, Sink &&sink) {
  const int32_t R = b->radius;
  // One bit per window in a shared byte; ids that differ by 8 would share a bit.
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
        // The map has one byte per 4 x 4 block of the circle's square, R / 2 blocks to a row. For
        // R = 1000, dx = 10 and dy = 20 the pixel is (1010, 980), in block 245 * 500 + 252 =
        // 122752.
        marker.mark(static_cast<size_t>(cys / 4) * (R / 2) + cxs / 4);
      }
      // Table Y counts upwards while picture rows count down, hence the minus.
      sink(b->centerX + dx, b->centerY - dy, j, i);
    }
  }
}

// Whether to record is decided once per band, which keeps the test out of the pixel loop. The four
// bands share one plan but record different pane pixels.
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

// Here the table pointers are those of the whole window, and rows are indexed from its top.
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

// Looks up twice: the window table gives a cell of the wall grid, and the cell gives the source
// offset. Coverage is counted in 4 x 4 blocks of grid cells, not of picture pixels. Grid Y already
// counts downwards, so it is added to the centre where window_rows subtracts.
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

// Points that no longer fit are dropped silently; x, y, count and room move together, so the next
// window continues where this one stopped.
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
  // Yields 2W + 2H points, with the corner pixels appearing twice: 2240 for a 640 x 480 window.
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
  // The room has to match because it decided how many points the first walk could append; with
  // equal room, the n kept points are sure to fit again.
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
  // The walk advances the list's pointers, so the start is kept to know which points this window
  // added.
  int16_t *const x0 = o->x;
  int16_t *const y0 = o->y;
  const int32_t room0 = o->room;
  walk();
  if (plan == nullptr) return;
  try {
    // This can happen before the plan is marked ready, which does no harm: the kept points are
    // used only once it is.
    plan->outlineX.assign(x0, o->x);
    plan->outlineY.assign(y0, o->y);
    plan->outlineRoom = room0;
  } catch (...) {
    // The points are in the caller's list already, so a failed copy costs just the shortcut.
    // append_point never takes the room below 0, so -1 matches no list and the next frame walks
    // again.
    plan->outlineRoom = -1;
  }
}

// Has to run after the pane is filled, or the samples would cover the frame. The voice colour,
// column 9, wins over the selection colour, which is the window's own id.
void finish_window(const UD_IMAGE_S *pane, const UD_FILL_WINDOW_S *window, bool voiceInside) {
  if (voiceInside)
    UD_draw_border(pane, 9);
  else if (window->selected == 1)
    UD_draw_border(pane, window->windowId);
}

}  // namespace

// Fills a pane from a table of source offsets, by replaying a ready plan or by sampling and
// recording one. Only the plan's size is compared here, so whoever changes the tables, the centre
// or the turn must make sure an old plan is no longer ready. `outline` and `plan` may be null.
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
  // The mark is the window's centre in the circle's square, 0 to 2R with rows counting down: with
  // R = 1000, a table entry of (0, 0) gives (1000, 1000).
  window->markX = static_cast<int16_t>(std::clamp<int32_t>(R + map->mapX[c], 0, 2 * R));
  window->markY = static_cast<int16_t>(std::clamp<int32_t>(R - map->mapY[c], 0, 2 * R));
  const size_t last = static_cast<size_t>(W) * H - 1;
  bool voiceInside = false;
  // Reads the tables and not the pane, so it does not have to wait for the bands to finish.
  auto edges = [&] {
    const size_t px[4] = {0, static_cast<size_t>(W) - 1, last, static_cast<size_t>(H - 1) * W};
    int32_t corners[4][2];
    for (int k = 0; k < 4; ++k) {
      // A half turn mirrors the index: in a 4 x 3 window the top right pixel 3 reads entry 11 - 3
      // = 8.
      const size_t e = turn ? last - px[k] : px[k];
      corners[k][0] = map->centerX + map->mapX[e];
      corners[k][1] = map->centerY - map->mapY[e];
    }
    voiceInside = UD_angle_outside_window(static_cast<int16_t>(window->voiceAngle), map->centerX,
                                          map->centerY, corners) == 0;
    outline_of(outline, plan, [&] {
      walk_outline(W, H, [&](size_t e) {
        // The sign flip makes the outline count downwards, as picture rows do.
        append_point(outline, map->mapX[e], static_cast<int16_t>(-map->mapY[e]));
      });
    });
  };
  if (plan != nullptr && plan->ready && plan->width == W && plan->height == H) {
    // With `sampled` set the plan is not run here and only the edge work is left. The flag holds
    // for one fill and is cleared below.
    if (plan->sampled)
      edges();
    else
      UD_run_plan(plan, source, pane, edges);
    plan->sampled = false;
    finish_window(pane, window, voiceInside);
    return;
  }
  // If the plan cannot be prepared, the pane is still filled, just without recording.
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
    // A turned band starts from the mirrored entry and walks back: at 640 x 480 a band whose first
    // row is 120 starts at 307199 - 76800 = 230399.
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
    // `ready` is set last, after all bands have recorded their rows, so a half-filled plan is
    // never replayed.
    plan->finish(source->stride);
    plan->ready = true;
  }
  finish_window(pane, window, voiceInside);
}

// Counterpart of UD_fill_window for wall views, where `map` is the wall grid and tableX and tableY
// point into it. There is no turn, and the outline is required.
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
  // Needed for a replay too, because `edges` reads the grid's geometry from bands[0].
  auto *bands = static_cast<UD_GRID_FILL_BAND_S *>(std::calloc(4, sizeof(UD_GRID_FILL_BAND_S)));
  if (bands == nullptr) return;
  // Must be computed as in UD_init_wall_grid, since it gives the grid's centre row. With R = 1000
  // the grid has 2000 x 1600 cells and offset (0, 0) is cell (1000, 800).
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
    // The mark is a position on the grid, so its height runs from 0 to 1.6 R and not to 2R.
    window->markY = static_cast<int16_t>(std::trunc(std::clamp(tableY[c] + 0.8 * R, 0.0, 1.6 * R)));
    const size_t last = static_cast<size_t>(W) * H - 1;
    const size_t px[4] = {0, static_cast<size_t>(W) - 1, last, static_cast<size_t>(H - 1) * W};
    int32_t corners[4][2];
    for (int k = 0; k < 4; ++k) {
      int32_t u, v;
      grid_cell(&bands[0], px[k], &u, &v);
      const size_t g = static_cast<size_t>(v) * (2 * R) + u;
      // The corners go through the grid into picture coordinates, because the voice angle is
      // measured around the lens centre.
      corners[k][0] = map->mapX[g] + map->centerX;
      corners[k][1] = map->mapY[g] + map->centerY;
    }
    voiceInside = UD_angle_outside_window(static_cast<int16_t>(window->voiceAngle), map->centerX,
                                          map->centerY, corners) == 0;
    outline_of(outline, plan, [&] {
      // The outline keeps grid offsets and needs no sign flip, as these already count downwards.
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
  // Freed only now, as `edges` may use bands[0] on either path.
  std::free(bands);
  finish_window(pane, window, voiceInside);
}
