// The app lock's screens as the user meets them, on a phone (750 x 1334)
// and a notched phone (1125 x 2436): the choice screen with a numeric lock,
// the numeric check and set screens, the gesture check screen and the set
// screen at its second drawing, and a check refused during a lock-out.
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_widget_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_gesture_pwd_screens.h"
#include "app/settings/screens/zq_text_pwd_screens.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Each member is built from the one above it: the folder gives the path of the settings file, the
// defaults read that file, and the store sits on the defaults. Reordering them would use a member
// before it exists.
struct LockShotStore {
  QTemporaryDir folder;
  platform::Defaults defaults{QDir(folder.path()).filePath("settings.json").toStdString()};
  ZQAppStorage store{defaults};
};

// One store serves all lock shots, which is how lockedOut can write the wrong tries into the same
// store the screen on show is using.
LockShotStore &lockShotStore() {
  static LockShotStore shots;
  return shots;
}

using LockShotFill = std::function<void(platform::ui::ViewController *)>;

QWidget *lockShot(QSize window, QSize mode, int64_t kind, const char *identifier,
                  const LockShotFill &fill) {
  ZQAppStorage &store = lockShotStore().store;
  // The kind is stored before the screen is instantiated, so the screen starts with the lock this
  // shot asks for.
  store.saveInteger("kPasswordType", kind);
  // The store is shared, and the locked-out shot leaves five wrong tries and a time in it. Without
  // clearing both, a gesture check made after it could start out refused.
  store.removePasswdInpurEeeorWithNumber();
  store.removePasswdInpurEeeorWithcodeTime();
  ZQPublicUtil::useStorage(&store);
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
  auto *nav = new ZQBaseNavigationController;
  QObject::connect(nav, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  });
  nav->resize(window);
  // An empty screen goes underneath, so the one on show is second in the stack and has something
  // to go back to.
  nav->pushViewController(new ZQBaseViewController, false);
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
  // Only the check screens have this setting; for the others the cast gives null. It is set before
  // the push so that it is known when the view loads.
  if (auto *check = dynamic_cast<ZQPwdCheckScreen *>(screen)) check->setIsShowBackButton(true);
  nav->pushViewController(screen, false);
  zqkit::setKeyWindow(nav);
  nav->show();
  // Lets the shown screen settle before fill runs, since the drawing fills ask the pad for the
  // positions of its points. The second wait lets the changes made by fill take effect.
  platform::ui::pumpFor(0.05);
  if (fill) fill(screen);
  platform::ui::pumpFor(0.05);
  // The key window and the storage are released only now, because fill still depends on both. The
  // next shot has to install its own.
  zqkit::setKeyWindow(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  return nav;
}

// Plays a whole gesture through the pad's touch methods, from the first point to the release. The
// list must not be empty, as its front is read at once. The first move stays on the starting
// point.
void drawOnPad(GesturePwdView *pad, const std::vector<int> &points) {
  pad->touchBegan(
      QPointF(pad->getPointByNumber(points.front()).x, pad->getPointByNumber(points.front()).y));
  for (int n : points)
    pad->touchMoved(QPointF(pad->getPointByNumber(n).x, pad->getPointByNumber(n).y));
  pad->touchEnded();
}

void secondDrawing(platform::ui::ViewController *screen) {
  auto *set = dynamic_cast<ZQModifyGesturePasswordViewController *>(screen);
  if (!set) return;
  // A complete drawing, ended by a release, so the screen goes on to ask for the repetition.
  drawOnPad(set->maxPWDView, {1, 4, 7, 8, 9});
  // Half-way through the repetition.
  const ZQPadPoint a = set->maxPWDView->getPointByNumber(1);
  const ZQPadPoint b = set->maxPWDView->getPointByNumber(4);
  set->maxPWDView->touchBegan(QPointF(a.x, a.y));
  set->maxPWDView->touchMoved(QPointF(b.x, b.y));
  // The finger is left between points, 20 to the right of and 60 below point 4. No touchEnded
  // follows, so the line stays open in the picture.
  set->maxPWDView->touchMoved(QPointF(b.x + 20, b.y + 60));
}

void typedCode(platform::ui::ViewController *screen) {
  // One fill serves both the set and the check screens: each cast gives null on the wrong kind of
  // screen. On the set screen the first code is complete and its repetition is half typed, "25" of
  // "2580".
  if (auto *set = dynamic_cast<ZQModifyTextPasswordViewController *>(screen)) {
    set->pwd1TextField->setText("2580");
    set->pwd2TextField->setText("25");
  }
  if (auto *check = dynamic_cast<ZQTextPWDCheckViewController *>(screen))
    check->pwdTextField->setText("1234");
}

// Five wrong tries a moment ago: the next drawing is refused with the
// seconds left, the message shown as the app shows it.
void lockedOut(platform::ui::ViewController *screen) {
  auto *check = dynamic_cast<ZQGeustruePWDCheckViewController *>(screen);
  if (!check) return;
  ZQAppStorage &store = lockShotStore().store;
  // Both values are written after the screen is up and before the drawing, so it is the drawing
  // that meets the lock-out. The time lies four seconds back, which makes the lock-out recent.
  store.savePasswdInpurEeeorWithNumber(5);
  store.savePasswdInpurEeeorWithcodeTime(
      static_cast<int64_t>(platform::Clock::current()->wallNow()) - 4);
  // The presenter is global, so the current one is kept and put back at the end. The wait in
  // between gives the message time to appear while the widget presenter is still installed.
  std::shared_ptr<QMTKPresenter> before = qmtkPresenter();
  auto widgets = installQMTKWidgetPresenter();
  drawOnPad(check->maxPWDView, {1, 2, 3, 6});
  platform::ui::pumpFor(0.05);
  setQMTKPresenter(before);
}

}  // namespace

void registerLockShots() {
  const QSize phone{375, 667}, phoneMode{750, 1334};
  const QSize notched{375, 812}, notchedMode{1125, 2436};
  // One row for each look: the shot's name, the lock kind to store, the storyboard identifier of
  // the screen, and what to do once it is shown. A null fill leaves the screen as it opens.
  struct Kind {
    const char *name;
    int64_t kind;
    const char *identifier;
    LockShotFill fill;
  };
  const Kind kinds[] = {
      {"choice", 9001, "ZQPasswordProtectionViewController", nullptr},
      {"text-check", 9001, "ZQTextPWDCheckViewController", typedCode},
      {"text-set", 9000, "ZQModifyTextPasswordViewController", typedCode},
      {"text-reset", 9001, "ZQReSetTextPasswordProtectionViewController", nullptr},
      {"gesture-check", 9002, "ZQGeustruePWDCheckViewController", nullptr},
      {"gesture-set", 9000, "ZQModifyGesturePasswordViewController", secondDrawing},
      {"locked-out", 9002, "ZQGeustruePWDCheckViewController", lockedOut},
  };
  for (const Kind &k : kinds) {
    // The closures take a copy of the row, including its fill, because the table is local to this
    // function. The identifier is a string literal, so copying its pointer is enough. Seven rows
    // on two phones give 14 shots.
    const Kind c = k;
    const std::string base = std::string("lock.") + c.name;
    ShotRegistry::add(Shot{
        base, [=] { return lockShot(phone, phoneMode, c.kind, c.identifier, c.fill); }, phone});
    ShotRegistry::add(Shot{
        base + "-notched",
        [=] { return lockShot(notched, notchedMode, c.kind, c.identifier, c.fill); }, notched});
  }
}
