// The pane renderer under Xvfb (Mesa's llvmpipe): the shader's colours, the
// one-pixel margin, odd widths, digital zoom against ffmpeg's crop and
// scale, the switch between flat and bowl, and the pictures it refuses.
#include "app/panes/screens/open_gl_view20.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/screens/zq_yuv_gl_test_support.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "platform/ui/video_surface.h"

namespace {

namespace fs = std::filesystem;
using zq_yuv_gl_test::edgeColumn;
using zq_yuv_gl_test::near;
using zq_yuv_gl_test::shownView;

// Checks that set-up succeeded and that the model starts flat, so a test's first flat picture is
// drawn and not used up by a model switch. The model is reported as the text "true" or "false",
// not as a bool.
std::unique_ptr<OpenGLView20> shownRenderer(QSize size) {
  auto view = shownView<OpenGLView20>(size);
  EXPECT_TRUE(view);
  EXPECT_FALSE(view->setUpFailed());
  EXPECT_EQ(view->isFishEyeBowlModel(), "false");
  return view;
}

// Passes the vector's real size, so the view can check it against w and h. The answer is false for
// a refused picture and also for a valid one that merely switches the model.
bool showPicture(OpenGLView20 &view, const std::vector<uint8_t> &bytes, int w, int h,
                 bool isBowl = false) {
  return view.displayYUV420pData(bytes.data(), bytes.size(), w, h, isBowl);
}

TEST(OpenGLView20Gl, DrawsTheFormulasColourInsideAOnePixelMargin) {
  auto view = shownRenderer(QSize(320, 180));
  // Mesa offers GL ES, which the sources are written for.
  EXPECT_TRUE(view->context()->isOpenGLES());
  // One colour throughout, so scaling 64x36 up to the view cannot change a sample and each point
  // inside must match the formula.
  const auto bytes = zq_yuv_pictures::flat(64, 36, 128, 64, 192);
  ASSERT_TRUE(showPicture(*view, bytes, 64, 36));
  const QImage image = view->grabFramebuffer();
  ASSERT_EQ(image.size(), QSize(320, 180));
  const QRgb want = platform::ui::i420PixelToRgb(128, 64, 192);
  // With a one-pixel margin the picture covers x 1 to 318 and y 1 to 178; these points are three
  // of its corners and its middle.
  for (QPoint at : {QPoint(1, 1), QPoint(160, 90), QPoint(318, 178), QPoint(1, 178)}) {
    const QRgb got = image.pixel(at);
    EXPECT_TRUE(near(got, want, 2))
        << at.x() << "," << at.y() << ": " << qRed(got) << " " << qGreen(got) << " " << qBlue(got);
  }
  // The margin is the clear colour, black.
  for (QPoint at : {QPoint(0, 0), QPoint(319, 179), QPoint(160, 0), QPoint(0, 90), QPoint(319, 90),
                    QPoint(160, 179)})
    EXPECT_EQ(image.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y();
  // Grabbing the frame paints again, which must not count as another upload.
  EXPECT_EQ(view->uploadCount(), 1);
}

// Rows here are not a multiple of four bytes long, while GL by default expects rows to start on
// four-byte boundaries. A 353-byte row read as 356 would shift the picture three more pixels with
// each row, turning the upright edge into a slant.
TEST(OpenGLView20Gl, OddWidthsAreNotSkewed) {
  struct Case {
    int w, h, edge;
  } cases[] = {{353, 289, 177}, {1279, 720, 640}, {1279, 719, 333}};
  // One view, so that each picture also changes the size of the last.
  auto view = shownRenderer(QSize(355, 291));
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Picture and view port pixel for pixel.
    view->resize(c.w + 2, c.h + 2);
    const auto bytes = zq_yuv_pictures::edge(c.w, c.h, c.edge);
    ASSERT_TRUE(showPicture(*view, bytes, c.w, c.h));
    EXPECT_EQ(view->videoW(), static_cast<uint32_t>(c.w));
    const QImage image = view->grabFramebuffer();
    ASSERT_EQ(image.width(), c.w + 2);
    // The margin moves the picture down by one, so these are its first, middle and last rows. A
    // skew adds up from row to row and shows most in the last.
    for (int row : {1, c.h / 2, c.h})
      EXPECT_NEAR(edgeColumn(image, row, 1), 1 + c.edge, 1) << "row " << row;
    // Both sides keep their colour: chroma is not skewed either.
    const platform::YuvToRgb colour = platform::yuvToRgb({}, c.h);
    const QRgb right = platform::ui::i420PixelToRgb(220, 160, 160, colour);
    EXPECT_TRUE(near(image.pixel(c.w - 2, c.h - 1), right, 3));
    EXPECT_TRUE(
        near(image.pixel(4, c.h - 1), platform::ui::i420PixelToRgb(30, 100, 100, colour), 3));
  }
}

// Averages over the length of `a`, so `b` must be at least as long. Identical planes give 99
// instead of a division by zero. A mean squared error of 65 gives 10 * log10(65025 / 65), about 30
// dB.
double lumaPsnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  const double mse = sum / a.size();
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(OpenGLView20Gl, ZoomTwiceNearTheRightEdgeMatchesFfmpegsCropAndScale) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("open_gl_view20_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string raw = (dir / "frame.yuv").string(), ref = (dir / "ref.yuv").string();
  // A grey test pattern (no chroma), so that the shader's green is the luma.
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=s=640x360:d=1,hue=s=0 "
                         "-frames:v 1 -pix_fmt yuv420p -f rawvideo " +
                         raw)
                            .c_str()),
            0);
  // x 0.5-1, y 0.25-0.75 of the picture, scaled to the 480x270 view port;
  // kept in YUV, whose luma plane comes first (gray would expand its range).
  ASSERT_EQ(
      std::system(("ffmpeg -loglevel error -y -f rawvideo -pix_fmt yuv420p -s 640x360 -i " + raw +
                   " -vf crop=320:180:320:90,scale=480:270:flags=bilinear -pix_fmt yuv420p "
                   "-f rawvideo " +
                   ref)
                      .c_str()),
      0);
  // The frame holds all three planes, 640 * 360 * 3 / 2 = 345600 bytes. The reference buffer has
  // room for the luma alone, so reading stops before the chroma.
  std::vector<uint8_t> frame(640 * 360 * 3 / 2), want(480 * 270);
  std::ifstream(raw, std::ios::binary).read(reinterpret_cast<char *>(frame.data()), frame.size());
  std::ifstream(ref, std::ios::binary).read(reinterpret_cast<char *>(want.data()), want.size());
  fs::remove_all(dir);

  // The margin leaves 480x270 for the picture, the size of the reference, so pixels compare one to
  // one.
  auto view = shownRenderer(QSize(482, 272));
  // Taken as full range, the shader's green is the luma itself.
  view->setPictureColor({platform::YuvRange::Full, platform::YuvMatrix::Bt601});
  // At ratio 2 the window is 0.5 wide. Centred on 0.9 it would run from 0.65 to 1.15, so it is
  // pushed back to 0.5 to 1; this is ffmpeg's crop at x 320 of 640.
  view->scaleWithScaleRatio(2, 0.9f, 0.5f);
  EXPECT_DOUBLE_EQ(view->mScaleRatio, 2);
  // L = 0.5 (not a window past the edge), T = 0.75, y flipped on the way in.
  const float coords[8] = {0.5f, 0.25f, 1, 0.25f, 0.5f, 0.75f, 1, 0.75f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(view->coordVertices[i], coords[i]) << i;
  ASSERT_TRUE(showPicture(*view, frame, 640, 360));
  const QImage image = view->grabFramebuffer();
  std::vector<uint8_t> got(480 * 270);
  for (int y = 0; y < 270; ++y)
    for (int x = 0; x < 480; ++x) got[y * 480 + x] = qGreen(image.pixel(x + 1, y + 1));
  EXPECT_GE(lumaPsnr(got, want), 30.0);
}

TEST(OpenGLView20Gl, ZoomOfOneOrLessRestoresTheWholePicture) {
  auto view = shownRenderer(QSize(162, 92));
  const auto bytes = zq_yuv_pictures::bars(160, 90);
  ASSERT_TRUE(showPicture(*view, bytes, 160, 90));
  const QImage whole = view->grabFramebuffer();
  // Each round zooms in first, so that there is something to undo, and the check against the whole
  // picture proves that the zoom took effect. The centre given with the resetting ratio must be
  // ignored in favour of 0.5, 0.5.
  for (float ratio : {1.0f, 0.5f, -3.0f}) {
    SCOPED_TRACE(ratio);
    view->scaleWithScaleRatio(4, 0.1f, 0.8f);
    EXPECT_NE(view->grabFramebuffer(), whole);
    view->scaleWithScaleRatio(ratio, 0.2f, 0.3f);
    EXPECT_DOUBLE_EQ(view->mScaleRatio, 1);
    EXPECT_EQ(view->centerPoint, QPointF(0.5, 0.5));
    const float defaults[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(view->coordVertices[i], defaults[i]);
    EXPECT_EQ(view->grabFramebuffer(), whole);
  }
}

// The view is created by hand because `shownView` returns it already shown, too late for this
// zoom.
TEST(OpenGLView20Gl, AZoomSetBeforeTheFirstShowIsKept) {
  std::unique_ptr<OpenGLView20> view(OpenGLView20::create());
  ASSERT_TRUE(view);
  view->scaleWithScaleRatio(2, 0.9f, 0.5f);
  view->resize(64, 64);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  // An exposed window may not have its GL context yet, so the loop is run until the view is valid.
  // The set-up must not put the default coordinates back.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return view->isValid(); }, 30.0));
  EXPECT_DOUBLE_EQ(view->mScaleRatio, 2);
  EXPECT_FLOAT_EQ(view->coordVertices[0], 0.5f);
  EXPECT_FLOAT_EQ(view->coordVertices[1], 0.25f);
}

// A picture whose model differs from the current one changes the model and is answered with false,
// without an upload. The caller has to send a picture again, in both directions.
TEST(OpenGLView20Gl, ThePictureThatSwitchesTheModelIsNotDrawn) {
  auto view = shownRenderer(QSize(128, 128));
  const auto square = zq_yuv_pictures::flat(64, 64, 200, 128, 128);
  ASSERT_FALSE(showPicture(*view, square, 64, 64, true));
  EXPECT_EQ(view->isFishEyeBowlModel(), "true");
  EXPECT_EQ(view->uploadCount(), 0);
  EXPECT_TRUE(showPicture(*view, square, 64, 64, true));
  EXPECT_EQ(view->uploadCount(), 1);
  EXPECT_FALSE(view->snapshotOpenGlBowlView().isNull());

  ASSERT_FALSE(showPicture(*view, square, 64, 64, false));
  EXPECT_EQ(view->isFishEyeBowlModel(), "false");
  EXPECT_EQ(view->uploadCount(), 1);
  // The bowl snapshot is null in the flat model, even though a bowl picture was uploaded earlier.
  EXPECT_TRUE(view->snapshotOpenGlBowlView().isNull());
  EXPECT_TRUE(showPicture(*view, square, 64, 64, false));
  EXPECT_TRUE(
      near(view->grabFramebuffer().pixel(64, 64), platform::ui::i420PixelToRgb(200, 128, 128), 2));
}

TEST(OpenGLView20Gl, TheBowlRefusesANonSquarePictureOfANewSize) {
  auto view = shownRenderer(QSize(128, 128));
  const auto square = zq_yuv_pictures::flat(64, 64, 200, 128, 128);
  const auto wide = zq_yuv_pictures::flat(64, 36, 200, 128, 128);
  const auto larger = zq_yuv_pictures::flat(96, 96, 200, 128, 128);
  ASSERT_FALSE(showPicture(*view, square, 64, 64, true));  // the switch
  ASSERT_TRUE(showPicture(*view, square, 64, 64, true));
  // The refusal must leave the size of the last accepted picture in place. The larger square below
  // is taken, so it is the shape that is refused and not the change of size.
  EXPECT_FALSE(showPicture(*view, wide, 64, 36, true));
  EXPECT_EQ(view->videoW(), 64u);
  EXPECT_EQ(view->videoH(), 64u);
  EXPECT_TRUE(showPicture(*view, larger, 96, 96, true));
  EXPECT_EQ(view->videoW(), 96u);
  // The flat model takes any shape.
  ASSERT_FALSE(showPicture(*view, wide, 64, 36, false));
  EXPECT_TRUE(showPicture(*view, wide, 64, 36, false));
}

TEST(OpenGLView20Gl, RefusesPicturesThatDoNotFitTheirBufferOrTheTextureLimit) {
  auto view = shownRenderer(QSize(64, 64));
  const auto bytes = zq_yuv_pictures::flat(64, 36, 128, 64, 192);
  ASSERT_TRUE(showPicture(*view, bytes, 64, 36));
  // A 64x36 picture needs 64 * 36 * 3 / 2 = 3456 bytes, and here one is missing. With 37 rows the
  // chroma rounds up to 19 rows and the need grows to 3584.
  EXPECT_FALSE(view->displayYUV420pData(bytes.data(), bytes.size() - 1, 64, 36, false));
  EXPECT_FALSE(view->displayYUV420pData(bytes.data(), bytes.size(), 64, 37, false));
  EXPECT_FALSE(view->displayYUV420pData(nullptr, bytes.size(), 64, 36, false));
  EXPECT_FALSE(view->displayYUV420pData(bytes.data(), bytes.size(), 0, 36, false));
  const int limit = view->maxTextureSize();
  ASSERT_GT(limit, 0);
  // Two rows take three bytes per column, so this buffer fits its picture exactly and the width
  // alone is the reason to refuse it.
  const std::vector<uint8_t> beyond(int64_t{limit + 2} * 2 * 3 / 2, 128);
  EXPECT_FALSE(view->displayYUV420pData(beyond.data(), beyond.size(), limit + 2, 2, false));
  // None of the refused pictures may have changed the size or reached the textures.
  EXPECT_EQ(view->videoW(), 64u);
  EXPECT_EQ(view->uploadCount(), 1);
}

TEST(OpenGLView20Gl, AShaderThatDoesNotCompileFailsTheSetUpAndDrawsNothing) {
  // The replacement must be in place before the view is shown, since showing it builds the
  // shaders. It is taken back right afterwards so that the retry below and later tests get the
  // usual sources.
  zqSetFlatYuvSourcesForTests(nullptr, "void main(void){ this is not a shader }");
  auto view = shownView<OpenGLView20>(QSize(64, 64));
  zqSetFlatYuvSourcesForTests(nullptr, nullptr);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->setUpFailed());
  const auto bytes = zq_yuv_pictures::flat(32, 32, 200, 128, 128);
  // The next picture builds the set-up again, now with a sound shader, and
  // is not drawn; the one after is.
  EXPECT_FALSE(showPicture(*view, bytes, 32, 32));
  // The failure is cleared by the rebuild, although the picture that caused it was answered with
  // false.
  EXPECT_FALSE(view->setUpFailed());
  EXPECT_TRUE(showPicture(*view, bytes, 32, 32));
}

TEST(OpenGLView20Gl, ClearShowsLightGreyAndAHiddenViewIgnoresPictures) {
  auto view = shownRenderer(QSize(64, 64));
  const auto bytes = zq_yuv_pictures::flat(32, 32, 60, 128, 128);
  ASSERT_TRUE(showPicture(*view, bytes, 32, 32));
  view->clearFrame();
  // The grey differs from the black margin and from the dark picture shown before, so neither can
  // pass for a cleared view.
  EXPECT_TRUE(near(view->grabFramebuffer().pixel(32, 32), qRgb(219, 219, 219), 1));
  view->hide();
  EXPECT_FALSE(showPicture(*view, bytes, 32, 32));
  // Neither the clear nor the picture sent while hidden counts as an upload.
  EXPECT_EQ(view->uploadCount(), 1);
}

}  // namespace
