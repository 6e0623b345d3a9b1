// The library lists and the person and plate forms under their
// identifiers.
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_library_import_detail_view_controller.h"
#include "app/library/screens/zq_face_import_view_controller.h"
#include "platform/ui/registry.h"

void registerLibraryListScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQFaceImportViewController", [] { return new ZQFaceImportViewController; });
  ScreenRegistry::add("ZQCarImportViewController", [] { return new ZQCarImportViewController; });
  ScreenRegistry::add("ZQFaceImportDetailViewController",
                      [] { return new ZQFaceImportDetailViewController; });
  ScreenRegistry::add("ZQCarImportDetailViewController",
                      [] { return new ZQCarImportDetailViewController; });
}
