// The favourites section under its routing identifiers.
#include "app/favorites/screens/favorites_screens.h"

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/favorites/screens/zq_favorites_camera_list_view_controller.h"
#include "app/favorites/screens/zq_favorites_channel_view_controller.h"
#include "app/favorites/screens/zq_favorites_view_controller.h"
#include "platform/ui/registry.h"

void registerFavoritesScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("FavoritesNavigationController", [] {
    auto *nav = new ZQBaseNavigationController;
    auto *groups = new ZQFavoritesViewController;
    groups->setIdentifier("ZQFavoritesViewController");
    nav->pushViewController(groups, false);
    return nav;
  });
  ScreenRegistry::add("ZQFavoritesChannelViewController",
                      [] { return new ZQFavoritesChannelViewController; });
  ScreenRegistry::add("ZQFavoritesCameraListViewController",
                      [] { return new ZQFavoritesCameraListViewController; });
}
