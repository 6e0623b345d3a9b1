#include "app/main/zq_app_device_run.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_security_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/kit/zq_launch_checks.h"
#include "app/main/zq_app_add_device.h"
#include "app/main/zq_app_live_run.h"
#include "app/main/zq_app_timed_run.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "app/shell/screens/zq_welcom_view_controller.h"
#include "app/shell/zq_root_rules.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/navigation_controller.h"

namespace {

using platform::ui::NavigationController;
using platform::ui::ViewController;

void say(const std::string &line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

ZQWelcomViewController *welcomeScreenOf(ZQRootViewController *root) {
  auto *nav = dynamic_cast<NavigationController *>(root->contentViewController());
  if (!nav || root->contentViewController()->identifier() != zqroot::kWelcome) return nullptr;
  for (ViewController *screen : nav->viewControllers())
    if (auto *welcome = dynamic_cast<ZQWelcomViewController *>(screen)) return welcome;
  return nullptr;
}

// The welcome section of a first start: its consent dialog's agree button,
// then what the login screen's "立即体验" does: live view with no account.
// Nothing for a home that already went past it.
void passWelcome(ZQRootViewController *root) {
  ZQWelcomViewController *welcome = welcomeScreenOf(root);
  if (!welcome) return;
  welcome->loadViewIfNeeded();
  if (ZQCustomSecurityAlertView *consent = welcome->securityAlertView;
      consent && !ZQPublicUtil::storage().readSecurityFlag()) {
    consent->agreeButton()->click();
    say("privacy consent: agreed");
  }
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
  ZQPublicUtil::storage().currentIdentifier = zqroot::kLive;
  root->setContentViewController(ZQOpen(ZQLiveSectionInput{}));
  root->hideMenuViewController();
  say("entered without a cloud account");
}

// What the add-device screen does after an add: a new live section as the
// side menu's content, its screen a fresh one handed the channels.
ViewController *openLiveOn(ZQRootViewController *root, const ZQAppChannels &channels) {
  if (channels.empty())
    QMTKToast::showWithText(platform::Localizer::localizedString("通道不存在！"));
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.currentIdentifier = zqroot::kLive;
  ViewController *section = ZQOpen(ZQLiveSectionInput{});
  auto *nav = dynamic_cast<NavigationController *>(section);
  if (!nav) {
    delete section;
    return nullptr;
  }
  store.currentNavigationClass = section->metaObject()->className();
  ViewController *live = zqMakeLiveScreen(channels);
  if (!live) {
    delete section;
    return nullptr;
  }
  nav->setViewControllers({live}, false);
  root->setContentViewController(nav);
  root->hideMenuViewController();
  return live;
}

// What the stream choice sets on a pane's channel, on every channel before
// the screen starts them.
void chooseLiveStream(const ZQAppChannels &channels, int32_t streamType) {
  for (const auto &channel : channels)
    if (channel && channel->previewInfoBean())
      channel->previewInfoBean()->setLiveStreamType(streamType);
}

std::string channelNames(const ZQAppChannels &channels) {
  std::string names;
  for (const auto &channel : channels) {
    if (!channel) continue;
    if (!names.empty()) names += ", ";
    names += channel->channelDetailInfo()->channelName();
  }
  return names;
}

}  // namespace

void zqRunAddDevice(ZQAppWindow *window, const ZQAppOptions &options,
                    std::function<void(int)> finish) {
  QPointer<ZQAppWindow> guard(window);
  QTimer::singleShot(0, window, [guard, options, finish] {
    if (!guard) return;
    passWelcome(guard->root());
    const ZQAppDevice device = zqLanDeviceRecord(options.deviceHost, options.devicePort,
                                                 options.deviceUser, options.devicePassword);
    // A device on the automatic stream has the live model pick each pane's
    // stream by the page's pane count at every start, over the channel's
    // choice: a stream asked for is the device's own.
    if (options.streamType) device->setLiveStreamType(*options.streamType);
    say("adding device " + options.deviceHost + ":" + std::to_string(options.devicePort) + " as " +
        options.deviceUser);
    zqAddLanDeviceInBackground(device, [guard, device, options, finish](const ZQError &error) {
      if (!guard) return;
      if (error.code != 0) {
        std::fprintf(stderr, "talvex_app: the device was not added: %s (code %d)\n",
                     platform::Localizer::localizedString(error.message).c_str(), error.code);
        finish(1);
        return;
      }
      const ZQAppChannels channels = zqDeviceOnlineChannels(device);
      if (options.streamType) chooseLiveStream(channels, *options.streamType);
      say("device added: " + device->getDeviceName() + ", " + device->sdkType() + ", " +
          std::to_string(device->channelList().size()) + " channels, " +
          std::to_string(channels.size()) + " online");
      ViewController *live = openLiveOn(guard->root(), channels);
      if (!live) {
        std::fprintf(stderr, "talvex_app: no live view screen to open\n");
        finish(1);
        return;
      }
      if (options.panes) zqSetLivePaneCount(live, *options.panes);
      say("live view: " + live->identifier().toStdString() + " on " +
          std::to_string(channels.size()) + " channels: " + channelNames(channels));
      if (options.runSeconds) zqRunTimedLive(guard, live, options, finish);
    });
  });
}
