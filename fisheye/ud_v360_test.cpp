// Cross-check against ffmpeg's v360 filter: a dot grid is rendered by v360
// into an equidistant 180-degree fisheye picture, dewarped by the engine, and
// the dots must land where v360's own flat and cylindrical views of the same
// fisheye put them. Skipped when ffmpeg is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

constexpr double kPi = 3.141592653;
constexpr int32_t kR = 1000;
constexpr int32_t kSide = 2 * kR + 1;

struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};

bool have_ffmpeg() { return std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0; }

std::vector<uint8_t> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool write_file(const std::string &path, const std::vector<uint8_t> &data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

bool v360(const std::string &in, int iw, int ih, const std::string &filter,
          const std::string &out) {
  const std::string cmd =
      "ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt gray -s " +
      std::to_string(iw) + "x" + std::to_string(ih) + " -i " + in + " -vf '" + filter +
      "' -f rawvideo -pix_fmt gray " + out;
  return std::system(cmd.c_str()) == 0;
}

struct Blob {
  double x = 0, y = 0;
  int n = 0;
  bool edge = false;
};

std::map<uint8_t, Blob> blobs(const uint8_t *y, int stride, int w, int h) {
  std::map<uint8_t, Blob> out;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const uint8_t v = y[static_cast<size_t>(i) * stride + j];
      if (v < 20) continue;
      Blob &b = out[v];
      b.x += j, b.y += i, ++b.n;
      b.edge |= i < 3 || j < 3 || i >= h - 3 || j >= w - 3;
    }
  return out;
}

// Largest centroid distance over the dots both pictures show whole, and how
// many there were.
std::pair<double, int> compare(const std::map<uint8_t, Blob> &a, const std::map<uint8_t, Blob> &b) {
  double worst = 0;
  int n = 0;
  for (const auto &[v, p] : a) {
    auto it = b.find(v);
    if (it == b.end() || p.edge || it->second.edge || p.n < 20 || it->second.n < 20) continue;
    // v360 puts the view centre between pixels ((w - 1) / 2), the engine on
    // pixel w / 2: the same point is half a pixel further on in the engine.
    worst = std::max(worst, std::hypot(p.x / p.n - (it->second.x / it->second.n + 0.5),
                                       p.y / p.n - (it->second.y / it->second.n + 0.5)));

    ++n;
  }
  return {worst, n};
}

struct V360Fixture : testing::Test {
  // The suite's folder and the (2R + 1) x (2R + 1) grey picture with the
  // circle inscribed, so that its centre falls on pixel R as the engine's
  // integer centre does. Only read by the tests: made once for the suite.
  static std::string dir;
  static std::vector<uint8_t> fisheye;
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> h;

  static void SetUpTestSuite() {
    if (!have_ffmpeg()) return;
    char tmpl[] = "/tmp/ud_v360_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // Dots on an equirectangular picture, a distinct grey level each.
    const int ew = 3600, eh = 1800;
    std::vector<uint8_t> eq(static_cast<size_t>(ew) * eh, 0);
    int label = 30;
    for (int lat = -75; lat <= 75; lat += 15)
      for (int lon = -80; lon <= 80; lon += 16, ++label) {
        const double cx = (lon + 180) * ew / 360.0, cy = (90 - lat) * eh / 180.0;
        const double rx = 7.0 / std::cos(lat * kPi / 180);
        for (int i = static_cast<int>(cy) - 8; i <= static_cast<int>(cy) + 8; ++i)
          for (int j = static_cast<int>(cx - rx) - 1; j <= static_cast<int>(cx + rx) + 1; ++j) {
            const double dx = (j - cx) / rx, dy = (i - cy) / 7.0;
            if (dx * dx + dy * dy <= 1)
              eq[static_cast<size_t>(i) * ew + j] = static_cast<uint8_t>(label);
          }
      }
    ASSERT_LT(label, 256);
    ASSERT_TRUE(write_file(dir + "/eq.gray", eq));
    ASSERT_TRUE(v360(dir + "/eq.gray", ew, eh,
                     "v360=input=e:output=fisheye:h_fov=180:v_fov=180:interp=near:w=" +
                         std::to_string(kSide) + ":h=" + std::to_string(kSide),
                     dir + "/fish.gray"));
    fisheye = read_file(dir + "/fish.gray");
  }
  static void TearDownTestSuite() {
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
    dir.clear();
    fisheye.clear();
  }

  void SetUp() override {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    ASSERT_EQ(fisheye.size(), static_cast<size_t>(kSide) * kSide);
    ISF_UD_INIT_PARAM_S p = udtest::init_param(kSide, kSide, kR);
    ISF_UD_PARAM_S *raw = nullptr;
    ASSERT_EQ(ISF_Undistort_InterfaceInit(&p, &raw), 0);
    h.reset(raw);
  }

  ISF_UD_OUTPUT_S dewarp(uint32_t mode, uint32_t install) {
    std::vector<uint8_t> chroma(static_cast<size_t>(kSide / 2) * (kSide / 2) * 2, 128);
    ISF_UD_OUTPUT_S out{};
    for (int pass = 0; pass < 2; ++pass) {
      ISF_UD_FRAME_S f{};
      f.y = fisheye.data();
      f.chroma = chroma.data();
      f.width = f.height = f.stride = kSide;
      f.installMode = install;
      f.mode = mode;
      f.voiceAngle = 361;
      EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
    }
    return out;
  }

  // Best agreement of v360 views of the fisheye over the orientations given.
  std::pair<double, int> best_of(const std::map<uint8_t, Blob> &engine, int w, int hgt,
                                 const std::string &view, const std::vector<std::string> &turns) {
    std::pair<double, int> best{1e9, 0};
    for (const std::string &turn : turns) {
      const std::string out = dir + "/view.gray";
      EXPECT_TRUE(v360(dir + "/fish.gray", kSide, kSide,
                       "v360=input=fisheye:ih_fov=180:iv_fov=180:" + view + turn +
                           ":interp=near:w=" + std::to_string(w) + ":h=" + std::to_string(hgt),
                       out));
      const std::vector<uint8_t> pic = read_file(out);
      if (pic.size() != static_cast<size_t>(w) * hgt) continue;
      const auto r = compare(engine, blobs(pic.data(), w, w, hgt));
      if (r.second > 5 && r.first < best.first) best = r;
    }
    return best;
  }
};
std::string V360Fixture::dir;
std::vector<uint8_t> V360Fixture::fisheye;

TEST_F(V360Fixture, PtzViewMatchesFlat) {
  // Mode 2's view starts on the lens axis at zoom level 2.
  ISF_UD_OUTPUT_S out = dewarp(MODE_FISH_360_1PTZ, INSTALL_CEILING);
  const ISF_UD_WINDOW_S &w = out.windows[0];
  const auto engine = blobs(w.y, w.stride, w.width, w.height);
  const double e = (2.0 * kR / kPi) * (1 + 0.18 * (2 - 3));
  const double hfov = 2 * std::atan(w.width / 2.0 / e) * 180 / kPi;
  const double vfov = 2 * std::atan(w.height / 2.0 / e) * 180 / kPi;
  const std::string view =
      "output=flat:h_fov=" + std::to_string(hfov) + ":v_fov=" + std::to_string(vfov);
  const auto r = best_of(engine, w.width, w.height, view,
                         {":roll=90", ":roll=-90", ":roll=90:h_flip=1", ":roll=-90:h_flip=1"});
  EXPECT_GT(r.second, 20);
  EXPECT_LE(r.first, 1.0) << "dots compared: " << r.second;
}

TEST_F(V360Fixture, WallPanoramaMatchesCylindrical) {
  ISF_UD_OUTPUT_S out = dewarp(MODE_WALL_PANORAMA, INSTALL_WALL);
  const ISF_UD_WINDOW_S &w = out.windows[0];
  const auto engine = blobs(w.y, w.stride, w.width, w.height);
  // The grid spans 180 degrees across and +-0.8R grid rows of height on a
  // cylinder of radius 2R/pi.
  const double vfov = 2 * std::atan(0.8 * kR / (2.0 * kR / kPi)) * 180 / kPi;
  const std::string view = "output=cylindrical:h_fov=180:v_fov=" + std::to_string(vfov);
  const auto r = best_of(engine, w.width, w.height, view,
                         {"", ":h_flip=1", ":v_flip=1", ":h_flip=1:v_flip=1"});
  EXPECT_GT(r.second, 20);
  EXPECT_LE(r.first, 1.0) << "dots compared: " << r.second;
}

}  // namespace
