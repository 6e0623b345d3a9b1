/*
 * Joins the launch-time device search to the screens. The constructor gives the search three
 * callbacks: one answers whether the navigation stack allows a prompt, one shows the alert and one
 * sets its tick box. The alert's own buttons report back to the search. The stack check records
 * the top screen in a shared pointer, and the add button later presents over that screen, so the
 * check has to run before the tap. install() also publishes the search and its daylight hooks, all
 * of which hold it weakly.
 */
#include "app/devices/screens/zq_launch_search_prompt.h"

#include <QCoreApplication>
#include <QObject>

#include "app/devices/screens/zq_find_new_device_view_controller.h"
#include "app/devices/zq_device_add_batch_services.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

// A screen matches by the identifier it was given or by its Qt class name. inherits() also accepts
// subclasses, so a screen registered under another identifier is still caught.
bool launchPromptBlockedBy(const platform::ui::ViewController *screen) {
  static const char *const kBlocking[] = {"ZQAddDeviceTypeChooseViewController",
                                          "ZQCloudLoginViewController",
                                          "ZQFindNewDeviceViewController"};
  for (const char *name : kBlocking) {
    if (screen->identifier() == QLatin1String(name) || screen->inherits(name)) return true;
  }
  return false;
}

}  // namespace

// Casting a null window yields null, so with no key window, or one that holds no navigation stack,
// the answer is true and the recorded screen stays as it was.
bool zqLaunchSearchScreensAllowPrompt(QWidget *window) {
  auto *root = dynamic_cast<platform::ui::ViewController *>(window);
  auto *nav = dynamic_cast<platform::ui::NavigationController *>(root);
  if (!nav) {
    if (auto *menu = dynamic_cast<platform::ui::SideMenuContainer *>(root)) {
      nav = dynamic_cast<platform::ui::NavigationController *>(menu->contentViewController());
    }
  }
  if (!nav) return true;
  const QList<platform::ui::ViewController *> stack = nav->viewControllers();
  if (stack.isEmpty()) return true;
  // Recorded before the blocking test, so a refused check updates it too.
  zqLaunchSearchCurrentViewController() = stack.last();
  for (const platform::ui::ViewController *screen : stack) {
    if (launchPromptBlockedBy(screen)) return false;
  }
  return true;
}

// The callbacks capture a bare `this`, which holds only because the destructor takes them back
// from the search.
ZQLaunchSearchPrompt::ZQLaunchSearchPrompt(std::shared_ptr<ZQLaunchDeviceSearch> search)
    : search_(std::move(search)) {
  ZQLaunchDeviceSearch::Ui ui;
  ui.mayShowPrompt = [](std::function<void(bool)> answer) {
    answer(zqLaunchSearchScreensAllowPrompt(zqkit::keyWindow()));
  };
  ui.showPrompt = [this] { ZQCustomAlertView::showAlertView(alertView()); };
  ui.markKnownButton = [this](bool selected) {
    if (ZQCustomAlertView *alert = alertView()) alert->knownButton->setChecked(selected);
  };
  search_->setUi(std::move(ui));
}

// The pointer clears itself if the widget is destroyed elsewhere, and the next call then builds
// and wires a new alert.
ZQCustomAlertView *ZQLaunchSearchPrompt::alertView() {
  if (alertView_) return alertView_;
  // Made on first use, on the main thread: installing the search makes no
  // widget.
  alertView_ = ZQCustomAlertView::alertView();
  alertView_->setTag(ZQCustomAlertView::kNewDeviceTag);
  alertView_->subtitleLabel->setText(localizedText("检测到新设备，是否添加？"));
  alertView_->leftButton->setText(localizedText("稍后添加"));
  // The box means "do not warn again", so it is the inverse of the search's switch: search on, box
  // clear.
  alertView_->knownButton->setChecked(!search_->isOnLaunchSearch());
  alertView_->leftButtonClickedBlock = [this](bool) {
    removePrompt();
    search_->promptLaterTapped();
  };
  alertView_->rightButtonClickedBlock = [this](bool) { addTapped(); };
  alertView_->noWarningClickedBlock = [this](bool checked) {
    search_->promptNoWarningToggled(checked);
  };
  return alertView_;
}

// Empties the search's callbacks first, since the search is shared and may outlive this object.
ZQLaunchSearchPrompt::~ZQLaunchSearchPrompt() {
  search_->setUi({});
  // At exit the application may be gone already, and a widget with it.
  if (QCoreApplication::instance()) delete alertView_.data();
}

std::shared_ptr<ZQLaunchSearchPrompt> ZQLaunchSearchPrompt::install(
    std::shared_ptr<ZQLaunchDeviceSearch> search) {
  auto prompt = std::make_shared<ZQLaunchSearchPrompt>(search);
  ZQLaunchSearchUtils::install(search);
  // The new-device screen's cloud batch hands the devices whose time write
  // failed to this search's daylight-saving passes.
  std::weak_ptr<ZQLaunchDeviceSearch> weak = search;
  // The hooks are installed globally and can outlast the search. With weak pointers they do
  // nothing once it is gone and don't keep it alive.
  ZQLaunchDaylightHooks hooks;
  hooks.clearDaylightArray = [weak] {
    if (auto s = weak.lock()) s->setDaylightArray({});
  };
  hooks.addToDaylightArray = [weak](const ZQLaunchDaylightHooks::Device &device) {
    if (auto s = weak.lock()) s->addDaylightDevice(device);
  };
  hooks.fireDaylightTimer = [weak] {
    if (auto s = weak.lock()) s->daylightTimer()->fire();
  };
  ZQLaunchDaylightHooks::install(std::move(hooks));
  return prompt;
}

// Detaching the alert from its window keeps it out of that window's child deletion, so the same
// widget can be shown again.
void ZQLaunchSearchPrompt::removePrompt() {
  if (!alertView_) return;
  alertView_->hide();
  alertView_->setParent(nullptr);
}

// The screen to present over is read first, and the search is told of the tap only when there is
// one.
void ZQLaunchSearchPrompt::addTapped() {
  auto *over =
      dynamic_cast<platform::ui::ViewController *>(zqLaunchSearchCurrentViewController().data());
  removePrompt();
  if (!over) return;  // no screen to present over: the prompt just goes
  ZQFindNewDeviceInput input;
  const ZQLaunchDeviceSearch::Devices found = search_->promptAddTapped();
  // Each found device is copied into a bean of its own, so the new screen doesn't share objects
  // with the search's result.
  for (const ZQDiscoveryDeviceInfoBean &d : found)
    input.devices.push_back(std::make_shared<ZQDiscoveryDeviceInfoBean>(d));
  platform::ui::ViewController *screen = ZQOpen(input);
  if (!screen) return;
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  newDevice_ = nav;
  std::weak_ptr<ZQLaunchDeviceSearch> weak = search_;
  // Its way back, whichever screen stands under the identifier.
  QObject::connect(nav, &QObject::destroyed, [weak] {
    if (auto s = weak.lock()) s->newDeviceScreenClosed();
  });
  // Presented and closed are reported separately: this callback marks the start, the destroyed
  // signal above marks the end.
  over->presentViewController(nav, true, [weak] {
    if (auto s = weak.lock()) s->newDeviceScreenPresented();
  });
}
