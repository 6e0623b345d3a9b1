/*
 * Two screens take drawings from a large gesture pad that calls them back as its delegate. The set
 * screen wants the same pattern twice: the first drawing is kept and shown on a small pad, and the
 * second is stored as the app lock's gesture only if it matches. The check screen stores nothing;
 * it clears the pad, asks whether a try is admitted and hands the pattern to judge(). Both drop a
 * drawing when the phone is turned and share the helpers that style the screen and place the pad.
 */
#include "app/settings/screens/zq_gesture_pwd_screens.h"

#include <algorithm>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/zq_app_lock_secret.h"
#include "app/shell/screens/zq_pwd_check_delegates.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The pads' rings are white: the gesture screens sit on a dark ground.
QString gestureScreenStyle(const QWidget *screen) {
  // The class name serves as the selector, so the background applies to the screen itself; a rule
  // without one would pass down to the child widgets too.
  return ZQKitStyle::sheet("%1 { background: $gestureGround; }")
      .arg(screen->metaObject()->className());
}
const char *kGesturePromptStyle = "color: $white; font-size: $buttonSize; background: transparent;";

QLabel *gesturePrompt(QWidget *parent, const char *objectName, const char *key) {
  auto *label = new QLabel(localizedText(key), parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setStyleSheet(ZQKitStyle::sheet(kGesturePromptStyle));
  return label;
}

// Either sign is enough: the orientation reported for the window, or a screen that is wider than
// it is tall.
bool gesturePhoneLandscape(const QWidget *screen) {
  return platform::ui::ScreenMetrics::isLandscape(
             platform::ui::ScreenMetrics::statusBarOrientation(screen->window())) ||
         screen->width() > screen->height();
}

// Centres the large pad's container in the room below `top`.
void placeGesturePad(QWidget *container, GesturePwdView *pad, const QWidget *screen, int top) {
  const int w = static_cast<int>(pad->getViewWidth());
  const int h = static_cast<int>(pad->getViewHeight());
  container->resize(w, h);
  pad->move(0, 0);
  // The pad is centred 32 pixels below the middle of the screen unless that would push it above
  // top. With a height of 800, top 150 and a pad of 300, the centre is 432; with a height of 375
  // and top 110 it is 260, so the pad begins exactly at top.
  const int centreY = std::max(top + h / 2, (screen->height() + 64) / 2);
  container->move((screen->width() - w) / 2, centreY - h / 2);
}

}  // namespace

// The small pad only displays a pattern and takes no touches. With no pattern the inner radius is
// 2; with one it is 5, equal to the outer radius.
QVariantMap zqSmallPadOptions(const QString &pattern) {
  return {{"kPwdOptionInitPassword", pattern},
          {"kPwdOptionViewCanTouched", false},
          {"kPwdOptionInCircleR", pattern.isEmpty() ? 2 : 5},
          {"kPwdOptionOutCircleR", 5},
          {"kPwdOptionOutCircleBorderWidth", 1.5},
          {"kPwdOptionConnectLineWidth", 1},
          {"kPwdOptionCircleHSpaceWidth", 1.5},
          {"kPwdOptionCircleVSpaceWidth", 1.5}};
}

// ------------------------------------------------------------ set screen

ZQModifyGesturePasswordViewController::ZQModifyGesturePasswordViewController(QWidget *parent)
    : ZQBaseViewController(parent) {}

void ZQModifyGesturePasswordViewController::initViews() {
  ZQBaseViewController::initViews();
  setStyleSheet(gestureScreenStyle(this));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("设置手势密码"));
  isFirst = true;
  titleLabel = gesturePrompt(this, "titleLabel", "绘制手势密码");
  minPWDView = new GesturePwdView(this);
  minPWDView->setObjectName("minPWDView");
  // This already triggers a layout pass while maxPWDView does not exist, which the null check in
  // viewDidLayoutSubviews catches. The small pad and the title label must be created before it.
  setSmallPad({});
  pwdView = new QWidget(this);
  pwdView->setObjectName("pwdView");
  maxPWDView = new GesturePwdView(pwdView);
  maxPWDView->setObjectName("maxPWDView");
  maxPWDView->setDelegate(this);
}

void ZQModifyGesturePasswordViewController::setSmallPad(const QString &pattern) {
  minPWDView->setOptions(zqSmallPadOptions(pattern));
  minPWDView->updateView();
  // New options can change the small pad's size, so everything placed below it is laid out again.
  viewDidLayoutSubviews();
}

void ZQModifyGesturePasswordViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar())
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!maxPWDView) return;
  // landscape_ is negative until the first pass, so that pass never counts as a turn and resets
  // nothing.
  const bool landscape = gesturePhoneLandscape(this);
  // A turn clears both pads; the step the user is at stays.
  if (landscape_ >= 0 && landscape_ != int(landscape)) {
    maxPWDView->resetView();
    minPWDView->resetView();
  }
  landscape_ = landscape;
  // Stacks small pad, prompt and large pad; landscape leaves the small pad out. With contentTop 64
  // and a small pad 40 high, the prompt is at 134 and the large pad's room starts at 178; in
  // landscape they are at 64 and 100.
  int y = contentTop() + (landscape ? 0 : 10);
  minPWDView->setVisible(!landscape);
  if (!landscape) {
    minPWDView->move((width() - minPWDView->width()) / 2, y);
    y += minPWDView->height() + 20;
  }
  titleLabel->setGeometry(20, y, width() - 40, 24);
  y += 24 + (landscape ? 12 : 20);
  placeGesturePad(pwdView, maxPWDView, this, y);
}

// Goes back to the first drawing. pwd1 keeps its old value, but with isFirst set it is overwritten
// before it is compared again.
void ZQModifyGesturePasswordViewController::restart(const char *promptKey) {
  isFirst = true;
  maxPWDView->resetView();
  titleLabel->setText(localizedText(promptKey));
  setSmallPad({});
}

// A drawing that is too short at the second step also discards the first one.
void ZQModifyGesturePasswordViewController::onGesturePwdViewErrorSelect(GesturePwdView *) {
  QMTKToast::showWithText(localizedText("至少连接4个点，请重新绘制！").toStdString());
  restart("绘制手势密码");
}

void ZQModifyGesturePasswordViewController::onGesturePwdViewSelected(GesturePwdView *,
                                                                     const std::string &password,
                                                                     int) {
  // An empty drawing (nothing joined) is no pattern.
  if (password.empty()) {
    maxPWDView->resetView();
    return;
  }
  // The first drawing is only remembered and shown on the small pad; nothing is stored until it
  // has been repeated.
  if (isFirst) {
    pwd1 = password;
    isFirst = false;
    maxPWDView->resetView();
    titleLabel->setText(localizedText("再次绘制手势密码"));
    setSmallPad(QString::fromStdString(pwd1));
    return;
  }
  pwd2 = password;
  if (pwd2 != pwd1) {
    QMTKToast::showWithText(localizedText("两次绘制图案不一致，请重新绘制！").toStdString());
    restart("请绘制解锁图案");
    return;
  }
  ZQAppLockSecret secret(ZQPublicUtil::storage());
  // Success is announced and the screen left only after the store call succeeds. On failure the
  // user stays here and draws both patterns again.
  if (!secret.store(ZQAppLockSecret::kGesture, pwd2)) {
    QMTKToast::showErrorWithText(localizedText("未知错误").toStdString());
    restart("绘制手势密码");
    return;
  }
  QMTKToast::showWithText(localizedText("手势密码设置成功！").toStdString());
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

// ---------------------------------------------------------- check screen

ZQGeustruePWDCheckViewController::ZQGeustruePWDCheckViewController(QWidget *parent)
    : ZQPwdCheckScreen(parent) {}

void ZQGeustruePWDCheckViewController::initViews() {
  ZQPwdCheckScreen::initViews();
  setStyleSheet(gestureScreenStyle(this));
  navigationTitleLabel->setText(localizedText("手势密码"));
  PwdCheckLable = gesturePrompt(this, "PwdCheckLable", "请绘制解锁图案");
  pwdView = new QWidget(this);
  pwdView->setObjectName("pwdView");
  maxPWDView = new GesturePwdView(pwdView);
  maxPWDView->setObjectName("maxPWDView");
  maxPWDView->setDelegate(this);
  // The pad gets a function rather than a value, so each time it asks, it learns the lock state of
  // that moment.
  maxPWDView->setLockedOut([this] { return lockedOut(); });
}

void ZQGeustruePWDCheckViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar())
    if (auto m = currentNavigationBarMetrics(this)) bar->setMetrics(m->height, m->sideInset, 0);
  ZQPwdCheckScreen::viewDidLayoutSubviews();
  if (!maxPWDView) return;
  const bool landscape = gesturePhoneLandscape(this);
  // A turn drops the drawing in progress, as the pad is about to be moved.
  if (landscape_ >= 0 && landscape_ != int(landscape)) maxPWDView->resetView();
  landscape_ = landscape;
  int y = contentTop() + (landscape ? 2 : 10);
  PwdCheckLable->setGeometry(20, y, width() - 40, 24);
  y += 24 + (landscape ? 10 : 20);
  placeGesturePad(pwdView, maxPWDView, this, y);
}

// The pad is cleared before admitTry, so the drawing disappears even when the try is refused; a
// refusal also skips the hint about the minimum.
void ZQGeustruePWDCheckViewController::onGesturePwdViewErrorSelect(GesturePwdView *) {
  maxPWDView->resetView();
  if (!admitTry()) return;
  // A drawing under the minimum is never counted.
  QMTKToast::showWithText(localizedText("至少连接4个点，请重新绘制！").toStdString());
}

// The order matters: admitTry comes before the test for an empty drawing, so a refused try ends
// there whatever was drawn, and only an admitted, non-empty pattern reaches judge().
void ZQGeustruePWDCheckViewController::onGesturePwdViewSelected(GesturePwdView *,
                                                                const std::string &password, int) {
  maxPWDView->resetView();
  if (!admitTry()) return;
  // Nothing joined (a touch between the points): nothing to judge or count.
  if (password.empty()) return;
  judge(password);
}

// The result goes out only if the delegate implements the gesture interface. A null delegate makes
// the cast null as well, and nothing is reported.
void ZQGeustruePWDCheckViewController::report(bool passed) {
  if (auto *d = dynamic_cast<ZQGeustruePWDCheckDelegate *>(delegate_.data()))
    d->onGeustruePWDCheckResult(passed, this);
}
