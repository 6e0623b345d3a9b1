// The help page, the function introduction, the customer-service page (both
// panels) and the guide video with its prompt, on a 750×1334 phone and a
// notched 1125×2436 one.
#include <QDir>
#include <QProcess>

#include "app/files/screens/ym_player.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_help_view_controller.h"
#include "app/settings/screens/zq_play_video_view_controller.h"
#include "app/settings/screens/zq_service_view_controller.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/video_surface.h"

namespace {

// The window is in points and in portrait; the mode is the same screen in pixels, twice as large
// for the first phone and three times for the notched one.
struct HelpShotPhone {
  const char *suffix;
  QSize window, mode;
};
const HelpShotPhone kHelpPhones[] = {{"", {375, 667}, {750, 1334}},
                                     {"-notched", {375, 812}, {1125, 2436}}};

// Both objects are created on first use and never deleted. ZQPublicUtil keeps using the store
// after a shot is built, so it has to stay valid until the process ends. The defaults come first
// because the store is built on them.
ZQAppStorage &helpShotStore() {
  static platform::Defaults *const settings =
      new platform::Defaults((QDir::tempPath() + "/talvex-help-shots/app.json").toStdString());
  static ZQAppStorage *const store = new ZQAppStorage(*settings);
  return *store;
}

// Sets up everything global that a help shot depends on: storage, language, screen mode and
// orientation. Each shot in this area calls it before making its screen, because the shot before
// it may have left English or landscape behind.
void helpShotScreen(QSize mode, bool landscape, bool english) {
  using platform::ui::ScreenMetrics;
  ZQAppStorage &store = helpShotStore();
  ZQPublicUtil::useStorage(&store);
  // The language is written in two places, the store's list here and the Localizer below. They
  // must agree, or code that reads the stored list would choose another language than the texts on
  // the page.
  store.defaults().set(
      "AppleLanguages",
      platform::Value(platform::Value::Array{std::string(english ? "en-US" : "zh-Hans-CN")}));
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  platform::Localizer::setPreferredLanguages({english ? "en-US" : "zh-Hans-CN"});
}

// The stack gets its size before the push, and the view is loaded at once, so the caller receives
// a finished screen without having to show it.
QWidget *helpShotInStack(platform::ui::ViewController *screen, QSize size) {
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  return nav;
}

// A short finished copy of the guide for the shots' own documents folder,
// so that the page plays it locally; false without ffmpeg.
bool helpShotGuideCopy(const QString &documents, ZQAppStorage &storage,
                       platform::Defaults &userDefaults) {
  QDir().mkpath(documents);
  const QString file = documents + "/user_guide_cn.mp4";
  // The video is encoded only when it is absent, so later runs reuse the file in the temporary
  // folder.
  if (!QFile::exists(file)) {
    // Blocks until the program ends. A failed encoding gives its exit code and a program that
    // cannot be started gives a negative number, so everything except 0 counts as no copy. The
    // result is two seconds at 25 frames, 50 frames in all.
    const int made = QProcess::execute(
        "/usr/bin/ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=640x360:rate=25", "-t", "2", "-c:v", "mpeg4", file});
    if (made != 0) return false;
  }
  // The flag and the version are written whenever the file is there, also when an earlier run made
  // it, since the stores may not hold them yet.
  storage.writeCnUserGuideVideoHasDownLoadFlag(true);
  userDefaults.set("user_guide_cn_version", std::string("2.25.0"));
  return true;
}

QWidget *helpShotGuide(QSize window, QSize mode) {
  helpShotScreen(mode, true, false);
  // These are static because the environment takes the storage and the user defaults by pointer,
  // and the returned page outlives this call. The storage is built on settings and so comes after
  // it.
  static const QString root = QDir::tempPath() + "/talvex-help-shots";
  static platform::Defaults settings((root + "/settings.json").toStdString());
  static platform::Defaults userDefaults((root + "/user.json").toStdString());
  static ZQAppStorage storage(settings);
  const bool local = helpShotGuideCopy(root + "/Documents", storage, userDefaults);
  ZQUserGuideVideoEnvironment environment;
  environment.storage = &storage;
  environment.userDefaults = &userDefaults;
  environment.documentsPath = (root + "/Documents").toStdString();
  // Must be in place before the page is created. It is emptied again at the end, so a page made
  // later does not pick up the shot's folders and stores.
  ZQPlayVideoViewController::setVideoEnvironment(environment);
  auto *page =
      ZQPlayVideoViewController::initWithPresentationStyle(ZQPlayVideoPresentation::FullScreen);
  // Width and height are swapped because the guide plays in landscape: a 375 x 667 window becomes
  // a page 667 wide and 375 high.
  page->resize(window.height(), window.width());
  page->show();
  page->loadViewIfNeeded();
  // Wait for the first picture of the local copy, a little.
  for (int i = 0; local && i < 40; ++i) {
    platform::ui::pumpFor(0.05);
    platform::ui::VideoSurface *surface =
        page->player ? page->player->currentPlayerLayer.data() : nullptr;
    // With no player, or a surface already gone, waiting longer would bring nothing.
    if (!surface) break;
    const QImage picture = surface->picture();
    // A picture with a pure black centre counts as not yet started. If that never changes, the
    // bound on the turns ends the wait and the page is used as it is.
    if (!picture.isNull() && picture.pixelColor(picture.rect().center()) != QColor(Qt::black))
      break;
  }
  // The page was shown only so that the video could run; the caller gets it back hidden.
  page->hide();
  ZQPlayVideoViewController::setVideoEnvironment({});
  return page;
}

QWidget *helpShotPrompt(QSize window, QSize mode) {
  helpShotScreen(mode, false, false);
  auto *backdrop = new QWidget;
  backdrop->setObjectName("guideBackdrop");
  // The rule is tied to the object's name so that it colours the backdrop alone. A plain
  // background rule would pass down to the prompt's own widgets. The colour is black at 128 of
  // 255, about half see-through.
  backdrop->setStyleSheet("#guideBackdrop { background: #80000000; }");
  backdrop->resize(window);
  auto *prompt = new ZQUserGuideView(QRect(QPoint(0, 0), window), backdrop);
  prompt->refreshFrameWithIsPortrait(true);
  // Set again after the refresh, so the prompt covers the whole window whatever frame the refresh
  // gave it.
  prompt->setGeometry(QRect(QPoint(0, 0), window));
  return backdrop;
}

}  // namespace

void registerHelpShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  for (const HelpShotPhone &phone : kHelpPhones) {
    const std::string s = phone.suffix;
    const QSize window = phone.window, mode = phone.mode;
    ShotRegistry::add(Shot{"settings.help" + s,
                           [=] {
                             // Runs before the screen is constructed, so texts and sizes read in
                             // the constructor already suit this shot.
                             helpShotScreen(mode, false, false);
                             return helpShotInStack(new ZQHelpViewController, window);
                           },
                           window});
    ShotRegistry::add(Shot{"settings.help-function" + s,
                           [=] {
                             helpShotScreen(mode, false, false);
                             return helpShotInStack(new ZQFunctionIntroduceViewController, window);
                           },
                           window});
    ShotRegistry::add(Shot{"settings.service" + s,
                           [=] {
                             helpShotScreen(mode, false, false);
                             return helpShotInStack(new ZQServiceViewController, window);
                           },
                           window});
    ShotRegistry::add(Shot{"settings.service-english" + s,
                           [=] {
                             helpShotScreen(mode, false, true);
                             return helpShotInStack(new ZQServiceViewController, window);
                           },
                           window});
    // The guide's shot is registered with the sides swapped, to match the size helpShotGuide gives
    // its page. The prompt below stays in portrait.
    const QSize wide(window.height(), window.width());
    ShotRegistry::add(
        Shot{"settings.guide" + s, [=] { return helpShotGuide(window, mode); }, wide});
    ShotRegistry::add(
        Shot{"settings.guide-prompt" + s, [=] { return helpShotPrompt(window, mode); }, window});
  }
}
