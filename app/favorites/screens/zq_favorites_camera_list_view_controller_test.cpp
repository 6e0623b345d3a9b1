#include "app/favorites/screens/zq_favorites_camera_list_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/favorites/screens/zq_favorites_screens_test_support.h"

namespace {

using namespace favorites_test;

class FavoritesPickerScreen : public FavoritesScreensTest {
 protected:
  ZQFavoritesCameraListViewController &openPicker() {
    open();
    auto *screen = dynamic_cast<ZQFavoritesCameraListViewController *>(
        ZQOpen(ZQFavoritesCameraListInput{ZQCameraPickCount::Several, {}}));
    nav->pushViewController(screen, false);
    settle();
    return *screen;
  }
  static std::vector<std::string> names(const ZQFavoritesCameraListViewController &p) {
    std::vector<std::string> out;
    for (const auto &row : p.shownRows()) out.push_back(row->name);
    return out;
  }
};

// The search field rebuilds the tree for each new text only: device names
// that contain it are kept; the icon moves aside while the field is edited.
TEST_F(FavoritesPickerScreen, TheSearchFieldFiltersTheTreeByDeviceName) {
  home->addDevice(1, "前门摄像机", 0, {"前门"});
  home->addDevice(2, "仓库录像机", 1, {"仓库大门"});
  ZQFavoritesCameraListViewController &p = openPicker();
  EXPECT_EQ(names(p), (std::vector<std::string>{"前门摄像机", "仓库录像机"}));
  EXPECT_EQ(p.searchTextField->placeholderText(), "设备名称");
  const int centred = p.searchImage->x();
  EXPECT_GT(centred, 11);
  QTest::mouseClick(p.bgView, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(p.presenter->isEditing);
  EXPECT_EQ(p.searchImage->x(), 11);
  type(p.searchTextField, "仓库");
  Q_EMIT p.searchTextField->textEdited(p.searchTextField->text());
  settle();
  EXPECT_EQ(p.presenter->tempKeyword, "仓库");
  ASSERT_FALSE(p.shownRows().empty());
  EXPECT_EQ(p.shownRows()[0]->name, "仓库录像机");
  for (const auto &row : p.shownRows()) EXPECT_NE(row->name, "前门摄像机");
  p.searchTextField->clear();
  Q_EMIT p.searchTextField->textEdited(QString());
  p.searchTextField->clearFocus();
  p.presenter->textFieldDidEndEditing("");
  settle();
  EXPECT_EQ(names(p).size(), 2u);
  EXPECT_FALSE(p.presenter->isEditing);
}

// Devices ticked without a known channel: refused with its own text.
TEST_F(FavoritesPickerScreen, ADeviceTickedWithoutChannelsIsRefused) {
  home->addDevice(1, "空录像机", 1, {});
  ZQFavoritesCameraListViewController &p = openPicker();
  ASSERT_EQ(p.shownRows().size(), 1u);
  auto *row = cellOf<RATableViewCell>(p.treeView(), 0);
  ASSERT_TRUE(row && row->selectBtn);
  row->selectBtn->click();
  p.saveButton->click();
  settle();
  EXPECT_EQ(toasts(), std::vector<std::string>{"收藏失败，当前设备下无通道"});
  EXPECT_EQ(top(), &p);
}

}  // namespace
