/*
 * Checks the widget helpers on small real widgets, with numbers that can be followed by hand. The
 * geometry steps build on one another, so a wrong setter also upsets the checks after it.
 */
#include "app/kit/screens/zq_view_categories.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QRegularExpression>

namespace {

TEST(ZQViewCategories, FrameShorthands) {
  QWidget view;
  view.setGeometry(10, 10, 30, 20);
  EXPECT_EQ(zq_right(&view), 40);
  EXPECT_EQ(zq_bottom(&view), 30);
  EXPECT_EQ(zq_centerX(&view), 25);
  EXPECT_EQ(zq_centerY(&view), 20);
  EXPECT_EQ(zq_topRight(&view), QPointF(40, 10));
  EXPECT_EQ(zq_bottomLeft(&view), QPointF(10, 30));
  EXPECT_EQ(zq_bottomRight(&view), QPointF(40, 30));

  // The size is kept and only the position moves: x = 100 - 30 = 70, then y = 100 - 20 = 80.
  setZq_right(&view, 100);
  EXPECT_EQ(view.geometry(), QRect(70, 10, 30, 20));
  setZq_bottom(&view, 100);
  EXPECT_EQ(view.geometry(), QRect(70, 80, 30, 20));
  setZq_origin(&view, {10, 10});
  zq_scaleBy(&view, 2);
  EXPECT_EQ(view.geometry(), QRect(10, 10, 60, 40));
  // The widget is now 60 by 40, so centring on 100 gives x = 100 - 30 and y = 100 - 20.
  setZq_centerX(&view, 100);
  setZq_centerY(&view, 100);
  EXPECT_EQ(view.geometry(), QRect(70, 80, 60, 40));
  zq_moveBy(&view, {5, -5});
  EXPECT_EQ(view.geometry(), QRect(75, 75, 60, 40));
  setZq_width(&view, 10);
  setZq_height(&view, 12);
  setZq_left(&view, 1);
  setZq_top(&view, 2);
  EXPECT_EQ(view.geometry(), QRect(1, 2, 10, 12));
  setZq_size(&view, {3, 4});
  EXPECT_EQ(zq_size(&view), QSizeF(3, 4));
  EXPECT_EQ(zq_origin(&view), QPointF(1, 2));
}

TEST(ZQViewCategories, AncestorsIntersectionAndFittedHeight) {
  // The window is declared first, so its children are destroyed before it and it never deletes
  // these stack objects.
  QFrame window;
  window.resize(200, 200);
  QWidget box(&window);
  box.setGeometry(50, 50, 100, 100);
  QWidget inner(&box);
  inner.setGeometry(0, 0, 10, 10);  // (50, 50) in the window
  QWidget other(&window);
  other.setGeometry(55, 55, 10, 10);
  QWidget far(&window);
  far.setGeometry(0, 0, 10, 10);
  EXPECT_TRUE(zq_intersectsWithView(&inner, &other));
  // In their own parents' coordinates both sit at (0, 0); only mapping to the window keeps them
  // apart.
  EXPECT_FALSE(zq_intersectsWithView(&inner, &far));

  EXPECT_EQ(superviewWithSuperviewClass<QFrame>(&inner), &window);
  EXPECT_EQ(superviewWithSuperviewClass<QFrame>(&window), nullptr);  // not itself
  EXPECT_EQ(superviewWithSuperviewClass<QLabel>(&inner), nullptr);

  // Forty letters in groups of five, with spaces between, give the label places to wrap at width
  // 60.
  QLabel label(QString(40, QChar('x')).replace(QRegularExpression("(x{5})"), "\\1 "));
  label.setWordWrap(true);
  label.resize(60, 10);
  EXPECT_EQ(makeViewHeightWithCurrentWidth(&label), label.heightForWidth(60));
  EXPECT_GT(makeViewHeightWithCurrentWidth(&label), label.fontMetrics().height());
}

TEST(ZQViewCategories, FadesEndHiddenOrShown) {
  QWidget view;
  view.show();
  setFadeHidden(&view, true);  // animations are instant in tests
  EXPECT_TRUE(view.isHidden());
  // The opacity stays at 0 after the hide, and the next fade has to bring it back to 1.
  EXPECT_EQ(zq_alpha(&view), 0.0);
  setFadeHidden(&view, false);
  EXPECT_FALSE(view.isHidden());
  EXPECT_EQ(zq_alpha(&view), 1.0);
}

TEST(ZQViewCategories, RoundedCornersMaskOnlyTheGivenCorners) {
  QWidget view;
  view.resize(100, 50);
  // Only two opposite corners are rounded, so the points near the other two show that those stay
  // square.
  setViewConerByRoundingCorners(&view, ZQRectCornerTopLeft | ZQRectCornerBottomRight,
                                QSizeF(10, 10));
  const QRegion mask = view.mask();
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_TRUE(mask.contains(QPoint(98, 1)));  // top right stays square
  EXPECT_FALSE(mask.contains(QPoint(99, 49)));
  EXPECT_TRUE(mask.contains(QPoint(1, 48)));
  EXPECT_TRUE(mask.contains(QPoint(50, 25)));
  view.resize(200, 50);
  EXPECT_EQ(view.mask(), mask);  // the mask does not follow
}

}  // namespace
