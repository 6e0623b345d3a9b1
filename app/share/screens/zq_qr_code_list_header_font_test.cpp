// The QR code list's section header names its device in the app's face, as
// the rows around it do, on any desktop: a family of its own (a substitute
// for Arial) would leave a Chinese name to the desktop's fallback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include "app/share/screens/zq_qr_code_list_views.h"
#include "platform/ui/fonts.h"

TEST(QRCodeListHeaderFont, TheDeviceNameIsInTheAppsFace) {
  const QFont before = QApplication::font();
  platform::ui::applyAppFonts();
  {
    ZQQRCodeTableVIewHeaderFooterView header;
    ASSERT_TRUE(header.label);
    header.label->setText(QString::fromUtf8("客厅摄像机"));
    header.show();
    EXPECT_EQ(QFontInfo(header.label->font()).family().toStdString(),
              QFontInfo(QApplication::font()).family().toStdString());
  }
  QApplication::setFont(before);
}
