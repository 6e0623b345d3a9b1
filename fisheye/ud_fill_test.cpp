// The fill workers, the overview panes and the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

TEST(UdFill, AngleOfTheSoundSource) {
  const int32_t c = 100;
  auto all = [](int32_t x, int32_t y) { return std::vector<int32_t>{x, y, x, y, x, y, x, y}; };
  struct Case {
    const char *what;
    std::vector<int32_t> corners;
    int16_t angle;
    int32_t want;
  } cases[] = {
      {"above is 90", all(100, 50), 90, 0},
      {"left is 0", all(50, 100), 0, 0},
      {"right is 180", all(150, 100), 180, 0},
      {"below is 270", all(100, 150), 270, 0},
      {"centre is 270", all(100, 100), 270, 0},
      {"beside a corner", all(100, 50), 91, 1},
      {"seam 355", {0, 117, 0, 83, 0, 83, 0, 117}, 355, 0},
      {"seam 5", {0, 117, 0, 83, 0, 83, 0, 117}, 5, 0},
      {"seam 180", {0, 117, 0, 83, 0, 83, 0, 117}, 180, 1},
      {"corner angle itself", {50, 100, 100, 50, 100, 50, 50, 100}, 0, 0},
      {"none: 361", all(100, 50), 361, 1},
      {"none: negative", all(100, 50), -1, 1},
  };
  for (const Case &k : cases) {
    int32_t corners[4][2];
    for (int n = 0; n < 4; ++n) {
      corners[n][0] = k.corners[2 * n];
      corners[n][1] = k.corners[2 * n + 1];
    }
    EXPECT_EQ(UD_angle_outside_window(k.angle, c, c, corners), k.want) << k.what;
  }
}

// A band picture of radius R whose luma is its column (mod 200) + 20.
struct Scene {
  int32_t R = 100;
  int32_t width = 256;
  std::vector<uint8_t> y, chroma;
  std::vector<uint8_t> outY, outChroma;
  int32_t outW = 600, outH = 600;
  std::vector<uint8_t> coverage;
  UD_IMAGE_S source{};

  Scene() {
    y.resize(static_cast<size_t>(width) * 2 * R);
    for (int i = 0; i < 2 * R; ++i)
      for (int j = 0; j < width; ++j)
        y[static_cast<size_t>(i) * width + j] = static_cast<uint8_t>(20 + j % 200);
    chroma.assign(static_cast<size_t>(width / 2) * R * 2, 100);
    outY.assign(static_cast<size_t>(outW) * outH, 0);
    outChroma.assign(static_cast<size_t>(outW / 2) * (outH / 2) * 2, 128);
    coverage.assign(UD_coverage_bytes(R), 0);
    source = UD_IMAGE_S{static_cast<uint16_t>(width),
                        static_cast<uint16_t>(2 * R),
                        static_cast<uint16_t>(width),
                        static_cast<uint16_t>(2 * R),
                        y.data(),
                        chroma.data()};
  }
  UD_IMAGE_S pane(int32_t x0, int32_t y0, int32_t w, int32_t h) {
    return UD_IMAGE_S{static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h),
                      static_cast<uint16_t>(outW),
                      static_cast<uint16_t>(outH),
                      outY.data() + static_cast<size_t>(y0) * outW + x0,
                      outChroma.data() + static_cast<size_t>(y0 / 2) * (outW / 2) + x0 / 2};
  }
  uint8_t at(int32_t x, int32_t y) const { return outY[static_cast<size_t>(y) * outW + x]; }
  UD_FILL_WINDOW_S window(int32_t id) {
    UD_FILL_WINDOW_S w{};
    w.coverage = coverage.data();
    w.radius = static_cast<uint16_t>(R);
    w.windowId = id;
    w.voiceAngle = 361;
    return w;
  }
  UD_FILL_MAP_S map(const std::vector<int16_t> &mx, const std::vector<int16_t> &my) {
    return UD_FILL_MAP_S{mx.data(), my.data(), 128, static_cast<uint16_t>(R), 0, 0, 0};
  }
};

TEST(UdFill, WindowBandsCoverEveryRow) {
  for (int32_t rows : {290, 3}) {
    Scene s;
    const int32_t W = 16;
    std::vector<int16_t> mx(static_cast<size_t>(W) * rows, 5), my(mx.size(), 0);
    UD_IMAGE_S p = s.pane(0, 0, W, rows);
    UD_FILL_MAP_S m = s.map(mx, my);
    UD_FILL_WINDOW_S w = s.window(0);
    std::vector<int16_t> ox(4 * (W + rows)), oy(ox.size());
    UD_OUTLINE_S o{0, ox.data(), oy.data(), static_cast<int32_t>(ox.size())};
    UD_fill_window(&s.source, &p, &m, 0, &w, &o);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < W; ++j) ASSERT_EQ(s.at(j, i), 20 + 133) << rows << " " << j << "," << i;
    EXPECT_EQ(o.count, 2 * W + 2 * rows);
    EXPECT_EQ(ox[0], 5);
    EXPECT_EQ(w.markX, s.R + 5);
    EXPECT_EQ(w.markY, s.R);
    EXPECT_NE(s.coverage[(s.R / 4) * (s.R / 2) + (s.R + 5) / 4], 0);
  }
}

TEST(UdFill, WindowSamplesOutsideTheBandAreClamped) {
  Scene s;
  const int32_t W = 8, H = 4;
  // Entries from a damaged table: far right and far below, far left.
  std::vector<int16_t> mx(static_cast<size_t>(W) * H, 5000), my(mx.size(), -5000);
  for (int j = 0; j < W; ++j) mx[static_cast<size_t>(2) * W + j] = -5000;
  UD_IMAGE_S p = s.pane(0, 0, W, H);
  UD_FILL_MAP_S m = s.map(mx, my);
  UD_FILL_WINDOW_S w = s.window(0);
  std::vector<int16_t> ox(100), oy(100);
  UD_OUTLINE_S o{0, ox.data(), oy.data(), 100};
  UD_fill_window(&s.source, &p, &m, 0, &w, &o);
  EXPECT_EQ(s.at(0, 0), 20 + 255 % 200);  // last column
  EXPECT_EQ(s.at(0, 2), 20);              // first column
}

TEST(UdFill, TurnedWindowReadsItsTableBackwards) {
  Scene s;
  const int32_t W = 40, H = 20;
  std::vector<int16_t> mx(static_cast<size_t>(W) * H), my(mx.size(), 0);
  for (size_t n = 0; n < mx.size(); ++n) mx[n] = static_cast<int16_t>(n % 97 - 48);
  UD_IMAGE_S p = s.pane(0, 0, W, H);
  UD_FILL_MAP_S m = s.map(mx, my);
  UD_FILL_WINDOW_S w = s.window(0);
  std::vector<int16_t> ox(200), oy(200);
  UD_OUTLINE_S o{0, ox.data(), oy.data(), 200};
  UD_fill_window(&s.source, &p, &m, 1, &w, &o);
  EXPECT_EQ(s.at(0, 0), 20 + (128 + mx[W * H - 1]) % 200);
  EXPECT_EQ(s.at(W - 1, H - 1), 20 + (128 + mx[0]) % 200);
}

TEST(UdFill, WindowBorders) {
  struct Case {
    const char *what;
    int32_t selected;
    uint16_t voice;
    uint8_t corner;
  } cases[] = {
      {"nothing", 0, 361, 20 + 138},
      {"selected", 1, 361, 227},
      {"holds the sound", 0, 180, 76},
      {"selected and holds the sound", 1, 180, 76},
  };
  for (const Case &c : cases) {
    Scene s;
    const int32_t W = 32, H = 24;
    // Every pixel looks right of the centre: the window holds 180 degrees.
    std::vector<int16_t> mx(static_cast<size_t>(W) * H, 0), my(mx.size(), 0);
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) {
        mx[static_cast<size_t>(i) * W + j] = static_cast<int16_t>(10 + j);
        my[static_cast<size_t>(i) * W + j] = static_cast<int16_t>(H / 2 - i);
      }
    UD_IMAGE_S p = s.pane(0, 0, W, H);
    UD_FILL_MAP_S m = s.map(mx, my);
    UD_FILL_WINDOW_S w = s.window(2);
    w.selected = c.selected;
    w.voiceAngle = c.voice;
    std::vector<int16_t> ox(200), oy(200);
    UD_OUTLINE_S o{0, ox.data(), oy.data(), 200};
    UD_fill_window(&s.source, &p, &m, 0, &w, &o);
    EXPECT_EQ(s.at(0, 0), c.corner) << c.what;
    EXPECT_EQ(s.at(3, 12), c.corner == 20 + 138 ? 20 + 141 : c.corner) << c.what;
    EXPECT_EQ(s.at(4, 12), 20 + 142) << c.what;
  }
}

TEST(UdFill, OutlineListsStopAtTheirEnd) {
  Scene s;
  const int32_t W = 16, H = 16;
  std::vector<int16_t> mx(static_cast<size_t>(W) * H, 3), my(mx.size(), -4);
  UD_IMAGE_S p = s.pane(0, 0, W, H);
  UD_FILL_MAP_S m = s.map(mx, my);
  UD_FILL_WINDOW_S w = s.window(0);
  std::vector<int16_t> ox(10, 0), oy(10, 0);
  UD_OUTLINE_S o{0, ox.data(), oy.data(), 10};
  UD_fill_window(&s.source, &p, &m, 0, &w, &o);
  EXPECT_EQ(o.count, 10);
  EXPECT_EQ(ox[9], 3);
  EXPECT_EQ(oy[9], 4);  // stored with y downwards
}

TEST(UdFill, CirclePaneScalesToItsSide) {
  struct Case {
    const char *what;
    int32_t w, h, cut;
    int32_t x, y;
    bool black;
  } cases[] = {
      {"cut 0: black at the sides", 400, 300, 0, 10, 150, true},
      {"cut 0: centre shows the centre", 400, 300, 0, 200, 150, false},
      {"cut 1: the sides show", 400, 300, 1, 10, 150, false},
      {"tall pane: rows above are black", 200, 400, 0, 100, 40, true},
  };
  for (const Case &c : cases) {
    Scene s;
    UD_IMAGE_S p = s.pane(0, 0, c.w, c.h);
    UD_FILL_WINDOW_S w = s.window(8);
    UD_fill_circle(&s.source, &p, 128, s.R, s.R, c.cut, &w, nullptr);
    EXPECT_EQ(s.at(c.x, c.y) == 0, c.black) << c.what;
    if (!c.black && c.x == 200) {
      EXPECT_EQ(s.at(c.x, c.y), 20 + 128) << c.what;
    }
    if (c.cut == 1) {
      int lit = 0;
      for (int j = 0; j < c.w; ++j) lit += s.at(j, 0) != 0;
      EXPECT_GT(lit, 0) << c.what;
    }
  }
}

TEST(UdFill, CircleSamplesBeyondTheBandAreClamped) {
  Scene s;
  UD_IMAGE_S p = s.pane(0, 0, 400, 400);
  UD_FILL_WINDOW_S w = s.window(8);
  // A circle whose centre sits near the band's left edge with a radius that
  // reaches past both edges.
  UD_fill_circle(&s.source, &p, 10, s.R, 3 * s.R, 1, &w, nullptr);
  EXPECT_EQ(s.at(0, 200), 20);                // source column 0
  EXPECT_EQ(s.at(399, 200), 20 + 255 % 200);  // last column
}

TEST(UdFill, OutlinesOnTheCirclePane) {
  Scene s;
  UD_OVERLAY_S ov{};
  std::vector<uint16_t> thin(9), bold(9), colour(9), count(9);
  std::vector<int16_t> ox(UD_OUTLINE_POINTS), oy(UD_OUTLINE_POINTS);
  ov.outlineThin = thin.data();
  ov.outlineBold = bold.data();
  ov.outlineColour = colour.data();
  ov.outlineCount = count.data();
  ov.outlineX = ox.data();
  ov.outlineY = oy.data();
  // Window 0 is skipped but its points are consumed; window 1 draws a
  // point at the centre and one outside the circle.
  count[0] = 1;
  ox[0] = 0;
  oy[0] = 0;
  bold[1] = 1;
  colour[1] = 1;
  count[1] = 2;
  ox[1] = 0;
  oy[1] = 0;
  ox[2] = static_cast<int16_t>(s.R);
  oy[2] = 0;
  UD_IMAGE_S p = s.pane(0, 0, 200, 200);
  UD_FILL_WINDOW_S w = s.window(8);
  w.selected = 1;
  UD_fill_circle(&s.source, &p, 128, s.R, s.R, 0, &w, &ov);
  EXPECT_EQ(s.at(100, 100), 28);  // colour 1
  EXPECT_EQ(s.at(103, 103), 28);
  EXPECT_NE(s.at(198, 100 + 5), 28);
  EXPECT_EQ(s.at(3, 50), 255);  // white pane border, 4 samples wide
  EXPECT_NE(s.at(4, 50), 255);
}

TEST(UdFill, LargeDotsStayInsideThePane) {
  Scene s;
  UD_OVERLAY_S ov{};
  std::vector<uint16_t> thin(9), bold(9), colour(9), count(9);
  std::vector<int16_t> ox(UD_OUTLINE_POINTS), oy(UD_OUTLINE_POINTS);
  ov.outlineThin = thin.data();
  ov.outlineBold = bold.data();
  ov.outlineColour = colour.data();
  ov.outlineCount = count.data();
  ov.outlineX = ox.data();
  ov.outlineY = oy.data();
  bold[0] = 1;
  count[0] = 1;
  ox[0] = 1000;  // far right of the wall grid
  oy[0] = 1000;
  const int32_t n = static_cast<int32_t>(0.8 * s.R);
  std::vector<int16_t> gx(static_cast<size_t>(2 * s.R) * 2 * n, 0), gy(gx.size(), 0);
  UD_FILL_MAP_S m{gx.data(), gy.data(), 128, static_cast<uint16_t>(s.R), 2 * s.R, 2 * n, 2 * s.R};
  UD_IMAGE_S p = s.pane(0, 0, 100, 80);
  UD_FILL_WINDOW_S w = s.window(3);
  UD_fill_panorama(&s.source, &p, &m, 0, 3, 0, &w, &ov);
  EXPECT_EQ(s.at(99, 79), 76);
  EXPECT_EQ(s.at(96, 76), 76);
  EXPECT_EQ(s.at(100, 79), 0);  // outside the pane: untouched
  EXPECT_EQ(s.at(99, 80), 0);
}

TEST(UdFill, TurnedPanoramaReadsTheGridBackwards) {
  Scene s;
  const int cols = 50, rows = 10;
  std::vector<int16_t> gx(static_cast<size_t>(cols) * rows), gy(gx.size(), 0);
  for (size_t k = 0; k < gx.size(); ++k) gx[k] = static_cast<int16_t>(k % cols - 25);
  UD_FILL_MAP_S m{gx.data(), gy.data(), 128, static_cast<uint16_t>(s.R), cols, rows, cols};
  UD_IMAGE_S p = s.pane(0, 0, 100, 20);
  UD_FILL_WINDOW_S w = s.window(1);
  UD_fill_panorama(&s.source, &p, &m, 1, 2, 0, &w, nullptr);
  // Pixel (j, i) takes cell (((W-1-j) * cols) / W, ((H-1-i) * rows) / H).
  EXPECT_EQ(s.at(0, 0), 20 + 128 + (99 * cols / 100) - 25);
  EXPECT_EQ(s.at(99, 19), 20 + 128 - 25);
}

struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};

// A caller whose user holds the pointer on view 1's mark.
UD_QUERY_S held_on_mark_1(UD_QUERY_S *, void *) { return UD_QUERY_S{1, UD_NONE, WND_PTZ, 0, 0}; }

TEST(UdFill, DispatcherSelectsAndMarks) {
  ISF_UD_INIT_PARAM_S ip = udtest::init_param(1024, 768, 300);
  ISF_UD_PARAM_S *raw = nullptr;
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &raw), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> h(raw);
  udtest::Picture pic = udtest::blank_picture(1024, 768, 90);
  ISF_UD_OUTPUT_S out{};
  ISF_UD_FRAME_S f = udtest::frame_of(pic, MODE_FISH_3PTZ);
  ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
  h->queryCallback = held_on_mark_1;
  f = udtest::frame_of(pic, MODE_FISH_3PTZ);
  f.pointX = f.pointY = 0;
  ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
  EXPECT_EQ(out.windows[1].y[0], 28);  // window 1's own colour
  EXPECT_EQ(out.windows[0].y[0], 90);
  EXPECT_EQ(h->overlay->outlineBold[1], 1);
  EXPECT_GT(h->overlay->outlineCount[0], 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_GE(h->markPoint[k][0], 0);
    EXPECT_LE(h->markPoint[k][0], 600);
  }
  f = udtest::frame_of(pic, MODE_FISH_8PTZ);
  ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
  EXPECT_EQ(h->overlay->boxMode, 1);
  EXPECT_EQ(h->overlay->markPoint[3][0], h->markPoint[3][0]);
}

// The answer the pointer step gets, per frame of a sequence.
UD_QUERY_S g_answer{UD_NONE, UD_NONE, 0, 0, 0};
UD_QUERY_S answer_of_step(UD_QUERY_S *, void *) { return g_answer; }

// A picture whose every pixel differs from its neighbours and from the same
// pixel of the other steps, so that a sample from a stale place shows.
udtest::Picture step_picture(int step) {
  udtest::Picture p = udtest::blank_picture(1024, 768);
  for (size_t k = 0; k < p.y.size(); ++k)
    p.y[k] = static_cast<uint8_t>((k % 1024) * 7 + (k / 1024) * 3 + step * 11);
  for (size_t k = 0; k < p.chroma.size(); ++k)
    p.chroma[k] = static_cast<uint8_t>(k * 5 + (k / 512) * 13 + step * 17);
  return p;
}

// A plan replays what sampling the pane directly gives, whether its offsets
// are kept in the order the replay reads them (blocks of columns down chunks
// of rows), split into a part per row and per column, or by rows, for panes
// whose rows run across the source, down it, or neither, scaled pictures,
// panes sampled in spans, with partial blocks and chunks, odd sizes and a
// pane stride wider than the pane.
TEST(UdFill, PlanReplaysTheSameInReadingOrderAsByRows) {
  struct Case {
    const char *name;
    int32_t width, height;
    // 0: rows across the source, 1: down it, 2: scattered, 3: a scaled
    // picture (offsets split into rows and columns), 4: scattered in a
    // diamond of spans, 5: a scaled picture in a diamond (as the circle pane),
    // 6: a picture scaled down more than four times, in a diamond
    int pattern;
    int32_t block;
    bool tiled, separable;
  };
  const Case cases[] = {
      {"across", 301, 71, 0, 128, true, false},
      {"across, one block", 120, 40, 0, 128, false, false},
      {"down", 300, 70, 1, 16, true, false},
      {"down, odd", 97, 33, 1, 16, true, false},
      {"scattered", 255, 65, 2, 32, true, false},
      {"scattered, one row", 40, 1, 2, 32, false, true},
      {"scaled", 301, 71, 3, 128, false, true},
      {"scattered in spans", 201, 99, 4, 32, false, false},
      {"scaled in spans", 201, 99, 5, 32, false, true},
      {"scaled down more, in spans", 181, 99, 6, 32, false, true},
  };
  // Where the processor picks bytes out of vector registers, a separable
  // plan's rows are read through column windows; a scaled picture's are 32
  // columns, or 16 where 32 span more than 128 bytes.
  const bool picks = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  udtest::Picture pic = step_picture(3);
  UD_IMAGE_S source{};
  source.width = static_cast<uint16_t>(pic.width);
  source.height = static_cast<uint16_t>(pic.height);
  source.stride = static_cast<uint16_t>(pic.stride);
  source.planeHeight = static_cast<uint16_t>(pic.height);
  source.y = pic.y.data();
  source.chroma = pic.chroma.data();
  const UD_SOURCE_PLANES_S src = UD_source_planes(&source);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t stride = c.width + 11 + (c.width & 1);
    const int32_t H = c.height + (c.height & 1);
    auto pane_of = [&](std::vector<uint8_t> &out) {
      UD_IMAGE_S pane{};
      pane.width = static_cast<uint16_t>(c.width);
      pane.height = static_cast<uint16_t>(c.height);
      pane.stride = static_cast<uint16_t>(stride);
      pane.planeHeight = static_cast<uint16_t>(H);
      pane.y = out.data();
      pane.chroma = out.data() + static_cast<size_t>(stride) * H;
      return pane;
    };
    std::vector<uint8_t> direct(static_cast<size_t>(stride) * H * 3 / 2, 7);
    std::vector<uint8_t> a = direct, b = direct;
    const UD_IMAGE_S directPane = pane_of(direct);
    const UD_PANE_PLANES_S directPlanes = UD_pane_planes(&directPane);
    UD_SAMPLE_PLAN_S plan;
    ASSERT_TRUE(plan.prepare(c.width, c.height));
    const bool diamond = c.pattern >= 4;
    if (diamond) plan.spans.resize(2 * static_cast<size_t>(c.height));
    for (int32_t i = 0; i < c.height; ++i) {
      int32_t lo = 0, hi = c.width;
      if (diamond) {
        // Empty first and last rows, the widest in the middle.
        const int32_t half = std::max(0, c.height / 2 - std::abs(i - c.height / 2) - 1);
        lo = std::max(0, c.width / 2 - 2 * half);
        hi = std::min(c.width, c.width / 2 + 2 * half);
        plan.spans[2 * static_cast<size_t>(i)] = lo;
        plan.spans[2 * static_cast<size_t>(i) + 1] = hi;
        for (int32_t j = 0; j < c.width; ++j)
          if (j < lo || j >= hi) {
            directPlanes.y[static_cast<size_t>(i) * stride + j] = 0;
            if (((i | j) & 1) == 0) {
              directPlanes.u[static_cast<size_t>(i / 2) * (stride / 2) + j / 2] = 128;
              directPlanes.v[static_cast<size_t>(i / 2) * (stride / 2) + j / 2] = 128;
            }
          }
      }
      for (int32_t j = lo; j < hi; ++j) {
        int32_t sx = 0, sy = 0;
        if (c.pattern == 3 || c.pattern == 5) {
          sx = 5 * j / 3 - 4;  // the first columns and rows are clamped
          sy = 7 * i / 4 - 3;
        } else if (c.pattern == 6) {
          sx = 11 * j / 2 - 4;
          sy = 7 * i / 4 - 3;
        } else if (c.pattern == 0) {
          sx = 3 * j / 2 - 5;  // the first columns are clamped
          sy = i + 20 + i * j / 2000;
        } else if (c.pattern == 1) {
          sx = i + 30 + i * j / 3000;
          sy = j * 2 + 1;
        } else {
          sx = (i * 7919 + j * 104729) % 1100 - 20;
          sy = (i * 31 + j * 577) % 800 - 10;
        }
        UD_plan_record(&plan, src, sx, sy, j, i);
        UD_sample(src, directPlanes, sx, sy, j, i);
      }
    }
    UD_SAMPLE_PLAN_S byRows = plan;
    plan.finish(source.stride);
    plan.ready = true;
    EXPECT_EQ(plan.blockColumns, c.block);
    EXPECT_EQ(plan.tiled, c.tiled);
    EXPECT_EQ(plan.separable, c.separable);
    const bool scaled = c.pattern == 3 || c.pattern == 5 || c.pattern == 6;
    EXPECT_EQ(!plan.lumaWindows.fits.empty(), picks && c.separable);
    EXPECT_EQ(!plan.chromaWindows.fits.empty(), picks && c.separable);
    if (picks && scaled) {
      EXPECT_EQ(plan.lumaWindows.columns, c.pattern == 6 ? 16 : 32);
    }
    byRows.blockColumns = plan.blockColumns;
    byRows.ready = true;
    for (const UD_SAMPLE_PLAN_S *p : {&plan, &byRows}) {
      std::vector<uint8_t> &out = p == &plan ? a : b;
      const UD_IMAGE_S pane = pane_of(out);
      UD_run_plan(p, &source, &pane, [] {});
    }
    EXPECT_EQ(a, direct);
    EXPECT_EQ(b, direct);
  }
}

// A plan whose samples gather in few 64-byte windows of the source is
// replayed through byte picks where the processor has them: tiles of the
// pane read out of pairs of windows. It replays what sampling the pane
// directly gives, for views turned against the source (as PTZ views are),
// magnified or not, with partial tiles and chunks, odd sizes, a pane stride
// wider than the pane, and samples clamped onto the planes' last bytes (the
// windows there are moved back inside the planes). A pane whose rows run
// down the source is picked even where 16-bit steps would fit it; one whose
// rows run across it keeps 16-bit steps where they fit; samples too
// scattered keep their offsets. Where the processor shuffles bytes in
// 16-byte lanes but has no picks, any view whose samples gather in 16-byte
// windows at all is shuffled instead, whether it would keep 16-bit steps
// (across the source) or 32-bit offsets (turned against the source, or
// across it with runs too long for 16-bit steps): tiles whose halves read up
// to 15 windows each (a minified view's), and a scattered patch read sample
// by sample. Only a
// view too sparse for the windows (minified along the source's rows, a
// sample every ten pixels) keeps its steps, and one too scattered its offsets.
TEST(UdFill, PickedPlanReplaysWhatDirectSamplingGives) {
  struct Case {
    const char *name;
    int32_t sourceWidth, width, height;
    double degrees, scale;  // the view's turn and source pixels a pane pixel
    double x, y;            // where the pane's centre samples
    bool scattered;
    bool patch;            // a scattered patch at the top left
    bool picked;           // where the processor has byte picks
    bool shuffled;         // where it shuffles bytes but has no picks
    bool narrowOtherwise;  // kept in 16-bit steps where the plan is neither
  };
  const Case cases[] = {
      {"down the source, at the planes' end", 1000, 97, 45, 100, 0.7, 980, 290, false, false, true,
       true, true},
      {"down a wide source", 4000, 203, 99, 80, 1.0, 2000, 150, false, false, true, true, true},
      {"down the source, magnified, at the planes' start", 1000, 130, 50, 95, 0.4, 10, 8, false,
       false, true, true, true},
      {"across the source", 1000, 301, 77, 30, 0.5, 500, 150, false, false, false, true, true},
      {"along a wide source's rows, too sparse for the windows", 4000, 301, 30, 0.3, 10.0, 2000,
       150, false, false, false, false, true},
      {"across a wide source", 4000, 301, 77, 10, 1.0, 2000, 150, false, false, true, true, false},
      {"turned on a wider source, magnified", 8000, 203, 99, 45, 0.4, 4000, 150, false, false, true,
       true, false},
      {"turned on a wider source, minified", 8000, 150, 70, 20, 2.0, 4000, 150, false, false, true,
       true, false},
      {"turned on a wider source, a patch scattered", 8000, 203, 99, 45, 0.4, 4000, 150, false,
       true, true, true, false},
      {"scattered", 4000, 120, 40, 0, 1.0, 0, 0, true, false, false, false, false},
  };

  const bool picks = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  const bool shuffles = !picks && __builtin_cpu_supports("avx2");
  // Shuffled tiles whose halves read 9 to 15 windows (lane bytes past 127),
  // and scattered ones.
  int manyWindows = 0, scatteredTiles = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    udtest::Picture pic = udtest::blank_picture(static_cast<uint32_t>(c.sourceWidth), 300);
    for (size_t k = 0; k < pic.y.size(); ++k) pic.y[k] = static_cast<uint8_t>(k * 7 + k / 999);
    for (size_t k = 0; k < pic.chroma.size(); ++k)
      pic.chroma[k] = static_cast<uint8_t>(k * 5 + k / 377);
    UD_IMAGE_S source{};
    source.width = static_cast<uint16_t>(pic.width);
    source.height = static_cast<uint16_t>(pic.height);
    source.stride = static_cast<uint16_t>(pic.stride);
    source.planeHeight = static_cast<uint16_t>(pic.height);
    source.y = pic.y.data();
    source.chroma = pic.chroma.data();
    const UD_SOURCE_PLANES_S src = UD_source_planes(&source);
    const int32_t stride = c.width + 13 + (c.width & 1);
    const int32_t H = c.height + (c.height & 1);
    std::vector<uint8_t> direct(static_cast<size_t>(stride) * H * 3 / 2, 7), replayed = direct;
    auto pane_of = [&](std::vector<uint8_t> &out) {
      UD_IMAGE_S pane{};
      pane.width = static_cast<uint16_t>(c.width);
      pane.height = static_cast<uint16_t>(c.height);
      pane.stride = static_cast<uint16_t>(stride);
      pane.planeHeight = static_cast<uint16_t>(H);
      pane.y = out.data();
      pane.chroma = out.data() + static_cast<size_t>(stride) * H;
      return pane;
    };
    const UD_IMAGE_S directPane = pane_of(direct);
    const UD_PANE_PLANES_S directPlanes = UD_pane_planes(&directPane);
    UD_SAMPLE_PLAN_S plan;
    ASSERT_TRUE(plan.prepare(c.width, c.height));
    const double a = c.degrees * 3.14159265358979 / 180;
    for (int32_t i = 0; i < c.height; ++i)
      for (int32_t j = 0; j < c.width; ++j) {
        const double u = (j - c.width / 2) * c.scale, v = (i - c.height / 2) * c.scale;
        int32_t sx = static_cast<int32_t>(std::lround(c.x + std::cos(a) * u - std::sin(a) * v));
        int32_t sy = static_cast<int32_t>(std::lround(c.y + std::sin(a) * u + std::cos(a) * v));
        if (c.scattered || (c.patch && i < 12 && j < 40)) {
          sx = (i * 7919 + j * 104729) % (c.sourceWidth + 40) - 20;
          sy = (i * 31 + j * 577) % 340 - 20;
        }
        UD_plan_record(&plan, src, sx, sy, j, i);
        UD_sample(src, directPlanes, sx, sy, j, i);
      }
    plan.finish(source.stride);
    plan.ready = true;
    EXPECT_TRUE(plan.tiled);
    EXPECT_EQ(plan.picked, picks && c.picked);
    EXPECT_EQ(plan.shuffled, shuffles && c.shuffled);
    for (const auto *s : {&plan.lumaShuffles, &plan.chromaShuffles})
      for (size_t t = 0; t + 1 < s->first.size(); ++t) {
        const uint32_t entries = s->first[t + 1] - s->first[t];  // two a step, or one a lane
        manyWindows += entries > 16 && entries <= 30;
        scatteredTiles += entries == 32;
      }
    EXPECT_EQ(plan.narrow, !plan.picked && !plan.shuffled && c.narrowOtherwise);
    const UD_IMAGE_S pane = pane_of(replayed);
    UD_run_plan(&plan, &source, &pane, [] {});
    EXPECT_EQ(replayed, direct);
  }
  if (shuffles) {
    EXPECT_GT(manyWindows, 0);
    EXPECT_GT(scatteredTiles, 0);
  }
}

// Frames of a steady view are sampled through the places kept from its first
// frame: through view changes (PTZ steps, panorama turns, modes, install
// kinds) every output, coverage map, mark and outline equals that of a
// handle that samples every frame afresh from its tables.
TEST(UdFill, KeptSamplePlacesMatchFreshSamplingThroughViewChanges) {
  struct Step {
    uint32_t mode, install;
    int32_t command, speed, hitWindow;
  };
  const Step steps[] = {
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0x302, 5, 1},  // pan window 1
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, 1},
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0x102, 3, 2},  // zoom window 2
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_2X180, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_2X180, INSTALL_CEILING, 0x302, 5, 0},  // turn the halves
      {MODE_FISH_2X180, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_360_1PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_360_1PTZ, INSTALL_CEILING, 0x302, 5, 1},  // turn the panorama
      {MODE_FISH_360_1PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_360_1PTZ, INSTALL_CEILING, 0x302, 5, 0},  // pan the view
      {MODE_FISH_360_1PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_360_6PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_360_6PTZ, INSTALL_CEILING, 0x302, 5, 6},
      {MODE_FISH_360_6PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_8PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_8PTZ, INSTALL_CEILING, 0, 0, 3},
      {MODE_FISH_3PTZ, INSTALL_DESK, 0, 0, UD_NONE},
      {MODE_FISH_3PTZ, INSTALL_DESK, 0x302, 5, 0},
      {MODE_FISH_3PTZ, INSTALL_DESK, 0, 0, UD_NONE},
      {MODE_FISH_360_1PTZ, INSTALL_DESK, 0, 0, UD_NONE},
      {MODE_FISH_360_1PTZ, INSTALL_DESK, 0, 0, UD_NONE},
      {MODE_WALL_PANORAMA, INSTALL_WALL, 0, 0, UD_NONE},
      {MODE_WALL_PANORAMA, INSTALL_WALL, 0, 0, UD_NONE},
      {MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL, 0x302, 5, 0},
      {MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL, 0, 0, UD_NONE},
      {MODE_WALL_PANORAMA_8PTZ, INSTALL_WALL, 0, 0, UD_NONE},
      {MODE_WALL_PANORAMA_8PTZ, INSTALL_WALL, 0, 0, 2},
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
      {MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE},
  };
  ISF_UD_INIT_PARAM_S ip = udtest::init_param(1024, 768, 300);
  ip.queryCallback = answer_of_step;
  ISF_UD_PARAM_S *rawKept = nullptr, *rawFresh = nullptr;
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &rawKept), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> kept(rawKept);
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &rawFresh), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> fresh(rawFresh);
  int replays = 0;
  for (int n = 0; n < static_cast<int>(std::size(steps)); ++n) {
    const Step &st = steps[n];
    g_answer = UD_QUERY_S{UD_NONE, st.hitWindow, 0, 0, 0};
    udtest::Picture pic = step_picture(n);
    auto run = [&](ISF_UD_PARAM_S *h, ISF_UD_OUTPUT_S *out) {
      ISF_UD_FRAME_S f = udtest::frame_of(pic, st.mode, st.install);
      f.ptzCommand = UD_PTZ_COMMAND_S{0, st.command, st.speed, st.speed};
      f.pointX = f.pointY = 5000;
      ASSERT_EQ(ISF_Undistort_InterfaceWork(h, &f, out), 0);
    };
    ISF_UD_OUTPUT_S a{}, b{};
    const bool planned = kept->viewCache != nullptr && kept->viewCache->valid;
    const uint32_t generation = kept->tableGeneration;
    run(kept.get(), &a);
    if (planned && kept->viewCache->valid && kept->tableGeneration == generation &&
        kept->viewCache->mode == st.mode)
      ++replays;
    UD_free_view_cache(fresh.get());
    run(fresh.get(), &b);
    SCOPED_TRACE("step " + std::to_string(n) + " mode " + std::to_string(st.mode));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const size_t luma = static_cast<size_t>(a.width) * a.height;
    EXPECT_EQ(0, std::memcmp(a.y, b.y, luma));
    EXPECT_EQ(0, std::memcmp(a.chroma, b.chroma, luma / 2));
    EXPECT_EQ(0, std::memcmp(kept->coverage, fresh->coverage, UD_coverage_bytes(300)));
    EXPECT_EQ(0, std::memcmp(kept->markPoint, fresh->markPoint, sizeof kept->markPoint));
    EXPECT_EQ(0, std::memcmp(kept->overlay->outlineCount, fresh->overlay->outlineCount,
                             9 * sizeof(uint16_t)));
    EXPECT_EQ(0, std::memcmp(kept->overlay->outlineX, fresh->overlay->outlineX,
                             UD_OUTLINE_POINTS * sizeof(int16_t)));
  }
  EXPECT_GE(replays, 10);  // the steady frames did replay
}

// The plans are built again exactly when the view moves (a PTZ step, a
// panorama turn, another mode or install kind), and a steady view replays
// them, whatever the picture.
TEST(UdFill, PlansAreRebuiltWhenTheViewMovesAndOnlyThen) {
  struct Step {
    const char *what;
    uint32_t mode, install;
    int32_t command, speed, hitWindow;
    bool rebuilt;
  };
  const Step steps[] = {
      {"first frame", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE, true},
      {"steady", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE, false},
      {"steady, pointer on window 1", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, 1, false},
      {"pan window 1", MODE_FISH_4PTZ, INSTALL_CEILING, 0x302, 5, 1, true},
      {"steady after the pan", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, 1, false},
      {"zoom window 2", MODE_FISH_4PTZ, INSTALL_CEILING, 0x102, 3, 2, true},
      {"steady after the zoom", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE, false},
      {"another mode", MODE_FISH_8PTZ, INSTALL_CEILING, 0, 0, UD_NONE, true},
      {"steady in it", MODE_FISH_8PTZ, INSTALL_CEILING, 0, 0, UD_NONE, false},
      {"a panorama mode", MODE_FISH_360_1PTZ, INSTALL_CEILING, 0, 0, UD_NONE, true},
      {"turn the panorama", MODE_FISH_360_1PTZ, INSTALL_CEILING, 0x302, 5, 1, true},
      {"steady after the turn", MODE_FISH_360_1PTZ, INSTALL_CEILING, 0, 0, UD_NONE, false},
      {"another install kind", MODE_FISH_360_1PTZ, INSTALL_DESK, 0, 0, UD_NONE, true},
      {"steady on the desk", MODE_FISH_360_1PTZ, INSTALL_DESK, 0, 0, UD_NONE, false},
      {"wall panorama", MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL, 0, 0, UD_NONE, true},
      {"pan a wall window", MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL, 0x302, 5, 0, true},
      {"steady on the wall", MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL, 0, 0, UD_NONE, false},
      {"back to the first mode", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE, true},
      {"steady again", MODE_FISH_4PTZ, INSTALL_CEILING, 0, 0, UD_NONE, false},
  };
  ISF_UD_INIT_PARAM_S ip = udtest::init_param(1024, 768, 300);
  ip.queryCallback = answer_of_step;
  ISF_UD_PARAM_S *raw = nullptr;
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &raw), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> h(raw);
  for (int n = 0; n < static_cast<int>(std::size(steps)); ++n) {
    const Step &st = steps[n];
    SCOPED_TRACE(st.what);
    g_answer = UD_QUERY_S{UD_NONE, st.hitWindow, 0, 0, 0};
    udtest::Picture pic = step_picture(n);
    ISF_UD_FRAME_S f = udtest::frame_of(pic, st.mode, st.install);
    f.ptzCommand = UD_PTZ_COMMAND_S{0, st.command, st.speed, st.speed};
    f.pointX = f.pointY = 5000;
    const uint32_t before = h->viewCache != nullptr ? h->viewCache->builds : 0;
    ISF_UD_OUTPUT_S out{};
    ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
    ASSERT_NE(h->viewCache, nullptr);
    EXPECT_EQ(h->viewCache->builds - before, st.rebuilt ? 1u : 0u);
    EXPECT_TRUE(h->viewCache->valid);
  }
}

// Every mode's picture, on the frame that builds the plans and on the
// frames that replay them (the same picture, then another), is byte for byte
// what sampling each pixel straight from the tables gives (a handle whose
// plans are dropped before every frame): luma and both chroma planes.
TEST(UdFill, ReplayedPictureEqualsStraightSamplingInEveryMode) {
  struct Case {
    uint32_t mode, install;
  };
  const Case cases[] = {
      {MODE_FISH_2X180, INSTALL_CEILING},      {MODE_FISH_360_1PTZ, INSTALL_CEILING},
      {MODE_FISH_360_6PTZ, INSTALL_CEILING},   {MODE_FISH_3PTZ, INSTALL_CEILING},
      {MODE_FISH_4PTZ, INSTALL_CEILING},       {MODE_FISH_8PTZ, INSTALL_CEILING},
      {MODE_FISH_4PTZ, INSTALL_DESK},          {MODE_FISH_360_1PTZ, INSTALL_DESK},
      {MODE_WALL_PANORAMA, INSTALL_WALL},      {MODE_WALL_PANORAMA_3PTZ, INSTALL_WALL},
      {MODE_WALL_PANORAMA_4PTZ, INSTALL_WALL}, {MODE_WALL_PANORAMA_8PTZ, INSTALL_WALL},
  };
  ISF_UD_INIT_PARAM_S ip = udtest::init_param(1024, 768, 300);
  ISF_UD_PARAM_S *rawKept = nullptr, *rawStraight = nullptr;
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &rawKept), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> kept(rawKept);
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &rawStraight), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> straight(rawStraight);
  int narrow = 0, shuffled = 0;
  for (const Case &c : cases) {
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE("mode " + std::to_string(c.mode) + " install " + std::to_string(c.install) +
                   " frame " + std::to_string(frame));
      udtest::Picture pic = step_picture(frame == 2 ? 5 : 1);
      ISF_UD_FRAME_S fa = udtest::frame_of(pic, c.mode, c.install);
      ISF_UD_FRAME_S fb = fa;
      ISF_UD_OUTPUT_S a{}, b{};
      ASSERT_EQ(ISF_Undistort_InterfaceWork(kept.get(), &fa, &a), 0);
      UD_free_view_cache(straight.get());
      ASSERT_EQ(ISF_Undistort_InterfaceWork(straight.get(), &fb, &b), 0);
      ASSERT_GT(a.windowCount, 0u);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      const size_t luma = static_cast<size_t>(a.width) * a.height;
      EXPECT_EQ(0, std::memcmp(a.y, b.y, luma));
      EXPECT_EQ(0, std::memcmp(a.chroma, b.chroma, luma / 4));
      EXPECT_EQ(0, std::memcmp(a.chroma + luma / 4, b.chroma + luma / 4, luma / 4));
      if (frame == 2) {
        for (uint32_t p = 0; p < a.windowCount && p < 9; ++p) {
          const UD_SAMPLE_PLAN_S &plan = kept->viewCache->panes[p];
          narrow += plan.narrow;
          shuffled += plan.shuffled;
        }
      }
    }
  }
  EXPECT_GT(narrow, 0);  // replays through 16-bit steps were among them
  // and, where the processor shuffles bytes but has no picks, shuffled ones
  const bool picks = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  const bool shuffles = !picks && __builtin_cpu_supports("avx2");
  if (shuffles) {
    EXPECT_GT(shuffled, 0);
  }
}

// Bytes of a composed picture that no pane covers and that do not hold their
// cleared value (luma 0, chroma 128).
size_t uncleared_gap_bytes(const ISF_UD_OUTPUT_S &out, const uint8_t *y, const uint8_t *chroma) {
  const int32_t W = out.width, H = out.height, CW = W / 2, CH = H / 2;
  std::vector<uint8_t> pane(static_cast<size_t>(W) * H, 0);
  for (uint32_t k = 0; k < out.windowCount && k < 9; ++k) {
    const ISF_UD_WINDOW_S &w = out.windows[k];
    const size_t at = static_cast<size_t>(w.y - out.y);
    const int32_t row = static_cast<int32_t>(at / out.stride),
                  col = static_cast<int32_t>(at % out.stride);
    for (int32_t i = row; i < row + w.height; ++i)
      std::fill_n(pane.begin() + static_cast<size_t>(i) * W + col, w.width, 1);
  }
  size_t bad = 0;
  for (int32_t i = 0; i < H; ++i)
    for (int32_t j = 0; j < W; ++j)
      if (pane[static_cast<size_t>(i) * W + j] == 0 && y[static_cast<size_t>(i) * W + j] != 0)
        ++bad;
  for (int32_t i = 0; i < CH; ++i)
    for (int32_t j = 0; j < CW; ++j) {
      if (pane[static_cast<size_t>(2 * i) * W + 2 * j] != 0) continue;
      const size_t at = static_cast<size_t>(i) * CW + j;
      bad += chroma[at] != 128;
      bad += chroma[static_cast<size_t>(CW) * CH + at] != 128;
    }
  return bad;
}

// Whatever the output planes held before (another layout's picture, or
// planes the engine has not composed into, full of something else), a frame
// leaves every byte that no pane covers cleared, also when it replays a view
// whose gaps it left cleared in its own planes the frame before.
TEST(UdFill, GapsAreClearWhateverThePlanesHeld) {
  struct Step {
    const char *what;
    uint32_t mode, install;
    bool callerPlanes;  // composed again into planes of the caller's, full of 0x55
  };
  const Step steps[] = {
      {"first frame", MODE_FISH_4PTZ, INSTALL_CEILING, false},
      {"replayed", MODE_FISH_4PTZ, INSTALL_CEILING, false},
      {"into the caller's planes", MODE_FISH_4PTZ, INSTALL_CEILING, true},
      {"back in the engine's planes", MODE_FISH_4PTZ, INSTALL_CEILING, false},
      {"a layout without gaps", MODE_FISH_8PTZ, INSTALL_CEILING, false},
      {"back to the layout with gaps", MODE_FISH_4PTZ, INSTALL_CEILING, false},
      {"replayed again", MODE_FISH_4PTZ, INSTALL_CEILING, true},
      {"the same on a wall", MODE_WALL_PANORAMA_4PTZ, INSTALL_WALL, false},
      {"wall, replayed", MODE_WALL_PANORAMA_4PTZ, INSTALL_WALL, true},
      {"one wall pane over everything", MODE_WALL_PANORAMA, INSTALL_WALL, false},
      {"the wall layout with gaps again", MODE_WALL_PANORAMA_4PTZ, INSTALL_WALL, false},
      {"and replayed", MODE_WALL_PANORAMA_4PTZ, INSTALL_WALL, false},
  };
  ISF_UD_INIT_PARAM_S ip = udtest::init_param(1024, 768, 300);
  ISF_UD_PARAM_S *raw = nullptr;
  ASSERT_EQ(ISF_Undistort_InterfaceInit(&ip, &raw), 0);
  std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter> h(raw);
  udtest::Picture pic = step_picture(2);
  int gapped = 0;
  for (const Step &st : steps) {
    SCOPED_TRACE(st.what);
    ISF_UD_FRAME_S f = udtest::frame_of(pic, st.mode, st.install);
    ISF_UD_OUTPUT_S out{};
    ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
    const size_t luma = static_cast<size_t>(out.width) * out.height;
    EXPECT_EQ(uncleared_gap_bytes(out, out.y, out.chroma), 0u);
    long panes = 0;
    for (uint32_t k = 0; k < out.windowCount; ++k)
      panes += static_cast<long>(out.windows[k].width) * out.windows[k].height;
    gapped += static_cast<size_t>(panes) < luma;
    if (!st.callerPlanes) continue;
    // The frame as the work step hands it on (the band in place of the
    // picture), composed again into the caller's planes: the same picture.
    std::vector<uint8_t> y(luma, 0x55), chroma(luma / 2, 0x55);
    ISF_UD_OUTPUT_S mine = out;
    mine.y = y.data();
    mine.chroma = chroma.data();
    ASSERT_EQ(UD_fill_image(&f, &mine, h.get()), 0);
    EXPECT_EQ(uncleared_gap_bytes(out, y.data(), chroma.data()), 0u);
    EXPECT_EQ(0, std::memcmp(y.data(), out.y, luma));
    EXPECT_EQ(0, std::memcmp(chroma.data(), out.chroma, luma / 2));
  }
  EXPECT_GT(gapped, 0);  // the layouts with gaps were among them
}

}  // namespace
