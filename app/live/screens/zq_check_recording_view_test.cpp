#include "app/live/screens/zq_check_recording_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <cstdlib>
#include <memory>

#include "app/kit/screens/zq_kit_colors.h"

namespace {

TEST(ZQCheckRecordingView, TheTitleTakesTheThemesBarColour) {
  std::unique_ptr<ZQCheckRecordingView> view(ZQCheckRecordingView::instanceView());
  ASSERT_TRUE(view->titleLabel && view->checkImageView && view->checkRecordingBtn);
  EXPECT_EQ(view->titleLabel->palette().color(QPalette::WindowText),
            themeColorWithName("navigation.backgroundcolor.portrait"));
  view->titleLabel->setText("查看录像");
  EXPECT_EQ(view->titleLabel->text(), QString("查看录像"));
}

TEST(ZQCheckRecordingView, ThePictureAndTitleSitInTheMiddleOfThePill) {
  std::unique_ptr<ZQCheckRecordingView> view(ZQCheckRecordingView::instanceView());
  view->titleLabel->setText("查看回放");
  // As the live screen lays it: the button taken out of the row to be the
  // pill's face (left out of the picture here), the pill 200 by 44.
  view->layout()->removeWidget(view->checkRecordingBtn);
  view->checkRecordingBtn->hide();
  view->resize(200, 44);
  view->layout()->activate();
  QImage image(view->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // The ink's columns: as far from the left end as from the right.
  int left = -1, right = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 200) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  ASSERT_GE(left, 0);
  EXPECT_LE(std::abs(left - (image.width() - 1 - right)), 4) << left << " " << right;
}

}  // namespace
