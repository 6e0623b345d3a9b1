#include "app/kit/screens/qmtk_action_sheet.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "app/kit/screens/zq_kit_alert_test_support.h"

TEST(QMTKActionSheet, RisesFromTheKeyWindowsTopView) {
  KitPromptHost host;
  EXPECT_EQ(QMTKActionSheet::hostView(), host.window.get());
  auto *top = new QWidget(host.window.get());
  top->setGeometry(0, 0, 390, 844);
  top->show();
  EXPECT_EQ(QMTKActionSheet::hostView(), top);
  QMenu sheet;
  sheet.addAction("拍照");
  sheet.addAction("从相册选择");
  QMTKActionSheet::show(&sheet);
  EXPECT_TRUE(sheet.isVisible());
  // Centred on the view (the screen may push it up from the bottom edge).
  EXPECT_LE(std::abs(sheet.geometry().center().x() - top->mapToGlobal(top->rect().center()).x()),
            1);
  sheet.hide();
}
