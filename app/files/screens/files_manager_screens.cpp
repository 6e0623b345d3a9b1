// The files manager and the picture viewer: their storyboard identifiers,
// the side menu's section.
#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/ui/registry.h"

// Puts three identifiers in the registry for two screens: the files manager can be had bare or
// inside a navigation controller.
void registerFilesManagerScreens() {
  platform::ui::ScreenRegistry::add(ZQFilesManagerViewController::kIdentifier,
                                    [] { return new ZQFilesManagerViewController; });
  platform::ui::ScreenRegistry::add(ZQPictureViewController::kIdentifier,
                                    [] { return new ZQPictureViewController; });
  // This entry gives a navigation controller that already holds a files manager. The inner screen
  // is built directly, not through the registry, so its identifier is set by hand.
  platform::ui::ScreenRegistry::add(ZQFilesManagerViewController::kNavigationIdentifier, [] {
    auto *nav = new ZQBaseNavigationController;
    auto *files = new ZQFilesManagerViewController;
    files->setIdentifier(ZQFilesManagerViewController::kIdentifier);
    nav->pushViewController(files, false);
    return nav;
  });
}
