/*
 * Runs the channel screen over the scratch stores, once to read its rows and once to add a channel
 * and delete another through the picker, the action list and the confirmation. Devices and groups
 * go into the stores before the screen opens, and settle() runs the queues dry between a change
 * and the reading of the rows. Results are checked both on the table and in the stores.
 */
#include "app/favorites/screens/zq_favorites_channel_view_controller.h"

#include <gtest/gtest.h>

#include "app/devices/zq_device_manager_list_rows.h"
#include "app/favorites/screens/zq_favorites_screens_test_support.h"
#include "app/system/qmtk_file_util.h"

namespace {

using namespace favorites_test;
namespace rows = zq_device_manager_list;

class FavoritesChannelScreen : public FavoritesScreensTest {
 protected:
  // open() comes first because it makes the navigation controller that the push needs.
  ZQFavoritesChannelViewController &openChannels(const ZQFavoritesScratchHome::Group &group) {
    open();
    auto *screen = new ZQFavoritesChannelViewController;
    screen->setFavorites(group);
    nav->pushViewController(screen, false);
    settle();
    channels = screen;
    return *screen;
  }
  // Asks the table anew on each call, so a row number means whatever channel sits there now: row 0
  // is 仓库大门 before the deletion and 装卸区 after it. Null if the row's cell is of another class.
  ZQFavoritesTableViewCell *cell(int row) {
    return cellOf<ZQFavoritesTableViewCell>(channels->devTableView, row);
  }
  ZQFavoritesChannelViewController *channels = nullptr;
};

TEST_F(FavoritesChannelScreen, RowsShowTheChannelItsDeviceAndItsThumbnail) {
  auto nvr = home->addDevice(2, "仓库录像机", 1, {"仓库大门", "装卸区"});
  auto group = home->addGroup("夜间", {{nvr, 1}, {nvr, 2}});
  // Only channel 1 gets a file, so row 0 must show it and row 1 must fall back to the grey
  // picture.
  home->writeThumbnail(nvr->deviceId(), 1);
  ZQFavoritesChannelViewController &s = openChannels(group);
  EXPECT_EQ(s.navigationTitleLabel->text(), "夜间");
  ASSERT_EQ(s.devTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(cell(0)->nameLabel->text(), "仓库大门");
  EXPECT_EQ(cell(0)->deviceName->text(), "设备:仓库录像机");
  EXPECT_EQ(cell(0)->iconImage->property("image").toString().toStdString(),
            QMTKFileUtil::channelThumFilePathWithDeviceId(nvr->deviceId(), 1));
  // The name alone would not prove that the file was read as a picture.
  EXPECT_FALSE(cell(0)->iconImage->pixmap().isNull());
  EXPECT_EQ(cell(1)->iconImage->property("image").toString(), "通道灰");
}

// The add button opens the picker over the group's channels; the new ones
// fill the panes the old ones leave free; one channel is deleted after a
// confirmation, and the shown-group mark goes.
TEST_F(FavoritesChannelScreen, AddingThroughThePickerAndDeletingOneChannel) {
  auto cam = home->addDevice(1, "前门摄像机", 0, {"前门"});
  auto nvr = home->addDevice(2, "仓库录像机", 1, {"仓库大门", "装卸区", "后院"});
  auto group = home->addGroup("夜间", {{nvr, 1}, {nvr, 2}, {nvr, 3}});
  auto other = home->addGroup("Other");
  // Rows at panes 0, 1 and 3: the one new channel takes pane 2.
  auto stored = home->channels.queryFavoritesChannelByFavoritesId(group->rowid);
  ASSERT_EQ(stored.size(), 3u);
  stored[2]->cellIndex = 3;
  home->channels.updateFavoritesChannel(stored[2]);
  // Marks this group as the one shown live, so that the loss of the mark after the adding can be
  // seen below.
  store.writeLiveFavorites(group.get());
  ZQFavoritesChannelViewController &s = openChannels(group);
  s.addButton->click();
  settle();
  auto *picker = dynamic_cast<ZQFavoritesCameraListViewController *>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->cameraListMode, ZQCameraPickCount::Several);
  EXPECT_EQ(picker->existingChannelList.size(), 3u);
  ASSERT_TRUE(tapTreeRow(*picker, "仓库录像机"));
  ASSERT_TRUE(tapTreeRow(*picker, "后院"));  // already held: not ticked again
  // tapTreeRow searches only the rows shown, so the device is tapped before its channel.
  ASSERT_TRUE(tapTreeRow(*picker, "前门摄像机"));
  ASSERT_TRUE(tapTreeRow(*picker, "前门"));
  picker->saveButton->click();
  settle();
  EXPECT_EQ(top(), &s);
  ASSERT_EQ(s.devTableView->numberOfRowsInSection(0), 4);
  EXPECT_EQ(cell(3)->nameLabel->text(), "前门");
  EXPECT_EQ(cell(3)->deviceName->text(), "设备:前门摄像机");
  const auto rowsNow = home->channels.queryFavoritesChannelByFavoritesId(group->rowid);
  EXPECT_EQ(rowsNow.back()->cellIndex, 2);
  EXPECT_EQ(home->groups.FavoritesByName("夜间")->liveScreenNumber, 4);
  EXPECT_FALSE(store.readLiveFavorites()) << "this group's channels changed";
  EXPECT_TRUE(toasts().empty());

  // The adding has cleared the mark, so it is set again, this time naming another group.
  store.writeLiveFavorites(other.get());
  cell(0)->tap();
  ASSERT_TRUE(s.favoritesChlManagerView);
  EXPECT_EQ(s.favoritesChlManagerView->rowTypes(), std::vector<int>{rows::kDelete});
  EXPECT_EQ(s.favoritesChlManagerView->deviceNameLabel->text(), "仓库大门");
  s.favoritesChlManagerView->tapRow(rows::kDelete);
  settle();
  // The action list's backdrop goes once its row is chosen, before the confirmation is answered.
  EXPECT_FALSE(s.favoritesChlManagerBgView);
  ASSERT_TRUE(s.alertView);
  EXPECT_EQ(s.alertView->titleLabel->text(), "确认删除？");
  EXPECT_EQ(s.alertView->cancelButton->text(), "取消");
  s.alertView->otherButton->click();
  settle();
  ASSERT_EQ(s.devTableView->numberOfRowsInSection(0), 3);
  EXPECT_EQ(cell(0)->nameLabel->text(), "装卸区");
  EXPECT_EQ(home->channels.queryFavoritesChannelByFavoritesId(group->rowid).size(), 3u);
  EXPECT_FALSE(store.readLiveFavorites()) << "cleared whichever group it named";
  (void)cam;
}

}  // namespace
