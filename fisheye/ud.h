// Inside the dewarp engine: the handle, the set-up tables, the fill records and
// the steps that the entry points of isf_undistort_interface.cpp run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "fisheye/isf_undistort.h"

constexpr double UD_PI = 3.141592653;
constexpr double UD_HALF_PI = 1.5707963265;
constexpr uint32_t UD_OUT_Y_BYTES = 12000000;
constexpr uint32_t UD_OUT_CHROMA_BYTES = 6000000;
constexpr int UD_OUTLINE_POINTS = 24000;
constexpr int UD_ACOS_ENTRIES = 10001;
constexpr int UD_NONE = 10;  // "no window" in the query fields

// An error line to the log callback the host set (ISF_SetLogCallBack).
void UD_Log(const char *format, ...) __attribute__((format(printf, 1, 2)));
#define UD_LOC(file) UD_Log("ISF error loc: file[%s], line[%d]", file, __LINE__)

// The 22 layout sizes S0..S21.
struct UD_MODE_SIZE_S {
  int16_t s[22];
};

template <int N>
struct UD_PTZ_GROUP_S {
  float pan[2][N];
  float tilt[2][N];
  int16_t zoom[2][N];
  float tiltLimit[5];
};

template <int N>
struct UD_WALL_GROUP_S {
  int16_t hor[N];
  int16_t ver[N];
  int16_t zoom[N];
  int16_t horLimit[5];
  int16_t verLimit[5];
};

struct UD_PTZ_SETUP_S {
  int16_t *dirX;
  int16_t *dirY;
  int16_t *dirZ;
  int16_t *winTableX;
  int16_t *winTableY;
  int16_t zoomMax;
  int16_t zoomMin;
  UD_PTZ_GROUP_S<1> mode2;
  UD_PTZ_GROUP_S<3> mode4;
  UD_PTZ_GROUP_S<4> mode7;
  UD_PTZ_GROUP_S<6> mode3;
  UD_PTZ_GROUP_S<8> mode8;
  float rotation[9];
  UD_WALL_GROUP_S<3> mode10;
  UD_WALL_GROUP_S<4> mode11;
  UD_WALL_GROUP_S<8> mode12;
};

struct UD_WALL_GRID_S {
  int16_t *gridX;
  int16_t *gridY;
  uint16_t width;
  uint16_t height;
  uint16_t stride;
};

struct UD_CEIL_GRID_S {
  int16_t *mapX;
  int16_t *mapY;
  int32_t pendingShift[6];
  uint16_t width;
  uint16_t height;
  uint16_t stride;
  // One row of scratch for turning the grid in place, allocated with the grid
  // so that a turn never depends on an allocation succeeding mid-stream.
  int16_t *rowScratch;
};

struct UD_OVERLAY_S {
  uint16_t *outlineThin;
  uint16_t *outlineBold;
  uint16_t *outlineColour;
  uint16_t *outlineCount;
  int16_t *outlineX;
  int16_t *outlineY;
  int32_t boxMode;
  int16_t markPoint[9][2];
};

struct ISF_UD_PARAM_S {
  uint32_t radius;
  uint32_t focal;
  uint32_t panoWidth;
  uint32_t circleInside;
  int32_t panoShift[4];
  int32_t centerX;
  int32_t centerY;
  uint32_t width;
  uint32_t height;
  uint32_t stride;
  float *acosTable;
  UD_PTZ_SETUP_S *ptzSetup;
  UD_WALL_GRID_S *wallGrid;
  UD_CEIL_GRID_S *ceilGrid;
  UD_MODE_SIZE_S *sizes;
  int32_t rebuild;
  uint32_t lastInstallMode;
  int32_t curMode;
  uint8_t *coverage;
  int16_t markPoint[9][2];
  UD_OVERLAY_S *overlay;
  uint16_t lastPointX;
  uint16_t lastPointY;
  float tilt;
  float pan;
  float lastTilt;
  float lastPan;
  float windowTilt;
  float windowPan;
  float markTheta;
  float markAzimuth;
  float dragSpeed;
  float wallPan;
  float wallTilt;
  float lastWallPan;
  float lastWallTilt;
  uint32_t queryWindow;
  uint32_t queryMark;
  uint32_t queryKind;
  uint8_t *outY;
  uint8_t *outChroma;
  // The band: the picture rows the circle covers, as the fills read them.
  // Either the handle's own copy (bandCopyY, bandCopyChroma) or, when every
  // row of the circle lies inside the picture, the picture's own rows.
  uint8_t *bandY;
  uint8_t *bandChroma;
  uint8_t *bandCopyY;
  uint8_t *bandCopyChroma;
  // Twice the rows from the band's U plane to its V plane.
  uint32_t bandPlaneHeight;
  UD_QUERY_CALLBACK queryCallback;
  void *userParam;
  // Counts changes of the window tables and grids, so that work derived from
  // them can tell whether it is still current.
  uint32_t tableGeneration;
  struct UD_VIEW_CACHE_S *viewCache;
};

// Bytes of the coverage map of a circle of radius r.
inline size_t UD_coverage_bytes(uint32_t r) {
  size_t side = (2 * static_cast<size_t>(r) + 3) / 4;
  return side * side;
}

// ---- set-up (ud_setup.cpp, ud_thread.cpp) ----
int UD_init_mode_sizes(const ISF_UD_INIT_PARAM_S *param, UD_MODE_SIZE_S *sizes);
int UD_init_acos_table(float *table, int entries);
int UD_init_ptz_setup(UD_PTZ_SETUP_S *setup, uint32_t radius, const UD_MODE_SIZE_S *sizes);
int UD_init_wall_grid(UD_WALL_GRID_S *grid, uint32_t radius);
int UD_init_ceil_grid(UD_CEIL_GRID_S *grid, uint32_t radius);
int UD_init_overlay(UD_OVERLAY_S *overlay);
int UD_build_direction_planes(int16_t *dirX, int16_t *dirY, int16_t *dirZ, int width, int height,
                              int zoom, float fb);

// ---- per-frame layout and pointer (ud_correct.cpp) ----
struct UD_LAYOUT_WINDOW_S {
  int32_t kind;
  int32_t width;
  int32_t height;
  int32_t col;
  int32_t row;
};
// Layout of a mode: the output size and its windows; false for the empty
// layouts (0, 5, 6, above 12).
bool UD_layout(uint32_t mode, const UD_MODE_SIZE_S *sizes, int32_t *outW, int32_t *outH,
               uint32_t *count, UD_LAYOUT_WINDOW_S windows[9]);
int UD_correct_work(ISF_UD_OUTPUT_S *output, uint32_t mode, const UD_MODE_SIZE_S *sizes);
int UD_query_pointer(uint16_t x, uint16_t y, uint32_t installMode, uint32_t windowCount,
                     const ISF_UD_WINDOW_S windows[9], ISF_UD_PARAM_S *handle);
int UD_point_in_rect(uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t right,
                     uint16_t bottom);

// ---- mode tables (ud_mode_table.cpp, ud_thread.cpp) ----
struct UD_PTZ_STEP_S {
  float dPan;
  float dTilt;
  int16_t dZoom;
};

struct UD_WINDOW_TABLE_S {
  const float *rotation;
  const int16_t *dirX;
  const int16_t *dirY;
  const int16_t *dirZ;
  int16_t *tableX;
  int16_t *tableY;
};

struct UD_WALL_WINDOW_S {
  int16_t zoom;
  int32_t hor;
  int32_t ver;
  int16_t *tableX;
  int16_t *tableY;
  // The wall grid's own lens constant 2R/pi (not truncated): table entries
  // must be grid cells, so they are scaled as the grid was built.
  float lens;
};

int UD_build_mode_table(const UD_PTZ_COMMAND_S *ptzCommand, ISF_UD_PARAM_S *handle, uint32_t mode);
int UD_ptz_step(const UD_PTZ_COMMAND_S *ptzCommand, ISF_UD_PARAM_S *state, int isDesk,
                UD_PTZ_STEP_S *step);
int UD_rotate_panorama(int16_t *mapX, int16_t *mapY, uint16_t radius, int32_t shift,
                       int16_t *rowScratch);
int UD_rotation_matrix(float *out, float pan, float tilt);
void UD_build_window_table(const UD_WINDOW_TABLE_S *job, int32_t width, int32_t height,
                           int32_t dirStride, uint16_t radius, const float *acosTable);
void UD_build_wall_window_table(const UD_WALL_WINDOW_S *job, int32_t width, int32_t height,
                                uint16_t focal);

// ---- fills (ud_fill.cpp, ud_thread.cpp, ud_thread_pano.cpp; sample plans
// built in ud_plan.cpp, replayed in ud_replay.cpp) ----
struct UD_IMAGE_S {
  uint16_t width;
  uint16_t height;
  uint16_t stride;
  uint16_t planeHeight;
  uint8_t *y;
  uint8_t *chroma;
};

struct UD_FILL_MAP_S {
  const int16_t *mapX;
  const int16_t *mapY;
  uint16_t centerX;
  uint16_t centerY;
  int32_t columns;
  int32_t rows;
  int32_t stride;
};

struct UD_FILL_WINDOW_S {
  uint8_t *coverage;
  uint16_t radius;
  int32_t windowId;
  int32_t selected;
  int16_t markX;
  int16_t markY;
  uint16_t voiceAngle;
};

struct UD_OUTLINE_S {
  int16_t count;
  int16_t *x;
  int16_t *y;
  int32_t room;  // entries left in the outline lists
};

extern const uint8_t UD_WINDOW_COLOURS[3][10];  // rows Y, V, U

// Composes the frame into the planes `output` names. Planes it composed the
// same view into on the frame before are taken to hold what it left there
// (their gaps are not cleared again); any other planes are cleared first.
int UD_fill_image(const ISF_UD_FRAME_S *frame, const ISF_UD_OUTPUT_S *output,
                  ISF_UD_PARAM_S *handle);
// Releases the plans UD_fill_image keeps in the handle.
void UD_free_view_cache(ISF_UD_PARAM_S *handle);
// The fills take an optional sample plan: a ready plan is replayed instead
// of reading the tables (the window fills then leave the coverage map to the
// caller, who restores it with the plan); a plan not ready is built while the
// pane is sampled.
struct UD_SAMPLE_PLAN_S;
void UD_fill_window(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map,
                    int32_t turn, UD_FILL_WINDOW_S *window, UD_OUTLINE_S *outline,
                    UD_SAMPLE_PLAN_S *plan = nullptr);
void UD_fill_grid_window(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const int16_t *tableX,
                         const int16_t *tableY, const UD_FILL_MAP_S *map, UD_FILL_WINDOW_S *window,
                         UD_OUTLINE_S *outline, UD_SAMPLE_PLAN_S *plan = nullptr);
void UD_fill_panorama(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, const UD_FILL_MAP_S *map,
                      int32_t turn, int32_t kind, int32_t shift, const UD_FILL_WINDOW_S *window,
                      const UD_OVERLAY_S *overlay, UD_SAMPLE_PLAN_S *plan = nullptr);
void UD_fill_circle(const UD_IMAGE_S *source, const UD_IMAGE_S *pane, int32_t centerX,
                    int32_t centerY, int32_t sourceRadius, int32_t cut,
                    const UD_FILL_WINDOW_S *window, const UD_OVERLAY_S *overlay,
                    UD_SAMPLE_PLAN_S *plan = nullptr);
int32_t UD_angle_outside_window(int16_t angle, int32_t centerX, int32_t centerY,
                                const int32_t corners[4][2]);

// Source picture of a fill as the workers read it.
struct UD_SOURCE_PLANES_S {
  const uint8_t *y;
  const uint8_t *u;
  const uint8_t *v;
  int32_t stride;
  int32_t width;
  int32_t height;
};

// Destination pane as the workers write it.
struct UD_PANE_PLANES_S {
  uint8_t *y;
  uint8_t *u;
  uint8_t *v;
  int32_t stride;
};

UD_SOURCE_PLANES_S UD_source_planes(const UD_IMAGE_S *source);
UD_PANE_PLANES_S UD_pane_planes(const UD_IMAGE_S *pane);

// Nearest-sample copy of source point (sx, sy) to pane pixel (j, i). The
// geometry comes from the camera's circle, so the point is clamped into the
// source picture whatever the tables say.
inline void UD_sample(const UD_SOURCE_PLANES_S &s, const UD_PANE_PLANES_S &o, int32_t sx,
                      int32_t sy, int32_t j, int32_t i) {
  if (sx < 0) sx = 0;
  if (sx >= s.width) sx = s.width - 1;
  if (sy < 0) sy = 0;
  if (sy >= s.height) sy = s.height - 1;
  o.y[static_cast<size_t>(i) * o.stride + j] = s.y[static_cast<size_t>(sy) * s.stride + sx];
  if (((i | j) & 1) == 0) {
    const size_t from = static_cast<size_t>(sy / 2) * (s.stride / 2) + sx / 2;
    const size_t to = static_cast<size_t>(i / 2) * (o.stride / 2) + j / 2;
    o.u[to] = s.u[from];
    o.v[to] = s.v[from];
  }
}

// Where every pixel of a pane takes its sample from, as offsets into the
// source planes (clamped as UD_sample clamps): luma per pane pixel, chroma per
// pixel of the pane's half-size chroma planes (that of the pixel at its top
// left, as in UD_sample). Built while a view's first frame is sampled and
// replayed for every frame until the view changes, so a steady view costs
// one lookup and one load per sample.
struct UD_SAMPLE_PLAN_S {
  std::vector<uint32_t> luma;
  std::vector<uint32_t> chroma;
  // When not empty, row i samples only columns [spans[2i], spans[2i+1]); the
  // rest of the row is black (luma 0, chroma 128).
  std::vector<int32_t> spans;
  // The outline points a window's fill appended with the view's first frame,
  // and the room the outline list had left then (-1: none kept).
  std::vector<int16_t> outlineX;
  std::vector<int16_t> outlineY;
  int32_t outlineRoom = -1;
  int32_t width = 0;
  int32_t height = 0;
  bool ready = false;
  bool sampled = false;      // this frame's samples are in the pane already
  int32_t blockColumns = 0;  // columns of the blocks a replay walks; 0: not judged yet
  // luma and chroma hold their offsets in the order a replay reads them
  // (chunk by chunk of rows, block by block, row by row) rather than by rows.
  bool tiled = false;
  // When set (tiled is then set too), the offsets are kept narrow: each run
  // a replay reads (one block's part of one row, luma or chroma) keeps one
  // offset in lumaBase / chromaBase and its samples as 16-bit steps from it
  // in lumaNear / chromaNear, in reading order; luma and chroma are
  // released. A run's samples lie within a few source rows, and the offsets
  // are most of what a replay reads from memory: this halves them, and the
  // plan's share of the caches.
  bool narrow = false;
  std::vector<uint16_t> lumaNear, chromaNear;
  std::vector<uint32_t> lumaBase, chromaBase;
  // When set, the offsets split into one per row and one per column (a pane
  // that scales the picture, as the circle pane does): sample (i, j) is at
  // rowAt[i] + columnAt[j], chroma likewise, and luma and chroma are
  // released. Such a replay reads no offsets but one row's.
  bool separable = false;
  std::vector<uint32_t> rowAt, columnAt, chromaRowAt, chromaColumnAt;
  // A separable plan's columns in groups of `columns` (32 or 16; group g:
  // columns g * columns on), for processors that pick bytes out of two
  // vector registers: where a group's columns lie within 128 bytes, a row's
  // samples of it are two loads at base[g] and one pick by
  // index[g * columns...] (offset - base), reading only the bytes mask[2g]
  // and mask[2g + 1] mark in the two halves of the window; fits[g] is 0
  // where they do not lie so. Empty when not built.
  struct ColumnWindows {
    int32_t columns = 32;
    std::vector<uint32_t> base;
    std::vector<uint8_t> index;
    std::vector<uint64_t> mask;
    std::vector<uint8_t> fits;
  };
  ColumnWindows lumaWindows, chromaWindows;
  // When set (tiled is then set too), a plane's samples are read in tiles of
  // 64 pane pixels (tileW x tileH), each tile from a few 64-byte windows of
  // the source: a tile's windows are loaded in pairs and its samples picked
  // out of them by one byte index a sample, where the processor picks bytes
  // out of two vector registers. For the panes whose rows run down the source
  // and those whose offsets do not fit in 16-bit steps (a PTZ view's rows
  // cross many source rows): a sample then costs a byte of index and a share
  // of a window, where an offset and a load each cost more. Tile t's pairs
  // are first[t] .. first[t + 1] - 1; pair p loads base[2p] and base[2p + 1]
  // and gives the lanes lanes[p] marks (each lane of a tile is given by one
  // pair; lanes past the pane's edge by none). Every window lies within the
  // plane's sampled offsets. luma and chroma are released.
  struct TilePicks {
    int32_t tileW = 0;
    int32_t tileH = 0;
    int32_t tilesAcross = 0;
    std::vector<uint8_t> index;   // 64 a tile
    std::vector<uint32_t> first;  // one a tile, and one past the last
    std::vector<uint32_t> base;   // two a pair
    std::vector<uint64_t> lanes;  // one a pair
  };
  bool picked = false;
  TilePicks lumaPicks, chromaPicks;
  // When set (tiled is then set too), the same for processors that shuffle
  // bytes only within 16-byte lanes: tiles of 32 pane pixels (tileW x
  // tileH), each half of a tile (its lanes 0-15 and 16-31, one register
  // lane each) from at most 15 windows of 16 source bytes of its own. Tile
  // t's entries are base[first[t]] .. base[first[t + 1] - 1]: two a step,
  // the low half's window and the high half's, loaded in that order (a half
  // with fewer windows repeats one); its lane byte is the step of the lane's
  // window times 16 plus the lane's byte in it, so that a step's lanes and
  // those of the steps after it are the lanes above a threshold. A tile
  // whose samples need more windows (scattered) keeps instead one offset a
  // lane there (tileW x tileH of them, by rows; those past the pane's edge
  // 0), which is more entries than any shuffled tile has. For the
  // magnified views whose rows run down the source (such a PTZ view takes
  // most of its samples from few source lines, but each along a row from
  // another) and the views whose runs are too long for 16-bit steps
  // (turned against the source, or a wall panorama's rows along circles in
  // it): a sample then costs a byte of index and a share
  // of a window where it cost an offset, a load and its place in the store.
  // Every window lies within the plane's sampled offsets. luma and chroma
  // are released.
  struct TileShuffles {
    int32_t tileW = 0;
    int32_t tileH = 0;
    int32_t tilesAcross = 0;
    std::vector<uint8_t> index;   // 32 a tile
    std::vector<uint32_t> first;  // one a tile, and one past the last
    std::vector<uint32_t> base;   // two a step, or one a lane
  };
  bool shuffled = false;
  TileShuffles lumaShuffles, chromaShuffles;
  // Sizes the plan for a pane of w x h; false when memory is short.
  bool prepare(int32_t w, int32_t h) noexcept;
  // Readies the recorded offsets (taken in a source of `sourceStride`) for
  // replay.
  void finish(int32_t sourceStride) noexcept;
};

// Records the sample of pane pixel (j, i) as UD_sample would take it.
inline void UD_plan_record(UD_SAMPLE_PLAN_S *p, const UD_SOURCE_PLANES_S &s, int32_t sx, int32_t sy,
                           int32_t j, int32_t i) {
  if (sx < 0) sx = 0;
  if (sx >= s.width) sx = s.width - 1;
  if (sy < 0) sy = 0;
  if (sy >= s.height) sy = s.height - 1;
  p->luma[static_cast<size_t>(i) * p->width + j] =
      static_cast<uint32_t>(static_cast<size_t>(sy) * s.stride + sx);
  if (((i | j) & 1) == 0) {
    p->chroma[static_cast<size_t>(i / 2) * ((p->width + 1) / 2) + j / 2] =
        static_cast<uint32_t>(static_cast<size_t>(sy / 2) * (s.stride / 2) + sx / 2);
  }
}

// Plans of every pane of one output layout, for one state of the tables.
struct UD_VIEW_CACHE_S {
  bool valid = false;
  uint32_t generation = 0;
  uint32_t builds = 0;  // times the plans were emptied for a new view, so far
  uint32_t mode = 0;
  int32_t turned = 0;
  UD_SAMPLE_PLAN_S panes[9];
  std::vector<uint8_t> coverage;  // the coverage map the view's windows leave
  // The handle's coverage map holds `coverage` still: it was copied from or
  // to it, and every frame since replayed all its panes, which marks nothing.
  bool coverageHeld = false;
  // The output planes at gapsY / gapsChroma hold this layout's last picture
  // with its gaps (what no pane covers) cleared: the engine cleared them and
  // writes nothing outside the panes, so a frame that composes the same
  // layout into the same planes need not clear them again. A frame that
  // composes another view, into other planes, or samples a pane from the
  // tables drops this until it has composed the whole layout; a frame that
  // only clears the planes (a mode without panes) leaves it true.
  bool gapsClear = false;
  const uint8_t *gapsY = nullptr;
  const uint8_t *gapsChroma = nullptr;
};

// Samples a pane through a ready plan; `between` runs on the calling thread
// while the workers run.
void UD_run_plan(const UD_SAMPLE_PLAN_S *plan, const UD_IMAGE_S *source, const UD_IMAGE_S *pane,
                 void (*between)(void *), void *betweenArg);

// Samples several panes through their ready plans in one round of the
// workers, and marks each plan sampled for the fill that comes next;
// `between` runs on the calling thread while the workers run.
struct UD_PLAN_JOB_S {
  UD_SAMPLE_PLAN_S *plan;
  UD_IMAGE_S source;
  UD_IMAGE_S pane;
};
void UD_run_plans(const UD_PLAN_JOB_S *jobs, int count, void (*between)(void *), void *betweenArg);

template <class Between>
void UD_run_plans(const UD_PLAN_JOB_S *jobs, int count, Between &&between) {
  UD_run_plans(
      jobs, count, [](void *arg) { (*static_cast<std::remove_reference_t<Between> *>(arg))(); },
      static_cast<void *>(&between));
}

template <class Between>
void UD_run_plan(const UD_SAMPLE_PLAN_S *plan, const UD_IMAGE_S *source, const UD_IMAGE_S *pane,
                 Between &&between) {
  UD_run_plan(
      plan, source, pane,
      [](void *arg) { (*static_cast<std::remove_reference_t<Between> *>(arg))(); },
      static_cast<void *>(&between));
}

// Pane drawing shared by the fills.
void UD_draw_border(const UD_IMAGE_S *pane, int colour);

// Four bands of one frame step, handed to the engine's worker threads.
struct UD_BATCH_S {
  int (*body)(void *) = nullptr;
  void *records[4] = {};
  int claimed = 0;           // bands taken so far
  std::atomic<int> done{0};  // bands finished (changed under the pool's lock)
};

// Queues the batch's bands for the workers (three threads started on first
// use and kept for the life of the process, so that a frame pays no thread
// start), runs `between` on the calling thread, then does bands no worker
// has taken yet and returns when all four are done. The caller's own help
// keeps a batch moving however busy the workers are; without workers it does
// every band itself.
void UD_run_batch(UD_BATCH_S *batch, void (*between)(void *), void *betweenArg);

// memcpy of up to four blocks at once, each in four parts on the worker
// threads.
struct UD_COPY_S {
  uint8_t *dst;
  const uint8_t *src;
  size_t bytes;
};
void UD_copy_blocks(const UD_COPY_S *blocks, int count);

// Runs body(&records[k]) for k = 0..3 on the worker threads; `between` runs
// on the calling thread while the workers run.
template <class Rec, class Between>
void UD_run_four(Rec *records, int (*body)(void *), Between &&between) {
  UD_BATCH_S batch;
  batch.body = body;
  for (int k = 0; k < 4; ++k) batch.records[k] = static_cast<void *>(&records[k]);
  UD_run_batch(
      &batch, [](void *arg) { (*static_cast<std::remove_reference_t<Between> *>(arg))(); },
      static_cast<void *>(&between));
}

template <class Rec>
void UD_run_four(Rec *records, int (*body)(void *)) {
  UD_run_four(records, body, [] {});
}
