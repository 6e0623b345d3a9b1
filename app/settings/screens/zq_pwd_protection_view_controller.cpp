/*
 * Shows the app lock's kinds as three rows and leads to the screens that set or reset a secret.
 * The stored kind is the one source of truth: the rows are redrawn from it when the screen is
 * built, each time it is about to appear and after a click that could have changed a row's check.
 * Choosing no lock takes effect here at once, while the other two rows only push a set screen and
 * the kind stays as it was until that screen stores a secret. The widgets are placed by hand in
 * fixed row heights when the screen is laid out.
 */
#include "app/settings/screens/zq_pwd_protection_view_controller.h"

#include <QHBoxLayout>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/zq_app_lock_secret.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Shared by addKindRow, which places the rows, and the layout, which sizes them; the two have to
// agree or the rows overlap.
constexpr int kProtectionRowHeight = 50;

QString protectionRowStyle() {
  return ZQKitStyle::sheet(
      "QPushButton { background: $white; border: none; border-bottom: 1px solid $line;"
      " text-align: left; padding: 0 16px; font-size: $bodySize; color: $text; }");
}

// Drawn when the theme has no picture of its own for the chosen row.
QPixmap protectionCheckMark() {
  return ZQKitPictures::icon(ZQKitIcon::kProtectionTick, QSize(40, 40),
                             themeColorWithName("navigation.backgroundcolor.portrait"));
}

}  // namespace

ZQPasswordProtectionViewController::ZQPasswordProtectionViewController(QWidget *parent)
    : ZQAppLockScreen(parent) {}

void ZQPasswordProtectionViewController::initViews() {
  ZQAppLockScreen::initViews();
  setStyleSheet(
      ZQKitStyle::sheet("ZQPasswordProtectionViewController { background: $groundLight; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("密码保护"));
  QPushButton *back = navigationBar()->backButton;
  // Drops the connections the button already has to this screen, so that a click runs the handler
  // below and not a second way back as well.
  back->disconnect(this);
  connect(back, &QPushButton::clicked, this, [this] { onNavigationBackButtonClick(); });
  rows_ = new QWidget(this);
  rows_->setObjectName("rows");
  noPsdButton = addKindRow("noPsdButton", "无密码", 0);
  textPsdButton = addKindRow("textPsdButton", "数字密码", 1);
  geustPsdButton = addKindRow("geustPsdButton", "手势密码", 2);
  connect(noPsdButton, &QPushButton::clicked, this, [this] { onClickNoneBtn(); });
  connect(textPsdButton, &QPushButton::clicked, this, [this] { onTextPsdClick(); });
  connect(geustPsdButton, &QPushButton::clicked, this, [this] { onGuestPsdClick(); });

  reSetPsdView = new QWidget(rows_);
  reSetPsdView->setObjectName("reSetPsdView");
  zqSetRole(reSetPsdView, "panel");
  auto *row = new QHBoxLayout(reSetPsdView);
  row->setContentsMargins(16, 0, 16, 0);
  reSetPsdLable = new QLabel(reSetPsdView);
  reSetPsdLable->setObjectName("reSetPsdLable");
  zqSetRole(reSetPsdLable, "body");
  row->addWidget(reSetPsdLable, 1);
  reSetPsdButton = new QPushButton(QString::fromUtf8("›"), reSetPsdView);
  reSetPsdButton->setObjectName("reSetPsdButton");
  reSetPsdButton->setFlat(true);
  zqSetRole(reSetPsdButton, "rowChevron");
  row->addWidget(reSetPsdButton);
  connect(reSetPsdButton, &QPushButton::clicked, this, [this] { reSetPsdClick(); });
  // Comes last because it touches all the rows and the reset row, which have to exist by then.
  refreshView();
}

QPushButton *ZQPasswordProtectionViewController::addKindRow(const char *objectName,
                                                            const char *titleKey, int index) {
  auto *button = new QPushButton(localizedText(titleKey), rows_);
  button->setObjectName(objectName);
  // Checkable buttons flip on every click by themselves, which is why the click handlers call
  // refreshView to put the check back in line with the store.
  button->setCheckable(true);
  button->setStyleSheet(protectionRowStyle());
  button->setLayoutDirection(Qt::RightToLeft);  // the mark at the row's end
  button->setIconSize(QSize(20, 20));
  button->move(0, index * kProtectionRowHeight);
  return button;
}

// Also runs on the way back from a set screen, and that is how a newly stored kind reaches the
// rows.
void ZQPasswordProtectionViewController::viewWillAppear(bool animated) {
  ZQAppLockScreen::viewWillAppear(animated);
  QPixmap mark = themeImageWithName("cloud_login_is_selected");
  if (mark.isNull()) mark = protectionCheckMark();
  for (QPushButton *b : {noPsdButton, textPsdButton, geustPsdButton}) {
    // Only the chosen row shows the mark.
    QPixmap none(mark.size());
    // The empty picture is as large as the mark, so a row keeps the same room for its icon whether
    // or not it is chosen.
    none.fill(Qt::transparent);
    QIcon icon;
    // The row of a numeric or gesture lock is disabled while in use. Without a picture for that
    // mode Qt would derive a greyed one, so the mark is given for both.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      icon.addPixmap(mark, mode, QIcon::On);
      icon.addPixmap(none, mode, QIcon::Off);
    }
    b->setIcon(icon);
  }
  refreshView();
}

// Brings all rows in line with the stored kind. With a numeric lock, for example, the numeric row
// is checked and disabled, the gesture row stays open and the reset row shows its numeric text.
void ZQPasswordProtectionViewController::refreshView() {
  if (!noPsdButton) return;
  const int64_t kind = ZQPublicUtil::storage().defaults().integerFor(ZQAppLockSecret::kKindKey);
  // A kind outside the three known ones leaves the rows as they are.
  if (kind != ZQAppLockSecret::kNone && kind != ZQAppLockSecret::kNumeric &&
      kind != ZQAppLockSecret::kGesture)
    return;
  noPsdButton->setChecked(kind == ZQAppLockSecret::kNone);
  textPsdButton->setChecked(kind == ZQAppLockSecret::kNumeric);
  geustPsdButton->setChecked(kind == ZQAppLockSecret::kGesture);
  reSetPsdView->setVisible(kind != ZQAppLockSecret::kNone);
  if (kind == ZQAppLockSecret::kNumeric) reSetPsdLable->setText(localizedText("重置数字密码"));
  if (kind == ZQAppLockSecret::kGesture) reSetPsdLable->setText(localizedText("重置手势密码"));
  textPsdButton->setEnabled(kind != ZQAppLockSecret::kNumeric);
  geustPsdButton->setEnabled(kind != ZQAppLockSecret::kGesture);
  // A row's own click toggles its check: the stored kind decides.
  noPsdButton->setEnabled(true);
}

// Removes the secret without asking. The refresh is needed even when there was no lock, as the
// click has just unchecked the row.
void ZQPasswordProtectionViewController::onClickNoneBtn() {
  ZQAppLockSecret(ZQPublicUtil::storage()).clear();
  refreshView();
}

// Opens the screen that belongs to the input's type and pushes it. Nothing happens without a
// navigation controller or when no screen comes back.
template <class Input>
void ZQPasswordProtectionViewController::push(const Input &input) {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  if (platform::ui::ViewController *next = ZQOpen(input)) nav->pushViewController(next, true);
}

void ZQPasswordProtectionViewController::onTextPsdClick() {
  if (ZQPublicUtil::storage().defaults().integerFor(ZQAppLockSecret::kKindKey) ==
      ZQAppLockSecret::kNumeric)
    return;
  // The click has checked this row although nothing is stored yet; the refresh gives the mark back
  // to the kind in use, also for a user who leaves the set screen without finishing.
  refreshView();
  push(ZQModifyTextPasswordInput{});
}

void ZQPasswordProtectionViewController::onGuestPsdClick() {
  if (ZQPublicUtil::storage().defaults().integerFor(ZQAppLockSecret::kKindKey) ==
      ZQAppLockSecret::kGesture)
    return;
  refreshView();
  push(ZQModifyGesturePasswordInput{});
}

void ZQPasswordProtectionViewController::reSetPsdClick() {
  const int64_t kind = ZQPublicUtil::storage().defaults().integerFor(ZQAppLockSecret::kKindKey);
  // A gesture is reset on the same screen that sets it, a numeric code on a screen of its own.
  // Without a lock neither applies and nothing is pushed.
  if (kind == ZQAppLockSecret::kGesture) push(ZQModifyGesturePasswordInput{});
  if (kind == ZQAppLockSecret::kNumeric) push(ZQReSetTextPasswordInput{});
}

void ZQPasswordProtectionViewController::onNavigationBackButtonClick() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  // Goes straight to the settings screen and drops whatever lies between, where a plain pop would
  // uncover the screen just below. The return follows the pop at once, so the loop doesn't go on
  // over a stack that has changed.
  for (platform::ui::ViewController *screen : nav->viewControllers()) {
    if (screen->inherits("ZQOptionViewController") ||
        screen->identifier() == "ZQOptionViewController") {
      nav->popToViewController(screen, true);
      return;
    }
  }
}

void ZQPasswordProtectionViewController::viewDidLayoutSubviews() {
  if (ZQBaseNavigationBar *bar = navigationBar())
    if (auto m = currentNavigationBarMetrics(this)) {
      // A bar 88 high counts as portrait whatever the window's shape. Portrait takes 10 as the
      // last value, otherwise the side inset is used again.
      const bool portrait = m->height == 88 || height() >= width();
      bar->setMetrics(m->height, m->sideInset, portrait ? 10 : m->sideInset);
    }
  ZQAppLockScreen::viewDidLayoutSubviews();
  // A layout can come before initViews has built the rows.
  if (!rows_) return;
  const int top = contentTop() + 12;
  // Three rows of 50, a gap of 12 and the reset row: 4 * 50 + 12 = 212 in all, with the reset row
  // starting at 3 * 50 + 12 = 162.
  rows_->setGeometry(0, top, width(), 4 * kProtectionRowHeight + 12);
  for (QPushButton *b : {noPsdButton, textPsdButton, geustPsdButton})
    b->resize(width(), kProtectionRowHeight);
  reSetPsdView->setGeometry(0, 3 * kProtectionRowHeight + 12, width(), kProtectionRowHeight);
}
