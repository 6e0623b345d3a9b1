// The pane's picture drawn on the CPU (offscreen, where GL cannot paint):
// a 16:9 picture letterboxed in a 4:3 pane with bars in the pane's colour,
// a disc of a square picture kept round in a 16:9 pane, and the pane's
// zoom magnifying inside the letterboxed picture, not over the bars; the
// conversion's colours and that it runs once a picture, a new picture
// repainting only where it is drawn; the pan and pinch
// taken on the CPU view, taps going on to the pane.
#include "app/panes/screens/zq_pane_player_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QTest>
#include <QWheelEvent>

#include "app/files/zq_pane_picture.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_letterbox_test_support.h"
#include "app/panes/zq_live_cell_bean.h"

namespace {

using zq_pane_letterbox_test::LetterboxPane;

QImage cpuShot(LetterboxPane &pane) {
  EXPECT_EQ(pane.cell->playerView->renderer(), nullptr);  // offscreen
  EXPECT_NE(pane.cell->playerView->cpuView(), nullptr);
  EXPECT_TRUE(pane.cell->drawCurrentPicture());
  return pane.cell->playerView->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PaneLetterboxCpu, AWidePictureInAFourByThreePaneHasBarsAboveAndBelow) {
  LetterboxPane pane(QSize(402, 302), zq_pane_letterbox_test::disc(1280, 720, 300), 1280, 720);
  zq_pane_letterbox_test::expectWideInFourByThree(cpuShot(pane), pane.paneColour());
}

TEST(PaneLetterboxCpu, ADiscOfASquarePictureStaysRoundInAWidePane) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 200), 720, 720);
  // 400 of 720 pixels across: 198.9 of 358.
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 198.9);
}

TEST(PaneLetterboxCpu, TheZoomMagnifiesInsideTheLetterboxedPicture) {
  LetterboxPane pane(QSize(642, 362), zq_pane_letterbox_test::disc(720, 720, 100), 720, 720);
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 99.4);
  pane.cell->playerView->setCurrentScale(2);
  pane.cell->playerView->setGlCenterPoint({0.5, 0.5});
  pane.cell->playerView->applyZoom();
  zq_pane_letterbox_test::expectSquareInWide(cpuShot(pane), pane.paneColour(), 198.9);
}

}  // namespace

namespace zq_pane_player_view_test {

// A width x height picture of one colour.
std::vector<uint8_t> flat(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<uint8_t> bytes(static_cast<size_t>(l.frameSize), y);
  std::fill(bytes.begin() + l.uOffset, bytes.begin() + l.vOffset, u);
  std::fill(bytes.begin() + l.vOffset, bytes.end(), v);
  return bytes;
}

// Limited-range BT.601 or BT.709 as the standards write them: Y from 16,
// chroma about 128, scaled by 255/219 and 255/224.
QRgb limitedRgb(int y, int u, int v, bool bt709) {
  const double l = 1.164 * (y - 16), cb = u - 128, cr = v - 128;
  auto byte = [](double c) { return std::clamp(static_cast<int>(std::lround(c)), 0, 255); };
  if (bt709)
    return qRgb(byte(l + 1.793 * cr), byte(l - 0.213 * cb - 0.533 * cr), byte(l + 2.112 * cb));
  return qRgb(byte(l + 1.596 * cr), byte(l - 0.392 * cb - 0.813 * cr), byte(l + 2.017 * cb));
}

// The pane the view sits in: what reaches it of the mouse.
struct TapCountingPane : QWidget {
  void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
  void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
  int releases = 0, doubleClicks = 0;
};

}  // namespace zq_pane_player_view_test

TEST(PaneCpuDrawing, ConvertsAsThePictureSaysOnceAPicture) {
  // Unsaid: limited range, BT.601 below 720 rows, BT.709 from there.
  struct Case {
    uint8_t y, u, v;
    int height;
    platform::YuvColor color;
    QRgb want;
  } cases[] = {
      {16, 128, 128, 64, {}, qRgb(0, 0, 0)},
      {235, 128, 128, 64, {}, qRgb(255, 255, 255)},
      {81, 90, 240, 64, {}, zq_pane_player_view_test::limitedRgb(81, 90, 240, false)},
      {145, 54, 34, 64, {}, zq_pane_player_view_test::limitedRgb(145, 54, 34, false)},
      {81, 90, 240, 720, {}, zq_pane_player_view_test::limitedRgb(81, 90, 240, true)},
      {41,
       240,
       110,
       64,
       {platform::YuvRange::Limited, platform::YuvMatrix::Bt709},
       zq_pane_player_view_test::limitedRgb(41, 240, 110, true)},
      {0, 128, 128, 64, {platform::YuvRange::Full, platform::YuvMatrix::Bt601}, qRgb(0, 0, 0)},
      {255,
       128,
       128,
       64,
       {platform::YuvRange::Full, platform::YuvMatrix::Bt601},
       qRgb(255, 255, 255)},
  };
  ZQPaneCpuView view;
  view.resize(66, 66);
  int conversions = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.y) << "," << int(c.u) << "," << int(c.v) << " at "
                                      << c.height << " rows");
    const std::vector<uint8_t> picture =
        zq_pane_player_view_test::flat(64, c.height, c.y, c.u, c.v);
    view.setPictureColor(c.color);
    ASSERT_TRUE(view.display(picture.data(), picture.size(), 64, c.height));
    const QRect r(view.pictureRect().x, view.pictureRect().y, view.pictureRect().width,
                  view.pictureRect().height);
    // Painted again and again, converted once.
    for (int paint = 0; paint < 3; ++paint)
      EXPECT_TRUE(zq_pane_letterbox_test::near(view.picture().pixel(r.center()), c.want, 3));
    EXPECT_EQ(view.conversions(), ++conversions);
  }
  // The zoom and a new size convert again; an unchanged zoom does not.
  view.scaleWithScaleRatio(2, 0.5f, 0.5f);
  view.picture();
  view.scaleWithScaleRatio(2, 0.5f, 0.5f);
  view.picture();
  EXPECT_EQ(view.conversions(), ++conversions);
  view.resize(100, 80);
  view.picture();
  EXPECT_EQ(view.conversions(), ++conversions);
}

TEST(PaneCpuDrawing, EveryPixelOfThePictureIsConvertedAtAnyDrawnSize) {
  // The conversion works on a padded size: what shows is the picture's own
  // rectangle, all of it the picture's colour, the margin and bars around.
  // (Decoded pictures have even sides; odd ones come of the scaling.)
  struct Case {
    QSize view;
    int width, height;
    QRect picture;
  } cases[] = {
      {{217, 178}, 352, 288, {1, 1, 215, 176}},  // shrunk to an odd width
      {{68, 40}, 66, 38, {1, 1, 66, 38}},        // its own size: no scaling
      {{218, 179}, 352, 288, {1, 1, 216, 177}},  // shrunk to an odd height
      {{360, 360}, 700, 700, {1, 1, 358, 358}},  // a width short of a run of 8
  };
  const QRgb want = zq_pane_player_view_test::limitedRgb(81, 90, 240, false);
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " in " << c.view.width()
                                      << "x" << c.view.height());
    ZQPaneCpuView view;
    view.resize(c.view);
    const std::vector<uint8_t> picture =
        zq_pane_player_view_test::flat(c.width, c.height, 81, 90, 240);
    ASSERT_TRUE(view.display(picture.data(), picture.size(), c.width, c.height));
    const QImage shown = view.picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(zq_pane_letterbox_test::pixelsOtherThan(shown, c.picture, want, 3), 0);
    const QRect bars = QRect(QPoint(1, 1), c.view - QSize(2, 2));
    int outside = 0;
    for (int y = bars.top(); y <= bars.bottom(); ++y)
      for (int x = bars.left(); x <= bars.right(); ++x)
        if (!c.picture.contains(x, y) && zq_pane_letterbox_test::near(shown.pixel(x, y), want, 3))
          ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  }
}

TEST(PaneCpuDrawing, PlanesHeldApartDrawAsOneBufferWithOneCopy) {
  // A pane's planes lie apart; the view takes them where they are, copied
  // once into its frame, and draws what the one buffer draws.
  struct Case {
    int width, height;
  } cases[] = {{64, 36}, {215, 176}, {66, 38}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(c.width, c.height);
    std::vector<uint8_t> packed(static_cast<size_t>(l.frameSize));
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<uint8_t>(16 + (i * 7) % 220);
    const std::vector<uint8_t> y(packed.begin(), packed.begin() + l.uOffset);
    const std::vector<uint8_t> u(packed.begin() + l.uOffset, packed.begin() + l.vOffset);
    const std::vector<uint8_t> v(packed.begin() + l.vOffset, packed.end());
    ZQPaneCpuView one, apart;
    one.resize(c.width + 2, c.height + 2);
    apart.resize(c.width + 2, c.height + 2);
    ASSERT_TRUE(one.display(packed.data(), packed.size(), c.width, c.height));
    const int64_t before = zqPictureBytesCopied();
    ASSERT_TRUE(apart.display(l.planes(y.data(), u.data(), v.data())));
    EXPECT_EQ(zqPictureBytesCopied() - before, l.frameSize);
    EXPECT_EQ(apart.picture(), one.picture());
  }
  ZQPaneCpuView view;
  EXPECT_FALSE(view.display(ZQYuv420pLayout::of(64, 36).planes(nullptr, nullptr, nullptr)));
  EXPECT_EQ(view.displayCount(), 0);
}

TEST(PaneCpuDrawing, APanesPlanesTheViewScalesAreScaledStraightFromThemNotCopied) {
  // A pane's planes with room for the scaler past their ends, on a view
  // that shows and draws them scaled: scaled as they are handed over, not
  // a byte copied, and drawn as the one buffer's copy draws. Drawn at
  // their own size, of an odd side, without the room or on a hidden view,
  // they are copied once.
  struct Case {
    const char *what;
    int width, height;
    QSize view;
    size_t room;
    bool shown, straight;
  } cases[] = {
      {"scaled down", 352, 288, {217, 178}, 4096, true, true},
      {"scaled up", 64, 36, {300, 200}, 4096, true, true},
      {"drawn at its own size", 64, 36, {66, 38}, 4096, true, false},
      {"of an odd height", 352, 287, {217, 178}, 4096, true, false},
      {"without room past the planes", 352, 288, {217, 178}, 8, true, false},
      {"on a hidden view", 352, 288, {217, 178}, 4096, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(c.width, c.height);
    std::vector<uint8_t> packed(static_cast<size_t>(l.frameSize));
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<uint8_t>(16 + (i * 7) % 220);
    std::vector<uint8_t> y(packed.begin(), packed.begin() + l.uOffset);
    std::vector<uint8_t> u(packed.begin() + l.uOffset, packed.begin() + l.vOffset);
    std::vector<uint8_t> v(packed.begin() + l.vOffset, packed.end());
    for (std::vector<uint8_t> *plane : {&y, &u, &v}) plane->resize(plane->size() + c.room, 0);
    QWidget window;
    window.resize(c.view + QSize(10, 10));
    auto *one = new ZQPaneCpuView(&window);
    auto *apart = new ZQPaneCpuView(&window);
    one->setGeometry(QRect(QPoint(0, 0), c.view));
    apart->setGeometry(QRect(QPoint(0, 0), c.view));
    if (c.shown) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ASSERT_TRUE(one->display(packed.data(), packed.size(), c.width, c.height));
    const int64_t before = zqPictureBytesCopied();
    ASSERT_TRUE(
        apart->display(l.planes(y.data(), u.data(), v.data()), {y.size(), u.size(), v.size()}));
    EXPECT_EQ(zqPictureBytesCopied() - before, c.straight ? 0 : l.frameSize);
    EXPECT_EQ(apart->keptScaledOnly(), c.straight);
    // The pane's next picture in the planes changes nothing drawn.
    for (std::vector<uint8_t> *plane : {&y, &u, &v}) std::fill(plane->begin(), plane->end(), 16);
    EXPECT_EQ(apart->picture(), one->picture());
  }
}

TEST(PaneCpuDrawing, APanesPictureKeptScaledAtTheAskedSizeIsTakenWholeNotCopied) {
  // The view asks for a pane's pictures at the size it draws them; the
  // pane scales the decoder's planes to it, and the view takes that
  // picture by trading buffers: not a byte copied, and drawn as the view
  // draws the planes it scales itself.
  QWidget window;
  window.resize(420, 340);
  auto *one = new ZQPaneCpuView(&window);
  auto *kept = new ZQPaneCpuView(&window);
  one->setGeometry(0, 0, 217, 178);
  kept->setGeometry(0, 0, 217, 178);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(352, 288);
  std::vector<uint8_t> packed(static_cast<size_t>(l.frameSize));
  for (size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<uint8_t>(16 + (i * 7) % 220);
  const QSize asked = kept->scaledSizeFor(352, 288);
  EXPECT_EQ(asked, QSize(215, 176));
  ZQPanePicture pane;
  pane.askScaledSize(asked.width(), asked.height());
  ZQStridedPicture decoded;
  decoded.width = 352;
  decoded.height = 288;
  const uint8_t *planes[3] = {packed.data(), packed.data() + l.uOffset, packed.data() + l.vOffset};
  for (int i = 0; i < 3; ++i) {
    decoded.plane[i] = planes[i];
    decoded.lineSize[i] = i == 0 ? 352 : 176;
  }
  ASSERT_TRUE(pane.storeScaled(decoded));
  ASSERT_TRUE(one->display(packed.data(), packed.size(), 352, 288));
  const int64_t before = zqPictureBytesCopied();
  ASSERT_TRUE(kept->display(pane.scaledPicture()));
  EXPECT_EQ(zqPictureBytesCopied() - before, 0);
  EXPECT_FALSE(pane.scaledPicture().fresh);
  EXPECT_TRUE(kept->keptScaledOnly());
  EXPECT_EQ(kept->videoW(), 352);
  EXPECT_EQ(kept->videoH(), 288);
  // Taken once: the pane's next picture goes into the buffer it got back
  // and changes nothing drawn.
  EXPECT_FALSE(kept->display(pane.scaledPicture()));
  std::vector<uint8_t> black = zq_pane_player_view_test::flat(352, 288, 16, 128, 128);
  for (int i = 0; i < 3; ++i)
    decoded.plane[i] = black.data() + (i == 0 ? 0 : i == 1 ? l.uOffset : l.vOffset);
  ASSERT_TRUE(pane.storeScaled(decoded));
  EXPECT_EQ(kept->picture(), one->picture());
  // Painted on the window as the view paints what it scaled itself.
  QImage shotOne(window.size(), QImage::Format_RGB32),
      shotKept(window.size(), QImage::Format_RGB32);
  kept->hide();
  window.render(&shotOne);
  kept->show();
  one->hide();
  window.render(&shotKept);
  EXPECT_EQ(shotKept, shotOne);
  one->show();

  // What the view would not take scaled: it asks for the picture itself,
  // and a scaled picture of another size than it asks is left.
  struct Case {
    const char *what;
    int width, height;
    QSize view;
    float zoom;
    bool shown;
  } cases[] = {
      {"drawn at its own size", 215, 176, {217, 178}, 1, true},
      {"of an odd side", 352, 287, {217, 178}, 1, true},
      {"zoomed", 352, 288, {217, 178}, 2, true},
      {"on a hidden view", 352, 288, {217, 178}, 1, false},
  };
  // (The pane's scaled pictures are of 352 x 288 at 215 x 176.)
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQPaneCpuView *view = new ZQPaneCpuView(&window);
    view->setGeometry(QRect(QPoint(0, 0), c.view));
    view->setVisible(c.shown);
    view->scaleWithScaleRatio(c.zoom, 0.5f, 0.5f);
    EXPECT_TRUE(view->scaledSizeFor(c.width, c.height).isEmpty());
    ASSERT_TRUE(pane.storeScaled(decoded));
    if (c.width == 352 && c.height == 288) {
      EXPECT_FALSE(view->display(pane.scaledPicture()));
      EXPECT_TRUE(pane.scaledPicture().fresh);
      EXPECT_EQ(view->displayCount(), 0);
    }
    delete view;
  }
  ZQPaneCpuView *larger = new ZQPaneCpuView(&window);
  larger->setGeometry(0, 0, 300, 250);
  larger->show();
  EXPECT_FALSE(larger->display(pane.scaledPicture()));
  EXPECT_TRUE(pane.scaledPicture().fresh);
  ASSERT_TRUE(kept->display(pane.scaledPicture()));
}

// Pictures of one colour each, taken at the view's size or another,
// zoomed or not, even or odd, with sizes, zooms and colours changed
// between them: every draw, into the view's image or straight into the
// window's, shows the last picture taken, never one from before it. Taken
// as one buffer, or as a pane's planes with room past them (those the view
// scales it scales straight from them, keeping nothing else of them).
class PaneCpuTaking : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(PaneCpuDrawing, PaneCpuTaking, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "PanePlanes" : "OneBuffer"; });

TEST_P(PaneCpuTaking, WhateverComesBetweenPicturesTheLastOneTakenIsShown) {
  const bool panePlanes = GetParam();
  QWidget window;
  window.resize(420, 340);
  auto *view = new ZQPaneCpuView(&window);
  view->setGeometry(3, 5, 217, 178);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Step {
    const char *what;
    int width = 0, height = 0;  // a picture of this size, else what changes
    QSize view;                 // the view's new size
    float zoom = 0;             // the zoom's new factor
    bool colour = false;        // the pictures' colour changes
  } steps[] = {{"at the view's size", 352, 288},
               {"taller", 0, 0, {217, 260}},
               {"the next", 352, 288},
               {"drawn at its own size", 215, 176, {217, 178}},
               {"the next, scaled", 352, 288},
               {"zoomed", 0, 0, {}, 2},
               {"the next, zoomed", 352, 288},
               {"unzoomed", 0, 0, {}, 1},
               {"the next", 640, 360},
               {"another colour", 0, 0, {}, 0, true},
               {"odd", 351, 287},
               {"the next", 352, 288},
               {"smaller", 0, 0, {111, 93}},
               {"larger", 0, 0, {400, 330}},
               {"the next", 352, 288},
               {"too small to draw", 0, 0, {2, 2}},
               {"the next, not drawn", 352, 288},
               {"drawn again", 0, 0, {217, 178}},
               {"the next", 352, 288},
               {"another colour", 0, 0, {}, 0, true},
               {"zoomed", 0, 0, {}, 2}};
  int taken = 0, keptScaled = 0;
  int y = 0, u = 0, v = 0;  // the last picture's colour
  bool bt709 = false;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    if (s.width > 0) {
      // Each picture its own colour, far from the one before.
      y = taken % 2 ? 60 : 190;
      u = 70 + 23 * (taken % 5);
      v = 200 - 19 * (taken % 4);
      ++taken;
      std::vector<uint8_t> planes =
          zq_pane_player_view_test::flat(s.width, s.height, static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(u), static_cast<uint8_t>(v));
      const ZQYuv420pLayout l = ZQYuv420pLayout::of(s.width, s.height);
      // A pane's planes: each followed by room its buffer holds.
      const size_t room = 4096;
      std::vector<uint8_t> py(static_cast<size_t>(l.uOffset) + room),
          pu(static_cast<size_t>(l.vOffset - l.uOffset) + room), pv(pu.size());
      std::copy(planes.begin(), planes.begin() + l.uOffset, py.begin());
      std::copy(planes.begin() + l.uOffset, planes.begin() + l.vOffset, pu.begin());
      std::copy(planes.begin() + l.vOffset, planes.end(), pv.begin());
      if (panePlanes)
        ASSERT_TRUE(view->display(l.planes(py.data(), pu.data(), pv.data()),
                                  {py.size(), pu.size(), pv.size()}));
      else
        ASSERT_TRUE(view->display(l.planes(planes.data())));
      keptScaled += view->keptScaledOnly() ? 1 : 0;
      // What the pane's planes hold once the view has taken them is not
      // the view's: the decoder's next picture, here black.
      for (std::vector<uint8_t> *b : {&planes, &py, &pu, &pv})
        std::fill(b->begin(), b->end(), uint8_t{16});
    }
    if (!s.view.isEmpty()) view->resize(s.view);
    if (s.zoom > 0) view->scaleWithScaleRatio(s.zoom, 0.5f, 0.5f);
    if (s.colour) {
      bt709 = !bt709;
      view->setPictureColor({platform::YuvRange::Limited,
                             bt709 ? platform::YuvMatrix::Bt709 : platform::YuvMatrix::Bt601});
    }
    const QRgb want = zq_pane_player_view_test::limitedRgb(y, u, v, bt709);
    if (view->width() < 8) continue;
    const QRect at = view->pictureRect().empty()
                         ? QRect()
                         : QRect(view->pictureRect().x, view->pictureRect().y,
                                 view->pictureRect().width, view->pictureRect().height);
    const QPoint centre = at.center();
    const QImage own = view->picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_LE(zq_pane_letterbox_test::pixelsOtherThan(own, at.adjusted(3, 3, -3, -3), want, 4), 0)
        << "the view's image at " << centre.x() << "," << centre.y();
    QImage shot(window.size(), QImage::Format_RGB32);
    shot.fill(Qt::green);
    window.render(&shot);
    EXPECT_LE(zq_pane_letterbox_test::pixelsOtherThan(shot.copy(view->geometry()),
                                                      at.adjusted(3, 3, -3, -3), want, 4),
              0)
        << "the window";
  }
  // A pane's planes the view scales: only the scaled picture was kept of
  // most of them, and the changes after them drew that.
  if (panePlanes)
    EXPECT_GE(keptScaled, 6);
  else
    EXPECT_EQ(keptScaled, 0);
}

TEST(PaneCpuDrawing, ANewPicturePaintedOnTheWindowIsConvertedStraightIntoIt) {
  // The window's paint lands in a plain image at whole pixels: a new
  // picture is converted there itself, at an odd place in the window, its
  // width in whole runs of 16 or not, drawn at its own size or scaled, and
  // shows as the view's own image shows it; the margin beside it and the
  // widget beside that keep their pixels.
  struct Case {
    QSize view;
    int width, height;
  } cases[] = {
      {{66, 38}, 64, 36}, {{152, 42}, 150, 40}, {{217, 178}, 352, 288}, {{35, 20}, 64, 36}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view.width() << "x" << c.view.height() << " showing "
                                      << c.width << "x" << c.height);
    QWidget window;
    window.resize(c.view.width() + 40, c.view.height() + 20);
    auto *view = new ZQPaneCpuView(&window);
    view->setGeometry(QRect(QPoint(7, 5), c.view));
    auto *beside = new QWidget(&window);
    beside->setAutoFillBackground(true);
    QPalette red = beside->palette();
    red.setColor(QPalette::Window, Qt::red);
    beside->setPalette(red);
    beside->setGeometry(view->geometry().right() + 1, 5, 20, c.view.height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const ZQYuv420pLayout l = ZQYuv420pLayout::of(c.width, c.height);
    std::vector<uint8_t> picture(static_cast<size_t>(l.frameSize));
    for (size_t i = 0; i < picture.size(); ++i)
      picture[i] = static_cast<uint8_t>(16 + (i * 7) % 220);
    ASSERT_TRUE(view->display(picture.data(), picture.size(), c.width, c.height));
    QImage shot(window.size(), QImage::Format_RGB32);
    shot.fill(Qt::green);
    window.render(&shot);
    EXPECT_GE(view->straightConversions(), 1);
    const QImage own = view->picture();
    EXPECT_EQ(shot.copy(view->geometry()), own.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shot.pixel(view->geometry().right(), view->y() + c.view.height() / 2), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(beside->x(), beside->y()), qRgb(255, 0, 0));
  }
}

namespace zq_pane_player_view_test {

// The rectangles the view's paints covered.
struct PaintRects : QObject {
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent *>(event)->rect());
    return false;
  }
  std::vector<QRect> rects;
};

}  // namespace zq_pane_player_view_test

TEST(PaneCpuDrawing, ANewPictureRepaintsOnlyThePicture) {
  // The view, the picture, where the picture lands inside the margin.
  struct Case {
    QSize view;
    int width, height;
    QRect picture;
  } cases[] = {
      {{66, 38}, 64, 36, {1, 1, 64, 36}},    // fills the view
      {{66, 66}, 64, 36, {1, 15, 64, 36}},   // bars above and below
      {{130, 38}, 64, 36, {33, 1, 64, 36}},  // bars left and right
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view.width() << "x" << c.view.height());
    ZQPaneCpuView view;
    view.resize(c.view);
    zq_pane_player_view_test::PaintRects paints;
    view.installEventFilter(&paints);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const std::vector<uint8_t> picture =
        zq_pane_player_view_test::flat(c.width, c.height, 81, 90, 240);
    // The first picture paints the whole view, bars and margin.
    ASSERT_TRUE(view.display(picture.data(), picture.size(), c.width, c.height));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.paints() > 0 && view.conversions() > 0; }));
    QCoreApplication::processEvents();
    paints.rects.clear();
    // The ones that follow, only the picture.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(view.display(picture.data(), picture.size(), c.width, c.height));
      const int before = view.conversions();
      ASSERT_TRUE(QTest::qWaitFor([&] { return view.conversions() > before; }));
    }
    ASSERT_FALSE(paints.rects.empty());
    for (const QRect &r : paints.rects) EXPECT_EQ(r, c.picture);
    // What shows is still the picture in its margin and bars.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(
        zq_pane_letterbox_test::near(shown.pixel(c.picture.center()),
                                     zq_pane_player_view_test::limitedRgb(81, 90, 240, false), 3));
  }
}

TEST(PaneCpuDrawing, CtrlWheelZoomsTheCpuViewAndTapsReachThePane) {
  zq_pane_player_view_test::TapCountingPane pane;
  pane.resize(402, 302);
  auto *player = new ZQPanePlayerView(&pane);
  player->resize(402, 302);
  auto record = std::make_shared<ZQLiveCellBean>();
  record->cellStatus = 1;
  player->setLiveCellBean(record);
  player->zoom().setPlayStyleReader([] { return int64_t{0}; });
  player->zoom().setFishEyeModeReader([] { return false; });
  const std::vector<uint8_t> picture = zq_pane_letterbox_test::disc(640, 480, 100);
  ASSERT_TRUE(player->displayPicture(picture.data(), picture.size(), 640, 480, false, {}));
  QWidget *view = player->pictureView();
  ASSERT_EQ(view, player->cpuView());
  const auto send = [&](QEvent &e) {
    e.setAccepted(true);
    QApplication::sendEvent(view, &e);
    return e.isAccepted();
  };
  const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    send(e);
  };
  const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
    QWheelEvent e({200, 150}, view->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    return send(e);
  };
  const int converted = player->cpuView()->conversions();
  player->cpuView()->picture();
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(wheel(Qt::ControlModifier));
  EXPECT_NEAR(player->currentScale(), 2, 1e-9);
  EXPECT_FLOAT_EQ(record->liveScale, 2.f);
  player->cpuView()->picture();
  EXPECT_EQ(player->cpuView()->conversions(), converted + 2);
  // A plain wheel is left to the pane (scrolling the grid), and so are a
  // click and a double click.
  EXPECT_FALSE(wheel(Qt::NoModifier));
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  EXPECT_EQ(pane.releases, 1);
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  EXPECT_EQ(pane.doubleClicks, 1);
  // A drag of the zoomed picture pans it and is the view's alone.
  player->zoom().lastFingerCount = 1;
  const int releases = pane.releases;
  mouse(QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
  for (int i = 1; i <= 10; ++i) mouse(QEvent::MouseMove, QPointF(200 + 5 * i, 150), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {250, 150}, Qt::NoButton);
  EXPECT_EQ(pane.releases, releases);
  EXPECT_LT(player->glCenterPoint().x, 0.5);
}
