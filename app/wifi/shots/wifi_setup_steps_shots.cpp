// The shots of the newer flow's prepare, QR, help and question
// steps ("wifi.setup.prepare-*", ".qr-*", ".recover-*", ".findcode-*",
// ".question-*"): portrait and landscape on an older phone (750 x 1334), a
// notched phone (1170 x 2532) and a large tablet (2048 x 2732).
#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>

#include "app/wifi/shots/wifi_pages_shot_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_add_dev_prepare_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_step_view_controllers.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"

namespace {

using namespace zq_wifi_pages_shots;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Pixels come first, then points: 750 / 375 gives a scale of 2, and 1170 / 390 on the next screen
// gives 3. The name ends up as the last part of the shot's name.
const PagesShotScreen kSetupStepsOlderPhone{"phone8", {750, 1334}, {375, 667}};
const PagesShotScreen kSetupStepsNotchedPhone{"phone", {1170, 2532}, {390, 844}};

// Each call builds a new model, so a page that writes to its model cannot change what another shot
// shows.
ZQWiFiAddDevModelRef setupStepsShotModel() {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiSSID = "Home-WiFi-2.4G";
  model->wifiPwd = "home-password";
  return model;
}

enum class PrepareLook { Start, Ticked, LoginAlert };

QWidget *prepareShot(const PagesShotScreen &screen, bool land, PrepareLook look) {
  auto *page = new ZQWiFiAddDevPrepareViewController(setupStepsShotModel());
  QWidget *shot = pagesShotStack(page, screen, land);
  // Both the ticked and the login look pass here. A click, unlike setting the state directly, also
  // runs whatever the page has tied to the button.
  if (look != PrepareLook::Start) page->prepareView()->checkDevBtn()->click();
  // On its side a phone shows the ways on once the user scrolls: the
  // ticked look is shown scrolled to the end.
  if (look == PrepareLook::Ticked && land) {
    ZQWiFiAddDevPrepareView *view = page->prepareView();
    // The furthest scroll is the content's height less the visible height: content of 500 in a
    // view of 300 would give 200. Content shorter than the view gives a negative number, which the
    // max below turns into 0.
    const int end = view->contentView()->height() - view->height();
    // The range has to be set before the value, because a scroll bar clamps a new value to the
    // range it has at that moment.
    view->verticalScrollBar()->setRange(0, std::max(0, end));
    view->verticalScrollBar()->setValue(std::max(0, end));
  }
  if (look == PrepareLook::LoginAlert) {
    // The alert is presented before the inline call, which needs it to be there to bring it into
    // the shot.
    page->presentLoginCloudAlartView();
    pagesShotInlineAlert(shot);
  }
  platform::ui::pumpFor(0.05);
  return shot;
}

QWidget *qrShot(const PagesShotScreen &screen, bool land) {
  auto *page = new ZQWiFiAddDevQRCodeViewController(setupStepsShotModel());
  QWidget *shot = pagesShotStack(page, screen, land);
  // The picture comes from a global queue.
  platform::mainQueue()->runUntil([page] { return !page->qrCodeView()->qrImage().isNull(); }, 10);
  // Pumping only after the wait gives the view a chance to lay out and paint the picture that has
  // just arrived.
  platform::ui::pumpFor(0.05);
  return shot;
}

void addSetupShot(const std::string &name, const PagesShotScreen &screen, bool land,
                  std::function<QWidget *()> make) {
  const QSize size = land ? screen.points.transposed() : screen.points;
  // For example, "wifi.setup.qr-code" in landscape on "phone8" becomes
  // "wifi.setup.qr-code-landscape-phone8" with a size of 667 x 375. The name has to differ for
  // each look, orientation and screen.
  ShotRegistry::add(Shot{name + "-" + (land ? "landscape" : "portrait") + "-" + screen.name,
                         std::move(make), size});
}

}  // namespace

// Each screen gets six looks in two orientations plus one portrait login shot, so 13 per screen
// and 39 in all. The pages are built inside the callbacks, so registering creates no widgets.
void registerWifiSetupStepsShots() {
  for (const PagesShotScreen &screen :
       {kSetupStepsOlderPhone, kSetupStepsNotchedPhone, kPagesTablet}) {
    for (bool land : {false, true}) {
      addSetupShot("wifi.setup.prepare-start", screen, land,
                   [=] { return prepareShot(screen, land, PrepareLook::Start); });
      addSetupShot("wifi.setup.prepare-ticked", screen, land,
                   [=] { return prepareShot(screen, land, PrepareLook::Ticked); });
      addSetupShot("wifi.setup.qr-code", screen, land, [=] { return qrShot(screen, land); });
      addSetupShot("wifi.setup.recover-help", screen, land, [=] {
        return pagesShotStack(new ZQWiFiAddDevRecoverViewController(setupStepsShotModel()), screen,
                              land);
      });
      addSetupShot("wifi.setup.findcode-help", screen, land, [=] {
        return pagesShotStack(new ZQWiFiAddDevFindActcodeViewController, screen, land);
      });
      addSetupShot("wifi.setup.question-hints", screen, land, [=] {
        return pagesShotStack(new ZQWiFiAddDevQuestionViewController, screen, land);
      });
    }
    addSetupShot("wifi.setup.prepare-login", screen, false,
                 [=] { return prepareShot(screen, false, PrepareLook::LoginAlert); });
  }
}
