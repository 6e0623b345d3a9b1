// The engine's tables and pictures against an independent double-precision
// model of the 180-degree equidistant lens.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

using udtest::project;

constexpr double kPi = 3.141592653;

struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};
using Handle = std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter>;

Handle make(int32_t r, uint32_t side) {
  ISF_UD_INIT_PARAM_S p = udtest::init_param(side, side, r);
  ISF_UD_PARAM_S *h = nullptr;
  EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, &h), 0);
  return Handle(h);
}

struct View {
  double pan, tilt;
  int zoom;
};

// View state of PTZ window k of a mode for an installation kind.
View ptz_view(const ISF_UD_PARAM_S *h, uint32_t mode, int kind, int k) {
  const UD_PTZ_SETUP_S *p = h->ptzSetup;
  switch (mode) {
    case 2: return {p->mode2.pan[kind][k], p->mode2.tilt[kind][k], p->mode2.zoom[kind][k]};
    case 3: return {p->mode3.pan[kind][k], p->mode3.tilt[kind][k], p->mode3.zoom[kind][k]};
    case 4: return {p->mode4.pan[kind][k], p->mode4.tilt[kind][k], p->mode4.zoom[kind][k]};
    case 7: return {p->mode7.pan[kind][k], p->mode7.tilt[kind][k], p->mode7.zoom[kind][k]};
    default: return {p->mode8.pan[kind][k], p->mode8.tilt[kind][k], p->mode8.zoom[kind][k]};
  }
}

void wall_view(const ISF_UD_PARAM_S *h, uint32_t mode, int k, int *hor, int *ver, int *zoom) {
  const UD_PTZ_SETUP_S *p = h->ptzSetup;
  if (mode == 10) {
    *hor = p->mode10.hor[k], *ver = p->mode10.ver[k], *zoom = p->mode10.zoom[k];
  } else if (mode == 11) {
    *hor = p->mode11.hor[k], *ver = p->mode11.ver[k], *zoom = p->mode11.zoom[k];
  } else {
    *hor = p->mode12.hor[k], *ver = p->mode12.ver[k], *zoom = p->mode12.zoom[k];
  }
}

// Source offset (x right, y down) seen by pixel (j, i) of a PTZ window w x h.
void ptz_model(const ISF_UD_PARAM_S *h, const View &v, int w, int hgt, int j, int i, double *ox,
               double *oy) {
  const int16_t *S = h->sizes->s;
  const double r = h->radius;
  const double fb = r * 2 / kPi;
  const double I = i + (S[1] - hgt) / 2, J = j + (S[0] - w) / 2;
  const double u = S[1] / 2 - I, vv = S[0] / 2 - J, e = fb * (1 + 0.18 * (v.zoom - 3));
  const double cp = std::cos(v.pan), sp = std::sin(v.pan), ct = std::cos(v.tilt),
               st = std::sin(v.tilt);
  const double x = cp * ct * u - sp * vv + cp * st * e;
  const double y = sp * ct * u + cp * vv + sp * st * e;
  const double z = -st * u + ct * e;
  double px, py;
  project(x, y, z, r, &px, &py);
  *ox = -px;  // the window looks out through the lens: its rays land mirrored
  *oy = py;
}

// Source offset of pixel (j, i) of a wall window w x h.
void wall_model(const ISF_UD_PARAM_S *h, int hor, int ver, int zoom, int w, int hgt, int j, int i,
                double *ox, double *oy) {
  const double f = h->focal, r = h->radius;
  const double Fz = f * (1 + 0.18 * (zoom - 3));
  const double F0 = std::trunc(Fz);
  const double phi = hor / f;
  const double u = j - w / 2, v = i - hgt / 2;
  const double y = std::cos(phi) * u - std::sin(phi) * F0;
  const double x = std::sin(phi) * u + std::cos(phi) * F0;
  const double A = std::atan2(y, x);
  const double Vz = std::trunc(ver * (1 + 0.18 * (zoom - 3)));
  const double tanE = (v + Vz) / std::sqrt(x * x + y * y);
  project(std::sin(A), tanE, std::cos(A), r, ox, oy);
}

TEST(UdGeometry, PtzTablesFollowTheLensModel) {
  for (int32_t r : {1000, 1500}) {
    Handle h = make(r, 2 * r + 48);
    for (uint32_t mode : {2u, 3u, 4u, 7u, 8u}) {
      // Also a view on the lens axis at the longest zoom, the hardest case
      // for the angle lookup.
      for (int variant = 0; variant < 2; ++variant) {
        if (variant == 1) {
          UD_PTZ_SETUP_S *p = h->ptzSetup;
          float *tilt = mode == 2   ? p->mode2.tilt[0]
                        : mode == 3 ? p->mode3.tilt[0]
                        : mode == 4 ? p->mode4.tilt[0]
                        : mode == 7 ? p->mode7.tilt[0]
                                    : p->mode8.tilt[0];
          int16_t *zoom = mode == 2   ? p->mode2.zoom[0]
                          : mode == 3 ? p->mode3.zoom[0]
                          : mode == 4 ? p->mode4.zoom[0]
                          : mode == 7 ? p->mode7.zoom[0]
                                      : p->mode8.zoom[0];
          tilt[0] = 0.0f;
          zoom[0] = 4;
        }
        h->curMode = 0;
        UD_PTZ_COMMAND_S cmd{};
        ASSERT_EQ(UD_build_mode_table(&cmd, h.get(), mode), 0);
        int32_t W, H;
        uint32_t n;
        UD_LAYOUT_WINDOW_S lw[9];
        ASSERT_TRUE(UD_layout(mode, h->sizes, &W, &H, &n, lw));
        double worst = 0;
        for (uint32_t k = 0; k < n; ++k) {
          if (lw[k].kind != WND_PTZ) continue;
          const View v = ptz_view(h.get(), mode, 0, static_cast<int>(k));
          const int w = lw[k].width, hh = lw[k].height;
          const size_t base = static_cast<size_t>(k) * w * hh;
          for (int i = 0; i < hh; i += 5) {
            for (int j = 0; j < w; j += 5) {
              double ox, oy;
              ptz_model(h.get(), v, w, hh, j, i, &ox, &oy);
              if (std::hypot(ox, oy) > r - 2) continue;  // clamped at the rim
              const size_t e = base + static_cast<size_t>(i) * w + j;
              const double X = h->ptzSetup->winTableX[e];
              const double Y = -h->ptzSetup->winTableY[e];  // tables count y upwards
              worst =
                  std::max({worst, std::fabs(X - std::round(ox)), std::fabs(Y - std::round(oy))});
            }
          }
        }
        EXPECT_LE(worst, 1.0) << "r " << r << " mode " << mode << " variant " << variant;
      }
    }
  }
}

TEST(UdGeometry, WallWindowsFollowTheCylinderModel) {
  for (int32_t r : {1000, 1500}) {
    Handle h = make(r, 2 * r + 48);
    const int n = static_cast<int>(0.8 * r);
    for (uint32_t mode : {10u, 11u, 12u}) {
      h->curMode = 0;
      UD_PTZ_COMMAND_S cmd{};
      ASSERT_EQ(UD_build_mode_table(&cmd, h.get(), mode), 0);
      int32_t W, H;
      uint32_t count;
      UD_LAYOUT_WINDOW_S lw[9];
      ASSERT_TRUE(UD_layout(mode, h->sizes, &W, &H, &count, lw));
      double worst = 0;
      for (uint32_t k = 0; k + 1 < count; ++k) {
        int hor, ver, zoom;
        wall_view(h.get(), mode, static_cast<int>(k), &hor, &ver, &zoom);
        const int w = lw[k].width, hh = lw[k].height;
        const size_t base = static_cast<size_t>(k) * w * hh;
        for (int i = 0; i < hh; i += 5) {
          for (int j = 0; j < w; j += 5) {
            const size_t e = base + static_cast<size_t>(i) * w + j;
            const int u = h->ptzSetup->winTableX[e] + r;
            const int v = h->ptzSetup->winTableY[e] + n;
            ASSERT_TRUE(u >= 0 && u < 2 * r && v >= 0 && v < 2 * n) << u << "," << v;
            const size_t g = static_cast<size_t>(v) * 2 * r + u;
            double ox, oy;
            wall_model(h.get(), hor, ver, zoom, w, hh, j, i, &ox, &oy);
            // Pixels against the model's nearest pixel.
            const double err = std::max(std::fabs(h->wallGrid->gridX[g] - std::round(ox)),
                                        std::fabs(h->wallGrid->gridY[g] - std::round(oy)));
            worst = std::max(worst, err);
          }
        }
      }
      EXPECT_LE(worst, 1.0) << "r " << r << " mode " << mode;
    }
  }
}

// ---------------------------------------------------------------- dots

constexpr int32_t kR = 1000;
constexpr uint32_t kSide = 2048;

struct Dot {
  double theta, phi;
  uint8_t luma;
};

// Luma values of the dots avoid the window colours, which marks may use.
std::vector<Dot> dots() {
  std::vector<Dot> out;
  uint8_t luma = 31;
  for (double theta : {12.0, 28.0, 44.0, 60.0, 76.0, 86.0}) {
    for (int a = 0; a < 360; a += 30) {
      while (luma == 66 || luma == 76 || luma == 104 || luma == 150 || luma == 152 || luma == 178 ||
             luma == 227 || luma == 28)
        ++luma;
      out.push_back({theta * kPi / 180, (a + theta) * kPi / 180, luma});
      luma = static_cast<uint8_t>(luma + 2);
    }
  }
  return out;
}

udtest::Picture dot_picture() {
  udtest::Picture p = udtest::blank_picture(kSide, kSide, 0);
  const double F = 2.0 * kR / kPi;
  const double c = kSide / 2;
  for (const Dot &d : dots()) {
    const double x = c + F * d.theta * std::cos(d.phi), y = c + F * d.theta * std::sin(d.phi);
    for (int i = static_cast<int>(y) - 10; i <= static_cast<int>(y) + 10; ++i)
      for (int j = static_cast<int>(x) - 10; j <= static_cast<int>(x) + 10; ++j)
        if ((i - y) * (i - y) + (j - x) * (j - x) <= 81)
          p.y[static_cast<size_t>(i) * kSide + j] = d.luma;
  }
  return p;
}

// Band position sampled by output pixel (j, i) of window k, by the model.
bool model_point(const ISF_UD_PARAM_S *h, uint32_t mode, const UD_LAYOUT_WINDOW_S &l, int k, int j,
                 int i, bool turned, double *sx, double *sy) {
  const double r = h->radius, cx = h->centerX;
  const int W = l.width, H = l.height;
  double ox = 0, oy = 0;
  const bool wall = mode >= 10;
  if (l.kind == WND_PTZ && !wall) {
    int jj = j, ii = i;
    if (turned) {
      const long n = static_cast<long>(W) * H - 1 - (static_cast<long>(i) * W + j);
      jj = static_cast<int>(n % W);
      ii = static_cast<int>(n / W);
    }
    ptz_model(h, ptz_view(h, mode, turned ? 1 : 0, k), W, H, jj, ii, &ox, &oy);
  } else if (l.kind == WND_PTZ) {
    int hor, ver, zoom;
    wall_view(h, mode, k, &hor, &ver, &zoom);
    wall_model(h, hor, ver, zoom, W, H, j, i, &ox, &oy);
  } else if (l.kind == WND_CIRCLE) {
    const double ro = (h->circleInside ? std::min(W, H) : std::max(W, H)) / 2;
    const double dx = j - W / 2, dy = i - H / 2;
    if (dx * dx + dy * dy > (ro - 1) * (ro - 1)) return false;
    ox = r * dx / ro;
    oy = r * dy / ro;
  } else if (l.kind == WND_PANORAMA) {
    const double n = h->focal;
    const double columns = mode == 1 ? 2 * r : 4 * r;
    const double first = mode == 1 ? k * 2 * r : 0;
    const double jj = turned ? W - 1 - j : j, ii = turned ? H - 1 - i : i;
    const int c = static_cast<int>(first + std::floor(jj * columns / W));
    const double q = std::floor(ii * n / H);
    const int quarter = c / static_cast<int>(r);
    const double lon = (c % static_cast<int>(r)) / n;
    const double theta = std::acos(q / n);
    const double az = lon + kPi + quarter * kPi / 2;
    const double F = 2 * r / kPi;
    ox = F * theta * std::cos(az);
    oy = F * theta * std::sin(az);
  } else {
    const double fw = 2 * r / kPi;
    const int n = static_cast<int>(0.8 * r);
    const int c = static_cast<int>(std::floor(static_cast<double>(j) * 2 * r / W));
    const int q = static_cast<int>(std::floor(static_cast<double>(i) * 2 * n / H));
    const double lon = c >= r ? (c - r) / fw : -(r - 1 - c) / fw;
    const double up = q >= n ? q - n : -(n - 1 - q);
    project(fw * std::sin(lon), up, fw * std::cos(lon), r, &ox, &oy);
  }
  *sx = cx + ox;
  *sy = r + oy;
  return true;
}

struct Blob {
  double sx = 0, sy = 0;
  int count = 0;
  bool edge = false;
};

TEST(UdGeometry, EveryModeShowsTheDotsWhereTheModelPutsThem) {
  udtest::Picture pic = dot_picture();
  Handle h = make(kR, kSide);
  for (uint32_t install : {INSTALL_CEILING, INSTALL_DESK}) {
    for (uint32_t mode : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 10u, 11u, 12u}) {
      if (install == INSTALL_DESK && mode >= 9) continue;
      ISF_UD_OUTPUT_S out{};
      // The first frame selects window 0 (the query state starts at 0); the
      // second shows no selection.
      for (int pass = 0; pass < 2; ++pass) {
        ISF_UD_FRAME_S f = udtest::frame_of(pic, mode, install);
        ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
      }
      const uint8_t *band = h->bandY;
      const int stride = static_cast<int>(kSide);
      int32_t W, H;
      uint32_t n;
      UD_LAYOUT_WINDOW_S lw[9];
      ASSERT_TRUE(UD_layout(mode, h->sizes, &W, &H, &n, lw));
      int compared = 0;
      double worst = 0;
      for (uint32_t k = 0; k < n; ++k) {
        const UD_LAYOUT_WINDOW_S &l = lw[k];
        std::map<uint8_t, Blob> mine, model;
        for (int i = 0; i < l.height; ++i) {
          for (int j = 0; j < l.width; ++j) {
            const bool edge = i < 5 || j < 5 || i >= l.height - 5 || j >= l.width - 5;
            const uint8_t got = out.y[static_cast<size_t>(l.row + i) * W + l.col + j];
            if (got != 0) {
              Blob &b = mine[got];
              b.sx += j, b.sy += i, ++b.count, b.edge |= edge;
            }
            double sx, sy;
            if (!model_point(h.get(), mode, l, static_cast<int>(k), j, i,
                             install == INSTALL_DESK && l.kind != WND_CIRCLE &&
                                 !(mode >= 10 && l.kind == WND_PTZ) && mode != 9 &&
                                 l.kind != WND_WALL_PANORAMA,
                             &sx, &sy))
              continue;
            const long x = std::lround(sx), y = std::lround(sy);
            if (x < 0 || y < 0 || x >= stride || y >= 2 * kR) continue;
            const uint8_t want = band[static_cast<size_t>(y) * stride + x];
            if (want != 0) {
              Blob &b = model[want];
              b.sx += j, b.sy += i, ++b.count, b.edge |= edge;
            }
          }
        }
        for (auto &[luma, b] : model) {
          auto it = mine.find(luma);
          if (b.count < 12 || b.edge || it == mine.end() || it->second.edge) continue;
          const Blob &m = it->second;
          const double d =
              std::hypot(b.sx / b.count - m.sx / m.count, b.sy / b.count - m.sy / m.count);
          worst = std::max(worst, d);
          ++compared;
        }
      }
      EXPECT_GT(compared, 3) << "mode " << mode << " install " << install;
      EXPECT_LE(worst, 2.0) << "mode " << mode << " install " << install;
    }
  }
}

}  // namespace
