// Creation, work and destruction of dewarp handles, and the set-up tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "fisheye/ud.h"
#include "fisheye/ud_test_support.h"

namespace {

struct HandleDeleter {
  void operator()(ISF_UD_PARAM_S *h) const { ISF_UDParamFree(h); }
};
using Handle = std::unique_ptr<ISF_UD_PARAM_S, HandleDeleter>;

Handle make(const ISF_UD_INIT_PARAM_S &p) {
  ISF_UD_PARAM_S *h = nullptr;
  EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, &h), 0);
  return Handle(h);
}

TEST(IsfUndistort, CreationRefusesBadGeometry) {
  struct Case {
    const char *what;
    uint32_t w, h, stride;
    int32_t r;
    uint16_t cx, cy;
    int want;
  } cases[] = {
      {"radius 1500", 3000, 3000, 3000, 1500, 5000, 5000, 0},
      {"radius 1501", 3100, 3100, 3100, 1501, 5000, 5000, 3},
      {"radius 0", 704, 576, 704, 0, 5000, 5000, 3},
      {"negative radius", 704, 576, 704, -5, 5000, 5000, 3},
      {"width 0", 0, 576, 704, 200, 5000, 5000, 3},
      {"width 65536", 65536, 576, 704, 200, 5000, 5000, 3},
      {"height 65536", 704, 65536, 704, 200, 5000, 5000, 3},
      {"stride 0", 704, 576, 0, 200, 5000, 5000, 3},
      {"centre right of the picture", 704, 576, 704, 200, 10000, 5000, 3},
      {"centre below the picture", 704, 576, 704, 200, 5000, 12000, 3},
      {"rows wider than the stride", 720, 576, 704, 200, 5000, 5000, 3},
      {"circle cut by the edge", 704, 576, 704, 400, 5000, 5000, 0},
  };
  for (const Case &c : cases) {
    ISF_UD_INIT_PARAM_S p = udtest::init_param(c.w, c.h, c.r, c.cx, c.cy);
    p.stride = c.stride;
    ISF_UD_PARAM_S *h = nullptr;
    EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, &h), c.want) << c.what;
    EXPECT_EQ(h == nullptr, c.want != 0) << c.what;
    if (h != nullptr) {
      EXPECT_EQ(ISF_Undistort_InterfaceDestroy(h), 0);
    }
  }
  ISF_UD_PARAM_S *h = nullptr;
  ISF_UD_INIT_PARAM_S p = udtest::init_param(704, 576, 200);
  EXPECT_EQ(ISF_Undistort_InterfaceInit(nullptr, &h), 3);
  EXPECT_EQ(ISF_Undistort_InterfaceInit(&p, nullptr), 3);
}

TEST(IsfUndistort, SetUpValuesAtRadius1000) {
  Handle h = make(udtest::init_param(2048, 2048, 1000));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->focal, 636u);
  EXPECT_EQ(h->panoWidth, 4000u);
  EXPECT_EQ(h->circleInside, 1u);
  EXPECT_EQ(h->centerX, 1024);
  EXPECT_EQ(h->centerY, 1024);
  const int16_t *S = h->sizes->s;
  const std::pair<int, int> want[] = {{0, 1728}, {1, 792},  {2, 280},   {4, 536},  {5, 864},
                                      {7, 648},  {8, 640},  {9, 536},   {10, 320}, {11, 208},
                                      {12, 576}, {13, 392}, {14, 1728}, {16, 576}, {17, 360},
                                      {19, 968}, {21, 1080}};
  for (auto [k, v] : want) EXPECT_EQ(S[k], v) << "S" << k;
  EXPECT_FLOAT_EQ(h->acosTable[0], static_cast<float>(3.14159265358979 / 2));
  EXPECT_FLOAT_EQ(h->acosTable[10000], 0.0f);
  EXPECT_FLOAT_EQ(h->acosTable[5000], static_cast<float>(std::acos(0.5)));
  // Direction planes: the view centre looks along the axis at every level.
  const size_t level = static_cast<size_t>(S[0]) * S[1];
  const float fb = static_cast<float>(1000 * 2 / 3.141592653);
  for (int z = 0; z < 5; ++z) {
    const size_t c = z * level + static_cast<size_t>(S[1] / 2) * S[0] + S[0] / 2;
    EXPECT_EQ(h->ptzSetup->dirX[c], 0);
    EXPECT_EQ(h->ptzSetup->dirY[c], 0);
    EXPECT_EQ(h->ptzSetup->dirZ[c], static_cast<int16_t>(std::trunc(10 * fb)));
  }
  // The 360 grid's first row is the rim, a quarter turn per 1000 columns.
  const int16_t *mx = h->ceilGrid->mapX;
  const int16_t *my = h->ceilGrid->mapY;
  EXPECT_EQ(mx[0], -999);
  EXPECT_EQ(my[0], 0);
  EXPECT_EQ(mx[1000], 0);
  EXPECT_EQ(my[1000], -999);
  EXPECT_EQ(mx[2000], 999);
  EXPECT_EQ(my[2000], 0);
  EXPECT_EQ(mx[3000], 0);
  EXPECT_EQ(my[3000], 999);
  EXPECT_EQ(h->ceilGrid->height, 636);
  EXPECT_EQ(h->wallGrid->width, 2000);
  EXPECT_EQ(h->wallGrid->height, 1600);
  // Starting views.
  const UD_PTZ_SETUP_S *p = h->ptzSetup;
  EXPECT_NEAR(p->mode4.pan[0][0], -3.14159265 / 2, 1e-6);
  EXPECT_NEAR(p->mode4.pan[0][1], 3.14159265 / 6, 1e-6);
  EXPECT_NEAR(p->mode4.pan[1][2], 5 * 3.14159265 / 6, 1e-6);
  EXPECT_NEAR(p->mode3.pan[0][0], 5 * 2 * 3.14159265 / 6, 1e-6);
  EXPECT_NEAR(p->mode3.pan[1][1], 2 * 3.14159265 / 6, 1e-6);
  EXPECT_EQ(p->mode2.tilt[0][0], 0.0f);
  EXPECT_EQ(p->mode8.zoom[1][7], 2);
  EXPECT_EQ(p->mode11.hor[0], static_cast<int16_t>(std::trunc(fb * 0.5)));
  EXPECT_EQ(p->mode11.ver[0], -static_cast<int16_t>(std::trunc(fb * 0.5)));
  for (int z = 1; z < 5; ++z) {
    EXPECT_GT(p->mode8.tiltLimit[z], p->mode8.tiltLimit[z - 1]);
    EXPECT_GE(p->mode12.horLimit[z], p->mode12.horLimit[z - 1]);
  }
  EXPECT_EQ(p->zoomMax, 4);
  EXPECT_EQ(p->zoomMin, 0);
  EXPECT_EQ(h->coverage[0], 10);
  EXPECT_EQ(h->outChroma[5999999], 128);
}

TEST(IsfUndistort, SetUpValuesAtRadius1500) {
  Handle h = make(udtest::init_param(3000, 3000, 1500));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->focal, 954u);
  const int caps[22] = {2080, 944, 344, 2080, 648, 1040, 648, 776,  784,  648,  392,
                        256,  688, 472, 2064, 344, 688,  432, 2080, 1160, 2080, 1296};
  for (int k = 0; k < 22; ++k) EXPECT_EQ(h->sizes->s[k], caps[k]) << "S" << k;
}

TEST(IsfUndistort, VersionAndDestroy) {
  char text[20];
  EXPECT_EQ(ISF_UDGetVersion(nullptr), 3);
  EXPECT_EQ(ISF_UDGetVersion(text), 0);
  EXPECT_STREQ(text, "DSPRV500R035B01D008");
  testing::internal::CaptureStdout();
  udtest::LogCapture log;
  EXPECT_EQ(ISF_Undistort_InterfaceDestroy(nullptr), 3);
  EXPECT_NE(log.said().find("ISF error loc: file["), std::string::npos);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // only through the log hook
  EXPECT_EQ(ISF_UDParamFree(nullptr), 3);
}

TEST(IsfUndistort, WorkRefusesBadFramesAndWritesNothing) {
  Handle h = make(udtest::init_param(352, 288, 140));
  ASSERT_TRUE(h);
  udtest::Picture pic = udtest::blank_picture(352, 288, 50);
  ISF_UD_OUTPUT_S out{};
  ISF_UD_FRAME_S good = udtest::frame_of(pic, MODE_FISH_3PTZ);
  struct Case {
    const char *what;
    void (*spoil)(ISF_UD_FRAME_S &);
  } cases[] = {
      {"width 351", [](ISF_UD_FRAME_S &f) { f.width = 351; }},
      {"height 287", [](ISF_UD_FRAME_S &f) { f.height = 287; }},
      {"stride 351", [](ISF_UD_FRAME_S &f) { f.stride = 351; }},
      {"other geometry", [](ISF_UD_FRAME_S &f) { f.width = f.stride = 400; }},
      {"no luma", [](ISF_UD_FRAME_S &f) { f.y = nullptr; }},
      {"no chroma", [](ISF_UD_FRAME_S &f) { f.chroma = nullptr; }},
  };
  for (const Case &c : cases) {
    ISF_UD_FRAME_S f = good;
    c.spoil(f);
    const ISF_UD_FRAME_S before = f;
    EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 3) << c.what;
    EXPECT_EQ(out.y, nullptr) << c.what;
    EXPECT_EQ(f.y, before.y) << c.what;
  }
  EXPECT_EQ(ISF_Undistort_InterfaceWork(nullptr, &good, &out), 3);
  EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), nullptr, &out), 3);
  EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), &good, nullptr), 3);

  ISF_UD_FRAME_S f = good;
  EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
  EXPECT_EQ(f.y, h->bandY);
  EXPECT_EQ(f.chroma, h->bandChroma);
  EXPECT_EQ(f.height, 280u);
  EXPECT_EQ(f.width, 352u);
  EXPECT_EQ(out.y, h->outY);
  EXPECT_GT(out.width, 0);
}

// Picture whose luma says its row and whose chroma says its chroma row.
udtest::Picture row_picture(uint32_t w, uint32_t hgt) {
  udtest::Picture p = udtest::blank_picture(w, hgt);
  for (uint32_t i = 0; i < hgt; ++i)
    for (uint32_t j = 0; j < w; ++j) p.y[i * w + j] = static_cast<uint8_t>(1 + i % 250);
  const size_t half = w / 2, plane = half * (hgt / 2);
  for (uint32_t i = 0; i < hgt / 2; ++i)
    for (uint32_t j = 0; j < half; ++j) {
      p.chroma[i * half + j] = static_cast<uint8_t>(1 + i % 250);
      p.chroma[plane + i * half + j] = static_cast<uint8_t>(251 - i % 250);
    }
  return p;
}

TEST(IsfUndistort, BandHoldsTheCircleRows) {
  struct Case {
    const char *what;
    uint32_t w, hgt;
    int32_t r;
    uint16_t cy;
  } cases[] = {
      {"touching top and bottom", 704, 576, 288, 5000},
      {"inside, odd first row", 704, 576, 201, 5000},
      {"cut, picture inside the band", 704, 576, 300, 5000},
      {"cut, picture beyond the band", 704, 576, 150, 1736},
  };
  for (const Case &c : cases) {
    ISF_UD_INIT_PARAM_S p = udtest::init_param(c.w, c.hgt, c.r, 5000, c.cy);
    Handle h = make(p);
    ASSERT_TRUE(h) << c.what;
    udtest::Picture pic = row_picture(c.w, c.hgt);
    ISF_UD_FRAME_S f = udtest::frame_of(pic, MODE_FISH_RAW);
    ISF_UD_OUTPUT_S out{};
    ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0) << c.what;
    const int r = c.r, cy = h->centerY, half = static_cast<int>(c.w / 2);
    for (int b = 0; b < 2 * r; ++b) {
      const int row = b - r + cy;
      const int want = row >= 0 && row < static_cast<int>(c.hgt) ? 1 + row % 250 : 0;
      ASSERT_EQ(h->bandY[static_cast<size_t>(b) * c.w + 7], want) << c.what << " band row " << b;
    }
    const int chromaShift = h->circleInside ? -((cy - r) >> 1) : ((r - cy) >> 1);
    for (int b = 0; b < r; ++b) {
      const int row = b - chromaShift;
      const bool in = row >= 0 && row < static_cast<int>(c.hgt / 2);
      EXPECT_EQ(h->bandChroma[static_cast<size_t>(b) * half + 3], in ? 1 + row % 250 : 128)
          << c.what << " U row " << b;
      EXPECT_EQ(h->bandChroma[static_cast<size_t>(half) * r + static_cast<size_t>(b) * half + 3],
                in ? 251 - row % 250 : 128)
          << c.what << " V row " << b;
    }
  }
}

// A circle whose rows lie inside the picture is sampled from the picture's
// own rows; one that reaches past them from a copy padded with black. The
// same scene both ways: a circle 12 rows past the top and bottom of a
// picture, and that picture with 212 black rows added above and below, where
// the circle fits (and whose chroma planes lie further apart than the
// copy's). Modes without the circle pane (whose size follows the cut)
// must come out byte for byte the same, on the frame that builds the plans
// and on the one that replays them.
TEST(IsfUndistort, BandReadInPlaceSamplesAsTheCopiedBand) {
  const uint32_t w = 704, cut = 576, pad = 212, tall = cut + 2 * pad;
  udtest::Picture small = udtest::blank_picture(w, cut);
  udtest::Picture big = udtest::blank_picture(w, tall);
  const size_t half = w / 2;
  for (uint32_t i = 0; i < cut; ++i)
    for (uint32_t j = 0; j < w; ++j) {
      const auto v = static_cast<uint8_t>(1 + (i * 7 + j * 13) % 250);
      small.y[i * w + j] = v;
      big.y[(i + pad) * w + j] = v;
    }
  for (uint32_t i = 0; i < cut / 2; ++i)
    for (uint32_t j = 0; j < half; ++j)
      for (uint32_t plane = 0; plane < 2; ++plane) {
        const auto v = static_cast<uint8_t>(1 + (i * 11 + j * 5 + plane * 90) % 250);
        small.chroma[plane * half * (cut / 2) + i * half + j] = v;
        big.chroma[plane * half * (tall / 2) + (i + pad / 2) * half + j] = v;
      }
  Handle copied = make(udtest::init_param(w, cut, 300));
  Handle inPlace = make(udtest::init_param(w, tall, 300));
  ASSERT_TRUE(copied && inPlace);
  for (uint32_t mode : {1u, 2u, 3u, 7u, 9u, 10u, 11u, 12u}) {
    const uint32_t install = mode >= 9 ? INSTALL_WALL : INSTALL_CEILING;
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " pass " + std::to_string(pass));
      ISF_UD_FRAME_S fa = udtest::frame_of(small, mode, install);
      ISF_UD_FRAME_S fb = udtest::frame_of(big, mode, install);
      ISF_UD_OUTPUT_S a{}, b{};
      ASSERT_EQ(ISF_Undistort_InterfaceWork(copied.get(), &fa, &a), 0);
      ASSERT_EQ(ISF_Undistort_InterfaceWork(inPlace.get(), &fb, &b), 0);
      EXPECT_EQ(copied->bandY, copied->bandCopyY);
      EXPECT_EQ(inPlace->bandY, big.y.data() + (pad - 12) * w);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      const size_t luma = static_cast<size_t>(a.width) * a.height;
      EXPECT_EQ(0, std::memcmp(a.y, b.y, luma));
      EXPECT_EQ(0, std::memcmp(a.chroma, b.chroma, luma / 2));
    }
  }
}

TEST(IsfUndistort, RefusedAndEmptyModes) {
  Handle h = make(udtest::init_param(1024, 768, 300));
  udtest::Picture pic = udtest::blank_picture(1024, 768, 90);
  ISF_UD_OUTPUT_S out{};
  ISF_UD_FRAME_S f = udtest::frame_of(pic, MODE_FISH_8PTZ);
  ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0);
  EXPECT_EQ(out.windowCount, 9u);
  const ISF_UD_WINDOW_S eighth = out.windows[8];
  for (uint32_t mode : {0u, 5u, 6u, 13u}) {
    f = udtest::frame_of(pic, mode);
    udtest::LogCapture log;
    ASSERT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0) << mode;
    const std::string said = log.said();
    EXPECT_EQ(out.width, 0) << mode;
    EXPECT_EQ(out.height, 0) << mode;
    EXPECT_EQ(out.windowCount, 9u) << mode;
    EXPECT_EQ(out.windows[8].y, eighth.y) << mode;
    EXPECT_EQ(h->outY[1000], 0) << mode;  // black
    if (mode == 5) {
      EXPECT_NE(said.find("MODE_FISH_MID_ON_4PTZ is not support!!!\n"), std::string::npos);
      EXPECT_NE(said.find("MODE_FISH_MID_ON_4PTZ IS NOT SUPPORTED RIGHT NOW.\n"),
                std::string::npos);
    }
    if (mode == 6) {
      EXPECT_NE(said.find("MODE_FISH_MID_OFF_4PTZ is not support!!!\n"), std::string::npos);
      EXPECT_NE(said.find("MODE_FISH_MID_OFF_4PTZ IS NOT SUPPORTED RIGHT NOW.\n"),
                std::string::npos);
    }
  }
  EXPECT_EQ(h->curMode, 8);  // returning to mode 8 needs no rebuild
}

TEST(IsfUndistort, TinyCircleRunsEveryMode) {
  // A radius too small for some layouts still gives well-defined frames.
  for (int32_t r : {1, 10, 40}) {
    Handle h = make(udtest::init_param(352, 288, r));
    ASSERT_TRUE(h);
    udtest::Picture pic = udtest::blank_picture(352, 288, 70);
    for (uint32_t mode = 0; mode <= 13; ++mode) {
      for (uint16_t point : {0, 2500, 5000, 7500}) {
        ISF_UD_FRAME_S f = udtest::frame_of(pic, mode);
        f.pointX = f.pointY = point;
        f.ptzCommand = UD_PTZ_COMMAND_S{0, 0x302, 3, 3};
        ISF_UD_OUTPUT_S out{};
        EXPECT_EQ(ISF_Undistort_InterfaceWork(h.get(), &f, &out), 0) << r << "/" << mode;
      }
    }
  }
}

}  // namespace
