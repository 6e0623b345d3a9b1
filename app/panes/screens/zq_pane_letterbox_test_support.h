#pragma once
// What the letterbox drawing tests of both paths share: a picture with a
// round disc on a coloured ground, and the measures read back from what a
// pane shows (where the picture lies, how wide and high the disc is).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_live_pane_test_support.h"

#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "platform/ui/video_surface.h"

namespace zq_pane_letterbox_test {

// The ground: a strong blue, far from any pane colour and from the disc.
constexpr uint8_t kGroundY = 110, kGroundU = 200, kGroundV = 60;
constexpr uint8_t kDiscY = 235;

// A width x height picture of the ground with a disc of `radius` pixels
// (square pixels) at its centre, white.
inline std::vector<uint8_t> disc(int width, int height, int radius) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  std::vector<uint8_t> bytes(static_cast<size_t>(l.frameSize));
  const double cx = width / 2.0, cy = height / 2.0;
  auto inside = [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= double(radius) * radius;
  };
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      bytes[int64_t{row} * width + col] = inside(col + 0.5, row + 0.5) ? kDiscY : kGroundY;
  for (int row = 0; row < l.chromaHeight; ++row)
    for (int col = 0; col < l.chromaWidth; ++col) {
      const bool in = inside(col * 2 + 1.0, row * 2 + 1.0);
      const int64_t at = int64_t{row} * l.chromaWidth + col;
      bytes[static_cast<size_t>(l.uOffset + at)] = in ? 128 : kGroundU;
      bytes[static_cast<size_t>(l.vOffset + at)] = in ? 128 : kGroundV;
    }
  return bytes;
}

inline QRgb groundColour() { return platform::ui::i420PixelToRgb(kGroundY, kGroundU, kGroundV); }

inline bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The bounding box of the pixels that pass `keep`.
template <class Keep>
QRect boxOf(const QImage &image, Keep keep) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (keep(image.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
  return box;
}

// Where the picture lies: the ground's and the disc's pixels together.
inline QRect pictureBox(const QImage &image) {
  const QRgb ground = groundColour();
  return boxOf(image, [&](QRgb p) { return near(p, ground, 12) || qGreen(p) > 200; });
}
inline QRect discBox(const QImage &image) {
  return boxOf(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; });
}

// How many pixels of `area` are not `colour`.
inline int pixelsOtherThan(const QImage &image, QRect area, QRgb colour, int tolerance) {
  int other = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!near(image.pixel(x, y), colour, tolerance)) ++other;
  return other;
}

// A pane view of the grid (four panes, not selected: a one-pixel inset, so
// the player view is the pane less one pixel each side) holding `picture`,
// shown; `shot` reads back what its player view shows once it has drawn
// the pane's picture.
struct LetterboxPane {
  std::shared_ptr<ZQLiveCellBean> record = zq_live_pane_test::paneWithChannel("Gate", "Cam 1");
  std::unique_ptr<ZQLiveCollectionViewCell> cell = std::make_unique<ZQLiveCollectionViewCell>();

  LetterboxPane(QSize size, const std::vector<uint8_t> &picture, int width, int height) {
    cell->resize(size);
    cell->cellSetDelegate(nullptr, 4, {0, 0}, record, false, 4);
    cell->setSelected(false);
    cell->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(cell.get(), 30000));
    zq_pane_pictures::fill(*record, picture, width, height);
    // The pane's own background, which the bars take, not a default.
    EXPECT_EQ(paneColour(), QColor("#44474b"));
  }
  QColor paneColour() const { return cell->playerView->palette().color(QPalette::Window); }
};

// A 16:9 picture in a 4:3 pane: 400x300 inside the pane's border, the
// picture 398x224 inside the renderer's margin, bars of 37 rows above and
// below in the pane's colour, the disc round.
inline void expectWideInFourByThree(const QImage &shown, QColor paneColour) {
  ASSERT_EQ(shown.size(), QSize(400, 300));
  EXPECT_EQ(pictureBox(shown), QRect(1, 38, 398, 224));
  const QRgb bar = paneColour.rgb();
  EXPECT_EQ(pixelsOtherThan(shown, QRect(1, 1, 398, 37), bar, 2), 0);
  EXPECT_EQ(pixelsOtherThan(shown, QRect(1, 262, 398, 37), bar, 2), 0);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));  // the margin
  // A disc of 300 of 1280 pixels: 93.3 of 398.
  const QRect d = discBox(shown);
  EXPECT_NEAR(d.width(), 186.6, 3);
  EXPECT_NEAR(d.height(), d.width(), 2);
  EXPECT_NEAR(d.center().x(), 200, 2);
  EXPECT_NEAR(d.center().y(), 150, 2);
}

// A square picture in a 16:9 pane: 640x360 inside the border, the picture
// 358x358 between bars of 140 columns left and right.
inline void expectSquareInWide(const QImage &shown, QColor paneColour, double discDiameter) {
  ASSERT_EQ(shown.size(), QSize(640, 360));
  EXPECT_EQ(pictureBox(shown), QRect(141, 1, 358, 358));
  const QRgb bar = paneColour.rgb();
  EXPECT_EQ(pixelsOtherThan(shown, QRect(1, 1, 140, 358), bar, 2), 0);
  EXPECT_EQ(pixelsOtherThan(shown, QRect(499, 1, 140, 358), bar, 2), 0);
  const QRect d = discBox(shown);
  EXPECT_NEAR(d.width(), discDiameter, 3);
  EXPECT_NEAR(d.height(), d.width(), 2);
}

}  // namespace zq_pane_letterbox_test
