/*
 * Starts a web screen and pushes it only once it reports the wanted page, or gives up after a
 * time-out. The observer and the time-out share one H5Opening: whichever ends it first sets
 * `ended`, so the other does nothing.
 */
#include "app/shell/screens/zq_h5_opener.h"

#include <QPointer>
#include <memory>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_plugin.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"

namespace {

// One opening: it ends once, by the push or by the time-out.
struct H5Opening {
  // Both pointers turn null if their object is destroyed during the wait; the push is then
  // skipped.
  QPointer<platform::ui::NavigationController> nav;
  QPointer<ZQH5ViewController> screen;
  std::string page;
  platform::ObserverToken ready;
  bool ended = false;
};

}  // namespace

namespace zqh5 {

void openH5Screen(platform::ui::NavigationController *nav,
                  const std::function<ZQH5ViewController *()> &make, const std::string &page) {
  QMTKProgressHUD::showLoading();
  auto opening = std::make_shared<H5Opening>();
  opening->nav = nav;
  opening->page = page;
  // Weak, so the observer does not keep alive the opening that holds its own token.
  std::weak_ptr<H5Opening> weak = opening;
  opening->ready = platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kH5FinishLoad, [weak](const platform::Notification &n) {
        auto o = weak.lock();
        if (!o || o->ended) return;
        const std::string identify = n.userInfo.value("identify").asString();
        // For page "3", "0" requests "3" and the wait goes on; the later "3" pushes.
        if (identify == "0") {
          ZQPlugin::shareInstance()->pageTo(o->page);
        } else if (identify == o->page) {
          o->ended = true;
          o->ready.remove();
          QMTKProgressHUD::dismiss();
          if (o->screen && o->nav) o->nav->pushViewController(o->screen, true);
        }
      });
  // Made after the observer is registered, so reports sent during creation are heard.
  opening->screen = make();
  // The time-out holds the opening until it has run.
  platform::mainQueue()->after(kOpenTimeout, [opening] {
    if (opening->ended) return;
    opening->ended = true;
    opening->ready.remove();
    QMTKProgressHUD::dismiss();
    // Not pushed yet, so it is deleted here.
    if (opening->screen) delete opening->screen.data();
    QMTKToast::showWithText(platform::Localizer::localizedString("加载失败，请稍后再试"));
  });
}

}  // namespace zqh5
