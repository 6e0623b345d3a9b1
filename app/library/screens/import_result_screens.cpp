// The import result pages' identifiers, and the forms' seam that fills them
// in.
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_import_result_pages.h"
#include "platform/ui/registry.h"

void registerImportResultScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQFaceImportSuccessViewController",
                      [] { return new ZQFaceImportSuccessViewController; });
  ScreenRegistry::add("ZQFaceImportFailViewController",
                      [] { return new ZQFaceImportFailViewController; });
}

void zqSetImportResultInputs(platform::ui::ViewController *page, const std::string &titleString,
                             int64_t errorCode, std::function<void()> handler) {
  if (auto *result = dynamic_cast<ZQFaceImportResultPage *>(page))
    result->openWith(ZQImportResultInput{titleString, errorCode, std::move(handler)});
}
