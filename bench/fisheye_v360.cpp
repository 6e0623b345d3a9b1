#include "fisheye_v360.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDeg = 180 / kPi;
constexpr int kMargin = 8;  // pane pixels kept off the edges, where borders are drawn

struct Vec {
  double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Unit(Vec a) { return (1 / std::sqrt(Dot(a, a))) * a; }

double Centre(const Lens &lens) { return lens.side / 2.0; }

// The direction a picture point looks in (x right, y down, z along the lens
// axis), for an equidistant lens of 180 degrees over the circle.
Vec Direction(const Lens &lens, double px, double py) {
  const double dx = px - Centre(lens), dy = py - Centre(lens);
  const double r = std::hypot(dx, dy);
  if (r < 1e-9) return {0, 0, 1};
  const double theta = r / lens.radius * (kPi / 2);
  return {std::sin(theta) * dx / r, std::sin(theta) * dy / r, std::cos(theta)};
}

// Angle from the lens axis, degrees.
double OffAxis(const Lens &lens, double px, double py) {
  return std::hypot(px - Centre(lens), py - Centre(lens)) / lens.radius * 90;
}

double Azimuth(const Lens &lens, double px, double py) {
  return std::atan2(py - Centre(lens), px - Centre(lens)) * kDeg;
}

struct At {
  const SampleMap &m;
  double x(int i, int j) const { return m.x[static_cast<size_t>(i) * m.width + j]; }
  double y(int i, int j) const { return m.y[static_cast<size_t>(i) * m.width + j]; }
};

std::string Fmt(const char *format, double a, double b = 0, double c = 0, double d = 0,
                double e = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c, d, e);
  return text;
}

// v360's yaw, pitch and roll (its default order: roll, then pitch, then yaw)
// of a view whose centre looks along `forward` with `right` to its right.
std::string Turn(Vec forward, Vec right) {
  const double pitch = std::asin(std::clamp(-forward.y, -1.0, 1.0));
  const double yaw = std::atan2(forward.x, forward.z);
  const Vec a1{std::cos(yaw), 0, -std::sin(yaw)};
  const Vec a2{std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch)};
  const double roll = std::atan2(Dot(right, a2), Dot(right, a1));
  return Fmt(":yaw=%.3f:pitch=%.3f:roll=%.3f", yaw * kDeg, pitch * kDeg, roll * kDeg);
}

// The eigenvector of the smallest eigenvalue of a symmetric 9 x 9 matrix
// (cyclic Jacobi rotations; `a` is used up).
void SmallestEigenvector(double a[9][9], double out[9]) {
  double v[9][9] = {};
  for (int k = 0; k < 9; ++k) v[k][k] = 1;
  for (int sweep = 0; sweep < 50; ++sweep) {
    double off = 0, diagonal = 0;
    for (int p = 0; p < 9; ++p) {
      diagonal += a[p][p] * a[p][p];
      for (int q = p + 1; q < 9; ++q) off += a[p][q] * a[p][q];
    }
    if (off <= 1e-24 * diagonal) break;
    for (int p = 0; p < 9; ++p)
      for (int q = p + 1; q < 9; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 9; ++k) {
          const double kp = a[k][p], kq = a[k][q];
          a[k][p] = c * kp - s * kq;
          a[k][q] = s * kp + c * kq;
        }
        for (int k = 0; k < 9; ++k) {
          const double pk = a[p][k], qk = a[q][k];
          a[p][k] = c * pk - s * qk;
          a[q][k] = s * pk + c * qk;
          const double vp = v[k][p], vq = v[k][q];
          v[k][p] = c * vp - s * vq;
          v[k][q] = s * vp + c * vq;
        }
      }
  }
  int least = 0;
  for (int k = 1; k < 9; ++k)
    if (a[k][k] < a[least][least]) least = k;
  for (int k = 0; k < 9; ++k) out[k] = v[k][least];
}

// A pane's samples as directions, on a grid of about 40 x 40 points kept off
// the edges; samples outside the circle (a view past the rim) are left out.
struct Ray {
  double col, row;
  Vec d;
};
std::vector<Ray> Rays(const SampleMap &m, const Lens &lens) {
  const At e{m};
  std::vector<Ray> rays;
  const int steps = 40;
  for (int a = 0; a <= steps; ++a)
    for (int b = 0; b <= steps; ++b) {
      const int i = kMargin + a * (m.height - 1 - 2 * kMargin) / steps;
      const int j = kMargin + b * (m.width - 1 - 2 * kMargin) / steps;
      const double x = e.x(i, j), y = e.y(i, j);
      if (std::hypot(x - Centre(lens), y - Centre(lens)) > lens.radius - 2) continue;
      rays.push_back({static_cast<double>(j), static_cast<double>(i), Direction(lens, x, y)});
    }
  return rays;
}

// A flat view, possibly off-axis (a view onto a wall panorama keeps its
// image plane upright and moves the picture's centre instead of tilting):
// the 3 x 3 map from (column, row, 1) to the sample's direction, fitted
// linearly over the pane, is split into a turn and v360's fields of view
// and off-axis offsets.
std::string FitFlat(const SampleMap &m, const Lens &lens) {
  const std::vector<Ray> rays = Rays(m, lens);
  if (rays.size() < 16) return {};
  // Pixel places scaled about the pane's centre, for a well-conditioned fit.
  const double cj = m.width / 2.0, ci = m.height / 2.0, scale = std::max(m.width, m.height) / 2.0;
  double normal[9][9] = {};
  for (const Ray &r : rays) {
    const double p[3] = {(r.col - cj) / scale, (r.row - ci) / scale, 1};
    // d x (M p) = 0: three equations in M's rows (two independent).
    double eq[3][9] = {};
    for (int k = 0; k < 3; ++k) {
      eq[0][3 + k] = -r.d.z * p[k];
      eq[0][6 + k] = r.d.y * p[k];
      eq[1][k] = r.d.z * p[k];
      eq[1][6 + k] = -r.d.x * p[k];
      eq[2][k] = -r.d.y * p[k];
      eq[2][3 + k] = r.d.x * p[k];
    }
    for (const auto &row : eq)
      for (int u = 0; u < 9; ++u)
        for (int v = 0; v < 9; ++v) normal[u][v] += row[u] * row[v];
  }
  double q[9];
  SmallestEigenvector(normal, q);
  // Back to pixel places: M = Q N, N taking (column, row, 1) to the scaled
  // places.
  double M[3][3];
  for (int k = 0; k < 3; ++k) {
    M[k][0] = q[3 * k] / scale;
    M[k][1] = q[3 * k + 1] / scale;
    M[k][2] = q[3 * k + 2] - (q[3 * k] * cj + q[3 * k + 1] * ci) / scale;
  }
  auto column = [&](int c) { return Vec{M[0][c], M[1][c], M[2][c]}; };
  Vec c0 = column(0), c1 = column(1), c2 = column(2);
  // The map is found up to its sign: the one that looks where the samples do.
  const Ray &probe = rays[rays.size() / 2];
  if (Dot(probe.col * c0 + probe.row * c1 + c2, probe.d) < 0) {
    c0 = -1 * c0;
    c1 = -1 * c1;
    c2 = -1 * c2;
  }
  // M = R A, R turning the view's axes into the lens's, A upper triangular.
  const double a11 = std::sqrt(Dot(c0, c0));
  const Vec r1 = (1 / a11) * c0;
  const double a12 = Dot(r1, c1);
  const Vec u2 = c1 - a12 * r1;
  const double a22 = std::sqrt(Dot(u2, u2));
  const Vec r2 = (1 / a22) * u2;
  const double a13 = Dot(r1, c2), a23 = Dot(r2, c2);
  const Vec u3 = c2 - a13 * r1 - a23 * r2;
  const double a33 = std::sqrt(Dot(u3, u3));
  Vec forward = (1 / a33) * u3, right = r1;
  const double ax = a11 / a33, ay = a22 / a33, cx = a13 / a33, cy = a23 / a33;
  // v360's view: direction (tan(h_fov/2) ((2i + 0.5)/w - 1) + h_offset,
  // tan(v_fov/2) ((2j + 0.5)/h - 1) + v_offset, 1), turned.
  const int W = m.width, H = m.height;
  std::string view = Fmt("output=flat:h_fov=%.4f:v_fov=%.4f:h_offset=%.5f:v_offset=%.5f",
                         2 * std::atan(ax * W / 2) * kDeg, 2 * std::atan(ay * H / 2) * kDeg,
                         std::clamp(cx + ax * (W / 2.0 - 0.25), -1.0, 1.0),
                         std::clamp(cy + ay * (H / 2.0 - 0.25), -1.0, 1.0));
  // A view mirrored against v360's (its rows run up where v360's run down)
  // is made by v360's vertical mirror, applied after the turn.
  if (Dot(Cross(forward, right), r2) < 0) {
    view += ":v_flip=1";
    forward.y = -forward.y;
    right.y = -right.y;
  }
  return view + Turn(forward, right);
}

// The slope and value at x0 of the least-squares line through (x, y).
void Line(const std::vector<std::pair<double, double>> &points, double x0, double *slope,
          double *at) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(points.size());
  for (const auto &[x, y] : points) {
    sx += x - x0;
    sy += y;
    sxx += (x - x0) * (x - x0);
    sxy += (x - x0) * y;
  }
  *slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  *at = (sy - *slope * sx) / n;
}

// The circle (a fisheye view of the whole lens): the picture scaled, with
// the scale fitted over the pane's middle row and column.
std::string FitCircle(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2;
  auto inside = [&](int i, int j) {
    return std::hypot(e.x(i, j) - Centre(lens), e.y(i, j) - Centre(lens)) <= lens.radius - 2;
  };
  std::vector<std::pair<double, double>> across, down;
  for (int j = kMargin; j < W - kMargin; ++j)
    if (inside(ci, j)) across.emplace_back(j, e.x(ci, j));
  for (int i = kMargin; i < H - kMargin; ++i)
    if (inside(i, cj)) down.emplace_back(i, e.y(i, cj));
  if (across.size() < 8 || down.size() < 8) return {};
  double sx, x0, sy, y0;
  Line(across, (W - 1) / 2.0, &sx, &x0);
  Line(down, (H - 1) / 2.0, &sy, &y0);
  std::string view =
      Fmt("output=fisheye:h_fov=%.4f:v_fov=%.4f", W * std::fabs(sx) / (2 * lens.radius) * 180,
          H * std::fabs(sy) / (2 * lens.radius) * 180);
  if (sx < 0) view += ":h_flip=1";
  if (sy < 0) view += ":v_flip=1";
  return view;
}

// A wall panorama: columns spaced by equal angle round the view's upright
// axis, rows by equal height on the cylinder round it, as v360's
// cylindrical view. Both spacings are fitted over the pane's middle row and
// column, in the frame of the view's centre.
std::string FitWallPanorama(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2;
  Vec f = Direction(lens, e.x(ci, cj), e.y(ci, cj));
  const Vec pr = Direction(lens, e.x(ci, cj + 8), e.y(ci, cj + 8));
  Vec right = Unit(pr - Dot(pr, f) * f);
  const Vec down = Cross(f, right);
  auto inside = [&](int i, int j) {
    return std::hypot(e.x(i, j) - Centre(lens), e.y(i, j) - Centre(lens)) <= lens.radius - 2;
  };
  std::vector<std::pair<double, double>> angle, height;
  for (int j = kMargin; j < W - kMargin; ++j) {
    if (!inside(ci, j)) continue;
    const Vec d = Direction(lens, e.x(ci, j), e.y(ci, j));
    angle.emplace_back(j, std::atan2(Dot(d, right), Dot(d, f)));
  }
  for (int i = kMargin; i < H - kMargin; ++i) {
    if (!inside(i, cj)) continue;
    const Vec d = Direction(lens, e.x(i, cj), e.y(i, cj));
    height.emplace_back(i, Dot(d, down) / std::hypot(Dot(d, f), Dot(d, right)));
  }
  if (angle.size() < 8 || height.size() < 8) return {};
  double perColumn, angleAt, perRow, heightAt;
  Line(angle, (W - 1) / 2.0, &perColumn, &angleAt);
  Line(height, (H - 1) / 2.0, &perRow, &heightAt);
  std::string view =
      Fmt("output=cylindrical:h_fov=%.4f:v_fov=%.4f", std::fabs(perColumn) * W * kDeg,
          2 * std::atan(std::fabs(perRow) * H / 2) * kDeg);
  if (perColumn < 0) view += ":h_flip=1";
  if (perRow < 0) {
    view += ":v_flip=1";
    f.y = -f.y;
    right.y = -right.y;
  }
  return view + Turn(f, right);
}

// A ceiling panorama: rows are circles round the lens axis. v360 makes that
// as an equirectangular band turned so that its pole lies on the axis; the
// band's place and height come from v_fov and v_offset, found by trying.
std::string FitRing(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2;
  // Pitch -90 puts the band's top next to the axis, +90 its bottom.
  const double pitch = OffAxis(lens, e.x(kMargin, cj), e.y(kMargin, cj)) <
                               OffAxis(lens, e.x(H - 1 - kMargin, cj), e.y(H - 1 - kMargin, cj))
                           ? -90
                           : 90;
  double sweep = 0;
  double last = Azimuth(lens, e.x(ci, kMargin), e.y(ci, kMargin));
  for (int j = kMargin + 1; j < W - kMargin; ++j) {
    const double a = Azimuth(lens, e.x(ci, j), e.y(ci, j));
    double d = a - last;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    sweep += d;
    last = a;
  }
  const double hFov = std::min(360.0, std::fabs(sweep) * W / (W - 1 - 2 * kMargin));
  const std::string flip = sweep < 0 ? ":h_flip=1" : "";
  // Off-axis angles of nine rows from the band's top to its bottom.
  constexpr int kRows = 9;
  auto row = [&](int q) { return kMargin + q * (H - 1 - 2 * kMargin) / (kRows - 1); };
  double want[kRows];
  for (int q = 0; q < kRows; ++q) want[q] = OffAxis(lens, e.x(row(q), cj), e.y(row(q), cj));
  auto band = [&](double vFov, double vOffset, double got[kRows]) {
    SampleMap probe;
    const std::string view = Fmt("output=equirect:h_fov=%.3f:v_fov=%.4f:v_offset=%.5f:pitch=%.0f",
                                 hFov, vFov, vOffset, pitch) +
                             flip;
    if (!V360Samples(lens, view, 8, H, &probe)) return false;
    const At p{probe};
    for (int q = 0; q < kRows; ++q) got[q] = OffAxis(lens, p.x(row(q), 4), p.y(row(q), 4));
    return true;
  };
  auto miss = [&](const double got[kRows]) {
    double sum = 0;
    for (int q = 0; q < kRows; ++q) sum += (got[q] - want[q]) * (got[q] - want[q]);
    return sum;
  };
  // The offset that comes nearest on a coarse grid, then Gauss-Newton steps
  // on (v_fov, v_offset) with slopes taken by trial.
  double vFov = std::fabs(want[kRows - 1] - want[0]) * H / (H - 1 - 2 * kMargin), vOffset = 0;
  double best = 1e18, got[kRows], gotFov[kRows], gotOffset[kRows];
  for (int k = -20; k <= 20; ++k) {
    if (!band(vFov, k / 20.0, got)) return {};
    if (miss(got) < best) {
      best = miss(got);
      vOffset = k / 20.0;
    }
  }
  for (int step = 0; step < 20; ++step) {
    if (!band(vFov, vOffset, got) || !band(vFov + 0.5, vOffset, gotFov) ||
        !band(vFov, vOffset + 0.005, gotOffset))
      return {};
    double aa = 0, ab = 0, bb = 0, ar = 0, br = 0;
    for (int q = 0; q < kRows; ++q) {
      const double a = (gotFov[q] - got[q]) / 0.5, b = (gotOffset[q] - got[q]) / 0.005;
      const double r = got[q] - want[q];
      aa += a * a;
      ab += a * b;
      bb += b * b;
      ar += a * r;
      br += b * r;
    }
    const double det = aa * bb - ab * ab;
    if (std::fabs(det) < 1e-12) break;
    const double dFov = (bb * ar - ab * br) / det, dOffset = (aa * br - ab * ar) / det;
    vFov = std::clamp(vFov - dFov, 1.0, 180.0);
    vOffset = std::clamp(vOffset - dOffset, -1.0, 1.0);
    if (std::fabs(dFov) < 0.01 && std::fabs(dOffset) < 1e-4) break;
  }
  // Turned round the axis so that the middle column looks where the
  // engine's does.
  std::string view = Fmt("output=equirect:h_fov=%.3f:v_fov=%.4f:v_offset=%.5f:pitch=%.0f", hFov,
                         vFov, vOffset, pitch) +
                     flip + ":rorder=pyr";
  const double aim = Azimuth(lens, e.x(ci, cj), e.y(ci, cj));
  double yaw = 0;
  const size_t middle = 4 * static_cast<size_t>(W) + cj;
  for (int step = 0; step < 3; ++step) {
    SampleMap probe;
    if (!V360Samples(lens, view + Fmt(":yaw=%.3f", yaw), W, 8, &probe)) return {};
    double d = aim - Azimuth(lens, probe.x[middle], probe.y[middle]);
    d = std::remainder(d, 360.0);
    // Which way yaw turns the band depends on the flips: learn it once.
    SampleMap again;
    if (!V360Samples(lens, view + Fmt(":yaw=%.3f", std::remainder(yaw + 10, 360.0)), W, 8, &again))
      return {};
    const double per = std::remainder(Azimuth(lens, again.x[middle], again.y[middle]) -
                                          Azimuth(lens, probe.x[middle], probe.y[middle]),
                                      360.0) /
                       10;
    if (std::fabs(per) < 1e-6) break;
    yaw = std::remainder(yaw + d / per, 360.0);
  }
  return view + Fmt(":yaw=%.3f", yaw);
}

struct GraphDeleter {
  void operator()(AVFilterGraph *g) const { avfilter_graph_free(&g); }
};
struct FrameDeleter {
  void operator()(AVFrame *f) const { av_frame_free(&f); }
};

// A graph from one buffer source through a v360 per view to a sink per view
// (split between them when there are several).
bool MakeGraph(AVPixelFormat format, const Lens &lens, const std::vector<V360View> &views,
               AVFilterGraph **graph, AVFilterContext **src,
               std::vector<AVFilterContext *> *sinks) {
  *graph = avfilter_graph_alloc();
  if (*graph == nullptr || views.empty()) return false;
  (*graph)->nb_threads = 4;
  (*graph)->thread_type = AVFILTER_THREAD_SLICE;
  char args[160];
  std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25", lens.side,
                lens.side, static_cast<int>(format));
  if (avfilter_graph_create_filter(src, avfilter_get_by_name("buffer"), "in", args, nullptr,
                                   *graph) < 0)
    return false;
  AVFilterContext *fan = *src;
  if (views.size() > 1 &&
      (avfilter_graph_create_filter(&fan, avfilter_get_by_name("split"), "split",
                                    std::to_string(views.size()).c_str(), nullptr, *graph) < 0 ||
       avfilter_link(*src, 0, fan, 0) < 0))
    return false;
  // The circle is 2R wide in a picture of `side`: v360's lens spans the
  // whole picture, so its field of view is widened to match.
  const double fov = 180.0 * lens.side / (2 * lens.radius);
  sinks->clear();
  for (size_t k = 0; k < views.size(); ++k) {
    const std::string options = Fmt("input=fisheye:ih_fov=%.4f:iv_fov=%.4f:interp=near", fov, fov) +
                                Fmt(":w=%.0f:h=%.0f:", views[k].width, views[k].height) +
                                views[k].options;
    const std::string name = "v360_" + std::to_string(k);
    AVFilterContext *v360 = nullptr, *sink = nullptr;
    if (avfilter_graph_create_filter(&v360, avfilter_get_by_name("v360"), name.c_str(),
                                     options.c_str(), nullptr, *graph) < 0 ||
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"),
                                     ("out_" + std::to_string(k)).c_str(), nullptr, nullptr,
                                     *graph) < 0 ||
        avfilter_link(fan, views.size() > 1 ? static_cast<unsigned>(k) : 0, v360, 0) < 0 ||
        avfilter_link(v360, 0, sink, 0) < 0)
      return false;
    sinks->push_back(sink);
  }
  return avfilter_graph_config(*graph, nullptr) >= 0;
}

// Pictures whose pixels hold their own column, or row (16 bits).
AVFrame *CoordinatePicture(const Lens &lens, bool rows) {
  static std::unique_ptr<AVFrame, FrameDeleter> made[2];
  static int madeSide[2] = {0, 0};
  const int k = rows ? 1 : 0;
  if (made[k] && madeSide[k] == lens.side) return made[k].get();
  made[k].reset(av_frame_alloc());
  AVFrame *f = made[k].get();
  f->format = AV_PIX_FMT_GRAY16LE;
  f->width = f->height = lens.side;
  if (av_frame_get_buffer(f, 0) < 0) {
    made[k].reset();
    return nullptr;
  }
  for (int i = 0; i < lens.side; ++i) {
    auto *row = reinterpret_cast<uint16_t *>(f->data[0] + static_cast<size_t>(i) * f->linesize[0]);
    for (int j = 0; j < lens.side; ++j) row[j] = static_cast<uint16_t>(rows ? i : j);
  }
  madeSide[k] = lens.side;
  return f;
}

}  // namespace

std::string FitV360View(const SampleMap &engine, int kind, const Lens &lens) {
  switch (kind) {
    case 0: return FitFlat(engine, lens);
    case 1: return FitCircle(engine, lens);
    case 2: return FitRing(engine, lens);
    case 3: return FitWallPanorama(engine, lens);
    default: return {};
  }
}

bool V360Samples(const Lens &lens, const std::string &view, int w, int h, SampleMap *out) {
  AVFilterGraph *raw = nullptr;
  AVFilterContext *src = nullptr;
  std::vector<AVFilterContext *> sinks;
  const bool made =
      MakeGraph(AV_PIX_FMT_GRAY16LE, lens, {V360View{view, w, h}}, &raw, &src, &sinks);
  AVFilterContext *sink = made ? sinks[0] : nullptr;
  std::unique_ptr<AVFilterGraph, GraphDeleter> graph(raw);
  if (!made) return false;
  out->resize(w, h);
  std::unique_ptr<AVFrame, FrameDeleter> picture(av_frame_alloc());
  for (int k = 0; k < 2; ++k) {
    AVFrame *in = CoordinatePicture(lens, k == 1);
    if (in == nullptr) return false;
    in->pts = k;
    if (av_buffersrc_add_frame_flags(src, in, AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersink_get_frame(sink, picture.get()) < 0)
      return false;
    std::vector<float> &to = k == 0 ? out->x : out->y;
    for (int i = 0; i < h; ++i) {
      const auto *row = reinterpret_cast<const uint16_t *>(
          picture->data[0] + static_cast<size_t>(i) * picture->linesize[0]);
      for (int j = 0; j < w; ++j) to[static_cast<size_t>(i) * w + j] = row[j];
    }
    av_frame_unref(picture.get());
  }
  return true;
}

void SampleDistance(const SampleMap &engine, const SampleMap &v360, const Lens &lens,
                    double *median, double *p90) {
  std::vector<double> d;
  const double c = Centre(lens), inside = lens.radius - 2;
  for (size_t n = 0; n < engine.x.size() && n < v360.x.size(); n += 7) {
    if (std::hypot(engine.x[n] - c, engine.y[n] - c) > inside ||
        std::hypot(v360.x[n] - c, v360.y[n] - c) > inside)
      continue;
    d.push_back(std::hypot(engine.x[n] - v360.x[n], engine.y[n] - v360.y[n]));
  }
  if (d.empty()) {
    *median = *p90 = -1;
    return;
  }
  std::sort(d.begin(), d.end());
  *median = d[d.size() / 2];
  *p90 = d[d.size() * 9 / 10];
}

V360Views::~V360Views() {
  avfilter_graph_free(&graph_);
  av_frame_free(&in_);
  av_frame_free(&out_);
}

bool V360Views::Open(const uint8_t *i420, const Lens &lens, const std::vector<V360View> &views) {
  in_ = av_frame_alloc();
  out_ = av_frame_alloc();
  if (in_ == nullptr || out_ == nullptr ||
      !MakeGraph(AV_PIX_FMT_YUV420P, lens, views, &graph_, &src_, &sinks_))
    return false;
  in_->format = AV_PIX_FMT_YUV420P;
  in_->width = in_->height = lens.side;
  if (av_frame_get_buffer(in_, 0) < 0) return false;
  const size_t side = static_cast<size_t>(lens.side), luma = side * side;
  const uint8_t *plane[3] = {i420, i420 + luma, i420 + luma + luma / 4};
  for (int k = 0; k < 3; ++k) {
    const size_t n = k == 0 ? side : side / 2;
    for (size_t row = 0; row < n; ++row)
      std::memcpy(in_->data[k] + row * in_->linesize[k], plane[k] + row * n, n);
  }
  return Frame();
}

bool V360Views::Frame() {
  in_->pts = pts_++;
  if (av_buffersrc_add_frame_flags(src_, in_, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
  for (AVFilterContext *sink : sinks_) {
    if (av_buffersink_get_frame(sink, out_) < 0) return false;
    av_frame_unref(out_);
  }
  return true;
}

RemapFrame::~RemapFrame() {
  avfilter_graph_free(&graph_);
  for (AVFrame *&f : plane_) av_frame_free(&f);
  for (auto &m : map_)
    for (AVFrame *&f : m) av_frame_free(&f);
  av_frame_free(&out_);
}

namespace {

AVFrame *GrayFrame(AVPixelFormat format, int w, int h) {
  AVFrame *f = av_frame_alloc();
  if (f == nullptr) return nullptr;
  f->format = format;
  f->width = w;
  f->height = h;
  if (av_frame_get_buffer(f, 0) < 0) av_frame_free(&f);
  return f;
}

bool BufferSource(AVFilterGraph *graph, const char *name, AVPixelFormat format, int w, int h,
                  AVFilterContext **src) {
  char args[128];
  std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25", w, h,
                static_cast<int>(format));
  return avfilter_graph_create_filter(src, avfilter_get_by_name("buffer"), name, args, nullptr,
                                      graph) >= 0;
}

}  // namespace

bool RemapFrame::Open(const uint8_t *i420, const Lens &lens, const SampleMap &frame,
                      std::vector<uint8_t> *luma) {
  const int side = lens.side, W = frame.width, H = frame.height;
  graph_ = avfilter_graph_alloc();
  out_ = av_frame_alloc();
  if (graph_ == nullptr || out_ == nullptr || W % 2 || H % 2 || side % 2) return false;
  graph_->nb_threads = 4;
  graph_->thread_type = AVFILTER_THREAD_SLICE;
  const size_t luma0 = static_cast<size_t>(side) * side;
  for (int k = 0; k < 3; ++k) {
    const int n = k == 0 ? side : side / 2;
    plane_[k] = GrayFrame(AV_PIX_FMT_GRAY8, n, n);
    if (plane_[k] == nullptr) return false;
    const uint8_t *from = i420 + (k == 0 ? 0 : luma0 + (k - 1) * luma0 / 4);
    for (int row = 0; row < n; ++row)
      std::memcpy(plane_[k]->data[0] + static_cast<size_t>(row) * plane_[k]->linesize[0],
                  from + static_cast<size_t>(row) * n, static_cast<size_t>(n));
  }
  // Positions outside the picture are beyond remap's input: it fills them.
  for (int c = 0; c < 2; ++c) {
    const int w = c ? W / 2 : W, h = c ? H / 2 : H, limit = c ? side / 2 : side;
    for (int axis = 0; axis < 2; ++axis) {
      AVFrame *f = map_[c][axis] = GrayFrame(AV_PIX_FMT_GRAY16, w, h);
      if (f == nullptr) return false;
      const std::vector<float> &at = axis ? frame.y : frame.x;
      for (int i = 0; i < h; ++i) {
        auto *row =
            reinterpret_cast<uint16_t *>(f->data[0] + static_cast<size_t>(i) * f->linesize[0]);
        for (int j = 0; j < w; ++j) {
          const float v = at[static_cast<size_t>(c ? 2 * i : i) * W + (c ? 2 * j : j)];
          const int p = c ? static_cast<int>(v) / 2 : static_cast<int>(v);
          row[j] = v >= 0 && p < limit ? static_cast<uint16_t>(p) : 0xffff;
        }
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int n = k == 0 ? side : side / 2, c = k == 0 ? 0 : 1;
    const std::string tag = std::to_string(k);
    AVFilterContext *remap = nullptr;
    if (!BufferSource(graph_, ("in_" + tag).c_str(), AV_PIX_FMT_GRAY8, n, n, &src_[k]) ||
        !BufferSource(graph_, ("xmap_" + tag).c_str(), AV_PIX_FMT_GRAY16, map_[c][0]->width,
                      map_[c][0]->height, &mapSrc_[k][0]) ||
        !BufferSource(graph_, ("ymap_" + tag).c_str(), AV_PIX_FMT_GRAY16, map_[c][1]->width,
                      map_[c][1]->height, &mapSrc_[k][1]) ||
        avfilter_graph_create_filter(&remap, avfilter_get_by_name("remap"),
                                     ("remap_" + tag).c_str(), "format=gray", nullptr,
                                     graph_) < 0 ||
        avfilter_graph_create_filter(&sink_[k], avfilter_get_by_name("buffersink"),
                                     ("out_" + tag).c_str(), nullptr, nullptr, graph_) < 0 ||
        avfilter_link(src_[k], 0, remap, 0) < 0 || avfilter_link(mapSrc_[k][0], 0, remap, 1) < 0 ||
        avfilter_link(mapSrc_[k][1], 0, remap, 2) < 0 || avfilter_link(remap, 0, sink_[k], 0) < 0)
      return false;
  }
  if (avfilter_graph_config(graph_, nullptr) < 0) return false;
  luma->clear();
  for (int k = 0; k < 3; ++k) {
    const int64_t pts = pts_;
    plane_[k]->pts = pts;
    AVFrame *maps[2] = {map_[k ? 1 : 0][0], map_[k ? 1 : 0][1]};
    for (AVFrame *m : maps) m->pts = pts;
    if (av_buffersrc_add_frame_flags(src_[k], plane_[k], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersrc_add_frame_flags(mapSrc_[k][0], maps[0], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersrc_add_frame_flags(mapSrc_[k][1], maps[1], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersink_get_frame(sink_[k], out_) < 0)
      return false;
    if (k == 0)
      for (int i = 0; i < H; ++i)
        luma->insert(luma->end(), out_->data[0] + static_cast<size_t>(i) * out_->linesize[0],
                     out_->data[0] + static_cast<size_t>(i) * out_->linesize[0] + W);
    av_frame_unref(out_);
  }
  ++pts_;
  return true;
}

bool RemapFrame::Frame() {
  for (int k = 0; k < 3; ++k) {
    AVFrame *maps[2] = {map_[k ? 1 : 0][0], map_[k ? 1 : 0][1]};
    plane_[k]->pts = maps[0]->pts = maps[1]->pts = pts_;
    if (av_buffersrc_add_frame_flags(src_[k], plane_[k], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersrc_add_frame_flags(mapSrc_[k][0], maps[0], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersrc_add_frame_flags(mapSrc_[k][1], maps[1], AV_BUFFERSRC_FLAG_KEEP_REF) < 0 ||
        av_buffersink_get_frame(sink_[k], out_) < 0)
      return false;
    av_frame_unref(out_);
  }
  ++pts_;
  return true;
}
