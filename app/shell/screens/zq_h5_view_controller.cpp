/*
 * Runs a web app inside a native screen and answers the requests its page sends. Creating a screen
 * moves the one shared container into it, builds the launch arguments and opens the app through
 * the runtime. Requests arrive as notifications, and those that need a reply carry a callback id;
 * a rotation keeps its id in callBackIDDictionary until the turn has finished. Destroying the
 * screen releases the drawing flag and detaches the container first, so that Qt does not delete it
 * along with the screen's children.
 */
#include "app/shell/screens/zq_h5_view_controller.h"

#include <QApplication>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/shell/zq_h5_launch_args.h"
#include "app/shell/zq_plugin.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

namespace {

constexpr const char *kH5RotationKey = "rotation";
constexpr const char *kH5AnswerOne = "1";

// A QPointer turns null if the container is deleted elsewhere, and startWebApp then makes a new
// one instead of using a dangling pointer.
QPointer<ZQH5ContainerView> &h5Container() {
  static QPointer<ZQH5ContainerView> container;
  return container;
}

// The screen's sides as the phone's screen: the shorter and the longer.
QSize h5ScreenSides(const QWidget *view) {
  // The window's size counts only once it is visible; before that the screen's own size is used,
  // and the default size if that is empty. A size of 844 by 390 comes back as 390 by 844.
  QSize size =
      view->window() && view->window()->isVisible() ? view->window()->size() : view->size();
  if (size.isEmpty()) size = platform::ui::kDefaultWindowSize;
  return {std::min(size.width(), size.height()), std::max(size.width(), size.height())};
}

}  // namespace

ZQH5ContainerView *ZQH5ViewController::sharedContainer() { return h5Container().data(); }

ZQH5ViewController::ZQH5ViewController() { resize(platform::ui::kDefaultWindowSize); }

ZQH5ViewController::ZQH5ViewController(std::shared_ptr<ZQDeviceInfoBean> device,
                                       std::shared_ptr<ZQChannelInfoBean> channel, bool nvrChannel)
    : ZQH5ViewController() {
  // The fields are filled before startWebApp, which reads them for the launch arguments.
  deviceInfo = std::move(device);
  channelInfoBean = std::move(channel);
  isNVRChannel = nvrChannel;
  startWebApp();
}

// The private constructor does not start the app, so the feature can be set first; startWebApp
// chooses the account arguments by it.
ZQH5ViewController *ZQH5ViewController::initForAccountCancellation() {
  auto *screen = new ZQH5ViewController();
  screen->feature = 2;
  screen->startWebApp();
  return screen;
}

ZQH5ViewController::~ZQH5ViewController() {
  // A screen closed while the page was drawing would otherwise leave the process-wide flag set.
  zqh5::setDrawArea(false);
  observers_.clear();
  // The container outlives every screen.
  if (ZQH5ContainerView *container = sharedContainer(); container && container->parent() == this) {
    // Only the screen that still holds the container lets go of it; if a newer screen has taken it
    // over, it stays there. It is hidden first, since a widget without a parent is a window of its
    // own.
    container->hide();
    container->setParent(nullptr);
  }
  if (auto runtime = zqH5Runtime()) runtime->endTopApp();
}

void ZQH5ViewController::initData() { callBackIDDictionary.clear(); }

void ZQH5ViewController::initListener() {
  ZQBaseViewController::initListener();
  auto &center = platform::NotificationCenter::defaultCenter();
  // Wraps each handler so that it runs only while life_ exists. The tokens go into observers_,
  // which the destructor clears.
  auto observe = [&](const char *name,
                     void (ZQH5ViewController::*handler)(const platform::Notification &)) {
    std::weak_ptr<char> alive = life_;
    observers_.push_back(
        center.addObserver(name, [this, alive, handler](const platform::Notification &n) {
          if (alive.lock()) (this->*handler)(n);
        }));
  };
  observe(zqnotice::kShowAudioExportVc, &ZQH5ViewController::showAudioImportControllerWithNoti);
  observe(zqnotice::kBackToApp, &ZQH5ViewController::backToApp);
  observe(zqnotice::kDeviceStatusChanged, &ZQH5ViewController::updateDeviceStatus);
  observe(zqnotice::kShowTimePickerController,
          &ZQH5ViewController::showTimerPickerControllerWithNoti);
  observe(zqnotice::kH5NeedRotation, &ZQH5ViewController::rotationScreen);
}

// ------------------------------------------------------------ the web app

void ZQH5ViewController::startWebApp() {
  loadViewIfNeeded();
  if (!sharedContainer()) {
    h5Container() = new ZQH5ContainerView(this);
    h5Container()->setGeometry(rect());
  }
  placeContainerFirst();
  ZQH5ContainerView *container = sharedContainer();
  // Takes the container from whichever screen held it. Changing the parent hides a widget in Qt,
  // so it has to be shown again.
  container->setParent(this);
  container->show();
  // Keeps the page beneath the screen's other child widgets, such as the picker overlay.
  container->lower();
  const ZQH5LaunchContext context = ZQH5LaunchContext::current();
  const platform::Value::Dict args =
      feature == 2 ? zqh5::accountCancellationLaunchArgs(context)
                   : zqh5::deviceLaunchArgs(context, deviceInfo, channelInfoBean, isNVRChannel);
  const std::string text = ZQPlugin::shareInstance()->jsonStringWithDict(args);
  if (auto runtime = zqH5Runtime()) {
    runtime->setContainer(container);
    runtime->startInContainer();
    runtime->openApp(kAppFolder, kEntryPage, text);
  }
}

// The first placement lifts the container above the top edge and makes it taller by the same
// amount, so its bottom still meets the screen's: 390 by 844 with an allowance of 20 gives y = -20
// and height 864. The first layout pass replaces it.
void ZQH5ViewController::placeContainerFirst() {
  const std::string model = ZQPublicUtil::deviceName();
  const int allowance = model == "iPhone X" || model == "iPhone 11" ? 44 : 20;
  const QSize sides = h5ScreenSides(this);
  sharedContainer()->setGeometry(0, -allowance, sides.width(), sides.height() + allowance);
}

// Sizes the container from the orientation and not from the window's present shape: a 390 by 844
// window in landscape gives a container of 844 by 390. A screen that has lost the container to
// another leaves it alone.
void ZQH5ViewController::layoutContainer(Orientation orientation) {
  ZQH5ContainerView *container = sharedContainer();
  if (!container || container->parent() != this) return;
  const QSize sides = h5ScreenSides(this);
  if (ScreenMetrics::isPortrait(orientation))
    container->setGeometry(0, 0, sides.width(), sides.height());
  else if (ScreenMetrics::isLandscape(orientation))
    container->setGeometry(0, 0, sides.height(), sides.width());
}

void ZQH5ViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  layoutContainer(ScreenMetrics::statusBarOrientation(window()));
}

// Clears at most one of the two search pointers per disappearance, the launch search's first. The
// check is by type, so it applies to a pointer at any screen of this class, and other widgets stay
// registered.
void ZQH5ViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  QPointer<QWidget> &search = zqLaunchSearchCurrentViewController();
  auto *upgrade = ZQUpgradeAutoSearchUtil::sharedInstance();
  if (qobject_cast<ZQH5ViewController *>(search.data()))
    search = nullptr;
  else if (qobject_cast<ZQH5ViewController *>(upgrade->currentViewController.data()))
    upgrade->currentViewController = nullptr;
}

// ------------------------------------------------------------ the bridge's requests

void ZQH5ViewController::answerPending(const std::string &key, const std::string &text) {
  auto it = callBackIDDictionary.find(key);
  if (it == callBackIDDictionary.end() || !object) return;
  object->callBackForJSWithCallBackID(it->second, text);
}

void zqOpenAudioImport(
    platform::ui::NavigationController *nav, const std::shared_ptr<ZQChannelInfoBean> &channel,
    const std::shared_ptr<ZQDeviceInfoBean> &device,
    const std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> &deviceById) {
  std::shared_ptr<ZQDeviceInfoBean> owner;
  // A given channel takes precedence over the device. Its owner may not be found; the input then
  // carries an empty device id and a null device, and the import is still opened.
  if (channel) {
    if (deviceById) owner = deviceById(channel->deviceId());
  } else if (device && (device->DVRType() == 0 || device->DVRType() == 1)) {
    owner = device;
  } else {
    APP_LOG_INFO("Abnormal assignment");
    return;
  }
  ZQAudioImportInput input{owner ? owner->deviceId() : ""};
  if (channel) input.channelIndex = channel->channelDetailInfo()->channelIndex();
  input.device = owner;
  input.channel = channel;
  platform::ui::ViewController *screen = ZQOpen(input);
  if (!screen) return;
  if (nav) nav->pushViewController(screen, true);
}

void ZQH5ViewController::showAudioImportControllerWithNoti(const platform::Notification &) {
  zqOpenAudioImport(navigationController(), isNVRChannel ? channelInfoBean : nullptr, deviceInfo,
                    zqPluginServices().deviceInfoByDeviceId);
}

void ZQH5ViewController::backToApp(const platform::Notification &n) {
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
  // The page waits for this answer; without a stored instance the shared
  // one reaches the same page.
  auto answering = object ? object : ZQPlugin::shareInstance();
  answering->callBackForJSWithCallBackID(n.userInfo.value(zqnotice::kKeyCallBackId).asString(),
                                         kH5AnswerOne);
}

void ZQH5ViewController::updateDeviceStatus(const platform::Notification &n) {
  // The account page has no device to report on, and changes of other devices are dropped by
  // comparing ids, so a different record object with the same id still counts.
  if (feature == 2 || !deviceInfo) return;
  auto changed = n.userInfo.object<ZQDeviceInfoBean>(zqnotice::kKeyDeviceInfo);
  if (!changed || changed->deviceId() != deviceInfo->deviceId()) return;
  auto plugin = ZQPlugin::shareInstance();
  plugin->statusChangeWithJson(
      plugin->jsonStringWithDict({{"ip", changed->ip()},
                                  {"port", std::to_string(changed->port())},
                                  {"status", changed->isShowDeviceOnLine() ? "1" : "0"}}));
}

// "1" asks for landscape, and any other value for upright. The callback id is stored before
// anything turns, because the answer may be sent by didRotateFromInterfaceOrientation later. If
// the screen is already in the wanted position, it is answered at once.
void ZQH5ViewController::rotationScreen(const platform::Notification &n) {
  rotation = n.userInfo.value(kH5RotationKey).asString();
  object = n.userInfo.object<ZQPlugin>(zqnotice::kKeyZQPlugin);
  callBackIDDictionary[kH5RotationKey] = n.userInfo.value(zqnotice::kKeyCallBackId).asString();
  const Orientation now = ScreenMetrics::statusBarOrientation(window());
  if (rotation == "1") {
    zqh5::setDrawArea(true);
    if (ScreenMetrics::isLandscape(now))
      answerPending(kH5RotationKey, kH5AnswerOne);
    else
      forceDeviceOrientation(Orientation::LandscapeRight);
    return;
  }
  zqh5::setDrawArea(false);
  // Already upright nothing turns, and the page would wait for ever.
  if (now == Orientation::Portrait)
    answerPending(kH5RotationKey, kH5AnswerOne);
  else
    forceDeviceOrientation(Orientation::Portrait);
}

void ZQH5ViewController::forceDeviceOrientation(Orientation orientation) {
  ScreenMetrics::setStatusBarOrientation(orientation);
  // The system reports the finished rotation to the screens afterwards.
  platform::mainQueue()->async([] {
    for (QWidget *w : QApplication::allWidgets())
      if (auto *screen = qobject_cast<ZQH5ViewController *>(w); screen && screen->isVisible())
        screen->didRotateFromInterfaceOrientation();
  });
}

// The container gets its new size before the page hears that the turn is done. Pickers are laid
// out again only while their overlay is visible; a hidden one is placed at its next request.
void ZQH5ViewController::didRotateFromInterfaceOrientation() {
  layoutContainer(ScreenMetrics::statusBarOrientation(window()));
  answerPending(kH5RotationKey, kH5AnswerOne);
  if (datePickerBgView && datePickerBgView->isVisible()) relayPickers();
}
