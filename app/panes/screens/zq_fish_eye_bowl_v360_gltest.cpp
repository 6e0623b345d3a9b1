// The bowl as drawn under Xvfb against ffmpeg's v360: the square fisheye
// picture of tools/fisheye_gen.py read as an orthographic 180° picture and
// seen orthographically with 180° fields, pitched by the bowl's tilt. The
// bowl adds a zoom and a lift of its own (read from its matrices) that v360
// has not; the reference is sampled through them. Compared: luma inside the
// rim, where the far wall of the bowl is what shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_yuv_gl_test_support.h"

namespace {

// fisheye_gen.py's picture: 640 × 480 with the circle of 480 in the middle.
constexpr int kV360FrameWidth = 640, kV360FrameHeight = 480, kV360Side = 480;
constexpr float kV360RimHeight = 0.08371579f;

std::vector<uint8_t> v360ReadFile(const std::string &path, size_t size) {
  std::vector<uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
  if (static_cast<size_t>(in.gcount()) != size) bytes.clear();
  return bytes;
}

// The circle cut out as a square I420 picture, as the bowl crop makes it.
std::vector<uint8_t> v360Square(const std::vector<uint8_t> &frame) {
  const int x0 = (kV360FrameWidth - kV360Side) / 2;
  std::vector<uint8_t> out;
  out.reserve(kV360Side * kV360Side * 3 / 2);
  for (int r = 0; r < kV360Side; ++r) {
    const uint8_t *row = frame.data() + r * kV360FrameWidth + x0;
    out.insert(out.end(), row, row + kV360Side);
  }
  const int cw = kV360FrameWidth / 2;
  for (int plane = 0; plane < 2; ++plane) {
    const uint8_t *base =
        frame.data() + kV360FrameWidth * kV360FrameHeight + plane * (cw * kV360FrameHeight / 2);
    for (int r = 0; r < kV360Side / 2; ++r) {
      const uint8_t *row = base + r * cw + x0 / 2;
      out.insert(out.end(), row, row + kV360Side / 2);
    }
  }
  return out;
}

class ZQFishEyeBowlV360Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
    ASSERT_TRUE(dir_.isValid());
    const std::string gen = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                            "/tools/fisheye_gen.py --frames 1 --gop 1 --out " + path("");
    ASSERT_EQ(std::system(gen.c_str()), 0);
    const auto frame =
        v360ReadFile(path("expect.yuv"), size_t{kV360FrameWidth} * kV360FrameHeight * 3 / 2);
    ASSERT_FALSE(frame.empty());
    square_ = v360Square(frame);
    std::ofstream(path("square.yuv"), std::ios::binary)
        .write(reinterpret_cast<const char *>(square_.data()),
               static_cast<std::streamsize>(square_.size()));
  }

  std::string path(const std::string &name) const { return dir_.path().toStdString() + "/" + name; }

  // v360's luma of the square pitched by `pitch` degrees, side × side.
  std::vector<uint8_t> reference(float pitch) const {
    const std::string out = path("ref.y");
    const std::string cmd =
        "ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt yuv420p -s 480x480 -i " +
        path("square.yuv") +
        " -vf v360=input=og:output=og:ih_fov=180:iv_fov=180:h_fov=180:v_fov=180:interp=linear:"
        "w=480:h=480:pitch=" +
        std::to_string(pitch) + " -f rawvideo -pix_fmt gray " + out;
    if (std::system(cmd.c_str()) != 0) return {};
    return v360ReadFile(out, size_t{kV360Side} * kV360Side);
  }

  // Luma PSNR of the drawn bowl against v360 over the pixels inside the
  // rim whose visible point is the far wall's, within the depth range;
  // v360 pitched by `pitch` (the bowl's tilt unless given).
  double psnrAgainstV360(OpenGLView20 &view, std::optional<float> pitch = std::nullopt) const {
    ZQFishEyeBowlModel &bowl = view.bowl();
    const ZQFishEyeBowlState &st = bowl.state();
    const std::vector<uint8_t> ref = reference(pitch.value_or(st.viewAngleX));
    EXPECT_FALSE(ref.empty());
    if (ref.empty()) return 0;
    const QImage shown = view.snapshotOpenGlBowlView().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(kV360Side, kV360Side));
    if (shown.size() != QSize(kV360Side, kV360Side)) return 0;

    const ZQBowlMatrix mvp = bowl.modelViewProjection();
    const auto centre = mvp.apply(0, 0, 0);
    const auto &pos = bowl.posMatrix().m;
    const float e = std::sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
    // Eye directions from the bowl's frame, without zoom and lift.
    const ZQBowlMatrix turn =
        ZQBowlMatrix::rotationY(180) * ZQBowlMatrix::rotationX(st.viewAngleX) *
        ZQBowlMatrix::rotationX(st.posAngleX) * ZQBowlMatrix::rotationY(st.posAngleY);
    auto toBowl = [&](float x, float y, float z) {  // turn transposed
      std::array<float, 3> p{};
      for (int i = 0; i < 3; ++i) p[i] = turn.at(0, i) * x + turn.at(1, i) * y + turn.at(2, i) * z;
      return p;
    };
    auto sampleRef = [&](float col, float row) {
      col = std::clamp(col, 0.f, kV360Side - 1.001f);
      row = std::clamp(row, 0.f, kV360Side - 1.001f);
      const int c = static_cast<int>(col), r = static_cast<int>(row);
      const float fx = col - c, fy = row - r;
      auto at = [&](int cc, int rr) { return float(ref[size_t(rr) * kV360Side + cc]); };
      return (at(c, r) * (1 - fx) + at(c + 1, r) * fx) * (1 - fy) +
             (at(c, r + 1) * (1 - fx) + at(c + 1, r + 1) * fx) * fy;
    };

    double sum = 0;
    long count = 0;
    const float half = kV360Side / 2.f;
    for (int row = 0; row < kV360Side; ++row) {
      for (int col = 0; col < kV360Side; ++col) {
        const float x = ((col + 0.5f) / half - 1 - centre[0]) / e;
        const float y = (1 - (row + 0.5f) / half - centre[1]) / e;
        const float r2 = x * x + y * y;
        if (r2 > 0.95f * 0.95f) continue;
        const float z = std::sqrt(1 - r2);
        const auto farPoint = toBowl(x, y, -z), nearPoint = toBowl(x, y, z);
        if (nearPoint[1] >= kV360RimHeight || farPoint[1] < kV360RimHeight + 0.05f) continue;
        const float depth = mvp.apply(farPoint[0], farPoint[1], farPoint[2])[2];
        if (std::fabs(depth) > 0.98f) continue;
        const QRgb p = shown.pixel(col, row);
        const double luma = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000.0;
        const double d = luma - sampleRef((x + 1) * half - 0.5f, (1 - y) * half - 0.5f);
        sum += d * d;
        ++count;
      }
    }
    EXPECT_GT(count, kV360Side * kV360Side / 3);
    if (count == 0) return 0;
    const double mse = sum / count;
    const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    RecordProperty("psnr_" + std::to_string(static_cast<int>(pitch.value_or(st.viewAngleX))),
                   std::to_string(psnr));
    return psnr;
  }

  QTemporaryDir dir_;
  std::vector<uint8_t> square_;
};

TEST_F(ZQFishEyeBowlV360Test, RestAndTwoTiltsMatchV360InsideTheRim) {
  auto view = zq_yuv_gl_test::shownView<OpenGLView20>(QSize(kV360Side, kV360Side));
  if (!view) GTEST_SKIP() << "no GL";
  // The first bowl picture switches the model; the second is drawn.
  view->displayYUV420pData(square_.data(), square_.size(), kV360Side, kV360Side, true);
  ASSERT_EQ(view->isFishEyeBowlModel(), "true");
  ASSERT_TRUE(view->displayYUV420pData(square_.data(), square_.size(), kV360Side, kV360Side, true));
  ZQFishEyeBowlModel &bowl = view->bowl();
  bowl.resumeOriginalBowl();
  EXPECT_GE(psnrAgainstV360(*view), 25.0) << "rest";

  // Drags of 10 points tilt by 5 each.
  bowl.panBegan({240, 100});
  bowl.panMoved({240, 100});
  for (int i = 1; i <= 4; ++i) bowl.panMoved({240, 100 + 10.0 * i});
  ASSERT_EQ(bowl.state().moveLength, 20);
  EXPECT_GE(psnrAgainstV360(*view), 25.0) << "tilt 20";

  for (int i = 5; i <= 8; ++i) bowl.panMoved({240, 100 + 10.0 * i});
  ASSERT_EQ(bowl.state().moveLength, 40);
  EXPECT_GE(psnrAgainstV360(*view), 25.0) << "tilt 40";
  // The comparison tells a tilt from its mirror.
  EXPECT_LT(psnrAgainstV360(*view, -40.f), 20.0);
}

}  // namespace
