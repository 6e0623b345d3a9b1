// Time of one dewarped frame per display mode, against ffmpeg's v360 filter
// making the same views in the same process (or its remap filter taking the
// engine's own sample positions, where v360 cannot make a pane's view).
//
//   fisheye_bench --radius R [--frames N] [--rounds K] [--v360] [--verbose]
//                 [--write-input FILE] [--dump-mode M --dump FILE] [--only M]
//
// Makes a synthetic fisheye picture (a grey circle with coloured dots) of
// side 2R + 48, dewarps it in every display mode the engine offers (0-4 and
// 7-12: it refuses 5 and 6 with an empty layout, so they are left out) and
// prints one line per mode: the output size, the pixels of its panes and the
// median over K rounds (default 1) of the mean milliseconds per frame, after
// a first frame that builds the tables. With --v360 each round also times
// v360 (see run_fisheye.sh for what it makes and how the ratio is taken),
// except for mode 0 (no dewarp: no pane), which has no view to make and
// prints ref=none; --verbose prints each pane's v360 options. --write-input
// saves the picture as raw I420 for other tools; --dump saves the output
// picture of one mode; --only runs one mode (for profilers).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fisheye/isf_undistort.h"

#include "fisheye_v360.h"

namespace {

// A fitted v360 view of a ceiling panorama whose samples lie further than
// this (median, picture pixels) from the engine's does not make the
// engine's view: v360 has no projection for its rows.
constexpr double kFitPx = 3.0;

UD_QUERY_S Echo(UD_QUERY_S *q, void *) { return *q; }

struct Picture {
  uint32_t side = 0;
  std::vector<uint8_t> data;  // Y, U, V
};

Picture MakePicture(int r) {
  Picture p;
  p.side = static_cast<uint32_t>(2 * r + 48);
  const size_t luma = static_cast<size_t>(p.side) * p.side;
  p.data.assign(luma * 3 / 2, 128);
  const double c = p.side / 2.0, F = 2.0 * r / 3.141592653;
  for (uint32_t i = 0; i < p.side; ++i)
    for (uint32_t j = 0; j < p.side; ++j) {
      const double dx = j - c, dy = i - c;
      p.data[i * p.side + j] = dx * dx + dy * dy < double(r) * r ? 110 : 16;
    }
  uint8_t *u = p.data.data() + luma;
  uint8_t *v = u + luma / 4;
  int n = 0;
  for (double theta = 10; theta < 90; theta += 12) {
    for (int a = 0; a < 360; a += 20, ++n) {
      const double x =
          c + F * theta * 3.141592653 / 180 * std::cos((a + theta) * 3.141592653 / 180);
      const double y =
          c + F * theta * 3.141592653 / 180 * std::sin((a + theta) * 3.141592653 / 180);
      for (int i = int(y) - 8; i <= int(y) + 8; ++i)
        for (int j = int(x) - 8; j <= int(x) + 8; ++j) {
          if ((i - y) * (i - y) + (j - x) * (j - x) > 64) continue;
          p.data[size_t(i) * p.side + j] = static_cast<uint8_t>(40 + (n * 37) % 200);
          u[size_t(i / 2) * (p.side / 2) + j / 2] = static_cast<uint8_t>((n * 53) % 256);
          v[size_t(i / 2) * (p.side / 2) + j / 2] = static_cast<uint8_t>((n * 97) % 256);
        }
    }
  }
  return p;
}

bool WriteFile(const std::string &path, const uint8_t *data, size_t n) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, n, f) == n;
  return std::fclose(f) == 0 && ok;
}

// Where the engine samples each pixel of each pane of `mode`: four frames
// whose luma holds the low and high bytes of each pixel's column and row.
bool EngineSamples(ISF_UD_PARAM_S *h, const Picture &pic, uint32_t mode,
                   std::vector<SampleMap> *panes) {
  const size_t luma = static_cast<size_t>(pic.side) * pic.side;
  std::vector<uint8_t> coded(luma * 3 / 2, 128);
  std::vector<std::vector<uint8_t>> bytes(4);
  ISF_UD_OUTPUT_S out{};
  for (int k = 0; k < 4; ++k) {
    for (uint32_t i = 0; i < pic.side; ++i)
      for (uint32_t j = 0; j < pic.side; ++j) {
        const uint32_t v = k < 2 ? j : i;
        coded[static_cast<size_t>(i) * pic.side + j] = static_cast<uint8_t>(k % 2 ? v >> 8 : v);
      }
    ISF_UD_FRAME_S f{};
    f.y = coded.data();
    f.chroma = coded.data() + luma;
    f.width = f.height = f.stride = pic.side;
    f.installMode = mode >= 9 ? INSTALL_WALL : INSTALL_CEILING;
    f.mode = mode;
    f.voiceAngle = 361;
    if (ISF_Undistort_InterfaceWork(h, &f, &out) != 0) return false;
    bytes[k].assign(out.y, out.y + static_cast<size_t>(out.stride) * out.height);
  }
  panes->clear();
  for (uint32_t w = 0; w < out.windowCount && w < 9; ++w) {
    const ISF_UD_WINDOW_S &win = out.windows[w];
    SampleMap m;
    m.resize(win.width, win.height);
    const size_t at = static_cast<size_t>(win.y - out.y);
    for (int i = 0; i < win.height; ++i)
      for (int j = 0; j < win.width; ++j) {
        const size_t n = at + static_cast<size_t>(i) * win.stride + j;
        m.x[static_cast<size_t>(i) * win.width + j] = bytes[0][n] + 256.0f * bytes[1][n];
        m.y[static_cast<size_t>(i) * win.width + j] = bytes[2][n] + 256.0f * bytes[3][n];
      }
    panes->push_back(std::move(m));
  }
  return true;
}

// A piece of v360's plainest view, w x h of the vw x vh picture, sampled as
// densely as that picture, so that making the pieces one filter each costs
// only what running more filters costs.
std::string PlainPart(bool cylindrical, int vw, int vh, int w, int h) {
  constexpr double kToRad = 3.14159265358979 / 180;
  double hFov, vFov;
  if (cylindrical) {
    hFov = 180.0 * w / vw;
    vFov = 2 * std::atan(std::tan(45 * kToRad) * h / vh) / kToRad;
  } else {
    hFov = 2 * std::atan(std::tan(55 * kToRad) * w / vw) / kToRad;
    vFov = 2 * std::atan(std::tan(35 * kToRad) * h / vh) / kToRad;
  }
  char view[96];
  std::snprintf(view, sizeof view, "output=%s:h_fov=%.4f:v_fov=%.4f",
                cylindrical ? "cylindrical" : "flat", hFov, vFov);
  return view;
}

template <typename Step>
double MsPerFrame(int frames, Step step) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = 0; n < frames; ++n)
    if (!step()) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
         frames;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
  int r = 1000, frames = 30, rounds = 1, dumpMode = -1, only = -1;
  bool v360 = false, verbose = false;
  std::string input, dump;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--v360" || a == "--verbose") {
      (a == "--v360" ? v360 : verbose) = true;
      continue;
    }
    if (k + 1 == argc) break;
    const char *value = argv[++k];
    if (a == "--radius")
      r = std::atoi(value);
    else if (a == "--frames")
      frames = std::atoi(value);
    else if (a == "--rounds")
      rounds = std::max(1, std::atoi(value));
    else if (a == "--write-input")
      input = value;
    else if (a == "--dump-mode")
      dumpMode = std::atoi(value);
    else if (a == "--dump")
      dump = value;
    else if (a == "--only")
      only = std::atoi(value);
  }
  if (only == MODE_FISH_MID_ON_4PTZ || only == MODE_FISH_MID_OFF_4PTZ) {
    std::fprintf(stderr, "mode %d is refused by the engine: nothing to time\n", only);
    return 2;
  }
  Picture pic = MakePicture(r);
  if (!input.empty() && !WriteFile(input, pic.data.data(), pic.data.size())) {
    std::fprintf(stderr, "cannot write %s\n", input.c_str());
    return 1;
  }
  std::printf("picture=%ux%u radius=%d\n", pic.side, pic.side, r);
  ISF_UD_INIT_PARAM_S param{};
  param.width = param.height = param.stride = pic.side;
  param.radius = r;
  param.centerX = param.centerY = 5000;
  param.queryCallback = Echo;
  ISF_UD_PARAM_S *h = nullptr;
  if (ISF_Undistort_InterfaceInit(&param, &h) != 0) {
    std::fprintf(stderr, "creation failed\n");
    return 1;
  }
  const size_t luma = static_cast<size_t>(pic.side) * pic.side;
  for (uint32_t mode = MODE_FISH_RAW; mode <= MODE_WALL_PANORAMA_8PTZ; ++mode) {
    if (only >= 0 && static_cast<int>(mode) != only) continue;
    if (mode == MODE_FISH_MID_ON_4PTZ || mode == MODE_FISH_MID_OFF_4PTZ) continue;
    ISF_UD_OUTPUT_S out{};
    auto engineFrame = [&] {
      ISF_UD_FRAME_S f{};
      f.y = pic.data.data();
      f.chroma = pic.data.data() + luma;
      f.width = f.height = f.stride = pic.side;
      f.installMode = mode >= 9 ? INSTALL_WALL : INSTALL_CEILING;
      f.mode = mode;
      f.voiceAngle = 361;
      return ISF_Undistort_InterfaceWork(h, &f, &out) == 0;
    };
    if (!engineFrame()) return 1;  // builds the tables
    long panes = 0;
    for (uint32_t k = 0; k < out.windowCount && k < 9; ++k)
      panes += static_cast<long>(out.windows[k].width) * out.windows[k].height;
    // A mode without a pane (no dewarp) makes no view that v360 could make:
    // its work step is timed alone.
    const bool reference = v360 && panes > 0;
    // v360's side, four graphs: the same views as the panes (one v360 per
    // pane, each turned and sized as the engine's pane, checked by where
    // both take their samples); its plainest view (straight down the lens
    // axis) at each pane's size, and as one picture of the layout's width
    // holding as many pixels. The last two differ by what v360 spends on
    // running one filter per pane rather than one for all, which is taken
    // off the first: what is left is the sampling of the same views.
    // Where a ceiling panorama's view is one v360 has no projection for (its
    // best fit lies more than kFitPx off), the mode is compared with remap
    // taking the engine's own sample positions for the whole frame: the
    // same per-pixel work at the same frame size, one filter for all panes.
    std::vector<double> ours, same, plainPanes, plainOne;
    V360Views sameGraph, plainPanesGraph, plainOneGraph;
    RemapFrame remapGraph;
    bool remap = false;
    std::string fits, v360Fits;
    if (reference) {
      std::vector<SampleMap> engine;
      if (!EngineSamples(h, pic, mode, &engine)) return 1;
      const Lens lens{static_cast<int>(pic.side), static_cast<double>(r)};
      const bool cylindrical = mode == 1 || mode == 9;
      const std::string plain =
          cylindrical ? "output=cylindrical:h_fov=180:v_fov=90" : "output=flat:h_fov=110:v_fov=70";
      const int vw = out.width, vh = static_cast<int>((panes / vw + 1) / 2 * 2);
      std::vector<V360View> fitted, plainViews;
      for (size_t k = 0; k < engine.size(); ++k) {
        const SampleMap &e = engine[k];
        const std::string view = FitV360View(e, out.windows[k].kind, lens);
        SampleMap theirs;
        double median = -1, p90 = -1;
        if (view.empty() || !V360Samples(lens, view, e.width, e.height, &theirs)) {
          std::fprintf(stderr, "mode %u pane %zu: no v360 view\n", mode, k);
          return 1;
        }
        SampleDistance(e, theirs, lens, &median, &p90);
        if (out.windows[k].kind == WND_PANORAMA && median > kFitPx) remap = true;
        char line[96];
        std::snprintf(line, sizeof line, "%s%d:%dx%d:%.1f/%.1f", k ? "," : "", out.windows[k].kind,
                      e.width, e.height, median, p90);
        fits += line;
        if (verbose) std::printf("  pane %zu %s\n", k, view.c_str());
        fitted.push_back(V360View{view, e.width, e.height});
        plainViews.push_back(
            V360View{PlainPart(cylindrical, vw, vh, e.width, e.height), e.width, e.height});
      }
      if (remap) {
        SampleMap frame;
        frame.resize(out.width, out.height);
        std::fill(frame.x.begin(), frame.x.end(), -1.0f);
        std::fill(frame.y.begin(), frame.y.end(), -1.0f);
        for (size_t k = 0; k < engine.size(); ++k) {
          const size_t at = static_cast<size_t>(out.windows[k].y - out.y);
          const size_t top = at / out.stride, left = at % out.stride;
          for (int i = 0; i < engine[k].height; ++i)
            for (int j = 0; j < engine[k].width; ++j) {
              const size_t from = static_cast<size_t>(i) * engine[k].width + j;
              const size_t to = (top + i) * out.width + left + j;
              frame.x[to] = engine[k].x[from];
              frame.y[to] = engine[k].y[from];
            }
        }
        std::vector<uint8_t> luma;
        if (!remapGraph.Open(pic.data.data(), lens, frame, &luma) || !engineFrame()) {
          std::fprintf(stderr, "mode %u: remap failed\n", mode);
          return 1;
        }
        // Checked on the real picture: the share of pane pixels whose luma
        // both sides agree on.
        long equal = 0, total = 0;
        for (int i = 0; i < out.height; ++i)
          for (int j = 0; j < out.width; ++j) {
            if (frame.x[static_cast<size_t>(i) * out.width + j] < 0) continue;
            ++total;
            equal += out.y[static_cast<size_t>(i) * out.stride + j] ==
                     luma[static_cast<size_t>(i) * out.width + j];
          }
        char line[64];
        std::snprintf(line, sizeof line, "remap:%.2f%%same", total ? 100.0 * equal / total : 0.0);
        v360Fits = fits;
        fits = line;
      }
      if ((!remap && (!sameGraph.Open(pic.data.data(), lens, fitted) ||
                      !plainPanesGraph.Open(pic.data.data(), lens, plainViews))) ||
          !plainOneGraph.Open(pic.data.data(), lens, {V360View{plain, vw, vh}})) {
        std::fprintf(stderr, "mode %u: v360 failed\n", mode);
        return 1;
      }
    }
    for (int round = 0; round < rounds; ++round) {
      ours.push_back(MsPerFrame(frames, engineFrame));
      if (ours.back() < 0) return 1;
      if (!reference) continue;
      if (remap) {
        same.push_back(MsPerFrame(frames, [&] { return remapGraph.Frame(); }));
        plainPanes.push_back(0);
      } else {
        same.push_back(MsPerFrame(frames, [&] { return sameGraph.Frame(); }));
        plainPanes.push_back(MsPerFrame(frames, [&] { return plainPanesGraph.Frame(); }));
      }
      plainOne.push_back(MsPerFrame(frames, [&] { return plainOneGraph.Frame(); }));
      if (same.back() < 0 || plainPanes.back() < 0 || plainOne.back() < 0) return 1;
    }
    const double engineMs = Median(ours);
    std::printf("mode=%u radius=%d size=%dx%d panes=%ld ms_per_frame=%.3f", mode, r, out.width,
                out.height, panes, engineMs);
    if (v360 && !reference) {
      std::printf(" ref=none rounds=");
      for (size_t k = 0; k < ours.size(); ++k) std::printf("%s%.3f", k ? "," : "", ours[k]);
    }
    if (reference) {
      // Taken round by round: the two graphs split and the one they are set
      // against ran back to back, under the same load.
      // remap makes the whole frame in one filter: nothing to take off.
      // Under load the split (a difference of two times) can come out larger
      // than the same views' whole time; such a round leaves no sampling
      // time to compare with and is left out of the median (counted in
      // dropped_rounds). With no round left the ratio is n/a.
      std::vector<double> split, sampling;
      int dropped = 0;
      for (size_t k = 0; k < ours.size(); ++k) {
        split.push_back(remap ? 0 : plainPanes[k] - plainOne[k]);
        const double left = same[k] - std::max(0.0, split.back());
        if (left > 0)
          sampling.push_back(left);
        else
          ++dropped;
      }
      const double refMs = sampling.empty() ? -1 : Median(sampling);
      if (remap)
        std::printf(" ref=remap remap_ms=%.3f v360_fits=%s", refMs, v360Fits.c_str());
      else
        std::printf(" ref=v360 v360_same_views_ms=%.3f v360_split_ms=%.3f v360_ms=%.3f",
                    Median(same), Median(split), refMs);
      char ratio[16] = "n/a";
      if (refMs > 0) std::snprintf(ratio, sizeof ratio, "%.2f", engineMs / refMs);
      std::printf(
          " ref_raw_ms=%.3f v360_plain_ms=%.3f plain_ratio=%.2f fits=%s dropped_rounds=%d"
          " ratio=%s rounds=",
          Median(same), Median(plainOne), engineMs / Median(plainOne), fits.c_str(), dropped,
          ratio);
      for (size_t k = 0; k < ours.size(); ++k)
        std::printf("%s%.2f/%.2f/%.2f/%.2f", k ? "," : "", ours[k], same[k], plainPanes[k],
                    plainOne[k]);
    }
    std::printf("\n");
    std::fflush(stdout);
    if (static_cast<int>(mode) == dumpMode && !dump.empty()) {
      const size_t n = static_cast<size_t>(out.width) * out.height;
      std::vector<uint8_t> img(n * 3 / 2);
      std::memcpy(img.data(), out.y, n);
      std::memcpy(img.data() + n, out.chroma, n / 4);
      std::memcpy(img.data() + n + n / 4, out.chroma + n / 4, n / 4);
      if (!WriteFile(dump, img.data(), img.size())) return 1;
    }
  }
  ISF_Undistort_InterfaceDestroy(h);
  return 0;
}
