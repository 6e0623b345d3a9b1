#pragma once
// What the GL tests of the YUV views share: a view shown and set up, and
// reading colours and luma back from its frame buffer.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/ui/main_queue_driver.h"

namespace zq_yuv_gl_test {

// The view at `size`, shown, with its GL set up.
template <class View>
std::unique_ptr<View> shownView(QSize size) {
  std::unique_ptr<View> view(View::create());
  if (!view) return view;
  view->resize(size);
  view->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
  // Generous: a loaded machine runs many software GL contexts at once.
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return view->isValid(); }, 30.0));
  return view;
}

inline bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The first column of a row whose green is past the middle, counted from
// `from`.
inline int edgeColumn(const QImage &image, int row, int from = 0) {
  for (int col = from; col < image.width(); ++col)
    if (qGreen(image.pixel(col, row)) > 128) return col;
  return -1;
}

}  // namespace zq_yuv_gl_test
