/*
 * Drives the favourites list through its real widgets, with buttons, typed text, row taps and
 * keys, and checks the result on the screen, in the stored groups and in the toasts. Groups and
 * devices are added before open(), so that the screen finds them when it loads. Steps that close a
 * dialog or change screens are followed by settle() before their final state is checked. The tests
 * cover adding, renaming, deleting, live view and editing, with refused names and an abandoned
 * picker among the cases.
 */
#include "app/favorites/screens/zq_favorites_view_controller.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/devices/zq_device_manager_list_rows.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/foundation/http_session.h"
#include "platform/ui/registry.h"
#include "app/favorites/screens/zq_favorites_screens_test_support.h"

namespace {

using namespace favorites_test;
namespace rows = zq_device_manager_list;
using FavoritesListScreen = FavoritesScreensTest;

// The add button, a typed name, the picker's ticks and save: the new group
// with the ticked channels in order, its pane count from their number.
TEST_F(FavoritesListScreen, AddingAGroupTakesTheTypedNameAndThePickedChannels) {
  auto cam = home->addDevice(1, "前门摄像机", 0, {"前门"});
  auto nvr = home->addDevice(2, "仓库录像机", 1, {"仓库大门", "装卸区", "后院"});
  ZQFavoritesViewController &s = open();
  EXPECT_TRUE(s.noContentImage()->isVisible());
  EXPECT_EQ(s.noContentLabel()->text(), "没有收藏");
  s.addButton->click();
  ASSERT_TRUE(s.renameAlert);
  EXPECT_EQ(s.renameAlert->titleLabel->text(), "请输入名称");
  EXPECT_EQ(s.nameTextField()->placeholderText(), "请输入内容");
  s.renameAlert->otherButton->click();  // empty: refused, the dialog stays
  // Reading toasts() also empties it: the later checks in this test list only what was shown since
  // the previous read, and the last one expects nothing.
  EXPECT_EQ(toasts(), std::vector<std::string>{"收藏名称不能为空"});
  // The limit counts characters, not bytes: this character takes three bytes in UTF-8, so the 32
  // that remain would be 96 bytes.
  type(s.nameTextField(), QString(40, QChar(0x5ba2)));  // 40 characters keep 32
  EXPECT_EQ(s.nameTextField()->text().size(), 32);
  s.nameTextField()->clear();
  type(s.nameTextField(), "客厅");
  s.renameAlert->otherButton->click();
  // Lets the dialog finish closing and the picker arrive. renameAlert is a weak pointer, so it
  // reads null once the dialog has been destroyed.
  settle();
  EXPECT_FALSE(s.renameAlert);
  auto *picker = dynamic_cast<ZQFavoritesCameraListViewController *>(top());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->cameraListMode, ZQCameraPickCount::Several);
  EXPECT_EQ(picker->cameraListTypeMode, ZQCameraListPurpose::FavoriteEditing);

  picker->saveButton->click();  // nothing ticked
  EXPECT_EQ(toasts(), std::vector<std::string>{"请至少选择一个通道"});
  ASSERT_TRUE(tapTreeRow(*picker, "仓库录像机"));  // opens
  // 后院 is ticked before 仓库大门, yet the stored rows below expect 仓库大门 at index 0 and 后院 at 1. The
  // position in the tree sets the order, not the order of the taps.
  ASSERT_TRUE(tapTreeRow(*picker, "后院"));
  ASSERT_TRUE(tapTreeRow(*picker, "仓库大门"));
  ASSERT_TRUE(tapTreeRow(*picker, "前门摄像机"));
  ASSERT_TRUE(tapTreeRow(*picker, "前门"));
  // Five rows were tapped but only three count: the taps on the recorder and the camera open them,
  // and only channels enter checkBoxArray.
  ASSERT_EQ(picker->checkBoxArray.size(), 3u);
  picker->saveButton->click();
  settle();
  EXPECT_EQ(top(), &s);
  ASSERT_EQ(s.presenter->numberOfRows(), 1);
  EXPECT_FALSE(s.noContentImage()->isVisible());
  auto *cell = cellOf<ZQFavoritesTableViewCell>(s.favTableView, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel->text(), "客厅");
  const auto group = s.presenter->list[0];
  // The pane count is not the channel count: three channels give a four-pane view.
  EXPECT_EQ(group->liveScreenNumber, 4);
  std::vector<std::string> stored;
  // Reads the channels back from storage by the group's rowid, so the check covers what was saved
  // and not just what the screen shows.
  for (const auto &r : home->channels.queryFavoritesChannelByFavoritesId(group->rowid))
    stored.push_back(std::to_string(r->cellIndex) + " " + r->deviceName + " " + r->channelName);
  // Tree order: the recorder's channels as ticked within it, then the camera.
  EXPECT_EQ(stored, (std::vector<std::string>{"0 仓库录像机 仓库大门", "1 仓库录像机 后院",
                                              "2 前门摄像机 前门"}));
  (void)cam;
  (void)nvr;
  EXPECT_TRUE(toasts().empty());
}

// A new group's picker left by the back button: a later result (the
// channel list's picker posts the same notice) makes no group.
TEST_F(FavoritesListScreen, APickerLeftWithoutSavingMakesNoGroup) {
  auto cam = home->addDevice(1, "前门摄像机", 0, {"前门"});
  ZQFavoritesViewController &s = open();
  s.addButton->click();
  type(s.nameTextField(), "Porch");
  s.renameAlert->otherButton->click();
  settle();
  ASSERT_TRUE(dynamic_cast<ZQFavoritesCameraListViewController *>(top()));
  // Popping destroys the picker, and its destroyed signal makes the controller tell the presenter
  // that no result came. The flag checked below must be down before the late notice is posted.
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_FALSE(s.presenter->addFavoritesFlag);
  // A well-formed result with one ticked channel, so that only the lowered flag can be the reason
  // why no group is made.
  ZQFavoritesCameraListPresenter::Result late{
      {home->channelList.channelInfoWithDeviceId(cam->deviceId(), 1)}, {}};
  late.allFavoritesArray = late.checkBoxArray;
  platform::NotificationCenter::defaultCenter().post(zqnotice::kGetFavroites, nullptr,
                                                     late.userInfo());
  EXPECT_EQ(s.presenter->numberOfRows(), 0);
  EXPECT_TRUE(home->groups.queryAllFavoritesList().empty());
}

TEST_F(FavoritesListScreen, RenameAndDeleteThroughTheActionList) {
  auto a = home->addGroup("Home");
  auto b = home->addGroup("Shop");
  // Makes Shop the group remembered for live view. Deleting it at the end must clear this record
  // too, or live view would be left with a group that no longer exists.
  store.writeLiveFavorites(b.get());
  ZQFavoritesViewController &s = open();
  ASSERT_EQ(s.presenter->numberOfRows(), 2);
  cellOf<ZQFavoritesTableViewCell>(s.favTableView, 0)->tap();
  ASSERT_TRUE(s.favoritesManagerView);
  EXPECT_EQ(s.favoritesManagerView->deviceNameLabel->text(), "Home");
  EXPECT_EQ(s.favoritesManagerView->rowTypes(),
            (std::vector<int>{rows::kLive, rows::kEdit, rows::kRename, rows::kDelete}));
  s.favoritesManagerView->tapRow(rows::kRename);
  settle();
  EXPECT_FALSE(s.favoritesManagerListBgView);
  ASSERT_TRUE(s.renameAlert);
  EXPECT_EQ(s.renameAlert->titleLabel->text(), "重命名");
  // Shop is the name of the second group, so the rename is refused and the dialog stays open for
  // another try.
  type(s.nameTextField(), "Shop");
  s.renameAlert->otherButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"收藏名称已存在"});
  // The refused text is still in the field and has to be cleared before the next name is typed.
  s.nameTextField()->clear();
  type(s.nameTextField(), "书房");
  s.renameAlert->otherButton->click();
  settle();
  EXPECT_FALSE(s.renameAlert);
  EXPECT_EQ(cellOf<ZQFavoritesTableViewCell>(s.favTableView, 0)->nameLabel->text(), "书房");
  EXPECT_TRUE(home->groups.existFavoritesName("书房"));

  // Delete asks first; cancel keeps the group.
  for (bool confirm : {false, true}) {
    // Row 1 is Shop in both passes: the cancelled pass leaves two groups, and the confirmed one
    // removes it and leaves one.
    cellOf<ZQFavoritesTableViewCell>(s.favTableView, 1)->tap();
    s.favoritesManagerView->tapRow(rows::kDelete);
    settle();
    ASSERT_TRUE(s.deleteAlert);
    EXPECT_EQ(s.deleteAlert->titleLabel->text(), "确认删除？");
    EXPECT_FALSE(s.deleteAlert->textField);
    EXPECT_EQ(s.deleteAlert->otherButton->text(), "删除");
    (confirm ? s.deleteAlert->otherButton : s.deleteAlert->cancelButton)->click();
    settle();
    EXPECT_EQ(s.presenter->numberOfRows(), confirm ? 1 : 2);
  }
  EXPECT_FALSE(store.readLiveFavorites()) << "the shown group went with it";
  EXPECT_EQ(home->groups.queryAllFavoritesList().size(), 1u);
  (void)a;
}

// The name question is the kit's alert: Esc cancels it, Enter in the field
// confirms the name once, and a refused name keeps it up.
TEST_F(FavoritesListScreen, TheNameQuestionTakesTheKitsKeys) {
  ZQFavoritesViewController &s = open();
  s.addButton->click();
  ASSERT_TRUE(s.renameAlert);
  // Exactly one alert is expected in the screen, and it must be the dialog's own panel.
  EXPECT_EQ(ZQAlertController::shownIn(&s), QList<ZQAlertController *>{s.renameAlert->panel});
  type(s.nameTextField(), "Hall");
  QTest::keyClick(s.nameTextField(), Qt::Key_Escape);
  settle();
  EXPECT_FALSE(s.renameAlert);
  EXPECT_EQ(top(), &s);

  s.addButton->click();
  ASSERT_TRUE(s.renameAlert);
  // The name typed before Esc must not come back: each question starts with an empty field.
  EXPECT_TRUE(s.nameTextField()->text().isEmpty());
  // The toast list is compared whole, so a key press that ran the confirm action twice would show
  // up as a second entry.
  QTest::keyClick(s.nameTextField(), Qt::Key_Return);  // empty: refused once, still up
  settle();
  EXPECT_EQ(toasts(), std::vector<std::string>{"收藏名称不能为空"});
  ASSERT_TRUE(s.renameAlert);
  EXPECT_TRUE(s.renameAlert->panel->isVisible());
  type(s.nameTextField(), "客厅");
  QTest::keyClick(s.nameTextField(), Qt::Key_Return);
  settle();
  EXPECT_FALSE(s.renameAlert);
  EXPECT_TRUE(dynamic_cast<ZQFavoritesCameraListViewController *>(top()));
}

// Goes through three outcomes in turn: a group without channels only gives a toast, a group whose
// camera needs the cloud opens nothing without a network, and a camera on the LAN opens the live
// section. Row 0 is the empty group and row 1 the one with a channel.
TEST_F(FavoritesListScreen, LiveViewOpensTheLiveSectionWithTheGroup) {
  auto cam = home->addDevice(1, "前门摄像机", 0, {"前门"});
  home->addGroup("Empty");
  auto full = home->addGroup("Door", {{cam, 1}});
  ZQFavoritesViewController &s = open();
  cellOf<ZQFavoritesTableViewCell>(s.favTableView, 0)->tap();
  s.favoritesManagerView->tapRow(rows::kLive);
  settle();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您未收藏任何通道，请添加通道。"});
  // No route beyond the LAN: the account's cloud camera cannot be asked.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  // Kept so that the last stage can put the local entry back. With it removed, the camera is known
  // only through its cloud entry.
  const auto typedIn = cam->localDeviceInfo();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->serialNumber = cam->deviceId();
  cam->setCloudDeviceInfo(cloud);
  cam->setLocalDeviceInfo(nullptr);
  cellOf<ZQFavoritesTableViewCell>(s.favTableView, 1)->tap();
  s.favoritesManagerView->tapRow(rows::kLive);
  settle();
  EXPECT_EQ(menu->contentViewController(), nav) << "no network: nothing opened";
  // The same camera added by its address answers over the LAN.
  cam->setCloudDeviceInfo(nullptr);
  cam->setLocalDeviceInfo(typedIn);
  // Reachability still says not reachable here, so the section opens on the strength of the local
  // entry alone. Mobile data adds a warning toast but does not stop the live view.
  home->mobileData = true;
  cellOf<ZQFavoritesTableViewCell>(s.favTableView, 1)->tap();
  s.favoritesManagerView->tapRow(rows::kLive);
  settle();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您正在使用数据流量，可能产生额外费用。"});
  // The section's name is also stored as the current one, matching what the menu now shows.
  EXPECT_EQ(store.currentIdentifier.value_or(""), "LiveNavigationController");
  auto *section = dynamic_cast<ZQStubNavigationController *>(menu->contentViewController());
  ASSERT_TRUE(section);
  auto *live = dynamic_cast<ZQStubViewController *>(section->viewControllers().first());
  ASSERT_TRUE(live) << "the live screen at the section's root takes the group";
  // The group must travel in the section's input; the name and rowid show that it is the tapped
  // one and not the empty group in row 0.
  const auto *input = zqInputOf<ZQLiveSectionInput>(section);
  ASSERT_TRUE(input && input->favorites);
  EXPECT_EQ(input->favorites->favoritesName, "Door");
  EXPECT_EQ(input->favorites->rowid, full->rowid);
}

// The live screen at the root of the live section takes the group before
// it loads (the section here goes at once: there is no side menu).
TEST_F(FavoritesListScreen, TheLiveScreenIsGivenTheGroupBeforeItLoads) {
  // Static, so that the factory below can set it without a capture. As a weak pointer it also
  // shows when the screen has been destroyed.
  static QPointer<ZQLiveViewController> made;
  // Registers a factory with a real live screen under the section's name. The registry outlives
  // this test, so the stub is registered again at the end for the tests that follow.
  platform::ui::ScreenRegistry::add("LiveNavigationController", [] {
    auto *section = new ZQBaseNavigationController;
    made = new ZQLiveViewController;
    section->pushViewController(made, false);
    return section;
  });
  auto cam = home->addDevice(1, "前门摄像机", 0, {"前门"});
  auto group = home->addGroup("Door", {{cam, 1}});
  auto stack = std::make_unique<ZQBaseNavigationController>();
  stack->resize(390, 844);
  auto *s = new ZQFavoritesViewController;
  stack->pushViewController(s, false);
  stack->show();
  settle();
  // Calls the controller directly with section 0, row 0, which is what the cell's tap would
  // deliver.
  s->seletedCellWithIndexPath({0, 0});
  s->favoritesManagerView->tapRow(rows::kLive);
  // Checked before settle(), because the section is short-lived here: the live screen has to be
  // looked at while it still exists.
  ASSERT_TRUE(made);
  // Compares the shared object itself, so the panel must hold the very group of the presenter's
  // list and not one with equal fields.
  EXPECT_EQ(made->entriesPanel().favorites, s->presenter->list[0]);
  EXPECT_EQ(made->entriesPanel().favorites->rowid, group->rowid);
  EXPECT_FALSE(made->isViewLoaded());
  settle();
  // With no side menu to take the section, it is destroyed along with its live screen, and the
  // weak pointer turns null.
  EXPECT_FALSE(made);
  // Destroys the stack and the favourites screen pushed on it while the test is still running.
  stack.reset();
  platform::ui::ScreenRegistry::add("LiveNavigationController", [] {
    return new ZQStubNavigationController("LiveNavigationController");
  });
}

// A group without channels can still be edited. The pushed screen must carry the same rowid and
// take the group's name as its title.
TEST_F(FavoritesListScreen, EditPushesTheGroupsChannelList) {
  auto group = home->addGroup("Home");
  ZQFavoritesViewController &s = open();
  cellOf<ZQFavoritesTableViewCell>(s.favTableView, 0)->tap();
  s.favoritesManagerView->tapRow(rows::kEdit);
  settle();
  auto *channels = dynamic_cast<ZQFavoritesChannelViewController *>(top());
  ASSERT_TRUE(channels);
  EXPECT_EQ(channels->favorites()->rowid, group->rowid);
  EXPECT_EQ(channels->navigationTitleLabel->text(), "Home");
}

}  // namespace
