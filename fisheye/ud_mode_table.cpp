// View state of the PTZ, wall and panorama windows of each display mode, the
// step a PTZ command or pointer gesture makes, and the lookup tables the fill
// workers read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fisheye/ud.h"

namespace {

const char *const kFile = "UD";

struct PtzRef {
  float *pan;
  float *tilt;
  int16_t *zoom;
  const float *tiltLimit;
  int count;
  int w;
  int h;
};

struct WallRef {
  int16_t *hor;
  int16_t *ver;
  int16_t *zoom;
  const int16_t *horLimit;
  const int16_t *verLimit;
  int count;
  int w;
  int h;
};

template <int N>
PtzRef ptz_ref(UD_PTZ_GROUP_S<N> &g, int kind, int w, int h) {
  return PtzRef{g.pan[kind], g.tilt[kind], g.zoom[kind], g.tiltLimit, N, w, h};
}

template <int N>
WallRef wall_ref(UD_WALL_GROUP_S<N> &g, int w, int h) {
  return WallRef{g.hor, g.ver, g.zoom, g.horLimit, g.verLimit, N, w, h};
}

bool find_ptz(ISF_UD_PARAM_S *h, uint32_t mode, int kind, PtzRef *out) {
  UD_PTZ_SETUP_S *p = h->ptzSetup;
  const int16_t *S = h->sizes->s;
  switch (mode) {
    case 2: *out = ptz_ref(p->mode2, kind, S[0], S[1]); return true;
    case 3: *out = ptz_ref(p->mode3, kind, S[12], S[13]); return true;
    case 4: *out = ptz_ref(p->mode4, kind, S[5], S[6]); return true;
    case 7: *out = ptz_ref(p->mode7, kind, S[9], S[10]); return true;
    case 8: *out = ptz_ref(p->mode8, kind, S[16], S[17]); return true;
    default: return false;
  }
}

bool find_wall(ISF_UD_PARAM_S *h, uint32_t mode, WallRef *out) {
  UD_PTZ_SETUP_S *p = h->ptzSetup;
  const int16_t *S = h->sizes->s;
  switch (mode) {
    case 10: *out = wall_ref(p->mode10, S[5], S[6]); return true;
    case 11: *out = wall_ref(p->mode11, S[9], S[10]); return true;
    case 12: *out = wall_ref(p->mode12, S[16], S[17]); return true;
    default: return false;
  }
}

void build_ptz_window(ISF_UD_PARAM_S *h, const PtzRef &v, int k) {
  UD_PTZ_SETUP_S *p = h->ptzSetup;
  const int16_t *S = h->sizes->s;
  UD_rotation_matrix(p->rotation, v.pan[k], v.tilt[k]);
  const size_t level = static_cast<size_t>(v.zoom[k]) * S[0] * S[1];
  const size_t at = level + static_cast<size_t>((S[1] - v.h) / 2) * S[0] + (S[0] - v.w) / 2;
  const size_t entry = static_cast<size_t>(k) * v.w * v.h;
  UD_WINDOW_TABLE_S job{p->rotation,  p->dirX + at,         p->dirY + at,
                        p->dirZ + at, p->winTableX + entry, p->winTableY + entry};
  UD_build_window_table(&job, v.w, v.h, S[0], static_cast<uint16_t>(h->radius), h->acosTable);
  ++h->tableGeneration;
}

void build_wall_window(ISF_UD_PARAM_S *h, const WallRef &v, int k) {
  UD_PTZ_SETUP_S *p = h->ptzSetup;
  const size_t entry = static_cast<size_t>(k) * v.w * v.h;
  UD_WALL_WINDOW_S job{v.zoom[k],
                       v.hor[k],
                       v.ver[k],
                       p->winTableX + entry,
                       p->winTableY + entry,
                       static_cast<float>(2 * h->radius / UD_PI)};
  UD_build_wall_window_table(&job, v.w, v.h, static_cast<uint16_t>(h->focal));
  ++h->tableGeneration;
}

int16_t clamp_zoom(const UD_PTZ_SETUP_S *p, int zoom) {
  zoom = std::max<int>(zoom, p->zoomMin);
  zoom = std::min<int>(zoom, p->zoomMax);
  return static_cast<int16_t>(zoom);
}

// Pending-shift slot of a panorama mode for an installation kind.
int shift_slot(uint32_t mode, int isDesk) { return (mode == 2 ? 0 : (mode == 1 ? 2 : 4)) + isDesk; }

void normalise(int32_t &v, int32_t L) {
  while (v < 0) v += L;
  v %= L;
}

// Turns the shared 360 grid for mode m. A turn that could not be made leaves
// every shift as it was, so the grid and the bookkeeping stay aligned.
void turn_grid(ISF_UD_PARAM_S *h, uint32_t m, int isDesk, int32_t s, bool incremental) {
  UD_CEIL_GRID_S *g = h->ceilGrid;
  if (UD_rotate_panorama(g->mapX, g->mapY, static_cast<uint16_t>(h->radius), s, g->rowScratch) != 0)
    return;
  if (s != 0) ++h->tableGeneration;
  const int own = shift_slot(m, isDesk);
  for (int k = 0; k < 6; ++k) {
    if (k == own)
      g->pendingShift[k] = 0;
    else
      g->pendingShift[k] -= s;
  }
  if (incremental && (m == 2 || m == 3)) {
    int32_t &acc = h->panoShift[(m == 2 ? 0 : 2) + isDesk];
    acc += s;
    normalise(acc, static_cast<int32_t>(h->panoWidth));
  }
}

int32_t pan_columns(const UD_PTZ_STEP_S &step, uint32_t focal) {
  const float s = step.dPan * static_cast<float>(focal);
  if (!std::isfinite(s) || std::fabs(s) > 1e9f) return 0;
  return static_cast<int32_t>(s);
}

}  // namespace

int UD_ptz_step(const UD_PTZ_COMMAND_S *cmd, ISF_UD_PARAM_S *s, int isDesk, UD_PTZ_STEP_S *step) {
  if (step == nullptr || cmd == nullptr || s == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const auto a = static_cast<uint32_t>(cmd->panSpeed);
  const auto b = static_cast<uint32_t>(cmd->tiltSpeed);
  const int32_t c = cmd->command;
  const bool still = a == 0 && b == 0;
  const bool zoomIn = c == 0x102, zoomOut = c == 0x104;
  const int low = c & 0xff;
  if ((low == 1 || low == 3) && c >= 0x101 && c <= 0x503) return ISF_UD_OK;

  const bool hasMark = s->queryMark != UD_NONE;
  if (hasMark && s->queryKind == WND_CIRCLE) {
    if (still) return ISF_UD_OK;
    if (zoomIn) {
      step->dZoom = static_cast<int16_t>(a);
    } else if (zoomOut) {
      step->dZoom = static_cast<int16_t>(-static_cast<int32_t>(a));
    } else {
      step->dTilt = s->markTheta - s->windowTilt;
      step->dPan = s->markAzimuth - s->windowPan;
    }
    return ISF_UD_OK;
  }
  if (hasMark && (s->queryKind == WND_PANORAMA || s->queryKind == WND_WALL_PANORAMA)) {
    const bool wall = s->queryKind == WND_WALL_PANORAMA;
    float &cur_t = wall ? s->wallTilt : s->tilt;
    float &cur_p = wall ? s->wallPan : s->pan;
    float &last_t = wall ? s->lastWallTilt : s->lastTilt;
    float &last_p = wall ? s->lastWallPan : s->lastPan;
    if (!still) {
      if (zoomIn) {
        step->dZoom = static_cast<int16_t>(a);
      } else if (zoomOut) {
        step->dZoom = static_cast<int16_t>(-static_cast<int32_t>(a));
      } else {
        step->dTilt = cur_t - last_t;
        step->dPan = cur_p - last_p;
      }
    }
    last_t = cur_t;
    last_p = cur_p;
    return ISF_UD_OK;
  }
  if (!hasMark && s->queryKind == WND_PANORAMA) {
    if (still || zoomIn || zoomOut) {
      s->lastTilt = s->tilt;
      s->lastPan = s->pan;
    } else {
      step->dTilt = s->tilt - s->lastTilt;
      step->dPan = s->dragSpeed;
    }
    return ISF_UD_OK;
  }
  const float sign = isDesk ? -1.0f : 1.0f;
  const float t = sign * static_cast<float>(0.015 * b);
  const float p = sign * static_cast<float>(0.02 * a);
  switch (c) {
    case 0x102: step->dZoom = static_cast<int16_t>(a); break;
    case 0x104: step->dZoom = static_cast<int16_t>(-static_cast<int32_t>(a)); break;
    case 0x202: step->dTilt = t; break;
    case 0x204: step->dTilt = -t; break;
    case 0x302: step->dPan = -p; break;
    case 0x304: step->dPan = p; break;
    case 0x402:
      step->dTilt = t;
      step->dPan = p;
      break;
    case 0x404:
      step->dTilt = -t;
      step->dPan = p;
      break;
    case 0x502:
      step->dTilt = t;
      step->dPan = -p;
      break;
    case 0x504:
      step->dTilt = -t;
      step->dPan = -p;
      break;
    default: break;
  }
  return ISF_UD_OK;
}

int UD_rotate_panorama(int16_t *mapX, int16_t *mapY, uint16_t radius, int32_t shift,
                       int16_t *rowScratch) {
  if (mapX == nullptr || mapY == nullptr || rowScratch == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_NO_MEMORY;
  }
  const int32_t rows = static_cast<int32_t>(radius * 2.0 / UD_PI);
  const int32_t L = 4 * radius;
  if (L == 0) return ISF_UD_OK;
  normalise(shift, L);
  if (shift == 0) return ISF_UD_OK;
  const size_t head = static_cast<size_t>(L - shift);
  for (int16_t *map : {mapX, mapY}) {
    for (int32_t i = 0; i < rows; ++i) {
      int16_t *row = map + static_cast<size_t>(i) * L;
      std::memcpy(rowScratch, row + shift, head * 2);
      std::memcpy(rowScratch + head, row, static_cast<size_t>(shift) * 2);
      std::memcpy(row, rowScratch, static_cast<size_t>(L) * 2);
    }
  }
  return ISF_UD_OK;
}

int UD_build_mode_table(const UD_PTZ_COMMAND_S *cmd, ISF_UD_PARAM_S *h, uint32_t mode) {
  if (cmd == nullptr || h == nullptr || h->acosTable == nullptr || h->ptzSetup == nullptr ||
      h->ceilGrid == nullptr || h->wallGrid == nullptr || h->sizes == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int isDesk = h->lastInstallMode == INSTALL_DESK ? 1 : 0;
  if (h->curMode != static_cast<int32_t>(mode)) h->rebuild = 1;
  UD_PTZ_STEP_S step{0.0f, 0.0f, 0};
  UD_ptz_step(cmd, h, isDesk, &step);
  const uint32_t t = h->queryMark != UD_NONE ? h->queryMark : h->queryWindow;
  UD_CEIL_GRID_S *g = h->ceilGrid;
  UD_PTZ_SETUP_S *p = h->ptzSetup;
  const bool known = (mode >= 1 && mode <= 4) || (mode >= 7 && mode <= 12);
  if (!known) return ISF_UD_OK;

  PtzRef ptz{};
  WallRef wall{};
  const bool isPtz = find_ptz(h, mode, isDesk, &ptz);
  const bool isWall = find_wall(h, mode, &wall);

  if (h->rebuild == 1) {
    if (isPtz)
      for (int k = 0; k < ptz.count; ++k) build_ptz_window(h, ptz, k);
    if (isWall)
      for (int k = 0; k < wall.count; ++k) build_wall_window(h, wall, k);
    if (mode <= 3) turn_grid(h, mode, isDesk, g->pendingShift[shift_slot(mode, isDesk)], false);
  } else {
    const int32_t s = pan_columns(step, h->focal);
    bool ptzStep = false, wallStep = false;
    if (mode == 1) {
      turn_grid(h, 1, isDesk, s, true);
    } else if (mode == 2) {
      if (t == 0)
        ptzStep = true;
      else
        turn_grid(h, 2, isDesk, s, true);
    } else if (mode == 3) {
      if (t == 6)
        turn_grid(h, 3, isDesk, s, true);
      else if (t <= 5)
        ptzStep = true;
    } else if (isPtz) {
      ptzStep = t < static_cast<uint32_t>(ptz.count);
    } else if (isWall) {
      wallStep = t < static_cast<uint32_t>(wall.count);
    }
    if (ptzStep) {
      const int k = static_cast<int>(t);
      const double pan = ptz.pan[k] + step.dPan;
      float np = static_cast<float>(pan);
      if (np < 0)
        np = static_cast<float>(static_cast<double>(np) + 6.283185306);
      else if (np > 6.283185306)
        np = static_cast<float>(static_cast<double>(np) - 6.283185306);
      ptz.pan[k] = np;
      ptz.zoom[k] = clamp_zoom(p, ptz.zoom[k] + step.dZoom);
      float tilt = ptz.tilt[k] + step.dTilt;
      tilt = std::max(tilt, 0.0f);
      tilt = std::min(tilt, ptz.tiltLimit[ptz.zoom[k]]);
      ptz.tilt[k] = tilt;
      h->windowPan = ptz.pan[k];
      h->windowTilt = ptz.tilt[k];
      if (step.dTilt == 0 && step.dPan == 0 && step.dZoom == 0) return ISF_UD_OK;
      build_ptz_window(h, ptz, k);
    }
    if (wallStep) {
      const int k = static_cast<int>(t);
      wall.zoom[k] = clamp_zoom(p, wall.zoom[k] + step.dZoom);
      const float f = static_cast<float>(h->focal);
      int32_t hor = static_cast<int32_t>(wall.hor[k] + step.dPan * f);
      int32_t ver = static_cast<int32_t>(wall.ver[k] - step.dTilt * f);
      const int32_t hl = wall.horLimit[wall.zoom[k]];
      const int32_t vl = wall.verLimit[wall.zoom[k]];
      hor = std::min(std::max(hor, -hl), hl);
      ver = std::min(std::max(ver, -vl), vl);
      wall.hor[k] = static_cast<int16_t>(hor);
      wall.ver[k] = static_cast<int16_t>(ver);
      if (step.dTilt == 0 && step.dPan == 0 && step.dZoom == 0) return ISF_UD_OK;
      build_wall_window(h, wall, k);
    }
  }
  h->curMode = static_cast<int32_t>(mode);
  h->rebuild = 0;
  const auto L = static_cast<int32_t>(h->panoWidth);
  for (int k = 0; k < 6; ++k) normalise(g->pendingShift[k], L);
  return ISF_UD_OK;
}
