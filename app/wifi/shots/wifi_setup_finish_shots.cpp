// The shots of the newer flow's finish step
// ("wifi.setup.finish-*"): adding, failed and succeeded, portrait and
// landscape on a notched phone and on a large tablet.
#include "app/wifi/shots/wifi_pages_shot_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_add_dev_finished_view_controller.h"
#include "app/wifi/zq_wifi_setup_services.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

using namespace zq_wifi_pages_shots;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

enum class FinishShot { Adding, Failed, Succeeded };

QWidget *finishShot(FinishShot what, const PagesShotScreen &screen, bool land) {
  // This takes a copy, because the next line overwrites the shared source in place. The copy goes
  // back before the return, so a shot made later does not inherit the forced answer.
  const auto english = ZQWiFiAddDevFinishedView::englishSource();
  ZQWiFiAddDevFinishedView::englishSource() = [] { return false; };
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiDevActCode = "ABCDEFGHJKLMNPQRSTUVWXYZ2";
  // Mode 0 is enough to tell the succeeded shot apart. Adding and failed share mode 1 and differ
  // only in whether the search below calls back.
  model->addDevConnectMode = what == FinishShot::Succeeded ? 0 : 1;
  model->addDevAddMode = 1;
  auto services = std::make_shared<ZQWiFiSetupServices>();
  // Adding: the search never answers; failed: it finds nothing.
  services->discoveryWiFiDevice = [what](const std::string &,
                                         std::function<void(ZQWiFiSetupServices::Found)> done) {
    // The null result is handed over inside the search call itself. For the other two kinds the
    // handler is dropped, so nothing coming from the search can change the page.
    if (what == FinishShot::Failed) done(nullptr);
  };
  model->services = services;
  auto *page = new ZQWiFiAddDevFinishedViewController(model);
  QWidget *shot = pagesShotStack(page, screen, land);
  // Twenty short rounds let work that queues further work finish: each round first runs what waits
  // on the main queue, then pumps the UI for 0.01.
  for (int i = 0; i < 20; ++i) {
    platform::mainQueue()->drain();
    platform::ui::pumpFor(0.01);
  }
  page->finishedView()->stopCountdown();  // the picture holds still
  ZQWiFiAddDevFinishedView::englishSource() = english;
  return shot;
}

}  // namespace

void registerWifiSetupFinishShots() {
  const struct {
    const char *name;
    FinishShot what;
  } shots[] = {{"adding", FinishShot::Adding},
               {"failed", FinishShot::Failed},
               {"succeeded", FinishShot::Succeeded}};
  for (const PagesShotScreen &screen : {kPagesPhone, kPagesTablet})
    for (bool land : {false, true})
      for (const auto &s : shots) {
        const FinishShot what = s.what;
        const QSize size = land ? screen.points.transposed() : screen.points;
        // The callback runs after this function has returned, so it holds copies of the kind, the
        // screen and the orientation. Two screens, two orientations and three kinds give twelve
        // shots.
        ShotRegistry::add(Shot{std::string("wifi.setup.finish-") + s.name + "-" +
                                   (land ? "landscape" : "portrait") + "-" + screen.name,
                               [=] { return finishShot(what, screen, land); }, size});
      }
}
