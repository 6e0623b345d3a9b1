// The import result pages' shots.
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/shots/library_shots.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_import_result_pages.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The form under the page stands in for the import stack.
QWidget *importResultShot(bool success, QSize size) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  auto *form = new ZQBaseViewController;
  nav->pushViewController(form, false);
  // The two pages are different types, so one branch is cast to the common base to give the
  // conditional expression a single type.
  platform::ui::ViewController *page =
      success ? static_cast<platform::ui::ViewController *>(new ZQFaceImportSuccessViewController)
              : new ZQFaceImportFailViewController;
  // The inputs go in before the push and before the view is loaded. The closing callback does
  // nothing.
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
    // A function that returns the builder: the outer lambda copies the loop's success flag, the
    // inner one copies that and both sizes, so a builder can run after the loop has ended.
    const auto shot = [success](QSize mode, QSize size) {
      return [=] {
        ScreenMetrics::setModePixelSize(mode);
        return importResultShot(success, size);
      };
    };
    ShotRegistry::add(Shot{base, shot({750, 1334}, {375, 667}), {375, 667}});
    ShotRegistry::add(Shot{base + "-notched", shot({1125, 2436}, {375, 812}), {375, 812}});
    // Landscape is registered for the notched size only.
    ShotRegistry::add(Shot{base + "-landscape", shot({1125, 2436}, {812, 375}), {812, 375}});
  }
}
