/*
 * Shows the rights held by a ZQShareFuncCheckState as a grid of cells and sends taps back to it. A
 * tap runs from the cell's cover through onTap to the state, after which all cells read their
 * flags again, so the widgets never decide what is checked. The permission string is likewise read
 * and written by the state alone. Frames also come from the state's class, as fractions rounded
 * here, and a cell arranges its own parts whenever its size changes.
 */
#include "app/share/screens/zq_share_func_check_view.h"

#include <QPainter>

#include "app/foundation/zq_share_beans.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr int kIconSide = 63;
constexpr int kBoxSide = 19;

QRect shareGridRect(const ZQShareRect &r) {
  return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

// The bundle picture, or a drawn stand-in when the bundle has none: a
// round badge with the right's first letter, so the grid never shows blanks.
QPixmap shareGridIcon(const QString &name, const QString &caption) {
  QPixmap bundled = imageNamed(name);
  if (!bundled.isNull()) return bundled;
  QPixmap drawn(kIconSide, kIconSide);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(themeColorWithName("navigation.backgroundcolor.portrait"));
  // The badge keeps 4 pixels free on each side, so it is 55 across in a picture of 63.
  p.drawEllipse(QRectF(4, 4, kIconSide - 8, kIconSide - 8));
  p.setPen(Qt::white);
  p.setFont(systemFontOfSize(20, true));
  // An empty caption has no first letter and leaves the plain badge.
  p.drawText(drawn.rect(), Qt::AlignCenter, caption.left(1));
  return drawn;
}

// Gives the picture for one state of the check box: the bundled one if there is one, otherwise a
// kit icon, in the theme colour when checked and in the unchecked colour when not.
QPixmap shareGridBox(bool checked) {
  QPixmap bundled = imageNamed(checked ? "share_func_checked" : "share_func_unchecked");
  if (!bundled.isNull()) return bundled;
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return ZQKitPictures::icon(checked ? ZQKitIcon::kRightTicked : ZQKitIcon::kRightBox,
                             QSize(kBoxSide, kBoxSide),
                             checked ? theme : ZQKitStyle::colour(ZQKitPalette::kUnchecked));
}

}  // namespace

// ------------------------------------------------------------------ the cell

ZQShareFuncCheckViewCell::ZQShareFuncCheckViewCell(int type, QWidget *parent)
    : QWidget(parent), permissionType(type) {
  setObjectName(QString("shareFuncCell%1").arg(type));
  const std::string key = ZQShareFuncCheckState::nameKey(type);
  // A type without a name key gets an empty label, and no lookup is made with an empty key.
  const QString name = key.empty() ? QString() : localizedText(key.c_str());
  const QString icon = QString::fromStdString(ZQShareFuncCheckState::iconImageName(type));

  cellCheckImageBtn = new QPushButton(this);
  cellCheckImageBtn->setObjectName("cellCheckImageBtn");
  cellCheckImageBtn->setFlat(true);
  zqSetRole(cellCheckImageBtn, "bare");
  cellCheckImageBtn->setIconSize(QSize(kIconSide, kIconSide));
  if (!icon.isEmpty()) cellCheckImageBtn->setIcon(shareGridIcon(icon, name));

  // Type 0 gets no check box, so cellCheckStateBtn stays null and every later use has to test it.
  if (type != 0) {
    cellCheckStateBtn = new QPushButton(this);
    cellCheckStateBtn->setObjectName("cellCheckStateBtn");
    cellCheckStateBtn->setCheckable(true);
    zqSetRole(cellCheckStateBtn, "bare");
    cellCheckStateBtn->setIconSize(QSize(kBoxSide, kBoxSide));
    QIcon box;
    // With a picture for each state in one icon, setChecked() alone swaps what is shown.
    box.addPixmap(shareGridBox(false), QIcon::Normal, QIcon::Off);
    box.addPixmap(shareGridBox(true), QIcon::Normal, QIcon::On);
    cellCheckStateBtn->setIcon(box);
  }

  // Made after the picture and the box, so it lies above them where they overlap. A tap there
  // reaches onTap and does not toggle the checkable box by itself, which would let it differ from
  // the state.
  cellCheckCoverBtn = new QPushButton(this);
  cellCheckCoverBtn->setObjectName("cellCheckCoverBtn");
  cellCheckCoverBtn->setFlat(true);
  zqSetRole(cellCheckCoverBtn, "bare");
  connect(cellCheckCoverBtn, &QPushButton::clicked, this,
          &ZQShareFuncCheckViewCell::onFuncShareCheckSubBtnClicked);

  cellCheckNameLabel = new QLabel(name, this);
  cellCheckNameLabel->setObjectName("cellCheckNameLabel");
  cellCheckNameLabel->setAlignment(Qt::AlignCenter);
  cellCheckNameLabel->setFont(systemFontOfSize(12));
  zqSetRole(cellCheckNameLabel, "secondaryClear");
  // The label lies over the cover; taps on it still reach the cover.
  cellCheckNameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  updateShareFuncCheckViewCellSubViewsFrame();
}

void ZQShareFuncCheckViewCell::setIsChecked(bool checked) {
  // The flag is kept even without a box, so isChecked() also answers for type 0.
  isChecked_ = checked;
  if (cellCheckStateBtn) cellCheckStateBtn->setChecked(checked);
}

void ZQShareFuncCheckViewCell::onFuncShareCheckSubBtnClicked() {
  // The cell does not flip itself. Without a handler a tap does nothing, and with one the new flag
  // comes back through setIsChecked().
  if (onTap) onTap();
}

void ZQShareFuncCheckViewCell::updateShareFuncCheckViewCellSubViewsFrame() {
  const auto f = ZQShareFuncCheckState::cellSubviewFrames(width(), height());
  cellCheckImageBtn->setGeometry(shareGridRect(f.icon));
  if (cellCheckStateBtn) cellCheckStateBtn->setGeometry(shareGridRect(f.checkBox));
  cellCheckCoverBtn->setGeometry(shareGridRect(f.cover));
  cellCheckNameLabel->setGeometry(shareGridRect(f.nameLabel));
}

void ZQShareFuncCheckViewCell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  updateShareFuncCheckViewCellSubViewsFrame();
}

// ------------------------------------------------------------------ the grid

ZQShareFuncCheckView::ZQShareFuncCheckView(std::vector<int> positions, QWidget *parent)
    : QWidget(parent),
      own_(std::make_unique<ZQShareFuncCheckState>(std::move(positions))),
      state_(own_.get()) {
  // state_ can take its pointer from own_ because the class declares own_ first, and members are
  // initialised in that order.
  buildCells();
}

// Here own_ stays empty, so the grid does not delete the state it was given.
ZQShareFuncCheckView::ZQShareFuncCheckView(ZQShareFuncCheckState *state, QWidget *parent)
    : QWidget(parent), state_(state) {
  buildCells();
}

void ZQShareFuncCheckView::buildCells() {
  setObjectName("funcSharePerTypeCheckView");
  for (std::size_t i = 0; i < state_->cellCount(); ++i) {
    auto *cell = new ZQShareFuncCheckViewCell(state_->funcPermissionType()[i], this);
    // The index is captured by value and is the same in the state and in the cell list, so cells
    // must stay in the order in which they are added.
    cell->onTap = [this, i] {
      state_->tapCell(i);
      // All cells are read again and not just the tapped one, because the state may refuse a tap
      // and the box must then stay as it was.
      reloadCheckedStatus();
    };
    funcShareCheckViewCells.push_back(cell);
  }
  sepLine = new QWidget(this);
  sepLine->setObjectName("sepLine");
  sepLine->setAttribute(Qt::WA_StyledBackground);
  sepLine->setStyleSheet(ZQKitStyle::sheet("background: $placeholderFill;"));
  reloadCheckedStatus();
}

void ZQShareFuncCheckView::reloadCheckedStatus() {
  for (std::size_t i = 0; i < funcShareCheckViewCells.size(); ++i)
    funcShareCheckViewCells[i]->setIsChecked(state_->isChecked(i));
}

void ZQShareFuncCheckView::upadteFuncShareCheckSubViewsFrame(const QRect &rect) {
  setGeometry(rect);
  const std::vector<ZQShareRect> frames = state_->cellFrames(rect.width());
  // Stops at the shorter of the two lists, so a cell without a frame keeps its old one.
  for (std::size_t i = 0; i < funcShareCheckViewCells.size() && i < frames.size(); ++i) {
    funcShareCheckViewCells[i]->setGeometry(shareGridRect(frames[i]));
    // Called directly because setGeometry() with an unchanged size sends no resize event, and a
    // hidden cell gets its event only when it is shown.
    funcShareCheckViewCells[i]->updateShareFuncCheckViewCellSubViewsFrame();
  }
  sepLine->setGeometry(shareGridRect(ZQShareFuncCheckState::sepLineFrame(rect.width())));
  // Keeps the line above the cells where their frames touch it.
  sepLine->raise();
}

void ZQShareFuncCheckView::setSubViewsCheckedStatusWithFuncSharePermissionStr(
    const std::optional<std::string> &text) {
  state_->setSubViewsCheckedStatusWithFuncSharePermissionStr(text);
  // Runs whether or not the state took the text; if it changed nothing, the cells show the same
  // flags as before.
  reloadCheckedStatus();
}

std::string ZQShareFuncCheckView::getFuncSharePermissionStrWithSubViewsCheckedStatus() const {
  return state_->getFuncSharePermissionStrWithSubViewsCheckedStatus();
}
