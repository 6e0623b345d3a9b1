// Everything that depends only on the lens circle, computed once when a
// handle is created so that the per-frame steps only look values up.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fisheye/ud.h"

namespace {

// Turns the lens circle's radius into window sizes, start views with their limits, an arccosine
// table, direction planes and two grids of source offsets, and allocates the overlay's zeroed
// buffers. UD_init_mode_sizes has to run before UD_init_ptz_setup, which takes its limits and
// buffer sizes from that result. Lengths follow the equidistant lens: a ray at angle t from the
// axis lands 2r/pi * t pixels from the centre, so 90 degrees falls on the rim. Functions that
// allocate store the pointers once their last allocation has succeeded; otherwise they free what
// they got and return ISF_UD_NO_MEMORY.
const char *const kFile = "UD";

// A size is the radius times `factor`, cut down to a multiple of 8 and then held to `cap`. The
// caps are multiples of 8 too, so the result stays one.
struct SizeRule {
  double factor;
  int cap;
};

// S8 and S14 are multiples of other sizes (factor 0 marks them).
const SizeRule kSizeRules[22] = {
    {1.733, 2080}, {0.793, 944}, {0.287, 344},  {1.733, 2080}, {0.54, 648},  {0.867, 1040},
    {0.54, 648},   {0.653, 776}, {0.0, 0},      {0.54, 648},   {0.327, 392}, {0.214, 256},
    {0.577, 688},  {0.397, 472}, {0.0, 0},      {0.287, 344},  {0.577, 688}, {0.36, 432},
    {1.733, 2080}, {0.97, 1160}, {1.733, 2080}, {1.08, 1296},
};

// Both kinds of view get their own pans but share the start: 45 degrees off the lens axis, at zoom
// level 2.
template <int N>
void set_ptz_views(UD_PTZ_GROUP_S<N> &group, const double *pans0, const double *pans1) {
  for (int k = 0; k < N; ++k) {
    group.pan[0][k] = static_cast<float>(pans0[k]);
    group.pan[1][k] = static_cast<float>(pans1[k]);
    for (int kind = 0; kind < 2; ++kind) {
      group.tilt[kind][k] = static_cast<float>(UD_PI / 4);
      group.zoom[kind][k] = 2;
    }
  }
}

template <int N>
void set_wall_views(UD_WALL_GROUP_S<N> &group, const int16_t (*offsets)[2]) {
  for (int k = 0; k < N; ++k) {
    group.hor[k] = offsets[k][0];
    group.ver[k] = offsets[k][1];
    group.zoom[k] = 2;
  }
}

template <int N>
void set_wall_limits(UD_WALL_GROUP_S<N> &group, int z, double g, double q, double fb, int r, int w,
                     int h) {
  // The turn that brings the window's side edge 90 degrees from the lens axis, stored below as an
  // arc in pixels. With r = 1000, z = 3 and w = 864 it is 0.974 rad, and 0.974 * 636 gives 619.
  float angle = static_cast<float>(UD_HALF_PI - std::atan(w * 0.5 / (g - 1)));
  group.horLimit[z] = static_cast<int16_t>(std::trunc(angle * std::trunc(fb)));
  // The wall table scales the vertical offset by q and then divides by a distance that grows with
  // q, so the window's edge lands h / 2q + ver rows from the grid's centre. The limit keeps that 2
  // rows inside the grid's half height of 0.8 r. With r = 1000 and h = 536 it is 530 at q = 1 and
  // 215 at q = 0.46.
  group.verLimit[z] = static_cast<int16_t>(std::trunc((r * 0.8 * q - (h >> 1)) / q - 2));
}

}  // namespace

int UD_init_mode_sizes(const ISF_UD_INIT_PARAM_S *param, UD_MODE_SIZE_S *sizes) {
  if (param == nullptr || sizes == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const double r = param->radius;
  for (int k = 0; k < 22; ++k) {
    if (kSizeRules[k].factor == 0.0) continue;
    // Radius 1000 with factor 0.327 gives 327, then 320. The cap is applied while the value is
    // still a long, so a large radius cannot wrap in int16_t.
    long v = static_cast<long>(std::trunc(r * kSizeRules[k].factor));
    v = 8 * (v / 8);
    sizes->s[k] = static_cast<int16_t>(std::min<long>(v, kSizeRules[k].cap));
  }
  sizes->s[8] = static_cast<int16_t>(2 * sizes->s[10]);
  sizes->s[14] = static_cast<int16_t>(3 * sizes->s[12]);
  return ISF_UD_OK;
}

// Index i stands for the cosine i / 10000: entry 5000 is acos(0.5), about 1.047 rad. Beyond 10001
// entries the argument would pass 1 and acos would yield NaN.
int UD_init_acos_table(float *table, int entries) {
  if (table == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  for (int i = 0; i < entries; ++i) table[i] = static_cast<float>(std::acos(i / 10000.0));
  return ISF_UD_OK;
}

// Views and limits are written before anything is allocated, so after ISF_UD_NO_MEMORY they are
// set while the buffer pointers are not. On success the setup owns five malloc buffers; a second
// call would overwrite the pointers without freeing them.
int UD_init_ptz_setup(UD_PTZ_SETUP_S *setup, uint32_t radius, const UD_MODE_SIZE_S *sizes) {
  if (setup == nullptr || sizes == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int r = static_cast<int>(radius);
  const float fb = static_cast<float>(r * 2 / UD_PI);
  const int16_t *S = sizes->s;
  const double pi = UD_PI;

  const double zero[1] = {0.0};
  set_ptz_views(setup->mode2, zero, zero);
  // The single view looks straight along the lens axis, so this has to follow set_ptz_views, which
  // has just set 45 degrees.
  setup->mode2.tilt[0][0] = setup->mode2.tilt[1][0] = 0.0f;

  double p4[3];
  // Pans of -90, 30 and 150 degrees, a third of a turn apart.
  for (int k = 0; k < 3; ++k) p4[k] = k * 2 * pi / 3 - UD_HALF_PI;
  set_ptz_views(setup->mode4, p4, p4);

  const double p7[4] = {7 * pi / 4, 5 * pi / 4, pi / 4, 3 * pi / 4};
  set_ptz_views(setup->mode7, p7, p7);

  double p3a[6], p3b[6];
  // The two kinds visit the same six directions in opposite order: 300 down to 0 degrees, and 0 up
  // to 300.
  for (int k = 0; k < 6; ++k) {
    p3a[k] = (5 - k) * 2 * pi / 6;
    p3b[k] = k * 2 * pi / 6;
  }
  set_ptz_views(setup->mode3, p3a, p3b);

  const double p8[8] = {7 * pi / 4, 3 * pi / 2, 5 * pi / 4, 0, pi, pi / 4, pi / 2, 3 * pi / 4};
  set_ptz_views(setup->mode8, p8, p8);

  const int16_t d = static_cast<int16_t>(std::trunc(fb * 0.5));
  const int16_t e = static_cast<int16_t>(-d);
  const int16_t w10[3][2] = {{d, 0}, {0, 0}, {e, 0}};
  const int16_t w11[4][2] = {{d, e}, {e, e}, {d, d}, {e, d}};
  const int16_t w12[8][2] = {{d, e}, {0, e}, {e, e}, {d, 0}, {e, 0}, {d, d}, {0, d}, {e, d}};
  set_wall_views(setup->mode10, w10);
  set_wall_views(setup->mode11, w11);
  set_wall_views(setup->mode12, w12);

  for (int z = 0; z < 5; ++z) {
    // Level 3 is the neutral scale; the five levels are 0.46, 0.64, 0.82, 1 and 1.18. The table
    // builders apply the same step of 0.18, and the limits fit only while they agree.
    const double q = 1 + 0.18 * (z - 3);
    const double g = fb * q;
    // The tilt at which the edge of a window h high reaches 90 degrees from the axis, with 1% to
    // spare. For h = 792, r = 1000 and z = 3: atan(399.96 / 636.62) is 0.561, which leaves 1.010
    // rad, about 58 degrees.
    auto limit = [&](int h) {
      return static_cast<float>(UD_HALF_PI - std::atan(h * 0.5 * 1.01 / g));
    };
    setup->mode2.tiltLimit[z] = limit(S[1]);
    setup->mode4.tiltLimit[z] = limit(S[6]);
    setup->mode7.tiltLimit[z] = limit(S[10]);
    setup->mode3.tiltLimit[z] = limit(S[13]);
    setup->mode8.tiltLimit[z] = limit(S[17]);
    set_wall_limits(setup->mode10, z, g, q, fb, r, S[5], S[6]);
    set_wall_limits(setup->mode11, z, g, q, fb, r, S[9], S[10]);
    set_wall_limits(setup->mode12, z, g, q, fb, r, S[16], S[17]);
  }
  setup->zoomMax = 4;
  setup->zoomMin = 0;

  const size_t tableEntries =
      static_cast<size_t>(std::max<int>(S[20], 1024)) * std::max<int>(S[21], 640);
  const size_t planeEntries = static_cast<size_t>(S[0]) * S[1] * 5;
  auto *tx = static_cast<int16_t *>(std::malloc(tableEntries * 2));
  auto *ty = static_cast<int16_t *>(std::malloc(tableEntries * 2));
  // malloc(0) may return null, which the check below would take for lack of memory, so an empty
  // plane still asks for one entry.
  auto *dx = static_cast<int16_t *>(std::malloc(std::max<size_t>(planeEntries, 1) * 2));
  auto *dy = static_cast<int16_t *>(std::malloc(std::max<size_t>(planeEntries, 1) * 2));
  auto *dz = static_cast<int16_t *>(std::malloc(std::max<size_t>(planeEntries, 1) * 2));
  if (tx == nullptr || ty == nullptr || dx == nullptr || dy == nullptr || dz == nullptr) {
    std::free(tx);
    std::free(ty);
    std::free(dx);
    std::free(dy);
    std::free(dz);
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  // Levels keep defined contents even if a build could not run.
  std::memset(dx, 0, planeEntries * 2);
  std::memset(dy, 0, planeEntries * 2);
  std::memset(dz, 0, planeEntries * 2);
  // The five levels lie back to back in a plane. With r = 1000 a level has 1728 x 792 = 1368576
  // entries, so level 2 starts at entry 2737152.
  const size_t level = static_cast<size_t>(S[0]) * S[1];
  for (int z = 0; z < 5; ++z) {
    UD_build_direction_planes(dx + z * level, dy + z * level, dz + z * level, S[0], S[1], z, fb);
  }
  // The whole capacity is cleared, not only S20 x S21, so no table entry is
  // ever read uninitialised.
  std::memset(tx, 0, tableEntries * 2);
  std::memset(ty, 0, tableEntries * 2);
  setup->dirX = dx;
  setup->dirY = dy;
  setup->dirZ = dz;
  setup->winTableX = tx;
  setup->winTableY = ty;
  return ISF_UD_OK;
}

// Maps a cylinder of radius 2r/pi around the lens onto the picture: columns are steps of
// longitude, rows are heights, and a cell holds the offset from the circle's centre. With r =
// 1000, 500 columns sideways stay 500 pixels, while 500 rows up or down shrink to 424.
int UD_init_wall_grid(UD_WALL_GRID_S *grid, uint32_t radius) {
  if (grid == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int r = static_cast<int>(radius);
  const int n = static_cast<int>(std::trunc(0.8 * r));
  const size_t cells = static_cast<size_t>(2 * r) * std::max(2 * n, 1);
  auto *gx = static_cast<int16_t *>(std::calloc(cells, 2));
  auto *gy = static_cast<int16_t *>(std::calloc(cells, 2));
  if (gx == nullptr || gy == nullptr) {
    std::free(gx);
    std::free(gy);
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  const float fw = static_cast<float>(2 * r / UD_PI);
  const int W = 2 * r;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < r; ++j) {
      const float lon = static_cast<float>(j / fw);
      const float g = static_cast<float>(std::sqrt(fw * fw + static_cast<float>(i) * i));
      const float theta = static_cast<float>(std::acos(static_cast<float>(fw * std::cos(lon) / g)));
      float psi = 0.0f;
      // At the centre sin(theta) is 0 and cannot divide; m is 0 there as well, so psi has no
      // effect. Elsewhere float rounding may lift c just over 1, where acos would give NaN.
      if (theta != 0.0f) {
        const float c = static_cast<float>(static_cast<float>(fw * std::sin(lon) / g) /
                                           static_cast<float>(std::sin(theta)));
        if (c > 1)
          psi = 0.0f;
        else if (c < 0)
          psi = 1.5707964f;
        else
          psi = static_cast<float>(std::acos(c));
      }
      const float m = fw * theta;
      // Rounded, not truncated, so that samples are not pulled towards the
      // centre by up to a pixel.
      const auto ax = static_cast<int16_t>(std::lround(m * std::cos(psi)));
      const auto ay = static_cast<int16_t>(std::lround(m * std::sin(psi)));
      const auto bx = static_cast<int16_t>(-ax);
      const auto by = static_cast<int16_t>(-ay);
      // One computed quadrant fills all four by mirroring. Offset 0 therefore takes two rows, n
      // and n - 1, and two columns, r and r - 1; grid_offset in ud_thread.cpp relies on this
      // layout.
      const size_t below = static_cast<size_t>(n + i) * W;
      const size_t above = static_cast<size_t>(n - 1 - i) * W;
      gx[below + r + j] = ax;
      gy[below + r + j] = ay;
      gx[below + r - 1 - j] = bx;
      gy[below + r - 1 - j] = ay;
      gx[above + r + j] = ax;
      gy[above + r + j] = by;
      gx[above + r - 1 - j] = bx;
      gy[above + r - 1 - j] = by;
    }
  }
  grid->gridX = gx;
  grid->gridY = gy;
  grid->width = static_cast<uint16_t>(2 * r);
  grid->height = static_cast<uint16_t>(2 * n);
  grid->stride = static_cast<uint16_t>(2 * r);
  return ISF_UD_OK;
}

// Unrolls the circle into a strip 4r wide, with the rim in row 0 and the centre towards the last
// row. With r = 1000, n is 636: row 0 lies 999 pixels out, row 318 lies 666 out and row 635 still
// 36.
int UD_init_ceil_grid(UD_CEIL_GRID_S *grid, uint32_t radius) {
  if (grid == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int r = static_cast<int>(radius);
  const int n = static_cast<int>(std::trunc(r * 2.0 / UD_PI));
  const size_t L = static_cast<size_t>(4 * r);
  const size_t cells = L * std::max(n, 1);
  auto *mx = static_cast<int16_t *>(std::calloc(cells, 2));
  auto *my = static_cast<int16_t *>(std::calloc(cells, 2));
  auto *scratch = static_cast<int16_t *>(std::calloc(L, 2));
  if (mx == nullptr || my == nullptr || scratch == nullptr) {
    std::free(mx);
    std::free(my);
    std::free(scratch);
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(std::acos(i / static_cast<float>(n)));
    int16_t *rx = mx + static_cast<size_t>(i) * L;
    int16_t *ry = my + static_cast<size_t>(i) * L;
    for (int j = 0; j < r; ++j) {
      const float lon = j / static_cast<float>(n);
      const auto dx = static_cast<int16_t>(std::lround(a * n * static_cast<float>(std::cos(lon))));
      const auto dy = static_cast<int16_t>(std::lround(a * n * static_cast<float>(std::sin(lon))));
      // r columns span a quarter turn, so the other three quarters are this one rotated by 90
      // degrees at a time, which needs just swaps and sign changes.
      rx[j] = static_cast<int16_t>(-dx);
      ry[j] = static_cast<int16_t>(-dy);
      rx[j + r] = dy;
      ry[j + r] = static_cast<int16_t>(-dx);
      rx[j + 2 * r] = dx;
      ry[j + 2 * r] = dy;
      rx[j + 3 * r] = static_cast<int16_t>(-dy);
      ry[j + 3 * r] = dx;
    }
  }
  grid->mapX = mx;
  grid->mapY = my;
  grid->rowScratch = scratch;
  std::memset(grid->pendingShift, 0, sizeof grid->pendingShift);
  grid->width = static_cast<uint16_t>(4 * r);
  grid->height = static_cast<uint16_t>(n);
  grid->stride = static_cast<uint16_t>(4 * r);
  return ISF_UD_OK;
}

// All six arrays start zeroed and belong to the overlay once it returns ISF_UD_OK; on failure the
// overlay is left untouched.
int UD_init_overlay(UD_OVERLAY_S *overlay) {
  if (overlay == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  auto *thin = static_cast<uint16_t *>(std::calloc(9, 2));
  auto *bold = static_cast<uint16_t *>(std::calloc(9, 2));
  auto *colour = static_cast<uint16_t *>(std::calloc(9, 2));
  auto *count = static_cast<uint16_t *>(std::calloc(9, 2));
  auto *ox = static_cast<int16_t *>(std::calloc(UD_OUTLINE_POINTS, 2));
  auto *oy = static_cast<int16_t *>(std::calloc(UD_OUTLINE_POINTS, 2));
  if (!thin || !bold || !colour || !count || !ox || !oy) {
    std::free(thin);
    std::free(bold);
    std::free(colour);
    std::free(count);
    std::free(ox);
    std::free(oy);
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  overlay->outlineThin = thin;
  overlay->outlineBold = bold;
  overlay->outlineColour = colour;
  overlay->outlineCount = count;
  overlay->outlineX = ox;
  overlay->outlineY = oy;
  overlay->boxMode = 0;
  std::memset(overlay->markPoint, 0, sizeof overlay->markPoint);
  return ISF_UD_OK;
}
