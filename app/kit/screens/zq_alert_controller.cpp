#include "app/kit/screens/zq_alert_controller.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_kit_alert_frame.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/application.h"

namespace {

// The dimmed cover under the alert: the kit's alert frame without a panel of
// its own, as the message box lays itself out beside it.
QWidget *newAlertCover(QWidget *host) {
  auto *cover = new ZQKitAlertFrame(host);
  cover->setObjectName("alertCover");
  cover->setCoverColour(ZQKitStyle::colour(ZQKitPalette::kBlack, 102));
  cover->setGeometry(host->rect());
  return cover;
}

constexpr int kAlertSideMargin = 16;  // between the panel and the window's edges

// The colours are the palette's names, filled in by ZQKitStyle::sheet; the
// buttons' grounds are at an alpha, given as %1 (focused) and %2 (held).
const char *const kAlertStyle =
    "ZQAlertController { background: white; border: 1px solid $border; border-radius: "
    "$cornerRadius; }"
    "ZQAlertController QLabel { color: $text; background: transparent; }"
    "ZQAlertController QDialogButtonBox { button-layout: 3; }"
    "ZQAlertController QPushButton { background: transparent; color: $themeBlue; border: none;"
    " padding: 6px 12px; min-width: 48px; }"
    "ZQAlertController QPushButton:focus { background: %1;"
    " border-radius: $panelRadius; }"
    "ZQAlertController QPushButton:pressed { background: %2; }";

}  // namespace

ZQAlertController::ZQAlertController(QWidget *owner) : QMessageBox(owner) { setUp(); }

ZQAlertController::ZQAlertController(Icon icon, const QString &title, const QString &text,
                                     StandardButtons buttons, QWidget *owner)
    : QMessageBox(icon, title, text, buttons, owner) {
  setUp();
}

ZQAlertController::~ZQAlertController() { delete cover_; }

void ZQAlertController::setUp() {
  setWindowFlags(Qt::Widget);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet(kAlertStyle)
                    .arg(ZQKitStyle::shade(ZQKitPalette::kThemeBlue, 28), ZQKitStyle::cover(20)));
  zqkit::markAlertPanel(this);
  if (QWidget *owner = parentWidget()) {
    // Shown in the owner's window, the alert may live outside the owner:
    // it goes with it all the same.
    connect(owner, &QObject::destroyed, this, [this] {
      hide();
      deleteLater();
    });
    host_ = owner;
  }
  ZQAlertKeys::install(
      this,
      [this] {
        if (QAbstractButton *b = cancelButton()) b->click();
      },
      [this] {
        if (QAbstractButton *b = preferredButton()) b->click();
      });
}

QAbstractButton *ZQAlertController::preferredButton() const {
  if (QPushButton *chosen = defaultButton()) return chosen;
  for (QAbstractButton *b : buttons()) {
    switch (buttonRole(b)) {
      case AcceptRole:
      case YesRole:
      case ApplyRole:
      case ActionRole: return b;
      default: break;
    }
  }
  return cancelButton();
}

QAbstractButton *ZQAlertController::cancelButton() const {
  if (QAbstractButton *chosen = escapeButton()) return chosen;
  const QList<QAbstractButton *> all = buttons();
  for (QAbstractButton *b : all)
    if (buttonRole(b) == RejectRole || buttonRole(b) == NoRole) return b;
  return all.size() == 1 ? all.first() : nullptr;
}

QList<ZQAlertController *> ZQAlertController::shownIn(const QWidget *widget) {
  QList<ZQAlertController *> shown;
  if (!widget) return shown;
  for (ZQAlertController *alert : widget->window()->findChildren<ZQAlertController *>())
    if (alert->isVisible()) shown.append(alert);
  return shown;
}

// The owner, unless it is on screen and too small to hold the panel (a
// strip or a side panel): then the owner's window. An owner yet to appear
// keeps it, and shows it as it appears.
QWidget *ZQAlertController::chooseHost() {
  QWidget *owner = host_;
  if (!owner) return zqkit::keyWindow();
  // The panel wraps its text to the host's width: a host holds it from a
  // small phone's width and a few lines' height.
  const QSize need(240, 160);
  if (owner->isVisible() && (owner->width() < need.width() || owner->height() < need.height()))
    return owner->window();
  return owner;
}

void ZQAlertController::setVisible(bool visible) {
  if (visible && isHidden()) {
    QWidget *host = chooseHost();
    // A window modality asked of the message box makes it a sheet, a window
    // of its own beside the app's: it is drawn in the host all the same,
    // its cover keeping the window's controls out of reach.
    if (host != parentWidget() || (host && isWindow())) {
      if (QWidget *old = parentWidget()) old->removeEventFilter(this);
      delete cover_;
      setParent(host, host ? Qt::Widget : Qt::Dialog);
    }
  }
  QMessageBox::setVisible(visible);
}

bool ZQAlertController::event(QEvent *event) {
  if (event->type() == QEvent::Show && !parentWidget()) {
    // No window to show it in: a window of its own after all, under the
    // app's name, Enter on the preferred button.
    setWindowTitle(QString::fromStdString(platform::Application::displayName()));
  }
  if (event->type() == QEvent::Resize && isVisible() && !placing_ && parentWidget()) place();
  return QMessageBox::event(event);
}

// A message box's title is its window's; drawn in a window, the alert
// shows it as its first line.
void ZQAlertController::showTitle() {
  QLayout *grid = layout();
  if (!grid || !parentWidget()) return;
  const QString title = windowTitle();
  if (!title_) {
    title_ = new QLabel(this);
    title_->setObjectName("alertTitle");
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    title_->setFont(bold);
  }
  title_->setText(title);
  title_->setVisible(!title.isEmpty());
  const int room = title.isEmpty() ? 0 : title_->sizeHint().height() + 4;
  if (room != titleRoom_) {
    QMargins margins = grid->contentsMargins();
    margins.setTop(margins.top() - titleRoom_ + room);
    grid->setContentsMargins(margins);
    titleRoom_ = room;
  }
}

// Qt's message box keeps a fixed indent on the text's left, meant to part
// it from an icon, and gives it whatever width the buttons' row has beyond
// the text's; with no icon it only pushes the centred text to the right
// edge. The indent goes and the text's column takes the room, so the text
// sits in the middle as the buttons do.
void ZQAlertController::dropIconIndent() {
  auto *grid = qobject_cast<QGridLayout *>(layout());
  auto *text = findChild<QLabel *>("qt_msgbox_label");
  if (!grid || !text || !iconPixmap().isNull()) return;
  int row = 0, column = 0, rows = 0, columns = 0;
  for (int i = 0; i < grid->count(); ++i) {
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    if (QSpacerItem *indent = grid->itemAt(i)->spacerItem(); indent && column == 0)
      indent->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  const int at = grid->indexOf(text);
  if (at < 0) return;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  grid->setColumnStretch(column, 1);
  grid->setHorizontalSpacing(0);  // nothing left of the text to part it from
  grid->invalidate();
  grid->activate();
}

void ZQAlertController::showEvent(QShowEvent *event) {
  showTitle();
  // An alert asked by its title alone keeps no empty line for a message.
  for (const char *name : {"qt_msgbox_label", "qt_msgbox_informativelabel"})
    if (auto *label = findChild<QLabel *>(name)) {
      label->setAlignment(Qt::AlignCenter);
      label->setVisible(!label->text().isEmpty());
    }
  QMessageBox::showEvent(event);
  // Qt lays the box out again as it shows it.
  dropIconIndent();
  if (!defaultButton())
    if (auto *preferred = qobject_cast<QPushButton *>(preferredButton()))
      setDefaultButton(preferred);
  QWidget *host = parentWidget();
  if (host) {
    if (!cover_) cover_ = newAlertCover(host);
    cover_->setGeometry(host->rect());
    cover_->show();
    cover_->raise();
    raise();
    host->installEventFilter(this);
    place();
  }
  if (!ZQAlertKeys::firstTextField(this))
    if (QAbstractButton *preferred = preferredButton()) preferred->setFocus(Qt::PopupFocusReason);
}

void ZQAlertController::hideEvent(QHideEvent *event) {
  QMessageBox::hideEvent(event);
  if (QWidget *host = parentWidget()) host->removeEventFilter(this);
  if (cover_) cover_->hide();
}

bool ZQAlertController::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QMessageBox::eventFilter(watched, event);
}

// Centred in the host, no wider than it leaves room for.
void ZQAlertController::place() {
  QWidget *host = parentWidget();
  if (!host || placing_) return;
  placing_ = true;
  const int widest = std::max(160, host->width() - 2 * kAlertSideMargin);
  if (width() > widest) {
    if (auto *label = findChild<QLabel *>("qt_msgbox_label")) label->setWordWrap(true);
    if (auto *label = findChild<QLabel *>("qt_msgbox_informativelabel")) label->setWordWrap(true);
    QLayout *grid = layout();
    const int height = grid && grid->hasHeightForWidth() ? grid->totalHeightForWidth(widest)
                       : grid                            ? grid->totalMinimumSize().height()
                                                         : this->height();
    setFixedSize(widest, height);
  }
  move((host->width() - width()) / 2, (host->height() - height()) / 2);
  if (title_ && titleRoom_ && layout()) {
    const int top = layout()->contentsMargins().top() - titleRoom_;
    title_->setGeometry(12, top, width() - 24, titleRoom_ - 4);
  }
  placing_ = false;
}
