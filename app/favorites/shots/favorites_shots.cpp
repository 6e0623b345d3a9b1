// The favourites screens over stores of their own, so that drawing them
// stores nothing in the user's: the groups list, its action list, a group's
// channels (one with a thumbnail, one without) and the picker.
#include <QVBoxLayout>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/favorites/shots/favorites_shots.h"
#include "app/favorites/screens/zq_favorites_camera_list_view_controller.h"
#include "app/favorites/screens/zq_favorites_channel_view_controller.h"
#include "app/favorites/screens/zq_favorites_scratch_home.h"
#include "app/favorites/screens/zq_favorites_view_controller.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// The members are initialised in the order written, and storage dereferences scratch.defaults, so
// scratch has to stay above it. The home is made later, by favShotStore().
struct FavShotStore {
  ScratchStorage scratch;
  ZQAppStorage storage{*scratch.defaults};
  std::unique_ptr<ZQFavoritesScratchHome> home;
  ZQFavoritesScratchHome::Group garage;
};

// A fresh home with three devices and two groups for each shot.
FavShotStore &favShotStore() {
  // One store serves the whole process and is not deleted, so the storage handed to ZQPublicUtil
  // below stays valid for screens that outlive their shot.
  static FavShotStore *const store = new FavShotStore;
  // The old home goes before the new one is built. Assigning make_unique alone would construct the
  // new home first, leaving two of them on the same storage for a moment.
  store->home.reset();
  ZQPublicUtil::useStorage(&store->storage);
  store->home = std::make_unique<ZQFavoritesScratchHome>(store->storage);
  ZQFavoritesScratchHome &h = *store->home;
  auto door = h.addDevice(81, "前门摄像机", 0, {"前门"});
  auto store1 = h.addDevice(82, "仓库录像机", 1, {"仓库大门", "装卸区", "后院"});
  h.addDevice(83, "车库录像机", 1, {"车库入口"});
  h.addGroup("客厅与前门", {{door, 1}});
  // Mixes two devices: two entries come from store1 and one from door. The result is kept in
  // garage because the channels shot has to name the group it opens.
  store->garage = h.addGroup("仓库夜间巡查", {{store1, 1}, {store1, 2}, {door, 1}});
  h.writeThumbnail(store1->deviceId(), 1);
  return *store;
}

// Sizes the controller before the push and returns it still shown, without a parent. The pump at
// the end lets queued work and layout run before the caller uses the widget.
QWidget *favInStack(platform::ui::ViewController *screen) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(platform::ui::kDefaultWindowSize);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  nav->show();
  platform::ui::pumpFor(0.2);
  return nav;
}

}  // namespace

void registerFavoritesShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // The store is prepared before the screen is constructed, here and in the other shots, so the
  // screen finds the scratch storage already in use.
  ShotRegistry::add(Shot{"favorites.list", [] {
                           favShotStore();
                           return favInStack(new ZQFavoritesViewController);
                         }});
  ShotRegistry::add(Shot{"favorites.list.actions", [] {
                           favShotStore();
                           auto *screen = new ZQFavoritesViewController;
                           QWidget *nav = favInStack(screen);
                           // Indexes count from zero, so {0, 1} is the second row of the first
                           // section. The pump that follows gives whatever the selection opens
                           // time to appear.
                           screen->seletedCellWithIndexPath({0, 1});
                           platform::ui::pumpFor(0.5);
                           return nav;
                         }});
  ShotRegistry::add(Shot{"favorites.channels", [] {
                           FavShotStore &s = favShotStore();
                           auto *screen = new ZQFavoritesChannelViewController;
                           // The group is set before favInStack(), which loads the view.
                           screen->setFavorites(s.garage);
                           return favInStack(screen);
                         }});
  ShotRegistry::add(Shot{"favorites.picker", [] {
                           favShotStore();
                           auto *screen = new ZQFavoritesCameraListViewController;
                           screen->cameraListMode = ZQCameraPickCount::Several;
                           QWidget *nav = favInStack(screen);
                           // Setting expand changes the data alone; the reload below turns it into
                           // rows, so that channel rows can be found in shownRows().
                           for (const auto &root : screen->getTreeRootDatas()) root->expand = true;
                           screen->reloadTreeViewWithAnimationDisabled();
                           platform::ui::pumpFor(0.1);
                           const auto &rows = screen->shownRows();
                           for (size_t i = 0; i < rows.size(); ++i)
                             if (rows[i]->cellType == RADataObject::kCellChannel) {
                               // Takes the first channel row: with a device at row 0 and its
                               // channel at row 1, row 1 is selected. The loop stops here, so rows
                               // is not read again after the selection may have changed it.
                               screen->treeView()->selectRowAtIndexPath({0, static_cast<int>(i)});
                               break;
                             }
                           platform::ui::pumpFor(0.1);
                           return nav;
                         }});
}
