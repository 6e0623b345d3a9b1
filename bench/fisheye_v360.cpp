#include "fisheye_v360.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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

std::string FitFlat(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2;
  const Vec f = Direction(lens, e.x(ci, cj), e.y(ci, cj));
  const Vec pr = Direction(lens, e.x(ci, W - 1 - kMargin), e.y(ci, W - 1 - kMargin));
  const Vec pd = Direction(lens, e.x(H - 1 - kMargin, cj), e.y(H - 1 - kMargin, cj));
  const Vec right = Unit(pr - Dot(pr, f) * f);
  const Vec down = Unit(pd - Dot(pd, f) * f);
  const double focal =
      (W - 1 - kMargin - cj) / std::tan(std::acos(std::clamp(Dot(pr, f), -1.0, 1.0)));
  std::string view = Fmt("output=flat:h_fov=%.3f:v_fov=%.3f", 2 * std::atan(W / 2.0 / focal) * kDeg,
                         2 * std::atan(H / 2.0 / focal) * kDeg);
  // A view mirrored against v360's (its down is v360's up) is made by
  // v360's own vertical flip.
  if (Dot(Cross(f, right), down) < 0) view += ":v_flip=1";
  return view + Turn(f, right);
}

std::string FitCircle(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2, k = W / 4;
  const double sx = (e.x(ci, cj + k) - e.x(ci, cj - k)) / (2.0 * k);
  const double sy = (e.y(ci + k / 2, cj) - e.y(ci - k / 2, cj)) / (2.0 * (k / 2));
  std::string view =
      Fmt("output=fisheye:h_fov=%.3f:v_fov=%.3f", W * std::fabs(sx) / (2 * lens.radius) * 180,
          H * std::fabs(sy) / (2 * lens.radius) * 180);
  if (sx < 0) view += ":h_flip=1";
  if (sy < 0) view += ":v_flip=1";
  return view;
}

// Sum of the angles between neighbouring samples along row i.
double RowSweep(const SampleMap &m, const Lens &lens, int i) {
  const At e{m};
  double sum = 0;
  Vec last = Direction(lens, e.x(i, kMargin), e.y(i, kMargin));
  for (int j = kMargin + 1; j < m.width - kMargin; ++j) {
    const Vec d = Direction(lens, e.x(i, j), e.y(i, j));
    sum += std::acos(std::clamp(Dot(last, d), -1.0, 1.0));
    last = d;
  }
  return sum * kDeg * m.width / (m.width - 1 - 2 * kMargin);
}

std::string FitWallPanorama(const SampleMap &m, const Lens &lens) {
  const At e{m};
  const int W = m.width, H = m.height, ci = H / 2, cj = W / 2;
  const Vec f = Direction(lens, e.x(ci, cj), e.y(ci, cj));
  const Vec pr = Direction(lens, e.x(ci, cj + 8), e.y(ci, cj + 8));
  const Vec top = Direction(lens, e.x(kMargin, cj), e.y(kMargin, cj));
  const Vec bottom = Direction(lens, e.x(H - 1 - kMargin, cj), e.y(H - 1 - kMargin, cj));
  const Vec right = Unit(pr - Dot(pr, f) * f);
  const double vertical = std::acos(std::clamp(Dot(top, bottom), -1.0, 1.0)) * kDeg;
  std::string view = Fmt("output=cylindrical:h_fov=%.3f:v_fov=%.3f", RowSweep(m, lens, ci),
                         vertical * H / (H - 1 - 2 * kMargin));
  if (Dot(Cross(f, right), bottom - top) < 0) view += ":v_flip=1";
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
