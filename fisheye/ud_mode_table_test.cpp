// View steps from PTZ commands and pointer drags, table rebuilds and the
// turns of the shared 360 grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

// Lets unique_ptr release the handle through ISF_UDParamFree, so a test that leaves early on a
// failed ASSERT still frees it.
struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};
using Handle = std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter>;

// Makes a handle for a circle of radius r in a square picture 16 pixels wider than the circle: 816
// x 816 for the default 400. It checks with EXPECT because gtest's ASSERT macros work only in
// functions returning void. Mark and window both start unselected, so a test has to choose its
// target before it steps one.
Handle make(int32_t r = 400) {
  ISF_UD_INIT_PARAM_S p = udtest::init_param(2 * r + 16, 2 * r + 16, r);
  ISF_UD_PARAM_S *h = nullptr;
  EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, &h), 0);
  h->queryMark = UD_NONE;
  h->queryWindow = UD_NONE;
  return Handle(h);
}

// Runs one command through UD_ptz_step alone, so no table is built. The first argument, a, scales
// zoom and pan, and b scales tilt. The step may still update the handle's last pointer angles,
// which matters when calls follow one another.
UD_PTZ_STEP_S step_of(ISF_UD_PARAM_S *h, int32_t command, int32_t a, int32_t b, int isDesk) {
  UD_PTZ_COMMAND_S cmd{0, command, a, b};
  UD_PTZ_STEP_S s{0, 0, 0};
  EXPECT_EQ(UD_ptz_step(&cmd, h, isDesk, &s), 0);
  return s;
}

TEST(UdModeTable, CommandTable) {
  Handle h = make();
  // The table below is driven with a = 3 and b = 2, so a full tilt step is 0.03 and a full pan
  // step is 0.06. The products are formed in double and then narrowed.
  const float t = static_cast<float>(0.015 * 2), p = static_cast<float>(0.02 * 3);
  struct Case {
    int32_t command;
    float dTilt, dPan;
    int16_t dZoom;
  } cases[] = {
      {0x102, 0, 0, 3},  {0x104, 0, 0, -3},  {0x202, t, 0, 0}, {0x204, -t, 0, 0},
      {0x302, 0, -p, 0}, {0x304, 0, p, 0},   {0x402, t, p, 0}, {0x404, -t, p, 0},
      {0x502, t, -p, 0}, {0x504, -t, -p, 0}, {0x777, 0, 0, 0},
  };
  for (const Case &c : cases) {
    for (int desk = 0; desk < 2; ++desk) {
      const UD_PTZ_STEP_S s = step_of(h.get(), c.command, 3, 2, desk);
      // A desk mount reverses tilt and pan but leaves zoom alone. Where the table holds 0 the
      // product may be -0, which still compares equal.
      const float sign = desk ? -1.0f : 1.0f;
      EXPECT_FLOAT_EQ(s.dTilt, sign * c.dTilt) << std::hex << c.command;
      EXPECT_FLOAT_EQ(s.dPan, sign * c.dPan) << std::hex << c.command;
      EXPECT_EQ(s.dZoom, c.dZoom) << std::hex << c.command;
    }
  }
  // The odd codes give a zero step although both arguments are 5 and a mark is selected on the
  // circle.
  for (int32_t stop : {0x101, 0x103, 0x201, 0x203, 0x301, 0x303, 0x401, 0x403, 0x501, 0x503}) {
    h->queryMark = 1;
    h->queryKind = WND_CIRCLE;
    const UD_PTZ_STEP_S s = step_of(h.get(), stop, 5, 5, 0);
    EXPECT_EQ(s.dTilt, 0.0f);
    EXPECT_EQ(s.dPan, 0.0f);
    EXPECT_EQ(s.dZoom, 0);
  }
  UD_PTZ_STEP_S s{};
  UD_PTZ_COMMAND_S cmd{};
  EXPECT_EQ(UD_ptz_step(nullptr, h.get(), 0, &s), 3);
  EXPECT_EQ(UD_ptz_step(&cmd, h.get(), 0, nullptr), 3);
}

TEST(UdModeTable, PointerRules) {
  Handle h = make();
  // A mark dragged on the circle turns the view to the marked direction.
  h->queryMark = 2;
  h->queryKind = WND_CIRCLE;
  h->markTheta = 0.9f;
  h->windowTilt = 0.5f;
  h->markAzimuth = 1.0f;
  h->windowPan = 0.25f;
  // By the command table, 0x202 with b = 0 would not move at all. The selected mark decides
  // instead: tilt 0.9 - 0.5 = 0.4 and pan 1.0 - 0.25 = 0.75.
  UD_PTZ_STEP_S s = step_of(h.get(), 0x202, 1, 0, 0);
  EXPECT_FLOAT_EQ(s.dTilt, 0.4f);
  EXPECT_FLOAT_EQ(s.dPan, 0.75f);
  // With both arguments 0 the same mark gives no tilt, though its direction still differs from the
  // window's.
  s = step_of(h.get(), 0x202, 0, 0, 0);
  EXPECT_EQ(s.dTilt, 0.0f);
  // A mark dragged on the strip follows the pointer angles.
  h->queryKind = WND_PANORAMA;
  h->tilt = 0.6f;
  h->lastTilt = 0.5f;
  h->pan = 2.0f;
  h->lastPan = 1.5f;
  s = step_of(h.get(), 0x202, 1, 1, 0);
  EXPECT_FLOAT_EQ(s.dTilt, 0.1f);
  EXPECT_FLOAT_EQ(s.dPan, 0.5f);
  // The step stores the current angle as the last one, so the next drag measures only the movement
  // made since.
  EXPECT_EQ(h->lastTilt, 0.6f);
  // A drag without a mark turns by the drag speed.
  h->queryMark = UD_NONE;
  h->dragSpeed = -0.2f;
  h->lastTilt = 0.6f;
  s = step_of(h.get(), 0x302, 1, 1, 0);
  // The command table would give -0.02 for an argument of 1; the drag speed takes its place.
  EXPECT_FLOAT_EQ(s.dPan, -0.2f);
  // The wall pane uses its own angles.
  h->queryMark = 0;
  h->queryKind = WND_WALL_PANORAMA;
  h->wallPan = 0.3f;
  h->lastWallPan = 0.1f;
  s = step_of(h.get(), 0x302, 1, 1, 0);
  EXPECT_FLOAT_EQ(s.dPan, 0.2f);
  EXPECT_EQ(h->lastWallPan, 0.3f);
}

UD_PTZ_COMMAND_S command(int32_t code, int32_t a, int32_t b) {
  return UD_PTZ_COMMAND_S{0, code, a, b};
}

TEST(UdModeTable, PtzStepMovesZoomsAndClamps) {
  Handle h = make();
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 4), 0);  // first frame rebuilds
  EXPECT_EQ(h->curMode, 4);
  EXPECT_EQ(h->rebuild, 0);
  UD_PTZ_GROUP_S<3> &g = h->ptzSetup->mode4;
  // Samples in one window's table. The three windows lie one after another in winTableX, so window
  // 0 is the first cell of it.
  const size_t cell = static_cast<size_t>(h->sizes->s[5]) * h->sizes->s[6];
  std::vector<int16_t> before(h->ptzSetup->winTableX, h->ptzSetup->winTableX + 3 * cell);

  h->queryWindow = 1;
  // Groups are indexed by mount (0 ceiling, 1 desk), then by window. From 3, zooming in by 3 would
  // reach 6 and is held at 4; zooming out by 9 would then reach -5 and is held at 0.
  g.zoom[0][1] = 3;
  UD_PTZ_COMMAND_S zoomIn = command(0x102, 3, 0);
  ASSERT_EQ(UD_build_mode_table(&zoomIn, h.get(), 4), 0);
  EXPECT_EQ(g.zoom[0][1], 4);
  UD_PTZ_COMMAND_S zoomOut = command(0x104, 9, 0);
  ASSERT_EQ(UD_build_mode_table(&zoomOut, h.get(), 4), 0);
  EXPECT_EQ(g.zoom[0][1], 0);
  EXPECT_LE(g.tilt[0][1], g.tiltLimit[0]);  // zooming out pulled the tilt down

  // 200 steps of 0.015 ask for 3 rad, which is cut to the tilt limit of zoom 0. The 3.75 rad back
  // down then stops at 0.
  UD_PTZ_COMMAND_S up = command(0x202, 0, 200);
  ASSERT_EQ(UD_build_mode_table(&up, h.get(), 4), 0);
  EXPECT_FLOAT_EQ(g.tilt[0][1], g.tiltLimit[0]);
  UD_PTZ_COMMAND_S down = command(0x204, 0, 250);
  ASSERT_EQ(UD_build_mode_table(&down, h.get(), 4), 0);
  EXPECT_EQ(g.tilt[0][1], 0.0f);

  g.pan[0][1] = 0.0f;
  UD_PTZ_COMMAND_S left = command(0x302, 5, 0);  // -0.1 rad
  ASSERT_EQ(UD_build_mode_table(&left, h.get(), 4), 0);
  // Pan wraps where tilt clamps: 0 - 0.1 becomes 2 pi - 0.1, about 6.183185.
  EXPECT_NEAR(g.pan[0][1], 6.183185306, 1e-5);
  EXPECT_FLOAT_EQ(h->windowPan, g.pan[0][1]);

  // Window 0's table was never touched by the steps of window 1.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + cell, h->ptzSetup->winTableX));

  // A target beyond the mode's windows builds nothing.
  h->queryWindow = 3;
  const std::vector<int16_t> now(h->ptzSetup->winTableX, h->ptzSetup->winTableX + 3 * cell);
  ASSERT_EQ(UD_build_mode_table(&left, h.get(), 4), 0);
  EXPECT_TRUE(std::equal(now.begin(), now.end(), h->ptzSetup->winTableX));
  EXPECT_EQ(h->curMode, 4);

  EXPECT_EQ(UD_build_mode_table(nullptr, h.get(), 4), 3);
  EXPECT_EQ(UD_build_mode_table(&left, nullptr, 4), 3);
}

TEST(UdModeTable, DeskAndCeilingKeepTheirOwnViews) {
  Handle h = make();
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 7), 0);
  h->queryWindow = 0;
  UD_PTZ_COMMAND_S right = command(0x304, 5, 0);
  ASSERT_EQ(UD_build_mode_table(&right, h.get(), 7), 0);
  const float ceilingPan = h->ptzSetup->mode7.pan[0][0];
  EXPECT_NE(ceilingPan, h->ptzSetup->mode7.pan[1][0]);
  // Changing the mount alone is not relied on here; the rebuild flag is set by hand to make the
  // next call rebuild.
  h->lastInstallMode = INSTALL_DESK;
  h->rebuild = 1;
  ASSERT_EQ(UD_build_mode_table(&right, h.get(), 7), 0);  // a rebuild ignores the step
  EXPECT_EQ(h->ptzSetup->mode7.pan[0][0], ceilingPan);
  // The desk view stands at 7 pi / 4, with no trace of the 0.1 step sent along with the rebuild.
  EXPECT_FLOAT_EQ(h->ptzSetup->mode7.pan[1][0], static_cast<float>(7 * 3.141592653 / 4));
}

TEST(UdModeTable, WallStepStaysInsideItsLimits) {
  Handle h = make();
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 10), 0);
  h->queryWindow = 0;
  UD_PTZ_COMMAND_S right = command(0x304, 200, 0);
  // Each call asks for 0.02 * 200 = 4, so five of them push far past the limit, and the position
  // must land on it exactly.
  for (int k = 0; k < 5; ++k) ASSERT_EQ(UD_build_mode_table(&right, h.get(), 10), 0);
  UD_WALL_GROUP_S<3> &g = h->ptzSetup->mode10;
  EXPECT_EQ(g.hor[0], g.horLimit[g.zoom[0]]);
  UD_PTZ_COMMAND_S out = command(0x104, 2, 0);
  ASSERT_EQ(UD_build_mode_table(&out, h.get(), 10), 0);
  EXPECT_EQ(g.zoom[0], 0);
  // Limits depend on zoom, so a position valid at the old zoom must be brought inside those of
  // zoom 0 as well.
  EXPECT_LE(g.hor[0], g.horLimit[0]);
  EXPECT_LE(std::abs(g.ver[0]), std::abs(g.verLimit[0]));
}

TEST(UdModeTable, RotatePanoramaTurnsRowsLeft) {
  // For r = 40 the grid has 25 rows (80 / pi, truncated) of 160 columns. Each x entry holds its
  // own column number and each y entry the negative, so a misplaced sample shows at once.
  const int r = 40, rows = static_cast<int>(r * 2.0 / 3.141592653), L = 4 * r;
  std::vector<int16_t> mx(static_cast<size_t>(rows) * L), my(mx.size()), scratch(L);
  for (size_t k = 0; k < mx.size(); ++k) {
    mx[k] = static_cast<int16_t>(k % L);
    my[k] = static_cast<int16_t>(-static_cast<int>(k % L));
  }
  // A shift of -165 is one whole turn and 5 more to the right. Reduced to the row length it is a
  // left turn of 155, so column 0 ends up holding 155.
  ASSERT_EQ(UD_rotate_panorama(mx.data(), my.data(), r, -L - 5, scratch.data()), 0);
  for (int i = 0; i < rows; ++i)
    for (int k = 0; k < L; ++k) {
      ASSERT_EQ(mx[static_cast<size_t>(i) * L + k], (k + L - 5) % L);
      ASSERT_EQ(my[static_cast<size_t>(i) * L + k], -((k + L - 5) % L));
    }
  EXPECT_EQ(UD_rotate_panorama(nullptr, my.data(), r, 3, scratch.data()), 2);
}

TEST(UdModeTable, EachPanoramaModeKeepsItsOwnTurn) {
  Handle h = make();
  const int L = 1600;
  // The first row of the shared ceiling grid before any turn; a left turn by s must bring its
  // entry s to column 0.
  const std::vector<int16_t> grid0(h->ceilGrid->mapX, h->ceilGrid->mapX + L);
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 2), 0);
  // Turn mode 2's strip: a drag with nothing selected turns the grid.
  h->queryWindow = 1;
  UD_PTZ_COMMAND_S pan = command(0x304, 10, 0);  // +0.2 rad
  ASSERT_EQ(UD_build_mode_table(&pan, h.get(), 2), 0);
  // Repeats the float arithmetic and truncation expected of the code, since a rounded shift could
  // be one column off.
  const int32_t s =
      static_cast<int32_t>(static_cast<float>(0.02 * 10) * static_cast<float>(h->focal));
  EXPECT_EQ(h->panoShift[0], s);
  EXPECT_EQ(h->ceilGrid->mapX[0], grid0[s]);
  // Mode 1 shows its own (unturned) view; returning to 2 restores the turn.
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 1), 0);
  EXPECT_EQ(h->ceilGrid->mapX[0], grid0[0]);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 2), 0);
  EXPECT_EQ(h->ceilGrid->mapX[0], grid0[s]);
  // Pending shifts stay reduced to one row length, also after turns have been undone and restored.
  for (int k = 0; k < 6; ++k) {
    EXPECT_GE(h->ceilGrid->pendingShift[k], 0);
    EXPECT_LT(h->ceilGrid->pendingShift[k], L);
  }
  // Mode 3 turns through window 6 only.
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 3), 0);
  h->queryWindow = 6;
  ASSERT_EQ(UD_build_mode_table(&pan, h.get(), 3), 0);
  // Mode 3 starts from its own unturned view, so the same pan gives s and not 2 * s, despite mode
  // 2's turn having been on the grid just before.
  EXPECT_EQ(h->panoShift[2], s);
  EXPECT_EQ(h->ceilGrid->mapX[0], grid0[s]);
}

TEST(UdModeTable, AFailedTurnLeavesTheShiftsAligned) {
  Handle h = make();
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 2), 0);
  h->queryWindow = 1;
  // Kept so that the handle gets its buffer back before it is freed at the end of the test.
  int16_t *scratch = h->ceilGrid->rowScratch;
  h->ceilGrid->rowScratch = nullptr;  // the turn cannot be made
  const std::vector<int16_t> grid0(h->ceilGrid->mapX, h->ceilGrid->mapX + 1600);
  int32_t pending[6];
  std::memcpy(pending, h->ceilGrid->pendingShift, sizeof pending);
  UD_PTZ_COMMAND_S pan = command(0x304, 10, 0);
  // Keeps what the failing turn prints out of the test log. The text itself is dropped, but it
  // must be fetched to end the capture.
  testing::internal::CaptureStdout();
  ASSERT_EQ(UD_build_mode_table(&pan, h.get(), 2), 0);
  testing::internal::GetCapturedStdout();
  // The build reports success even so. Had the shift been counted without the grid moving, later
  // mode changes would turn the grid by the wrong amount.
  EXPECT_EQ(h->panoShift[0], 0);
  EXPECT_EQ(0, std::memcmp(pending, h->ceilGrid->pendingShift, sizeof pending));
  EXPECT_TRUE(std::equal(grid0.begin(), grid0.end(), h->ceilGrid->mapX));
  h->ceilGrid->rowScratch = scratch;
}

TEST(UdModeTable, EmptyModesChangeNothing) {
  Handle h = make();
  UD_PTZ_COMMAND_S none = command(0, 0, 0);
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 8), 0);
  // These mode numbers are accepted with 0 but leave mode 8 current, and a valid mode afterwards
  // still takes effect.
  for (uint32_t mode : {0u, 5u, 6u, 13u}) {
    ASSERT_EQ(UD_build_mode_table(&none, h.get(), mode), 0);
    EXPECT_EQ(h->curMode, 8);
  }
  ASSERT_EQ(UD_build_mode_table(&none, h.get(), 9), 0);
  EXPECT_EQ(h->curMode, 9);
}

}  // namespace
