#include "app/live/screens/zq_check_recording_view.h"

#include <gtest/gtest.h>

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

}  // namespace
