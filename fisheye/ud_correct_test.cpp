// Output layouts of every display mode and the pointer step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

// Checks the window rectangles of the display modes and the pointer conversion against a real
// engine handle. Layout tests call UD_correct_work through layout() and compare bounds, plane
// offsets and kinds. Pointer tests go through PointerFixture, whose callback records the query
// before the handle stores the answer. Most tests share one handle that built1000() resets, so a
// handle pointer from an earlier call sees the reset too.
struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};
using Handle = std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter>;

Handle make(int32_t r, uint32_t side) {
  // The picture is square. A failed init is reported with EXPECT, because ASSERT cannot be used in
  // a function that returns a value.
  ISF_UD_INIT_PARAM_S p = udtest::init_param(side, side, r);
  ISF_UD_PARAM_S *h = nullptr;
  EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, &h), 0);
  return Handle(h);
}

// The radius 1000 engine on a 2048-pixel picture that most tests here lay
// out and point into. Building its tables takes most of such a test's time
// in a sanitized build, so the file builds it once and hands each test the
// handle as it was built: its fields and its coverage map, the only memory
// behind it that layouts, pointer queries or these tests write.
ISF_UD_PARAM_S *built1000() {
  static const Handle h = make(1000, 2048);
  // A shallow copy: restoring it puts back the same pointers, not the memory behind them, which is
  // why the coverage bytes are saved separately. It also drops the callback and the userParam
  // pointer to an earlier fixture's recorder.
  static const ISF_UD_PARAM_S fields = *h;
  static const std::vector<uint8_t> coverage(h->coverage,
                                             h->coverage + UD_coverage_bytes(fields.radius));
  *h = fields;
  std::copy(coverage.begin(), coverage.end(), h->coverage);
  return h.get();
}

ISF_UD_OUTPUT_S layout(ISF_UD_PARAM_S *h, uint32_t mode) {
  ISF_UD_OUTPUT_S out{};
  out.y = h->outY;
  out.chroma = h->outChroma;
  EXPECT_EQ(UD_correct_work(&out, mode, h->sizes), 0);
  return out;
}

TEST(UdCorrect, Mode4Rectangles) {
  ISF_UD_PARAM_S *const h = built1000();
  ISF_UD_OUTPUT_S out = layout(h, MODE_FISH_3PTZ);
  EXPECT_EQ(out.width, 1728);
  EXPECT_EQ(out.height, 1072);
  EXPECT_EQ(out.stride, 1728);
  ASSERT_EQ(out.windowCount, 4u);
  // Bounds in ten-thousandths, then the luma offset in bytes and the kind. The three PTZ windows
  // come first and the circle pane, though at the top left, is window 3.
  const struct {
    int16_t l, t, r, b;
    size_t y;
    int32_t kind;
  } want[] = {{5000, 0, 10000, 5000, 864, 0},
              {0, 5000, 5000, 10000, 536u * 1728, 0},
              {5000, 5000, 10000, 10000, 536u * 1728 + 864, 0},
              {0, 0, 5000, 5000, 0, 1}};
  for (int k = 0; k < 4; ++k) {
    const ISF_UD_WINDOW_S &w = out.windows[k];
    EXPECT_EQ(w.id, k);
    EXPECT_EQ(w.left, want[k].l);
    EXPECT_EQ(w.top, want[k].t);
    EXPECT_EQ(w.right, want[k].r);
    EXPECT_EQ(w.bottom, want[k].b);
    EXPECT_EQ(static_cast<size_t>(w.y - h->outY), want[k].y);
    EXPECT_EQ(w.kind, want[k].kind);
    EXPECT_EQ(w.width, 864);
    EXPECT_EQ(w.height, 536);
  }
}

TEST(UdCorrect, Mode1SecondPanoramaOffsets) {
  ISF_UD_PARAM_S *const h = built1000();
  ISF_UD_OUTPUT_S out = layout(h, MODE_FISH_2X180);
  EXPECT_EQ(out.width, 1728);
  EXPECT_EQ(out.height, 1072);
  EXPECT_EQ(out.windows[1].y - h->outY, 926208);
  EXPECT_EQ(out.windows[1].chroma - h->outChroma, 231552);
}

TEST(UdCorrect, EveryModeFitsAndCountsItsWindows) {
  const uint32_t counts[13] = {0, 2, 2, 7, 4, 0, 0, 5, 9, 1, 4, 5, 9};
  for (int32_t r : {1000, 1500}) {
    Handle h = make(r, static_cast<uint32_t>(2 * r));
    for (uint32_t mode = 1; mode <= 12; ++mode) {
      // Modes 5 and 6 have no layout, so their zero entries in counts are placeholders.
      if (mode == 5 || mode == 6) continue;
      ISF_UD_OUTPUT_S out = layout(h.get(), mode);
      EXPECT_EQ(out.windowCount, counts[mode]) << mode;
      EXPECT_LE(out.width, 2080) << mode;
      EXPECT_LE(out.height, 1296) << mode;
      for (uint32_t k = 0; k < out.windowCount; ++k) {
        const ISF_UD_WINDOW_S &w = out.windows[k];
        // The stride equals the picture width, so the pointer offset splits back into column and
        // row.
        const long col = (w.y - h->outY) % out.width, row = (w.y - h->outY) / out.width;
        EXPECT_LE(col + w.width, out.width) << mode << "/" << k;
        EXPECT_LE(row + w.height, out.height) << mode << "/" << k;
      }
    }
  }
  ISF_UD_PARAM_S *const h = built1000();
  ISF_UD_OUTPUT_S out = layout(h, MODE_FISH_8PTZ);
  // Thirds after truncation: 576 * 10000 / 1728 is 3333 and 1152 * 10000 / 1728 is 6666.
  const int16_t thirds[4] = {0, 3333, 6666, 10000};
  for (uint32_t k = 0; k < 9; ++k) {
    const ISF_UD_WINDOW_S &w = out.windows[k];
    EXPECT_EQ(w.width, 576);
    EXPECT_EQ(w.height, 360);
    EXPECT_NE(std::find(thirds, thirds + 4, w.left), thirds + 4);
    EXPECT_NE(std::find(thirds, thirds + 4, w.bottom), thirds + 4);
  }
  EXPECT_EQ(out.windows[8].kind, WND_CIRCLE);
  out = layout(h, MODE_WALL_PANORAMA_8PTZ);
  EXPECT_EQ(out.windows[8].kind, WND_WALL_PANORAMA);
  ISF_UD_OUTPUT_S none{};
  // The empty record has null planes, which is refused before any layout is computed.
  EXPECT_EQ(UD_correct_work(&none, 2, h->sizes), 3);
  EXPECT_EQ(UD_correct_work(nullptr, 2, h->sizes), 3);
}

TEST(UdCorrect, PointInRectIsStrict) {
  EXPECT_EQ(UD_point_in_rect(5, 5, 0, 0, 10, 10), 0);
  EXPECT_EQ(UD_point_in_rect(0, 5, 0, 0, 10, 10), 1);
  EXPECT_EQ(UD_point_in_rect(10, 5, 0, 0, 10, 10), 1);
  EXPECT_EQ(UD_point_in_rect(5, 0, 0, 0, 10, 10), 1);
  EXPECT_EQ(UD_point_in_rect(5, 10, 0, 0, 10, 10), 1);
}

struct Recorder {
  UD_QUERY_S seen{};
  int calls = 0;
};

// Returns the query unchanged, so the handle ends up with the values it would store without a
// callback.
UD_QUERY_S record(UD_QUERY_S *q, void *user) {
  auto *r = static_cast<Recorder *>(user);
  r->seen = *q;
  ++r->calls;
  return *q;
}

struct PointerFixture : testing::Test {
  ISF_UD_PARAM_S *const h = built1000();
  Recorder rec;
  ISF_UD_OUTPUT_S out{};
  void SetUp() override {
    h->queryCallback = record;
    h->userParam = &rec;
  }
  // Lays the mode out first because the query needs its window bounds, and sets curMode because
  // the query picks its formulas from it. A failing ASSERT here leaves only this helper, not the
  // test.
  void point(uint32_t mode, uint16_t x, uint16_t y, uint32_t install = INSTALL_CEILING) {
    out = layout(h, mode);
    h->curMode = static_cast<int32_t>(mode);
    ASSERT_EQ(UD_query_pointer(x, y, install, out.windowCount, out.windows, h), 0);
  }
};

TEST_F(PointerFixture, HitTestAndQuery) {
  point(MODE_FISH_3PTZ, 7500, 2500);
  EXPECT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.seen.hitWindow, 0);
  EXPECT_EQ(rec.seen.hitKind, WND_PTZ);
  EXPECT_EQ(rec.seen.markWindow, 10);
  point(MODE_FISH_3PTZ, 5000, 2500);  // on the edge between two windows
  // No window is hit, so the number is 10. The kind stays 0, the same value a PTZ window has, so
  // only the number tells the two apart.
  EXPECT_EQ(rec.seen.hitWindow, 10);
  EXPECT_EQ(rec.seen.hitKind, 0);
  point(MODE_FISH_3PTZ, 2500, 2500);
  EXPECT_EQ(rec.seen.hitKind, WND_CIRCLE);
  EXPECT_EQ(h->queryKind, static_cast<uint32_t>(WND_CIRCLE));
  EXPECT_EQ(h->queryWindow, 3u);
}

TEST_F(PointerFixture, CircleBranchFindsTheMarkUnderThePointer) {
  h->queryKind = WND_CIRCLE;
  // A nonzero start makes the reset to 0 in the circle branch visible.
  h->tilt = 0.7f;
  // View 1's mark sits at the circle centre and covers its block.
  std::memset(h->coverage, 0, UD_coverage_bytes(1000));
  h->markPoint[1][0] = 1000;
  h->markPoint[1][1] = 1000;
  // The byte of the block that holds (1000, 1000), with bit 1 set for view 1.
  h->coverage[(1000 >> 2) * (1000 >> 1) + (1000 >> 2)] = 0x2;
  point(MODE_FISH_3PTZ, 2500, 2500);  // the circle window's centre
  EXPECT_EQ(rec.seen.markWindow, 1);
  EXPECT_EQ(rec.seen.markDx, 0);
  EXPECT_EQ(rec.seen.markDy, 0);
  EXPECT_NEAR(h->markTheta, 0.0f, 1e-6);
  EXPECT_EQ(h->tilt, 0.0f);

  // Each query overwrites queryKind with the kind it hit, so it is set again before the next one.
  h->queryKind = WND_CIRCLE;
  point(MODE_FISH_3PTZ, 100, 100);  // far outside the circle's square
  EXPECT_EQ(rec.seen.markWindow, 10);
  const int32_t S5 = h->sizes->s[5], S6 = h->sizes->s[6];
  const int32_t dr = std::min(S5 / 2, S6 / 2);
  // Repeats the integer steps of the circle branch. With S5 = 864 and S6 = 536, x gives 17 - 432 =
  // -415, then -415 * 1000 / 268 + 1000 = -548, which is left of the circle's square.
  const int32_t sx = (100 * 2 * S5 / 10000 - S5 / 2) * 1000 / dr + 1000;
  const int32_t sy = (100 * 2 * S6 / 10000 - S6 / 2) * 1000 / dr + 1000;
  EXPECT_LT(sx, 0);
  EXPECT_EQ(rec.seen.markDx, -sx);
  EXPECT_EQ(rec.seen.markDy, -sy);
}

TEST_F(PointerFixture, PanoramaDragDirectionFollowsTheInstallation) {
  for (uint32_t install : {INSTALL_CEILING, INSTALL_DESK}) {
    h->queryKind = WND_PANORAMA;
    // Set on every pass because the query stores the new position. Moving from 4000 to 6000 is a
    // drag to the right in both installations.
    h->lastPointX = 4000;
    point(MODE_FISH_2X180, 6000, 3000, install);
    if (install == INSTALL_CEILING)
      EXPECT_LT(h->dragSpeed, 0.0f);
    else
      EXPECT_GT(h->dragSpeed, 0.0f);
    EXPECT_EQ(h->lastPointX, 6000);
  }
}

TEST_F(PointerFixture, StripRowsRunFromRimToCentre) {
  const int32_t S1 = h->sizes->s[1], S2 = h->sizes->s[2];
  // Rounded up so that the pointer falls on the strip's first rows and not in the PTZ window
  // above.
  const auto top = static_cast<uint16_t>((S1 * 10000 + (S1 + S2) - 1) / (S1 + S2));
  h->queryKind = WND_PANORAMA;
  point(MODE_FISH_360_1PTZ, 5000, top);
  EXPECT_NEAR(h->tilt, 3.14159265 / 2, 0.01);
  h->queryKind = WND_PANORAMA;
  point(MODE_FISH_360_1PTZ, 5000, 9999);
  EXPECT_LT(h->tilt, 0.15);
}

TEST_F(PointerFixture, OtherKindsLeaveTheAngles) {
  // Distinct nonzero values, so a branch that wrote any of these fields would show.
  h->queryKind = WND_PTZ;
  h->tilt = 0.3f;
  h->pan = 0.4f;
  h->dragSpeed = 0.5f;
  h->wallPan = 0.6f;
  h->wallTilt = 0.7f;
  point(MODE_FISH_360_1PTZ, 5000, 5000);
  EXPECT_EQ(h->tilt, 0.3f);
  EXPECT_EQ(h->pan, 0.4f);
  EXPECT_EQ(h->dragSpeed, 0.5f);
  EXPECT_EQ(h->wallPan, 0.6f);
  EXPECT_EQ(h->wallTilt, 0.7f);
}

TEST_F(PointerFixture, WallBranchPointsIntoTheGrid) {
  h->queryKind = WND_WALL_PANORAMA;
  // Half of 3 * 576 is 864, which is also the pane's centre column, so the offset is 0 and both
  // angles vanish.
  point(MODE_WALL_PANORAMA_8PTZ, 5000, 5000);  // the centre of the wall pane
  EXPECT_NEAR(h->wallPan, 0.0f, 0.01f);
  EXPECT_NEAR(h->wallTilt, 0.0f, 0.01f);
  EXPECT_EQ(rec.seen.hitKind, WND_WALL_PANORAMA);
}

}  // namespace
