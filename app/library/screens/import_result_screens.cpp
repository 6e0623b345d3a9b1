// The import result pages' identifiers, the forms' seam that fills them in,
// and their shots.
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_import_result_pages.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

void registerImportResultScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQFaceImportSuccessViewController",
                      [] { return new ZQFaceImportSuccessViewController; });
  ScreenRegistry::add("ZQFaceImportFailViewController",
                      [] { return new ZQFaceImportFailViewController; });
}

void zqSetImportResultInputs(platform::ui::ViewController *page, const std::string &titleString,
                             int64_t errorCode, std::function<void()> handler) {
  auto *result = dynamic_cast<ZQFaceImportResultPage *>(page);
  if (!result) return;
  result->titleString = titleString;
  if (auto *fail = dynamic_cast<ZQFaceImportFailViewController *>(page))
    fail->errorCode = errorCode;
  result->continueFaceImportBlock(std::move(handler));
}

namespace {

// The form under the page stands in for the import stack.
QWidget *importResultShot(bool success, QSize size) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  auto *form = new ZQBaseViewController;
  nav->pushViewController(form, false);
  platform::ui::ViewController *page =
      success ? static_cast<platform::ui::ViewController *>(new ZQFaceImportSuccessViewController)
              : new ZQFaceImportFailViewController;
  zqSetImportResultInputs(page, "员工人脸库", success ? 0 : 1002, [] {});
  nav->pushViewController(page, false);
  page->loadViewIfNeeded();
  return nav;
}

}  // namespace

void registerImportResultShots() {
  using platform::ui::ScreenMetrics;
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  for (const bool success : {true, false}) {
    const std::string base = success ? "library.result-success" : "library.result-fail";
    const auto shot = [success](QSize mode, QSize size) {
      return [=] {
        ScreenMetrics::setModePixelSize(mode);
        return importResultShot(success, size);
      };
    };
    ShotRegistry::add(Shot{base, shot({750, 1334}, {375, 667}), {375, 667}});
    ShotRegistry::add(Shot{base + "-notched", shot({1125, 2436}, {375, 812}), {375, 812}});
    ShotRegistry::add(Shot{base + "-landscape", shot({1125, 2436}, {812, 375}), {812, 375}});
  }
}
