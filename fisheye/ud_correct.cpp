// Per-frame layout of the output picture and the pointer step that turns the
// caller's pointer into circle, strip or wall coordinates.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fisheye/ud.h"

namespace {

// Turns a display mode into window rectangles, and a pointer position in ten-thousandths of the
// picture into coordinates of the fisheye circle, the strip or the wall grid. UD_layout computes
// the rectangles in pixels, UD_correct_work publishes them as scaled bounds and plane pointers,
// and UD_query_pointer takes those bounds back for its hit test. The handle carries state between
// pointer calls: the kind answered by one call selects the branch of the next, and the last
// position gives the drag. The mode in the handle and the window list have to belong together.
const char *const kFile = "UD";

void add(UD_LAYOUT_WINDOW_S *w, uint32_t &n, int32_t kind, int32_t width, int32_t height,
         int32_t col, int32_t row) {
  w[n++] = UD_LAYOUT_WINDOW_S{kind, width, height, col, row};
}

}  // namespace

// Returns false for a mode without a layout and then leaves the outputs untouched. Where PTZ
// windows share the picture with a pane they are added first, so window k is also view k in the
// coverage bits and markPoint, and the pane comes last.
bool UD_layout(uint32_t mode, const UD_MODE_SIZE_S *sizes, int32_t *outW, int32_t *outH,
               uint32_t *count, UD_LAYOUT_WINDOW_S w[9]) {
  const int16_t *S = sizes->s;
  uint32_t n = 0;
  int32_t W = 0, H = 0;
  switch (mode) {
    case MODE_FISH_2X180:
      W = S[3];
      H = 2 * S[4];
      add(w, n, WND_PANORAMA, S[3], S[4], 0, 0);
      add(w, n, WND_PANORAMA, S[3], S[4], 0, S[4]);
      break;
    case MODE_FISH_360_1PTZ:
      W = S[0];
      H = S[1] + S[2];
      add(w, n, WND_PTZ, S[0], S[1], 0, 0);
      add(w, n, WND_PANORAMA, S[0], S[2], 0, S[1]);
      break;
    case MODE_FISH_360_6PTZ:
      W = S[14];
      H = 2 * S[13] + S[15];
      for (int k = 0; k < 3; ++k) add(w, n, WND_PTZ, S[12], S[13], k * S[12], 0);
      for (int k = 3; k < 6; ++k) add(w, n, WND_PTZ, S[12], S[13], (k - 3) * S[12], S[13]);
      add(w, n, WND_PANORAMA, S[14], S[15], 0, 2 * S[13]);
      break;
    case MODE_FISH_3PTZ:
    case MODE_WALL_PANORAMA_3PTZ:
      W = 2 * S[5];
      H = 2 * S[6];
      add(w, n, WND_PTZ, S[5], S[6], S[5], 0);
      add(w, n, WND_PTZ, S[5], S[6], 0, S[6]);
      add(w, n, WND_PTZ, S[5], S[6], S[5], S[6]);
      add(w, n, mode == MODE_FISH_3PTZ ? WND_CIRCLE : WND_WALL_PANORAMA, S[5], S[6], 0, 0);
      break;
    case MODE_FISH_4PTZ:
    case MODE_WALL_PANORAMA_4PTZ:
      // The pane keeps a margin of S[11] rows above and below it; the 2 by 2 block of windows to
      // its right starts at the same row.
      W = S[7] + 2 * S[9];
      H = S[8] + 2 * S[11];
      for (int k = 0; k < 2; ++k) add(w, n, WND_PTZ, S[9], S[10], S[7] + k * S[9], S[11]);
      for (int k = 2; k < 4; ++k)
        add(w, n, WND_PTZ, S[9], S[10], S[7] + (k - 2) * S[9], S[11] + S[10]);
      add(w, n, mode == MODE_FISH_4PTZ ? WND_CIRCLE : WND_WALL_PANORAMA, S[7], S[8], 0, S[11]);
      break;
    case MODE_FISH_8PTZ:
    case MODE_WALL_PANORAMA_8PTZ: {
      W = 3 * S[16];
      H = 3 * S[17];
      // Column and row of the cells around the centre, row by row. Cell {1, 1} is absent because
      // the pane takes it as window 8.
      const int cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
      for (const auto &c : cells) add(w, n, WND_PTZ, S[16], S[17], c[0] * S[16], c[1] * S[17]);
      add(w, n, mode == MODE_FISH_8PTZ ? WND_CIRCLE : WND_WALL_PANORAMA, S[16], S[17], S[16],
          S[17]);
      break;
    }
    case MODE_WALL_PANORAMA:
      W = S[18];
      H = S[19];
      add(w, n, WND_WALL_PANORAMA, S[18], S[19], 0, 0);
      break;
    default: return false;
  }
  *outW = W;
  *outH = H;
  *count = n;
  return true;
}

int UD_correct_work(ISF_UD_OUTPUT_S *output, uint32_t mode, const UD_MODE_SIZE_S *sizes) {
  if (output == nullptr || sizes == nullptr || output->y == nullptr || output->chroma == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  int32_t W = 0, H = 0;
  uint32_t count = 0;
  UD_LAYOUT_WINDOW_S lw[9];
  if (!UD_layout(mode, sizes, &W, &H, &count, lw)) {
    if (mode == MODE_FISH_MID_ON_4PTZ) UD_Log("MODE_FISH_MID_ON_4PTZ is not support!!!");
    if (mode == MODE_FISH_MID_OFF_4PTZ) UD_Log("MODE_FISH_MID_OFF_4PTZ is not support!!!");
    // A mode without a layout still returns ISF_UD_OK, so the zero size is what tells the caller.
    // windowCount and the windows keep their earlier contents.
    output->width = output->height = output->stride = 0;
    return ISF_UD_OK;
  }
  output->windowCount = count;
  for (uint32_t k = 0; k < count; ++k) {
    const UD_LAYOUT_WINDOW_S &l = lw[k];
    ISF_UD_WINDOW_S &w = output->windows[k];
    w.id = static_cast<int32_t>(k);
    w.width = l.width;
    w.height = l.height;
    w.stride = W;
    w.kind = l.kind;
    // Bounds are ten-thousandths of the picture, truncated: three columns of 576 in a width of
    // 1728 give 0, 3333, 6666 and 10000.
    w.left = static_cast<int16_t>(W ? l.col * 10000 / W : 0);
    w.top = static_cast<int16_t>(H ? l.row * 10000 / H : 0);
    w.right = static_cast<int16_t>(W ? (l.col + l.width) * 10000 / W : 0);
    w.bottom = static_cast<int16_t>(H ? (l.row + l.height) * 10000 / H : 0);
    w.y = output->y + static_cast<size_t>(l.row) * W + l.col;
    // Each chroma plane has half the width and height, so row and column are halved separately.
    // Row 536 in a 1728-wide picture starts at 268 * 864 = 231552, against 536 * 1728 = 926208 in
    // luma.
    w.chroma = output->chroma + static_cast<size_t>(l.row / 2) * (W / 2) + l.col / 2;
  }
  output->width = W;
  output->stride = W;
  output->height = H;
  return ISF_UD_OK;
}

// Returns 0 for inside and 1 for outside. Edges count as outside, so a pointer on the border
// shared by two windows hits neither.
int UD_point_in_rect(uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t right,
                     uint16_t bottom) {
  return (left < x && x < right && top < y && y < bottom) ? 0 : 1;
}

namespace {

// Nearest mark to the source point among views first..last that qualify.
void choose_mark(const ISF_UD_PARAM_S *h, int32_t sx, int32_t sy, int views, bool byBox,
                 UD_QUERY_S *q, uint32_t *best, int32_t *mx0, int32_t *my0) {
  const int32_t r = static_cast<int32_t>(h->radius);
  // One coverage byte stands for a 4 by 4 block of source pixels, with r / 2 bytes to a row. For r
  // = 1000 the point (1000, 1000) gives 250 * 500 + 250 = 125250. The index means nothing for a
  // negative coordinate, so inMap has to be tested before it is used.
  const size_t idx = static_cast<size_t>(sy >> 2) * (r >> 1) + (sx >> 2);
  const bool inMap = sx >= 0 && sy >= 0 && sx < 2 * r && sy < 2 * r;
  for (int k = 0; k < views; ++k) {
    bool ok;
    if (byBox) {
      // Box mode ignores the coverage map and accepts points less than r / 20 from the mark on
      // both axes, 50 pixels for r = 1000.
      const int32_t o = r / 20;
      ok = UD_point_in_rect(static_cast<uint16_t>(sx), static_cast<uint16_t>(sy),
                            static_cast<uint16_t>(h->markPoint[k][0] - o),
                            static_cast<uint16_t>(h->markPoint[k][1] - o),
                            static_cast<uint16_t>(h->markPoint[k][0] + o),
                            static_cast<uint16_t>(h->markPoint[k][1] + o)) == 0;
    } else {
      ok = inMap && idx < UD_coverage_bytes(h->radius) && ((h->coverage[idx] >> k) & 1) != 0;
    }
    if (!ok) continue;
    const int64_t ddx = sx - h->markPoint[k][0];
    const int64_t ddy = sy - h->markPoint[k][1];
    const auto d2 = static_cast<uint32_t>(ddx * ddx + ddy * ddy);
    // The strict comparison leaves the lower view number on a tie. When no view qualifies,
    // markWindow and the mark position keep the caller's starting values.
    if (d2 < *best) {
      *best = d2;
      q->markWindow = k;
      *mx0 = h->markPoint[k][0];
      *my0 = h->markPoint[k][1];
    }
  }
}

}  // namespace

int UD_query_pointer(uint16_t x, uint16_t y, uint32_t installMode, uint32_t windowCount,
                     const ISF_UD_WINDOW_S windows[9], ISF_UD_PARAM_S *h) {
  if (h == nullptr || h->coverage == nullptr || h->sizes == nullptr || windows == nullptr) {
    UD_LOC(kFile);
    return ISF_UD_BAD_PARAM;
  }
  const int16_t *S = h->sizes->s;
  const int32_t r = static_cast<int32_t>(h->radius);
  const int32_t focal = static_cast<int32_t>(h->focal);
  const int32_t X = x, Y = y;
  UD_QUERY_S q{UD_NONE, UD_NONE, 0, 0, 0};
  int32_t sx = 0, sy = 0, mx0 = 0, my0 = 0;
  uint32_t best = UINT32_MAX;
  float theta = 0, phi = 0, drag = 0;

  for (uint32_t k = 0; k < std::min<uint32_t>(windowCount, 9); ++k) {
    const ISF_UD_WINDOW_S &w = windows[k];
    if (UD_point_in_rect(x, y, static_cast<uint16_t>(w.left), static_cast<uint16_t>(w.top),
                         static_cast<uint16_t>(w.right), static_cast<uint16_t>(w.bottom)) == 0) {
      q.hitWindow = static_cast<int32_t>(k);
      q.hitKind = w.kind;
      break;
    }
  }

  const int mode = h->curMode;
  // queryKind still holds the previous call's answer here; it is replaced only at the end. A press
  // on a pane therefore takes effect at the next call.
  if (h->queryKind == WND_CIRCLE) {
    h->tilt = 0;
    h->pan = 0;
    // Modes 4, 7 and 8 are the circle layouts with three, four and eight PTZ windows.
    if (mode == 4 || mode == 7 || mode == 8) {
      int32_t dr = 0, px = 0, py = 0;
      if (mode == 4) {
        dr = h->circleInside == 1 ? std::min(S[5] / 2, S[6] / 2) : std::max(S[5] / 2, S[6] / 2);
        px = X * 2 * S[5] / 10000 - S[5] / 2;
        py = Y * 2 * S[6] / 10000 - S[6] / 2;
      } else if (mode == 7) {
        dr = S[7] / 2;
        px = X * (S[7] + 2 * S[9]) / 10000 - S[7] / 2;
        // Scales to picture pixels, then subtracts half the pane and its S[11] margin to get an
        // offset from the pane's centre.
        py = Y * (S[8] + 2 * S[11]) / 10000 - S[8] / 2 - S[11];
      } else {
        dr = h->circleInside == 1 ? std::min(S[16] / 2, S[17] / 2) : std::max(S[16] / 2, S[17] / 2);
        px = X * 3 * S[16] / 10000 - S[16] / 2 - S[16];
        py = Y * 3 * S[17] / 10000 - S[17] / 2 - S[17];
      }
      if (dr > 0) {
        // dr output pixels correspond to r source pixels, so the pane's centre lands on (r, r).
        sx = px * r / dr + r;
        sy = py * r / dr + r;
      }
      if (sx >= 0 && sx < 2 * r && sy >= 0 && sy < 2 * r) {
        const int views = mode == 4 ? 3 : (mode == 7 ? 4 : 8);
        choose_mark(h, sx, sy, views, mode == 8, &q, &best, &mx0, &my0);
      }
      // Offset from the pointed place to the mark. Without a mark mx0 and my0 are 0 and this is
      // just -sx and -sy, so markWindow has to be looked at first.
      q.markDx = mx0 - sx;
      q.markDy = my0 - sy;
    }
  } else if (h->queryKind == WND_PANORAMA) {
    int32_t d = X - static_cast<int32_t>(h->lastPointX);
    const int32_t pw = static_cast<int32_t>(h->panoWidth);
    if (mode == 1 && focal > 0) {
      d = d * S[3] / 10000;
      // The two stacked strips together span the whole panorama, hence 2 * S[3] output columns for
      // pw.
      d = S[3] ? d * pw / (2 * S[3]) : 0;
      drag = installMode == INSTALL_CEILING ? -static_cast<float>(d) / focal
                                            : static_cast<float>(d) / focal;
    } else if ((mode == 2 || mode == 3) && focal > 0 &&
               (mode == 2 ? S[0] > 0 && S[2] > 0 : S[14] > 0 && S[15] > 0)) {
      // (A radius too small for any strip leaves nothing to point at.)
      const int32_t Wp = mode == 2 ? S[0] : S[14];
      const int32_t Hs = mode == 2 ? S[2] : S[15];
      const int32_t top = mode == 2 ? S[1] : 2 * S[13];
      // panoShift holds ceiling and desk shifts in pairs, 0 and 1 for mode 2, 2 and 3 for mode 3,
      // the same entries UD_fill_image uses.
      const int index = mode == 2 ? 0 : 2;
      d = d * Wp / 10000;
      d = Wp ? d * pw / Wp : 0;
      const int32_t px = X * Wp / 10000;
      int32_t py = Y * (top + Hs) / 10000 - top;
      if (py < 0) py = 0;
      uint32_t col, row;
      if (installMode == INSTALL_CEILING) {
        drag = -static_cast<float>(d) / focal;
        col = static_cast<uint32_t>(px * pw / Wp + h->panoShift[index]) % h->panoWidth;
        row = static_cast<uint32_t>(py) * h->focal / static_cast<uint32_t>(Hs);
        // Ceiling rows run from rim to centre: row 0 gives acos(0) = pi / 2 and a row near focal
        // gives almost 0.
        theta = static_cast<float>(std::acos(std::min(1.0f, static_cast<float>(row) / focal)));
        phi = static_cast<float>(static_cast<float>(col) / focal - UD_PI);
      } else {
        drag = static_cast<float>(d) / focal;
        // Desk subtracts the shift, so the column can fall below zero and is wrapped before the
        // unsigned cast. Its rows run the other way, from centre to rim.
        int32_t c = px * pw / Wp - h->panoShift[index + 1];
        if (c < 0) c += pw;
        col = static_cast<uint32_t>(c) % h->panoWidth;
        row = static_cast<uint32_t>(py) * h->focal / static_cast<uint32_t>(Hs);
        theta = static_cast<float>(std::acos(
            std::max(-1.0f, static_cast<float>(focal - static_cast<int32_t>(row)) / focal)));
        phi =
            static_cast<float>(static_cast<float>(pw - static_cast<int32_t>(col)) / focal - UD_PI);
      }
      const double rho = static_cast<double>(theta) * focal;
      // choose_mark takes coverage only for coordinates from 0 to 2 * r - 1, so points at the rim
      // are held inside that range.
      sx = std::clamp(static_cast<int32_t>(rho * std::cos(phi) + r), 0, 2 * r - 1);
      sy = std::clamp(static_cast<int32_t>(rho * std::sin(phi) + r), 0, 2 * r - 1);
      choose_mark(h, sx, sy, mode == 2 ? 1 : 6, false, &q, &best, &mx0, &my0);
    }
    h->lastPointX = x;
    h->lastPointY = y;
    h->tilt = theta;
    h->pan = -phi;
    h->dragSpeed = drag;
  } else if (h->queryKind == WND_WALL_PANORAMA) {
    // Half the height of the wall grid, which is addressed as 2 * r columns by 1.6 * r rows.
    const double v = 0.8 * r;
    double gx = 0, gy = 0;
    bool any = true;
    if (S[5] <= 0 || S[6] <= 0 || S[7] <= 0 || S[8] <= 0 || S[16] <= 0 || S[17] <= 0 ||
        focal <= 0) {
      any = false;  // too small a radius for any wall window
    } else if (mode == 10) {
      const int32_t px = X * 2 * S[5] / 10000 - S[5] / 2;
      const int32_t py = Y * 2 * S[6] / 10000 - S[6] / 2;
      gx = px * 2 * r / S[5] + r;
      // v is a double, so trunc supplies the whole-number step that integer division already gives
      // gx.
      gy = std::trunc(py * 2 * v / S[6] + v);
    } else if (mode == 11) {
      const int32_t px = X * (S[7] + 2 * S[9]) / 10000 - S[7] / 2;
      const int32_t py = Y * (S[8] + 2 * S[11]) / 10000 - S[8] / 2 - S[11];
      gx = px * 2 * r / S[7] + r;
      gy = std::trunc(py * 2 * v / S[8] + v);
    } else if (mode == 12) {
      const int32_t px = X * 3 * S[16] / 10000 - 3 * S[16] / 2;
      const int32_t py = Y * 3 * S[17] / 10000 - 3 * S[17] / 2;
      gx = px * 2 * r / S[16] + r;
      gy = std::trunc(py * 2 * v / S[17] + v);
    } else {
      any = false;
    }
    if (any) {
      gx = std::clamp(gx, 0.0, 2.0 * r);
      gy = std::clamp(gy, 0.0, 2.0 * v);
      sx = static_cast<int32_t>(gx);
      sy = static_cast<int32_t>(gy);
      const int views = mode == 10 ? 3 : (mode == 11 ? 4 : 8);
      choose_mark(h, sx, sy, views, mode == 12, &q, &best, &mx0, &my0);
    }
    if (focal > 0) {
      // Angles are measured from the grid's centre and grow to the left and upwards: gx = 0 gives
      // r / focal.
      h->wallPan = static_cast<float>((r - gx) / focal);
      h->wallTilt = static_cast<float>((v - gy) / focal);
    }
  }

  UD_QUERY_S answer = q;
  // The callback's answer replaces the query. The windows it names are those UD_fill_image marks
  // as selected, and its kind chooses the next call's branch.
  if (h->queryCallback != nullptr) answer = h->queryCallback(&q, h->userParam);
  h->queryMark = static_cast<uint32_t>(answer.markWindow);
  h->queryWindow = static_cast<uint32_t>(answer.hitWindow);
  h->queryKind = static_cast<uint32_t>(answer.hitKind);

  const int32_t dx = sx + answer.markDx - r;
  const int32_t dy = sy + answer.markDy - r;
  // A distance of r stands for pi / 2: a mark 500 pixels out with r = 1000 gives 500 / 636.6 =
  // 0.785, or pi / 4.
  h->markTheta = static_cast<float>(
      std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) / (2.0 * r / UD_PI));
  h->markAzimuth = static_cast<float>(std::atan2(static_cast<float>(dy), static_cast<float>(-dx)));
  return ISF_UD_OK;
}
